// SPDX-License-Identifier: GPL-3.0-or-later
// The secondary windows under a real window manager: the program in Xvfb with
// openbox, driven through XTEST with xdotool, its windows read with xprop.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/toolkit/toolkit.h"
#include "recorder/melodyfile.h"
#include "xsession.h"

namespace {

using toolkit::px;

const QString kMainTitle = QStringLiteral("Vemo Piano And Drum  Ver. 1.0");

class WindowManager : public XSession {
protected:
    void SetUp() override {
        XSession::SetUp();
        if (HasFatalFailure()) return;
        openbox.setProcessEnvironment(environment());
        openbox.setProgram(QStringLiteral("openbox"));
        openbox.setArguments({QStringLiteral("--sm-disable")});
        openbox.start();
        ASSERT_TRUE(openbox.waitForStarted(5000)) << "openbox is missing";
        ASSERT_TRUE(waitFor([&] { return run(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                                                       QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                                              .contains(QStringLiteral("window id")); }))
            << "openbox did not take the screen";
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(3000);
        }
        if (openbox.state() != QProcess::NotRunning) {
            openbox.kill();
            openbox.waitForFinished(3000);
        }
        XSession::TearDown();
    }

    // The client window with this exact title, 0 when there is none.
    quint64 windowNamed(const QString& title) {
        const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
        quint64 id = 0;
        waitFor([&] {
            id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
                     .section(QLatin1Char('\n'), 0, 0)
                     .toULongLong();
            return id != 0;
        });
        return id;
    }

    // Window ids in a property of the form "NAME(WINDOW): window id # 0x1, 0x2".
    QList<quint64> windowList(const QStringList& xpropArgs) {
        QList<quint64> ids;
        const QString text = run(QStringLiteral("xprop"), xpropArgs);
        const int hash = text.indexOf(QLatin1Char('#'));
        if (hash < 0) return ids;
        for (const QString& item : text.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << item.trimmed().toULongLong(nullptr, 16);
        return ids;
    }
    QList<quint64> stacking() {
        return windowList({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    }
    quint64 transientFor(quint64 id) {
        const QList<quint64> ids = windowList({QStringLiteral("-id"), QString::number(id), QStringLiteral("WM_TRANSIENT_FOR")});
        return ids.isEmpty() ? 0 : ids.first();
    }
    quint64 activeWindow() {
        const QList<quint64> ids = windowList({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        return ids.isEmpty() ? 0 : ids.first();
    }
    bool above(quint64 upper, quint64 lower) {
        const QList<quint64> order = stacking();  // bottom to top
        return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
    }

    QRect geometry(quint64 window) {
        const QString text = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
        QRect r;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const int v = line.section(QLatin1Char('='), 1).toInt();
            if (line.startsWith(QLatin1String("X="))) r.moveLeft(v);
            if (line.startsWith(QLatin1String("Y="))) r.moveTop(v);
            if (line.startsWith(QLatin1String("WIDTH="))) r.setWidth(v);
            if (line.startsWith(QLatin1String("HEIGHT="))) r.setHeight(v);
        }
        return r;
    }

    // A point on the screen inside one window and clear of another.
    QPoint uncoveredPoint(quint64 window, quint64 other) {
        const QRect w = geometry(window);
        const QRect o = geometry(other).adjusted(-10, -40, 10, 10);  // with its frame
        for (int y = w.top() + 5; y < w.bottom(); y += 5) {
            for (int x = w.left() + 20; x < w.right() - 20; x += 10) {
                if (!o.contains(x, y)) return QPoint(x, y);
            }
        }
        return {};
    }

    void startProgram() {
        program.setProcessEnvironment(environment());
        program.setProgram(exe);
        program.start();
        ASSERT_TRUE(program.waitForStarted(5000));
        mainWindow = windowNamed(kMainTitle);
        ASSERT_NE(mainWindow, 0u) << "the main window did not appear";
        QTest::qWait(300);
    }

    // Clicks a point of a window given in twips, with button 1 or 3.
    void clickAt(quint64 window, int leftTwips, int topTwips, int button = 1) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                 QString::number(px(leftTwips)), QString::number(px(topTwips)), QStringLiteral("click"),
                 QString::number(button)});
        QTest::qWait(300);
    }
    void keys(const QStringList& names) {
        for (const QString& k : names) {
            xdotool({QStringLiteral("key"), k});
            QTest::qWait(150);
        }
    }
    // The pop-up menu, from a right click on the "OKTAVE" frame's own area.
    void menuItem(const QStringList& keyNames) {
        clickAt(mainWindow, 1560 + 60, 5160 + 580, 3);
        keys(keyNames);
    }

    QProcess openbox;
    quint64 mainWindow = 0;
};

enum class Opened { ByMenu, ByInstrumentButton };
enum class Closed { ByCloseKey, ByOkButton, ByCloseBox };

struct SecondaryWindow {
    const char* testName;
    const char* title;
    Opened opened;
    QStringList menuKeys;  // the keys that pick its pop-up menu item
    Closed closed;
    bool aboveAll;  // kept above every other window
};

const SecondaryWindow kSecondaryWindows[] = {
    {"DrumKeySetting", "Drum Key Setting", Opened::ByMenu, {QStringLiteral("Down"), QStringLiteral("Return")},
     Closed::ByCloseKey, false},  // "&Cancel"
    {"ShortcutKeyInfo", "Shortcut Key  & Info", Opened::ByMenu,
     {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")}, Closed::ByCloseKey, false},  // "&Close"
    {"AboutMe", "About Me", Opened::ByMenu, {QStringLiteral("m")}, Closed::ByOkButton, true},
    {"ChooseInstrument", "Choose Instrument", Opened::ByInstrumentButton, {}, Closed::ByCloseBox, false},
    {"SoundSettings", "Sound Settings", Opened::ByMenu,
     {QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
      QStringLiteral("Down"), QStringLiteral("Return")},
     Closed::ByCloseKey, false},  // "&Close"
};

void PrintTo(const SecondaryWindow& w, std::ostream* os) { *os << w.title; }

class EachSecondaryWindow : public WindowManager, public ::testing::WithParamInterface<SecondaryWindow> {};

// Each secondary window belongs to the main window from its first show, stays
// above it when the user clicks the disabled main window, and the window
// manager's close box on the main window does not end the program meanwhile.
TEST_P(EachSecondaryWindow, StaysAboveTheMainWindowAndKeepsTheProgramRunning) {
    const SecondaryWindow& w = GetParam();
    startProgram();
    if (w.opened == Opened::ByMenu) {
        menuItem(w.menuKeys);
    } else {
        clickAt(mainWindow, 90 + 300, 5160 + 150 + 180);  // the power switch
        clickAt(mainWindow, 120 + 1000, 5760 + 255 + 180);  // the instrument button
    }
    const quint64 child = windowNamed(QString::fromLatin1(w.title));
    ASSERT_NE(child, 0u) << "the window did not open";
    QTest::qWait(300);
    EXPECT_EQ(transientFor(child), mainWindow);
    const QString state = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(child), QStringLiteral("_NET_WM_STATE")});
    EXPECT_EQ(state.contains(QStringLiteral("_NET_WM_STATE_ABOVE")), w.aboveAll) << state.toStdString();
    EXPECT_TRUE(above(child, mainWindow));

    // A click on the disabled main window, where the child leaves it free.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(child), QStringLiteral("0"),
                                    QStringLiteral("0")});
    QTest::qWait(300);
    const QPoint free = uncoveredPoint(mainWindow, child);
    ASSERT_FALSE(free.isNull()) << "the window covers the whole main window";
    xdotool({QStringLiteral("mousemove"), QString::number(free.x()), QString::number(free.y()), QStringLiteral("click"),
             QStringLiteral("1")});
    QTest::qWait(300);
    EXPECT_TRUE(waitFor([&] { return above(child, mainWindow); }, 2000)) << "the main window covers it";
    EXPECT_TRUE(waitFor([&] { return activeWindow() == child; }, 2000)) << "the click did not bring it forward";

    // The window manager's close box on the main window.
    run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(mainWindow)});
    QTest::qWait(700);
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended under an open window";
    EXPECT_NE(windowNamed(kMainTitle), 0u);
    EXPECT_TRUE(above(child, mainWindow));

    // Closed, the window gives the main window back, and its close box ends the program.
    switch (w.closed) {
        case Closed::ByCloseKey: keys({QStringLiteral("alt+c")}); break;
        case Closed::ByOkButton: clickAt(child, 6600 + 600, 6840 + 180); break;
        case Closed::ByCloseBox:
            run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(child)});
            break;
    }
    ASSERT_TRUE(waitFor([&] { return !stacking().contains(child); })) << "the window did not close";
    run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), QString::number(mainWindow)});
    ASSERT_TRUE(waitFor([&] { return program.state() == QProcess::NotRunning; })) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, EachSecondaryWindow, ::testing::ValuesIn(kSecondaryWindows),
                         [](const auto& info) { return std::string(info.param.testName); });

// A message box raised from a secondary window: once it is answered, the
// secondary window is in front again, not the main window.
TEST_F(WindowManager, AfterAMessageBoxTheSecondaryWindowIsInFront) {
    startProgram();
    clickAt(mainWindow, 1560 + 60, 5160 + 580, 3);
    keys({QStringLiteral("Down"), QStringLiteral("Return")});  // "Set Drum Keys"
    const quint64 drumKeys = windowNamed(QStringLiteral("Drum Key Setting"));
    ASSERT_NE(drumKeys, 0u);
    // "Sound Test" of the first row with the power OFF: the send error.
    clickAt(drumKeys, 4080 + 500, 120 + 540 + 120);
    const quint64 box = windowNamed(QStringLiteral("Vemo Piano And Drum"));
    ASSERT_NE(box, 0u) << "no send error box";
    keys({QStringLiteral("Return")});
    ASSERT_TRUE(waitFor([&] { return !stacking().contains(box); })) << "the box did not close";
    EXPECT_TRUE(waitFor([&] { return above(drumKeys, mainWindow); }, 2000)) << "the main window covers it";
    EXPECT_TRUE(waitFor([&] { return activeWindow() == drumKeys; }, 2000))
        << "active " << activeWindow() << ", main " << mainWindow << ", drum keys " << drumKeys << ", box " << box;
    keys({QStringLiteral("alt+c")});
}

// A key held while the keyboard goes elsewhere, under a window manager: to the
// pop-up menu, to the instrument chooser (F12), to another program's window.
// Its release goes there too; the program lets the key go itself, so the take
// being recorded holds a note-off for each note-on.
TEST_F(WindowManager, AKeyHeldWhenTheKeyboardGoesElsewhereIsLetGo) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
    {
        QFile cfg(settingsFile());
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("[SETINGAN UTAMA]\nReverb=0\n");  // every release sends its note-off
    }
    startProgram();
    clickAt(mainWindow, 90 + 300, 5160 + 150 + 180);  // the power switch
    const QString journal = melodyFile(QStringLiteral("AutoRec.journal"));
    ASSERT_TRUE(waitFor([&] {
        keys({QStringLiteral("F4")});  // track 1 records, once the power is ON
        return QFile::exists(journal);
    }, 10000)) << "track 1 does not record";

    QProcess other;
    const struct {
        const char* what;
        std::function<void()> takeKeyboard;
        std::function<void()> giveBack;
    } cases[] = {
        {"pop-up menu", [&] { clickAt(mainWindow, 1560 + 60, 5160 + 580, 3); },
         [&] { keys({QStringLiteral("Escape")}); }},
        {"instrument chooser",
         [&] {
             keys({QStringLiteral("F12")});
             ASSERT_NE(windowNamed(QStringLiteral("Choose Instrument")), 0u);
         },
         [&] {
             run(QStringLiteral("wmctrl"), {QStringLiteral("-c"), QStringLiteral("Choose Instrument")});
             waitFor([&] { return activeWindow() == mainWindow; });
         }},
        {"another program",
         [&] {
             other.setProcessEnvironment(environment());
             other.start(QStringLiteral("xmessage"), {QStringLiteral("-name"), QStringLiteral("other"),
                                                      QStringLiteral("another program")});
             const quint64 w = windowNamed(QStringLiteral("other"));
             ASSERT_NE(w, 0u);
             xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w)});
         },
         [&] {
             other.kill();
             other.waitForFinished(3000);
             xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(mainWindow)});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        xdotool({QStringLiteral("keydown"), QStringLiteral("q")});
        QTest::qWait(300);
        c.takeKeyboard();
        QTest::qWait(300);
        xdotool({QStringLiteral("keyup"), QStringLiteral("q")});
        QTest::qWait(200);
        c.giveBack();
        QTest::qWait(300);
    }
    keys({QStringLiteral("F4")});
    ASSERT_TRUE(waitFor([&] { return !QFile::exists(journal); })) << "the take was not stored";
    const auto take = MyRec::readMelodyFile(melodyFile(QStringLiteral("AutoRec0")));
    ASSERT_TRUE(take.has_value());
    int on = 0, off = 0;
    for (int i = 0; i < take->eventCount(); ++i) {
        const auto e = static_cast<uint32_t>(take->events[static_cast<size_t>(i)]);
        if ((e & 0xFFFF) == 0x3C92) ++on;   // note 60 on track 1's channel
        if ((e & 0xFFFF) == 0x3C82) ++off;
    }
    EXPECT_EQ(on, 3);
    EXPECT_EQ(off, on) << "a note was never let go";
}

}  // namespace
