// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GoogleTest inside a QApplication so that windows, timers and events
// work as in the program; the session's tests run inside a QCoreApplication,
// as the command line does, so that nothing there can need a window.
#include <gtest/gtest.h>

#ifdef VEMO_CORE_TEST
#include <QCoreApplication>
#else
#include <QApplication>
#endif
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/translations.h"

namespace {

// VEMO_TEST_ENV holds "NAME=value|NAME=value" for this test executable.
void applyTestEnvironment() {
#ifdef VEMO_TEST_ENV
    std::string all = VEMO_TEST_ENV;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = all.find('|', start);
        const std::string item = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t eq = item.find('=');
        if (eq != std::string::npos) ::setenv(item.substr(0, eq).c_str(), item.substr(eq + 1).c_str(), 1);
        if (end == std::string::npos) break;
        start = end + 1;
    }
#endif
}

// The tests read the windows in English whatever the desktop's language, and
// in the language VEMO_TEST_LANG names (de_DE.UTF-8) when a run asks for one.
void chooseLanguage() {
    const char* wanted = std::getenv("VEMO_TEST_LANG");
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
    ::setenv("LANG", wanted && *wanted ? wanted : "C.UTF-8", 1);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return RUN_ALL_TESTS();
    }
    applyTestEnvironment();
    chooseLanguage();
#ifdef VEMO_CORE_TEST
    QCoreApplication app(argc, argv);
#else
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    translations::install(app);
#endif
    return RUN_ALL_TESTS();
}
