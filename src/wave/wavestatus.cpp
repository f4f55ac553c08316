// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavestatus.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

double peakDbfs(uint32_t peak) {
    if (peak == 0) return -std::numeric_limits<double>::infinity();
    return std::min(0.0, 20.0 * std::log10(peak / 32767.0));
}

QString wavePeakText(uint32_t peak) {
    if (peak == 0) return QStringLiteral("Peak: silence");
    // Rounded as shown: a level just below full scale does not read "-0.0".
    const double db = std::round(peakDbfs(peak) * 10.0) / 10.0;
    QString text = QStringLiteral("Peak %1 dBFS").arg(db == 0.0 ? 0.0 : db, 0, 'f', 1);
    if (isFullScale(peak)) text += QStringLiteral(", clipped");
    return text;
}
