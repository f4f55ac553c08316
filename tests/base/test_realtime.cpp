// SPDX-License-Identifier: GPL-3.0-or-later
// Real-time priority for an ordinary user. The probe (realtime_probe.cpp)
// asks as the program's time-critical threads do, run as "nobody" with no
// real-time priority of its own (RLIMIT_RTPRIO 0), so that the kernel refuses
// it SCHED_FIFO. Its system bus is a private one, on which Debian's
// rtkit-daemon runs and asks a polkitd of its own, whose rules (allow or
// refuse) only that polkitd sees; the machine's own system bus is never
// used. Starting the daemons and changing users needs root.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A generous limit for anything the tests wait for.
constexpr auto kPatience = 30s;
constexpr int kPatienceMs = 30000;

const QString kRtkitDaemon = QStringLiteral("/usr/libexec/rtkit-daemon");
const QString kPolkitd = QStringLiteral("/usr/lib/polkit-1/polkitd");
const QString kRealtimeKit = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString kPolkit = QStringLiteral("org.freedesktop.PolicyKit1");
// The private rtkit-daemon's limits, other than its defaults, so that the
// probe shows it took them from the daemon.
constexpr int kMaxPriority = 15;
constexpr int kMaxRunUs = 50000;

bool waitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A thread's scheduling as `chrt -p` shows it: "SCHED_FIFO|SCHED_RESET_ON_FORK 10".
std::string scheduling(pid_t tid) {
    const int policy = sched_getscheduler(tid);
    sched_param param{};
    if (policy < 0 || sched_getparam(tid, &param) != 0) return "no thread " + std::to_string(tid);
    std::string text;
    switch (policy & ~SCHED_RESET_ON_FORK) {
        case SCHED_OTHER:
            text = "SCHED_OTHER";
            break;
        case SCHED_FIFO:
            text = "SCHED_FIFO";
            break;
        case SCHED_RR:
            text = "SCHED_RR";
            break;
        default:
            text = "policy " + std::to_string(policy & ~SCHED_RESET_ON_FORK);
    }
    if (policy & SCHED_RESET_ON_FORK) text += "|SCHED_RESET_ON_FORK";
    return text + " " + std::to_string(param.sched_priority);
}

// A process's RLIMIT_RTTIME as /proc/PID/limits shows it: "soft hard".
std::string realtimeTimeout(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.rfind("Max realtime timeout", 0) != 0) continue;
        std::istringstream words(line.substr(20));
        std::string soft, hard;
        words >> soft >> hard;
        return soft + " " + hard;
    }
    return "no limits of " + std::to_string(pid);
}

bool hasThreadNamed(pid_t pid, const std::string& name) {
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string text;
        if (std::getline(comm, text) && text == name) return true;
    }
    return false;
}

std::string readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

void writeText(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text.toUtf8());
}

enum class Bus { WithRealtimeKit, WithoutRealtimeKit, None };
enum class Polkit { Allows, Refuses };

// A private system bus and, when asked, rtkit-daemon on it with the polkitd
// it asks. The daemons run as root, as they do on a desktop.
class PrivateSystemBus {
public:
    PrivateSystemBus(Bus bus, Polkit polkit) {
        // "nobody" reaches the bus's socket through the folder.
        chmod(dir_.path().toLocal8Bit().constData(), 0755);
        address_ = QStringLiteral("unix:path=%1/bus").arg(dir_.path());
        if (bus == Bus::None) return;
        startBus();
        if (bus != Bus::WithRealtimeKit || ::testing::Test::HasFatalFailure()) return;
        startPolkit(polkit);
        if (!::testing::Test::HasFatalFailure()) startRealtimeKit();
    }
    ~PrivateSystemBus() {
        for (QProcess* p : {&rtkit_, &polkit_, &bus_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(kPatienceMs);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("test-watcher"));
    }

    QString address() const { return address_; }
    // Stops rtkit-daemon (SIGSTOP): it answers nothing until it resumes.
    void pauseRealtimeKit() { ASSERT_EQ(kill(static_cast<pid_t>(rtkit_.processId()), SIGSTOP), 0); }
    void resumeRealtimeKit() { ASSERT_EQ(kill(static_cast<pid_t>(rtkit_.processId()), SIGCONT), 0); }
    // What the daemons said, for a failure's message.
    std::string logs() const {
        return "rtkit-daemon: " + readText(dir_.filePath(QStringLiteral("rtkit.log"))) +
               "\npolkitd: " + readText(dir_.filePath(QStringLiteral("polkitd.log"))) +
               "\ndbus-daemon: " + readText(dir_.filePath(QStringLiteral("bus.log")));
    }

private:
    // A daemon that outlives a test killed half way ends with it: the bus
    // at once, the others as the bus goes.
    static void endWithTest(QProcess& daemon) {
        daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
        return env;
    }

    void startBus() {
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        writeText(
            config,
            QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)")
                .arg(address_));
        endWithTest(bus_);
        bus_.setStandardErrorFile(dir_.filePath(QStringLiteral("bus.log")));
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=%1").arg(config), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
        // It prints its address once it listens.
        ASSERT_TRUE(bus_.waitForReadyRead(kPatienceMs)) << logs();
        watcher_ = QDBusConnection::connectToBus(address_, QStringLiteral("test-watcher"));
        ASSERT_TRUE(watcher_.isConnected()) << watcher_.lastError().message().toStdString();
    }

    void startPolkit(Polkit polkit) {
        ASSERT_TRUE(QFile::exists(kPolkitd)) << "apt-get install polkitd";
        // Rules that only this polkitd sees: it runs in a mount namespace of
        // its own, with the folder of the local rules replaced by this one.
        const QString rules = dir_.filePath(QStringLiteral("rules.d"));
        ASSERT_TRUE(QDir().mkpath(rules));
        writeText(rules + QStringLiteral("/10-realtime.rules"),
                  QStringLiteral("polkit.addRule(function(action, subject) {\n"
                                 "    if (action.id.indexOf(\"org.freedesktop.RealtimeKit1.\") == 0)\n"
                                 "        return polkit.Result.%1;\n"
                                 "});\n")
                      .arg(polkit == Polkit::Allows ? QStringLiteral("YES") : QStringLiteral("NO")));
        endWithTest(polkit_);
        polkit_.setProcessEnvironment(environment());
        polkit_.setProcessChannelMode(QProcess::MergedChannels);
        polkit_.setStandardOutputFile(dir_.filePath(QStringLiteral("polkitd.log")));
        polkit_.start(QStringLiteral("unshare"),
                      {QStringLiteral("--mount"), QStringLiteral("--propagation=private"),
                       QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$1\" /etc/polkit-1/rules.d && exec \"$2\" --no-debug"),
                       QStringLiteral("sh"), rules, kPolkitd});
        ASSERT_TRUE(polkit_.waitForStarted(kPatienceMs));
        ASSERT_TRUE(waitFor([&] { return hasOwner(kPolkit) || polkit_.state() == QProcess::NotRunning; }) &&
                    hasOwner(kPolkit))
            << logs();
    }

    void startRealtimeKit() {
        ASSERT_TRUE(QFile::exists(kRtkitDaemon)) << "apt-get install rtkit";
        endWithTest(rtkit_);
        rtkit_.setProcessEnvironment(environment());
        rtkit_.setProcessChannelMode(QProcess::MergedChannels);
        rtkit_.setStandardOutputFile(dir_.filePath(QStringLiteral("rtkit.log")));
        // SCHED_FIFO, as the program asks for; no canary thread, no limit on
        // the daemon's own files (its log is one).
        rtkit_.start(kRtkitDaemon,
                     {QStringLiteral("--stderr"), QStringLiteral("--no-canary"),
                      QStringLiteral("--no-limit-resources"), QStringLiteral("--scheduling-policy=FIFO"),
                      QStringLiteral("--max-realtime-priority=%1").arg(kMaxPriority),
                      QStringLiteral("--rttime-usec-max=%1").arg(kMaxRunUs)});
        ASSERT_TRUE(rtkit_.waitForStarted(kPatienceMs));
        ASSERT_TRUE(
            waitFor([&] { return hasOwner(kRealtimeKit) || rtkit_.state() == QProcess::NotRunning; }) &&
            hasOwner(kRealtimeKit))
            << logs();
    }

    bool hasOwner(const QString& name) const {
        return watcher_.interface()->isServiceRegistered(name).value();
    }

    QTemporaryDir dir_;
    QString address_;
    QDBusConnection watcher_{QString()};
    QProcess bus_;
    QProcess polkit_;
    QProcess rtkit_;
};

enum class User {
    Nobody,  // an ordinary user without real-time priority of its own
    Root,
};

// The probe, as `user`, on `address` as its system bus.
class Probe {
public:
    Probe(User user, bool app, const QString& address) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        process_.setProcessEnvironment(env);
        QStringList command;
        if (user != User::Root)
            command << QStringLiteral("prlimit") << QStringLiteral("--rtprio=0") << QStringLiteral("setpriv")
                    << QStringLiteral("--reuid=nobody") << QStringLiteral("--regid=nogroup")
                    << QStringLiteral("--clear-groups");
        command << QStringLiteral(VEMO_REALTIME_PROBE);
        if (app) command << QStringLiteral("--app");
        const QString program = command.takeFirst();
        process_.start(program, command);
        started_ = process_.waitForStarted(kPatienceMs);
    }
    ~Probe() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(kPatienceMs);
    }

    bool started() const { return started_; }
    pid_t pid() const { return static_cast<pid_t>(process_.processId()); }
    void send(const std::string& command) { process_.write((command + "\n").c_str()); }
    // The next line it answers; empty when none comes.
    std::string answer() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(kPatienceMs)) return {};
        }
        return process_.readLine().trimmed().toStdString();
    }
    // The thread id in an answer "made TID ..." or "requested TID".
    static pid_t threadOf(const std::string& answer) {
        std::istringstream words(answer);
        std::string what;
        pid_t tid = 0;
        words >> what >> tid;
        return tid;
    }
    // Tells it to end; true when it says it does.
    bool quit() {
        send("quit");
        return answer() == "quitting";
    }
    // Waits for it to end; true when it ended by itself with 0.
    bool endedWell() {
        return process_.waitForFinished(kPatienceMs) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }
    std::string errors() { return process_.readAllStandardError().toStdString(); }

private:
    QProcess process_;
    bool started_ = false;
};

bool privateMountsWork() {
    static const bool works = [] {
        QProcess p;
        p.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation=private"),
                                            QStringLiteral("true")});
        return p.waitForFinished(kPatienceMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return works;
}

class RealtimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "starting rtkit-daemon and changing to the user nobody need root";
    }

    // The bus and the probe on it; with `paused`, rtkit-daemon answers nothing
    // until resumed.
    void start(Bus what, Polkit polkit, User user, bool app, bool paused = false) {
        // polkitd sees the test's rules through a mount namespace of its own,
        // whose mounts must not reach the machine's. Where the root folder is
        // no mount point (a chroot), none can be made private.
        if (what == Bus::WithRealtimeKit && !privateMountsWork())
            GTEST_SKIP() << "no private mount namespace here (unshare --mount --propagation=private fails), "
                            "so polkitd cannot be given the test's rules without changing the machine's";
        bus.emplace(what, polkit);
        ASSERT_FALSE(HasFatalFailure());
        if (paused) bus->pauseRealtimeKit();
        probe.emplace(user, app, bus->address());
        ASSERT_TRUE(probe->started());
    }

    // After "quit": the probe ended by itself and said `errors` on standard error.
    void expectEndedSaying(const std::string& errors) {
        EXPECT_TRUE(probe->endedWell());
        EXPECT_EQ(probe->errors(), errors) << bus->logs();
    }

    std::optional<PrivateSystemBus> bus;
    std::optional<Probe> probe;  // after the bus: it goes first
};

std::string fifo(int priority) {
    return "SCHED_FIFO|SCHED_RESET_ON_FORK " + std::to_string(priority);
}

// A table of cases: each row is named by its `name`, in the test's name and
// in a failure's message.
template <typename Row>
class RealtimeTable : public RealtimeTest, public ::testing::WithParamInterface<Row> {};

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

template <typename Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// ---------------------------------------------------------------------------
// Granted: the thread runs SCHED_FIFO, directly when the process may,
// through RealtimeKit when it may not.

struct Grant {
    const char* name;
    User user;
    bool app;             // under a QCoreApplication
    const char* command;  // what the probe does
    const char* answer;   // what makeThreadRealtime returned; "" for a request
    int priority;         // what the thread runs at then
    std::string timeout;  // the probe's RLIMIT_RTTIME afterwards
};

const std::string kDaemonTimeout = std::to_string(kMaxRunUs) + " " + std::to_string(kMaxRunUs);
const std::string kNoTimeout = "unlimited unlimited";

const Grant kGrants[] = {
    {"MakeAsOrdinaryUser", User::Nobody, false, "make 10", "RealtimeKit", 10, kDaemonTimeout},
    {"MakeUnderQCoreApplication", User::Nobody, true, "make 10", "RealtimeKit", 10, kDaemonTimeout},
    {"MakeAboveRealtimeKitsMaximum", User::Nobody, false, "make 60", "RealtimeKit", kMaxPriority,
     kDaemonTimeout},
    {"RequestAsOrdinaryUser", User::Nobody, false, "request 10 the joystick", "", 10, kDaemonTimeout},
    {"RequestAboveRealtimeKitsMaximum", User::Nobody, true, "request 60 MIDI input", "", kMaxPriority,
     kDaemonTimeout},
    {"MakeAsRoot", User::Root, false, "make 60", "Direct", 60, kNoTimeout},
};

using RealtimeGrant = RealtimeTable<Grant>;

TEST_P(RealtimeGrant, ThreadRunsFifoAndNothingIsSaid) {
    const Grant& g = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(Bus::WithRealtimeKit, Polkit::Allows, g.user, g.app));
    if (IsSkipped()) return;

    probe->send(g.command);
    const std::string answer = probe->answer();
    const pid_t tid = Probe::threadOf(answer);
    ASSERT_GT(tid, 0) << answer;
    if (*g.answer) {
        EXPECT_EQ(answer, "made " + std::to_string(tid) + " " + g.answer) << bus->logs();
        EXPECT_EQ(scheduling(tid), fifo(g.priority));
    } else {
        EXPECT_TRUE(waitFor([&] { return scheduling(tid) == fifo(g.priority); })) << scheduling(tid) << "\n"
                                                                                  << bus->logs();
    }
    EXPECT_EQ(realtimeTimeout(probe->pid()), g.timeout);

    EXPECT_TRUE(probe->quit());
    expectEndedSaying("");
}

INSTANTIATE_TEST_SUITE_P(Realtime, RealtimeGrant, ::testing::ValuesIn(kGrants), rowName<Grant>);

// ---------------------------------------------------------------------------
// Refused: the threads run on as before, and one line says so, however many
// threads ask and however often.

struct Refusal {
    const char* name;
    Bus bus;
    Polkit polkit;
    const char* line;  // all the probe writes on standard error
};

const Refusal kRefusals[] = {
    {"NoRealtimeKitOnTheBus", Bus::WithoutRealtimeKit, Polkit::Allows,
     "vemo-piano: real-time priority refused for the joystick (Operation not permitted; RealtimeKit: "
     "org.freedesktop.DBus.Error.ServiceUnknown); sound may break up on a busy machine\n"},
    {"NoSystemBus", Bus::None, Polkit::Allows,
     "vemo-piano: real-time priority refused for the joystick (Operation not permitted; RealtimeKit: "
     "org.freedesktop.DBus.Error.FileNotFound); sound may break up on a busy machine\n"},
    {"PolkitRefuses", Bus::WithRealtimeKit, Polkit::Refuses,
     "vemo-piano: real-time priority refused for the joystick (Operation not permitted; RealtimeKit: "
     "org.freedesktop.DBus.Error.AccessDenied); sound may break up on a busy machine\n"},
};

using RealtimeRefusal = RealtimeTable<Refusal>;

TEST_P(RealtimeRefusal, ThreadsStayOrdinaryAndOneLineSaysSo) {
    const Refusal& r = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(r.bus, r.polkit, User::Nobody, false));
    if (IsSkipped()) return;

    std::vector<pid_t> threads;
    for (int i = 0; i < 3; ++i) probe->send("request 10 the joystick");
    for (int i = 0; i < 3; ++i) {
        const std::string answer = probe->answer();
        threads.push_back(Probe::threadOf(answer));
        ASSERT_GT(threads.back(), 0) << answer;
    }
    // Every request is answered once the worker thread is gone.
    EXPECT_TRUE(waitFor([&] { return !hasThreadNamed(probe->pid(), "vemo-realtime"); }));
    for (int i = 0; i < 2; ++i) {
        probe->send("make 10");
        const std::string answer = probe->answer();
        threads.push_back(Probe::threadOf(answer));
        EXPECT_EQ(answer, "made " + std::to_string(threads.back()) + " Refused");
    }
    for (const pid_t tid : threads) EXPECT_EQ(scheduling(tid), "SCHED_OTHER 0") << tid;

    EXPECT_TRUE(probe->quit());
    expectEndedSaying(r.line);
}

INSTANTIATE_TEST_SUITE_P(Realtime, RealtimeRefusal, ::testing::ValuesIn(kRefusals), rowName<Refusal>);

// ---------------------------------------------------------------------------
// A time-critical thread's request never waits for D-Bus: it returns while
// RealtimeKit cannot answer, and the thread turns real-time once it does.

TEST_F(RealtimeTest, RequestReturnsWhileRealtimeKitCannotAnswer) {
    ASSERT_NO_FATAL_FAILURE(start(Bus::WithRealtimeKit, Polkit::Allows, User::Nobody, false, true));
    if (IsSkipped()) return;

    probe->send("request 10 the joystick");
    const std::string answer = probe->answer();
    const pid_t tid = Probe::threadOf(answer);
    ASSERT_GT(tid, 0) << answer;
    EXPECT_EQ(scheduling(tid), "SCHED_OTHER 0");
    EXPECT_TRUE(hasThreadNamed(probe->pid(), "vemo-realtime"));  // still waiting for the answer

    bus->resumeRealtimeKit();
    EXPECT_TRUE(waitFor([&] { return scheduling(tid) == fifo(10); })) << scheduling(tid) << "\n"
                                                                      << bus->logs();
    EXPECT_TRUE(probe->quit());
    expectEndedSaying("");
}

// ---------------------------------------------------------------------------
// The program may end while a request waits for RealtimeKit: it ends at
// once, without a crash and without a line, whether the answer comes while
// it ends or not at all.

struct Ending {
    const char* name;
    bool app;
    bool answers;  // RealtimeKit resumes once the program is ending
};

const Ending kEndings[] = {
    {"AnswerComesWhileEnding", false, true},
    {"AnswerComesWhileEndingUnderQCoreApplication", true, true},
    {"NoAnswerComes", false, false},
    {"NoAnswerComesUnderQCoreApplication", true, false},
};

using RealtimeEnding = RealtimeTable<Ending>;

TEST_P(RealtimeEnding, ProgramEndsCleanly) {
    const Ending& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(Bus::WithRealtimeKit, Polkit::Allows, User::Nobody, e.app, true));
    if (IsSkipped()) return;

    probe->send("request 10 the joystick");
    ASSERT_GT(Probe::threadOf(probe->answer()), 0);
    EXPECT_TRUE(probe->quit());
    if (e.answers) bus->resumeRealtimeKit();
    expectEndedSaying("");
}

INSTANTIATE_TEST_SUITE_P(Realtime, RealtimeEnding, ::testing::ValuesIn(kEndings), rowName<Ending>);

}  // namespace
