// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/waverecorder.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/toolkit/accessible.h"
#include "app/toolkit/toolkit.h"
#include "wave/wavestatus.h"

namespace {

constexpr int kIconSize = 24;

// The button pictures: drawn on a transparent ground.
QIcon buttonPicture(int index) {
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (index) {
        case 0: {  // play: black triangle pointing right
            QPainterPath tri;
            tri.moveTo(7, 4);
            tri.lineTo(20, 12);
            tri.lineTo(7, 20);
            tri.closeSubpath();
            p.fillPath(tri, Qt::black);
            break;
        }
        case 1:  // stop: black square
            p.fillRect(QRectF(6, 6, 12, 12), Qt::black);
            break;
        case 2:  // record: red filled circle
            p.setBrush(QColor(220, 0, 0));
            p.drawEllipse(QRectF(5, 5, 14, 14));
            break;
        default: {  // save: a floppy disk
            p.setBrush(QColor(40, 40, 120));
            p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(7, 3, 10, 6));  // shutter
            p.setBrush(QColor(40, 40, 120));
            p.drawRect(QRectF(13, 4, 2, 4));
            p.setBrush(QColor(245, 245, 235));
            p.drawRect(QRectF(6, 12, 12, 8));  // label
            break;
        }
    }
    return QIcon(pm);
}

// The meter's colours on the display's black: green up to -12 dBFS, yellow
// up to -3, red above; the hold tick white; the clip mark red when lit.
const QColor kBarLow(0, 200, 0);
const QColor kBarHigh(230, 210, 0);
const QColor kBarTop(240, 40, 0);
const QColor kHoldTick(255, 255, 255);
const QColor kClipLit(255, 0, 0);
const QColor kClipDark(70, 0, 0);
constexpr int kMeterHeight = 3;
constexpr int kDisplayMargin = 3;  // the display's own left margin
constexpr int kGap = 6;            // between the text and what follows it

}  // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // paints all of itself: the text beside it is not drawn again
    setAttribute(Qt::WA_TransparentForMouseEvents);
    clock_.start();
}

void LevelMeter::restart() {
    levelDb_ = kFloorDb;
    holdDb_ = kFloorDb;
    recentDb_ = kFloorDb;
    clipped_ = false;
    lastMs_ = holdSinceMs_ = clock_.elapsed();
    update();
}

void LevelMeter::feed(uint32_t peak) {
    const qint64 now = clock_.elapsed();
    const double db = std::max(kFloorDb, peakDbfs(peak));
    // The bar follows a rise at once and falls back slowly.
    const double fallen = levelDb_ - kFallDbPerSecond * static_cast<double>(now - lastMs_) / 1000.0;
    levelDb_ = std::max({db, fallen, kFloorDb});
    lastMs_ = now;
    // The tick holds the highest level for a while, then drops to the
    // highest of that while.
    if (db >= holdDb_) {
        holdDb_ = db;
        holdSinceMs_ = now;
        recentDb_ = kFloorDb;
    } else {
        recentDb_ = std::max(recentDb_, db);
        if (now - holdSinceMs_ > kHoldMs) {
            holdDb_ = recentDb_;
            holdSinceMs_ = now;
            recentDb_ = kFloorDb;
        }
    }
    if (isFullScale(peak)) clipped_ = true;
    update();
}

int LevelMeter::columnFor(double db) const {
    const int columns = std::max(1, width() - kClipMarkWidth - 1);
    const double share = (std::clamp(db, kFloorDb, 0.0) - kFloorDb) / -kFloorDb;
    return static_cast<int>(std::lround(share * (columns - 1)));
}

void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (levelDb_ > kFloorDb) {
        const int low = columnFor(-12.0);
        const int high = columnFor(-3.0);
        const int end = columnFor(levelDb_);
        p.fillRect(QRect(0, 0, std::min(end, low) + 1, height()), kBarLow);
        if (end > low) p.fillRect(QRect(low + 1, 0, std::min(end, high) - low, height()), kBarHigh);
        if (end > high) p.fillRect(QRect(high + 1, 0, end - high, height()), kBarTop);
    }
    if (holdDb_ > kFloorDb) p.fillRect(QRect(columnFor(holdDb_), 0, 1, height()), kHoldTick);
    p.fillRect(QRect(width() - kClipMarkWidth, 0, kClipMarkWidth, height()), clipped_ ? kClipLit : kClipDark);
}

WaveRecorder::WaveRecorder(QWidget* frame7, WaveTake& take, QObject* parent) : QObject(parent), take_(&take) {
    build(frame7);
}

WaveRecorder::~WaveRecorder() = default;

void WaveRecorder::build(QWidget* frame7) {
    static constexpr int kLefts[4] = {120, 615, 1110, 1605};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(frame7);
        toolkit::placeTwips(b, kLefts[i], 225, 495, 435);
        b->setIcon(buttonPicture(i));
        b->setIconSize(QSize(toolkit::px(300), toolkit::px(300)));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdWave_Click(i); });
        cmdWave[static_cast<size_t>(i)] = b;
    }
    cmdWave[0]->setToolTip(tr("Play"));
    cmdWave[1]->setToolTip(tr("Stop"));
    cmdWave[2]->setToolTip(tr("Record"));
    cmdWave[3]->setToolTip(tr("Save"));
    toolkit::setAccessibleText(cmdWave[0], tr("Play wave"), tr("Plays the recorded sound"));
    toolkit::setAccessibleText(cmdWave[1], tr("Stop wave"), tr("Stops playing or recording"));
    toolkit::setAccessibleText(cmdWave[2], tr("Record wave"), tr("Records the sound"));
    toolkit::setAccessibleText(cmdWave[3], tr("Save wave"), tr("Saves the recording as a WAVE file"));

    lblwav = new QLabel(frame7);
    toolkit::placeTwips(lblwav, 2160, 240, 2535, 405);
    toolkit::setBackColor(lblwav, 0x000000);
    toolkit::setForeColor(lblwav, 0x00FF00);
    QFont f = lblwav->font();
    f.setBold(true);
    f.setPixelSize(11);
    lblwav->setFont(f);
    lblwav->setContentsMargins(3, 0, 0, 0);
    toolkit::setAccessibleText(lblwav, tr("Wave recorder status"));

    // Right of the longest second line the display shows while recording.
    // (59:59, the longest time it counts to, in the words the display uses)
    const QString longest = waveStatusText(0, (59 * 60 + 59) * 1000).section(QStringLiteral("\r\n"), 1);
    const int widest = lblwav->fontMetrics().horizontalAdvance(longest);
    meter = new LevelMeter(lblwav);
    const QRect beside = besideSecondLine(widest);
    meter->setGeometry(beside.left(), lblwav->height() - kMeterHeight, beside.width(), kMeterHeight);
    meter->hide();
    lblPeak = new QLabel(lblwav);
    QFont small = lblwav->font();
    small.setPixelSize(9);
    lblPeak->setFont(small);
    lblPeak->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    toolkit::setBackColor(lblPeak, 0x000000);
    toolkit::setForeColor(lblPeak, 0x00FF00);
    lblPeak->hide();
    tmrMeter = new QTimer(this);
    tmrMeter->setInterval(kMeterIntervalMs);
    connect(tmrMeter, &QTimer::timeout, this, &WaveRecorder::pollLevel);

    TmrWav = &take_->displayTimer();
    connect(take_, &WaveTake::buttonsChanged, this, &WaveRecorder::showButtons);
    connect(take_, &WaveTake::statusChanged, this, &WaveRecorder::showStatus);
    connect(take_, &WaveTake::peakChanged, this, &WaveRecorder::showPeak);
    showButtons();
}

QRect WaveRecorder::besideSecondLine(int textWidth) const {
    const int left = std::min(kDisplayMargin + textWidth + kGap, lblwav->width() - 2 * kGap);
    const int top = lblwav->height() / 2;
    return QRect(left, top, lblwav->width() - 2 - left, lblwav->height() - top);
}

// A new take starts the meter; its Stop says the take's peak once.
void WaveRecorder::showPeak(const QString& text) {
    peakText_ = text;
    if (text.isEmpty()) {
        lblPeak->hide();
        meter->restart();
        meter->show();
        tmrMeter->start();
        return;
    }
    tmrMeter->stop();
    meter->hide();
    placePeak();
}

// Beside what the second line says now (it grows when a playback's Stop
// shows the time again), in as many words as fit there: red tells a clipped
// take when the word does not fit. Where nothing fits, the line keeps its room.
void WaveRecorder::placePeak() {
    if (peakText_.isEmpty()) return;
    const uint32_t peak = take_->lastTakePeak();
    const bool clipped = isFullScale(peak);
    const QString second = lblwav->text().section(QStringLiteral("\r\n"), 1);
    const QRect room = besideSecondLine(lblwav->fontMetrics().horizontalAdvance(second));
    // Shorter: without the clipped note (the loudest level short of full scale
    // reads the same decibels), then the decibels alone.
    const QString plain = clipped ? wavePeakText(32766) : peakText_;
    const double db = std::round(peakDbfs(peak) * 10.0) / 10.0;
    const QString level = peak == 0 ? plain : QStringLiteral("%1 dBFS").arg(db == 0.0 ? 0.0 : db, 0, 'f', 1);
    const QString shorter[] = {peakText_, plain, level};
    bool fits = false;
    for (const QString& t : shorter) {
        lblPeak->setText(t);
        fits = lblPeak->fontMetrics().horizontalAdvance(t) <= room.width();
        if (fits) break;
    }
    toolkit::setForeColor(lblPeak, clipped ? 0x0000FF : 0x00FF00);
    lblPeak->setToolTip(peakText_);
    lblPeak->setGeometry(room);
    lblPeak->setVisible(fits);
}

void WaveRecorder::pollLevel() {
    if (!take_->isRecording()) {
        tmrMeter->stop();
        meter->hide();
        return;
    }
    meter->feed(take_->takeLevel());
}

void WaveRecorder::showButtons() {
    const WaveButtons b = take_->buttons();
    cmdWave[0]->setEnabled(b.play);
    cmdWave[1]->setEnabled(b.stop);
    cmdWave[2]->setEnabled(b.record);
    cmdWave[3]->setEnabled(b.save);
}

void WaveRecorder::showStatus(const QString& text) {
    lblwav->setText(text);
    placePeak();
    // At once: a stop still waiting for the end of the take holds the event loop.
    lblwav->repaint();
}

void WaveRecorder::cmdWave_Click(int index) {
    switch (index) {
        case 0: take_->play(); break;
        case 1: take_->stop(); break;
        case 2: take_->record(); break;
        case 3: take_->save(); break;
        default: break;
    }
}
