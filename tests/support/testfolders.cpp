// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/testfolders.h"

TestFolders::TestFolders() = default;

// The three folders are QTemporaryDir members, so these paths are only valid while this object
// lives. The ReadMe path is built from VEMO_SOURCE_DIR.
AppPaths TestFolders::paths() const {
    AppPaths p;
    p.settingsFolder = program_.path();
    p.melodyFolder = melodies_.path();
    p.tempFolder = temp_.path();
    p.readmePage = qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/resources/ReadMe First/Readme First.htm");
    return p;
}
