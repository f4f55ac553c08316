// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/melodyview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/toolkit/toolkit.h"
#include "core/session.h"
#include "core/trackmachine.h"
#include "recorder/mathhelper.h"

namespace melodyview {

namespace {

// A melody spread over fewer semitones still gets an octave of rows, so that
// one note is not a bar as high as the lane.
constexpr int kLeastPianoRows = 12;

}  // namespace

Lane laneOf(const MyRec::MelodyEvent* events, int count, int32_t lengthTicks) {
    Lane lane;
    lane.lengthTicks = std::max(lengthTicks, 0);
    std::array<int, 128> open;
    open.fill(-1);
    std::array<bool, 128> drumUsed{};
    int lowest = 128;
    int highest = -1;
    for (int i = 0; i < count; ++i) {
        const auto e = static_cast<uint32_t>(events[i]);
        const uint32_t status = e & 0xFFu;
        const uint32_t kind = status & 0xF0u;
        const int note = static_cast<int>((e >> 8) & 0x7Fu);
        const int32_t tick = std::max<int32_t>(MathHelper::highWord(static_cast<int32_t>(e)), 0);
        // The player gives the drum velocity to the same messages.
        const bool drum = (status & 9u) == 9u;
        if (kind == 0x90u) {
            if (drum) {
                lane.notes.push_back({0, note, true, tick, tick});
                drumUsed[static_cast<size_t>(note)] = true;
                continue;
            }
            // The same key struck again ends the note it still sounds.
            if (open[note] >= 0) lane.notes[static_cast<size_t>(open[note])].end = tick;
            open[note] = static_cast<int>(lane.notes.size());
            lane.notes.push_back({0, note, false, tick, tick});
            lowest = std::min(lowest, note);
            highest = std::max(highest, note);
        } else if (kind == 0x80u && !drum && open[note] >= 0) {
            lane.notes[static_cast<size_t>(open[note])].end = tick;
            open[note] = -1;
        }
    }
    for (int note = 0; note < 128; ++note) {
        if (open[note] < 0) continue;
        Note& n = lane.notes[static_cast<size_t>(open[note])];
        n.end = std::max(n.start, std::min(n.start + kOpenNoteTicks, lane.lengthTicks));
    }
    if (highest >= 0) {
        if (highest - lowest + 1 < kLeastPianoRows) {
            lowest = std::max(0, lowest - (kLeastPianoRows - (highest - lowest + 1)) / 2);
            highest = std::min(127, std::max(highest, lowest + kLeastPianoRows - 1));
        }
        lane.lowestPitch = lowest;
        lane.highestPitch = highest;
    }
    for (int note = 0; note < 128; ++note) {
        if (drumUsed[static_cast<size_t>(note)]) lane.drumNotes.push_back(note);
    }
    for (Note& n : lane.notes) {
        if (n.drum) {
            const auto at = std::lower_bound(lane.drumNotes.begin(), lane.drumNotes.end(), n.note);
            n.row = lane.pianoRows() + static_cast<int>(at - lane.drumNotes.begin());
        } else {
            n.row = lane.highestPitch - n.note;
        }
    }
    std::stable_sort(lane.notes.begin(), lane.notes.end(),
                     [](const Note& a, const Note& b) { return a.start < b.start; });
    return lane;
}

QString noteName(int note) {
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return QStringLiteral("%1%2").arg(QLatin1String(kNames[note % 12])).arg(note / 12 - 1);
}

}  // namespace melodyview

using melodyview::Lane;
using melodyview::Note;

namespace {

constexpr uint32_t kWindowColor = 0xFFC0C0;  // the main window's
constexpr int kRulerHeight = 18;
constexpr int kHeaderHeight = 18;
constexpr int kGutter = 118;  // the row names
constexpr int kRightMargin = 6;
constexpr int kLaneGap = 4;  // below each lane's plot
constexpr int kMaxRowHeight = 14;
constexpr int kMinDrumRowHeight = 10;
constexpr int kLeastNoteWidth = 3;  // a note played and released in one tick still shows
constexpr int kDrumMarkWidth = 5;
constexpr int kPlayheadWidth = 2;
constexpr double kMinSpanMs = 2000;
constexpr double kRecordingSpanStepMs = 10000;  // a take's lane grows in steps of this while fitted
constexpr double kMaxPxPerMs = 2.0;
constexpr double kWheelZoom = 1.25;

bool isBlackKey(int note) {
    switch (note % 12) {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

// A step of the ruler that leaves at least `minPx` between its marks.
double rulerStepMs(double pxPerMs, double minPx) {
    static const double kSteps[] = {10,    20,    50,    100,   200,    500,    1000,   2000,   5000,
                                    10000, 15000, 30000, 60000, 120000, 300000, 600000, 1200000};
    for (double s : kSteps) {
        if (s * pxPerMs >= minPx) return s;
    }
    return 3600000;
}

QString seconds(double ms, int decimals) {
    return QString::number(ms / 1000.0, 'f', decimals);
}

}  // namespace

// ---- the canvas ----

MelodyLanes::MelodyLanes(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("melodyLanes"));
    setMinimumSize(360, 200);
    setMouseTracking(true);
    setAttribute(Qt::WA_AlwaysShowToolTips);  // the main window keeps the focus while the user plays
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameTimer_ = new QTimer(this);
    frameTimer_->setSingleShot(true);
    frameTimer_->setTimerType(Qt::PreciseTimer);
    connect(frameTimer_, &QTimer::timeout, this, &MelodyLanes::frame);

    TrackMachine& tracks = session_.tracks();
    connect(&tracks, &TrackMachine::changed, this, &MelodyLanes::tracksChanged);
    connect(&tracks, &TrackMachine::melodyChanged, this, &MelodyLanes::melodyChanged);
    connect(&tracks, &TrackMachine::playTicked, this, [this] { askFrame(); });
    connect(&tracks, &TrackMachine::recordTicked, this, [this](int track) { recordTicked(track); });
    readLane(1);
    readLane(2);
}

QRect MelodyLanes::laneRect(int track) const {
    const int h = std::max(0, (height() - kRulerHeight) / 2);
    return QRect(0, kRulerHeight + (track == 1 ? 0 : h), width(), h);
}

QRect MelodyLanes::plotRect(int track) const {
    const QRect lane = laneRect(track);
    return QRect(kGutter, lane.top() + kHeaderHeight, std::max(1, width() - kGutter - kRightMargin),
                 std::max(1, lane.height() - kHeaderHeight - kLaneGap));
}

double MelodyLanes::xOfMs(double ms) const {
    return kGutter + (ms - firstMs_) * pxPerMs_;
}

double MelodyLanes::msOfX(double x) const {
    return firstMs_ + (x - kGutter) / pxPerMs_;
}

// Piano rows share what the drum rows leave; drum rows keep room for their names.
int MelodyLanes::rowHeight(int track, bool drum) const {
    const Lane& l = lane(track);
    const int plotH = plotRect(track).height();
    const int pianoRows = l.pianoRows();
    const int drumRows = static_cast<int>(l.drumNotes.size());
    int drumH = 0;
    if (drumRows > 0) {
        drumH = pianoRows == 0 ? plotH / drumRows
                               : std::max(plotH / (pianoRows + drumRows),
                                          std::min(kMinDrumRowHeight, plotH / (2 * drumRows)));
        drumH = std::clamp(drumH, 1, kMaxRowHeight);
    }
    if (drum) return drumH;
    if (pianoRows == 0) return 0;
    return std::clamp((plotH - drumRows * drumH) / pianoRows, 1, kMaxRowHeight);
}

int MelodyLanes::rowTop(int track, int row) const {
    const Lane& l = lane(track);
    const int top = plotRect(track).top();
    const int pianoRows = l.pianoRows();
    if (row < pianoRows) return top + row * rowHeight(track, false);
    return top + pianoRows * rowHeight(track, false) + (row - pianoRows) * rowHeight(track, true);
}

int MelodyLanes::rowAt(int track, int y) const {
    const Lane& l = lane(track);
    for (int row = 0; row < l.rows(); ++row) {
        const int top = rowTop(track, row);
        const int h = rowHeight(track, row >= l.pianoRows());
        if (y >= top && y < top + h) return row;
    }
    return -1;
}

int MelodyLanes::rowCenterY(int track, int note, bool drum) const {
    const Lane& l = lane(track);
    int row = -1;
    if (drum) {
        const auto at = std::find(l.drumNotes.begin(), l.drumNotes.end(), note);
        if (at != l.drumNotes.end()) row = l.pianoRows() + static_cast<int>(at - l.drumNotes.begin());
    } else if (note >= l.lowestPitch && note <= l.highestPitch) {
        row = l.highestPitch - note;
    }
    if (row < 0) return -1;
    return rowTop(track, row) + rowHeight(track, drum) / 2;
}

QColor MelodyLanes::noteColor(int track) {
    return track == 1 ? QColor(30, 70, 190) : QColor(20, 130, 60);
}
QColor MelodyLanes::drumColor() {
    return QColor(210, 100, 0);
}
QColor MelodyLanes::playheadColor() {
    return QColor(230, 0, 0);
}
QColor MelodyLanes::plotColor() {
    return QColor(255, 255, 255);
}

void MelodyLanes::readLane(int track) {
    TrackMachine& tracks = session_.tracks();
    MyRec::Engine& engine = tracks.engine();
    Lane l;
    if (tracks.isRecording(track)) {
        // The take as it grows, with the velocities it would keep if it stopped now.
        l = melodyview::laneOf(
            engine.recordBuffer.data(),
            std::min<int>(engine.recordCount, static_cast<int>(engine.recordBuffer.size())),
            engine.recordTick);
        l.empty = false;
        l.recording = true;
        l.pianoVel = session_.state().pianoVelocity;
        l.drumVel = session_.state().drumVelocity;
    } else {
        const MyRec::Melody& m = engine.trackMelodies(track)[static_cast<size_t>(tracks.selectedSlot(track))];
        if (m.hasRecording()) {
            int32_t last = 0;
            for (int i = 0; i < m.eventCount(); ++i)
                last = std::max<int32_t>(last, MathHelper::highWord(m.events[i]));
            l = melodyview::laneOf(m.events.data(), m.eventCount(), last);
            l.empty = false;
            l.pianoVel = m.pianoVel;
            l.drumVel = m.drumVel;
        }
    }
    l.slot = tracks.selectedSlot(track);
    l.tempoMs = tracks.tempo(track);
    lanes_[index(track)] = std::move(l);
    recordDirty_[index(track)] = false;
}

void MelodyLanes::tracksChanged() {
    TrackMachine& tracks = session_.tracks();
    bool moved = false;
    for (int track = 1; track <= 2; ++track) {
        const Lane& l = lane(track);
        if (l.slot != tracks.selectedSlot(track) || l.tempoMs != tracks.tempo(track) ||
            l.recording != tracks.isRecording(track)) {
            readLane(track);
            moved = true;
        }
    }
    if (moved) invalidate();
    askFrame();
}

void MelodyLanes::melodyChanged(int track, int slot) {
    if (slot != session_.tracks().selectedSlot(track)) return;
    readLane(track);
    invalidate();
}

void MelodyLanes::recordTicked(int track) {
    recordDirty_[index(track)] = true;
    askFrame();
}

// At most one frame at the display's rate, however fast the clocks tick.
void MelodyLanes::askFrame() {
    if (frameTimer_->isActive()) return;
    double hz = screen() ? screen()->refreshRate() : 60.0;
    if (!(hz >= 10 && hz <= 240)) hz = 60.0;
    frameTimer_->start(static_cast<int>(std::lround(1000.0 / hz)));
}

QRect MelodyLanes::headStrip(int track, int x) const {
    const QRect plot = plotRect(track);
    return QRect(x - 1, plot.top(), kPlayheadWidth + 2, plot.height());
}

// Where the track's playhead stands in view now; -1 when it does not play or stands out of view.
int MelodyLanes::headXFor(int track) const {
    TrackMachine& tracks = session_.tracks();
    if (!tracks.isPlaying(track)) return -1;
    const double ms = double(tracks.engine().playTick[index(track)]) * lane(track).tempoMs;
    const QRect plot = plotRect(track);
    const int x = static_cast<int>(std::lround(xOfMs(ms)));
    return x >= plot.left() && x <= plot.right() ? x : -1;
}

void MelodyLanes::frame() {
    TrackMachine& tracks = session_.tracks();
    for (int track = 1; track <= 2; ++track) {
        const size_t i = index(track);
        if (recordDirty_[i] && tracks.isRecording(track)) {
            readLane(track);
            invalidate();
        }
        int x = headXFor(track);
        if (x < 0 && tracks.isPlaying(track) && headX_[i] >= 0 && !fitted_) {
            // The playhead left the view while it showed there: the view
            // follows it a page on, or back to its start.
            const double ms = double(tracks.engine().playTick[i]) * lane(track).tempoMs;
            setFirstMs(std::max(0.0, ms - 0.05 * plotRect(track).width() / pxPerMs_));
            x = headXFor(track);
        }
        if (x != headX_[i]) {
            if (headX_[i] >= 0) update(headStrip(track, headX_[i]));
            if (x >= 0) update(headStrip(track, x));
            headX_[i] = x;
        }
    }
}

void MelodyLanes::invalidate() {
    if (fitted_) refit();
    redrawAll();
}

// The picture is drawn anew at the next paint, the playheads where they stand now.
void MelodyLanes::redrawAll() {
    pictureDirty_ = true;
    for (int track = 1; track <= 2; ++track) headX_[index(track)] = headXFor(track);
    update();
    emit viewMoved();
}

double MelodyLanes::longestMs() const {
    return std::max(lanes_[0].lengthMs(), lanes_[1].lengthMs());
}

void MelodyLanes::refit() {
    double span = std::max(longestMs() * 1.05, kMinSpanMs);
    if (lanes_[0].recording || lanes_[1].recording)
        span = std::max(kRecordingSpanStepMs,
                        std::ceil(longestMs() / kRecordingSpanStepMs) * kRecordingSpanStepMs);
    pxPerMs_ = std::min(kMaxPxPerMs, plotRect(1).width() / span);
    firstMs_ = 0;
}

void MelodyLanes::fitAll() {
    fitted_ = true;
    invalidate();
}

void MelodyLanes::setFirstMs(double ms) {
    const double visible = plotRect(1).width() / pxPerMs_;
    const double last = std::max(0.0, std::max(longestMs() * 1.05, visible) - visible);
    ms = std::clamp(ms, 0.0, last);
    fitted_ = false;
    if (ms == firstMs_) return;
    firstMs_ = ms;
    redrawAll();
}

void MelodyLanes::zoomBy(double factor, double aroundX) {
    const double at = msOfX(aroundX);
    const double leastPxPerMs = plotRect(1).width() / std::max(longestMs() * 4, kMinSpanMs);
    pxPerMs_ = std::clamp(pxPerMs_ * factor, std::min(leastPxPerMs, pxPerMs_), kMaxPxPerMs);
    fitted_ = false;
    firstMs_ = -1;  // set below, whatever it was
    setFirstMs(at - (aroundX - kGutter) / pxPerMs_);
}

void MelodyLanes::scrollByPixels(double dx) {
    setFirstMs(firstMs_ + dx / pxPerMs_);
}

void MelodyLanes::wheelEvent(QWheelEvent* event) {
    const QPoint d = event->angleDelta();
    const double notches = (d.y() != 0 ? d.y() : d.x()) / 120.0;
    if (notches == 0) return;
    if (event->modifiers() & Qt::ControlModifier) {
        zoomBy(std::pow(kWheelZoom, notches), event->position().x());
    } else {
        scrollByPixels(-notches * plotRect(1).width() / 10.0);
    }
    event->accept();
}

void MelodyLanes::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalidate();
    askFrame();
}

QString MelodyLanes::noteTextAt(const QPoint& pos) const {
    for (int track = 1; track <= 2; ++track) {
        if (!plotRect(track).contains(pos)) continue;
        const Lane& l = lane(track);
        const int row = rowAt(track, pos.y());
        if (row < 0) return {};
        const double slack = 3 / pxPerMs_;  // ms: a few pixels either side
        const double ms = msOfX(pos.x());
        const Note* best = nullptr;
        double bestDistance = 0;
        for (const Note& n : l.notes) {
            if (n.row != row) continue;
            const double start = double(n.start) * l.tempoMs;
            const double end =
                n.drum ? start : std::max(double(n.end) * l.tempoMs, start + kLeastNoteWidth / pxPerMs_);
            if (ms < start - slack || ms > end + slack) continue;
            const double distance = ms < start ? start - ms : (ms > end ? ms - end : 0);
            if (!best || distance < bestDistance) {
                best = &n;
                bestDistance = distance;
            }
        }
        if (!best) return {};
        const double start = double(best->start) * l.tempoMs;
        if (best->drum) {
            const int sound = best->note - 35;
            const DrumSoundNames& names = session_.drumSoundNames();
            QString name = shownDrumSound(names, sound);
            if (name.isEmpty()) name = tr("Drum note %1").arg(best->note);
            //: a struck note: %1 its sound or note name, %3 the seconds from the melody's start
            return tr("%1, velocity %2, at %3 s").arg(name).arg(l.drumVel).arg(seconds(start, 2));
        }
        if (best->end == best->start)
            return tr("%1, velocity %2, at %3 s")
                .arg(melodyview::noteName(best->note))
                .arg(l.pianoVel)
                .arg(seconds(start, 2));
        //: a held note: %1 its note name, %3 and %4 the seconds it starts and ends at
        return tr("%1, velocity %2, %3 s to %4 s")
            .arg(melodyview::noteName(best->note))
            .arg(l.pianoVel)
            .arg(seconds(start, 2), seconds(double(best->end) * l.tempoMs, 2));
    }
    return {};
}

bool MelodyLanes::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = noteTextAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void MelodyLanes::paintEvent(QPaintEvent* event) {
    const qreal dpr = devicePixelRatioF();
    if (pictureDirty_ || picture_.size() != size() * dpr) {
        drawPicture();
        pictureDirty_ = false;
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawPixmap(r, picture_, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
    for (int track = 1; track <= 2; ++track) {
        const int x = headX_[index(track)];
        if (x < 0) continue;
        const QRect plot = plotRect(track);
        p.fillRect(QRect(x, plot.top(), kPlayheadWidth, plot.height()), playheadColor());
    }
}

void MelodyLanes::drawPicture() {
    const qreal dpr = devicePixelRatioF();
    picture_ = QPixmap(size() * dpr);
    picture_.setDevicePixelRatio(dpr);
    picture_.fill(toolkit::colorFromBgr(kWindowColor));
    QPainter p(&picture_);
    p.setFont(font());

    // The ruler: seconds along the top, marks far enough apart for their numbers.
    const QFontMetrics fm(font());
    const double step = rulerStepMs(pxPerMs_, fm.horizontalAdvance(QStringLiteral("00.00 s")) + 8);
    const int decimals = step < 100 ? 2 : (step < 1000 ? 1 : 0);
    const double lastMs = msOfX(width() - kRightMargin);
    p.setPen(Qt::black);
    p.drawText(QRect(4, 0, kGutter - 8, kRulerHeight), Qt::AlignVCenter | Qt::AlignLeft,
               //: heading of the time ruler; fits about 60 pixels
               tr("Seconds"));
    for (double ms = std::ceil(firstMs_ / step) * step; ms <= lastMs; ms += step) {
        const int x = static_cast<int>(std::lround(xOfMs(ms)));
        p.drawLine(x, kRulerHeight - 5, x, kRulerHeight - 1);
        p.drawText(QRect(x + 2, 0, 80, kRulerHeight - 2), Qt::AlignVCenter | Qt::AlignLeft,
                   //: seconds on the time ruler
                   tr("%1 s").arg(seconds(ms, decimals)));
    }
    for (int track = 1; track <= 2; ++track) drawLane(p, track);
}

QString MelodyLanes::headerText(int track) const {
    const Lane& l = lane(track);
    //: a lane's heading: %1 the track, %2 its melody slot ("Mel" short for melody), %3 the seconds
    //: recorded so far, %4 the track's milliseconds a step
    if (l.recording)
        return tr("Track %1   Mel %2   Recording   %3 s   Tempo %4 ms")
            .arg(track)
            .arg(l.slot + 1)
            .arg(seconds(l.lengthMs(), 1))
            .arg(l.tempoMs);
    //: a lane's heading: %1 the track, %2 its melody slot ("Mel" short for melody), %3 the track's
    //: milliseconds a step
    if (l.empty)
        return tr("Track %1   Mel %2   (empty)   Tempo %3 ms").arg(track).arg(l.slot + 1).arg(l.tempoMs);
    //: a lane's heading: %1 the track, %2 its melody slot ("Mel" short for melody), %3 the melody's seconds,
    //: %4 the track's milliseconds a step
    return tr("Track %1   Mel %2   Length %3 s   Tempo %4 ms")
        .arg(track)
        .arg(l.slot + 1)
        .arg(seconds(l.lengthMs(), 1))
        .arg(l.tempoMs);
}

void MelodyLanes::drawLane(QPainter& p, int track) {
    const Lane& l = lane(track);
    const QRect box = laneRect(track);
    const QRect plot = plotRect(track);
    const QFontMetrics fm(p.font());

    const QString header = headerText(track);
    p.setPen(Qt::black);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(4, box.top(), box.width() - 8, kHeaderHeight), Qt::AlignVCenter | Qt::AlignLeft, header);
    p.setFont(font());

    p.fillRect(plot, plotColor());
    p.setClipRect(plot);
    // Rows of the black keys a shade darker, as on a keyboard turned on its side.
    const int pianoH = rowHeight(track, false);
    for (int row = 0; row < l.pianoRows(); ++row) {
        if (isBlackKey(l.highestPitch - row))
            p.fillRect(QRect(plot.left(), rowTop(track, row), plot.width(), pianoH), QColor(236, 236, 244));
    }
    // Seconds as light lines, the melody's end as a dark one.
    const double step = rulerStepMs(pxPerMs_, fm.horizontalAdvance(QStringLiteral("00.00 s")) + 8);
    p.setPen(QColor(215, 215, 228));
    for (double ms = std::ceil(firstMs_ / step) * step; ms <= msOfX(plot.right()); ms += step) {
        const int x = static_cast<int>(std::lround(xOfMs(ms)));
        p.drawLine(x, plot.top(), x, plot.bottom());
    }
    if (l.pianoRows() > 0 && !l.drumNotes.empty()) {
        const int y = rowTop(track, l.pianoRows());
        p.setPen(QColor(150, 150, 170));
        p.drawLine(plot.left(), y, plot.right(), y);
    }
    if (!l.empty) {
        const int x = static_cast<int>(std::lround(xOfMs(l.lengthMs())));
        p.setPen(QColor(90, 90, 110));
        p.drawLine(x, plot.top(), x, plot.bottom());
    }

    // The notes in view; each a bar, each strike a mark.
    const double firstVisible = msOfX(plot.left() - kDrumMarkWidth);
    const double lastVisible = msOfX(plot.right() + kDrumMarkWidth);
    const int drumH = rowHeight(track, true);
    for (const Note& n : l.notes) {
        const double start = double(n.start) * l.tempoMs;
        if (start > lastVisible) break;  // by start
        const double end = double(n.end) * l.tempoMs;
        if (end < firstVisible) continue;
        const int x0 = static_cast<int>(std::lround(xOfMs(start)));
        const int top = rowTop(track, n.row);
        if (n.drum) {
            const int inset = drumH > 4 ? 1 : 0;
            p.fillRect(QRect(x0 - kDrumMarkWidth / 2, top + inset, kDrumMarkWidth, drumH - 2 * inset),
                       drumColor());
        } else {
            const int x1 = static_cast<int>(std::lround(xOfMs(end)));
            const int inset = pianoH > 4 ? 1 : 0;
            p.fillRect(QRect(x0, top + inset, std::max(kLeastNoteWidth, x1 - x0), pianoH - 2 * inset),
                       noteColor(track));
        }
    }
    p.setClipping(false);

    // The names of the rows at the lane's left edge: every row that has room,
    // the C's first when the piano's rows are too thin for all.
    const int textH = fm.height();
    const QRect names(4, plot.top(), kGutter - 8, plot.height());
    p.setPen(Qt::black);
    int lastLabelBottom = plot.top() - textH;
    auto label = [&](int centerY, const QString& text) {
        const int top = centerY - textH / 2;
        if (top < lastLabelBottom || top + textH > plot.bottom() + textH / 2) return;
        p.drawText(QRect(names.left(), top, names.width(), textH), Qt::AlignVCenter | Qt::AlignRight,
                   fm.elidedText(text, Qt::ElideRight, names.width()));
        lastLabelBottom = top + textH;
    };
    const bool everyRow = pianoH >= textH - 2;
    for (int row = 0; row < l.pianoRows(); ++row) {
        const int note = l.highestPitch - row;
        if (everyRow || note % 12 == 0 || row == 0 || row == l.pianoRows() - 1)
            label(rowTop(track, row) + pianoH / 2, melodyview::noteName(note));
    }
    const DrumSoundNames& sounds = session_.drumSoundNames();
    for (size_t d = 0; d < l.drumNotes.size(); ++d) {
        const int sound = l.drumNotes[d] - 35;
        QString name = shownDrumSound(sounds, sound);
        if (name.isEmpty()) name = tr("Drum note %1").arg(l.drumNotes[d]);
        label(rowTop(track, l.pianoRows() + static_cast<int>(d)) + drumH / 2, name);
    }
    if (l.empty) {
        p.setPen(QColor(110, 110, 130));
        p.drawText(plot, Qt::AlignCenter, tr("No melody recorded in this slot"));
    }
}

// ---- the window ----

MelodyView* MelodyView::showFor(QWidget* mainWindow, Session& session) {
    MelodyView* view = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A view closed a moment ago is on its way out: it is not shown again.
        auto* found = qobject_cast<MelodyView*>(w);
        if (found && found->mainWindow_ == mainWindow && found->isVisible()) view = found;
    }
    if (!view) view = new MelodyView(mainWindow, session);
    view->setWindowState(view->windowState() & ~Qt::WindowMinimized);
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}

MelodyView::MelodyView(QWidget* mainWindow, Session& session)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("MelodyView"));
    setWindowTitle(tr("Melody View"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    toolkit::setBackColor(this, kWindowColor);
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);

    lanes = new MelodyLanes(session, this);
    scrollBar = new QScrollBar(Qt::Horizontal, this);
    scrollBar->setFocusPolicy(Qt::NoFocus);  // the keys stay the window's, to go on to the piano
    toolkit::preventContextMenu(scrollBar);
    //: how the mouse wheel and the keys move the view; key names such as Ctrl and Home as a keyboard shows
    //: them
    auto* hint = new QLabel(tr("Wheel: scroll   Ctrl+Wheel: zoom   Home: whole melody"), this);
    // The slot that changed last goes back to what it held before, and forward again.
    undoTake = new QPushButton(tr("Undo Last Take"), this);
    //: brings back the take that Undo Last Take took away
    redoTake = new QPushButton(tr("Redo"), this);
    for (QPushButton* b : {undoTake, redoTake}) b->setFocusPolicy(Qt::NoFocus);
    TrackMachine& tracks = session.tracks();
    connect(undoTake, &QPushButton::clicked, this, [&tracks] { tracks.undoLastTake(); });
    connect(redoTake, &QPushButton::clicked, this, [&tracks] { tracks.redoTake(); });
    auto updateHistory = [this, &tracks] {
        undoTake->setEnabled(tracks.undoAvailable());
        redoTake->setEnabled(tracks.redoAvailable());
    };
    connect(&tracks, &TrackMachine::changed, this, updateHistory);
    updateHistory();
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(4, 0, 4, 2);
    bottom->addWidget(undoTake);
    bottom->addWidget(redoTake);
    bottom->addWidget(scrollBar, 1);
    bottom->addWidget(hint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(lanes, 1);
    layout->addLayout(bottom);
    resize(760, 460);

    connect(lanes, &MelodyLanes::viewMoved, this, &MelodyView::syncScrollBar);
    connect(scrollBar, &QScrollBar::valueChanged, this, [this](int ms) {
        if (!syncing_) lanes->setFirstMs(ms);
    });
    // It shows the session's melodies: it goes with them.
    connect(&session.tracks(), &QObject::destroyed, this, [this] { delete this; });
    if (mainWindow) {
        setWindowIcon(mainWindow->windowIcon());
        connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
        // Below the main window where the screen has room, so that the keys
        // stay free to play; else over its middle.
        const QRect main = mainWindow->frameGeometry();
        QPoint at(main.left(), main.bottom() + 8);
        if (QScreen* screen = mainWindow->screen()) {
            const QRect room = screen->availableGeometry();
            if (at.y() + height() > room.bottom()) at = mainWindow->geometry().center() - rect().center();
        }
        move(at);
    }
    syncScrollBar();
}

MelodyView::~MelodyView() = default;

// The main window owns it in the window manager's eyes (kept above it,
// minimised with it), but it stays usable beside it.
void MelodyView::setVisible(bool visible) {
    if (visible && mainWindow_ && !isVisible()) {
        QWindow* owner = mainWindow_->window()->windowHandle();
        if (owner) {
            winId();
            if (windowHandle()) windowHandle()->setTransientParent(owner);
        }
    }
    QWidget::setVisible(visible);
}

void MelodyView::syncScrollBar() {
    const double visible = lanes->plotRect(1).width() * lanes->msPerPixel();
    const double total =
        std::max(std::max(lanes->lane(1).lengthMs(), lanes->lane(2).lengthMs()) * 1.05, visible);
    syncing_ = true;
    scrollBar->setRange(0, static_cast<int>(std::ceil(total - visible)));
    scrollBar->setPageStep(std::max(1, static_cast<int>(visible)));
    scrollBar->setSingleStep(std::max(1, static_cast<int>(visible / 10)));
    scrollBar->setValue(static_cast<int>(std::lround(lanes->firstMs())));
    syncing_ = false;
}

// Home fits the melodies; every other key goes on to the main window, so the
// piano and the shortcuts play as if it had the focus.
void MelodyView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) {
        lanes->fitAll();
        return;
    }
    if (!forwardKey(event)) QWidget::keyPressEvent(event);
}

void MelodyView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Home) return;
    if (!forwardKey(event)) QWidget::keyReleaseEvent(event);
}

bool MelodyView::forwardKey(QKeyEvent* event) {
    if (!mainWindow_ || !mainWindow_->isEnabled()) return false;
    QCoreApplication::sendEvent(mainWindow_, event);
    return true;
}
