// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "recorder/melody.h"

namespace MyRec {

// The journal of a recording in progress: what a track has recorded so far,
// kept on disk beside the melody files so that a take survives a crash, a
// kill or a power cut. It is appended while the track records and removed
// once the take is stored in its slot; one still there at the next start
// belongs to a take that was never stored.
//
// Layout, little-endian. A header of kJournalHeaderSize bytes:
//    0  8  "VemoTake"
//    8  2  version, 1
//   10  1  track (1, 2)
//   11  1  slot selected when the recording started (0..4)
//   12  1  piano velocity, 13 1 drum velocity (0..127)
//   14  2  zero
//   16  8  when the recording started, ns since 1970
//   24 120 the track's five slot files as they were then, 24 bytes each:
//          size (-1: no file), modification time in ns, inode
//  144  4  FNV-1a of bytes 0..143
// then records of 8 bytes: a kind, two argument bytes, a check byte and a
// 32-bit value. The check byte ties the record to its place in the journal
// and to its header, so a record out of place or from another journal fails.
//   'E'  0, 0       an event as the recorder stored it (status, data byte, tick)
//   'S'  slot, 0    the selected slot and velocities from here on: piano
//                   velocity in bits 0-7 of the value, drum velocity in 8-15
inline constexpr qsizetype kJournalHeaderSize = 148;
inline constexpr qsizetype kJournalRecordSize = 8;
// The most records a journal may hold: every event a recording can take and
// as many changes of slot or velocity.
inline constexpr qsizetype kMaxJournalRecords = 2 * qsizetype{kMaxEvents};
inline constexpr qint64 kMaxJournalSize = kJournalHeaderSize + kJournalRecordSize * kMaxJournalRecords;

// What tells a slot's file from one written later: size, modification time
// and inode (a melody file is replaced by a new file, so a new inode).
struct SlotFileIdentity {
    int64_t size = -1;  // -1: there is no file
    int64_t modifiedNs = 0;
    uint64_t inode = 0;
    bool operator==(const SlotFileIdentity&) const = default;
};
SlotFileIdentity slotFileIdentity(const QString& path);

struct JournalHeader {
    int track = 1;
    int slot = 0;
    uint8_t pianoVel = 0;
    uint8_t drumVel = 0;
    int64_t startedNs = 0;
    std::array<SlotFileIdentity, kSlotCount> slotFiles{};
};

// A take read back from a journal: the slot and velocities as they last
// stood, and its events in capture order (without the end mark).
struct JournalTake {
    JournalHeader header;
    int slot = 0;
    uint8_t pianoVel = 0;
    uint8_t drumVel = 0;
    std::vector<MelodyEvent> events;

    // The melody a stop would have stored: signature, title, the velocities
    // and the events with their end mark.
    Melody melody() const;
};

QByteArray journalHeaderBytes(const JournalHeader& header);
// The record at `index` (0 is the first after the header) of the journal
// whose header is `header`, with its check byte.
QByteArray journalRecord(QByteArrayView header, qsizetype index, char kind, uint8_t a, uint8_t b, uint32_t value);
QByteArray journalEventRecord(QByteArrayView header, qsizetype index, MelodyEvent event);
QByteArray journalStateRecord(QByteArrayView header, qsizetype index, int slot, uint8_t pianoVel, uint8_t drumVel);

// Reads a whole journal. Refuses (nullopt, reason in `error`) one that is
// torn (cut in its header or in a record), holds anything but a header of
// this version and whole, checked records with values the recorder makes
// (events of the track's channel or the drums' in the order of their ticks,
// the first one the program change at tick 0, slots 0..4, velocities up to
// 127), more records than kMaxJournalRecords or more events than a
// recording holds, or no event at all.
std::optional<JournalTake> parseTakeJournal(QByteArrayView bytes, QString* error = nullptr);

// The journal of one recording, written as it grows: the header when it
// opens, then each record as it comes. The records go to the file from a
// thread of the journal's own, at once, and are flushed to the disk at most
// once a second, so the thread that records never waits for the disk.
class TakeJournal {
  public:
    TakeJournal() = default;
    ~TakeJournal();  // as close(): the file stays
    TakeJournal(const TakeJournal&) = delete;
    TakeJournal& operator=(const TakeJournal&) = delete;

    // Starts a journal at `path` with `header`, replacing what was there.
    // False (reason in `error`) when it cannot be made, or when another
    // program holds it (a second copy of this program recording).
    bool open(const QString& path, const JournalHeader& header, QString* error = nullptr);
    bool isOpen() const { return fd_ >= 0; }
    const JournalHeader& header() const { return header_; }

    void appendEvent(MelodyEvent event);
    // Appends a state record when the slot or a velocity differs from the last ones journaled.
    void noteState(int slot, uint8_t pianoVel, uint8_t drumVel);

    // Writes what is still waiting, flushes it to the disk and closes the
    // file, which stays where it is.
    void close();
    // Closes and deletes the file: its take is stored.
    void remove();

    // The longest time a record waits before it is flushed to the disk.
    static constexpr std::chrono::milliseconds kSyncInterval{1000};

  private:
    void append(const char* record);
    void run();

    QString path_;
    JournalHeader header_;
    QByteArray headerBytes_;
    qsizetype records_ = 0;
    int slot_ = 0;
    uint8_t pianoVel_ = 0;
    uint8_t drumVel_ = 0;
    int fd_ = -1;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<char> pending_;  // records not yet written, under mutex_
    bool stopping_ = false;
    std::thread writer_;
};

// Where the journal of a recording in progress lives.
QString takeJournalPath(const QString& programFolder);

// What the start-up did with a journal found there.
struct JournalRecovery {
    enum class Outcome { None, Stored, Refused, NotWritten, Busy } outcome = Outcome::None;
    int track = 0;
    int slot = 0;
    QString why;  // Refused, NotWritten: the reason
};

// At start-up: stores the take of a journal left in `programFolder` in its
// slot's file as a stop would have stored it, then removes the journal. A
// journal that is refused (torn, damaged, or for a slot whose file was
// written after the take began) is removed without touching any slot file.
// When the melody file cannot be written the journal stays for the next
// start. One held by a running program (Busy) is left alone.
JournalRecovery recoverTakeJournal(const QString& programFolder);

}  // namespace MyRec
