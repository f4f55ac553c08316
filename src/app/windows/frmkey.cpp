// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/frmkey.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "app/toolkit/accessible.h"
#include "app/toolkit/toolkit.h"
#include "core/session.h"

using toolkit::placeTwips;

namespace {

constexpr int kRowTop = 540;
// A sound list is 315 twips high; rows 330 apart keep each list whole (at 240
// apart every list would hide the bottom of the one above it). The frame and
// the window grow by what the 16 rows need.
constexpr int kRowStep = 330;
constexpr int kListHeight = 315;
constexpr int kTestHeight = 255;
constexpr int kExtraHeight = 15 * (kRowStep - 240);
constexpr int kHiddenFrameLeft = 5500;  // beyond the right edge of Frame1
constexpr int kWindowWidth = 5310;
constexpr int kWindowHeight = 5220 + kExtraHeight;

}  // namespace

frmkey::frmkey(QWidget* mainWindow, Session& session)
    : toolkit::ChildWindow(mainWindow, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setObjectName(QStringLiteral("frmkey"));
    setWindowTitle(tr("Drum Key Setting"));
    // The window's controls speak in an 8.25-point sans serif.
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    setFixedSize(toolkit::px(kWindowWidth), toolkit::px(kWindowHeight));
    buildControls();
    if (mainWindow) move(mainWindow->geometry().center() - rect().center());
    Form_Load();
    // Tab runs down the rows as they are built; the window opens on the first pad's list.
    cbDrumSnd[0]->setFocus(Qt::OtherFocusReason);
    toolkit::closeOnEscape(this);
}

frmkey::~frmkey() = default;

void frmkey::buildControls() {
    Frame1 = new QGroupBox(this);
    placeTwips(Frame1, 0, 120, 5295, 4575 + kExtraHeight);

    static const char* const kOptions[2] = {QT_TR_NOOP("Keyboard"), QT_TR_NOOP("Joystick 1")};
    constexpr int kOptionLefts[2] = {1560, 3480};
    for (int i = 0; i < 2; ++i) {
        optInput[i] = new QRadioButton(tr(kOptions[i]), Frame1);
        optInput[i]->setObjectName(QStringLiteral("optInput%1").arg(i));
        placeTwips(optInput[i], kOptionLefts[i], 240, 1575, 255);
        connect(optInput[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optInput_Click(i);
        });
    }
    toolkit::setCheckedQuietly(optInput[0], true);  // the starting state, before the frames exist

    // The joystick frame comes second so that it lies over the key frame.
    for (int f = 0; f < 2; ++f) {
        FRMJOY[f] = new QGroupBox(Frame1);
        FRMJOY[f]->setObjectName(QStringLiteral("FRMJOY%1").arg(f));
        placeTwips(FRMJOY[f], f == 0 ? 0 : 5520, 0, 1455, 4575 + kExtraHeight);
        FRMJOY[f]->setAutoFillBackground(true);
        auto& labels = f == 0 ? lblKeyName : lblJoyName;
        const DrumPadTable& drumPads = session_.drumPads();
        for (int i = 0; i < kDrumPadCount; ++i) {
            auto* label = new QLabel(f == 0 ? drumPads[i].keyName : drumPads[i].joyName, FRMJOY[f]);
            toolkit::setBold(label);
            label->adjustSize();
            // Centred on its row's list, whatever the font's height.
            const int rowTop = toolkit::px(kRowTop + kRowStep * i);
            label->move(toolkit::px(240), rowTop + (toolkit::px(kListHeight) - label->height()) / 2);
            labels[i] = label;
        }
    }

    for (int i = 0; i < kDrumPadCount; ++i) {
        auto* list = new QComboBox(Frame1);  // not editable: a list always has a sound selected
        list->setObjectName(QStringLiteral("cbDrumSnd%1").arg(i));
        list->setEditable(false);
        list->setMaxVisibleItems(kDrumSoundCount);
        placeTwips(list, 1560, kRowTop + kRowStep * i, 2415, kListHeight);
        cbDrumSnd[i] = list;

        auto* test = new QPushButton(tr("Sound Test"), Frame1);
        test->setObjectName(QStringLiteral("cmdSndTest%1").arg(i));
        placeTwips(test, 4080, kRowTop + kRowStep * i + (kListHeight - kTestHeight) / 2, 1095, kTestHeight);
        test->installEventFilter(this);
        cmdSndTest[i] = test;
    }

    static const char* const kActions[3] = {QT_TR_NOOP("&Default"), QT_TR_NOOP("&Save Setting"),
                                            QT_TR_NOOP("&Cancel")};
    constexpr int kActionLefts[3] = {1680, 2880, 4080};
    for (int i = 0; i < 3; ++i) {
        cmdAct[i] = new QPushButton(tr(kActions[i]), this);
        cmdAct[i]->setObjectName(QStringLiteral("cmdAct%1").arg(i));
        // 1200 wide, where 1215 made each button lie one pixel over the next.
        placeTwips(cmdAct[i], kActionLefts[i], 4800 + kExtraHeight, 1200, 375);
        connect(cmdAct[i], &QPushButton::clicked, this, [this, i] { cmdAct_Click(i); });
    }
}

void frmkey::Form_Load() {
    if (session_.drumPads()[0].inputKind) optInput[1]->setChecked(true);
    FrameKey(optInput[1]->isChecked());
    fillcbDrum();
}

void frmkey::FrameKey(bool tampil) {
    FRMJOY[1]->move(tampil ? 0 : toolkit::px(kHiddenFrameLeft), 0);
    nameRows();
}

void frmkey::nameRows() {
    const bool joystick = optInput[1]->isChecked();
    const DrumPadTable& drumPads = session_.drumPads();
    for (int i = 0; i < kDrumPadCount; ++i) {
        const QString trigger =
            joystick ? tr("joystick %1").arg(drumPads[i].joyName) : tr("key %1").arg(drumPads[i].keyName);
        // A screen reader on Linux reads a list's value as its name: the description says what it is.
        //: %1 the pad's number, %2 what strikes it ("key A", "joystick 2")
        const QString list = tr("Pad %1 sound, %2").arg(i + 1).arg(trigger);
        toolkit::setAccessibleText(cbDrumSnd[i], list, list);
        toolkit::setAccessibleText(cmdSndTest[i], tr("Sound Test, pad %1").arg(i + 1),
                                   tr("Plays the sound chosen for pad %1").arg(i + 1));
    }
}

void frmkey::optInput_Click(int Index) { FrameKey(Index == 1); }

void frmkey::fillcbDrum() {
    QStringList sounds;
    // Shown in the desktop's language; the pads keep the sound's number.
    for (int i = 0; i < kDrumSoundCount; ++i) sounds << shownDrumSound(session_.drumSoundNames(), i);
    for (QComboBox* list : cbDrumSnd) {
        list->clear();
        list->addItems(sounds);
    }
    for (int i = 0; i < kDrumPadCount; ++i) {
        // A sound outside the list (an edited settings file) shows the first one.
        const uint8_t stored = session_.drumPads()[i].soundIndex;
        const int sound = stored < kDrumSoundCount ? stored : 0;
        cbDrumSnd[i]->setCurrentIndex(sound);
    }
}

void frmkey::cmdSndTest_MouseDown(int Index) {
    if (Index < 0 || Index >= kDrumPadCount) return;
    const int sound = cbDrumSnd[Index]->currentIndex();
    if (sound < 0) return;
    session_.testDrumSound(sound);
}

void frmkey::cmdAct_Click(int Index) {
    switch (Index) {
        case 0:
            // The pads take their default sounds at once; the captions wait for a save.
            session_.restoreDefaultDrumPads();
            fillcbDrum();
            break;
        case 1: saveSetingDrumKey(); break;
        case 2: close(); break;
        default: break;
    }
}

void frmkey::saveSetingDrumKey() {
    const bool joystick = optInput[1]->isChecked();
    DrumPadTable pads = session_.drumPads();
    for (int i = 0; i < kDrumPadCount; ++i) {
        const int sound = cbDrumSnd[i]->currentIndex();
        if (sound >= 0) pads[i].soundIndex = static_cast<uint8_t>(sound);
        pads[i].inputKind = joystick;
    }
    // The window goes away later (deleteLater), so what follows still runs.
    const QPointer<QWidget> main = mainWindow_;
    Session& session = session_;
    close();
    if (main) main->setEnabled(true);
    session.setDrumPads(pads);
    if (main) toolkit::enableAndRaise(main);
}


bool frmkey::eventFilter(QObject* watched, QEvent* event) {
    bool strike = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (event->type() == QEvent::KeyPress) {
        // From the keyboard the sound comes with the press of Space or Return, as with the mouse.
        const auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        strike = !ke->isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
    }
    if (strike) {
        for (int i = 0; i < kDrumPadCount; ++i) {
            if (watched == cmdSndTest[i]) {
                cmdSndTest_MouseDown(i);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}


