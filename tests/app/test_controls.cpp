// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's scroll bars, selectors and track buttons under the mouse,
// on the offscreen platform: which way they move, what a click beside the
// handle does, what the right button opens and how a disabled button looks.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include "app/toolkit/toolkit.h"
#include "app/windows/autoplayer.h"
#include "support/mainwindowfixture.h"
#include "app/windows/waverecorder.h"

namespace {

// Every test calls start() from MainWindowFixture before it uses window.
class Controls : public MainWindowFixture {
protected:
    void SetUp() override { start(); }
};

// Fills a QStyleOptionSlider from the bar's current range, steps, position and direction, then
// asks the bar's own style where one sub-control lies, so the clicks land where that style draws.
QRect part(QScrollBar* bar, QStyle::SubControl sc) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    // The horizontal state flag is set alongside orientation, because a style may read either one.
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    // upsideDown carries the bar's inverted appearance, so the returned rectangles follow any
    // flipped direction.
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar);
}

// ---- the drum volume bar: 127 at the top ----

enum class Where { TopArrow, AboveHandle, BelowHandle, BottomArrow };
// One place to click on the drum volume bar and the value expected after the click.
struct VolumeCase {
    const char* name;
    Where where;
    int expected;  // from 64
};

// gtest prints a failing case by its name instead of its raw bytes.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class DrumVolumeBar : public Controls, public ::testing::WithParamInterface<VolumeCase> {};

// Example: from 64, the top arrow gives 65 and a click above the handle gives 84, so this bar's
// small step is 1 and its large step 20.
TEST_P(DrumVolumeBar, MovesTowardsTheClick) {
    QScrollBar* bar = window->scrVolDrum;
    bar->setValue(64);
    const QRect handle = part(bar, QStyle::SC_ScrollBarSlider);
    const QRect up = part(bar, QStyle::SC_ScrollBarSubLine);
    const QRect down = part(bar, QStyle::SC_ScrollBarAddLine);
    QPoint at;
    switch (GetParam().where) {
        case Where::TopArrow: at = up.center(); break;
        // Above the handle means halfway between the up arrow's bottom and the handle's top, at
        // the handle's horizontal centre.
        case Where::AboveHandle: at = QPoint(handle.center().x(), (up.bottom() + handle.top()) / 2); break;
        case Where::BelowHandle: at = QPoint(handle.center().x(), (handle.bottom() + down.top()) / 2); break;
        case Where::BottomArrow: at = down.center(); break;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    EXPECT_EQ(bar->value(), GetParam().expected);
    // The new value must reach the window's state as drumVelocity, not only the widget.
    EXPECT_EQ(window->state().drumVelocity, GetParam().expected);
    // The handle shows it: higher values stand higher.
    const QRect moved = part(bar, QStyle::SC_ScrollBarSlider);
    // None of the four cases ends at 64, so the else branch always means a lower value and
    // therefore a lower handle.
    if (GetParam().expected > 64) {
        EXPECT_LT(moved.top(), handle.top());
    } else {
        EXPECT_GT(moved.top(), handle.top());
    }
}

// The last argument names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(Clicks, DrumVolumeBar,
                         ::testing::Values(VolumeCase{"TopArrowRaisesByOne", Where::TopArrow, 65},
                                           VolumeCase{"ClickAboveRaisesByTheLargeStep", Where::AboveHandle, 84},
                                           VolumeCase{"ClickBelowLowersByTheLargeStep", Where::BelowHandle, 44},
                                           VolumeCase{"BottomArrowLowersByOne", Where::BottomArrow, 63}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, DrumVolumeBarShowsTheMaximumAtTheTopAndTheWheelUpRaisesIt) {
    QScrollBar* bar = window->scrVolDrum;
    // The handle positions at 127 and at 0 are compared: the maximum sits higher on screen.
    bar->setValue(127);
    const QRect top = part(bar, QStyle::SC_ScrollBarSlider);
    bar->setValue(0);
    const QRect bottom = part(bar, QStyle::SC_ScrollBarSlider);
    EXPECT_LT(top.top(), bottom.top());
    bar->setValue(64);
    // A wheel event with an angle delta of (0, 120) is sent straight to a point inside the bar,
    // and the value must rise above 64.
    QWheelEvent wheel(QPointF(5, 50), bar->mapToGlobal(QPointF(5, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_GT(bar->value(), 64);
}

// ---- the tempo bars at their 780 twips ----

class TempoBar : public Controls, public ::testing::WithParamInterface<int> {
protected:
    // Parameter 1 selects track 1's tempo bar, and any other value selects track 2's.
    QScrollBar* bar() const { return GetParam() == 1 ? window->autoPlayer->scrTempo1 : window->autoPlayer->scrTempo2; }
};

TEST_P(TempoBar, HandleShowsTheTempoAndLeavesRoomBesideIt) {
    QScrollBar* b = bar();
    // The bar must be exactly px(780) wide, since the later checks depend on the groove at that
    // width.
    ASSERT_EQ(b->width(), toolkit::px(780));
    const QRect groove = part(b, QStyle::SC_ScrollBarGroove);
    b->setValue(1);
    const QRect slowest = part(b, QStyle::SC_ScrollBarSlider);
    b->setValue(200);
    const QRect fastest = part(b, QStyle::SC_ScrollBarSlider);
    // At the slowest tempo the handle is narrower than the groove, which leaves room to click
    // beside it.
    EXPECT_LT(slowest.width(), groove.width());
    EXPECT_LT(slowest.left(), fastest.left()) << "the handle does not move with the tempo";
    // At 1 the handle touches the groove's left end and at 200 its right end, the bar's two
    // limits.
    EXPECT_EQ(slowest.left(), groove.left());
    EXPECT_EQ(fastest.right(), groove.right());
}

TEST_P(TempoBar, ClickBesideTheHandleStepsByTheLargeChange) {
    QScrollBar* b = bar();
    b->setValue(100);
    QRect handle = part(b, QStyle::SC_ScrollBarSlider);
    const QRect groove = part(b, QStyle::SC_ScrollBarGroove);
    // The click lands halfway between the handle's right edge and the groove's right end, one
    // pixel further right so it stays off the handle; from 100 it must give 110, a large step of
    // 10.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint((handle.right() + groove.right()) / 2 + 1, groove.center().y()));
    EXPECT_EQ(b->value(), 110);
    handle = part(b, QStyle::SC_ScrollBarSlider);
    // The handle is measured again because the first click moved it, and a click halfway along its
    // left side must bring the value back to 100.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint((groove.left() + handle.left()) / 2, groove.center().y()));
    EXPECT_EQ(b->value(), 100);
}

TEST_P(TempoBar, DraggingTheHandleSetsTheTempo) {
    QScrollBar* b = bar();
    b->setValue(100);
    const QRect handle = part(b, QStyle::SC_ScrollBarSlider);
    const QRect groove = part(b, QStyle::SC_ScrollBarGroove);
    QTest::mousePress(b, Qt::LeftButton, {}, handle.center());
    // Dragging 5 pixels past the groove's right end clamps the value at 200; the second drag goes
    // past the left end and clamps at 1.
    QTest::mouseMove(b, QPoint(groove.right() + 5, handle.center().y()));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(groove.right() + 5, handle.center().y()));
    EXPECT_EQ(b->value(), 200);
    // The second press uses the handle's new place at the right end.
    QTest::mousePress(b, Qt::LeftButton, {}, part(b, QStyle::SC_ScrollBarSlider).center());
    QTest::mouseMove(b, QPoint(groove.left() - 5, handle.center().y()));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(groove.left() - 5, handle.center().y()));
    EXPECT_EQ(b->value(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tracks, TempoBar, ::testing::Values(1, 2),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

// ---- the right button on controls that open no menu ----

struct NoMenuCase {
    const char* name;
    // Picks the control under test out of the main window, so each case can reach a widget that
    // exists only once the window is built.
    QWidget* (*control)(frmpiano&);
};

void PrintTo(const NoMenuCase& c, std::ostream* os) { *os << c.name; }

class RightButton : public Controls, public ::testing::WithParamInterface<NoMenuCase> {};

TEST_P(RightButton, OpensNoMenu) {
    QWidget* control = GetParam().control(*window);
    ASSERT_TRUE(control->isVisible());
    // Any menu that opens (it may run its own loop) is noted and closed.
    QString opened;  // the class of the menu, which may be gone by the time it is checked
    // The polling runs from a timer because timers still fire inside a menu's own event loop;
    // otherwise such a loop would hold the test until the menu closed.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = QString::fromLatin1(popup->metaObject()->className());
            popup->close();
        }
    });
    watch.start();
    const QPoint at = control->rect().center();
    QTest::mousePress(control, Qt::RightButton, {}, at);
    QTest::mouseRelease(control, Qt::RightButton, {}, at);
    // Both a right press and release and a separate context menu event are sent, so a menu opened
    // by either path is caught.
    QContextMenuEvent menuKey(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &menuKey);
    // Waiting 100 ms gives the 20 ms timer several chances to fire.
    QTest::qWait(100);
    EXPECT_TRUE(opened.isEmpty()) << "a menu opened: " << opened.toStdString();
    // The window's own pop-up menu must stay hidden as well.
    EXPECT_FALSE(window->mnuPop->isVisible());
}

// The line edit inside the combo box is the widget that receives the click, so it is the one
// tested.
QWidget* lineEditOf(QComboBox* box) { return box->lineEdit(); }

INSTANTIATE_TEST_SUITE_P(
    Controls, RightButton,
    ::testing::Values(NoMenuCase{"DrumVolume", [](frmpiano& w) -> QWidget* { return w.scrVolDrum; }},
                      NoMenuCase{"PianoVolume", [](frmpiano& w) -> QWidget* { return w.scrlVelocity; }},
                      NoMenuCase{"Tone", [](frmpiano& w) -> QWidget* { return w.scrlTone; }},
                      NoMenuCase{"Tempo1", [](frmpiano& w) -> QWidget* { return w.autoPlayer->scrTempo1; }},
                      NoMenuCase{"Tempo2", [](frmpiano& w) -> QWidget* { return w.autoPlayer->scrTempo2; }},
                      NoMenuCase{"Melody1", [](frmpiano& w) -> QWidget* { return lineEditOf(w.autoPlayer->cbRec1); }},
                      NoMenuCase{"Melody2", [](frmpiano& w) -> QWidget* { return lineEditOf(w.autoPlayer->cbRec2); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's own menu still opens where it belongs.
TEST_F(Controls, RightButtonOnTheOctaveFrameOpensThePopUpMenu) {
    // The point lies 4 pixels inside the frame's lower left corner.
    const QPoint at(4, window->Frame1->height() - 4);
    QTest::mousePress(window->Frame1, Qt::RightButton, {}, at);
    // The menu is checked while the button is still down, then closed before the release so it
    // does not stay open into later tests.
    EXPECT_TRUE(window->mnuPop->isVisible());
    window->mnuPop->close();
    QTest::mouseRelease(window->Frame1, Qt::RightButton, {}, at);
}

// ---- how the track buttons look while disabled ----

// Pixels of the button's picture (its middle) that are dark, and that are red.
struct Ink {
    int dark = 0;
    int red = 0;
};
// Grabs the button's drawing and counts pixels in a 14 by 14 square at its centre; the square is
// scaled by the image's device pixel ratio, so at ratio 2 it covers 28 by 28 image pixels.
Ink inkOf(QWidget* button) {
    const QImage img = button->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    const QRect middle(QPoint(button->width() / 2 - 7, button->height() / 2 - 7) * dpr, QSize(14, 14) * dpr);
    Ink ink;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Dark means a lightness below 60 on QColor's 0 to 255 scale; red means red above 150
            // with green and blue both below 90.
            if (c.lightness() < 60) ++ink.dark;
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++ink.red;
        }
    }
    return ink;
}

TEST_F(Controls, DisabledTrackButtonsShowGreyedPictures) {
    AutoPlayer& a = *window->autoPlayer;
    // Before power is on, the track buttons are disabled, and their pictures must show neither
    // dark nor red pixels.
    ASSERT_FALSE(a.chkAuto[0]->isEnabled());  // power OFF
    // Indices 0 and 2 are the play buttons and 1 and 3 the record buttons, as the failure messages
    // name them.
    for (int i : {0, 2}) EXPECT_EQ(inkOf(a.chkAuto[i]).dark, 0) << "play " << i << " keeps its black triangle";
    for (int i : {1, 3}) EXPECT_EQ(inkOf(a.chkAuto[i]).red, 0) << "record " << i << " keeps its red dot";

    powerOn();
    // Once powered on, the same buttons must show more than 10 such pixels each.
    for (int i : {0, 2}) EXPECT_GT(inkOf(a.chkAuto[i]).dark, 10) << "play " << i;
    for (int i : {1, 3}) EXPECT_GT(inkOf(a.chkAuto[i]).red, 10) << "record " << i;
}

}  // namespace
