// The save dialog wrapper over the dialogs seam.
#include <gtest/gtest.h>

#include "support/scripteddialogs.h"
#include "wave/cmddlg.h"

namespace {

TEST(CmdDlg, FilterInQtForm) {
    const struct {
        const char* classic;
        const char* qt;
    } cases[] = {
        {"Wave File(*.wav)|*.wav", "Wave File(*.wav)"},
        {"Wave File|*.wav", "Wave File (*.wav)"},
        {"Sound (*.wav;*.aif)|*.wav;*.aif|All Files|*.*", "Sound (*.wav *.aif);;All Files (*.*)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CmdDlg::qtFilter(QString::fromUtf8(c.classic)), QString::fromUtf8(c.qt)) << c.classic;
    }
}

TEST(CmdDlg, ShowSaveAddsTheDefaultExtensionOnlyToANameWithoutOne) {
    const struct {
        const char* typed;
        const char* full;
        const char* title;
    } cases[] = {
        {"/music/take", "/music/take.wav", "take.wav"},
        {"/music/take.wav", "/music/take.wav", "take.wav"},
        {"/music/take.WAV", "/music/take.WAV", "take.WAV"},
        {"/music/my song.v2", "/music/my song.v2", "my song.v2"},
        {"/mus.ic/my take", "/mus.ic/my take.wav", "my take.wav"},
        {"/music/take.", "/music/take.wav", "take.wav"},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.answerSave(QString::fromUtf8(c.typed));
        CmdDlg dlg(dialogs);
        dlg.setFilter(QStringLiteral("Wave File(*.wav)|*.wav"));
        dlg.setDefaultExt(QStringLiteral("wav"));
        EXPECT_TRUE(dlg.ShowSave());
        EXPECT_EQ(dlg.FullPathFilename, QString::fromUtf8(c.full)) << c.typed;
        EXPECT_EQ(dlg.FileTitle, QString::fromUtf8(c.title)) << c.typed;
        ASSERT_EQ(dialogs.saveFilters.size(), 1);
        EXPECT_EQ(dialogs.saveFilters.front(), QStringLiteral("Wave File(*.wav)"));
        EXPECT_TRUE(dialogs.shown.empty()) << "no overwrite question";
    }
}

TEST(CmdDlg, CancelLeavesTheNameEmpty) {
    ScriptedDialogs dialogs;  // no answer: the user cancels
    CmdDlg dlg(dialogs);
    dlg.setFilter(QStringLiteral("Wave File(*.wav)|*.wav"));
    dlg.setDefaultExt(QStringLiteral("wav"));
    EXPECT_FALSE(dlg.ShowSave());
    EXPECT_TRUE(dlg.FullPathFilename.isEmpty());
    EXPECT_TRUE(dlg.FileTitle.isEmpty());
}

}  // namespace
