// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own files (Vemo.cfg, the melody files) when a symbolic link
// stands in their place: a link that stays in the folder and ends at the
// user's own file is written through, and stays a link; a link that leads
// out of the folder, or to a file another user owns, leaves everything as it
// was, with one line on standard error from the settings writer and a reason
// from the melody writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "filetools.h"
#include "recorder/melodyfile.h"
#include "settings/securefile.h"

namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

struct Owner {
    bool ok = false;
    uid_t uid = 0;
};

Owner ownerOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true, st.st_uid};
}

// Where a case's link points.
enum class End { OwnFileInFolder, OwnFileInSubfolder, RelativeInFolder, OwnFileOutside, OthersFileInFolder,
                 OthersFileOutside, MissingOutside, ChainLeavingFolder, LinkedFolderOutside };

struct Case {
    const char* name;
    End end;
    bool writes;  // the new content reaches the link's end
};

const Case kCases[] = {
    {"to the user's own file beside it", End::OwnFileInFolder, true},
    {"to the user's own file in a subfolder", End::OwnFileInSubfolder, true},
    {"relative, to the user's own file beside it", End::RelativeInFolder, true},
    {"out of the folder, to the user's own file", End::OwnFileOutside, false},
    {"to a file another user owns beside it", End::OthersFileInFolder, false},
    {"out of the folder, to a file another user owns", End::OthersFileOutside, false},
    {"out of the folder, to no file yet", End::MissingOutside, false},
    {"through a second link that leaves the folder", End::ChainLeavingFolder, false},
    {"through a linked subfolder that lies outside", End::LinkedFolderOutside, false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const QByteArray kOldContent = "[Other]\r\nPrivate=1\r\n";

class OwnFileLinks : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid() && outside.isValid());
        const Case& c = GetParam();
        if ((c.end == End::OthersFileInFolder || c.end == End::OthersFileOutside) && ::geteuid() != 0)
            GTEST_SKIP() << "a file of another user needs root to make";
    }

    // Makes the link `name` in the folder as the case says; returns the file at its end.
    QString plant(const QString& name) {
        const QString link = folder.filePath(name);
        QString end;
        QString points;
        switch (GetParam().end) {
            case End::OwnFileInFolder:
            case End::OthersFileInFolder: end = folder.filePath(name + QStringLiteral(".real")); points = end; break;
            case End::OwnFileInSubfolder:
                QDir(folder.path()).mkpath(QStringLiteral("keep"));
                end = folder.filePath(QStringLiteral("keep/") + name);
                points = end;
                break;
            case End::RelativeInFolder:
                end = folder.filePath(name + QStringLiteral(".real"));
                points = name + QStringLiteral(".real");
                break;
            case End::OwnFileOutside:
            case End::OthersFileOutside:
            case End::MissingOutside: end = outside.filePath(name); points = end; break;
            case End::ChainLeavingFolder:
                end = outside.filePath(name);
                points = folder.filePath(name + QStringLiteral(".hop"));
                EXPECT_TRUE(QFile::link(end, points));
                break;
            case End::LinkedFolderOutside:
                EXPECT_TRUE(QFile::link(outside.path(), folder.filePath(QStringLiteral("shared"))));
                end = outside.filePath(name);
                points = folder.filePath(QStringLiteral("shared/") + name);
                break;
        }
        if (GetParam().end != End::MissingOutside) {
            writeBytes(end, kOldContent);
            if (GetParam().end == End::OthersFileInFolder || GetParam().end == End::OthersFileOutside) {
                EXPECT_EQ(::chown(QFile::encodeName(end).constData(), kOtherUser, kOtherUser), 0);
            }
        }
        EXPECT_TRUE(QFile::link(points, link));
        endOwner = ownerOf(end);
        return end;
    }

    // What the user finds afterwards: the link is still a link, and its end
    // holds `written` when the case writes, else what it held before.
    void expectFound(const QString& link, const QString& end, const std::function<bool(const QByteArray&)>& written) {
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link was replaced by a file";
        if (GetParam().writes) {
            EXPECT_TRUE(written(readBytes(end))) << readBytes(end).toStdString();
        } else if (GetParam().end == End::MissingOutside) {
            EXPECT_FALSE(QFileInfo::exists(end)) << "a file was made outside the folder";
        } else {
            EXPECT_EQ(readBytes(end), kOldContent);
            const Owner now = ownerOf(end);
            EXPECT_TRUE(now.ok);
            EXPECT_EQ(now.uid, endOwner.uid) << "the owner changed";
        }
        // No temporary file is left anywhere.
        for (const QString& f : filesIn(outside.path())) EXPECT_FALSE(f.contains(QLatin1String(".tmp"))) << f.toStdString();
        for (const QString& f : filesIn(folder.path())) EXPECT_FALSE(f.contains(QLatin1String(".tmp"))) << f.toStdString();
    }

    QTemporaryDir folder;
    QTemporaryDir outside;
    Owner endOwner;
};

TEST_P(OwnFileLinks, SettingsFile) {
    const QString link = folder.filePath(QStringLiteral("Vemo.cfg"));
    const QString end = plant(QStringLiteral("Vemo.cfg"));
    SecureFile file(link);
    file.writeInteger(QStringLiteral("MIDI OUT"), QStringLiteral("Volume"), 97);
    StderrCapture err;
    const bool saved = file.save();
    const std::string said = err.take();
    EXPECT_EQ(saved, GetParam().writes);
    if (GetParam().writes) {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("settings not saved to " + link.toStdString()), std::string::npos) << said;
    }
    expectFound(link, end, [](const QByteArray& b) { return b.contains("Volume=97"); });
}

TEST_P(OwnFileLinks, MelodyFile) {
    const QString link = MyRec::melodyFilePath(folder.path(), 1, 0);
    const QString end = plant(QFileInfo(link).fileName());
    MyRec::Melody m;
    m.signature = {'R', 'R', 'R', 'R'};
    m.events = {0x1AC2, 0x00403C92, 0};
    QString why;
    EXPECT_EQ(MyRec::writeMelodyFile(link, m, &why), GetParam().writes) << why.toStdString();
    if (!GetParam().writes) {
        EXPECT_FALSE(why.isEmpty());
    }
    expectFound(link, end, [](const QByteArray& b) { return b.startsWith("RRRR") && b.size() == 58; });
}

INSTANTIATE_TEST_SUITE_P(Links, OwnFileLinks, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

}  // namespace
