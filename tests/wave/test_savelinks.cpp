// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a wave take onto a symbolic link the user picked in the Save dialog:
// a link to the user's own file keeps being a link, and the file it points
// to is replaced whole by the take (a new file renamed over it); a link to a
// file another user owns is refused with "Cannot write file" and that file
// keeps its owner and its bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

#include "wavefiles.h"
#include "wavepanel.h"

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody
const QByteArray kOldBytes = "an older recording";

struct FileId {
    bool ok = false;
    ino_t inode = 0;
    uid_t uid = 0;
};

FileId idOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, st.st_ino, st.st_uid};
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Case {
    const char* name;
    bool othersFile;  // the link's file belongs to another user
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"to the user's own file", false},
    {"to a file another user owns", true},
};

class WaveSaveLinks : public WavePanelFixture, public ::testing::WithParamInterface<Case> {
protected:
    void recordAndStop() {
        click(2);
        QTest::qWait(200);
        for (int i = 0; i < 40 && take->statusText().startsWith(QStringLiteral("Recorded : 0 ")); ++i) QTest::qWait(50);
        click(1);
    }
};

TEST_P(WaveSaveLinks, SaveOntoALink) {
    const Case& c = GetParam();
    if (c.othersFile && ::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    QTemporaryDir music;  // elsewhere: the dialog may lead anywhere
    ASSERT_TRUE(music.isValid());
    const QString end = music.filePath(QStringLiteral("real.wav"));
    {
        QFile f(end);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOldBytes);
    }
    if (c.othersFile) {
        ASSERT_EQ(::chown(QFile::encodeName(end).constData(), kOtherUser, kOtherUser), 0);
    }
    const QString link = folders.file(QStringLiteral("take.wav"));
    ASSERT_TRUE(QFile::link(end, link));
    const FileId before = idOf(end);
    ASSERT_TRUE(before.ok);

    take->setEnabled(true);
    recordAndStop();
    ASSERT_TRUE(take->isUnsaved());
    dialogs.answerSave(link);
    dialogs.answer(MsgResult::Yes);  // "take.wav already exists. Do you want to replace it?"
    click(3);

    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced by a file";
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), end);
    const FileId after = idOf(end);
    ASSERT_TRUE(after.ok);
    EXPECT_EQ(filesIn(music.path()), QStringList{QStringLiteral("real.wav")}) << "a temporary file was left";
    if (c.othersFile) {
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_TRUE(dialogs.shown.back().text.startsWith(QStringLiteral("Cannot write file\n") + link + QStringLiteral(": ")))
            << dialogs.shown.back().text.toStdString();
        EXPECT_TRUE(take->isUnsaved());
        EXPECT_EQ(bytesOf(end), kOldBytes);
        EXPECT_EQ(after.uid, kOtherUser);
        EXPECT_EQ(after.inode, before.inode);
    } else {
        EXPECT_FALSE(take->isUnsaved());
        const WaveFile w = readWave(end);
        EXPECT_TRUE(w.ok && w.channels == 2 && w.rate == 44100 && !w.samples.empty());
        EXPECT_EQ(QFileInfo(end).size(), QFileInfo(take->tempWavePath()).size());
        // Replaced whole: a new file stands under the old name.
        EXPECT_NE(after.inode, before.inode);
        EXPECT_EQ(after.uid, ::geteuid());
    }
}

INSTANTIATE_TEST_SUITE_P(Links, WaveSaveLinks, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

}  // namespace
