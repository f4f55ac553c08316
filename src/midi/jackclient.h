// SPDX-License-Identifier: GPL-3.0-or-later
// Our JACK clients, and a guard every JACK client of this program shares.
//
// libjack removes a port from its client's list when the port is
// unregistered, in the caller's thread, while the client's notification
// thread may be walking that list for a latency notification (any change of
// the graph, another program's port or a keyboard coming or going, sends
// one): the walk then reads a freed list node and the program crashes. So in
// this program jack_port_unregister() keeps the port until its client
// closes, which takes the client's ports with it after it has stopped the
// notification thread. RtMidi unregisters the port of an input or output it
// closes just before it closes that input's or output's own client, so no
// port lingers; a client that unregisters ports and lives on would keep them.
#pragma once

#include <jack/jack.h>

namespace jackclient {

// A client of the running JACK server, without libjack's own lines on
// standard error when none runs (then nullptr).
jack_client_t* openQuietly(const char* name);

// Whether a JACK server runs, asked under the client name `name`.
bool serverRunning(const char* name);

}  // namespace jackclient
