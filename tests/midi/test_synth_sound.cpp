// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded synthesizer heard through the test's PulseAudio server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <cstdio>

#include "midi/fluidsynthport.h"
#include "midi/mididrum.h"
#include "settings/settings.h"
#include "support/audiocheck.h"
#include "support/scripteddialogs.h"
#include "support/testfolders.h"

namespace {

TEST(SynthSound, NoteSixtyNineSoundsAt440HzAndStopsAtPowerOff) {
    AppState state;
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(state, dialogs, port);
    ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(port.audioDriver(), QStringLiteral("pulseaudio"));

    MonitorCapture playing;
    ASSERT_TRUE(playing.start());
    midi.sendChannelMessage(144, 0, 69, 110);
    QTest::qWait(900);
    const auto note = playing.stop();
    ASSERT_GT(note.size(), 30000u);
    EXPECT_GT(rms(note), kAudibleRms);
    EXPECT_NEAR(dominantFrequency(tail(note, 0.3)), 440.0, 440.0 * 0.03);

    ASSERT_EQ(midi.closeMidiPort(), 0u);
    MonitorCapture after;
    ASSERT_TRUE(after.start());
    QTest::qWait(400);
    const auto silence = after.stop();
    EXPECT_LT(rms(tail(silence, 0.1)), kSilentRms);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(SynthSound, ANoteAfterTheSynthesizerRestedSoundsAtOnce) {
    // Once nothing has sounded for half a second the synthesizer stops
    // computing silence; the next note must still start within the buffer.
    AppState state;
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    MidiDrum midi(state, dialogs, port);
    ASSERT_EQ(midi.openMidiPort(), 0u);
    MonitorCapture capture;
    ASSERT_TRUE(capture.start());
    for (int i = 0; i < 2; ++i) {
        QTest::qWait(1500);  // at rest: silent for more than half a second
        midi.sendChannelMessage(144, 0, 69, 110);
        QTest::qWait(700);
        midi.sendChannelMessage(128, 0, 69, 0);
    }
    const auto heard = capture.stop();
    midi.closeMidiPort();
    // Both notes: the stretch of each from 0.2 s to 0.6 s after its key (the
    // second ends 4.3 s into the capture, which may start a moment late).
    ASSERT_GE(heard.size(), static_cast<size_t>(4.3 * MonitorCapture::kRate));
    for (double at : {1.5, 3.7}) {
        SCOPED_TRACE(at);
        const auto from = tail(heard, at + 0.2);
        const std::vector<float> note(from.begin(), from.begin() + static_cast<long>(0.4 * MonitorCapture::kRate));
        EXPECT_GT(rms(note), kAudibleRms);
        EXPECT_NEAR(dominantFrequency(note), 440.0, 440.0 * 0.03);
        const auto before = tail(heard, at - 0.5);
        EXPECT_LT(rms(std::vector<float>(before.begin(), before.begin() + MonitorCapture::kRate / 4)), kSilentRms);
    }
}

// What the sink hears (both channels) while `play` sends its notes through
// the port that `choice` makes, from power ON to 1.2 s later.
double peakOf(const MidiOutChoice& choice, const std::function<void(MidiDrum&)>& play) {
    AppState state;
    ScriptedDialogs dialogs;
    const auto port = makeMidiOutPort(choice);
    MidiDrum midi(state, dialogs, *port);
    EXPECT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
    MonitorCapture capture;
    EXPECT_TRUE(capture.start(2));
    play(midi);
    QTest::qWait(1200);
    const auto heard = capture.stop();
    midi.closeMidiPort();
    EXPECT_GT(heard.size(), 2u * 44100u);
    const double peak = peakDbfs(heard);
    std::printf("peak %.1f dBFS\n", peak);
    return peak;
}

// Key Q at the default settings: note 60 at Piano Volume 64 after the
// program change of power ON.
void keyQ(MidiDrum& midi) { midi.sendChannelMessage(144, 0, 60, 64); }

// Ten keys at once at Piano Volume 127 with four pads at Volume Drum 127.
void loudChordWithDrums(MidiDrum& midi) {
    for (uint8_t note : {60, 62, 64, 65, 67, 69, 71, 72, 74, 76}) midi.sendChannelMessage(144, 0, note, 127);
    for (uint8_t drum : {36, 38, 49, 57}) midi.sendChannelMessage(144, 9, drum, 127);
}

TEST(SynthSound, OneKeyAtTheDefaultsIsAsLoudAsOtherGeneralMidiPlayers) {
    // VMPK's default key press peaks between -2 and 0 dBFS on this server;
    // within 6 dB of that, and short of the limiter's ceiling.
    const double peak = peakOf(MidiOutChoice{}, keyQ);
    EXPECT_GT(peak, -7.0);
    EXPECT_LT(peak, -2.0);
}

TEST(SynthSound, LoudChordWithDrumsNeverClips) {
    // FluidSynth's reverb and chorus are on, as they are for the user.
    const double peak = peakOf(MidiOutChoice{}, loudChordWithDrums);
    EXPECT_LT(peak, -1.0);
    EXPECT_GT(peak, -4.0) << "the chord is held down, not silenced";
}

TEST(SynthSound, GainInTheSettingsSetsTheLevel) {
    // Gain=0.5 is a fourteenth of the default level: 23 dB quieter.
    TestFolders folders;
    QFile cfg(folders.paths().settingsFile());
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[MIDI OUT]\nPort=\nSoundFont=\nGain=0.5\n");
    cfg.close();
    AppState state;
    DrumPadTable pads;
    buildDrumPads(pads);
    QString instrument;
    const MidiOutChoice choice = loadSettings(folders.paths(), buildInstrumentCatalogue(), state, pads, instrument);

    const double quiet = peakOf(choice, keyQ);
    const double normal = peakOf(MidiOutChoice{}, keyQ);
    EXPECT_NEAR(normal - quiet, 20.0 * std::log10(FluidSynthPort::kDefaultGain / 0.5), 2.0);
}

// The properties of this process's playback streams as `pactl list
// sink-inputs` shows them, one "key = value" list per stream.
QList<QStringList> ourStreams() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(5000);
    const QString pid = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    QList<QStringList> streams;
    for (const QString& block : QString::fromUtf8(pactl.readAllStandardOutput()).split(QStringLiteral("Sink Input #"))) {
        if (!block.contains(pid)) continue;
        QStringList props;
        for (const QString& line : block.split(QLatin1Char('\n'))) props << line.trimmed();
        streams << props;
    }
    return streams;
}

TEST(SynthSound, TheSoundServerShowsTheProgramsNameAndIcon) {
    AppState state;
    ScriptedDialogs dialogs;
    FluidSynthPort port;
    // The stream is ready, corked, as soon as the SoundFont is loaded: power
    // ON only uncorks it.
    std::atomic<bool> loaded{false};
    ASSERT_TRUE(port.prepare(0, [&] { loaded = true; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.load(); }, 10000));
    const QList<QStringList> before = ourStreams();
    ASSERT_EQ(before.size(), 1);
    EXPECT_TRUE(before[0].contains(QStringLiteral("Corked: yes"))) << before[0].join(QLatin1Char('\n')).toStdString();
    MidiDrum midi(state, dialogs, port);
    ASSERT_EQ(midi.openMidiPort(), 0u);
    const QList<QStringList> streams = ourStreams();
    midi.closeMidiPort();
    ASSERT_EQ(streams.size(), 1);
    EXPECT_TRUE(streams[0].contains(QStringLiteral("Corked: no")));
    EXPECT_TRUE(streams[0].contains(QStringLiteral("application.name = \"Vemo Piano And Drum\"")))
        << streams[0].join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(streams[0].contains(QStringLiteral("media.name = \"Vemo Piano And Drum\"")));
    EXPECT_TRUE(streams[0].contains(QStringLiteral("application.icon_name = \"vemo-piano\"")));
    EXPECT_TRUE(streams[0].contains(QStringLiteral("media.role = \"music\"")));
    // Power OFF corks the stream and keeps it for the next ON.
    const QList<QStringList> off = ourStreams();
    ASSERT_EQ(off.size(), 1);
    EXPECT_TRUE(off[0].contains(QStringLiteral("Corked: yes"))) << off[0].join(QLatin1Char('\n')).toStdString();
}

// The "Buffer Latency" the server reports for a stream, in milliseconds; -1
// when it shows none.
double bufferLatencyMs(const QStringList& stream) {
    for (const QString& line : stream) {
        if (!line.startsWith(QStringLiteral("Buffer Latency:"))) continue;
        return line.section(QLatin1Char(' '), 2, 2).toDouble() / 1000.0;
    }
    return -1.0;
}

TEST(SynthSound, PeriodSizeAndPeriodsInTheSettingsSetTheStreamsBuffer) {
    const double defaultMs = 1000.0 * FluidSynthPort::kDefaultPeriodSize * FluidSynthPort::kDefaultPeriods / 44100.0;
    struct Case {
        const char* lines;  // in [MIDI OUT]
        double bufferMs;    // periods x period size
    };
    const Case cases[] = {
        {"Period Size=2048\nPeriods=4\n", 1000.0 * 2048 * 4 / 44100.0},
        {"Period Size=\nPeriods=\n", defaultMs},
        {"Period Size=lots\nPeriods=-3\n", 1000.0 * FluidSynthPort::kDefaultPeriodSize * 2 / 44100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        TestFolders folders;
        QFile cfg(folders.paths().settingsFile());
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(QByteArray("[MIDI OUT]\nPort=\nSoundFont=\nGain=\n") + c.lines);
        cfg.close();
        AppState state;
        DrumPadTable pads;
        buildDrumPads(pads);
        QString instrument;
        const auto port = makeMidiOutPort(loadSettings(folders.paths(), buildInstrumentCatalogue(), state, pads, instrument));
        const auto* synth = dynamic_cast<const FluidSynthPort*>(port.get());
        ASSERT_NE(synth, nullptr);
        EXPECT_NEAR(synth->bufferMilliseconds(), c.bufferMs, 0.01);

        ScriptedDialogs dialogs;
        MidiDrum midi(state, dialogs, *port);
        ASSERT_EQ(midi.openMidiPort(), 0u) << dialogs.texts().join(QStringLiteral("; ")).toStdString();
        MonitorCapture capture;
        ASSERT_TRUE(capture.start());
        midi.sendChannelMessage(144, 0, 69, 110);
        QTest::qWait(900);
        // The server holds what the port queued: at least one period, never
        // more than all of them (and its own few milliseconds).
        const QList<QStringList> streams = ourStreams();
        // The default buffer may have grown meanwhile on a machine that
        // could not keep up; a buffer given stays as it is.
        const double now = synth->bufferMilliseconds();
        if (synth->adaptive()) {
            EXPECT_GE(now, c.bufferMs - 0.01);
        } else {
            EXPECT_NEAR(now, c.bufferMs, 0.01);
        }
        const auto note = capture.stop();
        midi.closeMidiPort();
        ASSERT_EQ(streams.size(), 1);
        const double held = bufferLatencyMs(streams[0]);
        std::printf("asked %.1f ms, now %.1f ms, the server holds %.1f ms\n", c.bufferMs, now, held);
        // Two periods leave the server nothing in reserve: it may hold next
        // to nothing at the moment it is asked.
        if (synth->periods() > 2) {
            EXPECT_GE(held, now / (now > 100 ? 4 : 8)) << streams[0].join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_LE(held, now + 5.0);
        EXPECT_GT(rms(tail(note, 0.4)), kAudibleRms);
        EXPECT_NEAR(dominantFrequency(tail(note, 0.4)), 440.0, 440.0 * 0.03);
    }
}

}  // namespace
