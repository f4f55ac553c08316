// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavedevice.h"
#include "base/atomicfile.h"
#include "base/writetarget.h"
#include "wave/wavewriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>
#include <sndfile.h>

QString waveErrorText(uint32_t code) {
    // The wave recorder's "ERROR!" box shows at most 31 characters of these.
    switch (code) {
        case WaveOk:
            return QCoreApplication::translate("WaveDevice", "No error");
        case WaveUnknownCommand:
            return QCoreApplication::translate("WaveDevice", "Unknown command");
        case WaveNotOpen:
            return QCoreApplication::translate("WaveDevice", "Device is not open");
        case WaveAliasInUse:
            return QCoreApplication::translate("WaveDevice", "Device is already open");
        case WaveBadParameter:
            return QCoreApplication::translate("WaveDevice", "Bad command parameter");
        case WaveNoRecordingDevice:
            return QCoreApplication::translate("WaveDevice", "No recording device");
        case WaveNoPlaybackDevice:
            return QCoreApplication::translate("WaveDevice", "No playback device");
        case WaveFileNotFound:
            return QCoreApplication::translate("WaveDevice", "File not found");
        case WaveCannotReadFile:
            return QCoreApplication::translate("WaveDevice", "Cannot read wave file");
        case WaveCannotWriteFile:
            return QCoreApplication::translate("WaveDevice", "Cannot write file");
        case WaveCannotWriteScratch:
            return QCoreApplication::translate("WaveDevice", "Cannot write temporary file");
        case WaveBadFormat:
            return QCoreApplication::translate("WaveDevice", "Unsupported wave format");
        case WaveNoFileName:
            return QCoreApplication::translate("WaveDevice", "No file name given");
        case WaveNotRecorder:
            return QCoreApplication::translate("WaveDevice", "Not a recording device");
        case WaveNotPlayer:
            return QCoreApplication::translate("WaveDevice", "Not a playback device");
        case WaveBusy:
            return QCoreApplication::translate("WaveDevice", "Stop the device first");
        case WaveDeviceLost:
            return QCoreApplication::translate("WaveDevice", "Recording device was lost");
        case WaveNothingCaptured:
            return QCoreApplication::translate("WaveDevice", "No sound came from the source");
        case WaveShortCapture:
            return QCoreApplication::translate("WaveDevice", "Sound was lost from the take");
        default:
            return QCoreApplication::translate("WaveDevice", "Unknown wave device error");
    }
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

RecordingDevice::RecordingDevice(PulseClient& pulse, SdlAudio& sdl, QString scratchFolder, CaptureApi api,
                                 CaptureSource source)
    : pulse_(pulse), sdl_(sdl), scratchFolder_(std::move(scratchFolder)), api_(api), source_(std::move(source)) {}

RecordingDevice::~RecordingDevice() {
    if (capture_) capture_->stop();
    capture_.reset();
    closeScratch();
}

uint32_t RecordingDevice::open() {
    if (const uint32_t r = openCapture()) return r;
    return openScratch();
}

uint32_t RecordingDevice::openCapture() {
    // The synthesizer's own output, when it is the source: taken inside the
    // program, sample for sample. Else a source of the sound server: its own
    // client knows when each frame was captured; SDL serves where no server
    // runs, and captures from its default device.
    capture_.reset();
    if (source_.tap) {
        capture_ = openTapCapture(source_.tap);
        if (capture_) api_ = CaptureApi::Synthesizer;
    } else {
        if (api_ != CaptureApi::Sdl) {
            capture_ = openPulseCapture(pulse_, source_.serverSource);
            if (capture_) api_ = CaptureApi::PulseAudio;
        }
        const bool sdlMay = source_.sdlServes && api_ != CaptureApi::PulseAudio && api_ != CaptureApi::Synthesizer;
        if (!capture_ && sdlMay) {
            capture_ = openSdlCapture(sdl_);
            if (capture_) api_ = CaptureApi::Sdl;
        }
    }
    if (!capture_) return WaveNoRecordingDevice;
    if (!capture_->prepare(format_)) {
        capture_.reset();
        return WaveNoRecordingDevice;
    }
    return WaveOk;
}

uint32_t RecordingDevice::openScratch() {
    if (scratchFolder_.isEmpty()) return WaveCannotWriteScratch;
    // Named with the process's id: a take left by a run that was killed is
    // found at the next start (and one of another running copy is not).
    scratch_ = std::make_unique<QTemporaryFile>(scratchTakeTemplate(scratchFolder_));
    // Asking for the name gives the file one at once (Qt makes it without a
    // name where it can, and such a file is gone with the process).
    if (!scratch_->open() || scratch_->fileName().isEmpty() || !QFileInfo::exists(scratch_->fileName())) {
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
    // The header follows every write: the file on disk is a whole WAVE file
    // at every moment, whatever ends the program.
    sf_command(sndfile_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    frames_ = 0;
    writeFailed_ = false;
    return WaveOk;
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
    closeScratch();
    format_ = f;
    if (!capture_ || !capture_->prepare(format_)) return WaveNoRecordingDevice;
    return openScratch();
}

uint32_t RecordingDevice::record() {
    if (lost_) return WaveDeviceLost;
    if (!sndfile_) return WaveCannotWriteScratch;
    if (recording_) return WaveOk;
    run_ = Run{};
    run_.startNs = monotonicNs();
    arrived_.clear();
    takePeak_ = 0;
    if (!capture_ || !capture_->start()) return WaveNoRecordingDevice;
    capture_->takeLevel();  // the meter starts from this take's sound
    recording_ = true;
    return WaveOk;
}

int64_t RecordingDevice::framesAt(int64_t ns) const {
    // The capture's frame taken at `ns`, rounded to the nearest.
    const long double frames =
        static_cast<long double>(ns - run_.firstNs) * format_.samplesPerSec / 1000000000.0L;
    return std::llround(frames);
}

void RecordingDevice::writeFrames(const char* data, int64_t count) {
    if (count <= 0) return;
    takePeak_ = std::max(takePeak_, samplePeak(data, static_cast<size_t>(count * format_.bytesPerFrame())));
    const sf_count_t written = sf_writef_short(sndfile_, reinterpret_cast<const short*>(data), count);
    if (written > 0) frames_ += written;
    if (written != count) writeFailed_ = true;
}

void RecordingDevice::writeSilence(int64_t count) {
    const std::vector<short> zeros(static_cast<size_t>(4096 * format_.channels), 0);
    while (count > 0 && !writeFailed_) {
        const int64_t n = std::min<int64_t>(count, 4096);
        writeFrames(reinterpret_cast<const char*>(zeros.data()), n);
        count -= n;
    }
}

void RecordingDevice::drain() {
    if (!capture_ || !sndfile_) return;
    capture_->take(arrived_);
    if (run_.firstNs < 0) {
        run_.firstNs = capture_->firstFrameNs();
        if (run_.firstNs < 0) return;  // nothing has come yet
        // Where "record" falls in the capture: before its frame 0 when the
        // source took a moment to start; that moment is silence in the take.
        run_.startFrame = framesAt(run_.startNs);
        int64_t silence = -run_.startFrame;
        if (run_.endNs >= 0) silence = std::min(silence, framesAt(run_.endNs) - run_.startFrame);
        writeSilence(silence);
    }
    const int frameBytes = format_.bytesPerFrame();
    const int64_t whole = static_cast<int64_t>(arrived_.size()) / frameBytes;
    if (whole == 0) return;
    const int64_t endFrame = run_.endNs >= 0 ? framesAt(run_.endNs) : INT64_MAX;
    // Frames [seen, seen + whole) of the capture; the take is [startFrame, endFrame).
    const int64_t from = std::max(run_.seen, run_.startFrame);
    const int64_t to = std::min(run_.seen + whole, endFrame);
    if (to > from) {
        writeFrames(arrived_.data() + (from - run_.seen) * frameBytes, to - from);
        run_.captured += to - from;
    }
    run_.seen += whole;
    arrived_.erase(arrived_.begin(), arrived_.begin() + whole * frameBytes);
}

bool RecordingDevice::service() {
    if (!recording_) return false;
    drain();
    if (capture_->lost()) {
        // What arrived before the loss is the take.
        capture_->stop();
        lost_ = true;
        recording_ = false;
        arrived_.clear();
        endedByLoss_ = lossResult();
        return true;
    }
    return false;
}

// A take that its source left: sound is missing from it, or it has none.
uint32_t RecordingDevice::lossResult() const { return run_.captured > 0 ? WaveShortCapture : WaveNothingCaptured; }

uint32_t RecordingDevice::stop() {
    if (!recording_) {
        if (writeFailed_) return WaveCannotWriteScratch;
        return std::exchange(endedByLoss_, WaveOk);
    }
    run_.endNs = monotonicNs();
    // The source delivers each moment's sound a little after it: wait until
    // the sound up to this moment has come, or give up after a while.
    bool noticed = false;
    for (;;) {
        drain();
        if (run_.firstNs >= 0 && run_.seen >= framesAt(run_.endNs)) break;
        if (capture_->lost()) {
            lost_ = true;
            break;
        }
        const int64_t waitedMs = (monotonicNs() - run_.endNs) / 1000000;
        if (waitedMs >= kStopWaitLimitMs) break;
        if (waitedMs >= kStopWaitNoticeMs && waitNotice_) {
            waitNotice_(waitedMs);
            noticed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(noticed ? 20 : 2));
    }
    capture_->stop();
    recording_ = false;
    arrived_.clear();
    if (writeFailed_) return WaveCannotWriteScratch;
    if (lost_) return lossResult();
    if (run_.firstNs < 0) return WaveNothingCaptured;
    // The take's frames: silence in front while the source started, then
    // what it captured. Sound missing after the start is lost; a late start
    // is a source waking up, and only a long one counts.
    const int64_t recorded = std::llround(static_cast<long double>(run_.endNs - run_.startNs) *
                                          format_.samplesPerSec / 1000000000.0L);
    const int64_t late = std::min(lateStartFrames(), recorded);
    const auto longer = [this](int64_t frames, int ms) {
        return frames * 1000 > static_cast<int64_t>(ms) * format_.samplesPerSec;
    };
    if (run_.captured == 0 && longer(recorded, kShortTakeMs)) return WaveNothingCaptured;
    if (longer(recorded - late - run_.captured, kShortTakeMs) || longer(late, kLateStartMs)) return WaveShortCapture;
    return WaveOk;
}

uint32_t RecordingDevice::save(const QString& path) {
    saveProblem_.clear();
    if (recording_) return WaveBusy;
    if (path.isEmpty()) return WaveNoFileName;
    if (!sndfile_ || !scratch_) return WaveCannotWriteScratch;
    if (writeFailed_) return WaveCannotWriteScratch;
    sf_write_sync(sndfile_);
    sf_command(sndfile_, SFC_UPDATE_HEADER_NOW, nullptr, 0);

    QFile source(scratch_->fileName());
    if (!source.open(QIODevice::ReadOnly)) return WaveCannotWriteScratch;
    const auto cannotWrite = [&](const QString& why) {
        saveProblem_ = QStringLiteral("%1: %2").arg(path, why);
        return WaveCannotWriteFile;
    };
    QString why;
    const QString replaced = resolveWriteTarget(path, QString(), &why);
    if (replaced.isEmpty()) return cannotWrite(why);
    // Replaced whole or not at all: a full disk leaves the old file as it was.
    AtomicFileWriter target(replaced);
    if (!target.open()) return cannotWrite(target.errorString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(256 * 1024);
        if (chunk.isEmpty()) {
            target.discard();
            return WaveCannotWriteScratch;
        }
        if (!target.write(chunk)) {
            const QString failed = target.errorString();
            target.discard();
            return cannotWrite(failed);
        }
    }
    return target.commit() ? WaveOk : cannotWrite(target.errorString());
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
        device_ = SdlAudio::openDefaultDevice(format_, false);  // fed with SDL_QueueAudio by refill()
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
