// The embedded synthesizer heard through the test's PulseAudio server.
#include <gtest/gtest.h>

#include <QTest>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"

namespace {

TEST(SynthSound, NoteSixtyNineSoundsAt440HzAndStopsAtPowerOff) {
    AppState state;
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(state, dialogs, port);
    ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(port.audioDriver(), QStringLiteral("pulseaudio"));

    MonitorCapture playing;
    ASSERT_TRUE(playing.start());
    midi.sendChannelMessage(144, 0, 69, 110);
    QTest::qWait(900);
    const auto note = playing.stop();
    ASSERT_GT(note.size(), 30000u);
    EXPECT_GT(rms(note), kAudibleRms);
    EXPECT_NEAR(dominantFrequency(tail(note, 0.3)), 440.0, 440.0 * 0.03);

    ASSERT_EQ(midi.closeMidiPort(), 0u);
    MonitorCapture after;
    ASSERT_TRUE(after.start());
    QTest::qWait(400);
    const auto silence = after.stop();
    EXPECT_LT(rms(tail(silence, 0.1)), kSilentRms);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
