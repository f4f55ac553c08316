// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound Settings window offscreen: the SoundFonts of the machine and the
// user by their own names, and every choice stored as a hand edit would be.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <sys/stat.h>

#include "app/windows/frmsound.h"
#include "midi/fluidsynthport.h"
#include "support/exchangefiles.h"
#include "support/mainwindowfixture.h"
#include "support/soundsettingswindow.h"
#include "support/tinysoundfont.h"

namespace {

using testfiles::readBytes;
using testfiles::writeBytes;

// The environment variable set for the test, put back after it.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~EnvironmentValue() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

class SoundSettings : public MainWindowFixture {
protected:
    frmSound* openWindow() { return openSoundSettings(*window); }
    QString folder(const QString& name) const {
        const QString path = folders.file(name);
        QDir().mkpath(path);
        return path;
    }
    QString font(const QString& dir, const QString& name, const char* inside) const {
        const QString path = dir + QLatin1Char('/') + name;
        EXPECT_TRUE(writeBytes(path, tinysf::soundFont(inside, 0)));
        return path;
    }
    std::string settings() const { return readBytes(folders.paths().settingsFile()).toStdString(); }
    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    static QString sizeText(const QString& path) {
        return QStringLiteral("%1 KB").arg((QFileInfo(path).size() + 1023) / 1024);
    }
};

// The window lists each SoundFont once by the name inside it, with its file
// name and size, from the system's folders and the user's; files that are
// no SoundFont, and a FIFO, are left out; the one in use is selected.
TEST_F(SoundSettings, ListsTheInstalledSoundFontsByTheirOwnNames) {
    const QString home = folder(QStringLiteral("home"));
    const QString shared = folder(QStringLiteral("shared"));
    const QString mine = home + QStringLiteral("/soundfonts");
    const QString theirs = shared + QStringLiteral("/soundfonts");
    QDir().mkpath(mine);
    QDir().mkpath(theirs);
    const QString piano = font(mine, QStringLiteral("piano.sf2"), "Test Piano");
    ASSERT_TRUE(QFile::link(piano, mine + QStringLiteral("/same-piano.sf2")));
    ASSERT_TRUE(QFile::link(piano, theirs + QStringLiteral("/piano-again.SF2")));
    const QString plain = font(mine, QStringLiteral("Plain.SF3"), "");
    const QString other = font(theirs, QStringLiteral("other.sf2"), "Other\tSine");
    ASSERT_TRUE(writeBytes(mine + QStringLiteral("/broken.sf2"), "RIFF" + QByteArray(300, '\x11')));
    ASSERT_TRUE(writeBytes(mine + QStringLiteral("/notes.txt"), tinysf::soundFont("Not by name", 0)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(mine + QStringLiteral("/pipe.sf2")).constData(), 0600), 0);

    EnvironmentValue dataHome("XDG_DATA_HOME", home);
    EnvironmentValue dataDirs("XDG_DATA_DIRS", shared);
    start();
    frmSound* sound = openWindow();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->windowTitle(), QStringLiteral("Sound Settings"));
    EXPECT_EQ(sound->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(window->isEnabled());

    const QStringList listed = items(sound->cboSoundFont);
    const QStringList expected = {
        QStringLiteral("Test Piano (piano.sf2, %1)").arg(sizeText(piano)),
        QStringLiteral("Plain (Plain.SF3, %1)").arg(sizeText(plain)),
        QStringLiteral("Other Sine (other.sf2, %1)").arg(sizeText(other)),
    };
    for (const QString& e : expected) EXPECT_EQ(listed.count(e), 1) << e.toStdString() << " in " << listed.join(" | ").toStdString();
    for (const char* left : {"broken", "pipe", "notes", "same-piano", "piano-again", "Not by name"})
        EXPECT_FALSE(listed.join(QLatin1Char('|')).contains(QLatin1String(left))) << left;
    // The system's SoundFont is in use: listed once though a link names it too, and selected.
    const QString system = QFileInfo(FluidSynthPort::systemSoundFont()).canonicalFilePath();
    ASSERT_FALSE(system.isEmpty());
    EXPECT_EQ(sound->cboSoundFont->currentData().toString(), system);
    EXPECT_EQ(sound->cboSoundFont->findData(system), sound->cboSoundFont->currentIndex());
    int systemRows = 0;
    for (int i = 0; i < sound->cboSoundFont->count(); ++i) systemRows += sound->cboSoundFont->itemData(i).toString() == system;
    EXPECT_EQ(systemRows, 1);

    // Picked from the list, it is the one in use and stored.
    sound->cboSoundFont->setFocus();
    const int pianoRow = sound->cboSoundFont->findData(QFileInfo(piano).canonicalFilePath());
    ASSERT_GE(pianoRow, 0);
    while (sound->cboSoundFont->currentIndex() != pianoRow) {
        QTest::keyClick(sound->cboSoundFont, sound->cboSoundFont->currentIndex() < pianoRow ? Qt::Key_Down : Qt::Key_Up);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return QByteArray::fromStdString(settings()).contains("SoundFont=" + piano.toUtf8()); }, 5000)) << settings();
    EXPECT_EQ(window->session().soundFontInUse(), piano);

    // "Browse…" takes a file from anywhere, and the list shows it.
    const QString elsewhere = font(folder(QStringLiteral("downloads")), QStringLiteral("found.sf2"), "Found Online");
    dialogs.answerOpen(elsewhere);
    QTest::mouseClick(sound->cmdBrowse, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QByteArray::fromStdString(settings()).contains("SoundFont=" + elsewhere.toUtf8()); }, 5000));
    EXPECT_EQ(sound->cboSoundFont->currentText(), QStringLiteral("Found Online (found.sf2, %1)").arg(sizeText(elsewhere)));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // The window sits right after "MIDI Ports" in the pop-up menu and closes with Escape.
    const QList<QAction*> menu = window->mnuPop->actions();
    const int ports = int(menu.indexOf(window->mnuPorts->menuAction()));
    ASSERT_GE(ports, 0);
    EXPECT_EQ(menu.value(ports + 1), window->mnuSound);
    EXPECT_EQ(window->mnuSound->text(), QStringLiteral("Sound Settings…"));
    QTest::keyClick(sound, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isEnabled(); }, 2000));
}

// Each choice is written into the user's own file as the matching hand edit
// would be: the key's line changes (or is added to its section), every other
// line stays byte for byte, and the next start reads what was chosen.
TEST_F(SoundSettings, ChoicesAreStoredAsHandEditsKeepingTheUsersLines) {
    const QByteArray hand =
        "; my settings, written by hand\n"
        "[SETINGAN UTAMA]\n"
        "Instrument=Acoustic Grand Piano\n"
        "  Oktave = 1 \n"
        "\n"
        "[MIDI OUT]\n"
        "Port=\n"
        "soundfont = \n"
        "Gain=5\n"
        "# quieter for the night\n"
        "Colour=blue\n"
        "[WAVE]\n"
        "Source=program\n";
    ASSERT_TRUE(writeBytes(folders.paths().settingsFile(), hand));
    start();
    // The start fills in the keys the file lacks, every line of the user's kept.
    const QByteArray base = QByteArray::fromStdString(settings());
    for (const QByteArray& line : hand.split('\n')) EXPECT_TRUE(base.contains(line + '\n')) << line.constData();
    frmSound* sound = openWindow();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->lblGain->text(), frmSound::gainText(5.0));
    EXPECT_EQ(sound->cboLatency->currentText(), QStringLiteral("Automatic"));
    EXPECT_FALSE(sound->chkPowerOnAtStart->isChecked());

    // Three decibels down with the keyboard.
    sound->sldGain->setFocus();
    QTest::keyClick(sound->sldGain, Qt::Key_PageDown);
    const double gain = frmSound::gainFromTenths(sound->sldGain->value());
    EXPECT_NEAR(20 * std::log10(gain / 5.0), -3.0, 0.1);
    EXPECT_EQ(sound->lblGain->text(), frmSound::gainText(gain));
    EXPECT_EQ(sound->sldGain->accessibleName(), QStringLiteral("Gain"));
    EXPECT_EQ(sound->sldGain->accessibleDescription(), frmSound::gainText(gain)) << "what a screen reader says";
    const QByteArray gainLine = "Gain=" + QByteArray::number(std::round(gain * 1000) / 1000, 'g', 8) + "\n";
    QByteArray expected = base;
    expected.replace("Gain=5\n", gainLine);
    EXPECT_EQ(settings(), expected.toStdString());

    // A fixed buffer, then "Automatic" again: the keys get their numbers, then are emptied.
    sound->cboLatency->setFocus();
    QTest::keyClick(sound->cboLatency, Qt::Key_Down);
    EXPECT_EQ(sound->cboLatency->currentText(), QStringLiteral("4.4 ms (3 × 64 frames)"));
    QByteArray fixed = expected;
    fixed.replace("Period Size=\nPeriods=\n", "Period Size=64\nPeriods=3\n");
    EXPECT_EQ(settings(), fixed.toStdString());
    QTest::keyClick(sound->cboLatency, Qt::Key_Up);
    EXPECT_EQ(settings(), expected.toStdString());

    sound->chkPowerOnAtStart->setFocus();
    QTest::keyClick(sound->chkPowerOnAtStart, Qt::Key_Space);
    EXPECT_TRUE(window->session().powerOnAtStart());
    const QByteArray withPower = QByteArray::fromStdString(settings());
    EXPECT_EQ(withPower.count("Power On At Start=1\n"), 1);
    QByteArray without = withPower;
    without.replace("Power On At Start=1\n", "");
    EXPECT_EQ(without.toStdString(), expected.toStdString());

    // A buffer written by hand that the list does not hold is offered as it is.
    QTest::keyClick(sound, Qt::Key_Escape);
    QByteArray custom = withPower;
    custom.replace("Period Size=\nPeriods=\n", "Period Size=200\nPeriods=5\n");
    ASSERT_TRUE(writeBytes(folders.paths().settingsFile(), custom));
    start();
    sound = openWindow();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->cboLatency->currentText(), QStringLiteral("22.7 ms (5 × 200 frames)"));
    EXPECT_EQ(sound->lblGain->text(), frmSound::gainText(gain));
    EXPECT_TRUE(sound->chkPowerOnAtStart->isChecked());
}

// The level reads in decibels against the synthesizer's default level.
TEST(SoundSettingsGain, TheLevelReadsInDecibels) {
    struct Case {
        double gain;
        const char* text;
    };
    for (const Case& c : {Case{7.0, "0.0 dB"}, Case{3.5, "-6.0 dB"}, Case{10.0, "3.1 dB"}, Case{0.7, "-20.0 dB"},
                          Case{0.0, "Silent"}}) {
        EXPECT_EQ(frmSound::gainText(c.gain), QString::fromUtf8(c.text)) << c.gain;
    }
    for (int tenths : {frmSound::kGainMinTenths, -200, -60, 0, 30}) {
        EXPECT_EQ(frmSound::tenthsFromGain(frmSound::gainFromTenths(tenths)), tenths);
    }
}

}  // namespace
