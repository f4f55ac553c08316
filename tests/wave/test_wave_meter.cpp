// SPDX-License-Identifier: GPL-3.0-or-later
// The wave recorder's level meter on the test's PulseAudio server: a tone of
// known level played into the null sink is recorded from its monitor, and
// the meter along the display's bottom edge and the peak said after Stop
// read that level; a tone at full scale lights the clip mark.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "soundserver.h"
#include "wavefiles.h"
#include "wavepanel.h"

namespace {

const double kHalfScaleDb = 20.0 * std::log10(0.5);  // -6.02

class WaveMeter : public WavePanelFixture {
protected:
    // Waits (at most 10 s) until `condition` holds, showing the window meanwhile.
    template <class F>
    bool waitFor(F condition) {
        for (int i = 0; i < 1000; ++i) {
            if (condition()) return true;
            QTest::qWait(10);
        }
        return condition();
    }
    void startRecording() {
        take->setEnabled(true);
        click(2);
        ASSERT_TRUE(take->isRecording()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        ASSERT_TRUE(rec->meter->isVisible());
        ASSERT_TRUE(rec->lblPeak->isHidden());
    }
    // The column of the meter's hold tick as drawn, -1 when none shows.
    int drawnHoldColumn() const {
        const QImage img = rec->meter->grab().toImage();
        const int y = img.height() / 2;
        const int columns = img.width() - LevelMeter::kClipMarkWidth;
        for (int x = columns - 1; x >= 0; --x) {
            if (QColor(img.pixel(x, y)) == QColor(Qt::white)) return x;
        }
        return -1;
    }
    // The clip mark as drawn: bright red when lit.
    bool drawnClipLit() const {
        const QImage img = rec->meter->grab().toImage();
        const QColor c(img.pixel(img.width() - 2, img.height() / 2));
        return c.red() > 200 && c.green() < 60;
    }
    // The level the peak readout says, in dB; NaN when it says none.
    double saidPeakDb() const {
        static const QRegularExpression number(QStringLiteral("(-?\\d+\\.\\d) dBFS"));
        const QRegularExpressionMatch m = number.match(rec->lblPeak->text());
        return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
    }
};

TEST_F(WaveMeter, AToneAtMinus6DbfsReadsMinus6DbOnTheMeterAndAfterStop) {
    ServerTone tone;  // the server's own sine: half of full scale
    ASSERT_TRUE(tone.start(1000));
    startRecording();
    // The tone has reached the meter, and the display shows what it records.
    ASSERT_TRUE(waitFor([&] {
        return rec->meter->holdDb() > -12.0 && rec->lblwav->text().startsWith(QStringLiteral("Recorded : "));
    })) << rec->meter->holdDb() << " " << rec->lblwav->text().toStdString();
    QTest::qWait(300);  // a few readings more

    EXPECT_NEAR(rec->meter->holdDb(), kHalfScaleDb, 1.0);
    EXPECT_LE(rec->meter->levelDb(), kHalfScaleDb + 1.0);
    EXPECT_FALSE(rec->meter->clipLit());
    EXPECT_FALSE(drawnClipLit());
    // Drawn where the scale puts -6 dB, to the width of 1 dB.
    const int expected = rec->meter->columnFor(kHalfScaleDb);
    const int perDb = rec->meter->columnFor(kHalfScaleDb + 1.0) - expected;
    EXPECT_NEAR(drawnHoldColumn(), expected, std::max(1, perDb));

    // Along the bottom edge, right of the text: the display's two lines stay
    // where they were and show what they showed.
    const QRect meter = rec->meter->geometry();
    EXPECT_EQ(meter.bottom(), rec->lblwav->height() - 1);
    EXPECT_LE(meter.height(), 4);
    const QString second = rec->lblwav->text().section(QStringLiteral("\r\n"), 1);
    EXPECT_TRUE(second.startsWith(QStringLiteral("Length : "))) << rec->lblwav->text().toStdString();
    EXPECT_GT(meter.left(), rec->lblwav->contentsMargins().left() +
                                rec->lblwav->fontMetrics().horizontalAdvance(QStringLiteral("Length : 59:59")));

    click(1);
    ASSERT_FALSE(take->isRecording());
    EXPECT_TRUE(rec->lblwav->text().startsWith(QStringLiteral("Recorded : "))) << rec->lblwav->text().toStdString();
    EXPECT_TRUE(rec->lblPeak->isVisible());
    EXPECT_TRUE(rec->meter->isHidden());
    EXPECT_TRUE(rec->lblPeak->text().startsWith(QStringLiteral("Peak "))) << rec->lblPeak->text().toStdString();
    EXPECT_NEAR(saidPeakDb(), kHalfScaleDb, 1.0) << rec->lblPeak->text().toStdString();
    EXPECT_FALSE(rec->lblPeak->toolTip().contains(QStringLiteral("clipped")));
    // Beside the second line, not over it.
    EXPECT_GE(rec->lblPeak->geometry().left(),
              rec->lblwav->fontMetrics().horizontalAdvance(rec->lblwav->text().section(QStringLiteral("\r\n"), 1)));

    // A later refresh with a longer second line (a playback's Stop counts the
    // time on): the peak moves aside, or gives way where it cannot.
    emit take->statusChanged(QStringLiteral("Recorded : 1,000 KB\r\nLength : 59:59"));
    const int lineEnd = rec->lblwav->contentsMargins().left() +
                        rec->lblwav->fontMetrics().horizontalAdvance(QStringLiteral("Length : 59:59"));
    EXPECT_TRUE(rec->lblPeak->isHidden() || rec->lblPeak->geometry().left() > lineEnd)
        << rec->lblPeak->geometry().left() << " " << lineEnd;
    EXPECT_NEAR(saidPeakDb(), kHalfScaleDb, 1.0) << rec->lblPeak->text().toStdString();

    // The next take starts the meter afresh and the peak goes.
    dialogs.answer(MsgResult::Yes);  // "New Record?"
    click(2);
    ASSERT_TRUE(take->isRecording());
    EXPECT_TRUE(rec->lblPeak->isHidden());
    EXPECT_TRUE(rec->meter->isVisible());
    click(1);
}

TEST_F(WaveMeter, AToneAtFullScaleLightsTheClipMark) {
    const QString raw = folders.file(QStringLiteral("full.raw"));
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 441 Hz: every hundredth sample falls on a crest, at 32767.
        f.write(toneSamples(441.0, 20.0, 1.0));
    }
    QProcess pacat;
    pacat.start(QStringLiteral("pacat"),
                {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                 QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=50"),
                 raw});
    ASSERT_TRUE(pacat.waitForStarted(5000));
    startRecording();
    EXPECT_TRUE(waitFor([&] { return rec->meter->clipLit(); })) << rec->meter->holdDb();
    EXPECT_TRUE(drawnClipLit());
    EXPECT_GT(rec->meter->holdDb(), -1.0);

    click(1);
    pacat.kill();
    pacat.waitForFinished(3000);
    EXPECT_NEAR(saidPeakDb(), 0.0, 0.05) << rec->lblPeak->text().toStdString();
    EXPECT_TRUE(rec->lblPeak->toolTip().endsWith(QStringLiteral(", clipped"))) << rec->lblPeak->toolTip().toStdString();
    // Red, as the clip mark was.
    EXPECT_EQ(toolkit::foreColor(rec->lblPeak), 0x0000FFu);
}

}  // namespace
