#pragma once

#include <QString>

class Dialogs;

// The save-file dialog as the wave recorder uses it: a filter of description
// and pattern pairs separated by "|", a default extension added to a name
// typed without one, and no question before replacing an existing file.
class CmdDlg {
public:
    explicit CmdDlg(Dialogs& dialogs) : dialogs_(dialogs) {}

    QString Filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    QString DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString& ext) { defaultExt_ = ext; }

    // Runs the dialog. On confirm FullPathFilename is the chosen path (with the
    // default extension added when the name has none) and FileTitle its file
    // name; on cancel both are empty. Returns whether the user confirmed.
    bool ShowSave();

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
