// SPDX-License-Identifier: GPL-3.0-or-later
// What the Melody View costs while a 10,000-event melody plays: the CPU time
// the program spends per second of real playback with the view closed, open
// and fitted to the whole melody, and open zoomed in so that its playhead
// moves at every frame and the view pages along with it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>

#include "app/frmpiano.h"
#include "app/windows/autoplayer.h"
#include "app/windows/melodyview.h"
#include "recorder/melodyfile.h"
#include "support/nodialogs.h"

namespace {

// The player's messages go nowhere: what is measured is the window's work.
class NullPort final : public MidiOutPort {
  public:
    uint32_t open() override { return 0; }
    uint32_t send(MidiShortMessage) override { return 0; }
    uint32_t close() override { return 0; }
};

constexpr int kEvents = 10000;
constexpr int kTempoMs = 10;             // 100 player ticks a second
constexpr int kWindows = 6;              // one-second measurements per case
constexpr double kZoomedPxPerMs = 0.25;  // 250 pixels a second of music

// 10,000 events over about 4,200 ticks (42 s at 10 ms a tick): on every
// tick a piano note starts and the one before ends, on two of every five
// ticks a drum strikes; the notes climb over three octaves.
MyRec::Melody bigMelody() {
    MyRec::Melody m;
    std::copy(MyRec::kSignature.begin(), MyRec::kSignature.end(), m.signature.begin());
    std::copy(MyRec::kTitle.begin(), MyRec::kTitle.end(), m.title.begin());
    m.pianoVel = 100;
    m.drumVel = 90;
    auto ev = [](uint32_t status, uint32_t note, uint32_t tick) {
        return static_cast<MyRec::MelodyEvent>(status + note * 256u + tick * 65536u);
    };
    m.events.push_back(ev(0xC2, 0, 0));
    for (uint32_t tick = 1; static_cast<int>(m.events.size()) < kEvents; ++tick) {
        if (tick > 1) m.events.push_back(ev(0x82, 48 + (tick - 1) % 36, tick));
        m.events.push_back(ev(0x92, 48 + tick % 36, tick));
        if (tick % 5 < 2) m.events.push_back(ev(0x99, 36 + tick % 10, tick));
    }
    m.events.resize(kEvents);
    m.events.push_back(0);
    return m;
}

double cpuSeconds(int who) {
    rusage ru{};
    getrusage(who, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

enum class View { Closed, Fitted, Zoomed };

// Counts the paint events of the view's canvas: how often it really draws.
class PaintCount : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

void BM_PlayingWithMelodyView(benchmark::State& state) {
    const auto view = static_cast<View>(state.range(0));
    QTemporaryDir dir;
    AppPaths paths;
    paths.settingsFolder = paths.melodyFolder = paths.tempFolder = dir.path();
    if (!MyRec::writeMelodyFile(MyRec::melodyFilePath(dir.path(), 1, 0), bigMelody())) {
        state.SkipWithError("the melody file could not be written");
        return;
    }
    NoDialogs dialogs;
    frmpiano w(paths, dialogs, [](const MidiOutChoice&) { return std::make_unique<NullPort>(); });
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        state.SkipWithError("the main window did not show");
        return;
    }
    w.chkStatus->setChecked(true);
    MelodyView* v = nullptr;
    PaintCount painted;
    if (view != View::Closed) {
        v = MelodyView::showFor(&w, w.session());
        if (!QTest::qWaitForWindowExposed(v)) {
            state.SkipWithError("the view did not show");
            return;
        }
        if (view == View::Zoomed)
            v->lanes->zoomBy(kZoomedPxPerMs * v->lanes->msPerPixel(), v->lanes->plotRect(1).left());
        v->lanes->installEventFilter(&painted);
    }
    w.autoPlayer->chkAuto[0]->setChecked(true);
    w.autoPlayer->scrTempo1->setValue(kTempoMs);
    if (!w.session().tracks().isPlaying(1)) {
        state.SkipWithError("the track did not play");
        return;
    }
    QTest::qWait(500);  // the first frames and the samples settle

    std::vector<double> process, gui;
    const int paintsBefore = painted.paints;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kWindows; ++i) {
            const double p0 = cpuSeconds(RUSAGE_SELF);
            const double g0 = cpuSeconds(RUSAGE_THREAD);
            const auto t0 = std::chrono::steady_clock::now();
            QTest::qWait(1000);  // the event loop runs: the player, and the view if open
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            process.push_back(100.0 * (cpuSeconds(RUSAGE_SELF) - p0) / wall);
            gui.push_back(100.0 * (cpuSeconds(RUSAGE_THREAD) - g0) / wall);
        }
    }
    if (!w.session().tracks().isPlaying(1)) {
        state.SkipWithError("the track stopped");
        return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["view_paints_per_s"] = (painted.paints - paintsBefore) / seconds;
    std::sort(process.begin(), process.end());
    std::sort(gui.begin(), gui.end());
    state.counters["process_min_pct"] = process.front();
    state.counters["process_median_pct"] = process[process.size() / 2];
    state.counters["process_max_pct"] = process.back();
    state.counters["gui_min_pct"] = gui.front();
    state.counters["gui_median_pct"] = gui[gui.size() / 2];
    state.counters["gui_max_pct"] = gui.back();
    w.autoPlayer->chkAuto[0]->setChecked(false);
    if (v) v->close();
}
BENCHMARK(BM_PlayingWithMelodyView)
    ->ArgName("view")
    ->Arg(static_cast<int>(View::Closed))
    ->Arg(static_cast<int>(View::Fitted))
    ->Arg(static_cast<int>(View::Zoomed))
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
