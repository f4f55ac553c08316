// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midiports.h"

#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "midi/jackclient.h"
#include "midi/midiinport.h"

namespace midiports {

namespace {

constexpr const char* kListClient = "Vemo Piano And Drum ports";

void quiet(RtMidiError::Type, const std::string&, void*) {}

// Whether RtMidi can be asked about `api` without its own complaints on
// standard error: the ALSA sequencer's device is there, a JACK server runs.
bool present(RtMidi::Api api) {
    if (api == RtMidi::LINUX_ALSA) return access("/dev/snd/seq", R_OK | W_OK) == 0;
    if (api == RtMidi::UNIX_JACK && !jackclient::serverRunning(kListClient)) return false;
    return api != RtMidi::RTMIDI_DUMMY;
}

template <class Port>
void add(RtMidi::Api api, QStringList& names) {
    try {
        Port port(api, kListClient);
        port.setErrorCallback(&quiet, nullptr);
        const unsigned count = port.getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            const QString name = QString::fromStdString(port.getPortName(i));
            if (!name.isEmpty() && !isOwnPort(name)) names << name;
        }
    } catch (const RtMidiError&) {
    }
}

}  // namespace

Names list() {
    Names names;
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    for (const RtMidi::Api api : apis) {
        if (!present(api)) continue;
        add<RtMidiOut>(api, names.outputs);
        add<RtMidiIn>(api, names.inputs);
    }
    return names;
}

bool isOwnPort(const QString& name) {
    const QString client = name.section(QLatin1Char(':'), 0, 0);
    const QString own = QLatin1String(kMidiClientName);
    if (!client.startsWith(own)) return false;
    const QString rest = client.mid(own.size());
    // "-01" and so on: another client of the same name; " ports": the lister.
    return rest.isEmpty() || rest == QLatin1String(" ports") ||
           (rest.size() >= 2 && rest[0] == QLatin1Char('-') && rest.mid(1).toInt() > 0);
}

}  // namespace midiports
