// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private JACK server for a benchmark (dummy backend, 44.1 kHz, 256-frame
// periods unless VEMO_JACK_PERIOD names another size, real-time where
// allowed, as jackd starts by default), stopped
// when the object goes, and a MIDI keyboard on it as its driver would show
// one.
//
// Header-only (libjack, Qt Core).
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <unistd.h>

#include <QProcess>
#include <QThread>
#include <chrono>

class JackServer {
public:
    // Frames of a JACK cycle: a message from another client reaches the
    // program at the next cycle, up to one period later.
    static QString period() {
        const QString p = qEnvironmentVariable("VEMO_JACK_PERIOD");
        return p.isEmpty() ? QStringLiteral("256") : p;
    }
    // A server of its own, under a name no one else uses.
    JackServer() : name_("vemo-bench-" + QByteArray::number(getpid())) {
        jackd_.setProcessChannelMode(QProcess::MergedChannels);
        jackd_.setStandardOutputFile(QProcess::nullDevice());
        jackd_.start(QStringLiteral("jackd"), {QStringLiteral("-n"), QString::fromLatin1(name_), QStringLiteral("-d"),
                                               QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("44100"),
                                               QStringLiteral("-p"), period()});
        for (int i = 0; i < 100 && !answers(name_); ++i) QThread::msleep(50);
    }
    ~JackServer() {
        if (jackd_.state() == QProcess::NotRunning) return;
        jackd_.terminate();
        jackd_.waitForFinished(3000);
    }
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool ok() const { return answers(name_); }
    // What JACK_DEFAULT_SERVER names for the clients of this server.
    const QByteArray& name() const { return name_; }

    static bool answers(const QByteArray& name) {
        // libjack tells of a server that is not there yet in lines of its own.
        void (*previous)(const char*) = jack_error_callback;
        jack_set_error_function([](const char*) {});
        jack_client_t* client = jack_client_open("vemo-bench-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                                 nullptr, name.constData());
        jack_set_error_function(previous);
        if (!client) return false;
        jack_client_close(client);
        return true;
    }

private:
    QByteArray name_;
    QProcess jackd_;
};

// A MIDI keyboard: a client with one physical MIDI output port, which is how
// JACK shows a device's port (its driver's, or a2jmidid's), so a program
// that listens to every device connects to it by itself. A message sent goes
// out at the start of the next JACK period, as a device's would.
class JackKeyboard {
public:
    using Clock = std::chrono::steady_clock;

    JackKeyboard(const QByteArray& server, const char* clientName) {
        client_ = jack_client_open(clientName, static_cast<jack_options_t>(JackNoStartServer | JackServerName), nullptr,
                                   server.constData());
        if (!client_) return;
        port_ = jack_port_register(client_, "capture_1", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput | JackPortIsPhysical, 0);
        ring_ = jack_ringbuffer_create(1024);
        jack_set_process_callback(client_, &JackKeyboard::process, this);
        if (!port_ || jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }
    ~JackKeyboard() {
        if (client_) jack_client_close(client_);
        if (ring_) jack_ringbuffer_free(ring_);
    }
    JackKeyboard(const JackKeyboard&) = delete;
    JackKeyboard& operator=(const JackKeyboard&) = delete;

    bool ok() const { return client_ != nullptr; }
    // How many ports listen to the keyboard.
    int listeners() const { return client_ ? jack_port_connected(port_) : 0; }
    // Hands a three-byte message to JACK; returns the moment just before.
    Clock::time_point send(unsigned char status, unsigned char data1, unsigned char data2) {
        const unsigned char message[3] = {status, data1, data2};
        const auto t = Clock::now();
        jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(message), sizeof message);
        return t;
    }

private:
    static int process(jack_nframes_t frames, void* self) {
        auto* k = static_cast<JackKeyboard*>(self);
        void* buffer = jack_port_get_buffer(k->port_, frames);
        jack_midi_clear_buffer(buffer);
        unsigned char message[3];
        while (jack_ringbuffer_read_space(k->ring_) >= sizeof message) {
            jack_ringbuffer_read(k->ring_, reinterpret_cast<char*>(message), sizeof message);
            jack_midi_event_write(buffer, 0, message, sizeof message);
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* ring_ = nullptr;
};
