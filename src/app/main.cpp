// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <optional>
#include <thread>

#include "app/frmpiano.h"
#include "app/instancelock.h"
#include "app/quietdialogs.h"
#include "app/signalbridge.h"
#include "app/toolkit/qtdialogs.h"
#include "base/paths.h"
#include "core/melodyexchange.h"
#include "drums/drumpads.h"
#include "midi/instruments.h"
#include "recorder/melodyfile.h"
#include "settings/settings.h"

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(QStringLiteral("vemo-piano: ") + line + QLatin1Char('\n')), stderr);
}

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show the options and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};
    QCommandLineOption portable{QStringLiteral("portable"),
                                QStringLiteral("Keep the settings and the melodies beside the executable.")};
    QCommandLineOption exportMidi{
        QStringLiteral("export-midi"),
        QStringLiteral(
            "Write the melody of SLOT (TRACK:MEL, for example 1:3) to the MIDI file given after it: "
            "--export-midi 1:3 song.mid"),
        QStringLiteral("SLOT")};
    QCommandLineOption importMidi{
        QStringLiteral("import-midi"),
        QStringLiteral("Read a MIDI file into the SLOT given after it, replacing what the slot held: "
                       "--import-midi song.mid 2:1"),
        QStringLiteral("FILE")};
    QCommandLineOption render{
        QStringLiteral("render"),
        QStringLiteral(
            "Render SLOT, or one slot of each track together (1:3+2:1), to the WAVE file given after "
            "it: --render 1:3 song.wav"),
        QStringLiteral("SLOT")};
    QCommandLineOption tempo{
        QStringLiteral("tempo"),
        QStringLiteral("Milliseconds a melody tick lasts for --export-midi and --render, 1 to "
                       "200, as the tempo bar (default 100: as recorded)."),
        QStringLiteral("MS"), QStringLiteral("100")};

    CommandLine() {
        parser.setApplicationDescription(QStringLiteral(
            "An on-screen piano and drum pads with a melody looper and a wave recorder.\n"
            "Settings go to $XDG_CONFIG_HOME/vemo-piano, melodies to $XDG_DATA_HOME/vemo-piano.\n"
            "With --export-midi, --import-midi or --render it opens no window: it does that one "
            "thing with the user's settings and melodies and ends."));
        // "-platform" is Qt's option, not -p -l -a ...
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(portable);
        parser.addOption(exportMidi);
        parser.addOption(importMidi);
        parser.addOption(render);
        parser.addOption(tempo);
    }

    // Qt's own options, known here before Qt takes them away, so that an
    // unknown option is told before a display is looked for.
    void acceptQtOptions() {
        for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                 "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "session", "display",
                                 "style", "stylesheet", "name", "visual", "im", "qmljsdebugger"}) {
            QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
            o.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(o);
        }
        for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"}) {
            QCommandLineOption o(QString::fromLatin1(name));
            o.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(o);
        }
    }

    // What is wrong with `arguments` for a start with the window (empty: nothing).
    QString wrongForTheWindow(const QStringList& arguments) {
        QString what;
        if (!parser.parse(arguments)) {
            what = parser.errorText();
        } else if (!parser.positionalArguments().isEmpty()) {
            what = QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
        } else {
            return QString();
        }
        return what + QStringLiteral(" Try 'vemo-piano --help'.");
    }

    bool wantsExchange() const {
        return parser.isSet(exportMidi) || parser.isSet(importMidi) || parser.isSet(render);
    }
};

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

// One line on stderr, and the exit status of a failed export, import or render.
int failed(const QString& line) {
    say(line);
    return 1;
}

void out(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// The melody of a slot as stored in the melody folder; nothing (with one line
// said) for a slot without one or a broken file.
std::optional<MyRec::Melody> storedMelody(const AppPaths& paths, const exchange::SlotRef& slot) {
    const QString file = MyRec::melodyFilePath(paths.melodyFolder, slot.track, slot.slot);
    if (!QFileInfo(file).isFile()) {
        say(slot.name() + QStringLiteral(" holds no melody"));
        return std::nullopt;
    }
    QString why;
    std::optional<MyRec::Melody> melody = MyRec::readMelodyFile(file, &why);
    if (!melody) {
        say(QStringLiteral("%1 cannot be read from %2: %3").arg(slot.name(), file, why));
        return std::nullopt;
    }
    if (!melody->hasRecording()) {
        say(slot.name() + QStringLiteral(" holds no melody"));
        return std::nullopt;
    }
    return melody;
}

// --export-midi, --import-midi, --render: no window, no display, no sound
// server. One line on stdout for the result; one on stderr and a non-zero
// exit for any error.
int runExchange(CommandLine& cl) {
    QStringList given;
    for (const QCommandLineOption* o : {&cl.exportMidi, &cl.importMidi, &cl.render}) {
        if (cl.parser.isSet(*o)) given << QStringLiteral("--") + o->names().constFirst();
    }
    const QStringList rest = cl.parser.positionalArguments();
    if (given.size() > 1 || cl.parser.values(cl.exportMidi).size() + cl.parser.values(cl.importMidi).size() +
                                    cl.parser.values(cl.render).size() >
                                1) {
        say(QStringLiteral(
            "one of --export-midi, --import-midi and --render at a time. Try 'vemo-piano --help'."));
        return 2;
    }
    const QString what = given.constFirst();
    if (rest.size() != 1) {
        const QString form = cl.parser.isSet(cl.importMidi) ? QStringLiteral("--import-midi FILE.mid SLOT")
                             : cl.parser.isSet(cl.render)   ? QStringLiteral("--render SLOT FILE.wav")
                                                            : QStringLiteral("--export-midi SLOT FILE.mid");
        say(QStringLiteral("%1 takes two arguments: %2. Try 'vemo-piano --help'.").arg(what, form));
        return 2;
    }
    bool tempoOk = false;
    const int tempo = cl.parser.value(cl.tempo).toInt(&tempoOk);
    if (!tempoOk || tempo < 1 || tempo > 200) {
        say(QStringLiteral("--tempo takes 1 to 200 milliseconds a tick, not '%1'")
                .arg(cl.parser.value(cl.tempo)));
        return 2;
    }

    const QString executableFolder = QCoreApplication::applicationDirPath();
    const AppPaths paths = AppPaths::forExecutable(executableFolder, cl.parser.isSet(cl.portable));
    AppState state;
    DrumPadTable pads{};
    buildDrumPads(pads);
    QString instrumentName;
    const MidiOutChoice choice = loadSettings(paths, buildInstrumentCatalogue(), state, pads, instrumentName);

    if (cl.parser.isSet(cl.exportMidi)) {
        QString why;
        const auto slot = exchange::parseSlot(cl.parser.value(cl.exportMidi), &why);
        if (!slot) return failed(why);
        const auto melody = storedMelody(paths, *slot);
        if (!melody) return 1;
        const QString target = rest.constFirst();
        const exchange::ExportResult r = exchange::exportMidi(*melody, *slot, tempo, target);
        if (!r.ok) return failed(r.error);
        out(QStringLiteral("exported %1 to %2 (%3)")
                .arg(slot->name(), absolute(target), exchange::describe(r.size)));
        return 0;
    }

    if (cl.parser.isSet(cl.importMidi)) {
        QString why;
        const auto slot = exchange::parseSlot(rest.constFirst(), &why);
        if (!slot) return failed(why);
        // A window running with these settings keeps its own copy of the
        // slots and would neither show the import nor keep it from being
        // recorded over: the import goes through its menu instead.
        InstanceLock lock(paths.tempFolder, paths.settingsFolder);
        if (!lock.holdQuietly()) {
            say(QStringLiteral(
                    "the program is running with the settings in %1: import through its pop-up menu "
                    "(Import Melody…), or close it first")
                    .arg(paths.settingsFolder));
            return 1;
        }
        const QString source = cl.parser.value(cl.importMidi);
        const bool replaced =
            QFileInfo(MyRec::melodyFilePath(paths.melodyFolder, slot->track, slot->slot)).isFile();
        const exchange::ImportResult r =
            exchange::importMidi(source, *slot, paths.melodyFolder, state.pianoVelocity, state.drumVelocity);
        if (!r.melody) return failed(r.error);
        for (const QString& note : r.notes) say(QFileInfo(source).fileName() + QStringLiteral(": ") + note);
        out(QStringLiteral("imported %1 into %2 (%3)%4")
                .arg(absolute(source), slot->name(), exchange::describe(r.size),
                     replaced ? QStringLiteral(", replacing the melody it held") : QString()));
        return 0;
    }

    QString why;
    const auto chosen = exchange::parseSlots(cl.parser.value(cl.render), &why);
    if (!chosen) return failed(why);
    std::vector<exchange::RenderPart> parts;
    QStringList names;
    for (const exchange::SlotRef& slot : *chosen) {
        auto melody = storedMelody(paths, slot);
        if (!melody) return 1;
        parts.push_back({slot, std::move(*melody), tempo});
        names << slot.name();
    }
    const QString target = rest.constFirst();
    const exchange::RenderOutcome r =
        exchange::renderToWave(parts, exchange::renderSettingsFor(choice), target);
    if (r.kind != exchange::RenderOutcome::Kind::Done) return failed(r.error);
    out(QStringLiteral("rendered %1 to %2 (%3 s of sound in %4 s)")
            .arg(names.join(QStringLiteral(" + ")), absolute(target))
            .arg(r.soundSeconds, 0, 'f', 1)
            .arg(r.wallSeconds, 0, 'f', 1));
    return 0;
}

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
    InstanceLock instance(paths.tempFolder, paths.settingsFolder);
    switch (instance.acquire()) {
        case InstanceLock::Outcome::HandedOver:
            say(QStringLiteral("already running with the settings in %1; its window was brought forward")
                    .arg(paths.settingsFolder));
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
    QTimer::singleShot(0, &window, [&window] { window.offerKeptTake(); });
    return app.exec();
}
