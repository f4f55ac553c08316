// SPDX-License-Identifier: GPL-3.0-or-later
// What a SoundFont named in the settings may be: a regular file, also through
// a link; anything else (a FIFO, a folder, a device) makes power ON say
// "There's No Midi Port / Souncard" at once instead of waiting for good.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "support/scripteddialogs.h"

namespace {

enum class Kind { Fifo, LinkToFifo, Folder, Device, LinkToSystemSoundFont };

struct Case {
    const char* name;
    Kind kind;
    const char* said;  // in the line on standard error
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"a FIFO", Kind::Fifo, ": not a regular file"},
    {"a link to a FIFO", Kind::LinkToFifo, ": not a regular file"},
    {"a folder", Kind::Folder, ": not a regular file"},
    {"a device", Kind::Device, ": not a regular file"},
    // Loaded: the power ON fails only for want of a sound output here.
    {"a link to the system SoundFont", Kind::LinkToSystemSoundFont, "no sound output could be opened"},
};

// Power ON in a thread of its own. Should it still be waiting after a few
// seconds, the FIFO gets a writer that closes at once, so that the reader
// wakes to an empty file, and the test fails instead of hanging.
class Watchdog {
public:
    explicit Watchdog(QString fifo) : fifo_(std::move(fifo)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (done_cv_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
            fired = true;
            for (int i = 0; i < 100 && !done_; ++i) {
                const int fd = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
                done_cv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }
    std::atomic<bool> fired{false};

private:
    QString fifo_;
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

class SoundFontFiles : public ::testing::TestWithParam<Case> {};

TEST_P(SoundFontFiles, OnlyARegularFileIsLoaded) {
    const Case& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.sf2"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString named;
    switch (c.kind) {
        case Kind::Fifo: named = fifo; break;
        case Kind::LinkToFifo:
            named = dir.filePath(QStringLiteral("link.sf2"));
            ASSERT_TRUE(QFile::link(fifo, named));
            break;
        case Kind::Folder:
            named = dir.filePath(QStringLiteral("folder.sf2"));
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.sf2")));
            break;
        case Kind::Device: named = QStringLiteral("/dev/zero"); break;
        case Kind::LinkToSystemSoundFont: {
            const QString system = FluidSynthPort::systemSoundFont();
            if (system.isEmpty()) GTEST_SKIP() << "no system SoundFont (fluid-soundfont-gm)";
            named = dir.filePath(QStringLiteral("mine.sf2"));
            ASSERT_TRUE(QFile::link(system, named));
            break;
        }
    }

    FluidSynthPort port(named);
    AppState state;
    ScriptedDialogs dialogs;
    MidiDrum midi(state, dialogs, port);
    testing::internal::CaptureStderr();
    uint32_t result = 0;
    {
        Watchdog watchdog(fifo);
        result = midi.openMidiPort();
        EXPECT_FALSE(watchdog.fired) << "power ON waited on " << named.toStdString();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 68u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("There's No Midi Port / Souncard"));
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    if (c.kind != Kind::LinkToSystemSoundFont) {
        EXPECT_NE(err.find("SoundFont " + named.toStdString()), std::string::npos) << err;
    }
    EXPECT_FALSE(port.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Named, SoundFontFiles, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

}  // namespace
