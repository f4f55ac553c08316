// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/autoplayer.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>

#include "app/toolkit/accessible.h"
#include "app/toolkit/toolkit.h"
#include "recorder/melodyschedule.h"

using toolkit::placeTwips;

namespace {

constexpr int kIconSize = 16;
constexpr int kTempoLargeStep = 10;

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

// A selector's list. An entry shows its slot's name with a mark after it
// while the slot holds a recording ("Mel 2 •"); the name itself, the text
// the selector's field shows and the entry's own text, stays as it is.
class SlotList final : public QStandardItemModel {
  public:
    using QStandardItemModel::QStandardItemModel;
    static constexpr int kFilledRole = Qt::UserRole + 1;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && QStandardItemModel::data(index, kFilledRole).toBool())
            return QStandardItemModel::data(index, Qt::EditRole).toString() + QStringLiteral(" \u2022");
        return QStandardItemModel::data(index, role);
    }
};

QComboBox* makeSelector(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setModel(new SlotList(box));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    for (int i = 1; i <= MyRec::kSlotCount; ++i) {
        //: "Mel" short for melody: the melody slot of that number; fits a 45-pixel list
        box->addItem(AutoPlayer::tr("Mel %1").arg(i));
    }
    box->setCurrentIndex(0);
    toolkit::preventContextMenu(box);  // no editing menu: the right button does nothing here
    return box;
}

QScrollBar* makeTempoBar(QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(TrackMachine::kTempoMin, TrackMachine::kTempoMax);
    bar->setPageStep(kTempoLargeStep);
    bar->setSingleStep(1);
    bar->setValue(TrackMachine::kStartTempo);
    toolkit::useSmallHandle(bar);  // at its narrow width the style's handle would fill the bar
    toolkit::preventContextMenu(bar);
    return bar;
}

}  // namespace

AutoPlayer::AutoPlayer(QWidget* frame4, TrackMachine& tracks, QObject* parent)
    : QObject(parent), tracks_(&tracks) {
    build(frame4);
}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::build(QWidget* frame4) {
    const uint32_t back = toolkit::backColor(frame4);
    const QIcon play = glyphIcon(Glyph::Play);
    const QIcon record = glyphIcon(Glyph::Record);
    const QString names[4] = {tr("Play track 1"), tr("Record track 1"), tr("Play track 2"),
                              tr("Record track 2")};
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

    tmrRec = &tracks_->recordTimer();
    tmrPlay1 = &tracks_->playTimer(1);
    tmrPlay2 = &tracks_->playTimer(2);

    for (int i = 0; i < 4; ++i)
        connect(chkAuto[i], &QPushButton::toggled, this, [this, i] { chkAuto_Click(i); });
    connect(scrTempo1, &QScrollBar::valueChanged, this, &AutoPlayer::scrTempo1_Change);
    connect(scrTempo2, &QScrollBar::valueChanged, this, &AutoPlayer::scrTempo2_Change);
    connect(cbRec1, &QComboBox::currentIndexChanged, this, [this](int i) { slotChosen(1, i); });
    connect(cbRec2, &QComboBox::currentIndexChanged, this, [this](int i) { slotChosen(2, i); });
    connect(cbRec1->lineEdit(), &QLineEdit::textEdited, this, &AutoPlayer::cbRec1_Change);
    connect(cbRec2->lineEdit(), &QLineEdit::textEdited, this, &AutoPlayer::cbRec2_Change);
    connect(tracks_, &TrackMachine::changed, this, &AutoPlayer::redraw);
    for (QComboBox* box : {cbRec1, cbRec2}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    redraw();
}

bool AutoPlayer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick) return false;
    const int track = watched == cbRec1 || watched == cbRec1->lineEdit() ? 1 : 2;
    emit melodyViewAsked(track);
    return true;
}

void AutoPlayer::resetMelodySelectors() {
    cbRec1->setCurrentIndex(0);
    cbRec2->setCurrentIndex(0);
}

// A click has already flipped the button; it shows the track's state again
// whether or not the click started or stopped anything.
void AutoPlayer::chkAuto_Click(int index) {
    const int track = index < 2 ? 1 : 2;
    if (index % 2 == 0)
        tracks_->togglePlay(track);
    else
        tracks_->toggleRecord(track);
    redraw();
}

void AutoPlayer::scrTempo1_Change() {
    tracks_->setTempo(1, scrTempo1->value());
}
void AutoPlayer::scrTempo2_Change() {
    tracks_->setTempo(2, scrTempo2->value());
}

// A selection the tracks refuse (typed text that names no slot, say) goes
// back to the slot they keep.
void AutoPlayer::slotChosen(int track, int index) {
    tracks_->selectSlot(track, index);
    redraw();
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
    box->setEditText(box->itemText(tracks_->selectedSlot(box == cbRec1 ? 1 : 2)));
    if (instrumentButton_ && instrumentButton_->isEnabled())
        instrumentButton_->setFocus(Qt::OtherFocusReason);
    else
        box->clearFocus();
    box->update();
}

void AutoPlayer::showSlotMarks(int track) {
    QComboBox* box = selector(track);
    const MyRec::MelodySlots& melodies = tracks_->engine().trackMelodies(track);
    for (int slot = 0; slot < MyRec::kSlotCount; ++slot) {
        const MyRec::Melody& melody = melodies[static_cast<size_t>(slot)];
        const bool filled = melody.hasRecording();
        SlotLength& length = lengths_[track == 1 ? 0 : 1][static_cast<size_t>(slot)];
        const int32_t lastEvent = melody.events.size() >= 2 ? melody.events[melody.events.size() - 2] : 0;
        if (length.events != melody.events.data() || length.size != melody.events.size() ||
            length.lastEvent != lastEvent) {
            length = {melody.events.data(), melody.events.size(), lastEvent, MyRec::loopSteps(melody)};
        }
        if (box->itemData(slot, SlotList::kFilledRole).toBool() != filled)
            box->setItemData(slot, filled, SlotList::kFilledRole);
        // The length as the track's tempo bar would play it now.
        const double seconds = static_cast<double>(length.steps) * tracks_->tempo(track) / 1000.0;
        const QVariant tip =
            filled ? QVariant(tr("Holds a recording of %1 s").arg(seconds, 0, 'f', 1)) : QVariant();
        if (box->itemData(slot, Qt::ToolTipRole) != tip) box->setItemData(slot, tip, Qt::ToolTipRole);
    }
}

void AutoPlayer::redraw() {
    for (int track = 1; track <= 2; ++track) {
        showSlotMarks(track);
        toolkit::setCheckedQuietly(playButton(track), tracks_->isPlaying(track));
        toolkit::setCheckedQuietly(recordButton(track), tracks_->isRecording(track));
        playButton(track)->setEnabled(tracks_->playEnabled(track));
        recordButton(track)->setEnabled(tracks_->recordEnabled(track));
        QComboBox* box = selector(track);
        box->setEnabled(tracks_->selectorEnabled(track));
        if (box->currentIndex() != tracks_->selectedSlot(track)) box->setCurrentIndex(tracks_->selectedSlot(track));
        if (tempoBar(track)->value() != tracks_->tempo(track)) tempoBar(track)->setValue(tracks_->tempo(track));
        const QString slot = box->itemText(tracks_->selectedSlot(track));
        //: %1 the track's number, %2 its melody slot ("Mel 3")
        toolkit::setAccessibleText(playButton(track), tr("Play track %1, %2").arg(track).arg(slot),
                                   tr("Plays the melody over and over"));
        //: %1 the track's number, %2 its melody slot ("Mel 3")
        toolkit::setAccessibleText(recordButton(track), tr("Record track %1, %2").arg(track).arg(slot),
                                   tr("Records what is played into the melody"));
        // A screen reader on Linux reads a combo box's value as its name: the description says what it is.
        toolkit::setAccessibleText(box, tr("Track %1 melody").arg(track), tr("Track %1 melody").arg(track));
    }
}
