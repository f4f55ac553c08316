// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/sdlusers.h"

#include <SDL.h>

#include <mutex>

namespace sdlusers {

namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}
int users = 0;

}  // namespace

bool start(uint32_t subsystem) {
    const std::lock_guard guard(lock());
    // The program's own event loop handles SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(subsystem) != 0) {
        if (users == 0) SDL_Quit();
        return false;
    }
    ++users;
    return true;
}

void stop(uint32_t subsystem) {
    const std::lock_guard guard(lock());
    SDL_QuitSubSystem(subsystem);
    if (users > 0 && --users == 0) SDL_Quit();
}

}  // namespace sdlusers
