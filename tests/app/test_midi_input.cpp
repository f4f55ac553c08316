// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI keyboard on a real JACK port, connected to the program's own input
// "Vemo Piano And Drum": heard through the synthesizer on the test's
// PulseAudio server, shown on the keys and pads, recorded by a track; and
// the "MIDI Ports" menu choosing where the sound goes and what is heard.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

#include "app/toolkit/toolkit.h"
#include "app/windows/autoplayer.h"
#include "recorder/melodyfile.h"
#include "support/audiocheck.h"
#include "support/mainwindowfixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint32_t kPressedKey = 0xFF0000;
constexpr uint32_t kPadStruck = 0xFF0000;

// Another program's keyboard, connected to the program's input port.
class Keyboard {
public:
    Keyboard() : out_(RtMidi::UNIX_JACK, "Vemo Test Keys") {}
    // False when the program's input port is not there.
    bool connect() {
        for (unsigned i = 0; i < out_.getPortCount(); ++i) {
            if (out_.getPortName(i).find("Vemo Piano And Drum") != std::string::npos) {
                out_.openPort(i, "keys");
                return true;
            }
        }
        return false;
    }
    void send(Bytes bytes) { out_.sendMessage(&bytes); }

private:
    RtMidiOut out_;
};

// Another program's synthesizer input, "Vemo Test Synth:fsin", keeping what it hears.
class SynthInput {
public:
    SynthInput() : in_(RtMidi::UNIX_JACK, "Vemo Test Synth") {
        in_.setCallback(&SynthInput::received, this);
        in_.openVirtualPort("fsin");
    }
    std::vector<Bytes> heard() {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

private:
    static void received(double, Bytes* message, void* self) {
        auto* s = static_cast<SynthInput*>(self);
        std::lock_guard<std::mutex> lock(s->mutex_);
        s->messages_.push_back(*message);
    }
    RtMidiIn in_;
    std::mutex mutex_;
    std::vector<Bytes> messages_;
};

// A device that floods the program's input: every JACK cycle a burst of
// notes struck and released, with garbage between them, until stopped.
class Flood {
public:
    explicit Flood(const char* name) {
        client_ = jack_client_open(name, JackNoStartServer, nullptr);
        if (!client_) return;
        port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, &Flood::process, this);
        jack_activate(client_);
        for (const char** ports = jack_get_ports(client_, "Vemo Piano And Drum", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
             ports && *ports; ++ports) {
            connected_ = jack_connect(client_, jack_port_name(port_), *ports) == 0 || connected_;
        }
    }
    ~Flood() {
        if (client_) jack_client_close(client_);
    }
    bool connected() const { return connected_; }
    void run(bool on) { running_ = on; }
    long messages() const { return messages_; }

private:
    static constexpr int kPerCycle = 240;  // two floods: about 20,000 messages a second at 1024 frames
    static int process(jack_nframes_t frames, void* data) {
        auto* self = static_cast<Flood*>(data);
        void* buffer = jack_port_get_buffer(self->port_, frames);
        jack_midi_clear_buffer(buffer);
        if (!self->running_) return 0;
        static const std::vector<Bytes> garbage = {
            {0x40}, {0xF0, 0x7E, 0x7F}, {0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0x90, 0xF8, 61, 90},
            {0x90, 62}, {0xF8}, {0x90, 0x80, 63, 0}};
        for (int i = 0; i < kPerCycle; ++i) {
            const auto note = static_cast<unsigned char>(36 + (self->step_ / 2) % 48);
            Bytes b;
            if (i % 8 == 7) {
                b = garbage[static_cast<size_t>(self->step_) % garbage.size()];
                if (b.size() == 4 && b[2] == 61) {
                    // a note in garbage's clothes: released at once too
                    jack_midi_event_write(buffer, static_cast<jack_nframes_t>(i), b.data(), b.size());
                    b = {0x80, 61, 0};
                }
            } else {
                b = self->step_ % 2 == 0 ? Bytes{0x90, note, 100} : Bytes{0x80, note, 0};
                ++self->step_;
            }
            if (jack_midi_event_write(buffer, static_cast<jack_nframes_t>(i), b.data(), b.size()) != 0) break;
            ++self->messages_;
        }
        return 0;
    }
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    bool connected_ = false;
    std::atomic<bool> running_{false};
    std::atomic<long> messages_{0};
    long step_ = 0;
};

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// What the sink plays over the next `ms` milliseconds.
std::vector<float> listen(int ms) {
    MonitorCapture capture;
    if (!capture.start()) return {};
    QTest::qWait(ms);
    return capture.stop();
}

class MidiInput : public MainWindowFixture {
protected:
    // The real synthesizer, powered ON, and a keyboard connected to the input.
    void startPlaying() {
        start(/*realSynth=*/true);
        powerOn();
        ASSERT_TRUE(keyboard.connect()) << "the program's input port is missing";
        QTest::qWait(200);  // JACK makes the connection on its own thread
    }
    // The piano key that plays `note` at the octave and tone shown.
    int keyOf(int note) const {
        for (int i = 0; i < kPianoKeyCount; ++i) {
            if (noteNumber(window->keyTable()[i], window->state().currentOctave, window->state().toneShift) == note)
                return i;
        }
        return -1;
    }
    QAction* menuEntry(const QString& text) {
        emit window->mnuPorts->aboutToShow();
        for (QAction* a : window->mnuPorts->actions()) {
            if (a->text() == text) return a;
        }
        return nullptr;
    }
    QString settingsText() const {
        QFile f(folders.file(QStringLiteral("Vemo.cfg")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    Keyboard keyboard;
};

TEST_F(MidiInput, AKeyboardNoteSoundsLightsItsKeyAndIsRecorded) {
    startPlaying();
    const int key = keyOf(69);
    ASSERT_GE(key, 0);
    QTest::mouseClick(window->autoPlayer->chkAuto[1], Qt::LeftButton);  // track 1 records
    ASSERT_TRUE(window->session().tracks().isRecording(1));
    QTest::qWait(200);

    keyboard.send({0x93, 69, 110});  // channel 4 plays the piano
    const std::vector<float> held = listen(900);
    EXPECT_EQ(toolkit::backColor(window->Command1[key]), kPressedKey);
    ASSERT_GT(held.size(), 30000u);
    EXPECT_GT(rms(held), kAudibleRms);
    EXPECT_NEAR(dominantFrequency(tail(held, 0.3)), 440.0, 440.0 * 0.03);

    keyboard.send({0x83, 69, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolkit::backColor(window->Command1[key]) != kPressedKey; }, 2000));
    QTest::qWait(200);
    QTest::mouseClick(window->autoPlayer->chkAuto[1], Qt::LeftButton);  // stored in "Mel 1"

    const std::optional<MyRec::Melody> melody = MyRec::readMelodyFile(MyRec::melodyFilePath(window->session().tracks().programFolder(), 1, 0));
    ASSERT_TRUE(melody.has_value());
    std::vector<uint32_t> notes;  // the kind (the track's own channel aside) and note of each note event
    for (MyRec::MelodyEvent e : melody->events) {
        if ((e & 0xE0u) == 0x80u) notes.push_back(e & 0xFFF0u);
    }
    EXPECT_EQ(notes, (std::vector<uint32_t>{0x90u + 69u * 256u, 0x80u + 69u * 256u}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

TEST_F(MidiInput, TheSustainPedalKeepsAReleasedKeySoundingAndPowerOffSilencesIt) {
    startPlaying();
    keyboard.send({0xB0, 64, 127});  // pedal down
    keyboard.send({0x90, 69, 100});
    QTest::qWait(300);
    keyboard.send({0x80, 69, 0});
    QTest::qWait(700);
    EXPECT_GT(rms(listen(400)), kAudibleRms) << "the pedal holds the note";

    keyboard.send({0x90, 72, 100});  // held when the power goes OFF
    QTest::qWait(300);
    QTest::mouseClick(window->chkStatus, Qt::LeftButton);
    ASSERT_FALSE(window->state().powerOn);
    QTest::qWait(500);
    EXPECT_LT(rms(listen(400)), kSilentRms);
}

TEST_F(MidiInput, AKeyboardPulledOutWhileANoteSoundsLeavesSilence) {
    start(/*realSynth=*/true);
    auto keys = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "Vemo Test Keys");
    keys->openVirtualPort("Oxygen 49");
    window->session().chooseMidiIn(QStringLiteral("oxygen"));
    powerOn();
    ASSERT_FALSE(window->session().midiInPorts().isEmpty()) << "the keyboard was not opened";
    Bytes on{0x90, 69, 110};
    keys->sendMessage(&on);
    const int key = keyOf(69);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolkit::backColor(window->Command1[key]) == kPressedKey; }, 2000));
    EXPECT_GT(rms(listen(300)), kAudibleRms);

    keys.reset();  // pulled out, the key still down
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->session().midiInPorts().isEmpty(); }, 3000));
    EXPECT_NE(toolkit::backColor(window->Command1[key]), kPressedKey);
    QTest::qWait(1500);  // the release dies away
    EXPECT_LT(rms(listen(400)), kSilentRms);
    EXPECT_TRUE(window->state().powerOn);
}

TEST_F(MidiInput, DrumsLightTheirPadsAndAProgramChangePicksTheInstrument) {
    startPlaying();
    const int pad = 5;
    const unsigned char snare = drumStrike(window->drumPads()[pad], 100).note;
    keyboard.send({0x99, snare, 100});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolkit::backColor(window->cmdDrum[pad]) == kPadStruck; }, 2000));
    keyboard.send({0x89, snare, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return toolkit::backColor(window->cmdDrum[pad]) != kPadStruck; }, 2000));

    keyboard.send({0xC2, 19});  // Church Organ
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Command2->text() == QStringLiteral("Church Organ"); }, 2000));
    EXPECT_EQ(window->state().currentProgram, 19);
    window->close();
    EXPECT_TRUE(settingsText().contains(QStringLiteral("Instrument=Church Organ"))) << settingsText().toStdString();
}

TEST_F(MidiInput, TheMidiPortsMenuChoosesWhereTheSoundGoesAndWhatIsHeard) {
    SynthInput synth;
    startPlaying();
    QAction* builtIn = menuEntry(QStringLiteral("Built-in Synthesizer"));
    ASSERT_NE(builtIn, nullptr);
    EXPECT_TRUE(builtIn->isChecked());
    QAction* all = menuEntry(QStringLiteral("All Inputs"));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->isChecked());

    // The other synthesizer: the power goes OFF and ON on it at once.
    QAction* external = menuEntry(QStringLiteral("Vemo Test Synth:fsin"));
    ASSERT_NE(external, nullptr);
    external->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !synth.heard().empty(); }, 3000));
    EXPECT_TRUE(window->state().powerOn);
    EXPECT_EQ(synth.heard().front(), (Bytes{0xC0, 0}));  // the instrument, as at every power ON
    EXPECT_TRUE(settingsText().contains(QStringLiteral("Port=Vemo Test Synth:fsin"))) << settingsText().toStdString();
    ASSERT_TRUE(keyboard.connect());
    QTest::qWait(200);
    keyboard.send({0x90, 64, 90});
    ASSERT_TRUE(QTest::qWaitFor([&] { return synth.heard().back() == (Bytes{0x90, 64, 90}); }, 3000));

    // Input off: the keyboard is heard no more.
    QAction* none = menuEntry(QStringLiteral("None"));
    ASSERT_NE(none, nullptr);
    none->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->session().midiInPorts().isEmpty(); }, 2000));
    QTest::qWait(300);
    const std::vector<Bytes> released = synth.heard();
    EXPECT_NE(std::find(released.begin(), released.end(), Bytes{0x80, 64, 0}), released.end())
        << "the note held when the input closed ends";
    const size_t before = released.size();
    keyboard.send({0x90, 65, 90});
    QTest::qWait(300);
    EXPECT_EQ(synth.heard().size(), before);
    EXPECT_TRUE(menuEntry(QStringLiteral("None"))->isChecked());
    EXPECT_TRUE(settingsText().contains(QStringLiteral("Port=none"))) << settingsText().toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
}

// Two devices flood the input with about 20,000 messages a second for 10 s,
// garbage among them, while a track records: the window keeps up or catches up,
// every note that came in ends (in the synthesizer, on the keys, in the take),
// and the memory stays where it was.
TEST_F(MidiInput, AFloodOfMessagesAndGarbageLeavesNothingHeldAndNoGrowth) {
    start();  // the port double: it keeps every message it is sent
    powerOn();
    QTest::mouseClick(window->autoPlayer->chkAuto[1], Qt::LeftButton);  // track 1 records
    ASSERT_TRUE(window->session().tracks().isRecording(1));
    Flood one("Vemo Test Flood 1"), two("Vemo Test Flood 2");
    ASSERT_TRUE(one.connected() && two.connected()) << "the program's input port is missing";
    QTest::qWait(300);
    takeSent();
    const long before = residentKiB();
    one.run(true);
    two.run(true);
    QElapsedTimer flood;
    flood.start();
    long peak = before;
    // How long the GUI thread keeps a 10 ms timer waiting meanwhile (told, not judged here).
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestWait = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { longestWait = std::max(longestWait, sinceTick.restart()); });
    probe.start(10);
    while (flood.elapsed() < 10000) {
        QTest::qWait(50);
        peak = std::max(peak, residentKiB());
    }
    probe.stop();
    std::cout << "flood: " << (one.messages() + two.messages()) / 10 << " messages a second; the GUI thread's "
              << "10 ms timer waited " << longestWait << " ms at most" << std::endl;
    one.run(false);
    two.run(false);
    const long messages = one.messages() + two.messages();
    EXPECT_GT(messages, 10 * 15000) << "the flood was too thin to tell anything";
    // Everything that came in has reached the window.
    QTest::qWait(500);
    EXPECT_LT(peak - before, 20 * 1024) << "KiB grown during the flood";

    // The synthesizer: each note struck was released as often.
    std::map<int, int> sounding;
    for (MidiShortMessage m : takeSent()) {
        const unsigned status = m & 0xF0;
        const int note = (m >> 8) & 0x7F;
        if (status == 0x90 && ((m >> 16) & 0x7F) > 0) ++sounding[note];
        if (status == 0x80 || (status == 0x90 && ((m >> 16) & 0x7F) == 0)) --sounding[note];
    }
    for (const auto& [note, count] : sounding) EXPECT_LE(count, 0) << "note " << note << " still sounds";
    // The keys: none lit.
    for (int i = 0; i < kPianoKeyCount; ++i) EXPECT_NE(toolkit::backColor(window->Command1[i]), kPressedKey) << i;
    // The take: stored, and every note it strikes it releases.
    QTest::mouseClick(window->autoPlayer->chkAuto[1], Qt::LeftButton);
    ASSERT_FALSE(window->session().tracks().isRecording(1));
    const std::optional<MyRec::Melody> melody =
        MyRec::readMelodyFile(MyRec::melodyFilePath(window->session().tracks().programFolder(), 1, 0));
    ASSERT_TRUE(melody.has_value());
    std::map<int, bool> held;
    for (int i = 1; i < melody->eventCount(); ++i) {
        const auto e = static_cast<uint32_t>(melody->events[static_cast<size_t>(i)]);
        if ((e & 0x0F) == 9) continue;  // drums
        if ((e & 0xF0) == 0x90) held[(e >> 8) & 0x7F] = true;
        if ((e & 0xF0) == 0x80) held[(e >> 8) & 0x7F] = false;
    }
    for (const auto& [note, on] : held) EXPECT_FALSE(on) << "the take never releases note " << note;
}

}  // namespace
