// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded synthesizer when it cannot sound: no sound server or no SoundFont.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/scripteddialogs.h"

namespace {

// Power ON fails with "There's No Midi Port / Souncard", and standard error
// says why in words that contain each of `why`.
void expectNoPort(MidiOutPort& port, const std::vector<std::string>& why) {
    AppState state;
    ScriptedDialogs dialogs;
    MidiDrum midi(state, dialogs, port);
    testing::internal::CaptureStderr();
    EXPECT_EQ(midi.openMidiPort(), 68u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("vemo-piano: the MIDI output did not open: "), std::string::npos) << err;
    for (const std::string& w : why) EXPECT_NE(err.find(w), std::string::npos) << w << " in:\n" << err;
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("There's No Midi Port / Souncard"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
    // Nothing is open: a send is refused and a close answers 5 quietly.
    EXPECT_EQ(port.send(0x00403C90), 5u);
    EXPECT_EQ(midi.closeMidiPort(), 5u);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST(SynthWithoutSound, NoSoundServerAndNoDeviceGivesNoMidiPort) {
    // The test runs with PULSE_SERVER pointing nowhere and no sound card.
    FluidSynthPort port;
    // FluidSynth's own words about each output it tried come first.
    expectNoPort(port, {"fluidsynth: ", "no sound output could be opened", "pulseaudio: ", "alsa: ", "jack: "});
}

TEST(SynthWithoutSound, MissingOrBrokenSoundFontGivesNoMidiPort) {
    QTemporaryDir dir;
    FluidSynthPort missing(dir.filePath(QStringLiteral("none.sf2")));
    expectNoPort(missing, {dir.filePath(QStringLiteral("none.sf2")).toStdString() + ": no such file"});
    QFile junk(dir.filePath(QStringLiteral("junk.sf2")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF this is not a SoundFont");
    junk.close();
    FluidSynthPort broken(junk.fileName());
    expectNoPort(broken, {"SoundFont " + junk.fileName().toStdString() + " could not be loaded: ", "fluidsynth: "});
}

}  // namespace
