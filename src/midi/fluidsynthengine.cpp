// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/fluidsynthengine.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "base/midimessage.h"

namespace {

// FluidSynth reports failures through its log; its errors go to standard
// error, and the engine keeps the last one to say why a load or a driver
// failed. Each thread keeps its own: a SoundFont may load on a thread of its
// own while a driver opens on another. Warnings and chatter show only under
// VEMO_SYNTH_DEBUG.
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

QString orFailed(const QString& why, const QString& otherwise) { return why.isEmpty() ? otherwise : why; }

}  // namespace

FluidSynthEngine::FluidSynthEngine(const Choices& choices) : choices_(choices) {}

FluidSynthEngine::~FluidSynthEngine() { release(); }

QString FluidSynthEngine::systemSoundFont() {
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

void FluidSynthEngine::release() {
    stopDriver();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    if (soundFontFd_ >= 0) ::close(soundFontFd_);
    synth_ = nullptr;
    settings_ = nullptr;
    soundFontFd_ = -1;
    pinned_ = Pinned{};
}

bool FluidSynthEngine::openSoundFont(const QString& sf, QString* why) {
    release();
    installLogging();
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (sf.isEmpty()) {
        return fail(QStringLiteral("no General MIDI SoundFont in /usr/share/sounds/sf2 (install fluid-soundfont-gm, "
                                   "or name one under SoundFont in the MIDI OUT section of Vemo.cfg)"));
    }
    if (!QFileInfo(sf).isReadable()) {
        return fail(QStringLiteral("SoundFont %1: %2")
                        .arg(sf, QFileInfo::exists(sf) ? QStringLiteral("cannot be read") : QStringLiteral("no such file")));
    }
    // Only a regular file is loaded. The file is opened without waiting (a
    // FIFO with no writer opens at once), checked through its descriptor, and
    // FluidSynth reads that very file through /proc/self/fd, so that a swap
    // after the check changes nothing. The descriptor stays open while the
    // synth lives: it loads samples from the file when a preset first plays.
    const int fd = ::open(QFile::encodeName(sf).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString reason = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not a regular file");
        if (fd >= 0) ::close(fd);
        return fail(QStringLiteral("SoundFont %1: %2").arg(sf, reason));
    }
    soundFontFd_ = fd;
    soundFont_ = sf;
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(fd);
    loadPath_ = ::access(opened.constData(), R_OK) == 0 ? opened : QFile::encodeName(sf);
    return true;
}

uint32_t FluidSynthEngine::load(QString* why) {
    auto fail = [this, why](uint32_t result, const QString& text) {
        release();
        if (why) *why = text;
        return result;
    };
    if (soundFontFd_ < 0) return fail(midiresult::kNoDevice, QStringLiteral("no SoundFont opened"));
    settings_ = new_fluid_settings();
    if (!settings_) return fail(midiresult::kNoMemory, QStringLiteral("FluidSynth's settings could not be made"));
    fluid_settings_setnum(settings_, "synth.gain", choices_.gain);
    fluid_settings_setnum(settings_, "synth.sample-rate", choices_.sampleRate);
    fluid_settings_setint(settings_, "audio.period-size", choices_.periodSize);
    fluid_settings_setint(settings_, "audio.periods", choices_.periods);
    // A preset's samples are read when a channel first chooses it: the same
    // samples, so the same sound, but the load takes a fraction of the time.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setstr(settings_, "audio.pulseaudio.media-role", "music");
    fluid_settings_setstr(settings_, "audio.jack.id", "vemo-piano");
    if (choices_.use == Use::Offline) {
        // The voices render on every core, and the sound comes out the same,
        // sample for sample, a little faster on a busy machine (figures in
        // bench/README.md, "Rendering a melody to WAVE"). FluidSynth gives
        // the threads that render voices beside the caller's real-time
        // priority where it may: a render is no live sound, and must not take
        // the processor from the live output and the window.
        fluid_settings_setint(settings_, "synth.cpu-cores",
                              std::clamp(int(std::thread::hardware_concurrency()), 1, 4));
        fluid_settings_setint(settings_, "audio.realtime-prio", 0);
    } else {
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    }
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return fail(midiresult::kNoMemory, QStringLiteral("FluidSynth's synthesizer could not be made"));
    lastError.clear();
    if (fluid_synth_sfload(synth_, loadPath_.constData(), 1) == FLUID_FAILED) {
        return fail(midiresult::kNoDevice, QStringLiteral("SoundFont %1 could not be loaded: %2")
                                               .arg(soundFont_, orFailed(lastError, QStringLiteral("not a SoundFont"))));
    }
    return midiresult::kNoError;
}

bool FluidSynthEngine::loadSoundFont(const QString& soundFont, QString* why) {
    return openSoundFont(soundFont, why) && load(why) == midiresult::kNoError;
}

uint32_t FluidSynthEngine::send(MidiShortMessage m) {
    if (!synth_) return midiresult::kInvalidHandle;
    const int channel = midi::channel(m);
    const int d1 = midi::data1(m);
    const int d2 = midi::data2(m);
    switch (midi::kind(m)) {
        case midi::NoteOff: fluid_synth_noteoff(synth_, channel, d1); break;
        case midi::NoteOn: fluid_synth_noteon(synth_, channel, d1, d2); break;  // velocity 0 is a note-off
        case midi::KeyPressure: fluid_synth_key_pressure(synth_, channel, d1, d2); break;
        case midi::ControlChange: fluid_synth_cc(synth_, channel, d1, d2); break;
        case midi::ProgramChange: fluid_synth_program_change(synth_, channel, d1); break;
        case midi::ChannelPressure: fluid_synth_channel_pressure(synth_, channel, d1); break;
        case midi::PitchBend: fluid_synth_pitch_bend(synth_, channel, midi::bend(m)); break;
        default: return midiresult::kInvalidParam;
    }
    return midiresult::kNoError;
}

void FluidSynthEngine::render(float* left, float* right, int frames) {
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    if (!synth_) return;
    // FluidSynth adds into the buffers: the reverb's and the chorus's pairs
    // are the dry pair itself.
    float* effects[4] = {left, right, left, right};
    float* out[2] = {left, right};
    fluid_synth_process(synth_, frames, 4, effects, 2, out);
}

void FluidSynthEngine::setGain(double gain) {
    choices_.gain = gain;
    if (synth_) fluid_synth_set_gain(synth_, static_cast<float>(gain));
}

void FluidSynthEngine::setDriverBuffer(int periodSize, int periods) {
    choices_.periodSize = periodSize;
    choices_.periods = periods;
    if (!settings_) return;
    fluid_settings_setint(settings_, "audio.period-size", periodSize);
    fluid_settings_setint(settings_, "audio.periods", periods);
}

bool FluidSynthEngine::programOf(int channel, int* soundFont, int* bank, int* program) const {
    return synth_ && fluid_synth_get_program(synth_, channel, soundFont, bank, program) == FLUID_OK;
}

int FluidSynthEngine::activeVoices() const { return synth_ ? fluid_synth_get_active_voice_count(synth_) : 0; }

void FluidSynthEngine::releaseAll() {
    if (synth_) fluid_synth_all_notes_off(synth_, -1);
}

void FluidSynthEngine::soundsOff() {
    if (!synth_) return;
    fluid_synth_all_notes_off(synth_, -1);
    fluid_synth_all_sounds_off(synth_, -1);
}

void FluidSynthEngine::resetToDefaults() {
    if (!synth_) return;
    // FluidSynth carries these out as it renders the next block (a reset
    // before the sounds-off was rendered leaves the voices sounding), and one
    // reset leaves part of the reverb's tail: blocks are rendered here, where
    // no one hears them, until one comes out silent (three resets, as a rule;
    // a loud chord's tail has taken more than eight).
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
        if (peak < kSilence) break;
    }
}

// The reset chooses the piano on every channel, and FluidSynth lets go of the
// samples of an instrument no channel plays: the instrument of channel 0, the
// one the user plays, is pinned so that it stays loaded. One instrument at a
// time stays pinned.
void FluidSynthEngine::keepInstrumentLoaded() {
    Pinned now;
    if (fluid_synth_get_program(synth_, 0, &now.soundFont, &now.bank, &now.program) != FLUID_OK) return;
    if (now.soundFont == pinned_.soundFont && now.bank == pinned_.bank && now.program == pinned_.program) return;
    if (pinned_.soundFont >= 0) fluid_synth_unpin_preset(synth_, pinned_.soundFont, pinned_.bank, pinned_.program);
    pinned_ = fluid_synth_pin_preset(synth_, now.soundFont, now.bank, now.program) == FLUID_OK ? now : Pinned{};
}

bool FluidSynthEngine::startDriver(const char* name, DriverRender render, void* data, QString* why) {
    stopDriver();
    if (!synth_) {
        if (why) *why = QStringLiteral("no SoundFont loaded");
        return false;
    }
    lastError.clear();
    fluid_settings_setstr(settings_, "audio.driver", name);
    driver_ = new_fluid_audio_driver2(settings_, render, data);
    if (!driver_ && why) *why = orFailed(lastError, QStringLiteral("failed"));
    return driver_ != nullptr;
}

void FluidSynthEngine::stopDriver() {
    if (driver_) delete_fluid_audio_driver(driver_);
    driver_ = nullptr;
}

int FluidSynthEngine::driverRate() const {
    double rate = choices_.sampleRate;
    if (settings_) fluid_settings_getnum(settings_, "synth.sample-rate", &rate);
    return static_cast<int>(std::lround(rate));
}
