// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/instruments.h"

namespace {

// Checks the instrument catalogue and the reverb rule. Walking every family's instruments in order
// must count programs 0 to 127, with no empty name, plus a few spot checks by position.
// updateReverb must set reverbOn to 1 only when the box is checked and the program is one of the
// listed reverb programs.
TEST(InstrumentCatalogue, WalkingFamiliesInOrderVisitsProgramsZeroTo127) {
    const auto catalogue = buildInstrumentCatalogue();
    int n = 0;
    for (const auto& family : catalogue) {
        for (const auto& entry : family.instruments) {
            // The running counter n is also the expected program, so a gap or a family out of
            // order fails at the first entry whose program differs from its position.
            EXPECT_EQ(entry.program, n) << entry.instrumentName.toStdString();
            EXPECT_FALSE(entry.instrumentName.isEmpty());
            ++n;
        }
    }
    EXPECT_EQ(n, 128);
    EXPECT_EQ(catalogue[15].instruments[7].instrumentName, QStringLiteral("Gunshot"));
    EXPECT_EQ(catalogue[9].instruments[1].instrumentName, QStringLiteral("Flute "));
    // Programs run 0 to 127 in walking order, so family 9 entry 1 being program 73 means families
    // 0 to 8 hold 72 instruments between them.
    EXPECT_EQ(catalogue[9].instruments[1].program, 73);
    EXPECT_EQ(catalogue[2].instruments[3].instrumentName, QStringLiteral("Church Organ"));
    EXPECT_EQ(catalogue[1].familyName, QStringLiteral("Chromatic Percussion"));
}

TEST(Reverb, OnOnlyWhenTheBoxIsCheckedAndTheProgramIsListed) {
    struct Case {
        bool checked;
        int16_t program;
        int16_t expected;
    };
    const Case cases[] = {
        {true, 0, 1},     // Acoustic Grand Piano
        {true, 19, 0},    // Church Organ: the box stays checked, no reverb
        {true, 127, 1},   // Gunshot, the last listed
        {true, 73, 0},    // Flute
        {true, 128, 0},   // no instrument
        {false, 0, 0},    // unchecking always gives 0
        {false, 127, 0},
    };
    for (const auto& c : cases) {
        AppState state;
        // Starting from the opposite value makes each case prove that updateReverb writes the
        // field, rather than finding the answer already there.
        state.reverbOn = c.expected ? 0 : 1;  // start from the other value
        updateReverb(state, c.checked, c.program);
        EXPECT_EQ(state.reverbOn, c.expected) << "checked " << c.checked << " program " << c.program;
    }
    // Program 128 lies outside 0 to 127 and is not among these 44, so it stays off even when the
    // box is checked.
    EXPECT_EQ(reverbPrograms.size(), 44u);
}

}  // namespace
