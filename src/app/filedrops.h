// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class AutoPlayer;
class Dialogs;
class MelodyMenus;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QMimeData;
class QWidget;
class Session;

// Files given to the main window from outside: dropped on it, or opened with
// the program from the desktop. A MIDI file goes into a slot through the
// menu's import (its question, its boxes); a SoundFont becomes the built-in
// synthesizer's, as if chosen in the Sound Settings window; anything else is
// refused with one box that names the files the program takes.
class FileDrops final : public QObject {
    Q_OBJECT

  public:
    FileDrops(QWidget* window, Session& session, MelodyMenus& melodies, AutoPlayer& player, Dialogs& dialogs);

    // ".mid", ".midi" or ".kar", in any case.
    static bool isMidiFile(const QString& path);
    // ".sf2" or ".sf3", in any case.
    static bool isSoundFont(const QString& path);
    // The local files a drag carries, in its order.
    static QStringList localFiles(const QMimeData* data);

    // Drags that carry files are welcome anywhere on the window.
    void dragEnter(QDragEnterEvent* event);
    // `pos` in the window's coordinates: track 2's controls take the file
    // into track 2's slot, the rest of the window into track 1's.
    void drop(QDropEvent* event);

    // A MIDI file opened from the desktop: into the first empty slot of
    // track 1, or into the slot the user picks when none is empty. A
    // SoundFont: the built-in synthesizer's from now on.
    void openFile(const QString& path);
    // The pick among track 1's slots while it is open (tests answer it).
    QMenu* slotChoice() const { return slotChoice_; }

  private:
    int trackAt(const QPoint& pos) const;
    void takeFiles(const QStringList& files, int track);
    void refuse();

    QWidget* window_;
    Session& session_;
    MelodyMenus& melodies_;
    AutoPlayer& player_;
    Dialogs& dialogs_;
    QMenu* slotChoice_ = nullptr;
};
