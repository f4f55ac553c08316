// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trackmachine.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cstdio>

#include "base/dialogs.h"
#include "base/midimessage.h"
#include "midi/mididrum.h"
#include "recorder/melodyfile.h"

namespace {

// A player that fell this far behind (the machine slept) drops the missed
// ticks instead of playing them all at once.
constexpr std::chrono::seconds kPlayerCatchUpLimit{1};

}  // namespace

TrackMachine::TrackMachine(const AppState& state, MidiDrum& midi, Dialogs& dialogs, QString programFolder,
                           QObject* parent)
    : QObject(parent),
      state_(state),
      midi_(midi),
      dialogs_(dialogs),
      programFolder_(std::move(programFolder)),
      engine_(state, [&midi](MidiShortMessage m) { return midi.trySendShortMessage(m); }),
      tmrRec_(new MyRec::TickTimer(kRecordInterval, this)),
      tmrPlay1_(new MyRec::TickTimer(kStartTempo, this)),
      tmrPlay2_(new MyRec::TickTimer(kStartTempo, this)) {
    tmrPlay1_->setCatchUpLimit(kPlayerCatchUpLimit);
    tmrPlay2_->setCatchUpLimit(kPlayerCatchUpLimit);
    connect(tmrRec_, &MyRec::TickTimer::timeout, this, &TrackMachine::tmrRec_Timer);
    connect(tmrPlay1_, &MyRec::TickTimer::timeout, this, &TrackMachine::tmrPlay1_Timer);
    connect(tmrPlay2_, &MyRec::TickTimer::timeout, this, &TrackMachine::tmrPlay2_Timer);

    // Every message sent goes into the recording while a track records. The
    // tap may outlive the tracks inside MidiDrum; it then does nothing.
    midi.setRecorderTap([self = QPointer<TrackMachine>(this)](MidiShortMessage m) {
        if (!self || !(self->isRecording(1) || self->isRecording(2))) return;
        // The recording clock's ticks that are due run first: on a busy
        // machine a key may be handled before the clock's late wake-up, and
        // would otherwise be stamped with the tick the clock had reached.
        self->tmrRec_->poll();
        if (!(self->isRecording(1) || self->isRecording(2))) return;
        MyRec::Engine& engine = self->engine_;
        const int32_t before = engine.recordCount;
        engine.appendEvent(m);
        // What the recording took goes to its journal too.
        if (engine.recordCount > before) {
            self->journalState();
            self->journal_.appendEvent(engine.recordBuffer[static_cast<size_t>(before)]);
            emit self->recordTicked(self->isRecording(1) ? 1 : 2, engine.recordTick);
        }
    });
}

TrackMachine::~TrackMachine() = default;

void TrackMachine::setClock(const MyRec::MonotonicClock& clock) {
    tmrRec_->setClock(clock);
    tmrPlay1_->setClock(clock);
    tmrPlay2_->setClock(clock);
}

bool TrackMachine::playEnabled(int track) const {
    return powered_ && !isRecording(track);
}

bool TrackMachine::recordEnabled(int track) const {
    return powered_ && !isPlaying(track) && !isRecording(3 - track);
}

void TrackMachine::setRecording(int track, bool on) {
    recording_[index(track)] = on;
}

void TrackMachine::setPlaying(int track, bool on) {
    playing_[index(track)] = on;
}

void TrackMachine::setEnabled(bool enabled) {
    if (!enabled) {
        if (isRecording(1) || isRecording(2) || isPlaying(1) || isPlaying(2)) {
            tmrPlay1_->stop();
            tmrPlay2_->stop();
            tmrRec_->stop();
        }
        for (int track = 1; track <= 2; ++track) {
            if (isPlaying(track)) stopPlaying(track);
            if (isRecording(track)) stopRecording(track);
        }
    }
    powered_ = enabled;
    emit changed();
}

void TrackMachine::loadStoredMelodies() {
    recovery_ = MyRec::recoverTakeJournal(programFolder_);
    const QString journal = MyRec::takeJournalPath(programFolder_);
    using Outcome = MyRec::JournalRecovery::Outcome;
    switch (recovery_.outcome) {
        case Outcome::Stored:
            std::fprintf(stderr,
                         "vemo-piano: the recording running when the program last ended is stored in track %d, "
                         "Mel %d (%s)\n",
                         recovery_.track, recovery_.slot + 1,
                         qPrintable(MyRec::melodyFilePath(programFolder_, recovery_.track, recovery_.slot)));
            break;
        case Outcome::Refused:
            std::fprintf(stderr, "vemo-piano: the recording's journal %s is not used and was removed: %s\n",
                         qPrintable(journal), qPrintable(recovery_.why));
            break;
        case Outcome::NotWritten:
            std::fprintf(stderr,
                         "vemo-piano: the recording in %s could not be stored (%s); it is kept for the next start\n",
                         qPrintable(journal), qPrintable(recovery_.why));
            break;
        case Outcome::Busy:
        case Outcome::None: break;
    }
    MyRec::loadStoredMelodies(programFolder_, engine_.track1Melodies, engine_.track2Melodies);
    history_ = MyRec::findTakeHistory(programFolder_);
    emit changed();  // the slots now hold what was stored
}

void TrackMachine::tellRecoveredTake() {
    using Outcome = MyRec::JournalRecovery::Outcome;
    if (recoveryTold_) return;
    recoveryTold_ = true;
    if (recovery_.outcome == Outcome::NotWritten) {
        // The take stays in its journal; the next start tries again.
        const QString path = MyRec::melodyFilePath(programFolder_, recovery_.track, recovery_.slot);
        dialogs_.messageBox(tr("Melody Cannot Be Saved To %1").arg(QDir::toNativeSeparators(path)),
                            MsgIcon::Information, MsgButtons::Ok,
                            //: the title of a message box
                            tr("ERROR"));
        return;
    }
    if (recovery_.outcome != Outcome::Stored) return;
    //: %1 is the track (1 or 2), %2 the melody slot (1 to 5); "Mel" is the short word for a melody slot
    dialogs_.messageBox(tr("The Recording Interrupted When The Program Last Ended Was Saved In Track %1, "
                           "Mel %2.")
                            .arg(recovery_.track)
                            .arg(recovery_.slot + 1),
                        MsgIcon::Information, MsgButtons::Ok,
                        //: the title of a message box that tells something
                        tr("Info"));
}

void TrackMachine::replaceMelody(int track, int slot, MyRec::Melody melody) {
    if (slot < 0 || slot >= MyRec::kSlotCount) return;
    if (isPlaying(track) && selectedSlot(track) == slot) stopPlaying(track);
    engine_.trackMelodies(track)[static_cast<size_t>(slot)] = std::move(melody);
    slotReplaced(track, slot);
    emit melodyChanged(track, slot);
    emit changed();
}

// The slot changed last: what its files offer now (the import kept the melody it replaced).
void TrackMachine::slotReplaced(int track, int slot) {
    history_.track = track;
    history_.slot = slot;
    history_.canUndo = QFileInfo(MyRec::previousMelodyPath(programFolder_, track, slot)).isFile();
    history_.canRedo = QFileInfo(MyRec::newerMelodyPath(programFolder_, track, slot)).isFile();
}

bool TrackMachine::undoLastTake() {
    return undoAvailable() && stepHistory(true);
}

bool TrackMachine::redoTake() {
    return redoAvailable() && stepHistory(false);
}

bool TrackMachine::stepHistory(bool back) {
    const int track = history_.track;
    const int slot = history_.slot;
    MyRec::Melody& melody = engine_.trackMelodies(track)[static_cast<size_t>(slot)];
    QString why;
    std::optional<MyRec::Melody> now = MyRec::stepTakeHistory(programFolder_, track, slot, back, melody, &why);
    if (!now) {
        std::fprintf(stderr, "vemo-piano: %s of track %d, Mel %d refused: %s\n", back ? "undo" : "redo", track,
                     slot + 1, qPrintable(why));
        // A kept melody that cannot be read is not offered again.
        (back ? history_.canUndo : history_.canRedo) = false;
        emit changed();
        return false;
    }
    melody = std::move(*now);
    history_.canUndo = !back;
    history_.canRedo = back;
    emit melodyChanged(track, slot);
    emit changed();
    return true;
}

bool TrackMachine::selectSlot(int track, int slot) {
    if (slot < 0 || slot >= MyRec::kSlotCount || isPlaying(track)) return false;
    if (slot_[index(track)] != slot) {
        slot_[index(track)] = slot;
        if (isRecording(track)) journalState();
        emit changed();
    }
    return true;
}

void TrackMachine::setTempo(int track, int ms) {
    ms = std::clamp(ms, kTempoMin, kTempoMax);
    if (tempo_[index(track)] == ms) return;
    tempo_[index(track)] = ms;
    playTimer(track).setInterval(ms);
    emit changed();
}

const MyRec::Melody& TrackMachine::selectedMelody(int track) {
    return engine_.trackMelodies(track)[static_cast<size_t>(selectedSlot(track))];
}

void TrackMachine::toggleRecord(int track) {
    if (isRecording(track)) {
        stopRecording(track);
    } else if (recordEnabled(track)) {
        startRecording(track);
    } else {
        return;
    }
    emit changed();
}

void TrackMachine::togglePlay(int track) {
    if (isPlaying(track)) {
        stopPlaying(track);
    } else if (playEnabled(track) && selectedMelody(track).hasRecording()) {
        startPlaying(track);
    } else {
        return;  // an empty slot: the button pops back up
    }
    emit changed();
}

void TrackMachine::startRecording(int track) {
    engine_.startRecording();
    engine_.recordChannel = trackChannel(track);
    setRecording(track, true);
    openJournal(track);
    tmrRec_->start();
    // Stored as the melody's first event; the track's channel takes the
    // current instrument at once.
    midi_.sendChannelMessage(midi::ProgramChange, trackChannel(track), static_cast<uint8_t>(state_.currentProgram), 0);
}

// The journal starts with the slot and the velocities as they are now and
// what the track's five slot files are, so that the next start can tell
// whether the slot was written after the take began.
void TrackMachine::openJournal(int track) {
    MyRec::JournalHeader header;
    header.track = track;
    header.slot = selectedSlot(track);
    header.pianoVel = state_.pianoVelocity;
    header.drumVel = state_.drumVelocity;
    for (int slot = 0; slot < MyRec::kSlotCount; ++slot) {
        header.slotFiles[static_cast<size_t>(slot)] =
            MyRec::slotFileIdentity(MyRec::melodyFilePath(programFolder_, track, slot));
    }
    QString why;
    const QString path = MyRec::takeJournalPath(programFolder_);
    if (!journal_.open(path, header, &why)) {
        std::fprintf(stderr, "vemo-piano: this recording is not kept safe against a crash: %s cannot be written (%s)\n",
                     qPrintable(path), qPrintable(why));
    }
}

// The slot that would receive the take and the velocities it would keep, when they change.
void TrackMachine::journalState() {
    const int track = isRecording(1) ? 1 : 2;
    if (!isRecording(track)) return;
    journal_.noteState(selectedSlot(track), state_.pianoVelocity, state_.drumVelocity);
}

// The recording goes into the slot selected now, not the one selected when it started.
void TrackMachine::stopRecording(int track) {
    setRecording(track, false);
    tmrRec_->stop();
    storeRecording(track);
}

void TrackMachine::storeRecording(int track) {
    const int slot = selectedSlot(track);
    MyRec::Melody& melody = engine_.trackMelodies(track)[static_cast<size_t>(slot)];
    // What the slot held is kept beside it first, so that the take can be undone.
    MyRec::Melody held = std::move(melody);
    engine_.finishRecording(melody);
    emit melodyChanged(track, slot);
    QString why;
    if (!MyRec::keepPreviousMelody(programFolder_, track, slot, held, &why)) {
        std::fprintf(stderr, "vemo-piano: the melody track %d, Mel %d held cannot be kept for undo: %s\n", track,
                     slot + 1, qPrintable(why));
    }
    held = {};
    history_ = {track, slot, QFileInfo(MyRec::previousMelodyPath(programFolder_, track, slot)).isFile(), false};
    const QString path = MyRec::melodyFilePath(programFolder_, track, slot);
    if (MyRec::writeMelodyFile(path, melody, &why)) {
        journal_.remove();  // the take is on disk in its slot
    } else {
        // The journal stays, so that the next start stores the take if this run cannot.
        journal_.close();
        std::fprintf(stderr, "Melody file %s not written: %s\n", qPrintable(path), qPrintable(why));
        dialogs_.messageBox(tr("Melody Cannot Be Saved To %1").arg(QDir::toNativeSeparators(path)),
                            MsgIcon::Information, MsgButtons::Ok,
                            //: the title of a message box
                            tr("ERROR"));
    }
}

void TrackMachine::startPlaying(int track) {
    if (!engine_.startPlayback(selectedMelody(track), track - 1)) {
        // The port refused the first event: nothing starts, and the box is shown once.
        midi_.showSendError();
        return;
    }
    setPlaying(track, true);
    MyRec::TickTimer& timer = playTimer(track);
    timer.start();
    timer.setInterval(kStartTempo);
    tempo_[index(track)] = kStartTempo;
}

void TrackMachine::stopPlaying(int track) {
    setPlaying(track, false);
    playTimer(track).stop();
    midi_.releaseAllNotes(trackChannel(track));
}

void TrackMachine::tmrRec_Timer() {
    journalState();  // a velocity moved meanwhile
    const bool full = engine_.recordingFull();
    const bool going = engine_.advanceRecordClock() && !full;
    emit recordTicked(isRecording(1) ? 1 : 2, engine_.recordTick);
    if (going) return;
    // The recording has reached the last tick an event can carry, or holds
    // all the events a melody can: it stops and is stored like one stopped by
    // its button.
    const int track = isRecording(1) ? 1 : 2;
    if (!isRecording(track)) return;
    stopRecording(track);
    emit changed();
    dialogs_.messageBox(
        full ? tr("The Recording Has Reached Its Maximum Number Of Events And Was Stopped And Saved.")
             : tr("The Recording Has Reached Its Maximum Length (54 Min 36 Sec) And Was Stopped And Saved."),
        MsgIcon::Information, MsgButtons::Ok,
        //: the title of a message box that tells something
        tr("Info"));
}

void TrackMachine::playClockTick(int track) {
    const int player = track - 1;
    engine_.playTick[static_cast<size_t>(player)] += 1;
    if (!engine_.playerStep(selectedMelody(track), player)) stopAfterSendError(track);
    emit playTicked(track, engine_.playTick[static_cast<size_t>(player)]);
}

// The port refused an event: the player stops as by its button, then the box
// is shown once, not once per tick.
void TrackMachine::stopAfterSendError(int track) {
    if (!isPlaying(track)) return;
    stopPlaying(track);
    emit changed();
    midi_.showSendError();
}
