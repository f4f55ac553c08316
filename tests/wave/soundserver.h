// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the wave recorder's sound tests do to the test's PulseAudio server and
// to the machine: tones the server plays itself, sinks of their own, the
// default source moved for a while, processes that keep the processor busy.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

// Processes that only spin, two for each of the machine's cores.
class BusyLoops {
public:
    BusyLoops() {
        const int count = 2 * std::max(1, QThread::idealThreadCount());
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            if (p->waitForStarted(5000)) loops_.push_back(std::move(p));
        }
        QTest::qWait(300);  // the load has settled
    }
    ~BusyLoops() {
        for (auto& p : loops_) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    size_t count() const { return loops_.size(); }

private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

inline QString pactl(const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    const bool done = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = done;
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// A module of the test server, unloaded at the end of the scope.
class ServerModule {
public:
    bool load(const QStringList& args) {
        bool ok = false;
        module_ = pactl(QStringList{QStringLiteral("load-module")} + args, &ok);
        if (!ok) module_.clear();
        return !module_.isEmpty();
    }
    ~ServerModule() {
        if (!module_.isEmpty()) pactl({QStringLiteral("unload-module"), module_});
    }

private:
    QString module_;
};

// A sine tone that the test server itself plays into `sink`: no player
// process that a busy machine could hold up. About 0.35 RMS.
class ServerTone {
public:
    bool start(int frequency, const QString& sink = QStringLiteral("vemo_null")) {
        if (!module_.load({QStringLiteral("module-sine"), QStringLiteral("sink=") + sink,
                           QStringLiteral("frequency=%1").arg(frequency)})) {
            return false;
        }
        QTest::qWait(200);  // the tone reaches the monitor
        return true;
    }

private:
    ServerModule module_;
};

// A second null sink beside the test server's own, with its monitor
// "NAME.monitor"; it goes at the end of the scope. As with the server's own
// sink, a silent stream of small latency keeps it running: without one the
// sink works in blocks of two seconds, and its monitor delivers nothing for
// as long.
class ExtraSink {
public:
    bool add(const QString& name) {
        if (!module_.load({QStringLiteral("module-null-sink"), QStringLiteral("sink_name=") + name,
                           QStringLiteral("rate=44100"), QStringLiteral("channels=2")})) {
            return false;
        }
        silence_.start(QStringLiteral("pacat"),
                       {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                        QStringLiteral("--latency-msec=20"), QStringLiteral("--device=") + name,
                        QStringLiteral("/dev/zero")});
        if (!silence_.waitForStarted(5000)) return false;
        // Until its monitor delivers in small pieces.
        for (int i = 0; i < 30; ++i) {
            QProcess probe;
            probe.start(QStringLiteral("timeout"),
                        {QStringLiteral("0.3"), QStringLiteral("parecord"), QStringLiteral("--raw"),
                         QStringLiteral("--latency-msec=20"), QStringLiteral("--device=") + name + QStringLiteral(".monitor")});
            probe.waitForFinished(3000);
            if (probe.readAllStandardOutput().size() > 10000) return true;
        }
        return false;
    }
    ~ExtraSink() {
        silence_.kill();
        silence_.waitForFinished(3000);
    }

private:
    ServerModule module_;
    QProcess silence_;
};

// The server's default recording source moved to `source` for the scope.
class DefaultSourceMoved {
public:
    bool move(const QString& source) {
        bool ok = false;
        pactl({QStringLiteral("set-default-source"), source}, &ok);
        moved_ = ok;
        return ok;
    }
    ~DefaultSourceMoved() {
        if (moved_) pactl({QStringLiteral("set-default-source"), QStringLiteral("vemo_null.monitor")});
    }

private:
    bool moved_ = false;
};
