// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the real program with large melody files: the built vemo-piano
// is started again and again on a private Xvfb with scratch XDG folders whose
// melody folder holds ten melody files, and the time from the start of the
// process to its main window being mapped and its peak resident memory are
// taken. The folders take turns within each round, so that a busy machine
// weighs on every one alike.
//
// The folders: ten empty recordings (54 bytes each, the floor); ten of the
// longest recordings (kMaxEvents events, 4 MB each, all loaded); ten 32 MB
// files in the same format (more events than a recording holds, refused
// unread). With VEMO_BENCH_BEFORE_PROGRAM naming an earlier build of the
// program, that program runs the longest recordings in the same rounds.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "recorder/melodyfile.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A private X server; no window manager, so that nothing but the program
// decides when its window maps.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        pollfd p{fds[0], POLLIN, 0};
        if (pid_ > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], buf, sizeof buf - 1) > 0)
            display_ = ":" + std::string(buf, strcspn(buf, "\n"));
        close(fds[0]);
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Watches the server for a top-level window being mapped.
class MapWatch {
public:
    explicit MapWatch(const std::string& display) {
        c_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
        ok_ = true;
    }
    ~MapWatch() {
        if (c_) xcb_disconnect(c_);
    }
    bool ok() const { return ok_; }
    void drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) free(e);
    }
    // The moment a window that is not a pop-up maps on the root, or nothing
    // after `limit`.
    std::optional<Clock::time_point> waitForMap(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                                    !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
                free(e);
                if (mapped) return Clock::now();
            }
            if (xcb_connection_has_error(c_)) return std::nullopt;
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&p, 1, 50);
        }
        return std::nullopt;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    bool ok_ = false;
};

long statusKb(pid_t pid, const char* key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string k = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
    }
    return -1;
}

struct Folder {
    const char* name;
    int events;  // per file; 0: no file written
    bool loads;  // the program keeps the melodies
    QString program;
    QString root;
};

// Ten files of one melody in the program's melody folder, written by the
// program's own writer.
bool fillMelodyFolder(const QString& folder, int events) {
    if (!QDir().mkpath(folder)) return false;
    MyRec::Melody m;
    m.signature = {'R', 'R', 'R', 'R'};
    m.pianoVel = 100;
    m.drumVel = 100;
    m.events.reserve(static_cast<size_t>(events) + 1);
    m.events.push_back(0x00C2);
    for (int i = 1; i < events; ++i)
        m.events.push_back(static_cast<MyRec::MelodyEvent>(0x92 + ((36 + i % 48) << 8) + (((i / 32) & 0x7FFF) << 16)));
    m.events.push_back(0);
    const QString first = MyRec::melodyFilePath(folder, 1, 0);
    if (!MyRec::writeMelodyFile(first, m)) return false;
    for (int track = 1; track <= 2; ++track)
        for (int slot = 0; slot < MyRec::kSlotCount; ++slot) {
            const QString path = MyRec::melodyFilePath(folder, track, slot);
            if (path != first && !QFile::copy(first, path)) return false;
        }
    return true;
}

struct Run {
    double ms = 0;
    double peakMB = 0;
    int notLoaded = 0;  // "not loaded" lines on standard error
    bool ok = false;
};

Run startOnce(const Folder& f, const std::string& display, MapWatch& watch) {
    Run run;
    const QString err = f.root + QStringLiteral("/stderr.txt");
    QFile::remove(err);
    watch.drain();
    const std::string program = QFile::encodeName(f.program).toStdString();
    const std::string config = QFile::encodeName(f.root + QStringLiteral("/config")).toStdString();
    const std::string data = QFile::encodeName(f.root + QStringLiteral("/data")).toStdString();
    const std::string runtime = QFile::encodeName(f.root + QStringLiteral("/run")).toStdString();
    const std::string errPath = QFile::encodeName(err).toStdString();
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(e, 2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return run;
    const auto mapped = watch.waitForMap(20s);
    if (mapped) {
        run.ms = std::chrono::duration<double, std::milli>(*mapped - t0).count();
        // Anything the program does just after its window shows is counted too.
        std::this_thread::sleep_for(300ms);
        run.peakMB = statusKb(pid, "VmHWM") / 1024.0;
        run.ok = run.peakMB > 0;
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage ru{};
    const auto end = Clock::now() + 5s;
    while (wait4(pid, &status, WNOHANG, &ru) == 0) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &ru);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    QFile e(err);
    if (e.open(QIODevice::ReadOnly)) run.notLoaded = static_cast<int>(e.readAll().count("not loaded"));
    return run;
}

struct Spread {
    double min, median, max;
};
Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

void BM_StartUpWithTenMelodyFiles(benchmark::State& state) {
    const int rounds = static_cast<int>(state.range(0));
    Xvfb x;
    if (x.display().empty()) {
        state.SkipWithError("Xvfb did not start (is it installed?)");
        return;
    }
    MapWatch watch(x.display());
    if (!watch.ok()) {
        state.SkipWithError("cannot connect to Xvfb");
        return;
    }
    QTemporaryDir scratch;
    const QString program = QStringLiteral(VEMO_PROGRAM);
    std::vector<Folder> folders = {
        {"ten empty recordings (54 B)", 1, true, program, {}},
        {"ten longest recordings (4 MB)", MyRec::kMaxEvents, true, program, {}},
        {"ten 32 MB files (refused)", 8 * 1024 * 1024, false, program, {}},
    };
    const QString before = qEnvironmentVariable("VEMO_BENCH_BEFORE_PROGRAM");
    if (!before.isEmpty())
        folders.push_back({"ten longest recordings (4 MB), program before", MyRec::kMaxEvents, true, before, {}});
    else
        std::printf("VEMO_BENCH_BEFORE_PROGRAM not set: no earlier program to compare with\n");
    for (size_t i = 0; i < folders.size(); ++i) {
        folders[i].root = scratch.filePath(QString::number(i));
        if (!fillMelodyFolder(folders[i].root + QStringLiteral("/data/vemo-piano"), folders[i].events) ||
            !QDir().mkpath(folders[i].root + QStringLiteral("/config")) ||
            !QDir().mkpath(folders[i].root + QStringLiteral("/run")) ||
            !QFile::setPermissions(folders[i].root + QStringLiteral("/run"),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            state.SkipWithError("cannot write the melody folders");
            return;
        }
    }
    std::vector<std::vector<double>> ms(folders.size()), mb(folders.size());
    const double loadBefore = loadAverage();
    for (auto _ : state) {
        // One round first that counts for nothing: the page cache and the
        // font cache are warm for every folder alike.
        for (const Folder& f : folders) startOnce(f, x.display(), watch);
        for (int r = 0; r < rounds; ++r) {
            for (size_t k = 0; k < folders.size(); ++k) {
                const size_t i = (k + static_cast<size_t>(r)) % folders.size();
                const Run run = startOnce(folders[i], x.display(), watch);
                if (!run.ok) {
                    state.SkipWithError(("no window mapped: " + std::string(folders[i].name)).c_str());
                    return;
                }
                if (run.notLoaded != (folders[i].loads ? 0 : 10)) {
                    state.SkipWithError(("unexpected melody loading: " + std::string(folders[i].name)).c_str());
                    return;
                }
                ms[i].push_back(run.ms);
                mb[i].push_back(run.peakMB);
            }
        }
    }
    const double loadAfter = loadAverage();
    const Spread floorMs = spreadOf(ms[0]), floorMb = spreadOf(mb[0]);
    std::printf("\n%d interleaved rounds, load average %.2f before, %.2f after\n", rounds, loadBefore, loadAfter);
    std::printf("%-48s %26s %26s %8s %8s\n", "melody folder", "exec to mapped ms (min/med/max)",
                "peak resident MB (min/med/max)", "+ms med", "+MB med");
    for (size_t i = 0; i < folders.size(); ++i) {
        const Spread t = spreadOf(ms[i]), m = spreadOf(mb[i]);
        std::printf("%-48s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", folders[i].name, t.min, t.median, t.max,
                    m.min, m.median, m.max, t.median - floorMs.median, m.median - floorMb.median);
        const std::string key = "f" + std::to_string(i);
        state.counters[key + "_ms_med"] = t.median;
        state.counters[key + "_MB_med"] = m.median;
    }
    std::fflush(stdout);
}
BENCHMARK(BM_StartUpWithTenMelodyFiles)->Arg(12)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
