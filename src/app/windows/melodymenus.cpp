// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/melodymenus.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QTimer>

#include "base/dialogs.h"
#include "core/melodyexchange.h"
#include "core/session.h"

// The references to session and dialogs are kept, so both must outlive this object; window_ only
// parents the render's progress dialog.
MelodyMenus::MelodyMenus(QWidget* window, Session& session, Dialogs& dialogs)
    : window_(window), session_(session), dialogs_(dialogs) {}

// Defined here rather than in the header because the unique_ptr can only delete a RenderJob whose
// type is complete, and the header only forward-declares it.
MelodyMenus::~MelodyMenus() = default;

namespace {

QString errorTitle() {
    return MelodyMenus::tr("ERROR!");
}

// "Track 1 Mel 3": a file name that says where the melody came from (English
// in every language, as it is a file's name).
QString fileStem(const exchange::SlotRef& slot) {
    // The slot index is zero-based but shown from one, so slot {2, 0} gives "Track 2 Mel 1".
    return QStringLiteral("Track %1 Mel %2").arg(slot.track).arg(slot.slot + 1);
}

QString menuText(const exchange::SlotRef& slot) {
    //: a melody slot in a menu; "Mel" short for melody
    return MelodyMenus::tr("Track %1: Mel %2").arg(slot.track).arg(slot.slot + 1);
}

// The ten slots; `enabled` decides which may be picked. A pick runs once the
// menu has closed, as it asks questions.
void addSlotActions(QMenu* menu, QObject* context,
                    const std::function<bool(const exchange::SlotRef&)>& enabled,
                    const std::function<void(const exchange::SlotRef&)>& pick) {
    // Track 1's slots come first, then a separator, then track 2's, with kSlotCount actions for
    // each track.
    for (int track = 1; track <= 2; ++track) {
        if (track == 2) menu->addSeparator();
        for (int slot = 0; slot < MyRec::kSlotCount; ++slot) {
            const exchange::SlotRef ref{track, slot};
            QAction* a = menu->addAction(menuText(ref));
            a->setEnabled(enabled(ref));
            // The pick is copied into the lambdas, so it outlives the action, which the next
            // clear() of the menu deletes; with context as the timer's receiver, a pick still
            // pending is dropped if context is destroyed first.
            QObject::connect(a, &QAction::triggered, context, [context, pick, ref] {
                QTimer::singleShot(0, context, [pick, ref] { pick(ref); });
            });
        }
    }
}

// Asks for the file to write, with `extension` put on a bare name, and asks
// before replacing one. Empty when the user cancels.
QString askSavePath(Dialogs& dialogs, const QString& title, const QString& filter, QString suggestion,
                    const QString& extension) {
    // Loops until the user accepts a path or cancels; declining to replace reopens the dialog with
    // the refused path as its suggestion.
    for (;;) {
        QString path = dialogs.saveFileName(title, filter, suggestion);
        if (path.isEmpty()) return QString();
        const QFileInfo fi(path);
        // With extension "mid", "tune" becomes "tune.mid" and "tune." becomes "tune.mid", while
        // "tune.txt" keeps its own suffix; a path whose file name is empty gets nothing added.
        if (fi.suffix().isEmpty() && !fi.fileName().isEmpty()) {
            if (!path.endsWith(QLatin1Char('.'))) path += QLatin1Char('.');
            path += extension;
        }
        // Read again after the extension is added, so the existence check looks at the file that
        // will actually be written.
        const QFileInfo chosen(path);
        if (chosen.exists()) {
            const QString question =
                MelodyMenus::tr("%1 already exists.\nDo you want to replace it?").arg(chosen.fileName());
            // Any answer but Yes, closing the box included, goes back to the file dialog.
            if (dialogs.messageBox(question, MsgIcon::Question, MsgButtons::YesNo, QString()) !=
                MsgResult::Yes) {
                suggestion = path;
                continue;
            }
        }
        return path;
    }
}

}  // namespace

// The submenus start empty and are filled each time they open, so their enabled items match the
// slots at that moment; addTo must run once, before anything calls showTakeHistory, which uses the
// two actions it creates.
void MelodyMenus::addTo(QMenu* menu) {
    menu->addSeparator();
    mnuExport = menu->addMenu(tr("Export Melody…"));
    mnuImport = menu->addMenu(tr("Import Melody…"));
    mnuRender = menu->addMenu(tr("Render Melody To Wave…"));
    connect(mnuExport, &QMenu::aboutToShow, this, &MelodyMenus::fillExportMenu);
    connect(mnuImport, &QMenu::aboutToShow, this, &MelodyMenus::fillImportMenu);
    connect(mnuRender, &QMenu::aboutToShow, this, &MelodyMenus::fillRenderMenu);

    menu->addSeparator();
    mnuUndoTake = menu->addAction(tr("Undo Last Take"));
    //: brings back the take that Undo Last Take took away
    mnuRedoTake = menu->addAction(tr("Redo"));
    // Run once the menu has closed, like the other picks.
    connect(mnuUndoTake, &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, [this] { session_.tracks().undoLastTake(); }); });
    connect(mnuRedoTake, &QAction::triggered, this,
            [this] { QTimer::singleShot(0, this, [this] { session_.tracks().redoTake(); }); });
    // Refreshed both whenever the menu opens and whenever the tracks change, and once now so the
    // items start right.
    connect(menu, &QMenu::aboutToShow, this, &MelodyMenus::showTakeHistory);
    connect(&session_.tracks(), &TrackMachine::changed, this, &MelodyMenus::showTakeHistory);
    showTakeHistory();
}

// Which slot the two items step, and whether they may.
void MelodyMenus::showTakeHistory() {
    const TrackMachine& tracks = session_.tracks();
    const MyRec::TakeHistory& h = tracks.takeHistory();
    mnuUndoTake->setEnabled(tracks.undoAvailable());
    mnuRedoTake->setEnabled(tracks.redoAvailable());
    // A zero track means there is no slot to name; each tip stays empty unless the history says
    // that step exists.
    const QString slot = h.track == 0 ? QString() : exchange::SlotRef{h.track, h.slot}.name();
    mnuUndoTake->setToolTip(h.canUndo ? tr("%1: back to the melody it held before").arg(slot) : QString());
    mnuRedoTake->setToolTip(h.canRedo ? tr("%1: the newer melody again").arg(slot) : QString());
    // The status tips repeat the tool tips, so the status bar shows the same text.
    mnuUndoTake->setStatusTip(mnuUndoTake->toolTip());
    mnuRedoTake->setStatusTip(mnuRedoTake->toolTip());
}

void MelodyMenus::fillExportMenu() {
    mnuExport->clear();
    addSlotActions(
        mnuExport, this,
        [this](const exchange::SlotRef& s) {
            // Only slots that hold a recording can be exported.
            return session_.tracks().engine().trackMelodies(s.track)[s.slot].hasRecording();
        },
        [this](const exchange::SlotRef& s) { exportMelody(s); });
}

void MelodyMenus::fillImportMenu() {
    mnuImport->clear();
    addSlotActions(
        mnuImport, this,
        [this](const exchange::SlotRef& s) { return !session_.tracks().isRecording(s.track); },
        [this](const exchange::SlotRef& s) { importMelody(s); });
}

void MelodyMenus::fillRenderMenu() {
    mnuRender->clear();
    TrackMachine& tracks = session_.tracks();
    // Taken when the menu opens: while a render runs, every render item is disabled.
    const bool idle = !rendering();
    auto filled = [&tracks](const exchange::SlotRef& s) {
        return tracks.engine().trackMelodies(s.track)[s.slot].hasRecording();
    };
    addSlotActions(
        mnuRender, this, [idle, filled](const exchange::SlotRef& s) { return idle && filled(s); },
        [this](const exchange::SlotRef& s) { renderMelody({s}); });
    mnuRender->addSeparator();
    // "Both tracks" uses each track's selected slot as it is when the menu opens; it is enabled
    // only when both hold a recording and no render runs.
    const exchange::SlotRef first{1, tracks.selectedSlot(1)};
    const exchange::SlotRef second{2, tracks.selectedSlot(2)};
    QAction* both = mnuRender->addAction(tr("Both tracks (%1 + %2)").arg(menuText(first), menuText(second)));
    both->setEnabled(idle && filled(first) && filled(second));
    connect(both, &QAction::triggered, this, [this, first, second] {
        QTimer::singleShot(0, this, [this, first, second] { renderMelody({first, second}); });
    });
}

void MelodyMenus::exportMelody(const exchange::SlotRef& slot) {
    const MyRec::Melody& melody = session_.tracks().engine().trackMelodies(slot.track)[slot.slot];
    // Checked again because the pick runs after the menu has closed, and the method is public.
    if (!melody.hasRecording()) {
        dialogs_.messageBox(tr("%1 holds no melody.").arg(slot.name()), MsgIcon::Information, MsgButtons::Ok,
                            errorTitle());
        return;
    }
    // Export, import and render share one remembered folder; the home folder is used until a path
    // has been chosen.
    const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    const QString path = askSavePath(dialogs_, tr("Export Melody"), tr("MIDI File (*.mid)"),
                                     folder + QLatin1Char('/') + fileStem(slot) + QStringLiteral(".mid"),
                                     QStringLiteral("mid"));
    if (path.isEmpty()) return;
    // Remembered before the writability check, so even a refused path moves the next dialog's
    // start there.
    lastFolder_ = QFileInfo(path).absolutePath();
    if (!refuseUnwritable(path)) return;
    const exchange::ExportResult r =
        exchange::exportMidi(melody, slot, session_.tracks().tempo(slot.track), path);
    if (!r.ok) {
        dialogs_.messageBox(r.error + QLatin1Char('.'), MsgIcon::Information, MsgButtons::Ok, errorTitle());
        return;
    }
    dialogs_.messageBox(tr("%1 was exported to %2 (%3).")
                            .arg(slot.name(), QFileInfo(path).fileName(), exchange::describe(r.size)),
                        MsgIcon::Information, MsgButtons::Ok, MelodyMenus::tr("Info"));
}

void MelodyMenus::importMelody(const exchange::SlotRef& slot) {
    const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    const QString path = dialogs_.openFileName(
        tr("Import Melody"), tr("MIDI Files (*.mid *.midi *.smf *.kar);;All Files (*)"), folder);
    // Cancelling changes nothing, not even the remembered folder.
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    importFile(slot, path);
}

bool MelodyMenus::importFile(const exchange::SlotRef& slot, const QString& path, bool askToReplace) {
    TrackMachine& tracks = session_.tracks();
    const QString name = QFileInfo(path).fileName();
    // Checked before the replace question, so the user is not asked about a slot that cannot be
    // changed anyway.
    if (tracks.isRecording(slot.track)) {
        dialogs_.messageBox(tr("Track %1 is recording: stop it before importing a melody.").arg(slot.track),
                            MsgIcon::Information, MsgButtons::Ok, errorTitle());
        return false;
    }
    // With askToReplace false, no question is asked and an existing melody is replaced outright.
    if (askToReplace && tracks.engine().trackMelodies(slot.track)[slot.slot].hasRecording()) {
        const QString question =
            tr("%1 holds a melody.\nDo you want to replace it with %2?").arg(slot.name(), name);
        if (dialogs_.messageBox(question, MsgIcon::Question, MsgButtons::YesNo, QString()) != MsgResult::Yes)
            return false;
    }
    const AppState& s = session_.state();
    exchange::ImportResult r =
        exchange::importMidi(path, slot, tracks.programFolder(), s.pianoVelocity, s.drumVelocity,
                             &tracks.engine().trackMelodies(slot.track)[slot.slot]);
    // An empty melody means the import failed; the slot keeps what it held and r.error explains
    // why.
    if (!r.melody) {
        dialogs_.messageBox(r.error + QLatin1Char('.'), MsgIcon::Information, MsgButtons::Ok, errorTitle());
        return false;
    }
    // The new melody goes in through TrackMachine, and r.melody is not used after it has been
    // moved from.
    tracks.replaceMelody(slot.track, slot.slot, std::move(*r.melody));
    QString text = tr("%1 now holds %2 (%3).").arg(slot.name(), name, exchange::describe(r.size));
    // Each note from the import goes on its own line under the summary.
    for (const QString& note : r.notes) text += QLatin1Char('\n') + note;
    dialogs_.messageBox(text, MsgIcon::Information, MsgButtons::Ok, MelodyMenus::tr("Info"));
    return true;
}

// False, after one box that says why, when `path` cannot be written: told
// before the work, not after it.
bool MelodyMenus::refuseUnwritable(const QString& path) {
    const QString problem = exchange::writeProblem(path);
    // An empty problem means the path can be written.
    if (problem.isEmpty()) return true;
    dialogs_.messageBox(problem + QLatin1Char('.'), MsgIcon::Information, MsgButtons::Ok, errorTitle());
    return false;
}

bool MelodyMenus::rendering() const {
    // renderJob_ stays set after its job finishes until renderEnded releases it, so running() is
    // what tells a live render apart.
    return renderJob_ && renderJob_->running();
}

void MelodyMenus::renderMelody(const std::vector<exchange::SlotRef>& chosen) {
    // The menu already disables these cases; this guard covers other callers.
    if (rendering() || chosen.empty()) return;
    TrackMachine& tracks = session_.tracks();
    std::vector<exchange::RenderPart> parts;
    QStringList names, stems;
    for (const exchange::SlotRef& slot : chosen) {
        const MyRec::Melody& melody = tracks.engine().trackMelodies(slot.track)[slot.slot];
        // One empty slot stops the whole render before any file is asked for.
        if (!melody.hasRecording()) {
            dialogs_.messageBox(tr("%1 holds no melody.").arg(slot.name()), MsgIcon::Information,
                                MsgButtons::Ok, errorTitle());
            return;
        }
        // The tempo bar as it stands now.
        parts.push_back({slot, melody, tracks.tempo(slot.track)});
        names << slot.name();
        stems << fileStem(slot);
    }
    const RenderSettings settings = exchange::renderSettingsFor(session_.midiOutChoice());
    // The sound font is checked before the file dialog, so the user never picks a path for a
    // render that cannot start.
    if (const QString problem = exchange::soundFontProblem(settings); !problem.isEmpty()) {
        dialogs_.messageBox(problem + QLatin1Char('.'), MsgIcon::Information, MsgButtons::Ok, errorTitle());
        return;
    }
    const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    const QString path =
        askSavePath(dialogs_, tr("Render Melody To Wave"), tr("Wave File (*.wav)"),
                    folder + QLatin1Char('/') + stems.join(QStringLiteral(" + ")) + QStringLiteral(".wav"),
                    QStringLiteral("wav"));
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    if (!refuseUnwritable(path)) return;

    // The parts move into the job, which from here on owns the melodies' copies and the path.
    renderJob_ = std::make_unique<exchange::RenderJob>(std::move(parts), settings, path);
    // Deleting a null pointer does nothing; otherwise a dialog left over from an earlier render is
    // removed.
    delete renderProgress;
    // Not modal: the piano plays on while the render runs.
    renderProgress = new QProgressDialog(
        tr("Rendering %1 to %2…").arg(names.join(QStringLiteral(" + ")), QFileInfo(path).fileName()),
        tr("Cancel"), 0, 1000, window_);
    renderProgress->setWindowTitle(tr("Render Melody To Wave"));
    // Neither closes nor resets the dialog on reaching its maximum; renderEnded hides it.
    renderProgress->setAutoClose(false);
    renderProgress->setAutoReset(false);
    renderProgress->setMinimumDuration(300);  // a short render finishes before it shows
    renderProgress->setValue(0);
    exchange::RenderJob* job = renderJob_.get();
    // Cancel only asks the job to stop; renderEnded still runs when the job reports finished.
    connect(renderProgress, &QProgressDialog::canceled, job, &exchange::RenderJob::cancel);
    connect(job, &exchange::RenderJob::progressed, renderProgress,
            [this](double done) { renderProgress->setValue(static_cast<int>(done * 1000)); });
    connect(job, &exchange::RenderJob::finished, this, &MelodyMenus::renderEnded);
    job->start();
}

void MelodyMenus::renderEnded() {
    // Releasing ownership makes a second call find a null pointer and return.
    exchange::RenderJob* job = renderJob_.release();
    if (!job) return;
    // Deleted later because this runs from the job's own finished signal; the job stays readable
    // for the outcome below until control returns to the event loop.
    job->deleteLater();
    if (renderProgress) {
        renderProgress->hide();
        renderProgress->deleteLater();
        renderProgress = nullptr;
    }
    const exchange::RenderOutcome& r = job->outcome();
    QStringList names;
    for (const exchange::RenderPart& p : job->parts()) names << p.slot.name();
    switch (r.kind) {
        case exchange::RenderOutcome::Kind::Done:
            // Seconds are shown with one decimal: 12.34 s of sound becomes "12.3".
            dialogs_.messageBox(tr("%1 was rendered to %2 (%3 s of sound in %4 s).")
                                    .arg(names.join(QStringLiteral(" + ")), QFileInfo(job->path()).fileName())
                                    .arg(r.soundSeconds, 0, 'f', 1)
                                    .arg(r.wallSeconds, 0, 'f', 1),
                                MsgIcon::Information, MsgButtons::Ok, MelodyMenus::tr("Info"));
            break;
        case exchange::RenderOutcome::Kind::Cancelled:
            break;  // the user knows: nothing was written
        case exchange::RenderOutcome::Kind::Failed:
            dialogs_.messageBox(r.error + QLatin1Char('.'), MsgIcon::Information, MsgButtons::Ok,
                                errorTitle());
            break;
    }
}
