// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "base/dialogs.h"

// Answers message boxes and the save dialog from a script and remembers what
// was shown. Unscripted questions answer No, unscripted save dialogs cancel.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        QString text;
        MsgIcon icon;
        MsgButtons buttons;
        QString title;
    };

    MsgResult messageBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) override;
    QString saveFileName(const QString& title, const QString& filter) override;
    // The next scripted path (as the user would pick it), or a cancel.
    QString openFileName(const QString& title, const QString& filter, const QString& startFolder) override;

    void answer(MsgResult r) { answers.push_back(r); }
    void answerSave(const QString& path) { savePaths.push_back(path); }
    void answerOpen(const QString& path) { openPaths.push_back(path); }
    QStringList texts() const;

    // Called as each message box shows, before it is answered.
    std::function<void(const Shown&)> onShow;

    std::vector<Shown> shown;
    std::deque<MsgResult> answers;
    std::deque<QString> savePaths;
    QStringList saveFilters;
    // The path each save dialog suggested (empty: none).
    QStringList saveSuggestions;
    std::deque<QString> openPaths;
    QStringList openFilters;
};
