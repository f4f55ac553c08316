// SPDX-License-Identifier: GPL-3.0-or-later
// The main window when its sound server goes away and comes back, or stays
// away, and a take kept from the last run, with the real synthesizer, a real
// server stopped and started, and real files.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "../wave/wavefiles.h"
#include "app/windows/waverecorder.h"
#include "core/session.h"
#include "support/audiocheck.h"
#include "support/mainwindowfixture.h"

namespace {

// A PulseAudio server of the test's own, so that it can be stopped and
// started again while the other tests' server stays up.
class OwnSoundServer {
public:
    static QString script() {
        return qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/scripts/test-pulse.sh");
    }
    bool run(const char* command) {
        return QProcess::execute(QStringLiteral("bash"), {script(), QString::fromLatin1(command), dir.path()}) == 0;
    }
    bool start() {
        qputenv("PULSE_SERVER", ("unix:" + dir.path() + "/native").toLocal8Bit());
        return run("start");
    }
    bool stop() { return run("stop"); }
    // Starts it again without waiting for the script, which goes on setting
    // the server up for a second or so after it answers.
    bool startInBackground() {
        starter_.start(QStringLiteral("bash"), {script(), QStringLiteral("start"), dir.path()});
        return starter_.waitForStarted(5000);
    }
    // True once its socket takes a connection: the moment a client can reach it.
    bool answers() const {
        const QByteArray path = QFile::encodeName(dir.path() + QStringLiteral("/native"));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (static_cast<size_t>(path.size()) >= sizeof addr.sun_path) return false;
        std::memcpy(addr.sun_path, path.constData(), static_cast<size_t>(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }
    bool startFinished() { return starter_.waitForFinished(30000) && starter_.exitCode() == 0; }
    ~OwnSoundServer() {
        if (starter_.state() != QProcess::NotRunning) starter_.waitForFinished(30000);
        stop();
    }
    QTemporaryDir dir;

private:
    QProcess starter_;
};

// Keys Q and T at the default octave and tone: middle C and the G above it.
constexpr double kMiddleC = 261.63;
constexpr double kG4 = 392.0;
constexpr int kFlute = 73;  // a held note sounds as long as it is held, at its pitch

class SessionWindow : public MainWindowFixture {
protected:
    // The built-in synthesizer, its sound output waiting `awayLimitMs` for a
    // server that went away.
    void startWaiting(int awayLimitMs) {
        startWith([awayLimitMs](const MidiOutChoice& c) {
            std::unique_ptr<MidiOutPort> p = makeMidiOutPort(c);
            if (auto* synth = dynamic_cast<FluidSynthPort*>(p.get())) synth->setAwayLimitMs(awayLimitMs);
            return p;
        });
    }
    // Power ON with the flute, as chosen in the instrument chooser, and no reverb.
    void powerOnWithTheFlute() {
        powerOn();
        window->chkReverb->setChecked(false);
        window->session().chooseInstrument(kFlute);
        window->session().pickInstrument(kFlute);
    }
    FluidSynthPort& synth() { return dynamic_cast<FluidSynthPort&>(window->session().port()); }
    // Something plays: the sink's monitor hears it.
    static bool heard() {
        MonitorCapture capture;
        if (!capture.start()) return false;
        QTest::qWait(300);
        return rms(capture.stop()) > kAudibleRms;
    }
    // Waits (generously) until the sound output has seen the server go.
    bool waitUntilAway() {
        for (int i = 0; i < 500 && !synth().outputAway(); ++i) QTest::qWait(10);
        return synth().outputAway();
    }
};

// The server restarts under the program (a sound server's update, a desktop
// reloading its sound): no box, the power stays ON, the note held as it went
// is not heard again, and a key pressed a second after the server is back
// plays.
TEST_F(SessionWindow, ASoundServerThatComesBackPlaysAgainWithoutABox) {
    OwnSoundServer server;
    ASSERT_TRUE(server.start());
    start(/*realSynth=*/true);
    powerOnWithTheFlute();
    QTest::keyPress(window.get(), Qt::Key_Q);  // held through it all
    MonitorCapture before;
    ASSERT_TRUE(before.start());
    QTest::qWait(400);
    const std::vector<float> held = before.stop();
    ASSERT_GT(rms(held), kAudibleRms) << "the held key plays";
    ASSERT_NEAR(dominantFrequency(held), kMiddleC, kMiddleC * 0.03);

    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(waitUntilAway());
    // A key played while the server is away is simply not heard; the window
    // shows nothing of it.
    QTest::keyClick(window.get(), Qt::Key_W);
    QTest::qWait(1000);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(window->state().powerOn);
    ASSERT_TRUE(server.startInBackground());
    QElapsedTimer sinceBack;
    for (int i = 0; i < 1000 && !server.answers(); ++i) QTest::qWait(10);
    ASSERT_TRUE(server.answers()) << "the server did not start again";
    sinceBack.start();
    while (sinceBack.elapsed() < 1000) QTest::qWait(5);
    QTest::keyPress(window.get(), Qt::Key_T);
    ASSERT_TRUE(server.startFinished());

    MonitorCapture after;
    ASSERT_TRUE(after.start());
    QTest::qWait(400);
    const std::vector<float> heard = after.stop();
    QTest::keyRelease(window.get(), Qt::Key_T);
    QTest::keyRelease(window.get(), Qt::Key_Q);
    EXPECT_GT(rms(heard), kAudibleRms) << "the key pressed a second after the server came back plays nothing";
    EXPECT_NEAR(dominantFrequency(heard), kG4, kG4 * 0.03);
    EXPECT_LT(strengthAt(heard, kMiddleC), 0.05 * strengthAt(held, kMiddleC))
        << "the note held as the server went drones on";
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(window->state().powerOn);
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("ON"));
}

// A server that stays away longer than the output waits for it: the power
// goes OFF and the box says so once (the wait shortened from its ten seconds).
TEST_F(SessionWindow, ASoundServerAwayLongerThanTheWaitSwitchesThePowerOffAndSaysSoOnce) {
    constexpr int kWaitMs = 1000;
    OwnSoundServer server;
    ASSERT_TRUE(server.start());
    startWaiting(kWaitMs);
    powerOn();
    ASSERT_EQ(window->chkStatus->text(), QStringLiteral("ON"));

    ASSERT_TRUE(server.stop());
    QElapsedTimer sinceGone;
    sinceGone.start();
    for (int i = 0; i < 1000 && window->state().powerOn; ++i) QTest::qWait(10);
    EXPECT_FALSE(window->state().powerOn);
    EXPECT_GE(sinceGone.elapsed(), kWaitMs) << "the power went OFF before the wait was over";
    EXPECT_EQ(window->chkStatus->text(), QStringLiteral("OFF"));
    QTest::qWait(1000);  // the output tries no more: still one box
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

// A wave take of what the synthesizer plays, while the server goes away: it
// ends with what it has and says so; the power stays ON, and once the server
// is back the next take records again.
TEST_F(SessionWindow, AWaveTakeEndsWithWhatItHasWhenTheSoundServerGoes) {
    OwnSoundServer server;
    ASSERT_TRUE(server.start());
    start(/*realSynth=*/true);
    powerOnWithTheFlute();
    QTest::keyPress(window.get(), Qt::Key_Q);
    ASSERT_TRUE(heard()) << "the held key plays";
    WaveTake& take = window->session().wave();
    QElapsedTimer sinceRecord;
    sinceRecord.start();
    QTest::mouseClick(window->waveRecorder->cmdWave[2], Qt::LeftButton);
    ASSERT_TRUE(take.isRecording()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    QTest::qWait(800);
    const qint64 beforeStop = sinceRecord.elapsed();
    ASSERT_TRUE(server.stop());
    const qint64 stopped = sinceRecord.elapsed();
    for (int i = 0; i < 1000 && dialogs.shown.empty(); ++i) QTest::qWait(10);
    QTest::keyRelease(window.get(), Qt::Key_Q);

    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Sound was lost from the take")});
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR!"));
    EXPECT_FALSE(take.isRecording());
    EXPECT_EQ(take.buttons(), (WaveButtons{true, false, true, true})) << "play, record and save";
    EXPECT_TRUE(take.isUnsaved());
    EXPECT_TRUE(window->state().powerOn);
    const WaveFile file = readWave(take.tempWavePath());
    ASSERT_TRUE(file.ok);
    const std::vector<float> mono = monoMix(file);
    const double seconds = static_cast<double>(mono.size()) / MonitorCapture::kRate;
    EXPECT_GT(seconds, beforeStop / 1000.0 - 0.3) << "what came before the server went is kept";
    EXPECT_LT(seconds, stopped / 1000.0 + 0.5) << "nothing is added after it went";
    EXPECT_NEAR(dominantFrequency(tail(mono, 0.2)), kMiddleC, kMiddleC * 0.03);

    // The server is back: the next take records what the keys play.
    ASSERT_TRUE(server.start());
    for (int i = 0; i < 500 && synth().outputAway(); ++i) QTest::qWait(10);
    ASSERT_FALSE(synth().outputAway()) << "the output did not come back";
    QTest::keyPress(window.get(), Qt::Key_T);
    ASSERT_TRUE(heard()) << "the key plays again";
    dialogs.answer(MsgResult::Yes);  // "New Record?": the old take goes
    QTest::mouseClick(window->waveRecorder->cmdWave[2], Qt::LeftButton);
    ASSERT_TRUE(take.isRecording()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    QTest::qWait(500);
    QTest::mouseClick(window->waveRecorder->cmdWave[1], Qt::LeftButton);
    QTest::keyRelease(window.get(), Qt::Key_T);
    EXPECT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    const WaveFile again = readWave(take.tempWavePath());
    ASSERT_TRUE(again.ok);
    EXPECT_NEAR(dominantFrequency(tail(monoMix(again), 0.2)), kG4, kG4 * 0.03);
    EXPECT_TRUE(window->state().powerOn);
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
