// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/waverecproc.h"

#include <QRegularExpression>
#include <cstdio>

#include "base/dialogs.h"

namespace {

// Every 100 ms while any device is open after a successful record or play, service() moves
// captured samples to the scratch file or feeds the player. The timer stops only when the last
// device is closed, not on "stop".
constexpr int kServiceMs = 100;

// Strips one pair of double quotes, and only when both ends carry one: `"my take.wav"` becomes `my
// take.wav`. A lone leading quote, or a single `"` (size 1), is left as it stands.
QString unquote(QString path) {
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
        path = path.mid(1, path.size() - 2);
    }
    return path;
}

// The first blank-separated word of `text` and what follows the blank after it.
std::pair<QString, QString> splitWord(const QString& text) {
    // Splits at the first single blank only. "set  mysound" (two blanks) gives the word "set" and
    // the rest " mysound", so the alias word found next is empty.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // With no blank the whole text is the word: "close" alone yields an empty alias and so
    // WaveBadParameter.
    if (blank < 0) return {text, QString()};
    return {text.left(blank), text.mid(blank + 1)};
}

}  // namespace

WaveRecProc::WaveRecProc(Dialogs& dialogs, QString scratchFolder, QObject* parent)
    : WaveRecProc(dialogs, std::move(scratchFolder), CaptureApi::Automatic, parent) {}

WaveRecProc::WaveRecProc(Dialogs& dialogs, QString scratchFolder, CaptureApi api, QObject* parent)
    : QObject(parent), dialogs_(dialogs), scratchFolder_(std::move(scratchFolder)), api_(api) {
    // The timer is only configured here; sendString starts it on a successful record or play.
    serviceTimer_.setInterval(kServiceMs);
    connect(&serviceTimer_, &QTimer::timeout, this, &WaveRecProc::service);
}

// Runs before any member is destroyed, so every device goes while pulse_ and sdl_, which recording
// devices hold by reference, still exist.
WaveRecProc::~WaveRecProc() { devices_.clear(); }

// Unlike sendString, a failure here is shown to the user in a message box. The save problem is
// cleared first so that an earlier save's file and reason never attach to an unrelated error.
uint32_t WaveRecProc::mciCommand(const QString& command) {
    lastSaveProblem_.clear();
    const uint32_t r = sendString(command);
    if (r != WaveOk) {
        // Error texts are cut to 31 characters.
        QString text = errorText(r).left(31);
        // A save that cannot write its file says which and why on the next line.
        if (!lastSaveProblem_.isEmpty()) text += QLatin1Char('\n') + lastSaveProblem_;
        dialogs_.messageBox(text, MsgIcon::Information, MsgButtons::Ok,
                            //: the title of the wave recorder's error box
                            tr("ERROR!"));
    }
    return r;
}

// Read only by the next "open new", through captureSource(); an already open recording keeps the
// source it was built with.
void WaveRecProc::setSource(const WaveSource& source, std::shared_ptr<SoundTap> tap) {
    source_ = source;
    tap_ = std::move(tap);
}

void WaveRecProc::prepareRecording() {
    // The PulseAudio client is asked to connect only when it may be needed: neither when SDL is
    // forced nor when a program source has the synthesizer's tap.
    if (api_ != CaptureApi::Sdl && !(source_.kind == WaveSource::Kind::Program && tap_)) pulse_.connectSoon();
}

// Program with a tap gives the tap. Program without one gives the default output's monitor. Input
// keeps the defaults: the server's default source, with SDL allowed to serve. Named gives that
// server source, with SDL not allowed.
CaptureSource WaveRecProc::captureSource() {
    CaptureSource c;
    switch (source_.kind) {
        case WaveSource::Kind::Program:
            if (tap_) {
                c.tap = tap_;
                break;
            }
            // A port with no synthesizer of its own: what it plays is heard
            // through the default output, if at all.
            c.serverSource = QStringLiteral("@DEFAULT_MONITOR@");
            // Printed at most once per WaveRecProc, however many recordings are opened.
            if (!monitorSaid_) {
                monitorSaid_ = true;
                std::fprintf(stderr,
                             "vemo-piano: the MIDI output is not the built-in synthesizer: the wave recorder "
                             "records the default output's monitor (@DEFAULT_MONITOR@)\n");
            }
            break;
        case WaveSource::Kind::Input:
            break;
        case WaveSource::Kind::Named:
            // A name means the sound server's source, nothing else.
            c.serverSource = source_.name;
            c.sdlServes = false;
            break;
    }
    return c;
}

WaveDevice* WaveRecProc::device(const QString& alias) const {
    // Aliases are stored lowercased, so "MySound" finds "mysound".
    const auto it = devices_.find(alias.toLower());
    return it == devices_.end() ? nullptr : it->second.get();
}

uint32_t WaveRecProc::sendString(const QString& command, QString* answer) {
    if (answer) answer->clear();
    QString text = command;
    while (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
    const auto [verbWord, afterVerb] = splitWord(text);
    const QString verb = verbWord.toLower();
    // "open" is parsed apart because its alias comes last, after a path or "new type waveaudio".
    if (verb == QLatin1String("open")) return openCommand(afterVerb);

    static const QStringList known = {QStringLiteral("set"),  QStringLiteral("record"), QStringLiteral("play"),
                                      QStringLiteral("stop"), QStringLiteral("save"),   QStringLiteral("status"),
                                      QStringLiteral("close")};
    // The verb is checked before the alias, so "foo nosuch" answers WaveUnknownCommand, not
    // WaveNotOpen.
    if (!known.contains(verb)) return WaveUnknownCommand;
    auto [aliasWord, rest] = splitWord(afterVerb);
    const QString alias = aliasWord.toLower();
    if (alias.isEmpty()) return WaveBadParameter;
    const auto it = devices_.find(alias);
    if (it == devices_.end()) return WaveNotOpen;
    WaveDevice& d = *it->second;

    if (verb == QLatin1String("close")) {
        // Erasing destroys the device and with it its capture, scratch or sound file.
        devices_.erase(it);
        if (devices_.empty()) serviceTimer_.stop();
        return WaveOk;
    }
    if (verb == QLatin1String("save")) {
        // The rest is passed untrimmed except for quotes, so a path may contain blanks.
        const uint32_t r = d.save(unquote(rest));
        lastSaveProblem_ = d.saveProblem();
        return r;
    }
    if (verb == QLatin1String("set")) return setCommand(d, rest);
    // record, play and stop accept no further words: "record mysound now" gives WaveBadParameter.
    if (!rest.trimmed().isEmpty() && verb != QLatin1String("status")) return WaveBadParameter;
    if (verb == QLatin1String("record")) {
        const uint32_t r = d.record();
        if (r == WaveOk) serviceTimer_.start();
        return r;
    }
    if (verb == QLatin1String("play")) {
        const uint32_t r = d.play();
        if (r == WaveOk) serviceTimer_.start();
        return r;
    }
    if (verb == QLatin1String("stop")) return d.stop();

    // status
    const QString item = rest.trimmed().toLower();
    if (item == QLatin1String("length")) {
        // Take what the recording has captured so far.
        const bool lost = d.service();
        if (answer) *answer = QString::number(d.length());
        if (lost) emit recordingLost(alias);
        return WaveOk;
    }
    if (item == QLatin1String("mode")) {
        if (answer) *answer = d.mode();
        return WaveOk;
    }
    return WaveBadParameter;
}

uint32_t WaveRecProc::openCommand(const QString& rest) {
    static const QRegularExpression newRecording(
        QStringLiteral("^new\\s+type\\s+waveaudio\\s+alias\\s+(\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Greedy: a path may itself contain " alias ".
    static const QRegularExpression fromFile(QStringLiteral("^(.+)\\s+alias\\s+(\\S+)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Drops a trailing "type waveaudio" from the path part: `"a b.wav" type waveaudio alias s`
    // leaves `"a b.wav"`, then unquoted.
    static const QRegularExpression typeSuffix(QStringLiteral("\\s+type\\s+waveaudio$"),
                                               QRegularExpression::CaseInsensitiveOption);

    if (const auto m = newRecording.match(rest); m.hasMatch()) {
        const QString alias = m.captured(1).toLower();
        // Checked before the device is built, so an alias in use opens no capture or scratch file.
        if (devices_.count(alias)) return WaveAliasInUse;
        auto d = std::make_unique<RecordingDevice>(pulse_, sdl_, scratchFolder_, api_, captureSource());
        d->timeFormat = TimeFormat::Milliseconds;
        d->setWaitNotice([this, alias](int64_t waitedMs) { emit stopWaiting(alias, waitedMs); });
        // A device whose open fails is dropped, and its alias stays free.
        if (const uint32_t r = d->open()) return r;
        devices_[alias] = std::move(d);
        return WaveOk;
    }
    const auto m = fromFile.match(rest);
    // "open" alone gives WaveNoFileName, while "open x.wav" without an alias gives
    // WaveBadParameter.
    if (!m.hasMatch()) return rest.trimmed().isEmpty() ? WaveNoFileName : WaveBadParameter;
    const QString alias = m.captured(2).toLower();
    if (devices_.count(alias)) return WaveAliasInUse;
    QString path = m.captured(1);
    path.remove(typeSuffix);
    path = unquote(path);
    auto d = std::make_unique<PlaybackDevice>(sdl_);
    if (const uint32_t r = d->open(path)) return r;
    devices_[alias] = std::move(d);
    return WaveOk;
}

uint32_t WaveRecProc::setCommand(WaveDevice& d, const QString& rest) {
    // Words come in key-value pairs, except the triple "time format X".
    const QStringList words = rest.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return WaveBadParameter;
    // Changes are made on copies, so a command that fails leaves both the format and the time
    // format as they were.
    WaveFormat format = d.format();
    TimeFormat timeFormat = d.timeFormat;
    bool formatGiven = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        // "time format" with no third word falls through to the pair rule, where "format" is no
        // number and gives WaveBadParameter.
        if (w == QLatin1String("time") && i + 2 < words.size() && words[i + 1] == QLatin1String("format")) {
            const QString& f = words[i + 2];
            if (f == QLatin1String("bytes")) timeFormat = TimeFormat::Bytes;
            else if (f == QLatin1String("milliseconds") || f == QLatin1String("ms")) timeFormat = TimeFormat::Milliseconds;
            else if (f == QLatin1String("samples")) timeFormat = TimeFormat::Samples;
            else return WaveBadParameter;
            i += 2;
            continue;
        }
        // A key with no value after it.
        if (i + 1 >= words.size()) return WaveBadParameter;
        bool ok = false;
        const int value = words[i + 1].toInt(&ok);
        if (!ok) return WaveBadParameter;
        // No range is checked here; the device's setFormat decides what it accepts.
        if (w == QLatin1String("bitspersample")) format.bitsPerSample = value;
        else if (w == QLatin1String("channels")) format.channels = value;
        else if (w == QLatin1String("samplespersec")) format.samplesPerSec = value;
        else return WaveBadParameter;
        formatGiven = true;
        ++i;
    }
    if (formatGiven) {
        // A player accepts only "time format"; "set s channels 2" on it gives WaveNotRecorder.
        if (!d.isRecorder()) return WaveNotRecorder;
        if (const uint32_t r = d.setFormat(format)) return r;
    }
    // Applied only after any format change was accepted.
    d.timeFormat = timeFormat;
    return WaveOk;
}

// Lost aliases are collected first and signalled after the loop, so a directly connected slot that
// closes a device cannot erase from devices_ while it is being iterated.
void WaveRecProc::service() {
    QStringList lost;
    for (auto& [alias, d] : devices_) {
        if (d->service()) lost << alias;
    }
    for (const QString& alias : lost) emit recordingLost(alias);
}
