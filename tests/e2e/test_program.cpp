// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program as a user meets it: the real executable in a real X
// server, keys and clicks through XTEST, its sound on the test's PulseAudio
// server and its files on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/toolkit/toolkit.h"
#include "recorder/melodyfile.h"
#include "support/audiocheck.h"
#include "xsession.h"

namespace {

class Program : public XSession {
protected:
    // What xprop says of the window's property.
    QString windowProperty(const QString& name) {
        return run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name});
    }
};

// A melody recorded from the keyboard shows what the program sent: a key held
// while the X server repeats it is one note-on.
TEST_F(Program, AHeldKeyIsRecordedAsOneNote) {
    startProgram();
    clickAt(90 + 300, 5160 + 150 + 180);  // the power switch
    xdotool({QStringLiteral("key"), QStringLiteral("F4")});  // record on track 1
    QTest::qWait(300);
    xdotool({QStringLiteral("keydown"), QStringLiteral("q")});
    QTest::qWait(800);  // long enough for the X server to repeat the key
    xdotool({QStringLiteral("keyup"), QStringLiteral("q")});
    QTest::qWait(200);
    xdotool({QStringLiteral("key"), QStringLiteral("F4")});  // stop: "Mel 1" of track 1 is stored
    QTest::qWait(300);
    const auto melody = MyRec::readMelodyFile(melodyFile(QStringLiteral("AutoRec0")));
    ASSERT_TRUE(melody.has_value()) << "the melody file was not written";
    int noteOns = 0;
    for (int i = 0; i < melody->eventCount(); ++i) {
        const uint32_t e = static_cast<uint32_t>(melody->events[i]);
        if ((e & 0xFF) == 0x92 && ((e >> 8) & 0xFF) == 60) ++noteOns;
    }
    EXPECT_EQ(noteOns, 1);
    clickAt(4920 + 1400, 6600 + 300);  // EXIT PROGRAM
}

TEST_F(Program, StartsPlaysFromTheKeyboardAndExitsKeepingItsSettings) {
    startProgram();
    EXPECT_TRUE(QFile::exists(settingsFile())) << "written at start-up";
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{QStringLiteral("vemo-piano")})
        << "nothing beside the program";

    clickAt(90 + 300, 5160 + 150 + 180);  // the power switch
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    // "Q" held for 0.7 s: the X server repeats it, and the note is played once.
    xdotool({QStringLiteral("keydown"), QStringLiteral("q")});
    QTest::qWait(700);
    xdotool({QStringLiteral("keyup"), QStringLiteral("q")});
    const auto sound = capture.stop();
    EXPECT_GT(rms(sound), kAudibleRms) << "the power switch or the key did not reach the program";
    EXPECT_NEAR(dominantFrequency(tail(sound, 0.15), 100, 1200), 261.6, 8.0);

    clickAt(4920 + 1400, 6600 + 300);  // EXIT PROGRAM
    // (the event loop of the waits above may already have seen it finish)
    if (program.state() != QProcess::NotRunning) {
        ASSERT_TRUE(program.waitForFinished(5000)) << "the program did not end";
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QFile cfg(settingsFile());
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    const QByteArray text = cfg.readAll();
    EXPECT_TRUE(text.contains("Instrument=Acoustic Grand Piano")) << text.toStdString();
}

// The desktop shows the program's own icon on its window and task bar entry,
// and finds its desktop entry from the window.
TEST_F(Program, TheWindowCarriesTheProgramsIcon) {
    startProgram();
    const QString icon = windowProperty(QStringLiteral("_NET_WM_ICON"));
    EXPECT_TRUE(icon.startsWith(QStringLiteral("_NET_WM_ICON(CARDINAL)"))) << icon.toStdString();
    // The drawing at every size up to 128 pixels (Qt hands the X server none larger).
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        EXPECT_TRUE(icon.contains(QStringLiteral("Icon (%1 x %1)").arg(size))) << size;
    }
    const QString wmClass = windowProperty(QStringLiteral("WM_CLASS"));
    EXPECT_TRUE(wmClass.contains(QStringLiteral("\"vemo-piano\""))) << wmClass.toStdString();
    clickAt(4920 + 1400, 6600 + 300);  // EXIT PROGRAM
}

}  // namespace
