// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/instruments.h"

namespace {

struct FamilyText {
    const char* family;
    std::array<const char*, 8> names;
};

// "Flute " keeps its trailing blank: it is the name the settings file stores.
constexpr FamilyText kFamilies[16] = {
    {"Piano", {"Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano", "Rhodes Piano", "Chorused Piano", "Harpsichord", "Clavinet"}},
    {"Chromatic Percussion", {"Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer"}},
    {"Organ", {"Hammond Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordian", "Harmonica", "Tango Accordian"}},
    {"Guitar", {"Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)", "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics"}},
    {"Bass", {"Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2"}},
    {"Strings", {"Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani"}},
    {"Ensemble", {"String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit"}},
    {"Brass", {"Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2"}},
    {"Reed", {"Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet"}},
    {"Pipe", {"Piccolo", "Flute ", "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina"}},
    {"Synth Lead", {"Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (caliope lead)", "Lead 4 (chiff lead)", "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (brass + lead)"}},
    {"Synth Pad", {"Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)"}},
    {"Synth Effects", {"FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)"}},
    {"Ethnic", {"Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai"}},
    {"Percussive", {"Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal"}},
    {"Sound Effects", {"Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause", "Gunshot"}},
};

}  // namespace

const std::array<int16_t, 44> reverbPrograms = {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 31, 35, 36, 37, 38, 45, 46, 47, 55, 93, 96, 98, 100, 104, 105, 106, 107, 108, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 127};

InstrumentCatalogue buildInstrumentCatalogue() {
    InstrumentCatalogue catalogue;
    for (int f = 0; f < 16; ++f) {
        catalogue[f].familyName = QString::fromLatin1(kFamilies[f].family);
        for (int k = 0; k < 8; ++k) {
            catalogue[f].instruments[k] = {QString::fromLatin1(kFamilies[f].names[k]), static_cast<int16_t>(8 * f + k)};
        }
    }
    return catalogue;
}

void updateReverb(AppState& state, bool reverbBoxChecked, int16_t program) {
    state.reverbOn = 0;
    if (!reverbBoxChecked) return;
    for (int16_t p : reverbPrograms) {
        if (p == program) {
            state.reverbOn = 1;
            return;
        }
    }
}
