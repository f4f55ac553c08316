// SPDX-License-Identifier: GPL-3.0-or-later
// The two tracks without a window: what starts and stops, what can be used,
// what goes out to the port and what lands on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../recorder/manualclock.h"
#include "core/trackmachine.h"
#include "midi/mididrum.h"
#include "recorder/mathhelper.h"
#include "recorder/melodyfile.h"
#include "support/fullfilesystem.h"
#include "support/recordingport.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

namespace {

using Messages = std::vector<MidiShortMessage>;
using Names = std::set<std::string>;

constexpr MyRec::MelodyEvent ev(uint32_t status, uint32_t data1, uint32_t tick) {
    return static_cast<MyRec::MelodyEvent>(status + data1 * 256u + tick * 65536u);
}

Messages allNotesOff(uint32_t channel) {
    Messages m;
    for (uint32_t note = 1; note <= 127; ++note) m.push_back(0x80 + channel + note * 256);
    return m;
}

bool contains(const Messages& m, MidiShortMessage x) {
    return std::find(m.begin(), m.end(), x) != m.end();
}

struct Tracks : ::testing::Test {
    TestFolders folders;
    AppState state;
    ScriptedDialogs dialogs;
    RecordingPort port;
    MidiDrum midi{state, dialogs, port};
    ManualClock clock;
    std::unique_ptr<TrackMachine> tracks;

    void SetUp() override { newTracks(); }

    // Fresh tracks, as after a restart of the program.
    void newTracks(const QString& programFolder = QString()) {
        tracks.reset();
        tracks = std::make_unique<TrackMachine>(state, midi, dialogs,
                                                programFolder.isEmpty() ? folders.programFolder() : programFolder);
        tracks->setClock(clock);
    }

    // The power switch going ON: the tracks first, then the port.
    void powerOn() {
        tracks->setEnabled(true);
        ASSERT_EQ(midi.openMidiPort(), 0u);
        state.powerOn = true;
        port.sent.clear();
    }

    // Moves the clock on one millisecond at a time, running the ticks that fall due.
    void advance(int ms) {
        for (int i = 0; i < ms; ++i) {
            clock.advance(std::chrono::milliseconds(1));
            tracks->recordTimer().poll();
            tracks->playTimer(1).poll();
            tracks->playTimer(2).poll();
        }
    }

    // A melody put straight into a slot.
    void store(int track, int slot, std::vector<MyRec::MelodyEvent> events, uint8_t pianoVel = 100,
               uint8_t drumVel = 90) {
        MyRec::Melody& m = tracks->engine().trackMelodies(track)[static_cast<size_t>(slot)];
        m.signature = {'R', 'R', 'R', 'R'};
        m.pianoVel = pianoVel;
        m.drumVel = drumVel;
        m.events = std::move(events);
        m.events.push_back(0);
    }

    // What the buttons show pressed: P1 = play track 1, R2 = record track 2 …
    Names down() const {
        Names n;
        for (int t = 1; t <= 2; ++t) {
            if (tracks->isPlaying(t)) n.insert("P" + std::to_string(t));
            if (tracks->isRecording(t)) n.insert("R" + std::to_string(t));
        }
        return n;
    }
    // What can be used; S1 and S2 are the slot selectors.
    Names usable() const {
        Names n;
        for (int t = 1; t <= 2; ++t) {
            if (tracks->playEnabled(t)) n.insert("P" + std::to_string(t));
            if (tracks->recordEnabled(t)) n.insert("R" + std::to_string(t));
            if (tracks->selectorEnabled(t)) n.insert("S" + std::to_string(t));
        }
        return n;
    }
    // What each track does.
    Names flags() const {
        Names n;
        if (tracks->isPlaying(1)) n.insert("P1");
        if (tracks->isRecording(1)) n.insert("R1");
        if (tracks->isPlaying(2)) n.insert("P2");
        if (tracks->isRecording(2)) n.insert("R2");
        return n;
    }
    Names timersRunning() {
        Names n;
        if (tracks->recordTimer().isActive()) n.insert("rec");
        if (tracks->playTimer(1).isActive()) n.insert("play1");
        if (tracks->playTimer(2).isActive()) n.insert("play2");
        return n;
    }
    // The melody files and the journal; the melodies kept for undo beside
    // them are not counted.
    QStringList files(const QString& folder = QString()) const {
        QStringList out = QDir(folder.isEmpty() ? folders.programFolder() : folder).entryList(QDir::Files);
        out.removeIf([](const QString& name) {
            return name.endsWith(QStringLiteral(".prev")) || name.endsWith(QStringLiteral(".next"));
        });
        return out;
    }

    // "P1", "R2", … as a click on that button; "OFF" is the power going off.
    void act(const std::string& a) {
        const int track = a[1] - '0';
        if (a == "OFF")
            tracks->setEnabled(false);
        else if (a[0] == 'P')
            tracks->togglePlay(track);
        else
            tracks->toggleRecord(track);
    }
};

// The track table: from every state the two tracks can be in, each of the
// four buttons and the power switch; what is pressed and usable afterwards,
// what the port receives and which melody file is written.
TEST_F(Tracks, TheTrackTable) {
    const Messages pc2{0x1AC2}, pc4{0x1AC4};            // the current instrument on the recording channel
    const Messages play1{0x05C2}, play2{0x07C4};        // each stored melody's first event
    const Messages off2 = allNotesOff(2), off4 = allNotesOff(4);
    const Messages none;
    const Names all{"P1", "R1", "P2", "R2", "S1", "S2"};
    struct Case {
        std::vector<std::string> before;  // clicks from idle with the power on
        std::string action;
        Names down, usable;
        Messages sent;
        QStringList written;
    };
    const Case cases[] = {
        // idle
        {{}, "P1", {"P1"}, {"P1", "P2", "R2", "S2"}, play1, {}},
        {{}, "R1", {"R1"}, {"R1", "P2", "S1", "S2"}, pc2, {}},
        {{}, "P2", {"P2"}, {"P1", "R1", "P2", "S1"}, play2, {}},
        {{}, "R2", {"R2"}, {"P1", "R2", "S1", "S2"}, pc4, {}},
        {{}, "OFF", {}, {"S1", "S2"}, none, {}},
        // track 1 plays
        {{"P1"}, "P1", {}, all, off2, {}},
        {{"P1"}, "R1", {"P1"}, {"P1", "P2", "R2", "S2"}, none, {}},  // no recording on a playing track
        {{"P1"}, "P2", {"P1", "P2"}, {"P1", "P2"}, play2, {}},
        {{"P1"}, "R2", {"P1", "R2"}, {"P1", "R2", "S2"}, pc4, {}},
        // track 1 records
        {{"R1"}, "P1", {"R1"}, {"R1", "P2", "S1", "S2"}, none, {}},  // no playing on a recording track
        {{"R1"}, "R1", {}, all, none, {"AutoRec0"}},
        {{"R1"}, "P2", {"R1", "P2"}, {"R1", "P2", "S1"}, play2, {}},
        {{"R1"}, "R2", {"R1"}, {"R1", "P2", "S1", "S2"}, none, {}},  // one recording at a time
        {{"R1"}, "OFF", {}, {"S1", "S2"}, none, {"AutoRec0"}},
        // track 2 plays
        {{"P2"}, "P1", {"P1", "P2"}, {"P1", "P2"}, play1, {}},
        {{"P2"}, "R1", {"R1", "P2"}, {"R1", "P2", "S1"}, pc2, {}},
        {{"P2"}, "P2", {}, all, off4, {}},
        {{"P2"}, "R2", {"P2"}, {"P1", "R1", "P2", "S1"}, none, {}},
        // track 2 records
        {{"R2"}, "P1", {"P1", "R2"}, {"P1", "R2", "S2"}, play1, {}},
        {{"R2"}, "R1", {"R2"}, {"P1", "R2", "S1", "S2"}, none, {}},
        {{"R2"}, "P2", {"R2"}, {"P1", "R2", "S1", "S2"}, none, {}},
        {{"R2"}, "R2", {}, all, none, {"AutoRec20"}},
        // both play
        {{"P1", "P2"}, "P1", {"P2"}, {"P1", "R1", "P2", "S1"}, off2, {}},
        {{"P1", "P2"}, "R1", {"P1", "P2"}, {"P1", "P2"}, none, {}},
        {{"P1", "P2"}, "P2", {"P1"}, {"P1", "P2", "R2", "S2"}, off4, {}},
        {{"P1", "P2"}, "R2", {"P1", "P2"}, {"P1", "P2"}, none, {}},
        {{"P1", "P2"}, "OFF", {}, {"S1", "S2"}, [&] {
             Messages m = off2;
             m.insert(m.end(), off4.begin(), off4.end());
             return m;
         }(), {}},
        // track 1 plays while track 2 records: the stopped player's record
        // button stays disabled until the recording stops, and back again
        {{"P1", "R2"}, "P1", {"R2"}, {"P1", "R2", "S1", "S2"}, off2, {}},
        {{"P1", "R2"}, "R1", {"P1", "R2"}, {"P1", "R2", "S2"}, none, {}},
        {{"P1", "R2"}, "P2", {"P1", "R2"}, {"P1", "R2", "S2"}, none, {}},
        {{"P1", "R2"}, "R2", {"P1"}, {"P1", "P2", "R2", "S2"}, none, {"AutoRec20"}},
        {{"P1", "R2"}, "OFF", {}, {"S1", "S2"}, off2, {"AutoRec20"}},
        // track 1 records while track 2 plays
        {{"R1", "P2"}, "P1", {"R1", "P2"}, {"R1", "P2", "S1"}, none, {}},
        {{"R1", "P2"}, "R1", {"P2"}, {"P1", "R1", "P2", "S1"}, none, {"AutoRec0"}},
        {{"R1", "P2"}, "P2", {"R1"}, {"R1", "P2", "S1", "S2"}, off4, {}},
        {{"R1", "P2"}, "R2", {"R1", "P2"}, {"R1", "P2", "S1"}, none, {}},
    };
    for (const Case& c : cases) {
        std::string where;
        for (const std::string& b : c.before) where += b + " ";
        where += "then " + c.action;
        SCOPED_TRACE(where);
        TestFolders own;
        state = AppState{};
        state.currentProgram = 26;
        newTracks(own.programFolder());
        store(1, 0, {ev(0xC2, 5, 0), ev(0x92, 60, 1)});
        store(2, 0, {ev(0xC4, 7, 0), ev(0x94, 64, 1)});
        powerOn();
        for (const std::string& b : c.before) act(b);
        ASSERT_EQ(down(), Names(c.before.begin(), c.before.end()));
        port.sent.clear();

        act(c.action);
        EXPECT_EQ(down(), c.down);
        EXPECT_EQ(flags(), c.down);
        EXPECT_EQ(usable(), c.usable);
        EXPECT_EQ(port.sent, c.sent);
        // A running recording keeps its journal beside the slot files; a stop removes it.
        QStringList onDisk = c.written;
        if (c.down.count("R1") || c.down.count("R2")) onDisk << QStringLiteral("AutoRec.journal");
        onDisk.sort();
        EXPECT_EQ(files(own.programFolder()), onDisk);
        Names timers;
        if (c.down.count("R1") || c.down.count("R2")) timers.insert("rec");
        if (c.down.count("P1")) timers.insert("play1");
        if (c.down.count("P2")) timers.insert("play2");
        EXPECT_EQ(timersRunning(), timers);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    }
}

// While the power is off nothing starts, and power on makes every action usable.
TEST_F(Tracks, NothingStartsWhileThePowerIsOff) {
    store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});
    for (const char* a : {"P1", "R1", "P2", "R2"}) {
        act(a);
        EXPECT_TRUE(down().empty()) << a;
    }
    EXPECT_EQ(usable(), (Names{"S1", "S2"}));
    EXPECT_TRUE(port.sent.empty() && port.refused.empty());
    QSignalSpy changed(tracks.get(), &TrackMachine::changed);
    tracks->setEnabled(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(usable(), (Names{"P1", "R1", "P2", "R2", "S1", "S2"}));
}

TEST_F(Tracks, PlayOnAnEmptySlotStartsNothing) {
    store(1, 1, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});  // a melody in another slot
    powerOn();
    QSignalSpy changed(tracks.get(), &TrackMachine::changed);
    tracks->togglePlay(1);
    EXPECT_TRUE(down().empty());
    EXPECT_EQ(changed.count(), 0);
    advance(500);
    EXPECT_TRUE(port.sent.empty());
    ASSERT_TRUE(tracks->selectSlot(1, 1));
    tracks->togglePlay(1);
    EXPECT_EQ(down(), Names{"P1"});
}

// A slot outside 0..4, or any slot while the track plays, is refused; while
// the track records the slot may change.
TEST_F(Tracks, WhichSlotsCanBeSelected) {
    struct Case {
        std::vector<std::string> before;
        int track, slot;
        bool taken;
        int selectedAfter;
    };
    const Case cases[] = {
        {{}, 1, 4, true, 4},     {{}, 2, 3, true, 3},     {{}, 1, -1, false, 0},  {{}, 2, 5, false, 0},
        {{"P1"}, 1, 2, false, 0}, {{"P1"}, 2, 2, true, 2}, {{"R1"}, 1, 3, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "track " << c.track << " slot " << c.slot);
        newTracks();
        store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});
        powerOn();
        for (const std::string& b : c.before) act(b);
        EXPECT_EQ(tracks->selectSlot(c.track, c.slot), c.taken);
        EXPECT_EQ(tracks->selectedSlot(c.track), c.selectedAfter);
        tracks->setEnabled(false);
    }
}

TEST_F(Tracks, OnlyWhatIsSentWhileATrackRecordsIsStored) {
    powerOn();
    midi.sendChannelMessage(144, 0, 50, 100);  // before the recording
    tracks->toggleRecord(2);
    advance(200);
    midi.sendChannelMessage(144, 0, 60, 100);
    advance(100);
    tracks->toggleRecord(2);
    midi.sendChannelMessage(144, 0, 70, 100);  // after it
    std::vector<int> notes;
    for (MyRec::MelodyEvent e : tracks->engine().trackMelodies(2)[0].events) {
        if ((e & 0xF0u) == 0x90u) notes.push_back(static_cast<int>((e >> 8) & 0xFFu));
    }
    EXPECT_EQ(notes, std::vector<int>{60});
}

TEST_F(Tracks, AnEmptyRecordingIsStoredAsThe54ByteFile) {
    state.currentProgram = 26;
    state.pianoVelocity = 0x40;
    state.drumVelocity = 0x50;
    powerOn();
    tracks->toggleRecord(1);
    tracks->toggleRecord(1);
    QFile f(folders.file(QStringLiteral("AutoRec0")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toHex(), QByteArray("52525252"
                                              "205f50414c564f52494e574f524b535f2056656d6f2053747564696f2056"
                                              "4050"
                                              "0100"
                                              "02000000"
                                              "00000000"
                                              "c21a0000"
                                              "00000000"));
}

TEST_F(Tracks, TheRecordingGoesToTheSlotSelectedWhenItStops) {
    struct Case {
        int track;
        int slotAtStart, slotAtStop;
        const char* file;
    };
    const Case cases[] = {
        {1, 0, 2, "AutoRec2"}, {2, 0, 0, "AutoRec20"}, {2, 4, 1, "AutoRec21"}, {1, 3, 3, "AutoRec3"}};
    for (const Case& c : cases) {
        TestFolders own;
        newTracks(own.programFolder());
        powerOn();
        ASSERT_TRUE(tracks->selectSlot(c.track, c.slotAtStart));
        tracks->toggleRecord(c.track);
        advance(300);
        midi.sendChannelMessage(144, 0, 60, 100);
        ASSERT_TRUE(tracks->selectSlot(c.track, c.slotAtStop));
        tracks->toggleRecord(c.track);
        EXPECT_EQ(files(own.programFolder()), QStringList{QLatin1String(c.file)}) << c.file;
        const auto& melodies = tracks->engine().trackMelodies(c.track);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(melodies[i].hasRecording(), i == c.slotAtStop) << c.file << " slot " << i;
        const auto onDisk = MyRec::readMelodyFile(own.file(QLatin1String(c.file)));
        ASSERT_TRUE(onDisk.has_value());
        EXPECT_EQ(*onDisk, melodies[c.slotAtStop]);
        const uint32_t channel = c.track == 1 ? 2 : 4;
        EXPECT_EQ(onDisk->events[1], ev(0x90 + channel, 60, 3)) << c.file;
    }
}

TEST_F(Tracks, ARecordingHearsTheOtherTracksPlaybackOnItsOwnChannel) {
    state.currentProgram = 0;
    store(1, 0, {ev(0xC2, 40, 0), ev(0x92, 60, 1), ev(0x99, 38, 2), ev(0x82, 60, 3)}, /*piano*/ 100,
          /*drum*/ 90);
    powerOn();
    tracks->toggleRecord(2);                   // track 2 records from 0 ms
    advance(250);                              // recording tick 2
    tracks->togglePlay(1);                     // track 1 plays from 250 ms
    advance(100);                              // 350 ms: player tick 1, recording tick 3
    midi.sendChannelMessage(144, 0, 72, 110);  // played live at the same moment
    advance(250);                              // 600 ms: player ticks 2 and 3 went out at 450 and 550 ms
    tracks->toggleRecord(2);
    EXPECT_TRUE(contains(port.sent, 0x643C92u)) << "track 1 plays with its own velocity";
    EXPECT_TRUE(contains(port.sent, 0x5A2699u));
    const auto& melody = tracks->engine().track2Melodies[0];
    EXPECT_EQ(melody.events,
              (std::vector<MyRec::MelodyEvent>{ev(0xC4, 0, 0), ev(0xC4, 40, 2), ev(0x94, 60, 3),
                                               ev(0x94, 72, 3), ev(0x99, 38, 4), ev(0x84, 60, 5), 0}));
    EXPECT_EQ(down(), Names{"P1"});
    EXPECT_FALSE(tracks->recordEnabled(1)) << "track 1 still plays";
}

// A busy machine holds up the recording clock's wake-up: a key played 250 ms
// into the take, handled before the clock's late ticks, still gets the tick of
// its moment, not the one the clock had reached.
TEST_F(Tracks, AKeyHandledBeforeTheLateRecordingClockGetsTheTickOfItsMoment) {
    powerOn();
    tracks->toggleRecord(1);
    clock.advance(std::chrono::milliseconds(250));  // no wake-up of the clock meanwhile
    midi.sendChannelMessage(144, 0, 60, 100);
    advance(10);
    tracks->toggleRecord(1);
    const auto& melody = tracks->engine().track1Melodies[0];
    ASSERT_GE(melody.events.size(), 3u);
    EXPECT_EQ(melody.events[1], ev(0x92, 60, 2));
}

TEST_F(Tracks, PowerOffStopsThePlayerStoresTheRecordingAndLeavesNothingUsable) {
    store(1, 0, {ev(0xC2, 40, 0), ev(0x92, 60, 1), ev(0x82, 60, 3)});
    powerOn();
    ASSERT_TRUE(tracks->selectSlot(2, 3));
    tracks->toggleRecord(2);
    advance(120);
    tracks->togglePlay(1);
    advance(230);
    port.sent.clear();
    tracks->setEnabled(false);

    EXPECT_EQ(port.sent, allNotesOff(2)) << "all notes off on track 1's channel, nothing else";
    EXPECT_TRUE(down().empty());
    EXPECT_TRUE(flags().empty());
    EXPECT_EQ(usable(), (Names{"S1", "S2"}));
    EXPECT_TRUE(timersRunning().empty());

    const auto onDisk = MyRec::readMelodyFile(folders.file(QStringLiteral("AutoRec23")));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_TRUE(onDisk->hasRecording());
    // The program change, track 1's program change and its first note: the
    // all-notes-off went straight to the port.
    EXPECT_EQ(onDisk->events,
              (std::vector<MyRec::MelodyEvent>{ev(0xC4, 0, 0), ev(0xC4, 40, 1), ev(0x94, 60, 2), 0}));
    // Nothing more goes out once the power is off.
    port.sent.clear();
    advance(1000);
    EXPECT_TRUE(port.sent.empty());
}

TEST_F(Tracks, AKeyStruckAfterOneAndAQuarterSecondsPlaysAtTheTempo) {
    struct Case {
        int tempo;
        int playsAfterMs;
    };
    const Case cases[] = {{100, 1200}, {50, 600}, {200, 2400}, {1, 12}};
    state.pianoVelocity = 77;
    powerOn();
    tracks->toggleRecord(1);
    advance(1250);
    midi.sendChannelMessage(144, 0, 60, 127);
    advance(200);
    midi.sendChannelMessage(128, 0, 60, 0);
    advance(550);
    tracks->toggleRecord(1);
    const auto& melody = tracks->engine().track1Melodies[0];
    ASSERT_EQ(melody.eventCount(), 3);
    EXPECT_EQ(MathHelper::highWord(melody.events[1]), 12);
    EXPECT_EQ(MathHelper::highWord(melody.events[2]), 14);

    state.pianoVelocity = 20;  // the slider moved after the recording
    for (const Case& c : cases) {
        port.sent.clear();
        tracks->togglePlay(1);
        ASSERT_EQ(port.sent, (Messages{0x00C2})) << c.tempo;
        EXPECT_EQ(tracks->tempo(1), 100) << "every playback starts at 100 ms";
        tracks->setTempo(1, c.tempo);
        EXPECT_EQ(tracks->tempo(1), c.tempo);
        int waited = 0;
        while (port.sent.size() < 2 && waited < 5000) {
            advance(1);
            ++waited;
        }
        EXPECT_EQ(waited, c.playsAfterMs) << "tempo " << c.tempo;
        EXPECT_EQ(port.sent.back(), 0x4D3C92u) << "velocity of the recording";
        tracks->togglePlay(1);
    }
    // A tempo outside 1..200 is held at the nearest end.
    for (const auto& [asked, kept] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{201, 200}, std::pair{999, 200}}) {
        tracks->setTempo(2, asked);
        EXPECT_EQ(tracks->tempo(2), kept) << asked;
        EXPECT_EQ(tracks->playTimer(2).interval(), kept) << asked;
    }
}

// A recording that reaches the last tick an event can carry, or holds the
// most events a melody can, stops with the next clock tick, is stored whole
// and the user is told why.
TEST_F(Tracks, ARecordingAtItsLimitStopsIsStoredAndTold) {
    struct Case {
        const char* what;
        int track;
        bool fill;  // the most events; otherwise the last tick
        const char* file;
        const char* told;
        int eventCount;
    };
    const Case cases[] = {
        {"last tick", 2, false, "AutoRec20",
         "The Recording Has Reached Its Maximum Length (54 Min 36 Sec) And Was Stopped And Saved.", 3},
        {"most events", 1, true, "AutoRec0",
         "The Recording Has Reached Its Maximum Number Of Events And Was Stopped And Saved.", MyRec::kMaxEvents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolders own;
        dialogs.shown.clear();
        newTracks(own.programFolder());
        powerOn();
        tracks->toggleRecord(c.track);
        if (c.fill) {
            for (int i = 0; i < MyRec::kMaxEvents + 10; ++i) midi.sendChannelMessage(144, 0, 60, 100);
        } else {
            midi.sendChannelMessage(144, 0, 60, 100);
            tracks->engine().recordTick = MyRec::kMaxTick - 1;  // 54 min 36.6 s into the recording
            midi.sendChannelMessage(144, 0, 62, 100);
        }
        QSignalSpy changed(tracks.get(), &TrackMachine::changed);
        advance(100);
        EXPECT_TRUE(down().empty());
        EXPECT_TRUE(flags().empty());
        EXPECT_GE(changed.count(), 1);
        EXPECT_EQ(usable(), (Names{"P1", "R1", "P2", "R2", "S1", "S2"}));
        EXPECT_TRUE(timersRunning().empty());
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, QLatin1String(c.told));
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Info"));
        const auto onDisk = MyRec::readMelodyFile(own.file(QLatin1String(c.file)));
        ASSERT_TRUE(onDisk.has_value());
        ASSERT_EQ(onDisk->eventCount(), c.eventCount);
        if (!c.fill) {
            EXPECT_EQ(MathHelper::highWord(onDisk->events[2]), 32766);
        }
        // The slot holds the same melody, moved out of the record buffer with
        // no more than one growth step of room to spare.
        const MyRec::Melody& slot = tracks->engine().trackMelodies(c.track)[0];
        EXPECT_TRUE(slot == *onDisk);
        EXPECT_LE(slot.events.capacity() - slot.events.size(), 1000u);
        EXPECT_TRUE(tracks->engine().recordBuffer.empty());
        tracks->togglePlay(c.track);
        EXPECT_TRUE(tracks->isPlaying(c.track));
        tracks->setEnabled(false);
    }
}

TEST_F(Tracks, AMelodyThatCannotBeSavedIsToldAndStillPlays) {
    ASSERT_TRUE(QDir(folders.programFolder()).mkdir(QStringLiteral("AutoRec0")));
    powerOn();
    tracks->toggleRecord(1);
    advance(200);
    midi.sendChannelMessage(144, 0, 60, 100);
    tracks->toggleRecord(1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Melody Cannot Be Saved To ") +
                                         QDir::toNativeSeparators(folders.file(QStringLiteral("AutoRec0"))));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
    tracks->togglePlay(1);
    EXPECT_TRUE(tracks->isPlaying(1));
}

// The port stops taking messages (the synthesizer went away): the player
// stops as by its button and the send error is shown once, not every tick.
TEST_F(Tracks, APortThatRefusesStopsThePlayerAndTellsOnce) {
    struct Case {
        const char* what;
        int msBeforeFailure;  // -1: the port refuses before play is pressed
    };
    const Case cases[] = {{"refused from the start", -1}, {"refused during playback", 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newTracks();
        dialogs.shown.clear();
        powerOn();
        store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1), ev(0x82, 60, 2), ev(0x92, 62, 2)});
        if (c.msBeforeFailure < 0) port.isOpen = false;
        tracks->togglePlay(1);
        if (c.msBeforeFailure >= 0) {
            ASSERT_TRUE(tracks->isPlaying(1));
            advance(c.msBeforeFailure);
            EXPECT_FALSE(port.sent.empty());
            port.isOpen = false;
        }
        advance(2000);
        EXPECT_TRUE(down().empty());
        EXPECT_TRUE(flags().empty());
        EXPECT_TRUE(timersRunning().empty());
        EXPECT_EQ(usable(), (Names{"P1", "R1", "P2", "R2", "S1", "S2"}));
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Midi Note Send Error, Please Check Power!!"));
        port.isOpen = true;  // the port is back: play works again
        tracks->togglePlay(1);
        EXPECT_TRUE(tracks->isPlaying(1));
        tracks->togglePlay(1);
        EXPECT_TRUE(down().empty());
    }
}

// A full disk: the melody file that was there stays byte for byte, nothing
// is left beside it, and the user is told.
TEST_F(Tracks, AFullDiskKeepsTheOldMelodyFileAndTellsTheUser) {
    FullFilesystem disk(folders.tempFolder() + QStringLiteral("/full"));
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    newTracks(disk.folder());
    const QString path = MyRec::melodyFilePath(disk.folder(), 1, 0);
    {
        MyRec::Melody good;
        good.signature = {'R', 'R', 'R', 'R'};
        good.pianoVel = 64;
        good.drumVel = 64;
        good.events = {ev(0xC2, 0, 0), ev(0x92, 60, 1), ev(0x82, 60, 2), 0};
        ASSERT_TRUE(MyRec::writeMelodyFile(path, good));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    ASSERT_EQ(before.size(), 62);
    ASSERT_TRUE(disk.fill());

    powerOn();
    tracks->toggleRecord(1);
    advance(300);
    midi.sendChannelMessage(144, 0, 64, 100);
    testing::internal::CaptureStderr();
    tracks->toggleRecord(1);
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Melody Cannot Be Saved To ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_NE(err.find("AutoRec0"), std::string::npos) << err;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("AutoRec0")});
    // The new melody is in its slot for this run all the same.
    tracks->togglePlay(1);
    EXPECT_TRUE(tracks->isPlaying(1));
}

// The program ending without a stop (a crash, a kill): the take is in its
// journal, and the next start stores it in the slot selected last, with the
// velocities as they stood last, and says so once.
TEST_F(Tracks, MelodiesAreThereAgainAfterARestartAndACutOffRecordingIsStoredFromItsJournal) {
    state.currentProgram = 9;
    powerOn();
    ASSERT_TRUE(tracks->selectSlot(2, 3));
    tracks->toggleRecord(2);
    advance(200);
    midi.sendChannelMessage(144, 0, 65, 100);
    tracks->toggleRecord(2);
    tracks->toggleRecord(1);  // still running when the program ends
    advance(200);
    midi.sendChannelMessage(144, 0, 67, 100);
    ASSERT_TRUE(tracks->selectSlot(1, 1));
    state.pianoVelocity = 101;
    advance(100);
    midi.sendChannelMessage(144, 9, 40, 100);
    tracks.reset();
    midi.sendChannelMessage(144, 0, 69, 100);  // the tap outlives the tracks harmlessly
    EXPECT_EQ(files(), (QStringList{QStringLiteral("AutoRec.journal"), QStringLiteral("AutoRec23")}));

    state = AppState{};
    newTracks();
    testing::internal::CaptureStderr();
    tracks->loadStoredMelodies();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(files(), (QStringList{QStringLiteral("AutoRec1"), QStringLiteral("AutoRec23")}));
    EXPECT_NE(err.find("track 1, Mel 2"), std::string::npos) << err;
    const MyRec::Melody& taken = tracks->engine().track1Melodies[1];
    ASSERT_TRUE(taken.hasRecording());
    EXPECT_EQ(taken.events, (std::vector<MyRec::MelodyEvent>{ev(0xC2, 9, 0), ev(0x92, 67, 2), ev(0x99, 40, 3), 0}));
    EXPECT_EQ(taken.pianoVel, 101);
    EXPECT_EQ(taken.drumVel, AppState{}.drumVelocity);
    EXPECT_TRUE(dialogs.shown.empty()) << "told once the window shows";
    tracks->tellRecoveredTake();
    tracks->tellRecoveredTake();
    ASSERT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The Recording Interrupted When The Program Last Ended Was Saved In Track 1, Mel 2.")});
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Info"));
    EXPECT_EQ(dialogs.shown[0].buttons, MsgButtons::Ok);

    powerOn();
    ASSERT_TRUE(tracks->selectSlot(2, 3));
    tracks->togglePlay(2);
    EXPECT_TRUE(tracks->isPlaying(2));
    advance(200);
    EXPECT_TRUE(contains(port.sent, 0x404194u));

    // The start after that finds nothing to store and says nothing.
    tracks.reset();
    dialogs.shown.clear();
    newTracks();
    tracks->loadStoredMelodies();
    tracks->tellRecoveredTake();
    EXPECT_TRUE(dialogs.shown.empty());
}

// Power OFF stores the take and removes its journal; a take whose slot file
// was written by something else meanwhile (an import) is not put over it.
TEST_F(Tracks, AJournalGoesWithTheStoredTakeAndNeverOverwritesALaterSlotFile) {
    powerOn();
    tracks->toggleRecord(1);
    advance(150);
    midi.sendChannelMessage(144, 0, 60, 100);
    tracks->setEnabled(false);
    EXPECT_EQ(files(), QStringList{QStringLiteral("AutoRec0")});

    powerOn();
    tracks->toggleRecord(1);
    advance(150);
    midi.sendChannelMessage(144, 0, 62, 100);
    MyRec::Melody imported;
    imported.signature = {'R', 'R', 'R', 'R'};
    imported.events = {ev(0xC2, 1, 0), ev(0x92, 70, 1), 0};
    ASSERT_TRUE(MyRec::writeMelodyFile(MyRec::melodyFilePath(folders.programFolder(), 1, 0), imported));
    tracks.reset();

    newTracks();
    testing::internal::CaptureStderr();
    tracks->loadStoredMelodies();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("vemo-piano: "), std::string::npos);
    EXPECT_NE(err.find("AutoRec.journal"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_EQ(files(), QStringList{QStringLiteral("AutoRec0")});
    EXPECT_EQ(tracks->engine().track1Melodies[0].events, imported.events);
    tracks->tellRecoveredTake();
    EXPECT_TRUE(dialogs.shown.empty());
}

// A take whose slot file cannot be written at the next start (a full disk)
// stays in its journal, the user is told, and a start with room stores it.
TEST_F(Tracks, ATakeThatCannotBeStoredAtStartUpWaitsForAStartThatCan) {
    FullFilesystem disk(folders.tempFolder() + QStringLiteral("/full"));
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    newTracks(disk.folder());
    powerOn();
    tracks->toggleRecord(1);
    advance(150);
    midi.sendChannelMessage(144, 0, 60, 100);
    tracks.reset();  // the program dies with the take running
    ASSERT_TRUE(disk.fill());

    newTracks(disk.folder());
    testing::internal::CaptureStderr();
    tracks->loadStoredMelodies();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("kept for the next start"), std::string::npos) << err;
    EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("AutoRec.journal")});
    tracks->tellRecoveredTake();
    const QString path = MyRec::melodyFilePath(disk.folder(), 1, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Melody Cannot Be Saved To ") + QDir::toNativeSeparators(path)});

    ASSERT_TRUE(QFile::remove(disk.folder() + QStringLiteral("/filler")));
    dialogs.shown.clear();
    newTracks(disk.folder());
    tracks->loadStoredMelodies();
    // Beside the take, what the slot held before it (nothing), for undo.
    EXPECT_EQ(disk.entries(), (QStringList{QStringLiteral("AutoRec0"), QStringLiteral("AutoRec0.prev")}));
    EXPECT_EQ(tracks->engine().track1Melodies[0].eventCount(), 2);
    EXPECT_TRUE(tracks->undoAvailable());
    tracks->tellRecoveredTake();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("The Recording Interrupted When The Program Last Ended Was Saved In Track 1, Mel 1.")});
}

}  // namespace
