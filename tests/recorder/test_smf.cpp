// SPDX-License-Identifier: GPL-3.0-or-later
// Melodies as Standard MIDI Files: the exact bytes of an export, the export
// read by mido, files written by mido imported, broken files refused, and a
// recorded melody exported and imported again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <vector>

#include "base/appstate.h"
#include "recorder/mathhelper.h"
#include "recorder/melodyfile.h"
#include "recorder/myrec.h"
#include "recorder/smf.h"
#include "support/melodies.h"
#include "support/testfolders.h"

using MyRec::Melody;
using MyRec::MelodyEvent;

using testmelody::ev;
using testmelody::melodyOf;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The helper script run by the system's Python, which has Debian's mido.
QByteArray mido(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VEMO_SYSTEM_PYTHON3), QStringList{QStringLiteral(VEMO_SMF_MIDO)} + args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "mido " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

QJsonObject midoRead(const QString& path) {
    return QJsonDocument::fromJson(mido({QStringLiteral("read"), path})).object();
}

std::optional<MyRec::ImportedMelody> importFile(const QString& path, int track, QString* error) {
    return MyRec::melodyFromSmf(readAll(path), track, 64, 64, error);
}

// A file made by hand: header and chunks in big-endian order.
QByteArray be(uint32_t value, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}
QByteArray header(uint32_t type, uint32_t tracks, uint32_t division, uint32_t length = 6) {
    return "MThd" + be(length, 4) + be(type, 2) + be(tracks, 2) + be(division, 2);
}
QByteArray chunk(const QByteArray& body, const char* id = "MTrk") {
    return id + be(static_cast<uint32_t>(body.size()), 4) + body;
}
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
// One track of two notes, properly ended.
const QByteArray kNotes = hex("00 90 3c 40  30 80 3c 00  00 ff 2f 00");

// ---------------------------------------------------------------- export

struct GoldenCase {
    const char* name;
    Melody melody;
    int tempoMs;
    const char* bytes;
};

TEST(SmfExport, WritesTheExactBytesOfSmallMelodies) {
    const GoldenCase cases[] = {
        {"only the program change", melodyOf({ev(0xC2, 26, 0)}, 100, 90), 100,
         "4d546864 00000006 0001 0002 0078"
         "4d54726b 00000017 00ff0305 5069616e6f 00ff5103 07a120 00c21a 00ff2f00"
         "4d54726b 0000000d 00ff0305 4472756d73 00ff2f00"},
        {"piano and drums with a note-off, tempo 50",
         melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, 0), ev(0x99, 36, 1), ev(0x82, 60, 3), ev(0x92, 64, 200)}, 100,
                90),
         50,
         "4d546864 00000006 0001 0002 0078"
         "4d54726b 00000024 00ff0305 5069616e6f 00ff5103 03d090 00c200 00923c64 48823c64 a478924064 00ff2f00"
         "4d54726b 00000012 00ff0305 4472756d73 1899245a a528ff2f00"},
        {"track 2's notes without note-offs, tempo 200",
         melodyOf({ev(0xC4, 5, 0), ev(0x94, 48, 2), ev(0x94, 50, 2)}, 127, 1), 200,
         "4d546864 00000006 0001 0002 0078"
         "4d54726b 0000001f 00ff0305 5069616e6f 00ff5103 0f4240 00c405 3094307f 0094327f 00ff2f00"
         "4d54726b 0000000d 00ff0305 4472756d73 30ff2f00"},
        {"a tick below the one before goes out with it, as the player sends it",
         melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, 5), ev(0x92, 62, 3)}, 64, 64), 100,
         "4d546864 00000006 0001 0002 0078"
         "4d54726b 0000001f 00ff0305 5069616e6f 00ff5103 07a120 00c200 78923c40 00923e40 00ff2f00"
         "4d54726b 0000000d 00ff0305 4472756d73 78ff2f00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MyRec::smfFromMelody(c.melody, c.tempoMs).toHex(' '), hex(c.bytes).toHex(' '));
    }
}

TEST(SmfExport, GivesNothingForASlotWithoutARecording) {
    Melody empty = melodyOf({ev(0xC2, 0, 0), ev(0x92, 60, 1)}, 64, 64);
    empty.signature = {'R', 'R', 'R', 'X'};
    EXPECT_TRUE(MyRec::smfFromMelody(empty, 100).isEmpty());
    EXPECT_TRUE(MyRec::smfFromMelody(Melody{}, 100).isEmpty());
}

TEST(SmfExport, MidoReadsTheTempoTracksNotesAndTimes) {
    TestFolders folders;
    // Tick-0 notes behind the program change, a note-off, drums, a control
    // change, two events in one tick.
    const Melody m = melodyOf({ev(0xC4, 19, 0), ev(0x94, 60, 0), ev(0x99, 36, 0), ev(0xB4, 7, 4),
                             ev(0x84, 60, 5), ev(0x94, 62, 12), ev(0x99, 38, 12), ev(0x94, 64, 30)},
                            101, 77);
    const QString path = folders.file(QStringLiteral("export.mid"));
    writeAll(path, MyRec::smfFromMelody(m, 75));
    const QJsonObject f = midoRead(path);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f["type"].toInt(), 1);
    const QJsonArray tracks = f["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].toObject()["name"].toString(), QStringLiteral("Piano"));
    EXPECT_EQ(tracks[1].toObject()["name"].toString(), QStringLiteral("Drums"));
    const QJsonArray tempos = f["tempos"].toArray();
    ASSERT_EQ(tempos.size(), 1);
    EXPECT_EQ(tempos[0].toObject()["tempo"].toInt(), 5 * 75000);  // five melody ticks a quarter
    // Each track holds one channel.
    for (const auto& msg : f["per_track"].toArray()[0].toArray())
        EXPECT_EQ(msg.toObject()["channel"].toInt(), 4);
    for (const auto& msg : f["per_track"].toArray()[1].toArray())
        EXPECT_EQ(msg.toObject()["channel"].toInt(), 9);

    struct Heard {
        double seconds;
        const char* type;
        int channel;
        int number;  // note, program or controller
        int value;   // velocity or controller value; -1 for a program change
    };
    const Heard expected[] = {
        {0.0, "program_change", 4, 19, -1}, {0.0, "note_on", 4, 60, 101},    {0.0, "note_on", 9, 36, 77},
        {0.3, "control_change", 4, 7, 101}, {0.375, "note_off", 4, 60, 101}, {0.9, "note_on", 4, 62, 101},
        {0.9, "note_on", 9, 38, 77},        {2.25, "note_on", 4, 64, 101},
    };
    const QJsonArray heard = f["messages"].toArray();
    ASSERT_EQ(heard.size(), static_cast<qsizetype>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject got = heard[static_cast<qsizetype>(i)].toObject();
        const Heard& want = expected[i];
        EXPECT_NEAR(got["time"].toDouble(), want.seconds, 1e-6);
        EXPECT_EQ(got["type"].toString(), QLatin1String(want.type));
        EXPECT_EQ(got["channel"].toInt(), want.channel);
        if (want.value < 0) {
            EXPECT_EQ(got["program"].toInt(), want.number);
        } else if (got.contains("control")) {
            EXPECT_EQ(got["control"].toInt(), want.number);
            EXPECT_EQ(got["value"].toInt(), want.value);
        } else {
            EXPECT_EQ(got["note"].toInt(), want.number);
            EXPECT_EQ(got["velocity"].toInt(), want.value);
        }
    }
    // Both tracks end with the last event.
    EXPECT_NEAR(f["length"].toDouble(), 2.25, 1e-6);
}

// ---------------------------------------------------------------- import

struct MidoImportCase {
    const char* kind;
    int track;
    std::vector<MelodyEvent> events;  // without the end mark
    uint8_t pianoVel;
    uint8_t drumVel;
    QStringList notes;
};

TEST(SmfImport, ReadsFilesWrittenByMido) {
    TestFolders folders;
    const MidoImportCase cases[] = {
        // Type 0, running status, a tempo change at 1 s: 480 ticks are 0.5 s
        // before it and 0.25 s after it.
        {"type0-tempo-change",
         1,
         {ev(0xC2, 40, 0), ev(0x92, 60, 0), ev(0x82, 60, 5), ev(0x92, 62, 5), ev(0x82, 62, 13),
          ev(0x99, 38, 15), ev(0x82, 64, 16)},
         95,
         70,
         {}},
        // Type 1 with a conductor track; the piano part on channel 2 changes
        // its program after its first notes; channel 5 comes later and is
        // left out, as are a controller and a pitch bend.
        {"type1-conductor",
         2,
         {ev(0xC4, 5, 0), ev(0x99, 36, 0), ev(0x94, 72, 1), ev(0x94, 76, 1), ev(0x99, 42, 3), ev(0x84, 72, 6),
          ev(0x84, 76, 6), ev(0xC4, 6, 15), ev(0x94, 79, 15), ev(0x89, 42, 18)},
         81,
         111,
         {QStringLiteral(
              "left out the notes of channel 5: a melody carries one piano channel (channel 2 here) "
              "and the drums"),
          QStringLiteral(
              "left out 2 controller, pitch bend and pressure messages: a melody carries notes and "
              "program changes")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString path = folders.file(QString::fromLatin1(c.kind) + QStringLiteral(".mid"));
        mido({QStringLiteral("write"), QLatin1String(c.kind), path});
        QString error;
        const auto imported = importFile(path, c.track, &error);
        ASSERT_TRUE(imported) << error.toStdString();
        EXPECT_EQ(imported->melody, melodyOf(c.events, c.pianoVel, c.drumVel));
        EXPECT_EQ(imported->notes, c.notes);
    }
    // mido wrote the repeated note-ons of the type 0 file with running status:
    // 480 ticks, note 60 velocity 0, then at once note 62 velocity 100.
    EXPECT_TRUE(
        readAll(folders.file(QStringLiteral("type0-tempo-change.mid"))).contains(hex("8360 3c00 00 3e64")));
}

TEST(SmfImport, TakesEveryDivisionsTime) {
    struct Case {
        const char* name;
        uint32_t division;
        QByteArray track;
        int tick;
    };
    const Case cases[] = {
        // 96 ticks a quarter at the default 120 beats a minute: 96 ticks are 0.5 s.
        {"quarter notes, no tempo", 96, hex("00 c0 07  60 90 3c 40  00 ff 2f 00"), 5},
        // A tempo of 1 s a quarter from the start: 96 ticks are 1 s.
        {"quarter notes, tempo", 96, hex("00 ff 51 03 0f 42 40  00 c0 07  60 90 3c 40  00 ff 2f 00"), 10},
        // 25 frames of 40 ticks: a tick is 1 ms, tempo events change nothing.
        {"SMPTE 25", 0xE728, hex("00 ff 51 03 03 d0 90  00 c0 07  8952 90 3c 40  00 ff 2f 00"), 12},
        // 29.97 frames of 100 ticks: 2997 ticks are 0.999999 s.
        {"SMPTE 29.97", 0xE364, hex("00 c0 07  9735 90 3c 40  00 ff 2f 00"), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto imported =
            MyRec::melodyFromSmf(header(0, 1, c.division) + chunk(c.track), 1, 64, 64, &error);
        ASSERT_TRUE(imported) << error.toStdString();
        EXPECT_EQ(imported->melody.events,
                  (std::vector<MelodyEvent>{ev(0xC2, 7, 0), ev(0x92, 60, c.tick), 0}));
    }
}

TEST(SmfImport, StartsWithProgramZeroWhenTheProgramChangesOnlyAfterTheFirstNote) {
    // A note at the start, then program 30 after 1 s. Then a file of drums alone.
    QString error;
    auto imported = MyRec::melodyFromSmf(
        header(0, 1, 96) + chunk(hex("00 91 3c 50  8140 c1 1e  00 81 3c 00  00 ff 2f 00")), 1, 64, 64,
        &error);
    ASSERT_TRUE(imported) << error.toStdString();
    EXPECT_EQ(imported->melody.events, (std::vector<MelodyEvent>{ev(0xC2, 0, 0), ev(0x92, 60, 0),
                                                                 ev(0xC2, 30, 10), ev(0x82, 60, 10), 0}));
    EXPECT_EQ(imported->melody.pianoVel, 0x50);
    imported =
        MyRec::melodyFromSmf(header(0, 1, 96) + chunk(hex("00 99 24 50  00 ff 2f 00")), 2, 33, 44, &error);
    ASSERT_TRUE(imported) << error.toStdString();
    EXPECT_EQ(imported->melody.events, (std::vector<MelodyEvent>{ev(0xC4, 0, 0), ev(0x99, 36, 0), 0}));
    EXPECT_EQ(imported->melody.pianoVel, 33);  // no piano notes: the given velocity
    EXPECT_EQ(imported->melody.drumVel, 0x50);
}

TEST(SmfImport, CutsAtTheLastTickWithALine) {
    // 10 ticks a quarter at 120 beats a minute: a file tick is 50 ms. Notes at
    // 0, at 3276.7 s (tick 32767) and at 3276.8 s.
    const QByteArray track = hex("00 90 3c 40  83ff7e 90 3e 40  02 90 40 40  00 ff 2f 00");
    QString error;
    const auto imported = MyRec::melodyFromSmf(header(0, 1, 10) + chunk(track), 1, 64, 64, &error);
    ASSERT_TRUE(imported) << error.toStdString();
    EXPECT_EQ(imported->melody.events,
              (std::vector<MelodyEvent>{ev(0xC2, 0, 0), ev(0x92, 60, 0), ev(0x92, 62, 32767), 0}));
    EXPECT_EQ(imported->notes,
              QStringList{QStringLiteral("cut at 54:36.7: a melody holds at most 54 minutes 36.7 seconds")});
}

TEST(SmfImport, CutsNotesAfterGapsTooLongToCount) {
    // 29.97 frames of 255 ticks; 400 gaps of 2^28 - 1 ticks (text events)
    // make some 3.6 million seconds, far more than 64 bits of microseconds
    // times the frame rate's 1001 can count.
    QByteArray track = hex("00 90 3c 40");
    for (int i = 0; i < 400; ++i) track += hex("ff ff ff 7f ff 01 00");
    track += hex("00 90 3e 40  00 ff 2f 00");
    QString error;
    const auto imported = MyRec::melodyFromSmf(header(0, 1, 0xE3FF) + chunk(track), 1, 64, 64, &error);
    ASSERT_TRUE(imported) << error.toStdString();
    EXPECT_EQ(imported->melody.events, (std::vector<MelodyEvent>{ev(0xC2, 0, 0), ev(0x92, 60, 0), 0}));
    EXPECT_EQ(imported->notes,
              QStringList{QStringLiteral("cut at 54:36.7: a melody holds at most 54 minutes 36.7 seconds")});
}

TEST(SmfImport, CutsAtTheMostEventsWithALine) {
    // A note-on every millisecond (1000 ticks a quarter of 1 s), running status.
    const int notes = MyRec::kMaxEvents + 5;
    QByteArray track = hex("00 ff 51 03 0f 42 40  00 90 3c 40");
    track.reserve(3 * notes + 16);
    for (int i = 1; i < notes; ++i) track += hex("01 3c 40");
    track += hex("00 ff 2f 00");
    QString error;
    const auto imported = MyRec::melodyFromSmf(header(0, 1, 1000) + chunk(track), 1, 64, 64, &error);
    ASSERT_TRUE(imported) << error.toStdString();
    EXPECT_EQ(imported->melody.eventCount(), MyRec::kMaxEvents);
    EXPECT_EQ(imported->melody.events.back(), 0);
    // The last note kept is note kMaxEvents - 2, at 1048.574 s; the first left out comes 1 ms later.
    EXPECT_EQ(MathHelper::highWord(imported->melody.events[static_cast<size_t>(MyRec::kMaxEvents) - 1]),
              10486);
    EXPECT_EQ(imported->notes,
              QStringList{QStringLiteral("cut at 17:28.6: a melody holds at most 1048576 events")});
}

struct BrokenCase {
    const char* name;
    QByteArray bytes;
    const char* says;
};

TEST(SmfImport, RefusesBrokenFilesWithAClearMessage) {
    const QByteArray big = header(0, 1, 96) + chunk(QByteArray(MyRec::kMaxSmfSize, '\0'));
    const BrokenCase cases[] = {
        {"empty file", QByteArray(), "the file is empty"},
        {"a wave file", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), "does not start with an \"MThd\" header"},
        {"header cut short", header(0, 1, 96).left(10),
         "truncated header: it claims 6 bytes, the file holds 2"},
        {"header of 4 bytes", header(0, 1, 96, 4) + chunk(kNotes), "it is 4 bytes long, at least 6 expected"},
        {"header longer than the file", header(0, 1, 96, 0xFFFFFFF0) + chunk(kNotes),
         "truncated header: it claims 4294967280 bytes"},
        {"type 2", header(2, 1, 96) + chunk(kNotes), "type 2 (independent patterns) cannot be imported"},
        {"type 7", header(7, 1, 96) + chunk(kNotes), "unknown MIDI file type 7"},
        {"no tracks", header(1, 0, 96), "the file holds no tracks"},
        {"division 0", header(0, 1, 0) + chunk(kNotes), "a division of 0 ticks a quarter note"},
        {"23 frames a second", header(0, 1, 0xE928) + chunk(kNotes), "23 frames a second is not a SMPTE"},
        {"0 ticks a frame", header(0, 1, 0xE700) + chunk(kNotes), "a division of 0 ticks a frame"},
        {"a track missing", header(1, 2, 96) + chunk(kNotes),
         "the header announces 2 tracks, the file holds 1"},
        {"chunk length past the end", header(0, 1, 96) + "MTrk" + be(1000, 4) + kNotes,
         "the track 1 at byte 14 claims 1000 bytes, only 12 are left"},
        {"other chunk length past the end", header(0, 1, 96) + "XFIL" + be(1000, 4) + kNotes,
         "truncated: the chunk at byte 14 claims 1000 bytes, only 12 are left"},
        {"chunk header cut off", header(1, 2, 96) + chunk(kNotes) + "MTr",
         "a chunk header at byte 34 is cut off"},
        {"running status without a status", header(0, 1, 96) + chunk(hex("00 3c 40  00 ff 2f 00")),
         "broken track 1 at byte 23: a data byte where an event's status should be"},
        {"delta time of 5 bytes", header(0, 1, 96) + chunk(hex("ff ff ff ff 7f 90 3c 40  00 ff 2f 00")),
         "broken track 1 at byte 22: a number longer than 4 bytes"},
        {"track cut inside a note", header(0, 1, 96) + chunk(hex("00 90 3c 40  00 90 3c")),
         "truncated track 1: the event at byte 26 runs past the end of its track"},
        {"delta time cut off", header(0, 1, 96) + chunk(hex("00 90 3c 40  81")), "truncated track 1"},
        {"meta text past the track", header(0, 1, 96) + chunk(hex("00 ff 01 7f 41 41")), "truncated track 1"},
        {"system exclusive past the track", header(0, 1, 96) + chunk(hex("00 f0 8f ff ff 7f 41")),
         "truncated track 1"},
        {"velocity above 127", header(0, 1, 96) + chunk(hex("00 90 3c c0  00 ff 2f 00")),
         "at byte 25: a data byte above 127"},
        {"system common status", header(0, 1, 96) + chunk(hex("00 f4  00 ff 2f 00")),
         "status 0xf4, which has no place in a MIDI file"},
        {"tempo of two bytes", header(0, 1, 96) + chunk(hex("00 ff 51 02 07 a1  00 ff 2f 00")),
         "a tempo event that is not a tempo"},
        {"broken second track", header(1, 2, 96) + chunk(kNotes) + chunk(hex("00 90 3c")),
         "truncated track 2"},
        {"only controllers", header(0, 1, 96) + chunk(hex("00 b0 07 64  00 e0 00 40  00 ff 2f 00")),
         "holds no notes or program changes a melody can carry"},
        {"all notes past the last tick (huge delta times)",
         header(0, 1, 96) + chunk(hex("ff ff ff 7f 90 3c 40  ff ff ff 7f 80 3c 40  00 ff 2f 00")),
         "all its notes come after 54:36.7"},
        {"larger than 16 MB", big, "the file is larger than 16 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto imported = MyRec::melodyFromSmf(c.bytes, 1, 64, 64, &error);
        EXPECT_FALSE(imported);
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1Char('\n')));
    }
}

// The line on channels left out names one channel or several.
TEST(SmfImport, SaysWhichChannelsWereLeftOut) {
    const struct {
        QByteArray track;
        const char* says;
    } cases[] = {
        {hex("00 90 3c 40  00 92 3e 40  10 80 3c 00  00 82 3e 00  00 ff 2f 00"),
         "left out the notes of channel 3: a melody carries one piano channel (channel 1 here) and the drums"},
        {hex("00 91 3c 40  00 92 3e 40  00 93 40 40  10 81 3c 00  00 82 3e 00  00 83 40 00  00 ff 2f 00"),
         "left out the notes of channels 3, 4: a melody carries one piano channel (channel 2 here) and the "
         "drums"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto imported = MyRec::melodyFromSmf(header(0, 1, 96) + chunk(c.track), 1, 64, 64, &error);
        ASSERT_TRUE(imported) << error.toStdString();
        EXPECT_EQ(imported->notes, QStringList{QString::fromLatin1(c.says)});
    }
}

TEST(SmfImport, SkipsChunksOfOtherKindsAndMetaAndSystemExclusiveEvents) {
    // An unknown chunk before the track; a text, a sysex and an escape
    // between the notes, with running status carried across them.
    const QByteArray track =
        hex("00 ff 01 03 61 62 63  00 90 3c 40  00 f0 03 7e 09 f7  00 f7 01 f8"
            "  60 3e 41  00 ff 7f 02 00 01  60 80 3c 00  00 ff 2f 00  99 99");
    QString error;
    const auto imported = MyRec::melodyFromSmf(
        header(0, 1, 96, 8) + hex("0000") + chunk(hex("01 02 03"), "XFIH") + chunk(track), 1, 64, 64, &error);
    ASSERT_TRUE(imported) << error.toStdString();
    EXPECT_EQ(imported->melody.events, (std::vector<MelodyEvent>{ev(0xC2, 0, 0), ev(0x92, 60, 0),
                                                                 ev(0x92, 62, 5), ev(0x82, 60, 10), 0}));
    EXPECT_EQ(imported->melody.pianoVel, 0x41);  // (64 + 65) / 2 rounded
}

// Every file of the fuzzer's seed corpus goes through the reader as its name
// says: valid ones import, broken ones are refused with a reason.
TEST(SmfImport, TheFuzzCorpusReadsAsNamed) {
    const QDir corpus(qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/fuzz/recorder/smf-corpus"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_GE(names.size(), 30);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        const auto imported = importFile(corpus.filePath(name), 1, &error);
        if (name.startsWith(QLatin1String("valid-"))) {
            EXPECT_TRUE(imported) << error.toStdString();
        } else {
            ASSERT_TRUE(name.startsWith(QLatin1String("broken-")));
            EXPECT_FALSE(imported);
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

// ---------------------------------------------------------------- round trip

// Records through the engine: element 0 is the program change sent when the
// recording starts; each entry is (tick, message as sent).
Melody record(int track, uint32_t program, const std::vector<std::pair<int, MidiShortMessage>>& played,
              uint8_t pianoVel, uint8_t drumVel) {
    AppState state;
    state.pianoVelocity = pianoVel;
    state.drumVelocity = drumVel;
    MyRec::Engine engine(state, [](MidiShortMessage) {});
    engine.recordChannel = track == 1 ? 2 : 4;
    engine.startRecording();
    engine.appendEvent(0xC0 | (program << 8));
    for (const auto& [tick, message] : played) {
        while (engine.recordTick < tick) engine.advanceRecordClock();
        engine.appendEvent(message);
    }
    Melody slot;
    engine.finishRecording(slot);
    return slot;
}

// Events of one tick in the order the player sends them, piano part and
// drums each kept in order: a file keeps the two tracks apart, so within a
// tick the piano part's events come back before the drums.
std::vector<MelodyEvent> byTickPianoFirst(std::vector<MelodyEvent> events) {
    std::stable_sort(events.begin() + 1, events.end() - 1, [](MelodyEvent a, MelodyEvent b) {
        const auto key = [](MelodyEvent e) {
            return std::pair{MathHelper::highWord(e), (static_cast<uint32_t>(e) & 0x0F) == 9};
        };
        return key(a) < key(b);
    });
    return events;
}

TEST(SmfRoundTrip, ARecordedMelodyComesBackWithTheSameEventsAtTheSameTicks) {
    TestFolders folders;
    struct Case {
        const char* name;
        int track;
        uint32_t program;
        std::vector<std::pair<int, MidiShortMessage>> played;
        uint8_t pianoVel, drumVel;
    };
    std::vector<std::pair<int, MidiShortMessage>> long_;
    for (int t = 0; t <= MyRec::kMaxTick; t += 97)
        long_.push_back({t, 0x90u | ((36u + t % 60) << 8) | (100u << 16)});
    long_.push_back({MyRec::kMaxTick, 0x3C99u});
    const Case cases[] = {
        {"stopped at once", 1, 26, {}, 64, 64},
        {"notes with note-offs and drums, track 1",
         1,
         0,
         {{0, 0x403C90},
          {0, 0x2499},
          {3, 0x3C80},
          {3, 0x3E90},
          {7, 0x3E80},
          {7, 0x2699},
          {7, 0x4090},
          {12, 0x3C90}},
         101,
         77},
        {"reverb on, no note-offs, track 2",
         2,
         48,
         {{1, 0x3C90}, {2, 0x3C90}, {2, 0x4090}, {40, 0x2A99}},
         127,
         1},
        {"up to the last tick", 1, 5, long_, 90, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Melody recorded = record(c.track, c.program, c.played, c.pianoVel, c.drumVel);
        // The slot as it was saved and loaded.
        const QString slotPath = MyRec::melodyFilePath(folders.melodyFolder(), c.track, 2);
        ASSERT_TRUE(MyRec::writeMelodyFile(slotPath, recorded));
        const auto loaded = MyRec::readMelodyFile(slotPath);
        ASSERT_TRUE(loaded);
        const QString midPath = folders.file(QStringLiteral("roundtrip.mid"));
        writeAll(midPath, MyRec::smfFromMelody(*loaded, 100));
        QString error;
        const auto imported = importFile(midPath, c.track, &error);
        ASSERT_TRUE(imported) << error.toStdString();
        EXPECT_TRUE(imported->notes.isEmpty()) << imported->notes.join('\n').toStdString();
        Melody expected = *loaded;
        expected.events = byTickPianoFirst(expected.events);
        EXPECT_EQ(imported->melody, expected);
    }
}

}  // namespace
