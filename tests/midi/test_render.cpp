// SPDX-License-Identifier: GPL-3.0-or-later
// Melodies rendered offline to a WAVE file through the real synthesizer and
// the system's SoundFont, read back from disk: each note at its time and
// pitch, the release tail, the level, cancelling and failures.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "midi/fluidsynthport.h"
#include "midi/offlinerender.h"
#include "recorder/melodyschedule.h"
#include "support/audiocheck.h"
#include "support/melodies.h"
#include "wave/wavefiles.h"
#include "wave/wavewriter.h"

using MyRec::Melody;
using MyRec::MelodyEvent;

using testmelody::ev;
using testmelody::melodyOf;

namespace {

// Sample rate every helper below uses to turn seconds into sample indices; expectHeard also
// requires the file itself to be at this rate.
constexpr int kRate = 44100;

// What the render must hold: a note struck at `seconds`, at `hz` (0 for a drum).
struct Note {
    double seconds;
    double hz;
    // The pitch is measured from 50 ms after `seconds` up to here, which skips the attack; a drum
    // leaves it at 0.0 and no pitch is measured.
    double until;  // where its steady part ends, for the pitch
};

// RMS of the mono samples from `from` for `length` seconds. The start is clamped at 0 and the end
// at the sample count, and an empty window gives 0.0: from -0.01 with length 0.01 ends at sample
// 0, so it returns 0.0.
double windowRms(const std::vector<float>& s, double from, double length) {
    const auto a = static_cast<size_t>(std::max(0.0, from) * kRate);
    const auto b = std::min(s.size(), static_cast<size_t>((from + length) * kRate));
    if (a >= b) return 0.0;
    return rms(std::vector<float>(s.begin() + long(a), s.begin() + long(b)));
}

// Copies the samples between two times, both clamped to the sample count: 0.25 s to 0.55 s gives
// samples 11025 up to 24255.
std::vector<float> stretch(const std::vector<float>& s, double from, double to) {
    const auto a = std::min(s.size(), static_cast<size_t>(from * kRate));
    const auto b = std::min(s.size(), static_cast<size_t>(to * kRate));
    return std::vector<float>(s.begin() + long(a), s.begin() + long(b));
}

// Where, within 60 ms of `expected`, the sound rises most: the 10 ms after a
// moment against the 10 ms before it, in steps of 1 ms.
double strongestOnset(const std::vector<float>& s, double expected, double* jump = nullptr) {
    // best starts below any ratio, so the first moment tried always replaces it.
    double best = -1.0, at = 0.0;
    for (double t = expected - 0.06; t <= expected + 0.06; t += 0.001) {
        // The 1e-5 added to both windows keeps silence before an onset from dividing by zero;
        // silence followed by silence gives a ratio of 1.
        const double rise = (windowRms(s, t, 0.01) + 1e-5) / (windowRms(s, t - 0.01, 0.01) + 1e-5);
        if (rise > best) {
            best = rise;
            at = t;
        }
    }
    // The ratio at the chosen moment; expectHeard requires it to exceed 3.
    if (jump) *jump = best;
    return at;
}

// Everything one render leaves: its outcome, the file read back from disk with its mono mix, every
// progress value in order, and how many frames the sink was offered.
struct Rendered {
    RenderResult result;
    WaveFile wave;
    std::vector<float> mono;
    std::vector<double> progress;
    // Counted in the sink, so it can be compared with result.frames and checked after a cancel.
    int64_t sinkFrames = 0;
    double seconds() const { return double(mono.size()) / kRate; }
};

// Renders the schedule into `path` as the program does: renderOffline into
// a WaveFileWriter, committed only when the render is done.
void renderInto(Rendered& r, const MyRec::Schedule& schedule, const QString& path,
                RenderSettings settings = {}, const RenderProgress& progress = {}) {
    // Opened before rendering; it is committed only on Done, so a cancelled or failed render never
    // reaches `path`.
    WaveFileWriter writer(path);
    QString error;
    EXPECT_TRUE(writer.open(&error)) << error.toStdString();
    r.result = renderOffline(
        schedule.messages, schedule.loopMs, settings,
        [&](const int16_t* frames, int count) {
            // Counted before the write, so frames offered to a writer that refuses them still
            // count.
            r.sinkFrames += count;
            return writer.write(frames, count);
        },
        [&](double done) {
            r.progress.push_back(done);
            // Every value is recorded, including the one whose callback cancels; with no callback
            // given, the render goes on.
            return progress ? progress(done) : true;
        });
    // Committing and reading back only on Done; otherwise wave and mono stay empty and the earlier
    // file at `path` is left as it was.
    if (r.result.outcome == RenderResult::Outcome::Done) {
        EXPECT_TRUE(writer.commit(&error)) << error.toStdString();
        // Read back from disk, so every check covers what the writer actually stored.
        r.wave = readWave(path);
        r.mono = monoMix(r.wave);
    }
}

Rendered renderToFile(const MyRec::Schedule& schedule, const QString& path, RenderSettings settings = {}) {
    Rendered r;
    renderInto(r, schedule, path, settings);
    return r;
}

class Render : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test here needs a General MIDI SoundFont on the system, so without one they are
        // skipped rather than failed.
        if (FluidSynthPort::systemSoundFont().isEmpty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    QString file(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Each test's files live in their own temporary directory, which goes away with the fixture.
    QTemporaryDir dir_;
};

// Expects the file a render left: each note at its time and pitch, nothing
// before the first, the loop's end followed by a release tail that dies away
// to silence within the limit, a plausible level below the limiter's ceiling.
void expectHeard(const Rendered& r, const std::vector<Note>& notes, double loopSeconds, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(r.result.outcome, RenderResult::Outcome::Done) << r.result.error.toStdString();
    ASSERT_TRUE(r.wave.ok);
    EXPECT_EQ(r.wave.channels, 2);
    EXPECT_EQ(r.wave.rate, 44100);
    EXPECT_EQ(r.wave.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // mono holds one value per stereo frame, so its length is the frame count the render reported.
    EXPECT_EQ(int64_t(r.mono.size()), r.result.frames);
    EXPECT_EQ(r.sinkFrames, r.result.frames);

    // The window ends 10 ms before the first note, so that note's own attack is not counted as
    // early sound.
    EXPECT_LT(windowRms(r.mono, 0.0, notes.front().seconds - 0.01), kSilentRms)
        << "sound before the first note";
    for (const Note& n : notes) {
        double jump = 0.0;
        // Each onset must fall within 20 ms of its time and rise more than threefold over the 10
        // ms before it.
        const double at = strongestOnset(r.mono, n.seconds, &jump);
        EXPECT_NEAR(at, n.seconds, 0.02) << "onset of the note at " << n.seconds << " s";
        EXPECT_GT(jump, 3.0) << "the note at " << n.seconds << " s rises out of what sounded before";
        if (n.hz > 0) {
            const double hz =
                dominantFrequency(stretch(r.mono, n.seconds + 0.05, n.until), 100.0, 2000.0, kRate);
            // A 3% tolerance is about half a semitone, so a neighbouring key would fail.
            EXPECT_NEAR(hz, n.hz, n.hz * 0.03) << "pitch of the note at " << n.seconds << " s";
        }
    }

    // The loop's end, then the release tail: it sounds on, then dies away.
    EXPECT_GT(r.seconds(), loopSeconds + 0.1);
    // Falling silent before the default tail limit is what keeps the render shorter than the loop
    // plus that limit.
    EXPECT_LT(r.seconds(), loopSeconds + RenderSettings{}.tailLimitMs / 1000.0)
        << "the tail never fell silent";
    // The 50 ms right after the loop's end must still sound: notes were released there, not cut
    // off.
    EXPECT_GT(windowRms(r.mono, loopSeconds, 0.05), kAudibleRms) << "the end was cut, not released";
    int16_t lastPeak = 0;
    // 2 * 44100 / 10 = 8820 interleaved samples, 4410 stereo frames, which is the last 100 ms.
    for (size_t i = r.wave.samples.size() - size_t(2 * kRate / 10); i < r.wave.samples.size(); ++i) {
        lastPeak = std::max<int16_t>(lastPeak, static_cast<int16_t>(std::abs(r.wave.samples[i])));
    }
    EXPECT_LE(lastPeak, 1) << "the last 100 ms are silent (below -90 dBFS)";

    int peak = 0;
    for (int16_t s : r.wave.samples) peak = std::max(peak, std::abs(int(s)));
    // The ceiling in 16-bit steps is rounded up, plus one step for rounding in the conversion.
    EXPECT_LE(peak, int(std::ceil(FluidSynthPort::kCeiling * 32767)) + 1) << "peaks stay below the ceiling";
    // 32767 / 10 = 3276, which is -20 dBFS.
    EXPECT_GT(peak, 32767 / 10) << "louder than -20 dBFS";
}

TEST_F(Render, EachNoteOfAMelodyIsHeardAtItsTimeAndPitch) {
    // Piano A4 from 0.2 s to 0.6 s, C5 from 1.0 s to 1.6 s, a snare at 1.8 s.
    const Melody m = melodyOf({ev(0xC0, 0, 0), ev(0x90, 69, 2), ev(0x80, 69, 6), ev(0x90, 72, 10),
                               ev(0x80, 72, 16), ev(0x99, 38, 18)});
    // With 100 ms per tick, tick 2 is 0.2 s and tick 18 is 1.8 s.
    const MyRec::Schedule s = MyRec::playbackSchedule(m, 100);
    // The loop ends at the last event, the snare at tick 18.
    ASSERT_EQ(s.loopMs, 1800);
    const Rendered r = renderToFile(s, file("melody.wav"));
    // Each pitch window ends 50 ms before that note's note-off.
    expectHeard(r, {{0.2, 440.0, 0.55}, {1.0, 523.25, 1.55}, {1.8, 0.0, 0.0}}, 1.8, "one track");
    ASSERT_FALSE(r.progress.empty());
    // Progress runs from exactly 0 to exactly 1 and never goes back.
    EXPECT_EQ(r.progress.front(), 0.0);
    EXPECT_EQ(r.progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(r.progress.begin(), r.progress.end()));
}

TEST_F(Render, TwoTracksPlayTogetherEachWithItsInstrument) {
    // Track 1: piano A4 and a snare; track 2 (its own channel): a vibraphone's C5.
    const MyRec::Schedule one = MyRec::playbackSchedule(
        melodyOf({ev(0xC0, 0, 0), ev(0x90, 69, 2), ev(0x80, 69, 6), ev(0x99, 38, 18)}), 100);
    // Program 11 on channel 1, so the second track keeps its own instrument once merged.
    const MyRec::Schedule two =
        MyRec::playbackSchedule(melodyOf({ev(0xC1, 11, 0), ev(0x91, 72, 10), ev(0x81, 72, 16)}), 100);
    const MyRec::Schedule both = MyRec::mergeSchedules(one, two);
    ASSERT_EQ(both.loopMs, 1800);
    const Rendered r = renderToFile(both, file("both.wav"));
    expectHeard(r, {{0.2, 440.0, 0.55}, {1.0, 523.25, 1.55}, {1.8, 0.0, 0.0}}, 1.8, "two tracks");
}

TEST_F(Render, NotesStillHeldAtTheEndAreReleasedAndTheTailIsKeptWithinItsLimit) {
    // An organ holds A4 from 0.2 s to past the loop's end at 1.0 s: an organ
    // sounds for as long as its key is down.
    const MyRec::Schedule s =
        MyRec::playbackSchedule(melodyOf({ev(0xC0, 19, 0), ev(0x90, 69, 2), ev(0x99, 42, 10)}), 100);
    // The drum at tick 10 ends the loop at 1.0 s while the organ's A4 has no note-off.
    ASSERT_EQ(s.loopMs, 1000);
    struct Case {
        int tailLimitMs;
        bool endsSilent;
    };
    // A long tail limit lets the released organ die away; a 300 ms limit cuts its tail.
    for (const Case c : {Case{8000, true}, Case{300, false}}) {
        SCOPED_TRACE(c.tailLimitMs);
        RenderSettings settings;
        settings.tailLimitMs = c.tailLimitMs;
        const Rendered r = renderToFile(s, file("organ.wav"), settings);
        ASSERT_EQ(r.result.outcome, RenderResult::Outcome::Done);
        // An organ's note keeps its level while held (a piano's would fade).
        EXPECT_GT(windowRms(r.mono, 0.85, 0.1), 0.8 * windowRms(r.mono, 0.35, 0.1))
            << "the held organ note sounds on until the end";
        const double end = windowRms(r.mono, r.seconds() - 0.1, 0.1);
        if (c.endsSilent) {
            EXPECT_LT(r.seconds(), 1.0 + 3.0) << "the organ was let go at the end";
            EXPECT_LT(end, 1e-4);
        } else {
            // 44100 * 13 / 10 = 57330 frames: the 1.0 s loop plus the 0.3 s limit.
            EXPECT_EQ(int64_t(r.mono.size()), kRate * 13 / 10) << "the loop and the tail's limit";
            EXPECT_GT(end, kAudibleRms) << "a tail longer than the limit is cut there";
        }
    }
}

TEST_F(Render, ALoudChordWithDrumsAtTheHighestGainStaysBelowTheCeiling) {
    std::vector<MelodyEvent> events{ev(0xC0, 0, 0)};
    // Eight chord notes and four drums all strike at tick 2, then a hi-hat at tick 8.
    for (uint32_t note : {36u, 43u, 48u, 55u, 60u, 64u, 67u, 72u}) events.push_back(ev(0x90, note, 2));
    for (uint32_t drum : {35u, 38u, 49u, 57u}) events.push_back(ev(0x99, drum, 2));
    events.push_back(ev(0x99, 42, 8));
    const MyRec::Schedule s = MyRec::playbackSchedule(melodyOf(events, 127, 127), 100);
    RenderSettings settings;
    settings.gain = FluidSynthPort::kMaxGain;
    const Rendered r = renderToFile(s, file("loud.wav"), settings);
    ASSERT_EQ(r.result.outcome, RenderResult::Outcome::Done);
    int peak = 0;
    for (int16_t v : r.wave.samples) peak = std::max(peak, std::abs(int(v)));
    const int ceiling = int(std::ceil(FluidSynthPort::kCeiling * 32767));
    EXPECT_LE(peak, ceiling + 1) << "no sample above -1.5 dBFS";
    // Loud enough to reach more than 90% of the ceiling, so the check above is tested near the
    // limit rather than far below it.
    EXPECT_GT(peak, ceiling * 9 / 10) << "the chord is loud: the limiter held it at the ceiling";
}

// A long melody: two hands at eight notes a second, `seconds` long.
MyRec::Schedule longMelody(int seconds) {
    std::vector<MelodyEvent> events{ev(0xC0, 0, 0)};
    // Ticks 1 to seconds*10 - 1, each note released one tick after it starts.
    for (uint32_t tick = 1; tick < uint32_t(seconds) * 10; ++tick) {
        // Notes stay within 48 to 71: tick 1 gives 55, tick 2 gives 62, tick 4 gives 52.
        const uint32_t note = 48 + (tick * 7) % 24;
        events.push_back(ev(0x90, note, tick));
        events.push_back(ev(0x80, note, tick + 1));
    }
    return MyRec::playbackSchedule(melodyOf(events), 100);
}

TEST_F(Render, CancellingStopsTheRenderAndLeavesTheTargetAsItWas) {
    // Five minutes: far more than the two progress calls before the cancel.
    const MyRec::Schedule s = longMelody(300);
    // Stands for an earlier render the cancel must leave byte for byte.
    const QByteArray old = QByteArrayLiteral("RIFF the user's earlier render");
    struct Case {
        const char* name;
        int answerFalseAt;  // the progress call that cancels
        bool existing;
    };
    for (const Case c : {Case{"at once, new file", 0, false}, Case{"midway, existing file", 2, true}}) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.existing ? "existing.wav" : "new.wav");
        if (c.existing) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        int calls = 0;
        int64_t framesWhenCancelled = -1;
        Rendered r;
        renderInto(r, s, path, {}, [&](double) {
            // Answers true for the first answerFalseAt calls and false on the next, noting how
            // many frames the sink had by then.
            if (calls++ < c.answerFalseAt) return true;
            framesWhenCancelled = r.sinkFrames;
            return false;
        });
        EXPECT_EQ(r.result.outcome, RenderResult::Outcome::Cancelled);
        EXPECT_EQ(calls, c.answerFalseAt + 1) << "no progress after the cancel";
        EXPECT_EQ(r.sinkFrames, framesWhenCancelled) << "nothing reached the sink after the cancel";
        // Fewer frames than the loop alone would fill, so the render really stopped early.
        EXPECT_LT(r.sinkFrames, int64_t(s.loopMs) * kRate / 1000);
        if (c.answerFalseAt == 0) {
            EXPECT_EQ(r.sinkFrames, 0);
        }
        if (c.existing) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), old);
        } else {
            // A new target is never created when the render is cancelled.
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
    // Checked after both cases: hidden files count too, so no scratch file from either render may
    // remain.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("existing.wav")})
        << "no scratch file left";
}

TEST_F(Render, ABadSoundFontOrARefusingSinkFailsWithTheReason) {
    const MyRec::Schedule s = MyRec::playbackSchedule(melodyOf({ev(0xC0, 0, 0), ev(0x90, 69, 2)}), 100);
    QFile junk(file("junk.sf2"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF this is no SoundFont at all");
    junk.close();
    // A directory with a SoundFont's name, for the not-a-regular-file case.
    QDir(dir_.path()).mkdir(QStringLiteral("folder.sf2"));
    struct Case {
        QString soundFont;
        const char* why;
    };
    const Case cases[] = {
        {file("none.sf2"), "no such file"},
        {file("folder.sf2"), "not a regular file"},
        {file("junk.sf2"), "could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundFont.toStdString());
        RenderSettings settings;
        settings.soundFont = c.soundFont;
        int sinkCalls = 0;
        const RenderResult r = renderOffline(s.messages, s.loopMs, settings, [&](const int16_t*, int) {
            ++sinkCalls;
            return true;
        });
        EXPECT_EQ(r.outcome, RenderResult::Outcome::Failed);
        // The error must name both the SoundFont's path and the reason.
        EXPECT_TRUE(r.error.contains(c.soundFont)) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String(c.why))) << r.error.toStdString();
        // A SoundFont that cannot be used fails before any audio is produced.
        EXPECT_EQ(sinkCalls, 0);
    }

    int sinkCalls = 0;
    // The sink refuses the first block it is offered.
    const RenderResult refused = renderOffline(s.messages, s.loopMs, {}, [&](const int16_t*, int) {
        ++sinkCalls;
        return false;
    });
    EXPECT_EQ(refused.outcome, RenderResult::Outcome::Failed);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_EQ(sinkCalls, 1) << "the render stops at the first refusal";
    // Frames count only blocks the sink accepted, so one refused block leaves 0.
    EXPECT_EQ(refused.frames, 0);
}

TEST_F(Render, AWriterThatCannotWriteLeavesNoFileAndSaysWhy) {
    // The parent directory "missing" does not exist, so opening fails.
    const QString path = file("missing/render.wav");
    WaveFileWriter writer(path);
    QString error;
    ASSERT_FALSE(writer.open(&error));
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
    const MyRec::Schedule s = MyRec::playbackSchedule(melodyOf({ev(0xC0, 0, 0), ev(0x90, 69, 2)}), 100);
    const RenderResult r =
        renderOffline(s.messages, s.loopMs, {}, [&](const int16_t* f, int n) { return writer.write(f, n); });
    EXPECT_EQ(r.outcome, RenderResult::Outcome::Failed);
    EXPECT_FALSE(writer.commit());
    // Neither the file nor its missing parent directory is created.
    EXPECT_FALSE(QFileInfo::exists(file("missing")));
}

}  // namespace
