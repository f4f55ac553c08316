// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <memory>

#include "app/toolkit/toolkit.h"
#include "manualclock.h"
#include "midi/mididrum.h"
#include "app/windows/autoplayer.h"
#include "support/recordingport.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

// The "Auto Player & Recorder" frame on a window of its own, sounding through
// a port double, with clocks the test moves.
struct PanelFixture : ::testing::Test {
    TestFolders folders;
    AppState state;
    ScriptedDialogs dialogs;
    RecordingPort port;
    MidiDrum midi{state, dialogs, port};
    ManualClock clock;
    QWidget window;
    QGroupBox* frame4 = nullptr;
    QPushButton* command2 = nullptr;
    std::unique_ptr<TrackMachine> tracks;
    std::unique_ptr<AutoPlayer> panel;

    void SetUp() override {
        toolkit::placeTwips(&window, 0, 0, 7815, 7275);
        command2 = new QPushButton(QStringLiteral("Acoustic Grand Piano"), &window);
        toolkit::placeTwips(command2, 120, 5940, 2175, 375);
        newPanel();
        window.show();
    }

    // A fresh frame with a fresh panel, as after a restart of the program.
    void newPanel(const QString& programFolder = QString()) {
        panel.reset();
        tracks.reset();
        delete frame4;
        frame4 = new QGroupBox(QStringLiteral("Auto Player && Recorder"), &window);
        toolkit::placeTwips(frame4, 2400, 5760, 5415, 735);
        frame4->show();
        tracks = std::make_unique<TrackMachine>(state, midi, dialogs,
                                                programFolder.isEmpty() ? folders.programFolder() : programFolder);
        panel = std::make_unique<AutoPlayer>(frame4, *tracks);
        tracks->setClock(clock);
        panel->setInstrumentButton(command2);
    }

    // The power switch going ON: buttons first, then the port.
    void powerOn() {
        tracks->setEnabled(true);
        ASSERT_EQ(midi.openMidiPort(), 0u);
        state.powerOn = true;
        port.sent.clear();
    }

    void click(int index) { QTest::mouseClick(panel->chkAuto[index], Qt::LeftButton); }

    // Moves the clock on one millisecond at a time, running the ticks that fall due.
    void advance(int ms) {
        for (int i = 0; i < ms; ++i) {
            clock.advance(std::chrono::milliseconds(1));
            panel->tmrRec->poll();
            panel->tmrPlay1->poll();
            panel->tmrPlay2->poll();
        }
    }

    // A melody put straight into a slot.
    void store(int track, int slot, std::vector<MyRec::MelodyEvent> events, uint8_t pianoVel = 100,
               uint8_t drumVel = 90) {
        MyRec::Melody& m = tracks->engine().trackMelodies(track)[static_cast<size_t>(slot)];
        m.signature = {'R', 'R', 'R', 'R'};
        m.pianoVel = pianoVel;
        m.drumVel = drumVel;
        m.events = std::move(events);
        m.events.push_back(0);
    }
};

constexpr MyRec::MelodyEvent ev(uint32_t status, uint32_t data1, uint32_t tick) {
    return static_cast<MyRec::MelodyEvent>(status + data1 * 256u + tick * 65536u);
}
