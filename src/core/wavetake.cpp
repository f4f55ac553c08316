// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wavetake.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "base/atomicfile.h"
#include "base/dialogs.h"
#include "base/writetarget.h"
#include "wave/cmddlg.h"
#include "wave/wavestatus.h"
#include "wave/wavewriter.h"

namespace {

// The device is spoken to only from here, always under the alias "mysound".
const QString kAlias = QStringLiteral("mysound");
const QString kOpenNew = QStringLiteral("open new type waveaudio alias mysound");
const QString kSetFormat =
    QStringLiteral("set mysound time format bytes bitspersample 16 channels 2 samplespersec 44100");
const QString kRecord = QStringLiteral("record mysound");
const QString kPlay = QStringLiteral("play mysound");
const QString kStop = QStringLiteral("stop mysound");
const QString kStatusLength = QStringLiteral("status mysound length");
const QString kClose = QStringLiteral("close mysound");

QString saveCommand(const QString& path) { return QStringLiteral("save mysound ") + path; }
QString openCommand(const QString& path) { return QStringLiteral("open ") + path + QStringLiteral(" alias mysound"); }

QString saveCurrentQuestion() {
    return WaveTake::tr("Save Current Recorded Music");
}

constexpr WaveButtons kOff{false, false, false, false};
constexpr WaveButtons kRecordingButtons{false, true, false, false};
constexpr WaveButtons kAfterStop{true, false, true, true};
constexpr WaveButtons kPlayingButtons{false, true, false, true};
constexpr WaveButtons kNoTake{false, false, true, false};
constexpr WaveButtons kTakeOnDevice{false, false, true, true};

}  // namespace

WaveTake::WaveTake(Dialogs& dialogs, QString tempFolder, QObject* parent)
    : QObject(parent), dialogs_(dialogs), tempFolder_(std::move(tempFolder)), proc_(dialogs, tempFolder_) {
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &WaveTake::tick);
    // Queued: the device reports from inside its own service pass.
    connect(&proc_, &WaveRecProc::recordingLost, this, &WaveTake::recordingLost, Qt::QueuedConnection);
    connect(&proc_, &WaveRecProc::stopWaiting, this, [this](const QString&, qint64 ms) { stopWaiting(ms); });
    rebuildTempWavePath();
}

WaveTake::~WaveTake() {
    // Nothing the device says while it closes reaches a half-gone take.
    proc_.disconnect(this);
}

void WaveTake::rebuildTempWavePath() {
    tempWavePath_ = tempFolder_.isEmpty() ? QString() : tempFolder_ + QStringLiteral("/tmp.wav");
}

void WaveTake::setButtons(const WaveButtons& b) {
    if (b == buttons_) return;
    buttons_ = b;
    emit buttonsChanged();
}

void WaveTake::showError(const QString& text) {
    dialogs_.messageBox(text, MsgIcon::Information, MsgButtons::Ok,
                        //: the title of the wave recorder's error box
                        tr("ERROR!"));
}

void WaveTake::record() {
    if (tempWavePath_.isEmpty()) {
        showError(tr("No private temporary folder"));
        return;
    }
    if (unsaved_) {
        const MsgResult answer = dialogs_.messageBox(tr("New Record?, No To Save / Yes For New Record"),
                                                     MsgIcon::Question, MsgButtons::YesNo,
                                                     //: the title of a message box that asks something
                                                     tr("Info"));
        if (answer != MsgResult::Yes) {
            save();
            return;
        }
        if (QFileInfo::exists(tempWavePath_) && !QFile::remove(tempWavePath_)) {
            showError(tr("Cannot delete the old take"));
            return;
        }
        setUnsaved(false);  // the user gave the old take up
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
    recordStart_.start();
    if (proc_.mciCommand(kRecord) != 0) {
        // Nothing is being recorded: leave the buttons as they were.
        proc_.sendString(kClose);
        return;
    }
    recording_ = true;
    lastTakePeak_ = 0;
    emit peakChanged(QString());
    setButtons(kRecordingButtons);
    timer_.start();
}

uint32_t WaveTake::takeLevel() {
    if (!recording_) return 0;
    auto* device = dynamic_cast<RecordingDevice*>(proc_.device(kAlias));
    return device ? device->meterLevel() : 0;
}

void WaveTake::stop() {
    const uint32_t stopped = proc_.mciCommand(kStop);
    bool kept = true;
    bool take = recording_;
    if (recording_ && stopped == WaveNothingCaptured) {
        // The device said so; an empty file must not pass for a take.
        take = false;
    } else if (recording_) {
        // A take that lost sound was reported; what it holds is still the
        // user's, so it is written and offered like any other.
        kept = proc_.mciCommand(saveCommand(tempWavePath_)) == 0;
        setUnsaved(true);
    }
    // Read while the device is still open.
    emit statusChanged(statusText());
    if (take) {
        const auto* device = dynamic_cast<const RecordingDevice*>(proc_.device(kAlias));
        lastTakePeak_ = device ? device->takePeak() : 0;
        if (device) emit peakChanged(wavePeakText(lastTakePeak_));
    }
    if (kept) {
        proc_.mciCommand(kClose);
    } else {
        // The take could not be written to the temporary file: the device
        // keeps it, so Save can still write it where the user chooses.
        deviceHoldsTake_ = true;
    }
    if (recording_ && !take) {
        setButtons(kNoTake);
        lastWavePath_.clear();
    } else {
        setButtons(deviceHoldsTake_ ? kTakeOnDevice : kAfterStop);
        lastWavePath_ = tempWavePath_;
    }
    recording_ = false;
    playing_ = false;
    timer_.stop();
}

void WaveTake::stopWaiting(qint64 waitedMs) {
    // "stop" is still collecting the end of the take: say so at once, as the
    // event loop does not run until it returns. Read from the device as it
    // stands: a status command would service it.
    const WaveDevice* d = proc_.device(kAlias);
    const qlonglong bytes = d ? d->length() : 0;
    QLocale grouped;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    //: the wave recorder's two-line display (keep the line break) while Stop waits for the end of the take:
    //: %1 the kilobytes recorded, %2 the seconds waited so far ("1.5")
    emit statusChanged(tr("Recorded : %1 KB\r\nFinishing the take %2 s")
                           .arg(grouped.toString(bytes), QString::number(waitedMs / 1000.0, 'f', 1)));
}

void WaveTake::play() {
    if (proc_.mciCommand(openCommand(lastWavePath_)) != 0) return;
    proc_.mciCommand(kPlay);
    playing_ = true;
    setButtons(kPlayingButtons);
}

bool WaveTake::save() {
    if (!saveTake(tempWavePath_, deviceHoldsTake_)) return false;
    setUnsaved(false);
    return true;
}

// Asks where and writes the take there: the file `source`, or what the
// device holds when `fromDevice`. False when cancelled or not written.
bool WaveTake::saveTake(const QString& source, bool fromDevice) {
    CmdDlg dlg(dialogs_);
    //: a file type in the save dialog: translate the words before "(", keep "(*.wav)|*.wav" as it is
    dlg.setFilter(tr("Wave File(*.wav)|*.wav"));
    dlg.setDefaultExt(QStringLiteral("wav"));
    dlg.ShowSave();
    const QString target = dlg.FullPathFilename;
    if (target.isEmpty()) return false;

    if (fromDevice) return proc_.mciCommand(saveCommand(target)) == 0;
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        showError(QFileInfo::exists(source) ? tr("Cannot read the recorded take")
                                            : tr("The recorded take is missing"));
        return false;
    }
    // A link is saved through to its file; a refused one leaves no name to
    // open. The file is replaced whole or not at all (a full disk).
    QString why;
    const QString replaced = resolveWriteTarget(target, QString(), &why);
    AtomicFileWriter out(replaced);
    bool ok = !replaced.isEmpty() && out.open();
    while (ok && !input.atEnd()) {
        const QByteArray chunk = input.read(256 * 1024);
        ok = !chunk.isEmpty() && out.write(chunk);
    }
    ok = ok && out.commit();
    if (!ok) {
        if (!replaced.isEmpty()) why = out.errorString();
        out.discard();
        // Which file and why, on the line below.
        showError(tr("Cannot write file\n%1: %2").arg(target, why));
        return false;
    }
    return true;
}

QString WaveTake::statusText() {
    QString answer;
    const uint32_t r = proc_.sendString(kStatusLength, &answer);
    if (r != 0) return WaveRecProc::errorText(r);
    const int64_t elapsed = recordStart_.isValid() ? recordStart_.elapsed() : 0;
    return waveStatusText(answer.toLongLong(), elapsed);
}

void WaveTake::tick() { emit statusChanged(statusText()); }

// The source went away during the take (its sound server ended): the take
// ends with what it has, and the stop says "Sound was lost from the take" (or
// that nothing came, when it has nothing).
void WaveTake::recordingLost() {
    if (!recording_) return;
    stop();
}

void WaveTake::setEnabled(bool enabled) {
    rebuildTempWavePath();
    if (enabled) {
        WaveButtons b = buttons_;
        b.record = true;
        setButtons(b);
        proc_.prepareRecording();
        return;
    }
    if (playing_ || recording_) stop();
    // Asked again when the user said Yes but the take was not saved (the
    // dialog was cancelled or the file could not be written).
    while (unsaved_) {
        const MsgResult answer =
            dialogs_.messageBox(saveCurrentQuestion(), MsgIcon::Question, MsgButtons::YesNo,
                                //: the title of a message box that asks something
                                tr("Info"));
        if (answer != MsgResult::Yes) break;
        save();
    }
    closeTake();
}

// Forgets the take: buttons off, the device closed, the temporary file deleted.
void WaveTake::closeTake() {
    recording_ = false;
    playing_ = false;
    setUnsaved(false);
    timer_.stop();
    setButtons(kOff);
    if (deviceHoldsTake_) {
        proc_.sendString(kClose);
        deviceHoldsTake_ = false;
    }
    if (!tempWavePath_.isEmpty() && QFileInfo::exists(tempWavePath_)) QFile::remove(tempWavePath_);
}

bool WaveTake::keepTakeAtShutdown(const QString& keepPath) {
    rebuildTempWavePath();
    if (playing_ || recording_) stop();
    bool kept = true;
    if (unsaved_) {
        QFile::remove(keepPath);
        if (deviceHoldsTake_) {
            kept = proc_.mciCommand(saveCommand(keepPath)) == 0;
        } else {
            // The private folder is often a RAM disk emptied at logout: the
            // take moves (or is copied) to a lasting folder.
            kept = QFile::rename(tempWavePath_, keepPath);
        }
    }
    closeTake();
    return kept;
}

void WaveTake::offerKeptTake(const QString& keepPath) {
    // A take kept at the last shutdown first, then any take a killed run left
    // in the private folder, one after the other.
    for (int offered = 0; offered < 16; ++offered) {
        if (!QFileInfo(keepPath).isFile() && !keepInterruptedTake(keepPath)) return;
        const QDateTime recorded = QFileInfo(keepPath).lastModified();
        const QString question =
            tr("A take recorded until %1 was kept from an earlier run.\n")
                .arg(QLocale::c().toString(recorded, QStringLiteral("yyyy-MM-dd HH:mm"))) +
            saveCurrentQuestion();
        // Asked again when the user said Yes but the take was not saved.
        for (;;) {
            const MsgResult answer = dialogs_.messageBox(question, MsgIcon::Question, MsgButtons::YesNo,
                                                         //: the title of a message box that asks something
                                                         tr("Info"));
            if (answer != MsgResult::Yes || saveTake(keepPath, false)) break;
        }
        QFile::remove(keepPath);
    }
}

// Whether the stopped take is saved, on disk too: a mark beside it names this
// process while it is not, so that a take left by a run that was killed
// before it was saved is found at the next start.
void WaveTake::setUnsaved(bool unsaved) {
    unsaved_ = unsaved;
    if (tempWavePath_.isEmpty()) return;
    QFile mark(tempWavePath_ + QStringLiteral(".unsaved"));
    if (!unsaved) {
        mark.remove();
    } else if (mark.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        mark.write(QByteArray::number(QCoreApplication::applicationPid()));
    }
}

namespace {

bool processGone(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

// A take that a run ended by a crash or a kill left in the private folder
// (its process is gone) is made whole and moved to `keepPath`.
bool WaveTake::keepInterruptedTake(const QString& keepPath) {
    if (tempFolder_.isEmpty()) return false;
    const QFileInfoList takes =
        QDir(tempFolder_).entryInfoList({QStringLiteral("take-*.wav")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& take : takes) {
        const qint64 owner = scratchTakeOwner(take.fileName());
        if (!processGone(owner)) continue;
        QString why;
        if (!repairCutWaveFile(take.filePath(), &why)) {
            std::fprintf(stderr, "vemo-piano: a take left by an earlier run cannot be read (%s): %s\n",
                         qPrintable(take.filePath()), qPrintable(why));
            QFile::remove(take.filePath());
            continue;
        }
        if (QFile::rename(take.filePath(), keepPath)) return true;
        std::fprintf(stderr, "vemo-piano: a take left by an earlier run cannot be moved to %s\n",
                     qPrintable(keepPath));
        return false;
    }
    // A stopped take that its run did not save.
    QFile mark(tempWavePath_ + QStringLiteral(".unsaved"));
    if (!mark.open(QIODevice::ReadOnly)) return false;
    const qint64 owner = mark.readAll().trimmed().toLongLong();
    mark.close();
    if (!processGone(owner)) return false;
    mark.remove();
    return QFileInfo(tempWavePath_).isFile() && QFile::rename(tempWavePath_, keepPath);
}
