// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the computer keyboard into the real synthesizer.
#include <QFile>
#include <algorithm>

#include "support/audiocheck.h"
#include "support/mainwindowfixture.h"

namespace {

class PlayingSound : public MainWindowFixture {};

TEST_F(PlayingSound, KeyQPlaysMiddleCAndAnOctaveUpWithOptionFour) {
    start(true);
    powerOn();
    window->scrlVelocity->setValue(110);
    window->chkReverb->setChecked(false);  // each note stops when its key comes up
    struct Case {
        int option;
        double hz;
    };
    for (const Case& c : {Case{2, 261.6}, Case{3, 523.3}}) {
        window->optOktave[c.option]->setChecked(true);
        MonitorCapture capture;
        ASSERT_TRUE(capture.start());
        QTest::keyPress(window.get(), Qt::Key_Q);
        QTest::qWait(1000);
        QTest::keyRelease(window.get(), Qt::Key_Q);
        const auto sound = capture.stop();
        EXPECT_GT(rms(sound), kAudibleRms);
        EXPECT_NEAR(dominantFrequency(tail(sound, 0.35), 100, 1200), c.hz, c.hz * 0.03) << "option " << c.option + 1;
        QTest::qWait(600);  // let the note die away
    }
}

TEST_F(PlayingSound, AnOrganNoteStopsWhenItsKeyComesUpAfterAnOctaveChange) {
    {
        QFile cfg(folders.paths().settingsFile());
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("[SETINGAN UTAMA]\nInstrument=Church Organ\nReverb=0\nVolume Piano=110\n");
    }
    start(true);
    ASSERT_EQ(window->state().currentProgram, 19);
    ASSERT_EQ(window->state().reverbOn, 0);
    powerOn();
    // Hold Q, step the octave with Shift and the tone bar, let go of Q: the organ,
    // which would hold its middle C for ever, falls silent.
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    QTest::keyPress(window.get(), Qt::Key_Q);
    QTest::qWait(300);
    QTest::keyClick(window.get(), Qt::Key_Shift);
    window->scrlTone->setValue(4);
    QTest::qWait(300);
    QTest::keyRelease(window.get(), Qt::Key_Q);
    QTest::qWait(3000);  // the organ's release, and the sound server's delay on a busy machine
    const std::vector<float> sound = capture.stop();
    // The loudest tenth of a second is the held note; the last half second comes long after it.
    double held = 0;
    for (size_t i = 0; i + 4410 <= sound.size(); i += 4410) {
        held = std::max(held, rms(std::vector<float>(sound.begin() + i, sound.begin() + i + 4410)));
    }
    EXPECT_GT(held, kAudibleRms);
    EXPECT_LT(rms(tail(sound, sound.size() / double(MonitorCapture::kRate) - 0.5)), held / 10)
        << "the organ's middle C rings on";
}

}  // namespace
