// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFileInfo>
#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "filetools.h"
#include "midi/instruments.h"
#include "settings/securefile.h"
#include "settings/settings.h"
#include "support/fullfilesystem.h"
#include "support/testfolders.h"

namespace {

const QString kMain = QStringLiteral("SETINGAN UTAMA");

// Keys before the first header belong to no section, and "[other]" is found as "Other". Lines
// opening with ";" or "#" are skipped. Blanks around key and value are dropped, so "  INSTRUMENT
// =   Flute   " reads as "Flute". Of the two Instrument keys in the section, the first one is
// used.
TEST(SecureFile, ReadsSectionsAndKeysIgnoringCaseAndBlanks) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    writeBytes(path,
               "Instrument=before any section\n"
               "[other]\n"
               "Instrument=in another section\n"
               "[ setingan utama ]\r\n"
               "; Instrument=a comment\r\n"
               "# Instrument=another comment\r\n"
               "  INSTRUMENT  =   Flute   \r\n"
               "instrument=the second one\r\n"
               "Oktave\r\n"
               "[SETINGAN UTAMA]\n"
               "Tone Piano=9\n");
    const SecureFile file(path);
    EXPECT_EQ(file.readString(kMain, QStringLiteral("Instrument"), QStringLiteral("dflt")), QStringLiteral("Flute"));
    EXPECT_EQ(file.readString(QStringLiteral("Other"), QStringLiteral("instrument"), QString()),
              QStringLiteral("in another section"));
    // A line without "=" is no key; only the first of two equal sections counts.
    EXPECT_EQ(file.readInteger(kMain, QStringLiteral("Oktave"), -7), -7);
    EXPECT_FALSE(file.hasKey(kMain, QStringLiteral("Tone Piano")));
    EXPECT_EQ(file.readString(QStringLiteral("missing"), QStringLiteral("Instrument"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
}

// An integer is the leading run of digits after trimming, with one optional sign. Reading stops at
// the first non-digit: "12abc" gives 12, "3.9" gives 3, and "0x10" gives 0. With no digit the
// default 99 comes back, as for "- 4" and "--4". Values past int saturate to INT_MAX or INT_MIN
// instead of wrapping.
TEST(SecureFile, IntegerIsTheLeadingDecimalNumberWithItsSign) {
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"12", 12},          {"-2", -2},   {"+5", 5},       {"  7  ", 7},      {"12abc", 12},
        {"3.9", 3},          {"0x10", 0},  {"007", 7},      {"abc", 99},       {"", 99},
        {"-", 99},           {"- 4", 99},  {"--4", 99},     {"\x01\xff", 99},  {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    for (const Case& c : cases) {
        // The same file is rewritten for each case, and a new SecureFile reads it each time, so no
        // case sees another's content.
        writeBytes(path, QByteArray("[S]\nK=") + c.value + "\n");
        // The streamed value names the failing input in the test output.
        EXPECT_EQ(SecureFile(path).readInteger(QStringLiteral("S"), QStringLiteral("K"), 99), c.expected)
            << '"' << c.value << '"';
    }
}

// A changed value replaces only the value bytes. The key's own spelling, the blanks before the
// value, CR LF endings, comments, a blank line holding a tab, trailing blanks in other values and
// invalid UTF-8 in another section all stay. head ends exactly where the value starts, so head +
// "17" + tail is the whole expected file.
TEST(SecureFile, WriteReplacesTheValueInPlaceAndKeepsEveryOtherByte) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    const QByteArray head =
        "; my notes\r\n"
        "[Window]\r\n"
        "Left = 10\r\n"
        "\r\n"
        "[setingan utama]\r\n"
        "tone piano =  ";
    const QByteArray tail =
        "\r\n"
        "Extra=keep me  \r\n"
        "\t\r\n"
        "[Last]\r\n"
        "x=\xff\xfe\r\n";
    writeBytes(path, head + "3" + tail);
    SecureFile file(path);
    // writeInteger changes only the loaded copy, and nothing reaches the disk until save() returns
    // true.
    file.writeInteger(kMain, QStringLiteral("Tone Piano"), 17);
    ASSERT_TRUE(file.save());
    EXPECT_EQ(readBytes(path), head + "17" + tail);
}

// A new key goes after the last key line of its section, before the blank lines that part it from
// the next header. A final line without a break gets one first ("a=1" becomes "a=1\n"). A section
// that does not exist is appended after one blank line.
TEST(SecureFile, MissingKeyGoesAfterTheLastLineOfItsSection) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    writeBytes(path,
               "[SETINGAN UTAMA]\n"
               "Instrument=Flute\n"
               "\n"
               "\n"
               "[Other]\n"
               "a=1");  // no line break at the end
    SecureFile file(path);
    file.writeInteger(kMain, QStringLiteral("Oktave"), -2);
    // "OTHER" finds "[Other]", so the key joins that section and no second header is created.
    file.writeInteger(QStringLiteral("OTHER"), QStringLiteral("b"), 2);
    // Line breaks in a string value are written as spaces, so "three\nlines\r" becomes "three
    // lines " and stays on one line.
    file.writeString(QStringLiteral("New"), QStringLiteral("c"), QStringLiteral("three\nlines\r"));
    ASSERT_TRUE(file.save());
    EXPECT_EQ(readBytes(path), QByteArray("[SETINGAN UTAMA]\n"
                                          "Instrument=Flute\n"
                                          "Oktave=-2\n"
                                          "\n"
                                          "\n"
                                          "[Other]\n"
                                          "a=1\n"
                                          "b=2\n"
                                          "\n"
                                          "[New]\n"
                                          "c=three lines \n"));
}

TEST(SecureFile, WriteCreatesTheFileWithTheLineEndingsOfItsKind) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    SecureFile fresh(path);
    fresh.writeString(kMain, QStringLiteral("Instrument"), QStringLiteral("Flute "));
    ASSERT_TRUE(fresh.save());
    // A new file uses LF endings and keeps the value's trailing blank. The folder check below
    // shows that no temporary file is left beside it.
    EXPECT_EQ(readBytes(path), QByteArray("[SETINGAN UTAMA]\nInstrument=Flute \n"));
    EXPECT_EQ(filesIn(folders.programFolder()), QStringList{QStringLiteral("Vemo.cfg")});

    // A file written on Windows keeps its CR LF endings in the lines we add.
    writeBytes(path, "[SETINGAN UTAMA]\r\nReverb=1\r\n");
    SecureFile windows(path);
    windows.writeInteger(kMain, QStringLiteral("Oktave"), 2);
    ASSERT_TRUE(windows.save());
    // Each added line copies the CR LF ending of the lines already in the file.
    EXPECT_EQ(readBytes(path), QByteArray("[SETINGAN UTAMA]\r\nReverb=1\r\nOktave=2\r\n"));
}

TEST(SecureFile, AByteOrderMarkIsSkippedOnReadingAndKeptOnWriting) {
    // A settings file saved by an editor that marks UTF-8, with CR LF endings.
    const QByteArray bom = "\xEF\xBB\xBF";
    QByteArray drumKeys;
    for (int pad = 0; pad < 16; ++pad) {
        drumKeys += "Key " + QByteArray::number(pad) + "=" + QByteArray::number(pad + 20) + "\r\n";
    }
    // Builds the same file with only the Oktave value changing. This lets the save after changing
    // the octave be compared with file("-1") byte for byte.
    auto file = [&](const char* oktave) {
        return bom + "[SETINGAN UTAMA]\r\n"
                     "Instrument=Trumpet\r\n"
                     "Tone Piano=3\r\n"
                     "Volume Piano=100\r\n"
                     "Volume Drum=90\r\n"
                     "Lihat Keys Piano=0\r\n"
                     "Reverb=0\r\n"
                     "Oktave=" + oktave + "\r\n"
                     "\r\n"
                     "[SETINGAN DRUM KEYS]\r\n"
                     "Key Type=-1\r\n" + drumKeys +
               "\r\n"
               "[MIDI OUT]\r\n"
               "Port=\r\n"
               "SoundFont=\r\n"
               "Gain=\r\n"
               "Period Size=\r\n"
               "Periods=\r\n"
               "\r\n"
               "[MIDI IN]\r\n"
               "Port=\r\n"
               "\r\n"
               "[WAVE]\r\n"
               "Source=program\r\n";
    };
    TestFolders folders;
    const AppPaths paths = folders.paths();
    writeBytes(paths.settingsFile(), file("2"));

    AppState state;
    DrumPadTable pads{};
    buildDrumPads(pads);
    QString instrument;
    // The mark in front of the first header does not hide that section. All values, including the
    // drum keys, are read from it.
    loadSettings(paths, buildInstrumentCatalogue(), state, pads, instrument);
    EXPECT_EQ(instrument, QStringLiteral("Trumpet"));
    EXPECT_EQ(state.currentProgram, 56);
    EXPECT_EQ(state.toneShift, 3);
    EXPECT_EQ(state.pianoVelocity, 100);
    EXPECT_EQ(state.drumVelocity, 90);
    EXPECT_EQ(state.showKeyLetters, 0);
    EXPECT_EQ(state.reverbOn, 0);
    EXPECT_EQ(state.currentOctave, 2);
    // "Key Type=-1" turns inputKind on, and pad 15 reads "Key 15=35" (15 + 20 from the loop
    // above).
    EXPECT_TRUE(pads[0].inputKind);
    EXPECT_EQ(pads[15].soundIndex, 35);

    state.currentOctave = -1;
    ASSERT_TRUE(saveSettings(paths, state, pads, instrument));
    EXPECT_EQ(readBytes(paths.settingsFile()), file("-1")) << "one main section, the mark still first";

    // A file that holds nothing but the mark keeps it in front of what is added.
    const QString path = folders.file(QStringLiteral("other.cfg"));
    // A file made of the mark alone holds no keys. The header and key are then added after the
    // mark, with LF endings because there are no lines to copy.
    writeBytes(path, bom);
    SecureFile empty(path);
    EXPECT_FALSE(empty.hasKey(QStringLiteral("S"), QStringLiteral("K")));
    empty.writeInteger(QStringLiteral("S"), QStringLiteral("K"), 1);
    ASSERT_TRUE(empty.save());
    EXPECT_EQ(readBytes(path), bom + "[S]\nK=1\n");
    // A mark later in the file is text like any other.
    writeBytes(path, "[S]\n" + bom + "[T]\nK=2\n");
    // The mark directly before "[T]" makes that line something other than a header. Section T is
    // therefore not found, and the default 0 comes back.
    EXPECT_EQ(SecureFile(path).readInteger(QStringLiteral("T"), QStringLiteral("K"), 0), 0);
}

// Each content reads as if the key were missing, so the default 5 is returned. The write then adds
// the key, and the old bytes stay at the front of the file. Reading it again gives 11.
TEST(SecureFile, JunkEmptyAndHugeLinesReadAsMissingAndStayWhenWritten) {
    QByteArray junk;
    // A repeatable byte pattern that is not text.
    for (int i = 0; i < 4096; ++i) junk.append(static_cast<char>((i * 7919 + 13) % 256));
    const QByteArray longLine = QByteArray("[SETINGAN UTAMA]\nInstrument=") + QByteArray(2 * 1024 * 1024, 'x') + "\n";
    // The explicit length 27 keeps the embedded NUL and the newline after it. Without it the array
    // would end at the NUL.
    const QByteArray withNul = QByteArray("[SETINGAN UTAMA]\nOktave=1\0\n", 27);
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {{"empty", QByteArray()}, {"junk", junk}, {"long line", longLine}, {"nul", withNul}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolders folders;
        const QString path = folders.file(QStringLiteral("Vemo.cfg"));
        writeBytes(path, c.content);
        {
            // The block ends the SecureFile before the file is read back from disk.
            SecureFile file(path);
            EXPECT_EQ(file.readInteger(kMain, QStringLiteral("Tone Piano"), 5), 5);
            file.writeInteger(kMain, QStringLiteral("Tone Piano"), 11);
            ASSERT_TRUE(file.save());
        }
        const QByteArray after = readBytes(path);
        // Whatever was in the file stays as a prefix, and the added lines only follow it.
        EXPECT_TRUE(after.startsWith(c.content));
        EXPECT_EQ(SecureFile(path).readInteger(kMain, QStringLiteral("Tone Piano"), 5), 11);
    }
}

// A save that cannot happen leaves the file as it was, says so in one line,
// and leaves no temporary file behind.
void expectRefusedSave(const QString& path, const QString& folder) {
    const QByteArray before = readBytes(path);
    const QStringList filesBefore = filesIn(folder);
    // Collects what save prints to stderr, so the message can be checked to be one line naming the
    // file.
    StderrCapture err;
    SecureFile file(path);
    file.writeInteger(kMain, QStringLiteral("Tone Piano"), 20);
    EXPECT_FALSE(file.save());
    const std::string text = err.take();
    EXPECT_EQ(lineCount(text), 1) << text;
    EXPECT_NE(text.find("Vemo.cfg"), std::string::npos) << text;
    EXPECT_EQ(readBytes(path), before);
    // An unchanged list of files shows that no temporary or partial file was left in the folder.
    EXPECT_EQ(filesIn(folder), filesBefore);
}

TEST(SecureFile, ReadOnlyFileIsLeftAsItIs) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    writeBytes(path, "[SETINGAN UTAMA]\nTone Piano=3\n");
    // Read permission only, for owner, group and others, so the file cannot be opened for writing.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    expectRefusedSave(path, folders.programFolder());

    // Nothing to change: no write and no complaint.
    StderrCapture err;
    // Writing the value already stored leaves the content as loaded. save then reports success
    // without writing and without a message, even on a read-only file.
    SecureFile same(path);
    same.writeInteger(kMain, QStringLiteral("Tone Piano"), 3);
    EXPECT_TRUE(same.save());
    EXPECT_EQ(err.take(), "");
}

TEST(SecureFile, FolderThatIsGoneOrAFileInTheWayIsReported) {
    TestFolders folders;
    // The folder "gone" does not exist, so the save fails and nothing is created in the program
    // folder.
    expectRefusedSave(folders.file(QStringLiteral("gone/Vemo.cfg")), folders.programFolder());

    // A folder where the file should be is neither read nor replaced.
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    ASSERT_TRUE(QDir().mkdir(path));
    writeBytes(path + QStringLiteral("/inside"), "keep");
    // A directory at the file's path is not read as settings, so the default 4 comes back.
    EXPECT_EQ(SecureFile(path).readInteger(kMain, QStringLiteral("Tone Piano"), 4), 4);
    expectRefusedSave(path, folders.programFolder());
    EXPECT_EQ(readBytes(path + QStringLiteral("/inside")), QByteArray("keep"));
}

TEST(SecureFile, ReadOnlyFolderIsReported) {
    // Permission bits do not stop root, so the refusal below could not be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    writeBytes(path, "[SETINGAN UTAMA]\nTone Piano=3\n");
    // The file stays writable, but the folder loses write permission. The save is still expected
    // to fail and leave the file whole.
    QFile::setPermissions(folders.programFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    expectRefusedSave(path, folders.programFolder());
    // Gives the owner write permission on the folder again.
    QFile::setPermissions(folders.programFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A full disk: the new content cannot be written in full.
TEST(SecureFile, FullDiskKeepsTheOldFileWhole) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("Vemo.cfg"));
    // The Notes line makes the file 2037 bytes: 17 for the header, 2007 for Notes and 13 for Tone
    // Piano. That is well over the 1024-byte limit set below.
    const QByteArray notes = "Notes=" + QByteArray(2000, 'n') + "\n";
    writeBytes(path, "[SETINGAN UTAMA]\n" + notes + "Tone Piano=3\n");

    // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending the
    // test process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1024;  // room for the error line, not for the settings
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    expectRefusedSave(path, folders.programFolder());
    // With the old limit back, the same change must now succeed. This shows the failed attempt
    // left nothing that blocks it.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);

    // With room again the same save goes through.
    SecureFile file(path);
    file.writeInteger(kMain, QStringLiteral("Tone Piano"), 20);
    EXPECT_TRUE(file.save());
    EXPECT_EQ(readBytes(path), "[SETINGAN UTAMA]\n" + notes + "Tone Piano=20\n");
    EXPECT_EQ(filesIn(folders.programFolder()), QStringList{QStringLiteral("Vemo.cfg")});
}

// A small filesystem filled to the last byte: the settings file stays whole,
// nothing is left beside it, and one line says why.
TEST(SecureFile, AFullFilesystemKeepsTheOldFileWhole) {
    TestFolders folders;
    FullFilesystem disk(folders.tempFolder() + QStringLiteral("/full"));
    // Skips the test where a small filesystem cannot be mounted, giving the helper's reason.
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString path = disk.folder() + QStringLiteral("/Vemo.cfg");
    const QByteArray before = "[SETINGAN UTAMA]\nTone Piano=3\n";
    writeBytes(path, before);
    // Fills the filesystem after the file is written, so the old content exists but a new copy has
    // no room.
    ASSERT_TRUE(disk.fill());
    SecureFile file(path);
    file.writeInteger(kMain, QStringLiteral("Tone Piano"), 20);
    StderrCapture capture;
    EXPECT_FALSE(file.save());
    const std::string err = capture.take();
    EXPECT_EQ(lineCount(err), 1) << err;
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("Vemo.cfg")});
}

// Saving over and over, or reading a value and writing it back, never
// changes the file; what is written reads back as written.
TEST(SecureFile, ValuesRoundTripByteForByte) {
    struct Case {
        const char* what;
        QByteArray before;      // the file as found
        QString value;          // written to [S] k in each of three runs
        QByteArray after;       // the file after the first run (and every later one)
        QString readBack;       // what k reads as then
    };
    // U+FEFF as a value character, to check it is not taken for a byte order mark inside a value.
    const QString bom = QString(QChar(0xFEFF));
    // Leading and trailing blanks are written as given but trimmed on reading. Writing "y" over "k
    // =  y " keeps the line untouched because the trimmed values match. A final line ending in a
    // lone CR gets "\n" added before the new CR LF line. U+FEFF at the start of a value is kept
    // and read back.
    const Case cases[] = {
        {"leading blanks, new key", "[S]\n", QStringLiteral("  y"), "[S]\nk=  y\n", QStringLiteral("y")},
        {"leading blanks over another value", "[S]\nk=x\n", QStringLiteral("  y"), "[S]\nk=  y\n",
         QStringLiteral("y")},
        {"trailing blanks", "[S]\nk=x\n", QStringLiteral("y  "), "[S]\nk=y  \n", QStringLiteral("y")},
        {"the same value with other blanks", "[S]\nk =  y \n", QStringLiteral("y"), "[S]\nk =  y \n",
         QStringLiteral("y")},
        {"last line ends in a lone CR", "[S]\r\na=1\r", QStringLiteral("2"), "[S]\r\na=1\r\nk=2\r\n",
         QStringLiteral("2")},
        {"a value starting with U+FEFF", "[S]\n", bom + QStringLiteral("abc"), "[S]\nk=\xEF\xBB\xBF" "abc\n",
         bom + QStringLiteral("abc")},
        {"U+FEFF alone", "[S]\nk=x\n", bom, "[S]\nk=\xEF\xBB\xBF\n", bom},
        {"U+FEFF on a file that starts with the mark", "\xEF\xBB\xBF[S]\n", bom + QStringLiteral("x"),
         "\xEF\xBB\xBF[S]\nk=\xEF\xBB\xBFx\n", bom + QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolders folders;
        const QString path = folders.file(QStringLiteral("Vemo.cfg"));
        writeBytes(path, c.before);
        // Three runs show that saving the same value again changes nothing. The first run's result
        // is the file every later run must find.
        for (int run = 1; run <= 3; ++run) {
            SecureFile file(path);
            file.writeString(QStringLiteral("S"), QStringLiteral("k"), c.value);
            ASSERT_TRUE(file.save());
            EXPECT_EQ(readBytes(path), c.after) << "run " << run;
            const SecureFile again(path);
            EXPECT_EQ(again.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("missing")), c.readBack)
                << "run " << run;
            // Key a reads "1" both where the file has a=1 and, through the default, where it has
            // no such key.
            EXPECT_EQ(again.readString(QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1")),
                      QStringLiteral("1"));
        }
    }

    // Whatever a value reads as, writing it back keeps every byte.
    const QByteArray files[] = {
        "[S]\nk=  padded  \n",
        "[S]\nk=a\rb\n",
        "[S]\nk=\xff\xfe broken UTF-8\n",
        "[S]\nk=cut at the end \xC6\n",
        "[S]\nk= \xEF\xBB\xBF x\r",
        "\xEF\xBB\xBF[S]\r\nk=\xEF\xBB\xBF\r\n",
        "[S]\nk=\"quoted\"\t\n",
    };
    // For each file, the value read is written straight back. The bytes must not change, even with
    // broken UTF-8, a CR inside the value, quotes, tabs or marks.
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        TestFolders folders;
        const QString path = folders.file(QStringLiteral("Vemo.cfg"));
        writeBytes(path, bytes);
        SecureFile file(path);
        file.writeString(QStringLiteral("S"), QStringLiteral("k"), file.readString(QStringLiteral("S"), QStringLiteral("k"), QString()));
        ASSERT_TRUE(file.save());
        EXPECT_EQ(readBytes(path), bytes);
    }
}

}  // namespace
