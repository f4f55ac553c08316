// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmpiano.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>

#include "app/about/frmabout.h"
#include "app/about/frminfo.h"
#include "base/dialogs.h"
#include "app/toolkit/toolkit.h"
#include "drums/frmkey.h"
#include "instruments/frmtone.h"
#include "keyboard/virtualkeys.h"
#include "recorder/autoplayer.h"
#include "wave/waverecorder.h"
#include "settings/settings.h"

using toolkit::placeTwips;
using toolkit::setBackColor;
using toolkit::setBold;

namespace {

constexpr uint32_t kWindowColor = 0xFFC0C0;
constexpr uint32_t kPressedKey = 0xFF0000;
constexpr uint32_t kWhiteKey = 0xFFFFFF;
constexpr uint32_t kBlackKey = 0x000000;
constexpr uint32_t kGreyKey = 0x909090;
constexpr uint32_t kPowerOff = 0x0000FF;
constexpr uint32_t kPowerOn = 0x00FF00;
constexpr uint32_t kPadIdle = 0xC0FFFF;
constexpr uint32_t kPadStruck = 0xFF0000;

// The keyboard runs 22 white keys of 375 twips, 360 apart, from -30: the
// first and last key would hang over the window's edges. It moves right by
// 30 twips and the window is 120 twips wider than the classic 7815, so that
// every key shows whole; the panels along the right edge grow with it.
constexpr int kKeyboardShift = 30;
constexpr int kExtraWidth = 120;
constexpr int kWindowWidth = 7815 + kExtraWidth;
constexpr int kWindowHeight = 7275;

constexpr int kBlackKeyLefts[15] = {200, 555, 1280, 1635, 2355, 2720, 3075, 3810,
                                    4170, 4875, 5240, 5595, 6320, 6690, 7395};
constexpr char kNoteLetters[] = "GABCDEFGABCDEFGABCDEFG";

uint32_t noteLabelColor(int i) {
    if (i < 3) return 0x00C000;
    if (i < 10) return 0x00C0C0;
    if (i < 17) return 0x0000C0;
    return 0x8080FF;
}

QGroupBox* makeFrame(QWidget* parent, const QString& caption, int l, int t, int w, int h) {
    auto* frame = new QGroupBox(caption, parent);  // "&&" shows one ampersand
    placeTwips(frame, l, t, w, h);
    setBackColor(frame, kWindowColor);
    return frame;
}

QScrollBar* makeScrollBar(QWidget* parent, Qt::Orientation o, int min, int max, int page, int value) {
    auto* bar = new QScrollBar(o, parent);
    bar->setRange(min, max);
    bar->setPageStep(page);
    bar->setSingleStep(1);
    bar->setValue(value);
    toolkit::preventContextMenu(bar);  // no "Scroll here" menu: the right button does nothing here
    return bar;
}

int mouseButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

}  // namespace

frmpiano::frmpiano(const AppPaths& paths, Dialogs& dialogs, PortFactory makePort, QWidget* parent)
    : QWidget(parent),
      paths_(paths),
      dialogs_(dialogs),
      makePort_(std::move(makePort)),
      port_(makePort_(MidiOutChoice{})),
      midi_(state_, dialogs_, *port_) {
    setObjectName(QStringLiteral("frmpiano"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(toolkit::px(kWindowWidth), toolkit::px(kWindowHeight));
    setBackColor(this, kWindowColor);
    buildControls();
    qApp->installEventFilter(this);
    Form_Load();
}

frmpiano::~frmpiano() {
    qApp->removeEventFilter(this);
}

void frmpiano::buildControls() {
    Frame5 = makeFrame(this, QStringLiteral("Drum Controller"), 0, 0, 7815 + kExtraWidth, 2775);
    constexpr int kPadLefts[4] = {148, 1948, 3748, 5548};
    constexpr int kPadTops[4] = {240, 840, 1440, 2040};
    for (int i = 0; i < 16; ++i) {
        auto* pad = new toolkit::GraphicButton(Frame5);
        pad->setObjectName(QStringLiteral("cmdDrum%1").arg(i));
        placeTwips(pad, kPadLefts[i % 4], kPadTops[i / 4], 1815, 615);
        setBackColor(pad, kPadIdle);
        setBold(pad);
        pad->setToolTip(QStringLiteral("Right Click For PopUp Menu"));
        cmdDrum[i] = pad;
    }
    scrVolDrum = makeScrollBar(Frame5, Qt::Vertical, 0, 127, 20, 100);
    toolkit::setMaximumAtTop(scrVolDrum);  // 127 at the top, 0 at the bottom
    placeTwips(scrVolDrum, 7440 + kExtraWidth, 240, 255, 2415);

    for (int i = 0; i < 2; ++i) {
        Command4[i] = new QPushButton(this);
        placeTwips(Command4[i], 0, i == 0 ? 2760 : 5040, kWindowWidth, 120);  // edge to edge
        Command4[i]->setEnabled(false);
        setBackColor(Command4[i], kWindowColor);
    }

    buildPianoKeys();

    Frame6 = makeFrame(this, QString(), 0, 5160, 1575, 615);
    chkStatus = toolkit::makeGraphicalButton(Frame6, QStringLiteral("OFF"), kPowerOff);
    placeTwips(chkStatus, 90, 150, 615, 375);
    setBold(chkStatus);
    chkSKey = toolkit::makeGraphicalButton(Frame6, QStringLiteral("Keys"), 0x0000FF);
    placeTwips(chkSKey, 795, 150, 675, 375);
    setBold(chkSKey);

    Frame1 = makeFrame(this, QStringLiteral("OKTAVE"), 1560, 5160, 2055, 615);
    constexpr uint32_t kOptionColors[5] = {0xC0FFC0, 0x80FF80, 0xC0FFFF, 0x80FFFF, 0x80C0FF};
    auto* octaves = new QButtonGroup(this);
    octaves->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        optOktave[i] = toolkit::makeGraphicalButton(Frame1, QString::number(i + 1), kOptionColors[i]);
        placeTwips(optOktave[i], 105 + 385 * i, 210, 375, 330);
        octaves->addButton(optOktave[i], i);
    }

    Frame2 = makeFrame(this, QString(), 3600, 5160, 4215 + kExtraWidth, 615);
    chkReverb = toolkit::makeGraphicalButton(Frame2, QStringLiteral("Reverb"), 0x00FFFF);
    placeTwips(chkReverb, 75, 150, 855, 375);
    lblVelocity = new QLabel(QStringLiteral("Piano Volume"), Frame2);
    placeTwips(lblVelocity, 1020, 90, 1500, 210);
    scrlVelocity = makeScrollBar(Frame2, Qt::Horizontal, 0, 127, 10, 64);
    placeTwips(scrlVelocity, 1020, 315, 1500, 225);
    lblTone = new QLabel(QStringLiteral("Tone"), Frame2);
    placeTwips(lblTone, 2640, 90, 1455, 210);
    scrlTone = makeScrollBar(Frame2, Qt::Horizontal, 0, 20, 10, 0);
    placeTwips(scrlTone, 2640, 315, 1455, 225);

    Frame3 = makeFrame(this, QStringLiteral("Sound Instrument"), 0, 5760, 2415, 735);
    Command2 = new QPushButton(QStringLiteral("Acoustic Grand Piano"), Frame3);
    placeTwips(Command2, 120, 255, 2175, 375);
    setBackColor(Command2, 0xC0FFC0);

    Frame4 = makeFrame(this, QStringLiteral("Auto Player && Recorder"), 2400, 5760, 5415 + kExtraWidth, 735);
    Frame7 = makeFrame(this, QStringLiteral("WAVE Recorder  "), 0, 6480, 4815, 735);

    Command3 = new QPushButton(QStringLiteral("EXIT PROGRAM"), this);
    placeTwips(Command3, 4920, 6600, 2895 + kExtraWidth, 615);
    setBold(Command3);
    setBackColor(Command3, 0x00C0C0);

    outputWatch_ = new QTimer(this);
    outputWatch_->setInterval(250);
    connect(outputWatch_, &QTimer::timeout, this, &frmpiano::checkOutputLost);
    releaseTimer_ = new QTimer(this);
    releaseTimer_->setSingleShot(true);
    releaseTimer_->setInterval(15);
    connect(releaseTimer_, &QTimer::timeout, this, [this] { flushPendingRelease(); });

    joyRecheck_ = new QTimer(this);
    joyRecheck_->setSingleShot(true);
    joyRecheck_->setInterval(10);
    connect(joyRecheck_, &QTimer::timeout, this, [this] { tmrJoy_Timer(); });

    buildPanels();

    mnuPop = new QMenu(this);
    const char* const items[4] = {"Set Drum Keys", "Shortcut Key", "-", "About &Me"};
    for (int i = 0; i < 4; ++i) {
        if (i == 2) {
            mnuPopup[i] = mnuPop->addSeparator();
        } else {
            mnuPopup[i] = mnuPop->addAction(QString::fromLatin1(items[i]));
        }
        connect(mnuPopup[i], &QAction::triggered, this, [this, i] { mnuPopup_Click(i); });
    }

    // Handlers run when a value really changes, from the user or from code.
    connect(chkStatus, &QPushButton::toggled, this, [this] { chkStatus_Click(); });
    connect(chkSKey, &QPushButton::toggled, this, [this] { chkSKey_Click(); });
    connect(chkReverb, &QPushButton::toggled, this, [this] { chkReverb_Click(); });
    for (int i = 0; i < 5; ++i) {
        connect(optOktave[i], &QPushButton::toggled, this, [this, i](bool on) {
            if (on) optOktave_Click(i);
        });
    }
    connect(scrlVelocity, &QScrollBar::valueChanged, this, [this] { scrlVelocity_Change(); });
    connect(scrlTone, &QScrollBar::valueChanged, this, [this] { scrlTone_Change(); });
    connect(scrVolDrum, &QScrollBar::valueChanged, this, [this] { scrVolDrum_Change(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Inputs held while the power comes ON strike then, once.
    connect(chkStatus, &QPushButton::toggled, this, [this] {
        QTimer::singleShot(0, this, [this] { tmrJoy_Timer(); });
    });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void frmpiano::buildPianoKeys() {
    // White keys first, so that the black keys lie on top of them.
    for (int i = 0; i < kPianoKeyCount; ++i) {
        const bool white = i < kWhiteKeyCount;
        auto* key = new toolkit::GraphicButton(this);
        key->setObjectName(QStringLiteral("Command1_%1").arg(i));
        if (white) {
            placeTwips(key, -30 + kKeyboardShift + 360 * i, 2770, 375, 2055);
        } else {
            placeTwips(key, kBlackKeyLefts[i - kWhiteKeyCount] + kKeyboardShift, 2860, 255, 1215);
        }
        setBackColor(key, white ? kWhiteKey : kBlackKey);
        setBold(key);
        Command1[i] = key;
    }
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        auto* label = new QLabel(QString(QLatin1Char(kNoteLetters[i])), this);
        placeTwips(label, -30 + kKeyboardShift + 360 * i, 4830, 375, 240);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setBold(true);
        f.setPointSizeF(9.75);
        label->setFont(f);
        setBackColor(label, noteLabelColor(i));
        Label1[i] = label;
    }
}

void frmpiano::buildPanels() {
    autoPlayer = new AutoPlayer(Frame4, state_, midi_, dialogs_, paths_.melodyFolder, this);
    autoPlayer->setInstrumentButton(Command2);
    waveRecorder = new WaveRecorder(Frame7, state_, dialogs_, paths_.tempFolder, this);
}

void frmpiano::Form_Load() {
    catalogue_ = buildInstrumentCatalogue();
    buildDrumPads(drumPads_);
    QString instrument;
    const MidiOutChoice choice = loadSettings(paths_, catalogue_, state_, drumPads_, instrument);
    Command2->setText(instrument);
    if (!choice.isDefault()) {
        port_ = makePort_(choice);
        midi_.setPort(*port_);
    }
    // The synthesizer loads its SoundFont meanwhile, so that power ON finds it ready.
    port_->prepare(static_cast<uint8_t>(state_.currentProgram), whenPortReady());
    keyTable_ = buildKeyTable();
    // The joystick is looked for on its own thread, and its rest position read
    // there, once the event loop runs: the window shows meanwhile, and SDL
    // loads beside its first paint. Its readings come back to this thread.
    connect(&joystick_, &Joystick::ready, this, [this](bool open) {
        if (open) tmrJoy_Timer();
    });
    connect(&joystick_, &Joystick::changed, this, [this] { tmrJoy_Timer(); });
    // The joystick's thread sends a strike's note-on itself while the power
    // is ON; the rest of the strike (colour, recording) comes here with the reading.
    joystick_.setStrikeSender([this](int pad) {
        switch (midi_.sendFromDevice(joyStrikes_[pad].load(std::memory_order_relaxed))) {
            case MidiDrum::DeviceSend::Sent: return JoyStrikeSent::Yes;
            case MidiDrum::DeviceSend::Failed: return JoyStrikeSent::Failed;
            case MidiDrum::DeviceSend::Closed: break;
        }
        return JoyStrikeSent::No;
    });
    QTimer::singleShot(0, &joystick_, [this] { joystick_.start(); });

    // The loaded values go into the controls; each handler runs when the value changes.
    chkSKey->setChecked(state_.showKeyLetters != 0);
    chkReverb->setChecked(state_.reverbOn != 0);
    optOktave[state_.currentOctave + 2]->setChecked(true);
    scrlTone->setValue(state_.toneShift);
    scrlVelocity->setValue(state_.pianoVelocity);
    scrVolDrum->setValue(state_.drumVelocity);

    drumSoundNames_ = buildDrumSoundNames();
    FillDrumCaption();
    autoPlayer->loadStoredMelodies();
    autoPlayer->resetMelodySelectors();

    setWindowTitle(QStringLiteral("Vemo Piano And Drum  Ver. %1.%2").arg(kVersionMajor).arg(kVersionMinor));
}

void frmpiano::FillDrumCaption() {
    for (int i = 0; i < kDrumPadCount; ++i) cmdDrum[i]->setText(drumCaption(drumPads_[i], drumSoundNames_));
    updateJoyStrikes();
    saveSettings(paths_, state_, drumPads_, Command2->text());
}

// ---- power switch, exit, shutdown ----

void frmpiano::setPowerCaption(bool on) {
    chkStatus->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// Called by the port, on its loading thread, once the synthesizer is ready
// (or failed to load); the GUI thread takes it from there.
std::function<void()> frmpiano::whenPortReady() {
    return [this] { QMetaObject::invokeMethod(this, [this] { portReady(); }, Qt::QueuedConnection); };
}

void frmpiano::portReady() {
    if (!powerPending_ || unloaded_) return;
    const std::vector<KeyWhilePending> keys = std::move(keysWhilePending_);
    endPowerPending();
    switchPowerOn();
    if (!state_.powerOn) return;
    for (const KeyWhilePending& k : keys) {
        if (!state_.powerOn) break;
        if (k.down) {
            Form_KeyDown(k.keyCode, k.shift);
        } else {
            Form_KeyUp(k.keyCode, k.shift);
        }
    }
}

void frmpiano::endPowerPending() {
    powerPending_ = false;
    keysWhilePending_.clear();
    chkStatus->unsetCursor();
}

// A key played while the switch waits for the synthesizer: kept for the
// moment the power comes ON (a few hundred at most; a cancelled ON drops them).
void frmpiano::keptUntilPowerOn(bool down, int keyCode, int shift) {
    if (powerPending_ && keysWhilePending_.size() < 512) keysWhilePending_.push_back({down, keyCode, shift});
}

void frmpiano::chkStatus_Click() {
    if (!state_.powerOn) {
        if (powerPending_) {
            // Clicked again before the synthesizer was ready: the power stays OFF.
            endPowerPending();
            return;
        }
        if (port_->prepare(static_cast<uint8_t>(state_.currentProgram), whenPortReady())) {
            // The synthesizer is still loading: the switch stays down and the
            // power comes ON when it is ready, without holding up the window.
            powerPending_ = true;
            chkStatus->setCursor(Qt::BusyCursor);
            return;
        }
        switchPowerOn();
        return;
    }
    waveRecorder->setWaveRecorderEnabled(false);
    autoPlayer->setRecorderEnabled(false);
    const uint32_t result = midi_.closeMidiPort();
    if (result == midiresult::kNoError) {
        outputWatch_->stop();
        state_.powerOn = false;
        setPowerCaption(false);
        setBackColor(chkStatus, kPowerOff);
        clearHeldInput();
    } else {
        toolkit::setCheckedQuietly(chkStatus, true);
        setPowerCaption(true);
        // The power stays ON, and so do the recorders.
        waveRecorder->setWaveRecorderEnabled(true);
        autoPlayer->setRecorderEnabled(true);
    }
}

void frmpiano::switchPowerOn() {
    waveRecorder->setWaveRecorderEnabled(true);
    autoPlayer->setRecorderEnabled(true);
    const uint32_t result = midi_.openMidiPort();
    if (result == midiresult::kNoError) {
        state_.powerOn = true;
        setPowerCaption(true);
        setBackColor(chkStatus, kPowerOn);
        outputWatch_->start();
    } else {
        toolkit::setCheckedQuietly(chkStatus, false);
        setPowerCaption(false);
        // Nothing can play while the power is OFF: both recorders go back to how they were.
        autoPlayer->setRecorderEnabled(false);
        waveRecorder->setWaveRecorderEnabled(false);
    }
}

void frmpiano::Command3_Click() { close(); }

void frmpiano::closeEvent(QCloseEvent* event) {
    if (!isEnabled() && !unloaded_) {
        // A secondary window is open and the main window takes no input: the
        // window manager's close box does not end the program. The open window
        // comes forward, so the user sees what waits for an answer.
        event->ignore();
        if (auto* child = toolkit::ChildWindow::openOver(this)) {
            child->raise();
            child->activateWindow();
        }
        return;
    }
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    event->accept();
}

void frmpiano::checkOutputLost() {
    if (!state_.powerOn || !midi_.port().outputLost()) return;
    outputWatch_->stop();
    chkStatus->setChecked(false);  // power OFF: the next ON opens the output again
    dialogs_.messageBox(QStringLiteral("There's No Midi Port / Souncard"), MsgIcon::Information, MsgButtons::Ok,
                        QStringLiteral("ERROR"));
}

void frmpiano::shutdownBySignal() {
    if (unloaded_) return;
    unloaded_ = true;
    endPowerPending();
    outputWatch_->stop();
    // A normal EXIT lets a running recording go, as it always has; a signal
    // comes when the user cannot answer or see anything (logout, Ctrl+C in a
    // terminal), so what was played is stored as power OFF stores it.
    if (!waveRecorder->keepTakeAtShutdown(keptTakePath())) {
        std::fprintf(stderr, "vemo-piano: the recorded wave take could not be kept in %s\n",
                     qPrintable(keptTakePath()));
    }
    autoPlayer->setRecorderEnabled(false);
    midi_.closeMidiPort();
    saveSettings(paths_, state_, drumPads_, Command2->text());
    emit ended();
}

void frmpiano::offerKeptTake() { waveRecorder->offerKeptTake(keptTakePath()); }

void frmpiano::Form_Unload() {
    endPowerPending();  // a power ON still waiting for the synthesizer comes to nothing
    outputWatch_->stop();
    midi_.closeMidiPort();
    saveSettings(paths_, state_, drumPads_, Command2->text());
    waveRecorder->setWaveRecorderEnabled(false);
    emit ended();
}

// ---- keys ----

int frmpiano::pianoKeyIndex(const QObject* w) const {
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (Command1[i] == w) return i;
    }
    return -1;
}

// Sounds key `index` by the rule of the moment and remembers the note for its release.
void frmpiano::startPianoNote(int index, SoundingNotes& source) {
    const uint8_t note = noteNumber(keyTable_[index], state_.currentOctave, state_.toneShift);
    source.start(index, note);
    midi_.sendChannelMessage(144, 0, note, state_.pianoVelocity);
}

// The note-off goes to the note the key's note-on sent, even when the octave or
// the tone changed while it was held; with reverb on the note is let ring. A key
// that sounds nothing from `source` sends nothing. True when it was sounding.
bool frmpiano::stopPianoNote(int index, SoundingNotes& source, uint8_t velocity) {
    const std::optional<uint8_t> note = source.stop(index);
    if (note && state_.reverbOn == 0) midi_.sendChannelMessage(128, 0, *note, velocity);
    return note.has_value();
}

// A mouse release ends the note of the key that reports it, then any other the
// glide still sounds (the release came before the pointer's move off that key),
// and shows that key unpressed unless the computer keyboard holds it.
void frmpiano::releaseMouseNotes(int first) {
    if (first >= 0) stopPianoNote(first, mouseNotes_, state_.pianoVelocity);
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (stopPianoNote(i, mouseNotes_, state_.pianoVelocity) && !keyTable_[i].pressed) {
            SetActiveCmdBackColor(i, false);
        }
    }
}

// With the power OFF nothing is held any more: the keys and pads forget their
// held state and show their normal colours, so each sounds at its next press.
void frmpiano::clearHeldInput() {
    for (PianoKey& key : keyTable_) key.pressed = false;
    for (DrumPad& pad : drumPads_) pad.pressed = false;
    keyNotes_.clear();
    mouseNotes_.clear();
    state_.glideActive = false;
    state_.drumMouseHeld = false;
    glideCurrent_ = nullptr;
    for (int i = 0; i < kPianoKeyCount; ++i) SetActiveCmdBackColor(i, false);
    for (int i = 0; i < kDrumPadCount; ++i) setPadColor(i, false);
}

void frmpiano::SetActiveCmdBackColor(int index, bool active) {
    uint32_t color;
    if (active) {
        color = kPressedKey;
    } else if (index < kWhiteKeyCount) {
        color = kWhiteKey;
    } else {
        color = chkSKey->isChecked() ? kGreyKey : kBlackKey;
    }
    setBackColor(Command1[index], color);
}

void frmpiano::Form_KeyDown(int keyCode, int shift) {
    if (!state_.powerOn) {
        keptUntilPowerOn(true, keyCode, shift);
        return;
    }
    ShorCutKey(keyCode);
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (keyTable_[i].keyCode == keyCode) {
            if (keyTable_[i].pressed) return;  // a held key's repeat plays nothing
            keyTable_[i].pressed = true;
            startPianoNote(i, keyNotes_);
            SetActiveCmdBackColor(i, true);
        }
        if (i < kDrumPadCount && drumPads_[i].keyCode == keyCode) {
            if (drumPads_[i].pressed) return;
            drumPads_[i].pressed = true;
            strikePad(i);
        }
    }
}

void frmpiano::Form_KeyUp(int keyCode, int shift) {
    if (!state_.powerOn) {
        keptUntilPowerOn(false, keyCode, shift);
        return;
    }
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (keyTable_[i].keyCode == keyCode) {
            keyTable_[i].pressed = false;
            stopPianoNote(i, keyNotes_, 0);
            SetActiveCmdBackColor(i, false);
        }
        if (i < kDrumPadCount && drumPads_[i].keyCode == keyCode) {
            drumPads_[i].pressed = false;
            setPadColor(i, false);
        }
    }
}

// ---- mouse and glide ----

void frmpiano::Command1_MouseDown(int index, int button) {
    if (button == 1 && state_.powerOn) {
        glideCurrent_ = Command1[index];
        state_.glideActive = true;
        SetActiveCmdBackColor(index, true);
        startPianoNote(index, mouseNotes_);
    }
    if (button == 2) showPopupMenu();
}

void frmpiano::Command1_MouseUp(int index, int /*button*/) {
    if (!state_.powerOn) return;
    for (int i = 0; i < kPianoKeyCount; ++i) SetActiveCmdBackColor(i, false);
    releaseMouseNotes(index);
    state_.glideActive = false;
    glideCurrent_ = nullptr;
}

void frmpiano::mouseuphover(QWidget* window) {
    const int key = pianoKeyIndex(window);
    if (key >= 0) {
        SetActiveCmdBackColor(key, false);
        stopPianoNote(key, mouseNotes_, 0);
    }
    const int pad = drumPadIndex(window);
    if (pad >= 0) setPadColor(pad, false);
}

void frmpiano::mousedownhover(QWidget* window) {
    const int key = pianoKeyIndex(window);
    if (key >= 0) {
        SetActiveCmdBackColor(key, true);
        Command1[key]->setFocus(Qt::MouseFocusReason);
        startPianoNote(key, mouseNotes_);
    }
    const int pad = drumPadIndex(window);
    if (pad >= 0) {
        cmdDrum[pad]->setFocus(Qt::MouseFocusReason);
        strikePad(pad);
    }
}

// ---- drum pads ----

int frmpiano::drumPadIndex(const QObject* w) const {
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (cmdDrum[i] == w) return i;
    }
    return -1;
}

void frmpiano::setPadColor(int index, bool struck) { setBackColor(cmdDrum[index], struck ? kPadStruck : kPadIdle); }

void frmpiano::strikePad(int index) {
    setPadColor(index, true);
    const DrumStrike s = drumStrike(drumPads_[index], state_.drumVelocity);
    midi_.sendChannelMessage(s.status, s.channel, s.note, s.velocity);
}

void frmpiano::updateJoyStrikes() {
    for (int i = 0; i < kDrumPadCount; ++i) {
        const DrumStrike s = drumStrike(drumPads_[i], state_.drumVelocity);
        joyStrikes_[i].store(MidiDrum::pack(s.status, s.channel, s.note, s.velocity), std::memory_order_relaxed);
    }
}

void frmpiano::tmrJoy_Timer() {
    joyRecheck_->stop();
    if (!joystick_.isOpen()) return;
    const JoyReading reading = joystick_.readJoystick();
    // Strikes of this reading whose note-on the joystick's thread sent
    // already: they are shown and recorded here, not sent again.
    uint16_t sentByDevice = joystick_.takeSentStrikes();
    const bool deviceSendFailed = joystick_.takeSendFailed();
    if (!state_.powerOn) {
        // The switch is ON and the output still opening: what is held strikes once it is open.
        const JoyReading atRest{0, joystick_.joyRestX, joystick_.joyRestY};
        if (chkStatus->isChecked() && reading != atRest) joyRecheck_->start();
        return;
    }
    JoyPadView view;
    view.drumMouseHeld = state_.drumMouseHeld;
    for (int i = 0; i < kDrumPadCount; ++i) view.idle[i] = toolkit::backColor(cmdDrum[i]) == kPadIdle;
    for (const JoyAction& a : joyPlay(reading, joystick_.joyRestX, joystick_.joyRestY, drumPads_, true, view)) {
        const uint16_t bit = uint16_t(1u << a.pad);
        if (a.strike && (sentByDevice & bit)) {
            sentByDevice &= uint16_t(~bit);
            setPadColor(a.pad, true);
            midi_.recordSent(joyStrikes_[a.pad].load(std::memory_order_relaxed));
        } else if (a.strike) {
            strikePad(a.pad);
        } else {
            setPadColor(a.pad, false);
        }
    }
    // A note-on the joystick's thread sent for an input this thread still
    // took as held (its release came while the power was OFF): it sounded,
    // so it is shown and recorded as a strike.
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (!(sentByDevice & (1u << i))) continue;
        drumPads_[i].joyPressed = true;
        view.idle[i] = false;
        setPadColor(i, true);
        midi_.recordSent(joyStrikes_[i].load(std::memory_order_relaxed));
    }
    if (deviceSendFailed) midi_.showSendError();
    // A pad key or the mouse keeps a released input's pad struck: the pad
    // goes idle as soon as they let go, as it would at the next reading.
    if (joyReleaseHeldBack(reading, joystick_.joyRestX, joystick_.joyRestY, drumPads_, view)) joyRecheck_->start();
}

void frmpiano::cmdDrum_MouseDown(int index, int button) {
    if (button == 1 && state_.powerOn) {
        glideCurrent_ = cmdDrum[index];
        state_.glideActive = true;
        state_.drumMouseHeld = true;
        strikePad(index);
    }
    if (button == 2) showPopupMenu();
}

void frmpiano::cmdDrum_MouseUp(int index, int /*button*/) {
    state_.drumMouseHeld = false;
    if (!state_.powerOn) return;
    setPadColor(index, false);
    releaseMouseNotes(-1);
    state_.glideActive = false;
    glideCurrent_ = nullptr;
}

// While the left button holds a glide, the other buttons do nothing: a right
// click opens no menu (it would take the left release and leave the note on)
// and its release does not end the glide. Letting go of the left button does.
bool frmpiano::otherButtonDuringGlide(const QMouseEvent& me) const {
    const bool buttonEvent = me.type() == QEvent::MouseButtonPress || me.type() == QEvent::MouseButtonDblClick ||
                             me.type() == QEvent::MouseButtonRelease;
    return buttonEvent && state_.glideActive && me.button() != Qt::LeftButton && (me.buttons() & Qt::LeftButton);
}

QWidget* frmpiano::glideTargetAt(const QPointF& globalPos) const {
    return childAt(mapFromGlobal(globalPos.toPoint()));
}

bool frmpiano::handleMouse(QObject* watched, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    const int key = pianoKeyIndex(watched);
    const int pad = drumPadIndex(watched);
    if (key < 0 && pad < 0) return false;
    if (otherButtonDuringGlide(*me)) return true;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (key >= 0) {
                Command1_MouseDown(key, mouseButton(me->button()));
            } else {
                cmdDrum_MouseDown(pad, mouseButton(me->button()));
            }
            return true;
        case QEvent::MouseMove: {
            // The pressed control holds the mouse; the glide follows the control under the pointer.
            if (!state_.glideActive || !(me->buttons() & Qt::LeftButton)) return true;
            QWidget* now = glideTargetAt(me->globalPosition());
            if (now != glideCurrent_) {
                mouseuphover(glideCurrent_);
                mousedownhover(now);
                glideCurrent_ = now;
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The release belongs to the key or pad under the pointer, wherever the press began.
            QWidget* under = glideTargetAt(me->globalPosition());
            const int button = mouseButton(me->button());
            if (const int k = pianoKeyIndex(under); k >= 0) {
                Command1_MouseUp(k, button);
            } else if (const int p = drumPadIndex(under); p >= 0) {
                cmdDrum_MouseUp(p, button);
            } else if (key >= 0) {
                Command1_MouseUp(key, button);
            } else {
                cmdDrum_MouseUp(pad, button);
            }
            return true;
        }
        default:
            return false;
    }
}

bool frmpiano::handleKey(QEvent* event) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const int code = virtualKeyFromEvent(*ke);
    if (code == 0) return false;
    const bool shortcut = code == vk::kShift || code == vk::kControl || (code >= vk::kF1 && code <= vk::kF1 + 11);
    const bool ours = shortcut || pianoKeyForCode(keyTable_, code) >= 0 || drumPadForKey(drumPads_, code) >= 0;
    const int shift = static_cast<int>(ke->modifiers());
    if (event->type() == QEvent::KeyPress) {
        if (pendingRelease_.active && pendingRelease_.code == code &&
            ke->timestamp() - pendingRelease_.timestamp <= 1) {
            // The release before this press was the X server repeating a held key.
            pendingRelease_.active = false;
            releaseTimer_->stop();
        } else {
            flushPendingRelease();
        }
        Form_KeyDown(code, shift);
    } else if (!ke->isAutoRepeat()) {
        flushPendingRelease();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // X11 repeats a held key as release and press pairs with one time stamp, and Qt
            // does not always see the pair together: a release waits a moment for its press.
            pendingRelease_ = {true, code, shift, ke->timestamp()};
            releaseTimer_->start();
        } else {
            Form_KeyUp(code, shift);
        }
    }
    return ours;
}

void frmpiano::flushPendingRelease() {
    if (!pendingRelease_.active) return;
    pendingRelease_.active = false;
    releaseTimer_->stop();
    Form_KeyUp(pendingRelease_.code, pendingRelease_.shift);
}

bool frmpiano::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // A right press on a frame's own area or on one of the listed controls opens the menu.
            auto* me = static_cast<QMouseEvent*>(event);
            auto* w = qobject_cast<QWidget*>(watched);
            if (me->button() == Qt::RightButton && w && w->window() == this && pianoKeyIndex(w) < 0 &&
                drumPadIndex(w) < 0) {
                QWidget* target = childAt(mapFromGlobal(me->globalPosition().toPoint()));
                if (target && opensPopupMenu(target)) {
                    showPopupMenu();
                    return true;
                }
                return false;
            }
            return handleMouse(watched, event);
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || w->window() != this) return false;
            return handleKey(event);
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return handleMouse(watched, event);
        default:
            return false;
    }
}

// ---- controls ----

void frmpiano::chkSKey_Click() {
    const bool on = chkSKey->isChecked();
    state_.showKeyLetters = on ? 1 : 0;
    const QString lineBreaks = QStringLiteral("\r\n\r\n\r\n\r\n\r\n");
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (i < kWhiteKeyCount) {
            Command1[i]->setText(on ? lineBreaks + keyTable_[i].keyLabel : QString());
        } else {
            Command1[i]->setText(on ? keyTable_[i].keyLabel : QString());
            setBackColor(Command1[i], on ? kGreyKey : kBlackKey);
        }
    }
}

void frmpiano::chkReverb_Click() { updateReverb(state_, chkReverb->isChecked(), state_.currentProgram); }

void frmpiano::optOktave_Click(int index) { state_.currentOctave = static_cast<int16_t>(index - 2); }

void frmpiano::scrlVelocity_Change() { state_.pianoVelocity = static_cast<uint8_t>(scrlVelocity->value()); }

void frmpiano::scrlTone_Change() { state_.toneShift = static_cast<uint8_t>(scrlTone->value()); }

void frmpiano::scrVolDrum_Change() {
    state_.drumVelocity = static_cast<uint8_t>(scrVolDrum->value());
    updateJoyStrikes();
}

void frmpiano::Command2_Click() {
    if (!state_.powerOn) {
        dialogs_.messageBox(QStringLiteral("Please Turn On The Power First!"), MsgIcon::Information, MsgButtons::Ok,
                            QStringLiteral("Error"));
        return;
    }
    (new frmTone(this, state_, midi_, catalogue_, Command2, chkReverb))->show();
}

// ---- shortcut keys and pop-up menu ----

void frmpiano::ShorCutKey(int keyCode) {
    switch (keyCode) {
        case vk::kShift:
            state_.currentOctave = state_.currentOctave == 2 ? -2 : static_cast<int16_t>(state_.currentOctave + 1);
            optOktave[state_.currentOctave + 2]->setChecked(true);
            break;
        case vk::kControl:
            state_.currentOctave = state_.currentOctave == -2 ? 2 : static_cast<int16_t>(state_.currentOctave - 1);
            optOktave[state_.currentOctave + 2]->setChecked(true);
            break;
        case vk::kF1:
            mnuPopup_Click(3);  // "ABOUT ME" in the shortcut list
            break;
        case vk::kF1 + 1:  // F2, F5: the next melody slot of a track that does not play
        case vk::kF1 + 4: {
            const bool track1 = keyCode == vk::kF1 + 1;
            if (track1 ? state_.track1Playing : state_.track2Playing) break;
            QComboBox* selector = track1 ? autoPlayer->cbRec1 : autoPlayer->cbRec2;
            selector->setCurrentIndex((selector->currentIndex() + 1) % 5);
            break;
        }
        case vk::kF1 + 2:  // F3: track 1's play box
            if (!state_.track1Recording) autoPlayer->chkAuto[0]->toggle();
            break;
        case vk::kF1 + 3:  // F4: track 1's record box
            if (!state_.track1Playing && !state_.track2Recording) autoPlayer->chkAuto[1]->toggle();
            break;
        case vk::kF1 + 5:  // F6: track 2's play box
            if (!state_.track2Recording) autoPlayer->chkAuto[2]->toggle();
            break;
        case vk::kF1 + 6:  // F7: track 2's record box
            if (!state_.track2Playing && !state_.track1Recording) autoPlayer->chkAuto[3]->toggle();
            break;
        case vk::kF1 + 7:   // F8: play
        case vk::kF1 + 8:   // F9: record
        case vk::kF1 + 9:   // F10: stop
        case vk::kF1 + 10: {  // F11: save
            constexpr int kButton[4] = {0, 2, 1, 3};
            const int index = kButton[keyCode - (vk::kF1 + 7)];
            if (waveRecorder->cmdWave[index]->isEnabled()) waveRecorder->cmdWave_Click(index);
            break;
        }
        case vk::kF1 + 11:  // F12
            Command2_Click();
            break;
        default:
            break;
    }
}

bool frmpiano::opensPopupMenu(const QWidget* w) const {
    const QWidget* const frames[] = {Frame1, Frame2, Frame3, Frame4, Frame5, Frame6, Frame7};
    for (const QWidget* f : frames) {
        if (w == f) return true;
    }
    for (const QWidget* o : optOktave) {
        if (w == o) return true;
    }
    for (const QWidget* b : waveRecorder->cmdWave) {
        if (w == b) return true;
    }
    return w == chkReverb || w == Command2 || w == waveRecorder->lblwav;
}

void frmpiano::showPopupMenu() { mnuPop->popup(QCursor::pos()); }

void frmpiano::mnuPopup_Click(int index) {
    switch (index) {
        case 0:
            (new frmkey(this, state_, midi_, drumPads_, drumSoundNames_, [this] { FillDrumCaption(); }))->show();
            break;
        case 1:
            (new frmInfo(this))->show();
            break;
        case 3:
            (new frmAbout(this, paths_))->show();
            break;
        default:
            break;
    }
}
