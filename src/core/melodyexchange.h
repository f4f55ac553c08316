// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "midi/midioutport.h"
#include "midi/offlinerender.h"
#include "recorder/melody.h"

// Melodies leave and enter the program: a slot exported as a Standard MIDI
// File, a MIDI file imported into a slot, one slot or both tracks' slots
// rendered to a WAVE file. Used by the command line and the pop-up menu alike.
namespace exchange {

// A track (1 or 2) and a slot (0..4, shown as "Mel 1" .. "Mel 5").
struct SlotRef {
    int track = 1;
    int slot = 0;

    // "Track 1, Mel 3"
    QString name() const;
    bool operator==(const SlotRef&) const = default;
};

// "T:S" with track 1 or 2 and S the number shown, 1 to 5 ("1:3" is track 1,
// "Mel 3"). Nothing, with the reason in `error`, for any other text.
std::optional<SlotRef> parseSlot(const QString& text, QString* error = nullptr);
// One slot, or one slot of each track joined by "+" ("1:3+2:1"): they sound
// together, as the two players started at once.
std::optional<std::vector<SlotRef>> parseSlots(const QString& text, QString* error = nullptr);

// What one loop of a melody holds: its note-ons and how long it lasts at
// `tempoMs` a tick.
struct MelodySize {
    int notes = 0;
    double seconds = 0;
};
MelodySize measure(const MyRec::Melody& melody, int tempoMs);
// "12 notes, 8.4 s"
QString describe(const MelodySize& size);

// ---- export ----

struct ExportResult {
    bool ok = false;
    QString error;  // one sentence, naming the slot or the file
    MelodySize size;
};
// Writes the melody of `slot` as a MIDI file at `path`, whole or not at all.
// An empty slot is refused ("Track 1, Mel 3 holds no melody").
ExportResult exportMidi(const MyRec::Melody& melody, const SlotRef& slot, int tempoMs, const QString& path);

// ---- import ----

struct ImportResult {
    std::optional<MyRec::Melody> melody;  // what the slot now holds
    QString error;
    QStringList notes;  // what was left out or cut, one line each
    MelodySize size;    // at the recorded speed
};
// Reads the MIDI file at `midiPath` into a melody for `slot` (the velocities
// given for notes the file gives none) and writes it to the slot's file in
// `melodyFolder`. What the slot held before, `held` (null: what its file
// holds), is kept beside it for undo. On any error the slot's file stays as
// it was.
ImportResult importMidi(const QString& midiPath, const SlotRef& slot, const QString& melodyFolder,
                        uint8_t pianoVel, uint8_t drumVel, const MyRec::Melody* held = nullptr);

// ---- render ----

// One player's part of a render: a slot, its melody and its tempo.
struct RenderPart {
    SlotRef slot;
    MyRec::Melody melody;
    int tempoMs = 100;
};

// What the embedded synthesizer plays with: the SoundFont and the gain of the
// "MIDI OUT" settings, even when an external port is chosen.
RenderSettings renderSettingsFor(const MidiOutChoice& choice);
// Why rendering with `settings` cannot start (a SoundFont that is missing), or
// an empty string.
QString soundFontProblem(const RenderSettings& settings);

// Why a file cannot be written at `path` ("cannot write PATH: reason"), found
// by making and removing a scratch file beside it; empty when it can. Asked
// before an export or a render starts, so that nothing runs for nothing.
QString writeProblem(const QString& path);

struct RenderOutcome {
    enum class Kind { Done, Cancelled, Failed } kind = Kind::Failed;
    QString error;
    double soundSeconds = 0;  // of sound written
    double wallSeconds = 0;   // the render took
};
// Renders the parts together to a WAVE file at `path`: one loop and the
// release tail. Cancelled or failed, `path` stays as it was. `progress` hears
// the share done (0 to 1); `cancel` stops the render when it becomes true.
RenderOutcome renderToWave(const std::vector<RenderPart>& parts, const RenderSettings& settings,
                           const QString& path, const std::function<void(double)>& progress = {},
                           const std::atomic<bool>* cancel = nullptr);

// The same on a thread of its own, so that the window stays responsive: the
// progress and the end come back to the thread that made the job.
class RenderJob : public QObject {
    Q_OBJECT
  public:
    RenderJob(std::vector<RenderPart> parts, RenderSettings settings, QString path,
              QObject* parent = nullptr);
    // A render still running is cancelled and waited for; it leaves no file.
    ~RenderJob() override;

    void start();
    void cancel() { cancel_.store(true); }
    bool running() const { return running_; }
    const QString& path() const { return path_; }
    const std::vector<RenderPart>& parts() const { return parts_; }
    const RenderOutcome& outcome() const { return outcome_; }

  signals:
    void progressed(double done);
    void finished();

  private:
    std::vector<RenderPart> parts_;
    RenderSettings settings_;
    QString path_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    RenderOutcome outcome_;
    std::thread worker_;
};

}  // namespace exchange
