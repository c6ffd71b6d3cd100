// The sound demo's scenes on the real device, captured: 3D one-shots round
// the listener, a Doppler pass-by, environment emitters along a scripted
// car path, a reverberant stretch, and the race end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mkdata/EnvironmentSound.h"
#include "mkdata/Mkdata.h"
#include "sounddemo/SoundDemo.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

// Capture channels in ALSA's 5.1 order.
enum { FL = 0, FR = 1, RL = 2, RR = 3, FC = 4 };
constexpr double kRate = 48000;

class clCapture {
public:
    explicit clCapture(const std::string& raw) : m_frames(raw.size() / 24), m_x(m_frames * 6) {
        for (size_t i = 0; i < m_frames * 6; ++i) {
            int32_t v;
            std::memcpy(&v, raw.data() + i * 4, 4);
            m_x[i] = double(v) / 2147483648.0;
        }
    }
    size_t frames() const { return m_frames; }
    double at(size_t f, int c) const { return m_x[f * 6 + size_t(c)]; }
    // The first frame louder than the threshold in any channel.
    size_t onset(double threshold = 1e-3) const {
        for (size_t f = 0; f < m_frames; ++f)
            for (int c = 0; c < 6; ++c)
                if (std::fabs(at(f, c)) > threshold) return f;
        return m_frames;
    }
    // Mean square of channel c (or of all five full-range ones, c < 0) over seconds [a, b) after from.
    double energy(size_t from, double a, double b, int c = -1) const {
        double s = 0;
        size_t n = 0;
        for (size_t f = from + size_t(a * kRate); f < from + size_t(b * kRate) && f < m_frames; ++f, ++n)
            for (int k = 0; k < 5; ++k)
                if (c < 0 || c == k) s += at(f, k) * at(f, k);
        return n ? s / double(n) : 0;
    }
    // Power at freq of the sum of the full-range channels over [a, b).
    double tone(size_t from, double a, double b, double freq) const {
        double re = 0, im = 0;
        size_t n = 0;
        for (size_t f = from + size_t(a * kRate); f < from + size_t(b * kRate) && f < m_frames; ++f, ++n) {
            double x = 0;
            for (int k = 0; k < 5; ++k) x += at(f, k);
            const double ph = 2 * M_PI * freq * double(n) / kRate;
            re += x * std::cos(ph);
            im += x * std::sin(ph);
        }
        return n ? (re * re + im * im) / double(n) / double(n) : 0;
    }
    // The strongest frequency in [lo, hi] over [a, b).
    double peak(size_t from, double a, double b, double lo, double hi) const {
        double best = lo, bestP = -1;
        for (double f = lo; f <= hi; f += 0.5) {
            const double p = tone(from, a, b, f);
            if (p > bestP) {
                bestP = p;
                best = f;
            }
        }
        return best;
    }
    // Normalised autocorrelation of FL + FR at a lag over [a, b).
    double autocorrelation(size_t from, double a, double b, double lagSeconds) const {
        const size_t lag = size_t(lagSeconds * kRate);
        double xy = 0, xx = 0, yy = 0;
        for (size_t f = from + size_t(a * kRate); f + lag < from + size_t(b * kRate) && f + lag < m_frames; ++f) {
            const double x = at(f, FL) + at(f, FR), y = at(f + lag, FL) + at(f + lag, FR);
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }

private:
    size_t m_frames;
    std::vector<double> m_x;
};

// The times (s) of the log lines that contain what.
std::vector<double> Times(const std::string& log, const std::string& what) {
    std::vector<double> t;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 2, "t=") == 0 && line.find(what) != std::string::npos) t.push_back(std::stod(line.substr(2)));
    return t;
}

class SoundDemo : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The demo reads the sound data and the tables only.
        for (const std::string& w : nsMkdata::WriterNames())
            if (w.rfind("sound/", 0) == 0 || w.rfind("csv/", 0) == 0) {
                ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << w << ": " << error;
            }
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    // Runs the script after a lead-in of silence (the capture may begin a
    // second or two after the device opens); the log and the capture, whose
    // onset() is the script's first sound.
    void Play(const std::string& script) {
        std::ostringstream out;
        ASSERT_EQ(nsSoundDemo::RunText(m_dir.path(), "wait 3000\n" + script, out), 0) << out.str();
        m_log = out.str();
        m_capture.reset(new clCapture(m_sound.capture()));
        ASSERT_GT(m_capture->frames(), size_t(kRate)) << m_log;
        ASSERT_GT(m_capture->onset(1e-5), size_t(0.2 * kRate)) << "no silence before the first sound";
    }
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
    std::string m_log;
    std::unique_ptr<clCapture> m_capture;
};

TEST_F(SoundDemo, A3DOneShotRoundTheListenerMovesItsEnergyRoundTheSpeakers) {
    const int az[8] = {-45, 45, 135, -135, 0, 90, 180, -90};
    std::string script = "wait 300\n";
    for (int a : az) script += "oneshot3d 94 " + std::to_string(a) + " 3\nwait 800\n";
    Play(script);
    const clCapture& c = *m_capture;
    const size_t on = c.onset();
    ASSERT_LT(on, c.frames());
    double e[8][4];
    for (int k = 0; k < 8; ++k)
        for (int ch = 0; ch < 4; ++ch) e[k][ch] = c.energy(on, 0.8 * k + 0.02, 0.8 * k + 0.5, ch);
    // Between the speakers: the one on that side and end takes the most.
    const int loudest[4] = {FL, FR, RR, RL};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "azimuth " << az[k]);
        EXPECT_EQ(std::max_element(e[k], e[k] + 4) - e[k], loudest[k])
            << e[k][0] << " " << e[k][1] << " " << e[k][2] << " " << e[k][3];
    }
    // Ahead, right, behind, left.
    EXPECT_GT(e[4][FL] + e[4][FR], 2 * (e[4][RL] + e[4][RR]));
    EXPECT_GT(e[5][FR] + e[5][RR], 2 * (e[5][FL] + e[5][RL]));
    EXPECT_GT(e[6][RL] + e[6][RR], 2 * (e[6][FL] + e[6][FR]));
    EXPECT_GT(e[7][FL] + e[7][RL], 2 * (e[7][FR] + e[7][RR]));
}

// A piece made ready waits for the go, fades in over the go's time and out
// over the fade's: heard for go + hold + fade-out, not from the ready.
TEST_F(SoundDemo, MusicMadeReadyStartsAtTheGoAndFadesInAndOut) {
    Play("music ready 3\nwait 1500\nmusic go 1000\nwait 3000\nmusic fadeout 1000\nwait 1500\n");
    const clCapture& c = *m_capture;
    const size_t on = c.onset(1e-4);
    ASSERT_LT(on, c.frames()) << m_log;
    size_t last = on;
    for (size_t f = on; f < c.frames(); ++f)
        for (int k = 0; k < 5; ++k)
            if (std::fabs(c.at(f, k)) > 1e-4) last = f;
    EXPECT_NEAR(double(last - on) / kRate, 4.0, 0.35) << m_log;
    const double full = c.energy(on, 1.5, 2.9);
    EXPECT_GT(full, 1e-6) << m_log;
    // A quarter into the fade the level is below -37 dB: a burst at the go shows.
    EXPECT_LT(c.energy(on, 0.0, 0.25), 0.01 * full) << "no fade-in";
    EXPECT_LT(c.energy(on, 3.7, 3.95), 0.5 * full) << "no fade-out";
    EXPECT_EQ(Times(m_log, "music go").size(), 1u) << m_log;
}

// A looping piece goes on past its end, and the library's loop callback
// marks the pass (piece 0: four bars at 120 beats a minute, 8 s). The pass
// comes with the device's clock, which a loaded machine slows: never before
// the 8 s, and the wait leaves room for a late one.
TEST_F(SoundDemo, AMusicPieceLoopsWithTheLoopCallback) {
    Play("music play 0\nwait 13000\nmusic stop\nwait 300\n");
    const std::vector<double> play = Times(m_log, "music play 0"), loops = Times(m_log, "music loop");
    ASSERT_EQ(play.size(), 1u) << m_log;
    ASSERT_EQ(loops.size(), 1u) << m_log;
    EXPECT_GE(loops[0] - play[0], 7.5) << m_log;
    EXPECT_LE(loops[0] - play[0], 12.5) << m_log;
    const clCapture& c = *m_capture;
    const size_t on = c.onset(1e-4);
    ASSERT_LT(on, c.frames());
    const double start = c.energy(on, 0.5, 1.5);
    EXPECT_GT(start, 1e-6) << m_log;
    EXPECT_GT(c.energy(on, 8.5, 9.5), 0.2 * start) << "silent after the piece's end";
}

TEST_F(SoundDemo, APassByRisesThenFalls) {
    Play("wait 300\npassby 10 40 4000\nwait 4200\n");
    const clCapture& c = *m_capture;
    const size_t on = c.onset(1e-5);
    ASSERT_LT(on, c.frames());
    // The distant car's hum is 90 Hz at rest; at 40 units/s against a sound
    // speed of 340 it comes at about 100 Hz and goes at about 80.
    const double coming = c.peak(on, 0.3, 0.9, 70, 115), going = c.peak(on, 3.1, 3.7, 70, 115);
    EXPECT_GT(coming, 90 * 1.05) << m_log;
    EXPECT_LT(coming, 90 * 1.2) << m_log;
    EXPECT_LT(going, 90 * 0.95) << m_log;
    EXPECT_GT(going, 90 * 0.8) << m_log;
}

// The same pass-by through the game's engine slot: only the velocity set
// with SNDEngineSetVel shifts it, against the engine heard at rest for a
// second first. (The pitch at the car's nearest changes too fast to measure:
// a loaded machine's clock moves the window by a few tenths of a second.)
TEST_F(SoundDemo, AnEnginePassingByThroughItsVelocityRisesThenFalls) {
    // Car 1's V8 at 3496 rpm: all its layers' fundamentals lie near 233 Hz.
    Play("engine load 1 1\nengine play 1\nengine rpm 1 3496\nwait 1000\nengine passby 1 10 40 4000\n"
         "wait 4200\nengine release\n");
    const clCapture& c = *m_capture;
    const size_t on = c.onset(1e-5);
    ASSERT_LT(on, c.frames());
    const double rest = c.peak(on, 0.3, 0.9, 180, 300), coming = c.peak(on, 1.3, 1.9, 180, 300),
                 going = c.peak(on, 4.1, 4.7, 180, 300);
    EXPECT_GT(coming, rest * 1.05) << m_log;
    EXPECT_LT(coming, rest * 1.2) << m_log;
    EXPECT_LT(going, rest * 0.95) << m_log;
    EXPECT_GT(going, rest * 0.8) << m_log;
}

TEST_F(SoundDemo, EmittersAlongThePathKeepTheirZonesTheCapAndTheLap) {
    auto point = [](uint32_t tone, float x, float z, float r) {
        nsMkdata::stEnvPlacement p;
        p.tone = tone;
        p.a = {x, 0, z};
        p.radius = r;
        p.height = 20;
        return p;
    };
    // Five counted ambiences whose zones overlap round x = 130, the start
    // cheer at the origin and a fountain alone further on.
    const std::vector<nsMkdata::stEnvPlacement> course = {
        point(1, 100, 30, 60), point(2, 120, -30, 60), point(3, 140, 30, 60), point(4, 160, -30, 60),
        point(5, 180, 30, 60), point(19, 0, 0, 20),    point(6, 400, 20, 80)};
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/editor/sound_bin_file/ajust_game/chicago.bin",
                                        nsMkdata::EnvPlacementBytes(course), error));
    Play("course 1\nlap 1\nwait 300\ndrive 600 0 4000\nwait 4000\nlap 2\ncar 0 0 0\nwait 600\nfinish\nwait 600\n");
    // Never more than four counted ones at once; the fifth starts when the first leaves.
    const std::vector<double> four = Times(m_log, "env counted 4");
    EXPECT_FALSE(four.empty()) << m_log;
    EXPECT_TRUE(Times(m_log, "env counted 5").empty()) << m_log;
    ASSERT_EQ(Times(m_log, "env start #4 ").size(), 1u) << m_log;
    ASSERT_EQ(Times(m_log, "env stop #0 ").size(), 1u) << m_log;
    EXPECT_GE(Times(m_log, "env start #4 ")[0], Times(m_log, "env stop #0 ")[0]);
    // The cheer once per lap: at the start, and again when lap 2 begins there.
    const std::vector<double> cheer = Times(m_log, "env start #5 tone 19");
    ASSERT_EQ(cheer.size(), 2u) << m_log;
    EXPECT_GT(cheer[1] - cheer[0], 4.0);

    const clCapture& c = *m_capture;
    const size_t on = c.onset(1e-4);
    ASSERT_LT(on, c.frames());
    // The fountain sounds while the car is in its zone (x 323..477, 2.15..3.2 s) and not after.
    const double f6 = nsMkdata::EnvironmentFrequency(6);
    const std::vector<double> fountain = Times(m_log, "env start #6 ");
    ASSERT_EQ(fountain.size(), 1u) << m_log;
    const double in = c.tone(on, 2.5, 3.0, f6), after = c.tone(on, 3.8, 4.2, f6);
    EXPECT_GT(in, 10 * after) << in << " " << after;
    // The race end stops every emitter: silence after the release.
    const std::vector<double> fin = Times(m_log, "finish");
    ASSERT_EQ(fin.size(), 1u);
    // (the library's reverb lets a short tail ring on).
    const double end = fin[0] - cheer[0], before = c.energy(on, end - 0.4, end - 0.1);
    EXPECT_GT(before, 1e-6);
    EXPECT_LT(c.energy(on, end + 0.3, end + 0.5), before * 1e-3) << m_log;
}

TEST_F(SoundDemo, AReverberantStretchSwitchesTheLoopsToTheirEchoingBanks) {
    // The wind loop is noise: its echo tail shows as correlation 120 ms back.
    Play("loop init\nloop play 0\ncourse 0\nreverb 10 20\npoint 0\nwait 1500\npoint 15\nwait 1500\npoint 30\n"
         "wait 1500\nloop release\nwait 300\n");
    const clCapture& c = *m_capture;
    const size_t on = c.onset(1e-4);
    ASSERT_LT(on, c.frames());
    const double dry = c.autocorrelation(on, 0.3, 1.3, 0.12), wet = c.autocorrelation(on, 1.8, 2.8, 0.12),
                 dryAgain = c.autocorrelation(on, 3.3, 4.3, 0.12);
    EXPECT_LT(std::fabs(dry), 0.15) << dry;
    EXPECT_GT(wet, 0.3) << wet;
    EXPECT_LT(std::fabs(dryAgain), 0.15) << dryAgain;
    EXPECT_EQ(Times(m_log, "loop play 1").size(), 0u);
}

}  // namespace

namespace {

// At the cabinet's default volumes (the test mode's steps 10) the sample
// sounds play at a cabinet's level: the music and a revving engine around
// -20 dBFS RMS, a crash's peak in the upper part of the range. Each plays in
// a capture of its own, measured over the stretch where it sounds.
TEST_F(SoundDemo, AtTheDefaultVolumesTheSamplesPlayAtACabinetsLevel) {
    // The frames [first, last) where any full-range channel is above -50 dBFS.
    const auto sounding = [&] {
        size_t first = 0, last = 0;
        for (size_t f = 0; f < m_capture->frames(); ++f)
            for (int c = 0; c < 5; ++c)
                if (std::fabs(m_capture->at(f, c)) > 0.00316) {
                    if (!last) first = f;
                    last = f + 1;
                }
        return std::make_pair(first, last);
    };
    // The loudest 0.1 s of the loudest channel, as RMS (a slow build's
    // mixer may leave gaps elsewhere), and the peak.
    const auto rmsDb = [&](const std::pair<size_t, size_t>& s) {
        double best = 0;
        for (size_t f = s.first; f + 4800 <= s.second; f += 1200)
            for (int c = 0; c < 5; ++c) best = std::max(best, m_capture->energy(f, 0, 0.1, c));
        return 10 * std::log10(std::max(best, 1e-20));
    };
    const auto peakDb = [&](const std::pair<size_t, size_t>& s) {
        double p = 0;
        for (size_t f = s.first; f < s.second; ++f)
            for (int c = 0; c < 5; ++c) p = std::max(p, std::fabs(m_capture->at(f, c)));
        return 20 * std::log10(std::max(p, 1e-10));
    };
    // (two seconds more of silence first: a slow build's device takes its
    // first frames late)
    Play("wait 2000\nvolume 10\nmusic play 3\nwait 3000\nmusic stop\nwait 300\n");
    EXPECT_NEAR(rmsDb(sounding()), -20, 4) << "music";
    EXPECT_LT(peakDb(sounding()), -1) << "music: no channel clips";
    Play("wait 2000\nvolume 10\nengine load 0 0\nengine play 0\nengine accel 0 on\nengine sweep 0 1000 7000 3000\n"
         "wait 3200\nengine release\nwait 300\n");
    EXPECT_NEAR(rmsDb(sounding()), -20, 4) << "engine";
    EXPECT_LT(peakDb(sounding()), -1) << "engine: no channel clips";
    Play("wait 2000\nvolume 10\noneshot 60\nwait 2500\n");
    EXPECT_NEAR(peakDb(sounding()), -9, 4) << "crash";
    EXPECT_LT(peakDb(sounding()), -1) << "crash: no channel clips";
}

}  // namespace
