// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shortcuts.h"

#include <array>

#include "keyboard/virtualkeys.h"

// Maps a virtual-key code to its action: Shift and Control are checked first, then the function
// keys by their offset from F1.
std::optional<ShortcutAction> shortcutForKey(int keyCode) {
    if (keyCode == vk::kShift) return ShortcutAction::OctaveUp;
    if (keyCode == vk::kControl) return ShortcutAction::OctaveDown;
    static constexpr std::array<ShortcutAction, 12> kFunctionKeys = {
        ShortcutAction::About,          ShortcutAction::NextSlotTrack1, ShortcutAction::PlayTrack1,
        ShortcutAction::RecordTrack1,   ShortcutAction::NextSlotTrack2, ShortcutAction::PlayTrack2,
        ShortcutAction::RecordTrack2,   ShortcutAction::WavePlay,       ShortcutAction::WaveRecord,
        ShortcutAction::WaveStop,       ShortcutAction::WaveSave,       ShortcutAction::ChooseInstrument,
    };
    // The code's offset from F1 indexes the table, so kF1 + 7 gives index 7, WavePlay; the bound
    // stops at kF1 + 11.
    if (keyCode >= vk::kF1 && keyCode < vk::kF1 + static_cast<int>(kFunctionKeys.size())) {
        return kFunctionKeys[keyCode - vk::kF1];
    }
    // Any other code, including one below F1 or past the twelfth function key, has no shortcut.
    return std::nullopt;
}
