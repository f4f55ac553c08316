// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scripteddialogs.h"

// The box is recorded and onShow runs before any answer is taken, so a hook can inspect it. An
// Ok-only box answers Ok without using up a scripted answer. Any other box takes the front answer
// once, and answers No when the queue is empty.
MsgResult ScriptedDialogs::messageBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) {
    shown.push_back({text, icon, buttons, title});
    if (onShow) onShow(shown.back());
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    if (answers.empty()) return MsgResult::No;
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
}

// An empty suggestion is recorded here too, so saveSuggestions keeps one entry for each save
// dialog.
QString ScriptedDialogs::saveFileName(const QString& title, const QString& filter) {
    return saveFileName(title, filter, QString());
}

QString ScriptedDialogs::saveFileName(const QString&, const QString& filter, const QString& suggestedPath) {
    saveFilters << filter;
    saveSuggestions << suggestedPath;
    if (savePaths.empty()) return QString();
    QString p = savePaths.front();
    savePaths.pop_front();
    return p;
}

// Only the filter is recorded; the start folder is ignored.
QString ScriptedDialogs::openFileName(const QString&, const QString& filter, const QString&) {
    openFilters << filter;
    if (openPaths.empty()) return QString();
    QString p = openPaths.front();
    openPaths.pop_front();
    return p;
}

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const auto& s : shown) out << s.text;
    return out;
}
