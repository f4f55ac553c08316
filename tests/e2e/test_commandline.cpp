// SPDX-License-Identifier: GPL-3.0-or-later
// The program run from a shell to export, import and render melodies: no
// display, no sound server, the user's own folders; what it prints, how it
// ends and what it leaves on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>
#include <QTest>
#include <cmath>

#include "../wave/wavefiles.h"
#include "recorder/melodyfile.h"
#include "recorder/melodyschedule.h"
#include "recorder/smf.h"
#include "support/exchangefiles.h"

namespace {

using namespace testfiles;

// What a finished run left: code is the exit code, or -1 when the process crashed or was killed at
// the time limit, so it never equals the 0, 1 or 2 that the tests expect.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Each test gets a fresh scratch home, and every run is pointed at it; window holds the program
// that one test starts in the background.
class CommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Creates the settings, melody, runtime and work folders before any run, so a case can
        // write a slot file or an input file into them directly.
        for (const QString& d : {config(), melodyFolder(), runtime(), work()}) ASSERT_TRUE(QDir().mkpath(d));
        // Owner-only access on the runtime folder, as the XDG base directory rules ask of
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Kills a background program that is still running, so a failed assertion does not leave it
    // behind.
    void TearDown() override {
        if (window.state() != QProcess::NotRunning) {
            window.kill();
            window.waitForFinished(5000);
        }
    }

    // These paths follow environment(): XDG_CONFIG_HOME and XDG_DATA_HOME point at home's config
    // and data folders, and the program keeps its files in vemo-piano under each.
    QString config() const { return home.filePath(QStringLiteral("config/vemo-piano")); }
    QString melodyFolder() const { return home.filePath(QStringLiteral("data/vemo-piano")); }
    QString runtime() const { return home.filePath(QStringLiteral("runtime")); }
    QString work() const { return home.filePath(QStringLiteral("work")); }
    QString inWork(const QString& name) const { return work() + QLatin1Char('/') + name; }
    // track counts from 1 and slot from 0, while the command line counts both from 1: slotFile(1,
    // 2) is the file that "1:3", "Track 1, Mel 3", names.
    QString slotFile(int track, int slot) const { return MyRec::melodyFilePath(melodyFolder(), track, slot); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables the program finds no display, the state each exchange option
        // must work in.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // Settings, data, runtime folder and HOME all lie inside home, so a run reads and writes
        // under the scratch folder.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("HOME"), home.path());
        return env;
    }

    // Runs the program to its end in work(), so relative file names in args resolve there;
    // display, when given, is the only display variable the program sees.
    Outcome run(const QStringList& args, const QString& program = QStringLiteral(VEMO_EXECUTABLE),
                const QString& display = QString()) {
        QProcess p;
        QProcessEnvironment env = environment();
        if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work());
        p.start(program, args);
        Outcome r;
        // A run still going after 60 s is killed and counted as a failure; the Outcome returned
        // then keeps code -1 and empty output.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "still running after 60 s: " << args.join(QLatin1Char(' ')).toStdString();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // Every file under the scratch home with its bytes.
    std::map<QString, QByteArray> snapshot() const {
        std::map<QString, QByteArray> files;
        QDir root(home.path());
        // Only files directly inside the melody, work and settings folders are listed, hidden ones
        // included; keys are paths relative to home, so two snapshots compare entry by entry.
        for (const QString& d : {melodyFolder(), work(), config()}) {
            for (const QFileInfo& fi : QDir(d).entryInfoList(QDir::Files | QDir::Hidden)) {
                files[root.relativeFilePath(fi.absoluteFilePath())] = readBytes(fi.absoluteFilePath());
            }
        }
        return files;
    }

    // Removed with all its contents when the fixture ends.
    QTemporaryDir home;
    QProcess window;
};

// The file as mido, a reader the program does not share, finds it: each
// message's kind, channel (0-15), note and velocity, and time in ms.
QStringList midoMessages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral(VEMO_SYSTEM_PYTHON3),
            {QStringLiteral(VEMO_SMF_MIDO), QStringLiteral("read"), path});
    // A failed or missing reader records the failure and gives an empty list, so the comparison
    // with the expected messages fails too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "mido: " << p.readAllStandardError().toStdString();
        return {};
    }
    QStringList out;
    const QJsonArray messages =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object()[QStringLiteral("messages")].toArray();
    for (const QJsonValue& v : messages) {
        const QJsonObject m = v.toObject();
        // One line per message: a note_on on channel index 2, note 60, velocity 90 at 0.3 s gives
        // "note_on ch2 60 90 at 300"; a program_change has no note, so its program number takes
        // that place, and its absent velocity reads as 0.
        out << QStringLiteral("%1 ch%2 %3 %4 at %5")
                   .arg(m[QStringLiteral("type")].toString())
                   .arg(m[QStringLiteral("channel")].toInt())
                   .arg(m.contains(QStringLiteral("note")) ? m[QStringLiteral("note")].toInt()
                                                           : m[QStringLiteral("program")].toInt())
                   .arg(m[QStringLiteral("velocity")].toInt())
                   .arg(std::lround(m[QStringLiteral("time")].toDouble() * 1000));
    }
    return out;
}

TEST_F(CommandLine, HelpListsTheThreeOptionsWithTheirArguments) {
    const Outcome r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    // Each option must appear with its argument exactly as written, in the text printed on
    // standard output.
    for (const char* option :
         {"--export-midi <SLOT>", "--import-midi <FILE>", "--render <SLOT>", "--tempo <MS>", "--portable",
          "[FILE.mid|FILE.sf2]"}) {
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(option))) << option << "\n" << r.out.toStdString();
    }
}

TEST_F(CommandLine, AnExportedSlotIsAMidiFileThatPlaysAsTheSlotDid) {
    const MyRec::Melody m = shortMelody();
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 2), m));
    // The melody's last event falls at 6 tempo units: at the default tempo 100 that is 6 × 100 ms
    // = 0.6 s, and with --tempo 200 it is 1.2 s, the length the program reports.
    const struct {
        QStringList extra;
        int tempo;
        const char* seconds;
    } cases[] = {{{}, 100, "0.6"}, {{QStringLiteral("--tempo"), QStringLiteral("200")}, 200, "1.2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tempo);
        const QString target = inWork(QStringLiteral("song %1.mid").arg(c.tempo));
        // Only the file name is passed; the program writes the file in work() and reports its full
        // path.
        const Outcome r = run(QStringList{QStringLiteral("--export-midi"), QStringLiteral("1:3"),
                                          QFileInfo(target).fileName()} +
                              c.extra);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QStringLiteral("exported Track 1, Mel 3 to %1 (2 notes, %2 s)\n")
                             .arg(target, QString::fromLatin1(c.seconds)));
        EXPECT_EQ(r.err, QString());
        QString why;
        const auto back = MyRec::melodyFromSmf(readBytes(target), 1, 1, 1, &why);
        ASSERT_TRUE(back) << why.toStdString();
        // The tempo is fixed in the file's times: read back at tempo 100, the file schedules what
        // the slot scheduled at the tempo it was exported with.
        EXPECT_EQ(MyRec::playbackSchedule(back->melody, 100).messages,
                  MyRec::playbackSchedule(m, c.tempo).messages);
        // An independent reader hears the same: the piano on channel 3 (index 2), the snare on 10.
        const int t = c.tempo;
        EXPECT_EQ(midoMessages(target), (QStringList{QStringLiteral("program_change ch2 0 0 at 0"),
                                                     QStringLiteral("note_on ch2 60 90 at %1").arg(3 * t),
                                                     QStringLiteral("note_on ch9 38 70 at %1").arg(4 * t),
                                                     QStringLiteral("note_off ch2 60 90 at %1").arg(6 * t)}));
    }
    EXPECT_EQ(readBytes(slotFile(1, 2)), MyRec::melodyFileBytes(m));  // only read
}

TEST_F(CommandLine, AnImportedFileFillsTheSlotThatTheProgramLoadsNextTime) {
    const QString song = inWork(QStringLiteral("hand made.mid"));
    ASSERT_TRUE(writeBytes(song, handMadeSmf()));
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 1), shortMelody()));
    // "2:1" fills an empty slot; "1:2" names track 1's index 1, filled above with shortMelody, so
    // the message must add that it was replaced.
    const struct {
        const char* slot;
        int track, index;
        const char* tail;
    } cases[] = {{"2:1", 2, 0, ""}, {"1:2", 1, 1, ", replacing the melody it held"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // The file name holds a space and is passed as one argument relative to work(); the
        // message reports song's full path.
        const Outcome r = run(
            {QStringLiteral("--import-midi"), QStringLiteral("hand made.mid"), QString::fromLatin1(c.slot)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QStringLiteral("imported %1 into Track %2, Mel %3 (2 notes, 0.5 s)%4\n")
                             .arg(song)
                             .arg(c.track)
                             .arg(c.index + 1)
                             .arg(QString::fromLatin1(c.tail)));
        MyRec::MelodySlots t1, t2;
        MyRec::loadStoredMelodies(melodyFolder(), t1, t2);
        const MyRec::Melody& slot = (c.track == 1 ? t1 : t2)[c.index];
        ASSERT_TRUE(slot.hasRecording());
        // Imported notes land on the channel of the track they go into, index 2 for track 1 and 4
        // for track 2 (status 0x92 or 0x94), while the drum note keeps 0x99, channel 10.
        const int ch = c.track == 1 ? 2 : 4;
        EXPECT_TRUE(triples(slot).count({0x90 + ch, 64, 2}));
        EXPECT_TRUE(triples(slot).count({0x99, 36, 2}));
    }
    EXPECT_FALSE(QFileInfo::exists(config() + QStringLiteral("/Vemo.cfg"))) << "an import writes no settings";
}

TEST_F(CommandLine, WhatAnImportLeavesOutIsSaidOnStandardError) {
    // handMadeSmf(true) adds a note on channel 3, which the import leaves out and names in a
    // warning while still succeeding.
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("three.mid")), handMadeSmf(true)));
    const Outcome r =
        run({QStringLiteral("--import-midi"), QStringLiteral("three.mid"), QStringLiteral("1:5")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("imported "))) << r.out.toStdString();
    // One line on standard output; the warning goes to standard error alone.
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("vemo-piano: three.mid: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("channel 3"))) << r.err.toStdString();
    MyRec::MelodySlots t1, t2;
    MyRec::loadStoredMelodies(melodyFolder(), t1, t2);
    // 0x92 is track 1's own channel, index 2, the same as the file's channel 3: note 60 from that
    // channel must be missing and note 64 present.
    EXPECT_FALSE(triples(t1[4]).count({0x92, 60, 2})) << "channel 3's note was taken";
    EXPECT_TRUE(triples(t1[4]).count({0x92, 64, 2}));
}

TEST_F(CommandLine, ARenderIsAWaveFileWithTheMelodysSound) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    // Track 2's melody sets a program on channel index 4 and holds note 48 from 10 to 14 units, so
    // mixing it in lengthens the sound to at least 14 × 100 ms = 1.4 s at the default tempo.
    ASSERT_TRUE(MyRec::writeMelodyFile(
        slotFile(2, 0), melody({event(0xC4, 0, 0), event(0x94, 48, 10), event(0x84, 48, 14)})));
    // The names are a regular expression with the plus escaped, and the mix is named in track
    // order although "2:1" came first.
    const struct {
        const char* which;
        const char* names;
        double minSeconds;
    } cases[] = {{"1:1", "Track 1, Mel 1", 0.6}, {"2:1+1:1", "Track 1, Mel 1 \\+ Track 2, Mel 1", 1.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        const QString target = inWork(QStringLiteral("render.wav"));
        const Outcome r = run({QStringLiteral("--render"), QString::fromLatin1(c.which), target});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The target path is escaped, as it may hold characters with a meaning in a regular
        // expression; the first group captures the reported length with its one decimal.
        const QRegularExpression line(
            QStringLiteral("^rendered %1 to %2 \\((\\d+\\.\\d) s of sound in \\d+\\.\\d s\\)\n$")
                .arg(QString::fromLatin1(c.names), QRegularExpression::escape(target)));
        const auto match = line.match(r.out);
        ASSERT_TRUE(match.hasMatch()) << r.out.toStdString();
        const WaveFile w = readWave(target);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.channels, 2);
        EXPECT_EQ(w.rate, 44100);
        // Samples are interleaved left and right, so a frame is two of them: 88200 samples make 1
        // s at 44100 Hz.
        const double seconds = double(w.samples.size()) / 2 / 44100;
        EXPECT_GE(seconds, c.minSeconds);
        // The length is printed to one decimal, so it may be up to 0.05 s off; 0.051 leaves room
        // for that rounding.
        EXPECT_NEAR(match.captured(1).toDouble(), seconds, 0.051);
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 1000) << "silent";
    }
}

TEST_F(CommandLine, AnyErrorEndsWithOneLineAndWritesNothing) {
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    // The inputs the cases fail on: a slot file of junk for "2:5", a MIDI header cut short, and a
    // plain file named "a file", so that "a file/out" lies under no folder and cannot be written.
    ASSERT_TRUE(writeBytes(slotFile(2, 4), QByteArray("RRRR broken")));
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("song.mid")), handMadeSmf()));
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("broken.mid")), QByteArray("MThd\0\0\0\6\0\1", 10)));
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("a file")), "x"));
    const QString noFolder = inWork(QStringLiteral("a file/out"));
    // Code 1 is a request that could not be carried out, code 2 a command line the program does
    // not accept; each case's text must appear in the one error line.
    const struct {
        QStringList args;
        int code;
        const char* says;
        bool missingSoundFont = false;
    } cases[] = {
        {{"--export-midi", "3:1", "o.mid"}, 1, "no track 3"},
        {{"--export-midi", "1:6", "o.mid"}, 1, "no Mel 6"},
        {{"--render", "x", "o.wav"}, 1, "'x' names no slot"},
        {{"--import-midi", "song.mid", "1:9"}, 1, "no Mel 9"},
        {{"--render", "1:1+1:2", "o.wav"}, 1, "one melody at a time"},
        {{"--export-midi", "1:2", "o.mid"}, 1, "Track 1, Mel 2 holds no melody"},
        {{"--render", "1:1+2:3", "o.wav"}, 1, "Track 2, Mel 3 holds no melody"},
        {{"--export-midi", "2:5", "o.mid"}, 1, "Track 2, Mel 5 cannot be read"},
        {{"--import-midi", "missing.mid", "1:1"}, 1, "no such file"},
        {{"--import-midi", "broken.mid", "1:1"}, 1, "broken.mid"},
        {{"--export-midi", "1:1", noFolder + ".mid"}, 1, "cannot write"},
        {{"--render", "1:1", noFolder + ".wav"}, 1, "cannot write"},
        {{"--render", "1:1", "o.wav"}, 1, "gone.sf2", true},
        {{"--export-midi", "1:1"}, 2, "takes two arguments"},
        {{"--export-midi", "1:1", "o.mid", "--render", "1:1"}, 2, "one of --export-midi"},
        {{"--export-midi", "1:1", "o.mid", "--tempo", "0"}, 2, "--tempo takes 1 to 200"},
        {{"--render", "1:1", "o.wav", "--tempo", "201"}, 2, "--tempo takes 1 to 200"},
        {{"--render", "1:1", "o.wav", "--loud"}, 2, "loud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const QString cfg = config() + QStringLiteral("/Vemo.cfg");
        // Only the missing-SoundFont case gets a settings file, pointing at a SoundFont that does
        // not exist; every other case runs with none, so no case's settings carry into the next.
        if (c.missingSoundFont) {
            ASSERT_TRUE(writeBytes(
                cfg, "[MIDI OUT]\nSoundFont=" + inWork(QStringLiteral("gone.sf2")).toUtf8() + "\n"));
        } else {
            QFile::remove(cfg);
        }
        // Taken before each run and compared after it: a failing run must leave every listed file
        // as it was and create none, not even an empty output file.
        const auto before = snapshot();
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // Standard output stays empty; the error goes to standard error alone.
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("vemo-piano: "))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
        EXPECT_EQ(snapshot(), before) << "a file changed";
    }
}

// Without an exchange option the program opens its window; when it cannot,
// one line says why: a wrong option before any display is looked for, no
// display at all, a display where no X server answers.
TEST_F(CommandLine, AWindowThatCannotOpenSaysWhyInOneLine) {
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("notes.txt")), "a shopping list\n"));
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("song.mid")), handMadeSmf()));
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("other.mid")), handMadeSmf()));
    // A folder whose name ends in .mid, so the program must tell it from a file by more than its
    // name.
    ASSERT_TRUE(QDir(work()).mkpath(QStringLiteral("folder.mid")));
    // A display number from 900 to 989 taken from the process id, e.g. pid 12345 gives ":915"; the
    // check after it makes sure no X server socket exists for that number.
    const QString nobody = QStringLiteral(":%1").arg(900 + ::getpid() % 90);
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + nobody.mid(1)));
    const struct {
        QStringList args;
        QString display;
        int code;
        const char* says;
    } cases[] = {
        {{"--bogus"}, QString(), 2, "Unknown option 'bogus'"},
        {{"-style", "fusion", "--loud"}, nobody, 2, "Unknown option 'loud'"},
        {{"stray.mid"}, QString(), 2, "cannot open 'stray.mid': no such file"},
        {{"notes.txt"}, QString(), 2, "cannot open 'notes.txt': the program takes MIDI files (.mid, .midi, .kar) and SoundFonts"},
        {{"folder.mid"}, QString(), 2, "cannot open 'folder.mid': not a file"},
        {{"song.mid", "other.mid"}, QString(), 2, "unexpected argument 'other.mid': one file at a time"},
        {{"song.mid"}, QString(), 1, "no display to open the window on"},
        {{}, QString(), 1, "no display to open the window on"},
        {{}, nobody, 1, "no X server answers there"},
        {{"-style", "fusion"}, nobody, 1, "no X server answers there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.args.join(QLatin1Char(' ')) + QStringLiteral(" DISPLAY=") + c.display).toStdString());
        // Each case runs with no display variables except the one given.
        const Outcome r = run(c.args, QStringLiteral(VEMO_EXECUTABLE), c.display);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("vemo-piano: "))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
    }
}

// The window keeps its own copy of the slots: an import would neither show
// there nor be safe from a recording into the slot, so it is refused while
// the program runs with the same settings. Export and render only read.
TEST_F(CommandLine, AnImportWaitsForTheRunningProgramToEnd) {
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("song.mid")), handMadeSmf()));
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    QProcessEnvironment env = environment();
    // The offscreen platform lets the window start without any display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    window.setProcessEnvironment(env);
    window.start(QStringLiteral(VEMO_EXECUTABLE), {});
    ASSERT_TRUE(window.waitForStarted());
    // Start-up writes the settings file once the lock is held.
    const QString cfg = config() + QStringLiteral("/Vemo.cfg");
    // Polls for up to 300 × 50 ms = 15 s, then fails, showing what the program wrote to standard
    // error.
    for (int i = 0; i < 300 && !QFileInfo::exists(cfg); ++i) QTest::qWait(50);
    ASSERT_TRUE(QFileInfo::exists(cfg)) << window.readAllStandardError().toStdString();

    const QByteArray before = readBytes(slotFile(1, 0));
    Outcome r = run({QStringLiteral("--import-midi"), QStringLiteral("song.mid"), QStringLiteral("1:1")});
    // Refused with code 1 while the window runs, the message naming Import Melody, and the slot
    // file is left as it was.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is running"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Import Melody"))) << r.err.toStdString();
    EXPECT_EQ(readBytes(slotFile(1, 0)), before);

    // An export only reads, so it runs beside the window and leaves it running.
    r = run({QStringLiteral("--export-midi"), QStringLiteral("1:1"), QStringLiteral("out.mid")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(window.state() == QProcess::Running) << "the window was not disturbed";

    // Once the window has ended, the same import is accepted and changes the slot file.
    window.terminate();
    ASSERT_TRUE(window.waitForFinished(10000));
    r = run({QStringLiteral("--import-midi"), QStringLiteral("song.mid"), QStringLiteral("1:1")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NE(readBytes(slotFile(1, 0)), before);
}

// --portable reads and writes the melodies beside the executable, not in the
// user's folders.
TEST_F(CommandLine, APortableCopyUsesTheFolderBesideItsExecutable) {
    // A copy of the executable in its own folder, with a melody written beside it through the same
    // slot file naming the user's folder uses.
    const QString bin = home.filePath(QStringLiteral("portable"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString exe = bin + QStringLiteral("/vemo-piano");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEMO_EXECUTABLE), exe));
    ASSERT_TRUE(MyRec::writeMelodyFile(MyRec::melodyFilePath(bin, 1, 0), shortMelody()));
    ASSERT_TRUE(writeBytes(inWork(QStringLiteral("song.mid")), handMadeSmf()));

    Outcome r = run({QStringLiteral("--portable"), QStringLiteral("--export-midi"), QStringLiteral("1:1"),
                     QStringLiteral("p.mid")},
                    exe);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(readBytes(inWork(QStringLiteral("p.mid"))).startsWith("MThd"));
    // Without --portable the user's (empty) slot is meant.
    r = run({QStringLiteral("--export-midi"), QStringLiteral("1:1"), QStringLiteral("q.mid")}, exe);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("holds no melody"))) << r.err.toStdString();

    r = run({QStringLiteral("--portable"), QStringLiteral("--import-midi"), QStringLiteral("song.mid"),
             QStringLiteral("2:2")},
            exe);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // "2:2" is track 2's index 1: the import writes it beside the copy and leaves the user's
    // melody folder without it.
    EXPECT_TRUE(QFileInfo::exists(MyRec::melodyFilePath(bin, 2, 1)));
    EXPECT_FALSE(QFileInfo::exists(slotFile(2, 1)));
}

}  // namespace
