// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

// The two lines of the wave recorder's green display: the length the device
// reports and the time since the recording started, minutes modulo 60.
//   "Recorded : 352,800 KB\r\nLength : 0:2"
// The length is grouped by thousands in the given locale's way.
QString waveStatusText(int64_t length, int64_t elapsedMs, const QLocale& locale = QLocale());
