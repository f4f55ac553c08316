// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI file opened with the program, as the desktop's "Open With" does:
// the real program in a real X server, the slot files it leaves on disk, and
// a second start that hands its file to the program already running.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>

#include "support/exchangefiles.h"
#include "recorder/melodyfile.h"
#include "xsession.h"

namespace {

using namespace testfiles;

class OpenFile : public XSession {
  protected:
    void SetUp() override {
        XSession::SetUp();
        // A client held connected, as a desktop always has one: the server
        // does not reset between the program's first look and its window.
        const QByteArray name = display.toLatin1();
        held = xcb_connect(name.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(held), 0);
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override {
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished(3000);
        }
        if (held) xcb_disconnect(held);
        XSession::TearDown();
    }

    QString runtime() const { return folder.filePath(QStringLiteral("runtime")); }
    QString slotFile(int track, int slot) const {
        return MyRec::melodyFilePath(folder.filePath(QStringLiteral("data/vemo-piano")), track, slot);
    }
    QString song(const QString& name) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(writeBytes(path, handMadeSmf()));
        return path;
    }
    void launch(QProcess& p, const QStringList& args) {
        QProcessEnvironment env = environment();
        // A private runtime folder: the first program's socket is found there.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        p.setProcessEnvironment(env);
        p.start(exe, args);
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    // The slot's file holds a melody with notes.
    bool holdsAMelody(int track, int slot) const {
        if (!QFileInfo(slotFile(track, slot)).isFile()) return false;
        const auto melody = MyRec::readMelodyFile(slotFile(track, slot));
        return melody && melody->hasRecording();
    }
    bool boxShows(const QString& title) {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QLatin1Char('^') + title + QLatin1Char('$')})
                    .isEmpty();
    }
    // Waits for `p` to end, reading what it says on the way.
    bool finishes(QProcess& p, int ms) {
        return waitFor([&] { return p.state() == QProcess::NotRunning; }, ms);
    }

    QProcess second;
    xcb_connection_t* held = nullptr;
};

// Started with a file, the program imports it into track 1's first empty
// slot and says so; a second start with another file hands it over and ends,
// and the running program imports it into the next empty slot.
TEST_F(OpenFile, AFileGivenAtTheStartOrByASecondStartLandsInTrack1) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(slotFile(1, 0)).absolutePath()));
    ASSERT_TRUE(MyRec::writeMelodyFile(slotFile(1, 0), shortMelody()));
    const QByteArray kept = readBytes(slotFile(1, 0));
    launch(program, {song(QStringLiteral("first song.mid"))});
    ASSERT_TRUE(waitFor([&] { return holdsAMelody(1, 1); }, 20000))
        << QString::fromLocal8Bit(program.readAllStandardError()).toStdString();
    EXPECT_TRUE(waitFor([&] { return boxShows(QStringLiteral("Info")); }, 10000)) << "the import is told";
    EXPECT_EQ(readBytes(slotFile(1, 0)), kept) << "a filled slot is left alone";

    launch(second, {song(QStringLiteral("second.midi"))});
    ASSERT_TRUE(finishes(second, 15000)) << "the second start did not end";
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("was handed over"))) << said.toStdString();
    EXPECT_TRUE(waitFor([&] { return holdsAMelody(1, 2); }, 20000)) << "the running program imported it";
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The running program takes only an existing file from its socket: a request
// naming anything else is refused with one line, and nothing is imported.
TEST_F(OpenFile, TheRunningProgramRefusesAPathThatIsNotAFile) {
    launch(program, {});
    const QString name = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                  QStringLiteral("Vemo Piano And Drum  Ver. 1.0")});
    ASSERT_FALSE(name.isEmpty()) << "the main window did not appear";
    const QStringList sockets =
        QDir(runtime() + QStringLiteral("/vemo-piano")).entryList({QStringLiteral("instance-*.socket")}, QDir::System);
    ASSERT_EQ(sockets.size(), 1) << runtime().toStdString();
    const QByteArray address = QFile::encodeName(runtime() + QStringLiteral("/vemo-piano/") + sockets.first());

    auto send = [&](const QByteArray& request) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, address.constData(), static_cast<size_t>(address.size()));
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        // The program may close before a request it refuses is all sent.
        ASSERT_GT(::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL), 0);
        char c;
        [[maybe_unused]] const ssize_t n = read(fd, &c, 1);  // closed once read
        close(fd);
    };
    const QString missing = folder.filePath(QStringLiteral("gone.mid"));
    QString said;
    send("open " + QFile::encodeName(missing) + "\n");
    send("open " + QFile::encodeName(folder.path()) + "\n");
    ASSERT_TRUE(waitFor([&] {
        said += QString::fromLocal8Bit(program.readAllStandardError());
        return said.count(QStringLiteral("refused a file")) >= 2;
    }, 10000)) << said.toStdString();
    EXPECT_TRUE(said.contains(missing)) << said.toStdString();
    // A request with no end is cut off, not read forever.
    send(QByteArray(100000, 'x'));
    ASSERT_TRUE(waitFor([&] {
        said += QString::fromLocal8Bit(program.readAllStandardError());
        return said.contains(QStringLiteral("too long"));
    }, 10000)) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(slotFile(1, 0)));
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
