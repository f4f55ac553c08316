// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavestatus.h"

QString waveStatusText(int64_t length, int64_t elapsedMs, const QLocale& locale) {
    // "##,##0": always grouped, even where the locale would leave it out.
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    const int64_t seconds = elapsedMs / 1000;
    const int64_t m = (seconds / 60) % 60;
    const int64_t s = seconds % 60;
    return QStringLiteral("Recorded : ") + grouped.toString(static_cast<qlonglong>(length)) +
           QStringLiteral(" KB\r\nLength : ") + QString::number(m) + QLatin1Char(':') + QString::number(s);
}
