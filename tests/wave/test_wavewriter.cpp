// SPDX-License-Identifier: GPL-3.0-or-later
// A WAVE file written as a whole or not at all: what the user finds on disk
// after a complete write, an abandoned one and one that failed.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "support/fullfilesystem.h"
#include "wave/wavefiles.h"
#include "wave/wavewriter.h"

namespace {

// A stereo tone, different on each channel, as interleaved 16-bit frames.
std::vector<int16_t> toneFrames(int frames) {
    // Interleaved left and right samples, 2 × frames values in all.
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // Left is a 440 Hz tone at amplitude 12000, right a 660 Hz tone at −9000, so swapped or
        // shifted channels fail the comparison.
        out[2 * size_t(i)] = static_cast<int16_t>(std::lrint(12000 * std::sin(2 * M_PI * 440.0 * i / 44100)));
        out[2 * size_t(i) + 1] =
            static_cast<int16_t>(std::lrint(-9000 * std::sin(2 * M_PI * 660.0 * i / 44100)));
    }
    return out;
}

// Returns an empty array when the file cannot be opened, so a missing file never equals kOldFile.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists hidden and system entries too, so a scratch file with a dot-prefixed name would still show
// up.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Written at the target first; if these bytes change, the writer has touched the old file.
const QByteArray kOldFile = QByteArrayLiteral("RIFF an earlier take the user keeps");

TEST(WaveFileWriter, WrittenFramesAreReadBackInACanonicalFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.wav"));
    const std::vector<int16_t> frames = toneFrames(10000);
    WaveFileWriter writer(path);
    QString error;
    ASSERT_TRUE(writer.open(&error)) << error.toStdString();
    // In two pieces, as a render hands them over.
    ASSERT_TRUE(writer.write(frames.data(), 6000));
    // The offset counts int16 values, two per frame, so the second piece starts at value 12000.
    ASSERT_TRUE(writer.write(frames.data() + 2 * 6000, 4000));
    // The writer works on another file until commit, so the target path does not exist yet.
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing is in place before the commit";
    ASSERT_TRUE(writer.commit(&error)) << error.toStdString();
    EXPECT_EQ(writer.frames(), 10000);

    const WaveFile w = readWave(path);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(w.samples, frames);
    const WaveHeader h = readWaveHeader(path);
    expectCanonicalPcmHeader(h);
    // 10000 frames × 4 bytes gives 40000 data bytes.
    EXPECT_EQ(h.dataSize, 10000u * 4u);
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("take.wav")}) << "no scratch file is left";
}

TEST(WaveFileWriter, AnExistingFileIsReplacedOnlyByACompleteOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    struct Case {
        const char* name;
        bool commit;
    };
    // Both cases use the same path, and the old file is rewritten at the start of each.
    for (const Case c : {Case{"abandoned", false}, Case{"committed", true}}) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(kOldFile);
            f.close();
            // Gives the old file unusual permissions, so the committed case can check that they
            // carry over.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        }
        const std::vector<int16_t> frames = toneFrames(4410);
        {
            WaveFileWriter writer(path);
            ASSERT_TRUE(writer.open());
            ASSERT_TRUE(writer.write(frames.data(), 4410));
            EXPECT_EQ(contents(path), kOldFile)
                << c.name << ": the old file stays while the new one is written";
            if (c.commit) {
                ASSERT_TRUE(writer.commit()) << c.name;
            }
        }
        if (c.commit) {
            const WaveFile w = readWave(path);
            ASSERT_TRUE(w.ok) << c.name;
            EXPECT_EQ(w.samples, frames) << c.name;
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            // The replacement keeps the old file's permissions (0640), not the default ones for a
            // new file.
            EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
        } else {
            EXPECT_EQ(contents(path), kOldFile) << c.name;
        }
        EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("song.wav")}) << c.name;
    }
}

TEST(WaveFileWriter, AnAbandonedNewFileLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.wav"));
    {
        WaveFileWriter writer(path);
        ASSERT_TRUE(writer.open());
        const std::vector<int16_t> frames = toneFrames(1000);
        ASSERT_TRUE(writer.write(frames.data(), 1000));
    }
    // A writer that never commits leaves the folder empty, scratch file included.
    EXPECT_TRUE(namesIn(dir.path()).isEmpty()) << namesIn(dir.path()).join(u' ').toStdString();
}

TEST(WaveFileWriter, ANewFileTakesTheUmask) {
    QTemporaryDir dir;
    // Expects 0644 for mask 022 and 0600 for mask 077.
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        // The mask goes into the name in octal, giving mask22.wav and mask77.wav.
        const QString path = dir.filePath(QStringLiteral("mask%1.wav").arg(mask, 0, 8));
        // umask applies to the whole process, so it is restored before any ASSERT can end the
        // test.
        const mode_t old = ::umask(mask);
        WaveFileWriter writer(path);
        const bool ok = writer.open() && writer.commit();
        ::umask(old);
        ASSERT_TRUE(ok);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << "umask " << std::oct << mask;
    }
}

TEST(WaveFileWriter, AFolderThatDoesNotExistIsAClearError) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/take.wav"));
    WaveFileWriter writer(path);
    QString error;
    EXPECT_FALSE(writer.open(&error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    // The error holds the path followed by a reason, so it is more than the path with a few
    // characters added.
    EXPECT_GT(error.size(), path.size() + 4) << "the reason follows the name: " << error.toStdString();
    EXPECT_EQ(writer.errorText(), error);
    const std::vector<int16_t> frames = toneFrames(10);
    // After a failed open, both write and commit fail too.
    EXPECT_FALSE(writer.write(frames.data(), 10));
    EXPECT_FALSE(writer.commit());
    // The writer does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// A folder no one may write in, root included: a read-only mount.
TEST(WaveFileWriter, AReadOnlyFolderIsAClearErrorAndKeepsItsFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a read-only folder needs root";
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(folder);
    const QByteArray folderName = QFile::encodeName(folder);
    // Mounts a 64k tmpfs over the folder, so the folder can later be made read-only even for root.
    if (::mount("tmpfs", folderName.constData(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "mount failed";
    const QString path = folder + QStringLiteral("/song.wav");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOldFile);
    }
    // Makes the mount read-only after the old file has been written into it.
    ASSERT_EQ(::mount(nullptr, folderName.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    WaveFileWriter writer(path);
    QString error;
    const bool opened = writer.open(&error);
    // Reads the file and the listing before unmounting, because the tmpfs contents disappear with
    // the mount.
    const QByteArray after = contents(path);
    const QStringList names = namesIn(folder);
    ::umount2(folderName.constData(), MNT_DETACH);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("read-only"), Qt::CaseInsensitive) ||
                error.contains(QLatin1String("not writable")))
        << error.toStdString();
    // The path appears exactly once in the error message.
    EXPECT_EQ(error.count(path), 1) << error.toStdString();
    EXPECT_EQ(after, kOldFile);
    EXPECT_EQ(names, QStringList{QStringLiteral("song.wav")});
}

TEST(WaveFileWriter, AFullDiskFailsTheCommitAndKeepsTheOldFile) {
    QTemporaryDir dir;
    // A 256k filesystem that is then filled up, so the new file cannot be stored.
    FullFilesystem disk(dir.filePath(QStringLiteral("small")), "size=256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString path = disk.folder() + QStringLiteral("/song.wav");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOldFile);
    }
    ASSERT_TRUE(disk.fill());
    WaveFileWriter writer(path);
    QString error;
    bool ok = writer.open(&error);
    // Two seconds of sound cannot fit: a write or the commit says so.
    const std::vector<int16_t> frames = toneFrames(44100);
    // Two seconds is 2 × 44100 frames × 4 bytes = 352800 bytes. The loop stops at the first write
    // that fails.
    for (int i = 0; ok && i < 2; ++i) ok = writer.write(frames.data(), 44100);
    if (ok) ok = writer.commit(&error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(writer.errorText().isEmpty());
    EXPECT_TRUE(writer.errorText().contains(path)) << writer.errorText().toStdString();
    // A failed writer keeps failing, so a second commit cannot succeed.
    EXPECT_FALSE(writer.commit());
    EXPECT_EQ(contents(path), kOldFile);
    // Neither a scratch file nor a partial file is left on the full disk.
    EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("song.wav")});
}

}  // namespace
