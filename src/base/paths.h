// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its files.
struct AppPaths {
    QString settingsFolder;  // Vemo.cfg
    QString melodyFolder;    // the melody files AutoRec0..AutoRec4, AutoRec20..AutoRec24
    QString tempFolder;      // private to the user: the wave recorder's take, readme.txt
    QString readmePage;      // the ReadMe page ("Readme First.htm") shipped with the program

    QString settingsFile() const { return settingsFolder + QStringLiteral("/Vemo.cfg"); }

    // The files of the program whose executable is in `executableFolder`.
    // Settings go to $XDG_CONFIG_HOME/vemo-piano and melodies to
    // $XDG_DATA_HOME/vemo-piano (both created when missing). A portable copy
    // keeps both beside the executable instead: with `portable` (--portable),
    // or when a Vemo.cfg already stands there and the folder is neither a build
    // tree nor an installed program's bin folder. The temporary folder is
    // privateTempFolder().
    static AppPaths forExecutable(const QString& executableFolder, bool portable = false);
};

// Earlier versions kept Vemo.cfg and the melodies beside the executable when
// that folder was writable (a build tree, or bin/ of a program installed by
// root), else both in $XDG_CONFIG_HOME/vemo-piano. Moves what is found there
// to `paths` once; returns one line per folder for the user (what moved, what
// was left and why). Nothing moves into a portable copy.
QStringList moveEarlierFiles(const QString& executableFolder, const AppPaths& paths);

// The ReadMe page for the executable in `executableFolder`: in the installed
// documentation folder, else in doc/ beside the executable (a build tree or a
// portable copy). When none exists, the installed place.
QString findReadmePage(const QString& executableFolder);

// The user's private temporary folder for this program, created with owner-only
// permissions when missing. Refuses (returns empty) a folder that another user
// owns or that others may write, or a link planted in its place.
QString privateTempFolder();
