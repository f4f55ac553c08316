#pragma once

#include <QString>

// Where the program keeps its files.
struct AppPaths {
    QString programFolder;  // Vemo.cfg, the melody files, "ReadMe First"
    QString tempFolder;     // private to the user: the wave recorder's take, readme.txt
    QString resourceFolder; // read-only files shipped with the program

    QString settingsFile() const { return programFolder + QStringLiteral("/Vemo.cfg"); }

    // The folder of the executable when it is writable (a build tree or a
    // portable copy), otherwise $XDG_CONFIG_HOME (or ~/.config) + "/vemo-piano";
    // the temporary folder under $XDG_RUNTIME_DIR, else an owner-only folder in
    // the system's temporary folder.
    static AppPaths forExecutable(const QString& executableFolder);
};

// The user's private temporary folder for this program, created with owner-only
// permissions when missing. Refuses (returns empty) a folder that another user
// owns or that others may write, or a link planted in its place.
QString privateTempFolder();

// The configuration folder for a program that cannot write beside itself.
QString userConfigFolder();
