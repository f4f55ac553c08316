// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/mididrum.h"
#include "support/recordingport.h"
#include "support/scripteddialogs.h"

namespace {

// Drives MidiDrum against a recording port and scripted dialogs, so each test can read back what
// the port took, what it refused and which message boxes appeared. The tests check how pack lays
// status, channel and data bytes into one word, and that opening sends the current program or
// shows one box per listed error code. Closing a port that is not open answers 5 silently, and
// each send on a closed port shows an error. The recorder tap sees each channel message before the
// port, while releaseAllNotes bypasses it.
struct MidiFixture : ::testing::Test {
    AppState state;
    ScriptedDialogs dialogs;
    RecordingPort port;
    MidiDrum midi{state, dialogs, port};
};

struct PackCase {
    uint8_t status, channel, d1, d2;
    uint32_t expected;
};

// Status OR channel fills the low byte, data 1 the next, data 2 the third: 144|9 is 0x99, 36 is
// 0x24 and 64 is 0x40, giving 0x00402499; program change and channel pressure carry one data byte,
// so data 2 is dropped.
TEST(MidiPack, PacksStatusChannelAndDataBytes) {
    const PackCase cases[] = {
        {144, 9, 36, 64, 0x00402499},   // drum note-on
        {192, 0, 5, 99, 0x000005C0},    // program change drops data 2
        {128, 0, 60, 0, 0x00003C80},    // note-off
        {208, 3, 100, 50, 0x000064D3},  // channel pressure drops data 2
        {176, 15, 7, 127, 0x007F07BF},  // control change
        {224, 1, 0, 64, 0x004000E1},    // pitch bend centre
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MidiDrum::pack(c.status, c.channel, c.d1, c.d2), c.expected)
            << "status " << int(c.status) << " channel " << int(c.channel);
    }
}

TEST_F(MidiFixture, OpenSendsTheCurrentProgramOnChannelZero) {
    state.currentProgram = 19;
    EXPECT_EQ(midi.openMidiPort(), 0u);
    ASSERT_EQ(port.sent.size(), 1u);
    // Program 19 is 0x13, so the program change on channel 0 packs to 0x13C0.
    EXPECT_EQ(port.sent[0], 0x000013C0u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MidiFixture, OpenErrorsShowTheirTextAndSendNothing) {
    const std::pair<uint32_t, const char*> cases[] = {
        {68, "There's No Midi Port / Souncard"},
        {4, "Resource Has Been Used"},
        {2, "Unsupported Midi Port "},
        {11, "Wrong Parameter!"},
        {7, "Memory Cannot Be Allocated !"},
    };
    // The dialog list is cleared for each code, so exactly one box per failing open is counted;
    // after all of them the port must hold neither sent nor refused messages.
    for (const auto& [code, text] : cases) {
        dialogs.shown.clear();
        port.openResult = code;
        EXPECT_EQ(midi.openMidiPort(), code);
        ASSERT_EQ(dialogs.shown.size(), 1u) << code;
        EXPECT_EQ(dialogs.shown[0].text, QString::fromLatin1(text));
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
        EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::Ok);
    }
    EXPECT_TRUE(port.sent.empty());
    EXPECT_TRUE(port.refused.empty());
}

TEST_F(MidiFixture, ClosingAPortThatIsNotOpenShowsNothing) {
    // Closing with nothing open returns 5 every time without a box; after a successful open only
    // the first close returns 0.
    EXPECT_EQ(midi.closeMidiPort(), 5u);
    EXPECT_EQ(midi.closeMidiPort(), 5u);
    ASSERT_EQ(midi.openMidiPort(), 0u);
    EXPECT_EQ(midi.closeMidiPort(), 0u);
    EXPECT_EQ(midi.closeMidiPort(), 5u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MidiFixture, UnlistedCodesShowNothing) {
    // Codes absent from the open-error table, 0 and 5 included, produce no box.
    for (uint32_t code : {0u, 1u, 3u, 5u, 6u, 64u, 99u}) midi.showMidiError(code);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MidiFixture, SendOnAClosedPortShowsTheSendErrorEachTime) {
    // A closed port refuses each message, and every refusal gets its own box, so two sends give
    // two boxes and two refused entries.
    midi.sendChannelMessage(144, 0, 60, 64);
    midi.sendChannelMessage(128, 0, 60, 0);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Midi Note Send Error, Please Check Power!!"));
    EXPECT_EQ(dialogs.shown[0].title, QString());  // the application's title
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(port.refused.size(), 2u);
}

TEST_F(MidiFixture, RecorderSeesEachMessageOnceBeforeThePort) {
    std::vector<MidiShortMessage> recorded;
    std::vector<size_t> portCountAtTap;
    midi.setRecorderTap([&](MidiShortMessage m) {
        recorded.push_back(m);
        // Counting port traffic inside the tap records how many messages the port had already seen
        // when the tap fired.
        portCountAtTap.push_back(port.sent.size() + port.refused.size());
    });
    ASSERT_EQ(midi.openMidiPort(), 0u);  // its program change is seen too
    recorded.clear();
    portCountAtTap.clear();
    midi.sendChannelMessage(144, 0, 62, 100);
    ASSERT_EQ(recorded.size(), 1u);
    // Note-on 0x90, note 62 (0x3E) and velocity 100 (0x64) give 0x00643E90; the port then holds
    // only the open's program change, so a count of 1 shows the tap ran before the port.
    EXPECT_EQ(recorded[0], 0x00643E90u);
    EXPECT_EQ(portCountAtTap[0], 1u) << "the recorder sees the message before the port";
    // A refused message stays in the recording.
    ASSERT_EQ(midi.closeMidiPort(), 0u);
    // After closing, the note-off is still recorded but refused, which gives the single send-error
    // box.
    midi.sendChannelMessage(128, 0, 62, 0);
    EXPECT_EQ(recorded.size(), 2u);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Midi Note Send Error, Please Check Power!!")});
}

TEST_F(MidiFixture, ReleaseAllNotesGoesStraightToThePort) {
    std::vector<MidiShortMessage> recorded;
    midi.setRecorderTap([&](MidiShortMessage m) { recorded.push_back(m); });
    ASSERT_EQ(midi.openMidiPort(), 0u);
    port.sent.clear();
    recorded.clear();
    midi.releaseAllNotes(2);
    // These are note-offs (0x80) on channel 2 with velocity 0 for notes 1 to 127: 0x0182 first,
    // 0x7F82 last, none of them passing the tap.
    ASSERT_EQ(port.sent.size(), 127u);
    EXPECT_EQ(port.sent.front(), 0x00000182u);
    EXPECT_EQ(port.sent.back(), 0x00007F82u);
    EXPECT_TRUE(recorded.empty());
    // Refused note-offs show nothing.
    ASSERT_EQ(midi.closeMidiPort(), 0u);
    // Unlike sendChannelMessage, these note-offs are refused by a closed port without any box.
    midi.releaseAllNotes(4);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
