// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a wave take over an earlier recording on a full disk: the user is
// told "Cannot write file", the earlier recording keeps every byte, nothing is
// left beside it and the take stays unsaved, to be saved elsewhere.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "support/fullfilesystem.h"
#include "wavepanel.h"

namespace {

class WaveSaveFullDisk : public WavePanelFixture {};

TEST_F(WaveSaveFullDisk, AnEarlierRecordingSurvivesAFailedSave) {
    FullFilesystem disk(folders.file(QStringLiteral("full")));
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString earlier = disk.folder() + QStringLiteral("/song.wav");
    const QByteArray earlierBytes(16044, 'w');
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(earlierBytes), earlierBytes.size());
    }
    ASSERT_TRUE(disk.fill());

    take->setEnabled(true);
    // A take of a few kilobytes: it fits in a writer's buffer, so only the
    // final flush meets the full disk.
    click(2);
    QTest::qWait(40);
    click(1);
    ASSERT_TRUE(take->isUnsaved());
    ASSERT_LT(QFileInfo(take->tempWavePath()).size(), 16 * 1024);
    dialogs.answerSave(earlier);
    dialogs.answer(MsgResult::Yes);  // "song.wav already exists. Do you want to replace it?"
    click(3);

    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text.toStdString(),
              "Cannot write file\n" + earlier.toStdString() + ": cannot write: No space left on device");
    EXPECT_TRUE(take->isUnsaved());
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), earlierBytes) << "the earlier recording was changed";
    EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("song.wav")}) << "a partial file was left";
}

}  // namespace
