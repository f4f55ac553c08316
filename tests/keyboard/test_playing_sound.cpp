// Playing the computer keyboard into the real synthesizer.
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

}  // namespace
