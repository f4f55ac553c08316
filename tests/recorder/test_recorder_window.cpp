// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile melody files met where the user meets them: the real main window
// at start-up, power ON and F3, sounding through a port double.
#include <QFile>
#include <QSignalSpy>
#include <QtEndian>

#include "manualclock.h"
#include "app/windows/autoplayer.h"
#include "recorder/melodyfile.h"
#include "support/mainwindowfixture.h"

namespace {

class HostileMelody : public MainWindowFixture {
protected:
    void writeMelody(const QString& name, const std::vector<uint32_t>& elements) {
        QByteArray b("RRRR _PALVORINWORKS_ Vemo Studio V\x40\x40", 36);
        char w[4];
        qToLittleEndian<uint16_t>(1, w);
        b.append(w, 2);
        qToLittleEndian<int32_t>(static_cast<int32_t>(elements.size()), w);
        b.append(w, 4);
        qToLittleEndian<int32_t>(0, w);
        b.append(w, 4);
        b.reserve(b.size() + 4 * static_cast<qsizetype>(elements.size()));
        for (uint32_t e : elements) {
            qToLittleEndian<uint32_t>(e, w);
            b.append(w, 4);
        }
        QFile f(folders.melodyFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(b), b.size());
    }

    // Start-up with the test's clock on the recorder's timers; the lines the
    // start-up wrote to standard error.
    std::string startWithClock() {
        testing::internal::CaptureStderr();
        start();
        std::string err = testing::internal::GetCapturedStderr();
        window->session().tracks().setClock(clock);
        return err;
    }

    void advance(int ms) {
        for (int i = 0; i < ms; ++i) {
            clock.advance(std::chrono::milliseconds(1));
            window->autoPlayer->tmrPlay1->poll();
        }
    }

    void exitProgram() {
        QSignalSpy ended(window.get(), &frmpiano::ended);
        QTest::mouseClick(window->Command3, Qt::LeftButton);
        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(window->isVisible());
    }

    ManualClock clock;
};

bool isChannelMessage(MidiShortMessage m) {
    return (m & 0xFF) >= 0x80 && (m & 0xFF) <= 0xEF;
}

// Events whose status byte is below 0x80: the file is refused at start-up with
// one line, F3 finds an empty slot, nothing odd reaches the port and no box
// comes back tick after tick.
TEST_F(HostileMelody, StatusBytesBelow0x80AreRefusedAtStartUp) {
    writeMelody(QStringLiteral("AutoRec0"), {0x000000C2, 0x00010000, 0});
    ASSERT_EQ(QFileInfo(folders.melodyFile(QStringLiteral("AutoRec0"))).size(), 58);
    const std::string err = startWithClock();
    EXPECT_NE(err.find("AutoRec0"), std::string::npos) << err;
    powerOn();
    takeSent();
    QTest::keyClick(window.get(), Qt::Key_F3);
    advance(1000);
    EXPECT_FALSE(window->session().tracks().isPlaying(1));
    EXPECT_FALSE(window->autoPlayer->chkAuto[0]->isChecked());
    for (MidiShortMessage m : takeSent()) EXPECT_TRUE(isChannelMessage(m)) << std::hex << m;
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    exitProgram();
}

// A million events on tick 0 (4 MB): each tick of the player sends a bounded
// share, so the window answers between ticks and EXIT works at once.
TEST_F(HostileMelody, AMillionEventsOnOneTickGoOutInBoundedSteps) {
    std::vector<uint32_t> elements(1'000'002, 0x00003C92);  // note-on 60 on channel 2, tick 0
    elements.front() = 0x000000C2;
    elements.back() = 0;
    writeMelody(QStringLiteral("AutoRec0"), elements);
    startWithClock();
    powerOn();
    takeSent();
    QTest::keyClick(window.get(), Qt::Key_F3);
    ASSERT_TRUE(window->session().tracks().isPlaying(1));
    EXPECT_EQ(takeSent().size(), 1u) << "the start sends the program change";
    for (int tick = 1; tick <= 10; ++tick) {
        advance(100);
        const size_t sent = takeSent().size();
        EXPECT_GT(sent, 0u) << "tick " << tick;
        EXPECT_LE(sent, static_cast<size_t>(MyRec::kMaxEventsPerStep)) << "tick " << tick;
    }
    EXPECT_TRUE(window->session().tracks().isPlaying(1));
    exitProgram();
}

}  // namespace
