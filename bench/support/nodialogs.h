// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/dialogs.h"

// Answers every message box with OK and every save dialog with nothing, so a
// benchmark never waits in a modal loop.
class NoDialogs final : public Dialogs {
public:
    MsgResult messageBox(const QString&, MsgIcon, MsgButtons, const QString&) override { return MsgResult::Ok; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
};
