// SPDX-License-Identifier: GPL-3.0-or-later
// The track controls on a real frame: the state machine, the clocks, the files.
#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <algorithm>
#include <set>
#include <string>

#include "panelfixture.h"
#include "support/fullfilesystem.h"
#include "recorder/mathhelper.h"
#include "recorder/melodyfile.h"

namespace {

using Messages = std::vector<MidiShortMessage>;

std::set<std::string> flagsOf(const AppState& s) {
    std::set<std::string> f;
    if (s.track1Recording) f.insert("R1");
    if (s.track2Recording) f.insert("R2");
    if (s.track1Playing) f.insert("P1");
    if (s.track2Playing) f.insert("P2");
    return f;
}

// The enabling rule while the power is on, and every button mirrors its flag.
void expectControlsFollowTheFlags(const AutoPlayer& p, const AppState& s, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(p.chkAuto[0]->isEnabled(), !s.track1Recording);
    EXPECT_EQ(p.chkAuto[1]->isEnabled(), !s.track1Playing && !s.track2Recording);
    EXPECT_EQ(p.chkAuto[2]->isEnabled(), !s.track2Recording);
    EXPECT_EQ(p.chkAuto[3]->isEnabled(), !s.track2Playing && !s.track1Recording);
    EXPECT_EQ(p.cbRec1->isEnabled(), !s.track1Playing);
    EXPECT_EQ(p.cbRec2->isEnabled(), !s.track2Playing);
    EXPECT_EQ(p.chkAuto[0]->isChecked(), s.track1Playing);
    EXPECT_EQ(p.chkAuto[1]->isChecked(), s.track1Recording);
    EXPECT_EQ(p.chkAuto[2]->isChecked(), s.track2Playing);
    EXPECT_EQ(p.chkAuto[3]->isChecked(), s.track2Recording);
    EXPECT_EQ(p.tmrRec->isActive(), s.track1Recording || s.track2Recording);
    EXPECT_EQ(p.tmrPlay1->isActive(), s.track1Playing);
    EXPECT_EQ(p.tmrPlay2->isActive(), s.track2Playing);
}

bool contains(const Messages& m, MidiShortMessage x) {
    return std::find(m.begin(), m.end(), x) != m.end();
}

TEST_F(PanelFixture, TheFrameStartsWithFiveSlotsPerTrackAndEveryButtonDisabled) {
    for (QComboBox* box : {panel->cbRec1, panel->cbRec2}) {
        ASSERT_EQ(box->count(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(box->itemText(i), QStringLiteral("Mel %1").arg(i + 1));
        EXPECT_EQ(box->currentText(), QStringLiteral("Mel 1"));
        EXPECT_TRUE(frame4->rect().contains(box->geometry()));
    }
    for (QPushButton* b : panel->chkAuto) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(b->isCheckable());
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_TRUE(frame4->rect().contains(b->geometry()));
    }
    for (QScrollBar* bar : {panel->scrTempo1, panel->scrTempo2}) {
        EXPECT_EQ(bar->minimum(), 1);
        EXPECT_EQ(bar->maximum(), 200);
        EXPECT_EQ(bar->pageStep(), 10);
        EXPECT_EQ(bar->value(), 100);
        EXPECT_TRUE(frame4->rect().contains(bar->geometry()));
    }
    // Track 1's controls lie left of track 2's.
    EXPECT_LT(panel->scrTempo1->geometry().right(), panel->cbRec2->geometry().left());
    // While the power is off a click does nothing.
    click(1);
    EXPECT_TRUE(flagsOf(state).empty());
    EXPECT_TRUE(port.sent.empty() && port.refused.empty());
    panel->setRecorderEnabled(true);
    for (QPushButton* b : panel->chkAuto) EXPECT_TRUE(b->isEnabled());
}

TEST_F(PanelFixture, EveryStepKeepsTheEnablingRule) {
    struct Step {
        int click;
        std::set<std::string> flags;  // after the click
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"record track 1", {{1, {"R1"}}, {1, {}}}},
        {"record track 2", {{3, {"R2"}}, {3, {}}}},
        {"play both", {{0, {"P1"}}, {2, {"P1", "P2"}}, {0, {"P2"}}, {2, {}}}},
        {"track 2 records while track 1 plays, play stops first",
         {{0, {"P1"}}, {3, {"P1", "R2"}}, {0, {"R2"}}, {3, {}}}},
        {"track 2 records while track 1 plays, recording stops first",
         {{3, {"R2"}}, {0, {"P1", "R2"}}, {3, {"P1"}}, {0, {}}}},
        {"track 1 records while track 2 plays", {{1, {"R1"}}, {2, {"R1", "P2"}}, {1, {"P2"}}, {2, {}}}},
        {"disabled buttons do nothing",
         {{1, {"R1"}}, {0, {"R1"}}, {3, {"R1"}}, {1, {}}, {0, {"P1"}}, {1, {"P1"}}, {0, {}}}},
    };
    for (const Case& c : cases) {
        newPanel();
        store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});
        store(2, 0, {ev(0xC4, 0, 0), ev(0x94, 64, 1)});
        powerOn();
        expectControlsFollowTheFlags(*panel, state, std::string(c.what) + ", at the start");
        int n = 0;
        for (const Step& s : c.steps) {
            click(s.click);
            advance(150);
            const std::string where = std::string(c.what) + ", after step " + std::to_string(++n);
            EXPECT_EQ(flagsOf(state), s.flags) << where;
            expectControlsFollowTheFlags(*panel, state, where);
        }
        panel->setRecorderEnabled(false);
    }
}

TEST_F(PanelFixture, StartingARecordingSendsTheInstrumentOnTheTracksChannel) {
    state.currentProgram = 26;
    powerOn();
    click(1);
    EXPECT_EQ(port.sent, (Messages{0x1AC2}));
    EXPECT_FALSE(panel->chkAuto[0]->isEnabled());
    EXPECT_FALSE(panel->chkAuto[3]->isEnabled());
    click(1);
    click(3);
    EXPECT_EQ(port.sent.back(), 0x1AC4u);
}

TEST_F(PanelFixture, AnEmptyRecordingIsStoredAsThe54ByteFile) {
    state.currentProgram = 26;
    state.pianoVelocity = 0x40;
    state.drumVelocity = 0x50;
    powerOn();
    click(1);
    click(1);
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

TEST_F(PanelFixture, TheRecordingGoesToTheSlotSelectedWhenItStops) {
    struct Case {
        int track;
        int slotAtStart, slotAtStop;
        const char* file;
    };
    const Case cases[] = {
        {1, 0, 2, "AutoRec2"}, {2, 0, 0, "AutoRec20"}, {2, 4, 1, "AutoRec21"}, {1, 3, 3, "AutoRec3"}};
    for (const Case& c : cases) {
        TestFolders own;
        newPanel(own.programFolder());
        powerOn();
        QComboBox* box = c.track == 1 ? panel->cbRec1 : panel->cbRec2;
        const int recordButton = c.track == 1 ? 1 : 3;
        box->setCurrentIndex(c.slotAtStart);
        click(recordButton);
        advance(300);
        midi.sendChannelMessage(144, 0, 60, 100);
        box->setCurrentIndex(c.slotAtStop);
        click(recordButton);
        const QStringList files = QDir(own.programFolder()).entryList(QDir::Files);
        EXPECT_EQ(files, QStringList{QLatin1String(c.file)}) << c.file;
        const auto& melodies = panel->engine().trackMelodies(c.track);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(melodies[i].hasRecording(), i == c.slotAtStop) << c.file << " slot " << i;
        const auto onDisk = MyRec::readMelodyFile(own.file(QLatin1String(c.file)));
        ASSERT_TRUE(onDisk.has_value());
        EXPECT_EQ(*onDisk, melodies[c.slotAtStop]);
        const uint32_t channel = c.track == 1 ? 2 : 4;
        EXPECT_EQ(onDisk->events[1], ev(0x90 + channel, 60, 3)) << c.file;
    }
}

TEST_F(PanelFixture, PlayOnAnEmptySlotPopsBackUp) {
    store(1, 1, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});  // a melody in another slot
    powerOn();
    click(0);
    EXPECT_FALSE(panel->chkAuto[0]->isChecked());
    EXPECT_TRUE(flagsOf(state).empty());
    expectControlsFollowTheFlags(*panel, state, "after play on an empty slot");
    advance(500);
    EXPECT_TRUE(port.sent.empty());
    panel->cbRec1->setCurrentIndex(1);
    click(0);
    EXPECT_TRUE(state.track1Playing);
}

TEST_F(PanelFixture, ARecordingHearsTheOtherTracksPlaybackOnItsOwnChannel) {
    state.currentProgram = 0;
    store(1, 0, {ev(0xC2, 40, 0), ev(0x92, 60, 1), ev(0x99, 38, 2), ev(0x82, 60, 3)}, /*piano*/ 100,
          /*drum*/ 90);
    powerOn();
    click(3);                                  // track 2 records from 0 ms
    advance(250);                              // recording tick 2
    click(0);                                  // track 1 plays from 250 ms
    advance(100);                              // 350 ms: player tick 1, recording tick 3
    midi.sendChannelMessage(144, 0, 72, 110);  // played live at the same moment
    advance(250);                              // 600 ms: player ticks 2 and 3 went out at 450 and 550 ms
    click(3);
    EXPECT_TRUE(contains(port.sent, 0x643C92u)) << "track 1 plays with its own velocity";
    EXPECT_TRUE(contains(port.sent, 0x5A2699u));
    const auto& melody = panel->engine().track2Melodies[0];
    EXPECT_EQ(melody.events,
              (std::vector<MyRec::MelodyEvent>{ev(0xC4, 0, 0), ev(0xC4, 40, 2), ev(0x94, 60, 3),
                                               ev(0x94, 72, 3), ev(0x99, 38, 4), ev(0x84, 60, 5), 0}));
    EXPECT_TRUE(state.track1Playing);
    EXPECT_FALSE(panel->chkAuto[1]->isEnabled()) << "track 1 still plays";
}

TEST_F(PanelFixture, PowerOffStopsThePlayerStoresTheRecordingAndLeavesEverythingUp) {
    store(1, 0, {ev(0xC2, 40, 0), ev(0x92, 60, 1), ev(0x82, 60, 3)});
    powerOn();
    panel->cbRec2->setCurrentIndex(3);
    click(3);
    advance(120);
    click(0);
    advance(230);
    port.sent.clear();
    panel->setRecorderEnabled(false);

    Messages noteOffs;
    for (uint32_t note = 1; note <= 127; ++note) noteOffs.push_back(0x82 + note * 256);
    EXPECT_EQ(port.sent, noteOffs) << "all notes off on track 1's channel, nothing else";
    EXPECT_TRUE(flagsOf(state).empty());
    for (QPushButton* b : panel->chkAuto) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
    }
    EXPECT_TRUE(panel->cbRec1->isEnabled());
    EXPECT_TRUE(panel->cbRec2->isEnabled());
    EXPECT_FALSE(panel->tmrRec->isActive() || panel->tmrPlay1->isActive() || panel->tmrPlay2->isActive());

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

TEST_F(PanelFixture, AKeyStruckAfterOneAndAQuarterSecondsPlaysAtTheTempo) {
    struct Case {
        int tempo;
        int playsAfterMs;
    };
    const Case cases[] = {{100, 1200}, {50, 600}, {200, 2400}, {1, 12}};
    state.pianoVelocity = 77;
    powerOn();
    click(1);
    advance(1250);
    midi.sendChannelMessage(144, 0, 60, 127);
    advance(200);
    midi.sendChannelMessage(128, 0, 60, 0);
    advance(550);
    click(1);
    const auto& melody = panel->engine().track1Melodies[0];
    ASSERT_EQ(melody.eventCount(), 3);
    EXPECT_EQ(MathHelper::highWord(melody.events[1]), 12);
    EXPECT_EQ(MathHelper::highWord(melody.events[2]), 14);

    state.pianoVelocity = 20;  // the slider moved after the recording
    for (const Case& c : cases) {
        port.sent.clear();
        click(0);
        ASSERT_EQ(port.sent, (Messages{0x00C2})) << c.tempo;
        panel->scrTempo1->setValue(c.tempo);
        int waited = 0;
        while (port.sent.size() < 2 && waited < 5000) {
            advance(1);
            ++waited;
        }
        EXPECT_EQ(waited, c.playsAfterMs) << "tempo " << c.tempo;
        EXPECT_EQ(port.sent.back(), 0x4D3C92u) << "velocity of the recording";
        click(0);
    }
}

TEST_F(PanelFixture, EachPlaybackStartsAtTempo100AndTheBarChangesTheNextTick) {
    std::vector<MyRec::MelodyEvent> notes{ev(0xC4, 0, 0)};
    for (uint32_t t = 1; t <= 20; ++t) notes.push_back(ev(0x94, 40 + t, t));
    store(2, 0, notes);
    powerOn();
    panel->scrTempo2->setValue(30);
    EXPECT_EQ(panel->tmrPlay2->interval(), 30) << "the bar sets the clock even while the track is idle";
    click(2);
    EXPECT_EQ(panel->scrTempo2->value(), 100);
    EXPECT_EQ(panel->tmrPlay2->interval(), 100);
    std::vector<int> at;  // ms after the start at which each note went out
    size_t seen = port.sent.size();
    for (int ms = 1; ms <= 400; ++ms) {
        advance(1);
        if (ms == 110) panel->scrTempo2->setValue(20);
        if (ms == 170) panel->scrTempo2->setValue(200);
        if (port.sent.size() > seen) {
            at.push_back(ms);
            seen = port.sent.size();
        }
    }
    EXPECT_EQ(at, (std::vector<int>{100, 120, 140, 160, 360}));
}

TEST_F(PanelFixture, TypedTextInASelectorIsUndone) {
    powerOn();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QComboBox* box : {panel->cbRec1, panel->cbRec2}) {
        box->setCurrentIndex(2);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("x9"));
        EXPECT_EQ(box->currentText(), QStringLiteral("Mel 3"));
        EXPECT_EQ(box->currentIndex(), 2);
        EXPECT_EQ(box->count(), 5);
        EXPECT_TRUE(command2->hasFocus()) << "the keys go on to the piano";
    }
    // The recording lands in the slot the selector still shows.
    click(1);
    panel->cbRec1->setFocus();
    QTest::keyClicks(panel->cbRec1, QStringLiteral("Mel 7"));
    QTest::keyClick(panel->cbRec1, Qt::Key_Return);
    click(1);
    EXPECT_TRUE(QFile::exists(folders.file(QStringLiteral("AutoRec2"))));
    EXPECT_EQ(QDir(folders.programFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(PanelFixture, ARecordingThatReachesItsLastTickStopsAndIsStored) {
    powerOn();
    click(3);
    midi.sendChannelMessage(144, 0, 60, 100);
    panel->engine().recordTick = MyRec::kMaxTick - 1;  // 54 min 36.6 s into the recording
    midi.sendChannelMessage(144, 0, 62, 100);
    advance(100);
    EXPECT_FALSE(state.track2Recording);
    expectControlsFollowTheFlags(*panel, state, "after the last tick");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Maximum Length")));
    const auto onDisk = MyRec::readMelodyFile(folders.file(QStringLiteral("AutoRec20")));
    ASSERT_TRUE(onDisk.has_value());
    ASSERT_EQ(onDisk->eventCount(), 3);
    EXPECT_EQ(MathHelper::highWord(onDisk->events[2]), 32766);
    click(2);
    EXPECT_TRUE(state.track2Playing);
}

TEST_F(PanelFixture, AMelodyThatCannotBeSavedIsToldAndStillPlays) {
    ASSERT_TRUE(QDir(folders.programFolder()).mkdir(QStringLiteral("AutoRec0")));
    powerOn();
    click(1);
    advance(200);
    midi.sendChannelMessage(144, 0, 60, 100);
    click(1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Melody Cannot Be Saved")));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
    click(0);
    EXPECT_TRUE(state.track1Playing);
}

// The port stops taking messages (the synthesizer went away): the player
// stops as by its button and the send error is shown once, not every tick.
TEST_F(PanelFixture, APortThatRefusesStopsThePlayerAndTellsOnce) {
    struct Case {
        const char* what;
        int ticksBeforeFailure;  // -1: the port refuses before play is pressed
    };
    const Case cases[] = {{"refused from the start", -1}, {"refused during playback", 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newPanel();
        dialogs.shown.clear();
        powerOn();
        store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1), ev(0x82, 60, 2), ev(0x92, 62, 2)});
        if (c.ticksBeforeFailure < 0) port.isOpen = false;
        click(0);
        if (c.ticksBeforeFailure >= 0) {
            ASSERT_TRUE(state.track1Playing);
            advance(c.ticksBeforeFailure);
            EXPECT_FALSE(port.sent.empty());
            port.isOpen = false;
        }
        advance(2000);
        EXPECT_FALSE(state.track1Playing);
        EXPECT_FALSE(panel->chkAuto[0]->isChecked());
        EXPECT_TRUE(panel->cbRec1->isEnabled());
        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Midi Note Send Error, Please Check Power!!"));
        port.isOpen = true;  // the port is back: play works again
        click(0);
        EXPECT_TRUE(state.track1Playing);
        click(0);
        expectControlsFollowTheFlags(*panel, state, c.what);
    }
}

// A recording that holds the most events a melody can stops with the next
// clock tick and is stored whole, like one that reached its last tick.
TEST_F(PanelFixture, ARecordingThatHoldsTheMostEventsStopsAndIsStored) {
    powerOn();
    click(1);
    for (int i = 0; i < MyRec::kMaxEvents + 10; ++i) midi.sendChannelMessage(144, 0, 60, 100);
    advance(100);
    EXPECT_FALSE(state.track1Recording);
    expectControlsFollowTheFlags(*panel, state, "after the last event");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("Maximum Number Of Events")));
    const auto onDisk = MyRec::readMelodyFile(folders.file(QStringLiteral("AutoRec0")));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->eventCount(), MyRec::kMaxEvents);
    // The slot holds the same melody, moved out of the record buffer with no
    // more than one growth step of room to spare.
    const MyRec::Melody& slot = panel->engine().track1Melodies[0];
    EXPECT_TRUE(slot == *onDisk);
    EXPECT_LE(slot.events.capacity() - slot.events.size(), 1000u);
    EXPECT_TRUE(panel->engine().recordBuffer.empty());
}

// A full disk: the melody file that was there stays byte for byte, nothing
// is left beside it, and the user is told.
TEST_F(PanelFixture, AFullDiskKeepsTheOldMelodyFileAndTellsTheUser) {
    FullFilesystem disk(folders.tempFolder() + QStringLiteral("/full"));
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    newPanel(disk.folder());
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
    click(1);
    advance(300);
    midi.sendChannelMessage(144, 0, 64, 100);
    testing::internal::CaptureStderr();
    click(1);
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Melody Cannot Be Saved To ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("ERROR"));
    EXPECT_NE(err.find("AutoRec0"), std::string::npos) << err;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("AutoRec0")});
    // The new melody is in its slot for this run all the same.
    click(0);
    EXPECT_TRUE(state.track1Playing);
}

TEST_F(PanelFixture, MelodiesAreThereAgainAfterARestartButARecordingRunningAtExitIsLost) {
    powerOn();
    panel->cbRec2->setCurrentIndex(3);
    click(3);
    advance(200);
    midi.sendChannelMessage(144, 0, 65, 100);
    click(3);
    panel->cbRec1->setCurrentIndex(1);
    click(1);  // still running when the program ends
    advance(200);
    midi.sendChannelMessage(144, 0, 67, 100);
    panel.reset();
    midi.sendChannelMessage(144, 0, 69, 100);  // the tap outlives the frame harmlessly
    EXPECT_EQ(QDir(folders.programFolder()).entryList(QDir::Files), QStringList{QStringLiteral("AutoRec23")});

    state = AppState{};
    newPanel();
    panel->loadStoredMelodies();
    panel->resetMelodySelectors();
    EXPECT_EQ(panel->cbRec2->currentIndex(), 0);
    powerOn();
    click(2);
    EXPECT_FALSE(state.track2Playing) << "Mel 1 of track 2 is empty";
    panel->cbRec2->setCurrentIndex(3);
    click(2);
    EXPECT_TRUE(state.track2Playing);
    advance(200);
    EXPECT_TRUE(contains(port.sent, 0x404194u));
    EXPECT_FALSE(panel->engine().track1Melodies[1].hasRecording());
}

}  // namespace

namespace {

// The shortcut keys call the handler without a click; the buttons follow.
TEST_F(PanelFixture, HandlerCallsWithoutAClickKeepTheButtonsInStep) {
    store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});
    powerOn();
    panel->chkAuto_Click(1);
    EXPECT_EQ(flagsOf(state), (std::set<std::string>{"R1"}));
    panel->chkAuto_Click(0);  // its button is disabled while track 1 records
    EXPECT_EQ(flagsOf(state), (std::set<std::string>{"R1"}));
    expectControlsFollowTheFlags(*panel, state, "recording started from the handler");
    // A child window disables the main window for a while; the clocks and
    // the handler go on.
    window.setEnabled(false);
    advance(300);
    panel->chkAuto_Click(1);
    window.setEnabled(true);
    EXPECT_TRUE(flagsOf(state).empty());
    EXPECT_TRUE(QFile::exists(folders.file(QStringLiteral("AutoRec0"))));
    panel->chkAuto_Click(0);
    EXPECT_EQ(flagsOf(state), (std::set<std::string>{"P1"}));
    expectControlsFollowTheFlags(*panel, state, "playing started from the handler");
}

}  // namespace
