// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "WAVE Recorder  " frame hosted as on the main window, with the test's
// own folders and scripted dialogs. It records the sound server's default
// source ("input"): the test server's null sink's monitor.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <array>
#include <memory>

#include "app/toolkit/toolkit.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"
#include "app/windows/waverecorder.h"

using Buttons = std::array<bool, 4>;  // Play, Stop, Record, Save

class WavePanelFixture : public ::testing::Test {
protected:
    // `tempFolder` null: the test's own private folder.
    explicit WavePanelFixture(const QString& tempFolder = QString()) {
        temp = tempFolder.isNull() ? folders.tempFolder() : tempFolder;
        frame = new QGroupBox(QStringLiteral("WAVE Recorder  "), &window);
        toolkit::placeTwips(frame, 0, 6480, 4815, 735);
        take = std::make_unique<WaveTake>(dialogs, temp);
        take->setSource(WaveSource{WaveSource::Kind::Input, QString()}, nullptr);
        rec = std::make_unique<WaveRecorder>(frame, *take);
        window.resize(toolkit::px(7815), toolkit::px(7275));
        window.show();
    }
    Buttons buttons() const {
        Buttons b{};
        for (size_t i = 0; i < 4; ++i) b[i] = rec->cmdWave[i]->isEnabled();
        return b;
    }
    void click(int index) { QTest::mouseClick(rec->cmdWave[static_cast<size_t>(index)], Qt::LeftButton); }

    TestFolders folders;
    QString temp;
    ScriptedDialogs dialogs;
    QWidget window;
    QGroupBox* frame = nullptr;
    std::unique_ptr<WaveTake> take;
    std::unique_ptr<WaveRecorder> rec;
};
