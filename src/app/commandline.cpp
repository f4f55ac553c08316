// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <vector>

#include "app/filedrops.h"
#include "app/instancelock.h"
#include "base/paths.h"
#include "core/melodyexchange.h"
#include "core/trackmachine.h"
#include "drums/drumpads.h"
#include "midi/instruments.h"
#include "recorder/melodyfile.h"
#include "settings/settings.h"

// qPrintable turns the text into the local 8-bit encoding for stderr.
void say(const QString& line) {
    std::fputs(qPrintable(QStringLiteral("vemo-piano: ") + line + QLatin1Char('\n')), stderr);
}

// --export-midi and --render take the slot as their value, and --import-midi takes the file. In
// each case the other argument is left as the one positional argument. --tempo defaults to
// kStartTempo as text, so an unset tempo still parses as valid.
CommandLine::CommandLine()
    : help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show the options and exit.")},
      version{{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version and exit.")},
      portable{QStringLiteral("portable"),
               QStringLiteral("Keep the settings and the melodies beside the executable.")},
      exportMidi{QStringLiteral("export-midi"),
                 QStringLiteral("Write the melody of SLOT (TRACK:MEL, for example 1:3) to the MIDI file given after "
                                "it: --export-midi 1:3 song.mid"),
                 QStringLiteral("SLOT")},
      importMidi{QStringLiteral("import-midi"),
                 QStringLiteral("Read a MIDI file into the SLOT given after it, replacing what the slot held: "
                                "--import-midi song.mid 2:1"),
                 QStringLiteral("FILE")},
      render{QStringLiteral("render"),
             QStringLiteral("Render SLOT, or one slot of each track together (1:3+2:1), to the WAVE file given "
                            "after it: --render 1:3 song.wav"),
             QStringLiteral("SLOT")},
      tempo{QStringLiteral("tempo"),
            QStringLiteral("Milliseconds a melody tick lasts for --export-midi and --render, %1 to %2, as the "
                           "tempo bar (default %3: as recorded).")
                .arg(TrackMachine::kTempoMin)
                .arg(TrackMachine::kTempoMax)
                .arg(TrackMachine::kStartTempo),
            QStringLiteral("MS"), QString::number(TrackMachine::kStartTempo)} {
    parser.setApplicationDescription(QStringLiteral(
        "An on-screen piano and drum pads with a melody looper and a wave recorder.\n"
        "Settings go to $XDG_CONFIG_HOME/vemo-piano, melodies to $XDG_DATA_HOME/vemo-piano.\n"
        "A MIDI file given (.mid, .midi, .kar) is imported into the first empty slot of track 1\n"
        "(or the slot chosen when none is empty), by the program already running with these settings if any.\n"
        "A SoundFont given (.sf2, .sf3) becomes the built-in synthesizer's SoundFont.\n"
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
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A MIDI file to import into a slot of track 1 at the start, or a SoundFont to play."),
                                 QStringLiteral("[FILE.mid|FILE.sf2]"));
}

// The options are registered but hidden from --help, so parse() accepts them instead of reporting
// them as unknown. The first list takes a value; the second list holds plain switches.
void CommandLine::acceptQtOptions() {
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

// The checks run in order: a parse error, then more than one file, then no file (nothing wrong),
// then whether the file exists, whether it is a file, and whether it has a known suffix. For
// example, "a.mid b.mid" gives "unexpected argument 'b.mid': one file at a time. Try 'vemo-piano
// --help'."
QString CommandLine::wrongForTheWindow(const QStringList& arguments) {
    QString what;
    if (!parser.parse(arguments)) {
        what = parser.errorText();
    } else if (parser.positionalArguments().size() > 1) {
        what = QStringLiteral("unexpected argument '%1': one file at a time.").arg(parser.positionalArguments().at(1));
    } else if (parser.positionalArguments().isEmpty()) {
        return QString();
    } else {
        // Told here rather than in a box: the one who typed it is at the terminal.
        const QString file = parser.positionalArguments().constFirst();
        const QFileInfo info(file);
        if (!info.exists()) {
            what = QStringLiteral("cannot open '%1': no such file.").arg(file);
        } else if (!info.isFile()) {
            what = QStringLiteral("cannot open '%1': not a file.").arg(file);
        } else if (!FileDrops::isMidiFile(file) && !FileDrops::isSoundFont(file)) {
            what = QStringLiteral("cannot open '%1': the program takes MIDI files (.mid, .midi, .kar) and SoundFonts "
                                  "(.sf2, .sf3).").arg(file);
        } else {
            return QString();
        }
    }
    return what + QStringLiteral(" Try 'vemo-piano --help'.");
}

QString CommandLine::midiFile() const {
    const QStringList rest = parser.positionalArguments();
    // This returns the single positional argument whether it is a MIDI file or a SoundFont. The
    // path is made absolute, so it stays valid when passed to the program already running.
    return rest.size() == 1 ? QFileInfo(rest.constFirst()).absoluteFilePath() : QString();
}

bool CommandLine::wantsExchange() const {
    return parser.isSet(exportMidi) || parser.isSet(importMidi) || parser.isSet(render);
}

namespace {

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
    // There are three ways to get nothing: no file for the slot, a file that cannot be read, or a
    // file with no recording. Each one says its own line.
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

}  // namespace

// Wrong use exits with 2 before anything is loaded, a failed job with 1, and success with 0.
int runExchange(CommandLine& cl) {
    QStringList given;
    for (const QCommandLineOption* o : {&cl.exportMidi, &cl.importMidi, &cl.render}) {
        if (cl.parser.isSet(*o)) given << QStringLiteral("--") + o->names().constFirst();
    }
    const QStringList rest = cl.parser.positionalArguments();
    // The sum of values also catches the same option given twice, for example "--render 1:3
    // --render 2:1". That case adds only one name to `given`.
    if (given.size() > 1 || cl.parser.values(cl.exportMidi).size() + cl.parser.values(cl.importMidi).size() +
                                    cl.parser.values(cl.render).size() >
                                1) {
        say(QStringLiteral(
            "one of --export-midi, --import-midi and --render at a time. Try 'vemo-piano --help'."));
        return 2;
    }
    // The caller must have checked wantsExchange, so that `given` holds exactly one name here.
    const QString what = given.constFirst();
    // The option's own value is one argument, and the other must be the only positional one. For
    // example, "--export-midi 1:3 song.mid" gives the value "1:3" and leaves ["song.mid"].
    if (rest.size() != 1) {
        const QString form = cl.parser.isSet(cl.importMidi) ? QStringLiteral("--import-midi FILE.mid SLOT")
                             : cl.parser.isSet(cl.render)   ? QStringLiteral("--render SLOT FILE.wav")
                                                            : QStringLiteral("--export-midi SLOT FILE.mid");
        say(QStringLiteral("%1 takes two arguments: %2. Try 'vemo-piano --help'.").arg(what, form));
        return 2;
    }
    bool tempoOk = false;
    const int tempo = cl.parser.value(cl.tempo).toInt(&tempoOk);
    // A value that is not a number fails through tempoOk. A number outside kTempoMin to kTempoMax
    // fails through the range check.
    if (!tempoOk || tempo < TrackMachine::kTempoMin || tempo > TrackMachine::kTempoMax) {
        say(QStringLiteral("--tempo takes %1 to %2 milliseconds a tick, not '%3'")
                .arg(TrackMachine::kTempoMin)
                .arg(TrackMachine::kTempoMax)
                .arg(cl.parser.value(cl.tempo)));
        return 2;
    }

    const QString executableFolder = QCoreApplication::applicationDirPath();
    // The user's settings are loaded as the window would load them. The import takes its piano and
    // drum velocities from them, and the render takes its output choice from them.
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
        // storedMelody has already said why, so only the status is returned here.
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
        // The import is refused when another process holds the lock for these settings.
        if (!lock.holdQuietly()) {
            say(QStringLiteral(
                    "the program is running with the settings in %1: import through its pop-up menu "
                    "(Import Melody…), or close it first")
                    .arg(paths.settingsFolder));
            return 1;
        }
        const QString source = cl.parser.value(cl.importMidi);
        // This is checked before the import, which writes the slot's file, so the result can still
        // say whether a melody was replaced.
        const bool replaced =
            QFileInfo(MyRec::melodyFilePath(paths.melodyFolder, slot->track, slot->slot)).isFile();
        const exchange::ImportResult r =
            exchange::importMidi(source, *slot, paths.melodyFolder, state.pianoVelocity, state.drumVelocity);
        if (!r.melody) return failed(r.error);
        // Each note from the import goes to stderr, prefixed with the MIDI file's name. The result
        // line goes to stdout.
        for (const QString& note : r.notes) say(QFileInfo(source).fileName() + QStringLiteral(": ") + note);
        out(QStringLiteral("imported %1 into %2 (%3)%4")
                .arg(absolute(source), slot->name(), exchange::describe(r.size),
                     replaced ? QStringLiteral(", replacing the melody it held") : QString()));
        return 0;
    }

    QString why;
    // parseSlots reads one slot or several joined by "+", such as "1:3+2:1".
    const auto chosen = exchange::parseSlots(cl.parser.value(cl.render), &why);
    if (!chosen) return failed(why);
    std::vector<exchange::RenderPart> parts;
    QStringList names;
    for (const exchange::SlotRef& slot : *chosen) {
        auto melody = storedMelody(paths, slot);
        if (!melody) return 1;
        // Every part renders at the same tempo. The first slot without a melody ends the whole
        // render with status 1.
        parts.push_back({slot, std::move(*melody), tempo});
        names << slot.name();
    }
    const QString target = rest.constFirst();
    const exchange::RenderOutcome r =
        exchange::renderToWave(parts, exchange::renderSettingsFor(choice), target);
    // Any outcome other than Done counts as a failure and reports its error.
    if (r.kind != exchange::RenderOutcome::Kind::Done) return failed(r.error);
    // The two durations are printed with one decimal place, for example "12.3 s of sound in 2.1
    // s".
    out(QStringLiteral("rendered %1 to %2 (%3 s of sound in %4 s)")
            .arg(names.join(QStringLiteral(" + ")), absolute(target))
            .arg(r.soundSeconds, 0, 'f', 1)
            .arg(r.wallSeconds, 0, 'f', 1));
    return 0;
}
