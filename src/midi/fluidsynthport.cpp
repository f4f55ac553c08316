#include "midi/fluidsynthport.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kPeriodSize = 64;
constexpr int kPeriods = 2;  // about 3 ms of output buffer

// FluidSynth reports failures through its log; the port keeps the last error
// of an open to tell a busy device from a missing one.
QString lastError;

void logToStderr(int level, const char* message, void*) {
    lastError = QString::fromLocal8Bit(message);
    if (level <= FLUID_ERR && qEnvironmentVariableIsSet("VEMO_SYNTH_DEBUG")) std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void quiet(int, const char*, void*) {}

void installLogging() {
    static bool done = false;
    if (done) return;
    done = true;
    fluid_set_log_function(FLUID_PANIC, logToStderr, nullptr);
    fluid_set_log_function(FLUID_ERR, logToStderr, nullptr);
    fluid_set_log_function(FLUID_WARN, quiet, nullptr);
    fluid_set_log_function(FLUID_INFO, quiet, nullptr);
    fluid_set_log_function(FLUID_DBG, quiet, nullptr);
}

// Maps the program's choices onto FluidSynth's settings.
void configure(fluid_settings_t* s) {
    fluid_settings_setnum(s, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(s, "audio.period-size", kPeriodSize);
    fluid_settings_setint(s, "audio.periods", kPeriods);
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s, "synth.cpu-cores", 1);
    fluid_settings_setstr(s, "audio.pulseaudio.media-role", "music");
    fluid_settings_setstr(s, "audio.jack.id", "vemo-piano");
}

}  // namespace

FluidSynthPort::FluidSynthPort(QString soundFont) : soundFont_(std::move(soundFont)) {}

FluidSynthPort::~FluidSynthPort() { release(); }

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

double FluidSynthPort::bufferMilliseconds() const { return 1000.0 * kPeriodSize * kPeriods / kSampleRate; }

uint32_t FluidSynthPort::open() {
    if (synth_) return midiresult::kAllocated;
    installLogging();
    const QString sf = soundFontPath();
    if (sf.isEmpty() || !QFileInfo(sf).isReadable()) return midiresult::kNoDevice;

    settings_ = new_fluid_settings();
    if (!settings_) return midiresult::kNoMemory;
    configure(settings_);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
        release();
        return midiresult::kNoMemory;
    }
    if (fluid_synth_sfload(synth_, QFile::encodeName(sf).constData(), 1) == FLUID_FAILED) {
        release();
        return midiresult::kNoDevice;
    }
    // A JACK client must not start a server of its own.
    if (!qEnvironmentVariableIsSet("JACK_NO_START_SERVER")) qputenv("JACK_NO_START_SERVER", "1");
    bool busy = false;
    for (const char* name : {"pulseaudio", "alsa", "jack"}) {
        lastError.clear();
        fluid_settings_setstr(settings_, "audio.driver", name);
        driver_ = new_fluid_audio_driver(settings_, synth_);
        if (driver_) {
            driverName_ = QString::fromLatin1(name);
            return midiresult::kNoError;
        }
        if (lastError.contains(QLatin1String("busy"), Qt::CaseInsensitive)) busy = true;
    }
    release();
    return busy ? midiresult::kAllocated : midiresult::kNoDevice;
}

uint32_t FluidSynthPort::send(MidiShortMessage m) {
    if (!synth_ || !driver_) return midiresult::kInvalidHandle;
    const int channel = m & 0x0F;
    const int kind = m & 0xF0;
    const int d1 = (m >> 8) & 0x7F;
    const int d2 = (m >> 16) & 0x7F;
    // FluidSynth's own answers (a note-off for a silent note, say) are not
    // failures of the port.
    switch (kind) {
        case 0x80: fluid_synth_noteoff(synth_, channel, d1); break;
        case 0x90: fluid_synth_noteon(synth_, channel, d1, d2); break;  // velocity 0 is a note-off
        case 0xA0: fluid_synth_key_pressure(synth_, channel, d1, d2); break;
        case 0xB0: fluid_synth_cc(synth_, channel, d1, d2); break;
        case 0xC0: fluid_synth_program_change(synth_, channel, d1); break;
        case 0xD0: fluid_synth_channel_pressure(synth_, channel, d1); break;
        case 0xE0: fluid_synth_pitch_bend(synth_, channel, d1 | (d2 << 7)); break;
        default: return midiresult::kInvalidParam;
    }
    return midiresult::kNoError;
}

uint32_t FluidSynthPort::close() {
    if (!synth_) return midiresult::kInvalidHandle;
    // Silence every channel first so that nothing rings on after power OFF.
    fluid_synth_all_sounds_off(synth_, -1);
    release();
    return midiresult::kNoError;
}

void FluidSynthPort::release() {
    if (driver_) delete_fluid_audio_driver(driver_);
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    driver_ = nullptr;
    synth_ = nullptr;
    settings_ = nullptr;
    driverName_.clear();
}

