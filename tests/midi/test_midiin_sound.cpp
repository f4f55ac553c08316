// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard on a real JACK MIDI port plays the embedded synthesizer, heard
// through the test's PulseAudio server: each message goes from RtMidi's
// thread through the router and MidiDrum::sendFromDevice, as the Session
// hands them on.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <QTest>
#include <memory>
#include <vector>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "midi/midiinport.h"
#include "midi/midiinrouter.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Another program's keyboard port, "Vemo Test Keys:<name>".
class Keys {
public:
    explicit Keys(const char* name) : out_(RtMidi::UNIX_JACK, "Vemo Test Keys") { out_.openVirtualPort(name); }
    void send(Bytes bytes) { out_.sendMessage(&bytes); }

private:
    RtMidiOut out_;
};

// The synthesizer with power ON, and MIDI input from the ports of `choice`.
struct Player {
    AppState state;
    ScriptedDialogs dialogs;
    FluidSynthPort synth;
    MidiDrum midi{state, dialogs, synth};
    MidiInRouter router;
    std::unique_ptr<MidiInPort> input = makeRtMidiInPort();

    bool start(const QString& choice) {
        if (midi.openMidiPort() != 0) return false;
        input->setHandler([this](int source, const unsigned char* bytes, size_t size) {
            const MidiInRouter::Routed routed = router.route(source, bytes, size);
            for (uint8_t i = 0; i < routed.count; ++i) midi.sendFromDevice(routed.synth[i]);
        });
        return input->open(choice).failed.isEmpty() && !input->portNames().isEmpty();
    }
    void send(const std::vector<MidiShortMessage>& messages) {
        for (MidiShortMessage m : messages) midi.sendFromDevice(m);
    }
};

// What the sink plays over the next `ms` milliseconds.
std::vector<float> listen(int ms) {
    MonitorCapture capture;
    if (!capture.start()) return {};
    QTest::qWait(ms);
    return capture.stop();
}

TEST(MidiInSound, KeyboardNoteIsHeardAtItsPitchOnAnyChannelButTen) {
    Keys keys("Oxygen 49");
    Player player;
    ASSERT_TRUE(player.start(QStringLiteral("oxygen")));
    keys.send({0x93, 69, 110});  // channel 4: the piano
    const std::vector<float> note = listen(900);
    ASSERT_GT(note.size(), 30000u);
    EXPECT_GT(rms(note), kAudibleRms);
    EXPECT_NEAR(dominantFrequency(tail(note, 0.3)), 440.0, 440.0 * 0.03);
    keys.send({0x83, 69, 0});
    QTest::qWait(1500);
    EXPECT_LT(rms(listen(300)), kSilentRms);
}

TEST(MidiInSound, DrumsOnChannelTenSoundByTheDrumVolume) {
    const struct {
        int volume;
        bool heard;
    } cases[] = {{127, true}, {0, false}};
    Keys pads("Drum Kit");
    Player player;
    ASSERT_TRUE(player.start(QStringLiteral("drum kit")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        player.router.setDrumVolume(c.volume);
        MonitorCapture capture;
        ASSERT_TRUE(capture.start());
        pads.send({0x99, 38, 120});  // acoustic snare
        QTest::qWait(500);
        const std::vector<float> stroke = capture.stop();
        if (c.heard) {
            EXPECT_GT(rms(stroke), kAudibleRms);
        } else {
            EXPECT_LT(rms(stroke), kSilentRms);
        }
        QTest::qWait(1200);
    }
}

TEST(MidiInSound, SustainPedalHeldOverAReleasedKeyKeepsItSounding) {
    Keys keys("Oxygen 49");
    Player player;
    ASSERT_TRUE(player.start(QStringLiteral("oxygen")));
    keys.send({0xB0, 64, 127});
    keys.send({0x90, 69, 110});
    QTest::qWait(300);
    keys.send({0x80, 69, 0});
    QTest::qWait(1000);
    EXPECT_GT(rms(listen(300)), kAudibleRms);  // the pedal holds it
    keys.send({0xB0, 64, 0});
    QTest::qWait(1500);
    EXPECT_LT(rms(listen(300)), kSilentRms);
}

// Power OFF (everything released) or a keyboard pulled out, with keys and
// the pedal held: silence, though the synthesizer stays open. (A struck
// cymbal rings out as it would on a real kit; General MIDI drums take no
// note-off.)
TEST(MidiInSound, ReleasingWhatCameInLeavesSilence) {
    const struct {
        const char* what;
        bool pulledOut;
    } cases[] = {{"power OFF", false}, {"keyboard pulled out", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto keys = std::make_unique<Keys>("Oxygen 49");
        Player player;
        ASSERT_TRUE(player.start(QStringLiteral("oxygen")));
        keys->send({0xB0, 64, 127});
        keys->send({0x90, 60, 100});
        keys->send({0x90, 64, 100});
        QTest::qWait(400);
        if (c.pulledOut) {
            keys.reset();
            const MidiInPort::Changes changes = player.input->rescan();
            ASSERT_EQ(changes.gone.size(), 1u);
            player.send(player.router.releaseSource(changes.gone[0]).synth);
        } else {
            player.send(player.router.releaseAll().synth);
        }
        QTest::qWait(2500);
        EXPECT_LT(rms(listen(300)), kSilentRms);
    }
}

}  // namespace
