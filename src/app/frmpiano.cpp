// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmpiano.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include "app/about/frmabout.h"
#include "app/about/frminfo.h"
#include "app/input/glide.h"
#include "app/input/keyinput.h"
#include "app/toolkit/accessible.h"
#include "app/toolkit/toolkit.h"
#include "midi/midiports.h"
#include "base/dialogs.h"
#include "app/filedrops.h"
#include "app/windows/frmkey.h"
#include "app/windows/frmsound.h"
#include "app/windows/frmtone.h"
#include "app/windows/melodymenus.h"
#include "app/windows/melodyview.h"
#include "app/windows/autoplayer.h"
#include "app/windows/waverecorder.h"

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
constexpr uint32_t kPowerBlink = 0x00FFFF;  // yellow, between the red of OFF
constexpr int kBlinkMs = 150;
//: tooltip of the power switch while the sound is OFF
const char* const kPowerHint = QT_TRANSLATE_NOOP("frmpiano", "Switch the power ON to play");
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

}  // namespace

frmpiano::frmpiano(const AppPaths& paths, Dialogs& dialogs, PortFactory makePort, QWidget* parent)
    : QWidget(parent),
      session_(std::make_unique<Session>(paths, dialogs, std::move(makePort))),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmpiano"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(toolkit::px(kWindowWidth), toolkit::px(kWindowHeight));
    setBackColor(this, kWindowColor);
    buildControls();
    connectSession();
    buildInput();
    qApp->installEventFilter(this);
    Form_Load();
}

frmpiano::~frmpiano() {
    melodyMenus.reset();  // a render still running ends before the session goes
    qApp->removeEventFilter(this);
    qApp->removeEventFilter(keyInput_);
    qApp->removeEventFilter(glide_);
}

void frmpiano::buildControls() {
    Frame5 = makeFrame(this, tr("Drum Controller"), 0, 0, 7815 + kExtraWidth, 2775);
    constexpr int kPadLefts[4] = {148, 1948, 3748, 5548};
    constexpr int kPadTops[4] = {240, 840, 1440, 2040};
    for (int i = 0; i < 16; ++i) {
        auto* pad = new toolkit::GraphicButton(Frame5);
        pad->setObjectName(QStringLiteral("cmdDrum%1").arg(i));
        placeTwips(pad, kPadLefts[i % 4], kPadTops[i / 4], 1815, 615);
        setBackColor(pad, kPadIdle);
        setBold(pad);
        pad->setToolTip(tr("Right Click For PopUp Menu"));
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
    //: the power switch's state; fits a 40-pixel button
    chkStatus = toolkit::makeGraphicalButton(Frame6, tr("OFF"), kPowerOff);
    placeTwips(chkStatus, 90, 150, 615, 375);
    setBold(chkStatus);
    //: toggles the computer key letters on the piano keys; fits a 45-pixel button
    chkSKey = toolkit::makeGraphicalButton(Frame6, tr("Keys"), 0x0000FF);
    placeTwips(chkSKey, 795, 150, 675, 375);
    setBold(chkSKey);

    //: caption of the octave chooser (spelt so on purpose); fits 130 pixels
    Frame1 = makeFrame(this, tr("OKTAVE"), 1560, 5160, 2055, 615);
    constexpr uint32_t kOptionColors[5] = {0xC0FFC0, 0x80FF80, 0xC0FFFF, 0x80FFFF, 0x80C0FF};
    auto* octaves = new QButtonGroup(this);
    octaves->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        optOktave[i] = toolkit::makeGraphicalButton(Frame1, QString::number(i + 1), kOptionColors[i]);
        placeTwips(optOktave[i], 105 + 385 * i, 210, 375, 330);
        octaves->addButton(optOktave[i], i);
    }

    Frame2 = makeFrame(this, QString(), 3600, 5160, 4215 + kExtraWidth, 615);
    //: the reverb switch; fits a 55-pixel button
    chkReverb = toolkit::makeGraphicalButton(Frame2, tr("Reverb"), 0x00FFFF);
    placeTwips(chkReverb, 75, 150, 855, 375);
    //: the label above the piano volume bar, in its frame of piano controls; fits 100 pixels
    lblVelocity = new QLabel(tr("Piano Volume", "label"), Frame2);
    placeTwips(lblVelocity, 1020, 90, 1500, 210);
    scrlVelocity = makeScrollBar(Frame2, Qt::Horizontal, 0, 127, 10, 64);
    placeTwips(scrlVelocity, 1020, 315, 1500, 225);
    lblTone = new QLabel(tr("Tone"), Frame2);
    placeTwips(lblTone, 2640, 90, 1455, 210);
    scrlTone = makeScrollBar(Frame2, Qt::Horizontal, 0, 20, 10, 0);
    placeTwips(scrlTone, 2640, 315, 1455, 225);

    Frame3 = makeFrame(this, tr("Sound Instrument"), 0, 5760, 2415, 735);
    Command2 = new QPushButton(shownInstrumentName(QStringLiteral("Acoustic Grand Piano")), Frame3);
    placeTwips(Command2, 120, 255, 2175, 375);
    setBackColor(Command2, 0xC0FFC0);

    Frame4 = makeFrame(this, tr("Auto Player && Recorder"), 2400, 5760, 5415 + kExtraWidth, 735);
    Frame7 = makeFrame(this, tr("WAVE Recorder  "), 0, 6480, 4815, 735);

    Command3 = new QPushButton(tr("EXIT PROGRAM"), this);
    placeTwips(Command3, 4920, 6600, 2895 + kExtraWidth, 615);
    setBold(Command3);
    setBackColor(Command3, 0x00C0C0);

    buildPanels();

    mnuPop = new QMenu(this);
    const char* const items[4] = {QT_TR_NOOP("Set Drum Keys"), QT_TR_NOOP("Shortcut Key"), "-",
                                  QT_TR_NOOP("About &Me")};
    for (int i = 0; i < 4; ++i) {
        if (i == 2) {
            mnuPopup[i] = mnuPop->addSeparator();
        } else {
            mnuPopup[i] = mnuPop->addAction(tr(items[i]));
        }
        connect(mnuPopup[i], &QAction::triggered, this, [this, i] { mnuPopup_Click(i); });
    }
    // The MIDI ports, found afresh each time the submenu opens.
    mnuPorts = mnuPop->addMenu(tr("MIDI Ports"));
    connect(mnuPorts, &QMenu::aboutToShow, this, &frmpiano::fillPortsMenu);
    mnuSound = mnuPop->addAction(tr("Sound Settings…"));
    connect(mnuSound, &QAction::triggered, this, [this] { (new frmSound(this, *session_, dialogs_))->show(); });
    // The melodies drawn over time, beside the window; a double-click on a selector opens it too.
    auto showMelodyView = [this] { MelodyView::showFor(this, *session_); };
    mnuMelodyView = mnuPop->addAction(tr("Melody View…"), this, showMelodyView);
    connect(autoPlayer, &AutoPlayer::melodyViewAsked, this, showMelodyView);
    melodyMenus = std::make_unique<MelodyMenus>(this, *session_, dialogs_);
    melodyMenus->addTo(mnuPop);
    fileDrops = new FileDrops(this, *session_, *melodyMenus, *autoPlayer, dialogs_);
    setAcceptDrops(true);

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
    autoPlayer = new AutoPlayer(Frame4, session_->tracks(), this);
    autoPlayer->setInstrumentButton(Command2);
    waveRecorder = new WaveRecorder(Frame7, session_->wave(), this);

    // The bars say what their value means.
    auto ofMost = [](int value) { return tr("%1 of 127").arg(value); };
    toolkit::tellValue(scrlVelocity, tr("Piano Volume"), ofMost);
    toolkit::tellValue(scrVolDrum, tr("Drum Volume"), ofMost);
    toolkit::tellValue(scrlTone, tr("Tone"), [](int value) {
        return value == 1 ? tr("1 semitone up") : tr("%1 semitones up").arg(value);
    });
    auto msAStep = [](int value) { return tr("%1 ms a step").arg(value); };
    toolkit::tellValue(autoPlayer->scrTempo1, tr("Track 1 tempo"), msAStep);
    toolkit::tellValue(autoPlayer->scrTempo2, tr("Track 2 tempo"), msAStep);
}


// The computer keyboard and the mouse on the keys and pads come through the
// input layer to the handlers below.
void frmpiano::buildInput() {
    keyInput_ = new KeyInput(
        this, [this](int code) { return session_->isOurKey(code); },
        [this](int code) { Form_KeyDown(code); }, [this](int code) { Form_KeyUp(code); }, this);
    Glide::Routes routes;
    routes.keyIndex = [this](const QObject* w) { return pianoKeyIndex(w); };
    routes.padIndex = [this](const QObject* w) { return drumPadIndex(w); };
    routes.keyDown = [this](int i, int b) { Command1_MouseDown(i, b); };
    routes.keyUp = [this](int i, int b) { Command1_MouseUp(i, b); };
    routes.padDown = [this](int i, int b) { cmdDrum_MouseDown(i, b); };
    routes.padUp = [this](int i, int b) { cmdDrum_MouseUp(i, b); };
    routes.enter = [this](QWidget* w) { mousedownhover(w); };
    routes.leave = [this](QWidget* w) { mouseuphover(w); };
    routes.active = [this] { return state().glideActive; };
    glide_ = new Glide(this, std::move(routes), this);
    qApp->installEventFilter(keyInput_);
    qApp->installEventFilter(glide_);
}

void frmpiano::connectSession() {
    Session* s = session_.get();
    connect(s, &Session::powerChanged, this, [this](bool on) {
        drawPower();
        if (!on) glide_->setCurrent(nullptr);
    });
    connect(s, &Session::powerPendingChanged, this, [this] { drawPower(); });
    connect(s, &Session::powerNeeded, this, &frmpiano::showPowerNeeded);
    powerBlink_ = new QTimer(this);
    powerBlink_->setInterval(kBlinkMs);
    connect(powerBlink_, &QTimer::timeout, this, [this] {
        if (++blinkStep_ >= 4 || session_->powerOn() || session_->powerPending()) {
            powerBlink_->stop();
            drawPower();
            // After the blink, when the key or button that asked has come up
            // (any key or click hides a tooltip).
            if (!session_->powerOn() && !session_->powerPending()) {
                QToolTip::showText(chkStatus->mapToGlobal(QPoint(chkStatus->width() / 2, chkStatus->height())),
                                   chkStatus->toolTip(), chkStatus);
            }
            return;
        }
        setBackColor(chkStatus, blinkStep_ % 2 == 0 ? kPowerBlink : kPowerOff);
    });
    connect(s, &Session::keyLit, this, &frmpiano::SetActiveCmdBackColor);
    connect(s, &Session::padLit, this, &frmpiano::setPadColor);
    connect(s, &Session::octaveChanged, this, [this](int octave) {
        optOktave[octave + 2]->setChecked(true);
        nameControls();
    });
    connect(s, &Session::instrumentChanged, this, [this](const QString& name) {
        Command2->setText(shownInstrumentName(name));
        nameControls();
    });
    connect(s, &Session::drumPadsChanged, this, &frmpiano::drawDrumCaptions);
    connect(s, &Session::showKeyLettersChanged, this, &frmpiano::drawKeyLetters);
    connect(s, &Session::shortcut, this, &frmpiano::runShortcut);
}

void frmpiano::Form_Load() {
    session_->load();
    // The loaded values go into the controls; each handler runs when the value changes.
    const AppState& s = state();
    chkSKey->setChecked(s.showKeyLetters != 0);
    chkReverb->setChecked(session_->reverbBox());
    optOktave[s.currentOctave + 2]->setChecked(true);
    scrlTone->setValue(s.toneShift);
    scrlVelocity->setValue(s.pianoVelocity);
    scrVolDrum->setValue(s.drumVelocity);

    FillDrumCaption();
    autoPlayer->resetMelodySelectors();

    setWindowTitle(QStringLiteral("Vemo Piano And Drum  Ver. %1.%2").arg(kVersionMajor).arg(kVersionMinor));
    nameControls();
    // Asked for in the settings: the switch is clicked for the user once the
    // window runs, so that a box it may bring shows over the window.
    if (session_->powerOnAtStart()) {
        QTimer::singleShot(0, this, [this] {
            if (!session_->unloaded() && !chkStatus->isChecked()) chkStatus->setChecked(true);
        });
    }
}

void frmpiano::FillDrumCaption() { session_->fillDrumCaptions(); }

void frmpiano::drawDrumCaptions() {
    // The caption names the sound in the desktop's language; the settings keep the English.
    const DrumPadTable& pads = session_->drumPads();
    for (int i = 0; i < kDrumPadCount; ++i) cmdDrum[i]->setText(drumCaption(pads[i], drumSoundNames()));
    nameControls();
}

// ---- power switch, exit, shutdown ----

// The switch is down while the power is ON or on its way ON.
void frmpiano::drawPower() {
    const bool on = session_->powerOn();
    const bool pending = session_->powerPending();
    toolkit::setCheckedQuietly(chkStatus, on || pending);
    //: the power switch's state; fits a 40-pixel button
    chkStatus->setText(on ? tr("ON") : tr("OFF"));
    const bool blinking = powerBlink_ && powerBlink_->isActive() && !on && !pending;
    if (powerBlink_ && !blinking) powerBlink_->stop();
    if (!blinking) setBackColor(chkStatus, on ? kPowerOn : kPowerOff);
    chkStatus->setToolTip(on || pending ? QString() : tr(kPowerHint));
    nameControls();
    if (pending) {
        chkStatus->setCursor(Qt::BusyCursor);
    } else {
        chkStatus->unsetCursor();
    }
}

// A key, a pad or the mouse played with the power OFF: the switch blinks
// twice, then its tooltip says what to do.
void frmpiano::showPowerNeeded() {
    if (powerBlink_->isActive()) return;
    blinkStep_ = 0;
    setBackColor(chkStatus, kPowerBlink);
    powerBlink_->start();
}

void frmpiano::chkStatus_Click() {
    session_->powerClicked();
    drawPower();
}

void frmpiano::Command3_Click() { close(); }

void frmpiano::closeEvent(QCloseEvent* event) {
    if (!isEnabled() && !session_->unloaded()) {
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
    if (!session_->unloaded()) Form_Unload();
    event->accept();
}

void frmpiano::shutdownBySignal() {
    if (session_->unloaded()) return;
    session_->shutdownBySignal();
    emit ended();
}

void frmpiano::offerKeptTake() { session_->offerKeptTake(); }

void frmpiano::Form_Unload() {
    session_->unload();
    emit ended();
}

// ---- keys ----

int frmpiano::pianoKeyIndex(const QObject* w) const {
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (Command1[i] == w) return i;
    }
    return -1;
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

void frmpiano::Form_KeyDown(int keyCode) { session_->keyDown(keyCode); }

void frmpiano::Form_KeyUp(int keyCode) { session_->keyUp(keyCode); }

// ---- mouse and glide ----

void frmpiano::Command1_MouseDown(int index, int button) {
    if (button == 1 && session_->mouseKeyDown(index)) glide_->setCurrent(Command1[index]);
    if (button == 2) showPopupMenu();
}

void frmpiano::Command1_MouseUp(int index, int /*button*/) {
    session_->mouseKeyUp(index);
    if (!state().glideActive) glide_->setCurrent(nullptr);
}

void frmpiano::mouseuphover(QWidget* window) { session_->glideLeave(pianoKeyIndex(window), drumPadIndex(window)); }

void frmpiano::mousedownhover(QWidget* window) {
    const int key = pianoKeyIndex(window);
    const int pad = drumPadIndex(window);
    if (key >= 0) Command1[key]->setFocus(Qt::MouseFocusReason);
    if (pad >= 0) cmdDrum[pad]->setFocus(Qt::MouseFocusReason);
    session_->glideEnter(key, pad);
}

// ---- drum pads ----

int frmpiano::drumPadIndex(const QObject* w) const {
    for (int i = 0; i < kDrumPadCount; ++i) {
        if (cmdDrum[i] == w) return i;
    }
    return -1;
}

void frmpiano::setPadColor(int index, bool struck) { setBackColor(cmdDrum[index], struck ? kPadStruck : kPadIdle); }

void frmpiano::cmdDrum_MouseDown(int index, int button) {
    if (button == 1 && session_->mousePadDown(index)) glide_->setCurrent(cmdDrum[index]);
    if (button == 2) showPopupMenu();
}

void frmpiano::cmdDrum_MouseUp(int index, int /*button*/) {
    session_->mousePadUp(index);
    if (!state().glideActive) glide_->setCurrent(nullptr);
}

bool frmpiano::eventFilter(QObject* watched, QEvent* event) {
    // A right press on a frame's own area or on one of the listed controls opens the menu.
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (me->button() != Qt::RightButton || !w || w->window() != this || pianoKeyIndex(w) >= 0 ||
        drumPadIndex(w) >= 0) {
        return false;
    }
    QWidget* target = childAt(mapFromGlobal(me->globalPosition().toPoint()));
    if (target && opensPopupMenu(target)) {
        showPopupMenu();
        return true;
    }
    return false;
}

// ---- controls ----

void frmpiano::chkSKey_Click() { session_->setShowKeyLetters(chkSKey->isChecked()); }

void frmpiano::drawKeyLetters(bool on) {
    const QString lineBreaks = QStringLiteral("\r\n\r\n\r\n\r\n\r\n");
    const KeyTable& keys = keyTable();
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (i < kWhiteKeyCount) {
            Command1[i]->setText(on ? lineBreaks + keys[i].keyLabel : QString());
        } else {
            Command1[i]->setText(on ? keys[i].keyLabel : QString());
            setBackColor(Command1[i], on ? kGreyKey : kBlackKey);
        }
    }
}

void frmpiano::chkReverb_Click() { session_->setReverbBox(chkReverb->isChecked()); }

void frmpiano::optOktave_Click(int index) { session_->setOctave(index - 2); }

void frmpiano::scrlVelocity_Change() { session_->setPianoVelocity(scrlVelocity->value()); }

void frmpiano::scrlTone_Change() {
    session_->setTone(scrlTone->value());
    nameControls();
}

void frmpiano::scrVolDrum_Change() { session_->setDrumVelocity(scrVolDrum->value()); }

void frmpiano::Command2_Click() {
    if (!session_->mayChooseInstrument()) return;
    (new frmTone(this, *session_))->show();
}

// ---- shortcut keys and pop-up menu ----

void frmpiano::ShorCutKey(int keyCode) { session_->shortcutKey(keyCode); }

// The shortcuts that open a window.
void frmpiano::runShortcut(ShortcutAction action) {
    switch (action) {
        case ShortcutAction::About:
            mnuPopup_Click(3);  // "ABOUT ME" in the shortcut list
            break;
        case ShortcutAction::ChooseInstrument:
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

// The output ports (the built-in synthesizer first) and the input ports, the
// one in use checked; a pick is stored and taken at once.
void frmpiano::fillPortsMenu() {
    mnuPorts->clear();
    const midiports::Names found = midiports::list();
    auto add = [this](QActionGroup* group, const QString& text, bool checked, std::function<void()> pick) {
        QAction* a = mnuPorts->addAction(text);
        a->setCheckable(true);
        a->setChecked(checked);
        group->addAction(a);
        // Queued: a pick may ask questions (the power going OFF) once the menu is closed.
        connect(a, &QAction::triggered, this, [this, pick = std::move(pick)] {
            QTimer::singleShot(0, this, pick);
        });
    };
    auto* outputs = new QActionGroup(mnuPorts);
    mnuPorts->addSection(tr("Output"));
    const QString out = session_->midiOutPort().trimmed();
    add(outputs, tr("Built-in Synthesizer"), out.isEmpty(), [this] { session_->chooseMidiOut(QString()); });
    for (const QString& name : found.outputs) {
        add(outputs, name, !out.isEmpty() && name.contains(out, Qt::CaseInsensitive),
            [this, name] { session_->chooseMidiOut(name); });
    }
    auto* inputs = new QActionGroup(mnuPorts);
    mnuPorts->addSection(tr("Input"));
    const QString in = session_->midiInChoice().trimmed();
    const bool none = in.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0;
    const QStringList open = session_->midiInPorts();
    add(inputs, tr("All Inputs"), in.isEmpty(), [this] { session_->chooseMidiIn(QString()); });
    //: no MIDI input port
    add(inputs, tr("None"), none, [this] { session_->chooseMidiIn(QStringLiteral("none")); });
    for (const QString& name : found.inputs) {
        const bool chosen = !in.isEmpty() && !none && (open.contains(name) || name.contains(in, Qt::CaseInsensitive));
        add(inputs, name, chosen, [this, name] { session_->chooseMidiIn(name); });
    }
}

void frmpiano::mnuPopup_Click(int index) {
    switch (index) {
        case 0:
            (new frmkey(this, *session_))->show();
            break;
        case 1:
            (new frmInfo(this))->show();
            break;
        case 3:
            (new frmAbout(this, paths(), dialogs_))->show();
            break;
        default:
            break;
    }
}

void frmpiano::nameControls() {
    using toolkit::setAccessibleText;
    const AppState& s = state();
    const KeyTable& keys = keyTable();
    for (int i = 0; i < kPianoKeyCount; ++i) {
        const QString note = toolkit::noteName(noteNumber(keys[i], s.currentOctave, s.toneShift));
        //: %1 a note name such as C4, %2 the computer key that plays it
        setAccessibleText(Command1[i], tr("%1, key %2").arg(note, keys[i].keyLabel),
                          i < kWhiteKeyCount ? tr("White piano key") : tr("Black piano key"));
    }
    const DrumPadTable& pads = session_->drumPads();
    const DrumSoundNames& sounds = drumSoundNames();
    for (int i = 0; i < kDrumPadCount; ++i) {
        const DrumPad& pad = pads[i];
        const QString sound = shownDrumSound(sounds, pad.soundIndex);
        const QString trigger =
            pad.inputKind ? tr("joystick %1").arg(pad.joyName) : tr("key %1").arg(pad.keyName);
        //: %1 the drum sound, %2 what strikes the pad ("key A", "joystick 2")
        setAccessibleText(cmdDrum[i], tr("%1, %2").arg(sound, trigger), tr("Drum pad %1").arg(i + 1));
    }

    const bool on = session_->powerOn();
    setAccessibleText(chkStatus, on ? tr("Power ON") : tr("Power OFF"),
                      session_->powerPending() ? tr("The synthesizer is starting")
                      : on                     ? tr("Switches the sound off")
                                               : tr("Switches the sound on"));
    setAccessibleText(chkSKey, tr("Key letters"), tr("Shows the computer keys on the piano keys"));
    setAccessibleText(chkReverb, tr("Reverb"));
    // Key Q plays the middle of the keyboard: each option says where it puts it.
    const PianoKey& middle = keys[10];
    for (int i = 0; i < 5; ++i) {
        const QString note = toolkit::noteName(noteNumber(middle, static_cast<int16_t>(i - 2), s.toneShift));
        setAccessibleText(optOktave[i], tr("Octave %1").arg(i + 1),
                          //: %1 a computer key, %2 a note name such as C4
                          tr("Key %1 plays %2").arg(middle.keyLabel, note));
    }
    setAccessibleText(Command2, tr("Instrument: %1").arg(Command2->text()),
                      tr("Opens the instrument chooser"));
    setAccessibleText(Command3, tr("Exit program"));
}

void frmpiano::dragEnterEvent(QDragEnterEvent* event) {
    fileDrops->dragEnter(event);
}

void frmpiano::dropEvent(QDropEvent* event) {
    fileDrops->drop(event);
}

void frmpiano::openFile(const QString& path) {
    fileDrops->openFile(path);
}
