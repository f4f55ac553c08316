// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument chooser on the offscreen platform, with a port that records
// what the piano would have been sent.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "app/toolkit/toolkit.h"
#include "core/session.h"
#include "app/windows/frmtone.h"
#include "support/recordingport.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

namespace {

using toolkit::px;

// Drives the instrument chooser frmTone on a session whose MIDI port is a RecordingPort, so each
// test can read back the short messages a pick would send. The chooser's 128 labels sit in 16
// frames: label p stands for program p and lies in frame p/8 as instrument p%8 of catalogue family
// p/8. The frames themselves stand in a three-row, six-column grid ordered by family name. SetUp
// powers the session, open() builds a fresh chooser over a hidden main window, and settle() lets a
// closed chooser delete itself, after which the QPointer tone reads null.
constexpr MidiShortMessage programChange(int program) {
    // MIDI program change on channel 0, with the status byte in the low byte and the program in
    // the next one: program 19 gives 0xC0 + 19*256 = 0x13C0.
    return 0xC0u + static_cast<uint32_t>(program) * 256u;
}

class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        // port is set by the factory lambda below, which has run by the time power is on, since
        // the next line already uses it.
        session.load();
        session.powerClicked();
        ASSERT_TRUE(session.powerOn());
        port->sent.clear();  // the program change that power ON sends
    }

    // tone is null if the chooser already deleted itself, and deleting null does nothing, so this
    // covers tests that close it and tests that don't.
    void TearDown() override { delete tone.data(); }

    frmTone* open() {
        // A new chooser is built on each call, so widgets touched in one opening are not the ones
        // seen in the next.
        tone = new frmTone(&mainWindow, session);
        tone->show();
        // This uses EXPECT rather than ASSERT, since gtest's ASSERT only works in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tone));
        return tone;
    }

    // Lets a closed chooser finish deleting itself.
    void settle() {
        // deleteLater only takes effect when DeferredDelete events are dispatched. This call does
        // that explicitly, because no event loop runs here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QLabel* labelNamed(const QString& name) const {
        // The match is exact, trailing spaces included, as with "Flute ".
        for (int p = 0; p < frmTone::kLabels; ++p) {
            if (tone->label(p)->text() == name) return tone->label(p);
        }
        return nullptr;
    }

    QGroupBox* frameAt(int row, int column) const {
        for (QGroupBox* frame : tone->findChildren<QGroupBox*>()) {
            // Frames stand on a grid 1920 units wide and 2160 high, in the units px converts.
            // Column 5 of row 1 sits at px(9600), px(2160).
            if (frame->pos() == QPoint(px(1920 * column), px(2160 * row))) return frame;
        }
        return nullptr;
    }

    // The labels of a frame from top to bottom.
    static std::vector<QLabel*> labelsTopDown(QGroupBox* frame) {
        // findChildren does not order by position, hence the sort by y.
        auto labels = frame->findChildren<QLabel*>();
        std::vector<QLabel*> sorted(labels.begin(), labels.end());
        std::sort(sorted.begin(), sorted.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        return sorted;
    }

    void hover(QWidget* w, QPoint at = QPoint()) {
        // A null point means the centre, so the point (0,0) itself can't be asked for.
        QTest::mouseMove(w, at.isNull() ? w->rect().center() : at);
        // Lets the enter and leave events caused by the move be handled before fonts are checked.
        QCoreApplication::processEvents();
    }

    int boldCount() const {
        int n = 0;
        for (int p = 0; p < frmTone::kLabels; ++p) n += tone->label(p)->font().bold() ? 1 : 0;
        return n;
    }

    TestFolders folders;
    ScriptedDialogs dialogs;
    RecordingPort* port = nullptr;
    // Session calls this factory for its port. The raw pointer kept in port lets tests read what
    // was sent after ownership has passed with the unique_ptr.
    Session session{folders.paths(), dialogs, [this](const MidiOutChoice&) {
                        auto p = std::make_unique<RecordingPort>();
                        port = p.get();
                        return p;
                    }};
    // Both are references into the session, declared after it so that it is built before they
    // bind.
    const AppState& state = session.state();
    const InstrumentCatalogue& catalogue = session.instrumentCatalogue();
    // Not shown: the offscreen pointer would find it under the chooser.
    QWidget mainWindow;
    // The QPointer turns null when the chooser deletes itself after a pick or a close.
    QPointer<frmTone> tone;
};

TEST_F(Chooser, WindowLooksAsDesigned) {
    open();
    EXPECT_EQ(tone->windowTitle(), QStringLiteral("Choose Instrument"));
    EXPECT_EQ(tone->size(), QSize(px(11565), px(6495)));
    // Minimum equals maximum, so the window can't be resized.
    EXPECT_EQ(tone->minimumSize(), tone->maximumSize());
    const Qt::WindowFlags flags = tone->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(toolkit::backColor(tone), 0x800000u);
    EXPECT_EQ(tone->findChildren<QGroupBox*>().size(), 16);
    EXPECT_EQ(tone->findChildren<QLabel*>().size(), 128);
    for (int p = 0; p < frmTone::kLabels; ++p) {
        SCOPED_TRACE(p);
        QLabel* label = tone->label(p);
        // For example, label 19 lies in frame 2 as that frame's fourth instrument (19 % 8 = 3).
        EXPECT_EQ(label->parentWidget(), tone->frame(p / 8));
        EXPECT_EQ(label->text(), catalogue[p / 8].instruments[p % 8].instrumentName);
        EXPECT_EQ(toolkit::foreColor(label), 0xC0FFC0u);
        EXPECT_EQ(toolkit::backColor(label), 0x800000u);
        EXPECT_FALSE(label->font().bold());
        // The whole name shows inside its frame.
        EXPECT_GE(label->width(), label->sizeHint().width());
        // The label must also end inside its frame.
        EXPECT_LE(label->x() + label->width(), label->parentWidget()->width());
    }
}

// The families read alphabetically across the rows; the names inside a frame
// read alphabetically from the top, with two pairs the other way round.
TEST_F(Chooser, FamiliesStandInTheirGridCells) {
    struct Cell {
        int row, column;
        const char* family;
    };
    // The grid has three rows of six, and the 16 families leave row 2, columns 4 and 5, empty.
    const Cell cells[] = {
        {0, 0, "Bass"},      {0, 1, "Brass"},         {0, 2, "Chromatic Percussion"},
        {0, 3, "Ensemble"},  {0, 4, "Ethnic"},        {0, 5, "Guitar"},
        {1, 0, "Organ"},     {1, 1, "Percussive"},    {1, 2, "Piano"},
        {1, 3, "Pipe"},      {1, 4, "Reed"},          {1, 5, "Sound Effects"},
        {2, 0, "Strings"},   {2, 1, "Synth Effects"}, {2, 2, "Synth Lead"},
        {2, 3, "Synth Pad"},
    };
    open();
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.family);
        QGroupBox* frame = frameAt(cell.row, cell.column);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title(), QString::fromLatin1(cell.family));
        // Each frame is 15 units wider and taller than its grid step, so neighbouring frames
        // overlap by that much.
        EXPECT_EQ(frame->size(), QSize(px(1935), px(2175)));
        EXPECT_EQ(toolkit::backColor(frame), 0x800000u);
        EXPECT_EQ(toolkit::foreColor(frame), 0x80C0FFu);

        const auto labels = labelsTopDown(frame);
        ASSERT_EQ(labels.size(), 8u);
        QStringList shown;
        for (size_t row = 0; row < labels.size(); ++row) {
            // Names stand 240 units apart from y 240, so the eighth is at 240 + 240*7 = 1920.
            EXPECT_EQ(labels[row]->pos(), QPoint(px(120), px(240 + 240 * static_cast<int>(row))));
            shown << labels[row]->text();
        }
        QStringList expected = shown;
        // The expected order is a case-insensitive sort of what is shown, then two exceptions.
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        auto putAbove = [&expected](const char* upper, const char* lower) {
            const qsizetype u = expected.indexOf(QString::fromLatin1(upper));
            const qsizetype l = expected.indexOf(QString::fromLatin1(lower));
            // This happens only when both names are in this frame and the upper one sorted below.
            // If Tubular Bells sorted to index 6 and Vibraphone to 7, move(7, 6) puts Vibraphone
            // first and pushes Tubular Bells down one row.
            if (u >= 0 && l >= 0 && u > l) expected.move(u, l);
        };
        putAbove("Vibraphone", "Tubular Bells");
        putAbove("Electric Guitar (jazz)", "Electric Guitar (clean)");
        EXPECT_EQ(shown, expected);
    }
    // The last two cells of the bottom row stay empty.
    EXPECT_EQ(frameAt(2, 4), nullptr);
    EXPECT_EQ(frameAt(2, 5), nullptr);
}

TEST_F(Chooser, FirstAndLastProgramsStandWhereExpected) {
    open();
    QGroupBox* piano = frameAt(1, 2);
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(tone->label(0)->text(), QStringLiteral("Acoustic Grand Piano"));
    // Label 0 is in the frame at row 1, column 2 and is its topmost name.
    EXPECT_EQ(labelsTopDown(piano).front(), tone->label(0));

    QGroupBox* effects = frameAt(1, 5);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(tone->label(127)->text(), QStringLiteral("Gunshot"));
    // Label 127 is fifth from the top of its frame, index 4 once sorted by y.
    EXPECT_EQ(labelsTopDown(effects).at(4), tone->label(127));
}

TEST_F(Chooser, MainWindowIsDisabledWhileOpen) {
    ASSERT_TRUE(mainWindow.isEnabled());
    open();
    // Opening disables the owner window; the pick and close tests check that it comes back.
    EXPECT_FALSE(mainWindow.isEnabled());
    // The chooser itself still takes the mouse.
    EXPECT_TRUE(tone->isEnabled());
    EXPECT_TRUE(tone->label(5)->isEnabled());
}

struct PickCase {
    const char* name;
    int program;
    bool reverbBox;
    int16_t reverbBefore;
    int16_t reverbAfter;
};

// gtest prints a parameter through this in failure messages, showing the instrument name.
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ChooserPick : public Chooser, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ChooserPick, LeftClickPicksTheInstrument) {
    const PickCase& c = GetParam();
    session.setReverbBox(c.reverbBox);
    // Church Organ before, where the reverb is to start off with the box checked.
    session.chooseInstrument(c.reverbBox && c.reverbBefore == 0 ? 19 : 0);
    ASSERT_EQ(state.reverbOn, c.reverbBefore);
    open();
    QLabel* label = labelNamed(QString::fromLatin1(c.name));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label, tone->label(c.program));

    QTest::mousePress(label, Qt::LeftButton);
    // The press alone marks the label and changes the state, but it sends nothing and leaves the
    // chooser open.
    EXPECT_EQ(toolkit::backColor(label), 0xFF0000u);
    EXPECT_EQ(toolkit::foreColor(label), 0xFFFFFFu);
    EXPECT_EQ(state.currentProgram, c.program);
    EXPECT_EQ(state.reverbOn, c.reverbAfter);
    EXPECT_TRUE(port->sent.empty());
    EXPECT_TRUE(tone->isVisible());

    QTest::mouseRelease(label, Qt::LeftButton);
    // The release sends a single program change, closes the chooser and enables the main window
    // again.
    EXPECT_EQ(port->sent, std::vector<MidiShortMessage>{programChange(c.program)});
    EXPECT_EQ(session.instrumentName(), QString::fromLatin1(c.name));  // what the main window shows
    EXPECT_EQ(state.currentProgram, c.program);
    EXPECT_EQ(state.reverbOn, c.reverbAfter);
    EXPECT_EQ(session.reverbBox(), c.reverbBox);
    EXPECT_TRUE(mainWindow.isEnabled());
    settle();
    EXPECT_TRUE(tone.isNull());
    EXPECT_TRUE(dialogs.shown.empty());
}

// With the box checked, piano and Gunshot start with reverb at 0 and end at 1. Flute, with the box
// unchecked, stays at 0.
INSTANTIATE_TEST_SUITE_P(Instruments, ChooserPick,
                         ::testing::Values(PickCase{"Church Organ", 19, true, 1, 0},
                                           PickCase{"Flute ", 73, false, 0, 0},
                                           PickCase{"Acoustic Grand Piano", 0, true, 0, 1},
                                           PickCase{"Gunshot", 127, true, 0, 1}),
                         [](const auto& info) { return "Program" + std::to_string(info.param.program); });

TEST_F(Chooser, OtherButtonsPickNothing) {
    session.chooseInstrument(0);
    open();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        // mouseClick presses and releases the same non-left button on label 19.
        QTest::mouseClick(tone->label(19), button);
        // A release with the other button after a left press elsewhere neither.
        QTest::mousePress(tone->label(40), Qt::LeftButton);
        QTest::mouseRelease(tone->label(19), button);
    }
    EXPECT_TRUE(port->sent.empty());
    EXPECT_EQ(session.instrumentName(), QStringLiteral("Acoustic Grand Piano"));
    EXPECT_TRUE(tone->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    // Label 19 keeps its normal background, with no press colour.
    EXPECT_EQ(toolkit::backColor(tone->label(19)), 0x800000u);
}

TEST_F(Chooser, CloseBoxPicksNothingAndNextOpeningStartsClean) {
    session.chooseInstrument(24);
    // Program 24 is chosen and picked, then the box is checked, so reverbOn reads 1 before the
    // chooser opens.
    session.pickInstrument(24);
    session.setReverbBox(true);
    port->sent.clear();
    open();
    // Closes through the window handle, as a window manager's close box would.
    tone->windowHandle()->close();
    settle();
    EXPECT_TRUE(tone.isNull());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(port->sent.empty());
    EXPECT_EQ(state.currentProgram, 24);
    EXPECT_EQ(state.reverbOn, 1);
    EXPECT_EQ(session.instrumentName(), QStringLiteral("Acoustic Guitar (nylon)"));

    // A label pressed in one opening shows normal again in the next.
    open();
    hover(tone->label(19));
    // Label 19 is left hovered and pressed when the chooser closes, to see that neither the bold
    // font nor the press colour carries into the next opening.
    QTest::mousePress(tone->label(19), Qt::LeftButton);
    tone->close();
    settle();
    EXPECT_TRUE(mainWindow.isEnabled());
    open();
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(toolkit::backColor(tone->label(19)), 0x800000u);
    EXPECT_EQ(toolkit::foreColor(tone->label(19)), 0xC0FFC0u);
    EXPECT_EQ(boldCount(), 0);
}

TEST_F(Chooser, NameUnderThePointerIsBold) {
    open();
    hover(tone->label(19));
    EXPECT_TRUE(tone->label(19)->font().bold());
    EXPECT_EQ(boldCount(), 1);
    // Straight on to another name: the first stays bold until the pointer
    // crosses background.
    hover(tone->label(20));
    EXPECT_TRUE(tone->label(20)->font().bold());
    EXPECT_EQ(boldCount(), 2);
    // The whole bold name still shows.
    EXPECT_GE(tone->label(20)->width(), tone->label(20)->sizeHint().width());

    QGroupBox* organ = tone->frame(2);
    // A point just inside the frame's bottom-right corner, where no label lies, is frame
    // background and clears every bold name.
    hover(organ, QPoint(organ->width() - 4, organ->height() - 6));
    EXPECT_EQ(boldCount(), 0);

    hover(tone->label(100));
    EXPECT_EQ(boldCount(), 1);
    // The empty bottom-right of the window is the window's own background.
    hover(tone, QPoint(px(1920 * 5), px(2160 * 2 + 600)));
    EXPECT_EQ(boldCount(), 0);
}

}  // namespace
