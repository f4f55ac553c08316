// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI input from real JACK MIDI ports (the jack fixture of tests/CMakeLists.txt;
// no ALSA sequencer on the machine): other programs' ports and "hardware"
// ports, which JACK marks physical as a device driver or a2jmidid does.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/midiinport.h"
#include "midi/midiinrouter.h"
#include "midi/midiports.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Runs the program's MIDI input against a live JACK server. ProgramKeys plays another program's
// RtMidi output port, and HardwareKeys a physical, terminal JACK port such as a device driver
// registers. A Handler collects, under a mutex, what the input port hands on from RtMidi's
// threads. Tests open the input for an empty choice, a name fragment or none, send bytes and
// compare what arrived, tagged by source index, with what should. Rescan must pick up ports that
// appear and report those that vanish, MidiInRouter must release what a pulled-out source held,
// and the midiports listing and own-port test are checked on the same server.
struct Heard {
    int source;
    Bytes bytes;
    // Defaulted equality lets whole vectors of heard messages be compared in one EXPECT_EQ.
    bool operator==(const Heard&) const = default;
};

// What reached the program's handler, from RtMidi's threads.
class Handler {
public:
    MidiInPort::Handler function() {
        // The lambda captures this, so the Handler must outlive any port given it; RtMidi calls it
        // from its own threads while the test thread reads, hence the lock.
        return [this](int source, const unsigned char* bytes, size_t size) {
            std::lock_guard lock(mutex_);
            heard_.push_back({source, Bytes(bytes, bytes + size)});
        };
    }
    // Nothing arrives for a while.
    bool quiet() {
        // Only messages that arrive within these 300 ms count against quiet.
        QThread::msleep(300);
        return size() == 0;
    }
    // Waits up to 5 s for `count` messages, then a little longer for any
    // that should not come, and returns all.
    std::vector<Heard> waitFor(size_t count) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && size() < count) QThread::msleep(5);
        QThread::msleep(150);
        std::lock_guard lock(mutex_);
        // exchange leaves the list empty, so each call returns only what arrived since the
        // previous one.
        return std::exchange(heard_, {});
    }

private:
    size_t size() {
        std::lock_guard lock(mutex_);
        return heard_.size();
    }
    std::mutex mutex_;
    std::vector<Heard> heard_;
};

// Another program's MIDI output port.
class ProgramKeys {
public:
    // A port of its own named `port`, that the program may connect to.
    ProgramKeys(const char* client, const char* port) : out_(RtMidi::UNIX_JACK, client) { out_.openVirtualPort(port); }
    // Connected to the first input port whose name ends in `target`.
    explicit ProgramKeys(const std::string& target) : out_(RtMidi::UNIX_JACK, "Vemo Test Player") {
        for (unsigned i = 0; i < out_.getPortCount(); ++i) {
            const std::string name = out_.getPortName(i);
            // The match is a suffix of the full client:port name and the first one wins; with no
            // match nothing is opened and connected() is false.
            if (name.size() >= target.size() && name.compare(name.size() - target.size(), target.size(), target) == 0) {
                out_.openPort(i, "out");
                return;
            }
        }
    }
    bool connected() const { return out_.isPortOpen(); }
    void send(Bytes bytes) { out_.sendMessage(&bytes); }

private:
    RtMidiOut out_;
};

// A keyboard's port as a device driver shows it: physical, terminal.
class HardwareKeys {
public:
    HardwareKeys(const char* client, const char* port) {
        // JackNoStartServer leaves client_ null when no server runs; ok() is then false and the
        // destructor closes nothing.
        client_ = jack_client_open(client, JackNoStartServer, nullptr);
        if (!client_) return;
        // The physical and terminal flags make this look like a device driver's capture port, the
        // kind an empty choice opens.
        port_ = jack_port_register(client_, port, JACK_DEFAULT_MIDI_TYPE,
                                   JackPortIsOutput | JackPortIsPhysical | JackPortIsTerminal, 0);
        // The process callback has to be set before jack_activate, which starts JACK calling it on
        // its own thread.
        jack_set_process_callback(client_, &HardwareKeys::process, this);
        jack_activate(client_);
    }
    ~HardwareKeys() {
        if (client_) jack_client_close(client_);
    }
    bool ok() const { return port_ != nullptr; }
    QString name() const { return QString::fromUtf8(jack_port_name(port_)); }
    void send(Bytes bytes) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(bytes));
    }

private:
    static int process(jack_nframes_t frames, void* data) {
        auto* self = static_cast<HardwareKeys*>(data);
        void* buffer = jack_port_get_buffer(self->port_, frames);
        // Clearing the buffer each cycle means a message goes out only in the cycle that drains it
        // and is never repeated.
        jack_midi_clear_buffer(buffer);
        // try_to_lock keeps JACK's thread from waiting on send(); while the test thread holds the
        // lock, pending messages wait for a later cycle.
        std::unique_lock lock(self->mutex_, std::try_to_lock);
        if (!lock) return 0;
        // All pending messages go out at frame 0 of one cycle, in the order send() queued them.
        for (const Bytes& b : self->pending_) jack_midi_event_write(buffer, 0, b.data(), b.size());
        self->pending_.clear();
        return 0;
    }
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    std::mutex mutex_;
    std::vector<Bytes> pending_;
};

// The source index is assigned by the port under test, so callers take it from the first heard
// message and expect all messages from that one source.
std::vector<Heard> from(int source, const std::vector<Bytes>& messages) {
    std::vector<Heard> heard;
    for (const Bytes& b : messages) heard.push_back({source, b});
    return heard;
}

// The program's own input port that other programs connect to, as they see it.
QStringList ownInputs() {
    RtMidiOut out(RtMidi::UNIX_JACK, "Vemo Test Looker");
    QStringList own;
    for (unsigned i = 0; i < out.getPortCount(); ++i) {
        const QString name = QString::fromStdString(out.getPortName(i));
        // Both ends must match, which leaves out the program client's other ports and other
        // clients' ports that share the name.
        if (name.startsWith(QLatin1String("Vemo Piano And Drum")) && name.endsWith(QLatin1String(":Vemo Piano And Drum")))
            own << name;
    }
    return own;
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(MidiIn, ProgramConnectedToTheVirtualInputPlaysIt) {
    ProgramKeys other("Vemo Test Sender", "out");  // not a device: not opened
    Handler handler;
    const auto port = makeRtMidiInPort();
    port->setHandler(handler.function());
    testing::internal::CaptureStderr();
    // An empty name opens the program's own virtual input plus any devices; this server has none,
    // so only the JACK virtual input is expected.
    const MidiInPort::Changes opened = port->open(QString());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(opened.failed.isEmpty()) << opened.failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(port->portNames(), QStringList{QStringLiteral("Vemo Piano And Drum (JACK)")});
    EXPECT_EQ(opened.opened, port->portNames());
    // The one line says why ALSA's sequencer gives no input; nothing else is said.
    if (access("/dev/snd/seq", F_OK) != 0) {
        EXPECT_EQ(err, "vemo-piano: MIDI input over ALSA skipped: no ALSA sequencer (/dev/snd/seq)\n");
    }
    ASSERT_EQ(ownInputs(), QStringList{QStringLiteral("Vemo Piano And Drum:Vemo Piano And Drum")});

    ProgramKeys player(":Vemo Piano And Drum");
    ASSERT_TRUE(player.connected());
    // Every kind of channel message, including the drum-channel note-on 0x99, must come through
    // unchanged and in order.
    const std::vector<Bytes> music = {{0x90, 60, 100}, {0xB0, 64, 127}, {0xE0, 0x00, 0x60}, {0x80, 60, 64},
                                      {0xC0, 19},      {0x99, 38, 127}, {0xD0, 90}};
    for (const Bytes& b : music) {
        player.send(b);
        // What the program does not play is not handed on.
        player.send({0xF8});
        player.send({0xFE});
        player.send({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
    }
    other.send({0x90, 61, 1});  // not connected
    const std::vector<Heard> heard = handler.waitFor(music.size());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard, from(heard[0].source, music));
    EXPECT_EQ(port->portName(heard[0].source), QStringLiteral("Vemo Piano And Drum (JACK)"));

    // Closed: the port is gone and nothing more arrives.
    port->close();
    EXPECT_TRUE(ownInputs().isEmpty());
    EXPECT_TRUE(port->portNames().isEmpty());
}

TEST(MidiIn, PortIsPickedByAPartOfItsNameIgnoringCase) {
    ProgramKeys other("Vemo Test Other", "Nanokey");
    ProgramKeys keys("Vemo Test Keys", "Oxygen 49 MIDI");
    Handler handler;
    const auto port = makeRtMidiInPort();
    port->setHandler(handler.function());
    // Spaces are trimmed and case ignored: "oxygen 4" with its trailing space kept would not occur
    // in "Oxygen 49 MIDI", so the match shows trimming; "Nanokey" stays closed.
    const MidiInPort::Changes opened = port->open(QStringLiteral("  oXYgen 4 "));
    EXPECT_TRUE(opened.failed.isEmpty()) << opened.failed.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(port->portNames(), QStringList{QStringLiteral("Vemo Test Keys:Oxygen 49 MIDI")});
    EXPECT_TRUE(ownInputs().isEmpty());  // no input of its own for a named port

    keys.send({0x90, 72, 33});
    keys.send({0x80, 72, 0});
    // Nanokey's port is not opened, so this note must not join the two expected messages.
    other.send({0x90, 73, 33});
    const std::vector<Heard> heard = handler.waitFor(2);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard, from(heard[0].source, {{0x90, 72, 33}, {0x80, 72, 0}}));
    EXPECT_EQ(port->portName(heard[0].source), QStringLiteral("Vemo Test Keys:Oxygen 49 MIDI"));
}

// A keyboard plugged in while the power is ON plays without a restart; one
// pulled out leaves no note sounding.
TEST(MidiIn, KeyboardPluggedInLaterIsPickedUpAndOnePulledOutIsReleased) {
    Handler handler;
    const auto port = makeRtMidiInPort();
    MidiInRouter router;
    std::mutex sentMutex;
    std::vector<MidiShortMessage> sent;
    const MidiInPort::Handler heard = handler.function();
    // Runs on RtMidi's thread: each message goes through the router first, and the synth words it
    // yields are kept under sentMutex for the final check.
    port->setHandler([&](int source, const unsigned char* bytes, size_t size) {
        const MidiInRouter::Routed r = router.route(source, bytes, size);
        {
            std::lock_guard lock(sentMutex);
            // Only the first r.count entries of r.synth belong to this message.
            sent.insert(sent.end(), r.synth.begin(), r.synth.begin() + r.count);
        }
        heard(source, bytes, size);
    });

    // Not there yet: said once, naming it and the ports there are.
    testing::internal::CaptureStderr();
    const MidiInPort::Changes first = port->open(QStringLiteral("oxygen"));
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(first.failed.size(), 1);
    EXPECT_TRUE(first.failed[0].startsWith(QStringLiteral("oxygen: no MIDI input port named like it")))
        << first.failed[0].toStdString();
    EXPECT_NE(err.find("vemo-piano: the MIDI input \"oxygen\" did not open"), std::string::npos) << err;
    // While the port is still absent, rescanning opens nothing.
    EXPECT_TRUE(port->rescan().opened.isEmpty());

    auto keys = std::make_unique<ProgramKeys>("Vemo Test Keys", "Oxygen 25");
    testing::internal::CaptureStderr();
    const MidiInPort::Changes plugged = port->rescan();
    // A rescan that succeeds writes nothing to stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(plugged.opened, QStringList{QStringLiteral("Vemo Test Keys:Oxygen 25")});
    EXPECT_TRUE(plugged.gone.empty());
    // A port already open is not reported again by the next rescan.
    EXPECT_TRUE(port->rescan().opened.isEmpty());  // once

    keys->send({0x90, 60, 100});
    keys->send({0x90, 64, 90});
    keys->send({0xB0, 64, 127});
    keys->send({0x80, 64, 0});
    keys->send({0x90, 67, 80});
    const std::vector<Heard> played = handler.waitFor(5);
    ASSERT_EQ(played.size(), 5u);
    const int source = played[0].source;

    keys.reset();  // pulled out
    const MidiInPort::Changes pulled = port->rescan();
    EXPECT_EQ(pulled.gone, std::vector<int>{source});
    EXPECT_TRUE(port->portNames().isEmpty());
    const MidiInRouter::Release release = router.releaseSource(source);
    // At removal, notes 60 and 67 and sustain 64 are held, while note 64 was already released by
    // its 0x80; the release gives note-offs 0x3C80 and 0x4380 at velocity 0 and sustain off,
    // 0x0040B0.
    const std::vector<MidiShortMessage> expected = {0x003C80, 0x004380, 0x0040B0};
    EXPECT_EQ(release.synth, expected);
    EXPECT_EQ(release.events.size(), 2u);

    // Plugged in again: picked up again.
    ProgramKeys again("Vemo Test Keys", "Oxygen 25");
    EXPECT_EQ(port->rescan().opened, QStringList{QStringLiteral("Vemo Test Keys:Oxygen 25")});
    {
        std::lock_guard lock(sentMutex);
        // Each of the five played messages became one packed word in the same order, for example
        // 0x90 60 100 became 0x643C90; the release words are absent because they come straight
        // from releaseSource.
        const std::vector<MidiShortMessage> routed = {0x643C90, 0x5A4090, 0x7F40B0, 0x004080, 0x504390};
        EXPECT_EQ(sent, routed);
    }
}

TEST(MidiIn, EveryDeviceIsOpenedForTheEmptyChoiceAndNoneForNone) {
    HardwareKeys piano("Vemo Test Device", "capture_1");
    ASSERT_TRUE(piano.ok());
    ProgramKeys program("Vemo Test Sender", "out");
    // The kernel's loop back, as a2jmidid bridges it: no device.
    HardwareKeys through("a2j", "Midi Through [14] (capture): Midi Through Port-0");
    ASSERT_TRUE(through.ok());
    Handler handler;
    const auto port = makeRtMidiInPort();
    port->setHandler(handler.function());

    // "none" opens nothing, not even the program's own input, and rescan keeps it that way, so the
    // device's note is never heard.
    const MidiInPort::Changes none = port->open(QStringLiteral("none"));
    EXPECT_TRUE(none.opened.isEmpty());
    EXPECT_TRUE(none.failed.isEmpty());
    EXPECT_TRUE(port->portNames().isEmpty());
    EXPECT_TRUE(ownInputs().isEmpty());
    EXPECT_TRUE(port->rescan().opened.isEmpty());
    piano.send({0x90, 50, 50});
    EXPECT_TRUE(handler.quiet());

    const MidiInPort::Changes all = port->open(QString());
    // The own input comes first, then the device; neither the loop-back port nor the other
    // program's port is opened.
    EXPECT_EQ(all.opened, (QStringList{QStringLiteral("Vemo Piano And Drum (JACK)"), piano.name()}));
    // A second device, then another program's port, appear.
    HardwareKeys pads("Vemo Test Pads", "capture_1");
    ProgramKeys later("Vemo Test Later", "out");
    ASSERT_TRUE(pads.ok());
    // Rescan opens the new device but not the new program port "later".
    EXPECT_EQ(port->rescan().opened, QStringList{pads.name()});

    piano.send({0x90, 50, 51});
    // waitFor empties the list, so waiting for each device in turn keeps the two messages apart.
    const std::vector<Heard> fromPiano = handler.waitFor(1);
    pads.send({0x99, 36, 120});
    const std::vector<Heard> fromPads = handler.waitFor(1);
    ASSERT_EQ(fromPiano.size(), 1u);
    ASSERT_EQ(fromPads.size(), 1u);
    EXPECT_EQ(fromPiano[0].bytes, (Bytes{0x90, 50, 51}));
    EXPECT_EQ(fromPads[0].bytes, (Bytes{0x99, 36, 120}));
    // Each device gets its own source index, and portName maps it back to that port's JACK name.
    EXPECT_NE(fromPiano[0].source, fromPads[0].source);
    EXPECT_EQ(port->portName(fromPiano[0].source), piano.name());
    EXPECT_EQ(port->portName(fromPads[0].source), pads.name());
}

TEST(MidiIn, WithoutAJackServerJackIsSkippedWithOneLine) {
    const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
    // Points JACK at a server that is not running; the old value is restored right after open so
    // later tests reach the fixture's server.
    qputenv("JACK_DEFAULT_SERVER", "vemo-no-such-server");
    const auto port = makeRtMidiInPort();
    testing::internal::CaptureStderr();
    const MidiInPort::Changes opened = port->open(QString());
    const std::string err = testing::internal::GetCapturedStderr();
    qputenv("JACK_DEFAULT_SERVER", server);
    EXPECT_TRUE(opened.opened.isEmpty());
    EXPECT_TRUE(port->portNames().isEmpty());
    EXPECT_NE(err.find("vemo-piano: MIDI input over JACK skipped: no JACK server running\n"), std::string::npos) << err;
    // One line for JACK, plus one for ALSA where there is no sequencer device.
    EXPECT_EQ(lineCount(err), access("/dev/snd/seq", F_OK) != 0 ? 2 : 1) << err;
    EXPECT_TRUE(port->rescan().opened.isEmpty());
}

TEST(MidiPorts, ListsOtherProgramsAndDevicesPortsButNotTheProgramsOwn) {
    ProgramKeys keys("Vemo Test Keys", "Oxygen 49 MIDI");
    HardwareKeys device("Vemo Test Device", "capture_1");
    RtMidiIn synth(RtMidi::UNIX_JACK, "Vemo Test Synth");
    synth.openVirtualPort("fsin");
    const auto port = makeRtMidiInPort();
    // Opened so the program's own ports exist while listing, and list must still hide them.
    port->open(QString());  // its own input and the device's

    // inputs holds ports the program could read from, like the keys' output and the device;
    // outputs holds ports it could write to, like the synth's virtual input.
    const midiports::Names names = midiports::list();
    EXPECT_TRUE(names.inputs.contains(QStringLiteral("Vemo Test Keys:Oxygen 49 MIDI")));
    EXPECT_TRUE(names.inputs.contains(device.name()));
    EXPECT_TRUE(names.outputs.contains(QStringLiteral("Vemo Test Synth:fsin")));
    for (const QString& name : names.inputs + names.outputs)
        EXPECT_FALSE(name.startsWith(QStringLiteral("Vemo Piano And Drum"))) << name.toStdString();
}

TEST(MidiPorts, OwnPortsAreKnownByTheirClientsName) {
    const struct {
        const char* name;
        bool own;
    } cases[] = {
        {"Vemo Piano And Drum:Vemo Piano And Drum", true},
        {"Vemo Piano And Drum-01:Vemo Piano And Drum", true},
        {"Vemo Piano And Drum ports:x", true},
        {"Vemo Piano And Drum:Vemo Piano And Drum 128:0", true},
        {"Vemo Piano And Drummer:out", false},
        {"Vemo Piano And Drum-xx:out", false},
        {"Oxygen:Vemo Piano And Drum", false},
        {"system:midi_capture_1", false},
    };
    // By these cases a port is the program's own when its client name is "Vemo Piano And Drum",
    // alone or followed by a dash and digits or by a space; a longer word, a dash with letters, or
    // the name only as the port part does not count.
    for (const auto& c : cases) EXPECT_EQ(midiports::isOwnPort(QString::fromUtf8(c.name)), c.own) << c.name;
}

}  // namespace
