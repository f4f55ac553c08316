// SPDX-License-Identifier: GPL-3.0-or-later
// The wave device's command strings, on SDL's dummy driver (silence in, nowhere out).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "wave/waverecproc.h"
#include "wavefiles.h"

namespace {

// proc is declared after folders and dialogs, so both exist when it is built with them.
class WaveRecProcTest : public ::testing::Test {
protected:
    TestFolders folders;
    ScriptedDialogs dialogs;
    WaveRecProc proc{dialogs, folders.tempFolder()};

    // Sends "status <alias> <item>" (the item defaults to length), expects code 0, and returns the
    // answer text.
    QString status(const QString& alias, const QString& item = QStringLiteral("length")) {
        QString answer;
        EXPECT_EQ(proc.sendString(QStringLiteral("status ") + alias + QLatin1Char(' ') + item, &answer), 0u);
        return answer;
    }
};

TEST_F(WaveRecProcTest, RecordingInBytesSavesAWaveFileOfThatLength) {
    ASSERT_EQ(proc.mciCommand(QStringLiteral("open new type waveaudio alias mysound")), 0u);
    // Sets the time format to bytes, so the length status below is a byte count.
    ASSERT_EQ(proc.mciCommand(
                  QStringLiteral("set mysound time format bytes bitspersample 16 channels 2 samplespersec 44100")),
              0u);
    ASSERT_EQ(proc.mciCommand(QStringLiteral("record mysound")), 0u);
    EXPECT_EQ(status(QStringLiteral("mysound"), QStringLiteral("mode")), QStringLiteral("recording"));
    // Records for 400 ms of silence on the dummy driver.
    QTest::qWait(400);
    ASSERT_EQ(proc.mciCommand(QStringLiteral("stop mysound")), 0u);
    const qint64 bytes = status(QStringLiteral("mysound")).toLongLong();
    EXPECT_GT(bytes, 0);
    // One 16-bit stereo frame is 4 bytes, so the length can never hold a partial frame.
    EXPECT_EQ(bytes % 4, 0);
    EXPECT_EQ(status(QStringLiteral("mysound"), QStringLiteral("mode")), QStringLiteral("stopped"));

    // The file name contains blanks, so save must take the rest of the command as the path.
    const QString path = folders.file(QStringLiteral("a take with blanks.wav"));
    ASSERT_EQ(proc.mciCommand(QStringLiteral("save mysound ") + path), 0u);
    ASSERT_EQ(proc.mciCommand(QStringLiteral("close mysound")), 0u);

    const WaveHeader h = readWaveHeader(path);
    expectCanonicalPcmHeader(h);
    // The saved header's data size equals the byte length reported before saving.
    EXPECT_EQ(h.dataSize, static_cast<uint32_t>(bytes));
    EXPECT_TRUE(dialogs.shown.empty());
    // The scratch file of the recording is gone with the device.
    EXPECT_EQ(QDir(folders.tempFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 0);
}

TEST_F(WaveRecProcTest, FileOpenedWithBlanksInItsPathAnswersItsLengthInMilliseconds) {
    // The folder name itself contains " alias x", so the parser must not take it for the alias
    // keyword; the real alias comes last.
    const QString path = folders.file(QStringLiteral("my tunes alias x/tone 1.wav"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Writes 1.5 s of a 440 Hz tone.
    ASSERT_TRUE(writeToneWave(path, 440.0, 1.5));
    ASSERT_EQ(proc.mciCommand(QStringLiteral("open ") + path + QStringLiteral(" alias mysound")), 0u);
    // No time format was set, so the length is in milliseconds: 1.5 s gives 1500.
    EXPECT_EQ(status(QStringLiteral("mysound")), QStringLiteral("1500"));
    ASSERT_EQ(proc.mciCommand(QStringLiteral("play mysound")), 0u);
    EXPECT_EQ(status(QStringLiteral("mysound"), QStringLiteral("mode")), QStringLiteral("playing"));
    ASSERT_EQ(proc.mciCommand(QStringLiteral("stop mysound")), 0u);
    EXPECT_EQ(status(QStringLiteral("mysound"), QStringLiteral("mode")), QStringLiteral("stopped"));
    ASSERT_EQ(proc.mciCommand(QStringLiteral("close mysound")), 0u);
    // Quoted, with the device type named.
    ASSERT_EQ(proc.mciCommand(QStringLiteral("open \"") + path + QStringLiteral("\" type waveaudio alias Other")), 0u);
    // The alias was opened as "Other" and is queried as "other", so aliases match regardless of
    // case.
    EXPECT_EQ(status(QStringLiteral("other")), QStringLiteral("1500"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WaveRecProcTest, FailedCommandsShowWhatWentWrong) {
    // A file whose content is not sound, used to trigger the cannot-read error.
    const QString textFile = folders.file(QStringLiteral("notes.txt"));
    {
        QFile f(textFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a sound");
    }
    // A plain file used below as if it were a folder, so a save inside it fails with "Not a
    // directory".
    const QString aFile = folders.file(QStringLiteral("plain file"));
    QFile(textFile).copy(aFile);
    ASSERT_EQ(proc.mciCommand(QStringLiteral("open new type waveaudio alias mysound")), 0u);
    // Clears the boxes from setup so each case counts only its own.
    dialogs.shown.clear();

    const struct {
        QString command;
        uint32_t code;
        std::string text;
    } cases[] = {
        {QStringLiteral("record nothing"), WaveNotOpen, "Device is not open"},
        {QStringLiteral("fly mysound"), WaveUnknownCommand, "Unknown command"},
        {QStringLiteral(""), WaveUnknownCommand, "Unknown command"},
        {QStringLiteral("open new type waveaudio alias MYSOUND"), WaveAliasInUse, "Device is already open"},
        {QStringLiteral("open /no/such/folder/x.wav alias b"), WaveFileNotFound, "File not found"},
        {QStringLiteral("open ") + textFile + QStringLiteral(" alias b"), WaveCannotReadFile, "Cannot read wave file"},
        {QStringLiteral("set mysound bitspersample 8"), WaveBadFormat, "Unsupported wave format"},
        {QStringLiteral("set mysound channels"), WaveBadParameter, "Bad command parameter"},
        {QStringLiteral("set mysound time format fortnights"), WaveBadParameter, "Bad command parameter"},
        {QStringLiteral("status mysound colour"), WaveBadParameter, "Bad command parameter"},
        {QStringLiteral("play mysound"), WaveNotPlayer, "Not a playback device"},
        {QStringLiteral("save mysound "), WaveNoFileName, "No file name given"},
        // The file and why on the next line.
        {QStringLiteral("save mysound ") + aFile + QStringLiteral("/x.wav"), WaveCannotWriteFile,
         "Cannot write file\n" + aFile.toStdString() + "/x.wav: cannot create a file in " + aFile.toStdString() +
             ": Not a directory"},
        {QStringLiteral("save mysound /no/such/folder/x.wav"), WaveCannotWriteFile,
         "Cannot write file\n/no/such/folder/x.wav: cannot create a file in /no/such/folder: No such file or "
         "directory"},
    };
    // Each bad command returns its code and shows exactly one "ERROR!" box, with an information
    // icon and an OK button.
    for (const auto& c : cases) {
        dialogs.shown.clear();
        EXPECT_EQ(proc.mciCommand(c.command), c.code) << c.command.toStdString();
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.command.toStdString();
        EXPECT_EQ(dialogs.shown[0].text.toStdString(), c.text) << c.command.toStdString();
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR!"));
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
        EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::Ok);
    }
    // The failed save into a missing folder created nothing.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/no/such/folder/x.wav")));
    // The failures left the device usable.
    EXPECT_EQ(proc.mciCommand(QStringLiteral("record mysound")), 0u);
    EXPECT_EQ(proc.mciCommand(QStringLiteral("stop mysound")), 0u);
    EXPECT_EQ(proc.mciCommand(QStringLiteral("close mysound")), 0u);
    // After the first close the alias is gone, so a second close reports the device as not open.
    EXPECT_EQ(proc.mciCommand(QStringLiteral("close mysound")), WaveNotOpen);
}

TEST_F(WaveRecProcTest, NoSoundServerMeansNoRecordingDevice) {
    // Only PulseAudio is allowed, and its server is not there.
    ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    ::setenv("PULSE_SERVER", "unix:/nonexistent/vemo-no-server", 1);
    // Opening a recording device fails with its own code when the only allowed audio driver has no
    // server.
    EXPECT_EQ(proc.mciCommand(QStringLiteral("open new type waveaudio alias mysound")), WaveNoRecordingDevice);
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("No recording device")});
    // A failed open registers no device under the alias, so a later status reports it as not open.
    EXPECT_EQ(proc.device(QStringLiteral("mysound")), nullptr);
    EXPECT_EQ(proc.sendString(QStringLiteral("status mysound length")), WaveNotOpen);
}

}  // namespace
