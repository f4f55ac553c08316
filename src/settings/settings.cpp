// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

#include "settings/securefile.h"

namespace {

const QString kMainSection = QStringLiteral("SETINGAN UTAMA");
const QString kDrumSection = QStringLiteral("SETINGAN DRUM KEYS");
const QString kMidiOutSection = QStringLiteral("MIDI OUT");
const QString kMidiInSection = QStringLiteral("MIDI IN");
const QString kWaveSection = QStringLiteral("WAVE");

const QString kInstrument = QStringLiteral("Instrument");
const QString kTonePiano = QStringLiteral("Tone Piano");
const QString kVolumePiano = QStringLiteral("Volume Piano");
const QString kVolumeDrum = QStringLiteral("Volume Drum");
const QString kLihatKeysPiano = QStringLiteral("Lihat Keys Piano");
const QString kReverb = QStringLiteral("Reverb");
const QString kOktave = QStringLiteral("Oktave");
const QString kPowerOnAtStart = QStringLiteral("Power On At Start");
const QString kKeyType = QStringLiteral("Key Type");
const QString kPort = QStringLiteral("Port");
const QString kSoundFont = QStringLiteral("SoundFont");
const QString kGain = QStringLiteral("Gain");
const QString kPeriodSize = QStringLiteral("Period Size");
const QString kPeriods = QStringLiteral("Periods");
const QString kSource = QStringLiteral("Source");

const QString kDefaultInstrument = QStringLiteral("Acoustic Grand Piano");
constexpr int kInstrumentNameLength = 31;
constexpr double kMaxGain = 10.0;  // FluidSynth's synth.gain goes up to 10
// The synthesizer's output buffer: frames per period and periods.
constexpr int kMinPeriodSize = 64;
constexpr int kMaxPeriodSize = 4096;
constexpr int kMinPeriods = 2;
constexpr int kMaxPeriods = 8;

QString padKey(int pad) { return QStringLiteral("Key ") + QString::number(pad); }

// readInteger already stops numbers at the ends of int, so the clamp only brings them into the
// key's own range: "Oktave=-5" gives -2, "Tone Piano=25" gives 20, and "Tone Piano=x" gives the
// default 0, which already lies in range.
int readClamped(const SecureFile& file, const QString& key, int defaultValue, int low, int high) {
    return std::clamp(file.readInteger(kMainSection, key, defaultValue), low, high);
}

// A whole number of the "MIDI OUT" section brought into low..high; empty or
// not a whole number: nothing (the synthesizer's default).
std::optional<int> readOptionalCount(const SecureFile& file, const QString& key, int low, int high) {
    bool isNumber = false;
    // Unlike readInteger, toLongLong takes the whole text as one base-10 number, so "128abc" or an
    // empty value gives nothing rather than 128 or zero. The value is clamped while still a
    // qlonglong, so "99999999999" for Period Size becomes 4096 before the cast to int.
    const qlonglong value = file.readString(kMidiOutSection, key, QString()).trimmed().toLongLong(&isNumber);
    if (!isNumber) return std::nullopt;
    return static_cast<int>(std::clamp<qlonglong>(value, low, high));
}

// 0 stays 0, any other number is 1.
int16_t readFlag(const SecureFile& file, const QString& key, int defaultValue) {
    // Any nonzero value counts, so "Reverb=-1" and "Reverb=7" both read as 1; a value that is not
    // a number gives the default, not 0.
    return file.readInteger(kMainSection, key, defaultValue) != 0 ? 1 : 0;
}

}  // namespace

std::optional<int16_t> findInstrumentProgram(const InstrumentCatalogue& catalogue, const QString& name) {
    const QString wanted = name.trimmed();
    for (const InstrumentFamily& family : catalogue) {
        for (const InstrumentEntry& entry : family.instruments) {
            // Both names are trimmed and compared ignoring case, and the families are searched in
            // catalogue order, so a name listed twice gives the program of its first entry.
            if (entry.instrumentName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return entry.program;
        }
    }
    return std::nullopt;
}

MidiOutChoice loadSettings(const AppPaths& paths, const InstrumentCatalogue& catalogue, AppState& state,
                           DrumPadTable& drumPads, QString& instrumentName) {
    // The file is read once here and every key below answers from that copy; a missing file reads
    // as empty, so every key then takes its default.
    const SecureFile file(paths.settingsFile());

    // The name is cut to 31 characters before it is trimmed, so blanks left at the end of the cut
    // reach neither the button nor the search; a longer name is matched by its first 31 characters
    // only.
    const QString storedName = file.readString(kMainSection, kInstrument, kDefaultInstrument)
                                 .left(kInstrumentNameLength)
                                 .trimmed();
    state.toneShift = static_cast<uint8_t>(readClamped(file, kTonePiano, 0, 0, 20));
    state.pianoVelocity = static_cast<uint8_t>(readClamped(file, kVolumePiano, 64, 0, 127));
    state.drumVelocity = static_cast<uint8_t>(readClamped(file, kVolumeDrum, 64, 0, 127));
    state.showKeyLetters = readFlag(file, kLihatKeysPiano, 1);
    state.reverbOn = readFlag(file, kReverb, 1);
    state.currentOctave = static_cast<int16_t>(readClamped(file, kOktave, 0, -2, 2));

    // One flag for every pad: saveSettings writes -1 for a set inputKind, and any nonzero value
    // here sets inputKind on all pads.
    const bool joystickCaptions = file.readInteger(kDrumSection, kKeyType, 0) != 0;
    for (int j = 0; j < kDrumPadCount; ++j) {
        drumPads[j].inputKind = joystickCaptions;
        // Each pad has its own default sound; a stored index past the end of the sound list
        // becomes the last sound, a negative one the first.
        const int sound = file.readInteger(kDrumSection, padKey(j), defaultDrumSound(j));
        drumPads[j].soundIndex = static_cast<uint8_t>(std::clamp(sound, 0, kDrumSoundCount - 1));
    }

    // The button shows the name as the file writes it; one that names no
    // instrument would leave the synthesizer without a valid program, so the
    // first instrument takes its place.
    if (const auto program = findInstrumentProgram(catalogue, storedName)) {
        instrumentName = storedName;
        state.currentProgram = *program;
    } else {
        // This needs the catalogue to hold at least one family with at least one instrument.
        instrumentName = catalogue[0].instruments[0].instrumentName;
        state.currentProgram = catalogue[0].instruments[0].program;
    }

    MidiOutChoice choice;
    choice.portName = file.readString(kMidiOutSection, kPort, QString());
    choice.soundFont = file.readString(kMidiOutSection, kSoundFont, QString());
    // The synthesizer's master level, 0 to 10; empty or not a number: its default.
    bool isNumber = false;
    // "12.5" gives 10 and "-1" gives 0; isfinite keeps an infinite or NaN result out of the clamp,
    // and a rejected text leaves gain as MidiOutChoice sets it.
    const double gain = file.readString(kMidiOutSection, kGain, QString()).trimmed().toDouble(&isNumber);
    if (isNumber && std::isfinite(gain)) choice.gain = std::clamp(gain, 0.0, kMaxGain);
    choice.periodSize = readOptionalCount(file, kPeriodSize, kMinPeriodSize, kMaxPeriodSize);
    choice.periods = readOptionalCount(file, kPeriods, kMinPeriods, kMaxPeriods);
    return choice;
}

bool saveSettings(const AppPaths& paths, const AppState& state, const DrumPadTable& drumPads,
                  const QString& instrumentName) {
    // Each save reads the file afresh, so the writes below apply to what is on disk now, and lines
    // edited by hand since loading stay as they are.
    SecureFile file(paths.settingsFile());
    // writeString leaves a key alone when its line already reads as the value, so when nothing
    // differs from the file, save() below returns true without touching the disk.
    file.writeString(kMainSection, kInstrument, instrumentName);
    file.writeInteger(kMainSection, kTonePiano, state.toneShift);
    file.writeInteger(kMainSection, kVolumePiano, state.pianoVelocity);
    file.writeInteger(kMainSection, kVolumeDrum, state.drumVelocity);
    file.writeInteger(kMainSection, kLihatKeysPiano, state.showKeyLetters);
    file.writeInteger(kMainSection, kReverb, state.reverbOn);
    file.writeInteger(kMainSection, kOktave, state.currentOctave);
    // One "Key Type" for all pads: the value that stays is pad 15's.
    for (int i = 0; i < kDrumPadCount; ++i) {
        // -1 rather than 1 for a set inputKind; loadSettings takes any nonzero value as set.
        file.writeInteger(kDrumSection, kKeyType, drumPads[i].inputKind ? -1 : 0);
        file.writeInteger(kDrumSection, padKey(i), drumPads[i].soundIndex);
    }
    // The program never changes the sound output itself; the keys are there
    // for the user to fill in.
    if (!file.hasKey(kMidiOutSection, kPort)) file.writeString(kMidiOutSection, kPort, QString());
    if (!file.hasKey(kMidiOutSection, kSoundFont)) file.writeString(kMidiOutSection, kSoundFont, QString());
    if (!file.hasKey(kMidiOutSection, kGain)) file.writeString(kMidiOutSection, kGain, QString());
    if (!file.hasKey(kMidiOutSection, kPeriodSize)) file.writeString(kMidiOutSection, kPeriodSize, QString());
    if (!file.hasKey(kMidiOutSection, kPeriods)) file.writeString(kMidiOutSection, kPeriods, QString());
    if (!file.hasKey(kMidiInSection, kPort)) file.writeString(kMidiInSection, kPort, QString());
    // The wave recorder's source is the user's to edit, as the ports are.
    if (!file.hasKey(kWaveSection, kSource)) file.writeString(kWaveSection, kSource, WaveSource{}.text());
    return file.save();
}

QString loadMidiInPort(const AppPaths& paths) {
    const SecureFile file(paths.settingsFile());
    // readString strips only spaces and tabs; QString::trimmed also drops any other whitespace
    // left at the ends.
    return file.readString(kMidiInSection, kPort, QString()).trimmed();
}

bool loadPowerOnAtStart(const AppPaths& paths) {
    const SecureFile file(paths.settingsFile());
    // The default 0 makes a missing key OFF; readFlag turns any nonzero number into 1, so "2" is
    // ON as well.
    return readFlag(file, kPowerOnAtStart, 0) != 0;
}

WaveSource loadWaveSource(const AppPaths& paths) {
    const SecureFile file(paths.settingsFile());
    return WaveSource::fromText(file.readString(kWaveSection, kSource, QString()));
}

bool storeMidiPort(const AppPaths& paths, MidiPortSection section, const QString& port) {
    SecureFile file(paths.settingsFile());
    // Only In picks the MIDI IN section; Out writes the Port of MIDI OUT.
    file.writeString(section == MidiPortSection::In ? kMidiInSection : kMidiOutSection, kPort, port);
    return file.save();
}

bool storeSoundFont(const AppPaths& paths, const QString& soundFont) {
    SecureFile file(paths.settingsFile());
    file.writeString(kMidiOutSection, kSoundFont, soundFont);
    return file.save();
}

bool storeGain(const AppPaths& paths, std::optional<double> gain) {
    SecureFile file(paths.settingsFile());
    QString text;
    // Clamped to 0..10, rounded to three decimals and written with up to eight significant digits:
    // 0.12345 gives "0.123", 9.9996 and 12 both give "10". No gain, or an infinite or NaN one,
    // writes an empty value, which loadSettings reads as the default.
    if (gain && std::isfinite(*gain)) text = QString::number(std::round(std::clamp(*gain, 0.0, kMaxGain) * 1000.0) / 1000.0, 'g', 8);
    file.writeString(kMidiOutSection, kGain, text);
    return file.save();
}

bool storeBuffer(const AppPaths& paths, std::optional<int> periodSize, std::optional<int> periods) {
    SecureFile file(paths.settingsFile());
    // An unset count writes an empty value rather than removing the key, so the key stays in the
    // file and loadSettings reads it as no choice.
    file.writeString(kMidiOutSection, kPeriodSize, periodSize ? QString::number(*periodSize) : QString());
    file.writeString(kMidiOutSection, kPeriods, periods ? QString::number(*periods) : QString());
    return file.save();
}

bool storePowerOnAtStart(const AppPaths& paths, bool on) {
    SecureFile file(paths.settingsFile());
    // 1 or 0, which loadPowerOnAtStart reads as ON and OFF.
    file.writeInteger(kMainSection, kPowerOnAtStart, on ? 1 : 0);
    return file.save();
}
