/*
 * Converts between blocks of 640 coefficients and overlapping windows of 1280 samples. Both
 * directions fold or unfold the window around one DCT-IV, which packs its 640 real values into 320
 * complex ones, runs a 64 x 5 FFT and unpacks the result. All trigonometric factors come from one
 * constant table object, so the fast path computes no sines. The only state between frames is the
 * history array owned by the caller, which synthesis reads and then replaces.
 */
#include "sound/core/Is14Transform.h"

#include <cmath>

namespace nsIs14 {
namespace {

constexpr int kN = kFrameSamples;
constexpr int kFft = kN / 2;  // 320 = 64 x 5
constexpr int kRadix2 = 64;
constexpr int kRadix5 = 5;
constexpr double kPi = 3.14159265358979323846;
// Coefficients are an eighth of the orthonormal transform's, so a 16-bit tone
// in the lowest region reaches its top power index (24) at -12 dBFS.
constexpr float kCoefScale = 0.125f;

// Every table the transform needs, filled once when the program starts so that
// the mixing thread only reads them.
struct stTables {
    float fWindow[2 * kN];
    float fAnalysis[2 * kN];   // window x kCoefScale
    // The factor of 8 here cancels the eighth in fAnalysis, so both tables must change together.
    float fSynthesis[2 * kN];  // window / kCoefScale
    float fPreRe[kFft], fPreIm[kFft];
    float fPostRe[kFft], fPostIm[kFft];
    float fW64Re[kRadix2 / 2], fW64Im[kRadix2 / 2];
    float fW320Re[kRadix5][kRadix2], fW320Im[kRadix5][kRadix2];
    float fW5Re[kRadix5], fW5Im[kRadix5];
    uint8_t nBitReverse[kRadix2];

    stTables() {
        for (int n = 0; n < 2 * kN; ++n) {
            // The half-sample offset makes the window symmetric, and the squares of entries n and
            // n + 640 add up to 1. The overlapped halves rely on this to restore the signal's
            // level.
            fWindow[n] = float(std::sin(kPi * (n + 0.5) / (2 * kN)));
            fAnalysis[n] = fWindow[n] * kCoefScale;
            fSynthesis[n] = fWindow[n] / kCoefScale;
        }
        // The orthonormal scale is folded into the post-twiddles, which saves a separate pass over
        // the output.
        const double scale = std::sqrt(2.0 / kN);
        for (int m = 0; m < kFft; ++m) {
            fPreRe[m] = float(std::cos(-kPi * m / kN));
            fPreIm[m] = float(std::sin(-kPi * m / kN));
            fPostRe[m] = float(scale * std::cos(-kPi * (m + 0.25) / kN));
            fPostIm[m] = float(scale * std::sin(-kPi * (m + 0.25) / kN));
        }
        for (int j = 0; j < kRadix2 / 2; ++j) {
            fW64Re[j] = float(std::cos(-2 * kPi * j / kRadix2));
            fW64Im[j] = float(std::sin(-2 * kPi * j / kRadix2));
        }
        for (int a = 0; a < kRadix5; ++a) {
            for (int k = 0; k < kRadix2; ++k) {
                fW320Re[a][k] = float(std::cos(-2 * kPi * a * k / kFft));
                fW320Im[a][k] = float(std::sin(-2 * kPi * a * k / kFft));
            }
            fW5Re[a] = float(std::cos(-2 * kPi * a / kRadix5));
            fW5Im[a] = float(std::sin(-2 * kPi * a / kRadix5));
        }
        for (int i = 0; i < kRadix2; ++i) {
            int r = 0;
            // Reverses six bits: 1 becomes 32, and 6 (000110) becomes 24 (011000).
            for (int b = 0; b < 6; ++b) r |= ((i >> b) & 1) << (5 - b);
            nBitReverse[i] = uint8_t(r);
        }
    }
};
// Filled during static initialisation, so another file's static initialiser must not call the
// transform: it could still find zeros here.
const stTables s_t;

// In-place radix-2 FFT of 64 points held at re[i * stride], im[i * stride].
void Fft64(float* re, float* im) {
    for (int i = 0; i < kRadix2; ++i) {
        const int j = s_t.nBitReverse[i];
        // Swapping only when j is larger exchanges each pair once; without the test the second
        // visit would undo the first.
        if (j > i) {
            float t = re[i];
            re[i] = re[j];
            re[j] = t;
            t = im[i];
            im[i] = im[j];
            im[j] = t;
        }
    }
    for (int len = 2; len <= kRadix2; len <<= 1) {
        // The step thins the 32 stored factors out for shorter stages: at len 8 the entries used
        // are 0, 8, 16 and 24.
        const int half = len / 2, step = kRadix2 / len;
        for (int i = 0; i < kRadix2; i += len) {
            for (int j = 0; j < half; ++j) {
                const float wr = s_t.fW64Re[j * step], wi = s_t.fW64Im[j * step];
                float* ar = re + i + j;
                float* ai = im + i + j;
                const float br = ar[half] * wr - ai[half] * wi;
                const float bi = ar[half] * wi + ai[half] * wr;
                // The lower output is written first because it needs ar[0] and ai[0] before the
                // sums replace them.
                ar[half] = ar[0] - br;
                ai[half] = ai[0] - bi;
                ar[0] += br;
                ai[0] += bi;
            }
        }
    }
}

// 320-point FFT: n = 5 n1 + n2, k = k1 + 64 k2.
void Fft320(const float* inRe, const float* inIm, float* outRe, float* outIm) {
    float re[kRadix5][kRadix2], im[kRadix5][kRadix2];
    // Splits the input into five interleaved sequences, input a, a + 5, a + 10 and so on, and
    // transforms each by itself.
    for (int a = 0; a < kRadix5; ++a) {
        for (int n1 = 0; n1 < kRadix2; ++n1) {
            re[a][n1] = inRe[kRadix5 * n1 + a];
            im[a][n1] = inIm[kRadix5 * n1 + a];
        }
        Fft64(re[a], im[a]);
        // Row 0 and column 0 are skipped since their factors are 1.
        for (int k = 1; a && k < kRadix2; ++k) {
            const float wr = s_t.fW320Re[a][k], wi = s_t.fW320Im[a][k];
            // Held in a temporary because the imaginary part still needs the old real part.
            const float r = re[a][k] * wr - im[a][k] * wi;
            im[a][k] = re[a][k] * wi + im[a][k] * wr;
            re[a][k] = r;
        }
    }
    for (int k1 = 0; k1 < kRadix2; ++k1) {
        for (int k2 = 0; k2 < kRadix5; ++k2) {
            float sr = 0.0f, si = 0.0f;
            for (int a = 0; a < kRadix5; ++a) {
                // Fifth roots of unity repeat after five, so a = 3 and k2 = 4 use entry 12 % 5 =
                // 2.
                const int w = (a * k2) % kRadix5;
                sr += re[a][k1] * s_t.fW5Re[w] - im[a][k1] * s_t.fW5Im[w];
                si += re[a][k1] * s_t.fW5Im[w] + im[a][k1] * s_t.fW5Re[w];
            }
            outRe[k1 + kRadix2 * k2] = sr;
            outIm[k1 + kRadix2 * k2] = si;
        }
    }
}

}  // namespace

float Window(int n) { return s_t.fWindow[n]; }

void DctIv(const float* in, float* out) {
    float cr[kFft], ci[kFft], zr[kFft], zi[kFft];
    for (int m = 0; m < kFft; ++m) {
        // Pairs even inputs from the front with odd ones from the back: m = 0 takes 0 and 639, m =
        // 319 takes 638 and 1. The outputs are laid out the same way.
        const float a = in[2 * m], b = in[kN - 1 - 2 * m];
        cr[m] = a * s_t.fPreRe[m] - b * s_t.fPreIm[m];
        ci[m] = a * s_t.fPreIm[m] + b * s_t.fPreRe[m];
    }
    Fft320(cr, ci, zr, zi);
    for (int k = 0; k < kFft; ++k) {
        out[2 * k] = zr[k] * s_t.fPostRe[k] - zi[k] * s_t.fPostIm[k];
        out[kN - 1 - 2 * k] = -(zr[k] * s_t.fPostIm[k] + zi[k] * s_t.fPostRe[k]);
    }
}

void DctIvDirect(const double* in, double* out) {
    const double scale = std::sqrt(2.0 / kN);
    for (int k = 0; k < kN; ++k) {
        double s = 0.0;
        for (int n = 0; n < kN; ++n) s += in[n] * std::cos(kPi / kN * (n + 0.5) * (k + 0.5));
        out[k] = scale * s;
    }
}

// This frame's samples need only the upper half of u, together with the lower half kept from the
// frame before. Frames must therefore arrive in order, each channel with its own history.
void InverseMlt(const float* coefs, float* history, int16_t* out) {
    float u[kN];
    DctIv(coefs, u);
    const float* w = s_t.fSynthesis;
    for (int n = 0; n < kN; ++n) {
        const float y = n < kHalfFrame ? w[n] * u[n + kHalfFrame] - w[n + kN] * history[kHalfFrame - 1 - n]
                                       : -w[n] * u[3 * kHalfFrame - 1 - n] - w[n + kN] * history[n - kHalfFrame];
        const float r = std::nearbyint(y);
        // Clamped while still a float, because converting an out-of-range float to int16_t is
        // undefined.
        out[n] = int16_t(r > 32767.0f ? 32767.0f : r < -32768.0f ? -32768.0f : r);
    }
    // Must follow the output loop, which still reads the previous frame's values.
    for (int j = 0; j < kHalfFrame; ++j) history[j] = u[j];
}

void ForwardMlt(const float* prev, const float* cur, float* coefs) {
    // Lets the fold index both blocks as one run of 1280 samples without copying them.
    auto x = [&](int n) { return n < kN ? prev[n] : cur[n - kN]; };
    const float* w = s_t.fAnalysis;
    float v[kN];
    for (int m = 0; m < kHalfFrame; ++m) {
        // The lower half of v draws only on cur and the upper half only on prev. At m = 0 samples
        // 959 and 960 fold together, and at k = 320 samples 0 and 639 do.
        v[m] = -w[3 * kHalfFrame - 1 - m] * x(3 * kHalfFrame - 1 - m) - w[m + 3 * kHalfFrame] * x(m + 3 * kHalfFrame);
        const int k = m + kHalfFrame;
        v[k] = w[k - kHalfFrame] * x(k - kHalfFrame) - w[3 * kHalfFrame - 1 - k] * x(3 * kHalfFrame - 1 - k);
    }
    DctIv(v, coefs);
}

}  // namespace nsIs14
