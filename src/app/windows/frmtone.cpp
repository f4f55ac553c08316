// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/frmtone.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <tuple>

#include "app/toolkit/accessible.h"
#include "app/toolkit/toolkit.h"
#include "core/session.h"

namespace {

constexpr uint32_t kBackColor = 0x800000;
constexpr uint32_t kFrameCaptionColor = 0x80C0FF;
constexpr uint32_t kLabelText = 0xC0FFC0;
constexpr uint32_t kPickedBack = 0xFF0000;
constexpr uint32_t kPickedText = 0xFFFFFF;

constexpr int kWindowWidth = 11565;
constexpr int kWindowHeight = 6495;
constexpr int kFrameWidth = 1935;
constexpr int kFrameHeight = 2175;
constexpr int kCellWidth = 1920;
constexpr int kCellHeight = 2160;
constexpr int kLabelLeft = 120;
constexpr int kFirstLabelTop = 240;
constexpr int kLabelPitch = 240;
constexpr int kLabelHeight = 195;
constexpr double kSmallestPointSize = 7.0;

// Where each family's frame stands and its instruments from top to bottom:
// the families read alphabetically across the rows, and the names inside a
// frame are alphabetical too, except that "Vibraphone" stands above
// "Tubular Bells" and "Electric Guitar (jazz)" above "Electric Guitar (clean)".
struct FramePlace {
    int row;
    int column;
    std::array<int, 8> programs;
};

constexpr std::array<FramePlace, 16> kFramePlaces = {{
    {1, 2, {0, 1, 5, 7, 2, 6, 3, 4}},                  // Piano
    {0, 2, {8, 15, 9, 12, 10, 11, 14, 13}},            // Chromatic Percussion
    {1, 0, {21, 19, 16, 22, 17, 20, 18, 23}},          // Organ
    {0, 5, {24, 25, 30, 26, 27, 28, 31, 29}},          // Guitar
    {0, 0, {32, 33, 34, 35, 36, 37, 38, 39}},          // Bass
    {2, 0, {42, 43, 46, 45, 47, 44, 41, 40}},          // Strings
    {0, 3, {52, 55, 48, 49, 50, 51, 54, 53}},          // Ensemble
    {0, 1, {61, 60, 59, 62, 63, 57, 56, 58}},          // Brass
    {1, 4, {65, 67, 70, 71, 69, 68, 64, 66}},          // Reed
    {1, 3, {76, 73, 79, 75, 72, 74, 77, 78}},          // Pipe
    {2, 2, {80, 81, 82, 83, 84, 85, 86, 87}},          // Synth Lead
    {2, 3, {88, 89, 90, 91, 92, 93, 94, 95}},          // Synth Pad
    {2, 1, {96, 97, 98, 99, 100, 101, 102, 103}},      // Synth Effects
    {0, 4, {109, 105, 110, 108, 107, 106, 111, 104}},  // Ethnic
    {1, 1, {113, 117, 119, 114, 118, 116, 112, 115}},  // Percussive
    {1, 5, {126, 123, 121, 120, 127, 125, 122, 124}},  // Sound Effects
}};

// The button number of a mouse event: 1 left, 2 right, 4 middle.
int buttonNumber(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

// A label sizes itself to its text, never lower than its row's label height.
// A name too long for its frame in the desktop's font is set narrower.
void autoSize(QLabel* label) {
    const int room = toolkit::px(kFrameWidth - kLabelLeft) - 3;
    QFont f = label->font();
    if (f.resolveMask() & (QFont::StretchResolved | QFont::SizeResolved)) {
        // Start again from the window's font, keeping only the weight.
        const bool bold = f.bold();
        f = label->parentWidget()->font();
        f.setBold(bold);
        label->setFont(f);
    }
    for (int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
        if (label->sizeHint().width() <= room) break;
        f.setStretch(stretch);
        label->setFont(f);
    }
    // Without a narrow face the name gets a little smaller instead.
    while (label->sizeHint().width() > room && f.pointSizeF() - 0.25 >= kSmallestPointSize) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        label->setFont(f);
    }
    const QSize hint = label->sizeHint();
    label->resize(hint.width(), std::max(hint.height(), toolkit::px(kLabelHeight)));
}

// The row (0 = top) of an instrument's label inside its family's frame.
int labelRow(int program) {
    const auto& programs = kFramePlaces[program / 8].programs;
    for (int row = 0; row < 8; ++row) {
        if (programs[row] == program) return row;
    }
    return 0;
}

}  // namespace

frmTone::frmTone(QWidget* mainWindow, Session& session)
    : toolkit::ChildWindow(mainWindow,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setWindowTitle(tr("Choose Instrument"));
    setFixedSize(toolkit::px(kWindowWidth), toolkit::px(kWindowHeight));
    toolkit::setBackColor(this, kBackColor);
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);
    setMouseTracking(true);

    for (int f = 0; f < kFrames; ++f) {
        auto* frame = new QGroupBox(this);
        toolkit::setBackColor(frame, kBackColor);
        toolkit::setForeColor(frame, kFrameCaptionColor);
        toolkit::placeTwips(frame, kCellWidth * kFramePlaces[f].column, kCellHeight * kFramePlaces[f].row,
                            kFrameWidth, kFrameHeight);
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
        Frame1[f] = frame;
    }
    for (int p = 0; p < kLabels; ++p) {
        auto* label = new QLabel(Frame1[p / 8]);
        label->setTextFormat(Qt::PlainText);
        toolkit::setBackColor(label, kBackColor);
        toolkit::setForeColor(label, kLabelText);
        label->move(toolkit::px(kLabelLeft), toolkit::px(kFirstLabelTop + kLabelPitch * labelRow(p)));
        label->setMouseTracking(true);
        label->installEventFilter(this);
        toolkit::makePickable(label);
        Label1[p] = label;
    }

    for (int p = 0; p < kLabels; ++p) readingOrder_[p] = p;
    std::sort(readingOrder_.begin(), readingOrder_.end(), [](int a, int b) {
        const FramePlace& fa = kFramePlaces[a / 8];
        const FramePlace& fb = kFramePlaces[b / 8];
        return std::tuple(fa.row, fa.column, labelRow(a)) < std::tuple(fb.row, fb.column, labelRow(b));
    });
    for (int i = 1; i < kLabels; ++i) setTabOrder(Label1[readingOrder_[i - 1]], Label1[readingOrder_[i]]);
    toolkit::closeOnEscape(this);

    Form_Load(session_.instrumentCatalogue());
    // The keyboard starts on the instrument playing now.
    const int current = session_.state().currentProgram;
    if (current >= 0 && current < kLabels) Label1[current]->setFocus(Qt::ActiveWindowFocusReason);
}

void frmTone::Form_Load(const InstrumentCatalogue& catalogue) {
    fillLabel(catalogue);
}

void frmTone::fillLabel(const InstrumentCatalogue& catalogue) {
    int index = 0;
    for (int f = 0; f < kFrames; ++f) {
        const InstrumentFamily& family = catalogue[f];
        // Shown in the desktop's language; the settings keep the English names.
        const QString familyName = shownInstrumentName(family.familyName);
        Frame1[f]->setTitle(familyName);
        for (int k = 0; k < 8; ++k) {
            const QString name = shownInstrumentName(family.instruments[k].instrumentName);
            Label1[index]->setText(name);
            autoSize(Label1[index]);
            const bool current = index == session_.state().currentProgram;
            toolkit::setAccessibleText(
                Label1[index], name,
                current ? tr("%1, the instrument playing now").arg(familyName) : familyName);
            ++index;
        }
    }
}

void frmTone::UnselectTone() {
    for (QLabel* label : Label1) {
        if (label->font().bold()) {
            toolkit::setBold(label, false);
            autoSize(label);
        }
    }
}

void frmTone::Label1_MouseMove(int index, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    QLabel* label = Label1[index];
    if (!label->font().bold()) {
        toolkit::setBold(label, true);
        autoSize(label);
    }
}

void frmTone::Form_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    UnselectTone();
}

void frmTone::Frame1_MouseMove(int, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    UnselectTone();
}

void frmTone::Label1_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
    if (buttonNumber(button) != 1) return;
    toolkit::setBackColor(Label1[index], kPickedBack);
    toolkit::setForeColor(Label1[index], kPickedText);
    leftPressedLabel_ = index;
    session_.chooseInstrument(index);
}

void frmTone::Label1_MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
    // Only the release of a left press on this label completes a pick; a
    // release of another button would pick an instrument that the press never
    // made current.
    if (buttonNumber(button) != 1 || leftPressedLabel_ != index) return;
    leftPressedLabel_ = -1;

    close();  // Form_Unload brings the main window back
    if (mainWindow_) mainWindow_->setEnabled(true);
    session_.pickInstrument(index);
    if (mainWindow_) toolkit::enableAndRaise(mainWindow_);
}


int frmTone::readingPlace(int index) const {
    return static_cast<int>(std::find(readingOrder_.begin(), readingOrder_.end(), index) - readingOrder_.begin());
}

// The name the keyboard is on shows in the window's colours the other way round.
void frmTone::markFocused(int index, bool marked) {
    toolkit::setBackColor(Label1[index], marked ? kLabelText : kBackColor);
    toolkit::setForeColor(Label1[index], marked ? kBackColor : kLabelText);
}

// Up and Down go through the names of a family and on to the next family;
// Left and Right go to the same place in the family beside it.
bool frmTone::labelKey(int index, QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
        case Qt::Key_Down: step = 1; break;
        case Qt::Key_Up: step = -1; break;
        case Qt::Key_Right: step = 8; break;
        case Qt::Key_Left: step = -8; break;
        case Qt::Key_Home: step = -kLabels; break;
        case Qt::Key_End: step = kLabels; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!event->isAutoRepeat()) {
                Label1_MouseDown(index, Qt::LeftButton, Qt::NoModifier, 0, 0);
                Label1_MouseUp(index, Qt::LeftButton, Qt::NoModifier, 0, 0);
            }
            return true;
        default: return false;
    }
    const int place = std::clamp(readingPlace(index) + step, 0, kLabels - 1);
    Label1[readingOrder_[place]]->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmTone::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::FocusIn || type == QEvent::FocusOut) {
        const auto label = std::find(Label1.begin(), Label1.end(), watched);
        if (label != Label1.end()) {
            const int index = static_cast<int>(label - Label1.begin());
            if (type == QEvent::KeyPress) return labelKey(index, static_cast<QKeyEvent*>(event));
            // The mark shows once the keyboard is used, and does not follow the mouse's clicks.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason)
                keyboardUsed_ = true;
            if (type == QEvent::FocusOut) {
                if (keyboardUsed_) markFocused(index, false);
            } else if (keyboardUsed_ && reason != Qt::MouseFocusReason) {
                markFocused(index, true);
            }
            return false;
        }
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint at = me->position().toPoint();
    const int x = toolkit::twips(at.x());
    const int y = toolkit::twips(at.y());

    const auto label = std::find(Label1.begin(), Label1.end(), watched);
    if (label != Label1.end()) {
        const int index = static_cast<int>(label - Label1.begin());
        switch (type) {
            case QEvent::MouseMove:
                Label1_MouseMove(index, me->buttons(), me->modifiers(), x, y);
                break;
            case QEvent::MouseButtonPress:
                Label1_MouseDown(index, me->button(), me->modifiers(), x, y);
                break;
            default:
                Label1_MouseUp(index, me->button(), me->modifiers(), x, y);
                break;
        }
        return true;
    }
    const auto frame = std::find(Frame1.begin(), Frame1.end(), watched);
    if (frame != Frame1.end() && type == QEvent::MouseMove) {
        Frame1_MouseMove(static_cast<int>(frame - Frame1.begin()), me->buttons(), me->modifiers(), x, y);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmTone::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Form_MouseMove(event->buttons(), event->modifiers(), toolkit::twips(at.x()), toolkit::twips(at.y()));
}

void frmTone::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        centreOnOwner();
    }
    toolkit::ChildWindow::showEvent(event);
}


void frmTone::centreOnOwner() {
    QRect area;
    if (mainWindow_ && mainWindow_->isVisible()) {
        area = mainWindow_->frameGeometry();
    } else if (QScreen* screen = this->screen()) {
        area = screen->availableGeometry();
    }
    if (!area.isValid()) return;
    QPoint topLeft = area.center() - QPoint(width() / 2, height() / 2);
    // Keep the whole chooser on the screen even when the owner is near an edge.
    if (QScreen* screen = mainWindow_ ? mainWindow_->screen() : this->screen()) {
        const QRect avail = screen->availableGeometry();
        topLeft.setX(
            std::clamp(topLeft.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - width())));
        topLeft.setY(
            std::clamp(topLeft.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - height())));
    }
    move(topLeft);
}
