// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "core/wavetake.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class Dialogs;
struct AppState;

// The recording level along the bottom edge of the wave recorder's display,
// right of its text: a bar for the loudest sample of the moment just past
// (falling back slowly), a tick that holds the highest level for a moment,
// and a red mark at the right end once a sample reached full scale, lit until
// the next take. The scale runs from kFloorDb to 0 dBFS.
class LevelMeter final : public QWidget {
public:
    explicit LevelMeter(QWidget* parent);

    static constexpr double kFloorDb = -60.0;
    static constexpr int kHoldMs = 1500;
    static constexpr double kFallDbPerSecond = 20.0;
    static constexpr int kClipMarkWidth = 4;

    // A new take: nothing shown, the clip mark off.
    void restart();
    // The loudest sample (see samplePeak) since the last call.
    void feed(uint32_t peak);

    double levelDb() const { return levelDb_; }
    double holdDb() const { return holdDb_; }
    bool clipLit() const { return clipped_; }
    // The column where the scale shows `db`, in the meter's own pixels.
    int columnFor(double db) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double levelDb_ = kFloorDb;
    double holdDb_ = kFloorDb;
    double recentDb_ = kFloorDb;  // the highest since the hold last moved
    bool clipped_ = false;
    QElapsedTimer clock_;
    qint64 lastMs_ = 0;
    qint64 holdSinceMs_ = 0;
};

// The "WAVE Recorder  " frame of the main window: Play, Stop, Record and Save
// and the green status display. It shows the take's state and hands the
// clicks to it; the rules live in WaveTake.
class WaveRecorder : public QObject {
    Q_OBJECT
public:
    // Showing `take`, which must outlive the panel.
    WaveRecorder(QWidget* frame7, WaveTake& take, QObject* parent = nullptr);
    ~WaveRecorder() override;

    // The buttons' clicks: 0 Play, 1 Stop, 2 Record, 3 Save.
    void cmdWave_Click(int index);

    std::array<QPushButton*, 4> cmdWave{};  // 0 play, 1 stop, 2 record, 3 save
    QLabel* lblwav = nullptr;
    QTimer* TmrWav = nullptr;  // the take's display timer
    // Inside the display, right of its second line: the level while
    // recording, the take's peak once it stopped.
    LevelMeter* meter = nullptr;
    QLabel* lblPeak = nullptr;
    QTimer* tmrMeter = nullptr;  // polls the level while recording

    static constexpr int kMeterIntervalMs = 30;


private:
    void build(QWidget* frame7);
    void showButtons();
    void showStatus(const QString& text);
    void showPeak(const QString& text);
    void placePeak();
    void pollLevel();
    // Where the meter and the peak go: right of the second line's text.
    QRect besideSecondLine(int textWidth) const;

    WaveTake* take_ = nullptr;
    QString peakText_;  // what the display says of the last take's peak
};
