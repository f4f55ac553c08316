// SPDX-License-Identifier: GPL-3.0-or-later
// How a session ends and starts as the desktop sees it: the real program in a
// real X server, ended by the system's signals, started twice, its files on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <vector>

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

    // An xdotool command that did reach the X server. On this shared machine
    // a connection to the test's server now and then fails for a moment; the
    // command is tried again then.
    bool xdo(const QStringList& args) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            QProcess p;
            p.setProcessEnvironment(environment());
            p.start(QStringLiteral("xdotool"), args);
            if (p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Starts the program and waits for its main window, starting it again if
    // it could not reach the X server. The windows of a program just killed
    // may still be going away, which can cut a search short: the new window
    // is looked for until it is there.
    bool startUntilShown() {
        for (int attempt = 0; attempt < 6; ++attempt) {
            // The test's X server now and then refuses a connection for a
            // moment after a client was killed: a start that could not reach
            // it is tried again a little later.
            if (attempt > 0) QTest::qWait(500);
            start(program, exe);
            window.clear();
            waitFor(
                [&] {
                    window = windowsNamed(kTitle, true).value(0);
                    return !window.isEmpty() || program.state() == QProcess::NotRunning;
                },
                20000);
            if (!window.isEmpty()) return true;
            if (program.state() != QProcess::NotRunning) return false;
        }
        return false;
    }

    // Answers the box with a key and tells whether it closed. With no window
    // manager the box takes the keyboard itself a moment after it shows: it is
    // waited for until shown, given the keyboard, and the key is pressed again
    // if the first press went elsewhere.
    bool answerBox(const QString& box, const QString& keyName) {
        const auto shown = [&] { return windowsNamed(QStringLiteral("Info"), true).contains(box); };
        if (!waitFor(shown, 10000)) return false;
        for (int attempt = 0; attempt < 4; ++attempt) {
            xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
            xdo({QStringLiteral("key"), keyName});
            if (waitFor([&] { return !shown(); }, 3000)) return true;
        }
        return false;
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

// The program killed outright (SIGKILL: a crash, an out-of-memory kill)
// while a track records from real key presses, at moments picked at random:
// the next start stores the take in the slot that was selected, as a valid
// melody holding every key struck more than a second before the kill, and
// its box and its line name the slot. Each start serves the next moment.
TEST_F(Session, AKilledRecordingIsStoredAtTheNextStart) {
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    const QString keys[] = {QStringLiteral("q"), QStringLiteral("w"), QStringLiteral("e"), QStringLiteral("r")};
    const QString journal = melodyFile(QStringLiteral("AutoRec.journal"));
    constexpr int kMoments = 30;
    ASSERT_TRUE(startUntilShown());
    for (int moment = 0; moment < kMoments; ++moment) {
        const int track = 1 + moment % 2;
        const int slot = (moment / 2) % 5;
        const int killAfterMs = random.bounded(150, 2500);
        SCOPED_TRACE(testing::Message() << "moment " << moment << ": track " << track << ", Mel " << slot + 1
                                        << ", killed " << killAfterMs << " ms into the take");
        ASSERT_TRUE(xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                         QString::number(toolkit::px(90 + 300)), QString::number(toolkit::px(5160 + 150 + 180)),
                         QStringLiteral("click"), QStringLiteral("1")}));  // the power switch
        for (int i = 0; i < slot; ++i) {
            ASSERT_TRUE(xdo({QStringLiteral("key"), track == 1 ? QStringLiteral("F2") : QStringLiteral("F5")}));
        }
        ASSERT_TRUE(xdo({QStringLiteral("key"), track == 1 ? QStringLiteral("F4") : QStringLiteral("F7")}));  // record
        ASSERT_TRUE(waitFor([&] { return QFile::exists(journal); }, 10000)) << "the recording did not start";

        // Keys struck one after another until the kill; each is counted from
        // the moment the X server has it.
        QElapsedTimer take;
        take.start();
        std::vector<qint64> struck;
        for (int k = 0; take.elapsed() < killAfterMs; ++k) {
            if (xdo({QStringLiteral("key"), keys[k % 4]})) struck.push_back(take.elapsed());
            QTest::qWait(random.bounded(20, 120));
        }
        const qint64 killedAt = take.elapsed();
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
        ASSERT_TRUE(finishes(program, 10000));
        ASSERT_EQ(program.exitStatus(), QProcess::CrashExit);
        ASSERT_TRUE(QFile::exists(journal)) << "the journal stays after a kill";
        const auto olderThanASecond = std::count_if(struck.begin(), struck.end(),
                                                    [&](qint64 at) { return at < killedAt - 1000; });

        ASSERT_TRUE(startUntilShown()) << "the main window did not appear; "
                                       << program.readAllStandardError().toStdString();
        QString box;
        ASSERT_TRUE(waitFor(
            [&] {
                box = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Info$")})
                          .section(QLatin1Char('\n'), 0, 0);
                return !box.isEmpty();
            },
            10000))
            << "no box at the next start";
        // The start-up's line was written before the window showed; it is here once the pipe is read.
        const QString slotName = QStringLiteral("track %1, Mel %2").arg(track).arg(slot + 1);
        QString err;
        EXPECT_TRUE(waitFor([&] {
            err += QString::fromLocal8Bit(program.readAllStandardError());
            return err.contains(slotName);
        })) << err.toStdString();
        EXPECT_FALSE(QFile::exists(journal));
        const QString file = melodyFile(QStringLiteral("AutoRec%1%2").arg(track == 1 ? QString() : QStringLiteral("2")).arg(slot));
        QString why;
        const auto melody = MyRec::readMelodyFile(file, &why);
        ASSERT_TRUE(melody.has_value()) << file.toStdString() << ": " << why.toStdString() << "; " << err.toStdString();
        const uint32_t channel = track == 1 ? 2 : 4;
        ASSERT_GE(melody->eventCount(), 1);
        EXPECT_EQ(static_cast<uint32_t>(melody->events[0]) & 0xFF, 0xC0 + channel) << "the take's program change";
        int noteOns = 0;
        for (int i = 0; i < melody->eventCount(); ++i) {
            const uint32_t e = static_cast<uint32_t>(melody->events[static_cast<size_t>(i)]);
            if (i > 0) {
                EXPECT_GE(e >> 16, static_cast<uint32_t>(melody->events[static_cast<size_t>(i - 1)]) >> 16)
                    << "ticks in the order they were recorded";
            }
            noteOns += (e & 0xFF) == 0x90 + channel;
        }
        EXPECT_GE(noteOns, olderThanASecond) << struck.size() << " keys struck";

        ASSERT_TRUE(answerBox(box, QStringLiteral("Return"))) << "the box did not close";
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
    const pid_t server = static_cast<pid_t>(xvfb.processId());
    // Waits until the program takes SIGTERM itself (SigCgt in its status).
    const auto catchesTerm = [this] {
        QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:")) return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        return false;
    };
    // The test's X server, stopped and resumed, now and then refuses the
    // next connection for a moment (Qt's own then fails): tried again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QFile::remove(settingsFile());
        ASSERT_EQ(::kill(server, SIGSTOP), 0);
        start(program, exe);
        const bool caught = waitFor(catchesTerm, 3000);
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        QTest::qWait(200);
        ASSERT_EQ(::kill(server, SIGCONT), 0);
        ASSERT_TRUE(finishes(program, 15000)) << "the program did not end";
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        if (err.contains(QStringLiteral("could not connect to display"))) continue;
        EXPECT_TRUE(caught) << "SIGTERM kept its default while the program connected to the display";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
        EXPECT_TRUE(QFileInfo(settingsFile()).isFile()) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("signal 15: saving and ending"))) << err.toStdString();
        return;
    }
    // Not the program's doing: the X server it was given would not take it.
    GTEST_SKIP() << "the test's X server refused every start after it was resumed";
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
        xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("^Info$")})
            .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(box.isEmpty()) << "no question at start-up";
    EXPECT_TRUE(QFile::exists(kept)) << "kept until answered";
    ASSERT_TRUE(answerBox(box, QStringLiteral("alt+n"))) << "the question was not answered";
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
        xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("^Info$")})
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
    ASSERT_TRUE(answerBox(box, QStringLiteral("alt+n"))) << "the question was not answered";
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
