// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/fluidsynthport.h"

#include "base/realtime.h"
#include "midi/fluidsynthsetup.h"
#include "midi/pulseoutput.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSampleRate = PulseOutput::kSampleRate;  // the stream's, and the synthesizer's for ALSA

// FluidSynth reports failures through its log; its errors go to standard
// error, and the port keeps the last one of an open to say why it failed and
// to tell a busy device from a missing one. Each thread keeps its own: the
// SoundFont loads on a thread of its own, the output opens on the caller's.
// Warnings and chatter show only under VEMO_SYNTH_DEBUG.
thread_local QString lastError;

void logError(int, const char* message, void*) {
    lastError = QString::fromLocal8Bit(message);
    std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void logChatter(int, const char* message, void*) {
    if (qEnvironmentVariableIsSet("VEMO_SYNTH_DEBUG")) std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void installLogging() {
    static std::once_flag done;
    std::call_once(done, [] {
        fluid_set_log_function(FLUID_PANIC, logError, nullptr);
        fluid_set_log_function(FLUID_ERR, logError, nullptr);
        fluid_set_log_function(FLUID_WARN, logChatter, nullptr);
        fluid_set_log_function(FLUID_INFO, logChatter, nullptr);
        fluid_set_log_function(FLUID_DBG, logChatter, nullptr);
    });
}

// The sound server shows the program's icon beside the stream and files it
// as music; FluidSynth's own drivers (ALSA, JACK) do not name it. A value the
// user set stays.
void describeTheClient() {
    const char* const props[][2] = {
        {"PULSE_PROP_OVERRIDE_application.icon_name", "vemo-piano"},
        {"PULSE_PROP_media.role", "music"},
    };
    for (const auto& p : props) {
        if (!qEnvironmentVariableIsSet(p[0])) qputenv(p[0], p[1]);
    }
}

// Below this (-100 dBFS) the output is silent; after half a second of silence
// with no voice left the synthesizer rests.
constexpr float kSilence = 1e-5f;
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
      adaptive_(!periodSize && !periods), tap_(std::make_shared<SoundTap>()) {
    tap_->setWakeUp(&FluidSynthPort::wakeOutput, this);
}

FluidSynthPort::~FluidSynthPort() {
    tap_->setWakeUp(nullptr, nullptr);
    release();
}

QString FluidSynthPort::systemSoundFont() {
    static const char* const candidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    for (const char* c : candidates) {
        const QFileInfo fi(QString::fromLatin1(c));
        if (fi.exists() && fi.isReadable()) return fi.absoluteFilePath();
    }
    return QString();
}

QString FluidSynthPort::soundFontPath() const { return soundFont_.isEmpty() ? systemSoundFont() : soundFont_; }

int FluidSynthPort::periodSize() const { return pulse_ ? pulse_->buffer().periodSize : periodSize_; }

int FluidSynthPort::periods() const { return pulse_ ? pulse_->buffer().periods : periods_; }

double FluidSynthPort::bufferMilliseconds() const { return 1000.0 * periodSize() * periods() / kSampleRate; }

int FluidSynthPort::underruns() const { return pulse_ ? pulse_->underruns() : 0; }

void FluidSynthPort::loadFailed(uint32_t result, const QString& why) {
    if (soundFontFd_ >= 0) ::close(soundFontFd_);
    soundFontFd_ = -1;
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
    if (self->silentFrames_ >= kSilenceBeforeRest && fluid_synth_get_active_voice_count(self->synth_) == 0) {
        for (int c = 0; c < nout; ++c) std::fill_n(out[c], frames, 0.0f);
        for (int c = 0; c < nfx; ++c) std::fill_n(fx[c], frames, 0.0f);
        tapBlock(*self->tap_, frames, nout, out, renderNs);
        return FLUID_OK;
    }
    int result;
    if (nfx == 0 && nout >= 2) {
        float* effects[4] = {out[0], out[1], out[0], out[1]};
        result = fluid_synth_process(self->synth_, frames, 4, effects, nout, out);
    } else {
        result = fluid_synth_process(self->synth_, frames, nfx, fx, nout, out);
    }
    const float loudest = self->limiter_.apply(out, nout, frames);
    self->silentFrames_ = loudest < kSilence ? std::min(self->silentFrames_ + frames, kSilenceBeforeRest) : 0;
    tapBlock(*self->tap_, frames, nout, out, renderNs);
    return result;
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
            fluid_synth_all_notes_off(self->synth_, -1);
            fluid_synth_all_sounds_off(self->synth_, -1);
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
    if (soundFontFd_ >= 0) ::close(soundFontFd_);
    soundFontFd_ = -1;
    failureReported_ = false;
    installLogging();
    describeTheClient();
    const QString sf = soundFontPath();
    if (sf.isEmpty()) {
        loadFailed(midiresult::kNoDevice,
                   QStringLiteral("no General MIDI SoundFont in /usr/share/sounds/sf2 (install fluid-soundfont-gm, "
                                  "or name one under SoundFont in the MIDI OUT section of Vemo.cfg)"));
        return false;
    }
    if (!QFileInfo(sf).isReadable()) {
        loadFailed(midiresult::kNoDevice, QStringLiteral("SoundFont %1: %2")
                                              .arg(sf, QFileInfo::exists(sf) ? QStringLiteral("cannot be read")
                                                                             : QStringLiteral("no such file")));
        return false;
    }

    // Only a regular file is loaded: a FIFO or a device named here would block
    // FluidSynth's read for good. The file is opened without waiting (a FIFO
    // with no writer opens at once), checked through its descriptor, and
    // FluidSynth reads that very file through /proc/self/fd, so that a swap
    // after the check changes nothing. The descriptor stays open while the
    // synth lives: it loads samples from the file when a preset first plays.
    const int fd = ::open(QFile::encodeName(sf).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString why = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not a regular file");
        if (fd >= 0) ::close(fd);
        loadFailed(midiresult::kNoDevice, QStringLiteral("SoundFont %1: %2").arg(sf, why));
        return false;
    }
    soundFontFd_ = fd;
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray loadPath = ::access(opened.constData(), R_OK) == 0 ? opened : QFile::encodeName(sf);
    {
        std::lock_guard lock(loadMutex_);
        load_ = Load::Running;
        whenLoaded_ = std::move(ready);
    }
    loader_ = std::thread([this, loadPath, sf, program] { load(loadPath, sf, program & 0x7F); });
    return true;
}

// The loading thread: makes the settings and the synthesizer, loads the
// SoundFont into it and chooses `program` on channel 0, which reads that
// instrument's samples (the piano's and the drums' come with the SoundFont),
// then hands them over (or says why it failed).
void FluidSynthPort::load(const QByteArray& path, const QString& shownPath, int program) {
    uint32_t result = midiresult::kNoError;
    QString why;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    if (!settings) {
        result = midiresult::kNoMemory;
        why = QStringLiteral("FluidSynth's settings could not be made");
    } else {
        configureFluidSynth(settings, SynthChoices{gain_, kSampleRate, periodSize_, periods_});
        synth = new_fluid_synth(settings);
        if (!synth) {
            result = midiresult::kNoMemory;
            why = QStringLiteral("FluidSynth's synthesizer could not be made");
        } else {
            lastError.clear();
            if (fluid_synth_sfload(synth, path.constData(), 1) == FLUID_FAILED) {
                result = midiresult::kNoDevice;
                why = QStringLiteral("SoundFont %1 could not be loaded: %2")
                          .arg(shownPath, lastError.isEmpty() ? QStringLiteral("not a SoundFont") : lastError);
            } else {
                fluid_synth_program_change(synth, 0, program);
            }
        }
    }
    // The stream is made now, corked, so that power ON only uncorks it. With
    // no sound server here, the open tries every output again.
    std::unique_ptr<PulseOutput> warm;
    if (result == midiresult::kNoError) {
        QString ignored;
        warm = startPulse(ignored);
    }
    if (result != midiresult::kNoError) {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
        synth = nullptr;
        settings = nullptr;
    }
    std::function<void()> ready;
    {
        std::lock_guard lock(loadMutex_);
        settings_ = settings;
        synth_ = synth;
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
            if (soundFontFd_ >= 0) ::close(soundFontFd_);
            soundFontFd_ = -1;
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
        lastError.clear();
        limiter_.reset();
        silentFrames_ = 0;
        fluid_settings_setstr(settings_, "audio.driver", name);
        driver_ = new_fluid_audio_driver2(settings_, &FluidSynthPort::render, this);
        if (driver_) {
            open_ = true;
            driverName_ = QString::fromLatin1(name);
            // JACK's driver renders at the server's rate.
            double rate = kSampleRate;
            fluid_settings_getnum(settings_, "synth.sample-rate", &rate);
            tap_->outputOpened(static_cast<int>(std::lround(rate)));
            return midiresult::kNoError;
        }
        if (lastError.contains(QLatin1String("busy"), Qt::CaseInsensitive)) busy = true;
        why << QStringLiteral("%1: %2").arg(QLatin1String(name),
                                            lastError.isEmpty() ? QStringLiteral("failed") : lastError);
    }
    error_ = QStringLiteral("no sound output could be opened (%1)").arg(why.join(QStringLiteral("; ")));
    return busy ? midiresult::kAllocated : midiresult::kNoDevice;
}

uint32_t FluidSynthPort::send(MidiShortMessage m) {
    if (!isOpen()) return midiresult::kInvalidHandle;
    const int channel = m & 0x0F;
    const int kind = m & 0xF0;
    const int d1 = (m >> 8) & 0x7F;
    const int d2 = (m >> 16) & 0x7F;
    // FluidSynth's own answers (a note-off for a silent note, say) are not
    // failures of the port.
    switch (kind) {
        case 0x80: fluid_synth_noteoff(synth_, channel, d1); break;
        case 0x90:
            fluid_synth_noteon(synth_, channel, d1, d2);  // velocity 0 is a note-off
            if (d2 > 0 && pulse_) pulse_->wake();  // only a note makes a resting output sound
            break;
        case 0xA0: fluid_synth_key_pressure(synth_, channel, d1, d2); break;
        case 0xB0: fluid_synth_cc(synth_, channel, d1, d2); break;
        case 0xC0:
            // The first choice of an instrument reads its samples, holding the render back.
            fluid_synth_program_change(synth_, channel, d1);
            if (pulse_) pulse_->excuseStall();
            break;
        case 0xD0: fluid_synth_channel_pressure(synth_, channel, d1); break;
        case 0xE0: fluid_synth_pitch_bend(synth_, channel, d1 | (d2 << 7)); break;
        default: return midiresult::kInvalidParam;
    }
    return midiresult::kNoError;
}

bool FluidSynthPort::outputLost() const { return open_ && pulse_ && pulse_->lost(); }

uint32_t FluidSynthPort::close() {
    if (!isOpen()) return midiresult::kInvalidHandle;
    // Silent at once: nothing more reaches the sound server.
    closeOutput();
    // The kept synthesizer meets the next power ON as a new one would: every
    // voice off, the reverb and chorus empty, every channel at its defaults.
    // FluidSynth carries these out as it renders the next block (a reset
    // before the sounds-off was rendered leaves the voices sounding), and one
    // reset leaves part of the reverb's tail: blocks are rendered here, where
    // no one hears them, until one comes out silent (three resets, as a rule;
    // a loud chord's tail has taken more than eight). The stream renders at
    // once when the power comes ON again: whatever is left would be heard.
    constexpr int kResetRounds = 400;  // 0.6 s of sound, a few milliseconds to render
    keepInstrumentLoaded();
    float left[64], right[64];
    fluid_synth_all_sounds_off(synth_, -1);
    fluid_synth_write_float(synth_, 64, left, 0, 1, right, 0, 1);
    for (int round = 0; round < kResetRounds; ++round) {
        fluid_synth_system_reset(synth_);
        fluid_synth_write_float(synth_, 64, left, 0, 1, right, 0, 1);
        float peak = 0.0f;
        for (int i = 0; i < 64; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        if (peak < 1e-5f) break;  // -100 dBFS
    }
    return midiresult::kNoError;
}

// The reset at power OFF chooses the piano on every channel, and FluidSynth
// lets go of the samples of an instrument no channel plays: the instrument of
// channel 0, the one the user plays, is pinned so that the next power ON
// finds it loaded. One instrument at a time stays pinned.
void FluidSynthPort::keepInstrumentLoaded() {
    Pinned now;
    if (fluid_synth_get_program(synth_, 0, &now.soundFont, &now.bank, &now.program) != FLUID_OK) return;
    if (now.soundFont == pinned_.soundFont && now.bank == pinned_.bank && now.program == pinned_.program) return;
    if (pinned_.soundFont >= 0) fluid_synth_unpin_preset(synth_, pinned_.soundFont, pinned_.bank, pinned_.program);
    pinned_ = fluid_synth_pin_preset(synth_, now.soundFont, now.bank, now.program) == FLUID_OK ? now : Pinned{};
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
    if (driver_) delete_fluid_audio_driver(driver_);
    driver_ = nullptr;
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
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    if (soundFontFd_ >= 0) ::close(soundFontFd_);
    soundFontFd_ = -1;
    synth_ = nullptr;
    settings_ = nullptr;
}
