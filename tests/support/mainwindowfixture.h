// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window of the test's own: its own program folder, scripted dialogs
// and, unless a test asks for the real synthesizer, a port double.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/frmpiano.h"
#include "midi/fluidsynthport.h"
#include "support/recordingport.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

class MainWindowFixture : public ::testing::Test {
protected:
    // Builds the window (start-up runs); call again after changing the files.
    void start(bool realSynth = false) {
        PortFactory factory;
        if (realSynth) {
            factory = [](const MidiOutChoice& c) { return makeMidiOutPort(c); };
        } else {
            factory = [this](const MidiOutChoice&) {
                auto p = std::make_unique<RecordingPort>();
                port = p.get();
                return p;
            };
        }
        startWith(std::move(factory));
    }

    // The same with ports made by `factory`.
    void startWith(PortFactory factory) {
        window.reset();
        port = nullptr;
        window = std::make_unique<frmpiano>(folders.paths(), dialogs, std::move(factory));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void powerOn() {
        QTest::mouseClick(window->chkStatus, Qt::LeftButton);
        waitWhilePowerPending();
        ASSERT_TRUE(window->state().powerOn) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    }

    // A power ON clicked while the real synthesizer still loads its SoundFont
    // comes ON (or shows its error) once the load ends.
    void waitWhilePowerPending() {
        for (int i = 0; i < 1000 && window->powerPending(); ++i) QTest::qWait(10);
        ASSERT_FALSE(window->powerPending()) << "the synthesizer never finished loading";
    }

    // Messages the port accepted since the last call.
    std::vector<MidiShortMessage> takeSent() {
        std::vector<MidiShortMessage> out;
        const auto lock = window->midi().lockPort();  // the joystick's thread sends too
        out.swap(port->sent);
        return out;
    }

    void TearDown() override { window.reset(); }

    TestFolders folders;
    ScriptedDialogs dialogs;
    RecordingPort* port = nullptr;
    std::unique_ptr<frmpiano> window;
};

inline MidiShortMessage noteOn(int channel, int note, int velocity) {
    return 0x90u + channel + note * 256u + velocity * 65536u;
}
inline MidiShortMessage noteOff(int channel, int note, int velocity) {
    return 0x80u + channel + note * 256u + velocity * 65536u;
}
