// SPDX-License-Identifier: GPL-3.0-or-later
// A one-minute melody rendered to a WAVE file offline, side by side with the
// bare fluidsynth rendering the same notes from a MIDI file
// (`fluidsynth -ni -F out.wav -r 44100 SOUNDFONT file.mid`), on an idle
// machine and with four busy loops. No sound server is needed.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <time.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "midi/fluidsynthport.h"
#include "midi/offlinerender.h"
#include "recorder/melodyschedule.h"
#include "support/busyloops.h"
#include "wave/wavewriter.h"

namespace {

using MyRec::MelodyEvent;

constexpr int kRuns = 5;

MelodyEvent ev(uint32_t status, uint32_t data1, uint32_t tick) {
    return static_cast<MelodyEvent>(status + data1 * 256u + tick * 65536u);
}

// A minute as a player plays it: the right hand a note every 200 ms, the left
// hand a chord tone every 400 ms held 400 ms (7.5 notes a second), a hi-hat
// every 400 ms with a kick and a snare taking turns every 400 ms.
MyRec::Schedule minuteMelody() {
    MyRec::Melody m;
    m.signature = {'R', 'R', 'R', 'R'};
    m.pianoVel = 100;
    m.drumVel = 90;
    m.events.push_back(ev(0xC0, 0, 0));
    const int right[] = {72, 74, 76, 77, 79, 77, 76, 74};
    const int left[] = {48, 55, 52, 55, 45, 52, 48, 53};
    for (uint32_t tick = 1; tick < 600; ++tick) {
        if (tick % 2 == 1) {
            const uint32_t n = uint32_t(right[(tick / 2) % 8]);
            m.events.push_back(ev(0x90, n, tick));
            m.events.push_back(ev(0x80, n, tick + 2));
        }
        if (tick % 4 == 1) {
            const uint32_t n = uint32_t(left[(tick / 4) % 8]);
            m.events.push_back(ev(0x90, n, tick));
            m.events.push_back(ev(0x80, n, tick + 4));
            m.events.push_back(ev(0x99, 42, tick));
            m.events.push_back(ev(0x99, tick % 8 == 1 ? 36 : 38, tick));
        }
    }
    std::stable_sort(m.events.begin(), m.events.end(),
                     [](MelodyEvent a, MelodyEvent b) { return uint32_t(a) >> 16 < uint32_t(b) >> 16; });
    m.events.push_back(0);
    return MyRec::playbackSchedule(m, 100);
}

// The same messages as a Standard MIDI File of type 0, a tick a millisecond,
// written by Python's mido.
bool writeMidiFile(const MyRec::Schedule& s, const QString& path) {
    static const char* const script = R"(
import sys, mido
f = mido.MidiFile(type=0, ticks_per_beat=1000)
t = mido.MidiTrack()
f.tracks.append(t)
t.append(mido.MetaMessage('set_tempo', tempo=1000000))
last = 0
for line in sys.stdin:
    ms, b0, b1, b2 = map(int, line.split())
    data = [b0, b1] if b0 & 0xF0 in (0xC0, 0xD0) else [b0, b1, b2]
    m = mido.Message.from_bytes(data)
    m.time = ms - last
    last = ms
    t.append(m)
t.append(mido.MetaMessage('end_of_track', time=int(sys.argv[2]) - last))
f.save(sys.argv[1])
)";
    QByteArray input;
    for (const TimedMessage& m : s.messages) {
        input += QByteArray::number(qint64(m.ms)) + ' ' + QByteArray::number(m.message & 0xFF) + ' ' +
                 QByteArray::number((m.message >> 8) & 0x7F) + ' ' +
                 QByteArray::number((m.message >> 16) & 0x7F) + '\n';
    }
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(script), path, QString::number(s.loopMs)});
    p.write(input);
    p.closeWriteChannel();
    return p.waitForFinished(60000) && p.exitCode() == 0 && QFile::exists(path);
}

int64_t waveFrames(const QString& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f) return 0;
    sf_close(f);
    return info.frames;
}

struct Spread {
    double min, median, max;
};
Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}
void report(benchmark::State& state, const char* name, const std::vector<double>& v) {
    const Spread s = spread(v);
    state.counters[std::string(name) + "_min"] = s.min;
    state.counters[std::string(name) + "_median"] = s.median;
    state.counters[std::string(name) + "_max"] = s.max;
}

// One render of ours into a WAVE file: × real time with the SoundFont's load,
// and without it (from the first block handed over to the end).
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}
double childrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct OurRun {
    double withLoad = 0, withoutLoad = 0, audioSeconds = 0, perCpu = 0;
    bool ok = false;
};
OurRun renderOurs(const MyRec::Schedule& s, const QString& path) {
    OurRun run;
    WaveFileWriter writer(path);
    if (!writer.open()) return run;
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = processCpuSeconds();
    qint64 firstBlockNs = -1;
    int64_t firstBlockFrames = 0;
    const RenderResult r = renderOffline(s.messages, s.loopMs, {}, [&](const int16_t* f, int n) {
        if (firstBlockNs < 0) {
            firstBlockNs = clock.nsecsElapsed();
            firstBlockFrames = n;
        }
        return writer.write(f, n);
    });
    if (r.outcome != RenderResult::Outcome::Done || !writer.commit()) return run;
    const double total = clock.nsecsElapsed() / 1e9;
    run.audioSeconds = double(r.frames) / 44100.0;
    run.withLoad = run.audioSeconds / total;
    run.perCpu = run.audioSeconds / (processCpuSeconds() - cpu0);
    run.withoutLoad = (double(r.frames - firstBlockFrames) / 44100.0) / (total - firstBlockNs / 1e9);
    run.ok = true;
    return run;
}

// One render by the bare fluidsynth; seconds of wall time, 0 when it failed.
double renderPeer(const QString& midi, const QString& wav, int64_t* frames, double* cpu) {
    const double cpu0 = childrenCpuSeconds();
    QFile::remove(wav);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral("fluidsynth"),
            {QStringLiteral("-ni"), QStringLiteral("-F"), wav, QStringLiteral("-r"), QStringLiteral("44100"),
             FluidSynthPort::systemSoundFont(), midi});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) return 0;
    const double seconds = clock.nsecsElapsed() / 1e9;
    *frames = waveFrames(wav);
    *cpu = childrenCpuSeconds() - cpu0;
    return *frames > 0 ? seconds : 0;
}

// Ours and the peer's, taking turns, kRuns each; state.range(0) busy loops.
void BM_RenderMinuteSideBySide(benchmark::State& state) {
    QTemporaryDir dir;
    const MyRec::Schedule s = minuteMelody();
    // A second file with a single note: the peer's start and SoundFont load.
    MyRec::Schedule one;
    one.messages = {{0, 0xC0}, {0, 0x643C90}, {500, 0x3C80}};
    one.loopMs = 1000;
    const QString midi = dir.filePath(QStringLiteral("minute.mid"));
    const QString oneMidi = dir.filePath(QStringLiteral("one.mid"));
    if (!writeMidiFile(s, midi) || !writeMidiFile(one, oneMidi)) {
        state.SkipWithError("the MIDI files could not be written (python3-mido?)");
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("fluidsynth")).isEmpty()) {
        state.SkipWithError("fluidsynth is not installed (scripts/deps.sh peers)");
        return;
    }
    for (auto _ : state) {
        BusyLoops busy(int(state.range(0)));
        std::vector<double> ours, oursNoLoad, peer, peerNoLoad, oursCpu, peerCpu;
        double ourAudio = 0, peerAudio = 0;
        for (int i = 0; i < kRuns; ++i) {
            const OurRun o = renderOurs(s, dir.filePath(QStringLiteral("ours.wav")));
            int64_t frames = 0, oneFrames = 0;
            double cpu = 0, oneCpu = 0;
            const double p = renderPeer(midi, dir.filePath(QStringLiteral("peer.wav")), &frames, &cpu);
            const double p1 =
                renderPeer(oneMidi, dir.filePath(QStringLiteral("one.wav")), &oneFrames, &oneCpu);
            if (!o.ok || p <= 0 || p1 <= 0) {
                state.SkipWithError("a render failed");
                return;
            }
            ours.push_back(o.withLoad);
            oursNoLoad.push_back(o.withoutLoad);
            oursCpu.push_back(o.perCpu);
            ourAudio = o.audioSeconds;
            peerAudio = double(frames) / 44100.0;
            peer.push_back(peerAudio / p);
            peerCpu.push_back(peerAudio / cpu);
            // Without its start and load: the minute's extra audio over its extra time.
            peerNoLoad.push_back((double(frames - oneFrames) / 44100.0) / (p - p1));
        }
        state.counters["melody_s"] = double(s.loopMs) / 1000.0;
        state.counters["ours_audio_s"] = ourAudio;
        state.counters["peer_audio_s"] = peerAudio;
        report(state, "ours_x", ours);
        report(state, "ours_noload_x", oursNoLoad);
        report(state, "peer_x", peer);
        report(state, "peer_noload_x", peerNoLoad);
        // Audio seconds per second of processor time (all threads): what the
        // work costs, whatever else runs.
        report(state, "ours_per_cpu_x", oursCpu);
        report(state, "peer_per_cpu_x", peerCpu);
    }
}
BENCHMARK(BM_RenderMinuteSideBySide)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
