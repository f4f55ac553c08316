// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog wrapper over the dialogs seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/toolkit/qtdialogs.h"
#include "support/scripteddialogs.h"
#include "wave/cmddlg.h"

namespace {

// A home folder of the test's own for as long as it lives.
class TemporaryHome {
public:
    // The earlier values are saved before HOME and XDG_CONFIG_HOME are pointed into dir_. The
    // tests then expect the Music folder and ~/.config/user-dirs.dirs to be looked up inside this
    // folder.
    TemporaryHome() : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/.config")).toUtf8());
    }
    // The variables are put back in the destructor body, which runs before dir_ and its folder are
    // destroyed.
    ~TemporaryHome() {
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    // With no name this is the folder itself; path("take.wav") gives <home>/take.wav.
    QString path(const QString& name = QString()) const { return name.isEmpty() ? dir_.path() : dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

// An ASSERT failure here ends only this helper, not the calling test. Most tests only need the
// file to exist; the replace test reads the content back.
void touch(const QString& path, const QByteArray& content = "RIFF") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// This is the setup the wave tests share: a classic filter of "description|pattern" and the
// default extension "wav".
CmdDlg waveDialog(Dialogs& dialogs) {
    CmdDlg dlg(dialogs);
    dlg.setFilter(QStringLiteral("Wave File(*.wav)|*.wav"));
    dlg.setDefaultExt(QStringLiteral("wav"));
    return dlg;
}

// A description that already shows its pattern is kept as it is. A bare description gets "
// (pattern)" added. Semicolons between patterns become spaces, and pairs are joined with ";;".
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

// These cases expect only a dot in the file name itself to count as an extension, in any letter
// case. "/mus.ic/my take" still gets ".wav". A name that ends in a lone dot gets the extension
// added after the dot: "/music/take." becomes "/music/take.wav". FileTitle is the name without its
// folder.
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
        // None of the typed paths exists, so no replace question may appear.
        EXPECT_TRUE(dialogs.shown.empty()) << "no question: the file does not exist";
    }
}

TEST(CmdDlg, CancelLeavesTheNameEmpty) {
    // With no save answer scripted, ScriptedDialogs returns an empty path, which ShowSave must
    // treat as a cancel.
    ScriptedDialogs dialogs;  // no answer: the user cancels
    CmdDlg dlg(dialogs);
    dlg.setFilter(QStringLiteral("Wave File(*.wav)|*.wav"));
    dlg.setDefaultExt(QStringLiteral("wav"));
    EXPECT_FALSE(dlg.ShowSave());
    EXPECT_TRUE(dlg.FullPathFilename.isEmpty());
    EXPECT_TRUE(dlg.FileTitle.isEmpty());
}

TEST(CmdDlg, StartsInTheMusicFolderWithTheDateAndTimeAsTheName) {
    struct Case {
        const char* what;
        const char* makeFolder;  // made in the home folder before the dialog opens
        const char* userDirs;    // the line of ~/.config/user-dirs.dirs, if any
        const char* expectedFolder;
    };
    // An empty expectedFolder makes filePath below give the home folder itself. The last case
    // expects a user-dirs entry for a missing folder to fall back to home, not to the usual Music
    // folder.
    const Case cases[] = {
        {"no Music folder: home", nullptr, nullptr, ""},
        {"the usual Music folder", "Music", nullptr, "Music"},
        {"the folder user-dirs names", "Songs", "XDG_MUSIC_DIR=\"$HOME/Songs\"\n", "Songs"},
        {"user-dirs names a missing folder: home", nullptr, "XDG_MUSIC_DIR=\"$HOME/Gone\"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryHome home;
        if (c.makeFolder) {
            ASSERT_TRUE(QDir(home.path()).mkdir(QString::fromLatin1(c.makeFolder)));
        }
        if (c.userDirs) {
            ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config")));
            touch(home.path(QStringLiteral(".config/user-dirs.dirs")), c.userDirs);
        }
        ScriptedDialogs dialogs;
        CmdDlg dlg = waveDialog(dialogs);
        // The minute can change while ShowSave runs, so a name built from the time before or the
        // time after is accepted.
        const QDateTime before = QDateTime::currentDateTime();
        EXPECT_FALSE(dlg.ShowSave());
        const QDateTime after = QDateTime::currentDateTime();
        ASSERT_EQ(dialogs.saveSuggestions.size(), 1);
        const QString folder = QDir(home.path()).filePath(QString::fromLatin1(c.expectedFolder));
        QStringList names;
        for (const QDateTime& t : {before, after}) {
            names << QDir(folder).filePath(t.toString(QStringLiteral("'Vemo 'yyyy-MM-dd HH-mm'.wav'")));
        }
        EXPECT_TRUE(names.contains(dialogs.saveSuggestions[0])) << dialogs.saveSuggestions[0].toStdString();
    }
}

// This test uses the real QtDialogs and needs a QApplication.
TEST(CmdDlg, TheRealDialogOpensInTheMusicFolderOnTheSuggestedName) {
    TemporaryHome home;
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Music")));
    QtDialogs dialogs;
    CmdDlg dlg = waveDialog(dialogs);
    const QString before = dlg.suggestedPath(QDateTime::currentDateTime());
    QString folder, selected;
    QTimer poll;
    // The modal file dialog blocks inside ShowSave. A timer that polls every 20 ms finds it as the
    // active modal widget, records its folder and first selected file, then rejects it so that
    // ShowSave can return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fd) return;
        folder = fd->directory().absolutePath();
        selected = fd->selectedFiles().value(0);
        fd->reject();
    });
    poll.start(20);
    EXPECT_FALSE(dlg.ShowSave()) << "rejected: nothing chosen";
    const QString after = dlg.suggestedPath(QDateTime::currentDateTime());
    EXPECT_EQ(folder, home.path(QStringLiteral("Music")));
    EXPECT_TRUE(selected == before || selected == after) << selected.toStdString();
}

// The name keeps only the minute, so 14:05:59 gives "14-05". Each existing file moves the
// suggestion on to the next number, starting at " (2)".
TEST(CmdDlg, SuggestedNameSkipsFilesThatExist) {
    TemporaryHome home;
    ScriptedDialogs dialogs;
    const CmdDlg dlg = waveDialog(dialogs);
    const QDateTime t(QDate(2026, 12, 13), QTime(14, 5, 59));
    EXPECT_EQ(dlg.suggestedPath(t), home.path(QStringLiteral("Vemo 2026-12-13 14-05.wav")));
    touch(home.path(QStringLiteral("Vemo 2026-12-13 14-05.wav")));
    EXPECT_EQ(dlg.suggestedPath(t), home.path(QStringLiteral("Vemo 2026-12-13 14-05 (2).wav")));
    touch(home.path(QStringLiteral("Vemo 2026-12-13 14-05 (2).wav")));
    EXPECT_EQ(dlg.suggestedPath(t), home.path(QStringLiteral("Vemo 2026-12-13 14-05 (3).wav")));
}

// Each block uses fresh dialogs and a fresh CmdDlg, so only the scripted queues decide how the
// block goes.
TEST(CmdDlg, AsksBeforeReplacingAFileThatExists) {
    TemporaryHome home;
    const QString take = home.path(QStringLiteral("take.wav"));
    touch(take, "the old take");
    const QString question = QStringLiteral("take.wav already exists.\nDo you want to replace it?");

    // No: the dialog opens again on that name, and the user picks another.
    {
        ScriptedDialogs dialogs;
        // After the default extension is added this names the existing take.wav, so the replace
        // question is still expected.
        dialogs.answerSave(home.path(QStringLiteral("take")));  // the extension comes with the default
        dialogs.answer(MsgResult::No);
        dialogs.answerSave(home.path(QStringLiteral("new take.wav")));
        CmdDlg dlg = waveDialog(dialogs);
        EXPECT_TRUE(dlg.ShowSave());
        EXPECT_EQ(dlg.FullPathFilename, home.path(QStringLiteral("new take.wav")));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, question);
        EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::YesNo);
        // The reopened dialog is expected to suggest the name that was just refused.
        ASSERT_EQ(dialogs.saveSuggestions.size(), 2);
        EXPECT_EQ(dialogs.saveSuggestions[1], take);
    }
    // No, then cancel: nothing is chosen.
    {
        ScriptedDialogs dialogs;
        // Only one save answer is scripted, so after No the reopened dialog cancels and ShowSave
        // returns false.
        dialogs.answerSave(take);
        dialogs.answer(MsgResult::No);
        CmdDlg dlg = waveDialog(dialogs);
        EXPECT_FALSE(dlg.ShowSave());
        EXPECT_TRUE(dlg.FullPathFilename.isEmpty());
    }
    // Yes: the name is taken; the dialog itself leaves the file alone.
    {
        ScriptedDialogs dialogs;
        dialogs.answerSave(take);
        dialogs.answer(MsgResult::Yes);
        CmdDlg dlg = waveDialog(dialogs);
        EXPECT_TRUE(dlg.ShowSave());
        EXPECT_EQ(dlg.FullPathFilename, take);
        EXPECT_EQ(dialogs.texts(), QStringList{question});
        // The old content must remain: Yes only picks the name, and writing the file is left to
        // whoever uses FullPathFilename.
        QFile f(take);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("the old take"));
    }
}

}  // namespace
