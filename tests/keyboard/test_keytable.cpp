// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "keyboard/pianokeys.h"

namespace {

// Checks the piano key table that buildKeyTable returns: the note each key gives for an octave
// offset and a tone, and which computer key code selects it.
TEST(KeyTable, NeutralOctaveCoversEveryNoteFrom43To79Once) {
    const KeyTable table = buildKeyTable();
    std::set<int> notes;
    for (const auto& k : table) {
        EXPECT_FALSE(k.pressed);
        // Uses octave offset 0 and tone 0. Exactly 37 distinct notes from 43 to 79 are expected,
        // one for each note of that span.
        notes.insert(noteNumber(k, 0, 0));
    }
    EXPECT_EQ(notes.size(), 37u);
    EXPECT_EQ(*notes.begin(), 43);
    EXPECT_EQ(*notes.rbegin(), 79);
}

TEST(KeyTable, NoteRuleFollowsOctaveAndTone) {
    const KeyTable table = buildKeyTable();
    struct Case {
        int key;
        int option;  // octave option index 0..4 ("1".."5")
        int tone;
        int note;
    };
    const Case cases[] = {
        {10, 2, 0, 60},   // "Q" at option "3"
        {10, 0, 0, 36},   // option "1"
        {10, 4, 0, 84},   // option "5"
        {10, 4, 20, 104}, // option "5", tone 20
        {0, 0, 0, 19},    // the lowest note
        {21, 4, 20, 123}, // the highest note
        {22, 2, 0, 44},   // first black key
        {36, 2, 0, 78},
    };
    for (const auto& c : cases) {
        // Option index 0..4 becomes offset -2..2. Each step is 12 semitones and the tone adds on
        // top: key 10 gives 36, 60 and 84, and 84 + 20 = 104.
        EXPECT_EQ(noteNumber(table[c.key], static_cast<int16_t>(c.option - 2), static_cast<uint8_t>(c.tone)), c.note)
            << "key " << c.key << " option " << c.option + 1 << " tone " << c.tone;
    }
}

TEST(KeyTable, ComputerKeysOfTheRows) {
    const KeyTable table = buildKeyTable();
    EXPECT_EQ(pianoKeyForCode(table, 'Z'), 0);
    EXPECT_EQ(pianoKeyForCode(table, 191), 9);   // slash
    EXPECT_EQ(pianoKeyForCode(table, 'Q'), 10);
    EXPECT_EQ(pianoKeyForCode(table, 221), 21);  // right bracket
    EXPECT_EQ(pianoKeyForCode(table, 186), 28);  // semicolon
    EXPECT_EQ(pianoKeyForCode(table, 187), 36);  // equals
    EXPECT_EQ(table[36].keyLabel, QStringLiteral("="));
    // Codes that select no piano key, the letter A and the digits 1, 4 and 8 among them, give -1.
    for (int code : {0, int('A'), int('1'), int('4'), int('8'), 45, 96, 112}) EXPECT_EQ(pianoKeyForCode(table, code), -1) << code;
}

}  // namespace
