// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/autoplayer.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <cstdio>

#include "base/dialogs.h"
#include "app/toolkit/toolkit.h"
#include "midi/mididrum.h"
#include "recorder/melodyfile.h"

using toolkit::placeTwips;

namespace {

constexpr int kIconSize = 16;
constexpr int kRecordInterval = 100;  // ms, the recording clock
constexpr int kStartInterval = 100;   // ms, a player's tick when playback starts
constexpr int kTempoMin = 1;
constexpr int kTempoMax = 200;
constexpr int kTempoLargeStep = 10;
// A player that fell this far behind (the machine slept) drops the missed
// ticks instead of playing them all at once.
constexpr std::chrono::seconds kPlayerCatchUpLimit{1};

enum class Glyph { Play, Record };

QIcon glyphIcon(Glyph glyph) {
    QPixmap pm(kIconSize * 2, kIconSize * 2);  // drawn at twice the size, shown sharp on large screens too
    pm.setDevicePixelRatio(2.0);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (glyph == Glyph::Play) {
        QPainterPath triangle;
        triangle.moveTo(4, 2);
        triangle.lineTo(14, 8);
        triangle.lineTo(4, 14);
        triangle.closeSubpath();
        p.setBrush(Qt::black);
        p.drawPath(triangle);
    } else {
        p.setBrush(QColor(220, 0, 0));
        p.drawEllipse(QRectF(3, 3, 10, 10));
    }
    p.end();
    return QIcon(pm);  // the style greys the disabled picture, as on the wave recorder's buttons
}

QComboBox* makeSelector(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    for (int i = 1; i <= MyRec::kSlotCount; ++i) box->addItem(QStringLiteral("Mel %1").arg(i));
    box->setCurrentIndex(0);
    toolkit::preventContextMenu(box);  // no editing menu: the right button does nothing here
    return box;
}

// The button's own state, whether or not its window is disabled for a while.
bool ownEnabled(const QWidget* w) {
    return w->isEnabledTo(w->parentWidget());
}

QScrollBar* makeTempoBar(QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(kTempoMin, kTempoMax);
    bar->setPageStep(kTempoLargeStep);
    bar->setSingleStep(1);
    bar->setValue(kStartInterval);
    toolkit::useSmallHandle(bar);  // at its narrow width the style's handle would fill the bar
    toolkit::preventContextMenu(bar);
    return bar;
}

}  // namespace

AutoPlayer::AutoPlayer(QWidget* frame4, AppState& state, MidiDrum& midi, Dialogs& dialogs,
                       QString programFolder, QObject* parent)
    : QObject(parent),
      state_(state),
      midi_(midi),
      dialogs_(dialogs),
      programFolder_(std::move(programFolder)),
      engine_(state, [&midi](MidiShortMessage m) { return midi.trySendShortMessage(m); }) {
    const uint32_t back = toolkit::backColor(frame4);
    const QIcon play = glyphIcon(Glyph::Play);
    const QIcon record = glyphIcon(Glyph::Record);
    const QString names[4] = {QStringLiteral("Play track 1"), QStringLiteral("Record track 1"),
                              QStringLiteral("Play track 2"), QStringLiteral("Record track 2")};
    for (int i = 0; i < 4; ++i) {
        chkAuto[i] = toolkit::makeGraphicalButton(frame4, QString(), back);
        chkAuto[i]->setIcon(i % 2 == 0 ? play : record);
        chkAuto[i]->setIconSize(QSize(kIconSize, kIconSize));
        chkAuto[i]->setAccessibleName(names[i]);
        chkAuto[i]->setToolTip(names[i]);
        chkAuto[i]->setEnabled(false);
    }
    cbRec1 = makeSelector(frame4);
    cbRec2 = makeSelector(frame4);
    scrTempo1 = makeTempoBar(frame4);
    scrTempo2 = makeTempoBar(frame4);
    auto* divider = new QFrame(frame4);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);

    // Track 1 on the left, track 2 the same 2670 twips further right.
    constexpr int kTrackOffset = 2670;
    for (int track = 1; track <= 2; ++track) {
        const int x = track == 1 ? 0 : kTrackOffset;
        placeTwips(selector(track), x + 90, 300, 930, 315);
        placeTwips(playButton(track), x + 1050, 270, 375, 375);
        placeTwips(recordButton(track), x + 1440, 270, 375, 375);
        placeTwips(tempoBar(track), x + 1860, 330, 780, 255);
    }
    placeTwips(divider, 2655, 210, 30, 465);

    tmrRec = new MyRec::TickTimer(kRecordInterval, this);
    tmrPlay1 = new MyRec::TickTimer(80, this);
    tmrPlay2 = new MyRec::TickTimer(80, this);
    tmrPlay1->setCatchUpLimit(kPlayerCatchUpLimit);
    tmrPlay2->setCatchUpLimit(kPlayerCatchUpLimit);

    for (int i = 0; i < 4; ++i)
        connect(chkAuto[i], &QPushButton::toggled, this, [this, i] { chkAuto_Click(i); });
    connect(scrTempo1, &QScrollBar::valueChanged, this, &AutoPlayer::scrTempo1_Change);
    connect(scrTempo2, &QScrollBar::valueChanged, this, &AutoPlayer::scrTempo2_Change);
    connect(cbRec1->lineEdit(), &QLineEdit::textEdited, this, &AutoPlayer::cbRec1_Change);
    connect(cbRec2->lineEdit(), &QLineEdit::textEdited, this, &AutoPlayer::cbRec2_Change);
    connect(tmrRec, &MyRec::TickTimer::timeout, this, &AutoPlayer::tmrRec_Timer);
    connect(tmrPlay1, &MyRec::TickTimer::timeout, this, &AutoPlayer::tmrPlay1_Timer);
    connect(tmrPlay2, &MyRec::TickTimer::timeout, this, &AutoPlayer::tmrPlay2_Timer);

    // The tap may outlive this panel inside MidiDrum; it then does nothing.
    midi.setRecorderTap([self = QPointer<AutoPlayer>(this)](MidiShortMessage m) {
        if (self) self->engine_.appendEvent(m);
    });
}

// A recording still running is dropped, as when the program ends.
AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::setClock(const MyRec::MonotonicClock& clock) {
    tmrRec->setClock(clock);
    tmrPlay1->setClock(clock);
    tmrPlay2->setClock(clock);
}

bool& AutoPlayer::recording(int track) {
    return track == 1 ? state_.track1Recording : state_.track2Recording;
}
bool& AutoPlayer::playing(int track) {
    return track == 1 ? state_.track1Playing : state_.track2Playing;
}

int AutoPlayer::selectedSlot(int track) const {
    const int index = selector(track)->currentIndex();
    return index >= 0 && index < MyRec::kSlotCount ? index : 0;
}

void AutoPlayer::setRecorderEnabled(bool enabled) {
    if (!enabled) {
        if (state_.track1Recording || state_.track2Recording || state_.track1Playing ||
            state_.track2Playing) {
            tmrPlay1->stop();
            tmrPlay2->stop();
            tmrRec->stop();
        }
        // Each button that was down runs its handler: players stop with their
        // all-notes-off, a recording is stored.
        for (QPushButton* b : chkAuto) b->setChecked(false);
    }
    for (QPushButton* b : chkAuto) b->setEnabled(enabled);
}

void AutoPlayer::loadStoredMelodies() {
    MyRec::loadStoredMelodies(programFolder_, engine_.track1Melodies, engine_.track2Melodies);
}

void AutoPlayer::resetMelodySelectors() {
    cbRec1->setCurrentIndex(0);
    cbRec2->setCurrentIndex(0);
}

void AutoPlayer::chkAuto_Click(int index) {
    switch (index) {
        case 0:
            playClick(1);
            break;
        case 1:
            recordClick(1);
            break;
        case 2:
            playClick(2);
            break;
        case 3:
            recordClick(2);
            break;
        default:
            break;
    }
}

void AutoPlayer::recordClick(int track) {
    const int other = 3 - track;
    if (!recording(track)) {
        // A disabled button starts nothing, whoever calls the handler.
        if (ownEnabled(recordButton(track))) {
            engine_.startRecording();
            engine_.recordChannel = trackChannel(track);
            recording(track) = true;
            tmrRec->start();
            // Stored as the melody's first event; the track's channel takes
            // the current instrument at once.
            midi_.sendChannelMessage(192, trackChannel(track), static_cast<uint8_t>(state_.currentProgram),
                                     0);
            recordButton(other)->setEnabled(false);
            playButton(track)->setEnabled(false);
        }
    } else {
        recording(track) = false;
        tmrRec->stop();
        storeRecording(track);
        playButton(track)->setEnabled(true);
        if (!playing(other)) recordButton(other)->setEnabled(true);
    }
    toolkit::setCheckedQuietly(recordButton(track), recording(track));
}

void AutoPlayer::storeRecording(int track) {
    const int slot = selectedSlot(track);
    MyRec::Melody& melody = engine_.trackMelodies(track)[static_cast<size_t>(slot)];
    engine_.finishRecording(melody);
    const QString path = MyRec::melodyFilePath(programFolder_, track, slot);
    QString why;
    if (!MyRec::writeMelodyFile(path, melody, &why)) {
        std::fprintf(stderr, "Melody file %s not written: %s\n", qPrintable(path), qPrintable(why));
        dialogs_.messageBox(
            QStringLiteral("Melody Cannot Be Saved To %1").arg(QDir::toNativeSeparators(path)),
            MsgIcon::Information, MsgButtons::Ok, QStringLiteral("ERROR"));
    }
}

void AutoPlayer::playClick(int track) {
    const int other = 3 - track;
    const MyRec::Melody& melody = engine_.trackMelodies(track)[static_cast<size_t>(selectedSlot(track))];
    if (playing(track)) {
        playing(track) = false;
        playTimer(track)->stop();
        if (!recording(other)) recordButton(track)->setEnabled(true);
        selector(track)->setEnabled(true);
        midi_.releaseAllNotes(trackChannel(track));
    } else if (melody.hasRecording() && ownEnabled(playButton(track))) {
        if (!engine_.startPlayback(melody, track - 1)) {
            // The port refused the first event: nothing starts, and the box is shown once.
            toolkit::setCheckedQuietly(playButton(track), false);
            midi_.showSendError();
            return;
        }
        selector(track)->setEnabled(false);
        playing(track) = true;
        playTimer(track)->start();
        playTimer(track)->setInterval(kStartInterval);
        tempoBar(track)->setValue(kStartInterval);
        recordButton(track)->setEnabled(false);
    }
    // An empty slot pops the button back up.
    toolkit::setCheckedQuietly(playButton(track), playing(track));
}

void AutoPlayer::scrTempo1_Change() {
    tmrPlay1->setInterval(scrTempo1->value());
}
void AutoPlayer::scrTempo2_Change() {
    tmrPlay2->setInterval(scrTempo2->value());
}

void AutoPlayer::cbRec1_Change() {
    undoTypedText(cbRec1);
}
void AutoPlayer::cbRec2_Change() {
    undoTypedText(cbRec2);
}

// Only the five entries are slots: typed text goes back to the selected
// entry's, and the keys go on to the piano.
void AutoPlayer::undoTypedText(QComboBox* box) {
    box->setEditText(box->itemText(selectedSlot(box == cbRec1 ? 1 : 2)));
    if (instrumentButton_ && instrumentButton_->isEnabled())
        instrumentButton_->setFocus(Qt::OtherFocusReason);
    else
        box->clearFocus();
    box->update();
}

void AutoPlayer::tmrRec_Timer() {
    const bool full = engine_.recordingFull();
    if (engine_.advanceRecordClock() && !full) return;
    // The recording has reached the last tick an event can carry, or holds
    // all the events a melody can: it stops and is stored like one stopped by
    // its button.
    const int track = state_.track1Recording ? 1 : 2;
    if (!recording(track)) return;
    recordButton(track)->setChecked(false);
    dialogs_.messageBox(
        full ? QStringLiteral("The Recording Has Reached Its Maximum Number Of Events And Was Stopped And Saved.")
             : QStringLiteral(
                   "The Recording Has Reached Its Maximum Length (54 Min 36 Sec) And Was Stopped And Saved."),
        MsgIcon::Information, MsgButtons::Ok, QStringLiteral("Info"));
}

void AutoPlayer::tmrPlay1_Timer() {
    engine_.playTick[0] += 1;
    if (!engine_.playerStep(engine_.track1Melodies[static_cast<size_t>(selectedSlot(1))], 0)) stopAfterSendError(1);
}

void AutoPlayer::tmrPlay2_Timer() {
    engine_.playTick[1] += 1;
    if (!engine_.playerStep(engine_.track2Melodies[static_cast<size_t>(selectedSlot(2))], 1)) stopAfterSendError(2);
}

// The port refused an event: the player stops as by its button, then the box
// is shown once, not once per tick.
void AutoPlayer::stopAfterSendError(int track) {
    if (!playing(track)) return;
    playButton(track)->setChecked(false);
    midi_.showSendError();
}
