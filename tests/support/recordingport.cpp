// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recordingport.h"

// Every call is counted, even a failing one. A nonzero openResult is returned and leaves the port
// closed.
uint32_t RecordingPort::open() {
    ++opens;
    if (openResult != 0) return openResult;
    isOpen = true;
    return 0;
}

// A message sent while the port is closed is kept in refused, not in sent.
uint32_t RecordingPort::send(MidiShortMessage m) {
    if (!isOpen) {
        refused.push_back(m);
        return midiresult::kInvalidHandle;
    }
    sent.push_back(m);
    return 0;
}

// Every call is counted. A closed port answers kInvalidHandle before closeResult is looked at, and
// a nonzero closeResult leaves the port open.
uint32_t RecordingPort::close() {
    ++closes;
    if (!isOpen) return midiresult::kInvalidHandle;
    if (closeResult != 0) return closeResult;
    isOpen = false;
    return 0;
}
