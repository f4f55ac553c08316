// SPDX-License-Identifier: GPL-3.0-or-later
// "Melody View" beside the real main window: the notes of known melodies
// found at the pixels their pitch and time give, the playhead on the
// player's tick, a take growing while it records, the view following the
// selectors, the tempo bars and imports, the tooltip over a note, zoom,
// scroll and Home.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>
#include <functional>

#include "app/windows/autoplayer.h"
#include "app/windows/melodyview.h"
#include "recorder/manualclock.h"
#include "recorder/melodyfile.h"
#include "support/exchangefiles.h"
#include "support/mainwindowfixture.h"
#include "support/melodies.h"

namespace {

using testmelody::ev;
using testmelody::melodyOf;

constexpr int kC4 = 60;
constexpr int kE4 = 64;
constexpr int kA4 = 69;
constexpr int kSnare = 38;  // "Acoustic Snare"

// Track 1: C4 from tick 10 to 20, a snare at 25, E4 from 30 to 40.
MyRec::Melody trackOneSong() {
    return melodyOf({ev(0xC2, 0, 0), ev(0x92, kC4, 10), ev(0x82, kC4, 20), ev(0x99, kSnare, 25),
                     ev(0x92, kE4, 30), ev(0x82, kE4, 40)},
                    100, 90);
}

class MelodyViewTest : public MainWindowFixture {
  protected:
    void writeSlot(int track, int slot, const MyRec::Melody& m) {
        ASSERT_TRUE(MyRec::writeMelodyFile(MyRec::melodyFilePath(folders.melodyFolder(), track, slot), m));
    }

    // Started with the test's clock on the recorder's timers.
    void startWithClock() {
        start();
        window->session().tracks().setClock(clock);
    }

    static std::vector<MelodyView*> openViews() {
        std::vector<MelodyView*> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* v = qobject_cast<MelodyView*>(w); v && v->isVisible()) out.push_back(v);
        }
        return out;
    }

    // Opened from the pop-up menu, as the user does.
    MelodyView* openView() {
        window->mnuMelodyView->trigger();
        const auto views = openViews();
        if (views.size() != 1) return nullptr;
        MelodyView* v = views.front();
        if (!QTest::qWaitForWindowExposed(v)) return nullptr;
        return v;
    }

    QImage picture() const { return view->lanes->grab().toImage(); }
    static QColor colorAt(const QImage& img, double x, int y) {
        const qreal dpr = img.devicePixelRatio();
        if (!img.valid(static_cast<int>(std::lround(x * dpr)), static_cast<int>(std::lround(y * dpr))))
            return {};
        return img.pixelColor(static_cast<int>(std::lround(x * dpr)), static_cast<int>(std::lround(y * dpr)));
    }
    // The pixel in the middle of a note's row, `ms` into the melody.
    QColor at(int track, int note, bool drum, double ms) const {
        const int y = view->lanes->rowCenterY(track, note, drum);
        if (y < 0) return {};  // no row for that note
        return colorAt(picture(), view->lanes->xOfMs(ms), y);
    }

    // Waits, with a generous limit, until the view shows what `shows` looks for.
    bool waitFor(const std::function<bool()>& shows) {
        for (int i = 0; i < 500; ++i) {
            if (shows()) return true;
            QTest::qWait(10);
        }
        return shows();
    }

    // The columns of the track's plot in which the playhead's colour shows.
    std::vector<int> playheadColumns(int track) const {
        const QImage img = picture();
        const QRect plot = view->lanes->plotRect(track);
        const int y = plot.top() + plot.height() / 3;
        std::vector<int> xs;
        for (int x = plot.left(); x <= plot.right(); ++x) {
            if (colorAt(img, x, y) == MelodyLanes::playheadColor()) xs.push_back(x);
        }
        return xs;
    }
    bool playheadAt(int track, double ms) const {
        const auto xs = playheadColumns(track);
        const int x = static_cast<int>(std::lround(view->lanes->xOfMs(ms)));
        return !xs.empty() && xs.front() == x;
    }

    // Moves the test's clock a millisecond at a time, the clocks catching up.
    void advance(int ms) {
        TrackMachine& tracks = window->session().tracks();
        for (int i = 0; i < ms; ++i) {
            clock.advance(std::chrono::milliseconds(1));
            tracks.recordTimer().poll();
            tracks.playTimer(1).poll();
            tracks.playTimer(2).poll();
        }
    }

    void TearDown() override {
        view = nullptr;
        MainWindowFixture::TearDown();
    }

    ManualClock clock;
    MelodyView* view = nullptr;
};

// Each note's bar lies on its pitch's row from its start to its end at the
// track's tempo, each strike on its sound's row; higher notes above lower
// ones, the drums below the piano, nothing between the notes.
TEST_F(MelodyViewTest, NotesLieWhereTheirPitchAndTimeSay) {
    writeSlot(1, 0, trackOneSong());
    writeSlot(2, 0, melodyOf({ev(0xC4, 0, 0), ev(0x94, kA4, 5), ev(0x84, kA4, 15)}));
    start();
    view = openView();
    ASSERT_NE(view, nullptr);
    MelodyLanes& lanes = *view->lanes;
    const struct {
        int track;
        int note;
        bool drum;
        int startTick;
        int endTick;
        QColor color;
    } notes[] = {
        {1, kC4, false, 10, 20, MelodyLanes::noteColor(1)},
        {1, kE4, false, 30, 40, MelodyLanes::noteColor(1)},
        {1, kSnare, true, 25, 25, MelodyLanes::drumColor()},
        {2, kA4, false, 5, 15, MelodyLanes::noteColor(2)},
    };
    const QImage img = picture();
    for (const auto& n : notes) {
        SCOPED_TRACE(testing::Message() << "track " << n.track << ", note " << n.note);
        const int y = lanes.rowCenterY(n.track, n.note, n.drum);
        ASSERT_GE(y, lanes.plotRect(n.track).top());
        ASSERT_LE(y, lanes.plotRect(n.track).bottom());
        const double start = n.startTick * 100.0;
        const double end = n.endTick * 100.0;
        EXPECT_EQ(colorAt(img, lanes.xOfMs((start + end) / 2), y), n.color);
        // The bar begins and ends where its ticks say, within a pixel.
        EXPECT_EQ(colorAt(img, lanes.xOfMs(start) + 1, y), n.color);
        EXPECT_NE(colorAt(img, lanes.xOfMs(start) - 4, y), n.color);
        EXPECT_NE(colorAt(img, lanes.xOfMs(end) + 4, y), n.color);
        if (!n.drum) {
            EXPECT_EQ(colorAt(img, lanes.xOfMs(end) - 2, y), n.color);
        }
    }
    EXPECT_LT(lanes.rowCenterY(1, kE4, false), lanes.rowCenterY(1, kC4, false));
    EXPECT_LT(lanes.rowCenterY(1, kC4, false), lanes.rowCenterY(1, kSnare, true));
    EXPECT_LT(lanes.plotRect(1).bottom(), lanes.plotRect(2).top()) << "track 1's lane above track 2's";
    EXPECT_EQ(lanes.headerText(1), QStringLiteral("Track 1   Mel 1   Length 4.0 s   Tempo 100 ms"));
    EXPECT_EQ(lanes.headerText(2), QStringLiteral("Track 2   Mel 1   Length 1.5 s   Tempo 100 ms"));
    // C4's row stays empty where E4 sounds.
    EXPECT_NE(colorAt(img, lanes.xOfMs(3500), lanes.rowCenterY(1, kC4, false)), MelodyLanes::noteColor(1));
    // Both melodies whole in the view, which opens fitted to the longer one.
    EXPECT_LE(lanes.xOfMs(4000), lanes.plotRect(1).right());
    EXPECT_GE(lanes.xOfMs(4000), lanes.plotRect(1).right() * 0.85);
}

// While the track plays, the playhead stands on the player's tick at the
// track's tempo, moves with it and goes when the track stops.
TEST_F(MelodyViewTest, ThePlayheadStandsOnThePlayersTick) {
    writeSlot(1, 0, trackOneSong());
    startWithClock();
    powerOn();
    view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(playheadColumns(1).empty());
    QTest::mouseClick(window->autoPlayer->chkAuto[0], Qt::LeftButton);
    ASSERT_TRUE(window->session().tracks().isPlaying(1));
    TrackMachine& tracks = window->session().tracks();
    struct Step {
        int advanceMs;
        int tempo;
    } steps[] = {{1200, 100}, {800, 100}, {0, 50}, {500, 50}};
    for (const Step& s : steps) {
        if (window->autoPlayer->scrTempo1->value() != s.tempo)
            window->autoPlayer->scrTempo1->setValue(s.tempo);
        advance(s.advanceMs);
        const int tick = tracks.engine().playTick[0];
        SCOPED_TRACE(testing::Message() << "tick " << tick << " at " << s.tempo << " ms");
        EXPECT_TRUE(waitFor([&] { return playheadAt(1, tick * double(s.tempo)); }))
            << "playhead at x " << (playheadColumns(1).empty() ? -1 : playheadColumns(1).front())
            << ", expected " << view->lanes->xOfMs(tick * double(s.tempo));
        EXPECT_TRUE(playheadColumns(2).empty()) << "track 2 does not play";
    }
    EXPECT_EQ(tracks.engine().playTick[0], 30);
    // Zoomed in around the lane's start, with the player's clock standing
    // still, the playhead moves right with its tick.
    const QPointF pointer(view->lanes->plotRect(1).left() + 1, view->lanes->plotRect(1).center().y());
    QWheelEvent zoom(pointer, view->lanes->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->lanes, &zoom);
    EXPECT_FALSE(view->lanes->isFitted());
    EXPECT_TRUE(playheadAt(1, 30 * 50.0))
        << "playhead at x " << (playheadColumns(1).empty() ? -1 : playheadColumns(1).front()) << ", expected "
        << view->lanes->xOfMs(30 * 50.0);
    QTest::mouseClick(window->autoPlayer->chkAuto[0], Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return playheadColumns(1).empty(); }))
        << "the playhead goes when the track stops";
}

// Keys played while track 1 records appear in its lane as they are played,
// and the lane ends where the recording clock stands; the take stays when
// the recording stops.
TEST_F(MelodyViewTest, TheLaneGrowsWhileTheTrackRecords) {
    startWithClock();
    powerOn();
    // Without the reverb a released key sends its note-off, which ends the bar.
    window->chkReverb->setChecked(false);
    view = openView();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(window->autoPlayer->chkAuto[1], Qt::LeftButton);
    ASSERT_TRUE(window->session().tracks().isRecording(1));
    takeSent();
    auto playKey = [&](Qt::Key key, int holdMs) {
        QTest::keyPress(window.get(), key);
        advance(holdMs);
        QTest::keyRelease(window.get(), key);
        for (MidiShortMessage m : takeSent()) {
            if ((m & 0xF0) == 0x90) return static_cast<int>((m >> 8) & 0x7F);
        }
        return -1;
    };
    advance(1000);
    const int first = playKey(Qt::Key_Q, 500);  // ticks 10 to 15
    ASSERT_GE(first, 0);
    advance(500);
    EXPECT_TRUE(waitFor([&] { return at(1, first, false, 1250) == MelodyLanes::noteColor(1); }));
    EXPECT_TRUE(waitFor([&] {
        return view->lanes->headerText(1) == "Track 1   Mel 1   Recording   2.0 s   Tempo 100 ms";
    })) << view->lanes->headerText(1).toStdString();
    const int second = playKey(Qt::Key_W, 300);  // ticks 20 to 23
    ASSERT_GE(second, 0);
    ASSERT_NE(second, first);
    advance(700);
    EXPECT_TRUE(waitFor([&] { return at(1, second, false, 2150) == MelodyLanes::noteColor(1); }))
        << "the second key shows as soon as it is played";
    EXPECT_EQ(at(1, first, false, 1250), MelodyLanes::noteColor(1));
    EXPECT_TRUE(waitFor([&] {
        return view->lanes->headerText(1).contains(QStringLiteral("Recording   3.0 s"));
    })) << view->lanes->headerText(1).toStdString();

    QTest::mouseClick(window->autoPlayer->chkAuto[1], Qt::LeftButton);
    ASSERT_FALSE(window->session().tracks().isRecording(1));
    // The melody loops after its last event, W's release.
    EXPECT_EQ(view->lanes->headerText(1), QStringLiteral("Track 1   Mel 1   Length 2.3 s   Tempo 100 ms"));
    EXPECT_EQ(at(1, first, false, 1250), MelodyLanes::noteColor(1)) << "the stored take shows";
    EXPECT_EQ(at(1, second, false, 2150), MelodyLanes::noteColor(1));
}

// A new slot chosen in the selector, a new tempo on the tempo bar and a MIDI
// file imported into the slot shown are drawn at once.
TEST_F(MelodyViewTest, FollowsTheSelectorTheTempoBarAndAnImport) {
    writeSlot(1, 0, melodyOf({ev(0xC2, 0, 0), ev(0x92, kC4, 10), ev(0x82, kC4, 20)}));
    writeSlot(1, 1, melodyOf({ev(0xC2, 0, 0), ev(0x92, kA4, 40), ev(0x82, kA4, 50)}));
    start();
    view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(at(1, kC4, false, 1500), MelodyLanes::noteColor(1));
    EXPECT_EQ(view->lanes->headerText(1), QStringLiteral("Track 1   Mel 1   Length 2.0 s   Tempo 100 ms"));

    window->autoPlayer->cbRec1->setCurrentIndex(1);
    EXPECT_EQ(at(1, kA4, false, 4500), MelodyLanes::noteColor(1));
    EXPECT_NE(at(1, kA4, false, 1500), MelodyLanes::noteColor(1));
    EXPECT_EQ(view->lanes->headerText(1), QStringLiteral("Track 1   Mel 2   Length 5.0 s   Tempo 100 ms"));

    window->autoPlayer->scrTempo1->setValue(50);
    EXPECT_EQ(at(1, kA4, false, 45 * 50), MelodyLanes::noteColor(1));
    EXPECT_NE(at(1, kA4, false, 35 * 50), MelodyLanes::noteColor(1));
    EXPECT_EQ(view->lanes->headerText(1), QStringLiteral("Track 1   Mel 2   Length 2.5 s   Tempo 50 ms"));

    // A MIDI file opened with the program goes into the first empty slot of
    // track 1, Mel 3 here, which the selector shows.
    window->autoPlayer->cbRec1->setCurrentIndex(2);
    EXPECT_EQ(view->lanes->headerText(1), QStringLiteral("Track 1   Mel 3   (empty)   Tempo 50 ms"));
    const QString song = folders.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(testfiles::writeBytes(song, testfiles::handMadeSmf()));
    window->openFile(song);
    ASSERT_TRUE(waitFor([&] { return view->lanes->headerText(1).contains(QStringLiteral("Length")); }))
        << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    // E4 from 200 to 500 ms and a bass drum at 200 ms, at tempo 50 now.
    EXPECT_EQ(at(1, kE4, false, 3.5 * 50), MelodyLanes::noteColor(1));
    EXPECT_EQ(at(1, 36, true, 2 * 50), MelodyLanes::drumColor());
}

// Hovering a note tells its name, velocity and time; a drum strike its
// sound; the space between notes tells nothing.
TEST_F(MelodyViewTest, HoveringANoteTellsItsNameVelocityAndTime) {
    writeSlot(1, 0, trackOneSong());
    start();
    view = openView();
    ASSERT_NE(view, nullptr);
    MelodyLanes& lanes = *view->lanes;
    const struct {
        int note;
        bool drum;
        double ms;
        const char* text;
    } cases[] = {
        {kC4, false, 1500, "C4, velocity 100, 1.00 s to 2.00 s"},
        {kE4, false, 3100, "E4, velocity 100, 3.00 s to 4.00 s"},
        {kSnare, true, 2500, "Acoustic Snare, velocity 90, at 2.50 s"},
        {kC4, false, 2700, ""},  // after the others: the tooltip shown last goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QPoint pos(static_cast<int>(std::lround(lanes.xOfMs(c.ms))),
                         lanes.rowCenterY(1, c.note, c.drum));
        QHelpEvent help(QEvent::ToolTip, pos, lanes.mapToGlobal(pos));
        QApplication::sendEvent(&lanes, &help);
        if (*c.text) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), QString::fromLatin1(c.text));
        } else {
            EXPECT_TRUE(waitFor([] { return !QToolTip::isVisible(); })) << QToolTip::text().toStdString();
        }
    }
}

// Played with the reverb, released keys send no note-off: a note then lasts
// until the same key is struck again, two seconds at most at tempo 100, and
// never past the melody's end.
TEST_F(MelodyViewTest, NotesWithoutTheirNoteOffEndAtTheNextStrikeOrSoon) {
    writeSlot(1, 0,
              melodyOf({ev(0xC2, 0, 0), ev(0x92, kC4, 10), ev(0x92, kC4, 15), ev(0x92, kE4, 20),
                        ev(0x92, kA4, 50), ev(0x82, kA4, 60)},
                       80));
    start();
    view = openView();
    ASSERT_NE(view, nullptr);
    MelodyLanes& lanes = *view->lanes;
    const struct {
        int note;
        double ms;
        const char* text;
    } cases[] = {
        {kC4, 1200, "C4, velocity 80, 1.00 s to 1.50 s"},
        {kC4, 2500, "C4, velocity 80, 1.50 s to 3.50 s"},
        {kE4, 3000, "E4, velocity 80, 2.00 s to 4.00 s"},
        {kA4, 5500, "A4, velocity 80, 5.00 s to 6.00 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(at(1, c.note, false, c.ms), MelodyLanes::noteColor(1));
        const QPoint pos(static_cast<int>(std::lround(lanes.xOfMs(c.ms))),
                         lanes.rowCenterY(1, c.note, false));
        QHelpEvent help(QEvent::ToolTip, pos, lanes.mapToGlobal(pos));
        QApplication::sendEvent(&lanes, &help);
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(c.text));
    }
    EXPECT_NE(at(1, kC4, false, 3700), MelodyLanes::noteColor(1));
    EXPECT_NE(at(1, kE4, false, 4200), MelodyLanes::noteColor(1));
}

// Ctrl+wheel zooms in around the pointer, the wheel scrolls on, and Home
// brings the whole melody back into the view.
TEST_F(MelodyViewTest, ZoomScrollAndHomeFits) {
    writeSlot(1, 0, trackOneSong());
    start();
    view = openView();
    ASSERT_NE(view, nullptr);
    MelodyLanes& lanes = *view->lanes;
    const QRect plot = lanes.plotRect(1);
    auto wheel = [&](int notches, Qt::KeyboardModifiers mods) {
        const QPointF pos(lanes.xOfMs(1500), plot.center().y());
        QWheelEvent e(pos, lanes.mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&lanes, &e);
    };
    const double fittedScale = lanes.msPerPixel();
    const double pointer = lanes.xOfMs(1500);
    wheel(3, Qt::ControlModifier);
    EXPECT_LT(lanes.msPerPixel(), fittedScale / 1.9) << "zoomed in";
    EXPECT_NEAR(lanes.xOfMs(1500), pointer, 1.0) << "around the pointer";
    EXPECT_GT(lanes.xOfMs(4000), plot.right()) << "the end of the melody is out of view";
    EXPECT_EQ(at(1, kC4, false, 1500), MelodyLanes::noteColor(1));

    const double before = lanes.firstMs();
    wheel(-2, Qt::NoModifier);
    EXPECT_GT(lanes.firstMs(), before) << "the wheel scrolls on in time";
    EXPECT_EQ(view->scrollBar->value(), static_cast<int>(std::lround(lanes.firstMs())));

    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_TRUE(lanes.isFitted());
    EXPECT_EQ(lanes.firstMs(), 0);
    EXPECT_LE(lanes.xOfMs(4000), plot.right());
    EXPECT_GE(lanes.xOfMs(4000), plot.right() * 0.85) << "the melody fills the width";
    EXPECT_EQ(at(1, kC4, false, 1500), MelodyLanes::noteColor(1));
    EXPECT_EQ(at(1, kE4, false, 3900), MelodyLanes::noteColor(1));
}

// The menu's "Melody View…" (right after "Sound Settings…") and a double-click on
// either selector bring up the one view; the main window stays usable, and
// the keys played in the view sound the piano.
TEST_F(MelodyViewTest, OpensOnceFromTheMenuOrASelectorAndLeavesTheWindowPlayable) {
    start();
    const QList<QAction*> items = window->mnuPop->actions();
    const auto sound = items.indexOf(window->mnuSound);
    ASSERT_GE(sound, 0);
    ASSERT_LT(sound + 1, items.size());
    EXPECT_EQ(items[sound + 1]->text(), QStringLiteral("Melody View…"));

    view = openView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Melody View"));
    EXPECT_TRUE(window->isEnabled()) << "not modal";
    window->mnuMelodyView->trigger();
    EXPECT_EQ(openViews().size(), 1u);

    view->close();
    EXPECT_TRUE(waitFor([&] { return openViews().empty(); }));
    for (QComboBox* box : {window->autoPlayer->cbRec2, window->autoPlayer->cbRec1}) {
        QTest::mouseDClick(box->lineEdit(), Qt::LeftButton);
        ASSERT_EQ(openViews().size(), 1u);
    }
    view = openViews().front();

    powerOn();
    takeSent();
    view->activateWindow();
    QTest::keyClick(view, Qt::Key_Q);
    bool played = false;
    for (MidiShortMessage m : takeSent()) played = played || (m & 0xFF) == 0x90;
    EXPECT_TRUE(played) << "a piano key typed in the view sounds";
}

}  // namespace
