// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick plays the drum pads: SDL's virtual joystick read by the
// Joystick module on its own thread, each reading it hands over applied to the
// pad table as the main window does it.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drums/drumpads.h"
#include "drums/joystick.h"

namespace {

constexpr int kAxisX = 0;
constexpr int kAxisY = 1;

// What applying one reading shows and sounds: pads struck (a note-on each, in
// order) and pads given back their idle colour.
struct Tick {
    std::vector<int> struck;
    std::vector<int> released;
    std::vector<int> notes;
};

std::unique_ptr<Joystick> startReader() {
    auto reader = std::make_unique<Joystick>();
    QSignalSpy ready(reader.get(), &Joystick::ready);
    reader->start();
    if (!ready.wait(5000)) return nullptr;
    return reader;
}

class JoystickPlay : public ::testing::Test {
protected:
    void SetUp() override {
        buildDrumPads(pads);
        ASSERT_TRUE(stick.attach());
    }

    // Start-up: the stick's position now is its rest position.
    void restHere(int16_t x, int16_t y) {
        ASSERT_TRUE(stick.setAxis(kAxisX, x));
        ASSERT_TRUE(stick.setAxis(kAxisY, y));
        shown = {0, x, y};
        reader = startReader();
        ASSERT_TRUE(reader);
        ASSERT_TRUE(reader->isOpen());
    }

    // Moves the stick and waits until the reader has handed the new position over.
    void move(int16_t x, int16_t y) {
        ASSERT_TRUE(stick.setAxis(kAxisX, x));
        ASSERT_TRUE(stick.setAxis(kAxisY, y));
        shown.x = x;
        shown.y = y;
        settle();
    }

    void button(int n, bool down) {
        ASSERT_TRUE(stick.setButton(n, down));
        const uint32_t bit = uint32_t{1} << (n - 1);
        shown.buttons = static_cast<int32_t>(down ? (static_cast<uint32_t>(shown.buttons) | bit)
                                                  : (static_cast<uint32_t>(shown.buttons) & ~bit));
        settle();
    }

    void settle() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader->readJoystick() == shown; }, 2000))
            << "the reader did not hand over buttons " << shown.buttons << " x " << shown.x << " y " << shown.y;
    }

    // The latest reading applied, as the window does on each hand-over.
    Tick tick() {
        Tick t;
        for (const JoyAction& a :
             joyPlay(reader->readJoystick(), reader->joyRestX, reader->joyRestY, pads, powerOn, view)) {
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

    VirtualJoystick stick;
    std::unique_ptr<Joystick> reader;
    JoyReading shown;  // what the device shows now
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
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(tick().struck.empty()) << "held, pass " << i;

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
    EXPECT_EQ(reader->joyRestX, c.restX);
    EXPECT_EQ(reader->joyRestY, c.restY);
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

TEST_F(JoystickPlay, SeveralButtonsAtOnceStrikeTheirPadsInPadOrder) {
    restHere(0, 0);
    // Pressed together, before the reader looks: one hand-over may carry them all.
    powerOn = false;
    button(12, true);
    button(1, true);
    button(7, true);
    button(13, true);  // buttons past 12 strike nothing
    move(0, -5000);
    EXPECT_EQ(reader->readJoystick().buttons, 1 | 64 | 2048 | 4096);
    powerOn = true;
    const Tick t = tick();
    EXPECT_EQ(t.struck, (Pads{0, 4, 10, 15}));
    EXPECT_EQ(t.notes, (std::vector<int>{48, 55, 37, 77}));
    EXPECT_TRUE(tick().struck.empty());
}

TEST_F(JoystickPlay, NothingIsHandedOverWhileTheStickRests) {
    restHere(0, 0);
    QSignalSpy changes(reader.get(), &Joystick::changed);
    QTest::qWait(300);
    EXPECT_EQ(changes.count(), 0);
    ASSERT_TRUE(stick.setAxis(kAxisX, 0));  // the same value again: no change
    QTest::qWait(100);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(JoystickPlay, PowerOffStrikesNothingAndAnInputHeldAcrossItDoesNotStrikeAgain) {
    restHere(0, 0);
    powerOn = false;
    button(2, true);
    move(20000, 0);
    EXPECT_TRUE(tick().struck.empty());
    EXPECT_FALSE(pads[5].joyPressed);
    EXPECT_FALSE(struckColour(5));

    // Switched on while held: struck at the first pass, once.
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
    EXPECT_FALSE(joyReleaseHeldBack(reader->readJoystick(), 0, 0, pads, view));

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
    EXPECT_TRUE(joyReleaseHeldBack(reader->readJoystick(), 0, 0, pads, view)) << "the window must try again";

    if (c.keyPad >= 0) pads[c.keyPad].pressed = false;
    view.drumMouseHeld = false;
    EXPECT_EQ(tick().released, Pads{8});
    EXPECT_FALSE(struckColour(8));
    EXPECT_FALSE(joyReleaseHeldBack(reader->readJoystick(), 0, 0, pads, view));
    // Pressed again after the wait: a new strike.
    button(5, true);
    EXPECT_EQ(tick().struck, Pads{8});
}

INSTANTIATE_TEST_SUITE_P(Joystick, ReleaseWhileHeld,
                         ::testing::Values(HoldCase{"OwnKeyHeld", 8, false}, HoldCase{"OtherPadKeyHeld", 0, false},
                                           HoldCase{"LastPadKeyHeld", 15, false},
                                           HoldCase{"MouseHoldsAPad", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickPlay, APadLeftStruckByAnotherTriggerGoesIdleAtTheNextPass) {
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

    stick.detach();
    shown = {0, 300, -300};
    settle();
    const Tick t = tick();
    EXPECT_TRUE(t.struck.empty());
    EXPECT_EQ(t.released, (Pads{0, 2, 4}));
}

TEST(JoystickStart, FindsAnAttachedStickAsJoystickOneAndReadsItsRestPosition) {
    VirtualJoystick pad;
    ASSERT_TRUE(pad.attach());
    ASSERT_TRUE(pad.setAxis(kAxisX, -1234));
    ASSERT_TRUE(pad.setAxis(kAxisY, 4321));
    ASSERT_TRUE(pad.setButton(3, true));
    ASSERT_TRUE(pad.setButton(12, true));
    const auto reader = startReader();
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isOpen());
    EXPECT_EQ(reader->joyRestX, -1234);
    EXPECT_EQ(reader->joyRestY, 4321);
    const JoyReading r = reader->readJoystick();
    EXPECT_EQ(r.x, -1234);
    EXPECT_EQ(r.y, 4321);
    EXPECT_EQ(r.buttons, 4 | 2048);
}

// The test machines have no joystick plugged in.
TEST(JoystickStart, WithoutAStickReportsNoneAndReadsTheRestPosition) {
    const auto reader = startReader();
    ASSERT_TRUE(reader) << "no answer from the joystick's thread";
    EXPECT_TRUE(reader->isReady());
    EXPECT_FALSE(reader->isOpen());
    const JoyReading r = reader->readJoystick();
    EXPECT_EQ(r, (JoyReading{0, 0, 0}));
    DrumPadTable pads{};
    buildDrumPads(pads);
    JoyPadView view;
    EXPECT_TRUE(joyPlay(r, reader->joyRestX, reader->joyRestY, pads, true, view).empty());
}

// Start-up does not wait for SDL: the reader's start returns at once and the
// answer comes through the event loop.
TEST(JoystickStart, StartingDoesNotWaitForTheJoystick) {
    VirtualJoystick pad;
    ASSERT_TRUE(pad.attach());
    Joystick reader;
    QSignalSpy ready(&reader, &Joystick::ready);
    reader.start();
    EXPECT_FALSE(reader.isReady()) << "answered before the event loop ran";
    ASSERT_TRUE(ready.wait(5000));
    EXPECT_EQ(ready.count(), 1);
    EXPECT_TRUE(ready.at(0).at(0).toBool());
}

// The reader's thread asks for real-time priority once it holds the stick,
// so that a strike does not wait behind busy programs; root gets it at once
// (an ordinary user's way, through RealtimeKit, is test_realtime's).
TEST(JoystickStart, ReaderThreadRunsRealTimeOnceItHoldsTheStick) {
    if (geteuid() != 0) GTEST_SKIP() << "only root sets SCHED_FIFO without RealtimeKit";
    const auto threadsAtFifo10 = [] {
        int count = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            const pid_t tid = std::stoi(task.path().filename().string());
            sched_param param{};
            if ((sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK) == SCHED_FIFO && sched_getparam(tid, &param) == 0 &&
                param.sched_priority == 10)
                ++count;
        }
        return count;
    };
    VirtualJoystick pad;
    ASSERT_TRUE(pad.attach());
    ASSERT_EQ(threadsAtFifo10(), 0);
    const auto reader = startReader();
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return threadsAtFifo10() == 1; }, 30000));
}

}  // namespace
