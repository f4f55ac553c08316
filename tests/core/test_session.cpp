// SPDX-License-Identifier: GPL-3.0-or-later
// The session's rules without a window: which notes go out for which keys,
// what the shortcut keys do, the power switch while the synthesizer loads, the
// instrument and the drum pads, and what ends up in the settings file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <map>
#include <memory>
#include <thread>

#include "core/session.h"
#include "keyboard/virtualkeys.h"
#include "support/loadingport.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

namespace {

// Packs a note-on short message the way the expected values are built: status 0x90 plus the
// channel in the low byte, the note in the second byte and the velocity in the third. For example,
// noteOn(0, 60, 90) is 0x90 + 0x3C00 + 0x5A0000, which is 0x5A3C90. The channel must stay within
// 0..15 and the note and velocity below 256, or they spill into the neighbouring byte.
MidiShortMessage noteOn(int channel, int note, int velocity) {
    return 0x90u + channel + note * 256u + velocity * 65536u;
}
// Built the same way as noteOn, with status 0x80. Releases from the keyboard expect velocity 0
// here, and the glide's mouse release expects the piano velocity.
MidiShortMessage noteOff(int channel, int note, int velocity) {
    return 0x80u + channel + note * 256u + velocity * 65536u;
}
// Always channel 0, with the program in the second byte. For example, programChange(40) is 0xC0 +
// 40 * 256, which is 0x28C0.
MidiShortMessage programChange(int program) { return 0xC0u + program * 256u; }

// Each test builds its session through start() or makeSession(). Everything runs on the test's
// thread, and queued news is delivered only when the test processes events.
class SessionRules : public ::testing::Test {
protected:
    // The factory runs when the session wants an output port. A port that is still loading (loaded
    // false) holds back until finishLoad() is called. port is a non-owning pointer to the last
    // port made, and it stays null until the session first calls the factory.
    std::unique_ptr<Session> makeSession(bool loading = false) {
        auto s = std::make_unique<Session>(folders.paths(), dialogs, [this, loading](const MidiOutChoice&) {
            auto p = std::make_unique<LoadingPort>();
            p->loaded = !loading;
            port = p.get();
            return p;
        });
        // The settings are read here, so a second session made over the same folders gets back the
        // values the first one wrote.
        s->load();
        return s;
    }
    // Assigning session destroys any earlier session. The shortcut connection has no context
    // object and lives as long as the new session does.
    void start(bool loading = false) {
        session = makeSession(loading);
        // Every shortcut signal the session emits is collected, so a test can check which window
        // requests were made or that none were.
        QObject::connect(session.get(), &Session::shortcut, [this](ShortcutAction a) { actions.push_back(a); });
    }
    // ASSERT_TRUE in a void helper only leaves the helper. The streamed dialog texts explain why
    // power ON failed.
    void powerOn() {
        session->powerClicked();
        ASSERT_TRUE(session->powerOn()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        // Without this clear, every later takeSent() would begin with that program change.
        port->sent.clear();  // the program change that power ON sends
    }
    // The synthesizer's load ends and its news reaches the session.
    void finishLoad(uint32_t result = 0) {
        // Result 0 is a successful load. ALoadThatFailsLeavesThePowerOffAndSaysWhy passes
        // midiresult::kNoDevice for a failed one.
        port->finishLoad(result);
        // The load's news reaches the session as a queued event, so powerOn() and powerPending()
        // change only after this runs.
        QCoreApplication::processEvents();
    }
    // Swapping empties the port's list, so the next call sees only messages sent after this one.
    std::vector<MidiShortMessage> takeSent() {
        std::vector<MidiShortMessage> out;
        out.swap(port->sent);
        return out;
    }
    QString settingsText() const {
        QFile f(folders.file(QStringLiteral("Vemo.cfg")));
        // Read as Latin-1. A file that can't be opened gives an empty string, so contains() checks
        // fail instead of erroring.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Gives the session its paths and the test its file names, such as Vemo.cfg and take.wav.
    TestFolders folders;
    // Records every message box text and answers save dialogs with the path set by answerSave().
    ScriptedDialogs dialogs;
    // Owned by the session, so it is valid only while the session that made it exists.
    LoadingPort* port = nullptr;
    std::unique_ptr<Session> session;
    std::vector<ShortcutAction> actions;
};

// ---- the note rule ----

struct NoteCase {
    // A virtual key code, for example 81 for Q.
    int keyCode;
    int octave;
    int tone;
    // The note expected for this key, octave and tone.
    int note;
};

class NoteRule : public SessionRules, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(NoteRule, AKeySendsItsNoteAndItsReleaseEndsThatNoteWhateverChangedMeanwhile) {
    const NoteCase c = GetParam();
    start();
    // With the reverb box off, a release always sends a note-off. See
    // ReverbLetsTheNoteRingOnlyForAnInstrumentThatHasIt.
    session->setReverbBox(false);
    session->setPianoVelocity(90);
    // Octave and tone are set before power ON, so the key's first press already uses them.
    session->setOctave(c.octave);
    session->setTone(c.tone);
    powerOn();
    session->keyDown(c.keyCode);
    // The note-on carries the piano velocity set above (90).
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(0, c.note, 90)});
    // The octave and the tone move while the key is held: its release still
    // ends the note that sounds.
    session->setOctave(c.octave == 2 ? -2 : 2);
    session->setTone(c.tone == 20 ? 0 : 20);
    session->keyUp(c.keyCode);
    // A keyboard release sends velocity 0.
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOff(0, c.note, 0)});
}

// The cases follow one rule: the note is the key's base note plus 12 times the octave plus the
// tone. For example, Q has base 60, so it gives 84 at octave 2 and 36 at octave -2. V has base 48,
// so 48 - 24 + 5 = 29. "=" has base 78, so 78 + 24 + 20 = 122. S has base 44, so 44 + 12 + 3 = 59.
INSTANTIATE_TEST_SUITE_P(Keys, NoteRule,
                         ::testing::Values(NoteCase{90, 0, 0, 43},        // Z: the lowest white key
                                           NoteCase{86, 0, 0, 48},        // V: C
                                           NoteCase{81, 0, 0, 60},        // Q: middle C
                                           NoteCase{81, 2, 0, 84},        // two octaves up
                                           NoteCase{81, -2, 0, 36},       // two octaves down
                                           NoteCase{86, -2, 5, 29},       // down and a fourth up
                                           NoteCase{187, 2, 20, 122},     // =: the highest key, at the top
                                           NoteCase{83, 1, 3, 59}));      // S: a black key

// The cases show that with the box on, programs 0 and 24 leave the note ringing (no note-off on
// release) while program 16 still gets one. With the box off, every program gets one.
TEST_F(SessionRules, ReverbLetsTheNoteRingOnlyForAnInstrumentThatHasIt) {
    struct Case {
        bool box;
        int program;
        bool rings;
    } const cases[] = {{true, 0, true}, {true, 24, true}, {true, 16, false}, {false, 0, false}};
    start();
    powerOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "box " << c.box << " program " << c.program);
        session->setReverbBox(c.box);
        session->chooseInstrument(c.program);
        session->keyDown(81);
        session->keyUp(81);
        const std::vector<MidiShortMessage> sent = takeSent();
        ASSERT_FALSE(sent.empty());
        // chooseInstrument sends nothing before the note here. The first message is always the
        // note-on at the current piano velocity.
        EXPECT_EQ(sent.front(), noteOn(0, 60, session->state().pianoVelocity));
        // One message means the release sent no note-off.
        EXPECT_EQ(sent.size(), c.rings ? 1u : 2u);
    }
}

TEST_F(SessionRules, AHeldKeysRepeatPlaysNothingAndNothingPlaysWithThePowerOff) {
    start();
    // The power is still OFF here. The press and release must not leave this key counted as held
    // once the power is on.
    session->keyDown(81);
    session->keyUp(81);
    session->setReverbBox(false);
    powerOn();
    session->keyDown(81);
    // Further keyDown calls without a keyUp are the keyboard's auto-repeat, and they send nothing.
    session->keyDown(81);
    session->keyDown(81);
    EXPECT_EQ(takeSent().size(), 1u);
    // Piano key index 10 is the key Q lights.
    EXPECT_TRUE(session->keyLitNow(10));
    session->powerClicked();  // OFF: the held key is forgotten and shows unpressed
    EXPECT_FALSE(session->keyLitNow(10));
    // Back ON. The clear drops the program change this sends.
    session->powerClicked();
    port->sent.clear();
    session->keyDown(81);  // sounds at its next press
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(0, 60, session->state().pianoVelocity)});
}

// A mouse drag from Q (key 10) to W (key 11). Leaving a key ends its note with velocity 0, and
// entering the next key sounds it. The mouse release ends the last note with the piano velocity,
// unlike a keyboard release.
TEST_F(SessionRules, TheGlideSoundsEachKeyItCrossesAndTheReleaseEndsThem) {
    start();
    session->setReverbBox(false);
    powerOn();
    const int v = session->state().pianoVelocity;
    EXPECT_TRUE(session->mouseKeyDown(10));  // Q
    session->glideLeave(10, -1);
    session->glideEnter(11, -1);             // W
    session->mouseKeyUp(11);
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(0, 60, v), noteOff(0, 60, 0), noteOn(0, 62, v),
                                                          noteOff(0, 62, v)}));
    // The mouse release also ends the glide.
    EXPECT_FALSE(session->state().glideActive);
    // kPianoKeyCount is the number of piano keys, so this checks that no key is left lit.
    for (int i = 0; i < kPianoKeyCount; ++i) EXPECT_FALSE(session->keyLitNow(i)) << i;
}

// ---- shortcut keys ----

// What the two tracks do: "R1" track 1 records, "P2" track 2 plays, and each
// track's selected slot.
QString trackState(TrackMachine& t) {
    QStringList on;
    // Only tracks 1 and 2 are checked. A track can show both R and P.
    for (int track = 1; track <= 2; ++track) {
        if (t.isRecording(track)) on << QStringLiteral("R%1").arg(track);
        if (t.isPlaying(track)) on << QStringLiteral("P%1").arg(track);
    }
    // When nothing runs, the joined list is empty and the text starts with a space, as in " slots
    // 1,0". The case table's strings depend on that.
    return on.join(QLatin1Char(' ')) + QStringLiteral(" slots %1,%2").arg(t.selectedSlot(1)).arg(t.selectedSlot(2));
}

// A short melody in slot 1 of a track, so that it can play.
void storeMelody(TrackMachine& t, int track) {
    // Slot 0 of the track, the slot both tracks start with selected.
    MyRec::Melody& m = t.engine().trackMelodies(track)[0];
    m.signature = {'R', 'R', 'R', 'R'};
    m.pianoVel = 100;
    m.drumVel = 90;
    // Events are packed like the short messages above: a note-on and then a note-off for note 60,
    // followed by a 0 entry.
    m.events = {MyRec::MelodyEvent(0x90u + 60u * 256u + 1u * 65536u), MyRec::MelodyEvent(0x80u + 60u * 256u + 9u * 65536u), 0};
}

// The cases show the rules. A slot key works only while its track is idle. A play key does nothing
// while its track records. A record key does nothing while its own track plays or the other track
// records, but it works while the other track plays.
TEST_F(SessionRules, TheTracksShortcutKeysWorkOnlyWhereTheirButtonsWould) {
    enum class Before { Idle, Rec1, Rec2, Play1, Play2 };
    struct Case {
        const char* name;
        Before before;
        int keyCode;
        const char* after;
    };
    // Function keys are counted from F1: f + 1 is F2 and f + 10 is F11.
    const int f = vk::kF1;
    const Case cases[] = {
        {"F2 next slot of track 1", Before::Idle, f + 1, " slots 1,0"},
        {"F2 while track 1 plays", Before::Play1, f + 1, "P1 slots 0,0"},
        {"F3 plays track 1", Before::Idle, f + 2, "P1 slots 0,0"},
        {"F3 stops track 1", Before::Play1, f + 2, " slots 0,0"},
        {"F3 while track 1 records", Before::Rec1, f + 2, "R1 slots 0,0"},
        {"F4 records track 1", Before::Idle, f + 3, "R1 slots 0,0"},
        {"F4 while track 1 plays", Before::Play1, f + 3, "P1 slots 0,0"},
        {"F4 while track 2 records", Before::Rec2, f + 3, "R2 slots 0,0"},
        {"F5 next slot of track 2", Before::Idle, f + 4, " slots 0,1"},
        {"F5 while track 2 plays", Before::Play2, f + 4, "P2 slots 0,0"},
        {"F6 plays track 2", Before::Idle, f + 5, "P2 slots 0,0"},
        {"F6 while track 2 records", Before::Rec2, f + 5, "R2 slots 0,0"},
        {"F7 records track 2", Before::Idle, f + 6, "R2 slots 0,0"},
        {"F7 while track 2 plays", Before::Play2, f + 6, "P2 slots 0,0"},
        {"F7 while track 1 records", Before::Rec1, f + 6, "R1 slots 0,0"},
        {"F4 while track 2 plays: both at once", Before::Play2, f + 3, "R1 P2 slots 0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh session for each case, so no track state carries over.
        start();
        powerOn();
        TrackMachine& t = session->tracks();
        // Both tracks hold a melody, so either one can be set playing.
        storeMelody(t, 1);
        storeMelody(t, 2);
        // The starting state is set through TrackMachine directly, so only the key under test goes
        // through the session.
        switch (c.before) {
            case Before::Idle: break;
            case Before::Rec1: t.toggleRecord(1); break;
            case Before::Rec2: t.toggleRecord(2); break;
            case Before::Play1: t.togglePlay(1); break;
            case Before::Play2: t.togglePlay(2); break;
        }
        session->keyDown(c.keyCode);
        session->keyUp(c.keyCode);
        EXPECT_EQ(trackState(t), QString::fromLatin1(c.after));
        // Track keys act on the tracks themselves and emit no shortcut signal.
        EXPECT_TRUE(actions.empty());
        // The old session is destroyed before the next start(). Assignment alone would construct
        // the new session while the old one still exists.
        session.reset();
    }
}

// F8 plays, F9 records, F10 stops and F11 saves. Each does something only when its button could be
// pressed.
TEST_F(SessionRules, TheWaveShortcutKeysPressOnlyTheButtonsThatCanBePressed) {
    start();
    WaveTake& w = session->wave();
    const int f = vk::kF1;
    session->keyDown(f + 8);  // F9: record, with the power OFF
    EXPECT_FALSE(w.isRecording()) << "the recorder is off with the power";
    powerOn();
    session->keyDown(f + 7);  // F8: play, with no take
    session->keyDown(f + 9);  // F10: stop, with nothing running
    session->keyDown(f + 10);  // F11: save, with no take
    EXPECT_FALSE(w.isPlaying());
    // F11 with no take opens no save dialog, so ScriptedDialogs records no text.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << "no save dialog for no take";
    session->keyDown(f + 8);  // F9: record
    ASSERT_TRUE(w.isRecording()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    // qWait also processes events while the recorder runs, before stop.
    QTest::qWait(300);
    session->keyDown(f + 9);  // F10: stop
    EXPECT_FALSE(w.isRecording());
    EXPECT_TRUE(w.isUnsaved());
    const QString target = folders.file(QStringLiteral("take.wav"));
    // The next save dialog is answered with this path, so F11 writes the take there.
    dialogs.answerSave(target);
    session->keyDown(f + 10);  // F11: save
    EXPECT_FALSE(w.isUnsaved());
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(actions.empty());
}

// Only F1 (About) and F12 (ChooseInstrument) emit shortcuts. A letter key such as A is not claimed
// by isOurKey, so it is left to the rest of the window.
TEST_F(SessionRules, F1AndF12AskForTheirWindowsAndOtherKeysAreNoShortcuts) {
    start();
    powerOn();
    session->keyDown(vk::kF1);
    session->keyDown(vk::kF1 + 11);
    session->keyDown(65);  // A
    EXPECT_EQ(actions, (std::vector<ShortcutAction>{ShortcutAction::About, ShortcutAction::ChooseInstrument}));
    for (int f = 0; f < 12; ++f) EXPECT_TRUE(session->isOurKey(vk::kF1 + f)) << f;
    EXPECT_TRUE(session->isOurKey(vk::kShift));
    EXPECT_FALSE(session->isOurKey(65));
}

// Shift steps the octave up and Control steps it down, within -2..2, wrapping round at each end:
// Shift at 2 gives -2 and Control at -2 gives 2.
TEST_F(SessionRules, ShiftAndControlStepTheOctaveRoundAndWorkOnlyWithThePowerOn) {
    struct Case {
        int key;
        int from;
        int to;
    } const cases[] = {{vk::kShift, 0, 1}, {vk::kShift, 2, -2}, {vk::kControl, 0, -1}, {vk::kControl, -2, 2}};
    start();
    std::vector<int> shown;
    QObject::connect(session.get(), &Session::octaveChanged, [&](int o) { shown.push_back(o); });
    // With the power OFF, Shift changes nothing.
    session->keyDown(vk::kShift);
    EXPECT_EQ(session->state().currentOctave, 0) << "the power is OFF";
    powerOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " from " << c.from);
        session->setOctave(c.from);
        shown.clear();
        session->keyDown(c.key);
        EXPECT_EQ(session->state().currentOctave, c.to);
        // Each step emits exactly one octaveChanged, carrying the new value.
        EXPECT_EQ(shown, std::vector<int>{c.to});
        // Released so the next press is a new press, not a repeat.
        session->keyUp(c.key);
    }
}

// ---- the power switch ----

TEST_F(SessionRules, KeysPlayedWhileTheSynthesizerLoadsSoundInOrderOnceThePowerIsOn) {
    // The port starts loading, so power ON has to wait for finishLoad().
    start(/*loading=*/true);
    session->setReverbBox(false);
    session->powerClicked();
    // The click only makes the power pending. The port isn't opened until its load ends (opens
    // stays 0).
    EXPECT_TRUE(session->powerPending());
    EXPECT_FALSE(session->powerOn());
    EXPECT_EQ(port->opens, 0);
    // These keys are kept while the power is pending and played once it is on, in the order they
    // happened.
    session->keyDown(81);  // Q down, up, then W held
    session->keyUp(81);
    session->keyDown(87);
    EXPECT_TRUE(port->sent.empty());
    finishLoad();
    EXPECT_TRUE(session->powerOn());
    EXPECT_FALSE(session->powerPending());
    const int v = session->state().pianoVelocity;
    std::vector<MidiShortMessage> sent = takeSent();
    ASSERT_GE(sent.size(), 3u);
    // After power ON, the kept keys follow the program change, in the order they were played.
    sent.erase(sent.begin());  // the program change of power ON
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{noteOn(0, 60, v), noteOff(0, 60, 0), noteOn(0, 62, v)}));
    // W (key 11) was never released, so it is still lit after the replay.
    EXPECT_TRUE(session->keyLitNow(11));
}

// The second click cancels the wait, so the later end of the load opens nothing and the kept Q
// press is never sent.
TEST_F(SessionRules, ASecondClickWhileLoadingCancelsAndTheKeptKeysAreDropped) {
    start(true);
    std::vector<bool> pending;
    QObject::connect(session.get(), &Session::powerPendingChanged, [&](bool p) { pending.push_back(p); });
    session->powerClicked();
    session->keyDown(81);
    session->powerClicked();
    // One signal for each click: pending, then not pending.
    EXPECT_EQ(pending, (std::vector<bool>{true, false}));
    finishLoad();
    EXPECT_FALSE(session->powerOn());
    EXPECT_EQ(port->opens, 0);
    EXPECT_TRUE(port->sent.empty());
}

TEST_F(SessionRules, ALoadThatFailsLeavesThePowerOffAndSaysWhy) {
    start(true);
    std::vector<bool> power;
    // Collects every powerChanged, to show the failed load reports OFF exactly once.
    QObject::connect(session.get(), &Session::powerChanged, [&](bool on) { power.push_back(on); });
    session->powerClicked();
    finishLoad(midiresult::kNoDevice);
    EXPECT_FALSE(session->powerOn());
    EXPECT_FALSE(session->powerPending());
    EXPECT_EQ(power, std::vector<bool>{false});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
}

// The session notices the lost output by itself. The test only polls with qWaitFor, which
// processes events for up to 10 s until the power goes off.
TEST_F(SessionRules, AnOutputThatGoesAwaySwitchesThePowerOffOnce) {
    start();
    powerOn();
    port->lost = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->powerOn(); }, 10000));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
    // Going OFF also disables the tracks and clears every wave button.
    EXPECT_FALSE(session->tracks().isEnabled());
    EXPECT_EQ(session->wave().buttons(), WaveButtons{});
    QTest::qWait(600);  // the watch would have looked twice more
    // Later looks at the lost port show no more dialogs.
    EXPECT_EQ(dialogs.texts().size(), 1);
}

// The log shows the order: both recorders are disabled before the port's close. If the close
// fails, the power shows ON again, both recorders come back and a dialog says why.
TEST_F(SessionRules, PowerOffStopsTheRecordersBeforeThePortClosesAndAFailedCloseKeepsItOn) {
    start();
    powerOn();
    QStringList log;
    // The port appends "port closes" to the same list, so its close is ordered among the session's
    // signals.
    port->log = &log;
    // The recorders' changes, as their buttons show them.
    QObject::connect(&session->wave(), &WaveTake::buttonsChanged, [&] {
        log << (session->wave().buttons().record ? QStringLiteral("wave on") : QStringLiteral("wave off"));
    });
    QObject::connect(&session->tracks(), &TrackMachine::changed, [&] {
        log << (session->tracks().isEnabled() ? QStringLiteral("tracks on") : QStringLiteral("tracks off"));
    });
    QObject::connect(session.get(), &Session::powerChanged,
                     [&](bool on) { log << (on ? QStringLiteral("shows ON") : QStringLiteral("shows OFF")); });
    // This makes the port's close fail.
    port->closeResult = midiresult::kAllocated;
    session->powerClicked();
    EXPECT_TRUE(session->powerOn());
    EXPECT_EQ(log, (QStringList{QStringLiteral("wave off"), QStringLiteral("tracks off"), QStringLiteral("port closes"),
                                QStringLiteral("shows ON"), QStringLiteral("wave on"), QStringLiteral("tracks on")}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Resource Has Been Used")});

    log.clear();
    // 0 lets the close succeed.
    port->closeResult = 0;
    session->powerClicked();
    EXPECT_FALSE(session->powerOn());
    EXPECT_EQ(log, (QStringList{QStringLiteral("wave off"), QStringLiteral("tracks off"), QStringLiteral("port closes"),
                                QStringLiteral("shows OFF")}));
}

// shutdownBySignal during a load ends the wait at once and writes the settings. A load that
// finishes afterwards switches nothing on.
TEST_F(SessionRules, ASignalDuringALoadEndsTheWaitClosesThePortAndWritesTheFile) {
    start(true);
    session->setTone(7);
    session->powerClicked();
    session->keyDown(81);
    session->shutdownBySignal();
    EXPECT_FALSE(session->powerPending());
    finishLoad();
    // The port is never opened, even though its load finishes successfully.
    EXPECT_FALSE(session->powerOn()) << "the load ended after the program did";
    EXPECT_EQ(port->opens, 0);
    // The tone set before the signal is in the file the signal wrote.
    EXPECT_TRUE(settingsText().contains(QStringLiteral("Tone Piano=7"))) << settingsText().toStdString();
    session->shutdownBySignal();  // a second signal: nothing more
}

TEST_F(SessionRules, TheControlsValuesAreWrittenAtTheEndAndComeBackAtTheNextStart) {
    start();
    session->setOctave(-1);
    session->setTone(12);
    session->setPianoVelocity(99);
    session->setDrumVelocity(33);
    session->setShowKeyLetters(true);
    session->setReverbBox(false);
    // unload() writes the settings. reset() then destroys the session, and start() reads the file
    // back.
    session->unload();
    session.reset();
    start();
    const AppState& s = session->state();
    EXPECT_EQ(s.currentOctave, -1);
    EXPECT_EQ(s.toneShift, 12);
    EXPECT_EQ(s.pianoVelocity, 99);
    EXPECT_EQ(s.drumVelocity, 33);
    EXPECT_EQ(s.showKeyLetters, 1);
    EXPECT_FALSE(session->reverbBox());
    EXPECT_EQ(s.reverbOn, 0);
    // The session starts with the power OFF, since the power was never switched on in this test.
    EXPECT_FALSE(s.powerOn);
}

// ---- the instrument ----

TEST_F(SessionRules, ThePickedInstrumentPlaysShowsItsNameAndIsSavedByName) {
    start();
    // With the power OFF, the session refuses and shows a message box.
    EXPECT_FALSE(session->mayChooseInstrument());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please Turn On The Power First!")});
    powerOn();
    EXPECT_TRUE(session->mayChooseInstrument());
    session->setReverbBox(true);
    QStringList names;
    QObject::connect(session.get(), &Session::instrumentChanged, [&](const QString& n) { names << n; });
    // Choosing sets reverbOn from the instrument: 0 for program 40 and 1 for program 24, even
    // though the box is on.
    session->chooseInstrument(40);  // Violin: no reverb
    EXPECT_EQ(session->state().reverbOn, 0);
    session->pickInstrument(40);
    // Between choosing and picking, exactly one program change goes out, and instrumentChanged
    // fires once with the name.
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{programChange(40)});
    EXPECT_EQ(names, QStringList{QStringLiteral("Violin")});
    session->chooseInstrument(24);  // a guitar rings on
    EXPECT_EQ(session->state().reverbOn, 1);
    session->pickInstrument(24);
    const QString guitar = session->instrumentName();
    session->unload();
    // The file holds the instrument's name, read from instrumentName().
    EXPECT_TRUE(settingsText().contains(guitar)) << settingsText().toStdString();
    session.reset();

    // makeSession alone is enough here, since no shortcut signals are watched.
    auto again = makeSession();
    EXPECT_EQ(again->instrumentName(), guitar);
    EXPECT_EQ(again->state().currentProgram, 24);
    // The box was on when unload() wrote the file, and the next session reads that back.
    EXPECT_TRUE(again->reverbBox());
}

// ---- the drum pads ----

TEST_F(SessionRules, APadKeyStrikesItsSoundAtTheDrumVolume) {
    struct Case {
        int key;
        int pad;
        int note;
    } const cases[] = {{vk::kInsert, 0, 48}, {vk::kPageUp, 4, 55}, {vk::kNumpad0 + 9, 15, 77}};
    start();
    powerOn();
    session->setDrumVelocity(101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pad);
        session->keyDown(c.key);
        session->keyDown(c.key);  // held: one strike
        EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, c.note, 101)});
        EXPECT_TRUE(session->padLitNow(c.pad));
        session->keyUp(c.key);
        EXPECT_FALSE(session->padLitNow(c.pad));
        EXPECT_TRUE(takeSent().empty()) << "a pad sends no note-off";
    }
}

// setDrumPads emits one redraw signal and writes the settings at once. With inputKind set, the
// caption ends in "(AXES -Y)".
TEST_F(SessionRules, NewPadSoundsShowAtOnceAreSavedAndComeBackAtTheNextStart) {
    start();
    int redraws = 0;
    QObject::connect(session.get(), &Session::drumPadsChanged, [&] { ++redraws; });
    DrumPadTable pads = session->drumPads();
    pads[0].soundIndex = 5;
    for (DrumPad& p : pads) p.inputKind = true;
    session->setDrumPads(pads);
    EXPECT_EQ(redraws, 1);
    // soundIndex indexes drumSoundNames(), and the caption starts with that name.
    EXPECT_TRUE(session->drumCaptionOf(0).startsWith(session->drumSoundNames()[5]));
    EXPECT_TRUE(session->drumCaptionOf(0).endsWith(QStringLiteral("(AXES -Y)")));
    session.reset();  // the file was written by the change itself

    start();
    EXPECT_EQ(session->drumPads()[0].soundIndex, 5);
    EXPECT_TRUE(session->drumPads()[0].inputKind);
    powerOn();
    session->setDrumVelocity(70);
    session->keyDown(vk::kInsert);
    session->testDrumSound(3);
    // With sound 5, pad 0 now strikes note 40 instead of its default 48. testDrumSound(3) plays
    // sound 3 (note 38) without a pad.
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(9, 40, 70), noteOn(9, 38, 70)}));
}

// restoreDefaultDrumPads changes the table the pads play from, but it emits no redraw signal and
// leaves the file as it was.
TEST_F(SessionRules, DefaultSoundsPlayAtOnceButTheCaptionsAndFileWaitForASave) {
    start();
    DrumPadTable pads = session->drumPads();
    pads[0].soundIndex = 5;
    session->setDrumPads(pads);
    // The file and caption as they were with sound 5 on pad 0, for comparing after the restore.
    const QString saved = settingsText();
    const QString caption = session->drumCaptionOf(0);
    int redraws = 0;
    QObject::connect(session.get(), &Session::drumPadsChanged, [&] { ++redraws; });
    session->restoreDefaultDrumPads();
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(settingsText(), saved);
    powerOn();
    session->keyDown(vk::kInsert);
    // Pad 0 is back to its default note 48 straight away.
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 48, session->state().drumVelocity)});
    EXPECT_NE(session->drumCaptionOf(0), caption) << "the table itself holds the default now";
}

// An input that hands whatever the test plays to the session's handler, as a
// device's thread would, faster than the GUI thread takes the news.
class BurstInput final : public MidiInPort {
public:
    // The session installs its handler here. play() calls it from its own thread.
    void setHandler(Handler handler) override { handler_ = std::move(handler); }
    // Only the first of the three returned members is filled, with the one port this input offers.
    Changes open(const QString&) override {
        open_ = true;
        return {{QStringLiteral("burst")}, {}, {}};
    }
    Changes rescan() override { return {}; }
    void close() override { open_ = false; }
    // The port is listed only while open.
    QStringList portNames() const override { return open_ ? QStringList{QStringLiteral("burst")} : QStringList(); }
    // Only source 0 has a name.
    QString portName(int source) const override { return source == 0 && open_ ? QStringLiteral("burst") : QString(); }
    // Played on a thread of its own while the GUI thread waits.
    void play(const std::vector<std::vector<unsigned char>>& messages) {
        // The lambda captures by reference. join() returns only after every message went through
        // the handler, so messages and handler_ outlive the thread's use of them.
        std::thread device([&] {
            for (const auto& m : messages) handler_(0, m.data(), m.size());
        });
        device.join();
    }

private:
    // Empty until the session calls setHandler().
    Handler handler_;
    bool open_ = false;
};

// More news than the window can take at once (the ring between the input's
// thread and the GUI thread runs full): the keys still show what is held, and
// the take releases every note it struck.
TEST_F(SessionRules, AFloodThatOutrunsTheWindowLeavesNoKeyLitAndNoNoteHeldInTheTake) {
    BurstInput* input = nullptr;
    // Built by hand rather than with makeSession(), so the input factory is set before load().
    auto made = std::make_unique<Session>(folders.paths(), dialogs, [this](const MidiOutChoice&) {
        auto p = std::make_unique<LoadingPort>();
        p->loaded = true;
        port = p.get();
        return p;
    });
    session = std::move(made);
    session->setMidiInFactory([&input] {
        auto in = std::make_unique<BurstInput>();
        input = in.get();
        return in;
    });
    session->load();
    powerOn();
    // The input was made by the time the power is on.
    ASSERT_TRUE(input);
    // Recording on track 1 lets the take be checked for notes left hanging.
    session->tracks().toggleRecord(1);
    ASSERT_TRUE(session->tracks().isRecording(1));
    // 4000 notes struck and released across the keyboard's range, then one held.
    std::vector<std::vector<unsigned char>> flood;
    // 2000 strike-and-release pairs, 4000 messages, cycling notes 48..84. For example, i = 40
    // gives 48 + 40 % 37 = 51. The held note 60 brings the total to 4001.
    for (int i = 0; i < 2000; ++i) {
        const auto note = static_cast<unsigned char>(48 + i % 37);
        flood.push_back({0x90, note, 100});
        flood.push_back({0x80, note, 0});
    }
    flood.push_back({0x90, 60, 100});
    input->play(flood);
    // Two rounds of event processing give the GUI thread the chance to take the news the device
    // thread left.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    int lit = 0;
    for (int i = 0; i < kPianoKeyCount; ++i) lit += session->keyLitNow(i) ? 1 : 0;
    EXPECT_EQ(lit, 1) << "only the key of the note still held";
    // Releasing the held note leaves every key dark.
    input->play({{0x80, 60, 0}});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (int i = 0; i < kPianoKeyCount; ++i) EXPECT_FALSE(session->keyLitNow(i)) << i;

    // The second toggle stops recording, so the take can be read.
    session->tracks().toggleRecord(1);
    const MyRec::Melody& take = session->tracks().engine().trackMelodies(1)[0];
    ASSERT_TRUE(take.hasRecording());
    std::map<int, bool> held;
    // Starts at index 1, so entry 0 is not read. For each note, the last note-on or note-off in
    // the take decides its entry. A note whose last event is a note-on would stay held.
    for (int i = 1; i < take.eventCount(); ++i) {
        const auto e = static_cast<uint32_t>(take.events[static_cast<size_t>(i)]);
        // The status nibble is in the low byte and the note in the second, masked to 0..127.
        if ((e & 0xF0) == 0x90) held[(e >> 8) & 0x7F] = true;
        if ((e & 0xF0) == 0x80) held[(e >> 8) & 0x7F] = false;
    }
    // The take must hold at least one note, or the check below would prove nothing.
    EXPECT_FALSE(held.empty());
    for (const auto& [note, on] : held) EXPECT_FALSE(on) << "the take never releases note " << note;
}

}  // namespace
