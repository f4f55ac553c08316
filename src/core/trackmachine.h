// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "base/appstate.h"
#include "recorder/myrec.h"
#include "recorder/takehistory.h"
#include "recorder/takejournal.h"
#include "recorder/tickclock.h"

class Dialogs;
class MidiDrum;

// The melody recorder's two tracks: each is idle, recording or playing. Only
// one track records at a time, a track never records and plays at once, and a
// track may play while the other records. It owns the melody engine and the
// three clocks, stores each finished recording in the slot selected when it
// stops, and tells through `changed()` whenever what the controls show moves.
//
// Tracks are numbered 1 and 2; slots 0..4.
class TrackMachine : public QObject {
    Q_OBJECT
  public:
    // Installs the recorder tap on `midi`. The melody files live in `programFolder`.
    TrackMachine(const AppState& state, MidiDrum& midi, Dialogs& dialogs, QString programFolder,
                 QObject* parent = nullptr);
    // A recording still running is not stored; its journal stays, so the
    // next start stores it, as after a crash.
    ~TrackMachine() override;

    // The power: on makes play and record available; off stops the clocks,
    // stops every track in the order play 1, record 1, play 2, record 2 (a
    // playing track sends its all-notes-off, a recording is stored) and
    // leaves nothing available.
    void setEnabled(bool enabled);
    bool isEnabled() const { return powered_; }

    // As a click on the track's play or record button: starts when the action
    // is available, stops what runs. An action that is not available starts
    // nothing; play on a slot that holds no recording starts nothing either.
    void togglePlay(int track);
    void toggleRecord(int track);
    // False (nothing changes) while the track plays or for a slot outside 0..4.
    bool selectSlot(int track, int slot);
    // The player's tick in ms (1..200), at once, whether it plays or not.
    void setTempo(int track, int ms);

    // Start-up: the melodies stored in the program folder. A recording that
    // was running when the program last ended without storing it (a crash,
    // a kill, a power cut) is stored in its slot first, from its journal.
    void loadStoredMelodies();
    // After the window shows: says which slot now holds a recording stored
    // that way, or that its slot's file could not be written, once.
    void tellRecoveredTake();
    // What the start-up did with a recording's journal left by the last run.
    const MyRec::JournalRecovery& journalRecovery() const { return recovery_; }
    // A melody imported into a slot (its file already written): the slot
    // holds it at once. A track that plays that slot stops first, as its
    // player would walk the old melody's events.
    void replaceMelody(int track, int slot, MyRec::Melody melody);

    // One step back for the slot whose melody changed last (by a take, an
    // import or a step here): undo puts back the melody it held before, redo
    // returns the newer one. Both survive a restart (the files beside the
    // slot's). Refused while that slot's track plays or records, and when
    // there is nothing to put back; a kept melody that cannot be read is
    // refused with one line on standard error. True when the slot changed.
    bool undoLastTake();
    bool redoTake();
    bool undoAvailable() const { return history_.canUndo && !busy(history_.track); }
    bool redoAvailable() const { return history_.canRedo && !busy(history_.track); }
    // Which slot that is, and what its files offer.
    const MyRec::TakeHistory& takeHistory() const { return history_; }
    // The clock the three timers keep time by (the steady clock unless a test
    // gives its own).
    void setClock(const MyRec::MonotonicClock& clock);

    // The three clocks' ticks: the recording clock's, and each track's player's.
    void tmrRec_Timer();
    void tmrPlay1_Timer() { playClockTick(1); }
    void tmrPlay2_Timer() { playClockTick(2); }

    bool isPlaying(int track) const { return playing_[index(track)]; }
    bool isRecording(int track) const { return recording_[index(track)]; }
    bool playEnabled(int track) const;
    bool recordEnabled(int track) const;
    bool selectorEnabled(int track) const { return !isPlaying(track); }
    int selectedSlot(int track) const { return slot_[index(track)]; }
    int tempo(int track) const { return tempo_[index(track)]; }

    MyRec::Engine& engine() { return engine_; }
    const QString& programFolder() const { return programFolder_; }
    MyRec::TickTimer& recordTimer() { return *tmrRec_; }
    MyRec::TickTimer& playTimer(int track) { return track == 1 ? *tmrPlay1_ : *tmrPlay2_; }

    static constexpr int kRecordInterval = 100;  // ms, the recording clock
    static constexpr int kStartTempo = 100;      // ms, a player's tick when playback starts
    static constexpr int kTempoMin = 1;
    static constexpr int kTempoMax = 200;

  signals:
    // Something the controls show changed: a track's state, what is
    // available, a selected slot or a tempo.
    void changed();
    // What a view of the melodies follows as it happens: a slot now holds
    // another melody (a take stored, an import); a player's clock has just
    // played `tick` (0 after the melody started again); the running
    // recording took an event or its clock moved on to `tick`.
    void melodyChanged(int track, int slot);
    void playTicked(int track, int tick);
    void recordTicked(int track, int tick);

  private:
    void playClockTick(int track);
    static size_t index(int track) { return track == 1 ? 0 : 1; }
    static uint8_t trackChannel(int track) { return track == 1 ? 2 : 4; }
    void setRecording(int track, bool on);
    void setPlaying(int track, bool on);
    void startRecording(int track);
    void stopRecording(int track);
    void startPlaying(int track);
    void stopPlaying(int track);
    void storeRecording(int track);
    void stopAfterSendError(int track);
    const MyRec::Melody& selectedMelody(int track);
    void openJournal(int track);
    void journalState();
    bool busy(int track) const { return track != 0 && (isPlaying(track) || isRecording(track)); }
    bool stepHistory(bool back);
    void slotReplaced(int track, int slot);

    const AppState& state_;
    MidiDrum& midi_;
    Dialogs& dialogs_;
    QString programFolder_;
    MyRec::Engine engine_;
    MyRec::TickTimer* tmrRec_;
    MyRec::TickTimer* tmrPlay1_;
    MyRec::TickTimer* tmrPlay2_;
    bool powered_ = false;
    std::array<bool, 2> playing_{false, false};
    std::array<bool, 2> recording_{false, false};
    std::array<int, 2> slot_{0, 0};
    std::array<int, 2> tempo_{kStartTempo, kStartTempo};
    // What the running recording has taken so far, on disk.
    MyRec::TakeJournal journal_;
    MyRec::JournalRecovery recovery_;
    bool recoveryTold_ = false;
    MyRec::TakeHistory history_;
};
