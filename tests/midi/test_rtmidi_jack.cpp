// SPDX-License-Identifier: GPL-3.0-or-later
// External MIDI ports through RtMidi, with a JACK server running and no ALSA
// sequencer on the machine: a synthesizer's input port in this test hears
// what the program sends.
#include <gtest/gtest.h>

#include <rtmidi/RtMidi.h>

#include <QElapsedTimer>
#include <QThread>
#include <mutex>
#include <string>
#include <vector>

#include "midi/mididrum.h"
#include "midi/midioutport.h"
#include "support/scripteddialogs.h"

namespace {

using Message = std::vector<unsigned char>;

// A JACK MIDI input port "<client>:fsin" that keeps every message it receives.
class SynthInput {
public:
    // The callback is set before the virtual port opens, so a message that arrives as soon as the
    // port exists already reaches received(); JACK shows the port as "Vemo Test Synth:fsin".
    SynthInput() : in_(RtMidi::UNIX_JACK, "Vemo Test Synth") {
        in_.setCallback(&SynthInput::received, this);
        in_.openVirtualPort("fsin");
    }
    // Waits up to 5 s for `count` messages and returns what arrived.
    std::vector<Message> waitFor(size_t count) {
        // Polls every 10 ms rather than waiting on a condition; after 5 s it returns whatever
        // arrived, even fewer than count, and the caller checks the size.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (messages_.size() >= count) break;
            }
            QThread::msleep(10);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the messages empties the store, so the next waitFor sees only later ones: the
        // four notes here never count toward the 32 of power OFF.
        return std::exchange(messages_, {});
    }

private:
    // Runs on RtMidi's thread; the timestamp is ignored and the message is copied under the same
    // mutex that waitFor takes.
    static void received(double, Message* message, void* self) {
        auto* s = static_cast<SynthInput*>(self);
        std::lock_guard<std::mutex> lock(s->mutex_);
        s->messages_.push_back(*message);
    }
    RtMidiIn in_;
    std::mutex mutex_;
    std::vector<Message> messages_;
};

TEST(ExternalPort, JackPortIsFoundAndPlayedWithoutAnAlsaSequencer) {
    SynthInput synth;
    AppState state;
    // Open sends this program first, which is why {0xC0, 19} leads the expected messages.
    state.currentProgram = 19;  // Church Organ
    ScriptedDialogs dialogs;
    const auto port = makeMidiOutPort(MidiOutChoice{QStringLiteral("FSIN"), QString(), std::nullopt});
    MidiDrum midi(state, dialogs, *port);
    ASSERT_EQ(midi.openMidiPort(), 0u) << port->errorText().toStdString();
    // Status and channel are combined into one byte: 144 on channel 0 gives 0x90, 128 gives 0x80,
    // and 144 on channel 9 gives 0x99.
    midi.sendChannelMessage(144, 0, 60, 100);
    midi.sendChannelMessage(128, 0, 60, 0);
    midi.sendChannelMessage(144, 9, 38, 127);
    const std::vector<Message> played = synth.waitFor(4);
    const std::vector<Message> expected = {{0xC0, 19}, {0x90, 60, 100}, {0x80, 60, 0}, {0x99, 38, 127}};
    EXPECT_EQ(played, expected);

    // Power OFF silences every channel of the synthesizer.
    ASSERT_EQ(midi.closeMidiPort(), 0u);
    // Close sends two control changes for each of the 16 channels, 120 then 123, so 32 messages.
    const std::vector<Message> off = synth.waitFor(32);
    ASSERT_EQ(off.size(), 32u);
    for (unsigned char ch = 0; ch < 16; ++ch) {
        // For channel 5, off[10] is {0xB5, 120, 0} and off[11] is {0xB5, 123, 0}.
        EXPECT_EQ(off[2 * ch], (Message{static_cast<unsigned char>(0xB0 | ch), 120, 0}));
        EXPECT_EQ(off[2 * ch + 1], (Message{static_cast<unsigned char>(0xB0 | ch), 123, 0}));
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

TEST(ExternalPort, PortThatIsNotThereIsNamedWithThePortsThatAre) {
    SynthInput synth;
    AppState state;
    ScriptedDialogs dialogs;
    const auto port = makeMidiOutPort(MidiOutChoice{QStringLiteral("Nothere"), QString(), std::nullopt});
    MidiDrum midi(state, dialogs, *port);
    // Stderr is captured before the open because the open writes its reasons there.
    testing::internal::CaptureStderr();
    EXPECT_EQ(midi.openMidiPort(), midiresult::kBadDeviceId);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Unsupported Midi Port "));
    for (const char* said : {"vemo-piano: the MIDI output did not open: no MIDI output port named \"Nothere\"", "Jack ports: \"Vemo Test Synth:fsin\""}) {
        EXPECT_NE(err.find(said), std::string::npos) << said << " in:\n" << err;
    }
    // 0x00403C90 packs note on 60 with velocity 64, low byte first; a port that failed to open
    // refuses it.
    EXPECT_EQ(port->send(0x00403C90), midiresult::kInvalidHandle);
}

}  // namespace
