// SPDX-License-Identifier: GPL-3.0-or-later
// The include check of src/: each folder keeps to its layer, and the folders
// include each other without a cycle.
#include "layercheck.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;
using layercheck::Report;

namespace {

layercheck::QtFolders installedQt() { return {VEMO_QT_WIDGETS_DIR, VEMO_QT_GUI_DIR}; }

// One include line of the fixture tree and the rule it must be reported
// under; an empty rule means the line is allowed and must not be reported.
struct Line {
    const char* file;
    const char* include;
    const char* rule;
};

const Line kFixture[] = {
    // The core: Qt Core only, nothing of the windows.
    {"core/session.cpp", "\"core/session.h\"", ""},
    {"core/session.cpp", "<QString>", ""},
    {"core/session.cpp", "<QTimer>", ""},
    {"core/session.cpp", "\"midi/port.h\"", ""},
    {"core/session.cpp", "<QPushButton>", "core must not include a QtWidgets header"},
    {"core/session.cpp", "<QtWidgets/QLabel>", "core must not include a QtWidgets header"},
    {"core/session.cpp", "<qpushbutton.h>", "core must not include a QtWidgets header"},
    {"core/session.cpp", "<QtWidgets>", "core must not include a QtWidgets header"},
    {"core/session.cpp", "<QKeyEvent>", "core must not include a QtGui header"},
    {"core/session.cpp", "<QtGui/QColor>", "core must not include a QtGui header"},
    {"core/session.cpp", "\"app/about/frmabout.h\"", "core must not include anything of app/"},
    // Logic and devices: Qt Gui at most, nothing of the windows or the core.
    {"midi/port.cpp", "\"midi/port.h\"", ""},
    {"midi/port.cpp", "\"base/paths.h\"", ""},
    {"midi/port.cpp", "<QKeyEvent>", ""},
    {"midi/port.cpp", "\"app/about/fittext.h\"", "midi must not include anything of app/"},
    {"midi/port.cpp", "<QWidget>", "midi must not include a QtWidgets header"},
    {"midi/port.cpp", "<fluidsynth.h>", "midi must not include FluidSynth"},
    {"midi/port.cpp", "<QDBusConnection>", "midi must not include D-Bus"},
    {"midi/fluidsynthport.cpp", "<fluidsynth.h>", ""},
    {"midi/fluidsynthport.cpp", "<pulse/stream.h>", ""},
    {"midi/fluidsynthport.cpp", "<SDL.h>", "midi must not include SDL"},
    {"keyboard/keys.cpp", "\"core/session.h\"", "keyboard must not include anything of core/"},
    {"keyboard/keys.cpp", "\"wave/capture.h\"", ""},
    {"drums/joystick.cpp", "<SDL.h>", ""},
    {"drums/pads.cpp", "<SDL_joystick.h>", "drums must not include SDL"},
    {"drums/pads.cpp", "\"keyboard/keys.h\"", ""},
    {"wave/capture.cpp", "<SDL2/SDL_audio.h>", ""},
    {"wave/capture.cpp", "<sndfile.h>", ""},
    {"wave/capture.cpp", "\"drums/pads.h\"", ""},
    {"recorder/melody.cpp", "\"settings/settings.h\"", ""},
    {"recorder/melody.cpp", "<sndfile.h>", "recorder must not include libsndfile"},
    {"settings/settings.cpp", "\"recorder/melody.h\"", ""},
    // Base: the ground, on nothing of the project.
    {"base/paths.cpp", "\"base/paths.h\"", ""},
    {"base/paths.cpp", "\"helper.h\"", ""},
    {"base/paths.cpp", "<QGuiApplication>", "base must not include a QtGui header"},
    {"base/paths.cpp", "\"settings/settings.h\"", "base must not include another project folder"},
    // The system bus: the real-time priority's request alone.
    {"base/realtime.cpp", "<dbus/dbus.h>", ""},
    {"base/paths.cpp", "<dbus/dbus.h>", "base must not include D-Bus"},
    {"base/paths.cpp", "<QtDBus/QDBusMessage>", "base must not include D-Bus"},
    // The windows' side.
    {"app/toolkit/toolkit.cpp", "\"app/toolkit/toolkit.h\"", ""},
    {"app/toolkit/toolkit.cpp", "<QPushButton>", ""},
    {"app/toolkit/toolkit.cpp", "\"app/about/fittext.h\"", "app/toolkit must not include app/ outside app/toolkit/"},
    {"app/toolkit/toolkit.cpp", "\"core/session.h\"", "app/toolkit must not include anything of core/"},
    {"app/windows/frmtone.cpp", "\"app/toolkit/toolkit.h\"", ""},
    {"app/windows/frmtone.cpp", "\"core/session.h\"", ""},
    {"app/windows/frmtone.cpp", "\"app/frmpiano.h\"", "app/windows must not include the files of app/ itself"},
    {"app/about/scramble.cpp", "\"resourcekey.h\"", ""},
    {"app/frmpiano.cpp", "\"app/windows/frmtone.h\"", ""},
    {"app/frmpiano.cpp", "<QMainWindow>", ""},
    {"app/frmpiano.cpp", "<SDL.h>", "app must not include SDL"},
    // A folder the layout has no place for: its own includes answer to no folder rule.
    {"instruments/frmtone.cpp", "<QWidget>", ""},
};

// Writes the fixture tree; returns each reported line's key "file:line" with its rule.
std::map<std::string, std::string> writeFixture(const fs::path& src) {
    std::map<std::string, int> lines;
    std::map<std::string, std::string> expected;
    auto append = [&](const std::string& file, const std::string& text) {
        fs::create_directories((src / file).parent_path());
        std::ofstream(src / file, std::ios::app) << text << '\n';
        return ++lines[file];
    };
    for (const auto& l : kFixture) {
        append(l.file, "// before");
        const int at = append(l.file, std::string("#include ") + l.include);
        if (*l.rule) expected["src/" + std::string(l.file) + ":" + std::to_string(at) + " " + l.include] = l.rule;
    }
    append("base/helper.h", "#pragma once");
    append("app/about/resourcekey.h", "#pragma once");
    return expected;
}

}  // namespace

TEST(LayerCheck, InstalledQtFoldersTellWidgetAndGuiHeaders) {
    // The check finds a bare <QPushButton> only through these folders.
    EXPECT_TRUE(fs::is_regular_file(fs::path(VEMO_QT_WIDGETS_DIR) / "QPushButton")) << VEMO_QT_WIDGETS_DIR;
    EXPECT_TRUE(fs::is_regular_file(fs::path(VEMO_QT_GUI_DIR) / "QKeyEvent")) << VEMO_QT_GUI_DIR;
    EXPECT_FALSE(fs::exists(fs::path(VEMO_QT_WIDGETS_DIR) / "QString"));
}

TEST(LayerCheck, FixtureTreeReportsEachBreachItsRuleAndEachCycle) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path src = fs::path(dir.path().toStdString()) / "src";
    const auto expected = writeFixture(src);

    const Report report = layercheck::check(src, layercheck::targetLayout(), installedQt());

    std::map<std::string, std::string> reported;
    for (const auto& b : report.breaches) {
        const std::string key = b.at.file + ":" + std::to_string(b.at.line) + " " + b.at.text;
        EXPECT_TRUE(reported.emplace(key, b.rule).second) << "reported twice: " << b.line();
    }
    for (const auto& [key, rule] : expected) {
        auto it = reported.find(key);
        if (it == reported.end()) {
            ADD_FAILURE() << "not reported: " << key << " (" << rule << ")";
            continue;
        }
        EXPECT_NE(it->second.find(rule), std::string::npos) << key << " reported as: " << it->second;
        reported.erase(it);
    }
    for (const auto& [key, rule] : reported) ADD_FAILURE() << "reported an allowed include: " << key << ": " << rule;

    std::vector<std::string> cycles;
    for (const auto& c : report.cycles) cycles.push_back(c.line());
    ASSERT_EQ(cycles.size(), 3u) << report.text();
    EXPECT_EQ(cycles[0].rfind("cycle between folders: app -> app/windows -> app (src/app/frmpiano.cpp:2 includes "
                              "\"app/windows/frmtone.h\"; src/app/windows/frmtone.cpp:",
                              0),
              0u)
        << cycles[0];
    EXPECT_EQ(cycles[1].rfind("cycle between folders: drums -> keyboard -> wave -> drums (src/drums/pads.cpp:4 "
                              "includes \"keyboard/keys.h\"; src/keyboard/keys.cpp:4 includes \"wave/capture.h\"; "
                              "src/wave/capture.cpp:6 includes \"drums/pads.h\")",
                              0),
              0u)
        << cycles[1];
    EXPECT_EQ(cycles[2].rfind("cycle between folders: recorder -> settings -> recorder", 0), 0u) << cycles[2];

    EXPECT_EQ(report.unknownFolders, std::vector<std::string>{"instruments"});
    EXPECT_FALSE(report.clean());
    EXPECT_NE(report.text().find("src/instruments: folder not in the layer table"), std::string::npos) << report.text();
}

// The program's own tree: every folder in the layout, every include allowed,
// no cycle between folders; what is out of place is listed one line each.
TEST(LayerCheck, SourceTreeKeepsToItsLayers) {
    const char* root = std::getenv("VEMO_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const Report report = layercheck::check(fs::path(root) / "src", layercheck::targetLayout(), installedQt());
    EXPECT_GT(report.filesScanned, 50);
    EXPECT_GT(report.includesScanned, 300);
    EXPECT_TRUE(report.clean()) << report.text();
}
