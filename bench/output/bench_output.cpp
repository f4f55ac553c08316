// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesizer's output buffer, measured on the real programs: this
// program's binary at a sweep of period sizes and counts, VMPK with its
// FluidSynth backend (its default buffer and the same one) and a bare
// `fluidsynth` at its defaults, all in one run and interleaved round by round.
//
// For each it measures
//  - key to sound: an XTEST key press on the program's window (Xvfb with
//    openbox) to the note's first sample in the monitor of the server's sink;
//  - idle CPU with the sound output open and nothing played (the time on a CPU
//    of every thread of the process, /proc/PID/task/TID/schedstat), the
//    sound server's meanwhile, and the process's context switches;
//  - gaps: runs of 1 ms or more of silence inside a held organ note, on the
//    machine as it is and with two busy loops per core.
//
// The monitor is recorded by this process through its own libpulse stream in
// fragments of 10 ms, on a SCHED_FIFO thread. Each sample's time is the
// earliest moment a fragment holding it came back (the lower envelope of
// "time of the read minus the samples read so far"), so a late read never
// moves a sample later. The null sink hands a sample to its monitor when it
// mixes it; the sink's own latency (printed, shared by every subject) then
// lies between that moment and the moment a sound card would play it.
//
// Runs for a few minutes to half an hour; the environment sets the lengths:
//   VEMO_BENCH_ROUNDS (3), VEMO_BENCH_CPU_S (8), VEMO_BENCH_PRESSES (6),
//   VEMO_BENCH_LOAD_S (10), VEMO_BENCH_IDLE_GAP_S (60, first round only; 0 skips),
//   VEMO_BENCH_SWEEP ("64x2 256x2 256x3 256x4 512x3 512x4"),
//   VEMO_BENCH_SAME (the periods VMPK also plays at, "512x4": this program's default).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

// Xlib last: its macros (Bool, Status) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
// Frames per read of the monitor: 10 ms, longer than the sink's latency, so
// that the recorder does not drive the sink to a shorter one.
constexpr int kFragment = 441;
constexpr float kSoundThreshold = 0.003f;  // about -50 dBFS: the note has started
constexpr float kGapThreshold = 1e-4f;     // about -80 dBFS: nothing sounds
constexpr int kGapFrames = kRate / 1000;   // 1 ms

int envInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---------------------------------------------------------------- capture

// Records the monitor of the default sink, mono float, with the time of each
// fragment's arrival.
class MonitorRecorder {
public:
    bool start() {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 1};
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = kFragment * sizeof(float);
        int error = 0;
        pa_ = pa_simple_new(nullptr, "bench_output", PA_STREAM_RECORD, "vemo_null.monitor", "monitor", &spec, nullptr,
                            &attr, &error);
        if (!pa_) {
            std::fprintf(stderr, "cannot record the monitor: %s\n", pa_strerror(error));
            return false;
        }
        running_ = true;
        thread_ = std::thread([this] { run(); });
        sched_param p{};
        p.sched_priority = 70;
        realtime_ = pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &p) == 0;
        while (frames() < 4 * kFragment) sleepMs(5);
        return true;
    }
    ~MonitorRecorder() { stop(); }
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (pa_) pa_simple_free(pa_);
        pa_ = nullptr;
    }
    bool realtime() const { return realtime_; }
    size_t frames() const { return count_.load(); }

    // Copies of what was recorded so far and the time of sample 0.
    void snapshot(std::vector<float>& samples, Clock::time_point& zero) {
        std::lock_guard<std::mutex> lock(mutex_);
        samples = samples_;
        zero = zero_;
    }
    // The index of the sample heard at `t`.
    long indexAt(Clock::time_point t) {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<long>(std::llround(secondsBetween(zero_, t) * kRate));
    }

private:
    void run() {
        std::vector<float> buf(kFragment);
        bool first = true;
        while (running_) {
            int error = 0;
            if (pa_simple_read(pa_, buf.data(), buf.size() * sizeof(float), &error) < 0) break;
            const auto now = Clock::now();
            std::lock_guard<std::mutex> lock(mutex_);
            samples_.insert(samples_.end(), buf.begin(), buf.end());
            const auto zero = now - std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(double(samples_.size()) / kRate));
            if (first || zero < zero_) zero_ = zero;
            first = false;
            count_.store(samples_.size());
        }
    }

    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<size_t> count_{0};
    bool realtime_ = false;
    std::mutex mutex_;
    std::vector<float> samples_;
    Clock::time_point zero_;
};

// ---------------------------------------------------------------- X11

// XTEST through libXtst, loaded at run time (its headers are not needed).
struct Xtest {
    using KeyFn = int (*)(Display*, unsigned, int, unsigned long);
    using ButtonFn = int (*)(Display*, unsigned, int, unsigned long);
    using MotionFn = int (*)(Display*, int, int, int, unsigned long);
    KeyFn key = nullptr;
    ButtonFn button = nullptr;
    MotionFn motion = nullptr;
    bool load() {
        void* lib = dlopen("libXtst.so.6", RTLD_NOW);
        if (!lib) return false;
        key = reinterpret_cast<KeyFn>(dlsym(lib, "XTestFakeKeyEvent"));
        button = reinterpret_cast<ButtonFn>(dlsym(lib, "XTestFakeButtonEvent"));
        motion = reinterpret_cast<MotionFn>(dlsym(lib, "XTestFakeMotionEvent"));
        return key && button && motion;
    }
};

QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 5000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// ---------------------------------------------------------------- /proc

struct ProcTimes {
    double cpuSeconds = 0;
    long switches = 0;
};

ProcTimes procTimes(qint64 pid) {
    ProcTimes t;
    for (const QString& tid : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The time on a CPU in nanoseconds (utime and stime count 10 ms ticks).
        QFile schedstat(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(tid));
        if (schedstat.open(QIODevice::ReadOnly)) t.cpuSeconds += schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
        QFile status(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(tid));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches") || line.startsWith("nonvoluntary_ctxt_switches")) {
                t.switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
            }
        }
    }
    return t;
}

// Each thread's name and scheduling: "name OTHER", "name FIFO/60".
QString threadScheduling(qint64 pid) {
    QStringList out;
    for (const QString& tid : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(tid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QString s = QString::fromLatin1(stat.readAll());
        const QString name = s.mid(s.indexOf(QLatin1Char('(')) + 1, s.lastIndexOf(QLatin1Char(')')) - s.indexOf(QLatin1Char('(')) - 1);
        const QStringList f = s.mid(s.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        const int prio = f.value(37).toInt();    // field 40, rt_priority
        const int policy = f.value(38).toInt();  // field 41
        const int nice = f.value(16).toInt();    // field 19
        const char* names[] = {"OTHER", "FIFO", "RR", "BATCH", "ISO", "IDLE"};
        QString sched = QString::fromLatin1(policy >= 0 && policy < 6 ? names[policy] : "?");
        if (policy == SCHED_FIFO || policy == SCHED_RR) sched += QStringLiteral("/%1").arg(prio);
        else if (nice != 0) sched += QStringLiteral("(nice %1)").arg(nice);
        out << name + QLatin1Char(' ') + sched;
    }
    return out.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- subjects

enum class Kind { Vemo, Vmpk, Bare };

struct Subject {
    Subject(QString n, Kind k) : name(std::move(n)), kind(k) {}
    QString name;
    Kind kind;
    int periodSize = 0;  // 0: the program's default
    int periods = 0;
    std::vector<double> cpuPercent, serverCpuPercent, wakeups, latencyMs, loadGapsPerMin, loadMaxGapMs;
    int idleGaps = -1;
    double idleGapSeconds = 0;
    QString scheduling;
    QString sinkLatency;
    int failures = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
double minOf(const std::vector<double>& v) { return v.empty() ? NAN : *std::min_element(v.begin(), v.end()); }
double maxOf(const std::vector<double>& v) { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }
QString mmm(const std::vector<double>& v, int decimals = 1) {
    if (v.empty()) return QStringLiteral("-");
    return QStringLiteral("%1 / %2 / %3")
        .arg(minOf(v), 0, 'f', decimals)
        .arg(median(v), 0, 'f', decimals)
        .arg(maxOf(v), 0, 'f', decimals);
}

class Bench {
public:
    bool setUp() {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
            std::fprintf(stderr, "bench_output needs the test sound server (scripts/bench.sh starts it)\n");
            return false;
        }
        if (!xtest_.load()) {
            std::fprintf(stderr, "libXtst.so.6 is missing\n");
            return false;
        }
        env_ = QProcessEnvironment::systemEnvironment();
        // A private X server with a window manager, as on a desktop.
        int fds[2];
        if (pipe(fds) != 0) return false;
        xvfb_.setProgram(QStringLiteral("Xvfb"));
        xvfb_.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        xvfb_.setChildProcessModifier([fd = fds[1]] { fcntl(fd, F_SETFD, 0); });
        xvfb_.start();
        ::close(fds[1]);
        char number[16] = {};
        const ssize_t got = ::read(fds[0], number, sizeof number - 1);
        ::close(fds[0]);
        if (got <= 0) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return false;
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(number).trimmed();
        env_.insert(QStringLiteral("DISPLAY"), display_);
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env_.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        wm_.setProcessEnvironment(env_);
        wm_.start(QStringLiteral("openbox"), {});
        dpy_ = XOpenDisplay(display_.toLatin1().constData());
        if (!dpy_) return false;
        XAutoRepeatOff(dpy_);  // a held key stays one press
        XSync(dpy_, False);
        sleepMs(500);
        return true;
    }

    ~Bench() {
        stopBusy();
        if (dpy_) XCloseDisplay(dpy_);
        for (QProcess* p : {&wm_, &xvfb_}) {
            p->terminate();
            p->waitForFinished(2000);
        }
    }

    // Starts the subject; false when it did not come up.
    bool launch(Subject& s, const QString& organ) {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString home = dir_->path();
        QProcessEnvironment env = env_;
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        proc_ = std::make_unique<QProcess>();
        proc_->setProcessEnvironment(env);
        proc_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        window_ = 0;
        if (s.kind == Kind::Vemo) {
            QDir().mkpath(home + QStringLiteral("/config/vemo-piano"));
            QFile cfg(home + QStringLiteral("/config/vemo-piano/Vemo.cfg"));
            cfg.open(QIODevice::WriteOnly);
            cfg.write(QStringLiteral("[SETINGAN UTAMA]\nInstrument=%1\nReverb=0\n\n[MIDI OUT]\nPort=\nSoundFont=%2\nGain=\n"
                                     "Period Size=%3\nPeriods=%4\n")
                          .arg(organ, QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
                               s.periodSize ? QString::number(s.periodSize) : QString(),
                               s.periods ? QString::number(s.periods) : QString())
                          .toUtf8());
            cfg.close();
            proc_->start(QStringLiteral(VEMO_PROGRAM), {});
            window_ = findWindow(QStringLiteral("^Vemo Piano And Drum"));
            if (!window_) return false;
            activate();
            // The power switch: 90,150 twips inside the frame at 0,5160, 615 x 375.
            int x = 0, y = 0;
            windowOrigin(x, y);
            click(x + (90 + 307) / 15, y + (5160 + 150 + 187) / 15);
        } else if (s.kind == Kind::Vmpk) {
            QDir().mkpath(home + QStringLiteral("/config/vmpk.sourceforge.net"));
            QFile cfg(home + QStringLiteral("/config/vmpk.sourceforge.net/VMPK.conf"));
            cfg.open(QIODevice::WriteOnly);
            QString text = QStringLiteral(
                "[Connections]\nInEnabled=false\nThruEnabled=false\nOmniEnabled=false\nInputDriver=\n"
                "OutputDriver=FluidSynth\nOutPort=FluidSynth\n\n[FluidSynth]\nAudioDriver=pulseaudio\n"
                "InstrumentsDefinition=/usr/share/sounds/sf2/FluidR3_GM.sf2\nSampleRate=44100\n");
            if (s.periodSize) text += QStringLiteral("PeriodSize=%1\nPeriods=%2\n").arg(s.periodSize).arg(s.periods);
            cfg.write(text.toUtf8());
            cfg.close();
            proc_->start(QStringLiteral("vmpk"), {});
            window_ = findWindow(QStringLiteral("^Virtual MIDI Piano Keyboard"));
            if (!window_) return false;
            activate();
        } else {
            proc_->setProcessChannelMode(QProcess::MergedChannels);
            proc_->setStandardOutputFile(QProcess::nullDevice());
            proc_->start(QStringLiteral("fluidsynth"), {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("pulseaudio"),
                                                        QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2")});
        }
        if (!proc_->waitForStarted(5000)) return false;
        // Up when the server shows its stream.
        const auto until = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < until) {
            if (streamOf(proc_->processId())) break;
            sleepMs(100);
        }
        if (!streamOf(proc_->processId())) return false;
        if (s.kind == Kind::Bare) command("prog 0 19");
        sleepMs(1500);  // the first notes' samples, the server's latency settling
        return true;
    }

    void quit() {
        if (!proc_) return;
        if (proc_->state() != QProcess::NotRunning) {
            proc_->terminate();
            if (!proc_->waitForFinished(3000)) {
                proc_->kill();
                proc_->waitForFinished(2000);
            }
        }
        proc_.reset();
        dir_.reset();
    }

    qint64 pid() const { return proc_ ? proc_->processId() : 0; }
    bool alive() const { return proc_ && proc_->state() == QProcess::Running; }

    // The "Latency: A usec, configured B usec" line of the null sink.
    QString sinkLatency() {
        const QString out = run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks")}, env_);
        const auto m = QRegularExpression(QStringLiteral("Latency: (\\d+) usec, configured (\\d+) usec")).match(out);
        return m.hasMatch() ? QStringLiteral("%1 ms (configured %2 ms)")
                                  .arg(m.captured(1).toDouble() / 1000.0, 0, 'f', 1)
                                  .arg(m.captured(2).toDouble() / 1000.0, 0, 'f', 1)
                            : QStringLiteral("?");
    }

    // Note on (true) or off for the subject: the key Q on its window, or a
    // command to the bare synthesizer. Returns the moment it was sent.
    Clock::time_point key(Kind kind, bool down) {
        if (kind == Kind::Bare) {
            const auto t = Clock::now();
            command(down ? "noteon 0 60 100" : "noteoff 0 60");
            return t;
        }
        const unsigned code = XKeysymToKeycode(dpy_, XK_q);
        const auto t = Clock::now();
        xtest_.key(dpy_, code, down ? True : False, CurrentTime);
        XSync(dpy_, False);
        return t;
    }

    void startBusy() {
        for (int i = 0; i < 2 * static_cast<int>(std::thread::hardware_concurrency()); ++i) {
            auto* p = new QProcess;
            p->start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            p->waitForStarted(2000);
            busy_.push_back(p);
        }
    }
    void stopBusy() {
        for (QProcess* p : busy_) {
            p->kill();
            p->waitForFinished(2000);
            delete p;
        }
        busy_.clear();
    }

    void activate() {
        run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window_)}, env_,
            3000);
        sleepMs(200);
    }

private:
    bool streamOf(qint64 pid) {
        const QString out = run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")}, env_);
        return out.contains(QStringLiteral("application.process.id = \"%1\"").arg(pid));
    }

    unsigned long findWindow(const QString& pattern) {
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until) {
            const QString out = run(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern},
                                    env_);
            const QStringList ids = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (!ids.isEmpty()) {
                sleepMs(300);
                return ids.first().toULong();
            }
            sleepMs(100);
        }
        std::fprintf(stderr, "no window %s\n", qPrintable(pattern));
        return 0;
    }

    void windowOrigin(int& x, int& y) {
        Window child;
        XTranslateCoordinates(dpy_, window_, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    }

    void click(int x, int y) {
        xtest_.motion(dpy_, -1, x, y, CurrentTime);
        xtest_.button(dpy_, 1, True, CurrentTime);
        xtest_.button(dpy_, 1, False, CurrentTime);
        XSync(dpy_, False);
    }

    void command(const char* line) {
        proc_->write(QByteArray(line) + "\n");
        proc_->waitForBytesWritten(1000);
    }

    Xtest xtest_;
    QProcessEnvironment env_;
    QProcess xvfb_, wm_;
    QString display_;
    Display* dpy_ = nullptr;
    unsigned long window_ = 0;
    std::unique_ptr<QProcess> proc_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<QProcess*> busy_;
};

// Waits until the monitor has been silent for 150 ms (at most 3 s).
void waitForSilence(MonitorRecorder& rec) {
    const auto until = Clock::now() + std::chrono::seconds(3);
    std::vector<float> s;
    Clock::time_point zero;
    while (Clock::now() < until) {
        sleepMs(100);
        rec.snapshot(s, zero);
        const size_t n = std::min<size_t>(s.size(), kRate * 150 / 1000);
        if (std::all_of(s.end() - static_cast<long>(n), s.end(), [](float v) { return std::fabs(v) < kSoundThreshold; }))
            return;
    }
}

// Milliseconds from `pressed` to the first sample above the threshold, or NaN.
double onsetAfter(MonitorRecorder& rec, Clock::time_point pressed) {
    std::vector<float> s;
    Clock::time_point zero;
    rec.snapshot(s, zero);
    const long from = std::max(0L, static_cast<long>(std::llround(secondsBetween(zero, pressed) * kRate)));
    for (long i = from; i < static_cast<long>(s.size()); ++i) {
        if (std::fabs(s[static_cast<size_t>(i)]) > kSoundThreshold) return 1000.0 * (double(i) / kRate - secondsBetween(zero, pressed));
    }
    return NAN;
}

struct Gaps {
    int count = 0;
    double longestMs = 0;
    double seconds = 0;
};

// Runs of at least 1 ms of silence inside the held note: from `from` to `to`.
Gaps countGaps(MonitorRecorder& rec, Clock::time_point from, Clock::time_point to) {
    std::vector<float> s;
    Clock::time_point zero;
    rec.snapshot(s, zero);
    const long a = std::max(0L, static_cast<long>(secondsBetween(zero, from) * kRate));
    const long b = std::min(static_cast<long>(s.size()), static_cast<long>(secondsBetween(zero, to) * kRate));
    Gaps g;
    g.seconds = double(b - a) / kRate;
    long run = 0;
    for (long i = a; i < b; ++i) {
        if (std::fabs(s[static_cast<size_t>(i)]) < kGapThreshold) {
            ++run;
        } else {
            if (run >= kGapFrames) {
                ++g.count;
                g.longestMs = std::max(g.longestMs, 1000.0 * run / kRate);
            }
            run = 0;
        }
    }
    if (run >= kGapFrames) {
        ++g.count;
        g.longestMs = std::max(g.longestMs, 1000.0 * run / kRate);
    }
    return g;
}

// Holds the organ note for `seconds` and counts the gaps in it.
Gaps heldNote(Bench& bench, MonitorRecorder& rec, Kind kind, int seconds) {
    waitForSilence(rec);
    bench.key(kind, true);
    sleepMs(400);  // past the attack
    const auto from = Clock::now();
    sleepMs(seconds * 1000);
    const auto to = Clock::now();
    bench.key(kind, false);
    sleepMs(200);
    return countGaps(rec, from, to);
}

void BM_PeriodSweep(benchmark::State& state) {
    const int rounds = envInt("VEMO_BENCH_ROUNDS", 3);
    const int cpuSeconds = envInt("VEMO_BENCH_CPU_S", 8);
    const int presses = envInt("VEMO_BENCH_PRESSES", 6);
    const int loadSeconds = envInt("VEMO_BENCH_LOAD_S", 10);
    const int idleGapSeconds = envInt("VEMO_BENCH_IDLE_GAP_S", 60);
    const QString sweep = qEnvironmentVariable("VEMO_BENCH_SWEEP", QStringLiteral("64x2 256x2 256x3 256x4 512x3 512x4"));
    const QString same = qEnvironmentVariable("VEMO_BENCH_SAME", QStringLiteral("512x4"));

    std::vector<Subject> subjects;
    auto parse = [](const QString& s, int& size, int& count) {
        size = s.section(QLatin1Char('x'), 0, 0).toInt();
        count = s.section(QLatin1Char('x'), 1, 1).toInt();
    };
    for (const QString& point : sweep.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Subject s{QStringLiteral("vemo %1").arg(point), Kind::Vemo};
        parse(point, s.periodSize, s.periods);
        subjects.push_back(s);
    }
    const bool haveVmpk = !run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v vmpk")},
                               QProcessEnvironment::systemEnvironment())
                               .isEmpty();
    if (haveVmpk) {
        subjects.push_back(Subject{QStringLiteral("VMPK default"), Kind::Vmpk});
        for (const QString& point : same.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            Subject v{QStringLiteral("VMPK %1").arg(point), Kind::Vmpk};
            parse(point, v.periodSize, v.periods);
            subjects.push_back(v);
        }
    } else {
        std::printf("VMPK is not installed (bash scripts/deps.sh peers): no comparison with it\n");
    }
    subjects.push_back(Subject{QStringLiteral("fluidsynth default"), Kind::Bare});

    Bench bench;
    if (!bench.setUp()) {
        state.SkipWithError("no X server or sound server");
        return;
    }
    MonitorRecorder rec;
    if (!rec.start()) {
        state.SkipWithError("cannot record the monitor");
        return;
    }
    std::printf("monitor recorder on a %s thread\n", rec.realtime() ? "SCHED_FIFO" : "normal (real-time refused)");
    // The sound server's own CPU while a subject idles: its pid file in the runtime folder.
    QFile pidFile(qEnvironmentVariable("PULSE_RUNTIME_PATH") + QStringLiteral("/pid"));
    const qint64 serverPid = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
    if (serverPid) std::printf("sound server: %s\n", qPrintable(threadScheduling(serverPid)));

    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (Subject& s : subjects) {
                std::printf("round %d: %s ...\n", round + 1, qPrintable(s.name));
                std::fflush(stdout);
                if (!bench.launch(s, QStringLiteral("Church Organ"))) {
                    std::printf("  did not start\n");
                    ++s.failures;
                    bench.quit();
                    continue;
                }
                const qint64 pid = bench.pid();
                if (round == 0) {
                    s.scheduling = threadScheduling(pid);
                    s.sinkLatency = bench.sinkLatency();
                }
                // Idle CPU with the output open.
                const ProcTimes a = procTimes(pid), serverA = procTimes(serverPid);
                const auto t0 = Clock::now();
                sleepMs(cpuSeconds * 1000);
                const ProcTimes b = procTimes(pid), serverB = procTimes(serverPid);
                const double elapsed = secondsBetween(t0, Clock::now());
                s.cpuPercent.push_back(100.0 * (b.cpuSeconds - a.cpuSeconds) / elapsed);
                if (serverPid) s.serverCpuPercent.push_back(100.0 * (serverB.cpuSeconds - serverA.cpuSeconds) / elapsed);
                s.wakeups.push_back(double(b.switches - a.switches) / elapsed);

                // Key to sound.
                if (s.kind != Kind::Bare) bench.activate();
                for (int i = 0; i < presses; ++i) {
                    waitForSilence(rec);
                    sleepMs(100 + 37 * i);  // not in step with the periods
                    const auto pressed = bench.key(s.kind, true);
                    sleepMs(300);
                    bench.key(s.kind, false);
                    const double ms = onsetAfter(rec, pressed);
                    if (std::isnan(ms)) std::printf("  press %d: no sound\n", i + 1);
                    else s.latencyMs.push_back(ms);
                }

                // Gaps in a held note (this program and the bare synthesizer).
                if (s.kind != Kind::Vmpk) {
                    if (round == 0 && idleGapSeconds > 0) {
                        const Gaps g = heldNote(bench, rec, s.kind, idleGapSeconds);
                        s.idleGaps = g.count;
                        s.idleGapSeconds = g.seconds;
                    }
                    bench.startBusy();
                    sleepMs(300);
                    const Gaps g = heldNote(bench, rec, s.kind, loadSeconds);
                    bench.stopBusy();
                    s.loadGapsPerMin.push_back(g.count * 60.0 / std::max(g.seconds, 0.001));
                    s.loadMaxGapMs.push_back(g.longestMs);
                }
                if (!bench.alive()) std::printf("  ended by itself\n");
                bench.quit();
            }
        }
    }

    double loadavg[3] = {};
    getloadavg(loadavg, 3);
    std::printf("\nload average at the end: %.2f %.2f %.2f; %d rounds, idle CPU over %d s, %d presses a round, "
                "held note %d s under %u busy loops, %d s idle\n",
                loadavg[0], loadavg[1], loadavg[2], rounds, cpuSeconds, presses, loadSeconds,
                2 * std::thread::hardware_concurrency(), idleGapSeconds);
    std::printf("\n| subject | key to sound ms (min / median / max) | idle CPU %% of a core | server CPU %% meanwhile | "
                "wake-ups/s | gaps idle | gaps/min under load | longest gap ms under load |\n"
                "|---|---|---|---|---|---|---|---|\n");
    for (const Subject& s : subjects) {
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(s.name), qPrintable(mmm(s.latencyMs)),
                    qPrintable(mmm(s.cpuPercent, 2)), qPrintable(mmm(s.serverCpuPercent, 2)), qPrintable(mmm(s.wakeups, 0)),
                    s.idleGaps < 0 ? "-" : qPrintable(QStringLiteral("%1 in %2 s").arg(s.idleGaps).arg(s.idleGapSeconds, 0, 'f', 0)),
                    qPrintable(mmm(s.loadGapsPerMin, 0)), qPrintable(mmm(s.loadMaxGapMs, 1)));
    }
    const Subject* vmpkDefault = nullptr;
    const Subject* bare = nullptr;
    for (const Subject& s : subjects) {
        if (s.kind == Kind::Vmpk && s.periodSize == 0) vmpkDefault = &s;
        if (s.kind == Kind::Bare) bare = &s;
    }
    std::printf("\nratios (medians): latency and CPU against VMPK at its default and at the same period, gaps under "
                "load against the bare synthesizer\n");
    for (const Subject& s : subjects) {
        if (s.kind != Kind::Vemo) continue;
        QString line = QStringLiteral("%1:").arg(s.name, -14);
        if (vmpkDefault) {
            line += QStringLiteral(" latency %1x, CPU %2x of VMPK default;")
                        .arg(median(s.latencyMs) / median(vmpkDefault->latencyMs), 0, 'f', 2)
                        .arg(median(s.cpuPercent) / median(vmpkDefault->cpuPercent), 0, 'f', 2);
        }
        for (const Subject& v : subjects) {
            if (v.kind != Kind::Vmpk || v.periodSize != s.periodSize || v.periods != s.periods) continue;
            line += QStringLiteral(" latency %1x, CPU %2x of %3;")
                        .arg(median(s.latencyMs) / median(v.latencyMs), 0, 'f', 2)
                        .arg(median(s.cpuPercent) / median(v.cpuPercent), 0, 'f', 2)
                        .arg(v.name);
        }
        if (bare) {
            line += QStringLiteral(" gaps under load %1x of the bare synthesizer")
                        .arg(median(s.loadGapsPerMin) / std::max(median(bare->loadGapsPerMin), 1e-9), 0, 'f', 2);
        }
        std::printf("%s\n", qPrintable(line));
    }
    std::printf("\nthreads and their scheduling, the sink's latency (first round):\n");
    for (const Subject& s : subjects) {
        std::printf("%s: sink %s; %s\n", qPrintable(s.name), qPrintable(s.sinkLatency), qPrintable(s.scheduling));
    }
    state.counters["subjects"] = static_cast<double>(subjects.size());
}
BENCHMARK(BM_PeriodSweep)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
