// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/melodyexchange.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>

#include "base/atomicfile.h"
#include "base/midimessage.h"
#include "base/writetarget.h"
#include "midi/fluidsynthport.h"
#include "recorder/melodyfile.h"
#include "recorder/melodyschedule.h"
#include "recorder/smf.h"
#include "recorder/takehistory.h"
#include "wave/wavewriter.h"

namespace exchange {

namespace {

// The hint added to each refusal of parseSlot, so every reason also shows the form a slot takes.
QString slotHelp() {
    return QStringLiteral("a slot is TRACK:MEL, track 1 or 2 and Mel 1 to 5, for example 1:3");
}

// The reason, when asked for, and nothing.
template <class T>
std::optional<T> refuse(QString* error, const QString& why) {
    // The reason is written only when the caller gave a place for it. The return type follows T,
    // so each parser refuses in one line, whatever its result type.
    if (error) *error = why;
    return std::nullopt;
}

QString emptySlot(const SlotRef& slot) {
    //: %1 names a melody slot ("Track 1, Mel 3")
    return QCoreApplication::translate("MelodyExchange", "%1 holds no melody").arg(slot.name());
}

// When a render releases what still sounds. Keys played with reverb send no
// note-off, so a melody recorded so ends on notes that are never released:
// looping, they ring on into the next round. One loop rendered lets such
// notes ring this long after the last step, as a player holding the last
// chord would, before the release tail. Drum notes end by themselves.
constexpr int64_t kUnreleasedRingMs = 2000;

// Follows the messages in their order, keeping a bit for each sounding key of 16 channels × 128
// notes: channel 2, note 60 is bit 2 × 128 + 60 = 316. A later end of the same key clears the bit
// again.
int64_t releaseTime(const MyRec::Schedule& schedule) {
    std::bitset<16 * 128> held;
    for (const TimedMessage& m : schedule.messages) {
        const int channel = midi::channel(m.message);
        const size_t key = static_cast<size_t>(channel * 128 + midi::data1(m.message));
        // The key is worked out before this test but used only after it. No note of the drum
        // channel is ever set, so drums alone never lengthen a render.
        if (channel == midi::kDrumChannel) continue;
        if (midi::startsNote(m.message)) held.set(key);
        if (midi::endsNote(m.message)) held.reset(key);
    }
    // With any key still set after the last message, the release moves past the loop: a loop of
    // 8000 ms is released at 10000 ms. With none set, it is released at 8000 ms.
    return held.any() ? schedule.loopMs + kUnreleasedRingMs : schedule.loopMs;
}

}  // namespace

// The slot is kept from 0 and shown from 1: slot 2 reads "Mel 3".
QString SlotRef::name() const {
    //: a melody slot: %1 the track (1 or 2), %2 the slot (1 to 5); "Mel" is the short word for a melody slot
    return QCoreApplication::translate("MelodyExchange", "Track %1, Mel %2").arg(track).arg(slot + 1);
}

std::optional<SlotRef> parseSlot(const QString& text, QString* error) {
    // The pattern is compiled once. It allows spaces around the numbers and the colon, so " 1 : 3
    // " matches, while signs, letters or a third number do not.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)\\s*:\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        return refuse<SlotRef>(error, QStringLiteral("'%1' names no slot: %2").arg(text, slotHelp()));
    }
    // The pattern holds only digits, so toInt fails only on overflow, and then gives 0.
    // "99999999999:1" is then refused as having no such track, quoting the digits as typed.
    const int track = m.captured(1).toInt();
    const int mel = m.captured(2).toInt();
    if (track < 1 || track > 2) {
        return refuse<SlotRef>(error, QStringLiteral("'%1' names no slot: there is no track %2; %3")
                                          .arg(text, m.captured(1), slotHelp()));
    }
    // Mel is checked against the slot count and stored from 0 below, so "1:3" becomes track 1,
    // slot 2.
    if (mel < 1 || mel > MyRec::kSlotCount) {
        return refuse<SlotRef>(error, QStringLiteral("'%1' names no slot: there is no Mel %2; %3")
                                          .arg(text, m.captured(2), slotHelp()));
    }
    return SlotRef{track, mel - 1};
}

std::optional<std::vector<SlotRef>> parseSlots(const QString& text, QString* error) {
    // "1:3" gives one part and "1:3+2:1" two. "1:3+" gives an empty second part, which parseSlot
    // refuses. Three or more parts are refused before any of them is parsed.
    const QStringList parts = text.split(QLatin1Char('+'));
    if (parts.size() > 2) {
        return refuse<std::vector<SlotRef>>(
            error, QStringLiteral("'%1': at most one slot of each track plays at once, for example 1:3+2:1")
                       .arg(text));
    }
    std::vector<SlotRef> out;
    for (const QString& part : parts) {
        // The first part that fails decides the reason; the parts after it are not looked at.
        const auto slot = parseSlot(part, error);
        if (!slot) return std::nullopt;
        out.push_back(*slot);
    }
    // "1:3+1:4" is refused here, because both slots are of track 1.
    if (out.size() == 2 && out[0].track == out[1].track) {
        return refuse<std::vector<SlotRef>>(
            error,
            QStringLiteral("'%1': a track plays one melody at a time; join a slot of track 1 with one of "
                           "track 2, for example 1:3+2:1")
                .arg(text));
    }
    // Track 1's player first, as the window starts them.
    if (out.size() == 2 && out[0].track == 2) std::swap(out[0], out[1]);
    // "2:1+1:3" comes back as 1:3 then 2:1, so callers can take the first entry as track 1's
    // whenever there are two.
    return out;
}

// An empty melody measures zero notes and zero seconds. Otherwise it counts the note-on events and
// takes the loop length of the playback schedule at `tempoMs`: a loop of 8400 ms gives 8.4 s.
MelodySize measure(const MyRec::Melody& melody, int tempoMs) {
    MelodySize size;
    if (!melody.hasRecording()) return size;
    for (int i = 0; i < melody.eventCount(); ++i) {
        if (midi::kind(static_cast<uint32_t>(melody.events[i])) == midi::NoteOn) ++size.notes;
    }
    size.seconds = MyRec::playbackSchedule(melody, tempoMs).loopMs / 1000.0;
    return size;
}

QString describe(const MelodySize& size) {
    // English says "1 note" and "2 notes" with no translation loaded, so the
    // one note has a text of its own; a translation gives its plural forms.
    const QString seconds = QString::number(size.seconds, 'f', 1);
    if (size.notes == 1) {
        //: the size of a melody: one note and how many seconds one loop lasts ("8.4")
        return QCoreApplication::translate("MelodyExchange", "%n note, %1 s", nullptr, size.notes)
            .arg(seconds);
    }
    //: the size of a melody: how many notes and how many seconds one loop lasts ("8.4")
    return QCoreApplication::translate("MelodyExchange", "%n notes, %1 s", nullptr, size.notes).arg(seconds);
}

// ---- export ----

ExportResult exportMidi(const MyRec::Melody& melody, const SlotRef& slot, int tempoMs, const QString& path) {
    // The checks run in order: an empty slot, a melody the converter turns into no bytes, a target
    // that may not be written, then the write itself. The size is measured only once the file is
    // whole.
    ExportResult r;
    if (!melody.hasRecording()) {
        r.error = emptySlot(slot);
        return r;
    }
    const QByteArray bytes = MyRec::smfFromMelody(melody, tempoMs);
    if (bytes.isEmpty()) {
        r.error = QCoreApplication::translate("MelodyExchange", "%1 could not be made into a MIDI file")
                      .arg(slot.name());
        return r;
    }
    QString why;
    // The folder is empty because `path` is a place the user chose, so a link may lead to any
    // folder that passes the other rules. The file written is the target, while every error still
    // names `path` as it was given.
    const QString target = resolveWriteTarget(path, QString(), &why);
    if (target.isEmpty()) {
        r.error = QCoreApplication::translate("MelodyExchange", "cannot write %1: %2").arg(path, why);
        return r;
    }
    if (!writeFileAtomically(target, bytes, &why)) {
        r.error = QCoreApplication::translate("MelodyExchange", "cannot write %1: %2").arg(path, why);
        return r;
    }
    r.ok = true;
    r.size = measure(melody, tempoMs);
    return r;
}

// ---- import ----

ImportResult importMidi(const QString& midiPath, const SlotRef& slot, const QString& melodyFolder,
                        uint8_t pianoVel, uint8_t drumVel, const MyRec::Melody* held) {
    ImportResult r;
    // Existence, type and size are checked before the file is opened, so a file far too large is
    // refused without reading any of it.
    const QFileInfo info(midiPath);
    if (!info.exists()) {
        r.error = QCoreApplication::translate("MelodyExchange", "cannot read %1: there is no such file")
                      .arg(midiPath);
        return r;
    }
    if (!info.isFile()) {
        r.error =
            QCoreApplication::translate("MelodyExchange", "cannot read %1: it is not a file").arg(midiPath);
        return r;
    }
    if (info.size() > MyRec::kMaxSmfSize) {
        r.error = QCoreApplication::translate("MelodyExchange",
                                              "%1 is larger than %2 MB: it is no MIDI file of a melody")
                      .arg(midiPath)
                      .arg(MyRec::kMaxSmfSize / (1024 * 1024));
        return r;
    }
    QFile file(midiPath);
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = QCoreApplication::translate("MelodyExchange", "cannot read %1: %2")
                      .arg(midiPath, file.errorString());
        return r;
    }
    // Read at most one byte past the limit: a file that grew meanwhile is still refused.
    const QByteArray bytes = file.read(MyRec::kMaxSmfSize + 1);
    if (bytes.size() > MyRec::kMaxSmfSize) {
        r.error = QCoreApplication::translate("MelodyExchange",
                                              "%1 is larger than %2 MB: it is no MIDI file of a melody")
                      .arg(midiPath)
                      .arg(MyRec::kMaxSmfSize / (1024 * 1024));
        return r;
    }
    QString why;
    // When the reader fails and gives no reason, the generic text "not a MIDI file" is shown
    // instead.
    auto imported = MyRec::melodyFromSmf(bytes, slot.track, pianoVel, drumVel, &why);
    if (!imported) {
        r.error = QStringLiteral("%1: %2").arg(
            midiPath, why.isEmpty() ? QCoreApplication::translate("MelodyExchange", "not a MIDI file") : why);
        return r;
    }
    const QString slotFile = MyRec::melodyFilePath(melodyFolder, slot.track, slot.slot);
    // The melody it replaces stays one undo away.
    const bool kept = MyRec::keepPreviousMelody(
        melodyFolder, slot.track, slot.slot,
        held ? *held : MyRec::heldInSlotFile(melodyFolder, slot.track, slot.slot), &why);
    // A melody that cannot be kept for undo is only reported on stderr; the import still goes on.
    if (!kept) {
        std::fprintf(stderr, "vemo-piano: the melody %s held cannot be kept for undo: %s\n",
                     qPrintable(slot.name()), qPrintable(why));
    }
    // The old melody is kept before the slot's file is written, so the undo copy is there before
    // anything is replaced. The undo copy is removed on failure only when this call kept it.
    if (!MyRec::writeMelodyFile(slotFile, imported->melody, &why)) {
        // Nothing changed, so there is nothing to undo.
        if (kept) QFile::remove(MyRec::previousMelodyPath(melodyFolder, slot.track, slot.slot));
        r.error = QCoreApplication::translate("MelodyExchange", "cannot write %1 for %2: %3")
                      .arg(slotFile, slot.name(), why);
        return r;
    }
    // The size is measured at a tempo of 100 ms, whatever tempo a player uses.
    r.size = measure(imported->melody, 100);
    r.notes = std::move(imported->notes);
    // The melody is set only here, on success. Every error return leaves it empty, so a caller can
    // tell success by it.
    r.melody = std::move(imported->melody);
    return r;
}

// ---- render ----

RenderSettings renderSettingsFor(const MidiOutChoice& choice) {
    // A gain left unset takes the synthesizer's default, and any gain is held between 0 and 10:
    // 12.5 becomes 10. The other settings keep the defaults of RenderSettings.
    RenderSettings s;
    s.soundFont = choice.soundFont.trimmed();
    s.gain = std::clamp(choice.gain.value_or(FluidSynthPort::kDefaultGain), 0.0, 10.0);
    return s;
}

namespace {

// "cannot write PATH: reason", where the reason may begin with the path again.
QString cannotWrite(const QString& path, QString why, const QString& target = QString()) {
    // The target is tried first, then the path. A reason "/a/x.wav: disk full" with target
    // "/a/x.wav" becomes "disk full". An empty name is skipped, or every reason beginning with ":
    // " would lose those two characters.
    for (const QString& named : {target, path}) {
        if (!named.isEmpty() && why.startsWith(named + QStringLiteral(": "))) why = why.mid(named.size() + 2);
    }
    return QCoreApplication::translate("MelodyExchange", "cannot write %1: %2").arg(path, why);
}

}  // namespace

// The target is resolved first, as a real write would be. A folder is refused before probing. The
// scratch writer is opened and then discarded, so an existing file at the target is left as it
// was.
QString writeProblem(const QString& path) {
    QString why;
    const QString target = resolveWriteTarget(path, QString(), &why);
    if (target.isEmpty()) return cannotWrite(path, why);
    if (QFileInfo(target).isDir())
        return cannotWrite(path, QCoreApplication::translate("MelodyExchange", "is a folder"));
    AtomicFileWriter probe(target);
    if (!probe.open()) return cannotWrite(path, probe.errorString(), target);
    probe.discard();
    return QString();
}

// With no SoundFont named, the system's SoundFont is used, and only its absence is a problem. A
// named SoundFont must exist and be a readable regular file.
QString soundFontProblem(const RenderSettings& settings) {
    if (settings.soundFont.isEmpty()) {
        if (FluidSynthPort::systemSoundFont().isEmpty()) {
            //: keep the package name, "SoundFont", "MIDI OUT" and Vemo.cfg as they are: they name a key, a
            //: section and a file
            return QCoreApplication::translate(
                "MelodyExchange",
                "no SoundFont to render with: install fluid-soundfont-gm, or name one as "
                "\"SoundFont\" in the \"MIDI OUT\" section of Vemo.cfg");
        }
        return QString();
    }
    const QFileInfo sf(settings.soundFont);
    if (!sf.exists()) {
        return QCoreApplication::translate("MelodyExchange",
                                           "the SoundFont %1 named in Vemo.cfg does not exist")
            .arg(settings.soundFont);
    }
    if (!sf.isFile() || !sf.isReadable()) {
        return QCoreApplication::translate("MelodyExchange",
                                           "the SoundFont %1 named in Vemo.cfg cannot be read")
            .arg(settings.soundFont);
    }
    return QString();
}

// The outcome starts as Failed, so every early return below is a failure carrying only its error.
// Its times stay zero.
RenderOutcome renderToWave(const std::vector<RenderPart>& parts, const RenderSettings& settings,
                           const QString& path, const std::function<void(double)>& progress,
                           const std::atomic<bool>* cancel) {
    RenderOutcome out;
    QElapsedTimer clock;
    clock.start();
    if (parts.empty()) {
        out.error = QCoreApplication::translate("MelodyExchange", "no melody to render");
        return out;
    }
    // The players start together, each for one loop.
    MyRec::Schedule schedule;
    // The first empty part stops the whole render. Each later part's schedule is merged into the
    // ones before it, all starting at time zero.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].melody.hasRecording()) {
            out.error = emptySlot(parts[i].slot);
            return out;
        }
        MyRec::Schedule one = MyRec::playbackSchedule(parts[i].melody, parts[i].tempoMs);
        schedule = i == 0 ? std::move(one) : MyRec::mergeSchedules(schedule, one);
    }
    // The SoundFont and the target are checked before the writer opens, so neither failure leaves
    // a file behind.
    if (const QString problem = soundFontProblem(settings); !problem.isEmpty()) {
        out.error = problem;
        return out;
    }
    QString why;
    const QString target = resolveWriteTarget(path, QString(), &why);
    if (target.isEmpty()) {
        out.error = QCoreApplication::translate("MelodyExchange", "cannot write %1: %2").arg(path, why);
        return out;
    }
    // The file is written as 16-bit stereo at the settings' sample rate.
    WaveFileWriter writer(target, WaveFormat{16, 2, settings.sampleRate});
    if (!writer.open(&why)) {
        out.error = cannotWrite(path, why, target);
        return out;
    }
    const RenderResult result = renderOffline(
        schedule.messages, releaseTime(schedule), settings,
        [&writer](const int16_t* frames, int count) { return writer.write(frames, count); },
        [&](double done) {
            if (progress) progress(done);
            // Returning false asks the renderer to stop. A null `cancel` never stops it, and a
            // null `progress` is simply not called.
            return !(cancel && cancel->load());
        });
    switch (result.outcome) {
        case RenderResult::Outcome::Cancelled:
            out.kind = RenderOutcome::Kind::Cancelled;
            break;
        case RenderResult::Outcome::Failed:
            // A write that failed (a full disk) says so in the writer's words.
            if (!writer.errorText().isEmpty()) {
                out.error = cannotWrite(path, writer.errorText(), target);
            } else {
                out.error = QCoreApplication::translate("MelodyExchange", "cannot render %1: %2")
                                .arg(path, result.error);
            }
            break;
        case RenderResult::Outcome::Done:
            // A cancel that came after the last progress call is still honoured: the writer is not
            // committed, so `path` stays as it was.
            if (cancel && cancel->load()) {
                out.kind = RenderOutcome::Kind::Cancelled;
            } else if (!writer.commit(&why)) {
                out.error = cannotWrite(path, why, target);
            } else {
                out.kind = RenderOutcome::Kind::Done;
                // The sound length comes from the frames written: 441000 frames at 44100 Hz give
                // 10.0 s.
                out.soundSeconds = static_cast<double>(writer.frames()) / settings.sampleRate;
            }
            break;
    }
    out.wallSeconds = clock.nsecsElapsed() / 1e9;
    return out;
}

RenderJob::RenderJob(std::vector<RenderPart> parts, RenderSettings settings, QString path, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), settings_(std::move(settings)), path_(std::move(path)) {}

// Cancelling before the join lets the worker stop at its next progress call instead of rendering
// to the end.
RenderJob::~RenderJob() {
    cancel_.store(true);
    if (worker_.joinable()) worker_.join();
}

void RenderJob::start() {
    // A second call while a render runs, or before its thread has been joined, does nothing. Once
    // finished has been emitted, the job can start again.
    if (running_ || worker_.joinable()) return;
    running_ = true;
    worker_ = std::thread([this] {
        // The share done is counted in per mille and sent on only after a rise of at least 10, or
        // at 1000. The first call has 0 - (-1) = 1 and is skipped, 0.012 gives 12 and is sent, and
        // the next is sent at 22 or more.
        int shown = -1;  // per mille last reported
        const auto progress = [this, &shown](double done) {
            const int now = static_cast<int>(std::lround(std::clamp(done, 0.0, 1.0) * 1000));
            if (now - shown < 10 && now != 1000) return;
            shown = now;
            // The signal is queued to the job's own thread, so receivers never run on the worker.
            QMetaObject::invokeMethod(
                this, [this, now] { emit progressed(now / 1000.0); }, Qt::QueuedConnection);
        };
        RenderOutcome outcome = renderToWave(parts_, settings_, path_, progress, &cancel_);
        // The outcome is moved into the queued call, so the worker shares nothing with the job's
        // thread after this point.
        QMetaObject::invokeMethod(
            this,
            [this, outcome = std::move(outcome)] {
                // The worker has only its return left by now, so this join waits briefly and
                // clears the thread for a later start. The outcome is stored and running cleared
                // before finished, so receivers see the final state.
                if (worker_.joinable()) worker_.join();
                outcome_ = outcome;
                running_ = false;
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace exchange
