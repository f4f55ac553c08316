// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files, with real folders standing in for the
// user's home, a build tree, an installed program and a portable copy.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/paths.h"

namespace {

// Checks where AppPaths puts the settings file, the AutoRec melody files and the readme page, and
// what moveEarlierFiles moves there. The fixture points HOME and the XDG config and data variables
// into a temporary folder and uses prefix/bin inside it as the executable's folder. A mark file
// under prefix/ (a CMakeCache.txt, a doc page or a desktop entry) lets a test stand for a build
// tree or an installed program. Each test lays out its files first, then calls
// AppPaths::forExecutable and hands the result to moveEarlierFiles, whose returned lines are
// compared word for word.
void writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are made first, so a deep path such as prefix/share/doc/vemo-piano/Readme
    // First.htm can be written in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Opening write-only truncates any earlier content. A failed ASSERT here returns only from
    // this helper, so the test goes on and fails at its later checks.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that can't be opened reads as "<missing>", which no expected content matches, so a
    // missing file is never mistaken for an empty one such as a mark.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& folder) {
    // Lists only non-folder entries, in plain name order: uppercase sorts before lowercase, and
    // AutoRec20 sorts before AutoRec3.
    return QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
}

// A home of the test's own with the XDG folders inside it, and a folder for
// the executable.
class Places : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // qgetenv gives a null array for an unset variable, which restore() uses to tell an unset
        // variable from an empty one.
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(at("home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(at("home/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(at("home/data")));
        // Only home and the executable folder exist at first. The config and data folders are left
        // for forExecutable to create, and the first test checks that it does.
        QDir().mkpath(at("home"));
        QDir().mkpath(exe());
    }
    void TearDown() override {
        qputenv("HOME", savedHome);
        restore("XDG_CONFIG_HOME", savedConfig);
        restore("XDG_DATA_HOME", savedData);
    }
    static void restore(const char* name, const QByteArray& value) {
        // A null value means the variable was unset before the test, so it is removed rather than
        // set to an empty string.
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }

    // Paths are compared as exact strings, so each one is built with single slashes and no
    // trailing slash.
    QString at(const QString& relative) const { return root.path() + QLatin1Char('/') + relative; }
    // The executable lives in prefix/bin, so prefix/ is the parent where the marks of a build or
    // an install are placed.
    QString exe() const { return at(QStringLiteral("prefix/bin")); }
    QString config() const { return at(QStringLiteral("home/config/vemo-piano")); }
    QString data() const { return at(QStringLiteral("home/data/vemo-piano")); }

    // The files an earlier version kept beside the executable.
    void earlierFilesBesideTheProgram() {
        // The settings text is read back byte for byte after moves, so any change to it shows.
        writeFile(exe() + "/Vemo.cfg", "[SETINGAN UTAMA]\nInstrument=church organ\n");
        writeFile(exe() + "/AutoRec0", "melody 0");
        writeFile(exe() + "/AutoRec24", "melody 24");
    }

    // The whole temporary tree goes away with the fixture.
    QTemporaryDir root;
    QByteArray savedHome, savedConfig, savedData;
};

TEST_F(Places, SettingsAndMelodiesGoToTheUsersFolders) {
    // There is no option, no Vemo.cfg beside the program and no mark under prefix/, so the user's
    // folders are chosen.
    const AppPaths p = AppPaths::forExecutable(exe());
    EXPECT_EQ(p.settingsFolder, config());
    EXPECT_EQ(p.melodyFolder, data());
    EXPECT_EQ(p.settingsFile(), config() + "/Vemo.cfg");
    EXPECT_TRUE(QFileInfo(config()).isDir()) << "created, so that the settings can be saved";
    EXPECT_TRUE(QFileInfo(data()).isDir());
    // Choosing the folders writes nothing beside the program.
    EXPECT_TRUE(filesIn(exe()).isEmpty());
    EXPECT_TRUE(moveEarlierFiles(exe(), p).isEmpty()) << "nothing to move";
}

TEST_F(Places, WithoutXdgVariablesTheHomesDotFolders) {
    // With both variables unset, the folders fall back under HOME as .config and .local/share, the
    // XDG defaults.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    const AppPaths p = AppPaths::forExecutable(exe());
    EXPECT_EQ(p.settingsFolder, at("home/.config/vemo-piano"));
    EXPECT_EQ(p.melodyFolder, at("home/.local/share/vemo-piano"));
}

TEST_F(Places, APortableCopyKeepsEverythingBesideTheExecutable) {
    struct Case {
        const char* what;
        bool option;
        bool settingsThere;
    };
    // Either the option or a Vemo.cfg beside the executable is enough; the third case checks the
    // two together.
    const Case cases[] = {
        {"--portable", true, false},
        {"a Vemo.cfg beside the executable", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty executable folder. The config folder is not cleared, so
        // an AutoRec2 written by one case is still there in the next.
        QDir(exe()).removeRecursively();
        QDir().mkpath(exe());
        if (c.settingsThere) {
            earlierFilesBesideTheProgram();
            // A melody already in the config folder checks that a portable copy also pulls nothing
            // in from the user's folders.
            writeFile(config() + "/AutoRec2", "the home's melody");
        }
        const AppPaths p = AppPaths::forExecutable(exe(), c.option);
        EXPECT_EQ(p.settingsFolder, exe());
        EXPECT_EQ(p.melodyFolder, exe());
        // For a portable copy, moveEarlierFiles reports nothing even when earlier files lie beside
        // it.
        EXPECT_TRUE(moveEarlierFiles(exe(), p).isEmpty());
        if (c.settingsThere) {
            EXPECT_EQ(filesIn(exe()), (QStringList{"AutoRec0", "AutoRec24", "Vemo.cfg"})) << "nothing moved away";
            EXPECT_EQ(readFile(config() + "/AutoRec2"), "the home's melody") << "nothing moved in";
        }
    }
}

// A build tree or an installed program is no portable copy: what an earlier
// version wrote beside it moves to the user's folders, once.
TEST_F(Places, EarlierFilesBesideABuiltOrInstalledProgramMoveOnce) {
    struct Case {
        const char* what;
        const char* mark;  // the file that tells the folder apart, under prefix/
    };
    const Case cases[] = {
        {"a build tree", "bin/CMakeCache.txt"},
        {"installed, with its documentation", "share/doc/vemo-piano/Readme First.htm"},
        {"installed, with its desktop entry", "share/applications/vemo-piano.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Prefix and home are both wiped, so each case has only its own mark and starts with no
        // user folders.
        QDir(at("prefix")).removeRecursively();
        QDir(at("home")).removeRecursively();
        writeFile(at("prefix/") + QLatin1String(c.mark), "");
        earlierFilesBesideTheProgram();
        // AutoRec5 is expected to stay beside the program after the move.
        writeFile(exe() + "/AutoRec5", "not a melody slot");

        const AppPaths p = AppPaths::forExecutable(exe());
        // A Vemo.cfg lies beside the executable here, yet with a mark under prefix/ the user's
        // folders are still chosen, unlike the portable case without a mark.
        ASSERT_EQ(p.settingsFolder, config());
        const QStringList said = moveEarlierFiles(exe(), p);
        // Settings are reported first, then all moved melodies in one line, named in number order
        // and joined by ", ".
        EXPECT_EQ(said, (QStringList{QStringLiteral("moved Vemo.cfg from %1 to %2").arg(exe(), config()),
                                     QStringLiteral("moved AutoRec0, AutoRec24 from %1 to %2").arg(exe(), data())}));
        EXPECT_EQ(readFile(config() + "/Vemo.cfg"), "[SETINGAN UTAMA]\nInstrument=church organ\n");
        EXPECT_EQ(readFile(data() + "/AutoRec0"), "melody 0");
        EXPECT_EQ(readFile(data() + "/AutoRec24"), "melody 24");
        QStringList left = filesIn(exe());
        // The build-tree mark lies in bin/ itself, so it is dropped before comparing what stayed.
        left.removeAll(QStringLiteral("CMakeCache.txt"));
        EXPECT_EQ(left, QStringList{"AutoRec5"});

        // A second start no longer sees a Vemo.cfg beside the program.
        const AppPaths again = AppPaths::forExecutable(exe());
        EXPECT_EQ(again.settingsFolder, config()) << "the moved settings make no portable copy";
        EXPECT_TRUE(moveEarlierFiles(exe(), again).isEmpty()) << "the second start has nothing to say";
    }
}

TEST_F(Places, MelodiesKeptBesideTheSettingsMoveToTheDataFolder) {
    // There is no mark under prefix/ and nothing beside the executable here; the melodies come
    // from the config folder itself.
    writeFile(config() + "/Vemo.cfg", "settings");
    writeFile(config() + "/AutoRec3", "melody 3");
    writeFile(config() + "/AutoRec20", "melody 20");
    writeFile(config() + "/notes.txt", "the user's own");
    QFile::link(config() + "/notes.txt", config() + "/AutoRec1");  // a link is not a melody file

    const AppPaths p = AppPaths::forExecutable(exe());
    // Only the regular AutoRec files move, and Vemo.cfg, notes.txt and the link stay. The message
    // lists AutoRec3 before AutoRec20, in number order, while filesIn lists them by name.
    EXPECT_EQ(moveEarlierFiles(exe(), p),
              QStringList{QStringLiteral("moved AutoRec3, AutoRec20 from %1 to %2").arg(config(), data())});
    EXPECT_EQ(filesIn(data()), (QStringList{"AutoRec20", "AutoRec3"}));
    EXPECT_EQ(readFile(data() + "/AutoRec3"), "melody 3");
    EXPECT_EQ(filesIn(config()), (QStringList{"AutoRec1", "Vemo.cfg", "notes.txt"}));
}

TEST_F(Places, FilesAlreadyInTheNewPlacesAreNeverOverwritten) {
    // The desktop entry marks an installed program, so the earlier files beside it are due to
    // move.
    writeFile(at("prefix/share/applications/vemo-piano.desktop"), "");
    earlierFilesBesideTheProgram();
    writeFile(config() + "/Vemo.cfg", "the newer settings");
    writeFile(data() + "/AutoRec0", "the newer melody");

    const AppPaths p = AppPaths::forExecutable(exe());
    // The refused settings come first, then the moved melodies, then one line for each melody left
    // in place because the data folder already holds a file of that name.
    EXPECT_EQ(moveEarlierFiles(exe(), p),
              (QStringList{QStringLiteral("left Vemo.cfg in %1: %2 already has one").arg(exe(), config()),
                           QStringLiteral("moved AutoRec24 from %1 to %2").arg(exe(), data()),
                           QStringLiteral("left AutoRec0 in %1: %2 already has one").arg(exe(), data())}));
    EXPECT_EQ(readFile(config() + "/Vemo.cfg"), "the newer settings");
    EXPECT_EQ(readFile(data() + "/AutoRec0"), "the newer melody");
    // The refused file stays untouched beside the executable.
    EXPECT_EQ(readFile(exe() + "/Vemo.cfg"), "[SETINGAN UTAMA]\nInstrument=church organ\n");
}

TEST_F(Places, TheReadmePageIsFoundInstalledOrBesideTheProgram) {
    const QString installed = at("prefix/share/doc/vemo-piano/Readme First.htm");
    const QString beside = exe() + "/doc/Readme First.htm";
    EXPECT_TRUE(findReadmePage(exe()).endsWith("/share/doc/vemo-piano/Readme First.htm"))
        << "none there: where the install puts it";
    writeFile(beside, "build tree");
    // A page beside the program is used when it is the only one present.
    EXPECT_EQ(findReadmePage(exe()), beside);
    writeFile(installed, "installed");
    // When both pages exist, the installed page wins, and AppPaths carries the same choice in
    // readmePage.
    EXPECT_EQ(findReadmePage(exe()), installed);
    EXPECT_EQ(AppPaths::forExecutable(exe()).readmePage, installed);
}

}  // namespace
