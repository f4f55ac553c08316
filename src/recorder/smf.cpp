// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/smf.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <queue>
#include <string_view>
#include <vector>

#include "base/midimessage.h"
#include "recorder/mathhelper.h"
#include "recorder/melodyfile.h"

namespace MyRec {

namespace {

// ---------------------------------------------------------------- writing

void putBe16(QByteArray& out, uint32_t v) {
    // Writes the low 16 bits of `v` high byte first, the byte order of every number in a MIDI
    // header and chunk length; higher bits are dropped.
    out.append(static_cast<char>((v >> 8) & 0xFF));
    out.append(static_cast<char>(v & 0xFF));
}

// Writes two 16-bit halves, high half first, so 6 becomes 00 00 00 06.
void putBe32(QByteArray& out, uint32_t v) {
    putBe16(out, v >> 16);
    putBe16(out, v & 0xFFFF);
}

// Set on every byte of a variable-length number but its last.
constexpr uint8_t kMoreBytes = 1u << 7;

// Writes `v` in the MIDI variable-length form: seven bits a byte, most significant group first.
// The groups are collected low first into `bytes` and then emitted backwards. For example, 200
// gives 0x48 first, then 0x81 with the continuation bit, and is written as 81 48. At most four
// bytes come out.
void putVarLen(QByteArray& out, uint32_t v) {
    char bytes[4];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while ((v >>= 7) != 0 && n < 4) bytes[n++] = static_cast<char>(kMoreBytes | (v & 0x7F));
    while (n > 0) out.append(bytes[--n]);
}

// One track's events, each at its time in file ticks.
struct TrackWriter {
    // Holds the encoded events without the chunk header, which appendTo adds once the length is
    // known.
    QByteArray body;
    // Holds the time of the previous event, which each delta is measured from. Times handed in
    // must not decrease, because the subtraction in at() is unsigned.
    uint32_t lastTime = 0;

    // Encodes the delta from the previous event and moves the reference point; every event writer
    // calls it first.
    void at(uint32_t time) {
        putVarLen(body, time - lastTime);
        lastTime = time;
    }
    // Writes a meta event as 0xFF, its type, the data length as a variable-length number, then the
    // data. An empty view writes a zero length, as the end-of-track event uses.
    void meta(uint32_t time, uint8_t type, std::string_view data) {
        at(time);
        body.append(static_cast<char>(0xFF));
        body.append(static_cast<char>(type));
        putVarLen(body, static_cast<uint32_t>(data.size()));
        body.append(data.data(), static_cast<qsizetype>(data.size()));
    }
    // Writes the full status every time, with no running status. The second data byte is written
    // only for statuses that take two, so `data2` is ignored for a program change.
    void message(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2) {
        at(time);
        body.append(static_cast<char>(status));
        body.append(static_cast<char>(data1));
        if (midi::dataBytes(status) == 2) body.append(static_cast<char>(data2));
    }
    // Appends the chunk as tag, body length, then body. The end-of-track meta event must already
    // be in `body`.
    void appendTo(QByteArray& file) const {
        file.append("MTrk", 4);
        putBe32(file, static_cast<uint32_t>(body.size()));
        file.append(body);
    }
};

// smfFromMelody routes the messages this accepts to the drums track and gives them drumVel.
bool isDrumChannel(uint32_t message) {
    return midi::channel(message) == midi::kDrumChannel;
}

// ---------------------------------------------------------------- reading

uint32_t be16(const uint8_t* p) {
    // Reads two bytes high first; the caller must check that both lie inside the buffer.
    return (uint32_t{p[0]} << 8) | p[1];
}
// Reads four bytes high first; the caller checks that all four lie inside the buffer.
uint32_t be32(const uint8_t* p) {
    return (be16(p) << 16) | be16(p + 2);
}

// One event of a track, as the reader hands it on.
struct SmfEvent {
    // kChannel uses the status and data fields, kTempo the `tempo` field, and kEnd marks the
    // track's end-of-track event.
    enum Kind { kChannel, kTempo, kEnd } kind = kChannel;
    int64_t tick = 0;  // absolute, in the file's ticks
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t tempo = 0;  // microseconds a quarter note, for kTempo
};

// Walks one track chunk event by event. Meta events other than the tempo
// and the end of the track, and system exclusive messages, are skipped.
class TrackReader {
  public:
    // Reads bytes [begin, end) of `file`, which must outlive the reader; `number` is used only in
    // messages. Copies share the buffer but keep their own position, so a copy made before reading
    // replays the track from its start.
    TrackReader(const uint8_t* file, int64_t begin, int64_t end, int number)
        : file_(file), pos_(begin), end_(end), number_(number) {}

    // The next event into `event`; false at the end of the track or on a
    // fault, which leaves its reason in `error` (empty at the end).
    bool next(SmfEvent& event, QString& error) {
        // Loops only to pass over events that are not handed on; every event that is handed on
        // returns from inside the loop.
        while (!done_) {
            if (pos_ >= end_) {  // a track without its end event ends with its chunk
                done_ = true;
                break;
            }
            // Kept so that a fault or truncation is reported at the byte where the event begins,
            // its delta time included.
            const int64_t eventStart = pos_;
            uint32_t delta = 0;
            if (!readVarLen(delta, error)) return false;
            // Skipped events still add their deltas, so they move the ticks of later events.
            tick_ += delta;
            if (pos_ >= end_) return truncated(eventStart, error);
            uint8_t status = file_[pos_];
            // A data byte here means running status: the previous channel status applies and this
            // byte is already the first data byte, so pos_ is not advanced.
            if (!midi::isStatusByte(status)) {
                if (runningStatus_ == 0) {
                    error = fault(pos_, QCoreApplication::translate(
                                            "Smf",
                                            "a data byte where an event's status should be, with no "
                                            "earlier status to repeat (running status)"));
                    return false;
                }
                status = runningStatus_;
            } else {
                ++pos_;
            }
            // A meta event is a type byte, a length, then data. The data's bounds are checked
            // against the chunk before it is read.
            if (status == 0xFF) {
                if (pos_ >= end_) return truncated(eventStart, error);
                const uint8_t type = file_[pos_++];
                uint32_t length = 0;
                if (!readVarLen(length, error)) return false;
                if (length > end_ - pos_) return truncated(eventStart, error);
                const uint8_t* data = file_ + pos_;
                pos_ += length;
                // Reading stops here even if the chunk has bytes left; the next call reports a
                // clean end.
                if (type == 0x2F) {
                    done_ = true;
                    event = {SmfEvent::kEnd, tick_};
                    return true;
                }
                if (type == 0x51) {
                    // Reads three data bytes, high first, as microseconds a quarter note. Any
                    // other length counts as 0 and is refused below. For example, 07 A1 20 is
                    // 500000, which is 120 beats a minute.
                    const uint32_t tempo =
                        length == 3 ? (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | data[2] : 0;
                    if (tempo == 0) {
                        error = fault(eventStart, QCoreApplication::translate(
                                                      "Smf",
                                                      "a tempo event that is not a tempo (%1 bytes, "
                                                      "3 of them non-zero expected)")
                                                      .arg(length));
                        return false;
                    }
                    event = {SmfEvent::kTempo, tick_};
                    event.tempo = tempo;
                    return true;
                }
                continue;
            }
            // System exclusive and escape events carry a length and are passed over whole; they
            // leave the running status as it was.
            if (status == 0xF0 || status == 0xF7) {
                uint32_t length = 0;
                if (!readVarLen(length, error)) return false;
                if (length > end_ - pos_) return truncated(eventStart, error);
                pos_ += length;
                continue;
            }
            // Any other status from 0xF1 up is a system message, which is refused here.
            if (!midi::isChannelStatus(status)) {
                error = fault(eventStart, QCoreApplication::translate(
                                              "Smf", "status 0x%1, which has no place in a MIDI file")
                                              .arg(status, 2, 16, QLatin1Char('0')));
                return false;
            }
            // Only channel statuses are remembered for running status; meta and system exclusive
            // events neither set nor clear it.
            runningStatus_ = status;
            const int count = midi::dataBytes(status);
            // Both data bytes (or the single one) must lie inside the chunk.
            if (count > end_ - pos_) return truncated(eventStart, error);
            uint8_t data[2] = {0, 0};
            for (int i = 0; i < count; ++i) {
                // A byte with its top bit set inside the message is refused rather than taken as a
                // new status.
                data[i] = file_[pos_ + i];
                if (midi::isStatusByte(data[i])) {
                    error = fault(pos_ + i, QCoreApplication::translate(
                                                "Smf", "a data byte above 127 inside a channel message"));
                    return false;
                }
            }
            pos_ += count;
            event = {SmfEvent::kChannel, tick_, status, data[0], data[1]};
            return true;
        }
        // Reached only once done_ is set. The cleared `error` is what tells the caller this is the
        // end rather than a fault.
        error.clear();
        return false;
    }

    int number() const { return number_; }

  private:
    // Reads from pos_ high group first and stops at the first byte without the continuation bit.
    // For example, 81 48 gives (1 << 7) | 0x48 = 200. A fifth byte, or reaching the chunk's end,
    // refuses the track; on success pos_ is just past the number.
    bool readVarLen(uint32_t& value, QString& error) {
        const int64_t start = pos_;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos_ >= end_) return truncated(start, error);
            const uint8_t b = file_[pos_++];
            value = (value << 7) | (b & 0x7F);
            if ((b & kMoreBytes) == 0) return true;
        }
        error = fault(start, QCoreApplication::translate("Smf", "a number longer than 4 bytes"));
        return false;
    }
    // `at` is an offset in the whole file, not in the chunk, so the byte given can be found
    // directly.
    QString fault(int64_t at, const QString& what) const {
        return QCoreApplication::translate("Smf", "broken track %1 at byte %2: %3")
            .arg(number_)
            .arg(at)
            .arg(what);
    }
    // Sets `error` and returns false so that callers can return its result directly.
    bool truncated(int64_t at, QString& error) const {
        error = QCoreApplication::translate(
                    "Smf", "truncated track %1: the event at byte %2 runs past the end of its track")
                    .arg(number_)
                    .arg(at);
        return false;
    }

    // Not owned; it points at the start of the whole file, and pos_ and end_ are offsets into it.
    const uint8_t* file_;
    int64_t pos_;
    int64_t end_;
    int number_;
    // The absolute tick of the last event read, summed from all deltas.
    int64_t tick_ = 0;
    uint8_t runningStatus_ = 0;
    // Set by the end-of-track event or by running off the chunk; after that, next() only returns
    // false with an empty error.
    bool done_ = false;
};

// "54:36.7" for a tick of 100 ms.
QString clockText(int64_t tick) {
    // Counts 100 ms ticks: 32767 gives 32767 / 600 = 54 minutes, 3276 % 60 = 36 seconds and 7
    // tenths, which is "54:36.7".
    return QStringLiteral("%1:%2.%3")
        .arg(tick / 600)
        .arg((tick / 10) % 60, 2, 10, QLatin1Char('0'))
        .arg(tick % 10);
}

}  // namespace

QByteArray smfFromMelody(const Melody& melody, int tempoMs) {
    if (!melody.hasRecording() || melody.events.empty()) return {};
    // The clamp keeps the quarter note within 24 bits: 3355 × 1000 × 5 = 16775000. A tempo of 100
    // ms gives 500000 microseconds, which is 120 beats a minute.
    const int ms = std::clamp(tempoMs, 1, kMaxSmfTempoMs);
    const uint32_t quarterMicros = static_cast<uint32_t>(ms) * 1000u * kMelodyTicksPerQuarter;

    TrackWriter piano;
    TrackWriter drums;
    // The first event of each track is its name meta event, at time 0.
    piano.meta(0, 0x03, "Piano");
    const char tempo[3] = {static_cast<char>(quarterMicros >> 16),
                           static_cast<char>((quarterMicros >> 8) & 0xFF),
                           static_cast<char>(quarterMicros & 0xFF)};
    // The tempo is written only into the first track, whose tempo map serves both tracks of the
    // type 1 file.
    piano.meta(0, 0x51, std::string_view(tempo, 3));
    drums.meta(0, 0x03, "Drums");

    // Element 0 goes out first, at the start; the others at their ticks, in
    // the order the player sends them (a tick smaller than the one before
    // goes out with it).
    const size_t count = static_cast<size_t>(melody.eventCount());
    // A running maximum shared by both tracks, so times never go back and each track's unsigned
    // delta stays valid.
    uint32_t time = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t e = static_cast<uint32_t>(melody.events[i]);
        if (!isChannelMessage(e)) continue;  // nothing the player could send
        const uint8_t status = midi::status(e);
        const auto data1 = static_cast<uint8_t>(midi::data1(e));
        if (i > 0) {
            // A negative tick is taken as 0. Each melody tick is 24 file ticks, so tick 5 lands at
            // 120, one quarter note. Element 0 keeps time 0.
            const int64_t tick = std::max<int64_t>(0, MathHelper::highWord(melody.events[i]));
            time = std::max(time, static_cast<uint32_t>(tick) * kSmfTicksPerMelodyTick);
        }
        // Each message gets the melody's stored velocity for its part, not one of its own, masked
        // to a valid data byte.
        const uint8_t velocity = (isDrumChannel(e) ? melody.drumVel : melody.pianoVel) & 0x7F;
        (isDrumChannel(e) ? drums : piano).message(time, status, data1, velocity);
    }
    // Both tracks end at the time of the last event written, whichever track it went to.
    piano.meta(time, 0x2F, {});
    drums.meta(time, 0x2F, {});

    // The header chunk is 6 bytes long, of format 1, with two tracks and kSmfDivision ticks a
    // quarter. The piano track comes first because it carries the tempo.
    QByteArray file;
    file.append("MThd", 4);
    putBe32(file, 6);
    putBe16(file, 1);  // one track per channel, played together
    putBe16(file, 2);
    putBe16(file, kSmfDivision);
    piano.appendTo(file);
    drums.appendTo(file);
    return file;
}

std::optional<ImportedMelody> melodyFromSmf(const QByteArray& file, int track, uint8_t pianoVel,
                                            uint8_t drumVel, QString* error) {
    // Stores the reason only when the caller passed a place for it.
    auto refuse = [error](const QString& why) -> std::optional<ImportedMelody> {
        if (error) *error = why;
        return std::nullopt;
    };
    const int64_t size = file.size();
    if (size == 0) return refuse(QCoreApplication::translate("Smf", "the file is empty"));
    if (size > kMaxSmfSize)
        return refuse(
            QCoreApplication::translate(
                "Smf", "the file is larger than %1 MB; no MIDI file a melody can hold is that large")
                .arg(kMaxSmfSize / (1024 * 1024)));
    // Every later read through `bytes` is preceded by a check of its offset against `size`.
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    // The tag and the header length take the first 8 bytes.
    if (size < 8 || std::memcmp(bytes, "MThd", 4) != 0)
        return refuse(QCoreApplication::translate(
            "Smf", "not a Standard MIDI File: it does not start with an \"MThd\" header"));
    const uint32_t headerLength = be32(bytes + 4);
    if (headerLength < 6)
        return refuse(
            QCoreApplication::translate("Smf", "broken header: it is %1 bytes long, at least 6 expected")
                .arg(headerLength));
    // Since the length is at least 6, the type, track count and division at bytes 8 to 13 are
    // inside the file. Any extra header bytes are skipped by the chunk walk below.
    if (headerLength > size - 8)
        return refuse(QCoreApplication::translate(
                          "Smf", "truncated header: it claims %1 bytes, the file holds %2 after it")
                          .arg(headerLength)
                          .arg(size - 8));
    const uint32_t type = be16(bytes + 8);
    const uint32_t trackCount = be16(bytes + 10);
    const uint32_t division = be16(bytes + 12);
    if (type == 2)
        return refuse(
            QCoreApplication::translate("Smf",
                                        "a MIDI file of type 2 (independent patterns) cannot be imported; "
                                        "only types 0 and 1 can"));
    if (type > 2)
        return refuse(QCoreApplication::translate(
                          "Smf", "unknown MIDI file type %1; only types 0 and 1 can be imported")
                          .arg(type));
    if (trackCount == 0)
        return refuse(QCoreApplication::translate("Smf", "broken header: the file holds no tracks"));

    // Time in microseconds is `timeScaled / scaleDivisor`; each file tick adds
    // `microsPerTick` to `timeScaled`: the tempo for a division in ticks a
    // quarter note, a fixed amount for a SMPTE division.
    int64_t scaleDivisor = 0;
    int64_t microsPerTick = 0;
    bool smpte = false;
    if (division & (1u << 15)) {  // frames a second and ticks a frame
        smpte = true;
        // The high byte holds the frame rate negated as a signed byte: 0xE7 is -25, so frames is
        // 25.
        const int frames = -static_cast<int8_t>(static_cast<uint8_t>(division >> 8));
        const int ticksPerFrame = static_cast<int>(division & 0xFF);
        if (frames != 24 && frames != 25 && frames != 29 && frames != 30)
            return refuse(
                QCoreApplication::translate("Smf",
                                            "broken header: %1 frames a second is not a SMPTE time code "
                                            "(24, 25, 29.97 or 30)")
                    .arg(frames));
        if (ticksPerFrame == 0)
            return refuse(QCoreApplication::translate("Smf", "broken header: a division of 0 ticks a frame"));
        // 29 stands for the 30000/1001 frames a second of drop-frame time code.
        scaleDivisor = frames == 29 ? int64_t{30000} * ticksPerFrame : int64_t{frames} * ticksPerFrame;
        microsPerTick = frames == 29 ? int64_t{1001000000} : int64_t{1000000};
    } else {
        if (division == 0)
            return refuse(
                QCoreApplication::translate("Smf", "broken header: a division of 0 ticks a quarter note"));
        scaleDivisor = division;
        // Here perTick is the microseconds a quarter note and the divisor is ticks a quarter. With
        // a division of 96, one tick is 500000 / 96 microseconds.
        microsPerTick = 500000;  // 120 beats a minute until a tempo event says otherwise
    }

    // The track chunks, in file order; chunks of other kinds are passed over.
    std::vector<TrackReader> tracks;
    // The walk starts just past the header, whatever its stated length.
    int64_t pos = 8 + headerLength;
    // The walk stops once the announced number of tracks is found, so bytes after the last track
    // are not looked at. Chunks of other kinds are bounds-checked and skipped.
    while (static_cast<uint32_t>(tracks.size()) < trackCount && pos < size) {
        if (size - pos < 8)
            return refuse(
                QCoreApplication::translate("Smf", "truncated: a chunk header at byte %1 is cut off")
                    .arg(pos));
        const uint32_t length = be32(bytes + pos + 4);
        const bool isTrack = std::memcmp(bytes + pos, "MTrk", 4) == 0;
        if (length > size - pos - 8)
            return refuse(
                isTrack ? QCoreApplication::translate(
                              "Smf", "truncated: the track %1 at byte %2 claims %3 bytes, only %4 are left")
                              .arg(tracks.size() + 1)
                              .arg(pos)
                              .arg(length)
                              .arg(size - pos - 8)
                        : QCoreApplication::translate(
                              "Smf", "truncated: the chunk at byte %1 claims %2 bytes, only %3 are left")
                              .arg(pos)
                              .arg(length)
                              .arg(size - pos - 8));
        if (isTrack)
            tracks.emplace_back(bytes, pos + 8, pos + 8 + length, static_cast<int>(tracks.size()) + 1);
        // Computed in 64 bits so that a length near 4 GB cannot wrap.
        pos += 8 + int64_t{length};
    }
    if (static_cast<uint32_t>(tracks.size()) < trackCount)
        return refuse(
            QCoreApplication::translate("Smf", "truncated: the header announces %1 tracks, the file holds %2")
                .arg(trackCount)
                .arg(tracks.size()));

    // All tracks merged by time, the earlier track first at the same tick (a
    // tempo event applies to every track from its tick on), each channel
    // message handed to `use` with its time. The whole file is read, so a
    // fault anywhere refuses it. Past the last tick nothing is kept, so the
    // clock stops counting there.
    const int64_t timeCap = (int64_t{kMaxTick} + 2) * 100000 * scaleDivisor;
    struct Next {
        int64_t tick;
        int track;
        // With std::greater the queue pops the smallest tick first and, at equal ticks, the lower
        // track index.
        bool operator>(const Next& o) const { return tick != o.tick ? tick > o.tick : track > o.track; }
    };
    // Works on copies of the readers so that the two passes below each read from the tracks'
    // starts. Returns the first fault's text, or an empty string once every track ends cleanly.
    auto walk = [&](auto&& use) -> QString {
        std::vector<TrackReader> readers = tracks;
        std::vector<SmfEvent> pending(readers.size());
        std::priority_queue<Next, std::vector<Next>, std::greater<Next>> queue;
        QString why;
        // Primes the queue with each track's first event; a track that ends at once adds nothing.
        for (size_t i = 0; i < readers.size(); ++i) {
            if (readers[i].next(pending[i], why)) {
                queue.push({pending[i].tick, static_cast<int>(i)});
            } else if (!why.isEmpty()) {
                return why;
            }
        }
        int64_t timeScaled = 0;
        int64_t lastTick = 0;
        int64_t perTick = microsPerTick;
        while (!queue.empty()) {
            const auto i = static_cast<size_t>(queue.top().track);
            queue.pop();
            const SmfEvent ev = pending[i];
            // Reads the popped track's following event before the popped one is used, so the queue
            // holds at most one event per track.
            if (readers[i].next(pending[i], why)) {
                queue.push({pending[i].tick, static_cast<int>(i)});
            } else if (!why.isEmpty()) {
                return why;
            }
            // The gap between two events may be far too long to multiply out.
            const int64_t gap = ev.tick - lastTick;
            if (timeScaled < timeCap)
                timeScaled = gap > (timeCap - timeScaled) / perTick ? timeCap : timeScaled + gap * perTick;
            lastTick = ev.tick;
            // The tempo is applied after the gap up to its own tick has been counted, so it
            // governs only later time. A SMPTE division ignores tempo events.
            if (ev.kind == SmfEvent::kTempo && !smpte) perTick = ev.tempo;
            if (ev.kind == SmfEvent::kChannel) use(ev, timeScaled);
        }
        return {};
    };

    // The piano part: the first channel other than 10 to strike a note, else
    // the first to change its program.
    int pianoChannel = -1;
    int programChannel = -1;
    // The first pass only picks the channel; every message after the choice returns at once.
    QString why = walk([&](const SmfEvent& ev, int64_t) {
        const int ch = midi::channel(ev.status);
        if (ch == midi::kDrumChannel || pianoChannel >= 0) return;
        if (midi::kind(ev.status) == midi::NoteOn && ev.data2 > 0) pianoChannel = ch;
        if (midi::kind(ev.status) == midi::ProgramChange && programChannel < 0) programChannel = ch;
    });
    if (!why.isEmpty()) return refuse(why);
    // This may still be -1, and then only the drum channel is kept below.
    if (pianoChannel < 0) pianoChannel = programChannel;

    const uint8_t channel = track == 2 ? 4 : 2;
    ImportedMelody out;
    Melody& melody = out.melody;
    std::copy(kSignature.begin(), kSignature.end(), melody.signature.begin());
    std::copy(kTitle.begin(), kTitle.end(), melody.title.begin());
    // A placeholder, overwritten at the end once the piano part's starting program is known.
    melody.events.push_back(0);  // the program change, once known
    int firstProgram = -1;
    bool pianoNoteSeen = false;
    bool carried = false;  // a note or program change of the two channels
    int64_t pianoSum = 0, pianoCount = 0, drumSum = 0, drumCount = 0;
    int64_t cutTick = -1;  // where the kMaxEvents cut fell
    bool cutAtEnd = false;
    uint32_t otherChannels = 0;                  // channels with notes left out, one bit each
    int64_t otherMessages = 0;                   // controllers, pitch bend and pressure left out
    // timeScaled / unit is the time in tenths of a second.
    const int64_t unit = 100000 * scaleDivisor;  // one tick of 100 ms

    why = walk([&](const SmfEvent& ev, int64_t timeScaled) {
        const int ch = midi::channel(ev.status);
        uint8_t kind = midi::kind(ev.status);
        const bool noteOn = kind == midi::NoteOn && ev.data2 > 0;
        if (kind == midi::NoteOn && !noteOn) kind = midi::NoteOff;  // a note-on of velocity 0 ends the note
        // The notes of channels other than the drums and the piano part are dropped and counted as
        // one bit a channel; their other messages are dropped silently.
        if (ch != 9 && ch != pianoChannel) {
            if (noteOn) otherChannels |= 1u << ch;
            return;
        }
        if (kind != midi::NoteOff && kind != midi::NoteOn && kind != midi::ProgramChange) {
            ++otherMessages;
            return;
        }
        // The first piano program change before any kept piano note becomes element 0 instead of
        // an event. Later ones, and all drum program changes, are stored in order.
        if (ch != midi::kDrumChannel && kind == midi::ProgramChange && firstProgram < 0 && !pianoNoteSeen) {
            // The program the piano part starts with is the melody's first event.
            firstProgram = ev.data1;
            carried = true;
            return;
        }
        // With a division of 96 and 120 beats a minute, half a second gives timeScaled 48000000
        // and unit 9600000: (96000000 + 9600000) / 19200000 = 5.
        const int64_t tick = (2 * timeScaled + unit) / (2 * unit);  // rounded to the nearest
        if (tick > kMaxTick) {
            // Only note-ons and program changes count as cut, so note-offs past the end raise no
            // note.
            if (noteOn || kind == midi::ProgramChange) cutAtEnd = true;
            return;
        }
        if (melody.events.size() >= static_cast<size_t>(kMaxEvents)) {
            // Records the tick of the first event dropped, for the note below; later events are
            // dropped without a mark.
            if (cutTick < 0) cutTick = tick;
            return;
        }
        // After any kept piano note-on or note-off, a program change is stored as an event
        // instead.
        if (ch != midi::kDrumChannel && kind != midi::ProgramChange) pianoNoteSeen = true;
        // Drum events keep the drum channel; piano events move to the track's `channel`, whatever
        // channel the file used.
        const auto status = static_cast<uint8_t>(kind | (ch == midi::kDrumChannel ? midi::kDrumChannel : channel));
        // The status takes bits 0 to 7, the first data byte bits 8 to 15, and the tick starts at
        // bit 16; the second data byte is not stored.
        melody.events.push_back(static_cast<MelodyEvent>(uint32_t{status} | (uint32_t{ev.data1} << 8) |
                                                         (static_cast<uint32_t>(tick) << 16)));
        carried = true;
        // Only sounding note-ons feed the velocity means, so note-offs do not pull them down.
        if (noteOn) {
            (ch == 9 ? drumSum : pianoSum) += ev.data2;
            ++(ch == 9 ? drumCount : pianoCount);
        }
    });
    if (!why.isEmpty()) return refuse(why);

    if (!carried) {
        // With nothing kept, the refusal names the time limit when the notes lay past it, and says
        // there are no usable notes otherwise.
        if (cutAtEnd)
            return refuse(QCoreApplication::translate(
                              "Smf",
                              "all its notes come after %1, and a melody holds at most 54 minutes "
                              "36.7 seconds")
                              .arg(clockText(kMaxTick)));
        return refuse(
            QCoreApplication::translate("Smf",
                                        "the file holds no notes or program changes a melody can carry "
                                        "(of a piano channel or the drum channel 10)"));
    }
    // Program 0 is used when no program change came before the first piano note.
    melody.events[0] = static_cast<MelodyEvent>(midi::pack(midi::ProgramChange, channel, std::max(firstProgram, 0)));
    // A zero element closes the event array after the last event.
    melody.events.push_back(0);
    melody.pianoVel =
        pianoCount > 0 ? static_cast<uint8_t>((2 * pianoSum + pianoCount) / (2 * pianoCount)) : pianoVel;
    melody.drumVel =
        drumCount > 0 ? static_cast<uint8_t>((2 * drumSum + drumCount) / (2 * drumCount)) : drumVel;

    if (otherChannels != 0) {
        QStringList names;
        // Channel indices become 1-based numbers: bits 2 and 3 give "3, 4".
        for (int c = 0; c < 16; ++c)
            if (otherChannels & (1u << c)) names << QString::number(c + 1);
        //: %1 is a list of channel numbers ("3, 4"), %2 the number of the piano channel kept
        out.notes << (names.size() > 1 ? QCoreApplication::translate(
                                             "Smf",
                                             "left out the notes of channels %1: a melody carries one piano "
                                             "channel (channel %2 here) and the drums")
                                       : QCoreApplication::translate(
                                             "Smf",
                                             "left out the notes of channel %1: a melody carries one piano "
                                             "channel (channel %2 here) and the drums"))
                         .arg(names.join(QStringLiteral(", ")))
                         .arg(pianoChannel + 1);
    }
    if (otherMessages > 0)
        out.notes << QCoreApplication::translate(
                         "Smf",
                         "left out %1 controller, pitch bend and pressure messages: a melody carries "
                         "notes and program changes")
                         .arg(otherMessages);
    // Only one cut note is given; the event limit is reported in preference to the time limit.
    if (cutTick >= 0)
        out.notes << QCoreApplication::translate("Smf", "cut at %1: a melody holds at most %2 events")
                         .arg(clockText(cutTick))
                         .arg(kMaxEvents);
    else if (cutAtEnd)
        out.notes << QCoreApplication::translate("Smf",
                                                 "cut at %1: a melody holds at most 54 minutes 36.7 seconds")
                         .arg(clockText(kMaxTick));
    return out;
}

}  // namespace MyRec
