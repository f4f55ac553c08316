// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/waverecorder.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "base/appstate.h"
#include "base/dialogs.h"
#include "app/toolkit/toolkit.h"
#include "base/atomicfile.h"
#include "base/writetarget.h"
#include "wave/cmddlg.h"
#include "wave/wavestatus.h"

namespace {

const QString kOpenNew = QStringLiteral("open new type waveaudio alias mysound");
const QString kSetFormat =
    QStringLiteral("set mysound time format bytes bitspersample 16 channels 2 samplespersec 44100");
const QString kRecord = QStringLiteral("record mysound");
const QString kPlay = QStringLiteral("play mysound");
const QString kStop = QStringLiteral("stop mysound");
const QString kStatusLength = QStringLiteral("status mysound length");
const QString kClose = QStringLiteral("close mysound");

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

WaveRecorder::WaveRecorder(QWidget* frame7, AppState& state, Dialogs& dialogs, QString tempFolder, QObject* parent)
    : QObject(parent),
      state_(state),
      dialogs_(dialogs),
      tempFolder_(std::move(tempFolder)),
      proc_(dialogs, tempFolder_) {
    static constexpr int kLefts[4] = {120, 615, 1110, 1605};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(frame7);
        toolkit::placeTwips(b, kLefts[i], 225, 495, 435);
        b->setIcon(buttonPicture(i));
        b->setIconSize(QSize(toolkit::px(300), toolkit::px(300)));
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdWave_Click(i); });
        cmdWave[static_cast<size_t>(i)] = b;
    }
    cmdWave[0]->setToolTip(QStringLiteral("Play"));
    cmdWave[1]->setToolTip(QStringLiteral("Stop"));
    cmdWave[2]->setToolTip(QStringLiteral("Record"));
    cmdWave[3]->setToolTip(QStringLiteral("Save"));

    lblwav = new QLabel(frame7);
    toolkit::placeTwips(lblwav, 2160, 240, 2535, 405);
    toolkit::setBackColor(lblwav, 0x000000);
    toolkit::setForeColor(lblwav, 0x00FF00);
    QFont f = lblwav->font();
    f.setBold(true);
    f.setPixelSize(11);
    lblwav->setFont(f);
    lblwav->setContentsMargins(3, 0, 0, 0);

    TmrWav = new QTimer(this);
    TmrWav->setInterval(500);
    connect(TmrWav, &QTimer::timeout, this, &WaveRecorder::TmrWav_Timer);
    // Queued: the device reports from inside its own service pass.
    connect(&proc_, &WaveRecProc::recordingLost, this, &WaveRecorder::recordingLost, Qt::QueuedConnection);
    connect(&proc_, &WaveRecProc::stopWaiting, this, [this](const QString&, qint64 ms) { stopWaiting(ms); });
    rebuildTempWavePath();
}

WaveRecorder::~WaveRecorder() = default;

void WaveRecorder::rebuildTempWavePath() {
    tempWavePath_ = tempFolder_.isEmpty() ? QString() : tempFolder_ + QStringLiteral("/tmp.wav");
}

void WaveRecorder::setButtons(bool play, bool stop, bool record, bool save) {
    cmdWave[0]->setEnabled(play);
    cmdWave[1]->setEnabled(stop);
    cmdWave[2]->setEnabled(record);
    cmdWave[3]->setEnabled(save);
}

void WaveRecorder::showError(const QString& text) {
    dialogs_.messageBox(text, MsgIcon::Information, MsgButtons::Ok, QStringLiteral("ERROR!"));
}

void WaveRecorder::cmdWave_Click(int index) {
    switch (index) {
        case 0: play(); break;
        case 1: stop(); break;
        case 2: record(); break;
        case 3: save(); break;
        default: break;
    }
}

void WaveRecorder::stopRecWav() { cmdWave_Click(1); }

void WaveRecorder::record() {
    if (tempWavePath_.isEmpty()) {
        showError(QStringLiteral("No private temporary folder"));
        return;
    }
    if (waveUnsaved_) {
        const MsgResult answer =
            dialogs_.messageBox(QStringLiteral("New Record?, No To Save / Yes For New Record"), MsgIcon::Question,
                                MsgButtons::YesNo, QStringLiteral("Info"));
        if (answer != MsgResult::Yes) {
            cmdWave_Click(3);
            return;
        }
        if (QFileInfo::exists(tempWavePath_) && !QFile::remove(tempWavePath_)) {
            showError(QStringLiteral("Cannot delete the old take"));
            return;
        }
        waveUnsaved_ = false;  // the user gave the old take up
    } else {
        // A take that was saved elsewhere: it must not pass for the new one
        // should writing the new one fail.
        QFile::remove(tempWavePath_);
    }
    if (deviceHoldsTake_) {
        proc_.sendString(kClose);
        deviceHoldsTake_ = false;
    }
    if (proc_.mciCommand(kOpenNew) != 0) return;
    proc_.mciCommand(kSetFormat);
    // The take starts when "record" arrives, and so does the time shown: the
    // command itself may take a while on a busy machine.
    recordStartTicks_.start();
    if (proc_.mciCommand(kRecord) != 0) {
        // Nothing is being recorded: leave the buttons as they were.
        proc_.sendString(kClose);
        return;
    }
    waveRecording_ = true;
    setButtons(false, true, false, false);
    TmrWav->start();
}

void WaveRecorder::stop() {
    const uint32_t stopped = proc_.mciCommand(kStop);
    bool kept = true;
    bool take = waveRecording_;
    if (waveRecording_ && stopped == WaveNothingCaptured) {
        // The box said so; an empty file must not pass for a take.
        take = false;
    } else if (waveRecording_) {
        // A take that lost sound was reported; what it holds is still the
        // user's, so it is written and offered like any other.
        kept = proc_.mciCommand(QStringLiteral("save mysound ") + tempWavePath_) == 0;
        waveUnsaved_ = true;
    }
    lblwav->setText(getstatusRec());
    if (kept) {
        proc_.mciCommand(kClose);
    } else {
        // The take could not be written to the temporary file: the device
        // keeps it, so Save can still write it where the user chooses.
        deviceHoldsTake_ = true;
    }
    if (waveRecording_ && !take) {
        setButtons(false, false, true, false);
        lastWavePath_.clear();
    } else {
        setButtons(!deviceHoldsTake_, false, true, true);
        lastWavePath_ = tempWavePath_;
    }
    waveRecording_ = false;
    wavePlaying_ = false;
    TmrWav->stop();
}

void WaveRecorder::stopWaiting(qint64 waitedMs) {
    // "stop" is still collecting the end of the take: say so on the display
    // at once, as the event loop does not run until it returns.
    // Read from the device as it stands: a status command would service it.
    const WaveDevice* d = proc_.device(QStringLiteral("mysound"));
    const qlonglong bytes = d ? d->length() : 0;
    QLocale grouped;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    lblwav->setText(QStringLiteral("Recorded : ") + grouped.toString(bytes) +
                    QStringLiteral(" KB\r\nFinishing the take ") + QString::number(waitedMs / 1000.0, 'f', 1) +
                    QStringLiteral(" s"));
    lblwav->repaint();
}

void WaveRecorder::play() {
    if (proc_.mciCommand(QStringLiteral("open ") + lastWavePath_ + QStringLiteral(" alias mysound")) != 0) return;
    proc_.mciCommand(kPlay);
    wavePlaying_ = true;
    setButtons(false, true, false, true);
}

void WaveRecorder::save() {
    if (saveTake(tempWavePath_, deviceHoldsTake_)) waveUnsaved_ = false;
}

// Asks where and writes the take there: the file `source`, or what the
// device holds when `fromDevice`. False when cancelled or not written.
bool WaveRecorder::saveTake(const QString& source, bool fromDevice) {
    CmdDlg dlg(dialogs_);
    dlg.setFilter(QStringLiteral("Wave File(*.wav)|*.wav"));
    dlg.setDefaultExt(QStringLiteral("wav"));
    dlg.ShowSave();
    const QString target = dlg.FullPathFilename;
    if (target.isEmpty()) return false;

    if (fromDevice) return proc_.mciCommand(QStringLiteral("save mysound ") + target) == 0;
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        showError(QFileInfo::exists(source) ? QStringLiteral("Cannot read the recorded take")
                                            : QStringLiteral("The recorded take is missing"));
        return false;
    }
    // A link is saved through to its file; a refused one leaves no name to
    // open. The file is replaced whole or not at all (a full disk).
    const QString replaced = resolveWriteTarget(target, QString());
    AtomicFileWriter out(replaced);
    bool ok = !replaced.isEmpty() && out.open();
    while (ok && !input.atEnd()) {
        const QByteArray chunk = input.read(256 * 1024);
        ok = !chunk.isEmpty() && out.write(chunk);
    }
    ok = ok && out.commit();
    if (!ok) {
        out.discard();
        showError(QStringLiteral("Cannot write file"));
        return false;
    }
    return true;
}

QString WaveRecorder::getstatusRec() {
    QString answer;
    const uint32_t r = proc_.sendString(kStatusLength, &answer);
    if (r != 0) return WaveRecProc::errorText(r);
    const int64_t elapsed = recordStartTicks_.isValid() ? recordStartTicks_.elapsed() : 0;
    return waveStatusText(answer.toLongLong(), elapsed);
}

void WaveRecorder::TmrWav_Timer() { lblwav->setText(getstatusRec()); }

void WaveRecorder::recordingLost() {
    if (!waveRecording_) return;
    stopRecWav();
    showError(QStringLiteral("Device lost, recording kept"));
}

void WaveRecorder::setWaveRecorderEnabled(bool enabled) {
    rebuildTempWavePath();
    if (enabled) {
        cmdWave[2]->setEnabled(true);
        proc_.prepareRecording();
        return;
    }
    if (wavePlaying_ || waveRecording_) stopRecWav();
    // Asked again when the user said Yes but the take was not saved (the
    // dialog was cancelled or the file could not be written).
    while (waveUnsaved_) {
        const MsgResult answer = dialogs_.messageBox(QStringLiteral("Save Current Recorded Music"), MsgIcon::Question,
                                                     MsgButtons::YesNo, QStringLiteral("Info"));
        if (answer != MsgResult::Yes) break;
        cmdWave_Click(3);
    }
    closeTake();
}

// Forgets the take: buttons off, the device closed, the temporary file deleted.
void WaveRecorder::closeTake() {
    waveRecording_ = false;
    wavePlaying_ = false;
    waveUnsaved_ = false;
    TmrWav->stop();
    setButtons(false, false, false, false);
    if (deviceHoldsTake_) {
        proc_.sendString(kClose);
        deviceHoldsTake_ = false;
    }
    if (!tempWavePath_.isEmpty() && QFileInfo::exists(tempWavePath_)) QFile::remove(tempWavePath_);
}

bool WaveRecorder::keepTakeAtShutdown(const QString& keepPath) {
    rebuildTempWavePath();
    if (wavePlaying_ || waveRecording_) stopRecWav();
    bool kept = true;
    if (waveUnsaved_) {
        QFile::remove(keepPath);
        if (deviceHoldsTake_) {
            kept = proc_.mciCommand(QStringLiteral("save mysound ") + keepPath) == 0;
        } else {
            // The private folder is often a RAM disk emptied at logout: the
            // take moves (or is copied) to a lasting folder.
            kept = QFile::rename(tempWavePath_, keepPath);
        }
    }
    closeTake();
    return kept;
}

void WaveRecorder::offerKeptTake(const QString& keepPath) {
    if (!QFileInfo(keepPath).isFile()) return;
    // Asked again when the user said Yes but the take was not saved.
    for (;;) {
        const MsgResult answer = dialogs_.messageBox(QStringLiteral("Save Current Recorded Music"), MsgIcon::Question,
                                                     MsgButtons::YesNo, QStringLiteral("Info"));
        if (answer != MsgResult::Yes || saveTake(keepPath, false)) break;
    }
    QFile::remove(keepPath);
}
