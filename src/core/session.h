// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/appstate.h"
#include "base/paths.h"
#include "core/joystickinput.h"
#include "core/midiinput.h"
#include "core/shortcuts.h"
#include "core/trackmachine.h"
#include "core/wavetake.h"
#include "drums/drumpads.h"
#include "keyboard/pianokeys.h"
#include "midi/instruments.h"
#include "midi/mididrum.h"
#include "midi/midioutport.h"

class Dialogs;
class QTimer;

// Makes the output port for the user's choice; tests hand in a double.
using PortFactory = std::function<std::unique_ptr<MidiOutPort>(const MidiOutChoice&)>;

// The program's state and its rules, without a window: the power switch and
// its wait for the synthesizer, the piano keys and drum pads held by the
// computer keyboard, the mouse, a MIDI keyboard and the joystick, the note
// each key sounds, the shortcut keys, the instrument and the settings file.
// The tracks, the wave take, the MIDI input and the joystick are objects of
// their own that it owns and wires. The windows call in with what the user
// did and redraw from the signals; message boxes go through Dialogs.
class Session : public QObject {
    Q_OBJECT

public:
    Session(const AppPaths& paths, Dialogs& dialogs, PortFactory makePort = makeMidiOutPort,
            QObject* parent = nullptr);
    ~Session() override;

    // Start-up: the tables, the settings file, the port (its synthesizer
    // starts loading), the joystick (looked for once the event loop runs).
    void load();
    // Leaving: a power ON still waiting comes to nothing, a melody take in
    // progress is stored as power OFF stores it, the port closes and the
    // settings file is written.
    void unload();
    // Shutdown asked by the system (SIGTERM, SIGINT, SIGHUP): as unload(), and
    // an unsaved wave take is kept for the next start. Asks nothing.
    void shutdownBySignal();
    // After the window shows: says where a melody take interrupted at the
    // last run was stored, and offers a wave take kept at the last shutdown.
    void offerKeptTake();
    // Where a take is kept between runs: beside the melodies, as the private
    // temporary folder may not outlive the session.
    QString keptTakePath() const { return paths_.melodyFolder + QStringLiteral("/Unsaved Take.wav"); }
    bool unloaded() const { return unloaded_; }

    // ---- power ----
    // The power switch was clicked: OFF to ON (or to waiting for the
    // synthesizer), a second click while waiting cancels, ON to OFF.
    void powerClicked();
    bool powerOn() const { return state_.powerOn; }
    // The switch is down and the power still OFF while the synthesizer loads.
    bool powerPending() const { return powerPending_; }
    // ---- keys of the computer keyboard (virtual-key codes) ----
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // Shift, Control, F1 .. F12, a piano key or a drum pad's key.
    bool isOurKey(int keyCode) const;
    // A shortcut key: the octave, the tracks and the wave recorder answer
    // here, each as its button would (the tracks refuse what their buttons
    // could not do; a wave button's key works only while the button can be
    // pressed); About and the instrument chooser are announced by
    // `shortcut`, as they open windows.
    void shortcutKey(int keyCode);

    // ---- mouse and its glide ----
    // A left press on a piano key or pad; true when it started a glide.
    bool mouseKeyDown(int index);
    void mouseKeyUp(int index);
    bool mousePadDown(int index);
    void mousePadUp(int index);
    // The glide reaches or leaves a key or a pad (-1: none).
    void glideEnter(int key, int pad);
    void glideLeave(int key, int pad);

    // ---- the joystick ----
    const Joystick& joystick() const { return joy_.device(); }

    // ---- controls ----
    void setOctave(int octave);  // -2 .. 2
    void setTone(int semitones);
    void setPianoVelocity(int velocity);
    void setDrumVelocity(int velocity);
    void setShowKeyLetters(bool on);
    void setReverbBox(bool checked);
    bool reverbBox() const { return reverbBox_; }

    // ---- the instrument ----
    // False, after telling the user, when the chooser may not open (power OFF).
    bool mayChooseInstrument();
    // The chooser's press on an instrument: it becomes current, reverb follows it.
    void chooseInstrument(int program);
    // The chooser's release: the piano changes to it and its name shows.
    void pickInstrument(int program);
    const QString& instrumentName() const { return instrumentName_; }
    const InstrumentCatalogue& instrumentCatalogue() const { return catalogue_; }

    // ---- MIDI ports ----
    // The MIDI input: "" every device and the program's own input port, "none"
    // nothing, other text the first port whose name holds it. Stored in the
    // settings file; while the power is ON the input opens again at once.
    void chooseMidiIn(const QString& choice);
    const QString& midiInChoice() const { return midiInChoice_; }
    // The names of the input ports open now.
    QStringList midiInPorts() const { return midiIn_.portNames(); }
    // The MIDI output: "" the built-in synthesizer, other text an external
    // port. Stored in the settings file; while the power is ON it goes OFF
    // and ON again on the new port.
    void chooseMidiOut(const QString& port);
    const QString& midiOutPort() const { return outChoice_.portName; }
    // The whole "MIDI OUT" choice: the port, and the SoundFont and gain of the
    // built-in synthesizer (which offline renders use whatever the port).
    const MidiOutChoice& midiOutChoice() const { return outChoice_; }
    void setMidiInFactory(MidiInFactory make) { midiIn_.setFactory(std::move(make)); }

    // ---- the drum pads ----
    // New sounds and triggers' captions: the captions change, the file is written.
    void setDrumPads(const DrumPadTable& pads);
    // The pads' captions are shown afresh and the settings file written.
    void fillDrumCaptions();
    // The default sounds at once, as "&Default" gives them; captions and file stay.
    void restoreDefaultDrumPads();
    // The settings ask for the power to be switched ON as the program starts.
    bool powerOnAtStart() const { return powerOnAtStart_; }
    // Stored in the settings file; takes effect at the next start.
    void setPowerOnAtStart(bool on);

    // ---- the built-in synthesizer's sound ----
    // Each is stored in the settings file and, while the built-in
    // synthesizer is the output, heard at once (an external port's choice
    // keeps them for the built-in synthesizer).
    //
    // A SoundFont loads in the background while the one in use plays on, and
    // takes its place with the instrument kept; `soundFontSwitched` tells how
    // it went. One that fails to load is not stored, and a box says why.
    void chooseSoundFont(const QString& path);
    // The SoundFont the built-in synthesizer plays (the system's when none is chosen).
    QString soundFontInUse() const;
    // The master level, 0..10; `store` false while the user still moves it.
    void setGain(double gain, bool store = true);
    double gain() const;
    // The output buffer: both unset "Automatic", otherwise fixed.
    void chooseBuffer(std::optional<int> periodSize, std::optional<int> periods);
    // Frames per second of the built-in synthesizer's output.
    int outputRate() const;
    // A "Sound Test": the sound at the drum volume.
    void testDrumSound(int sound);
    DrumPadTable& drumPads() { return drumPads_; }
    const DrumSoundNames& drumSoundNames() const { return drumSoundNames_; }
    QString drumCaptionOf(int pad) const;

    // ---- what the windows show ----
    bool keyLitNow(int index) const { return keyLit_[index]; }
    bool padLitNow(int index) const { return padLit_[index]; }

    // The two tracks of the melody recorder and the wave recorder's take.
    TrackMachine& tracks() { return tracks_; }
    WaveTake& wave() { return wave_; }

    const AppState& state() const { return state_; }
    MidiDrum& midi() { return midi_; }
    MidiOutPort& port() { return *port_; }
    const KeyTable& keyTable() const { return keyTable_; }
    const AppPaths& paths() const { return paths_; }
    Dialogs& dialogs() { return dialogs_; }

signals:
    void powerChanged(bool on);
    void powerPendingChanged(bool pending);
    void keyLit(int index, bool lit);
    void padLit(int index, bool lit);
    void octaveChanged(int octave);
    void instrumentChanged(const QString& name);
    void drumPadsChanged();
    void showKeyLettersChanged(bool on);
    // A shortcut whose work lies with a window (About, the instrument chooser).
    void shortcut(ShortcutAction action);
    // A piano key or a pad was played while the power is OFF (and not on its
    // way ON): nothing sounds until the switch is found.
    void powerNeeded();
    // A SoundFont chosen has loaded and plays (`loaded`), or failed (the box
    // has told why, the old one plays on).
    void soundFontSwitched(bool loaded, const QString& soundFont);

private:
    void startPianoNote(int index, SoundingNotes& source);
    bool stopPianoNote(int index, SoundingNotes& source, uint8_t velocity);
    void releaseMouseNotes(int first);
    void clearHeldInput();
    void strikePad(int index);
    void setKeyLit(int index, bool lit);
    void setPadLit(int index, bool lit);
    void saveSettingsFile();
    std::function<void()> whenPortReady();
    void portReady();
    void switchPowerOn();
    void switchPowerOff();
    void endPowerPending();
    void setPowerPending(bool pending);
    void keptUntilPowerOn(bool down, int keyCode);
    // A port whose sound output went away switches the power OFF and says so once.
    void checkOutputLost();
    void showMidiPianoNote(int note, bool held);
    void showMidiDrumNote(int note, bool held);
    void soundFontLoaded(bool loaded, const QString& soundFont, const QString& why);

    AppPaths paths_;
    Dialogs& dialogs_;
    PortFactory makePort_;
    AppState state_;
    std::unique_ptr<MidiOutPort> port_;
    MidiDrum midi_;
    TrackMachine tracks_;
    WaveTake wave_;
    KeyTable keyTable_{};
    DrumPadTable drumPads_{};
    DrumSoundNames drumSoundNames_{};
    InstrumentCatalogue catalogue_{};
    QString instrumentName_ = QStringLiteral("Acoustic Grand Piano");
    bool reverbBox_ = false;

    SoundingNotes keyNotes_;    // notes sounded by keys held on the computer keyboard
    SoundingNotes mouseNotes_;  // notes sounded by the mouse and its glide
    std::array<bool, kPianoKeyCount> keyLit_{};
    std::array<bool, kDrumPadCount> padLit_{};
    // The joystick on the pads above; its thread sends through midi_.
    JoystickInput joy_;
    bool unloaded_ = false;
    bool powerPending_ = false;
    // Keys that went down or up after the power switch was clicked and before
    // the synthesizer was ready: they are played, in order, once the power is ON.
    struct KeyWhilePending {
        bool down;
        int keyCode;
    };
    std::vector<KeyWhilePending> keysWhilePending_;

    MidiOutChoice outChoice_;
    QString midiInChoice_;
    WaveSource waveSource_;  // "Source" of the "WAVE" section
    std::array<int, 128> midiLitKey_{};  // the key each incoming piano note lit, -1 none
    // Watches, while the power is ON, for a port whose sound output went away.
    QTimer* outputWatch_ = nullptr;
    // Its threads send to the port through midi_: it goes first.
    MidiInput midiIn_;
    bool powerOnAtStart_ = false;
};
