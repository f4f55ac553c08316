// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/takejournal.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "base/midimessage.h"
#include "recorder/melodyfile.h"
#include "recorder/takehistory.h"

namespace MyRec {

namespace {

// Every journal starts with these eight bytes; parseTakeJournal refuses any file that does not,
// before it reads any field.
constexpr char kMagic[8] = {'V', 'e', 'm', 'o', 'T', 'a', 'k', 'e'};
constexpr uint16_t kVersion = 1;
// The header checksum sits right after the bytes it covers: 24 bytes of fixed fields, then one
// 24-byte identity for each slot file, so 24 + 5 × 24 = 144.
constexpr qsizetype kChecksumOffset = 144;
constexpr qsizetype kSlotFilesOffset = 24;
constexpr qsizetype kSlotFileSize = 24;
// The first byte of a record. 'E' carries a captured event, and 'S' carries a change of the
// selected slot or velocities.
constexpr char kEventKind = 'E';
constexpr char kStateKind = 'S';

// Hashes one byte at a time. Passing an earlier result as `hash` continues that hash over more
// bytes.
uint32_t fnv1a(const char* data, size_t size, uint32_t hash = 2166136261u) {
    for (size_t i = 0; i < size; ++i) {
        hash ^= static_cast<uint8_t>(data[i]);
        hash *= 16777619u;
    }
    return hash;
}

// The check byte of the record at `index` whose other seven bytes are in `record`.
uint8_t recordCheck(const char* record, qsizetype index, const char* header) {
    // The 19 hashed bytes are: the kind and both argument bytes, the value (byte 3, the check byte
    // itself, is skipped), the index as 8 little-endian bytes, and the header's 4-byte checksum.
    // Only the low byte of the hash is kept, so a record that is moved or copied from another
    // journal passes only by a 1-in-256 chance.
    char bound[7 + 8 + 4];
    std::memcpy(bound, record, 3);
    std::memcpy(bound + 3, record + 4, 4);
    qToLittleEndian(static_cast<uint64_t>(index), bound + 7);
    std::memcpy(bound + 15, header + kChecksumOffset, 4);
    return static_cast<uint8_t>(fnv1a(bound, sizeof bound));
}

void encodeRecord(char* out, const char* header, qsizetype index, char kind, uint8_t a, uint8_t b,
                  uint32_t value) {
    out[0] = kind;
    out[1] = static_cast<char>(a);
    out[2] = static_cast<char>(b);
    qToLittleEndian(value, out + 4);
    // This comes last because the check covers bytes 0–2 and 4–7, which must already be in place.
    out[3] = static_cast<char>(recordCheck(out, index, header));
}

// Track 1 records on channel 2 and any other value on 4. parseTakeJournal calls this only after it
// has accepted track 1 or 2.
uint8_t trackChannel(int track) { return track == 1 ? 2 : 4; }

// Stores the reason only when the caller asked for one. Returning false lets callers write `return
// refuse(...)`.
bool refuse(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// Writes all of `data`; false when the file takes no more, with what it took in `done`.
bool writeAll(int fd, const char* data, size_t size, size_t* done = nullptr) {
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            // A write that returns 0 is reported as ENOSPC, so a caller reading errno sees a full
            // disk and not a stale value.
            if (n == 0) errno = ENOSPC;
            if (done) *done = written;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (done) *done = written;
    return true;
}

int64_t nowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    // CLOCK_REALTIME, because startedNs is defined as nanoseconds since 1970.
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

}  // namespace

SlotFileIdentity slotFileIdentity(const QString& path) {
    struct stat st{};
    // A file that is missing or cannot be stat'ed yields the default identity, whose size of -1 is
    // the header's mark for "no file". stat follows symlinks, so the target's identity is taken.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {static_cast<int64_t>(st.st_size), int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec,
            static_cast<uint64_t>(st.st_ino)};
}

Melody JournalTake::melody() const {
    Melody m;
    std::copy(kSignature.begin(), kSignature.end(), m.signature.begin());
    std::copy(kTitle.begin(), kTitle.end(), m.title.begin());
    m.pianoVel = pianoVel;
    m.drumVel = drumVel;
    // Reserving one more slot than the events lets the end mark be pushed without a reallocation.
    m.events.reserve(events.size() + 1);
    m.events.assign(events.begin(), events.end());
    m.events.push_back(0);
    return m;
}

QByteArray journalHeaderBytes(const JournalHeader& header) {
    // The zero fill leaves bytes 14–15 zero, as parseTakeJournal demands. The checksum is written
    // last, over all 144 bytes before it. Track and slot keep only their low byte.
    QByteArray out(kJournalHeaderSize, '\0');
    char* p = out.data();
    std::memcpy(p, kMagic, sizeof kMagic);
    qToLittleEndian(kVersion, p + 8);
    p[10] = static_cast<char>(header.track);
    p[11] = static_cast<char>(header.slot);
    p[12] = static_cast<char>(header.pianoVel);
    p[13] = static_cast<char>(header.drumVel);
    qToLittleEndian(header.startedNs, p + 16);
    for (size_t i = 0; i < header.slotFiles.size(); ++i) {
        char* f = p + kSlotFilesOffset + kSlotFileSize * static_cast<qsizetype>(i);
        qToLittleEndian(header.slotFiles[i].size, f);
        qToLittleEndian(header.slotFiles[i].modifiedNs, f + 8);
        qToLittleEndian(header.slotFiles[i].inode, f + 16);
    }
    qToLittleEndian(fnv1a(p, kChecksumOffset), p + kChecksumOffset);
    return out;
}

QByteArray journalRecord(QByteArrayView header, qsizetype index, char kind, uint8_t a, uint8_t b, uint32_t value) {
    QByteArray out(kJournalRecordSize, '\0');
    // A header too short to hold its checksum leaves the record all zero, which parseTakeJournal
    // rejects either at the check byte or as an unknown kind.
    if (header.size() >= kJournalHeaderSize) encodeRecord(out.data(), header.data(), index, kind, a, b, value);
    return out;
}

QByteArray journalEventRecord(QByteArrayView header, qsizetype index, MelodyEvent event) {
    return journalRecord(header, index, kEventKind, 0, 0, static_cast<uint32_t>(event));
}

QByteArray journalStateRecord(QByteArrayView header, qsizetype index, int slot, uint8_t pianoVel, uint8_t drumVel) {
    // Piano velocity goes in the low byte and drum velocity in the next. For example, piano 100
    // and drum 90 give 100 + 90 × 256 = 23140.
    return journalRecord(header, index, kStateKind, static_cast<uint8_t>(slot), 0, pianoVel + drumVel * 256u);
}

std::optional<JournalTake> parseTakeJournal(QByteArrayView bytes, QString* error) {
    const auto refused = [error](const QString& why) -> std::optional<JournalTake> {
        refuse(error, why);
        return std::nullopt;
    };
    if (bytes.size() < kJournalHeaderSize) return refused(QStringLiteral("it is cut short in its header"));
    // The size cap comes second, so an oversized input is refused before any field is looked at.
    if (bytes.size() > kMaxJournalSize) return refused(QStringLiteral("it is larger than any recording's journal"));
    const char* h = bytes.data();
    if (std::memcmp(h, kMagic, sizeof kMagic) != 0) return refused(QStringLiteral("it is not a recording's journal"));
    if (qFromLittleEndian<uint16_t>(h + 8) != kVersion)
        return refused(QStringLiteral("it was written by another version"));
    // No header field is trusted until this checksum matches.
    if (qFromLittleEndian<uint32_t>(h + kChecksumOffset) != fnv1a(h, kChecksumOffset))
        return refused(QStringLiteral("its header is damaged"));

    JournalTake take;
    JournalHeader& header = take.header;
    header.track = static_cast<uint8_t>(h[10]);
    header.slot = static_cast<uint8_t>(h[11]);
    header.pianoVel = static_cast<uint8_t>(h[12]);
    header.drumVel = static_cast<uint8_t>(h[13]);
    header.startedNs = qFromLittleEndian<int64_t>(h + 16);
    if (header.track != 1 && header.track != 2) return refused(QStringLiteral("it names no track"));
    if (header.slot >= kSlotCount) return refused(QStringLiteral("it names no slot"));
    if (header.pianoVel > 127 || header.drumVel > 127) return refused(QStringLiteral("a velocity is above 127"));
    if (h[14] != 0 || h[15] != 0) return refused(QStringLiteral("its header is damaged"));
    for (size_t i = 0; i < header.slotFiles.size(); ++i) {
        const char* f = h + kSlotFilesOffset + kSlotFileSize * static_cast<qsizetype>(i);
        SlotFileIdentity& id = header.slotFiles[i];
        id.size = qFromLittleEndian<int64_t>(f);
        id.modifiedNs = qFromLittleEndian<int64_t>(f + 8);
        id.inode = qFromLittleEndian<uint64_t>(f + 16);
        // -1 is the only negative size that slotFileIdentity produces.
        if (id.size < -1) return refused(QStringLiteral("its header is damaged"));
    }

    const qsizetype body = bytes.size() - kJournalHeaderSize;
    // A write cut off mid-record leaves a remainder. For example, 148 + 8 × 10 + 3 bytes give a
    // body of 83, and 83 % 8 = 3, so the journal is refused. run() truncates to whole records
    // after a full disk to avoid this.
    if (body % kJournalRecordSize != 0) return refused(QStringLiteral("it is cut short in a record"));
    const qsizetype records = body / kJournalRecordSize;
    // These start from the header, and each state record overrides them, so the take ends with the
    // last slot and velocities in force.
    take.slot = header.slot;
    take.pianoVel = header.pianoVel;
    take.drumVel = header.drumVel;
    const uint32_t channel = trackChannel(header.track);
    int32_t lastTick = 0;
    for (qsizetype i = 0; i < records; ++i) {
        const char* r = h + kJournalHeaderSize + i * kJournalRecordSize;
        // The check byte is tested before anything else in the record is used. Because `i` is part
        // of the check, records that are swapped or dropped fail here.
        if (static_cast<uint8_t>(r[3]) != recordCheck(r, i, h))
            return refused(QStringLiteral("record %1 is damaged").arg(i));
        const uint32_t value = qFromLittleEndian<uint32_t>(r + 4);
        const uint8_t a = static_cast<uint8_t>(r[1]);
        if (r[0] == kEventKind && a == 0 && r[2] == 0) {
            // The tick is the top 16 bits of the value.
            const int32_t tick = static_cast<int32_t>(value >> 16);
            const uint32_t status = midi::status(value);
            if (!isChannelMessage(value) || tick > kMaxTick)
                return refused(QStringLiteral("record %1 is not an event the recorder stores").arg(i));
            if (midi::channel(status) != static_cast<int>(channel) && midi::channel(status) != midi::kDrumChannel)
                return refused(QStringLiteral("record %1 is on another track's channel").arg(i));
            // For track 1 the first event must be ProgramChange | 2 at tick 0. Any other first
            // event is refused.
            if (take.events.empty() && (status != (midi::ProgramChange | channel) || tick != 0))
                return refused(QStringLiteral("it does not begin with the program change"));
            // Equal ticks are allowed; only a decrease is refused.
            if (tick < lastTick) return refused(QStringLiteral("record %1 goes back in time").arg(i));
            // The count is checked before the push, so events never exceed kMaxEvents.
            if (take.events.size() >= static_cast<size_t>(kMaxEvents))
                return refused(QStringLiteral("it holds more events than a recording can"));
            lastTick = tick;
            take.events.push_back(static_cast<MelodyEvent>(value));
        } else if (r[0] == kStateKind && r[2] == 0) {
            const uint8_t piano = value & 0xFFu;
            const uint8_t drum = (value >> 8) & 0xFFu;
            if (a >= kSlotCount || (value >> 16) != 0 || piano > 127 || drum > 127)
                return refused(QStringLiteral("record %1 names no slot or a velocity above 127").arg(i));
            take.slot = a;
            take.pianoVel = piano;
            take.drumVel = drum;
        } else {
            return refused(QStringLiteral("record %1 is of no known kind").arg(i));
        }
    }
    // A journal with only state records is refused, so recovery never stores an empty take.
    if (take.events.empty()) return refused(QStringLiteral("it holds no events"));
    return take;
}

// ---- the journal as it is written ----

TakeJournal::~TakeJournal() { close(); }

bool TakeJournal::open(const QString& path, const JournalHeader& header, QString* error) {
    close();
    const QByteArray name = QFile::encodeName(path);
    // There is no O_TRUNC, so the file is emptied only after the lock below is taken, and a
    // journal held by another copy is never cut. O_NOFOLLOW refuses a symlink at `path`.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return refuse(error, errnoText(errno));
    // A second copy of the program recording into the same folder keeps its own.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return refuse(error, QStringLiteral("another program holds it"));
    }
    JournalHeader h = header;
    // A startedNs of 0 means "now". The filled-in value is what goes into the header and header_.
    if (h.startedNs == 0) h.startedNs = nowNs();
    QByteArray bytes = journalHeaderBytes(h);
    // errno is saved before close can change it. The half-written file is unlinked so the next
    // start does not find a torn journal.
    if (::ftruncate(fd, 0) != 0 || !writeAll(fd, bytes.constData(), static_cast<size_t>(bytes.size()))) {
        const int err = errno;
        ::close(fd);
        ::unlink(name.constData());
        return refuse(error, errnoText(err));
    }
    path_ = path;
    header_ = h;
    // Kept because every record's check byte binds to this header's checksum.
    headerBytes_ = std::move(bytes);
    records_ = 0;
    slot_ = h.slot;
    pianoVel_ = h.pianoVel;
    drumVel_ = h.drumVel;
    fd_ = fd;
    stopping_ = false;
    pending_.clear();
    pending_.reserve(4096);
    // The thread starts last, once every field it reads is set.
    writer_ = std::thread([this] { run(); });
    return true;
}

void TakeJournal::append(const char* record) {
    // Records beyond kMaxJournalRecords are dropped, which keeps the file within kMaxJournalSize
    // so that parseTakeJournal still accepts it. records_ is touched only by the calling thread,
    // never by the writer.
    if (records_ >= kMaxJournalRecords) return;
    ++records_;
    {
        std::lock_guard lock(mutex_);
        pending_.insert(pending_.end(), record, record + kJournalRecordSize);
    }
    wake_.notify_one();
}

void TakeJournal::appendEvent(MelodyEvent event) {
    if (fd_ < 0) return;
    char record[kJournalRecordSize];
    // records_ is still the index of this record, because append increments it only afterwards.
    encodeRecord(record, headerBytes_.constData(), records_, kEventKind, 0, 0, static_cast<uint32_t>(event));
    append(record);
}

void TakeJournal::noteState(int slot, uint8_t pianoVel, uint8_t drumVel) {
    // The cached values start from the header in open(), so a state equal to the header's writes
    // no record.
    if (fd_ < 0 || (slot == slot_ && pianoVel == pianoVel_ && drumVel == drumVel_)) return;
    slot_ = slot;
    pianoVel_ = pianoVel;
    drumVel_ = drumVel;
    char record[kJournalRecordSize];
    encodeRecord(record, headerBytes_.constData(), records_, kStateKind, static_cast<uint8_t>(slot), 0,
                 pianoVel + drumVel * 256u);
    append(record);
}

// The writer: each record goes to the file as soon as it comes (a kill
// loses nothing the recorder has taken), and the file is flushed to the disk
// when a second has passed since the last flush (a power cut loses at most
// that second). The first flush, at once, also makes the folder hold the file.
void TakeJournal::run() {
    using Clock = std::chrono::steady_clock;
    std::vector<char> out;
    out.reserve(4096);
    off_t written = kJournalHeaderSize;
    // dirty starts true and lastSync one interval back, so the header written by open() is flushed
    // on the first pass without waiting.
    bool dirty = true;
    bool folderSynced = false;
    bool failed = false;
    Clock::time_point lastSync = Clock::now() - kSyncInterval;
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [this] { return stopping_ || !pending_.empty(); };
        // While data is unflushed, the wait lasts only until the next flush is due; otherwise it
        // sleeps until records or a stop arrive.
        if (dirty)
            wake_.wait_until(lock, lastSync + kSyncInterval, ready);
        else
            wake_.wait(lock, ready);
        const bool stop = stopping_;
        out.clear();
        // Swapping hands the filled buffer to the writer and gives pending_ an empty one, so the
        // disk write happens without the lock.
        out.swap(pending_);
        lock.unlock();

        if (!out.empty() && !failed) {
            size_t done = 0;
            if (writeAll(fd_, out.data(), out.size(), &done)) {
                written += static_cast<off_t>(out.size());
                dirty = true;
            } else {
                // A full disk: what it took is cut back to whole records (a
                // journal torn in a record would be refused), and nothing more is added.
                const int err = errno;
                failed = true;
                // For example, if 21 bytes of a batch went through, 21 − 21 % 8 = 16, so two whole
                // records are kept and the file is cut back to that length.
                written += static_cast<off_t>(done - done % kJournalRecordSize);
                while (::ftruncate(fd_, written) != 0 && errno == EINTR) {
                }
                dirty = true;
                std::fprintf(stderr, "vemo-piano: the recording can no longer be kept safe in %s (%s)\n",
                             qPrintable(path_), std::strerror(err));
            }
        }
        const Clock::time_point now = Clock::now();
        // On stop the flush happens whatever the interval, so close() returns only after the data
        // has been flushed.
        if (dirty && (stop || now >= lastSync + kSyncInterval)) {
            ::fdatasync(fd_);
            if (!folderSynced) {
                // The folder is the path up to and including its last slash. A path without a
                // slash gives an empty name, and "." is opened instead.
                const QByteArray folder = QFile::encodeName(path_.left(path_.lastIndexOf(QLatin1Char('/')) + 1));
                const int dir = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dir >= 0) {
                    ::fsync(dir);
                    ::close(dir);
                }
                folderSynced = true;
            }
            lastSync = now;
            dirty = false;
        }
        lock.lock();
        // The loop ends only if nothing arrived after the swap; otherwise it runs once more to
        // write those records.
        if (stop && pending_.empty()) break;
    }
}

void TakeJournal::close() {
    if (fd_ < 0) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the waiting writer cannot miss it. It stays true until the next
        // open() clears it.
        stopping_ = true;
    }
    wake_.notify_one();
    // Joining before the close keeps the writer from using a closed descriptor.
    if (writer_.joinable()) writer_.join();
    ::close(fd_);
    fd_ = -1;
    pending_.clear();
}

void TakeJournal::remove() {
    if (fd_ < 0) return;
    const QByteArray name = QFile::encodeName(path_);
    // The unlink comes after close, once the writer has finished with the file.
    close();
    ::unlink(name.constData());
}

QString takeJournalPath(const QString& programFolder) {
    return programFolder + QStringLiteral("/AutoRec.journal");
}

// ---- the next start ----

JournalRecovery recoverTakeJournal(const QString& programFolder) {
    JournalRecovery result;
    const QString path = takeJournalPath(programFolder);
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    // lstat, so a symlink is judged as itself. As a non-regular file it is refused, and only the
    // link is unlinked.
    if (::lstat(name.constData(), &st) != 0) return result;
    const auto refused = [&](const QString& why) {
        ::unlink(name.constData());
        result.outcome = JournalRecovery::Outcome::Refused;
        result.why = why;
        return result;
    };
    if (!S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) return result;  // not ours to remove
        return refused(QStringLiteral("it is not an ordinary file"));
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // An unreadable journal is kept, not refused, so a later start can try it again.
    if (fd < 0) {
        result.outcome = JournalRecovery::Outcome::NotWritten;
        result.why = errnoText(errno);
        return result;
    }
    // Closes the descriptor, and so drops the lock, on every return below.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    // Held by a program that still records (another copy): its take is not lost.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        result.outcome = JournalRecovery::Outcome::Busy;
        return result;
    }
    // The size is taken again from the opened file, not from the earlier lstat.
    if (::fstat(fd, &st) != 0 || st.st_size > kMaxJournalSize)
        return refused(QStringLiteral("it is larger than any recording's journal"));
    QByteArray bytes(static_cast<qsizetype>(st.st_size), '\0');
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        // An error or end of file stops the read, and the bytes are cut to what was read, so a
        // file that shrank parses as torn.
        if (n <= 0) break;
        got += n;
    }
    bytes.truncate(got);

    QString why;
    const std::optional<JournalTake> take = parseTakeJournal(bytes, &why);
    if (!take) return refused(why);
    result.track = take->header.track;
    result.slot = take->slot;
    const QString slotPath = melodyFilePath(programFolder, take->header.track, take->slot);
    // take->slot is the slot last selected, and it is compared with that slot's identity from the
    // header. A slot file saved after the recording began has a new inode or time, so its newer
    // melody is not overwritten.
    if (slotFileIdentity(slotPath) != take->header.slotFiles[static_cast<size_t>(take->slot)])
        return refused(QStringLiteral("%1 was written after the recording began").arg(slotPath));
    // What the slot held stays one undo away, as after any take.
    if (!keepPreviousMelody(programFolder, take->header.track, take->slot,
                            heldInSlotFile(programFolder, take->header.track, take->slot), &why)) {
        // Failing to keep the old melody is only logged; the take is still stored.
        std::fprintf(stderr, "vemo-piano: the melody %s held cannot be kept for undo: %s\n", qPrintable(slotPath),
                     qPrintable(why));
    }
    if (!writeMelodyFile(slotPath, take->melody(), &why)) {
        // Kept for the next start: the slot's file is still the one the take began with.
        result.outcome = JournalRecovery::Outcome::NotWritten;
        result.why = why;
        return result;
    }
    ::unlink(name.constData());
    result.outcome = JournalRecovery::Outcome::Stored;
    return result;
}

}  // namespace MyRec
