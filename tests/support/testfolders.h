// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>

#include "base/paths.h"

// The test's own folders: one for the settings (and any scratch file), one for
// the melodies, a private temporary folder; the ReadMe page of the source tree.
class TestFolders {
public:
    TestFolders();
    AppPaths paths() const;
    QString programFolder() const { return program_.path(); }
    QString melodyFolder() const { return melodies_.path(); }
    QString tempFolder() const { return temp_.path(); }
    QString file(const QString& name) const { return program_.path() + QLatin1Char('/') + name; }
    QString melodyFile(const QString& name) const { return melodies_.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir program_;
    QTemporaryDir melodies_;
    QTemporaryDir temp_;
};
