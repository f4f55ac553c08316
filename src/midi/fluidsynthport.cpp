// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/fluidsynthport.h"

#include <fluidsynth.h>
#include <pthread.h>
#include <pulse/error.h>
#include <pulse/simple.h>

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
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;

// FluidSynth reports failures through its log; its errors go to standard
// error, and the port keeps the last one of an open to say why it failed and
// to tell a busy device from a missing one. Warnings and chatter show only
// under VEMO_SYNTH_DEBUG.
QString lastError;

void logError(int, const char* message, void*) {
    lastError = QString::fromLocal8Bit(message);
    std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void logChatter(int, const char* message, void*) {
    if (qEnvironmentVariableIsSet("VEMO_SYNTH_DEBUG")) std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void installLogging() {
    static bool done = false;
    if (done) return;
    done = true;
    fluid_set_log_function(FLUID_PANIC, logError, nullptr);
    fluid_set_log_function(FLUID_ERR, logError, nullptr);
    fluid_set_log_function(FLUID_WARN, logChatter, nullptr);
    fluid_set_log_function(FLUID_INFO, logChatter, nullptr);
    fluid_set_log_function(FLUID_DBG, logChatter, nullptr);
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

// How fast the limiter gives back its gain after a peak: 200 ms.
const float kLimiterRelease = std::exp(-1.0f / (0.2f * kSampleRate));

}  // namespace

// The output to PulseAudio (or PipeWire's PulseAudio server): a playback
// stream of the program's own, named "Vemo Piano And Drum" (FluidSynth's
// driver would call it "FluidSynth output"). One thread renders a period at a
// time through the same callback FluidSynth's drivers call and writes it; the
// write blocks while the server's buffer is full, which paces the thread.
class PulseOutput {
public:
    PulseOutput(fluid_audio_func_t render, void* data, int periodSize, int periods)
        : render_(render), data_(data), periodSize_(periodSize), periods_(periods) {}
    ~PulseOutput() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (pa_) pa_simple_free(pa_);
    }

    // Connects and starts playing; on failure says why in `why`.
    bool start(QString& why) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kSampleRate, 2};
        // The server keeps `periods` periods queued and asks for one period
        // at a time, so the thread wakes once a period.
        const auto period = static_cast<uint32_t>(periodSize_ * 2 * sizeof(float));
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(periods_) * period;
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = period;
        attr.fragsize = static_cast<uint32_t>(-1);
        int error = 0;
        pa_ = pa_simple_new(nullptr, "Vemo Piano And Drum", PA_STREAM_PLAYBACK, nullptr, "Vemo Piano And Drum", &spec,
                            nullptr, &attr, &error);
        if (!pa_) {
            why = QString::fromLocal8Bit(pa_strerror(error));
            return false;
        }
        running_ = true;
        thread_ = std::thread([this] { run(); });
        // As FluidSynth does for its audio threads: real-time when allowed.
        sched_param priority{};
        priority.sched_priority = 60;
        pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &priority);
        return true;
    }

    // Set by the output thread when the server stopped taking the sound.
    bool lost() const { return lost_.load(std::memory_order_acquire); }

private:
    void run() {
        const int n = periodSize_;
        std::vector<float> left(n), right(n), frames(2 * static_cast<size_t>(n));
        while (running_) {
            std::fill(left.begin(), left.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            float* out[2] = {left.data(), right.data()};
            render_(data_, n, 0, nullptr, 2, out);
            for (int i = 0; i < n; ++i) {
                frames[2 * i] = left[i];
                frames[2 * i + 1] = right[i];
            }
            int error = 0;
            if (pa_simple_write(pa_, frames.data(), frames.size() * sizeof(float), &error) < 0) {
                std::fprintf(stderr, "vemo-piano: the sound server stopped taking the sound: %s\n", pa_strerror(error));
                lost_.store(true, std::memory_order_release);
                return;
            }
        }
    }

    fluid_audio_func_t render_;
    void* data_;
    int periodSize_;
    int periods_;
    pa_simple* pa_ = nullptr;
    std::atomic<bool> running_{false};
    std::atomic<bool> lost_{false};
    std::thread thread_;
};

namespace {

// Maps the program's choices onto FluidSynth's settings.
void configure(fluid_settings_t* s, double gain, int periodSize, int periods) {
    fluid_settings_setnum(s, "synth.gain", gain);
    fluid_settings_setnum(s, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(s, "audio.period-size", periodSize);
    fluid_settings_setint(s, "audio.periods", periods);
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s, "synth.cpu-cores", 1);
    fluid_settings_setstr(s, "audio.pulseaudio.media-role", "music");
    fluid_settings_setstr(s, "audio.jack.id", "vemo-piano");
}

}  // namespace

FluidSynthPort::FluidSynthPort(QString soundFont, std::optional<double> gain, std::optional<int> periodSize,
                               std::optional<int> periods)
    : soundFont_(std::move(soundFont)),
      gain_(gain && std::isfinite(*gain) ? std::clamp(*gain, 0.0, kMaxGain) : kDefaultGain),
      periodSize_(periodSize ? std::clamp(*periodSize, kMinPeriodSize, kMaxPeriodSize) : kDefaultPeriodSize),
      periods_(periods ? std::clamp(*periods, kMinPeriods, kMaxPeriods) : kDefaultPeriods) {}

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

double FluidSynthPort::bufferMilliseconds() const { return 1000.0 * periodSize_ * periods_ / kSampleRate; }

uint32_t FluidSynthPort::fail(uint32_t result, const QString& why) {
    release();
    error_ = why;
    return result;
}

// The driver's audio thread: FluidSynth renders into the driver's buffers
// (reverb and chorus mixed in), then a peak limiter with instant attack keeps
// every sample at or below kCeiling, so that a loud chord with drums never
// clips however high the master level is.
int FluidSynthPort::render(void* data, int frames, int nfx, float* fx[], int nout, float* out[]) {
    auto* self = static_cast<FluidSynthPort*>(data);
    int result;
    if (nfx == 0 && nout >= 2) {
        float* effects[4] = {out[0], out[1], out[0], out[1]};
        result = fluid_synth_process(self->synth_, frames, 4, effects, nout, out);
    } else {
        result = fluid_synth_process(self->synth_, frames, nfx, fx, nout, out);
    }
    float g = self->limiterGain_;
    for (int i = 0; i < frames; ++i) {
        float peak = 0.0f;
        for (int c = 0; c < nout; ++c) peak = std::max(peak, std::fabs(out[c][i]));
        g = 1.0f - (1.0f - g) * kLimiterRelease;
        if (peak * g > kCeiling) g = kCeiling / peak;
        for (int c = 0; c < nout; ++c) out[c][i] *= g;
    }
    self->limiterGain_ = g;
    return result;
}

uint32_t FluidSynthPort::open() {
    if (synth_) return midiresult::kAllocated;
    error_.clear();
    installLogging();
    const QString sf = soundFontPath();
    if (sf.isEmpty()) {
        return fail(midiresult::kNoDevice,
                    QStringLiteral("no General MIDI SoundFont in /usr/share/sounds/sf2 (install fluid-soundfont-gm, "
                                   "or name one under SoundFont in the MIDI OUT section of Vemo.cfg)"));
    }
    if (!QFileInfo(sf).isReadable()) {
        return fail(midiresult::kNoDevice, QStringLiteral("SoundFont %1: %2")
                                               .arg(sf, QFileInfo::exists(sf) ? QStringLiteral("cannot be read")
                                                                              : QStringLiteral("no such file")));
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
        return fail(midiresult::kNoDevice, QStringLiteral("SoundFont %1: %2").arg(sf, why));
    }
    soundFontFd_ = fd;
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray loadPath = ::access(opened.constData(), R_OK) == 0 ? opened : QFile::encodeName(sf);

    settings_ = new_fluid_settings();
    if (!settings_) return fail(midiresult::kNoMemory, QStringLiteral("FluidSynth's settings could not be made"));
    configure(settings_, gain_, periodSize_, periods_);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return fail(midiresult::kNoMemory, QStringLiteral("FluidSynth's synthesizer could not be made"));
    lastError.clear();
    if (fluid_synth_sfload(synth_, loadPath.constData(), 1) == FLUID_FAILED) {
        return fail(midiresult::kNoDevice, QStringLiteral("SoundFont %1 could not be loaded: %2")
                                               .arg(sf, lastError.isEmpty() ? QStringLiteral("not a SoundFont")
                                                                            : lastError));
    }
    // A JACK client must not start a server of its own.
    if (!qEnvironmentVariableIsSet("JACK_NO_START_SERVER")) qputenv("JACK_NO_START_SERVER", "1");
    describeTheClient();
    bool busy = false;
    QStringList why;
    limiterGain_ = 1.0f;
    auto pulse = std::make_unique<PulseOutput>(&FluidSynthPort::render, this, periodSize_, periods_);
    QString pulseWhy;
    if (pulse->start(pulseWhy)) {
        pulse_ = std::move(pulse);
        driverName_ = QStringLiteral("pulseaudio");
        return midiresult::kNoError;
    }
    why << QStringLiteral("pulseaudio: ") + pulseWhy;
    for (const char* name : {"alsa", "jack"}) {
        lastError.clear();
        limiterGain_ = 1.0f;
        fluid_settings_setstr(settings_, "audio.driver", name);
        driver_ = new_fluid_audio_driver2(settings_, &FluidSynthPort::render, this);
        if (driver_) {
            driverName_ = QString::fromLatin1(name);
            return midiresult::kNoError;
        }
        if (lastError.contains(QLatin1String("busy"), Qt::CaseInsensitive)) busy = true;
        why << QStringLiteral("%1: %2").arg(QLatin1String(name),
                                            lastError.isEmpty() ? QStringLiteral("failed") : lastError);
    }
    return fail(busy ? midiresult::kAllocated : midiresult::kNoDevice,
                QStringLiteral("no sound output could be opened (%1)").arg(why.join(QStringLiteral("; "))));
}

uint32_t FluidSynthPort::send(MidiShortMessage m) {
    if (!synth_ || (!driver_ && !pulse_)) return midiresult::kInvalidHandle;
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

bool FluidSynthPort::outputLost() const { return pulse_ && pulse_->lost(); }

uint32_t FluidSynthPort::close() {
    if (!synth_) return midiresult::kInvalidHandle;
    // Silence every channel first so that nothing rings on after power OFF.
    fluid_synth_all_sounds_off(synth_, -1);
    release();
    return midiresult::kNoError;
}

void FluidSynthPort::release() {
    pulse_.reset();  // its thread renders from the synth: it ends first
    if (driver_) delete_fluid_audio_driver(driver_);
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    if (soundFontFd_ >= 0) ::close(soundFontFd_);
    soundFontFd_ = -1;
    driver_ = nullptr;
    synth_ = nullptr;
    settings_ = nullptr;
    driverName_.clear();
}

