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
      engine_({gain_, kSampleRate, periodSize_, periods_, FluidSynthEngine::Use::Live}),
      tap_(std::make_shared<SoundTap>()) {
    tap_->setWakeUp(&FluidSynthPort::wakeOutput, this);
}

FluidSynthPort::~FluidSynthPort() {
    tap_->setWakeUp(nullptr, nullptr);
    release();
}

QString FluidSynthPort::systemSoundFont() { return FluidSynthEngine::systemSoundFont(); }

QString FluidSynthPort::soundFontPath() const { return soundFont_.isEmpty() ? systemSoundFont() : soundFont_; }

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
    // No voice sounds and the last one's reverb has died away: the output is
    // silence, and the synthesizer need not compute it. A note-on makes a
    // voice at once, so the next period renders it.
    if (self->silentFrames_ >= kSilenceBeforeRest && self->engine_.activeVoices() == 0) {
        for (int c = 0; c < nout; ++c) std::fill_n(out[c], frames, 0.0f);
        for (int c = 0; c < nfx; ++c) std::fill_n(fx[c], frames, 0.0f);
        tapBlock(*self->tap_, frames, nout, out, renderNs);
        return 0;  // rendered
    }
    self->engine_.render(out[0], nout >= 2 ? out[1] : out[0], frames);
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
        case PulseOutput::Server::BackPlaying:
            self->engine_.soundsOff();
            self->tap_->outputReturned();
            break;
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
    if (!engine_.openSoundFont(soundFontPath(), &why)) {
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
    const uint32_t result = engine_.load(&why);
    if (result == midiresult::kNoError) engine_.send(midi::pack(midi::ProgramChange, 0, program));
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
        if (engine_.startDriver(name, &FluidSynthPort::render, this, &driverWhy)) {
            driverRuns_ = true;
            open_ = true;
            driverName_ = QString::fromLatin1(name);
            // JACK's driver renders at the server's rate.
            tap_->outputOpened(engine_.driverRate());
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
    const uint32_t result = engine_.send(m);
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
    engine_.resetToDefaults();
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
    if (driverRuns_) engine_.stopDriver();
    driverRuns_ = false;
    driverName_.clear();
    tap_->outputClosed();
}

void FluidSynthPort::release() {
    {
        std::lock_guard lock(loadMutex_);
        whenLoaded_ = nullptr;  // no one is left to tell
    }
    // A load still running ends first: the synthesizer it makes is deleted here.
    if (loader_.joinable()) loader_.join();
    closeOutput();
    pulse_.reset();  // its thread renders from the synth: it ends first
    warmPulse_.reset();
    // The engine goes with the port.
}
