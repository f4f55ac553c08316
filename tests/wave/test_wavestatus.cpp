// SPDX-License-Identifier: GPL-3.0-or-later
// The green display's text and the texts of the "ERROR!" box.
#include <gtest/gtest.h>

#include <QSet>
#include <vector>

#include "wave/wavestatus.h"
#include "wave/wavecapture.h"
#include "wave/waverecproc.h"

namespace {

// The take's peak as the display says it after Stop, from the loudest
// sample's magnitude: full scale is 32767 (or 32768 for -32768).
TEST(WaveStatus, PeakTextSaysTheLoudestSampleInDbfs) {
    const struct {
        uint32_t peak;
        const char* expected;
    } cases[] = {
        {0, "Peak: silence"},
        {1, "Peak -90.3 dBFS"},
        {3277, "Peak -20.0 dBFS"},
        {16384, "Peak -6.0 dBFS"},
        {32766, "Peak 0.0 dBFS"},  // not a full-scale sample: no clip
        {32767, "Peak 0.0 dBFS, clipped"},
        {32768, "Peak 0.0 dBFS, clipped"},
    };
    for (const auto& c : cases) EXPECT_EQ(wavePeakText(c.peak), QString::fromUtf8(c.expected)) << c.peak;
}

// Where the display has little room it says less: the whole text, then
// without "clipped", then the level alone.
TEST(WaveStatus, PeakTextsGetShorterStepByStep) {
    EXPECT_EQ(wavePeakTexts(0), QStringList{QStringLiteral("Peak: silence")});
    EXPECT_EQ(wavePeakTexts(16384), (QStringList{QStringLiteral("Peak -6.0 dBFS"), QStringLiteral("-6.0 dBFS")}));
    EXPECT_EQ(wavePeakTexts(32767), (QStringList{QStringLiteral("Peak 0.0 dBFS, clipped"),
                                                 QStringLiteral("Peak 0.0 dBFS"), QStringLiteral("0.0 dBFS")}));
}

// The loudest magnitude among 16-bit samples, the most negative one included.
TEST(WaveStatus, SamplePeakTakesTheLargestMagnitude) {
    const struct {
        std::vector<int16_t> samples;
        uint32_t peak;
    } cases[] = {
        {{}, 0},
        {{0, 0, 0, 0}, 0},
        {{12, -300, 299, 5}, 300},
        {{-32768, 100}, 32768},
        {{32767, -32767}, 32767},
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const char*>(c.samples.data());
        EXPECT_EQ(samplePeak(bytes, c.samples.size() * 2), c.peak);
        // An odd byte at the end is no sample.
        std::vector<char> odd(bytes, bytes + c.samples.size() * 2);
        odd.push_back(static_cast<char>(0x7F));
        EXPECT_EQ(samplePeak(odd.data(), odd.size()), c.peak);
    }
}

struct StatusCase {
    int64_t length;
    int64_t elapsedMs;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* expected;
};

TEST(WaveStatus, TextFollowsLengthTimeAndLocale) {
    const StatusCase cases[] = {
        {352800, 2000, QLocale::C, QLocale::AnyTerritory, "Recorded : 352,800 KB\r\nLength : 0:2"},
        {352800, 2999, QLocale::English, QLocale::UnitedStates, "Recorded : 352,800 KB\r\nLength : 0:2"},
        {882000, 5000, QLocale::English, QLocale::UnitedStates, "Recorded : 882,000 KB\r\nLength : 0:5"},
        {0, 0, QLocale::C, QLocale::AnyTerritory, "Recorded : 0 KB\r\nLength : 0:0"},
        {999, 59999, QLocale::C, QLocale::AnyTerritory, "Recorded : 999 KB\r\nLength : 0:59"},
        {10584000, 60000, QLocale::C, QLocale::AnyTerritory, "Recorded : 10,584,000 KB\r\nLength : 1:0"},
        // Minutes modulo 60: 61 min 7 s.
        {646855200, (61 * 60 + 7) * 1000, QLocale::C, QLocale::AnyTerritory,
         "Recorded : 646,855,200 KB\r\nLength : 1:7"},
        {352800, 2000, QLocale::German, QLocale::Germany, "Recorded : 352.800 KB\r\nLength : 0:2"},
        {1234567, 2000, QLocale::French, QLocale::France, "Recorded : 1\u202f234\u202f567 KB\r\nLength : 0:2"},
    };
    for (const auto& c : cases) {
        const QLocale locale(c.language, c.territory);
        EXPECT_EQ(waveStatusText(c.length, c.elapsedMs, locale), QString::fromUtf8(c.expected))
            << c.length << " bytes after " << c.elapsedMs << " ms in " << locale.name().toStdString();
    }
}

TEST(WaveStatus, ErrorTextsFitTheBoxAndTellFaultsApart) {
    QSet<QString> seen;
    for (uint32_t code = 1; code <= WaveLastError; ++code) {
        const QString text = WaveRecProc::errorText(code);
        EXPECT_FALSE(text.isEmpty()) << code;
        EXPECT_LE(text.size(), 31) << text.toStdString();
        EXPECT_FALSE(seen.contains(text)) << "two faults share " << text.toStdString();
        seen.insert(text);
    }
    EXPECT_EQ(WaveRecProc::errorText(WaveNoRecordingDevice), QStringLiteral("No recording device"));
    EXPECT_EQ(WaveRecProc::errorText(WaveCannotWriteFile), QStringLiteral("Cannot write file"));
}

}  // namespace
