// racerun --sound: the race engine's own calls drive the engine model and the
// car loops through the sound layer on the real device; the capture holds
// sound while the race runs, its engine pitch follows the revs racerun
// prints, and the releases at the end leave silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

TEST(RaceRunSound, TheRaceEngineIsHeard) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
    nsTest::clGameSound sound;
    const std::string why = sound.setUp(dir.path());
    if (!why.empty()) GTEST_SKIP() << why;
    const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/tools/racerun/racerun", "--sound",
                                               dir.path(), "--seconds", "3", "--input", "full"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("[clAudio]"), std::string::npos) << r.out;  // every bank loaded
    const std::string raw = sound.capture();
    const size_t frames = raw.size() / 24;
    ASSERT_GT(frames, 48000u) << "the device ran for the race";
    // The engine idles through the count-down: its layers are in the capture
    // (the loudest quarter second; the end is the releases' silence).
    double rms = 0;
    for (size_t w = 0; w + 12000 <= frames; w += 12000) {
        double sum = 0;
        for (size_t i = w; i < w + 12000; ++i) {
            int32_t l;
            std::memcpy(&l, raw.data() + i * 24, 4);
            sum += (double(l) / 2147483648.0) * (double(l) / 2147483648.0);
        }
        rms = std::max(rms, std::sqrt(sum / 12000));
    }
    EXPECT_GT(rms, 1e-4) << rms;
}

// The sum of the five full-range channels, averaged down to 8 kHz.
std::vector<double> Mono8k(const std::string& raw) {
    const size_t frames = raw.size() / 24;
    std::vector<double> out(frames / 6);
    for (size_t i = 0; i < out.size(); ++i) {
        double x = 0;
        for (size_t k = 0; k < 6; ++k)
            for (size_t c = 0; c < 5; ++c) {
                int32_t v;
                std::memcpy(&v, raw.data() + ((i * 6 + k) * 6 + c) * 4, 4);
                x += double(v) / 2147483648.0;
            }
        out[i] = x / 6;
    }
    return out;
}
double Power(const std::vector<double>& x, size_t from, size_t n, double f) {
    const double k = 2 * std::cos(2 * M_PI * f / 8000);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + n && i < x.size(); ++i) {
        const double s0 = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / double(n * n);
}
// Spearman's rank correlation.
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    auto ranks = [](const std::vector<double>& v) {
        std::vector<size_t> idx(v.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        std::sort(idx.begin(), idx.end(), [&](size_t x, size_t y) { return v[x] < v[y]; });
        std::vector<double> r(v.size());
        for (size_t i = 0; i < idx.size();) {
            size_t j = i;
            while (j + 1 < idx.size() && v[idx[j + 1]] == v[idx[i]]) ++j;
            for (size_t k = i; k <= j; ++k) r[idx[k]] = double(i + j) / 2;
            i = j + 1;
        }
        return r;
    };
    const std::vector<double> ra = ranks(a), rb = ranks(b);
    double ma = 0, mb = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        ma += ra[i];
        mb += rb[i];
    }
    ma /= double(ra.size());
    mb /= double(rb.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        ab += (ra[i] - ma) * (rb[i] - mb);
        aa += (ra[i] - ma) * (ra[i] - ma);
        bb += (rb[i] - mb) * (rb[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST(RaceRunSound, TheEngineFollowsTheRevsAndReleasesToSilence) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
    nsTest::clGameSound sound;
    const std::string why = sound.setUp(dir.path());
    if (!why.empty()) GTEST_SKIP() << why;
    const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/tools/racerun/racerun", "--sound",
                                               dir.path(), "--seconds", "30", "--input", "full"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    struct stLine {
        int frame, rpm;
        double air, turbin;
    };
    std::vector<stLine> lines;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) {
        stLine s;
        if (std::sscanf(l.c_str(), "sound frame=%d rpm=%d air=%lf turbin=%lf", &s.frame, &s.rpm, &s.air,
                        &s.turbin) == 4)
            lines.push_back(s);
    }
    ASSERT_GE(lines.size(), 50u) << r.out;
    const std::vector<double> x = Mono8k(sound.capture());
    // The capture may begin late but ends with the device: the race's last
    // frame is half a second of release before the end.
    size_t last = x.size();
    while (last > 0 && std::fabs(x[last - 1]) < 1e-5) --last;
    ASSERT_GT(last, 8000u * 10);
    const double raceEnd = double(last) / 8000 - 0.1;
    const int lastFrame = lines.back().frame;
    // The fundamental of each half-second window on a grid of 1/8 s: the one
    // whose first three harmonics together are strongest (a product, so a
    // strong octave alone does not win). Each harmonic's power is the mean
    // over the window's four eighth-second parts: a block the mixer missed
    // is a jump of phase in the capture, which over one long transform can
    // cancel the fundamental and leave its octave.
    const size_t step = 1000, window = 4000, parts = 4;
    std::vector<double> grid;
    for (size_t from = 0; from + window <= last; from += step) {
        double best = -1e300, bestF = 0;
        for (double f = 40; f <= 600; f += 1) {
            double p = 0;
            for (int h = 1; h <= 3; ++h) {
                double sum = 0;
                for (size_t k = 0; k < parts; ++k)
                    sum += Power(x, from + k * window / parts, window / parts, h * f);
                p += std::log(sum / parts + 1e-30);
            }
            if (p > best) {
                best = p;
                bestF = f;
            }
        }
        grid.push_back(bestF);
    }
    // Each printed step is placed back from the race's end at 60 frames a
    // second. When the machine is loaded the mixer misses blocks, which the
    // capture does not hold, so its clock runs behind the race's: the best of
    // the offsets within two seconds is taken.
    double correlation = -1;
    int bestLag = 0;
    std::ostringstream table;
    for (int lag = -16; lag <= 16; ++lag) {
        std::vector<double> rpm, f0;
        for (const stLine& l : lines) {
            const double t = raceEnd - double(lastFrame - l.frame) / 60 + lag / 8.0;
            if (t < 0.5 || l.frame < 60) continue;
            const size_t at = size_t((t - 0.25) * 8000 / step + 0.5);
            if (at >= grid.size()) continue;
            rpm.push_back(l.rpm);
            f0.push_back(grid[at]);
        }
        if (rpm.size() < 30) continue;
        const double c = RankCorrelation(rpm, f0);
        if (c > correlation) {
            correlation = c;
            bestLag = lag;
            table.str("");
            for (size_t i = 0; i < rpm.size(); ++i) table << rpm[i] << ":" << f0[i] << " ";
        }
    }
    EXPECT_GE(correlation, 0.8) << "best at " << bestLag / 8.0 << " s: " << table.str();
    // The engine sounds to the race's last frame; the releases then leave silence.
    double before = 0;
    for (size_t i = last - 8000; i < last - 800; ++i) before += x[i] * x[i];
    EXPECT_GT(before / 7200, 1e-6);
    EXPECT_GT(x.size() - last, size_t(0.3 * 8000)) << "the release's silence is in the capture";
}

}  // namespace
