// SPDX-License-Identifier: GPL-3.0-or-later
// The main window when its sound server goes away, and a take kept from the
// last run, with the real synthesizer and real files.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/mainwindowfixture.h"

namespace {

// A PulseAudio server of the test's own, so that it can be killed.
class OwnSoundServer {
public:
    bool run(const char* command) {
        const QString script = qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/scripts/test-pulse.sh");
        return QProcess::execute(QStringLiteral("bash"), {script, QString::fromLatin1(command), dir.path()}) == 0;
    }
    bool start() {
        qputenv("PULSE_SERVER", ("unix:" + dir.path() + "/native").toLocal8Bit());
        return run("start");
    }
    bool stop() { return run("stop"); }
    ~OwnSoundServer() { stop(); }
    QTemporaryDir dir;
};

class SessionWindow : public MainWindowFixture {};

TEST_F(SessionWindow, ALostSoundServerSwitchesThePowerOffAndSaysSoOnce) {
    OwnSoundServer server;
    ASSERT_TRUE(server.start());
    start(/*realSynth=*/true);
    powerOn();
    ASSERT_EQ(window->chkStatus->text(), QStringLiteral("ON"));

    ASSERT_TRUE(server.stop());
    for (int i = 0; i < 50 && window->state().powerOn; ++i) QTest::qWait(100);
    EXPECT_FALSE(window->state().powerOn);
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
    QTest::qWait(1000);  // more periods fail to play: still one box
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});

    // The server is back: power ON plays again.
    ASSERT_TRUE(server.start());
    powerOn();
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("ON"));
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(5000);
    EXPECT_TRUE(pactl.readAllStandardOutput().contains("Vemo Piano And Drum"));
    EXPECT_EQ(dialogs.texts().size(), 1);
}

// A take kept when the last run was ended by a signal is offered once.
TEST_F(SessionWindow, AKeptTakeIsOfferedAndSavedOrDeleted) {
    start();
    const QByteArray take = QByteArray("RIFF") + QByteArray(4000, '\x11');
    const struct {
        MsgResult answer;
        bool saved;
    } cases[] = {{MsgResult::Yes, true}, {MsgResult::No, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? "Yes" : "No");
        const QString kept = window->keptTakePath();
        const QString target = folders.melodyFile(QStringLiteral("mine.wav"));
        QFile::remove(target);
        {
            QFile f(kept);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(take);
        }
        dialogs.shown.clear();
        dialogs.answer(c.answer);
        dialogs.answerSave(target);
        const QString recorded = QFileInfo(kept).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        window->offerKeptTake();
        // What is offered, then the question.
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("A take recorded until %1 was kept from an earlier run.\n"
                                                              "Save Current Recorded Music")
                                                   .arg(recorded)});
        EXPECT_FALSE(QFile::exists(kept));
        QFile saved(target);
        EXPECT_EQ(saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray(), c.saved ? take : QByteArray());
        dialogs.savePaths.clear();
        window->offerKeptTake();  // nothing kept any more: nothing asked
        EXPECT_EQ(dialogs.texts().size(), 1);
    }
}

}  // namespace
