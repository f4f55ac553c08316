// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/offlinerender.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "midi/fluidsynthengine.h"
#include "midi/fluidsynthport.h"
#include "midi/peaklimiter.h"

namespace {

// Frames rendered at a time between messages: 93 ms at 44100, a few
// milliseconds of work.
constexpr int kBlockFrames = 4096;
// The tail is over once the output stayed below -90 dBFS this long.
constexpr float kTailSilence = 3.1623e-5f;
constexpr int kTailSilenceMs = 100;
// The share of the work the tail is expected to take, for the progress shown.
constexpr int kExpectedTailMs = 3000;
// How often the progress is told, at most.
constexpr auto kProgressEvery = std::chrono::milliseconds(50);

int16_t toPcm(float x) {
    const long v = std::lrint(x * 32767.0f);
    return static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
}

}  // namespace

RenderResult renderOffline(const std::vector<TimedMessage>& messages, int64_t endMs,
                           const RenderSettings& settings, const RenderSink& sink,
                           const RenderProgress& progress) {
    RenderResult result;
    auto fail = [&](QString why) {
        result.outcome = RenderResult::Outcome::Failed;
        result.error = std::move(why);
        return result;
    };
    auto cancelled = [&] {
        result.outcome = RenderResult::Outcome::Cancelled;
        return result;
    };

    const int rate = settings.sampleRate > 0 ? std::clamp(settings.sampleRate, 8000, 96000) : 44100;
    const double gain = std::isfinite(settings.gain)
                            ? std::clamp(settings.gain, 0.0, FluidSynthPort::kMaxGain)
                            : FluidSynthPort::kDefaultGain;
    const QString soundFont =
        settings.soundFont.isEmpty() ? FluidSynthEngine::systemSoundFont() : settings.soundFont;
    FluidSynthEngine synth({gain, rate, 512, 4, FluidSynthEngine::Use::Offline});
    QString why;
    // No SoundFont at all fails before any progress is told.
    if (soundFont.isEmpty()) {
        synth.openSoundFont(soundFont, &why);
        return fail(why);
    }
    if (progress && !progress(0.0)) return cancelled();
    if (!synth.loadSoundFont(soundFont, &why)) return fail(why);

    // Each message's frame: its millisecond at the rate, rounded. FluidSynth
    // starts what it is sent with the next 64 frames it renders, so a message
    // sounds within 1.5 ms of its time.
    auto frameOf = [rate](int64_t ms) { return (std::max<int64_t>(ms, 0) * rate + 500) / 1000; };
    const int64_t endFrame = frameOf(std::max<int64_t>(endMs, 0));
    const int64_t tailLimit = frameOf(std::max(settings.tailLimitMs, 0));
    const int64_t expectedFrames = endFrame + std::min(tailLimit, frameOf(kExpectedTailMs));
    const int64_t silenceFrames = frameOf(kTailSilenceMs);

    PeakLimiter limiter(rate);
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    std::vector<int16_t> pcm(2 * static_cast<size_t>(kBlockFrames));
    using Clock = std::chrono::steady_clock;
    auto lastTold = Clock::now();
    int64_t frame = 0;

    // Renders the next `n` frames through the limiter; returns them limited in
    // `left` and `right`.
    auto renderBlock = [&](int n) {
        synth.render(left.data(), right.data(), n);
        float* planes[2] = {left.data(), right.data()};
        limiter.apply(planes, 2, n);
    };
    // Hands the first `n` frames of the block to the sink; false when the
    // render must stop (`result` says why).
    auto deliver = [&](int n) {
        for (int i = 0; i < n; ++i) {
            pcm[2 * static_cast<size_t>(i)] = toPcm(left[static_cast<size_t>(i)]);
            pcm[2 * static_cast<size_t>(i) + 1] = toPcm(right[static_cast<size_t>(i)]);
        }
        if (n > 0 && !sink(pcm.data(), n)) {
            fail(QCoreApplication::translate("OfflineRender", "the rendered sound could not be written"));
            return false;
        }
        frame += n;
        result.frames += n;
        if (progress && Clock::now() - lastTold >= kProgressEvery) {
            lastTold = Clock::now();
            const double done = expectedFrames > 0 ? double(frame) / double(expectedFrames) : 0.0;
            if (!progress(std::min(done, 0.99))) {
                cancelled();
                return false;
            }
        }
        return true;
    };

    // The melody: each message at its frame, the sound between them in blocks.
    size_t next = 0;
    while (true) {
        while (next < messages.size() && messages[next].ms <= endMs && frameOf(messages[next].ms) <= frame) {
            synth.send(messages[next].message);
            ++next;
        }
        if (frame >= endFrame) break;
        int64_t until = endFrame;
        if (next < messages.size() && messages[next].ms <= endMs)
            until = std::min(until, frameOf(messages[next].ms));
        const int n = static_cast<int>(std::min<int64_t>(until - frame, kBlockFrames));
        renderBlock(n);
        if (!deliver(n)) return result;
    }

    // The end: every key let go, and the release and reverb rendered until
    // they have died away (or the tail's limit).
    synth.releaseAll();
    int64_t tail = 0;
    int64_t silentRun = 0;
    while (tail < tailLimit && silentRun < silenceFrames) {
        const int n = static_cast<int>(std::min<int64_t>(tailLimit - tail, kBlockFrames));
        renderBlock(n);
        int keep = n;
        for (int i = 0; i < n; ++i) {
            const float peak =
                std::max(std::fabs(left[static_cast<size_t>(i)]), std::fabs(right[static_cast<size_t>(i)]));
            silentRun = peak < kTailSilence ? silentRun + 1 : 0;
            if (silentRun >= silenceFrames) {
                keep = i + 1;
                break;
            }
        }
        if (!deliver(keep)) return result;
        tail += keep;
    }
    if (progress && !progress(1.0)) return cancelled();
    result.outcome = RenderResult::Outcome::Done;
    return result;
}
