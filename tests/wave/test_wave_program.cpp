// SPDX-License-Identifier: GPL-3.0-or-later
// The wave recorder of the main window records where "Source" in the "WAVE"
// section of Vemo.cfg says: by default what the program's synthesizer plays,
// taken inside the program (no loopback: nothing else the sound server plays
// gets in), as the sound server heard it, note for note and without a gap
// also while other processes keep the processor busy; "input" the server's
// default source; another text the source of that name. With an external
// port, "program" records the default output's monitor and says so once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <vector>

#include "app/windows/waverecorder.h"
#include "keyboard/pianokeys.h"
#include "soundserver.h"
#include "support/audiocheck.h"
#include "support/mainwindowfixture.h"
#include "wavefiles.h"

namespace {

using Buttons = std::array<bool, 4>;  // Play, Stop, Record, Save
constexpr Buttons kRecording{false, true, false, false};
constexpr Buttons kAfterStop{true, false, true, true};
constexpr int kRate = 44100;
constexpr double kOneBuffer = 1024;  // frames

class WaveSourceTest : public MainWindowFixture {
protected:
    void writeSettings(const QByteArray& lines) {
        QFile cfg(folders.paths().settingsFile());
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(lines);
    }
    WaveRecorder& rec() { return *window->waveRecorder; }
    Buttons buttons() {
        Buttons b{};
        for (size_t i = 0; i < 4; ++i) b[i] = rec().cmdWave[i]->isEnabled();
        return b;
    }
    void click(int index) { QTest::mouseClick(rec().cmdWave[static_cast<size_t>(index)], Qt::LeftButton); }
    // Records for about `ms`: the shortest and the longest time the clicks on
    // Record and Stop may have been apart, in frames (each click takes a
    // while: the first one asks a question, or connects to the server).
    std::pair<double, double> recordFrames(int ms) {
        QElapsedTimer since;
        since.start();
        click(2);
        const double recorded = since.nsecsElapsed() / 1e6;
        EXPECT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        QTest::qWait(ms);
        const double stopping = since.nsecsElapsed() / 1e6;
        click(1);
        const double stopped = since.nsecsElapsed() / 1e6;
        return {(stopping - recorded) * kRate / 1000, stopped * kRate / 1000};
    }
    std::vector<float> takeMono() {
        const WaveFile take = readWave(window->session().wave().tempWavePath());
        EXPECT_TRUE(take.ok) << window->session().wave().tempWavePath().toStdString();
        return monoMix(take);
    }
};

// The samples [fromMs, toMs) of a mono take.
std::vector<float> part(const std::vector<float>& mono, double fromMs, double toMs) {
    const auto from = static_cast<size_t>(std::max(0.0, fromMs) * kRate / 1000);
    const auto to = std::min(mono.size(), static_cast<size_t>(std::max(0.0, toMs) * kRate / 1000));
    if (from >= to) return {};
    return std::vector<float>(mono.begin() + static_cast<std::ptrdiff_t>(from),
                              mono.begin() + static_cast<std::ptrdiff_t>(to));
}

double noteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Where `segment` (interleaved 16-bit stereo) lies in `haystack`, sample for
// sample to within `tolerance`; -1 when nowhere.
int64_t findFrames(const std::vector<int16_t>& haystack, const std::vector<int16_t>& segment, int tolerance) {
    const int64_t n = static_cast<int64_t>(segment.size());
    for (int64_t at = 0; at + n <= static_cast<int64_t>(haystack.size()); at += 2) {
        bool same = true;
        for (int64_t i = 0; i < n && same; i += 97) same = std::abs(haystack[at + i] - segment[i]) <= tolerance;
        if (!same) continue;
        for (int64_t i = 0; i < n && same; ++i) same = std::abs(haystack[at + i] - segment[i]) <= tolerance;
        if (same) return at;
    }
    return -1;
}

struct Note {
    Qt::Key key;
    int virtualKey;
    double onMs = 0, offMs = 0;  // since the click on Record
};

// Where a note starts in a take: the first 10 ms at least twice as loud as
// the 30 ms before them (a piano's attack), from `fromMs` on; -1 when none.
double onsetMs(const std::vector<float>& mono, double fromMs, double toMs) {
    for (double ms = std::max(30.0, fromMs); ms + 10 <= toMs; ms += 2) {
        const double now = rms(part(mono, ms, ms + 10));
        if (now > 0.02 && now > 2 * rms(part(mono, ms - 30, ms))) return ms;
    }
    return -1;
}

// Power ON, Record, three keys one after the other, Stop: the take is as long
// as the time between the clicks, holds each note at its pitch near where it
// was played (the synthesizer's sound runs a little behind or ahead of the
// clock when its output ran dry or filled up), with no gap while it is held,
// and sample for sample what the sound server played; nothing before the
// first key. On an idle machine and with two busy loops per core.
class ProgramTake : public WaveSourceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProgramTake, HoldsTheNotesAsTheSynthesizerPlayedThem) {
    const bool busy = GetParam();
    // Each dropout of the output leaves the take shorter than the clock by
    // its length. On a busy machine the default buffer grows after its first
    // dropouts, and a take started at once holds them all: the safe buffer
    // is set from the start there, as the default has it by then.
    if (busy) writeSettings("[MIDI OUT]\nPeriod Size=512\nPeriods=4\n");
    start(true);
    powerOn();
    window->chkReverb->setChecked(false);  // each note ends soon after its key
    std::unique_ptr<BusyLoops> loops;
    if (busy) {
        loops = std::make_unique<BusyLoops>();
        ASSERT_GE(loops->count(), 4u);
    }
    MonitorCapture heard;
    ASSERT_TRUE(heard.start(2));

    // Falling notes: each rings over the softer end of the one before.
    std::vector<Note> notes = {{Qt::Key_O, 'O'}, {Qt::Key_T, 'T'}, {Qt::Key_Q, 'Q'}};
    QElapsedTimer since;
    since.start();
    click(2);
    const double recordClickedMs = since.nsecsElapsed() / 1e6;
    ASSERT_EQ(buttons(), kRecording) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    double at = 400;
    for (Note& n : notes) {
        while (since.nsecsElapsed() / 1e6 < at) QTest::qWait(1);
        n.onMs = since.nsecsElapsed() / 1e6;
        QTest::keyPress(window.get(), n.key);
        at += 700;
        while (since.nsecsElapsed() / 1e6 < at) QTest::qWait(1);
        n.offMs = since.nsecsElapsed() / 1e6;
        QTest::keyRelease(window.get(), n.key);
        at += 250;
    }
    while (since.nsecsElapsed() / 1e6 < at) QTest::qWait(5);
    const double stopClickMs = since.nsecsElapsed() / 1e6;
    click(1);
    const double stopClickedMs = since.nsecsElapsed() / 1e6;
    const std::vector<float> monitor = heard.stop();
    loops.reset();
    ASSERT_EQ(buttons(), kAfterStop);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();

    // The take runs from the click on Record to the click on Stop, each
    // somewhere within its click.
    const WaveHeader h = readWaveHeader(window->session().wave().tempWavePath());
    expectCanonicalPcmHeader(h);
    const double frames = h.dataSize / 4.0;
    EXPECT_GE(frames, (stopClickMs - recordClickedMs) * kRate / 1000 - kOneBuffer)
        << "clicked " << stopClickMs - recordClickedMs << " to " << stopClickedMs << " ms apart";
    EXPECT_LE(frames, stopClickedMs * kRate / 1000 + kOneBuffer)
        << "clicked " << stopClickMs - recordClickedMs << " to " << stopClickedMs << " ms apart";
    const WaveFile take = readWave(window->session().wave().tempWavePath());
    ASSERT_TRUE(take.ok);
    const std::vector<float> mono = monoMix(take);

    const KeyTable keys = buildKeyTable();
    double lastOnset = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        const int index = pianoKeyForCode(keys, n.virtualKey);
        ASSERT_GE(index, 0);
        const double hz = noteHz(noteNumber(keys[index], window->state().currentOctave, window->state().toneShift));
        SCOPED_TRACE(QStringLiteral("the key pressed at %1 ms, %2 Hz").arg(n.onMs).arg(hz).toStdString());
        // Each dropout of the output on a busy machine brings the later sound
        // closer to the start of the take by its length.
        const double onset = onsetMs(mono, std::max(lastOnset + 100, n.onMs - 500), n.onMs + 150);
        ASSERT_GE(onset, 0) << "no note near its key";
        std::cout << (busy ? "busy" : "idle") << ": the key pressed at " << n.onMs << " ms sounds at " << onset
                  << " ms in the take\n";
        if (i == 0) {
            EXPECT_LT(rms(part(mono, 0, onset - 5)), kSilentRms) << "sound before the first key";
        }
        lastOnset = onset;
        const double heldMs = n.offMs - n.onMs;
        EXPECT_NEAR(dominantFrequency(part(mono, onset + 60, onset + 400)), hz, hz * 0.03);
        // While the key is held: the synthesizer's sound may come a little
        // closer to the clock during a note (its output ran dry and then
        // waited), so the release may come earlier in the take.
        double quietest = 1.0;
        double quietestAt = 0;
        for (double ms = onset + 10; ms + 10 <= onset + heldMs - 200; ms += 10) {
            const double level = rms(part(mono, ms, ms + 10));
            if (level < quietest) quietest = level, quietestAt = ms;
        }
        EXPECT_GT(quietest, 0.01) << "a gap at " << quietestAt << " ms";
    }

    // What the sound server played holds the take's samples as they are (to
    // its rounding), 50 ms at a time. Where the synthesizer's output ran dry
    // the server played a gap the take does not have, and a piece that
    // straddles it is found nowhere: most are found.
    std::vector<int16_t> played(monitor.size());
    for (size_t i = 0; i < monitor.size(); ++i) played[i] = static_cast<int16_t>(std::lrint(monitor[i] * 32768.0f));
    const size_t piece = 2 * kRate / 20;
    int pieces = 0, found = 0;
    for (auto at = static_cast<size_t>(notes[0].onMs * kRate / 1000) * 2; at + piece <= take.samples.size();
         at += piece) {
        const std::vector<int16_t> probe(take.samples.begin() + static_cast<std::ptrdiff_t>(at),
                                         take.samples.begin() + static_cast<std::ptrdiff_t>(at + piece));
        ++pieces;
        found += findFrames(played, probe, 1) >= 0;
    }
    std::cout << (busy ? "busy" : "idle") << ": " << found << " of " << pieces
              << " pieces of 50 ms found in what the server played\n";
    EXPECT_GE(found * 3, pieces) << found << " of " << pieces;
}

INSTANTIATE_TEST_SUITE_P(Machine, ProgramTake, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Busy" : "Idle"; });

TEST_F(WaveSourceTest, ProgramTakeHearsNothingElseTheServerPlays) {
    start(true);
    powerOn();
    ServerTone tone;
    ASSERT_TRUE(tone.start(1000));
    recordFrames(800);
    ASSERT_EQ(buttons(), kAfterStop) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    const std::vector<float> mono = takeMono();
    ASSERT_GT(mono.size(), size_t{kRate / 2});
    EXPECT_LT(rms(mono), kSilentRms) << "the tone the server played got into the take";
}

// A program ending with EXIT while a take records: the synthesizer's output
// closes first, the take ends in silence and is offered as any other.
TEST_F(WaveSourceTest, ExitDuringAProgramTakeOffersTheTakeWithItsNote) {
    start(true);
    powerOn();
    click(2);
    ASSERT_EQ(buttons(), kRecording);
    QTest::qWait(200);
    QTest::keyPress(window.get(), Qt::Key_Q);
    QTest::qWait(600);
    const QString kept = folders.file(QStringLiteral("kept.wav"));
    dialogs.answer(MsgResult::Yes);
    dialogs.answerSave(kept);
    QTest::mouseClick(window->Command3, Qt::LeftButton);  // the key still held
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Save Current Recorded Music")});
    const WaveFile take = readWave(kept);
    ASSERT_TRUE(take.ok);
    const std::vector<float> mono = monoMix(take);
    EXPECT_NEAR(mono.size() / double(kRate), 0.8, 0.25);
    EXPECT_GT(rms(part(mono, 300, 700)), 0.01) << "the note is in the take";
}

// "Source" chooses the sound server's source. Each case plays a tone where
// only the chosen source hears it.
struct ServerSourceCase {
    const char* what;
    const char* source;         // the text in Vemo.cfg
    const char* defaultSource;  // the server's default source meanwhile
    const char* toneSink;       // where the tone plays
    bool monitorNotice;         // says that it records the monitor instead
};

void PrintTo(const ServerSourceCase& c, std::ostream* os) { *os << c.what; }

class ServerSource : public WaveSourceTest, public ::testing::WithParamInterface<ServerSourceCase> {};

TEST_P(ServerSource, RecordsTheToneOnlyTheChosenSourceHears) {
    const ServerSourceCase& c = GetParam();
    ExtraSink other;
    ASSERT_TRUE(other.add(QStringLiteral("vemo_other")));
    DefaultSourceMoved moved;
    ASSERT_TRUE(moved.move(QString::fromLatin1(c.defaultSource)));
    ServerTone tone;
    ASSERT_TRUE(tone.start(440, QString::fromLatin1(c.toneSink)));
    writeSettings("[WAVE]\nSource=" + QByteArray(c.source) + "\n");
    start(false);  // the port double: an external port, no synthesizer of its own
    powerOn();

    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first take" : "second take");
        if (round == 1) dialogs.answer(MsgResult::Yes);  // "New Record?": the old take goes
        const auto [shortest, longest] = recordFrames(1000);
        ASSERT_EQ(buttons(), kAfterStop) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        const std::vector<float> mono = takeMono();
        EXPECT_GE(mono.size(), shortest - kOneBuffer);
        EXPECT_LE(mono.size(), longest + kOneBuffer);
        const std::vector<float> end = part(mono, 500, shortest * 1000 / kRate - 20);
        EXPECT_GT(rms(end), 0.2) << "the tone is missing";
        EXPECT_NEAR(dominantFrequency(end), 440.0, 440.0 * 0.01);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string notice = "vemo-piano: the MIDI output is not the built-in synthesizer";
    if (c.monitorNotice) {
        EXPECT_EQ(said.rfind(notice, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("@DEFAULT_MONITOR@"), std::string::npos) << said;
    } else {
        EXPECT_EQ(said.find(notice), std::string::npos) << said;
    }
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("New Record?, No To Save / Yes For New Record")});
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ServerSource,
    ::testing::Values(
        // The server's default source, wherever it is.
        ServerSourceCase{"input", "input", "vemo_other.monitor", "vemo_other", false},
        ServerSourceCase{"named", " vemo_other.monitor ", "vemo_null.monitor", "vemo_other", false},
        // No synthesizer in the program: the default output's monitor, not the default source.
        ServerSourceCase{"program_without_synthesizer", "program", "vemo_other.monitor", "vemo_null", true},
        ServerSourceCase{"default_without_synthesizer", "", "vemo_other.monitor", "vemo_null", true}),
    [](const ::testing::TestParamInfo<ServerSourceCase>& info) { return std::string(info.param.what); });

TEST_F(WaveSourceTest, ASourceTheServerDoesNotHaveIsNoRecordingDevice) {
    writeSettings("[WAVE]\nSource=no_such_source.monitor\n");
    start(false);
    powerOn();
    click(2);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No recording device")});
    EXPECT_EQ(buttons(), (Buttons{false, false, true, false})) << "nothing records; Record stays";
    EXPECT_FALSE(window->session().wave().isRecording());
}

}  // namespace
