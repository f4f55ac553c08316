// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/waverecorder.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "app/toolkit/accessible.h"
#include "app/toolkit/toolkit.h"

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

}  // namespace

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
    cmdWave[0]->setToolTip(QStringLiteral("Play"));
    cmdWave[1]->setToolTip(QStringLiteral("Stop"));
    cmdWave[2]->setToolTip(QStringLiteral("Record"));
    cmdWave[3]->setToolTip(QStringLiteral("Save"));
    toolkit::setAccessibleText(cmdWave[0], QStringLiteral("Play wave"), QStringLiteral("Plays the recorded sound"));
    toolkit::setAccessibleText(cmdWave[1], QStringLiteral("Stop wave"), QStringLiteral("Stops playing or recording"));
    toolkit::setAccessibleText(cmdWave[2], QStringLiteral("Record wave"), QStringLiteral("Records the sound"));
    toolkit::setAccessibleText(cmdWave[3], QStringLiteral("Save wave"), QStringLiteral("Saves the recording as a WAVE file"));

    lblwav = new QLabel(frame7);
    toolkit::placeTwips(lblwav, 2160, 240, 2535, 405);
    toolkit::setBackColor(lblwav, 0x000000);
    toolkit::setForeColor(lblwav, 0x00FF00);
    QFont f = lblwav->font();
    f.setBold(true);
    f.setPixelSize(11);
    lblwav->setFont(f);
    lblwav->setContentsMargins(3, 0, 0, 0);
    toolkit::setAccessibleText(lblwav, QStringLiteral("Wave recorder status"));

    TmrWav = &take_->displayTimer();
    connect(take_, &WaveTake::buttonsChanged, this, &WaveRecorder::showButtons);
    connect(take_, &WaveTake::statusChanged, this, &WaveRecorder::showStatus);
    showButtons();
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
