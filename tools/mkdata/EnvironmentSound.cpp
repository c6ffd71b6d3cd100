#include "mkdata/EnvironmentSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {
constexpr uint32_t kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;
constexpr float kUnitsPerMetre = 10;  // game units: engine millimetres times 0.01

struct clNoise {
    uint32_t s;
    explicit clNoise(uint32_t seed) : s(seed * 2246822519u + 7) {}
    double next() {
        s = s * 1664525u + 1013904223u;
        return double(int32_t(s)) / 2147483648.0;
    }
};

std::vector<int16_t> ToPcm(const std::vector<double>& v) {
    double peak = 1e-9;
    for (double x : v) peak = std::max(peak, std::fabs(x));
    const double g = 32767.0 * 0.5 / peak;  // -6 dBFS
    std::vector<int16_t> s(v.size());
    for (size_t i = 0; i < v.size(); ++i) s[i] = int16_t(std::lround(v[i] * g));
    return s;
}

// The tone's own sound round its dominant frequency f; t in seconds, p the
// position in the tone 0..1, n the noise already coloured.
double Voice(int tone, double f, double t, double p, double n) {
    const double s = std::sin(kTwoPi * f * t);
    switch (tone) {
        case 1:  // crowd: a murmur of noise over a held hum
            return 0.5 * s + 1.5 * n;
        case 2:  // traffic: a low rumble with a slow swell
            return (0.6 * s + 1.2 * n) * (0.8 + 0.2 * std::sin(kTwoPi * 2 * t));
        case 3:  // birds: chirps at 4 per second
            return s * std::pow(std::max(0.0, std::sin(kTwoPi * 4 * t)), 4) + 0.2 * n;
        case 6:  // fountain: bright noise and a trickle
            return 0.4 * s + 2.0 * n;
        case 10: {  // bell: inharmonic partials, decaying
            const double e = std::exp(-t * 2.5);
            return e * (s + 0.4 * std::sin(kTwoPi * f * 2.76 * t) + 0.2 * std::sin(kTwoPi * f * 5.4 * t));
        }
        case 19:  // cheer: a swelling crowd with a held note
            return std::sin(M_PI * p) * (0.6 * s + 1.5 * n);
        case 27: {  // siren: a wail between 0.8 f and 1.2 f, twice a second
            const double ph = f * t - 0.2 * f / (kTwoPi * 2) * std::cos(kTwoPi * 2 * t);
            return std::sin(kTwoPi * ph);
        }
        case 11:
        case 17:
        case 18:
        case 28:  // rushes of passing air: noise swelling and fading
            return std::sin(M_PI * p) * (0.4 * s + 2.0 * n);
        default:  // street ambience: a hum of its own in quiet noise
            return 0.7 * s + 0.6 * n;
    }
}

void Put(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
void PutF(std::string& out, float f) { Put(out, &f, 4); }
void PutU(std::string& out, uint32_t u) { Put(out, &u, 4); }
}  // namespace

double EnvironmentFrequency(int tone) {
    if (tone < 0 || tone >= kEnvironmentToneNum) return 0;
    // Whole numbers of Hz, so a one-second loop closes exactly; all distinct.
    if (tone == 10) return 1244;
    if (tone == 19) return 523;
    if (tone == 27) return 750;
    return 180 + 23 * tone;
}

bool EnvironmentLoops(int tone) {
    switch (tone) {
        case 10:
        case 11:
        case 17:
        case 18:
        case 19:
        case 27:
        case 28:
            return false;
        default:
            return true;
    }
}

std::vector<stToneDesc> GameEnvironmentTones() {
    std::vector<stToneDesc> out;
    for (int tone = 0; tone < kEnvironmentToneNum; ++tone) {
        const bool loop = EnvironmentLoops(tone);
        const double f = EnvironmentFrequency(tone);
        const size_t frames = loop ? kRate : kRate * 3 / 2;
        clNoise nz(uint32_t(300 + tone));
        const double colour = tone == 6 ? 0.6 : tone == 2 ? 0.03 : 0.1;
        std::vector<double> v(frames);
        double lp = 0;
        for (size_t i = 0; i < frames; ++i) {
            const double t = double(i) / kRate, p = double(i) / double(frames);
            lp += colour * (nz.next() - lp);
            v[i] = Voice(tone, f, t, p, lp);
            if (!loop) v[i] *= std::min(1.0, double(frames - i) / (0.01 * kRate));
        }
        stToneDesc d;
        d.format = 1;
        d.rate = kRate;
        d.samples = ToPcm(v);
        d.outBus = 2;
        d.type3D = 2;
        d.loop = loop;
        d.prior = 400;
        out.push_back(d);
    }
    return out;
}

std::string EnvPlacementBytes(const std::vector<stEnvPlacement>& records) {
    std::string out;
    const int32_t n = int32_t(records.size());
    Put(out, &n, 4);
    out.append(8, '\0');
    for (const stEnvPlacement& r : records) {
        PutU(out, r.tone);
        PutU(out, r.kind);
        for (const stVector3& v : {r.a, r.b}) {
            PutF(out, v.x);
            PutF(out, v.y);
            PutF(out, v.z);
        }
        PutF(out, r.radius);
        PutF(out, r.height);
        PutF(out, r.volume);
        PutU(out, 0);
    }
    return out;
}

namespace {
float Dist2D(const stVector3& a, const stVector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The point offset sideways (to the left of the direction a->b) by d.
stVector3 Beside(const stVector3& a, const stVector3& b, float d) {
    const float len = std::max(1e-3f, Dist2D(a, b));
    const float nx = -(b.z - a.z) / len, nz = (b.x - a.x) / len;
    return {a.x + nx * d, a.y, a.z + nz * d};
}

// The straights of a closed line: runs of points that stay within 1 m of
// the chord from their first to their last point, longest first.
std::vector<std::pair<int, int>> Straights(const std::vector<stVector3>& line) {
    std::vector<std::pair<int, int>> runs;
    const int n = int(line.size());
    int i = 0;
    while (i + 2 < n) {
        int j = i + 2;
        auto straight = [&](int end) {
            const stVector3 &a = line[size_t(i)], &b = line[size_t(end)];
            const float len = std::max(1e-3f, Dist2D(a, b));
            for (int k = i + 1; k < end; ++k) {
                const stVector3& p = line[size_t(k)];
                const float off = std::fabs((b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x)) / len;
                if (off > 1.0f * kUnitsPerMetre) return false;
            }
            return true;
        };
        if (!straight(j)) {
            ++i;
            continue;
        }
        while (j + 1 < n && straight(j + 1)) ++j;
        runs.push_back({i, j});
        i = j;
    }
    std::stable_sort(runs.begin(), runs.end(), [&](const std::pair<int, int>& x, const std::pair<int, int>& y) {
        return Dist2D(line[size_t(x.first)], line[size_t(x.second)]) >
               Dist2D(line[size_t(y.first)], line[size_t(y.second)]);
    });
    return runs;
}
}  // namespace

std::vector<stEnvPlacement> CourseEnvPlacements(int course) {
    std::vector<stEnvPlacement> out;
    if (CourseLinePointCount(course) < 3) return out;
    const std::vector<stVector3> line = CourseLinePoints(course);
    if (line.size() < 3) return out;
    const float m = kUnitsPerMetre;
    // The start-line cheer.
    stEnvPlacement cheer;
    cheer.tone = 19;
    cheer.a = line[0];
    cheer.radius = 30 * m;
    cheer.height = 10 * m;
    out.push_back(cheer);
    // Ambience about every 150 m, alternately either side of the road.
    static const uint32_t kAmbience[] = {1, 2, 3, 6, 4, 5, 7, 8, 9, 12};
    float run = 0;
    int placed = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        run += Dist2D(line[i - 1], line[i]);
        if (run < 150 * m) continue;
        run = 0;
        stEnvPlacement p;
        p.tone = kAmbience[placed % 10];
        p.a = Beside(line[i - 1], line[i], (placed % 2 ? -20.0f : 20.0f) * m);
        // The band reaches below the road here, so the car still counts on a slope.
        p.a.y = line[i].y - 5 * m;
        p.radius = 45 * m;
        p.height = 20 * m;
        p.volume = 0.8f;
        out.push_back(p);
        ++placed;
    }
    // Line emitters beside the two longest straights, and the rush of speed
    // along the fastest (the longest) one.
    const std::vector<std::pair<int, int>> straights = Straights(line);
    for (size_t s = 0; s < straights.size() && s < 2; ++s) {
        const stVector3& a = line[size_t(straights[s].first)];
        const stVector3& b = line[size_t(straights[s].second)];
        stEnvPlacement l;
        l.tone = s == 0 ? 2 : 13;
        l.kind = 1;
        l.a = Beside(a, b, 25 * m);
        l.b = Beside(b, a, -25 * m);
        l.radius = 35 * m;
        l.volume = 0.7f;
        out.push_back(l);
        if (s == 0) {
            stEnvPlacement rush;
            rush.tone = 11;
            rush.kind = 1;
            rush.a = a;
            rush.b = b;
            rush.radius = 10 * m;
            out.push_back(rush);
        }
    }
    return out;
}

namespace {
bool WriteEnvironment(const std::string& root, std::string& error) {
    if (!WriteDataFile(root, "data/sound/jp/sample/SE_ENVIRONMENT.vbk",
                       SoundBankBytes(kEnvironmentBankId, GameEnvironmentTones()), error))
        return false;
    static const char* const kNames[5] = {"-----", "chicago", "london", "sanfrancisco", "newyork"};
    for (int c = 0; c < 5; ++c)
        if (!WriteDataFile(root, std::string("data/editor/sound_bin_file/ajust_game/") + kNames[c] + ".bin",
                           EnvPlacementBytes(CourseEnvPlacements(c)), error))
            return false;
    return true;
}
MKDATA_WRITER("sound/environment", WriteEnvironment);
}  // namespace

}  // namespace nsMkdata
