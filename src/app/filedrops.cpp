// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/filedrops.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "app/windows/autoplayer.h"
#include "app/windows/melodymenus.h"
#include "base/dialogs.h"
#include "core/melodyexchange.h"
#include "core/session.h"
#include "midi/soundfontlist.h"

namespace {

// Track 1's or track 2's controls on the "Auto Player" frame.
QComboBox* selector(const AutoPlayer& p, int track) { return track == 1 ? p.cbRec1 : p.cbRec2; }

}  // namespace

FileDrops::FileDrops(QWidget* window, Session& session, MelodyMenus& melodies, AutoPlayer& player,
                     Dialogs& dialogs)
    : QObject(window), window_(window), session_(session), melodies_(melodies), player_(player), dialogs_(dialogs) {
    // The selectors' typing fields would take the drag for their text and
    // turn the files away: a file dropped there goes to the window.
    for (int track : {1, 2}) {
        if (QLineEdit* field = selector(player_, track)->lineEdit()) field->setAcceptDrops(false);
    }
}

bool FileDrops::isMidiFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mid") || suffix == QLatin1String("midi") || suffix == QLatin1String("kar");
}

QStringList FileDrops::localFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

void FileDrops::dragEnter(QDragEnterEvent* event) {
    // Any file is welcome here, so that a wrong one is told why on the drop.
    if (!localFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FileDrops::drop(QDropEvent* event) {
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) return;
    event->acceptProposedAction();
    const int track = trackAt(event->position().toPoint());
    // Asked once the drop has ended: the file manager is not held while a
    // question waits.
    QTimer::singleShot(0, this, [this, files, track] { takeFiles(files, track); });
}

int FileDrops::trackAt(const QPoint& pos) const {
    const QWidget* second[] = {player_.cbRec2, player_.chkAuto[2], player_.chkAuto[3], player_.scrTempo2};
    for (const QWidget* w : second) {
        const QRect area(w->mapTo(window_, QPoint(0, 0)), w->size());
        if (area.contains(pos)) return 2;
    }
    return 1;
}

bool FileDrops::isSoundFont(const QString& path) { return hasSoundFontSuffix(path); }

void FileDrops::takeFiles(const QStringList& files, int track) {
    // Several files: the first MIDI file or SoundFont among them, named in
    // the box that tells the import's result.
    for (const QString& file : files) {
        if (isSoundFont(file)) {
            session_.chooseSoundFont(file);
            return;
        }
        if (!isMidiFile(file)) continue;
        melodies_.importFile({track, session_.tracks().selectedSlot(track)}, file);
        return;
    }
    refuse();
}

void FileDrops::refuse() {
    dialogs_.messageBox(
        tr("Vemo Piano And Drum takes MIDI files (.mid, .midi, .kar) and SoundFonts (.sf2, .sf3)."),
        MsgIcon::Information, MsgButtons::Ok, tr("ERROR!"));
}

void FileDrops::openFile(const QString& path) {
    if (isSoundFont(path)) {
        session_.chooseSoundFont(path);
        return;
    }
    if (!isMidiFile(path)) {
        refuse();
        return;
    }
    TrackMachine& tracks = session_.tracks();
    auto importInto = [this, path](int slot, bool ask) {
        if (!melodies_.importFile({1, slot}, path, ask)) return;
        // The selector shows what came in, unless the track is busy with another slot.
        if (session_.tracks().selectorEnabled(1) && !session_.tracks().isRecording(1))
            selector(player_, 1)->setCurrentIndex(slot);
    };
    for (int slot = 0; slot < MyRec::kSlotCount; ++slot) {
        if (!tracks.engine().trackMelodies(1)[slot].hasRecording()) {
            importInto(slot, true);
            return;
        }
    }
    // Every slot of track 1 holds a melody: the user picks the one to replace.
    delete slotChoice_;
    slotChoice_ = new QMenu(window_);
    slotChoice_->setAttribute(Qt::WA_DeleteOnClose);
    connect(slotChoice_, &QObject::destroyed, this, [this] { slotChoice_ = nullptr; });
    QAction* heading =
        //: heading of a menu; %1 is the name of the dropped MIDI file
        slotChoice_->addAction(tr("Replace which melody with %1?").arg(QFileInfo(path).fileName()));
    heading->setEnabled(false);
    slotChoice_->addSeparator();
    for (int slot = 0; slot < MyRec::kSlotCount; ++slot) {
        //: "Mel" short for melody: the melody slot of that number
        QAction* a = slotChoice_->addAction(tr("Track 1: Mel %1").arg(slot + 1));
        a->setEnabled(!tracks.isRecording(1));
        connect(a, &QAction::triggered, this, [this, importInto, slot] {
            // Once the menu has closed, as the import asks its question.
            QTimer::singleShot(0, this, [importInto, slot] { importInto(slot, false); });
        });
    }
    slotChoice_->popup(window_->mapToGlobal(window_->rect().center()));
}
