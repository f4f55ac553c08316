// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut list window on the offscreen platform.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "app/about/frminfo.h"
#include "app/toolkit/toolkit.h"

namespace {

using toolkit::px;

// Each test gets a fresh parentless QWidget as the owner and a shown frmInfo window on top of it.
class InfoWindow : public ::testing::Test {
protected:
    // The test waits until the window is exposed, so geometry and event delivery are those of a
    // visible window; the ASSERT stops the test if exposure never happens.
    void SetUp() override {
        info = new frmInfo(&mainWindow);
        info->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(info));
    }
    // info is a QPointer, so if the window already deleted itself, as the close tests expect,
    // data() is null and the delete does nothing; otherwise the window is deleted here, before
    // mainWindow goes away.
    void TearDown() override { delete info.data(); }

    QWidget mainWindow;
    // The QPointer clears itself when the frmInfo object is destroyed, which lets the close tests
    // see the deletion through isNull().
    QPointer<frmInfo> info;
};

TEST_F(InfoWindow, ShowsTheShortcutsAndTips) {
    // One row of the shortcut table: the key name, the number of spaces after it, then the action
    // text.
    struct Row {
        const char* key;
        int blanks;
        const char* action;
    };
    // Example: "F1" followed by 29 spaces and "ABOUT ME" is expected at index 4 of the label's
    // lines.
    const Row rows[] = {
        {"SHIFT", 24, "INCREASE 1 OKTAVE"},
        {"CONTROL", 18, "DECREASE 1 OKTAVE"},
        {"F1", 29, "ABOUT ME"},
        {"F2", 29, "CHANGE MELODY REC1"},
        {"F3", 29, "PLAY/STOP MELODY REC1"},
        {"F4", 29, "RECORD/STOP MELODY REC1"},
        {"F5", 29, "CHANGE MELODY REC2"},
        {"F6", 29, "PLAY/STOP MELODY REC2"},
        {"F7", 29, "RECORD/STOP MELODY REC2"},
        {"F8", 29, "PLAY WAVE"},
        {"F9", 29, "RECORD WAVE"},
        {"F10", 27, "STOP PLAY/RECORD WAVE"},
        {"F11", 27, "SAVE WAVE"},
        {"F12", 27, "CHANGE INSTRUMENT"},
    };
    auto* label = info->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    // The 23 lines are the heading, a blank, the 14 rows (indices 2 to 15), two blanks, the tips
    // heading, then a blank before each of the two tips; on a count mismatch the whole label text
    // is printed.
    ASSERT_EQ(lines.size(), 23) << label->text().toStdString();

    EXPECT_EQ(lines[0], QStringLiteral("Player Shortcuts Key"));
    EXPECT_EQ(lines[1], QString());
    for (int i = 0; i < 14; ++i) {
        const QString expected = QString::fromLatin1(rows[i].key) +
                                 QString(rows[i].blanks, QLatin1Char(' ')) +
                                 QString::fromLatin1(rows[i].action);
        // The failure message gives a 1-based line number, so index 2 + i prints as 3 + i.
        EXPECT_EQ(lines[2 + i], expected) << "line " << 3 + i;
    }
    // Two empty lines between the F12 row and the tips.
    EXPECT_EQ(lines[16], QString());
    EXPECT_EQ(lines[17], QString());
    EXPECT_EQ(lines[18], QStringLiteral("Tips And Info :"));
    EXPECT_EQ(lines[19], QString());
    EXPECT_EQ(lines[20],
              QStringLiteral("1. Auto Rec Can Record From The Other Player, But The Instrument Refer To The "
                             "Main Piano. The Output 4 Chanel Max With Wav Format"));
    EXPECT_EQ(lines[21], QString());
    EXPECT_EQ(lines[22],
              QStringLiteral("2. For The Wave Recording, First You Must Select The Stereo Mix Or Mixed Sound "
                             "At Your Sound Recording Selection, Right Click Speaker Icon At The Bottom "
                             "Right Corner,Chose adjust Volume-> Audio-> Sound Recoreding, And Select The "
                             "Input Recoding Volume."));

    // Plain text keeps the rows and their padding literal, with nothing read as markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(label->font().bold());
    EXPECT_LE(label->font().pointSizeF(), 9.0);
    // The toolkit colour helpers return unsigned integers, compared here exactly.
    EXPECT_EQ(toolkit::backColor(label), 0x000000u);
    EXPECT_EQ(toolkit::foreColor(label), 0xC0FFC0u);
    // The expected rectangle is converted from twips by toolkit::rectFromTwips, so it changes with
    // that conversion.
    EXPECT_EQ(label->geometry(), toolkit::rectFromTwips(15, 0, 4695, 5895));
    // The wrapped tips still fit the label.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
}

TEST_F(InfoWindow, HasNoTitleBarButtonsAndAFixedSize) {
    // The title has two spaces before the ampersand, and the comparison is exact.
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Shortcut Key  & Info"));
    // px converts twips to pixels, here 4725 by 6390 twips.
    EXPECT_EQ(info->size(), QSize(px(4725), px(6390)));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(info->minimumSize(), info->maximumSize());
    const Qt::WindowFlags flags = info->windowFlags();
    // CustomizeWindowHint set, with none of the three button hints, is what this test counts as a
    // title bar without buttons.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags &
                 (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* close = info->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
    EXPECT_EQ(close->size(), QSize(px(975), px(375)));
    // Centred below the label.
    EXPECT_NEAR(close->geometry().center().x(), info->width() / 2, 1);
    // The label starts at twip 0 with a height of 5895, so the button must start at or below the
    // label's bottom edge and still end inside the window.
    EXPECT_GE(close->y(), px(5895));
    EXPECT_LE(close->geometry().bottom(), info->height());
}

TEST_F(InfoWindow, CloseButtonBringsTheMainWindowBack) {
    // While the info window is open, its owner is disabled and the info window itself stays
    // enabled.
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(info->isEnabled());
    QTest::mouseClick(info->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // The window is expected to delete itself later; flushing the pending DeferredDelete events
    // makes that happen now, so the QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(info.isNull());
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(InfoWindow, AltCClosesIt) {
    // The Alt+C key press goes to the window handle, so the window must be active before the key
    // is sent.
    info->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(info));
    QTest::keyClick(info->windowHandle(), Qt::Key_C, Qt::AltModifier);
    // The button shows itself pressed for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([this] { return info.isNull(); }, 2000));
    EXPECT_TRUE(mainWindow.isEnabled());
}

}  // namespace
