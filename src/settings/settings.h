// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "base/appstate.h"
#include "base/paths.h"
#include "base/wavesource.h"
#include "drums/drumpads.h"
#include "midi/instruments.h"
#include "midi/midioutport.h"

// Vemo.cfg: the instrument, tone, volumes, key letters, reverb, octave, the
// drum pads' trigger captions and sounds, and the sound output's choice.

// Reads the settings file (paths.settingsFile()) into `state`, the pads'
// inputKind and soundIndex, and `instrumentName` (the caption of the instrument
// button), and sets state.currentProgram from that name. Every missing key
// gives its default. Numbers outside their ranges are brought to the nearest
// end; text that is not a number gives the default. A name that matches no
// instrument gives "Acoustic Grand Piano" (program 0). Returns the sound
// output from the "MIDI OUT" section (empty fields: the embedded synthesizer
// with the system's SoundFont at its default level and output buffer; "Gain"
// is brought into 0..10, "Period Size" into 64..4096 frames and "Periods"
// into 2..8; text that is not a number gives the default).
MidiOutChoice loadSettings(const AppPaths& paths, const InstrumentCatalogue& catalogue, AppState& state,
                           DrumPadTable& drumPads, QString& instrumentName);

// The "Port" of the "MIDI IN" section: "" every hardware input and the
// program's own input port, "none" no input, any other text the first input
// port whose name contains it (see MidiInPort::open). Blanks at either end
// are dropped; a missing file or key gives "".
QString loadMidiInPort(const AppPaths& paths);

// "Power On At Start" of the main section: 1 starts the program with the
// power ON; missing, 0 or anything else, OFF.
bool loadPowerOnAtStart(const AppPaths& paths);

// The "Source" of the "WAVE" section: "program" (also when missing or
// empty), "input" or the name of a recording source (WaveSource::fromText).
WaveSource loadWaveSource(const AppPaths& paths);

// Stores a port chosen in the program as "Port" of the "MIDI OUT" or the
// "MIDI IN" section, as an edit of the file by hand would: every other line
// stays as it is. False when it could not be written (one line on standard
// error).
enum class MidiPortSection { Out, In };
bool storeMidiPort(const AppPaths& paths, MidiPortSection section, const QString& port);

// The Sound Settings window's choices, each stored as the matching edit of
// the file by hand would be, every other line kept as it is: "SoundFont",
// "Gain" (up to three decimals; unset: empty), "Period Size" and "Periods"
// (unset: empty) of the "MIDI OUT" section, and "Power On At Start" (1 or 0)
// of the main section. False when the file could not be written (one line on
// standard error).
bool storeSoundFont(const AppPaths& paths, const QString& soundFont);
bool storeGain(const AppPaths& paths, std::optional<double> gain);
bool storeBuffer(const AppPaths& paths, std::optional<int> periodSize, std::optional<int> periods);
bool storePowerOnAtStart(const AppPaths& paths, bool on);

// Writes every key back from `state`, the pads and `instrumentName`, keeping
// all other lines of the file; adds the "MIDI OUT" keys and the "MIDI IN"
// "Port", empty, and the "WAVE" "Source", "program", when they are missing. The file is replaced in one step. False when it could not be
// written (one line on standard error; the values then last for this run).
bool saveSettings(const AppPaths& paths, const AppState& state, const DrumPadTable& drumPads,
                  const QString& instrumentName);

// The program of the first instrument whose name equals `name`, ignoring
// letter case and blanks at either end; nothing when none does.
std::optional<int16_t> findInstrumentProgram(const InstrumentCatalogue& catalogue, const QString& name);
