// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTimer;
#include <array>
#include <memory>
#include <vector>

#include "core/session.h"

class AutoPlayer;
class WaveRecorder;
class Dialogs;
class Glide;
class KeyInput;
class QAction;
class QGroupBox;
class QMenu;
class QLabel;
class QPushButton;
class QScrollBar;
class MelodyMenus;
class FileDrops;

// The main window: drum pads, piano keys, the power switch and every control
// panel. It builds the controls, hands what the user does to the session and
// redraws from the session's signals.
class frmpiano : public QWidget {
    Q_OBJECT

public:
    static constexpr int kVersionMajor = 1;
    static constexpr int kVersionMinor = 0;

    frmpiano(const AppPaths& paths, Dialogs& dialogs, PortFactory makePort = makeMidiOutPort,
             QWidget* parent = nullptr);
    ~frmpiano() override;

    // Start-up: tables, settings, controls, title. Runs once, before the window shows.
    void Form_Load();

    // Power switch, exit and shutdown.
    void chkStatus_Click();
    // True while a power ON waits for the synthesizer to finish loading: the
    // switch is down, the power still OFF, and the window works on meanwhile.
    bool powerPending() const { return session_->powerPending(); }
    void Command3_Click();
    void Form_Unload();
    // Shutdown asked by the system (SIGTERM, SIGINT, SIGHUP): as Form_Unload,
    // and a melody take in progress is stored as power OFF stores it, and an
    // unsaved wave take is kept for the next start. Asks nothing.
    void shutdownBySignal();
    // After the window shows: offers a wave take kept at the last shutdown.
    void offerKeptTake();
    // Where a take is kept between runs: beside the melodies, as the private
    // temporary folder may not outlive the session.
    QString keptTakePath() const { return session_->keptTakePath(); }

    // Keys of the computer keyboard, as virtual-key codes.
    void Form_KeyDown(int keyCode);
    void Form_KeyUp(int keyCode);

    // Mouse on the piano keys; button 1 left, 2 right.
    void Command1_MouseDown(int index, int button);
    void Command1_MouseUp(int index, int button);
    // A glide enters or leaves a control.
    void mousedownhover(QWidget* window);
    void mouseuphover(QWidget* window);
    void SetActiveCmdBackColor(int index, bool active);

    // Drum pads.
    void cmdDrum_MouseDown(int index, int button);
    void cmdDrum_MouseUp(int index, int button);
    void FillDrumCaption();

    void chkSKey_Click();
    void chkReverb_Click();
    void optOktave_Click(int index);
    void scrlVelocity_Change();
    void scrlTone_Change();
    void scrVolDrum_Change();
    void Command2_Click();

    // Shortcut keys and the pop-up menu.
    void ShorCutKey(int keyCode);
    void mnuPopup_Click(int index);
    void showPopupMenu();

    Session& session() { return *session_; }
    const AppState& state() const { return session_->state(); }
    MidiDrum& midi() { return session_->midi(); }
    const KeyTable& keyTable() const { return session_->keyTable(); }
    DrumPadTable& drumPads() { return session_->drumPads(); }
    const DrumSoundNames& drumSoundNames() const { return session_->drumSoundNames(); }
    const Joystick& joystick() const { return session_->joystick(); }
    const InstrumentCatalogue& instrumentCatalogue() const { return session_->instrumentCatalogue(); }
    const AppPaths& paths() const { return session_->paths(); }

    // Controls, by their names.
    QGroupBox* Frame5;
    std::array<QPushButton*, 16> cmdDrum{};
    QScrollBar* scrVolDrum;
    std::array<QPushButton*, 2> Command4{};
    std::array<QPushButton*, kPianoKeyCount> Command1{};
    std::array<QLabel*, kWhiteKeyCount> Label1{};
    QGroupBox* Frame6;
    QPushButton* chkStatus;
    QPushButton* chkSKey;
    QGroupBox* Frame1;
    std::array<QPushButton*, 5> optOktave{};
    QGroupBox* Frame2;
    QPushButton* chkReverb;
    QLabel* lblVelocity;
    QScrollBar* scrlVelocity;
    QLabel* lblTone;
    QScrollBar* scrlTone;
    QGroupBox* Frame3;
    QPushButton* Command2;
    QGroupBox* Frame4;
    QGroupBox* Frame7;
    QPushButton* Command3;
    AutoPlayer* autoPlayer;  // the "Auto Player && Recorder" frame's controls and clocks
    WaveRecorder* waveRecorder;  // the "WAVE Recorder  " frame's buttons, display and timer
    QMenu* mnuPop;
    QMenu* mnuPorts = nullptr;  // "MIDI Ports", below the menu's own items
    QAction* mnuSound = nullptr;  // "Sound Settings…", after it
    QAction* mnuMelodyView = nullptr;  // "Melody View…", after "Sound Settings…"
    std::array<QAction*, 4> mnuPopup{};
    // After "MIDI Ports": melodies out to files and in from them.
    std::unique_ptr<MelodyMenus> melodyMenus;
    // Files dropped on the window or opened from the desktop.
    FileDrops* fileDrops = nullptr;
    // A MIDI file handed over by a later start or given on the command line.
    void openFile(const QString& path);

signals:
    // The program has shut down; nothing runs after this.
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void buildPianoKeys();
    void buildPanels();
    void buildInput();
    void connectSession();
    int pianoKeyIndex(const QObject* w) const;
    int drumPadIndex(const QObject* w) const;
    void setPadColor(int index, bool struck);
    void drawPower();
    void showPowerNeeded();
    void drawKeyLetters(bool on);
    void drawDrumCaptions();
    // What a screen reader says of each control, from the state it shows now.
    void nameControls();
    void runShortcut(ShortcutAction action);
    void fillPortsMenu();
    bool opensPopupMenu(const QWidget* w) const;

    std::unique_ptr<Session> session_;
    Dialogs& dialogs_;
    KeyInput* keyInput_ = nullptr;
    Glide* glide_ = nullptr;
    // The switch's blink when something is played with the power OFF.
    QTimer* powerBlink_ = nullptr;
    int blinkStep_ = 0;
};
