// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "base/appstate.h"
#include "core/trackmachine.h"
#include "recorder/myrec.h"
#include "recorder/tickclock.h"

class Dialogs;
class MidiDrum;
class QComboBox;
class QPushButton;
class QScrollBar;
class QWidget;

// The "Auto Player && Recorder" frame: two tracks, each with a slot selector,
// a play and a record button and a tempo bar. The controls forward to the
// tracks' machine and show what it says: which buttons are down and usable,
// which slot is selected, each track's tempo.
class AutoPlayer : public QObject {
    Q_OBJECT
  public:
    // Creates the controls inside `frame4` for `tracks`, which must outlive the panel.
    AutoPlayer(QWidget* frame4, TrackMachine& tracks, QObject* parent = nullptr);
    ~AutoPlayer() override;

    // Start-up: both selectors show "Mel 1".
    void resetMelodySelectors();

    void chkAuto_Click(int index);
    void scrTempo1_Change();
    void scrTempo2_Change();
    void cbRec1_Change();
    void cbRec2_Change();

    // Where the focus goes when text is typed into a selector (the instrument
    // button); without one the selector just gives up the focus.
    void setInstrumentButton(QWidget* command2) { instrumentButton_ = command2; }

    QComboBox* cbRec1;
    QComboBox* cbRec2;
    std::array<QPushButton*, 4> chkAuto;  // play 1, record 1, play 2, record 2
    QScrollBar* scrTempo1;
    QScrollBar* scrTempo2;
    MyRec::TickTimer* tmrRec;    // 100 ms recording clock (the tracks' own)
    MyRec::TickTimer* tmrPlay1;  // track 1's player clock, the tempo in ms
    MyRec::TickTimer* tmrPlay2;

  signals:
    // A double-click on the track's slot selector: the user wants to see its melodies.
    void melodyViewAsked(int track);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build(QWidget* frame4);
    QComboBox* selector(int track) const { return track == 1 ? cbRec1 : cbRec2; }
    QPushButton* playButton(int track) const { return chkAuto[track == 1 ? 0 : 2]; }
    QPushButton* recordButton(int track) const { return chkAuto[track == 1 ? 1 : 3]; }
    QScrollBar* tempoBar(int track) const { return track == 1 ? scrTempo1 : scrTempo2; }
    void slotChosen(int track, int index);
    void undoTypedText(QComboBox* box);
    // Shows what the tracks say.
    void redraw();
    // Marks the entries of the slots that hold a recording, their length in
    // the tooltip.
    void showSlotMarks(int track);

    // A slot's loop in player steps, worked out again only when its melody changes.
    struct SlotLength {
        const void* events = nullptr;
        size_t size = 0;
        int32_t lastEvent = 0;
        int64_t steps = 0;
    };
    std::array<std::array<SlotLength, MyRec::kSlotCount>, 2> lengths_{};

    TrackMachine* tracks_;
    QWidget* instrumentButton_ = nullptr;
};
