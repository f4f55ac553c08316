// SPDX-License-Identifier: GPL-3.0-or-later
// The program installed to a prefix of the test's own with `cmake --install`,
// checked as a desktop finds it and as a user starts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "base/paths.h"

namespace {

// Collects what run() reports. The defaults of code -1 and crashed true stand when the program
// never starts, so a caller that checks for a clean exit fails in that case too.
struct Outcome {
    int code = -1;
    bool crashed = true;
    QString out;
    QString err;
};

// Starts the program, waits up to timeoutMs for it to end, and kills it if it runs over. A killed
// process reports a non-normal exit, so crashed comes back true. Output is read only after the
// process has finished, so whatever was buffered up to that point is returned.
Outcome run(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 60000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Outcome r;
    // When start fails, only err is filled in. The default exit code of -1 then makes any
    // EXPECT_EQ against 0 fail, and the message names the program.
    if (!p.waitForStarted(10000)) {
        r.err = QStringLiteral("could not start ") + program;
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
    }
    // These are read even after a kill, so a timed-out run still shows the output it produced
    // before it hung.
    r.code = p.exitCode();
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A file that cannot be opened reads as the bytes "<missing>", not as empty. Callers can tell an
// absent file from an empty one by comparing against that text, as the earlier-version test does
// with its melody.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The keys of a desktop entry's [Desktop Entry] group.
QMap<QString, QString> desktopEntry(const QString& path) {
    // Each group header in square brackets switches inGroup on or off, so keys of other groups
    // such as [Desktop Action …] are skipped. If a key repeats, QMap::insert keeps the last value.
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray& raw : readFile(path).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#'))) {
            // Only the first '=' splits the line, and the value keeps any later '='. Localized
            // keys such as "Name[de]" are stored under their full name, so they never replace
            // "Name".
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
        }
    }
    return keys;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are created first, so a path deep inside the prefix or the home folder can be
    // written in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE in a void helper only leaves this function. The test goes on, marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A missing tool is a non-fatal failure that names the package to install. The empty path still
// comes back, and run() then reports "could not start" for it.
QString tool(const char* name, const char* package) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: apt-get install " << package;
    return path;
}

// A desktop without any display: what a user meets on a text console or over ssh.
QProcessEnvironment noDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With all three variables gone, Qt has no display to connect to, which is the situation the
    // no-display tests exercise.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    return env;
}

// The fixture that every install test shares. It holds one prefix and remembers whether installing
// into it succeeded.
class Installed : public ::testing::Test {
protected:
    // One installation for every case of this process.
    static void SetUpTestSuite() {
        // The QTemporaryDir lives until TearDownTestSuite, so the prefix stays on disk for every
        // case in the suite and is removed afterwards.
        prefixDir = std::make_unique<QTemporaryDir>();
        const Outcome r = run(QStringLiteral(VEMO_CMAKE),
                          {QStringLiteral("--install"), QStringLiteral(VEMO_BUILD_DIR), QStringLiteral("--prefix"),
                           prefixDir->path()},
                          QProcessEnvironment::systemEnvironment(), 120000);
        installLog = r.out + r.err;
        // A failed install is not asserted here. It is recorded, and each case then fails in SetUp
        // with the full cmake log.
        installed = !r.crashed && r.code == 0;
    }
    static void TearDownTestSuite() { prefixDir.reset(); }

    void SetUp() override { ASSERT_TRUE(installed) << installLog.toStdString(); }

    // Paths are joined as text. If relative carries a trailing slash, as "bin/" does, the result
    // ends in one.
    static QString at(const QString& relative) { return prefixDir->path() + QLatin1Char('/') + relative; }
    static QString program() { return at(QStringLiteral("bin/vemo-piano")); }

    static std::unique_ptr<QTemporaryDir> prefixDir;
    static QString installLog;
    static bool installed;
};

// These are the definitions of the static members. installed starts false, so a suite setup that
// never ran fails every case.
std::unique_ptr<QTemporaryDir> Installed::prefixDir;
QString Installed::installLog;
bool Installed::installed = false;

TEST_F(Installed, AnswersHelpAndVersionWithoutADisplay) {
    struct Case {
        QStringList args;
        QString out;  // what stdout holds
    };
    // Each case needs only a piece of stdout, such as "--portable" showing up in the --help text.
    // The exact version line is checked separately after the loop.
    const Case cases[] = {
        {{QStringLiteral("--version")}, QStringLiteral("Vemo Piano And Drum " VEMO_VERSION "\n")},
        {{QStringLiteral("-v")}, QStringLiteral("Vemo Piano And Drum " VEMO_VERSION "\n")},
        {{QStringLiteral("--help")}, QStringLiteral("--portable")},
        {{QStringLiteral("-h")}, QStringLiteral("--version")},
        {{QStringLiteral("--portable"), QStringLiteral("--help")}, QStringLiteral("Usage:")},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the arguments that were used, for example
        // "--portable --help".
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome r = run(program(), c.args, noDisplay());
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.out.contains(c.out)) << r.out.toStdString();
        // Help and version output must leave stderr empty.
        EXPECT_EQ(r.err, QString());
    }
    EXPECT_EQ(run(program(), {QStringLiteral("--version")}, noDisplay()).out,
              QStringLiteral("Vemo Piano And Drum " VEMO_VERSION "\n"));
}

TEST_F(Installed, WithoutADisplayItSaysSoInOneLineAndEnds) {
    // The program is run with no arguments and with --portable alone, and both must fail the same
    // way without a display.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--portable")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const Outcome r = run(program(), args, noDisplay());
        EXPECT_FALSE(r.crashed) << "no abort";
        EXPECT_EQ(r.code, 1);
        // Exactly one newline in stderr means a single line of error text.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("vemo-piano: "))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("display"))) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
    // Even the --portable run must not leave settings in bin/, because it ends before it writes
    // any.
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("bin/Vemo.cfg"))));
}

TEST_F(Installed, TheBinFolderHoldsTheProgramAlone) {
    // AllEntries also counts folders and hidden files, so anything installed next to the program
    // fails this check.
    EXPECT_EQ(QDir(at(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("vemo-piano")});
    EXPECT_TRUE(QFileInfo(program()).isExecutable());
}

TEST_F(Installed, TheDesktopEntryValidatesAndStartsTheInstalledProgram) {
    const QString entry = at(QStringLiteral("share/applications/vemo-piano.desktop"));
    ASSERT_TRUE(QFileInfo::exists(entry));
    // desktop-file-validate has to pass without a single line of output. Exit code 0 alone would
    // still let warnings through.
    const Outcome r = run(tool("desktop-file-validate", "desktop-file-utils"), {entry}, noDisplay());
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out + r.err, QString()) << "no warnings either";

    const auto desktop = desktopEntry(entry);
    EXPECT_EQ(desktop.value(QStringLiteral("Name")), QStringLiteral("Vemo Piano And Drum"));
    EXPECT_EQ(desktop.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // Exec is split at spaces, so a value like "vemo-piano %f" gives {"vemo-piano", "%f"}.
    const QStringList exec = desktop.value(QStringLiteral("Exec")).split(QLatin1Char(' '));
    // The first word is looked up inside this prefix's bin/, so it passes only when Exec holds the
    // bare executable name.
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("bin/")) + exec.constFirst()))
        << "Exec names the installed executable";
    // "Open With" in a file manager gives the program the one MIDI file chosen.
    EXPECT_EQ(exec.mid(1), QStringList{QStringLiteral("%f")});
    // SkipEmptyParts drops the empty piece left by the trailing ';' that desktop entries end lists
    // with.
    const QStringList types = desktop.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const char* t : {"audio/midi", "audio/x-midi"}) EXPECT_TRUE(types.contains(QLatin1String(t))) << t;
    // This split keeps the trailing empty piece, which does no harm to the contains() checks.
    const QStringList categories = desktop.value(QStringLiteral("Categories")).split(QLatin1Char(';'));
    for (const char* c : {"AudioVideo", "Audio", "Music"}) EXPECT_TRUE(categories.contains(QLatin1String(c))) << c;
}

// The icon the desktop entry names is in hicolor, drawn at every usual size.
TEST_F(Installed, TheIconIsFoundInHicolorAtEverySize) {
    const QString icon = desktopEntry(at(QStringLiteral("share/applications/vemo-piano.desktop")))
                             .value(QStringLiteral("Icon"));
    ASSERT_FALSE(icon.isEmpty());
    const QString hicolor = at(QStringLiteral("share/icons/hicolor"));
    // Every size must be present. ASSERT_FALSE on a missing file ends the whole test at the first
    // size that is absent.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        // The two %2 markers both get the size, so for 48 and the icon "vemo-piano" the path is
        // "…/hicolor/48x48/apps/vemo-piano.png".
        const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(hicolor).arg(size).arg(icon);
        const QImage image(file);
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_TRUE(image.hasAlphaChannel());
        // Drawn, not blank: the corners are clear and the middle is not.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        // The centre pixel sits at size/2, for example (8, 8) in the 16-pixel icon, and it must be
        // fully opaque.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
    const QByteArray svg = readFile(QStringLiteral("%1/scalable/apps/%2.svg").arg(hicolor, icon));
    EXPECT_TRUE(svg.contains("<svg")) << "the scalable icon";
}

TEST_F(Installed, TheMetainfoValidatesAndDescribesTheDesktopEntry) {
    const QString metainfo = at(QStringLiteral("share/metainfo/org.example.vemo_piano.metainfo.xml"));
    const QString appstreamcli = tool("appstreamcli", "appstream");
    // --no-net keeps appstreamcli from fetching anything, such as screenshot URLs, so the result
    // depends only on local files.
    const Outcome file = run(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, noDisplay());
    EXPECT_EQ(file.code, 0) << file.out.toStdString() << file.err.toStdString();
    // The whole tree: the metainfo with its desktop entry and icon as a software centre reads them.
    const Outcome tree =
        run(appstreamcli, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), prefixDir->path()}, noDisplay());
    EXPECT_EQ(tree.code, 0) << tree.out.toStdString() << tree.err.toStdString();

    const QString text = QString::fromUtf8(readFile(metainfo));
    EXPECT_TRUE(text.contains(QStringLiteral("<launchable type=\"desktop-id\">vemo-piano.desktop</launchable>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<release version=\"" VEMO_VERSION "\""))) << "the program's version";
    // The screenshot is the README's.
    const auto shot = QRegularExpression(QStringLiteral("<image[^>]*>([^<]+)</image>")).match(text);
    ASSERT_TRUE(shot.hasMatch());
    // Keeps the last two path segments, so ".../docs/main-window.png" becomes
    // "docs/main-window.png". The same relative path must then exist in the source tree.
    const QString name = shot.captured(1).section(QLatin1Char('/'), -2);
    EXPECT_EQ(name, QStringLiteral("docs/main-window.png"));
    EXPECT_TRUE(QFileInfo::exists(qEnvironmentVariable("VEMO_SOURCE_DIR") + QLatin1Char('/') + name));
}

TEST_F(Installed, TheManualAndTheDocumentationAreWhereUsersLook) {
    const QByteArray man = readFile(at(QStringLiteral("share/man/man1/vemo-piano.1")));
    // The manual must open with the .TH title line for section 1.
    EXPECT_TRUE(man.startsWith(".TH VEMO-PIANO 1 ")) << man.left(80).toStdString();
    // It names the ReadMe page where this install put it.
    EXPECT_TRUE(man.contains(QFile::encodeName(at(QStringLiteral("share/doc/vemo-piano/Readme First.htm")))));
    EXPECT_TRUE(man.contains("Vemo Piano And Drum " VEMO_VERSION));
    // In the roff source, the hyphens of --portable are escaped as \-.
    EXPECT_TRUE(man.contains("\\-\\-portable"));

    const QString doc = at(QStringLiteral("share/doc/vemo-piano"));
    // The installed ReadMe must match the source copy byte for byte.
    EXPECT_EQ(readFile(doc + QStringLiteral("/Readme First.htm")),
              readFile(qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/resources/ReadMe First/Readme First.htm")));
    const QByteArray license = readFile(doc + QStringLiteral("/LICENSE"));
    EXPECT_TRUE(license.contains("GNU GENERAL PUBLIC LICENSE")) << license.left(80).toStdString();
    EXPECT_TRUE(license.contains("Version 3, 29 June 2007"));

    // What the About window of the installed program opens.
    EXPECT_EQ(findReadmePage(at(QStringLiteral("bin"))), doc + QStringLiteral("/Readme First.htm"));
}

// The installed program, started by a user with a home of the test's own.
class InstalledProgram : public Installed {
protected:
    // The base SetUp runs first, so a failed install stops the test before the home folder is
    // checked.
    void SetUp() override {
        Installed::SetUp();
        ASSERT_TRUE(home.isValid());
    }
    // If a test ended before the program was terminated, the program is killed here so it does not
    // outlive its temporary home.
    void TearDown() override {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

    // These match the XDG_CONFIG_HOME and XDG_DATA_HOME that startAndEnd sets, each with the
    // program's own subfolder added.
    QString config() const { return home.path() + QStringLiteral("/config/vemo-piano"); }
    QString data() const { return home.path() + QStringLiteral("/data/vemo-piano"); }

    // Starts the program on Qt's offscreen platform and waits until it has
    // written its settings at start-up; then ends it and returns what it said.
    QString startAndEnd() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // HOME is pointed at the test's folder too, so nothing of the real user's home is read or
        // changed.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        p.setProcessEnvironment(env);
        p.start(program(), {});
        EXPECT_TRUE(p.waitForStarted(10000));
        QElapsedTimer clock;
        clock.start();
        // (the program writes every key; the files of these tests lack "Key 15")
        while (!readFile(config() + QStringLiteral("/Vemo.cfg")).contains("Key 15=") &&
               clock.elapsed() < 30000 && p.state() == QProcess::Running) {
            QTest::qWait(100);
        }
        // If the program exited during the wait, its stderr is shown with the failure.
        EXPECT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
        // terminate() asks the program to end instead of killing it. Its stderr is read only after
        // it has finished, so all its messages are in the returned text.
        p.terminate();
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardError());
    }

    QTemporaryDir home;
    QProcess p;
};

TEST_F(InstalledProgram, KeepsItsFilesInTheUsersFoldersNotBesideItself) {
    const QString said = startAndEnd();
    // The default instrument shows up because no earlier settings existed, so the settings were
    // written fresh.
    EXPECT_TRUE(readFile(config() + QStringLiteral("/Vemo.cfg")).contains("Instrument=Acoustic Grand Piano"));
    EXPECT_TRUE(QFileInfo(data()).isDir()) << "ready for the melodies";
    // QDir::Files ignores folders and lists only files, so nothing the program wrote may sit
    // beside the executable.
    EXPECT_EQ(QDir(at(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{QStringLiteral("vemo-piano")});
    EXPECT_FALSE(said.contains(QStringLiteral("moved"))) << said.toStdString();
}

// Root ran an earlier version from bin/, which kept its files there, and an
// ordinary user's melodies lay beside the settings.
TEST_F(InstalledProgram, FindsTheFilesOfAnEarlierVersionAndMovesThemOnce) {
    const QByteArray melody = readFile(qEnvironmentVariable("VEMO_SOURCE_DIR") +
                                       QStringLiteral("/fuzz/recorder/corpus/valid-piano-and-drums"));
    // Stops the test if the melody from the source tree could not be read, using readFile's
    // "<missing>" marker.
    ASSERT_NE(melody, "<missing>");
    // Three old files are laid out: settings and a melody in bin/, and a melody in the old
    // settings folder. Each must move to its new place.
    writeFile(at(QStringLiteral("bin/Vemo.cfg")), "[SETINGAN UTAMA]\nInstrument=church organ\nVolume Piano=100\n");
    writeFile(at(QStringLiteral("bin/AutoRec3")), melody);
    writeFile(config() + QStringLiteral("/AutoRec21"), melody);

    const QString said = startAndEnd();
    // cleanPath tidies the prefix path into the form that appears in the "moved" messages.
    const QString bin = QDir::cleanPath(at(QStringLiteral("bin")));
    EXPECT_TRUE(said.contains(QStringLiteral("vemo-piano: moved Vemo.cfg from %1 to %2\n").arg(bin, config())))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("vemo-piano: moved AutoRec3 from %1 to %2\n").arg(bin, data())));
    EXPECT_TRUE(said.contains(QStringLiteral("vemo-piano: moved AutoRec21 from %1 to %2\n").arg(config(), data())));
    // "not loaded" in stderr would mean a moved melody was rejected.
    EXPECT_FALSE(said.contains(QStringLiteral("not loaded"))) << "the moved melodies are read";
    const QByteArray settings = readFile(config() + QStringLiteral("/Vemo.cfg"));
    EXPECT_TRUE(settings.contains("Instrument=church organ")) << "the moved settings are the ones used";
    EXPECT_TRUE(settings.contains("Volume Piano=100"));
    EXPECT_EQ(readFile(data() + QStringLiteral("/AutoRec3")), melody);
    EXPECT_EQ(readFile(data() + QStringLiteral("/AutoRec21")), melody);
    EXPECT_EQ(QDir(at(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{QStringLiteral("vemo-piano")});

    // On the second start the old places are empty, so there is nothing left to move and no
    // message may appear.
    EXPECT_FALSE(startAndEnd().contains(QStringLiteral("moved"))) << "once";
}

TEST_F(InstalledProgram, WithPortableItKeepsItsFilesBesideItself) {
    // HOME is left as it is here. Only the XDG folders point into the test's home, so they can be
    // checked for files that should not be there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A copy of the installed program in a folder of its own, as on a removable drive.
    const QString stick = home.path() + QStringLiteral("/stick");
    QDir().mkpath(stick);
    ASSERT_TRUE(QFile::copy(program(), stick + QStringLiteral("/vemo-piano")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    p.setProcessEnvironment(env);
    p.start(stick + QStringLiteral("/vemo-piano"), {QStringLiteral("--portable")});
    ASSERT_TRUE(p.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    // The wait ends when Vemo.cfg appears beside the copy, after 30 seconds, or when the program
    // exits. TearDown kills it afterwards.
    while (!QFileInfo::exists(stick + QStringLiteral("/Vemo.cfg")) && clock.elapsed() < 30000 &&
           p.state() == QProcess::Running) {
        QTest::qWait(100);
    }
    EXPECT_TRUE(QFileInfo::exists(stick + QStringLiteral("/Vemo.cfg")));
    // The XDG config folder must stay empty, because --portable keeps settings only beside the
    // executable.
    EXPECT_FALSE(QFileInfo::exists(config() + QStringLiteral("/Vemo.cfg")));
}

}  // namespace

namespace {

// The Debian package CPack makes of this build: its name, its fields, its
// files under /usr, and lintian's verdict.
TEST(DebianPackage, HoldsTheProgramUnderUsrWithItsDependsAndLintianFindsNoError) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // cpack is taken from the folder that holds the cmake binary used for the build.
    const QString cpack = QFileInfo(QStringLiteral(VEMO_CMAKE)).absolutePath() + QStringLiteral("/cpack");
    const Outcome made = run(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(),
                                     QStringLiteral("--config"), QStringLiteral(VEMO_BUILD_DIR "/CPackConfig.cmake")},
                             env, 170000);
    ASSERT_EQ(made.code, 0) << made.out.toStdString() << made.err.toStdString();
    const Outcome arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}, env);
    // The file name is built from the version and the local dpkg architecture, for example
    // "vemo-piano_<version>_amd64.deb".
    const QString deb = out.path() + QStringLiteral("/vemo-piano_" VEMO_VERSION "_") + arch.out.trimmed() + QStringLiteral(".deb");
    ASSERT_TRUE(QFileInfo(deb).isFile()) << QDir(out.path()).entryList().join(QLatin1Char(' ')).toStdString();

    // Reads one control field from the .deb, with surrounding whitespace trimmed.
    auto field = [&](const char* name) {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromLatin1(name)}, env).out.trimmed();
    };
    EXPECT_EQ(field("Package"), QStringLiteral("vemo-piano"));
    EXPECT_EQ(field("Version"), QStringLiteral(VEMO_VERSION));
    EXPECT_EQ(field("Section"), QStringLiteral("sound"));
    const QString depends = field("Depends");
    // Each dependency is matched as text within Depends, so versioned forms such as "libsndfile1
    // (>= …)" still match.
    for (const char* needed : {"fluid-soundfont-gm", "libfluidsynth3", "libqt6widgets6", "libpulse0", "librtmidi6",
                               "libsdl2-2.0-0", "libsndfile1"})
        EXPECT_TRUE(depends.contains(QLatin1String(needed))) << needed << " missing from " << depends.toStdString();
    EXPECT_TRUE(field("Recommends").contains(QLatin1String("pulseaudio")));

    // The .deb path is passed as $0 of the shell. awk blanks the first five columns of the
    // dpkg-deb -c listing and strips the spaces they leave. A line like "-rwxr-xr-x root/root 1234
    // … ./usr/bin/vemo-piano" becomes "./usr/bin/vemo-piano", and a single space inside "Readme
    // First.htm" survives.
    const Outcome files = run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("dpkg-deb -c \"$0\" | awk '{$1=$2=$3=$4=$5=\"\"; sub(/^ +/, \"\"); print}'"), deb}, env);
    ASSERT_EQ(files.code, 0) << files.err.toStdString();
    for (const char* path : {"./usr/bin/vemo-piano", "./usr/share/applications/vemo-piano.desktop",
                             "./usr/share/metainfo/org.example.vemo_piano.metainfo.xml",
                             "./usr/share/icons/hicolor/scalable/apps/vemo-piano.svg",
                             "./usr/share/icons/hicolor/48x48/apps/vemo-piano.png",
                             "./usr/share/man/man1/vemo-piano.1.gz", "./usr/share/doc/vemo-piano/Readme First.htm",
                             "./usr/share/doc/vemo-piano/copyright", "./usr/share/doc/vemo-piano/changelog.gz"})
        EXPECT_TRUE(files.out.split(QLatin1Char('\n')).contains(QString::fromLatin1(path))) << path << " not in the package";
    // No file may be installed under /usr/local. A package lays its files under /usr.
    EXPECT_FALSE(files.out.contains(QLatin1String("/usr/local"))) << files.out.toStdString();

    // The manual in the package names the ReadMe page where the package puts it.
    const QString unpacked = out.path() + QStringLiteral("/root");
    // The package is unpacked into out/root, so the compressed manual can be read as it would be
    // installed.
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked}, env).code, 0);
    const Outcome man = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), unpacked + QStringLiteral("/usr/share/man/man1/vemo-piano.1.gz")}, env);
    EXPECT_TRUE(man.out.contains(QLatin1String("/usr/share/doc/vemo-piano/Readme First.htm")));

    const QString lintian = tool("lintian", "lintian");
    // If lintian is missing, tool() has already recorded the failure, and the rest is skipped
    // without running an empty path.
    if (lintian.isEmpty()) return;
    // --fail-on error makes lintian exit non-zero for errors only, and warnings do not count. The
    // check for "E: " lines repeats the same rule on the output itself.
    const Outcome checked = run(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error"), deb}, env, 170000);
    EXPECT_EQ(checked.code, 0) << checked.out.toStdString() << checked.err.toStdString();
    EXPECT_FALSE(checked.out.contains(QLatin1String("E: "))) << checked.out.toStdString();
}

}  // namespace
