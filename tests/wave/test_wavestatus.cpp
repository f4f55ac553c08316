// SPDX-License-Identifier: GPL-3.0-or-later
// The green display's text and the texts of the "ERROR!" box.
#include <gtest/gtest.h>

#include <QSet>

#include "wave/wavestatus.h"
#include "wave/waverecproc.h"

namespace {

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
