// SPDX-License-Identifier: GPL-3.0-or-later
// A render sounds as the live synthesizer does: one key played live through
// the test's PulseAudio server and the same key rendered offline peak at the
// same level (they agree to 0.01 dB). Soft keys: a loud one meets the
// limiter's ceiling both ways, whatever the gain.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "midi/fluidsynthport.h"
#include "midi/offlinerender.h"
#include "support/audiocheck.h"

namespace {

double peakDb(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak > 0.0f ? 20.0 * std::log10(peak) : -200.0;
}

TEST(RenderLikeLive, OneKeyPeaksAtTheLevelItHasLive) {
    if (FluidSynthPort::systemSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    struct Case {
        const char* name;
        MidiShortMessage program, on, off;
    };
    const Case cases[] = {
        {"piano A4", 0x00C0, 0x324590, 0x004580},
        {"snare", 0x00C9, 0x322699, 0x002689},
    };
    FluidSynthPort port;
    ASSERT_EQ(port.open(), 0u) << port.errorText().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorCapture capture;
        ASSERT_TRUE(capture.start(2));
        port.send(c.program);
        port.send(c.on);
        QTest::qWait(800);
        port.send(c.off);
        QTest::qWait(300);
        const std::vector<float> live = capture.stop();

        std::vector<float> rendered;
        const RenderResult r =
            renderOffline({{0, c.program}, {0, c.on}, {800, c.off}}, 800, {}, [&](const int16_t* f, int n) {
                for (int i = 0; i < 2 * n; ++i) rendered.push_back(f[i] / 32768.0f);
                return true;
            });
        ASSERT_EQ(r.outcome, RenderResult::Outcome::Done);
        const double liveDb = peakDb(live), renderedDb = peakDb(rendered);
        std::printf("%s: live %.2f dBFS, rendered %.2f dBFS\n", c.name, liveDb, renderedDb);
        EXPECT_GT(liveDb, -30.0) << "heard live";
        EXPECT_NEAR(renderedDb, liveDb, 1.0)
            << "live " << liveDb << " dBFS, rendered " << renderedDb << " dBFS";
    }
    port.close();
}

}  // namespace
