#include "mkdata/GameSoundBanks.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "is14enc/Is14Encoder.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {
constexpr uint32_t kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// A small deterministic noise source, so the data tree is the same every run.
struct clNoise {
    uint32_t s;
    explicit clNoise(uint32_t seed) : s(seed * 2654435761u + 1) {}
    double next() {
        s = s * 1664525u + 1013904223u;
        return double(int32_t(s)) / 2147483648.0;
    }
};

std::vector<int16_t> ToPcm(const std::vector<double>& v, double peakDb = -6) {
    double peak = 1e-9;
    for (double x : v) peak = std::max(peak, std::fabs(x));
    const double g = 32767.0 * std::pow(10.0, peakDb / 20) / peak;
    std::vector<int16_t> s(v.size());
    for (size_t i = 0; i < v.size(); ++i) s[i] = int16_t(std::lround(v[i] * g));
    return s;
}
double Env(size_t i, size_t n, double attack, double decay) {
    const double t = double(i) / kRate;
    const double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    const double tail = double(n - i) / kRate;  // a short fade at the end: no click
    return a * std::exp(-t / decay) * std::min(1.0, tail / 0.005);
}

// A bell: a fundamental with inharmonic partials, decaying.
void Bell(std::vector<double>& v, size_t at, double f, double len) {
    const size_t n = size_t(len * kRate);
    if (v.size() < at + n) v.resize(at + n);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double e = Env(i, n, 0.002, len / 3);
        v[at + i] += e * (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * f * 2.76 * t) * std::exp(-t * 8) +
                          0.15 * std::sin(kTwoPi * f * 5.4 * t) * std::exp(-t * 16));
    }
}
std::vector<double> Tone(double f, double len, double decay, int harmonics = 1) {
    const size_t n = size_t(len * kRate);
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double x = 0;
        for (int k = 1; k <= harmonics; ++k) x += std::sin(kTwoPi * f * k * t) / k;
        v[i] = Env(i, n, 0.003, decay) * x;
    }
    return v;
}
// A noise burst through a one-pole low-pass of the given colour, with a
// decaying thump under it at f.
std::vector<double> Hit(uint32_t seed, double f, double colour, double len) {
    clNoise nz(seed);
    const size_t n = size_t(len * kRate);
    std::vector<double> v(n);
    double lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        lp += colour * (nz.next() - lp);
        v[i] = Env(i, n, 0.001, len / 4) * (0.6 * lp + std::sin(kTwoPi * f * t) * std::exp(-t * 12));
    }
    return v;
}
// A whoosh: noise whose colour sweeps up then down.
std::vector<double> Whoosh(uint32_t seed, double len, bool rising) {
    clNoise nz(seed);
    const size_t n = size_t(len * kRate);
    std::vector<double> v(n);
    double lp = 0;
    for (size_t i = 0; i < n; ++i) {
        const double p = double(i) / double(n);
        const double c = 0.02 + 0.3 * (rising ? p : 1 - p);
        lp += c * (nz.next() - lp);
        v[i] = std::sin(M_PI * p) * lp;
    }
    return v;
}
// A voiced buzz with two formants and a pitch contour of its own (no speech exists).
std::vector<double> Voice(int n, double rate = kRate) {
    const double len = 0.35;
    const size_t frames = size_t(len * rate);
    const double f0 = 110 + (n * 37) % 120, f1 = 500 + (n * 53) % 400, f2 = 1300 + (n * 97) % 900;
    std::vector<double> v(frames);
    double ph = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double p = double(i) / double(frames);
        const double f = f0 * (1 + 0.15 * std::sin(M_PI * p * (1 + n % 3)));
        ph += f / rate;
        const double t = double(i) / rate;
        // Formants as resonant partials near f1 and f2 of the buzz's harmonics.
        double x = 0;
        for (int k = 1; k * f < 3500; ++k) {
            const double h = k * f;
            const double g = std::exp(-std::pow((h - f1) / 150, 2)) + 0.5 * std::exp(-std::pow((h - f2) / 200, 2)) + 0.05;
            x += g * std::sin(kTwoPi * k * ph);
        }
        v[i] = x * std::sin(M_PI * p) * std::min(1.0, t / 0.01);
    }
    return v;
}

stToneDesc Mono(const std::vector<double>& v, int bus, double peakDb = -6) {
    stToneDesc t;
    t.format = 1;
    t.rate = kRate;
    t.samples = ToPcm(v, peakDb);
    t.outBus = bus;
    t.prior = 500;
    return t;
}

// A voice call as IS14 at 24 kbit/s (32 kHz), at a level at which no region
// power clamps; the tone's base level makes up what the encoder took off.
stToneDesc Is14Voice(int n, int bus) {
    const std::vector<int16_t> pcm = ToPcm(Voice(n, 32000.0));
    nsIs14Enc::stKlsfOptions o;
    o.nBitrate = 24000;
    nsIs14Enc::stKlsf klsf;
    double gainDb = 0;
    std::string error;
    stToneDesc t;
    t.format = 7;
    t.rate = 32000;
    t.outBus = bus;
    t.prior = 500;
    if (!nsIs14Enc::EncodeKlsfUnclamped(pcm, 1, o, klsf, gainDb, error)) return t;  // a silent tone, never in practice
    t.vol = float(-gainDb);
    t.is14Header = nsIs14Enc::BankHeader(klsf.sFile);
    t.is14Blocks = klsf.sBlocks;
    return t;
}

// Hits and crashes are a race's loudest moments: their samples peak near
// full scale, the other sounds' at -6 dBFS.
constexpr double kImpactPeakDb = -2;

double OneshotFreqOf(int n) {
    if (n == 0 || n == 1) return 987.8;  // the chime's first note (B5, then E6 at 1318.5)
    if (n == 2) return 1000;
    if (n == 3) return 1500;
    if (n == 12) return 600;
    if (n == 29 || n == 30) return 880;
    if (n >= 31 && n <= 33) return 1000;
    if (n < 40 || n == 111) return 400 + 25 * n;
    if (n >= 112) return 110 + (n * 37) % 120;  // the buzz's fundamental
    return 60 + (n % 10) * 8;                   // the thump under a hit or crunch
}
}  // namespace

double OneshotFrequency(int n) { return OneshotFreqOf(n); }

std::vector<stToneDesc> GameOneshotTones() {
    std::vector<stToneDesc> out;
    for (int n = 0; n < kOneshotNum; ++n) {
        const bool quiet = n == 0 || n == 30;
        const int bus = quiet ? 10 : n >= 112 ? 3 : n < 40 ? 7 : 2;
        stToneDesc t;
        if (n <= 1) {
            std::vector<double> v;
            Bell(v, 0, 987.8, 0.25);
            Bell(v, size_t(0.12 * kRate), 1318.5, 0.6);
            t = Mono(v, bus);
        } else if (n == 29 || n == 30) {
            std::vector<double> v;
            Bell(v, 0, 880, 0.2);
            Bell(v, size_t(0.15 * kRate), 880, 0.35);
            t = Mono(v, bus);
        } else if (n >= 31 && n <= 33) {
            // The operator's speaker test: one pitch, both, left or right.
            // No extra width: the panner then puts the two channels on the
            // front pair (at -30 and 30 degrees), where the speakers are.
            const std::vector<int16_t> s = SineTone(1000, kRate, kRate / 2, -6);
            t.rate = kRate;
            t.channels = 2;
            t.outBus = bus;
            t.stereoWide = 0;
            for (int16_t x : s) {
                t.samples.push_back(n == 33 ? 0 : x);
                t.samples.push_back(n == 32 ? 0 : x);
            }
        } else if (n < 40 || n == 111) {
            t = Mono(Tone(OneshotFreqOf(n), n == 2 || n == 3 || n == 12 ? 0.06 : 0.15, 0.08, 3), bus);
        } else if (n == 40 || n == 41 || n == 52 || n == 53) {
            t = Mono(Whoosh(uint32_t(n), 0.5, n == 40 || n == 52), bus);
        } else if (n < 112) {
            // Hits, crashes and breakable objects: each band a colour of its own.
            const double colour = 0.05 + 0.08 * (n % 11);
            t = Mono(Hit(uint32_t(n), OneshotFreqOf(n), colour, n >= 94 && n <= 96 ? 0.6 : 0.3), bus, kImpactPeakDb);
            if (n >= 94 && n <= 96) t.type3D = 1;
        } else {
            t = Is14Voice(n, bus);
        }
        out.push_back(t);
    }
    return out;
}

double LoopFrequency(int n) {
    static const double f[kLoopNum] = {200, 3000, 120, 2400, 1800, 900, 300, 4000, 500,
                                       700, 800,  900, 1000, 250,  150, 350, 650,  450};
    return n >= 0 && n < kLoopNum ? f[n] : 0;
}

std::vector<stToneDesc> GameLoopTones(bool reverb) {
    std::vector<stToneDesc> out;
    const size_t frames = kRate / 2;  // half a second: even frequencies close the loop exactly
    for (int n = 0; n < kLoopNum; ++n) {
        clNoise nz(uint32_t(100 + n));
        const double f = LoopFrequency(n);
        const double noiseMix = n == 0 ? 1.0 : n == 4 ? 0.1 : n >= 9 ? 0.6 : 0.4;
        std::vector<double> v(frames);
        double lp = 0;
        for (size_t i = 0; i < frames; ++i) {
            const double t = double(i) / kRate;
            lp += 0.1 * (nz.next() - lp);
            // The drift squeal wavers at 6 Hz (three cycles in the loop).
            const double vib = n == 4 ? 40 * std::sin(kTwoPi * 6 * t) / (kTwoPi * 6) : 0;
            v[i] = (1 - noiseMix) * std::sin(kTwoPi * (f * t + vib)) + noiseMix * 3 * lp;
        }
        if (reverb) {
            // A circular echo (the loop repeats): 120 and 240 ms behind.
            std::vector<double> w(v);
            const size_t d1 = size_t(0.12 * kRate), d2 = size_t(0.24 * kRate);
            for (size_t i = 0; i < frames; ++i)
                w[i] += 0.5 * v[(i + frames - d1) % frames] + 0.25 * v[(i + frames - d2) % frames];
            v = w;
        }
        stToneDesc t = Mono(v, 5);
        t.loop = true;
        t.type3D = 1;
        out.push_back(t);
    }
    return out;
}

std::string TotalVolumeCsv() {
    // Step 10 (the GAME default) plays at 0 dB (the game's sounds pass two
    // buses at this level); each step below takes 3 dB off, each above adds 1.
    std::string s = "<<volume>>,\nname,decibel,\n";
    for (int i = 0; i < 16; ++i) {
        const int db = i == 0 ? -90 : i <= 10 ? -3 * (10 - i) : i - 10;
        s += "vol_" + std::to_string(i) + "," + std::to_string(db) + ",\n";
    }
    return s + "<<end_volume>>,\n";
}

namespace {
// The layers' pivot speeds (the sound layer's engine and muffler tables).
const int kPivot[6][8] = {
    {5967, 3778, 4613, 5308, 2725, 3755, 4758, 6123}, {3496, 4528, 5363, 6058, 3475, 4505, 5508, 6873},
    {4051, 2564, 3666, 4490, 6914, 4445, 5166, 5915}, {5536, 3335, 4155, 4955, 6921, 4452, 5173, 5922},
    {3929, 2442, 3544, 4368, 7974, 5626, 6379, 7027}, {7216, 4893, 5734, 6296, 7245, 4697, 5989, 6062},
};
// V10, V8, V6, straight six, four, rotary (two rotors fire like a four).
const int kCylinders[6] = {10, 8, 6, 6, 4, 4};
}  // namespace

double EngineLayerFrequency(int type, int layer) {
    if (type < 0 || type > 5 || layer < 0 || layer > 7) return 0;
    // Four-stroke firing rate, rounded to an even number of Hz so a half
    // second loop closes exactly; the muffler layers an octave lower.
    double f = kPivot[type][layer] / 60.0 * kCylinders[type] / 2.0;
    if (layer >= 4) f /= 2;
    return 2.0 * std::round(f / 2.0);
}

std::vector<stToneDesc> GameEngineTones(int type, bool reverb) {
    std::vector<stToneDesc> out;
    const size_t frames = kRate / 2;
    for (int k = 0; k < 8; ++k) {
        const double f = EngineLayerFrequency(type, k);
        clNoise nz(uint32_t(1000 + 8 * type + k));
        std::vector<double> v(frames);
        double lp = 0;
        const int harmonics = k < 4 ? 6 + type : 3;
        for (size_t i = 0; i < frames; ++i) {
            const double t = double(i) / kRate;
            double x = 0;
            // Each type its own timbre: the weight of the upper harmonics.
            for (int h = 1; h <= harmonics; ++h)
                x += std::sin(kTwoPi * f * h * t) / std::pow(double(h), 0.7 + 0.15 * type);
            lp += 0.05 * (nz.next() - lp);
            v[i] = x + (k < 4 ? 0.5 : 2.5) * lp;
        }
        if (reverb) {
            std::vector<double> w(v);
            const size_t d1 = size_t(0.12 * kRate), d2 = size_t(0.24 * kRate);
            for (size_t i = 0; i < frames; ++i)
                w[i] += 0.5 * v[(i + frames - d1) % frames] + 0.25 * v[(i + frames - d2) % frames];
            v = w;
        }
        stToneDesc t = Mono(v, 5);
        t.loop = true;
        t.type3D = 1;
        out.push_back(t);
    }
    return out;
}

namespace {
bool WriteEngineBanks(const std::string& root, std::string& error) {
    for (int t = 0; t < 6; ++t) {
        char name[64];
        std::snprintf(name, sizeof name, "data/sound/jp/sample/ENGINE_%02d.vbk", t);
        if (!WriteDataFile(root, name, SoundBankBytes(20 + t, GameEngineTones(t, false)), error)) return false;
        std::snprintf(name, sizeof name, "data/sound/jp/sample/ENGINE_%02d_REV.vbk", t);
        if (!WriteDataFile(root, name, SoundBankBytes(30 + t, GameEngineTones(t, true)), error)) return false;
    }
    return true;
}
MKDATA_WRITER("sound/engine_banks", WriteEngineBanks);

bool WriteGameSoundBanks(const std::string& root, std::string& error) {
    const std::string dir = "data/sound/jp/sample/";
    std::vector<stToneDesc> other(1);
    {
        // A distant car: a low hum with its harmonics, looping.
        std::vector<double> v(kRate / 2);
        for (size_t i = 0; i < v.size(); ++i) {
            const double t = double(i) / kRate;
            v[i] = std::sin(kTwoPi * 90 * t) + 0.5 * std::sin(kTwoPi * 180 * t) + 0.25 * std::sin(kTwoPi * 270 * t);
        }
        other[0] = Mono(v, 5);
        other[0].loop = true;
        other[0].type3D = 2;
    }
    return WriteDataFile(root, dir + "3d/SE_ONESHOT.vbk", SoundBankBytes(kOneshotBankId, GameOneshotTones()),
                         error) &&
           WriteDataFile(root, dir + "LOOP.vbk", SoundBankBytes(kLoopBankId, GameLoopTones(false)), error) &&
           WriteDataFile(root, dir + "LOOP_REV.vbk", SoundBankBytes(kLoopRevBankId, GameLoopTones(true)), error) &&
           WriteDataFile(root, dir + "OTHER.vbk", SoundBankBytes(kOtherBankId, other), error) &&
           WriteDataFile(root, "data/csv/sound/total_volume.csv", TotalVolumeCsv(), error);
}
MKDATA_WRITER("sound/banks", WriteGameSoundBanks);
}  // namespace

}  // namespace nsMkdata
