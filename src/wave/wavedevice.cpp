#include "wave/wavedevice.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <SDL.h>
#include <array>
#include <cstring>
#include <sndfile.h>

namespace {

constexpr int kBufferFrames = 1024;  // one SDL buffer: about 23 ms at 44100

// Opens SDL's default capture or playback device in 16-bit samples of the
// format, queued (no callback): 0 when there is none.
SDL_AudioDeviceID openDefaultDevice(const WaveFormat& format, bool capture) {
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = format.samplesPerSec;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = kBufferFrames;
    want.callback = nullptr;
    return SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
}

}  // namespace

QString waveErrorText(uint32_t code) {
    switch (code) {
        case WaveOk: return QStringLiteral("No error");
        case WaveUnknownCommand: return QStringLiteral("Unknown command");
        case WaveNotOpen: return QStringLiteral("Device is not open");
        case WaveAliasInUse: return QStringLiteral("Device is already open");
        case WaveBadParameter: return QStringLiteral("Bad command parameter");
        case WaveNoRecordingDevice: return QStringLiteral("No recording device");
        case WaveNoPlaybackDevice: return QStringLiteral("No playback device");
        case WaveFileNotFound: return QStringLiteral("File not found");
        case WaveCannotReadFile: return QStringLiteral("Cannot read wave file");
        case WaveCannotWriteFile: return QStringLiteral("Cannot write file");
        case WaveCannotWriteScratch: return QStringLiteral("Cannot write temporary file");
        case WaveBadFormat: return QStringLiteral("Unsupported wave format");
        case WaveNoFileName: return QStringLiteral("No file name given");
        case WaveNotRecorder: return QStringLiteral("Not a recording device");
        case WaveNotPlayer: return QStringLiteral("Not a playback device");
        case WaveBusy: return QStringLiteral("Stop the device first");
        case WaveDeviceLost: return QStringLiteral("Recording device was lost");
        default: return QStringLiteral("Unknown wave device error");
    }
}

SdlAudio::~SdlAudio() {
    if (up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::ensure() {
    // SDL must not take over SIGINT and SIGTERM: the program ends as any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!up_) up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return up_;
}

int64_t WaveDevice::length() const {
    const WaveFormat& f = format();
    switch (timeFormat) {
        case TimeFormat::Bytes: return frames() * f.bytesPerFrame();
        case TimeFormat::Samples: return frames();
        case TimeFormat::Milliseconds: break;
    }
    return f.samplesPerSec > 0 ? frames() * 1000 / f.samplesPerSec : 0;
}

// ---- recording --------------------------------------------------------------

RecordingDevice::RecordingDevice(SdlAudio& sdl, QString scratchFolder)
    : sdl_(sdl), scratchFolder_(std::move(scratchFolder)) {}

RecordingDevice::~RecordingDevice() {
    closeCapture();
    closeScratch();
}

uint32_t RecordingDevice::open() {
    if (!sdl_.ensure()) return WaveNoRecordingDevice;
    if (const uint32_t r = openCapture()) return r;
    return openScratch();
}

uint32_t RecordingDevice::openCapture() {
    // SDL queues what it captures; drain() takes it. The default source: on a
    // desktop the user picks it (the output's monitor records the synthesizer itself).
    device_ = openDefaultDevice(format_, true);
    return device_ != 0 ? WaveOk : WaveNoRecordingDevice;
}

uint32_t RecordingDevice::openScratch() {
    if (scratchFolder_.isEmpty()) return WaveCannotWriteScratch;
    scratch_ = std::make_unique<QTemporaryFile>(scratchFolder_ + QStringLiteral("/take-XXXXXX.wav"));
    if (!scratch_->open()) {
        scratch_.reset();
        return WaveCannotWriteScratch;
    }
    SF_INFO info{};
    info.samplerate = format_.samplesPerSec;
    info.channels = format_.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    sndfile_ = sf_open_fd(scratch_->handle(), SFM_WRITE, &info, SF_FALSE);
    if (!sndfile_) {
        scratch_.reset();
        return WaveCannotWriteScratch;
    }
    frames_ = 0;
    writeFailed_ = false;
    carry_.clear();
    return WaveOk;
}

void RecordingDevice::closeCapture() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    recording_ = false;
}

void RecordingDevice::closeScratch() {
    if (sndfile_) sf_close(sndfile_);
    sndfile_ = nullptr;
    scratch_.reset();  // removes the file
}

uint32_t RecordingDevice::setFormat(const WaveFormat& f) {
    if (f.bitsPerSample != 16 || f.channels < 1 || f.channels > 2 || f.samplesPerSec < 8000 ||
        f.samplesPerSec > 192000) {
        return WaveBadFormat;
    }
    if (f.channels == format_.channels && f.samplesPerSec == format_.samplesPerSec) return WaveOk;
    if (recording_ || frames_ > 0) return WaveBusy;
    closeCapture();
    closeScratch();
    format_ = f;
    if (const uint32_t r = openCapture()) return r;
    return openScratch();
}

uint32_t RecordingDevice::record() {
    if (lost_) return WaveDeviceLost;
    if (!sndfile_) return WaveCannotWriteScratch;
    if (recording_) return WaveOk;
    SDL_PauseAudioDevice(device_, 0);
    recording_ = true;
    return WaveOk;
}

void RecordingDevice::drain() {
    if (device_ == 0 || !sndfile_) return;
    const int frameBytes = format_.bytesPerFrame();
    std::array<char, 64 * 1024> buf;
    for (;;) {
        const size_t offset = carry_.size();
        std::memcpy(buf.data(), carry_.data(), offset);
        const Uint32 got = SDL_DequeueAudio(device_, buf.data() + offset, static_cast<Uint32>(buf.size() - offset));
        if (got == 0) break;
        const size_t total = offset + got;
        const size_t whole = total / static_cast<size_t>(frameBytes);
        carry_.assign(buf.data() + whole * frameBytes, buf.data() + total);
        const sf_count_t written =
            sf_writef_short(sndfile_, reinterpret_cast<const short*>(buf.data()), static_cast<sf_count_t>(whole));
        if (written > 0) frames_ += written;
        if (written != static_cast<sf_count_t>(whole)) writeFailed_ = true;
    }
}

bool RecordingDevice::service() {
    if (!recording_) return false;
    drain();
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        // SDL goes on feeding silence for a lost device; that is not the take.
        SDL_ClearQueuedAudio(device_);
        lost_ = true;
        recording_ = false;
        return true;
    }
    return false;
}

uint32_t RecordingDevice::pendingBytes() const { return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0; }

uint32_t RecordingDevice::stop() {
    if (recording_) {
        // Once the pause returns SDL's thread adds nothing more to the queue.
        SDL_PauseAudioDevice(device_, 1);
        recording_ = false;
    }
    if (!lost_) drain();
    return writeFailed_ ? WaveCannotWriteScratch : WaveOk;
}

uint32_t RecordingDevice::save(const QString& path) {
    if (recording_) return WaveBusy;
    if (path.isEmpty()) return WaveNoFileName;
    if (!sndfile_ || !scratch_) return WaveCannotWriteScratch;
    if (writeFailed_) return WaveCannotWriteScratch;
    sf_write_sync(sndfile_);
    sf_command(sndfile_, SFC_UPDATE_HEADER_NOW, nullptr, 0);

    QFile source(scratch_->fileName());
    if (!source.open(QIODevice::ReadOnly)) return WaveCannotWriteScratch;
    QSaveFile target(path);
    target.setDirectWriteFallback(true);
    if (!target.open(QIODevice::WriteOnly)) return WaveCannotWriteFile;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(256 * 1024);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return chunk.isEmpty() ? WaveCannotWriteScratch : WaveCannotWriteFile;
        }
    }
    return target.commit() ? WaveOk : WaveCannotWriteFile;
}

QString RecordingDevice::mode() const {
    return recording_ ? QStringLiteral("recording") : QStringLiteral("stopped");
}

// ---- playback ---------------------------------------------------------------

PlaybackDevice::PlaybackDevice(SdlAudio& sdl) : sdl_(sdl) {}

PlaybackDevice::~PlaybackDevice() {
    stop();
    if (sndfile_) sf_close(sndfile_);
}

uint32_t PlaybackDevice::open(const QString& path) {
    if (path.isEmpty()) return WaveNoFileName;
    const QFileInfo fi(path);
    if (!fi.exists()) return WaveFileNotFound;
    if (!fi.isFile()) return WaveCannotReadFile;
    SF_INFO info{};
    sndfile_ = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sndfile_) return WaveCannotReadFile;
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000) {
        sf_close(sndfile_);
        sndfile_ = nullptr;
        return WaveBadFormat;
    }
    format_ = WaveFormat{16, info.channels, info.samplerate};
    frames_ = info.frames;
    return WaveOk;
}

uint32_t PlaybackDevice::play() {
    if (!sndfile_) return WaveNotOpen;
    if (playing_) return WaveOk;
    if (device_ == 0) {
        if (!sdl_.ensure()) return WaveNoPlaybackDevice;
        device_ = openDefaultDevice(format_, false);  // fed with SDL_QueueAudio by refill()
        if (device_ == 0) return WaveNoPlaybackDevice;
    }
    if (position_ >= frames_) {
        sf_seek(sndfile_, 0, SEEK_SET);
        position_ = 0;
    }
    refill();
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
    return WaveOk;
}

void PlaybackDevice::refill() {
    // Keep about half a second queued ahead of the output.
    const Uint32 ahead = static_cast<Uint32>(format_.samplesPerSec * format_.bytesPerFrame() / 2);
    std::vector<short> buf(static_cast<size_t>(4096 * format_.channels));
    while (SDL_GetQueuedAudioSize(device_) < ahead) {
        const sf_count_t got = sf_readf_short(sndfile_, buf.data(), 4096);
        if (got <= 0) break;
        position_ += got;
        SDL_QueueAudio(device_, buf.data(), static_cast<Uint32>(got * format_.bytesPerFrame()));
    }
}

bool PlaybackDevice::service() {
    if (!playing_) return false;
    refill();
    if (position_ >= frames_ && SDL_GetQueuedAudioSize(device_) == 0) playing_ = false;
    return false;
}

uint32_t PlaybackDevice::stop() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    playing_ = false;
    return WaveOk;
}

QString PlaybackDevice::mode() const { return playing_ ? QStringLiteral("playing") : QStringLiteral("stopped"); }
