// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class Dialogs;
class QAction;
class QMenu;
class QProgressDialog;
class QWidget;
class Session;
namespace exchange {
struct SlotRef;
class RenderJob;
}  // namespace exchange

// The pop-up menu's melody items: a melody out to a MIDI file, in from one,
// out to a WAVE file. Each lists the ten slots when it opens; a pick asks for
// the file and shows the result or the error in a message box. A render runs
// on a thread of its own, with a progress dialog over `window` and Cancel.
class MelodyMenus final : public QObject {
    Q_OBJECT

  public:
    MelodyMenus(QWidget* window, Session& session, Dialogs& dialogs);
    ~MelodyMenus() override;

    // A separator and the three submenus, at the end of `menu`; then a
    // separator, "Undo Last Take" and "Redo" for the slot that changed last.
    void addTo(QMenu* menu);

    QMenu* mnuExport = nullptr;
    QMenu* mnuImport = nullptr;
    QMenu* mnuRender = nullptr;
    QAction* mnuUndoTake = nullptr;
    QAction* mnuRedoTake = nullptr;
    // Shows while a render runs longer than a moment; Cancel stops it.
    QProgressDialog* renderProgress = nullptr;

    // What a pick does, once the menu has closed.
    void exportMelody(const exchange::SlotRef& slot);
    void importMelody(const exchange::SlotRef& slot);
    // The import of a file already chosen (dropped on the window, opened from
    // the desktop): asks before replacing a melody, shows the result or the
    // error; `askToReplace` false when the user has already picked the slot
    // to replace. True when the slot now holds the file's melody.
    bool importFile(const exchange::SlotRef& slot, const QString& path, bool askToReplace = true);
    // One slot, or both tracks' together.
    void renderMelody(const std::vector<exchange::SlotRef>& chosen);
    bool rendering() const;

  private:
    bool refuseUnwritable(const QString& path);
    void fillExportMenu();
    void fillImportMenu();
    void fillRenderMenu();
    void renderEnded();
    void showTakeHistory();

    QWidget* window_;
    Session& session_;
    Dialogs& dialogs_;
    std::unique_ptr<exchange::RenderJob> renderJob_;
    QString lastFolder_;  // where the last melody file went or came from
};
