// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of a recording in progress: what the reader gives back and
// what it refuses, what the writer leaves on disk while the take runs, and
// what the next start makes of a journal left in the melody folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "recorder/melodyfile.h"
#include "recorder/takejournal.h"
#include "support/fullfilesystem.h"

namespace {

using MyRec::JournalRecovery;
using MyRec::MelodyEvent;

// Packs an event into one 32-bit value: status in the low byte, data1 in the next, tick from bit
// 16 up. For example, ev(0x92, 60, 3) is 0x92 + 0x3C00 + 0x30000 = 0x00033C92. A data1 above 255
// spills into the tick, and a tick of 65536 or more wraps in unsigned arithmetic.
constexpr MelodyEvent ev(uint32_t status, uint32_t data1, uint32_t tick) {
    return static_cast<MelodyEvent>(status + data1 * 256u + tick * 65536u);
}

// A journal as the writer makes it, record by record.
struct Journal {
    // The header is serialized once here. The defaults give track 1, slot 0, both velocities 64
    // and a start of 1. A different start value makes a different journal, which the
    // borrowed-record case relies on.
    explicit Journal(int track = 1, int slot = 0, uint8_t piano = 64, uint8_t drum = 64, int64_t started = 1) {
        header.track = track;
        header.slot = slot;
        header.pianoVel = piano;
        header.drumVel = drum;
        header.startedNs = started;
        bytes = MyRec::journalHeaderBytes(header);
    }
    // The header bytes, handed together with the running record index to every record builder
    // below.
    QByteArrayView head() const { return QByteArrayView(bytes).first(MyRec::kJournalHeaderSize); }
    // Appends an event record numbered by count and returns the journal, so calls chain.
    Journal& event(MelodyEvent e) {
        bytes += MyRec::journalEventRecord(head(), count++, e);
        return *this;
    }
    // Appends a state record for a slot and velocity change; it takes its number from the same
    // sequence as events.
    Journal& state(int slot, uint8_t piano, uint8_t drum) {
        bytes += MyRec::journalStateRecord(head(), count++, slot, piano, drum);
        return *this;
    }
    // Writes a record of any kind, argument bytes and value, so tests can build records the writer
    // itself would not.
    Journal& record(char kind, uint8_t a, uint8_t b, uint32_t value) {
        bytes += MyRec::journalRecord(head(), count++, kind, a, b, value);
        return *this;
    }
    MyRec::JournalHeader header;
    QByteArray bytes;
    // Index of the next record, shared by events and states alike.
    qsizetype count = 0;
};

// Track 1, started on "Mel 1" at velocities 64, moved to "Mel 3" at 100 and 90 halfway.
Journal sampleJournal() {
    Journal j;
    // Five records: a program change at tick 0, a note at 3, a drum note at 5, a state to slot 2
    // with 100 and 90, then a note off at 7.
    j.event(ev(0xC2, 5, 0)).event(ev(0x92, 60, 3)).event(ev(0x99, 38, 5)).state(2, 100, 90).event(ev(0x82, 60, 7));
    return j;
}

// The parsed take carries the header's track but the last state's slot and velocities, and its
// melody serializes byte for byte like one built by hand.
TEST(TakeJournal, AWholeJournalGivesBackTheTakeAsAStopWouldStoreIt) {
    QString why;
    const auto take = MyRec::parseTakeJournal(sampleJournal().bytes, &why);
    ASSERT_TRUE(take.has_value()) << why.toStdString();
    EXPECT_EQ(take->header.track, 1);
    EXPECT_EQ(take->slot, 2) << "the slot selected last";
    EXPECT_EQ(take->pianoVel, 100);
    EXPECT_EQ(take->drumVel, 90);

    MyRec::Melody stored;
    std::copy(MyRec::kSignature.begin(), MyRec::kSignature.end(), stored.signature.begin());
    std::copy(MyRec::kTitle.begin(), MyRec::kTitle.end(), stored.title.begin());
    stored.pianoVel = 100;
    stored.drumVel = 90;
    // The stored events end with a 0 that the parsed events lack (the cut test compares them
    // without it), so melody() has to supply it.
    stored.events = {ev(0xC2, 5, 0), ev(0x92, 60, 3), ev(0x99, 38, 5), ev(0x82, 60, 7), 0};
    EXPECT_EQ(MyRec::melodyFileBytes(take->melody()), MyRec::melodyFileBytes(stored));
}

// A crash leaves whole records: every cut at a record's end is the take up to
// there. A cut inside the header or inside a record was made by nothing the
// program does (a damaged disk, a copy cut short) and is refused.
TEST(TakeJournal, ACutAtARecordsEndIsTheTakeSoFarAndAnyOtherCutIsRefused) {
    const Journal j = sampleJournal();
    const std::vector<MelodyEvent> all = {ev(0xC2, 5, 0), ev(0x92, 60, 3), ev(0x99, 38, 5), ev(0x82, 60, 7)};
    const int eventsBefore[] = {0, 1, 2, 3, 3, 4};  // after 0..5 records
    // Tries every prefix, from empty to whole; body is what is left after the header.
    for (qsizetype cut = 0; cut <= j.bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        QString why;
        const auto take = MyRec::parseTakeJournal(QByteArrayView(j.bytes).first(cut), &why);
        const qsizetype body = cut - MyRec::kJournalHeaderSize;
        // Only prefixes ending exactly on a record boundary with at least one record are accepted,
        // so a header alone is refused too.
        if (body <= 0 || body % MyRec::kJournalRecordSize != 0) {
            EXPECT_FALSE(take.has_value());
            EXPECT_FALSE(why.isEmpty());
            continue;
        }
        ASSERT_TRUE(take.has_value()) << why.toStdString();
        // Records run event, event, event, state, event, so 4 records still hold 3 events. Index 0
        // is never reached because an empty body is refused above.
        const int n = eventsBefore[body / MyRec::kJournalRecordSize];
        EXPECT_EQ(take->events, std::vector<MelodyEvent>(all.begin(), all.begin() + n));
    }
}

TEST(TakeJournal, DamagedAndHostileJournalsAreRefused) {
    // Takes the array by value, so every case gets its own copy and sample stays whole.
    const auto withByte = [](QByteArray b, qsizetype at, char value) {
        b[at] = value;
        return b;
    };
    const QByteArray sample = sampleJournal().bytes;
    const qsizetype firstRecord = MyRec::kJournalHeaderSize;
    // Exchanges the 8 bytes at offset 8 past the header with the 8 at offset 16, so every byte is
    // still present but in another order.
    QByteArray swapped = sample;
    swapped.replace(firstRecord + 8, 8, sample.mid(firstRecord + 16, 8));
    swapped.replace(firstRecord + 16, 8, sample.mid(firstRecord + 8, 8));
    Journal other(1, 0, 64, 64, 2);  // another recording's journal: its records do not fit this one
    other.event(ev(0xC2, 5, 0)).event(ev(0x92, 61, 4));
    // Appends 8 bytes from a journal started at 2 instead of 1, so the added record is well formed
    // but was built for another header.
    QByteArray borrowed = sample + other.bytes.mid(firstRecord + 8, 8);
    // A program change plus kMaxEvents notes makes kMaxEvents + 1 events.
    Journal tooMany;
    tooMany.event(ev(0xC2, 0, 0));
    for (int i = 0; i < MyRec::kMaxEvents; ++i) tooMany.event(ev(0x92, 60, 1));

    // Every input here must be refused. The cases cover framing (length, padding, size limit), the
    // header (first byte, version, damage, track, slot, velocity), record integrity, order and
    // origin, and the content rules for events and states.
    const struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut in the header", sample.left(MyRec::kJournalHeaderSize - 1)},
        {"cut in a record", sample.left(sample.size() - 3)},
        {"zeros after the last record (a power cut)", sample + QByteArray(16, '\0')},
        {"garbage", QByteArray(4096, '\x5a')},
        {"another kind of file", withByte(sample, 0, 'X')},
        {"another version", withByte(sample, 8, 2)},
        {"a damaged header", withByte(sample, 20, 0x7f)},
        {"track 3", Journal(3).event(ev(0xC2, 0, 0)).bytes},
        {"slot 6", Journal(1, 5).event(ev(0xC2, 0, 0)).bytes},
        {"velocity 200", Journal(1, 0, 200).event(ev(0xC2, 0, 0)).bytes},
        {"a damaged record", withByte(sample, firstRecord + 8 + 5, 0x3d)},
        {"records out of order", swapped},
        {"a record of another journal", borrowed},
        {"a record of no known kind", Journal().event(ev(0xC2, 0, 0)).record('X', 0, 0, 0).bytes},
        {"an event with argument bytes", Journal().event(ev(0xC2, 0, 0)).record('E', 1, 0, ev(0x92, 60, 1)).bytes},
        {"an event of track 2 in track 1's journal", Journal().event(ev(0xC2, 0, 0)).event(ev(0x94, 60, 1)).bytes},
        {"a note before the program change", Journal().event(ev(0x92, 60, 0)).bytes},
        {"a program change after tick 0", Journal().event(ev(0xC2, 0, 3)).bytes},
        {"a tick going back", Journal().event(ev(0xC2, 0, 0)).event(ev(0x92, 60, 5)).event(ev(0x82, 60, 4)).bytes},
        {"a system message", Journal().event(ev(0xC2, 0, 0)).event(ev(0xF2, 60, 1)).bytes},
        {"a data byte of 0x80", Journal().event(ev(0xC2, 0, 0)).event(ev(0x92, 0x80, 1)).bytes},
        {"a tick beyond the last", Journal().event(ev(0xC2, 0, 0)).event(ev(0x92, 60, 0x8000)).bytes},
        {"a state for slot 8", Journal().event(ev(0xC2, 0, 0)).state(7, 64, 64).bytes},
        {"a state with velocity 130", Journal().event(ev(0xC2, 0, 0)).state(0, 130, 64).bytes},
        {"a state with high bits", Journal().event(ev(0xC2, 0, 0)).record('S', 0, 0, 0x01004040).bytes},
        {"no event", Journal().state(1, 64, 64).bytes},
        {"more events than a recording holds", tooMany.bytes},
        {"larger than any journal", sample + QByteArray(MyRec::kMaxJournalSize, '\0')},
    };
    // A refusal must always come with a non-empty reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(MyRec::parseTakeJournal(c.bytes, &why).has_value());
        EXPECT_FALSE(why.isEmpty());
    }
}

// ---- on disk ----

struct JournalFolder : ::testing::Test {
    // Deleted with its contents when the fixture ends, so every test starts with an empty folder.
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString journalPath() const { return MyRec::takeJournalPath(folder()); }
    QString slotPath(int track, int slot) const { return MyRec::melodyFilePath(folder(), track, slot); }

    // A file that cannot be opened reads as empty, which is how an empty slot compares in the
    // recovery test.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Polls every 5 ms and gives up after about 10 seconds. This lets a test wait until the
    // journal file reaches a size, instead of assuming records are on disk when an append returns.
    static bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 10000) return false;
            QThread::msleep(5);
        }
        return true;
    }
    // A header as the tracks make it when a recording starts.
    MyRec::JournalHeader headerFor(int track, int slot) const {
        // Velocities 80 and 70 match melody(), so a recovered take equals a hand-built melody.
        MyRec::JournalHeader h;
        h.track = track;
        h.slot = slot;
        h.pianoVel = 80;
        h.drumVel = 70;
        // Notes the identity of each of the track's slot files as it is now. The recovery cases
        // refuse a take whose slot was written or created after this.
        for (int i = 0; i < MyRec::kSlotCount; ++i)
            h.slotFiles[static_cast<size_t>(i)] = MyRec::slotFileIdentity(slotPath(track, i));
        return h;
    }
    // Callers pass the events together with their trailing 0.
    static MyRec::Melody melody(std::vector<MelodyEvent> events) {
        MyRec::Melody m;
        std::copy(MyRec::kSignature.begin(), MyRec::kSignature.end(), m.signature.begin());
        std::copy(MyRec::kTitle.begin(), MyRec::kTitle.end(), m.title.begin());
        m.pianoVel = 80;
        m.drumVel = 70;
        m.events = std::move(events);
        return m;
    }
};

// Each record reaches the file while the journal is still open, so a kill
// loses none; only what changes is journaled as a state.
TEST_F(JournalFolder, RecordsReachTheFileWhileTheTakeRuns) {
    MyRec::TakeJournal journal;
    QString why;
    // Header for track 1 at slot 0, with velocities 80 and 70.
    ASSERT_TRUE(journal.open(journalPath(), headerFor(1, 0), &why)) << why.toStdString();
    journal.appendEvent(ev(0xC2, 5, 0));
    journal.noteState(0, 80, 70);  // as it was: nothing written
    journal.appendEvent(ev(0x92, 60, 2));
    // A slot change with unchanged velocities still yields one state record.
    journal.noteState(3, 80, 70);
    // Two events and one state; the unchanged state above adds nothing.
    const qint64 expected = MyRec::kJournalHeaderSize + 3 * MyRec::kJournalRecordSize;
    ASSERT_TRUE(waitFor([&] { return QFileInfo(journalPath()).size() == expected; }))
        << QFileInfo(journalPath()).size();
    // Parses what is on disk while the journal is still open.
    const auto take = MyRec::parseTakeJournal(read(journalPath()), &why);
    ASSERT_TRUE(take.has_value()) << why.toStdString();
    EXPECT_EQ(take->events, (std::vector<MelodyEvent>{ev(0xC2, 5, 0), ev(0x92, 60, 2)}));
    EXPECT_EQ(take->slot, 3);

    // A second program cannot take it over, and the start-up of one leaves it alone.
    MyRec::TakeJournal second;
    // The open journal holds the path. A second open fails, recovery reports Busy instead of
    // touching the file, and the size stays the same.
    EXPECT_FALSE(second.open(journalPath(), headerFor(2, 0), &why));
    EXPECT_EQ(MyRec::recoverTakeJournal(folder()).outcome, JournalRecovery::Outcome::Busy);
    EXPECT_EQ(QFileInfo(journalPath()).size(), expected);

    journal.close();
    EXPECT_EQ(QFileInfo(journalPath()).size(), expected) << "closing keeps the file";
    // Reopening after close succeeds; remove then deletes the file.
    ASSERT_TRUE(journal.open(journalPath(), headerFor(1, 0)));
    journal.remove();
    EXPECT_FALSE(QFileInfo::exists(journalPath()));
}

// A disk that fills up while the take runs: the journal keeps whole records
// up to there (the take so far, not a torn journal), and says so once.
TEST_F(JournalFolder, AFullDiskLeavesTheTakeSoFarInWholeRecords) {
    // A small filesystem mounted under the folder; without one, the test is skipped.
    FullFilesystem disk(folder() + QStringLiteral("/full"));
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString path = MyRec::takeJournalPath(disk.folder());
    std::vector<MelodyEvent> sent{ev(0xC2, 5, 0)};
    for (int i = 1; i < 20000; ++i) sent.push_back(ev(0x92, 60, static_cast<uint32_t>(i / 10)));  // 160 KB on 64 KB
    // Capture starts before open so the single warning is caught. The journal closes at the end of
    // the block, before stderr and the file are read.
    testing::internal::CaptureStderr();
    {
        MyRec::TakeJournal journal;
        ASSERT_TRUE(journal.open(path, headerFor(1, 0)));
        for (MelodyEvent e : sent) journal.appendEvent(e);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("can no longer be kept safe"), std::string::npos) << err;
    // Exactly one newline, at the very end. An empty err would also pass here, since both sides
    // would be npos, but the check above rules that out.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    QString why;
    const auto take = MyRec::parseTakeJournal(read(path), &why);
    ASSERT_TRUE(take.has_value()) << why.toStdString();
    // Well over a thousand events survive, fewer than were sent, and they are the first ones sent,
    // in order.
    ASSERT_GT(take->events.size(), 1000u);
    ASSERT_LT(take->events.size(), sent.size());
    EXPECT_TRUE(std::equal(take->events.begin(), take->events.end(), sent.begin()));
}

// What the next start does with a journal left behind, seen in the folder.
TEST_F(JournalFolder, TheNextStartStoresATakeOrRemovesAJournalItRefuses) {
    // older sits in track 1 slot 2 at every start; later is what afterOpen writes into a slot
    // while the take runs.
    const MyRec::Melody older = melody({ev(0xC2, 1, 0), ev(0x92, 50, 9), 0});
    const MyRec::Melody later = melody({ev(0xC2, 2, 0), 0});
    const struct Case {
        const char* what;
        int track;
        int slot;
        // Runs while the journal is still open, after the three events, to change a slot or the
        // journal itself.
        std::function<void(MyRec::TakeJournal&, JournalFolder&)> afterOpen;
        JournalRecovery::Outcome outcome;
    } cases[] = {
        {"a take for a slot holding an older melody", 1, 2, {}, JournalRecovery::Outcome::Stored},
        {"a take for an empty slot", 2, 4, {}, JournalRecovery::Outcome::Stored},
        {"a slot written after the take began", 1, 2,
         [&](MyRec::TakeJournal&, JournalFolder& f) { ASSERT_TRUE(MyRec::writeMelodyFile(f.slotPath(1, 2), later)); },
         JournalRecovery::Outcome::Refused},
        {"a slot created after the take began", 2, 4,
         [&](MyRec::TakeJournal&, JournalFolder& f) { ASSERT_TRUE(MyRec::writeMelodyFile(f.slotPath(2, 4), later)); },
         JournalRecovery::Outcome::Refused},
        {"a journal cut in a record", 1, 2,
         [](MyRec::TakeJournal& j, JournalFolder& f) {
             // The journal is closed before it is cut 5 bytes short, so it ends inside a record.
             j.close();
             QFile file(f.journalPath());
             ASSERT_TRUE(file.resize(file.size() - 5));
         },
         JournalRecovery::Outcome::Refused},
        {"a journal written over with garbage", 1, 2,
         [](MyRec::TakeJournal& j, JournalFolder& f) {
             // Closed, then reopened for writing and filled with 1000 bytes of 0xee.
             j.close();
             QFile file(f.journalPath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(1000, '\xee'));
         },
         JournalRecovery::Outcome::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an emptied folder holding only older in track 1 slot 2, so track 2
        // slot 4 has no file.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        ASSERT_TRUE(MyRec::writeMelodyFile(slotPath(1, 2), older));
        {
            MyRec::TakeJournal journal;
            ASSERT_TRUE(journal.open(journalPath(), headerFor(c.track, c.slot)));
            // Track 1 plays on channel 2 and track 2 on channel 4. The program change comes first
            // at tick 0, as the parser requires, and the 0x99 drum note is the same for both
            // tracks.
            const uint32_t channel = c.track == 1 ? 2 : 4;
            journal.appendEvent(ev(0xC0 + channel, 7, 0));
            journal.appendEvent(ev(0x90 + channel, 64, 4));
            journal.appendEvent(ev(0x99, 40, 6));
            if (c.afterOpen) c.afterOpen(journal, *this);
        }  // the program ends without storing the take
        // What the slot holds once the program has ended, empty if there is no file; a refused
        // take must leave exactly this.
        const QByteArray slotBefore = read(slotPath(c.track, c.slot));

        testing::internal::CaptureStderr();
        // Recovery prints nothing itself and leaves reporting its outcome and reason to the
        // caller. The journal is gone after every outcome.
        const JournalRecovery r = MyRec::recoverTakeJournal(folder());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.outcome, c.outcome) << r.why.toStdString();
        EXPECT_FALSE(QFileInfo::exists(journalPath())) << "the journal is removed either way";
        EXPECT_TRUE(err.empty()) << "the caller says what happened: " << err;
        if (c.outcome == JournalRecovery::Outcome::Stored) {
            EXPECT_EQ(r.track, c.track);
            EXPECT_EQ(r.slot, c.slot);
            const uint32_t channel = c.track == 1 ? 2 : 4;
            // A stored take is the three journaled events plus the closing 0, with the header's
            // velocities, and it reads back as a valid melody file.
            EXPECT_EQ(read(slotPath(c.track, c.slot)),
                      MyRec::melodyFileBytes(
                          melody({ev(0xC0 + channel, 7, 0), ev(0x90 + channel, 64, 4), ev(0x99, 40, 6), 0})));
            EXPECT_TRUE(MyRec::readMelodyFile(slotPath(c.track, c.slot)).has_value());
        } else {
            EXPECT_FALSE(r.why.isEmpty());
            EXPECT_EQ(read(slotPath(c.track, c.slot)), slotBefore) << "the slot's file is left as it was";
        }
        // Track 2 cases must leave track 1's slot exactly as it was written at the start.
        if (c.track == 2) {
            EXPECT_EQ(read(slotPath(1, 2)), MyRec::melodyFileBytes(older)) << "the other track's slot is left alone";
        }
    }
    // With the journal removed, a further start finds nothing to recover.
    EXPECT_EQ(MyRec::recoverTakeJournal(folder()).outcome, JournalRecovery::Outcome::None);
}

}  // namespace
