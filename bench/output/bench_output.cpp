// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesizer's output buffer, measured on the real programs: this
// program's binary at its default (adaptive) buffer and at a few pinned
// period sizes and counts, the same default with a MIDI keyboard on JACK,
// VMPK with its FluidSynth backend at its default buffer and a bare
// `fluidsynth` at its defaults, all in one run and interleaved round by round,
// on the private PulseAudio server of scripts/bench.sh or, with
// VEMO_BENCH_SERVER=pipewire, on a private PipeWire (scripts/test-pipewire.sh).
//
// For each it measures
//  - key to sound: an XTEST key press (Q, note 60 at velocity 64) on the
//    program's window (Xvfb with openbox) to the note's first sample above
//    -50 dBFS in the monitor of the server's sink, in two cases that take
//    different ways through this program's output:
//      after a rest: nothing has sounded (not above -100 dBFS) for
//        VEMO_BENCH_REST_MS, so the program's stream rests (its larger
//        buffer) and the note flushes it;
//      while another note sounds: a quiet crash cymbal (drum velocity 2,
//        about -64 dBFS at its peak, under the threshold) struck 250 ms
//        before, so the stream plays through its small buffer.
//    For the bare synthesizer the key is a `noteon` written to its shell.
//  - with the MIDI keyboard: the same two cases for a note-on 60 at velocity
//    64 sent by this benchmark from a JACK MIDI port shown as a device's
//    (`jackd -d dummy -r 44100 -p 256`, VEMO_JACK_PERIOD), which the program connects to by
//    itself, timed from just before the message is handed to JACK; its
//    presses alternate with XTEST ones on the same program.
//  - idle CPU VEMO_BENCH_IDLE_AFTER_S after the last note, the output open
//    and nothing played (the time on a CPU of every thread of the process,
//    /proc/PID/task/TID/schedstat), the sound server's meanwhile, and the
//    process's context switches;
//  - gaps: runs of 1 ms or more of silence inside a held organ note, on the
//    machine as it is and with two busy loops per core.
//
// The level: every subject plays at this program's gain (FluidSynth's
// synth.gain 7; VMPK's and the bare synthesizer's are raised to it), since
// the threshold is crossed later in a quieter note's attack (Church Organ:
// 1.1 ms after its first sample at gain 7, 14.6 ms at FluidSynth's default
// 0.2). VMPK plays its default piano, the others Church Organ.
//
// The monitor's recorder and its timing: support/monitorrecorder.h.
//
// Runs for a few minutes to half an hour; the environment sets the lengths:
//   VEMO_BENCH_ROUNDS (3), VEMO_BENCH_CPU_S (8), VEMO_BENCH_IDLE_AFTER_S (10),
//   VEMO_BENCH_PRESSES (6 of each case a round), VEMO_BENCH_REST_MS (1500),
//   VEMO_BENCH_REST_DBFS (-100: the level the monitor stays under meanwhile),
//   VEMO_BENCH_LOAD_S (10), VEMO_BENCH_IDLE_GAP_S (60, first round only; 0 skips),
//   VEMO_BENCH_SWEEP (pinned buffers besides the default, "128x3 256x3 512x4"),
//   VEMO_BENCH_SAME (buffers VMPK also plays at, none by default),
//   VEMO_BENCH_MIDI (1: the MIDI keyboard subject; 0 leaves it out),
//   VEMO_BENCH_ONLY (a regular expression: only the subjects whose names match),
//   VEMO_BENCH_SERVER (pulseaudio or pipewire),
//   VEMO_BENCH_PROGRAM (the program to measure; this build's by default),
//   VEMO_BENCH_VERBOSE (1: every press's figure as it comes).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "support/jackserver.h"
#include "support/monitorrecorder.h"
#include "support/soundserver.h"
#include "support/xvfb.h"

// Xlib last: its macros (Bool, Status) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using monitor::Clock;
using monitor::kRate;
using monitor::kQuiet;
using monitor::kSoundThreshold;
using monitor::secondsBetween;
using monitor::sleepMs;
constexpr float kGapThreshold = 1e-4f;    // about -80 dBFS: nothing sounds
constexpr int kGapFrames = kRate / 1000;  // 1 ms
// The background note: Crash Cymbal 1 (drum sound 14, note 49) at velocity 2.
constexpr int kCymbalSound = 14;
constexpr int kCymbalNote = 35 + kCymbalSound;
constexpr int kCymbalVelocity = 2;
constexpr int kVelocity = 64;  // the program's default Piano Volume
constexpr const char* kGain = "7";
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

int envInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

double dBFS(float v) { return 20.0 * std::log10(std::max(v, 1e-9f)); }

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

double cpuSecondsOf(const std::vector<qint64>& pids) {
    double s = 0;
    for (qint64 pid : pids) s += procTimes(pid).cpuSeconds;
    return s;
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

// ---------------------------------------------------------------- figures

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

// Key-to-sound figures of one case, with each round's apart.
struct Series {
    std::vector<double> all;
    std::vector<std::vector<double>> rounds;
    void add(int round, double ms) {
        all.push_back(ms);
        if (static_cast<int>(rounds.size()) <= round) rounds.resize(static_cast<size_t>(round) + 1);
        rounds[static_cast<size_t>(round)].push_back(ms);
    }
    QString roundMedians() const {
        QStringList m;
        for (const auto& r : rounds) m << (r.empty() ? QStringLiteral("-") : QString::number(median(r), 'f', 1));
        return m.join(QStringLiteral(", "));
    }
};

// ---------------------------------------------------------------- subjects

enum class Kind { Vemo, Vmpk, Bare };

// What a press plays, and through which way.
enum class Press { KeyRested, KeyPlaying, MidiRested, MidiPlaying };
constexpr int kPressKinds = 4;
bool isMidi(Press p) { return p == Press::MidiRested || p == Press::MidiPlaying; }
bool isPlaying(Press p) { return p == Press::KeyPlaying || p == Press::MidiPlaying; }
const char* pressName(Press p) {
    switch (p) {
        case Press::KeyRested: return "key after a rest";
        case Press::KeyPlaying: return "key while another note sounds";
        case Press::MidiRested: return "MIDI note after a rest";
        case Press::MidiPlaying: return "MIDI note while another note sounds";
    }
    return "?";
}

struct Subject {
    Subject(QString n, Kind k) : name(std::move(n)), kind(k) {}
    QString name;
    Kind kind;
    int periodSize = 0;  // 0: the program's default
    int periods = 0;
    bool midi = false;   // a MIDI keyboard on JACK besides the computer keys
    Series latency[kPressKinds];
    std::vector<double> cpuPercent, serverCpuPercent, wakeups, loadGapsPerMin, loadMaxGapMs;
    int idleGaps = -1;
    double idleGapSeconds = 0;
    float backgroundPeak = 0;  // the loudest background cymbal heard before a key
    int backgroundTooLoud = 0, backgroundMissing = 0, noSound = 0;
    QString scheduling;
    QString sinkLatency;
    QString streamState[kPressKinds];  // the stream's latencies just before the first press of each case
    int failures = 0;

    std::vector<Press> presses() const {
        if (kind == Kind::Vmpk) return {Press::KeyRested};
        if (midi) return {Press::KeyRested, Press::MidiRested, Press::KeyPlaying, Press::MidiPlaying};
        return {Press::KeyRested, Press::KeyPlaying};
    }
};

class Bench {
public:
    bool setUp(const QString& program) {
        program_ = program;
        if (!xtest_.load()) {
            std::fprintf(stderr, "libXtst.so.6 is missing\n");
            return false;
        }
        env_ = QProcessEnvironment::systemEnvironment();
        // A private X server with a window manager, as on a desktop.
        display_ = xvfb_.start();
        if (display_.isEmpty()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return false;
        }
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
        quit();
        stopBusy();
        if (dpy_) XCloseDisplay(dpy_);
        for (QProcess* p : {&wm_, &xvfb_.process()}) {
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
        // JACK: the subject's own server with the keyboard on it, or a name no
        // server answers to, as on a desktop without JACK.
        env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
        if (s.midi) {
            jack_ = std::make_unique<JackServer>();
            if (!jack_->ok()) {
                std::fprintf(stderr, "jackd did not start\n");
                return false;
            }
            keyboard_ = std::make_unique<JackKeyboard>(jack_->name(), "Vemo Bench Keyboard");
            if (!keyboard_->ok()) return false;
            env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QString::fromLatin1(jack_->name()));
        } else {
            env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QStringLiteral("vemo-bench-no-server"));
        }
        proc_ = std::make_unique<QProcess>();
        proc_->setProcessEnvironment(env);
        proc_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        window_ = 0;
        if (s.kind == Kind::Vemo) {
            QDir().mkpath(home + QStringLiteral("/config/vemo-piano"));
            QFile cfg(home + QStringLiteral("/config/vemo-piano/Vemo.cfg"));
            cfg.open(QIODevice::WriteOnly);
            // Empty "Period Size" and "Periods": the program's own (adaptive)
            // buffer. Empty MIDI input "Port": every device, as by default.
            cfg.write(QStringLiteral("[SETINGAN UTAMA]\nInstrument=%1\nReverb=0\nVolume Piano=%2\nVolume Drum=%3\n\n"
                                     "[SETINGAN DRUM KEYS]\nKey 0=%4\n\n"
                                     "[MIDI OUT]\nPort=\nSoundFont=%5\nGain=\nPeriod Size=%6\nPeriods=%7\n\n"
                                     "[MIDI IN]\nPort=\n")
                          .arg(organ)
                          .arg(kVelocity)
                          .arg(kCymbalVelocity)
                          .arg(kCymbalSound)
                          .arg(QLatin1String(kSoundFont), s.periodSize ? QString::number(s.periodSize) : QString(),
                               s.periods ? QString::number(s.periods) : QString())
                          .toUtf8());
            cfg.close();
            proc_->start(program_, {});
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
                               "InstrumentsDefinition=%1\nSampleRate=44100\nGain=%2\n")
                               .arg(QLatin1String(kSoundFont), QLatin1String(kGain));
            if (s.periodSize) text += QStringLiteral("PeriodSize=%1\nPeriods=%2\n").arg(s.periodSize).arg(s.periods);
            cfg.write(text.toUtf8());
            cfg.close();
            proc_->start(QStringLiteral("vmpk"), {});
            window_ = findWindow(QStringLiteral("^Virtual MIDI Piano Keyboard"));
            if (!window_) return false;
            activate();
        } else {
            // At its default buffer, at the program's level and like the
            // program's settings without reverb.
            proc_->setProcessChannelMode(QProcess::MergedChannels);
            proc_->setStandardOutputFile(QProcess::nullDevice());
            proc_->start(QStringLiteral("fluidsynth"), {QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("pulseaudio"),
                                                        QStringLiteral("-g"), QLatin1String(kGain), QStringLiteral("-R"),
                                                        QStringLiteral("0"), QLatin1String(kSoundFont)});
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
        if (keyboard_) {
            // The program connects to the keyboard as the power comes ON.
            const auto connectedBy = Clock::now() + std::chrono::seconds(10);
            while (keyboard_->listeners() == 0 && Clock::now() < connectedBy) sleepMs(50);
            if (keyboard_->listeners() == 0) {
                std::fprintf(stderr, "the program did not connect to the MIDI keyboard\n");
                return false;
            }
        }
        sleepMs(1500);  // the first notes' samples, the server's latency settling
        return true;
    }

    void quit() {
        keyboard_.reset();
        if (proc_ && proc_->state() != QProcess::NotRunning) {
            proc_->terminate();
            if (!proc_->waitForFinished(3000)) {
                proc_->kill();
                proc_->waitForFinished(2000);
            }
        }
        proc_.reset();
        jack_.reset();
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

    // The subject's stream as the server sees it now: "buffer A ms, sink B ms".
    QString streamLatency() {
        const QString out = run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")}, env_);
        for (const QString& block : out.split(QStringLiteral("Sink Input #"))) {
            if (!block.contains(QStringLiteral("application.process.id = \"%1\"").arg(pid()))) continue;
            const auto buffer = QRegularExpression(QStringLiteral("Buffer Latency: (\\d+) usec")).match(block);
            const auto sink = QRegularExpression(QStringLiteral("Sink Latency: (\\d+) usec")).match(block);
            // PipeWire's PulseAudio server shows no latencies, but the quantum the stream asks for.
            const auto quantum = QRegularExpression(QStringLiteral("node.latency = \"([^\"]*)\"")).match(block);
            return QStringLiteral("buffer %1 ms, sink %2 ms%3")
                .arg(buffer.captured(1).toDouble() / 1000.0, 0, 'f', 1)
                .arg(sink.captured(1).toDouble() / 1000.0, 0, 'f', 1)
                .arg(quantum.hasMatch() ? QStringLiteral(", node.latency %1").arg(quantum.captured(1)) : QString());
        }
        return QStringLiteral("?");
    }

    // Note 60 on (true) or off for the subject: the key Q on its window, or a
    // command to the bare synthesizer. Returns the moment it was sent.
    Clock::time_point key(Kind kind, bool down) {
        if (kind == Kind::Bare) {
            const auto t = Clock::now();
            command(down ? QByteArrayLiteral("noteon 0 60 ") + QByteArray::number(kVelocity) : QByteArrayLiteral("noteoff 0 60"));
            return t;
        }
        return xkey(XK_q, down);
    }
    // The quiet cymbal: the key Insert (drum pad 0), or the same note to the bare synthesizer.
    void cymbal(Kind kind, bool down) {
        if (kind == Kind::Bare) {
            command(down ? QByteArrayLiteral("noteon 9 ") + QByteArray::number(kCymbalNote) + ' ' + QByteArray::number(kCymbalVelocity)
                         : QByteArrayLiteral("noteoff 9 ") + QByteArray::number(kCymbalNote));
            return;
        }
        xkey(XK_Insert, down);
    }
    // Note 60 from the MIDI keyboard, at the velocity the key Q plays.
    Clock::time_point midiNote(bool down) {
        return down ? keyboard_->send(0x90, 60, kVelocity) : keyboard_->send(0x80, 60, 0);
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
    Clock::time_point xkey(KeySym sym, bool down) {
        const unsigned code = XKeysymToKeycode(dpy_, sym);
        const auto t = Clock::now();
        xtest_.key(dpy_, code, down ? True : False, CurrentTime);
        XSync(dpy_, False);
        return t;
    }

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

    void command(const QByteArray& line) {
        proc_->write(line + "\n");
        proc_->waitForBytesWritten(1000);
    }

    QString program_;
    Xtest xtest_;
    QProcessEnvironment env_;
    PrivateXServer xvfb_;
    QProcess wm_;
    QString display_;
    Display* dpy_ = nullptr;
    unsigned long window_ = 0;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<JackServer> jack_;
    std::unique_ptr<JackKeyboard> keyboard_;
    std::unique_ptr<QProcess> proc_;  // after jack_: it goes first
    std::vector<QProcess*> busy_;
};

// One press of note 60 in the case given, timed to its first sample in the
// monitor; adds the figure to the subject's.
void timedPress(Bench& bench, monitor::Recorder& rec, Subject& s, Press press, int round, int i, int restMs,
                bool showStream) {
    const auto jitter = 37 * i % 150;  // not in step with the periods
    rec.waitForSilence(150, 3000);
    Clock::time_point struck;
    if (isPlaying(press)) {
        sleepMs(100 + jitter);
        struck = Clock::now();
        bench.cymbal(s.kind, true);
        sleepMs(250);
    } else {
        // Nothing at all, the last cymbal's tail included, for long enough
        // that the program's stream rests.
        static const float quiet = float(std::pow(10.0, envInt("VEMO_BENCH_REST_DBFS", -100) / 20.0));
        rec.waitForSilence(restMs + jitter, 15000, quiet);
    }
    const int k = static_cast<int>(press);
    if (showStream) {
        s.streamState[k] = bench.streamLatency();
        sleepMs(50);
    }
    const auto pressed = isMidi(press) ? bench.midiNote(true) : bench.key(s.kind, true);
    const auto ms = rec.onsetAfter(pressed, 2000);
    const auto held = pressed + std::chrono::milliseconds(300);
    std::this_thread::sleep_until(held);
    if (isMidi(press)) bench.midiNote(false);
    else bench.key(s.kind, false);
    if (isPlaying(press)) {
        bench.cymbal(s.kind, false);
        // The cymbal must have sounded (so the stream played) and stayed
        // under the threshold (so that it is not taken for the note).
        long loudest = 0;
        const float background = rec.peak(struck, pressed, &loudest);
        s.backgroundPeak = std::max(s.backgroundPeak, background);
        if (background < 3e-5f) {
            ++s.backgroundMissing;
            std::printf("  %s %d: the cymbal was not heard\n", pressName(press), i + 1);
            return;
        }
        if (background > 0.5f * kSoundThreshold) {
            ++s.backgroundTooLoud;
            std::printf("  %s %d: the cymbal was too loud (%.1f dBFS, %.1f ms before the key)\n", pressName(press), i + 1,
                        dBFS(background), -rec.msFrom(pressed, loudest));
            return;
        }
    }
    if (!ms) {
        ++s.noSound;
        std::printf("  %s %d: no sound\n", pressName(press), i + 1);
        return;
    }
    s.latency[k].add(round, *ms);
    if (qEnvironmentVariableIntValue("VEMO_BENCH_VERBOSE")) std::printf("  %s %d: %.1f ms\n", pressName(press), i + 1, *ms);
}

struct Gaps {
    int count = 0;
    double longestMs = 0;
    double seconds = 0;
};

// Runs of at least 1 ms of silence inside the held note: from `from` to `to`.
Gaps countGaps(monitor::Recorder& rec, Clock::time_point from, Clock::time_point to) {
    std::vector<float> s;
    rec.copy(rec.indexAt(from), rec.indexAt(to), s);
    Gaps g;
    g.seconds = double(s.size()) / kRate;
    long run = 0;
    auto endRun = [&] {
        if (run >= kGapFrames) {
            ++g.count;
            g.longestMs = std::max(g.longestMs, 1000.0 * double(run) / kRate);
        }
        run = 0;
    };
    for (float v : s) {
        if (std::fabs(v) < kGapThreshold) ++run;
        else endRun();
    }
    endRun();
    return g;
}

// Holds the organ note for `seconds` and counts the gaps in it.
Gaps heldNote(Bench& bench, monitor::Recorder& rec, Kind kind, int seconds) {
    rec.waitForSilence(150, 3000);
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
    // A line at a time, in step with what the programs measured write.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = envInt("VEMO_BENCH_ROUNDS", 3);
    const int cpuSeconds = envInt("VEMO_BENCH_CPU_S", 8);
    const int idleAfterSeconds = envInt("VEMO_BENCH_IDLE_AFTER_S", 10);
    const int presses = envInt("VEMO_BENCH_PRESSES", 6);
    const int restMs = envInt("VEMO_BENCH_REST_MS", 1500);
    const int loadSeconds = envInt("VEMO_BENCH_LOAD_S", 10);
    const int idleGapSeconds = envInt("VEMO_BENCH_IDLE_GAP_S", 60);
    const bool withMidi = envInt("VEMO_BENCH_MIDI", 1) != 0;
    const QString sweep = qEnvironmentVariable("VEMO_BENCH_SWEEP", QStringLiteral("128x3 256x3 512x4"));
    const QString same = qEnvironmentVariable("VEMO_BENCH_SAME");
    const QString program = qEnvironmentVariable("VEMO_BENCH_PROGRAM", QStringLiteral(VEMO_PROGRAM));
    const QProcessEnvironment sys = QProcessEnvironment::systemEnvironment();
    auto have = [&](const char* name) {
        return !run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v %1").arg(QLatin1String(name))}, sys)
                    .isEmpty();
    };

    std::vector<Subject> subjects;
    auto parse = [](const QString& s, int& size, int& count) {
        size = s.section(QLatin1Char('x'), 0, 0).toInt();
        count = s.section(QLatin1Char('x'), 1, 1).toInt();
    };
    subjects.emplace_back(QStringLiteral("vemo default"), Kind::Vemo);
    for (const QString& point : sweep.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Subject s{QStringLiteral("vemo %1").arg(point), Kind::Vemo};
        parse(point, s.periodSize, s.periods);
        subjects.push_back(s);
    }
    if (withMidi && have("jackd")) {
        Subject s{QStringLiteral("vemo default, MIDI keyboard on JACK"), Kind::Vemo};
        s.midi = true;
        subjects.push_back(s);
    } else if (withMidi) {
        std::printf("jackd is not installed (bash scripts/deps.sh test): no MIDI keyboard subject\n");
    }
    if (have("vmpk")) {
        subjects.emplace_back(QStringLiteral("VMPK default"), Kind::Vmpk);
        for (const QString& point : same.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            Subject v{QStringLiteral("VMPK %1").arg(point), Kind::Vmpk};
            parse(point, v.periodSize, v.periods);
            subjects.push_back(v);
        }
    } else {
        std::printf("VMPK is not installed (bash scripts/deps.sh peers): no comparison with it\n");
    }
    subjects.emplace_back(QStringLiteral("fluidsynth default"), Kind::Bare);
    const QString only = qEnvironmentVariable("VEMO_BENCH_ONLY");
    if (!only.isEmpty()) {
        const QRegularExpression wanted(only);
        std::erase_if(subjects, [&](const Subject& s) { return !wanted.match(s.name).hasMatch(); });
    }

    BenchSoundServer server;
    if (!server.start()) {
        state.SkipWithError("no sound server");
        return;
    }
    Bench bench;
    if (!bench.setUp(program)) {
        state.SkipWithError("no X server");
        return;
    }
    monitor::Recorder rec(std::max(180, idleGapSeconds + 60));
    if (!rec.start("bench_output")) {
        state.SkipWithError("cannot record the monitor");
        return;
    }
    std::printf("program: %s\nsound server: %s\n", qPrintable(program), qPrintable(server.name()));
    std::printf("monitor recorder on a %s thread\n", rec.realtime() ? "SCHED_FIFO" : "normal (real-time refused)");
    for (qint64 pid : server.pids()) std::printf("server process %lld: %s\n", pid, qPrintable(threadScheduling(pid)));
    std::fflush(stdout);
    double load0[3] = {};
    getloadavg(load0, 3);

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

                // Key to sound, the cases interleaved.
                if (s.kind != Kind::Bare) bench.activate();
                const std::vector<Press> kinds = s.presses();
                for (int i = 0; i < presses; ++i) {
                    for (size_t j = 0; j < kinds.size(); ++j) {
                        const Press p = kinds[(j + static_cast<size_t>(i)) % kinds.size()];
                        timedPress(bench, rec, s, p, round, i, restMs, round == 0 && i == 0 && s.kind == Kind::Vemo);
                    }
                }

                // Idle CPU with the output open, a while after the last note.
                sleepMs(idleAfterSeconds * 1000);
                const ProcTimes a = procTimes(pid);
                const double serverA = cpuSecondsOf(server.pids());
                const auto t0 = Clock::now();
                sleepMs(cpuSeconds * 1000);
                const ProcTimes b = procTimes(pid);
                const double serverB = cpuSecondsOf(server.pids());
                const double elapsed = secondsBetween(t0, Clock::now());
                s.cpuPercent.push_back(100.0 * (b.cpuSeconds - a.cpuSeconds) / elapsed);
                if (!server.pids().empty()) s.serverCpuPercent.push_back(100.0 * (serverB - serverA) / elapsed);
                s.wakeups.push_back(double(b.switches - a.switches) / elapsed);

                // Gaps in a held note (this program and the bare synthesizer).
                if (s.kind != Kind::Vmpk && !s.midi) {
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

    double load1[3] = {};
    getloadavg(load1, 3);
    std::printf("\n%s; load average %.2f at the start, %.2f at the end; %d rounds; %d presses of each case a round "
                "(%d ms of rest before a note after a rest); idle CPU over %d s from %d s after the last note; "
                "held note %d s under %u busy loops, %d s idle\n",
                qPrintable(server.name()), load0[0], load1[0], rounds, presses, restMs, cpuSeconds, idleAfterSeconds,
                loadSeconds, 2 * std::thread::hardware_concurrency(), idleGapSeconds);
    std::printf("\n| subject | key to sound ms after a rest (min / median / max) | key to sound ms while another note "
                "sounds | idle CPU %% of a core | server CPU %% meanwhile | wake-ups/s | gaps idle | gaps/min under load "
                "| longest gap ms under load |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const Subject& s : subjects) {
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", qPrintable(s.name),
                    qPrintable(mmm(s.latency[int(Press::KeyRested)].all)), qPrintable(mmm(s.latency[int(Press::KeyPlaying)].all)),
                    qPrintable(mmm(s.cpuPercent, 2)), qPrintable(mmm(s.serverCpuPercent, 2)), qPrintable(mmm(s.wakeups, 0)),
                    s.idleGaps < 0 ? "-" : qPrintable(QStringLiteral("%1 in %2 s").arg(s.idleGaps).arg(s.idleGapSeconds, 0, 'f', 0)),
                    qPrintable(mmm(s.loadGapsPerMin, 0)), qPrintable(mmm(s.loadMaxGapMs, 1)));
    }

    const Subject* vemo = nullptr;
    const Subject* vmpk = nullptr;
    const Subject* bare = nullptr;
    for (const Subject& s : subjects) {
        if (s.kind == Kind::Vemo && s.periodSize == 0 && !s.midi && !vemo) vemo = &s;
        if (s.kind == Kind::Vmpk && s.periodSize == 0) vmpk = &s;
        if (s.kind == Kind::Bare) bare = &s;
    }
    for (const Subject& s : subjects) {
        if (!s.midi) continue;
        std::printf("\n%s: the computer key and the MIDI keyboard, presses interleaved (ms, min / median / max)\n\n"
                    "| note from | after a rest | while another note sounds |\n|---|---|---|\n",
                    qPrintable(s.name));
        std::printf("| computer key (XTEST) | %s | %s |\n", qPrintable(mmm(s.latency[int(Press::KeyRested)].all)),
                    qPrintable(mmm(s.latency[int(Press::KeyPlaying)].all)));
        std::printf("| MIDI keyboard (JACK, %s-frame periods) | %s | %s |\n", qPrintable(JackServer::period()),
                    qPrintable(mmm(s.latency[int(Press::MidiRested)].all)),
                    qPrintable(mmm(s.latency[int(Press::MidiPlaying)].all)));
        std::printf("| MIDI - key, medians | %+.1f | %+.1f |\n",
                    median(s.latency[int(Press::MidiRested)].all) - median(s.latency[int(Press::KeyRested)].all),
                    median(s.latency[int(Press::MidiPlaying)].all) - median(s.latency[int(Press::KeyPlaying)].all));
    }

    std::printf("\nmedians of each round (ms):\n");
    for (const Subject& s : subjects) {
        for (const Press p : s.presses()) {
            std::printf("  %s, %s: %s\n", qPrintable(s.name), pressName(p), qPrintable(s.latency[int(p)].roundMedians()));
        }
    }
    if (vemo && bare) {
        std::printf("\nvemo default - fluidsynth default, medians: after a rest %+.1f ms, while another note sounds %+.1f ms\n",
                    median(vemo->latency[int(Press::KeyRested)].all) - median(bare->latency[int(Press::KeyRested)].all),
                    median(vemo->latency[int(Press::KeyPlaying)].all) - median(bare->latency[int(Press::KeyPlaying)].all));
    }
    if (vemo && vmpk) {
        std::printf("idle CPU, medians: vemo default %.2f %%, VMPK default %.2f %% (%.2f x)\n", median(vemo->cpuPercent),
                    median(vmpk->cpuPercent), median(vemo->cpuPercent) / median(vmpk->cpuPercent));
    }

    std::printf("\nthe background cymbal (loudest before a key), presses left out, the stream before the first press "
                "of each case (first round):\n");
    for (const Subject& s : subjects) {
        QString line = QStringLiteral("%1: cymbal %2 dBFS; left out: %3 cymbal unheard, %4 cymbal too loud, %5 no sound, %6 "
                                      "launches failed")
                           .arg(s.name)
                           .arg(s.backgroundPeak > 0 ? dBFS(s.backgroundPeak) : NAN, 0, 'f', 1)
                           .arg(s.backgroundMissing)
                           .arg(s.backgroundTooLoud)
                           .arg(s.noSound)
                           .arg(s.failures);
        for (const Press p : s.presses())
            if (!s.streamState[int(p)].isEmpty()) line += QStringLiteral("; %1: %2").arg(QLatin1String(pressName(p)), s.streamState[int(p)]);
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
