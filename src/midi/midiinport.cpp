// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midiinport.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "base/realtime.h"
#include "midi/jackclient.h"
#include "midi/midiports.h"

namespace {

// The client that only looks at the ports, under a name of its own so the
// input port's client keeps the program's name.
constexpr const char* kHelperClient = "Vemo Piano And Drum ports";
// The input threads' real-time priority, as the synthesizer's output asks.
constexpr int kInputPriority = 60;

void say(const QString& line) { std::fprintf(stderr, "vemo-piano: %s\n", line.toLocal8Bit().constData()); }

// Ports our own program made (its output, its input, another copy of it).
bool isOwnPort(const QString& name) { return midiports::isOwnPort(name); }

// The MIDI systems RtMidi was built with, each with a short way to ask
// whether a port of it is a device rather than another program's port.
class System {
public:
    explicit System(RtMidi::Api api) : api_(api) {}
    ~System() { stop(); }
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    RtMidi::Api api() const { return api_; }
    QString name() const {
        return api_ == RtMidi::UNIX_JACK ? QStringLiteral("JACK") : QString::fromStdString(RtMidi::getApiDisplayName(api_));
    }

    // Connects to the system; false (with why) when it is missing.
    bool start(QString& why) {
        if (api_ == RtMidi::LINUX_ALSA) {
            // Asked first so alsa-lib does not add lines of its own.
            if (access("/dev/snd/seq", R_OK | W_OK) != 0 ||
                snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
                seq_ = nullptr;
                why = QStringLiteral("no ALSA sequencer (/dev/snd/seq)");
                return false;
            }
        } else if (api_ == RtMidi::UNIX_JACK) {
            // libjack tells of a missing server in several lines of its own;
            // the one line below says it instead.
            jack_ = jackclient::openQuietly(kHelperClient);
            if (!jack_) {
                why = QStringLiteral("no JACK server running");
                return false;
            }
        }
        try {
            lister_ = std::make_unique<RtMidiIn>(api_, kHelperClient);
            lister_->setErrorCallback(&System::quiet, nullptr);
        } catch (const RtMidiError& e) {
            why = QString::fromStdString(e.getMessage()).trimmed();
            stop();
            return false;
        }
        return true;
    }
    void stop() {
        lister_.reset();
        if (jack_) jack_client_close(jack_);
        jack_ = nullptr;
        if (seq_) snd_seq_close(seq_);
        seq_ = nullptr;
    }
    bool started() const { return lister_ != nullptr; }

    // The input ports present now, in the system's order.
    QStringList ports() const {
        QStringList names;
        if (!lister_) return names;
        const unsigned count = lister_->getPortCount();
        for (unsigned i = 0; i < count; ++i) names << QString::fromStdString(lister_->getPortName(i));
        return names;
    }

    // A device's port: with JACK a physical port (a device's driver, or
    // a2jmidid bridging an ALSA device), with ALSA a port of a kernel client;
    // "Midi Through" (the kernel's loop back) is none.
    bool isHardware(const QString& name) const {
        if (jack_) {
            const jack_port_t* port = jack_port_by_name(jack_, name.toUtf8().constData());
            // a2jmidid shows ALSA's "Midi Through" as a physical port too.
            return port && (jack_port_flags(port) & JackPortIsPhysical) &&
                   !name.contains(QLatin1String("Midi Through"), Qt::CaseInsensitive);
        }
        if (seq_) {
            // RtMidi's ALSA names end in "client:port".
            const QString address = name.section(QLatin1Char(' '), -1);
            bool ok = false;
            const int client = address.section(QLatin1Char(':'), 0, 0).toInt(&ok);
            if (!ok) return false;
            snd_seq_client_info_t* info = nullptr;
            snd_seq_client_info_alloca(&info);
            if (snd_seq_get_any_client_info(seq_, client, info) < 0) return false;
            return snd_seq_client_info_get_type(info) == SND_SEQ_KERNEL_CLIENT &&
                   !QString::fromUtf8(snd_seq_client_info_get_name(info)).contains(QLatin1String("Through"));
        }
        return false;
    }

private:
    static void quiet(RtMidiError::Type, const std::string&, void*) {}

    RtMidi::Api api_;
    std::unique_ptr<RtMidiIn> lister_;
    jack_client_t* jack_ = nullptr;
    snd_seq_t* seq_ = nullptr;
};

class RtMidiInPort final : public MidiInPort {
public:
    ~RtMidiInPort() override { close(); }

    void setHandler(Handler handler) override { handler_ = std::move(handler); }

    Changes open(const QString& choice) override {
        close();
        choice_ = choice.trimmed();
        Changes changes;
        if (choice_.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) return changes;
        std::vector<RtMidi::Api> apis;
        RtMidi::getCompiledApi(apis);
        for (const RtMidi::Api api : apis) {
            if (api == RtMidi::RTMIDI_DUMMY) continue;
            auto system = std::make_unique<System>(api);
            QString why;
            if (!system->start(why)) {
                say(QStringLiteral("MIDI input over %1 skipped: %2").arg(system->name(), why));
                continue;
            }
            systems_.push_back(std::move(system));
        }
        if (choice_.isEmpty()) {
            // The input other programs play into, on each system.
            for (const auto& system : systems_) openPort(*system, QString(), changes);
        }
        openNew(changes);
        if (!choice_.isEmpty() && changes.opened.isEmpty() && changes.failed.isEmpty()) {
            // Told once; a port of that name that comes later still opens.
            QStringList present;
            for (const auto& system : systems_)
                for (const QString& name : system->ports())
                    if (!isOwnPort(name)) present << QStringLiteral("\"%1\"").arg(name);
            const QString why = QStringLiteral("no MIDI input port named like it (ports: %1)")
                                    .arg(present.isEmpty() ? QStringLiteral("none") : present.join(QStringLiteral(", ")));
            say(QStringLiteral("the MIDI input \"%1\" did not open: %2").arg(choice_, why));
            changes.failed << QStringLiteral("%1: %2").arg(choice_, why);
        }
        return changes;
    }

    Changes rescan() override {
        Changes changes;
        if (systems_.empty()) return changes;
        // Gone first, so a name choice whose port came back opens it again.
        std::vector<QStringList> present;
        for (const auto& system : systems_) present.push_back(system->ports());
        const auto there = [&](const Open& port) {
            for (size_t i = 0; i < systems_.size(); ++i)
                if (systems_[i].get() == port.system) return present[i].contains(port.name);
            return false;
        };
        for (auto it = open_.begin(); it != open_.end();) {
            Open& port = **it;
            if (!port.isVirtual && !there(port)) {
                changes.gone.push_back(port.source);
                it = open_.erase(it);  // closes it: no callback after this
            } else {
                ++it;
            }
        }
        openNew(changes);
        return changes;
    }

    void close() override {
        open_.clear();
        systems_.clear();
        failedBefore_.clear();
    }

    QStringList portNames() const override {
        QStringList names;
        for (const auto& port : open_) names << port->name;
        return names;
    }

    QString portName(int source) const override {
        for (const auto& port : open_)
            if (port->source == source) return port->name;
        return QString();
    }

private:
    struct Open {
        RtMidiInPort* owner = nullptr;
        System* system = nullptr;
        int source = -1;
        QString name;
        bool isVirtual = false;
        std::string error;  // RtMidi's complaint while opening
        std::unique_ptr<RtMidiIn> in;  // last, so it goes first, while the rest is still there
        // RtMidiIn's destructor closes the port and stops its thread (JACK's
        // client, ALSA's reader) before it returns; the callback is left set,
        // since taking it away races with a call already under way.
    };

    static void received(double, std::vector<unsigned char>* message, void* data) {
        // A key's note goes out from here: the thread asks for real-time
        // priority at its first message (JACK's process thread keeps its own).
        thread_local bool priorityAsked = false;
        if (!priorityAsked) {
            priorityAsked = true;
            realtime::requestForCurrentThread(kInputPriority, "MIDI input");
        }
        const auto* port = static_cast<const Open*>(data);
        if (message->empty()) return;
        const unsigned char status = message->front();
        if (status == 0xF0 || status == 0xF8 || status == 0xFE) return;
        if (port->owner->handler_) port->owner->handler_(port->source, message->data(), message->size());
    }
    static void failed(RtMidiError::Type type, const std::string& text, void* data) {
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
        static_cast<Open*>(data)->error = text;
    }

    bool wanted(const System& system, const QString& name) const {
        if (isOwnPort(name)) return false;
        if (choice_.isEmpty()) return system.isHardware(name);
        return name.contains(choice_, Qt::CaseInsensitive);
    }
    bool isOpen(const System& system, const QString& name) const {
        return std::any_of(open_.begin(), open_.end(), [&](const auto& p) {
            return !p->isVirtual && p->system == &system && p->name == name;
        });
    }
    int nextSource() {
        for (int tries = 0; tries < kMaxSources; ++tries) {
            const int id = lastSource_ = (lastSource_ + 1) % kMaxSources;
            if (std::none_of(open_.begin(), open_.end(), [&](const auto& p) { return p->source == id; })) return id;
        }
        return -1;
    }

    void openNew(Changes& changes) {
        const bool one = !choice_.isEmpty();
        for (const auto& system : systems_) {
            if (one && std::any_of(open_.begin(), open_.end(), [](const auto& p) { return !p->isVirtual; })) return;
            for (const QString& name : system->ports()) {
                if (!wanted(*system, name) || isOpen(*system, name)) continue;
                if (failedBefore_.contains(name)) continue;
                if (openPort(*system, name, changes) && one) return;
            }
        }
    }

    // An empty name: the virtual input.
    bool openPort(System& system, const QString& name, Changes& changes) {
        auto port = std::make_unique<Open>();
        port->owner = this;
        port->system = &system;
        port->isVirtual = name.isEmpty();
        port->name = port->isVirtual ? QStringLiteral("%1 (%2)").arg(QLatin1String(kMidiClientName), system.name()) : name;
        port->source = nextSource();
        QString why;
        try {
            if (port->source < 0) throw RtMidiError("too many MIDI inputs open", RtMidiError::INVALID_USE);
            port->in = std::make_unique<RtMidiIn>(system.api(), kMidiClientName);
            port->in->setErrorCallback(&RtMidiInPort::failed, port.get());
            port->in->ignoreTypes(true, true, true);
            port->in->setCallback(&RtMidiInPort::received, port.get());
            if (port->isVirtual) {
                port->in->openVirtualPort(kMidiClientName);
            } else {
                // This client's own list, by name: ports come and go between lists.
                const unsigned count = port->in->getPortCount();
                unsigned index = count;
                for (unsigned i = 0; i < count; ++i)
                    if (QString::fromStdString(port->in->getPortName(i)) == name) index = i;
                if (index == count) throw RtMidiError("it is gone", RtMidiError::INVALID_DEVICE);
                // The program's end of the connection, apart from the input
                // that other programs connect to themselves.
                port->in->openPort(index, "from device");
            }
            if (!port->error.empty()) throw RtMidiError(port->error, RtMidiError::DRIVER_ERROR);
            if (!port->isVirtual && !port->in->isPortOpen())
                throw RtMidiError("it did not connect", RtMidiError::DRIVER_ERROR);
        } catch (const RtMidiError& e) {
            why = QString::fromStdString(e.getMessage()).trimmed();
        }
        if (!why.isEmpty()) {
            say(QStringLiteral("the MIDI input \"%1\" did not open: %2").arg(port->name, why));
            changes.failed << QStringLiteral("%1: %2").arg(port->name, why);
            // Not tried again on every rescan; the next open() tries it again.
            if (!port->isVirtual) failedBefore_ << port->name;
            return false;
        }
        changes.opened << port->name;
        open_.push_back(std::move(port));
        return true;
    }

    Handler handler_;
    QString choice_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::unique_ptr<Open>> open_;  // after systems_: closed before them
    QStringList failedBefore_;
    int lastSource_ = -1;
};

}  // namespace

std::unique_ptr<MidiInPort> makeRtMidiInPort() { return std::make_unique<RtMidiInPort>(); }
