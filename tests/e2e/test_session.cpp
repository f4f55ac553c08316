// SPDX-License-Identifier: GPL-3.0-or-later
// How a session ends and starts as the desktop sees it: the real program in a
// real X server, ended by the system's signals, started twice, its files on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <unistd.h>
#include <cstdlib>

#include "app/toolkit/toolkit.h"
#include "recorder/melodyfile.h"
#include "wave/wavefiles.h"
#include "xsession.h"

namespace {

const QString kTitle = QStringLiteral("Vemo Piano And Drum  Ver. 1.0");

class Session : public XSession {
protected:
    void TearDown() override {
        for (QProcess* p : {&second, &openbox}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
        XSession::TearDown();
    }

    QByteArray settingsText() const {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList windowsNamed(const QString& name, bool visibleOnly = false) {
        QStringList args{QStringLiteral("search")};
        if (visibleOnly) args << QStringLiteral("--onlyvisible");
        args << QStringLiteral("--name") << QStringLiteral("^") + name + QStringLiteral("$");
        return xdotool(args).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void key(const QString& name) {
        xdotool({QStringLiteral("key"), name});
        QTest::qWait(250);
    }
    void powerOn() { clickAt(90 + 300, 5160 + 150 + 180); }

    static bool finishes(QProcess& p, int ms) {
        return p.state() == QProcess::NotRunning || p.waitForFinished(ms);
    }

    QProcess openbox, second;
};

// The desktop logging out (SIGHUP), `kill` (SIGTERM) and Ctrl+C in a terminal
// (SIGINT) while a melody and a wave take record: the program ends normally,
// keeping the melody, the settings of this run and the take.
TEST_F(Session, ASignalEndsTheProgramKeepingWhatWasRecorded) {
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : {settingsFile(), melodyFile(QStringLiteral("AutoRec0")),
                                 melodyFile(QStringLiteral("Unsaved Take.wav"))}) {
            QFile::remove(f);
        }
        startProgram();
        powerOn();
        key(QStringLiteral("shift"));  // one octave up: kept only when the settings are saved at the end
        key(QStringLiteral("F4"));     // record on track 1
        QTest::qWait(500);
        xdotool({QStringLiteral("keydown"), QStringLiteral("q")});
        QTest::qWait(300);
        xdotool({QStringLiteral("keyup"), QStringLiteral("q")});
        key(QStringLiteral("F9"));  // record a wave take
        QTest::qWait(1500);
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
        ASSERT_TRUE(finishes(program, 15000)) << "the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());

        EXPECT_TRUE(settingsText().contains("Oktave=1")) << settingsText().toStdString();
        const auto melody = MyRec::readMelodyFile(melodyFile(QStringLiteral("AutoRec0")));
        ASSERT_TRUE(melody.has_value()) << "the melody take was not stored; stderr: " << err.toStdString();
        int noteEvents = 0;  // the key's note-on and note-off (a note-on of velocity 0)
        QStringList events;
        for (int i = 0; i < melody->eventCount(); ++i) {
            const uint32_t e = static_cast<uint32_t>(melody->events[i]);
            events << QString::number(e, 16);
            if ((e & 0xF0) == 0x90 && ((e >> 8) & 0xFF) == 72) ++noteEvents;  // "Q" one octave up
        }
        EXPECT_GE(noteEvents, 1) << events.join(QLatin1Char(' ')).toStdString() << "; stderr: " << err.toStdString();
        // A take of more than a second of 44.1 kHz 16-bit stereo after its header.
        const QFileInfo take(melodyFile(QStringLiteral("Unsaved Take.wav")));
        EXPECT_TRUE(take.isFile()) << err.toStdString();
        EXPECT_GT(take.size(), 44 + 44100 * 4) << err.toStdString();
        QFile wav(take.filePath());
        ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
        EXPECT_TRUE(wav.read(4) == "RIFF");
    }
}

// A second signal while the first is still being handled is not waited for.
TEST_F(Session, ASecondSignalEndsItAtOnce) {
    startProgram();
    // Stopped, the program cannot read the first signal; both arrive when it goes on.
    const pid_t pid = static_cast<pid_t>(program.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    QTest::qWait(100);
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(finishes(program, 10000));
    // Ended by the second signal itself, not by the shutdown the first began.
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
}

// A signal in the first moments, while the program still connects to the X
// server (here one that is stopped, so the moment lasts): it ends as a signal
// later would, through the shutdown that saves the settings.
TEST_F(Session, ASignalWhileTheProgramStartsEndsItAsLaterAndSavesTheSettings) {
    QFile::remove(settingsFile());
    const pid_t server = static_cast<pid_t>(xvfb.processId());
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    start(program, exe);
    const pid_t pid = static_cast<pid_t>(program.processId());
    // Waits until the program takes SIGTERM itself (SigCgt in its status).
    const auto catchesTerm = [pid] {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:")) return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        return false;
    };
    const bool caught = waitFor(catchesTerm, 3000);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    QTest::qWait(200);
    ASSERT_EQ(::kill(server, SIGCONT), 0);
    ASSERT_TRUE(finishes(program, 15000)) << "the program did not end";
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(caught) << "SIGTERM kept its default while the program connected to the display";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(QFileInfo(settingsFile()).isFile()) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("signal 15: saving and ending"))) << err.toStdString();
}

// The next start offers a take kept that way; No throws it away.
TEST_F(Session, TheNextStartOffersTheKeptTake) {
    QDir().mkpath(folder.filePath(QStringLiteral("data/vemo-piano")));
    const QString kept = melodyFile(QStringLiteral("Unsaved Take.wav"));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("RIFF") + QByteArray(40 + 4000, '\0'));
    }
    start(program, exe);
    const QString box =
        xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"), QStringLiteral("^Info$")})
            .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(box.isEmpty()) << "no question at start-up";
    EXPECT_TRUE(QFile::exists(kept)) << "kept until answered";
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
    key(QStringLiteral("alt+n"));
    for (int i = 0; i < 50 && QFile::exists(kept); ++i) QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(kept)) << "No deletes the kept take";
    EXPECT_TRUE(windowsNamed(QStringLiteral("Info"), true).isEmpty()) << "asked once";

    // The next start asks nothing.
    program.kill();
    program.waitForFinished(3000);
    startProgram();
    QTest::qWait(500);
    EXPECT_TRUE(windowsNamed(QStringLiteral("Info"), true).isEmpty());
}

// Killed while a wave take records (as a crash or a power cut would end it):
// the next start finds the take, whole up to a second before the kill, and
// offers it before anything else.
TEST_F(Session, AWaveTakeCutOffByAKillIsOfferedAtTheNextStart) {
    startProgram();
    powerOn();
    // The take being recorded, in the program's private folder.
    const auto takesLeft = [] {
        QStringList left;
        for (const QString& folder : {QStringLiteral("/tmp/vemo-piano-%1").arg(::getuid()),
                                      qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/vemo-piano")})
            for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("take-*")}, QDir::Files))
                left << f.filePath();
        return left;
    };
    for (const QString& f : takesLeft()) QFile::remove(f);
    ASSERT_TRUE(waitFor([&] {
        key(QStringLiteral("F9"));  // record a wave take, once the power is ON
        return !takesLeft().isEmpty();
    }, 10000)) << "no take is being recorded";
    QElapsedTimer recording;
    recording.start();
    xdotool({QStringLiteral("keydown"), QStringLiteral("q")});
    QTest::qWait(1500);
    xdotool({QStringLiteral("keyup"), QStringLiteral("q")});
    QTest::qWait(1000);
    const double recordedSeconds = recording.elapsed() / 1000.0;
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
    ASSERT_TRUE(finishes(program, 5000));
    const QString firstRun = QString::fromLocal8Bit(program.readAllStandardError());

    const QString kept = melodyFile(QStringLiteral("Unsaved Take.wav"));
    start(program, exe);
    const QString box =
        xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"), QStringLiteral("^Info$")})
            .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(box.isEmpty()) << "no question at start-up; the first run said: " << firstRun.toStdString();
    const WaveFile take = readWave(kept);
    ASSERT_TRUE(take.ok) << "the kept take is no whole WAVE file";
    const double seconds = static_cast<double>(take.samples.size()) / take.channels / take.rate;
    EXPECT_GE(seconds, recordedSeconds - 1.0 - 0.3) << "recorded " << recordedSeconds << " s";
    EXPECT_LE(seconds, recordedSeconds + 0.5);
    // The key's note is in it: something well above silence.
    int16_t loudest = 0;
    for (int16_t v : take.samples) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(v)));
    EXPECT_GT(loudest, 1000);
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
    key(QStringLiteral("alt+n"));
    for (int i = 0; i < 50 && QFile::exists(kept); ++i) QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(kept)) << "No deletes the kept take";
}

// A second start with the same settings brings the first forward and ends,
// so that it cannot overwrite the first's settings at exit; a portable copy,
// with settings of its own, runs beside it.
TEST_F(Session, ASecondStartHandsOverToTheFirst) {
    openbox.setProcessEnvironment(environment());
    openbox.setProgram(QStringLiteral("openbox"));
    openbox.setArguments({QStringLiteral("--sm-disable")});
    openbox.start();
    ASSERT_TRUE(openbox.waitForStarted(5000)) << "openbox is missing";
    ASSERT_TRUE(waitFor([&] {
        return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QStringLiteral("window id"));
    }, 10000)) << "openbox did not take the screen";
    startProgram();
    // Asked again until openbox has taken the new window in hand.
    ASSERT_TRUE(waitFor([&] {
        xdotool({QStringLiteral("windowminimize"), window});
        return windowsNamed(kTitle, true).isEmpty();
    }, 10000)) << "not minimized";

    start(second, exe);
    ASSERT_TRUE(finishes(second, 10000)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains(QStringLiteral("already running")));
    for (int i = 0; i < 30 && windowsNamed(kTitle, true).isEmpty(); ++i) QTest::qWait(100);
    EXPECT_EQ(windowsNamed(kTitle, true), QStringList{window}) << "the first window is shown again";
    EXPECT_EQ(windowsNamed(kTitle).size(), 1);
    EXPECT_TRUE(waitFor([&] { return xdotool({QStringLiteral("getactivewindow")}) == window; }))
        << "and is the active window";

    const QString portable = copyProgramTo(QStringLiteral("portable"));
    start(second, portable, {QStringLiteral("--portable")});
    EXPECT_FALSE(second.waitForFinished(3000)) << QString::fromLocal8Bit(second.readAllStandardError()).toStdString();
    EXPECT_EQ(windowsNamed(kTitle).size(), 2);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("portable/Vemo.cfg"))));
}

}  // namespace
