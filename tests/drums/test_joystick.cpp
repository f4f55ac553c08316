// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick plays the drum pads: SDL's virtual joystick read through the
// Joystick module, each poll applied to the pad table as the main window's
// timer does it.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "drums/drumpads.h"
#include "drums/joystick.h"

namespace {

constexpr int kAxisX = 0;
constexpr int kAxisY = 1;

// What one poll shows and sounds: pads struck (a note-on each, in order) and
// pads given back their idle colour.
struct Tick {
    std::vector<int> struck;
    std::vector<int> released;
    std::vector<int> notes;
};

class JoystickPlay : public ::testing::Test {
protected:
    void SetUp() override {
        buildDrumPads(pads);
        ASSERT_TRUE(stick.initJoystick());
    }

    // Start-up: the stick's position now is its rest position.
    void restHere(int16_t x, int16_t y) {
        ASSERT_TRUE(stick.setVirtualAxis(kAxisX, x));
        ASSERT_TRUE(stick.setVirtualAxis(kAxisY, y));
        stick.readRestPosition();
    }

    void move(int16_t x, int16_t y) {
        ASSERT_TRUE(stick.setVirtualAxis(kAxisX, x));
        ASSERT_TRUE(stick.setVirtualAxis(kAxisY, y));
    }

    void button(int n, bool down) { ASSERT_TRUE(stick.setVirtualButton(n, down)); }

    // One tick of the poll timer; the actions are applied as the window does.
    Tick tick() {
        Tick t;
        const JoyReading r = stick.readJoystick();
        for (const JoyAction& a : joyPlay(r, stick.joyRestX, stick.joyRestY, pads, powerOn, view)) {
            if (a.strike) {
                t.struck.push_back(a.pad);
                t.notes.push_back(drumStrike(pads[a.pad], 64).note);
            } else {
                t.released.push_back(a.pad);
            }
        }
        return t;
    }

    bool struckColour(int pad) const { return !view.idle[pad]; }

    Joystick stick{Joystick::Source::Virtual};
    DrumPadTable pads{};
    JoyPadView view;
    bool powerOn = true;
};

using Pads = std::vector<int>;

TEST_F(JoystickPlay, HeldButtonStrikesOnceReleaseSendsNothingAndPressingAgainStrikesAgain) {
    restHere(0, 0);
    EXPECT_TRUE(tick().struck.empty());

    button(1, true);
    const Tick first = tick();
    EXPECT_EQ(first.struck, Pads{4});
    EXPECT_EQ(first.notes, std::vector<int>{55});  // "Splash Cymbal"
    EXPECT_TRUE(struckColour(4));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(tick().struck.empty()) << "held, tick " << i;

    button(1, false);
    const Tick up = tick();
    EXPECT_TRUE(up.notes.empty());
    EXPECT_EQ(up.released, Pads{4});
    EXPECT_FALSE(struckColour(4));
    const Tick idle = tick();
    EXPECT_TRUE(idle.struck.empty());
    EXPECT_TRUE(idle.released.empty());

    button(1, true);
    EXPECT_EQ(tick().struck, Pads{4});
}

struct StickCase {
    const char* name;
    int16_t restX, restY;
    int16_t x, y;
    Pads struck;
};

void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class StickDirections : public JoystickPlay, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDirections, StrikeTheirPadsOnceWhileHeldAndGoIdleAtRest) {
    const StickCase& c = GetParam();
    restHere(c.restX, c.restY);
    EXPECT_EQ(stick.joyRestX, c.restX);
    EXPECT_EQ(stick.joyRestY, c.restY);
    EXPECT_TRUE(tick().struck.empty());

    move(c.x, c.y);
    EXPECT_EQ(tick().struck, c.struck);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(tick().struck.empty());

    move(c.restX, c.restY);
    const Tick back = tick();
    EXPECT_TRUE(back.struck.empty());
    EXPECT_EQ(back.released, c.struck);
}

INSTANTIATE_TEST_SUITE_P(
    Joystick, StickDirections,
    ::testing::Values(StickCase{"YBelowRest", 0, 0, 0, -20000, {0}},
                      StickCase{"YAboveRest", 0, 0, 0, 20000, {1}},
                      StickCase{"XBelowRest", 0, 0, -20000, 0, {2}},
                      StickCase{"XAboveRest", 0, 0, 20000, 0, {3}},
                      StickCase{"DiagonalUpLeft", 0, 0, -20000, -20000, {0, 2}},
                      StickCase{"DiagonalDownRight", 0, 0, 20000, 20000, {1, 3}},
                      // No dead zone: one step off a rest position that is not the centre.
                      StickCase{"XOneAboveOffCentreRest", 1000, -3000, 1001, -3000, {3}},
                      StickCase{"YOneBelowOffCentreRest", 1000, -3000, 1000, -3001, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickPlay, StickWaveringAroundRestStrikesEachTimeItLeavesRest) {
    restHere(0, 0);
    int strikes = 0;
    for (int16_t y : {-1, 0, -1, 0, -1}) {
        move(0, y);
        const Tick t = tick();
        strikes += static_cast<int>(t.struck.size());
        if (y < 0) {
            EXPECT_EQ(t.struck, Pads{0});
        }
    }
    EXPECT_EQ(strikes, 3);
}

TEST_F(JoystickPlay, SeveralButtonsAtOneTickStrikeTheirPadsInPadOrder) {
    restHere(0, 0);
    button(12, true);
    button(1, true);
    button(7, true);
    button(13, true);  // buttons past 12 strike nothing
    move(0, -5000);
    const JoyReading r = stick.readJoystick();
    EXPECT_EQ(r.buttons, 1 | 64 | 2048 | 4096);
    const Tick t = tick();
    EXPECT_EQ(t.struck, (Pads{0, 4, 10, 15}));
    EXPECT_EQ(t.notes, (std::vector<int>{48, 55, 37, 77}));
    EXPECT_TRUE(tick().struck.empty());
}

TEST_F(JoystickPlay, PowerOffStrikesNothingAndAnInputHeldAcrossItDoesNotStrikeAgain) {
    restHere(0, 0);
    powerOn = false;
    button(2, true);
    move(20000, 0);
    EXPECT_TRUE(tick().struck.empty());
    EXPECT_FALSE(pads[5].joyPressed);
    EXPECT_FALSE(struckColour(5));

    // Switched on while held: struck at the first tick, once.
    powerOn = true;
    EXPECT_EQ(tick().struck, (Pads{3, 5}));
    // Off and on again with the same inputs held: no new strike.
    powerOn = false;
    EXPECT_TRUE(tick().released.empty());
    powerOn = true;
    EXPECT_TRUE(tick().struck.empty());
}

struct HoldCase {
    const char* name;
    int keyPad;  // pad whose key is held, or -1
    bool mouseHeld;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class ReleaseWhileHeld : public JoystickPlay, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ReleaseWhileHeld, KeepsTheStruckColourUntilLetGo) {
    const HoldCase& c = GetParam();
    restHere(0, 0);
    button(5, true);
    EXPECT_EQ(tick().struck, Pads{8});

    if (c.keyPad >= 0) pads[c.keyPad].pressed = true;
    view.drumMouseHeld = c.mouseHeld;
    button(5, false);
    for (int i = 0; i < 3; ++i) {
        const Tick t = tick();
        EXPECT_TRUE(t.released.empty());
        EXPECT_TRUE(t.struck.empty());
    }
    EXPECT_TRUE(struckColour(8));
    EXPECT_FALSE(pads[8].joyPressed);

    if (c.keyPad >= 0) pads[c.keyPad].pressed = false;
    view.drumMouseHeld = false;
    EXPECT_EQ(tick().released, Pads{8});
    EXPECT_FALSE(struckColour(8));
    // Pressed again after the wait: a new strike.
    button(5, true);
    EXPECT_EQ(tick().struck, Pads{8});
}

INSTANTIATE_TEST_SUITE_P(Joystick, ReleaseWhileHeld,
                         ::testing::Values(HoldCase{"OwnKeyHeld", 8, false}, HoldCase{"OtherPadKeyHeld", 0, false},
                                           HoldCase{"LastPadKeyHeld", 15, false},
                                           HoldCase{"MouseHoldsAPad", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickPlay, APadLeftStruckByAnotherTriggerGoesIdleAtTheNextTick) {
    restHere(0, 0);
    view.idle[6] = false;  // struck by its key, whose key-up came while the mouse held a pad
    const Tick t = tick();
    EXPECT_EQ(t.released, Pads{6});
    EXPECT_TRUE(t.struck.empty());
}

TEST_F(JoystickPlay, UnpluggedStickReadsAsRestAndLetsItsPadsGo) {
    restHere(300, -300);
    button(1, true);
    move(-20000, -20000);
    EXPECT_EQ(tick().struck, (Pads{0, 2, 4}));

    stick.detachVirtual();
    const JoyReading r = stick.readJoystick();
    EXPECT_EQ(r.x, 300);
    EXPECT_EQ(r.y, -300);
    EXPECT_EQ(r.buttons, 0);
    const Tick t = tick();
    EXPECT_TRUE(t.struck.empty());
    EXPECT_EQ(t.released, (Pads{0, 2, 4}));
}

TEST(JoystickInit, FindsAnAttachedStickAsJoystickOneAndReadsIt) {
    Joystick pad{Joystick::Source::Virtual};
    ASSERT_TRUE(pad.initJoystick());
    Joystick system;  // what the program opens: the first joystick SDL finds
    ASSERT_TRUE(system.initJoystick());
    ASSERT_TRUE(pad.setVirtualAxis(kAxisX, -1234));
    ASSERT_TRUE(pad.setVirtualAxis(kAxisY, 4321));
    ASSERT_TRUE(pad.setVirtualButton(3, true));
    ASSERT_TRUE(pad.setVirtualButton(12, true));
    const JoyReading r = system.readJoystick();
    EXPECT_EQ(r.x, -1234);
    EXPECT_EQ(r.y, 4321);
    EXPECT_EQ(r.buttons, 4 | 2048);
    // A system stick cannot be moved from the program.
    EXPECT_FALSE(system.setVirtualButton(1, true));
}

// The test machines have no joystick plugged in.
TEST(JoystickInit, WithoutAStickReportsNoneAndReadsTheRestPosition) {
    Joystick none;
    EXPECT_FALSE(none.initJoystick());
    EXPECT_FALSE(none.isOpen());
    none.joyRestX = 7;
    none.joyRestY = -7;
    const JoyReading r = none.readJoystick();
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, -7);
    EXPECT_EQ(r.buttons, 0);
    DrumPadTable pads{};
    buildDrumPads(pads);
    JoyPadView view;
    EXPECT_TRUE(joyPlay(r, none.joyRestX, none.joyRestY, pads, true, view).empty());
}

}  // namespace
