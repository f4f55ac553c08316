// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/frmsound.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "base/dialogs.h"
#include "core/session.h"
#include "midi/fluidsynthport.h"
#include "midi/midiports.h"
#include "midi/soundfontlist.h"

namespace {

// The master level the synthesizer plays at when none is chosen is 0 dB here.
constexpr double kReferenceGain = FluidSynthPort::kDefaultGain;

// The milliseconds are the whole buffer, period size times periods over the output rate. For
// example, 256 frames × 3 periods at 44100 Hz gives 768000 / 44100 ≈ 17.4, shown as "17.4 ms (3 ×
// 256 frames)".
QString bufferText(int periodSize, int periods, int rate) {
    const double ms = 1000.0 * periodSize * periods / rate;
    //: a sound buffer: %1 its milliseconds, %2 periods of %3 frames
    return frmSound::tr("%1 ms (%2 × %3 frames)").arg(ms, 0, 'f', 1).arg(periods).arg(periodSize);
}

}  // namespace

// A tenth of a decibel is tenths/10 dB, and the amplitude ratio is 10^(dB/20), so the exponent is
// tenths/200. For example, -60 tenths is -6 dB, which gives about 0.501 × the reference level. The
// result is capped at kMaxGain.
double frmSound::gainFromTenths(int tenths) {
    return std::min(FluidSynthPort::kMaxGain, kReferenceGain * std::pow(10.0, tenths / 200.0));
}

// This is the inverse of gainFromTenths, rounded to the nearest tenth. Zero, negative or NaN gains
// fall to the slider's bottom of -400 (-40 dB). The top is the floor of kMaxGain's tenths, so the
// slider's end never maps above kMaxGain. For example, half the reference level gives
// 200·log10(0.5) ≈ -60.2, which rounds to -60.
int frmSound::tenthsFromGain(double gain) {
    if (!(gain > 0.0)) return kGainMinTenths;
    return std::clamp(int(std::lround(200.0 * std::log10(gain / kReferenceGain))), kGainMinTenths,
                      int(std::floor(200.0 * std::log10(FluidSynthPort::kMaxGain / kReferenceGain))));
}

// The negated test also sends NaN to "Silent". Gain equal to the reference level reads "0.0 dB".
QString frmSound::gainText(double gain) {
    if (!(gain > 0.0)) return tr("Silent");
    const double db = 20.0 * std::log10(gain / kReferenceGain);
    // No "-0.0 dB" for the default level.
    return QStringLiteral("%1 dB").arg(std::abs(db) < 0.05 ? 0.0 : db, 0, 'f', 1);
}

// The list is built once on first call. The totals rise from 192 to 4096 frames, and fillLatency
// matches entries on both fields.
const std::vector<frmSound::Buffer>& frmSound::fixedBuffers() {
    static const std::vector<Buffer> buffers = {{64, 3}, {128, 2}, {128, 3}, {256, 3}, {512, 3}, {512, 4}, {1024, 4}};
    return buffers;
}

frmSound::frmSound(QWidget* mainWindow, Session& session, Dialogs& dialogs)
    : frmSound(mainWindow, session, dialogs, soundFontFolders()) {}

frmSound::frmSound(QWidget* mainWindow, Session& session, Dialogs& dialogs, QStringList soundFontFolders)
    : toolkit::ChildWindow(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint),
      session_(session),
      dialogs_(dialogs),
      folders_(std::move(soundFontFolders)) {
    setObjectName(QStringLiteral("frmSound"));
    setWindowTitle(tr("Sound Settings"));
    // The window's controls speak in an 8.25-point sans serif, as the other windows do.
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);

    auto* layout = new QVBoxLayout(this);

    auto* font = new QGroupBox(tr("SoundFont"), this);
    auto* fontRows = new QGridLayout(font);
    cboSoundFont = new QComboBox(font);
    cboSoundFont->setObjectName(QStringLiteral("cboSoundFont"));
    cboSoundFont->setMinimumContentsLength(40);
    cboSoundFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmdBrowse = new QPushButton(tr("Browse…"), font);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    lblSoundFont = new QLabel(font);
    lblSoundFont->setObjectName(QStringLiteral("lblSoundFont"));
    lblSoundFont->setWordWrap(true);
    fontRows->addWidget(cboSoundFont, 0, 0);
    fontRows->addWidget(cmdBrowse, 0, 1);
    fontRows->addWidget(lblSoundFont, 1, 0, 1, 2);
    layout->addWidget(font);

    auto* synth = new QGroupBox(tr("Synthesizer"), this);
    auto* synthRows = new QGridLayout(synth);
    sldGain = new QSlider(Qt::Horizontal, synth);
    sldGain->setObjectName(QStringLiteral("sldGain"));
    // The top comes from tenthsFromGain's floored limit, so dragging to the end asks for at most
    // kMaxGain.
    sldGain->setRange(kGainMinTenths, tenthsFromGain(FluidSynthPort::kMaxGain));
    // One arrow step is 5 tenths (0.5 dB), and a page step is 30 tenths (3 dB).
    sldGain->setSingleStep(5);
    sldGain->setPageStep(30);
    lblGain = new QLabel(synth);
    lblGain->setObjectName(QStringLiteral("lblGain"));
    // The label is sized for the widest reading, the slider's bottom of "-40.0 dB", so the layout
    // does not shift as the text changes.
    lblGain->setMinimumWidth(lblGain->fontMetrics().horizontalAdvance(QStringLiteral("-40.0 dB ")));
    cboLatency = new QComboBox(synth);
    cboLatency->setObjectName(QStringLiteral("cboLatency"));
    auto* gainLabel = new QLabel(tr("&Gain:"), synth);
    gainLabel->setBuddy(sldGain);
    auto* latencyLabel = new QLabel(tr("&Latency:"), synth);
    latencyLabel->setBuddy(cboLatency);
    synthRows->addWidget(gainLabel, 0, 0);
    synthRows->addWidget(sldGain, 0, 1);
    synthRows->addWidget(lblGain, 0, 2);
    synthRows->addWidget(latencyLabel, 1, 0);
    synthRows->addWidget(cboLatency, 1, 1, 1, 2);
    layout->addWidget(synth);

    auto* ports = new QGroupBox(tr("MIDI Ports"), this);
    auto* portRows = new QGridLayout(ports);
    cboMidiOut = new QComboBox(ports);
    cboMidiOut->setObjectName(QStringLiteral("cboMidiOut"));
    cboMidiIn = new QComboBox(ports);
    cboMidiIn->setObjectName(QStringLiteral("cboMidiIn"));
    auto* outLabel = new QLabel(tr("&Output:"), ports);
    outLabel->setBuddy(cboMidiOut);
    auto* inLabel = new QLabel(tr("&Input:"), ports);
    inLabel->setBuddy(cboMidiIn);
    portRows->addWidget(outLabel, 0, 0);
    portRows->addWidget(cboMidiOut, 0, 1);
    portRows->addWidget(inLabel, 1, 0);
    portRows->addWidget(cboMidiIn, 1, 1);
    layout->addWidget(ports);

    chkPowerOnAtStart = new QCheckBox(tr("&Power ON at start"), this);
    chkPowerOnAtStart->setObjectName(QStringLiteral("chkPowerOnAtStart"));
    layout->addWidget(chkPowerOnAtStart);

    cmdClose = new QPushButton(tr("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(cmdClose);
    layout->addLayout(closeRow);

    // What a screen reader says of each control.
    cboSoundFont->setAccessibleName(tr("SoundFont"));
    sldGain->setAccessibleName(tr("Gain"));
    cboLatency->setAccessibleName(tr("Latency"));
    cboMidiOut->setAccessibleName(tr("MIDI output"));
    cboMidiIn->setAccessibleName(tr("MIDI input"));

    // The controls take their values before any signal is connected. This way setValue and
    // setChecked here do not write back into the session, which is also why the gain label is set
    // by hand.
    fillSoundFonts();
    sldGain->setValue(tenthsFromGain(session_.gain()));
    lblGain->setText(gainText(session_.gain()));
    sldGain->setAccessibleDescription(lblGain->text());
    fillLatency();
    fillPorts();
    chkPowerOnAtStart->setChecked(session_.powerOnAtStart());

    // Only activated is used, not currentIndexChanged, because it fires only for the user's
    // choice. The setCurrentIndex calls in the fill functions therefore never start a load.
    connect(cboSoundFont, &QComboBox::activated, this, &frmSound::soundFontPicked);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmSound::browse);
    connect(&session_, &Session::soundFontSwitched, this, &frmSound::soundFontSwitched);
    // Heard as it moves; stored once it stops (a drag writes the file when let go).
    connect(sldGain, &QSlider::valueChanged, this, [this](int tenths) {
        const double gain = gainFromTenths(tenths);
        // While the thumb is held, the gain is only played. Arrow and page steps, which do not
        // hold the thumb, are stored at once.
        session_.setGain(gain, !sldGain->isSliderDown());
        lblGain->setText(gainText(gain));
        sldGain->setAccessibleDescription(lblGain->text());
    });
    // The release stores the value the drag left unstored.
    connect(sldGain, &QSlider::sliderReleased, this,
            [this] { session_.setGain(gainFromTenths(sldGain->value()), true); });
    connect(cboLatency, &QComboBox::activated, this, &frmSound::latencyPicked);
    connect(chkPowerOnAtStart, &QCheckBox::toggled, this, [this](bool on) { session_.setPowerOnAtStart(on); });
    // A port chosen may ask questions (the power going OFF): once the list has closed.
    connect(cboMidiOut, &QComboBox::activated, this, [this](int index) {
        // The port's name is copied out now, because fillPorts clears the list before the deferred
        // call could read it.
        const QString port = cboMidiOut->itemData(index).toString();
        QTimer::singleShot(0, this, [this, port] {
            session_.chooseMidiOut(port);
            fillPorts();
        });
    });
    connect(cboMidiIn, &QComboBox::activated, this, [this](int index) {
        const QString choice = cboMidiIn->itemData(index).toString();
        QTimer::singleShot(0, this, [this, choice] {
            session_.chooseMidiIn(choice);
            fillPorts();
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // The window is fixed at its laid-out size and centred on the main window in that window's
    // coordinates.
    adjustSize();
    setFixedSize(sizeHint());
    if (mainWindow) move(mainWindow->geometry().center() - rect().center());
    cboSoundFont->setFocus();
}

void frmSound::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window; every other key goes on to the default handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- SoundFont ----

int frmSound::addSoundFont(const QString& path) {
    // One already listed is not read again.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A file that does not exist has an empty canonical path, so it skips this check and is
    // described anyway.
    if (const int listed = cboSoundFont->findData(canonical); !canonical.isEmpty() && listed >= 0) return listed;
    // When the file cannot be described, entry.path is empty. It is then listed under its absolute
    // path with its bare file name as the label.
    const SoundFontEntry entry = describeSoundFont(path);
    const QString real = entry.path.isEmpty() ? QFileInfo(path).absoluteFilePath() : entry.path;
    // This second lookup catches a file already listed under the path its description gives, which
    // can differ from the canonical one.
    const int found = cboSoundFont->findData(real);
    if (found >= 0) return found;
    cboSoundFont->addItem(entry.path.isEmpty() ? QFileInfo(path).fileName() : soundFontLabel(entry), real);
    const int index = cboSoundFont->count() - 1;
    // The tooltip shows the full path behind the short label.
    cboSoundFont->setItemData(index, real, Qt::ToolTipRole);
    return index;
}

void frmSound::fillSoundFonts() {
    // The list is rebuilt from the folders, then the font in use is selected, and appended if it
    // lies outside them.
    cboSoundFont->clear();
    for (const SoundFontEntry& entry : findSoundFonts(folders_)) {
        cboSoundFont->addItem(soundFontLabel(entry), entry.path);
        cboSoundFont->setItemData(cboSoundFont->count() - 1, entry.path, Qt::ToolTipRole);
    }
    selectSoundFontInUse();
}

// The one in use is selected, added to the list when it lies elsewhere.
void frmSound::selectSoundFontInUse() {
    const QString inUse = session_.soundFontInUse();
    if (inUse.isEmpty()) {
        // Index -1 leaves the box showing no choice.
        cboSoundFont->setCurrentIndex(-1);
        lblSoundFont->setText(tr("No SoundFont is installed: choose one with Browse…"));
        return;
    }
    cboSoundFont->setCurrentIndex(addSoundFont(inUse));
}

void frmSound::soundFontPicked(int index) {
    const QString path = cboSoundFont->itemData(index).toString();
    if (path.isEmpty()) return;
    const QString inUse = QFileInfo(session_.soundFontInUse()).canonicalFilePath();
    // Picking the font already playing does nothing unless a load is pending. In that case the
    // pick goes through, so it overtakes the pending choice.
    if (loading_.isEmpty() && path == inUse) return;
    // The outcome arrives later through soundFontSwitched, which compares against loading_.
    loading_ = path;
    lblSoundFont->setText(tr("Loading %1…").arg(QFileInfo(path).fileName()));
    session_.chooseSoundFont(path);
}

void frmSound::browse() {
    // The dialog opens in the folder of the font in use.
    const QString start = QFileInfo(session_.soundFontInUse()).absolutePath();
    const QString path = dialogs_.openFileName(
        tr("Choose a SoundFont"), tr("SoundFonts (*.sf2 *.sf3 *.SF2 *.SF3);;All Files (*)"), start);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    const int index = addSoundFont(path);
    cboSoundFont->setCurrentIndex(index);
    // Browsing ends exactly as a pick from the list would, including the skip when the same font
    // is chosen again.
    soundFontPicked(index);
}

void frmSound::soundFontSwitched(bool loaded, const QString& soundFont) {
    if (!loading_.isEmpty() && QFileInfo(soundFont).canonicalFilePath() != QFileInfo(loading_).canonicalFilePath())
        return;  // an earlier choice, overtaken
    // The awaited load, or one no choice here asked for, clears the pending mark. The box is then
    // reselected from the session.
    loading_.clear();
    lblSoundFont->setText(loaded ? QString() : tr("That SoundFont could not be loaded."));
    selectSoundFontInUse();
}

// ---- latency ----

void frmSound::fillLatency() {
    // Item 0 is Automatic and carries no data, which latencyPicked reads as "no fixed buffer".
    cboLatency->clear();
    const int rate = session_.outputRate();
    cboLatency->addItem(tr("Automatic"));
    cboLatency->setItemData(0, tr("Starts small and grows only when the sound runs dry"), Qt::ToolTipRole);
    const MidiOutChoice& choice = session_.midiOutChoice();
    // Setting either field counts as fixed, and the missing one takes the synthesizer's default.
    // For example, a period size of 256 alone is sought as 256 × kDefaultPeriods.
    const bool fixed = choice.periodSize || choice.periods;
    const Buffer wanted{choice.periodSize.value_or(FluidSynthPort::kDefaultPeriodSize),
                        choice.periods.value_or(FluidSynthPort::kDefaultPeriods)};
    int selected = 0;
    for (const Buffer& b : fixedBuffers()) {
        cboLatency->addItem(bufferText(b.periodSize, b.periods, rate), QList<QVariant>{b.periodSize, b.periods});
        if (fixed && b.periodSize == wanted.periodSize && b.periods == wanted.periods) selected = cboLatency->count() - 1;
    }
    // A buffer written into the file by hand is offered as it is.
    if (fixed && selected == 0) {
        cboLatency->addItem(bufferText(wanted.periodSize, wanted.periods, rate),
                            QList<QVariant>{wanted.periodSize, wanted.periods});
        selected = cboLatency->count() - 1;
    }
    cboLatency->setCurrentIndex(selected);
}

void frmSound::latencyPicked(int index) {
    // Automatic's item has no list, so its size of 0 sends both values as unset.
    const QList<QVariant> buffer = cboLatency->itemData(index).toList();
    if (buffer.size() != 2) {
        session_.chooseBuffer(std::nullopt, std::nullopt);
        return;
    }
    session_.chooseBuffer(buffer[0].toInt(), buffer[1].toInt());
}

// ---- MIDI ports: the same choices as the pop-up menu's ----

void frmSound::fillPorts() {
    // The ports are listed once for both boxes. Each refill after a choice therefore shows what is
    // connected now.
    const midiports::Names found = midiports::list();
    cboMidiOut->clear();
    const QString out = session_.midiOutPort().trimmed();
    // Empty data stands for the built-in synthesizer.
    cboMidiOut->addItem(tr("Built-in Synthesizer"), QString());
    int selected = 0;
    for (const QString& name : found.outputs) {
        cboMidiOut->addItem(name, name);
        // The setting matches as a case-insensitive part of a port's name, and the first match
        // wins. For example, "usb" selects the first output whose name contains "USB".
        if (selected == 0 && !out.isEmpty() && name.contains(out, Qt::CaseInsensitive))
            selected = cboMidiOut->count() - 1;
    }
    // A port the settings name that is not there now stays shown as chosen.
    if (!out.isEmpty() && selected == 0) {
        cboMidiOut->addItem(tr("%1 (not found)").arg(out), out);
        selected = cboMidiOut->count() - 1;
    }
    cboMidiOut->setCurrentIndex(selected);

    cboMidiIn->clear();
    const QString in = session_.midiInChoice().trimmed();
    const bool none = in.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0;
    const QStringList open = session_.midiInPorts();
    // Items 0 and 1 are fixed: "All Inputs" (empty) and "None". -1 means a named choice still to
    // be found.
    cboMidiIn->addItem(tr("All Inputs"), QString());
    //: no MIDI input port
    cboMidiIn->addItem(tr("None"), QStringLiteral("none"));
    selected = in.isEmpty() ? 0 : none ? 1 : -1;
    for (const QString& name : found.inputs) {
        cboMidiIn->addItem(name, name);
        // A port counts if the session has it open or its name contains the setting. The first
        // such port is selected.
        if (selected < 0 && (open.contains(name) || name.contains(in, Qt::CaseInsensitive)))
            selected = cboMidiIn->count() - 1;
    }
    if (selected < 0) {
        cboMidiIn->addItem(tr("%1 (not found)").arg(in), in);
        selected = cboMidiIn->count() - 1;
    }
    cboMidiIn->setCurrentIndex(selected);
}
