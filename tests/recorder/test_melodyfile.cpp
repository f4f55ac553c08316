// SPDX-License-Identifier: GPL-3.0-or-later
// Melody files on disk: names, exact bytes, and what the reader refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <sys/stat.h>

#include "recorder/melodyfile.h"
#include "support/testfolders.h"

using MyRec::Melody;
using MyRec::MelodyEvent;

namespace {

// Builds a melody with `events` events and then the 0 end mark. The first event is the program
// change; each later event i is a note-on on channel 2, with key 40 + i % 50 and tick i in the
// high word. So element 1 is 0x00012992, and recorded(1) holds only the program change and the end
// mark.
Melody recorded(int events, uint8_t pianoVel = 0x40, uint8_t drumVel = 0x50) {
    Melody m;
    // The loader treats a file whose first four bytes differ from these as loaded but holding no
    // recording, as AFileWithAnotherSignatureLoadsButHoldsNoRecording shows.
    m.signature = {'R', 'R', 'R', 'R'};
    const char title[] = " _PALVORINWORKS_ Vemo Studio V";
    // Copies exactly 30 characters, leaving out the literal's terminating NUL, because the title
    // field is 30 bytes wide in the file image.
    std::copy(title, title + 30, m.title.begin());
    m.pianoVel = pianoVel;
    m.drumVel = drumVel;
    m.events.push_back(0x1AC2);  // program 26 on channel 2, tick 0
    for (int i = 1; i < events; ++i)
        m.events.push_back(static_cast<MelodyEvent>(0x92 + (40 + i % 50) * 256 + i * 65536));
    m.events.push_back(0);
    return m;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so comparing a missing file with empty
    // bytes passes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT here returns only from this helper; the calling test goes on and reports the
    // failure at its end.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The header of a melody file followed by the given elements.
QByteArray fileImage(int32_t count, std::vector<int32_t> elements, uint16_t dims = 1, int32_t lower = 0) {
    // The signature, the 30-byte title and the velocity bytes 0x40 and 0x50 make the first 36
    // bytes. The velocities sit at offsets 34 and 35, where the broken-file cases overwrite them.
    QByteArray b("RRRR _PALVORINWORKS_ Vemo Studio V\x40\x50", 36);
    char w[4];
    // Dimensions, count and lower bound follow as little-endian fields at offsets 36, 38 and 42,
    // so elements start at 46. The count is written as given rather than taken from
    // elements.size(), so a case can make the two disagree.
    qToLittleEndian<uint16_t>(dims, w);
    b.append(w, 2);
    qToLittleEndian<int32_t>(count, w);
    b.append(w, 4);
    qToLittleEndian<int32_t>(lower, w);
    b.append(w, 4);
    for (int32_t e : elements) {
        qToLittleEndian<int32_t>(e, w);
        b.append(w, 4);
    }
    return b;
}

// Track 1 slot s is named AutoRec followed by s; track 2 slot s is AutoRec2 followed by s, so
// track 2 slot 2 is AutoRec22.
TEST(MelodyFile, SlotsMapToTheirFileNames) {
    struct Case {
        int track, slot;
        const char* name;
    };
    const Case cases[] = {{1, 0, "AutoRec0"},  {1, 2, "AutoRec2"},  {1, 4, "AutoRec4"},
                          {2, 0, "AutoRec20"}, {2, 2, "AutoRec22"}, {2, 4, "AutoRec24"}};
    for (const Case& c : cases)
        EXPECT_EQ(MyRec::melodyFilePath(QStringLiteral("/opt/vemo"), c.track, c.slot),
                  QStringLiteral("/opt/vemo/") + QLatin1String(c.name));
}

TEST(MelodyFile, AnEmptyRecordingIsThe54ByteImageOfTheLayout) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("AutoRec0"));
    ASSERT_TRUE(MyRec::writeMelodyFile(path, recorded(1)));
    // The expected image is spelled out field by field: signature, title, velocities, the
    // one-dimension count and lower-bound fields, then the two elements.
    const QByteArray golden = QByteArray::fromHex(
        "52525252"                                                      // "RRRR"
        "205f50414c564f52494e574f524b535f2056656d6f2053747564696f2056"  // " _PALVORINWORKS_ Vemo Studio V"
        "40"
        "50"  // piano and drum velocity
        "0100"
        "02000000"
        "00000000"  // 1 dimension, 2 elements, from 0
        "c21a0000"
        "00000000");  // program change, end mark
    // Comparing in hex makes a mismatch print as readable bytes rather than raw binary.
    EXPECT_EQ(readAll(path).toHex(), golden.toHex());
    // 46 header bytes plus 2 elements of 4 bytes each is 54.
    EXPECT_EQ(golden.size(), 54);
}

TEST(MelodyFile, AHundredEventMelodyIs450BytesAndReadsBackTheSame) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("AutoRec21"));
    const Melody m = recorded(100);
    ASSERT_TRUE(MyRec::writeMelodyFile(path, m));
    const QByteArray bytes = readAll(path);
    // 100 events plus the end mark is 101 elements, and 46 + 4 × 101 = 450.
    ASSERT_EQ(bytes.size(), 450);
    // Offset 38 holds the element count, which includes the end mark: 100 events give 101.
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 38), 101);
    // Element k starts at 46 + 4k, so element 57 sits at byte 274.
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 46 + 4 * 57), m.events[57]);
    // 446 = 46 + 4 × 100 is the last element, the 0 end mark.
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 446), 0);
    const auto back = MyRec::readMelodyFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, m);
}

TEST(MelodyFile, AShortMelodyReplacesALongOneWhole) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("AutoRec3"));
    ASSERT_TRUE(MyRec::writeMelodyFile(path, recorded(100)));
    const Melody shorter = recorded(10, 0x22, 0x33);
    ASSERT_TRUE(MyRec::writeMelodyFile(path, shorter));
    // 46 + 4 × 11 = 90 bytes: the old 450-byte file is truncated, not overwritten in place with
    // its tail left behind.
    EXPECT_EQ(readAll(path).size(), 46 + 4 * 11);
    const auto back = MyRec::readMelodyFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->eventCount(), 10);
    EXPECT_EQ(*back, shorter);
    // Nothing but the melody files is left in the folder.
    EXPECT_EQ(QDir(folders.programFolder()).entryList(QDir::Files), QStringList{QStringLiteral("AutoRec3")});
}

TEST(MelodyFile, BytesAfterTheLastElementAreIgnored) {
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("AutoRec0"));
    // A 10-event melody written over a 100-event one in place.
    QByteArray bytes = MyRec::melodyFileBytes(recorded(10));
    bytes.append(MyRec::melodyFileBytes(recorded(100)).mid(bytes.size()));
    ASSERT_EQ(bytes.size(), 450);
    writeAll(path, bytes);
    const auto back = MyRec::readMelodyFile(path);
    ASSERT_TRUE(back.has_value());
    // The reader takes only as many elements as the count at offset 38 says and ignores whatever
    // follows them.
    EXPECT_EQ(*back, recorded(10));
}

TEST(MelodyFile, AFailedWriteIsReportedAndLeavesTheOldFile) {
    TestFolders folders;
    // A folder that is not there.
    EXPECT_FALSE(MyRec::writeMelodyFile(folders.file(QStringLiteral("gone/AutoRec0")), recorded(3)));
    // A directory standing where the file should go.
    ASSERT_TRUE(QDir(folders.programFolder()).mkdir(QStringLiteral("AutoRec1")));
    QString why;
    // On failure the optional reason string is filled in, so callers can show why the save did not
    // happen.
    EXPECT_FALSE(MyRec::writeMelodyFile(folders.file(QStringLiteral("AutoRec1")), recorded(3), &why));
    EXPECT_FALSE(why.isEmpty());
    // The failed save leaves the directory standing where the file would go, untouched.
    EXPECT_TRUE(QFileInfo(folders.file(QStringLiteral("AutoRec1"))).isDir());
}

// What stands at the file's name decides what a save does: a link to the
// user's own file stays a link and its file is replaced; a FIFO or a folder is
// never replaced; a file keeps its permissions; nothing is left beside it.
TEST(MelodyFile, TheWriterReplacesOnlyRegularFilesAndKeepsLinksAndPermissions) {
    enum class Kind { Missing, File, LinkToFile, Fifo, Folder };
    struct Case {
        const char* what;
        Kind kind;
        bool written;
    };
    // Only the FIFO and folder cases expect the save to fail; every other kind expects the new
    // bytes to be readable at the path afterwards.
    const Case cases[] = {
        {"no file yet", Kind::Missing, true},
        {"a file with mode 0640", Kind::File, true},
        {"a link to the user's own file", Kind::LinkToFile, true},
        {"a FIFO", Kind::Fifo, false},
        {"a folder", Kind::Folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolders folders;
        const QString path = folders.file(QStringLiteral("AutoRec3"));
        const QString target = folders.file(QStringLiteral("mine.mel"));
        const QByteArray old = MyRec::melodyFileBytes(recorded(100));
        switch (c.kind) {
            case Kind::Missing: break;
            case Kind::File:
                writeAll(path, old);
                // ReadOwner, WriteOwner and ReadGroup together are mode 0640, the value checked
                // after the save.
                ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
                break;
            case Kind::LinkToFile:
                writeAll(target, old);
                // On Unix QFile::link makes a symbolic link, so the path names the link and the
                // target holds the old bytes.
                ASSERT_TRUE(QFile::link(target, path));
                break;
            case Kind::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
            case Kind::Folder: ASSERT_TRUE(QDir(folders.programFolder()).mkdir(QStringLiteral("AutoRec3"))); break;
        }
        QString why;
        EXPECT_EQ(MyRec::writeMelodyFile(path, recorded(3), &why), c.written) << why.toStdString();
        const QFileInfo info(path);
        if (c.written) {
            EXPECT_EQ(readAll(path), MyRec::melodyFileBytes(recorded(3)));
        } else {
            EXPECT_FALSE(why.isEmpty());
        }
        if (c.kind == Kind::File) {
            // stat follows links, and masking with 07777 drops the file-type bits so only the
            // permission bits are compared.
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        if (c.kind == Kind::LinkToFile) {
            EXPECT_TRUE(info.isSymLink());
            EXPECT_EQ(readAll(target), MyRec::melodyFileBytes(recorded(3)));
        }
        if (c.kind == Kind::Fifo) {
            struct stat st {};
            // lstat looks at the entry itself rather than following it, so it shows the FIFO still
            // stands at the path.
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        }
        if (c.kind == Kind::Folder) {
            EXPECT_TRUE(info.isDir());
        }
        // Hidden and system entries are listed too, so a leftover temporary file beside the target
        // would make the count too high.
        const QStringList left = QDir(folders.programFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The link case counts both the link and its target (2); every other case leaves just the
        // one entry at the path (1).
        EXPECT_EQ(left.size(), c.kind == Kind::LinkToFile ? 2 : (c.kind == Kind::Missing && !c.written ? 0 : 1))
            << left.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(MelodyFile, BothTracksLoadWhateverTheOtherTrackHas) {
    TestFolders folders;
    const QString dir = folders.programFolder();
    // By the naming rule this is AutoRec20; track 1 slot 3 below is AutoRec3, and slot 4 of the
    // two tracks are AutoRec4 and AutoRec24.
    ASSERT_TRUE(MyRec::writeMelodyFile(MyRec::melodyFilePath(dir, 2, 0), recorded(5)));  // track 2 alone
    ASSERT_TRUE(MyRec::writeMelodyFile(MyRec::melodyFilePath(dir, 1, 3), recorded(7)));  // track 1 alone
    ASSERT_TRUE(MyRec::writeMelodyFile(MyRec::melodyFilePath(dir, 1, 4), recorded(2)));  // both
    ASSERT_TRUE(MyRec::writeMelodyFile(MyRec::melodyFilePath(dir, 2, 4), recorded(9)));
    // A directory named like a slot file is passed over and not counted among the loaded files.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("AutoRec1")));  // not a file
    MyRec::MelodySlots t1, t2;
    // The return value counts the files that loaded: the four written above.
    EXPECT_EQ(MyRec::loadStoredMelodies(dir, t1, t2), 4);
    // -1 marks a slot that stays empty; any other value is the event count expected there.
    const int t1Events[] = {-1, -1, -1, 7, 2};
    const int t2Events[] = {5, -1, -1, -1, 9};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t1[i].hasRecording(), t1Events[i] >= 0) << "track 1 slot " << i;
        EXPECT_EQ(t2[i].hasRecording(), t2Events[i] >= 0) << "track 2 slot " << i;
        if (t1Events[i] >= 0) {
            // eventCount excludes the end mark, so recorded(7), with 8 elements, reports 7.
            EXPECT_EQ(t1[i].eventCount(), t1Events[i]);
        }
        if (t2Events[i] >= 0) {
            EXPECT_EQ(t2[i].eventCount(), t2Events[i]);
        }
    }
    // The velocities come from bytes 34 and 35 of the file, the defaults written by recorded().
    EXPECT_EQ(t1[3].pianoVel, 0x40);
    EXPECT_EQ(t1[3].drumVel, 0x50);
}

TEST(MelodyFile, BrokenFilesLeaveTheirSlotEmptyAndTheFileAsItWas) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // A program change at tick 0 and a note-on for key 0x3C at tick 1, both on channel 2, used as
    // valid filler around each broken part.
    const int32_t pc = 0x1AC2, note = 0x00013C92;
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"shorter than its header", fileImage(2, {}).left(45)},
        {"header only", fileImage(2, {})},
        {"count 1", fileImage(1, {0})},
        {"count 0", fileImage(0, {})},
        {"count negative", fileImage(-5, {pc, 0})},
        {"count larger than the file", fileImage(100, {pc, note, 0})},
        {"count near the largest int", fileImage(0x7FFFFFFF, {pc, 0})},
        {"last element not the end mark", fileImage(3, {pc, note, note})},
        {"two dimensions", fileImage(2, {pc, 0}, 2)},
        {"lower bound 1", fileImage(2, {pc, 0}, 1, 1)},
        // What the player would send as it is: only channel messages go out.
        {"status byte 0x00", fileImage(3, {pc, 0x00010000, 0})},
        {"status byte 0x7F", fileImage(3, {pc, 0x00013C7F, 0})},
        {"status byte 0xF0, a system message", fileImage(3, {pc, 0x00013CF0, 0})},
        {"status byte 0xFF", fileImage(3, {pc, 0x00013CFF, 0})},
        {"first event not a channel message", fileImage(2, {0x1A02, 0})},
        {"first data byte 0x80", fileImage(3, {pc, 0x00018092, 0})},
        {"tick beyond 32767", fileImage(3, {pc, static_cast<int32_t>(0x80003C92u), 0})},
        {"piano velocity 200", fileImage(3, {pc, note, 0}).replace(34, 1, "\xC8", 1)},
        {"drum velocity 128", fileImage(3, {pc, note, 0}).replace(35, 1, "\x80", 1)},
    };
    for (const Case& c : cases) {
        TestFolders folders;
        const QString path = folders.file(QStringLiteral("AutoRec22"));
        writeAll(path, c.bytes);
        MyRec::MelodySlots t1, t2;
        // stderr is captured so the test can check that each refused file is reported exactly once
        // and by name.
        testing::internal::CaptureStderr();
        EXPECT_EQ(MyRec::loadStoredMelodies(folders.programFolder(), t1, t2), 0) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(t2[2].hasRecording()) << c.what;
        EXPECT_TRUE(t2[2].events.empty()) << c.what;
        // One newline means one message for the one broken file.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_NE(err.find("AutoRec22"), std::string::npos) << c.what << ": " << err;
        // The loader leaves a refused file byte for byte as it was; it neither rewrites nor
        // removes it.
        EXPECT_EQ(readAll(path), c.bytes) << c.what;
    }
}

// A recording never holds more than kMaxEvents events: a file that claims
// more, or is larger than such a file, is refused without being read into
// memory, and the slot stays empty.
TEST(MelodyFile, TheLargestRecordingLoadsAndAnythingLargerIsRefused) {
    const int32_t pc = 0x1AC2, note = 0x00013C92;
    // kMaxEvents elements, the first turned into the program change, plus the end mark: the count
    // field is kMaxEvents + 1.
    std::vector<int32_t> most(static_cast<size_t>(MyRec::kMaxEvents), note);
    most.front() = pc;
    most.push_back(0);
    // The end mark becomes one more note and a new end mark follows, so the count is kMaxEvents +
    // 2.
    std::vector<int32_t> oneMore = most;
    oneMore.back() = note;
    oneMore.push_back(0);
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 sparseSize;  // the file is then stretched to this size, its tail a hole
        bool loads;
    };
    const Case cases[] = {
        {"the most events", fileImage(MyRec::kMaxEvents + 1, most), 0, true},
        {"one event more", fileImage(MyRec::kMaxEvents + 2, oneMore), 0, false},
        {"a small melody and bytes up to the largest file", fileImage(3, {pc, note, 0}), MyRec::kMaxFileSize,
         true},
        {"a small melody in a file one byte larger", fileImage(3, {pc, note, 0}), MyRec::kMaxFileSize + 1, false},
        {"a small melody in a sparse 1 GB file", fileImage(3, {pc, note, 0}), qint64{1} << 30, false},
    };
    for (const Case& c : cases) {
        TestFolders folders;
        const QString path = folders.file(QStringLiteral("AutoRec0"));
        writeAll(path, c.bytes);
        if (c.sparseSize > 0) {
            QFile f(path);
            // Growing the file with resize adds zero bytes past the end mark, which the reader
            // ignores as long as the file stays within kMaxFileSize.
            ASSERT_TRUE(f.resize(c.sparseSize)) << c.what;
        }
        MyRec::MelodySlots t1, t2;
        testing::internal::CaptureStderr();
        EXPECT_EQ(MyRec::loadStoredMelodies(folders.programFolder(), t1, t2), c.loads ? 1 : 0) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t1[0].hasRecording(), c.loads) << c.what;
        // A loaded file prints nothing; a refused one prints its message.
        EXPECT_EQ(err.empty(), c.loads) << c.what << ": " << err;
        if (c.loads) {
            EXPECT_EQ(t1[0].events.back(), 0) << c.what;
        } else {
            EXPECT_TRUE(t1[0].events.empty()) << c.what;
        }
    }
}

// A long recording as the recorder makes it: the program change, then notes
// 32 to a tick, so that even the most events keep their ticks in range.
Melody longRecording(int events) {
    Melody m = recorded(1, 0x41, 0x51);
    // The end mark is dropped so the notes follow the program change; a new end mark is added
    // after them.
    m.events.pop_back();
    m.events.reserve(static_cast<size_t>(events) + 1);
    for (int i = 1; i < events; ++i)
        m.events.push_back(static_cast<MelodyEvent>(0x92 + (36 + i % 48) * 256 + (i / 32) * 65536));
    m.events.push_back(0);
    return m;
}

// Long melodies come back exactly as written, whatever their length against
// the pieces the reader takes at a time, and take no more room than their events.
TEST(MelodyFile, LongMelodiesReadBackExactlyAndTakeTheirOwnSizeInMemory) {
    // The counts sit just below, at and just above powers of two, so a melody ends exactly on, one
    // before or one after such a boundary.
    const int counts[] = {4095, 4096, 4097, 16383, 16384, 16385, 65535, 65536, 3 * 16384 + 7, MyRec::kMaxEvents - 1,
                          MyRec::kMaxEvents};
    for (int n : counts) {
        SCOPED_TRACE(n);
        TestFolders folders;
        const QString path = folders.file(QStringLiteral("AutoRec4"));
        const Melody m = longRecording(n);
        ASSERT_TRUE(MyRec::writeMelodyFile(path, m));
        // 46 header bytes plus 4 for each event and the end mark.
        EXPECT_EQ(QFileInfo(path).size(), 46 + 4 * (qint64{n} + 1));
        QString why;
        const auto back = MyRec::readMelodyFile(path, &why);
        ASSERT_TRUE(back.has_value()) << why.toStdString();
        EXPECT_EQ(back->eventCount(), n);
        EXPECT_TRUE(*back == m);
        // The reader sizes the vector from the count, so nothing is reserved beyond the events
        // read.
        EXPECT_EQ(back->events.capacity(), back->events.size());
    }
}

// One bad event anywhere in a long file refuses the whole file, wherever it
// falls against the pieces the reader takes at a time, and the slot keeps
// what it held: nothing is half loaded.
TEST(MelodyFile, OneBadEventAnywhereInALongFileRefusesItAndTheSlotKeepsWhatItHad) {
    const int n = 200000;
    const Melody good = longRecording(n);
    std::vector<int> positions = {1, 2, n - 2, n - 1};
    // Besides both ends, each power of two from 1024 up to 131072 is tried, together with the
    // element just before and just after it: 28 positions in all for n = 200000.
    for (int k = 10; (1 << k) + 1 < n - 2; ++k) positions.insert(positions.end(), {(1 << k) - 1, 1 << k, (1 << k) + 1});
    struct Bad {
        const char* what;
        uint32_t event;
    };
    const Bad bads[] = {{"a system message", 0x00013CF0u},
                        {"status byte 0x7F", 0x00013C7Fu},
                        {"first data byte 0x80", 0x00018092u},
                        {"tick beyond 32767", 0x80003C92u}};
    TestFolders folders;
    const QString dir = folders.programFolder();
    const QString path = MyRec::melodyFilePath(dir, 2, 1);
    const Melody earlier = recorded(7);
    // The image is built once; each case copies it and breaks a single element.
    QByteArray bytes = MyRec::melodyFileBytes(good);
    for (int position : positions) {
        for (const Bad& bad : bads) {
            // At n - 1 stands the end mark: anything there but 0 is refused too.
            SCOPED_TRACE(testing::Message() << bad.what << " at element " << position);
            QByteArray broken = bytes;
            // Element p starts at byte 46 + 4p; the bad value overwrites exactly that one element.
            qToLittleEndian<uint32_t>(bad.event, broken.data() + 46 + 4 * position);
            writeAll(path, broken);
            MyRec::MelodySlots t1, t2;
            // The slot holds another melody before loading, so the test can see that a refused
            // file leaves it exactly as it was.
            t2[1] = earlier;
            testing::internal::CaptureStderr();
            EXPECT_EQ(MyRec::loadStoredMelodies(dir, t1, t2), 0);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_TRUE(t2[1] == earlier);
            // Track 2 slot 1 is the file AutoRec21, and the message names it.
            EXPECT_NE(err.find("AutoRec21"), std::string::npos) << err;
        }
    }
    // The file as written loads into the same slot.
    writeAll(path, bytes);
    MyRec::MelodySlots t1, t2;
    t2[1] = earlier;
    EXPECT_EQ(MyRec::loadStoredMelodies(dir, t1, t2), 1);
    EXPECT_TRUE(t2[1] == good);
}

// A long file cut short anywhere, even by one byte, is refused and the slot
// keeps what it had.
TEST(MelodyFile, ALongFileCutShortAnywhereIsRefusedAndTheSlotKeepsWhatItHad) {
    const Melody good = longRecording(MyRec::kMaxEvents);
    const QByteArray bytes = MyRec::melodyFileBytes(good);
    const qint64 full = bytes.size();
    // The cut points are: one byte into the first element, exactly on an element boundary, two
    // bytes into an element, halfway, just before the end mark, and one byte short of the end.
    const qint64 cuts[] = {47, 46 + 4 * 16384, 46 + 4 * 16384 + 2, full / 2, full - 4, full - 1};
    TestFolders folders;
    const QString path = folders.file(QStringLiteral("AutoRec0"));
    const Melody earlier = recorded(12);
    for (qint64 cut : cuts) {
        SCOPED_TRACE(cut);
        writeAll(path, bytes.left(cut));
        MyRec::MelodySlots t1, t2;
        t1[0] = earlier;
        testing::internal::CaptureStderr();
        EXPECT_EQ(MyRec::loadStoredMelodies(folders.programFolder(), t1, t2), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(t1[0] == earlier);
        EXPECT_NE(err.find("AutoRec0"), std::string::npos) << err;
    }
}

// A stream that promises the whole melody and then stops part way (a file
// cut short while it is read): the reader refuses it, whichever piece the
// stream ends in, instead of keeping what had arrived.
class StreamEndingEarly : public QIODevice {
public:
    // The device opens itself read-only, so the reader can use it straight away.
    StreamEndingEarly(QByteArray bytes, qint64 promised) : bytes_(std::move(bytes)), promised_(promised) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Reports the promised total minus what has been consumed, plus anything QIODevice has
    // buffered, so the reader believes the full melody is on its way.
    qint64 bytesAvailable() const override { return promised_ - pos_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        // Once the held bytes run out this returns 0, so a read that expects more comes back
        // short.
        const qint64 n = std::min(max, bytes_.size() - pos_);
        std::memcpy(data, bytes_.constData() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }
    // Writing always fails; the device exists only to be read.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 promised_;
    qint64 pos_ = 0;
};

TEST(MelodyFile, AStreamEndingBeforeItsLastElementIsRefused) {
    const QByteArray bytes = MyRec::melodyFileBytes(longRecording(100000));
    // The stream ends on a boundary 16384 elements in, one byte past it, midway, before the end
    // mark, or one byte before the end.
    const qint64 ends[] = {46 + 4 * 16384, 46 + 4 * 16384 + 1, 46 + 4 * 50000, bytes.size() - 4, bytes.size() - 1};
    for (qint64 end : ends) {
        StreamEndingEarly stream(bytes.left(end), bytes.size());
        QString why;
        EXPECT_FALSE(MyRec::readMelody(stream, &why).has_value()) << end;
        EXPECT_FALSE(why.isEmpty()) << end;
    }
    StreamEndingEarly whole(bytes, bytes.size());
    const auto melody = MyRec::readMelody(whole);
    ASSERT_TRUE(melody.has_value());
    EXPECT_EQ(melody->eventCount(), 100000);
}

TEST(MelodyFile, AFileWithAnotherSignatureLoadsButHoldsNoRecording) {
    TestFolders folders;
    QByteArray bytes = fileImage(2, {0x1AC2, 0});
    // Only the signature changes; the count and elements stay valid, so the file loads as a slot
    // with no recording.
    bytes.replace(0, 4, "XXXX");
    writeAll(folders.file(QStringLiteral("AutoRec0")), bytes);
    MyRec::MelodySlots t1, t2;
    EXPECT_EQ(MyRec::loadStoredMelodies(folders.programFolder(), t1, t2), 1);
    EXPECT_FALSE(t1[0].hasRecording());
    EXPECT_EQ(t1[0].events.size(), 2u);
}

// Every file of the fuzzer's corpus goes through the reader: valid ones load,
// broken ones are refused, and none brings the reader down.
TEST(MelodyFile, TheFuzzCorpusReadsAsNamed) {
    // VEMO_SOURCE_DIR must point at the source tree; the corpus is read from fuzz/recorder/corpus
    // inside it.
    const QDir corpus(qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/fuzz/recorder/corpus"));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    // Requiring at least 8 files makes a wrong or empty corpus path fail instead of passing with
    // nothing checked.
    ASSERT_GE(files.size(), 8) << corpus.path().toStdString();
    for (const QString& name : files) {
        QString why;
        const auto melody = MyRec::readMelodyFile(corpus.filePath(name), &why);
        if (name.startsWith(QLatin1String("valid-"))) {
            EXPECT_TRUE(melody.has_value()) << name.toStdString() << ": " << why.toStdString();
            if (melody) {
                EXPECT_EQ(melody->events.back(), 0);
            }
        } else if (name.startsWith(QLatin1String("broken-"))) {
            // Files with neither prefix are read only to see that the reader returns; no result is
            // expected of them.
            EXPECT_FALSE(melody.has_value()) << name.toStdString();
        }
    }
}

}  // namespace
