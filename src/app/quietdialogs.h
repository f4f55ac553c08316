// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdio>

#include "base/dialogs.h"

// The program's dialogs, until it is told to be quiet: then no box shows (the
// desktop may be logging out and nobody can answer); a message goes to stderr
// and every question is answered No.
class QuietableDialogs final : public Dialogs {
public:
    explicit QuietableDialogs(Dialogs& shown) : shown_(shown) {}
    void setQuiet(bool quiet) { quiet_ = quiet; }
    bool quiet() const { return quiet_; }

    MsgResult messageBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) override {
        if (!quiet_) return shown_.messageBox(text, icon, buttons, title);
        std::fprintf(stderr, "vemo-piano: %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    }
    QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) override {
        return quiet_ ? QString() : shown_.saveFileName(title, filter, suggestedPath);
    }
    QString saveFileName(const QString& title, const QString& filter) override {
        return quiet_ ? QString() : shown_.saveFileName(title, filter);
    }
    QString openFileName(const QString& title, const QString& filter, const QString& startFolder) override {
        return quiet_ ? QString() : shown_.openFileName(title, filter, startFolder);
    }

private:
    Dialogs& shown_;
    bool quiet_ = false;
};
