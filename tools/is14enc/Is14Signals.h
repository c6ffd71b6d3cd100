// Test and sample signals at 32 kHz for the IS14 encoder: a speech-like buzz
// and tones. Deterministic, so encoded data and measured figures repeat.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace nsIs14Enc {

constexpr double kSignalRate = 32000.0;

inline int16_t ToSample(double v) {
    const double r = std::round(v);
    return int16_t(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

// A voiced buzz (pitch gliding between 110 and 220 Hz) through two formant
// resonators that move, cut into 0.9 s syllables with 0.3 s pauses; peak near
// the given amplitude.
inline std::vector<int16_t> SpeechLike(double seconds, double peak) {
    const size_t n = size_t(seconds * kSignalRate);
    std::vector<double> v(n);
    double phase = 0.0, y1[2] = {0, 0}, y2[2] = {0, 0}, top = 1e-9;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kSignalRate;
        const double pitch = 165.0 + 55.0 * std::sin(2 * M_PI * 0.37 * t);
        phase += pitch / kSignalRate;
        double excite = 0.0;
        if (phase >= 1.0) {
            phase -= 1.0;
            excite = 1.0;
        }
        const double f[2] = {500.0 + 300.0 * std::sin(2 * M_PI * 0.8 * t),
                             1500.0 + 700.0 * std::sin(2 * M_PI * 0.53 * t + 1.0)};
        double out = 0.0;
        for (int k = 0; k < 2; ++k) {
            const double r = 0.97, w = 2 * M_PI * f[k] / kSignalRate;
            const double y = excite + 2 * r * std::cos(w) * y1[k] - r * r * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
            out += (k ? 0.6 : 1.0) * y;
        }
        const double syllable = std::fmod(t, 1.2);
        const double gate = syllable < 0.9 ? std::sin(M_PI * syllable / 0.9) : 0.0;
        v[i] = out * gate;
        if (std::fabs(v[i]) > top) top = std::fabs(v[i]);
    }
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = ToSample(v[i] * peak / top);
    return s;
}

// Sum of sines of equal amplitude, each freqs[k] Hz.
inline std::vector<int16_t> Tones(double seconds, double amplitude, const std::vector<double>& freqs) {
    const size_t n = size_t(seconds * kSignalRate);
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) {
        double v = 0.0;
        for (size_t k = 0; k < freqs.size(); ++k) v += std::sin(2 * M_PI * freqs[k] * double(i) / kSignalRate + 0.7 * k);
        s[i] = ToSample(amplitude * v);
    }
    return s;
}

}  // namespace nsIs14Enc
