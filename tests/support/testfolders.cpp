#include "support/testfolders.h"

TestFolders::TestFolders() = default;

AppPaths TestFolders::paths() const {
    AppPaths p;
    p.programFolder = program_.path();
    p.tempFolder = temp_.path();
    p.resourceFolder = qEnvironmentVariable("VEMO_SOURCE_DIR") + QStringLiteral("/resources");
    return p;
}
