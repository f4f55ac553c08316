// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Message boxes and the save dialog go through this one seam, so that a test
// can answer them without a modal loop.
enum class MsgIcon { None, Information, Question };
enum class MsgButtons { Ok, YesNo };
enum class MsgResult { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // An empty title gives the application's title.
    virtual MsgResult messageBox(const QString& text, MsgIcon icon, MsgButtons buttons,
                                 const QString& title) = 0;
    // The chosen path, or an empty string when the user cancels. `filter` is in
    // Qt's form ("Wave File (*.wav)"). The dialog opens in the folder of
    // `suggestedPath` with its file name filled in; it asks nothing about an
    // existing file (the caller does, once the name is complete).
    virtual QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) {
        Q_UNUSED(suggestedPath);
        return saveFileName(title, filter);
    }
    // The same with no suggestion: the dialog's own start folder, no name.
    virtual QString saveFileName(const QString& title, const QString& filter) = 0;
    // The existing file chosen to open, or an empty string when the user
    // cancels. The dialog starts in `startFolder` (empty: its own choice). A
    // seam without a dialog to show answers as a cancel.
    virtual QString openFileName(const QString& title, const QString& filter, const QString& startFolder) {
        Q_UNUSED(title);
        Q_UNUSED(filter);
        Q_UNUSED(startFolder);
        return QString();
    }
};
