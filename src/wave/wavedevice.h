#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct sf_private_tag SNDFILE;
class QTemporaryFile;

// Result codes of the wave device; 0 is success. waveErrorText() gives the
// text the user sees for each.
enum WaveError : uint32_t {
    WaveOk = 0,
    WaveUnknownCommand,
    WaveNotOpen,
    WaveAliasInUse,
    WaveBadParameter,
    WaveNoRecordingDevice,
    WaveNoPlaybackDevice,
    WaveFileNotFound,
    WaveCannotReadFile,
    WaveCannotWriteFile,
    WaveCannotWriteScratch,
    WaveBadFormat,
    WaveNoFileName,
    WaveNotRecorder,
    WaveNotPlayer,
    WaveBusy,
    WaveDeviceLost,
    WaveLastError = WaveDeviceLost
};

// At most 31 characters each; an unknown code gives "Unknown wave device error".
QString waveErrorText(uint32_t code);

// SDL's audio subsystem, started on first use and stopped with its owner.
// SDL counts its subsystems, so this sits beside other users of SDL.
class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    // Starts the subsystem when it is not running; false when there is no
    // usable audio driver (no sound server). Tried again on the next call.
    bool ensure();

private:
    bool up_ = false;
};

struct WaveFormat {
    int bitsPerSample = 16;
    int channels = 2;
    int samplesPerSec = 44100;
    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
};

enum class TimeFormat { Milliseconds, Bytes, Samples };

// One open device of the wave recorder: a new recording or a file to play.
// Everything here runs on the GUI thread; SDL's own audio thread only moves
// samples between the sound server and SDL's queue.
class WaveDevice {
public:
    virtual ~WaveDevice() = default;
    virtual bool isRecorder() const = 0;
    virtual uint32_t setFormat(const WaveFormat&) { return WaveNotRecorder; }
    virtual uint32_t record() { return WaveNotRecorder; }
    virtual uint32_t play() { return WaveNotPlayer; }
    virtual uint32_t stop() = 0;
    virtual uint32_t save(const QString&) { return WaveNotRecorder; }
    virtual int64_t frames() const = 0;
    virtual const WaveFormat& format() const = 0;
    virtual QString mode() const = 0;
    // Moves captured samples to the scratch file, or feeds the player.
    // True when the recording device went away since the last call.
    virtual bool service() = 0;

    int64_t length() const;
    TimeFormat timeFormat = TimeFormat::Milliseconds;
};

// A new recording: SDL capture from the default recording source into a WAVE
// scratch file in `scratchFolder` (written as it comes, so memory stays small).
class RecordingDevice final : public WaveDevice {
public:
    RecordingDevice(SdlAudio& sdl, QString scratchFolder);
    ~RecordingDevice() override;
    // Opens the capture device (paused) and the scratch file.
    uint32_t open();

    bool isRecorder() const override { return true; }
    uint32_t setFormat(const WaveFormat& f) override;
    uint32_t record() override;
    uint32_t stop() override;
    uint32_t save(const QString& path) override;
    int64_t frames() const override { return frames_; }
    const WaveFormat& format() const override { return format_; }
    QString mode() const override;
    bool service() override;

    // Bytes SDL has captured and this device has not yet taken (for tests).
    uint32_t pendingBytes() const;

private:
    uint32_t openCapture();
    uint32_t openScratch();
    void closeCapture();
    void closeScratch();
    void drain();

    SdlAudio& sdl_;
    QString scratchFolder_;
    WaveFormat format_;
    uint32_t device_ = 0;
    std::unique_ptr<QTemporaryFile> scratch_;
    SNDFILE* sndfile_ = nullptr;
    int64_t frames_ = 0;
    bool recording_ = false;
    bool lost_ = false;
    bool writeFailed_ = false;
    std::vector<char> carry_;  // a part frame left from the last read
};

// A WAVE file opened for playing through SDL's default output.
class PlaybackDevice final : public WaveDevice {
public:
    explicit PlaybackDevice(SdlAudio& sdl);
    ~PlaybackDevice() override;
    uint32_t open(const QString& path);

    bool isRecorder() const override { return false; }
    uint32_t play() override;
    uint32_t stop() override;
    int64_t frames() const override { return frames_; }
    const WaveFormat& format() const override { return format_; }
    QString mode() const override;
    bool service() override;

private:
    void refill();

    SdlAudio& sdl_;
    WaveFormat format_;
    SNDFILE* sndfile_ = nullptr;
    uint32_t device_ = 0;
    int64_t frames_ = 0;
    int64_t position_ = 0;
    bool playing_ = false;
};
