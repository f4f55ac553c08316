// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound server a benchmark plays to. By default the private PulseAudio
// server that scripts/bench.sh started (PULSE_SERVER, PULSE_RUNTIME_PATH);
// with VEMO_BENCH_SERVER=pipewire a private PipeWire, reached as PulseAudio
// through pipewire-pulse, that this process starts with
// scripts/test-pipewire.sh and stops when the object goes. Either way every
// client (this process, the programs it starts) finds it through PULSE_SERVER
// and records the monitor of its null sink "vemo_null".
//
// Header-only (Qt Core); VEMO_SOURCE_DIR names the source tree.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

class BenchSoundServer {
public:
    BenchSoundServer() = default;
    BenchSoundServer(const BenchSoundServer&) = delete;
    BenchSoundServer& operator=(const BenchSoundServer&) = delete;
    ~BenchSoundServer() {
        if (dir_) script(QStringLiteral("stop"));
    }

    // False (with why on standard error) when no server answers.
    bool start() {
        const QString kind = qEnvironmentVariable("VEMO_BENCH_SERVER", QStringLiteral("pulseaudio"));
        if (kind == QLatin1String("pipewire")) {
            dir_ = std::make_unique<QTemporaryDir>();
            path_ = dir_->path() + QStringLiteral("/pipewire");
            if (!script(QStringLiteral("start"))) {
                std::fprintf(stderr, "the private PipeWire did not start (bash scripts/deps.sh peers installs it)\n");
                dir_.reset();
                return false;
            }
            qputenv("PULSE_SERVER", QStringLiteral("unix:%1/pulse/native").arg(path_).toUtf8());
            qputenv("PULSE_RUNTIME_PATH", QStringLiteral("%1/pulse").arg(path_).toUtf8());
            QFile pids(path_ + QStringLiteral("/server.pids"));
            if (pids.open(QIODevice::ReadOnly))
                for (const QByteArray& line : pids.readAll().split('\n'))
                    if (line.trimmed().toLongLong() > 0) pids_.push_back(line.trimmed().toLongLong());
        } else if (kind != QLatin1String("pulseaudio")) {
            std::fprintf(stderr, "VEMO_BENCH_SERVER is pulseaudio or pipewire, not %s\n", qPrintable(kind));
            return false;
        } else {
            if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
                std::fprintf(stderr, "no test sound server: run through scripts/bench.sh, which starts one\n");
                return false;
            }
            QFile pidFile(qEnvironmentVariable("PULSE_RUNTIME_PATH") + QStringLiteral("/pid"));
            const qint64 pid = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
            if (pid > 0) pids_.push_back(pid);
        }
        name_ = serverName();
        return !name_.isEmpty();
    }

    // "PulseAudio 16.1", "PulseAudio (on PipeWire 0.3.65) 15.0.0": what the server says it is.
    QString name() const { return name_; }
    // The server's processes (PipeWire: the daemon, its PulseAudio server and
    // WirePlumber), for their CPU time.
    const std::vector<qint64>& pids() const { return pids_; }

private:
    bool script(const QString& what) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(VEMO_SOURCE_DIR "/scripts/test-pipewire.sh"), what, path_});
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    static QString serverName() {
        QProcess p;
        p.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        if (!p.waitForFinished(10000)) return {};
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const auto name = QRegularExpression(QStringLiteral("Server Name: (.*)")).match(out);
        const auto version = QRegularExpression(QStringLiteral("Server Version: (.*)")).match(out);
        if (!name.hasMatch()) return {};
        return name.captured(1).trimmed() + QLatin1Char(' ') + version.captured(1).trimmed();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    QString name_;
    std::vector<qint64> pids_;
};
