// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <thread>

#include "app/commandline.h"
#include "app/frmpiano.h"
#include "app/instancelock.h"
#include "app/quietdialogs.h"
#include "app/signalbridge.h"
#include "app/toolkit/qtdialogs.h"
#include "base/paths.h"
#include "base/translations.h"

namespace {

// The value of Qt's "-platform" option, if given.
QString platformArgument(int argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform") return QString::fromLocal8Bit(argv[i + 1]);
    }
    return QString();
}

// False when Qt would open its window on X11 or Wayland and neither is there:
// Qt would abort with a long message instead.
bool hasDisplay(int argc, char* argv[]) {
    QString platform = platformArgument(argc, argv);
    if (platform.isEmpty()) platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    bool desktopOnly = true;
    for (const QString& entry : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland"))) desktopOnly = false;
    }
    return !desktopOnly || !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The display named by DISPLAY when Qt would open its window on X11 and no X
// server answers there (Qt would abort); a null string otherwise.
QString xDisplayNotAnswering(int argc, char* argv[]) {
    QString platform = platformArgument(argc, argv);
    if (platform.isEmpty()) platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString first = platform.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
    const bool x11 = first == QLatin1String("xcb") || (first.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    if (!x11 || qEnvironmentVariableIsEmpty("DISPLAY")) return QString();
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers ? QString() : qEnvironmentVariable("DISPLAY");
}

// Reads the font configuration and the font cache on a thread of its own,
// while Qt connects to the display: the first caption needs the fonts, and
// the window shows sooner when the work is done beside that start. Qt then
// finds the configuration loaded.
class FontWarmUp {
public:
    FontWarmUp() : thread_([] { FcInit(); }) {}
    ~FontWarmUp() { thread_.join(); }
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

void setIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Vemo Piano And Drum"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEMO_VERSION));
}

}  // namespace

int main(int argc, char* argv[]) {
    // --help and --version are answered before anything needs a display.
    {
        QCoreApplication core(argc, argv);
        setIdentity();
        CommandLine cl;
        cl.parser.parse(QCoreApplication::arguments());  // Qt's own options are known only later
        if (cl.parser.isSet(cl.help)) {
            std::fputs(qPrintable(cl.parser.helpText()), stdout);
            return 0;
        }
        if (cl.parser.isSet(cl.version)) {
            std::fputs(qPrintable(QStringLiteral("Vemo Piano And Drum %1\n").arg(QStringLiteral(VEMO_VERSION))),
                       stdout);
            return 0;
        }
        if (cl.wantsExchange()) {
            // Parsed again, strictly: without a window no option of Qt's belongs here.
            if (!cl.parser.parse(QCoreApplication::arguments())) {
                say(cl.parser.errorText() + QStringLiteral(" Try 'vemo-piano --help'."));
                return 2;
            }
            return runExchange(cl);
        }
        CommandLine window;
        window.acceptQtOptions();
        if (const QString wrong = window.wrongForTheWindow(QCoreApplication::arguments()); !wrong.isEmpty()) {
            say(wrong);
            return 2;
        }
    }
    // From here on a signal ends the program through its own shutdown, which
    // saves what there is, even before the window exists.
    SignalBridge::catchNow();
    if (!hasDisplay(argc, argv)) {
        say(QStringLiteral("no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                           "start it in a desktop session"));
        return 1;
    }
    if (const QString display = xDisplayNotAnswering(argc, argv); !display.isNull()) {
        say(QStringLiteral("cannot open the display \"%1\": no X server answers there; start it in a desktop session")
                .arg(display));
        return 1;
    }

    FontWarmUp fonts;
    QApplication app(argc, argv);
    setIdentity();
    QGuiApplication::setDesktopFileName(QStringLiteral("vemo-piano"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The window speaks the desktop's language; what goes to the terminal stays English.
    translations::install(app);

    // Qt has taken its own options away: whatever is left must be ours.
    CommandLine cl;
    if (const QString wrong = cl.wrongForTheWindow(QApplication::arguments()); !wrong.isEmpty()) {
        say(wrong);
        return 2;
    }

    const QString executableFolder = QApplication::applicationDirPath();
    const AppPaths paths = AppPaths::forExecutable(executableFolder, cl.parser.isSet(cl.portable));
    for (const QString& line : moveEarlierFiles(executableFolder, paths)) say(line);
    if (cl.parser.isSet(cl.portable) && !QFileInfo(executableFolder).isWritable()) {
        say(QStringLiteral("%1 is not writable: the settings and melodies of this portable copy cannot be kept")
                .arg(executableFolder));
    }

    // One program per settings folder: a second start brings the first forward.
    // A MIDI file given goes to the first with the request.
    const QString midiFile = cl.midiFile();
    InstanceLock instance(paths.tempFolder, paths.settingsFolder);
    switch (instance.acquire(midiFile)) {
        case InstanceLock::Outcome::HandedOver:
            if (midiFile.isEmpty()) {
                say(QStringLiteral("already running with the settings in %1; its window was brought forward")
                        .arg(paths.settingsFolder));
            } else {
                say(QStringLiteral("already running with the settings in %1; %2 was handed over to it")
                        .arg(paths.settingsFolder, midiFile));
            }
            return 0;
        case InstanceLock::Outcome::Unavailable:
            say(QStringLiteral("cannot tell whether another copy runs with the settings in %1").arg(paths.settingsFolder));
            break;
        case InstanceLock::Outcome::First: break;
    }
    // Signals that end the session come through the event loop from here on.
    SignalBridge signalBridge;

    QtDialogs shownDialogs;
    QuietableDialogs dialogs(shownDialogs);
    frmpiano window(paths, dialogs);
    shownDialogs.setParent(&window);
    // Shutdown ends the program at once.
    QObject::connect(&window, &frmpiano::ended, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QObject::connect(&instance, &InstanceLock::raiseRequested, &window, [&window] {
        if (window.isMinimized()) window.showNormal();
        window.show();
        window.raise();
        window.activateWindow();
        // A secondary window waiting for an answer comes forward over it.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
    });
    // Opened once the handler has read the request: the import asks questions.
    QObject::connect(&instance, &InstanceLock::fileHanded, &window, &frmpiano::openFile, Qt::QueuedConnection);
    QObject::connect(&signalBridge, &SignalBridge::received, &window, [&window, &dialogs](int number) {
        say(QStringLiteral("signal %1: saving and ending").arg(number));
        dialogs.setQuiet(true);
        // Boxes already open are answered No, so that their callers return.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (!modal->close()) break;
        }
        QTimer::singleShot(0, &window, [&window] { window.shutdownBySignal(); });
    });

    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    // The icon follows the window: set before it, each of its sizes is decoded
    // and sent to the display before the window can show.
    QTimer::singleShot(0, &window, [] {
        QIcon icon;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            icon.addFile(QStringLiteral(":/icons/vemo-piano-%1.png").arg(size), QSize(size, size));
        }
        QApplication::setWindowIcon(icon);
    });
    // A wave take kept when the last run was ended by the system.
    // Then the MIDI file given on the command line.
    QTimer::singleShot(0, &window, [&window, midiFile] {
        window.offerKeptTake();
        if (!midiFile.isEmpty()) window.openFile(midiFile);
    });
    return app.exec();
}
