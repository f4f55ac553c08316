// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// One line on stderr, after the program's name.
void say(const QString& line);

// The program's options: the window's start, and the jobs done without a
// window (--export-midi, --import-midi, --render).
struct CommandLine {
    CommandLine();

    // Qt's own options, known here before Qt takes them away, so that an
    // unknown option is told before a display is looked for.
    void acceptQtOptions();
    // What is wrong with `arguments` for a start with the window (empty: nothing).
    QString wrongForTheWindow(const QStringList& arguments);
    // The MIDI file given to open in the window, by its absolute path (empty:
    // none). Valid once wrongForTheWindow has found nothing wrong.
    QString midiFile() const;
    // An export, an import or a render is asked for.
    bool wantsExchange() const;

    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption portable;
    QCommandLineOption exportMidi;
    QCommandLineOption importMidi;
    QCommandLineOption render;
    QCommandLineOption tempo;
};

// --export-midi, --import-midi, --render, as parsed into `cl`: no window, no
// display, no sound server. One line on stdout for the result; one on stderr
// and a non-zero exit status for any error. Returns the exit status.
int runExchange(CommandLine& cl);
