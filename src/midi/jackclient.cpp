// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/jackclient.h"

namespace jackclient {

jack_client_t* openQuietly(const char* name) {
    void (*previous)(const char*) = jack_error_callback;
    jack_set_error_function([](const char*) {});
    jack_client_t* client = jack_client_open(name, JackNoStartServer, nullptr);
    jack_set_error_function(previous);
    return client;
}

bool serverRunning(const char* name) {
    jack_client_t* client = openQuietly(name);
    if (!client) return false;
    jack_client_close(client);
    return true;
}

}  // namespace jackclient

// Takes the place of libjack's own for the whole program (RtMidi's calls
// included); see jackclient.h. jack_client_close() removes the port.
extern "C" int jack_port_unregister(jack_client_t* client, jack_port_t* port) {
    return client && port ? 0 : -1;
}
