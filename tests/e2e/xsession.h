// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real X server (Xvfb) of the test's own with a copy of the program, whose
// settings and melodies go to XDG folders inside the test's folder; X tools
// (xdotool, xprop) run against that server.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/toolkit/toolkit.h"

class XSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // A copy of the program, so that nothing of the build tree's moves into the test's folders.
        exe = copyProgramTo(QStringLiteral("bin"));
        ASSERT_FALSE(exe.isEmpty());

        // A desktop's X server lives on while programs come and go: this one
        // does not reset when its last client leaves, as a bare Xvfb would
        // (refusing connections meanwhile).
        xvfb.setProgram(QStringLiteral("Xvfb"));
        xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1600x900x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp"), QStringLiteral("-noreset")});
        xvfb.start();
        ASSERT_TRUE(xvfb.waitForStarted(5000)) << "Xvfb is missing";
        for (int i = 0; i < 100 && display.isEmpty(); ++i) {
            xvfb.waitForReadyRead(100);
            display = QString::fromLatin1(xvfb.readAllStandardOutput()).trimmed();
        }
        ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
        display.prepend(QLatin1Char(':'));
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(3000);
        }
        xvfb.terminate();
        xvfb.waitForFinished(3000);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), display);
        // The user's settings and melodies go to the XDG folders, here the test's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
        return env;
    }

    // A copy of the program in `sub` of the test's folder.
    QString copyProgramTo(const QString& sub) {
        QDir(folder.path()).mkpath(sub);
        const QString path = folder.filePath(sub + QStringLiteral("/vemo-piano"));
        if (!QFile::copy(QStringLiteral(VEMO_EXECUTABLE), path)) return QString();
        QFile::setPermissions(path, QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    void start(QProcess& p, const QString& executable, const QStringList& args = {}) {
        p.setProcessEnvironment(environment());
        p.setProgram(executable);
        p.setArguments(args);
        p.start();
        ASSERT_TRUE(p.waitForStarted(5000));
    }

    // Starts the program and waits for its main window.
    void startProgram() {
        start(program, exe);
        window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                          QStringLiteral("Vemo Piano And Drum  Ver. 1.0")})
                     .section(QLatin1Char('\n'), 0, 0);
        ASSERT_FALSE(window.isEmpty()) << "the main window did not appear";
        QTest::qWait(300);
    }

    // Clicks a point of the main window given in twips.
    void clickAt(int leftTwips, int topTwips) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                 QString::number(toolkit::px(leftTwips)), QString::number(toolkit::px(topTwips)),
                 QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(200);
    }

    QString settingsFile() const { return folder.filePath(QStringLiteral("config/vemo-piano/Vemo.cfg")); }
    QString melodyFile(const QString& name) const { return folder.filePath(QStringLiteral("data/vemo-piano/") + name); }

    // Runs an X tool against the test's server and returns what it printed.
    QString run(const QString& tool, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(tool, args);
        p.waitForFinished(15000);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }
    QString xdotool(const QStringList& args) { return run(QStringLiteral("xdotool"), args); }

    static bool waitFor(const std::function<bool()>& done, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms) return false;
            QTest::qWait(50);
        }
        return true;
    }

    QTemporaryDir folder;
    QString exe;
    QProcess xvfb;
    QProcess program;
    QString display;
    QString window;  // the main window's id, once started
};
