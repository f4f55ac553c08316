// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/appstate.h"
#include "base/paths.h"
#include "drums/drumpads.h"
#include "drums/joystick.h"
#include "keyboard/pianokeys.h"
#include "midi/instruments.h"
#include "midi/mididrum.h"

class AutoPlayer;
class WaveRecorder;
class Dialogs;
class QAction;
class QGroupBox;
class QMenu;
class QMouseEvent;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

// Makes the output port for the user's choice; tests hand in a double.
using PortFactory = std::function<std::unique_ptr<MidiOutPort>(const MidiOutChoice&)>;

// The main window: drum pads, piano keys, the power switch and every control panel.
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
    bool powerPending() const { return powerPending_; }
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
    QString keptTakePath() const { return paths_.melodyFolder + QStringLiteral("/Unsaved Take.wav"); }
    // Runs on a timer while the power is ON: a port whose sound output went
    // away switches the power OFF and says so once.
    void checkOutputLost();

    // Keys of the computer keyboard, as virtual-key codes.
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);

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
    // The joystick's latest reading applied to the pads; runs for every
    // reading the joystick's thread hands over.
    void tmrJoy_Timer();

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

    AppState& state() { return state_; }
    const AppState& state() const { return state_; }
    MidiDrum& midi() { return midi_; }
    MidiOutPort& port() { return *port_; }
    const KeyTable& keyTable() const { return keyTable_; }
    DrumPadTable& drumPads() { return drumPads_; }
    const DrumSoundNames& drumSoundNames() const { return drumSoundNames_; }
    const Joystick& joystick() const { return joystick_; }
    const InstrumentCatalogue& instrumentCatalogue() const { return catalogue_; }
    const AppPaths& paths() const { return paths_; }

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
    std::array<QAction*, 4> mnuPopup{};

signals:
    // The program has shut down; nothing runs after this.
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildPianoKeys();
    void buildPanels();
    int pianoKeyIndex(const QObject* w) const;
    int drumPadIndex(const QObject* w) const;
    void strikePad(int index);
    void setPadColor(int index, bool struck);
    void updateJoyStrikes();
    void startPianoNote(int index, SoundingNotes& source);
    bool stopPianoNote(int index, SoundingNotes& source, uint8_t velocity);
    void releaseMouseNotes(int first);
    void clearHeldInput();
    bool otherButtonDuringGlide(const QMouseEvent& me) const;
    bool handleMouse(QObject* watched, QEvent* event);
    bool handleKey(QEvent* event);
    void flushPendingRelease();
    QWidget* glideTargetAt(const QPointF& globalPos) const;
    void setPowerCaption(bool on);
    void switchPowerOn();
    std::function<void()> whenPortReady();
    void portReady();
    void endPowerPending();
    void keptUntilPowerOn(bool down, int keyCode, int shift);
    bool opensPopupMenu(const QWidget* w) const;

    AppPaths paths_;
    Dialogs& dialogs_;
    PortFactory makePort_;
    AppState state_;
    std::unique_ptr<MidiOutPort> port_;
    MidiDrum midi_;
    KeyTable keyTable_{};
    DrumPadTable drumPads_{};
    DrumSoundNames drumSoundNames_{};
    // The note-on of each pad's strike, for the joystick's thread: kept by
    // updateJoyStrikes whenever a pad's sound or the drum volume changes.
    std::array<std::atomic<uint32_t>, kDrumPadCount> joyStrikes_{};
    Joystick joystick_;
    InstrumentCatalogue catalogue_{};

    QPointer<QWidget> glideCurrent_;  // the control the pointer is over during a glide
    SoundingNotes keyNotes_;    // notes sounded by keys held on the computer keyboard
    SoundingNotes mouseNotes_;  // notes sounded by the mouse and its glide
    bool unloaded_ = false;
    bool powerPending_ = false;
    // Keys that went down or up after the power switch was clicked and before
    // the synthesizer was ready: they are played, in order, once the power is ON.
    struct KeyWhilePending {
        bool down;
        int keyCode;
        int shift;
    };
    std::vector<KeyWhilePending> keysWhilePending_;

    // A key release that may be half of an X11 repeat pair, held back a moment.
    struct PendingRelease {
        bool active = false;
        int code = 0;
        int shift = 0;
        quint64 timestamp = 0;
    } pendingRelease_;
    QTimer* releaseTimer_ = nullptr;
    QTimer* outputWatch_ = nullptr;
    // Tries the joystick's release again while a pad key or the mouse keeps a
    // pad struck, or while the power is on its way ON with an input held.
    QTimer* joyRecheck_ = nullptr;
};
