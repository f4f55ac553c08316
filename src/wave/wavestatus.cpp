// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavestatus.h"

#include <QCoreApplication>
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
    //: the wave recorder's two-line display (keep the line break): %1 the kilobytes recorded, %2:%3 minutes
    //: and seconds
    return QCoreApplication::translate("WaveStatus", "Recorded : %1 KB\r\nLength : %2:%3")
        .arg(grouped.toString(static_cast<qlonglong>(length)), QString::number(m), QString::number(s));
}

double peakDbfs(uint32_t peak) {
    if (peak == 0) return -std::numeric_limits<double>::infinity();
    return std::min(0.0, 20.0 * std::log10(peak / 32767.0));
}

QStringList wavePeakTexts(uint32_t peak) {
    if (peak == 0) {
        //: the loudest sample of a wave take that holds no sound
        return {QCoreApplication::translate("WaveStatus", "Peak: silence")};
    }
    // Rounded as shown: a level just below full scale does not read "-0.0".
    const double db = std::round(peakDbfs(peak) * 10.0) / 10.0;
    const QString level = QString::number(db == 0.0 ? 0.0 : db, 'f', 1);
    //: the loudest sample of a wave take, %1 in dB below full scale ("-6.0")
    const QString plain = QCoreApplication::translate("WaveStatus", "Peak %1 dBFS").arg(level);
    //: %1 is the level in dB below full scale ("0.0"); "clipped": the take reached full scale and was cut off
    //: there
    const QString full = isFullScale(peak)
                             ? QCoreApplication::translate("WaveStatus", "Peak %1 dBFS, clipped").arg(level)
                             : plain;
    //: the shortest form of "Peak %1 dBFS", for a narrow display
    const QString shortest = QCoreApplication::translate("WaveStatus", "%1 dBFS").arg(level);
    QStringList texts{full};
    if (plain != full) texts << plain;
    texts << shortest;
    return texts;
}

QString wavePeakText(uint32_t peak) {
    return wavePeakTexts(peak).constFirst();
}
