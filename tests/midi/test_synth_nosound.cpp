// The embedded synthesizer when it cannot sound: no sound server or no SoundFont.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/scripteddialogs.h"

namespace {

void expectNoPort(MidiOutPort& port) {
    AppState state;
    ScriptedDialogs dialogs;
    MidiDrum midi(state, dialogs, port);
    EXPECT_EQ(midi.openMidiPort(), 68u);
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
    expectNoPort(port);
}

TEST(SynthWithoutSound, MissingOrBrokenSoundFontGivesNoMidiPort) {
    QTemporaryDir dir;
    FluidSynthPort missing(dir.filePath(QStringLiteral("none.sf2")));
    expectNoPort(missing);
    QFile junk(dir.filePath(QStringLiteral("junk.sf2")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF this is not a SoundFont");
    junk.close();
    FluidSynthPort broken(junk.fileName());
    expectNoPort(broken);
}

}  // namespace
