// SPDX-License-Identifier: GPL-3.0-or-later
// The session's rules without a window: which notes go out for which keys,
// what the shortcut keys do, the power switch while the synthesizer loads, the
// instrument and the drum pads, and what ends up in the settings file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <memory>
#include <thread>

#include "core/session.h"
#include "keyboard/virtualkeys.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

namespace {

MidiShortMessage noteOn(int channel, int note, int velocity) {
    return 0x90u + channel + note * 256u + velocity * 65536u;
}
MidiShortMessage noteOff(int channel, int note, int velocity) {
    return 0x80u + channel + note * 256u + velocity * 65536u;
}
MidiShortMessage programChange(int program) { return 0xC0u + program * 256u; }

// A port that ends its synthesizer's load when the test says so, from a
// thread of its own as the real one does, and whose sound output can go away.
class ScriptedPort final : public MidiOutPort {
public:
    bool prepare(uint8_t, std::function<void()> ready) override {
        if (loaded) return false;
        ready_ = std::move(ready);
        return true;
    }
    uint32_t open() override {
        ++opens;
        if (openResult != 0) return openResult;
        isOpen = true;
        return 0;
    }
    uint32_t send(MidiShortMessage m) override {
        if (!isOpen) return midiresult::kInvalidHandle;
        sent.push_back(m);
        return 0;
    }
    uint32_t close() override {
        if (log) log->push_back(QStringLiteral("port closes"));
        if (!isOpen) return midiresult::kInvalidHandle;
        if (closeResult != 0) return closeResult;
        isOpen = false;
        return 0;
    }
    bool outputLost() const override { return lost; }
    void finishLoad(uint32_t result = 0) {
        openResult = result;
        loaded = result == 0;
        std::thread([ready = ready_] {
            if (ready) ready();
        }).join();
        QCoreApplication::processEvents();
    }

    std::function<void()> ready_;
    bool loaded = true;
    bool isOpen = false;
    bool lost = false;
    uint32_t openResult = 0;
    uint32_t closeResult = 0;
    int opens = 0;
    std::vector<MidiShortMessage> sent;
    QStringList* log = nullptr;  // what happened, in order
};

class SessionRules : public ::testing::Test {
protected:
    std::unique_ptr<Session> makeSession(bool loading = false) {
        auto s = std::make_unique<Session>(folders.paths(), dialogs, [this, loading](const MidiOutChoice&) {
            auto p = std::make_unique<ScriptedPort>();
            p->loaded = !loading;
            port = p.get();
            return p;
        });
        s->load();
        return s;
    }
    void start(bool loading = false) {
        session = makeSession(loading);
        QObject::connect(session.get(), &Session::shortcut, [this](ShortcutAction a) { actions.push_back(a); });
    }
    void powerOn() {
        session->powerClicked();
        ASSERT_TRUE(session->powerOn()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        port->sent.clear();  // the program change that power ON sends
    }
    std::vector<MidiShortMessage> takeSent() {
        std::vector<MidiShortMessage> out;
        out.swap(port->sent);
        return out;
    }
    QString settingsText() const {
        QFile f(folders.file(QStringLiteral("Vemo.cfg")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    TestFolders folders;
    ScriptedDialogs dialogs;
    ScriptedPort* port = nullptr;
    std::unique_ptr<Session> session;
    std::vector<ShortcutAction> actions;
};

// ---- the note rule ----

struct NoteCase {
    int keyCode;
    int octave;
    int tone;
    int note;
};

class NoteRule : public SessionRules, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(NoteRule, AKeySendsItsNoteAndItsReleaseEndsThatNoteWhateverChangedMeanwhile) {
    const NoteCase c = GetParam();
    start();
    session->setReverbBox(false);
    session->setPianoVelocity(90);
    session->setOctave(c.octave);
    session->setTone(c.tone);
    powerOn();
    session->keyDown(c.keyCode, 0);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(0, c.note, 90)});
    // The octave and the tone move while the key is held: its release still
    // ends the note that sounds.
    session->setOctave(c.octave == 2 ? -2 : 2);
    session->setTone(c.tone == 20 ? 0 : 20);
    session->keyUp(c.keyCode, 0);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOff(0, c.note, 0)});
}

INSTANTIATE_TEST_SUITE_P(Keys, NoteRule,
                         ::testing::Values(NoteCase{90, 0, 0, 43},        // Z: the lowest white key
                                           NoteCase{86, 0, 0, 48},        // V: C
                                           NoteCase{81, 0, 0, 60},        // Q: middle C
                                           NoteCase{81, 2, 0, 84},        // two octaves up
                                           NoteCase{81, -2, 0, 36},       // two octaves down
                                           NoteCase{86, -2, 5, 29},       // down and a fourth up
                                           NoteCase{187, 2, 20, 122},     // =: the highest key, at the top
                                           NoteCase{83, 1, 3, 59}));      // S: a black key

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
        session->keyDown(81, 0);
        session->keyUp(81, 0);
        const std::vector<MidiShortMessage> sent = takeSent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), noteOn(0, 60, session->state().pianoVelocity));
        EXPECT_EQ(sent.size(), c.rings ? 1u : 2u);
    }
}

TEST_F(SessionRules, AHeldKeysRepeatPlaysNothingAndNothingPlaysWithThePowerOff) {
    start();
    session->keyDown(81, 0);
    session->keyUp(81, 0);
    session->setReverbBox(false);
    powerOn();
    session->keyDown(81, 0);
    session->keyDown(81, 0);
    session->keyDown(81, 0);
    EXPECT_EQ(takeSent().size(), 1u);
    EXPECT_TRUE(session->keyLitNow(10));
    session->powerClicked();  // OFF: the held key is forgotten and shows unpressed
    EXPECT_FALSE(session->keyLitNow(10));
    session->powerClicked();
    port->sent.clear();
    session->keyDown(81, 0);  // sounds at its next press
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(0, 60, session->state().pianoVelocity)});
}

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
    EXPECT_FALSE(session->state().glideActive);
    for (int i = 0; i < kPianoKeyCount; ++i) EXPECT_FALSE(session->keyLitNow(i)) << i;
}

// ---- shortcut keys ----

struct ShortcutCase {
    const char* name;
    int keyCode;
    AppState before;  // the track flags of the moment
    std::optional<ShortcutAction> action;
};

AppState tracks(bool rec1, bool rec2, bool play1, bool play2) {
    AppState s;
    s.track1Recording = rec1;
    s.track2Recording = rec2;
    s.track1Playing = play1;
    s.track2Playing = play2;
    return s;
}

TEST_F(SessionRules, ShortcutKeysAskForTheirActionOnlyWhenTheTracksAllowIt) {
    const AppState idle = tracks(false, false, false, false);
    const int f = vk::kF1;
    const ShortcutCase cases[] = {
        {"F1 about", f, idle, ShortcutAction::About},
        {"F2 next slot", f + 1, idle, ShortcutAction::NextSlotTrack1},
        {"F2 while track 1 plays", f + 1, tracks(false, false, true, false), std::nullopt},
        {"F3 play 1", f + 2, idle, ShortcutAction::PlayTrack1},
        {"F3 while track 1 records", f + 2, tracks(true, false, false, false), std::nullopt},
        {"F4 record 1", f + 3, idle, ShortcutAction::RecordTrack1},
        {"F4 while track 1 plays", f + 3, tracks(false, false, true, false), std::nullopt},
        {"F4 while track 2 records", f + 3, tracks(false, true, false, false), std::nullopt},
        {"F5 next slot 2", f + 4, idle, ShortcutAction::NextSlotTrack2},
        {"F5 while track 2 plays", f + 4, tracks(false, false, false, true), std::nullopt},
        {"F6 play 2", f + 5, idle, ShortcutAction::PlayTrack2},
        {"F6 while track 2 records", f + 5, tracks(false, true, false, false), std::nullopt},
        {"F7 record 2", f + 6, idle, ShortcutAction::RecordTrack2},
        {"F7 while track 2 plays", f + 6, tracks(false, false, false, true), std::nullopt},
        {"F7 while track 1 records", f + 6, tracks(true, false, false, false), std::nullopt},
        {"F8 wave play", f + 7, idle, ShortcutAction::WavePlay},
        {"F9 wave record", f + 8, idle, ShortcutAction::WaveRecord},
        {"F10 wave stop", f + 9, idle, ShortcutAction::WaveStop},
        {"F11 wave save", f + 10, idle, ShortcutAction::WaveSave},
        {"F12 instrument", f + 11, idle, ShortcutAction::ChooseInstrument},
        {"A is a plain key", 65, idle, std::nullopt},
    };
    start();
    powerOn();
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppState& s = session->state();
        s.track1Recording = c.before.track1Recording;
        s.track2Recording = c.before.track2Recording;
        s.track1Playing = c.before.track1Playing;
        s.track2Playing = c.before.track2Playing;
        actions.clear();
        session->keyDown(c.keyCode, 0);
        session->keyUp(c.keyCode, 0);
        if (c.action) {
            EXPECT_EQ(actions, std::vector<ShortcutAction>{*c.action});
        } else {
            EXPECT_TRUE(actions.empty());
        }
        EXPECT_EQ(session->isOurKey(c.keyCode), c.keyCode != 65);
    }
}

TEST_F(SessionRules, ShiftAndControlStepTheOctaveRoundAndWorkOnlyWithThePowerOn) {
    struct Case {
        int key;
        int from;
        int to;
    } const cases[] = {{vk::kShift, 0, 1}, {vk::kShift, 2, -2}, {vk::kControl, 0, -1}, {vk::kControl, -2, 2}};
    start();
    std::vector<int> shown;
    QObject::connect(session.get(), &Session::octaveChanged, [&](int o) { shown.push_back(o); });
    session->keyDown(vk::kShift, 0);
    EXPECT_EQ(session->state().currentOctave, 0) << "the power is OFF";
    powerOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " from " << c.from);
        session->setOctave(c.from);
        shown.clear();
        session->keyDown(c.key, 0);
        EXPECT_EQ(session->state().currentOctave, c.to);
        EXPECT_EQ(shown, std::vector<int>{c.to});
        session->keyUp(c.key, 0);
    }
}

// ---- the power switch ----

TEST_F(SessionRules, KeysPlayedWhileTheSynthesizerLoadsSoundInOrderOnceThePowerIsOn) {
    start(/*loading=*/true);
    session->setReverbBox(false);
    session->powerClicked();
    EXPECT_TRUE(session->powerPending());
    EXPECT_FALSE(session->powerOn());
    EXPECT_EQ(port->opens, 0);
    session->keyDown(81, 0);  // Q down, up, then W held
    session->keyUp(81, 0);
    session->keyDown(87, 0);
    EXPECT_TRUE(port->sent.empty());
    port->finishLoad();
    EXPECT_TRUE(session->powerOn());
    EXPECT_FALSE(session->powerPending());
    const int v = session->state().pianoVelocity;
    std::vector<MidiShortMessage> sent = takeSent();
    ASSERT_GE(sent.size(), 3u);
    sent.erase(sent.begin());  // the program change of power ON
    EXPECT_EQ(sent, (std::vector<MidiShortMessage>{noteOn(0, 60, v), noteOff(0, 60, 0), noteOn(0, 62, v)}));
    EXPECT_TRUE(session->keyLitNow(11));
}

TEST_F(SessionRules, ASecondClickWhileLoadingCancelsAndTheKeptKeysAreDropped) {
    start(true);
    std::vector<bool> pending;
    QObject::connect(session.get(), &Session::powerPendingChanged, [&](bool p) { pending.push_back(p); });
    session->powerClicked();
    session->keyDown(81, 0);
    session->powerClicked();
    EXPECT_EQ(pending, (std::vector<bool>{true, false}));
    port->finishLoad();
    EXPECT_FALSE(session->powerOn());
    EXPECT_EQ(port->opens, 0);
    EXPECT_TRUE(port->sent.empty());
}

TEST_F(SessionRules, ALoadThatFailsLeavesThePowerOffAndSaysWhy) {
    start(true);
    std::vector<bool> power;
    QObject::connect(session.get(), &Session::powerChanged, [&](bool on) { power.push_back(on); });
    session->powerClicked();
    port->finishLoad(midiresult::kNoDevice);
    EXPECT_FALSE(session->powerOn());
    EXPECT_FALSE(session->powerPending());
    EXPECT_EQ(power, std::vector<bool>{false});
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
}

TEST_F(SessionRules, AnOutputThatGoesAwaySwitchesThePowerOffOnce) {
    start();
    powerOn();
    std::vector<bool> recorders;
    QObject::connect(session.get(), &Session::recordersEnabled, [&](bool on) { recorders.push_back(on); });
    port->lost = true;
    QTest::qWait(400);  // the watch looks every 250 ms
    EXPECT_FALSE(session->powerOn());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("There's No Midi Port / Souncard")});
    EXPECT_EQ(recorders, std::vector<bool>{false});
    QTest::qWait(300);
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(SessionRules, PowerOffStopsTheRecordersBeforeThePortClosesAndAFailedCloseKeepsItOn) {
    start();
    powerOn();
    QStringList log;
    port->log = &log;
    QObject::connect(session.get(), &Session::recordersEnabled,
                     [&](bool on) { log << (on ? QStringLiteral("recorders on") : QStringLiteral("recorders off")); });
    QObject::connect(session.get(), &Session::powerChanged,
                     [&](bool on) { log << (on ? QStringLiteral("shows ON") : QStringLiteral("shows OFF")); });
    port->closeResult = midiresult::kAllocated;
    session->powerClicked();
    EXPECT_TRUE(session->powerOn());
    EXPECT_EQ(log, (QStringList{QStringLiteral("recorders off"), QStringLiteral("port closes"),
                                QStringLiteral("shows ON"), QStringLiteral("recorders on")}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Resource Has Been Used")});

    log.clear();
    port->closeResult = 0;
    session->powerClicked();
    EXPECT_FALSE(session->powerOn());
    EXPECT_EQ(log, (QStringList{QStringLiteral("recorders off"), QStringLiteral("port closes"),
                                QStringLiteral("shows OFF")}));
}

TEST_F(SessionRules, ASignalDuringALoadEndsTheWaitClosesThePortAndWritesTheFile) {
    start(true);
    session->setTone(7);
    session->powerClicked();
    session->keyDown(81, 0);
    session->shutdownBySignal();
    EXPECT_FALSE(session->powerPending());
    port->finishLoad();
    EXPECT_FALSE(session->powerOn()) << "the load ended after the program did";
    EXPECT_EQ(port->opens, 0);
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
    EXPECT_FALSE(s.powerOn);
}

// ---- the instrument ----

TEST_F(SessionRules, ThePickedInstrumentPlaysShowsItsNameAndIsSavedByName) {
    start();
    EXPECT_FALSE(session->mayChooseInstrument());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Please Turn On The Power First!")});
    powerOn();
    EXPECT_TRUE(session->mayChooseInstrument());
    session->setReverbBox(true);
    QStringList names;
    QObject::connect(session.get(), &Session::instrumentChanged, [&](const QString& n) { names << n; });
    session->chooseInstrument(40);  // Violin: no reverb
    EXPECT_EQ(session->state().reverbOn, 0);
    session->pickInstrument(40);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{programChange(40)});
    EXPECT_EQ(names, QStringList{QStringLiteral("Violin")});
    session->chooseInstrument(24);  // a guitar rings on
    EXPECT_EQ(session->state().reverbOn, 1);
    session->pickInstrument(24);
    const QString guitar = session->instrumentName();
    session->unload();
    EXPECT_TRUE(settingsText().contains(guitar)) << settingsText().toStdString();
    session.reset();

    auto again = makeSession();
    EXPECT_EQ(again->instrumentName(), guitar);
    EXPECT_EQ(again->state().currentProgram, 24);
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
        session->keyDown(c.key, 0);
        session->keyDown(c.key, 0);  // held: one strike
        EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, c.note, 101)});
        EXPECT_TRUE(session->padLitNow(c.pad));
        session->keyUp(c.key, 0);
        EXPECT_FALSE(session->padLitNow(c.pad));
        EXPECT_TRUE(takeSent().empty()) << "a pad sends no note-off";
    }
}

TEST_F(SessionRules, NewPadSoundsShowAtOnceAreSavedAndComeBackAtTheNextStart) {
    start();
    int redraws = 0;
    QObject::connect(session.get(), &Session::drumPadsChanged, [&] { ++redraws; });
    DrumPadTable pads = session->drumPads();
    pads[0].soundIndex = 5;
    for (DrumPad& p : pads) p.inputKind = true;
    session->setDrumPads(pads);
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(session->drumCaptionOf(0).startsWith(session->drumSoundNames()[5]));
    EXPECT_TRUE(session->drumCaptionOf(0).endsWith(QStringLiteral("(AXES -Y)")));
    session.reset();  // the file was written by the change itself

    start();
    EXPECT_EQ(session->drumPads()[0].soundIndex, 5);
    EXPECT_TRUE(session->drumPads()[0].inputKind);
    powerOn();
    session->setDrumVelocity(70);
    session->keyDown(vk::kInsert, 0);
    session->testDrumSound(3);
    EXPECT_EQ(takeSent(), (std::vector<MidiShortMessage>{noteOn(9, 40, 70), noteOn(9, 38, 70)}));
}

TEST_F(SessionRules, DefaultSoundsPlayAtOnceButTheCaptionsAndFileWaitForASave) {
    start();
    DrumPadTable pads = session->drumPads();
    pads[0].soundIndex = 5;
    session->setDrumPads(pads);
    const QString saved = settingsText();
    const QString caption = session->drumCaptionOf(0);
    int redraws = 0;
    QObject::connect(session.get(), &Session::drumPadsChanged, [&] { ++redraws; });
    session->restoreDefaultDrumPads();
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(settingsText(), saved);
    powerOn();
    session->keyDown(vk::kInsert, 0);
    EXPECT_EQ(takeSent(), std::vector<MidiShortMessage>{noteOn(9, 48, session->state().drumVelocity)});
    EXPECT_NE(session->drumCaptionOf(0), caption) << "the table itself holds the default now";
}

}  // namespace
