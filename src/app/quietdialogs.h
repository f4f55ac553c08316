// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <cstdio>

#include "base/dialogs.h"

// The program's dialogs, until it is told to be quiet: then no box shows (the
// desktop may be logging out and nobody can answer); a message goes to stderr
// and every question is answered No. The lines on stderr are English: from
// then on every text is made in English, whatever the desktop's language.
class QuietableDialogs final : public Dialogs {
public:
    explicit QuietableDialogs(Dialogs& shown) : shown_(shown) {}
    ~QuietableDialogs() override {
        if (quiet_) QCoreApplication::removeTranslator(&english_);
    }
    void setQuiet(bool quiet) {
        if (quiet == quiet_) return;
        quiet_ = quiet;
        // Installed last, it answers before the translations loaded at start.
        if (quiet_) {
            QCoreApplication::installTranslator(&english_);
        } else {
            QCoreApplication::removeTranslator(&english_);
        }
    }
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
    // Every text as the source has it.
    class English final : public QTranslator {
    public:
        QString translate(const char*, const char* sourceText, const char*, int) const override {
            return QString::fromUtf8(sourceText);
        }
        bool isEmpty() const override { return false; }
    };

    Dialogs& shown_;
    bool quiet_ = false;
    English english_;
};
