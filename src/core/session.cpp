// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/session.h"

#include <algorithm>
#include <cstdio>

#include <QPointer>
#include <QTimer>

#include "base/dialogs.h"
#include "base/midimessage.h"
#include "midi/fluidsynthport.h"
#include "midi/soundfontlist.h"
#include "settings/settings.h"

Session::Session(const AppPaths& paths, Dialogs& dialogs, PortFactory makePort, QObject* parent)
    : QObject(parent),
      paths_(paths),
      dialogs_(dialogs),
      makePort_(std::move(makePort)),
      port_(makePort_(MidiOutChoice{})),
      midi_(state_, dialogs_, *port_),
      tracks_(state_, midi_, dialogs_, paths_.melodyFolder),
      wave_(dialogs_, paths_.tempFolder),
      joy_(state_, drumPads_, padLit_, midi_),
      midiIn_(midi_) {
    outputWatch_ = new QTimer(this);
    outputWatch_->setInterval(250);
    connect(outputWatch_, &QTimer::timeout, this, &Session::checkOutputLost);
    connect(&joy_, &JoystickInput::strike, this, &Session::strikePad);
    connect(&joy_, &JoystickInput::padLit, this, &Session::setPadLit);
    connect(&midiIn_, &MidiInput::pianoNote, this, &Session::showMidiPianoNote);
    connect(&midiIn_, &MidiInput::drumNote, this, &Session::showMidiDrumNote);
    connect(&midiIn_, &MidiInput::programChosen, this, [this](int program) {
        if (!state_.powerOn) return;
        chooseInstrument(program);
        pickInstrument(program);
    });
    midiLitKey_.fill(-1);
    wave_.setSource(waveSource_, port_->soundTap());
}

// The MIDI input goes first: nothing more comes in while the rest goes.
Session::~Session() = default;

void Session::load() {
    catalogue_ = buildInstrumentCatalogue();
    buildDrumPads(drumPads_);
    QString instrument;
    const MidiOutChoice choice = loadSettings(paths_, catalogue_, state_, drumPads_, instrument);
    instrumentName_ = instrument;
    outChoice_ = choice;
    midiInChoice_ = loadMidiInPort(paths_);
    waveSource_ = loadWaveSource(paths_);
    powerOnAtStart_ = loadPowerOnAtStart(paths_);
    midiIn_.setDrumVolume(state_.drumVelocity);
    if (!choice.isDefault()) {
        port_ = makePort_(choice);
        midi_.setPort(*port_);
    }
    // The wave recorder takes the sound of this port's synthesizer, if it has one.
    wave_.setSource(waveSource_, port_->soundTap());
    // The synthesizer loads its SoundFont meanwhile, so that power ON finds it ready.
    port_->prepare(static_cast<uint8_t>(state_.currentProgram), whenPortReady());
    keyTable_ = buildKeyTable();
    // The joystick is looked for on its own thread, and its rest position read
    // there, once the event loop runs: the window shows meanwhile.
    joy_.start();

    // The reverb box shows what was saved; the effective flag follows the instrument.
    reverbBox_ = state_.reverbOn != 0;
    updateReverb(state_, reverbBox_, state_.currentProgram);
    drumSoundNames_ = buildDrumSoundNames();
    joy_.updateStrikes();
    tracks_.loadStoredMelodies();
    emit instrumentChanged(instrumentName_);
}

void Session::saveSettingsFile() { saveSettings(paths_, state_, drumPads_, instrumentName_); }

void Session::unload() {
    unloaded_ = true;
    endPowerPending();  // a power ON still waiting for the synthesizer comes to nothing
    outputWatch_->stop();
    // A melody take still recording is stored as power OFF stores it, asking nothing.
    tracks_.setEnabled(false);
    midiIn_.close();
    midi_.closeMidiPort();
    saveSettingsFile();
    wave_.setEnabled(false);
}

void Session::shutdownBySignal() {
    if (unloaded_) return;
    unloaded_ = true;
    endPowerPending();
    outputWatch_->stop();
    // A signal comes when the user cannot answer or see anything (logout,
    // Ctrl+C in a terminal): what was played is stored as power OFF stores
    // it, as at EXIT, and an unsaved wave take is kept without asking.
    if (!wave_.keepTakeAtShutdown(keptTakePath())) {
        std::fprintf(stderr, "vemo-piano: the recorded wave take could not be kept in %s\n",
                     qPrintable(keptTakePath()));
    }
    midiIn_.close();
    tracks_.setEnabled(false);
    midi_.closeMidiPort();
    saveSettingsFile();
}

void Session::offerKeptTake() {
    tracks_.tellRecoveredTake();
    wave_.offerKeptTake(keptTakePath());
}

// ---- power ----

// Called by the port, on its loading thread, once the synthesizer is ready
// (or failed to load); this thread takes it from there.
std::function<void()> Session::whenPortReady() {
    return [this] { QMetaObject::invokeMethod(this, [this] { portReady(); }, Qt::QueuedConnection); };
}

void Session::portReady() {
    if (!powerPending_ || unloaded_) return;
    const std::vector<KeyWhilePending> keys = std::move(keysWhilePending_);
    endPowerPending();
    switchPowerOn();
    for (const KeyWhilePending& k : keys) {
        if (!state_.powerOn) break;
        if (k.down) {
            keyDown(k.keyCode);
        } else {
            keyUp(k.keyCode);
        }
    }
}

void Session::setPowerPending(bool pending) {
    powerPending_ = pending;
    joy_.setPowerPending(pending);
    emit powerPendingChanged(pending);
}

void Session::endPowerPending() {
    keysWhilePending_.clear();
    if (powerPending_) setPowerPending(false);
}

// A key played while the switch waits for the synthesizer: kept for the
// moment the power comes ON (a few hundred at most; a cancelled ON drops them).
void Session::keptUntilPowerOn(bool down, int keyCode) {
    if (powerPending_) {
        if (keysWhilePending_.size() < 512) keysWhilePending_.push_back({down, keyCode});
        return;
    }
    if (down && (pianoKeyForCode(keyTable_, keyCode) >= 0 || drumPadForKey(drumPads_, keyCode) >= 0))
        emit powerNeeded();
}

void Session::powerClicked() {
    // Joystick inputs held while the power comes ON strike then, once.
    joy_.applySoon();
    if (state_.powerOn) {
        switchPowerOff();
        return;
    }
    if (powerPending_) {
        // Clicked again before the synthesizer was ready: the power stays OFF.
        endPowerPending();
        return;
    }
    if (port_->prepare(static_cast<uint8_t>(state_.currentProgram), whenPortReady())) {
        // The synthesizer is still loading: the switch stays down and the
        // power comes ON when it is ready, without holding anything up.
        setPowerPending(true);
        return;
    }
    switchPowerOn();
}

void Session::switchPowerOn() {
    wave_.setEnabled(true);
    tracks_.setEnabled(true);
    const uint32_t result = midi_.openMidiPort();
    if (result == midiresult::kNoError) {
        state_.powerOn = true;
        emit powerChanged(true);
        outputWatch_->start();
        midiIn_.open(midiInChoice_);
    } else {
        emit powerChanged(false);
        // Nothing can play while the power is OFF: both recorders go back to how they were.
        tracks_.setEnabled(false);
        wave_.setEnabled(false);
    }
}

void Session::switchPowerOff() {
    // What a MIDI keyboard holds is let go first, while a recording still takes it.
    midiIn_.close();
    // The recorders stop next: a take is stored, a player sends its notes' ends.
    wave_.setEnabled(false);
    tracks_.setEnabled(false);
    const uint32_t result = midi_.closeMidiPort();
    if (result == midiresult::kNoError) {
        outputWatch_->stop();
        state_.powerOn = false;
        emit powerChanged(false);
        clearHeldInput();
    } else {
        // The power stays ON, and so do the recorders and the MIDI input.
        emit powerChanged(true);
        wave_.setEnabled(true);
        tracks_.setEnabled(true);
        midiIn_.open(midiInChoice_);
    }
}

void Session::checkOutputLost() {
    if (!state_.powerOn || !midi_.port().outputLost()) return;
    outputWatch_->stop();
    powerClicked();  // power OFF: the next ON opens the output again
    dialogs_.messageBox(tr("There's No Midi Port / Souncard"), MsgIcon::Information, MsgButtons::Ok,
                        //: the title of a message box
                        tr("ERROR"));
}

// ---- notes ----

// Sounds key `index` by the rule of the moment and remembers the note for its release.
void Session::startPianoNote(int index, SoundingNotes& source) {
    const uint8_t note = noteNumber(keyTable_[index], state_.currentOctave, state_.toneShift);
    source.start(index, note);
    midi_.sendChannelMessage(midi::NoteOn, 0, note, state_.pianoVelocity);
}

// The note-off goes to the note the key's note-on sent, even when the octave or
// the tone changed while it was held; with reverb on the note is let ring. A key
// that sounds nothing from `source` sends nothing. True when it was sounding.
bool Session::stopPianoNote(int index, SoundingNotes& source, uint8_t velocity) {
    const std::optional<uint8_t> note = source.stop(index);
    if (note && state_.reverbOn == 0) midi_.sendChannelMessage(midi::NoteOff, 0, *note, velocity);
    return note.has_value();
}

// A mouse release ends the note of the key that reports it, then any other the
// glide still sounds (the release came before the pointer's move off that key),
// and shows that key unpressed unless the computer keyboard holds it.
void Session::releaseMouseNotes(int first) {
    if (first >= 0) stopPianoNote(first, mouseNotes_, state_.pianoVelocity);
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (stopPianoNote(i, mouseNotes_, state_.pianoVelocity) && !keyTable_[i].pressed) setKeyLit(i, false);
    }
}

// With the power OFF nothing is held any more: the keys and pads forget their
// held state and show their normal colours, so each sounds at its next press.
void Session::clearHeldInput() {
    midiLitKey_.fill(-1);
    for (PianoKey& key : keyTable_) key.pressed = false;
    for (DrumPad& pad : drumPads_) pad.pressed = false;
    keyNotes_.clear();
    mouseNotes_.clear();
    state_.glideActive = false;
    state_.drumMouseHeld = false;
    for (int i = 0; i < kPianoKeyCount; ++i) setKeyLit(i, false);
    for (int i = 0; i < kDrumPadCount; ++i) setPadLit(i, false);
}

void Session::setKeyLit(int index, bool lit) {
    keyLit_[index] = lit;
    emit keyLit(index, lit);
}

void Session::setPadLit(int index, bool lit) {
    padLit_[index] = lit;
    emit padLit(index, lit);
}

void Session::strikePad(int index) {
    setPadLit(index, true);
    const DrumStrike s = drumStrike(drumPads_[index], state_.drumVelocity);
    midi_.sendChannelMessage(s.status, s.channel, s.note, s.velocity);
}

// ---- the computer keyboard ----

bool Session::isOurKey(int keyCode) const {
    return shortcutForKey(keyCode).has_value() || pianoKeyForCode(keyTable_, keyCode) >= 0 ||
           drumPadForKey(drumPads_, keyCode) >= 0;
}

void Session::keyDown(int keyCode) {
    if (!state_.powerOn) {
        keptUntilPowerOn(true, keyCode);
        return;
    }
    shortcutKey(keyCode);
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (keyTable_[i].keyCode == keyCode) {
            if (keyTable_[i].pressed) return;  // a held key's repeat plays nothing
            keyTable_[i].pressed = true;
            startPianoNote(i, keyNotes_);
            setKeyLit(i, true);
        }
        if (i < kDrumPadCount && drumPads_[i].keyCode == keyCode) {
            if (drumPads_[i].pressed) return;
            drumPads_[i].pressed = true;
            strikePad(i);
        }
    }
}

void Session::keyUp(int keyCode) {
    if (!state_.powerOn) {
        keptUntilPowerOn(false, keyCode);
        return;
    }
    for (int i = 0; i < kPianoKeyCount; ++i) {
        if (keyTable_[i].keyCode == keyCode) {
            keyTable_[i].pressed = false;
            stopPianoNote(i, keyNotes_, 0);
            setKeyLit(i, false);
        }
        if (i < kDrumPadCount && drumPads_[i].keyCode == keyCode) {
            drumPads_[i].pressed = false;
            setPadLit(i, false);
        }
    }
}

void Session::shortcutKey(int keyCode) {
    const std::optional<ShortcutAction> action = shortcutForKey(keyCode);
    if (!action) return;
    const AppState& s = state_;
    // A track's key works as its button: the tracks refuse what the button
    // could not do. A wave button's key works only while the button can be
    // pressed.
    switch (*action) {
        case ShortcutAction::OctaveUp:
            setOctave(s.currentOctave == 2 ? -2 : s.currentOctave + 1);
            break;
        case ShortcutAction::OctaveDown:
            setOctave(s.currentOctave == -2 ? 2 : s.currentOctave - 1);
            break;
        case ShortcutAction::NextSlotTrack1:
        case ShortcutAction::NextSlotTrack2: {
            const int track = *action == ShortcutAction::NextSlotTrack1 ? 1 : 2;
            tracks_.selectSlot(track, (tracks_.selectedSlot(track) + 1) % MyRec::kSlotCount);
            break;
        }
        case ShortcutAction::PlayTrack1:
        case ShortcutAction::PlayTrack2: {
            const int track = *action == ShortcutAction::PlayTrack1 ? 1 : 2;
            tracks_.togglePlay(track);
            break;
        }
        case ShortcutAction::RecordTrack1:
        case ShortcutAction::RecordTrack2: {
            const int track = *action == ShortcutAction::RecordTrack1 ? 1 : 2;
            tracks_.toggleRecord(track);
            break;
        }
        case ShortcutAction::WavePlay:
            if (wave_.buttons().play) wave_.play();
            break;
        case ShortcutAction::WaveRecord:
            if (wave_.buttons().record) wave_.record();
            break;
        case ShortcutAction::WaveStop:
            if (wave_.buttons().stop) wave_.stop();
            break;
        case ShortcutAction::WaveSave:
            if (wave_.buttons().save) wave_.save();
            break;
        case ShortcutAction::About:
        case ShortcutAction::ChooseInstrument:
            emit shortcut(*action);
            break;
    }
}

// ---- the mouse ----

bool Session::mouseKeyDown(int index) {
    if (!state_.powerOn) {
        if (!powerPending_) emit powerNeeded();
        return false;
    }
    state_.glideActive = true;
    setKeyLit(index, true);
    startPianoNote(index, mouseNotes_);
    return true;
}

void Session::mouseKeyUp(int index) {
    if (!state_.powerOn) return;
    for (int i = 0; i < kPianoKeyCount; ++i) setKeyLit(i, false);
    releaseMouseNotes(index);
    state_.glideActive = false;
}

bool Session::mousePadDown(int index) {
    if (!state_.powerOn) {
        if (!powerPending_) emit powerNeeded();
        return false;
    }
    state_.glideActive = true;
    state_.drumMouseHeld = true;
    strikePad(index);
    return true;
}

void Session::mousePadUp(int index) {
    state_.drumMouseHeld = false;
    if (!state_.powerOn) return;
    setPadLit(index, false);
    releaseMouseNotes(-1);
    state_.glideActive = false;
}

void Session::glideEnter(int key, int pad) {
    if (key >= 0) {
        setKeyLit(key, true);
        startPianoNote(key, mouseNotes_);
    }
    if (pad >= 0) strikePad(pad);
}

void Session::glideLeave(int key, int pad) {
    if (key >= 0) {
        setKeyLit(key, false);
        stopPianoNote(key, mouseNotes_, 0);
    }
    if (pad >= 0) setPadLit(pad, false);
}

// ---- controls ----

void Session::setOctave(int octave) {
    const auto value = static_cast<int16_t>(std::clamp(octave, -2, 2));
    if (value == state_.currentOctave) return;
    state_.currentOctave = value;
    emit octaveChanged(value);
}

void Session::setTone(int semitones) { state_.toneShift = static_cast<uint8_t>(std::clamp(semitones, 0, 20)); }

void Session::setPianoVelocity(int velocity) {
    state_.pianoVelocity = static_cast<uint8_t>(std::clamp(velocity, 0, 127));
}

void Session::setDrumVelocity(int velocity) {
    state_.drumVelocity = static_cast<uint8_t>(std::clamp(velocity, 0, 127));
    joy_.updateStrikes();
    midiIn_.setDrumVolume(state_.drumVelocity);
}

void Session::setShowKeyLetters(bool on) {
    state_.showKeyLetters = on ? 1 : 0;
    emit showKeyLettersChanged(on);
}

void Session::setReverbBox(bool checked) {
    reverbBox_ = checked;
    updateReverb(state_, checked, state_.currentProgram);
}

// ---- the instrument ----

bool Session::mayChooseInstrument() {
    if (state_.powerOn) return true;
    dialogs_.messageBox(tr("Please Turn On The Power First!"), MsgIcon::Information, MsgButtons::Ok,
                        //: the title of a message box
                        tr("Error"));
    return false;
}

void Session::chooseInstrument(int program) {
    if (program < 0 || program > 127) return;
    state_.currentProgram = static_cast<int16_t>(program);
    updateReverb(state_, reverbBox_, state_.currentProgram);
}

void Session::pickInstrument(int program) {
    if (program < 0 || program > 127) return;
    instrumentName_ = catalogue_[program / 8].instruments[program % 8].instrumentName;
    emit instrumentChanged(instrumentName_);
    midi_.sendChannelMessage(midi::ProgramChange, 0, static_cast<uint8_t>(program), 0);
}

// ---- the drum pads ----

QString Session::drumCaptionOf(int pad) const { return drumCaption(drumPads_[pad], drumSoundNames_); }

void Session::fillDrumCaptions() {
    emit drumPadsChanged();
    joy_.updateStrikes();
    saveSettingsFile();
}

void Session::setDrumPads(const DrumPadTable& pads) {
    for (int i = 0; i < kDrumPadCount; ++i) {
        drumPads_[i].soundIndex = pads[i].soundIndex;
        drumPads_[i].inputKind = pads[i].inputKind;
    }
    fillDrumCaptions();
}

void Session::restoreDefaultDrumPads() {
    buildDrumPads(drumPads_);
    joy_.updateStrikes();
}

void Session::testDrumSound(int sound) {
    if (sound < 0 || sound >= kDrumSoundCount) return;
    midi_.sendChannelMessage(kNoteOnStatus, kDrumChannel, static_cast<uint8_t>(kFirstDrumNote + sound),
                             state_.drumVelocity);
}

// ---- MIDI ports ----

// The key that plays an incoming note at the octave and tone of the moment
// lights while the note is held.
void Session::showMidiPianoNote(int note, bool held) {
    int& lit = midiLitKey_[static_cast<size_t>(note & 0x7F)];
    if (held) {
        for (int i = 0; i < kPianoKeyCount; ++i) {
            if (noteNumber(keyTable_[i], state_.currentOctave, state_.toneShift) == note) {
                lit = i;
                setKeyLit(i, true);
                break;
            }
        }
    } else if (lit >= 0) {
        if (!keyTable_[lit].pressed && !mouseNotes_.sounding(lit)) setKeyLit(lit, false);
        lit = -1;
    }
}

// An incoming drum note lights the pads of its sound while it is held.
void Session::showMidiDrumNote(int note, bool held) {
    for (int p = 0; p < kDrumPadCount; ++p) {
        if (drumStrike(drumPads_[p], state_.drumVelocity).note != note) continue;
        if (held || !drumPads_[p].pressed) setPadLit(p, held);
    }
}

void Session::chooseMidiIn(const QString& choice) {
    midiInChoice_ = choice;
    storeMidiPort(paths_, MidiPortSection::In, choice);
    if (!state_.powerOn) return;
    midiIn_.close();
    midiIn_.open(midiInChoice_);
}

void Session::chooseMidiOut(const QString& port) {
    storeMidiPort(paths_, MidiPortSection::Out, port);
    const bool wasOn = state_.powerOn;
    if (wasOn) powerClicked();
    if (state_.powerOn) return;  // the old port would not close: it stays
    if (powerPending_) endPowerPending();
    outChoice_.portName = port;
    // The old port goes only once MidiDrum holds the new one.
    std::unique_ptr<MidiOutPort> next = makePort_(outChoice_);
    midi_.setPort(*next);
    wave_.setSource(waveSource_, next->soundTap());
    port_ = std::move(next);
    port_->prepare(static_cast<uint8_t>(state_.currentProgram), whenPortReady());
    if (wasOn) powerClicked();
}

void Session::setPowerOnAtStart(bool on) {
    powerOnAtStart_ = on;
    storePowerOnAtStart(paths_, on);
}

QString Session::soundFontInUse() const {
    const QString chosen = outChoice_.soundFont.trimmed();
    return chosen.isEmpty() ? FluidSynthPort::systemSoundFont() : chosen;
}

void Session::chooseSoundFont(const QString& path) {
    QPointer<Session> self(this);
    auto done = [self](bool loaded, const QString& soundFont, const QString& why) {
        // On the synthesizer's switching thread: the rest runs on the window's.
        QMetaObject::invokeMethod(
            self.data(),
            [self, loaded, soundFont, why] {
                if (self) self->soundFontLoaded(loaded, soundFont, why);
            },
            Qt::QueuedConnection);
    };
    if (port_->switchSoundFont(path, done)) return;
    // An external port has no synthesizer of its own: a file that is a
    // SoundFont waits for the built-in one.
    if (describeSoundFont(path).path.isEmpty())
        soundFontLoaded(false, path, tr("SoundFont %1: not a SoundFont").arg(path));
    else
        soundFontLoaded(true, path, QString());
}

void Session::soundFontLoaded(bool loaded, const QString& soundFont, const QString& why) {
    if (loaded) {
        outChoice_.soundFont = soundFont;
        storeSoundFont(paths_, soundFont);
    } else {
        dialogs_.messageBox(tr("The SoundFont could not be loaded; the one in use plays on.\n\n%1").arg(why),
                            MsgIcon::Information, MsgButtons::Ok, QString());
    }
    emit soundFontSwitched(loaded, soundFont);
}

void Session::setGain(double gain, bool store) {
    outChoice_.gain = std::clamp(gain, 0.0, FluidSynthPort::kMaxGain);
    port_->setGain(*outChoice_.gain);
    if (store) storeGain(paths_, outChoice_.gain);
}

double Session::gain() const { return outChoice_.gain.value_or(FluidSynthPort::kDefaultGain); }

void Session::chooseBuffer(std::optional<int> periodSize, std::optional<int> periods) {
    outChoice_.periodSize = periodSize;
    outChoice_.periods = periods;
    port_->setBuffer(periodSize, periods);
    storeBuffer(paths_, periodSize, periods);
}

int Session::outputRate() const {
    const int rate = port_->outputRate();
    return rate > 0 ? rate : PulseOutput::kSampleRate;
}
