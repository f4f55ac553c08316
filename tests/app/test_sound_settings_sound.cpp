// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound Settings window with the real synthesizer, heard through the
// test's sound server: a SoundFont taking another's place while a note
// sounds, an SF3 SoundFont, one that fails, the level and the buffer.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSlider>
#include <algorithm>
#include <cstring>

#include "base/soundtap.h"

#include "app/windows/frmsound.h"
#include "support/audiocheck.h"
#include "support/exchangefiles.h"
#include "support/mainwindowfixture.h"
#include "support/soundsettingswindow.h"
#include "support/tinysoundfont.h"

namespace {

using testfiles::readBytes;
using testfiles::writeBytes;

constexpr int kA4 = 69;
// Debian's small General MIDI SoundFont in the SF3 format (samples in Ogg Vorbis).
const QString kSf3 = QStringLiteral("/usr/share/sounds/sf3/MuseScore_General_Lite.sf3");

class SoundSettingsSound : public MainWindowFixture {
protected:
    frmSound* openWindow() { return openSoundSettings(*window); }
    // Chooses `path` in the window's list with the keyboard, as a user would.
    void pick(frmSound* sound, const QString& path) {
        QComboBox* box = sound->cboSoundFont;
        const int row = box->findData(QFileInfo(path).canonicalFilePath());
        ASSERT_GE(row, 0) << path.toStdString();
        box->setFocus();
        while (box->currentIndex() != row) QTest::keyClick(box, box->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
    }
    QString sineFont(const QString& name, int program) {
        const QString path = folders.file(name);
        EXPECT_TRUE(writeBytes(path, tinysf::soundFont("Test Sine", program)));
        return path;
    }
    void note(int key, bool on) { window->midi().sendChannelMessage(on ? 144 : 128, 0, key, on ? 100 : 0); }
    FluidSynthPort* synth() { return dynamic_cast<FluidSynthPort*>(&window->midi().port()); }
};

// The longest run of samples with nothing in them, and where it ends.
std::pair<size_t, size_t> longestSilence(const std::vector<float>& s) {
    size_t longest = 0, run = 0, end = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        run = std::fabs(s[i]) < 1e-4f ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            end = i;
        }
    }
    return {longest, end};
}

// The first sample where something is heard.
size_t onset(const std::vector<float>& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::fabs(s[i]) > 0.01f) return i;
    }
    return s.size();
}

std::vector<float> part(const std::vector<float>& s, size_t from, size_t to) {
    from = std::min(from, s.size());
    to = std::min(to, s.size());
    return std::vector<float>(s.begin() + long(from), s.begin() + long(to));
}

// A SoundFont chosen while a note sounds loads while the old one plays on,
// then takes over the held note with no gap in what the synthesizer renders
// (not even one period of the output), playing the instrument chosen before;
// the server plays the new SoundFont's sound.
TEST_F(SoundSettingsSound, ASoundFontTakesOverAHeldNoteWithoutAGapAndKeepsTheInstrument) {
    // The new SoundFont has only instrument 20 (Church Organ): heard only if the instrument is kept.
    constexpr int kOrgan = 19;
    const QString sine = sineFont(QStringLiteral("organ-sine.sf2"), kOrgan);
    start(true);
    powerOn();
    window->session().chooseInstrument(kOrgan);
    window->session().pickInstrument(kOrgan);
    frmSound* sound = openWindow();
    ASSERT_NE(sound, nullptr);
    dialogs.answerOpen(sine);
    QSignalSpy switched(&window->session(), &Session::soundFontSwitched);

    // What the synthesizer renders, frame for frame (on a busy machine the
    // sound server may miss a period whatever the synthesizer does), and
    // what the server plays.
    std::shared_ptr<SoundTap> tap = synth()->soundTap();
    ASSERT_TRUE(tap->start());
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    QElapsedTimer clock;
    clock.start();
    note(kA4, true);
    QTest::qWait(600);
    const qint64 askedMs = clock.elapsed();
    QTest::mouseClick(sound->cmdBrowse, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !switched.isEmpty(); }, 60000));
    const qint64 doneMs = clock.elapsed();
    QTest::qWait(800);
    const std::vector<float> heard = capture.stop();
    std::vector<char> bytes;
    tap->read(bytes);
    tap->stop();
    note(kA4, false);
    ASSERT_TRUE(switched.first().at(0).toBool()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // Rendered: no gap in the held note, not even one period long.
    std::vector<float> rendered(bytes.size() / 4);
    for (size_t i = 0; i < rendered.size(); ++i) {
        int16_t left;
        std::memcpy(&left, bytes.data() + 4 * i, sizeof left);
        rendered[i] = left / 32768.0f;
    }
    const size_t first = onset(rendered);
    ASSERT_LT(first + MonitorCapture::kRate, rendered.size());
    const auto [gap, gapEnd] = longestSilence(part(rendered, first + 2000, rendered.size()));
    EXPECT_LE(gap, size_t(synth()->periodSize()))
        << "a gap in the held note ending " << (first + 2000 + gapEnd) * 1000 / MonitorCapture::kRate
        << " ms after the note began; the switch was asked for at " << askedMs << " ms and done at " << doneMs << " ms";

    // Heard: the note, then the new SoundFont's sound.
    const size_t begin = onset(heard);
    ASSERT_LT(begin + MonitorCapture::kRate, heard.size());
    // The organ of the system's SoundFont first, the test's sine (an octave up) at the end.
    EXPECT_GT(rms(part(heard, begin, begin + 20000)), kAudibleRms);
    const std::vector<float> last = tail(heard, double(heard.size()) / MonitorCapture::kRate - 0.5);
    EXPECT_NEAR(dominantFrequency(last, 40.0, 2000.0), tinysf::pitchOf(kA4), tinysf::pitchOf(kA4) * 0.01);
    EXPECT_EQ(window->session().soundFontInUse(), sine);
    EXPECT_TRUE(readBytes(folders.paths().settingsFile()).contains("SoundFont=" + sine.toUtf8() + "\n"));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// Debian's SF3 SoundFont, chosen from the list, plays each key at its pitch.
TEST_F(SoundSettingsSound, AnSf3SoundFontPlaysAtThePitchOfItsKeys) {
    ASSERT_TRUE(QFileInfo(kSf3).isReadable()) << "install musescore-general-soundfont-small";
    start(true);
    powerOn();
    frmSound* sound = openWindow();
    ASSERT_NE(sound, nullptr);
    QSignalSpy switched(&window->session(), &Session::soundFontSwitched);
    pick(sound, kSf3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !switched.isEmpty(); }, 60000));
    ASSERT_TRUE(switched.first().at(0).toBool()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QFileInfo(window->session().soundFontInUse()).canonicalFilePath(), QFileInfo(kSf3).canonicalFilePath());
    for (const auto& [key, hz] : {std::pair{kA4, 440.0}, std::pair{60, 261.63}}) {
        MonitorCapture capture;
        ASSERT_TRUE(capture.start());
        note(key, true);
        QTest::qWait(900);
        const std::vector<float> heard = capture.stop();
        note(key, false);
        QTest::qWait(200);
        EXPECT_GT(rms(heard), kAudibleRms) << key;
        EXPECT_NEAR(dominantFrequency(tail(heard, 0.3)), hz, hz * 0.03) << key;
    }
}

// A file that is no SoundFont keeps the one in use playing and says why in one box.
TEST_F(SoundSettingsSound, ASoundFontThatFailsToLoadKeepsTheOldOneAndSaysWhy) {
    const QString junk = folders.file(QStringLiteral("junk.sf2"));
    ASSERT_TRUE(writeBytes(junk, "RIFF" + QByteArray(5000, '\x11')));
    start(true);
    powerOn();
    const QByteArray before = readBytes(folders.paths().settingsFile());
    frmSound* sound = openWindow();
    ASSERT_NE(sound, nullptr);
    QSignalSpy switched(&window->session(), &Session::soundFontSwitched);
    dialogs.answerOpen(junk);
    QTest::mouseClick(sound->cmdBrowse, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !switched.isEmpty(); }, 60000));
    EXPECT_FALSE(switched.first().at(0).toBool());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.contains(junk)) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(readBytes(folders.paths().settingsFile()), before);
    EXPECT_EQ(sound->cboSoundFont->currentData().toString(),
              QFileInfo(FluidSynthPort::systemSoundFont()).canonicalFilePath());

    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    note(kA4, true);
    QTest::qWait(800);
    const std::vector<float> heard = capture.stop();
    note(kA4, false);
    EXPECT_NEAR(dominantFrequency(tail(heard, 0.3)), 440.0, 13.0);
}

// The level is heard as the slider moves, while the note sounds; a buffer
// chosen while the power is ON plays at once.
TEST_F(SoundSettingsSound, TheLevelIsHeardAsItMovesAndABufferChosenPlaysAtOnce) {
    const QString sine = sineFont(QStringLiteral("sine.sf2"), 0);
    ASSERT_TRUE(writeBytes(folders.paths().settingsFile(), "[MIDI OUT]\nSoundFont=" + sine.toUtf8() + "\nGain=2\n"));
    start(true);
    powerOn();
    frmSound* sound = openWindow();
    ASSERT_NE(sound, nullptr);

    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    note(kA4, true);
    QTest::qWait(700);
    sound->sldGain->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(sound->sldGain, Qt::Key_PageDown);  // 12 dB down
    QTest::qWait(700);
    const std::vector<float> heard = capture.stop();
    const size_t begin = onset(heard);
    const double loud = rms(part(heard, begin + 4410, begin + 22050));
    const double soft = rms(tail(heard, double(heard.size()) / MonitorCapture::kRate - 0.4));
    EXPECT_NEAR(20 * std::log10(soft / loud), -12.0, 1.0);

    // Two periods of 128 frames, chosen while the note sounds.
    sound->cboLatency->setFocus();
    const int row = sound->cboLatency->findText(QStringLiteral("5.8 ms (2 × 128 frames)"));
    ASSERT_GT(row, 0);
    while (sound->cboLatency->currentIndex() != row) QTest::keyClick(sound->cboLatency, Qt::Key_Down);
    EXPECT_EQ(synth()->periodSize(), 128);
    EXPECT_EQ(synth()->periods(), 2);
    EXPECT_FALSE(synth()->adaptive());
    MonitorCapture after;
    ASSERT_TRUE(after.start());
    QTest::qWait(500);
    EXPECT_NEAR(dominantFrequency(after.stop()), tinysf::pitchOf(kA4), tinysf::pitchOf(kA4) * 0.01);
    note(kA4, false);
}

}  // namespace
