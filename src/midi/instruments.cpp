// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/instruments.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace {

// One General MIDI family as constexpr data: its name and its eight instrument names, in program
// order. The strings stay plain literals because QT_TRANSLATE_NOOP only marks them for
// translation, so the table holds the English text that is stored and compared.
struct FamilyText {
    const char* family;
    // Index k within family f is program 8 * f + k, so the order of these eight names must not
    // change.
    std::array<const char*, 8> names;
};

// "Flute " keeps its trailing blank: it is the name the settings file stores.
// The names stay English here (stored, compared); a window shows them through
// QCoreApplication::translate("Instruments", name).
constexpr FamilyText kFamilies[16] = {
    {QT_TRANSLATE_NOOP("Instruments", "Piano"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Acoustic Grand Piano"),
         QT_TRANSLATE_NOOP("Instruments", "Bright Acoustic Piano"),
         QT_TRANSLATE_NOOP("Instruments", "Electric Grand Piano"),
         QT_TRANSLATE_NOOP("Instruments", "Honky-tonk Piano"),
         QT_TRANSLATE_NOOP("Instruments", "Rhodes Piano"),
         QT_TRANSLATE_NOOP("Instruments", "Chorused Piano"),
         QT_TRANSLATE_NOOP("Instruments", "Harpsichord"),
         QT_TRANSLATE_NOOP("Instruments", "Clavinet"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Chromatic Percussion"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Celesta"),
         QT_TRANSLATE_NOOP("Instruments", "Glockenspiel"),
         QT_TRANSLATE_NOOP("Instruments", "Music Box"),
         QT_TRANSLATE_NOOP("Instruments", "Vibraphone"),
         QT_TRANSLATE_NOOP("Instruments", "Marimba"),
         QT_TRANSLATE_NOOP("Instruments", "Xylophone"),
         QT_TRANSLATE_NOOP("Instruments", "Tubular Bells"),
         QT_TRANSLATE_NOOP("Instruments", "Dulcimer"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Organ"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Hammond Organ"),
         QT_TRANSLATE_NOOP("Instruments", "Percussive Organ"),
         QT_TRANSLATE_NOOP("Instruments", "Rock Organ"),
         QT_TRANSLATE_NOOP("Instruments", "Church Organ"),
         QT_TRANSLATE_NOOP("Instruments", "Reed Organ"),
         QT_TRANSLATE_NOOP("Instruments", "Accordian"),
         QT_TRANSLATE_NOOP("Instruments", "Harmonica"),
         QT_TRANSLATE_NOOP("Instruments", "Tango Accordian"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Guitar"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Acoustic Guitar (nylon)"),
         QT_TRANSLATE_NOOP("Instruments", "Acoustic Guitar (steel)"),
         QT_TRANSLATE_NOOP("Instruments", "Electric Guitar (jazz)"),
         QT_TRANSLATE_NOOP("Instruments", "Electric Guitar (clean)"),
         QT_TRANSLATE_NOOP("Instruments", "Electric Guitar (muted)"),
         QT_TRANSLATE_NOOP("Instruments", "Overdriven Guitar"),
         QT_TRANSLATE_NOOP("Instruments", "Distortion Guitar"),
         QT_TRANSLATE_NOOP("Instruments", "Guitar Harmonics"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Bass"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Acoustic Bass"),
         QT_TRANSLATE_NOOP("Instruments", "Electric Bass (finger)"),
         QT_TRANSLATE_NOOP("Instruments", "Electric Bass (pick)"),
         QT_TRANSLATE_NOOP("Instruments", "Fretless Bass"),
         QT_TRANSLATE_NOOP("Instruments", "Slap Bass 1"),
         QT_TRANSLATE_NOOP("Instruments", "Slap Bass 2"),
         QT_TRANSLATE_NOOP("Instruments", "Synth Bass 1"),
         QT_TRANSLATE_NOOP("Instruments", "Synth Bass 2"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Strings"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Violin"),
         QT_TRANSLATE_NOOP("Instruments", "Viola"),
         QT_TRANSLATE_NOOP("Instruments", "Cello"),
         QT_TRANSLATE_NOOP("Instruments", "Contrabass"),
         QT_TRANSLATE_NOOP("Instruments", "Tremolo Strings"),
         QT_TRANSLATE_NOOP("Instruments", "Pizzicato Strings"),
         QT_TRANSLATE_NOOP("Instruments", "Orchestral Harp"),
         QT_TRANSLATE_NOOP("Instruments", "Timpani"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Ensemble"),
     {
         QT_TRANSLATE_NOOP("Instruments", "String Ensemble 1"),
         QT_TRANSLATE_NOOP("Instruments", "String Ensemble 2"),
         QT_TRANSLATE_NOOP("Instruments", "Synth Strings 1"),
         QT_TRANSLATE_NOOP("Instruments", "Synth Strings 2"),
         QT_TRANSLATE_NOOP("Instruments", "Choir Aahs"),
         QT_TRANSLATE_NOOP("Instruments", "Voice Oohs"),
         QT_TRANSLATE_NOOP("Instruments", "Synth Voice"),
         QT_TRANSLATE_NOOP("Instruments", "Orchestra Hit"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Brass"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Trumpet"),
         QT_TRANSLATE_NOOP("Instruments", "Trombone"),
         QT_TRANSLATE_NOOP("Instruments", "Tuba"),
         QT_TRANSLATE_NOOP("Instruments", "Muted Trumpet"),
         QT_TRANSLATE_NOOP("Instruments", "French Horn"),
         QT_TRANSLATE_NOOP("Instruments", "Brass Section"),
         QT_TRANSLATE_NOOP("Instruments", "Synth Brass 1"),
         QT_TRANSLATE_NOOP("Instruments", "Synth Brass 2"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Reed"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Soprano Sax"),
         QT_TRANSLATE_NOOP("Instruments", "Alto Sax"),
         QT_TRANSLATE_NOOP("Instruments", "Tenor Sax"),
         QT_TRANSLATE_NOOP("Instruments", "Baritone Sax"),
         QT_TRANSLATE_NOOP("Instruments", "Oboe"),
         QT_TRANSLATE_NOOP("Instruments", "English Horn"),
         QT_TRANSLATE_NOOP("Instruments", "Bassoon"),
         QT_TRANSLATE_NOOP("Instruments", "Clarinet"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Pipe"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Piccolo"),
         QT_TRANSLATE_NOOP("Instruments", "Flute "),
         QT_TRANSLATE_NOOP("Instruments", "Recorder"),
         QT_TRANSLATE_NOOP("Instruments", "Pan Flute"),
         QT_TRANSLATE_NOOP("Instruments", "Bottle Blow"),
         QT_TRANSLATE_NOOP("Instruments", "Shakuhachi"),
         QT_TRANSLATE_NOOP("Instruments", "Whistle"),
         QT_TRANSLATE_NOOP("Instruments", "Ocarina"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Synth Lead"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Lead 1 (square)"),
         QT_TRANSLATE_NOOP("Instruments", "Lead 2 (sawtooth)"),
         QT_TRANSLATE_NOOP("Instruments", "Lead 3 (caliope lead)"),
         QT_TRANSLATE_NOOP("Instruments", "Lead 4 (chiff lead)"),
         QT_TRANSLATE_NOOP("Instruments", "Lead 5 (charang)"),
         QT_TRANSLATE_NOOP("Instruments", "Lead 6 (voice)"),
         QT_TRANSLATE_NOOP("Instruments", "Lead 7 (fifths)"),
         QT_TRANSLATE_NOOP("Instruments", "Lead 8 (brass + lead)"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Synth Pad"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Pad 1 (new age)"),
         QT_TRANSLATE_NOOP("Instruments", "Pad 2 (warm)"),
         QT_TRANSLATE_NOOP("Instruments", "Pad 3 (polysynth)"),
         QT_TRANSLATE_NOOP("Instruments", "Pad 4 (choir)"),
         QT_TRANSLATE_NOOP("Instruments", "Pad 5 (bowed)"),
         QT_TRANSLATE_NOOP("Instruments", "Pad 6 (metallic)"),
         QT_TRANSLATE_NOOP("Instruments", "Pad 7 (halo)"),
         QT_TRANSLATE_NOOP("Instruments", "Pad 8 (sweep)"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Synth Effects"),
     {
         QT_TRANSLATE_NOOP("Instruments", "FX 1 (rain)"),
         QT_TRANSLATE_NOOP("Instruments", "FX 2 (soundtrack)"),
         QT_TRANSLATE_NOOP("Instruments", "FX 3 (crystal)"),
         QT_TRANSLATE_NOOP("Instruments", "FX 4 (atmosphere)"),
         QT_TRANSLATE_NOOP("Instruments", "FX 5 (brightness)"),
         QT_TRANSLATE_NOOP("Instruments", "FX 6 (goblins)"),
         QT_TRANSLATE_NOOP("Instruments", "FX 7 (echoes)"),
         QT_TRANSLATE_NOOP("Instruments", "FX 8 (sci-fi)"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Ethnic"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Sitar"),
         QT_TRANSLATE_NOOP("Instruments", "Banjo"),
         QT_TRANSLATE_NOOP("Instruments", "Shamisen"),
         QT_TRANSLATE_NOOP("Instruments", "Koto"),
         QT_TRANSLATE_NOOP("Instruments", "Kalimba"),
         QT_TRANSLATE_NOOP("Instruments", "Bagpipe"),
         QT_TRANSLATE_NOOP("Instruments", "Fiddle"),
         QT_TRANSLATE_NOOP("Instruments", "Shanai"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Percussive"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Tinkle Bell"),
         QT_TRANSLATE_NOOP("Instruments", "Agogo"),
         QT_TRANSLATE_NOOP("Instruments", "Steel Drums"),
         QT_TRANSLATE_NOOP("Instruments", "Woodblock"),
         QT_TRANSLATE_NOOP("Instruments", "Taiko Drum"),
         QT_TRANSLATE_NOOP("Instruments", "Melodic Tom"),
         QT_TRANSLATE_NOOP("Instruments", "Synth Drum"),
         QT_TRANSLATE_NOOP("Instruments", "Reverse Cymbal"),
     }},
    {QT_TRANSLATE_NOOP("Instruments", "Sound Effects"),
     {
         QT_TRANSLATE_NOOP("Instruments", "Guitar Fret Noise"),
         QT_TRANSLATE_NOOP("Instruments", "Breath Noise"),
         QT_TRANSLATE_NOOP("Instruments", "Seashore"),
         QT_TRANSLATE_NOOP("Instruments", "Bird Tweet"),
         QT_TRANSLATE_NOOP("Instruments", "Telephone Ring"),
         QT_TRANSLATE_NOOP("Instruments", "Helicopter"),
         QT_TRANSLATE_NOOP("Instruments", "Applause"),
         QT_TRANSLATE_NOOP("Instruments", "Gunshot"),
     }},
};

}  // namespace

// Only the membership of a program counts for updateReverb, which scans the whole list. The
// array's size is fixed at 44. If entries are removed without lowering that size, the remaining
// slots become 0, which would silently add program 0 (Acoustic Grand Piano).
const std::array<int16_t, 44> reverbPrograms = {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 31, 35, 36, 37, 38, 45, 46, 47, 55, 93, 96, 98, 100, 104, 105, 106, 107, 108, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 127};

// Lays out kFamilies as is: family f goes to catalogue[f], and its k-th name goes to
// instruments[k] with program 8 * f + k. For example, f = 9 (Pipe) with k = 1 gives "Flute " as
// program 73, trailing blank included. The names stay in English; a window turns them into the
// user's language through shownInstrumentName.
InstrumentCatalogue buildInstrumentCatalogue() {
    InstrumentCatalogue catalogue;
    for (int f = 0; f < 16; ++f) {
        // Every literal in kFamilies is plain ASCII, so decoding it as Latin-1 gives exactly the
        // text that the translation lookup in shownInstrumentName expects.
        catalogue[f].familyName = QString::fromLatin1(kFamilies[f].family);
        for (int k = 0; k < 8; ++k) {
            // The largest program is 8 * 15 + 7 = 127, which fits int16_t.
            catalogue[f].instruments[k] = {QString::fromLatin1(kFamilies[f].names[k]), static_cast<int16_t>(8 * f + k)};
        }
    }
    return catalogue;
}

void updateReverb(AppState& state, bool reverbBoxChecked, int16_t program) {
    // Cleared first, so that both early exits (box unchecked, program not listed) leave reverbOn
    // at 0.
    state.reverbOn = 0;
    // With the box unchecked the program is never looked at. The box's state itself is only read
    // here, never stored.
    if (!reverbBoxChecked) return;
    // A linear scan of the 44 entries. A program outside the list, including a negative one or one
    // above 127, finds no match and leaves reverbOn at 0. For example, with the box checked,
    // program 24 (Acoustic Guitar (nylon)) gives 1, and program 8 (Celesta) gives 0.
    for (int16_t p : reverbPrograms) {
        if (p == program) {
            // Returns at the first match. The list holds each program once, so scanning on could
            // not change the result.
            state.reverbOn = 1;
            return;
        }
    }
}

// Looks the name up in the same "Instruments" context the table was marked with. The lookup
// matches the exact English text, so a stored name must keep its spelling and spacing (such as the
// blank in "Flute "). When no translation exists, QCoreApplication::translate returns the source
// text, so the English name is shown unchanged.
QString shownInstrumentName(const QString& stored) {
    // The temporary QByteArray from toUtf8() lives until the end of the full expression, so the
    // pointer from constData() stays valid for the whole translate call. The source text is passed
    // as UTF-8, as translate expects.
    return QCoreApplication::translate("Instruments", stored.toUtf8().constData());
}
