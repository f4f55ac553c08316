// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesizer's output buffer on a machine that cannot keep up: the whole
// playing process is stopped (SIGSTOP) while a note sounds, so that the
// sound server finds its stream empty, as it does when a busy machine keeps
// the output's thread from a core.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <thread>

namespace {

struct Player {
    QProcess proc;

    bool start(const QStringList& args) {
        proc.start(QStringLiteral(VEMO_PORTPLAYER), args);
        if (!proc.waitForStarted(5000)) return false;
        return QTest::qWaitFor([&] { return proc.canReadLine() || proc.state() != QProcess::Running; }, 15000) &&
               proc.readLine().trimmed() == "playing";
    }
    // The whole process stops for `ms`: its output runs dry.
    void stall(int ms) {
        ::kill(static_cast<pid_t>(proc.processId()), SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(static_cast<pid_t>(proc.processId()), SIGCONT);
        QTest::qWait(400);  // it catches up and hears of the underrun
    }
    // "buffer PERIODS PERIOD_SIZE underruns N"
    QString report() {
        proc.write("report\n");
        if (!QTest::qWaitFor([&] { return proc.canReadLine(); }, 5000)) return {};
        return QString::fromUtf8(proc.readLine()).trimmed();
    }
    QString stop() {
        proc.write("quit\n");
        proc.closeWriteChannel();
        proc.waitForFinished(5000);
        return QString::fromUtf8(proc.readAllStandardError());
    }
};

int underruns(const QString& report) { return report.section(QLatin1Char(' '), 4, 4).toInt(); }

// The buffer of a report, as "PERIODS PERIOD_SIZE".
QString bufferOf(const QString& report) { return report.section(QLatin1Char(' '), 1, 2); }

TEST(SynthBuffer, UnderrunsGrowTheDefaultBufferAStepAtATimeUpToTheSafeOne) {
    // The steps, smallest first. A busy machine may add an underrun of its
    // own: each stall takes the buffer one step up at least.
    const QStringList steps = {"3 128", "3 256", "3 512", "4 512"};
    Player player;
    ASSERT_TRUE(player.start({})) << player.stop().toStdString();
    QTest::qWait(500);
    QString now = player.report();
    int step = steps.indexOf(bufferOf(now));
    ASSERT_GE(step, 0) << now.toStdString();
    for (int stall = 0; stall < 5; ++stall) {
        const int before = underruns(now);
        player.stall(300);
        now = player.report();
        const int reached = steps.indexOf(bufferOf(now));
        EXPECT_GE(reached, std::min(step + 1, int(steps.size()) - 1)) << now.toStdString();
        EXPECT_GT(underruns(now), before) << "the stall was not heard as an underrun: " << now.toStdString();
        step = reached;
    }
    EXPECT_EQ(bufferOf(now), QStringLiteral("4 512")) << "it never grows beyond four periods of 512 frames";
    const QString errors = player.stop();
    const QStringList lines = errors.split(QLatin1Char('\n')).filter(QStringLiteral("its buffer is now"));
    ASSERT_EQ(lines.size(), 3) << "one line for each step: " << errors.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("vemo-piano: the sound output ran dry; its buffer is now 3 periods of 256 frames "
                                       "(17.4 ms)"));
    EXPECT_EQ(lines[2], QStringLiteral("vemo-piano: the sound output ran dry; its buffer is now 4 periods of 512 frames "
                                       "(46.4 ms)"));
}

TEST(SynthBuffer, ABufferGivenInTheSettingsStaysAsItIsAfterUnderruns) {
    Player player;
    ASSERT_TRUE(player.start({QStringLiteral("128"), QStringLiteral("3")})) << player.stop().toStdString();
    QTest::qWait(500);
    QString now = player.report();
    for (int stall = 0; stall < 2; ++stall) {
        const int before = underruns(now);
        player.stall(300);
        now = player.report();
        EXPECT_EQ(bufferOf(now), QStringLiteral("3 128")) << now.toStdString();
        EXPECT_GT(underruns(now), before) << "the stall was not heard as an underrun: " << now.toStdString();
    }
    const QString errors = player.stop();
    EXPECT_FALSE(errors.contains(QStringLiteral("its buffer is now"))) << errors.toStdString();
}

}  // namespace
