// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "wave/wavecapture.h"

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
    WaveNothingCaptured,
    WaveShortCapture,
    WaveLastError = WaveShortCapture
};

// At most 31 characters each; an unknown code gives "Unknown wave device error".
QString waveErrorText(uint32_t code);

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
    // The file and the reason of the last save that could not write it.
    const QString& saveProblem() const { return saveProblem_; }
    virtual int64_t frames() const = 0;
    virtual const WaveFormat& format() const = 0;
    virtual QString mode() const = 0;
    // Moves captured samples to the scratch file, or feeds the player.
    // True when the recording device went away since the last call.
    virtual bool service() = 0;

    int64_t length() const;
    TimeFormat timeFormat = TimeFormat::Milliseconds;

protected:
    QString saveProblem_;
};

// Where a new recording takes its sound from.
struct CaptureSource {
    // Set: what the synthesizer renders, taken from its tap.
    std::shared_ptr<SoundTap> tap;
    // Else this recording source of the sound server; empty: its default.
    QString serverSource;
    // Where no sound server answers, SDL's default recording device serves.
    bool sdlServes = true;
};

// A new recording from a recording source (by default the sound server's
// default source) into a WAVE scratch file in `scratchFolder` (written as it
// comes, so memory stays small).
//
// A take holds the sound from "record" to "stop": as many frames as the clock
// ran between the two commands. Sound captured before "record" is left out; a
// source that starts late gives silence in front. "stop" waits (boundedly) for
// the sound still on its way from the source, and fails with
// WaveNothingCaptured or WaveShortCapture when too little came (see
// kShortTakeMs); what came is kept either way.
//
// A source that goes away during the take (its sound server ended, the
// synthesizer's output went with it, a device was unplugged) ends the take
// with what came before: service() reports it, and the next "stop" answers
// WaveShortCapture, or WaveNothingCaptured when nothing had come.
class RecordingDevice final : public WaveDevice {
public:
    RecordingDevice(PulseClient& pulse, SdlAudio& sdl, QString scratchFolder, CaptureApi api = CaptureApi::Automatic,
                    CaptureSource source = {});
    ~RecordingDevice() override;
    // Opens the capture (not yet running) and the scratch file.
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

    // Which library captures: PulseAudio, SDL or the synthesizer's tap.
    CaptureApi api() const { return api_; }
    // The loudest sample the source delivered since the last call (see
    // samplePeak), for a level meter; 0 while not recording.
    uint32_t meterLevel() { return recording_ && capture_ ? capture_->takeLevel() : 0; }
    // The loudest sample of the take, among the frames it holds.
    uint32_t takePeak() const { return takePeak_; }
    // Called from "stop" while it waits longer than a moment for the last of
    // the sound, with the milliseconds waited so far.
    void setWaitNotice(std::function<void(int64_t)> notice) { waitNotice_ = std::move(notice); }
    // Frames that came from the source in the last run (not the silence put
    // in front of a late start).
    int64_t capturedFrames() const { return run_.captured; }
    // Frames of silence in front of the last run: the source started after
    // "record".
    int64_t lateStartFrames() const { return run_.firstNs >= 0 ? std::max<int64_t>(0, -run_.startFrame) : 0; }

    // How long "stop" waits for sound still on its way, and when it says so.
    static constexpr int kStopWaitLimitMs = 3000;
    static constexpr int kStopWaitNoticeMs = 250;
    // A take is reported when the sound missing after the source started
    // exceeds kShortTakeMs, or the source started more than kLateStartMs
    // after "record" (a sound card waking from suspend takes a few tenths of
    // a second; a take must not be reported for that).
    static constexpr int kShortTakeMs = 200;
    static constexpr int kLateStartMs = 1000;

private:
    uint32_t openCapture();
    uint32_t openScratch();
    void closeScratch();
    void drain();
    void writeFrames(const char* data, int64_t count);
    void writeSilence(int64_t count);
    int64_t framesAt(int64_t ns) const;
    uint32_t lossResult() const;

    // One run from "record" to "stop", in frames of the capture's run.
    struct Run {
        int64_t startNs = 0;     // "record"
        int64_t endNs = -1;      // "stop", -1 while recording
        int64_t firstNs = -1;    // when the capture's frame 0 was taken
        int64_t startFrame = 0;  // the capture's frame at "record" (negative: before it began)
        int64_t seen = 0;        // capture frames looked at so far
        int64_t captured = 0;    // of them, written into the take
    };

    PulseClient& pulse_;
    SdlAudio& sdl_;
    QString scratchFolder_;
    CaptureApi api_;
    CaptureSource source_;
    WaveFormat format_;
    std::unique_ptr<CaptureStream> capture_;
    std::unique_ptr<QTemporaryFile> scratch_;
    SNDFILE* sndfile_ = nullptr;
    int64_t frames_ = 0;
    bool recording_ = false;
    bool lost_ = false;
    uint32_t endedByLoss_ = WaveOk;  // what the next "stop" answers for a take the loss ended
    bool writeFailed_ = false;
    uint32_t takePeak_ = 0;
    Run run_;
    std::vector<char> arrived_;  // bytes taken from the capture, not yet written
    std::function<void(int64_t)> waitNotice_;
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
