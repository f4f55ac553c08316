// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "recorder/melody.h"

class QPushButton;
class QScrollBar;
class QTimer;
class Session;

namespace melodyview {

// One note of a lane: a piano note from its note-on to its note-off, or a
// drum strike (a mark at its tick). Ticks are the melody's own.
struct Note {
    int row = 0;  // 0 is the lane's top row
    int note = 0;
    bool drum = false;
    int32_t start = 0;
    int32_t end = 0;
};

// What one lane shows: its rows (the piano's pitches from the highest down,
// every semitone between, then one row per drum sound) and its notes, by
// start.
struct Lane {
    bool empty = true;
    bool recording = false;
    int slot = 0;
    int tempoMs = 100;
    int32_t lengthTicks = 0;  // the player starts again after the last event's tick
    int pianoVel = 0;
    int drumVel = 0;
    int highestPitch = -1;  // no piano row when below lowestPitch
    int lowestPitch = 0;
    std::vector<int> drumNotes;  // ascending
    std::vector<Note> notes;

    int pianoRows() const { return highestPitch >= lowestPitch ? highestPitch - lowestPitch + 1 : 0; }
    int rows() const { return pianoRows() + static_cast<int>(drumNotes.size()); }
    double lengthMs() const { return double(lengthTicks) * tempoMs; }
};

// The notes of `count` recorded events. Notes still sounding at the end (the
// reverb leaves piano notes without their note-off) last kOpenNoteTicks, or
// up to the end of the melody if that comes first.
Lane laneOf(const MyRec::MelodyEvent* events, int count, int32_t lengthTicks);
inline constexpr int32_t kOpenNoteTicks = 20;

// "C4" for 60, "C#4" for 61.
QString noteName(int note);

}  // namespace melodyview

// The canvas of the melody view: a ruler in seconds along the top, then one
// lane per track. Each lane has a header line (track, slot, length, tempo), the
// names of its rows at the left edge and the notes over time at the track's
// current tempo, with the playhead while the track plays. The notes are drawn
// once into a picture and drawn again only when a melody, a tempo, the zoom,
// the scroll or the size changes; a moving playhead repaints only its strip.
class MelodyLanes : public QWidget {
    Q_OBJECT
  public:
    MelodyLanes(Session& session, QWidget* parent = nullptr);

    // Where things are drawn, in the canvas's own coordinates.
    QRect laneRect(int track) const;
    QRect plotRect(int track) const;
    // The x of a moment on the time axis (ms from a melody's start), and the
    // moment at an x.
    double xOfMs(double ms) const;
    double msOfX(double x) const;
    // The middle of a row: a piano note's (drum false) or a drum sound's
    // (drum true, the note it plays); -1 when the lane has no such row.
    int rowCenterY(int track, int note, bool drum) const;
    // The playhead's x while the track plays, else -1.
    int playheadX(int track) const { return headX_[index(track)]; }

    // Ctrl+wheel and the keys of the window act through these.
    void zoomBy(double factor, double aroundX);
    void scrollByPixels(double dx);
    // Home: the longest melody fills the width, and stays fitted as it
    // changes until the user zooms or scrolls.
    void fitAll();
    bool isFitted() const { return fitted_; }
    double msPerPixel() const { return 1.0 / pxPerMs_; }
    double firstMs() const { return firstMs_; }
    void setFirstMs(double ms);

    const melodyview::Lane& lane(int track) const { return lanes_[index(track)]; }
    // The line over a lane: track, slot, length (or the take's so far) and tempo.
    QString headerText(int track) const;
    // What a tooltip says about the note under `pos`; empty for none.
    QString noteTextAt(const QPoint& pos) const;

    // Colours of what the lanes show.
    static QColor noteColor(int track);
    static QColor drumColor();
    static QColor playheadColor();
    static QColor plotColor();

  signals:
    // The zoom, the scroll or the longest length changed: the scroll bar follows.
    void viewMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

  private:
    static size_t index(int track) { return track == 1 ? 0 : 1; }
    // Reads a track's lane afresh from its selected slot or its recording.
    void readLane(int track);
    void tracksChanged();
    void melodyChanged(int track, int slot);
    void recordTicked(int track);
    void frame();
    void askFrame();
    void invalidate();
    void redrawAll();
    int headXFor(int track) const;
    void refit();
    double longestMs() const;
    int rowHeight(int track, bool drum) const;
    int rowTop(int track, int row) const;
    int rowAt(int track, int y) const;
    void drawPicture();
    void drawLane(QPainter& p, int track);
    QRect headStrip(int track, int x) const;

    Session& session_;
    std::array<melodyview::Lane, 2> lanes_;
    std::array<int, 2> headX_{-1, -1};
    std::array<bool, 2> recordDirty_{false, false};
    QPixmap picture_;
    bool pictureDirty_ = true;
    bool fitted_ = true;
    double pxPerMs_ = 0.1;
    double firstMs_ = 0;
    QTimer* frameTimer_;
};

// "Melody View": the selected slot of each track drawn as notes over time,
// following the selectors, the tempo bars, imports and new takes as they
// happen. Not modal: the main window keeps playing and recording while it is
// open, and keys the view does not use go on to the main window. Opened
// again, the one window comes forward.
class MelodyView : public QWidget {
    Q_OBJECT
  public:
    // Shows the view of `mainWindow`'s melodies, making it when none is open.
    static MelodyView* showFor(QWidget* mainWindow, Session& session);

    MelodyView(QWidget* mainWindow, Session& session);
    ~MelodyView() override;

    MelodyLanes* lanes;
    QScrollBar* scrollBar;  // along the time axis, in ms
    QPushButton* undoTake;  // "Undo Last Take", as the pop-up menu's
    QPushButton* redoTake;  // "Redo"

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void setVisible(bool visible) override;

  private:
    void syncScrollBar();
    bool forwardKey(QKeyEvent* event);

    QPointer<QWidget> mainWindow_;
    bool syncing_ = false;
};
