// SPDX-License-Identifier: GPL-3.0-or-later
// The track controls on a real frame: what the buttons, selectors and bars
// show of the tracks, and what a click, a typed text or a bar does to them.
#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <set>
#include <string>

#include "panelfixture.h"
#include <QGroupBox>

#include "core/trackmachine.h"

namespace {

std::set<std::string> flagsOf(const TrackMachine& t) {
    std::set<std::string> f;
    if (t.isRecording(1)) f.insert("R1");
    if (t.isRecording(2)) f.insert("R2");
    if (t.isPlaying(1)) f.insert("P1");
    if (t.isPlaying(2)) f.insert("P2");
    return f;
}

// The enabling rule while the power is on, and every button mirrors its flag.
void expectControlsFollowTheFlags(const AutoPlayer& p, const TrackMachine& t, const std::string& where) {
    SCOPED_TRACE(where);
    struct {
        bool track1Recording, track2Recording, track1Playing, track2Playing;
    } const s{t.isRecording(1), t.isRecording(2), t.isPlaying(1), t.isPlaying(2)};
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
    EXPECT_TRUE(flagsOf(*tracks).empty());
    EXPECT_TRUE(port.sent.empty() && port.refused.empty());
    tracks->setEnabled(true);
    for (QPushButton* b : panel->chkAuto) EXPECT_TRUE(b->isEnabled());
}

// Clicks through every state the two tracks can be in; after each one the
// buttons, the selectors and the clocks show the tracks as they are.
TEST_F(PanelFixture, EveryClickShowsTheTracksOnTheButtons) {
    struct Step {
        int click;
        std::set<std::string> flags;  // after the click
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"track 2 records while track 1 plays", {{0, {"P1"}}, {3, {"P1", "R2"}}, {0, {"R2"}}, {3, {}}}},
        {"track 1 records while track 2 plays, then both play",
         {{1, {"R1"}}, {2, {"R1", "P2"}}, {1, {"P2"}}, {0, {"P1", "P2"}}, {2, {"P1"}}, {0, {}}}},
        {"disabled buttons do nothing",
         {{1, {"R1"}}, {0, {"R1"}}, {3, {"R1"}}, {1, {}}, {0, {"P1"}}, {1, {"P1"}}, {0, {}}}},
    };
    for (const Case& c : cases) {
        newPanel();
        store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});
        store(2, 0, {ev(0xC4, 0, 0), ev(0x94, 64, 1)});
        powerOn();
        expectControlsFollowTheFlags(*panel, *tracks, std::string(c.what) + ", at the start");
        int n = 0;
        for (const Step& s : c.steps) {
            click(s.click);
            advance(150);
            const std::string where = std::string(c.what) + ", after step " + std::to_string(++n);
            EXPECT_EQ(flagsOf(*tracks), s.flags) << where;
            expectControlsFollowTheFlags(*panel, *tracks, where);
        }
        tracks->setEnabled(false);
    }
}

TEST_F(PanelFixture, PlayOnAnEmptySlotPopsBackUp) {
    store(1, 1, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});  // a melody in another slot
    powerOn();
    click(0);
    EXPECT_FALSE(panel->chkAuto[0]->isChecked());
    EXPECT_TRUE(flagsOf(*tracks).empty());
    expectControlsFollowTheFlags(*panel, *tracks, "after play on an empty slot");
    advance(500);
    EXPECT_TRUE(port.sent.empty());
    panel->cbRec1->setCurrentIndex(1);
    click(0);
    EXPECT_TRUE(tracks->isPlaying(1));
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
    // Beside it only what the slot held before, kept for undo.
    EXPECT_EQ(QDir(folders.programFolder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("AutoRec2"), QStringLiteral("AutoRec2.prev")}));
}

}  // namespace

namespace {

// The shortcut keys call the handler without a click; the buttons follow.
TEST_F(PanelFixture, HandlerCallsWithoutAClickKeepTheButtonsInStep) {
    store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});
    powerOn();
    panel->chkAuto_Click(1);
    EXPECT_EQ(flagsOf(*tracks), (std::set<std::string>{"R1"}));
    panel->chkAuto_Click(0);  // its button is disabled while track 1 records
    EXPECT_EQ(flagsOf(*tracks), (std::set<std::string>{"R1"}));
    expectControlsFollowTheFlags(*panel, *tracks, "recording started from the handler");
    // A child window disables the main window for a while; the clocks and
    // the handler go on.
    window.setEnabled(false);
    advance(300);
    panel->chkAuto_Click(1);
    window.setEnabled(true);
    EXPECT_TRUE(flagsOf(*tracks).empty());
    EXPECT_TRUE(QFile::exists(folders.file(QStringLiteral("AutoRec0"))));
    panel->chkAuto_Click(0);
    EXPECT_EQ(flagsOf(*tracks), (std::set<std::string>{"P1"}));
    expectControlsFollowTheFlags(*panel, *tracks, "playing started from the handler");
}

// The selectors follow the slots the tracks keep: a selector that cannot be
// used keeps showing the slot that plays, and the start-up shows "Mel 1".
TEST_F(PanelFixture, TheSelectorsShowTheTracksSlots) {
    store(1, 2, {ev(0xC2, 0, 0), ev(0x92, 60, 1)});
    powerOn();
    panel->cbRec1->setCurrentIndex(2);  // as F2 steps it
    EXPECT_EQ(tracks->selectedSlot(1), 2);
    click(0);
    ASSERT_TRUE(tracks->isPlaying(1)) << "Mel 3 holds the melody";
    EXPECT_FALSE(panel->cbRec1->isEnabled());
    panel->cbRec1->setCurrentIndex(4);
    EXPECT_EQ(panel->cbRec1->currentText(), QStringLiteral("Mel 3"));
    EXPECT_EQ(tracks->selectedSlot(1), 2);
    click(0);
    EXPECT_TRUE(panel->cbRec1->isEnabled());
    panel->cbRec2->setCurrentIndex(3);
    panel->resetMelodySelectors();
    for (int track = 1; track <= 2; ++track) {
        EXPECT_EQ((track == 1 ? panel->cbRec1 : panel->cbRec2)->currentText(), QStringLiteral("Mel 1"));
        EXPECT_EQ(tracks->selectedSlot(track), 0);
    }
}

// A track that stops by itself (the recording is full, the port refuses)
// pops its button up and frees the other controls, without a click.
TEST_F(PanelFixture, ATrackThatStopsByItselfPopsItsButtonUp) {
    struct Case {
        const char* what;
        int button;
    };
    const Case cases[] = {{"recording at its last tick", 3}, {"port refuses the player", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newPanel();
        dialogs.shown.clear();
        store(1, 0, {ev(0xC2, 0, 0), ev(0x92, 60, 1), ev(0x82, 60, 2)});
        powerOn();
        click(c.button);
        ASSERT_TRUE(panel->chkAuto[c.button]->isChecked());
        if (c.button == 3)
            tracks->engine().recordTick = MyRec::kMaxTick - 1;
        else
            port.isOpen = false;
        advance(300);
        EXPECT_FALSE(panel->chkAuto[c.button]->isChecked());
        EXPECT_TRUE(flagsOf(*tracks).empty());
        expectControlsFollowTheFlags(*panel, *tracks, c.what);
        EXPECT_EQ(dialogs.shown.size(), 1u);
        tracks->setEnabled(false);
    }
}

// Controls over tracks owned elsewhere: what the tracks do shows on the
// buttons, and a click reaches the tracks.
TEST_F(PanelFixture, APanelOverTracksOwnedElsewhere) {
    TrackMachine tracks(state, midi, dialogs, folders.programFolder());
    tracks.setClock(clock);
    auto* frame = new QGroupBox(QStringLiteral("Auto Player && Recorder"), &window);
    AutoPlayer second(frame, tracks);
    EXPECT_EQ(second.tmrRec, &tracks.recordTimer());
    for (QPushButton* b : second.chkAuto) EXPECT_FALSE(b->isEnabled());
    tracks.setEnabled(true);
    for (QPushButton* b : second.chkAuto) EXPECT_TRUE(b->isEnabled());
    ASSERT_TRUE(tracks.selectSlot(1, 3));
    EXPECT_EQ(second.cbRec1->currentText(), QStringLiteral("Mel 4"));
    tracks.toggleRecord(1);
    EXPECT_TRUE(second.chkAuto[1]->isChecked());
    EXPECT_FALSE(second.chkAuto[0]->isEnabled());
    EXPECT_FALSE(second.chkAuto[3]->isEnabled());
    QTest::mouseClick(second.chkAuto[1], Qt::LeftButton);
    EXPECT_FALSE(tracks.isRecording(1));
    EXPECT_FALSE(second.chkAuto[1]->isChecked());
    EXPECT_TRUE(QFile::exists(folders.file(QStringLiteral("AutoRec3"))));
    tracks.setEnabled(false);
}

}  // namespace
