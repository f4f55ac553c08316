// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include "app/frmpiano.h"
#include "app/windows/frmsound.h"

// Opens the main window's "Sound Settings" through its pop-up menu item;
// null when no such window shows.
inline frmSound* openSoundSettings(frmpiano& window) {
    window.mnuSound->trigger();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* sound = qobject_cast<frmSound*>(w); sound && sound->isVisible()) return sound;
    }
    return nullptr;
}
