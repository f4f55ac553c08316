// SPDX-License-Identifier: GPL-3.0-or-later
// Melodies out to MIDI and WAVE files and in from MIDI files, as the command
// line and the pop-up menu use them: what lands on disk, what is refused and
// what stays untouched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>

#include "../wave/wavefiles.h"
#include "core/melodyexchange.h"
#include "recorder/melodyfile.h"
#include "recorder/melodyschedule.h"
#include "recorder/smf.h"
#include "recorder/takehistory.h"
#include "support/exchangefiles.h"
#include "support/fullfilesystem.h"

namespace {

using exchange::SlotRef;
using namespace testfiles;

// The text names the Mel one-based and the result holds it zero-based, so "1:3" gives track 1,
// slot 2. Spaces around either number are accepted, as " 2 : 1 " shows. Every refusal quotes the
// whole text in single quotes, the empty text as ''.
TEST(SlotArgument, TrackAndMelAsShownAreReadAndAnythingElseIsRefusedWithItsText) {
    // In each case, `track` and `slot` are the expected SlotRef fields and matter only when `ok`
    // is true. `reason` is a substring the refusal message must contain.
    const struct {
        const char* text;
        bool ok;
        int track, slot;
        const char* reason;  // in the message
    } cases[] = {
        {"1:1", true, 1, 0, ""},
        {"1:3", true, 1, 2, ""},
        {"2:5", true, 2, 4, ""},
        {" 2 : 1 ", true, 2, 0, ""},
        {"3:1", false, 0, 0, "no track 3"},
        {"0:2", false, 0, 0, "no track 0"},
        {"1:6", false, 0, 0, "no Mel 6"},
        {"1:0", false, 0, 0, "no Mel 0"},
        {"x", false, 0, 0, "names no slot"},
        {"", false, 0, 0, "names no slot"},
        {"1:", false, 0, 0, "names no slot"},
        {"1:3:2", false, 0, 0, "names no slot"},
        {"-1:2", false, 0, 0, "names no slot"},
        {"1.3", false, 0, 0, "names no slot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString why;
        const auto slot = exchange::parseSlot(QString::fromLatin1(c.text), &why);
        // ASSERT rather than EXPECT, so that a wrong answer stops the case before `*slot` would
        // dereference an empty optional.
        ASSERT_EQ(slot.has_value(), c.ok) << why.toStdString();
        if (c.ok) {
            EXPECT_EQ(*slot, (SlotRef{c.track, c.slot}));
        } else {
            // Both checks apply to every refused case: the reason, for example "no Mel 6", and the
            // quoted text, for example '1:6'.
            EXPECT_TRUE(why.contains(QString::fromLatin1(c.reason))) << why.toStdString();
            EXPECT_TRUE(why.contains(QStringLiteral("'%1'").arg(QString::fromLatin1(c.text))))
                << why.toStdString();
        }
    }
    // name() turns the zero-based slot back into the Mel number a user sees: slot 2 is "Mel 3".
    EXPECT_EQ((SlotRef{1, 2}).name(), QStringLiteral("Track 1, Mel 3"));
}

// What the menus and the command line say of a melody's size.
TEST(MelodySize, SaysOneNoteOrSeveralAndTheSecondsOfALoop) {
    // Each case pairs a size, given as {notes, seconds}, with the exact wording expected for it.
    const struct {
        exchange::MelodySize size;
        const char* says;
    } cases[] = {
        {{1, 0.5}, "1 note, 0.5 s"},
        {{12, 8.44}, "12 notes, 8.4 s"},
        {{0, 0.0}, "0 notes, 0.0 s"},
    };
    // "note" is singular only for a count of one. Seconds are shown with one decimal, so 8.44
    // becomes 8.4 and zero becomes 0.0.
    for (const auto& c : cases) EXPECT_EQ(exchange::describe(c.size), QString::fromLatin1(c.says));
}

// Parts are joined by '+', with at most one slot per track. The result is ordered by track, so
// "2:1+1:3" comes back as track 1 first. A repeated track, a third part, a trailing '+' or an
// unknown track refuses the whole text.
TEST(SlotArgument, ARenderJoinsOneSlotOfEachTrackTrackOneFirst) {
    const struct {
        const char* text;
        std::vector<SlotRef> expected;  // empty: refused
    } cases[] = {
        {"1:3", {{1, 2}}},
        {"1:3+2:1", {{1, 2}, {2, 0}}},
        {"2:1+1:3", {{1, 2}, {2, 0}}},
        {"1:3+1:2", {}},
        {"2:1+2:1", {}},
        {"1:1+2:2+1:3", {}},
        {"1:1+", {}},
        {"1:1+3:1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString why;
        const auto got = exchange::parseSlots(QString::fromLatin1(c.text), &why);
        // An empty `expected` stands for a refusal, so whether a value came back must match
        // whether the case expects slots.
        ASSERT_EQ(got.has_value(), !c.expected.empty()) << why.toStdString();
        if (got) {
            EXPECT_EQ(*got, c.expected);
        } else {
            // For joined texts, only the presence of a reason is checked, not its wording.
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

// Each test gets a fresh temporary folder, removed at teardown. It serves both as the data folder
// for slot files and as the place exports and renders write to.
class Exchange : public ::testing::Test {
  protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    // Maps a zero-based SlotRef to the path of that slot's stored melody in the test folder.
    QString slotFile(const SlotRef& s) const { return MyRec::melodyFilePath(dir.path(), s.track, s.slot); }
    // Hidden files are listed too, so a dot-named scratch file left behind by a writer would make
    // a listing comparison fail.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

// ---- export ----

TEST_F(Exchange, AnExportedMelodyReadBackPlaysTheSameEventsAtTheSameTimes) {
    // A short melody from the test support code. Its size as exported is 2 notes over 6 ticks.
    const MyRec::Melody m = shortMelody();
    // Ticks of 100 ms (as recorded) and of 200 ms, which an import reads as two ticks each.
    for (int tempo : {100, 200}) {
        SCOPED_TRACE(tempo);
        const QString path = file(QStringLiteral("out %1.mid").arg(tempo));
        // Slot {1, 2} only names the melody, while `tempo` is milliseconds per tick.
        const exchange::ExportResult r = exchange::exportMidi(m, {1, 2}, tempo, path);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.size.notes, 2);  // the piano's and the snare's note-ons
        // Seconds are the 6 ticks times the tempo: 0.6 s at 100 ms and 1.2 s at 200 ms.
        EXPECT_NEAR(r.size.seconds, 6 * tempo / 1000.0, 1e-9);

        const QByteArray bytes = readBytes(path);
        // On failure, the first 16 bytes are shown in hex so a wrong header can be seen.
        ASSERT_TRUE(bytes.startsWith("MThd")) << bytes.left(16).toHex().toStdString();
        QString why;
        const auto back = MyRec::melodyFromSmf(bytes, 1, 1, 1, &why);
        ASSERT_TRUE(back) << why.toStdString();
        // Played at the recorded speed, the file sounds as the slot did at its tempo:
        // the same messages, velocities included, at the same moments.
        EXPECT_EQ(MyRec::playbackSchedule(back->melody, 100).messages,
                  MyRec::playbackSchedule(m, tempo).messages);
    }
}

TEST_F(Exchange, AnEmptySlotOrAnUnwritablePlaceWritesNothingAndSaysWhy) {
    // A plain file named "a file" makes a path through it, "a file/x.mid", fail as if its folder
    // were a file.
    writeBytes(file(QStringLiteral("a file")), "x");
    const struct {
        const char* what;
        MyRec::Melody melody;
        QString path;
        QString reason;
    } cases[] = {
        {"empty slot", MyRec::Melody{}, file(QStringLiteral("empty.mid")),
         QStringLiteral("Track 2, Mel 4 holds no melody")},
        {"missing folder", shortMelody(), file(QStringLiteral("no such folder/x.mid")),
         QStringLiteral("cannot write")},
        {"folder is a file", shortMelody(), file(QStringLiteral("a file/x.mid")),
         QStringLiteral("cannot write")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The listing before the export is kept so that a failed export can be shown to leave no
        // partial or scratch file.
        const QStringList before = entries();
        // Slot {2, 3} is Mel 4 of track 2, which is why the empty case expects "Track 2, Mel 4" in
        // its message.
        const exchange::ExportResult r = exchange::exportMidi(c.melody, {2, 3}, 100, c.path);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(c.reason)) << r.error.toStdString();
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(Exchange, AnExportOverAnExistingFileReplacesItWhole) {
    const QString path = file(QStringLiteral("song.mid"));
    // The old content, 100000 bytes, is far longer than the export. Finding no "zzzz" afterwards
    // shows the file was replaced, not overwritten in place with its tail left over.
    writeBytes(path, QByteArray(100000, 'z'));
    ASSERT_TRUE(exchange::exportMidi(shortMelody(), {1, 0}, 100, path).ok);
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("MThd"));
    EXPECT_FALSE(bytes.contains("zzzz"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("song.mid")});  // no scratch file left
}

// ---- import ----

TEST_F(Exchange, AnImportedFileBecomesTheSlotsMelodyOnDiskAndInTheResult) {
    // One slot on each track is tried, since the channel the imported notes land on depends on the
    // track.
    for (const SlotRef slot : {SlotRef{1, 2}, SlotRef{2, 0}}) {
        SCOPED_TRACE(slot.name().toStdString());
        const QString midi = file(QStringLiteral("hand made.mid"));
        ASSERT_TRUE(writeBytes(midi, handMadeSmf()));
        // The import both writes the slot's file in the data folder and returns the melody it
        // stored.
        const exchange::ImportResult r = exchange::importMidi(midi, slot, dir.path(), 64, 64);
        ASSERT_TRUE(r.melody) << r.error.toStdString();

        // The slot's file holds what the result holds, and it is the file's music.
        QString why;
        const auto stored = MyRec::readMelodyFile(slotFile(slot), &why);
        ASSERT_TRUE(stored) << why.toStdString();
        EXPECT_EQ(*stored, *r.melody);
        EXPECT_TRUE(stored->hasRecording());
        // Track 1 plays on channel index 2 and track 2 on index 4, so the same file gives status
        // 0xC2 or 0xC4. Each triple is status, data byte and tick.
        const int ch = slot.track == 1 ? 2 : 4;
        const std::set<Triple> got = triples(*stored);
        EXPECT_TRUE(got.count({0xC0 + ch, 5, 0}));   // the program change first
        EXPECT_TRUE(got.count({0x90 + ch, 64, 2}));  // E4 at 200 ms
        EXPECT_TRUE(got.count({0x80 + ch, 64, 5}));  // released at 500 ms
        // The drum note keeps status 0x99 whichever track receives the file.
        EXPECT_TRUE(got.count({0x99, 36, 2}));       // the bass drum at 200 ms
        EXPECT_EQ(r.size.notes, 2);
        // The loaded slots see it after a restart.
        MyRec::MelodySlots t1, t2;
        // Reading both tracks back from the folder stands in for a restart of the program.
        MyRec::loadStoredMelodies(dir.path(), t1, t2);
        EXPECT_EQ((slot.track == 1 ? t1 : t2)[slot.slot], *r.melody);
    }
}

// As from the command line, with no window to say what the slot holds: the
// slot's file is kept beside it, and an undo finds it there.
TEST_F(Exchange, AnImportKeepsWhatTheSlotsFileHeldForUndo) {
    const QString midi = file(QStringLiteral("hand made.mid"));
    ASSERT_TRUE(writeBytes(midi, handMadeSmf()));
    const SlotRef filled{2, 3};
    // The slot already holds a melody, so the import must keep that melody where an undo can reach
    // it.
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(filled), shortMelody()));
    const exchange::ImportResult r = exchange::importMidi(midi, filled, dir.path(), 64, 64);
    ASSERT_TRUE(r.melody) << r.error.toStdString();
    // The kept copy is byte for byte what the slot's file held before the import.
    EXPECT_EQ(readBytes(MyRec::previousMelodyPath(dir.path(), 2, 3)), MyRec::melodyFileBytes(shortMelody()));
    // The take history now names track 2, slot 3, with the two flags shown.
    EXPECT_EQ(MyRec::findTakeHistory(dir.path()), (MyRec::TakeHistory{2, 3, true, false}));

    // Into an empty slot: the step back empties it again.
    const SlotRef empty{1, 1};
    const exchange::ImportResult into = exchange::importMidi(midi, empty, dir.path(), 64, 64);
    ASSERT_TRUE(into.melody) << into.error.toStdString();
    // Stepping back from the imported melody in slot 1, 1 finds no earlier take there.
    const auto back = MyRec::stepTakeHistory(dir.path(), 1, 1, true, *into.melody);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->hasRecording());
    EXPECT_FALSE(QFileInfo::exists(slotFile(empty)));
    // The imported melody is not lost: it is kept under the newer path for that slot.
    EXPECT_EQ(MyRec::readMelodyFile(MyRec::newerMelodyPath(dir.path(), 1, 1)), into.melody);
}

TEST_F(Exchange, ABrokenOrUnreadableFileIsRefusedAndTheSlotsFileStaysAsItWas) {
    const SlotRef slot{1, 0};
    // The slot is filled first so each refused import can be shown not to touch it.
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(slot), shortMelody()));
    const QByteArray before = readBytes(slotFile(slot));

    const QByteArray good = handMadeSmf();
    // Dropping the last 9 bytes leaves the track chunk shorter than its declared length.
    QByteArray truncatedTrack = good.left(good.size() - 9);
    QByteArray badHeader = good;
    // Bytes 4 to 7 hold the header length, big-endian, after "MThd", so byte 7 is its low byte.
    badHeader[7] = 2;  // header length 2: too short for format, tracks and division
    QByteArray noNotes = QByteArray::fromHex("4D546864000000060000000100604D54726B0000000400FF2F00");
    // A folder given a MIDI file's name must be refused as not a file.
    QDir(dir.path()).mkdir(QStringLiteral("a folder.mid"));
    const QString huge = file(QStringLiteral("huge.mid"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(good);
        // The file is made one byte longer than the size limit. The refusal must say "larger than
        // 16 MB".
        ASSERT_TRUE(f.resize(MyRec::kMaxSmfSize + 1));  // sparse: takes no room
    }
    const struct {
        const char* what;
        QString path;
        QByteArray bytes;  // written to `path` unless null
        QString reason;    // in the message; empty: any
    } cases[] = {
        {"missing", file(QStringLiteral("missing.mid")), {}, QStringLiteral("no such file")},
        {"a folder", file(QStringLiteral("a folder.mid")), {}, QStringLiteral("not a file")},
        {"too large", huge, {}, QStringLiteral("larger than 16 MB")},
        {"empty", file(QStringLiteral("empty.mid")), QByteArray(""), {}},
        {"not MIDI", file(QStringLiteral("riff.mid")), QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), {}},
        {"header too short", file(QStringLiteral("header.mid")), badHeader, {}},
        {"truncated track", file(QStringLiteral("cut.mid")), truncatedTrack, {}},
        {"no notes", file(QStringLiteral("silent.mid")), noNotes, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases with null bytes use a path prepared above or one left missing on purpose.
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(writeBytes(c.path, c.bytes));
        }
        const exchange::ImportResult r = exchange::importMidi(c.path, slot, dir.path(), 64, 64);
        EXPECT_FALSE(r.melody);
        EXPECT_FALSE(r.error.isEmpty());
        // An empty reason is contained in any message, so those cases accept any wording.
        EXPECT_TRUE(r.error.contains(c.reason)) << r.error.toStdString();
        // Every refusal names the file by its file name.
        EXPECT_TRUE(r.error.contains(QFileInfo(c.path).fileName())) << r.error.toStdString();
        // After each refused import, the slot's file must still hold exactly its earlier bytes.
        EXPECT_EQ(readBytes(slotFile(slot)), before);
    }
}

// ---- render ----

// The level of the first channel from `fromMs` to `toMs`, 0 to 1.
double rms(const WaveFile& w, int fromMs, int toMs) {
    // The samples are interleaved stereo at 44100 Hz, which is 44.1 frames per millisecond. For
    // example, 100 ms is frame 4410, which is index 8820.
    const size_t from = static_cast<size_t>(fromMs) * 441 / 10 * 2;
    // The end is clamped to the data, so a window past the sound's end only averages what exists.
    const size_t to = std::min(w.samples.size(), static_cast<size_t>(toMs) * 441 / 10 * 2);
    double sum = 0;
    size_t n = 0;
    // Stepping by 2 reads only the left channel of each frame.
    for (size_t i = from; i < to; i += 2, ++n) sum += double(w.samples[i]) * w.samples[i];
    // Dividing by 32768 scales 16-bit full scale to 1. An empty window gives 0 instead of dividing
    // by zero.
    return n ? std::sqrt(sum / n) / 32768.0 : 0;
}

TEST_F(Exchange, ARenderedMelodySoundsWhereItsNotesAreAtTheTempoGiven) {
    // A default MidiOutChoice yields the built-in synthesizer's settings, whose SoundFont must be
    // usable for these renders.
    const RenderSettings settings = exchange::renderSettingsFor(MidiOutChoice{});
    ASSERT_TRUE(exchange::soundFontProblem(settings).isEmpty())
        << exchange::soundFontProblem(settings).toStdString();
    // Middle C alone, struck at tick 3 and released at tick 6.
    const MyRec::Melody m = melody({event(0xC2, 0, 0), event(0x92, 60, 3), event(0x82, 60, 6)}, 110);
    for (int tempo : {100, 50}) {
        SCOPED_TRACE(tempo);
        const QString path = file(QStringLiteral("t%1.wav").arg(tempo));
        // A single part, made of its slot, its melody and its tempo.
        const exchange::RenderOutcome r = exchange::renderToWave({{{1, 0}, m, tempo}}, settings, path);
        ASSERT_EQ(r.kind, exchange::RenderOutcome::Kind::Done) << r.error.toStdString();
        const WaveFile w = readWave(path);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.channels, 2);
        EXPECT_EQ(w.rate, 44100);
        // The sample count is halved for the two channels, then divided by the rate.
        const double seconds = double(w.samples.size()) / 2 / 44100;
        EXPECT_NEAR(r.soundSeconds, seconds, 1e-6);
        // One loop (6 ticks) and a release tail, no more than the tail limit.
        EXPECT_GE(seconds, 6 * tempo / 1000.0);
        // The upper bound is the loop, plus the tail limit, plus 0.1 s of slack.
        EXPECT_LE(seconds, 6 * tempo / 1000.0 + settings.tailLimitMs / 1000.0 + 0.1);
        // The strike falls at tick 3: 300 ms at tempo 100 and 150 ms at tempo 50. The 20 ms
        // margins keep the attack out of both windows.
        const int strike = 3 * tempo;
        EXPECT_LT(rms(w, 0, strike - 20), 0.001) << "sound before the note";
        EXPECT_GT(rms(w, strike + 20, 6 * tempo), 0.01) << "no sound while the note is held";
    }
}

TEST_F(Exchange, NotesTheMelodyNeverReleasesRingOnAfterItsLastStepBeforeTheTail) {
    const RenderSettings settings = exchange::renderSettingsFor(MidiOutChoice{});
    // Played with reverb: no note-offs, the last note struck on the last step
    // (tick 5, 0.5 s). An organ holds its level as long as the key is down.
    const MyRec::Melody withReverb = melody({event(0xC2, 19, 0), event(0x92, 60, 2), event(0x92, 64, 5)});
    // The same with its note-offs: released where the melody says.
    const MyRec::Melody released =
        melody({event(0xC2, 19, 0), event(0x92, 60, 2), event(0x82, 60, 4), event(0x92, 64, 4), event(0x82, 64, 5)});
    // Both melodies are rendered at 100 ms per tick so their levels can be compared at the same
    // moments.
    const QString ringing = file(QStringLiteral("ringing.wav"));
    const QString ended = file(QStringLiteral("ended.wav"));
    ASSERT_EQ(exchange::renderToWave({{{1, 0}, withReverb, 100}}, settings, ringing).kind,
              exchange::RenderOutcome::Kind::Done);
    ASSERT_EQ(exchange::renderToWave({{{1, 0}, released, 100}}, settings, ended).kind,
              exchange::RenderOutcome::Kind::Done);
    const WaveFile r = readWave(ringing);
    const WaveFile e = readWave(ended);
    ASSERT_TRUE(r.ok && e.ok);
    // The last note still sounds at full level two seconds after it was struck...
    EXPECT_GT(rms(r, 2000, 2400), 0.5 * rms(r, 700, 1100)) << "the last note was cut at the loop's end";
    // ...while the melody with its note-offs has died away by then.
    EXPECT_LT(rms(e, 2000, 2400), 0.1 * rms(e, 300, 400));
}

TEST_F(Exchange, BothTracksRenderTogetherEachAtItsOwnTempo) {
    const RenderSettings settings = exchange::renderSettingsFor(MidiOutChoice{});
    // At 50 ms per tick, this note sounds from 100 ms to 200 ms. Hence the 120 to 200 ms window
    // below.
    const MyRec::Melody early = melody({event(0xC2, 0, 0), event(0x92, 72, 2), event(0x82, 72, 4)});
    // At 100 ms per tick, this note sounds from 1000 ms to 1400 ms.
    const MyRec::Melody late = melody({event(0xC4, 0, 0), event(0x94, 48, 10), event(0x84, 48, 14)});
    const QString path = file(QStringLiteral("both.wav"));
    // Track 2's strike at tick 10 of 100 ms: 1 s; track 1 ends at 4 × 50 ms.
    const exchange::RenderOutcome r =
        exchange::renderToWave({{{1, 0}, early, 50}, {{2, 3}, late, 100}}, settings, path);
    ASSERT_EQ(r.kind, exchange::RenderOutcome::Kind::Done) << r.error.toStdString();
    const WaveFile w = readWave(path);
    ASSERT_TRUE(w.ok);
    // The sound must last at least until track 2's release at 1.4 s.
    EXPECT_GE(double(w.samples.size()) / 2 / 44100, 1.4);
    EXPECT_GT(rms(w, 120, 200), 0.01);    // track 1's note
    EXPECT_GT(rms(w, 1020, 1400), 0.01);  // track 2's note
}

TEST_F(Exchange, ACancelledFailedOrRefusedRenderLeavesNoFile) {
    const QString target = file(QStringLiteral("song.wav"));
    const MyRec::Melody m = shortMelody();
    RenderSettings missing = exchange::renderSettingsFor(MidiOutChoice{});
    // Points the SoundFont at a file that does not exist, so the render fails and names it.
    missing.soundFont = file(QStringLiteral("gone.sf2"));
    const struct {
        const char* what;
        std::vector<exchange::RenderPart> parts;
        RenderSettings settings;
        bool cancel;
        exchange::RenderOutcome::Kind kind;
        QString reason;
    } cases[] = {
        {"cancelled",
         {{{1, 0}, m, 100}},
         exchange::renderSettingsFor(MidiOutChoice{}),
         true,
         exchange::RenderOutcome::Kind::Cancelled,
         {}},
        {"missing SoundFont",
         {{{1, 0}, m, 100}},
         missing,
         false,
         exchange::RenderOutcome::Kind::Failed,
         QStringLiteral("gone.sf2")},
        {"empty slot",
         {{{1, 0}, m, 100}, {{2, 4}, MyRec::Melody{}, 100}},
         exchange::renderSettingsFor(MidiOutChoice{}),
         false,
         exchange::RenderOutcome::Kind::Failed,
         QStringLiteral("Track 2, Mel 5 holds no melody")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag is passed by pointer. The progress callback raises it on its first call in the
        // cancelled case.
        std::atomic<bool> cancel{false};
        int calls = 0;
        const exchange::RenderOutcome r = exchange::renderToWave(
            c.parts, c.settings, target,
            [&](double) {
                ++calls;
                if (c.cancel) cancel = true;
            },
            &cancel);
        EXPECT_EQ(r.kind, c.kind) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(c.reason)) << r.error.toStdString();
        if (c.cancel) {
            // At least one progress call shows the cancel came while the render was running.
            EXPECT_GE(calls, 1);
        }
        // No case leaves anything in the folder, neither the target nor a scratch file.
        EXPECT_TRUE(entries().isEmpty()) << entries().join(QLatin1Char(' ')).toStdString();
    }
}

TEST(RenderSettings, TheBuiltInSynthesizersSoundFontAndGainAreUsedWhateverThePort) {
    MidiOutChoice external;
    external.portName = QStringLiteral("Some External Synth");
    // The surrounding spaces are trimmed from the SoundFont path in the settings.
    external.soundFont = QStringLiteral(" /somewhere/piano.sf2 ");
    external.gain = 3.5;
    const RenderSettings s = exchange::renderSettingsFor(external);
    EXPECT_EQ(s.soundFont, QStringLiteral("/somewhere/piano.sf2"));
    EXPECT_DOUBLE_EQ(s.gain, 3.5);
    // With nothing chosen, the gain is 7.0.
    EXPECT_DOUBLE_EQ(exchange::renderSettingsFor(MidiOutChoice{}).gain, 7.0);
    // The path does not exist here, so the problem text names it.
    EXPECT_TRUE(exchange::soundFontProblem(s).contains(QStringLiteral("/somewhere/piano.sf2")));
}

}  // namespace

namespace {

// A full disk: each writer fails in its own words and leaves the folder as it was.
TEST_F(Exchange, AFullDiskLeavesEveryFileAsItWas) {
    // A 256 KB filesystem. The test is skipped where it cannot be mounted.
    FullFilesystem disk(file(QStringLiteral("full")), "size=256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    // A slot's old melody stands on the full disk.
    const SlotRef slot{2, 2};
    const QString slotPath = MyRec::melodyFilePath(disk.folder(), slot.track, slot.slot);
    ASSERT_TRUE(MyRec::writeMelodyFile(slotPath, shortMelody()));
    const QByteArray before = readBytes(slotPath);
    const QString midi = file(QStringLiteral("song.mid"));
    // A melody the size of a few kilobytes in every form.
    MyRec::Melody big = shortMelody();
    // The last event is taken off before the extra notes are added, and a zero event is appended
    // after them.
    big.events.pop_back();
    // Adds 2000 note-ons with pitches cycling from 40 to 79, four per tick, from tick 7 to tick
    // 506.
    for (uint32_t i = 0; i < 2000; ++i) big.events.push_back(testfiles::event(0x92, 40 + i % 40, 7 + i / 4));
    big.events.push_back(0);
    // This MIDI file is written to the temporary folder before the disk is filled, so the import
    // below has a source.
    ASSERT_TRUE(exchange::exportMidi(big, slot, 100, midi).ok);
    // From here on, every write to the mounted folder runs out of room.
    ASSERT_TRUE(disk.fill());

    const exchange::ExportResult exported =
        exchange::exportMidi(big, slot, 100, disk.folder() + QStringLiteral("/out.mid"));
    EXPECT_FALSE(exported.ok);
    EXPECT_TRUE(exported.error.contains(QStringLiteral("cannot write"))) << exported.error.toStdString();

    const exchange::ImportResult imported = exchange::importMidi(midi, slot, disk.folder(), 64, 64);
    EXPECT_FALSE(imported.melody);
    EXPECT_TRUE(imported.error.contains(QStringLiteral("cannot write"))) << imported.error.toStdString();

    const exchange::RenderOutcome rendered =
        exchange::renderToWave({{slot, big, 100}}, exchange::renderSettingsFor(MidiOutChoice{}),
                               disk.folder() + QStringLiteral("/out.wav"));
    EXPECT_EQ(rendered.kind, exchange::RenderOutcome::Kind::Failed);
    EXPECT_TRUE(rendered.error.contains(QStringLiteral("cannot write"))) << rendered.error.toStdString();

    EXPECT_EQ(readBytes(slotPath), before);
    // Only the slot's file remains on the full disk: no output and no scratch file.
    EXPECT_EQ(disk.entries(), QStringList{QFileInfo(slotPath).fileName()});
}

}  // namespace
