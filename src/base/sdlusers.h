// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// SDL is one library for the whole process, used by the joystick's thread and
// the wave recorder at once. Each use starts the subsystem it needs here and
// stops it when done; when the last use stops, SDL ends entirely (SDL_Quit),
// which also frees what SDL keeps for the whole process (its hints, its event
// queue), so that nothing of it is left at exit.
namespace sdlusers {

// Starts `subsystem` (SDL_INIT_JOYSTICK, SDL_INIT_AUDIO, ...) for one more
// user, without SDL's own signal handlers; false when it cannot start.
bool start(uint32_t subsystem);
// One user of `subsystem`, started before, is done with it.
void stop(uint32_t subsystem);

}  // namespace sdlusers
