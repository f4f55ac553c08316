// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>

// The two lines of the wave recorder's green display: the length the device
// reports and the time since the recording started, minutes modulo 60.
//   "Recorded : 352,800 KB\r\nLength : 0:2"
// The length is grouped by thousands in the given locale's way.
QString waveStatusText(int64_t length, int64_t elapsedMs, const QLocale& locale = QLocale());

// A sample's magnitude (0 to 32768, see samplePeak) in dB below full scale:
// 32767 and above is 0.0, half of it -6.0; silence is -infinity.
double peakDbfs(uint32_t peak);
// True for a sample at full scale: the take clipped there.
inline bool isFullScale(uint32_t peak) { return peak >= 32767; }
// What the display says of a take's loudest sample once it stops:
//   "Peak -6.0 dBFS", "Peak 0.0 dBFS, clipped", "Peak: silence"
QString wavePeakText(uint32_t peak);
// The same in ever fewer words, for a display with little room: the whole
// text first, then without "clipped", then the level alone ("-6.0 dBFS").
// "Peak: silence" has one form only.
QStringList wavePeakTexts(uint32_t peak);
