// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

class Dialogs;

// The save-file dialog as the wave recorder uses it: a filter of description
// and pattern pairs separated by "|", a default extension added to a name
// typed without one, and a question before replacing an existing file. It
// opens in the user's Music folder (else the home folder) and suggests a name
// with the date and time, "Vemo 2026-12-13 14-05.wav".
class CmdDlg {
public:
    explicit CmdDlg(Dialogs& dialogs) : dialogs_(dialogs) {}

    QString Filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    QString DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString& ext) { defaultExt_ = ext; }

    // Runs the dialog, starting from FullPathFilename when it is set, else from
    // suggestedPath(). On confirm FullPathFilename is the chosen path (with the
    // default extension added when the name has none) and FileTitle its file
    // name; on cancel both are empty. A chosen file that exists is replaced
    // only after a Yes; a No opens the dialog again. Returns whether the user
    // confirmed.
    bool ShowSave();

    // The user's Music folder when it exists, else the home folder.
    static QString startFolder();
    // "Vemo <date> <hour>-<minute>" with the default extension in startFolder(),
    // with " (2)", " (3)" ... added while a file of that name exists.
    QString suggestedPath(const QDateTime& now) const;

    QString FullPathFilename;
    QString FileTitle;

    // "Wave File(*.wav)|*.wav" in Qt's form: "Wave File(*.wav)"; pairs are
    // joined with ";;" and a description without its patterns gets them added.
    static QString qtFilter(const QString& filter);

private:
    Dialogs& dialogs_;
    QString filter_;
    QString defaultExt_;
};
