#pragma once

#include <QTemporaryDir>

#include "app/toolkit/paths.h"

// A program folder and a private temporary folder of the test's own.
class TestFolders {
public:
    TestFolders();
    AppPaths paths() const;
    QString programFolder() const { return program_.path(); }
    QString tempFolder() const { return temp_.path(); }
    QString file(const QString& name) const { return program_.path() + QLatin1Char('/') + name; }

private:
    QTemporaryDir program_;
    QTemporaryDir temp_;
};
