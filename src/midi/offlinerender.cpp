// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/offlinerender.h"

// Placeholder until the renderer lands.
RenderResult renderOffline(const std::vector<TimedMessage>&, int64_t, const RenderSettings&, const RenderSink&,
                           const RenderProgress&) {
    RenderResult r;
    r.error = QStringLiteral("not built yet");
    return r;
}
