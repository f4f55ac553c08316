// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// What a shortcut key asks for. The keys are fixed: Shift and Control move
// the octave, F1 to F12 run the list shown under "Shortcut Key".
enum class ShortcutAction {
    OctaveUp,          // Shift: one octave up, from the highest round to the lowest
    OctaveDown,        // Control: one octave down, from the lowest round to the highest
    About,             // F1: "About Me"
    NextSlotTrack1,    // F2: the next melody slot of track 1
    PlayTrack1,        // F3: track 1's play box
    RecordTrack1,      // F4: track 1's record box
    NextSlotTrack2,    // F5: the next melody slot of track 2
    PlayTrack2,        // F6: track 2's play box
    RecordTrack2,      // F7: track 2's record box
    WavePlay,          // F8
    WaveRecord,        // F9
    WaveStop,          // F10
    WaveSave,          // F11
    ChooseInstrument,  // F12: "Choose Instrument"
};

// The action of a virtual-key code; nothing for a key that is no shortcut.
std::optional<ShortcutAction> shortcutForKey(int keyCode);
