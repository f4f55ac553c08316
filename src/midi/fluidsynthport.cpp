// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/fluidsynthport.h"

#include "base/realtime.h"
#include "midi/pulseoutput.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kSampleRate = PulseOutput::kSampleRate;  // the stream's, and the synthesizer's for ALSA

// After half a second of silence (FluidSynthEngine::kSilence) with no voice
// left the synthesizer rests.
constexpr int kSilenceBeforeRest = kSampleRate / 2;

// The block as the user hears it goes to the wave recorder's tap, which
// copies it only while a recording runs.
inline void tapBlock(SoundTap& tap, int frames, int nout, float* out[], int64_t renderNs) {
    if (nout >= 1) tap.write(out[0], nout >= 2 ? out[1] : out[0], frames, renderNs);
}

}  // namespace

FluidSynthPort::FluidSynthPort(QString soundFont, std::optional<double> gain, std::optional<int> periodSize,
                               std::optional<int> periods)
    : soundFont_(std::move(soundFont)),
      gain_(gain && std::isfinite(*gain) ? std::clamp(*gain, 0.0, kMaxGain) : kDefaultGain),
      periodSize_(periodSize ? std::clamp(*periodSize, kMinPeriodSize, kMaxPeriodSize) : kDefaultPeriodSize),
      periods_(periods ? std::clamp(*periods, kMinPeriods, kMaxPeriods) : kDefaultPeriods),
      adaptive_(!periodSize && !periods),
      engine_(std::make_unique<FluidSynthEngine>(
          FluidSynthEngine::Choices{gain_, kSampleRate, periodSize_, periods_, FluidSynthEngine::Use::Live})),
      tap_(std::make_shared<SoundTap>()) {
    tap_->setWakeUp(&FluidSynthPort::wakeOutput, this);
}

FluidSynthPort::~FluidSynthPort() {
    tap_->setWakeUp(nullptr, nullptr);
    release();
}

QString FluidSynthPort::systemSoundFont() { return FluidSynthEngine::systemSoundFont(); }

QString FluidSynthPort::soundFontPath() const {
    std::lock_guard lock(engineMutex_);
    return soundFont_.isEmpty() ? systemSoundFont() : soundFont_;
}

double FluidSynthPort::gain() const {
    std::lock_guard lock(engineMutex_);
    return gain_;
}

int FluidSynthPort::outputRate() const {
    std::lock_guard lock(engineMutex_);
    return driverEngine_ ? driverEngine_->driverRate() : kSampleRate;
}


int FluidSynthPort::periodSize() const { return pulse_ ? pulse_->buffer().periodSize : periodSize_; }

int FluidSynthPort::periods() const { return pulse_ ? pulse_->buffer().periods : periods_; }

double FluidSynthPort::bufferMilliseconds() const { return 1000.0 * periodSize() * periods() / kSampleRate; }

int FluidSynthPort::underruns() const { return pulse_ ? pulse_->underruns() : 0; }

void FluidSynthPort::loadFailed(uint32_t result, const QString& why) {
    std::lock_guard lock(loadMutex_);
    load_ = Load::Failed;
    loadResult_ = result;
    loadError_ = why;
}

// The driver's audio thread: FluidSynth renders into the driver's buffers
// (reverb and chorus mixed in), then a peak limiter with instant attack keeps
// every sample at or below kCeiling, so that a loud chord with drums never
// clips however high the master level is.
int FluidSynthPort::render(void* data, int frames, int nfx, float* fx[], int nout, float* out[]) {
    auto* self = static_cast<FluidSynthPort*>(data);
    // Each output thread asks once to run in real time, as sound servers do.
    thread_local bool priorityAsked = false;
    if (!priorityAsked) {
        priorityAsked = true;
        realtime::requestForCurrentThread(60, "the synthesizer's output");
    }
    // The block holds what was sent before this moment.
    const int64_t renderNs = SoundTap::nowNs();
    std::lock_guard lock(self->engineMutex_);
    FluidSynthEngine& engine = *self->engine_;
    // No voice sounds and the last one's reverb has died away: the output is
    // silence, and the synthesizer need not compute it. A note-on makes a
    // voice at once, so the next period renders it.
    if (self->silentFrames_ >= kSilenceBeforeRest && engine.activeVoices() == 0) {
        for (int c = 0; c < nout; ++c) std::fill_n(out[c], frames, 0.0f);
        for (int c = 0; c < nfx; ++c) std::fill_n(fx[c], frames, 0.0f);
        tapBlock(*self->tap_, frames, nout, out, renderNs);
        return 0;  // rendered
    }
    engine.render(out[0], nout >= 2 ? out[1] : out[0], frames);
    // The reverb and chorus are mixed into the first pair; further outputs
    // stay silent.
    for (int c = 2; c < nout; ++c) std::fill_n(out[c], frames, 0.0f);
    for (int c = 0; c < nfx; ++c) std::fill_n(fx[c], frames, 0.0f);
    const float loudest = self->limiter_.apply(out, nout, frames);
    self->silentFrames_ = loudest < FluidSynthEngine::kSilence ? std::min(self->silentFrames_ + frames, kSilenceBeforeRest) : 0;
    tapBlock(*self->tap_, frames, nout, out, renderNs);
    return 0;  // rendered
}

// The output's thread: the stream may rest once its output has been silent
// for half a second (a voice may still fade far below hearing), unless a
// recording takes what it renders.
PulseOutput::Quiet FluidSynthPort::quiet(void* data) {
    auto* self = static_cast<FluidSynthPort*>(data);
    if (self->tap_->claimed()) return PulseOutput::Quiet::Recording;
    return self->silentFrames_ >= kSilenceBeforeRest ? PulseOutput::Quiet::Yes : PulseOutput::Quiet::No;
}

// The output's thread. The sound server went away: a recording of what the
// synthesizer plays has lost its sound from here on, and one started
// meanwhile has none. It is back and the output plays again: every note
// still sounding, held when the server went or played while it was away,
// ends at once, so that nothing drones and no key pressed meanwhile is
// heard late. (While the power is OFF the synthesizer is silent already.)
void FluidSynthPort::serverChanged(void* data, PulseOutput::Server news) {
    auto* self = static_cast<FluidSynthPort*>(data);
    switch (news) {
        case PulseOutput::Server::Away: self->tap_->outputInterrupted(); break;
        case PulseOutput::Server::Back: self->tap_->outputReturned(); break;
        case PulseOutput::Server::BackPlaying: {
            std::lock_guard lock(self->engineMutex_);
            self->engine_->soundsOff();
            for (ChannelMirror& c : self->channels_) c.notes.fill(0);
            self->tap_->outputReturned();
            break;
        }
    }
}

bool FluidSynthPort::outputAway() const { return open_ && pulse_ && pulse_->away(); }

// A recording starts: a resting output renders again at once.
void FluidSynthPort::wakeOutput(void* data) {
    auto* self = static_cast<FluidSynthPort*>(data);
    if (self->pulse_) self->pulse_->wake();
}

bool FluidSynthPort::prepare(uint8_t program, std::function<void()> ready) {
    {
        std::lock_guard lock(loadMutex_);
        if (load_ == Load::Running) {
            whenLoaded_ = std::move(ready);
            return true;
        }
        if (load_ == Load::Loaded) return false;
    }
    // Nothing loaded yet, or the last load failed: load (again). A thread that
    // ended has nothing left to do but end.
    if (loader_.joinable()) loader_.join();
    failureReported_ = false;
    PulseOutput::describeTheProgram();
    QString why;
    program0_.store(program, std::memory_order_relaxed);
    if (!engine_->openSoundFont(soundFontPath(), &why)) {
        loadFailed(midiresult::kNoDevice, why);
        return false;
    }
    {
        std::lock_guard lock(loadMutex_);
        load_ = Load::Running;
        whenLoaded_ = std::move(ready);
    }
    loader_ = std::thread([this, program] { load(program); });
    return true;
}

// The loading thread: loads the SoundFont into the engine and chooses
// `program` on channel 0, which reads that instrument's samples (the piano's
// and the drums' come with the SoundFont), then hands them over (or says why
// it failed).
void FluidSynthPort::load(int program) {
    QString why;
    const uint32_t result = engine_->load(&why);
    if (result == midiresult::kNoError) engine_->send(midi::pack(midi::ProgramChange, 0, program));
    // The stream is made now, corked, so that power ON only uncorks it. With
    // no sound server here, the open tries every output again.
    std::unique_ptr<PulseOutput> warm;
    if (result == midiresult::kNoError) {
        QString ignored;
        warm = startPulse(ignored);
    }
    std::function<void()> ready;
    {
        std::lock_guard lock(loadMutex_);
        warmPulse_ = std::move(warm);
        load_ = result == midiresult::kNoError ? Load::Loaded : Load::Failed;
        loadResult_ = result;
        loadError_ = why;
        ready = std::move(whenLoaded_);
        whenLoaded_ = nullptr;
    }
    loadEnded_.notify_all();
    if (ready) ready();
}

uint32_t FluidSynthPort::open() {
    if (isOpen()) return midiresult::kAllocated;
    error_.clear();
    bool loadAgain;
    {
        std::lock_guard lock(loadMutex_);
        loadAgain = load_ == Load::None || (load_ == Load::Failed && failureReported_);
    }
    if (loadAgain) prepare(0, nullptr);
    {
        std::unique_lock lock(loadMutex_);
        loadEnded_.wait(lock, [this] { return load_ != Load::Running; });
        if (load_ == Load::Failed) {
            failureReported_ = true;
            error_ = loadError_;
            return loadResult_;
        }
    }
    return openOutput();
}

// Starts the sound output for the loaded synthesizer: the program's own
// PulseAudio stream, else FluidSynth's ALSA or JACK driver.
uint32_t FluidSynthPort::openOutput() {
    // A JACK client must not start a server of its own.
    if (!qEnvironmentVariableIsSet("JACK_NO_START_SERVER")) qputenv("JACK_NO_START_SERVER", "1");
    bool busy = false;
    QStringList why;
    limiter_.reset();
    silentFrames_ = 0;
    if (!pulse_) pulse_ = std::move(warmPulse_);
    if (pulse_ && pulse_->lost()) pulse_.reset();
    QString pulseWhy;
    if (!pulse_) pulse_ = startPulse(pulseWhy);
    // A recording of the synthesizer finds the output there, unless the
    // stream says that its server is away as it resumes.
    tap_->outputReturned();
    if (pulse_) {
        pulse_->resume();
        open_ = true;
        driverName_ = QStringLiteral("pulseaudio");
        tap_->outputOpened(kSampleRate);
        return midiresult::kNoError;
    }
    why << QStringLiteral("pulseaudio: ") + pulseWhy;
    for (const char* name : {"alsa", "jack"}) {
        limiter_.reset();
        silentFrames_ = 0;
        QString driverWhy;
        if (engine_->startDriver(name, &FluidSynthPort::render, this, &driverWhy)) {
            driverRuns_ = true;
            {
                std::lock_guard lock(engineMutex_);
                driverEngine_ = engine_.get();
            }
            open_ = true;
            driverName_ = QString::fromLatin1(name);
            // JACK's driver renders at the server's rate.
            tap_->outputOpened(engine_->driverRate());
            return midiresult::kNoError;
        }
        if (driverWhy.contains(QLatin1String("busy"), Qt::CaseInsensitive)) busy = true;
        why << QStringLiteral("%1: %2").arg(QLatin1String(name), driverWhy);
    }
    error_ = QStringLiteral("no sound output could be opened (%1)").arg(why.join(QStringLiteral("; ")));
    return busy ? midiresult::kAllocated : midiresult::kNoDevice;
}

uint32_t FluidSynthPort::send(MidiShortMessage m) {
    if (!isOpen()) return midiresult::kInvalidHandle;
    uint32_t result;
    {
        std::lock_guard lock(engineMutex_);
        result = engine_->send(m);
        if (result == midiresult::kNoError) mirror(m);
    }
    if (!pulse_) return result;
    // Only a note makes a resting output sound; the first choice of an
    // instrument reads its samples, holding the render back.
    if (midi::startsNote(m)) pulse_->wake();
    if (midi::kind(m) == midi::ProgramChange) pulse_->excuseStall();
    return result;
}

bool FluidSynthPort::outputLost() const { return open_ && pulse_ && pulse_->lost(); }

uint32_t FluidSynthPort::close() {
    if (!isOpen()) return midiresult::kInvalidHandle;
    // Silent at once: nothing more reaches the sound server.
    closeOutput();
    // The kept synthesizer meets the next power ON as a new one would: every
    // voice off, the reverb and chorus empty, every channel at its defaults,
    // and the instrument played kept loaded. The stream renders at once when
    // the power comes ON again: whatever is left would be heard.
    std::lock_guard lock(engineMutex_);
    engine_->resetToDefaults();
    channels_.fill(ChannelMirror{});
    return midiresult::kNoError;
}

// The program's own stream is corked and kept for the next ON, unless the
// server stayed away for good.
std::unique_ptr<PulseOutput> FluidSynthPort::startPulse(QString& why) {
    auto pulse = std::make_unique<PulseOutput>(&FluidSynthPort::render, &FluidSynthPort::quiet,
                                               &FluidSynthPort::serverChanged, this,
                                               PulseOutput::Buffer{periodSize_, periods_}, adaptive_, awayLimitMs_);
    if (!pulse->start(why)) return nullptr;
    return pulse;
}

void FluidSynthPort::closeOutput() {
    open_ = false;
    if (pulse_) {
        pulse_->suspend();  // no render runs after this
        if (pulse_->lost()) pulse_.reset();
    }
    if (driverRuns_) {
        // The driver's thread renders under the engine's lock: it is not held here.
        driverEngine_->stopDriver();
        std::lock_guard lock(engineMutex_);
        driverEngine_ = nullptr;
        retired_.reset();
    }
    driverRuns_ = false;
    driverName_.clear();
    tap_->outputClosed();
}

void FluidSynthPort::release() {
    {
        std::lock_guard lock(loadMutex_);
        whenLoaded_ = nullptr;  // no one is left to tell
    }
    {
        std::lock_guard lock(switchMutex_);
        switchWanted_.reset();
        switchDone_ = nullptr;
    }
    // A switch still loading ends first.
    if (switcher_.joinable()) switcher_.join();
    // A load still running ends first: the synthesizer it makes is deleted here.
    if (loader_.joinable()) loader_.join();
    closeOutput();
    pulse_.reset();  // its thread renders from the synth: it ends first
    warmPulse_.reset();
    // The engine goes with the port.
}

// ---- what every channel holds, for a SoundFont that takes another's place ----

// Under engineMutex_, for a message the engine took.
void FluidSynthPort::mirror(MidiShortMessage m) {
    ChannelMirror& c = channels_[static_cast<size_t>(midi::channel(m))];
    const int d1 = midi::data1(m);
    const int d2 = midi::data2(m);
    switch (midi::kind(m)) {
        case midi::NoteOff: c.notes[static_cast<size_t>(d1)] = 0; break;
        case midi::NoteOn: c.notes[static_cast<size_t>(d1)] = static_cast<uint8_t>(d2); break;
        case midi::ProgramChange:
            c.program = d1;
            if (midi::channel(m) == 0) program0_.store(d1, std::memory_order_relaxed);
            break;
        case midi::ChannelPressure: c.pressure = d1; break;
        case midi::PitchBend: c.bend = midi::bend(m); break;
        case midi::ControlChange:
            if (d1 == 120 || d1 == 123) {  // all sounds off, all notes off
                c.notes.fill(0);
            } else if (d1 == 121) {  // reset all controllers
                for (int cc = 1; cc < 120; ++cc) {
                    if (cc != 32) c.controls[static_cast<size_t>(cc)] = -1;
                }
                c.bend = -1;
                c.pressure = -1;
            } else if (d1 < 120) {
                c.controls[static_cast<size_t>(d1)] = static_cast<int16_t>(d2);
            }
            break;
        default: break;
    }
}

// Under engineMutex_: the new engine takes on every channel as it is now.
// Programs the switch chose ahead are not chosen again (that would read their
// samples again, holding up the render).
void FluidSynthPort::replayInto(FluidSynthEngine& engine) const {
    for (int ch = 0; ch < 16; ++ch) {
        const ChannelMirror& c = channels_[static_cast<size_t>(ch)];
        for (int cc : {0, 32}) {
            if (c.controls[static_cast<size_t>(cc)] >= 0)
                engine.send(midi::pack(midi::ControlChange, ch, cc, c.controls[static_cast<size_t>(cc)]));
        }
        int sf = 0, bank = 0, program = -1;
        engine.programOf(ch, &sf, &bank, &program);
        if (c.program >= 0 && c.program != program) engine.send(midi::pack(midi::ProgramChange, ch, c.program));
        for (int cc = 1; cc < 120; ++cc) {
            if (cc != 32 && c.controls[static_cast<size_t>(cc)] >= 0)
                engine.send(midi::pack(midi::ControlChange, ch, cc, c.controls[static_cast<size_t>(cc)]));
        }
        if (c.bend >= 0) engine.send(midi::pack(midi::PitchBend, ch, c.bend & 0x7F, (c.bend >> 7) & 0x7F));
        if (c.pressure >= 0) engine.send(midi::pack(midi::ChannelPressure, ch, c.pressure));
        for (int note = 0; note < 128; ++note) {
            if (c.notes[static_cast<size_t>(note)] > 0)
                engine.send(midi::pack(midi::NoteOn, ch, note, c.notes[static_cast<size_t>(note)]));
        }
    }
}

// ---- the synthesizer's choices, changed while it plays ----

bool FluidSynthPort::setGain(double gain) {
    const double g = std::isfinite(gain) ? std::clamp(gain, 0.0, kMaxGain) : kDefaultGain;
    std::lock_guard lock(engineMutex_);
    gain_ = g;
    engine_->setGain(g);
    return true;
}

bool FluidSynthPort::setBuffer(std::optional<int> periodSize, std::optional<int> periods) {
    periodSize_ = periodSize ? std::clamp(*periodSize, kMinPeriodSize, kMaxPeriodSize) : kDefaultPeriodSize;
    periods_ = periods ? std::clamp(*periods, kMinPeriods, kMaxPeriods) : kDefaultPeriods;
    adaptive_ = !periodSize && !periods;
    {
        std::lock_guard lock(engineMutex_);
        engine_->setDriverBuffer(periodSize_, periods_);
    }
    // The stream made ahead has the old buffer: the next open makes another.
    {
        std::lock_guard lock(loadMutex_);
        warmPulse_.reset();
    }
    if (!isOpen()) return true;
    if (pulse_) {
        // A new stream with the new buffer takes the old one's place; the
        // recorder's tap goes on as it was.
        pulse_->suspend();
        QString why;
        std::unique_ptr<PulseOutput> fresh = startPulse(why);
        if (!fresh) {
            std::fprintf(stderr, "vemo-piano: the sound output could not take its new buffer: %s\n", qPrintable(why));
            pulse_->resume();
            return true;
        }
        pulse_ = std::move(fresh);
        pulse_->resume();
    } else if (driverRuns_ && driverEngine_) {
        driverEngine_->stopDriver();
        QString why;
        if (!driverEngine_->startDriver(qPrintable(driverName_), &FluidSynthPort::render, this, &why))
            std::fprintf(stderr, "vemo-piano: the sound output could not take its new buffer: %s\n", qPrintable(why));
    }
    return true;
}

bool FluidSynthPort::switchSoundFont(const QString& soundFont, SoundFontDone done) {
    std::lock_guard lock(switchMutex_);
    switchWanted_ = soundFont;
    switchDone_ = std::move(done);
    if (switching_) return true;  // the running switch takes it next
    switching_ = true;
    if (switcher_.joinable()) switcher_.join();  // it has ended
    switcher_ = std::thread([this] { switchLoop(); });
    return true;
}

// The switching thread: loads each SoundFont asked for, the last first, into
// an engine of its own, then puts that engine in the playing one's place.
void FluidSynthPort::switchLoop() {
    for (;;) {
        QString path;
        SoundFontDone done;
        {
            std::lock_guard lock(switchMutex_);
            if (!switchWanted_) {
                switching_ = false;
                return;
            }
            path = *switchWanted_;
            switchWanted_.reset();
            done = switchDone_;
        }
        // A first load still running ends first; when nothing loaded (or the
        // load failed) this switch is the port's load, and an open waits for it.
        bool isTheLoad = false;
        {
            std::unique_lock lock(loadMutex_);
            loadEnded_.wait(lock, [this] { return load_ != Load::Running; });
            if (load_ != Load::Loaded) {
                load_ = Load::Running;
                isTheLoad = true;
            }
        }
        FluidSynthEngine::Choices choices;
        {
            std::lock_guard lock(engineMutex_);
            choices = engine_->choices();
        }
        auto fresh = std::make_unique<FluidSynthEngine>(choices);
        QString why;
        const bool ok = fresh->loadSoundFont(path, &why);
        if (ok) {
            // The instruments the channels play now are read ahead, here,
            // where no one waits for them.
            std::array<int, 16> programs{};
            {
                std::lock_guard lock(engineMutex_);
                for (size_t ch = 0; ch < 16; ++ch) programs[ch] = channels_[ch].program;
            }
            if (programs[0] < 0) programs[0] = program0_.load(std::memory_order_relaxed);
            for (int ch = 0; ch < 16; ++ch) {
                if (programs[static_cast<size_t>(ch)] >= 0)
                    fresh->send(midi::pack(midi::ProgramChange, ch, programs[static_cast<size_t>(ch)]));
            }
            std::lock_guard lock(engineMutex_);
            fresh->setGain(gain_);
            replayInto(*fresh);
            std::swap(engine_, fresh);
            soundFont_ = path;
            // An ALSA or JACK driver belongs to the engine that started it.
            if (driverEngine_ && driverEngine_ == fresh.get()) retired_ = std::move(fresh);
        }
        fresh.reset();  // the engine switched out, off the audio thread and unlocked
        if (isTheLoad) {
            std::unique_ptr<PulseOutput> warm;
            if (ok) {
                QString ignored;
                warm = startPulse(ignored);
            }
            std::function<void()> ready;
            {
                std::lock_guard lock(loadMutex_);
                if (ok) warmPulse_ = std::move(warm);
                load_ = ok ? Load::Loaded : Load::Failed;
                loadResult_ = ok ? midiresult::kNoError : midiresult::kNoDevice;
                loadError_ = ok ? QString() : why;
                failureReported_ = false;
                ready = std::move(whenLoaded_);
                whenLoaded_ = nullptr;
            }
            loadEnded_.notify_all();
            if (ready) ready();
        }
        // No one is told once the port is going.
        {
            std::lock_guard lock(switchMutex_);
            if (!switchDone_) done = nullptr;
        }
        if (done) done(ok, path, why);
    }
}
