#include "coursegen/CourseGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace nsCourseGen {
namespace {

struct stPt {
    double x, z;
};

// What the race tables fix for a city; the street polygon and the tuning of
// its road are this generator's own.
struct stCitySpec {
    const char* name;
    int id;
    double length;  // mm
    int sections;
    int bankL, bankR, zebraL, zebraR, gaps, speeds, signs;
    std::vector<stPt> poly;  // street corners in metres, closed, leg 0 from corner 0
    double radius;           // corner radius in metres before scaling
    double halfWidth;        // mm
    double h0;               // mm at odo 0
    double hill[3][2];       // (amplitude mm, periods per lap)
    double surfaceAt[2];     // fractions of the lap where a special surface lies
    int surfaceKind[2];
};

// A piece of the centre line: a straight (kappa 0) or an arc; kappa > 0 turns right.
struct stPrim {
    double s0, len;
    double kappa;
    double x0, z0, fx, fz;
    double hw0, hw1;
};

struct stArc {
    double s0, s1, theta, radius;
};

constexpr double kPi = 3.14159265358979323846;

class clPath {
public:
    std::vector<stPrim> prims;
    std::vector<stArc> arcs;
    double total = 0;

    struct stEval {
        double x, z, fx, fz, hw, kappa;
    };

    stEval At(double s) const {
        s = std::fmod(s, total);
        if (s < 0) s += total;
        size_t i = std::upper_bound(prims.begin(), prims.end(), s,
                                    [](double v, const stPrim& p) { return v < p.s0; }) -
                   prims.begin();
        const stPrim& p = prims[i ? i - 1 : 0];
        double u = s - p.s0;
        double w = p.len > 0 ? u / p.len : 0;
        stEval e;
        e.hw = p.hw0 + (p.hw1 - p.hw0) * w;
        e.kappa = p.kappa;
        double rx = -p.fz, rz = p.fx;  // right of the heading
        if (p.kappa == 0) {
            e.x = p.x0 + p.fx * u;
            e.z = p.z0 + p.fz * u;
            e.fx = p.fx;
            e.fz = p.fz;
        } else {
            double r = 1 / std::fabs(p.kappa), sg = p.kappa > 0 ? 1 : -1, ph = u / r;
            e.x = p.x0 + r * (p.fx * std::sin(ph) + sg * rx * (1 - std::cos(ph)));
            e.z = p.z0 + r * (p.fz * std::sin(ph) + sg * rz * (1 - std::cos(ph)));
            e.fx = p.fx * std::cos(ph) + sg * rx * std::sin(ph);
            e.fz = p.fz * std::cos(ph) + sg * rz * std::sin(ph);
        }
        return e;
    }
};

// Rounds the polygon's corners, scales it to the lap length and puts odo 0 at
// the start of leg 0's straight part.
clPath BuildPath(const stCitySpec& c, double widths[]) {
    const auto& v = c.poly;
    int m = static_cast<int>(v.size());
    std::vector<double> theta(m), tang(m), rad(m), len(m);
    std::vector<stPt> dir(m);
    for (int i = 0; i < m; ++i) {
        stPt a = v[i], b = v[(i + 1) % m];
        len[i] = std::hypot(b.x - a.x, b.z - a.z);
        dir[i] = {(b.x - a.x) / len[i], (b.z - a.z) / len[i]};
    }
    for (int i = 0; i < m; ++i) {
        stPt din = dir[(i + m - 1) % m], dout = dir[i];
        double s = dout.x * (-din.z) + dout.z * din.x;
        theta[i] = std::atan2(s, din.x * dout.x + din.z * dout.z);
        if (std::fabs(theta[i]) < 1e-9) theta[i] = 0;  // a straight through the corner point
    }
    for (int i = 0; i < m; ++i) {
        // A corner may take most of a leg whose other end is straight through.
        int p = (i + m - 1) % m;
        double t = std::tan(std::fabs(theta[i]) / 2);
        double lim =
            std::min(len[i] * (theta[(i + 1) % m] == 0 ? 0.9 : 0.45), len[p] * (theta[p] == 0 ? 0.9 : 0.45));
        rad[i] = t > 0 ? std::min(c.radius, lim / t) : 0;
        tang[i] = rad[i] * t;
    }
    double total = 0;
    for (int i = 0; i < m; ++i)
        total += len[i] - tang[i] - tang[(i + 1) % m] + rad[(i + 1) % m] * std::fabs(theta[(i + 1) % m]);
    double k = c.length / total;  // metres of the plan to course millimetres
    // Every corner must be taken at the tables' floor speed within the grip.
    const double minRadius = kSpeedFloor * kSpeedFloor / kLateralGrip;
    for (int i = 0; i < m; ++i)
        if (theta[i] != 0 && rad[i] * k < minRadius)
            throw std::runtime_error(std::string(c.name) + ": corner " + std::to_string(i) + " too tight");

    clPath p;
    double s = 0;
    for (int i = 0; i < m; ++i) {
        int n = (i + 1) % m;
        stPrim st;
        st.s0 = s;
        st.len = (len[i] - tang[i] - tang[n]) * k;
        if (st.len <= 0) throw std::runtime_error("corner radii overlap");
        st.kappa = 0;
        st.x0 = (v[i].x + dir[i].x * tang[i]) * k;
        st.z0 = (v[i].z + dir[i].z * tang[i]) * k;
        st.fx = dir[i].x;
        st.fz = dir[i].z;
        st.hw0 = st.hw1 = widths[i];
        p.prims.push_back(st);
        s += st.len;
        if (theta[n] == 0) continue;
        stPrim ar;
        ar.s0 = s;
        ar.len = rad[n] * std::fabs(theta[n]) * k;
        ar.kappa = (theta[n] > 0 ? 1 : -1) / (rad[n] * k);
        ar.x0 = (v[n].x - dir[i].x * tang[n]) * k;
        ar.z0 = (v[n].z - dir[i].z * tang[n]) * k;
        ar.fx = dir[i].x;
        ar.fz = dir[i].z;
        ar.hw0 = widths[i];
        ar.hw1 = widths[n];
        p.prims.push_back(ar);
        p.arcs.push_back({s, s + ar.len, theta[n], rad[n] * k});
        s += ar.len;
    }
    p.total = s;
    return p;
}

double Height(const stCitySpec& c, double s, double londonB) {
    double w = 2 * kPi / c.length;
    double h = c.h0;
    for (int i = 0; i < 3; ++i) {
        double a = c.hill[i][0], n = c.hill[i][1];
        if (i == 0)
            h += a * (std::cos(w * n * s) - 1);
        else
            h += a * std::sin(w * n * s + i * 0.7);
    }
    return h + londonB * std::sin(w * 6 * s);
}

// Cross fall toward the inside of the curve, from the curvature around s.
double Slope(const clPath& p, double s) {
    double sum = 0;
    for (int i = -5; i <= 5; ++i) sum += p.At(s + i * 3000).kappa;
    double v = -(sum / 11) * 1500;
    return std::max(-0.06, std::min(0.06, v));
}

// Places `count` sections on [a, b]: dense in curves, sparse on straights.
void PlaceSamples(const clPath& p, double a, double b, int count, std::vector<double>& out) {
    auto density = [&](double s) { return p.At(s).kappa != 0 ? 1.0 / 12000 : 1.0 / 40000; };
    const int steps = 200000;
    double h = (b - a) / steps;
    std::vector<double> cum(steps + 1, 0);
    for (int i = 0; i < steps; ++i) cum[i + 1] = cum[i] + density(a + (i + 0.5) * h) * h;
    double scale = count / cum[steps];
    int j = 0;
    for (int i = 1; i < count; ++i) {
        double target = i / scale;
        while (cum[j + 1] < target) ++j;
        double f = (target - cum[j]) / (cum[j + 1] - cum[j]);
        out.push_back(a + (j + f) * h);
    }
    out.push_back(b);
}

// The fastest a corner can be taken within the grip.
double ArcSpeed(const stArc& a) { return std::min(kSpeedCap, std::sqrt(kLateralGrip * a.radius)); }

// The pace profile: each corner's speed, reached by braking before it and
// left by accelerating after it, at rates the player car manages.
double SpeedAt(const clPath& p, double s, double L) {
    constexpr double kBrake = 6000, kAccel = 4000;  // mm/s^2
    double v = kSpeedCap;
    for (const auto& a : p.arcs) {
        double vc = ArcSpeed(a);
        if (s >= a.s0 && s <= a.s1) {
            v = std::min(v, vc);
            continue;
        }
        double before = std::fmod(a.s0 - s + L, L);
        double after = std::fmod(s - a.s1 + L, L);
        v = std::min(v, std::sqrt(vc * vc + 2 * kBrake * before));
        v = std::min(v, std::sqrt(vc * vc + 2 * kAccel * after));
    }
    return std::max(kSpeedFloor, v);
}

// The lowest pace on [a, b] (may wrap past the lap's end): a table row holds
// it so that the interpolation between rows never exceeds the profile.
double SpeedMin(const clPath& p, double a, double b, double L) {
    auto wrap = [L](double s) { return std::fmod(s + 2 * L, L); };
    double v = std::min(SpeedAt(p, wrap(a), L), SpeedAt(p, wrap(b), L));
    const int steps = std::max(8, static_cast<int>((b - a) / 500));
    for (int i = 1; i < steps; ++i) v = std::min(v, SpeedAt(p, wrap(a + (b - a) * i / steps), L));
    for (const auto& r : p.arcs)
        for (double e : {r.s0, r.s1})
            for (double k : {-L, 0.0, L})
                if (e + k > a && e + k < b) v = std::min(v, SpeedAt(p, e, L));
    return v;
}

// Disjoint intervals: the given candidates thinned or, when too few, padded
// with short stretches in the largest free gaps.
std::vector<std::pair<double, double>> PickIntervals(std::vector<std::pair<double, double>> cand, size_t want,
                                                     double lo, double hi, double padLen) {
    std::vector<std::pair<double, double>> out;
    for (auto& c : cand) {
        c.first = std::max(c.first, lo);
        c.second = std::min(c.second, hi);
        if (c.second - c.first > 1000) out.push_back(c);
    }
    if (out.size() > want) {
        std::vector<std::pair<double, double>> thin;
        for (size_t i = 0; i < want; ++i) thin.push_back(out[i * out.size() / want]);
        out = thin;
    }
    while (out.size() < want) {
        std::sort(out.begin(), out.end());
        double best = -1, bestAt = 0;
        double prev = lo;
        for (size_t i = 0; i <= out.size(); ++i) {
            double next = i < out.size() ? out[i].first : hi;
            if (next - prev > best) {
                best = next - prev;
                bestAt = (prev + next) / 2;
            }
            if (i < out.size()) prev = out[i].second;
        }
        double len = std::min(padLen, best / 3);
        out.push_back({bestAt - len / 2, bestAt + len / 2});
    }
    std::sort(out.begin(), out.end());
    return out;
}

stCourse Build(const stCitySpec& c) {
    stCourse out;
    out.name = c.name;
    out.id = c.id;
    out.length = c.length;
    const double L = c.length;
    const bool london = c.id == 2;

    const double widthVar[] = {0, 800, -600, 1200, -300, 400, -900};
    std::vector<double> widths(c.poly.size());
    for (size_t i = 0; i < widths.size(); ++i) widths[i] = c.halfWidth + widthVar[(i * 3) % 7];
    clPath path = BuildPath(c, widths.data());

    // Centre-line samples.
    std::vector<double> odo{0};
    if (london) {
        odo.push_back(9998.7);
        PlaceSamples(path, 9998.7, L, c.sections - 1, odo);
    } else {
        PlaceSamples(path, 0, L, c.sections, odo);
    }
    double londonB = 0;
    if (london) {
        double target = 3727.1, s1 = 9998.7;
        double base = Height(c, s1, 0);
        londonB = (target - base) / std::sin(2 * kPi / L * 6 * s1);
    }
    // London's start stands where its tables say; the others start at the origin.
    clPath::stEval e0 = path.At(0);
    double ox = london ? -20001.8 - e0.x : -e0.x, oz = london ? 0 - e0.z : -e0.z;
    for (size_t i = 0; i < odo.size(); ++i) {
        double s = odo[i];
        clPath::stEval e = path.At(i + 1 == odo.size() ? 0 : s);
        stSample sm;
        sm.odo = s;
        sm.x = e.x + ox;
        sm.z = e.z + oz;
        sm.latX = -e.fz;
        sm.latZ = e.fx;
        sm.left = -e.hw;
        sm.right = e.hw;
        sm.height = Height(c, s, londonB);
        sm.slope = Slope(path, s);
        out.samples.push_back(sm);
    }
    if (london) {
        for (int i = 0; i < 2; ++i) {
            out.samples[i].slope = 0;
            out.samples[i].height = i ? 3727.1 : 4238.8;
        }
    }
    stSample& last = out.samples.back();
    last = out.samples.front();
    last.odo = L;

    const int nSec = c.sections;
    auto hwAt = [&](double s) { return path.At(s).hw; };

    // Kerbs: alternating strips at the road edges, the last row without one.
    auto banks = [&](int n, bool left) {
        std::vector<stBank> rows;
        for (int i = 0; i < n; ++i) {
            int sec = static_cast<int>(static_cast<long long>(i) * (nSec - 20) / n);
            int kind = ((n - 1 - i) % 2 == 0) ? 0 : 5;
            double hw = -out.samples[sec].left;
            stBank b{sec, left ? -hw - 500 : hw - 700, left ? -hw + 700 : hw + 500, 80.0 + (i * 3) % 11,
                     kind};
            if (kind == 0 && !rows.empty()) {
                b.from = rows.back().from;
                b.to = rows.back().to;
                b.height = rows.back().height;
            }
            rows.push_back(b);
        }
        return rows;
    };
    out.bankL = banks(c.bankL, true);
    out.bankR = banks(c.bankR, false);

    // Zebras on the inside of the corners.
    auto zebras = [&](int n, bool left) {
        std::vector<std::pair<double, double>> cand;
        for (const auto& a : path.arcs)
            if ((a.theta < 0) == left) cand.push_back({a.s0, a.s1});
        size_t pairs = static_cast<size_t>((n - 1) / 2);
        auto iv = PickIntervals(cand, pairs, 2000, L - 2000, 40000);
        std::vector<stBound> rows;
        rows.push_back({0, 0, 0, 1});
        if (n % 2 == 0) rows.push_back({500, 0, 0, 1});
        for (const auto& v : iv) {
            double hw = hwAt(v.first);
            double lo = left ? -hw : hw - 1000, hi = left ? -hw + 1000 : hw;
            rows.push_back({v.first, lo, hi, 0});
            rows.push_back({v.second, lo, hi, 1});
        }
        return rows;
    };
    out.zebraL = zebras(c.zebraL, true);
    out.zebraR = zebras(c.zebraR, false);

    // Special surfaces: two stretches per city.
    for (int side = 0; side < 2; ++side) {
        auto& t = side ? out.surfaceR : out.surfaceL;
        t.push_back({0, 0, 0, 0});
        for (int k = 0; k < 2; ++k) {
            double a = c.surfaceAt[k] * L;
            if (k == 1 && side == 0 && c.id == 1) continue;  // Chicago's second stretch is one-sided
            double hw = hwAt(a);
            double lo = side ? 0 : -hw, hi = side ? hw : 0;
            t.push_back({a, lo, hi, c.surfaceKind[k]});
            t.push_back({a + 180000, lo, hi, 0});
        }
    }

    // Road joints.
    if (london) {
        out.gap = {888000, 1547000};
        for (int i = 0; i < c.gaps - 2; ++i) out.gap.push_back(1700000 + i * (L - 1800000) / (c.gaps - 2));
    } else {
        for (int i = 0; i < c.gaps; ++i)
            out.gap.push_back(100000 + (i + 0.37 * (i % 3)) * (L - 300000) / c.gaps);
    }

    // Walls: contiguous stretches of kind 2 and 1.
    const double wallLen[] = {240000, 60000, 310000, 120000, 180000, 90000, 420000, 150000};
    for (int side = 0; side < 2; ++side) {
        auto& t = side ? out.nonGuardR : out.nonGuardL;
        double s = 0;
        int i = side * 3, kind = side ? 1 : 2;
        if (london && side == 0) {
            t.push_back({0, 163000, 2});
            t.push_back({163000, 184000, 1});
            s = 184000;
            kind = 2;
        }
        while (s < L) {
            double e = std::min(L, s + wallLen[i++ % 8]);
            if (L - e < 30000) e = L;
            t.push_back({s, e, kind});
            kind = 3 - kind;
            s = e;
        }
    }

    // Pace: slower into the corners, all six columns equal. Each row holds the
    // profile's lowest value between its neighbours.
    std::vector<double> keys;
    if (london) {
        keys = {0, 20000, 40000};
        double step = (L - 60000) / (c.speeds - 3);
        for (int i = 0; i < c.speeds - 3; ++i) keys.push_back(60000 + i * step);
    } else {
        for (int i = 0; i < c.speeds; ++i) keys.push_back(i * L / c.speeds);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        double a = i ? keys[i - 1] : keys.back() - L;
        double b = i + 1 < keys.size() ? keys[i + 1] : L;
        out.speed.push_back({keys[i], SpeedMin(path, a, b, L)});
    }
    if (london) {
        const double fixed[] = {75833.3, 76111.1, 76944.4};
        for (int i = 0; i < 3; ++i) {
            if (out.speed[i].speed < fixed[i])
                throw std::runtime_error("London: the start's pace rows exceed the profile");
            out.speed[i].speed = fixed[i];
        }
        // The terminating row repeats row 0: the lap's end must allow it.
        if (SpeedMin(path, keys.back(), L, L) < fixed[0])
            throw std::runtime_error("London: the lap's end is slower than the start's pace");
    }
    for (const auto& a : path.arcs) out.corners.push_back({a.s0, a.s1, a.radius});

    out.laneAZ = {0, L / 2};

    // Signs announce the corners ahead.
    {
        size_t nArc = path.arcs.size();
        double prevEnd = 0;
        int made = 0;
        if (london) {
            out.sign.push_back({40000, 315000, 10, 0});
            prevEnd = path.arcs[0].s1;
            ++made;
        }
        for (size_t i = 0; made < c.signs && i < nArc; ++i) {
            size_t idx = london ? 1 + (i * (nArc - 2)) / (c.signs - 1) : (i * nArc) / c.signs;
            if (idx >= nArc - 1) break;
            const stArc& a = path.arcs[idx];
            double from = std::max(prevEnd + 1000, a.s0 - 275000);
            if (from >= a.s0 - 5000) continue;
            int id = std::fabs(a.theta) < 35 * kPi / 180 ? 12 : (a.theta < 0 ? 10 : 11);
            out.sign.push_back({from, a.s0, id, 0});
            prevEnd = a.s1;
            ++made;
        }
        if (made != c.signs)
            throw std::runtime_error(std::string(c.name) + ": not enough corners for the signs");
    }

    // Lane changes are forbidden in the tight corners; one stretch keeps rivals from starting.
    {
        double prev = 0;
        for (const auto& a : path.arcs) {
            if (a.radius < 40000 && std::fabs(a.theta) > 60 * kPi / 180 && a.s0 - 30000 > prev && a.s1 < L) {
                out.nonLaneChange.push_back({a.s0 - 30000, a.s1, 1});
                prev = a.s1;
            }
        }
        double mid = L * 0.62;
        auto it = std::find_if(out.nonLaneChange.begin(), out.nonLaneChange.end(),
                               [&](const stZone& z) { return z.from > mid; });
        double start = it == out.nonLaneChange.begin() ? 0 : std::prev(it)->to;
        double end = it == out.nonLaneChange.end() ? L : it->from;
        if (end - start > 20000)
            out.nonLaneChange.insert(it, {start + 5000, std::min(end - 5000, start + 150000), 2});
    }

    out.notice = {{L - 350000, L - 150000, 1}};
    out.watch = {{L * 0.5, L * 0.5 + 100000, 1}};
    out.onComer = {{0, 0, 0}, {L * 0.3, 1, 1.0}, {L * 0.3 + 300000, 0, 1.0}};
    return out;
}

const stCitySpec kCities[] = {
    {"Chicago",
     1,
     22147288,
     1429,
     115,
     42,
     217,
     27,
     8,
     102,
     15,
     {{0, 0},         {-745, 0},      {-1926, -246},  {-2863, -726},  {-3583, -1332},
      {-4447, -1825}, {-5379, -2609}, {-5610, -3799}, {-5207, -4945}, {-4740, -6122},
      {-3893, -7224}, {-2525, -7439}, {-1313, -6776}, {-492, -6001},  {85, -5251},
      {492, -4481},   {1197, -3687},  {2107, -2406},  {2043, -833},   {745, 0}},
     450,
     10500,
     2000,
     {{2000, 2}, {3000, 7}, {0, 1}},
     {0.31, 0.72},
     {2, 1}},
    {"London",
     2,
     5570777.5,
     553,
     76,
     9,
     67,
     3,
     18,
     72,
     9,
     {{0, 0},
      {-226, 0},
      {-677, 9},
      {-1168, -257},
      {-1268, -833},
      {-931, -1286},
      {-469, -1457},
      {-28, -1438},
      {422, -1282},
      {804, -861},
      {729, -273},
      {226, 0}},
     1500,
     10008,
     4238.8,
     {{6000, 3}, {0, 1}, {0, 1}},
     {0.4, 0.77},
     {1, 2}},
    {"SanFrancisco",
     3,
     19045942,
     1173,
     105,
     54,
     158,
     36,
     17,
     139,
     11,
     {{0, 0},
      {-767, 0},
      {-1777, -151},
      {-2729, -89},
      {-3983, -223},
      {-5326, -1037},
      {-5738, -2591},
      {-4677, -3835},
      {-3325, -4254},
      {-2371, -4668},
      {-1287, -4941},
      {-271, -4444},
      {598, -3691},
      {1696, -2674},
      {2002, -1076},
      {767, 0}},
     380,
     9500,
     20000,
     {{15000, 2}, {40000, 5}, {8000, 11}},
     {0.18, 0.55},
     {2, 4}},
    {"NewYork",
     4,
     5567380,
     542,
     119,
     85,
     242,
     50,
     18,
     79,
     9,
     {{0, 0},
      {-395, 0},
      {-743, -471},
      {-640, -1021},
      {-335, -1395},
      {56, -1614},
      {536, -1668},
      {1050, -1453},
      {1265, -911},
      {970, -431},
      {566, -218},
      {169, 0}},
     1500,
     9000,
     1000,
     {{1500, 3}, {2500, 8}, {0, 1}},
     {0.35, 0.8},
     {3, 5}},
};

std::string F(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(static_cast<float>(v)));
    return buf;
}

}  // namespace

std::vector<stCourse> BuildAll() {
    std::vector<stCourse> out;
    for (const auto& c : kCities) out.push_back(Build(c));
    return out;
}

std::string EmitArea(const stCourse& c) {
    std::string s;
    auto add = [&s](const std::string& t) { s += t; };
    const std::string L = F(c.length);
    const int n = static_cast<int>(c.samples.size()) - 1;
    add("// Generated by tools/coursegen: the " + c.name + " course. Do not edit.\n");
    add("#include \"engine/ekCArea.h\"\n\nnamespace ek {\nnamespace {\n\n");
    add("const SSectionData kSection[] = {\n");
    for (const auto& m : c.samples)
        add("    {" + F(m.odo) + ", " + F(m.z) + ", " + F(m.x) + ", " + F(m.latZ) + ", " + F(m.latX) + ", " +
            F(m.left) + ", " + F(m.right) + ", " + F(m.height) + ", " + F(m.slope) + ", 0},\n");
    add("};\n\n");
    auto banks = [&](const char* name, const std::vector<stBank>& t) {
        add(std::string("const SBankCell ") + name + "[] = {\n");
        for (const auto& b : t)
            add("    {" + std::to_string(b.section) + ", " + F(b.from) + ", " + F(b.to) + ", " + F(b.height) +
                ", " + std::to_string(b.kind) + "},\n");
        add("    {" + std::to_string(n) + ", 0, 0, 0, 0},\n};\n\n");
    };
    banks("kBankL", c.bankL);
    banks("kBankR", c.bankR);
    auto bounds = [&](const char* type, const char* name, const std::vector<stBound>& t) {
        add(std::string("const ") + type + " " + name + "[] = {\n");
        for (const auto& b : t)
            add("    {" + F(b.az) + ", " + F(b.left) + ", " + F(b.right) + ", " + std::to_string(b.value) +
                "},\n");
        add("    {" + L + ", 0, 0, " + (std::string(type) == "SZebraCell" ? "1" : "0") + "},\n};\n\n");
    };
    bounds("SSurfaceCell", "kSurfaceL", c.surfaceL);
    bounds("SSurfaceCell", "kSurfaceR", c.surfaceR);
    bounds("SZebraCell", "kZebraL", c.zebraL);
    bounds("SZebraCell", "kZebraR", c.zebraR);
    add("const float kGap[] = {\n");
    for (double g : c.gap) add("    " + F(g) + ",\n");
    add("    " + L + ",\n};\n\n");
    auto zones = [&](const char* name, const std::vector<stZone>& t) {
        add(std::string("const SAZZone ") + name + "[] = {\n");
        for (const auto& z : t)
            add("    {" + F(z.from) + ", " + F(z.to) + ", " + std::to_string(z.value) + "},\n");
        add("    {" + L + ", " + L + ", 0},\n};\n\n");
    };
    zones("kNonGuardL", c.nonGuardL);
    zones("kNonGuardR", c.nonGuardR);
    add("const SSpeedCell kSpeed[] = {\n");
    double lastSpeed = 0;
    for (const auto& v : c.speed) {
        std::string sp = F(v.speed);
        add("    {" + F(v.az) + ", 0, {" + sp + ", " + sp + ", " + sp + ", " + sp + ", " + sp + ", " + sp +
            "}},\n");
        lastSpeed = v.speed;
    }
    std::string ls = F(c.speed.empty() ? lastSpeed : c.speed.front().speed);
    add("    {" + L + ", 0, {" + ls + ", " + ls + ", " + ls + ", " + ls + ", " + ls + ", " + ls +
        "}},\n};\n\n");
    add("const SLaneData kLane[] = {\n");
    for (double az : c.laneAZ) add("    {" + F(az) + ", 0, 2, 0, {-4400, 1300, 7000, 7000}},\n");
    add("    {" + L + ", 0, 2, 0, {-4400, 1300, 7000, 7000}},\n};\n\n");
    add("const SOtherSeed kOther[] = {\n    {" + L + ", 0, 0, 0},\n};\n\n");
    zones("kNonLaneChange", c.nonLaneChange);
    add("const SSignZone kSign[] = {\n");
    for (const auto& z : c.sign)
        add("    {" + F(z.from) + ", " + F(z.to) + ", " + std::to_string(z.sign) + ", " +
            std::to_string(z.state) + "},\n");
    add("    {" + L + ", " + L + ", 0, 0},\n};\n\n");
    zones("kNotice", c.notice);
    zones("kWatch", c.watch);
    add("const SOnComerZone kOnComer[] = {\n");
    for (const auto& o : c.onComer)
        add("    {" + F(o.az) + ", " + std::to_string(o.origin) + ", " + F(o.value) + "},\n");
    add("    {" + L + ", 0, 0},\n};\n\n");
    add("const SPillar kPillar[] = {{nullptr, 0, 0, 0}};\n\n}  // namespace\n\n");
    const std::string me = "Area_" + c.name;
    const char* ids[] = {"EAreaId_NONE", "EAreaId_Chicago", "EAreaId_London", "EAreaId_SanFrancisco",
                         "EAreaId_NewYork"};
    add("SAreaData " + me + " = {\n    " + ids[c.id] + ",\n    \"" + c.name + "\",\n");
    add("    {&" + me + ", nullptr},\n    {&" + me + ", nullptr},\n    0,\n    0,\n");
    add("    " + L + ",\n    kSection,\n    " + std::to_string(n) + ",\n");
    add("    " + F(c.length - 100000) + ",\n    0,\n    " + F(c.length - 180000) + ",\n");
    const char* tables[] = {"kBankL",         "kBankR",     "kSurfaceL",  "kSurfaceR", "kZebraL", "kZebraR",
                            "kGap",           "kNonGuardL", "kNonGuardR", "kSpeed",    "kLane",   "kOther",
                            "kNonLaneChange", "kSign",      "kNotice",    "kWatch",    "kOnComer"};
    for (const char* t : tables) add(std::string("    {") + t + ", 0},\n");
    add("    kPillar,\n};\n\n}  // namespace ek\n");
    return s;
}

}  // namespace nsCourseGen
