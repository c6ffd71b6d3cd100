#include "sound/core/KlarCoreMain.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreCodec.h"
#include "sound/core/KlarCoreFx.h"
#include "sound/core/KlarCoreRunningSum.h"

// The stages keep the arithmetic of the frame-by-frame effects ("PTCH", the
// voice volume stage, "MIX ", "VOLP") to the bit, but not their layout: a
// voice's source frames hold only its own channels, and the voices are summed
// in one row of 256 frames per output channel, four frames per vector step,
// then turned into interleaved frames for the bus stages. Terms that are 0 at
// both ends of a block are left out: a sum that starts at +0 and gets only
// finite terms is never -0, so adding a signed zero leaves it as it is.
namespace {

constexpr int kFrames = KLAR_BLOCK_FRAMES;
constexpr int kDecodeFrames = 4 * kFrames + 2;
constexpr size_t kBlockFloats = size_t(kFrames) * KLAR_CHANNELS;
constexpr int kRow = kFrames + 4;  // a row of frames, with room for a four-frame step past its end
constexpr int kBatch = 8;          // voices whose source positions are run side by side
constexpr int kRowSets = 3;        // bus, effect-bus buffers 0 and 1

struct stMainState {
    KLAR_SYSTEM_PARAM* system = nullptr;
    float* decode = nullptr;  // a voice's source frames, packed to its channel count
    float* work[2] = {nullptr, nullptr};
    float* bus = nullptr;
    float* fxBus[2] = {nullptr, nullptr};
    int fxBusOwner[2] = {-1, -1};
    int cursor = 0;
    // Sums per output channel: row s of set r at rows + (r x 8 + s) x kRow.
    float* rows = nullptr;
    uint32_t touched = 0;        // bit r x 8 + s: that row holds sums in this block
    float* source = nullptr;     // 8 rows: a voice's channels at the output rate
    float* gains = nullptr;      // 8 rows of kRow: ramped gains of one speaker's terms
    float* positions = nullptr;  // kBatch rows: source positions of the voices of a batch
};
stMainState s_main;

float* AllocFloats(size_t count) {
    void* p = klarCoreGetHeapAllocFunc()(uint32_t(count * sizeof(float)));
    if (p) std::memset(p, 0, count * sizeof(float));
    return static_cast<float*>(p);
}

// "VOLP" with one gain at both ends: its step is +0, so every frame is scaled
// by gain + 0.
void VolumeConstant(float* out, const float* in, float gain) {
    if (!std::isfinite(gain)) {
        KLAR_FX_VOLP_PARAM volp;
        for (int c = 0; c < KLAR_CHANNELS; ++c) volp.fLastVol[c] = volp.fVol[c] = gain;
        klarCoreFxVolumePan(out, in, kFrames, &volp);
        return;
    }
    const __m128 g = _mm_set1_ps(gain + 0.0f);
    for (size_t i = 0; i < kBlockFloats; i += 4) _mm_storeu_ps(out + i, _mm_mul_ps(g, _mm_loadu_ps(in + i)));
}

// Runs the filled effect slots of a bus record in order over the current work
// buffer.
void RunChain(const KLAR_BUS_PARAM& bus) {
    for (int k = 0; k < KLAR_FX_SLOTS; ++k) {
        const uint32_t id = KlarLoadAcquire(bus.nFxID[k]);  // pairs with the slot's release: its state is set up
        if (!id) continue;
        KLAR_FX_FUNC fx = klarCoreFxGetFunc(id);
        if (!fx) continue;
        float* in = s_main.work[s_main.cursor];
        float* out = s_main.work[s_main.cursor ^ 1];
        fx(out, in, kFrames, KlarLoad(bus.pFxParam[k]));
        s_main.cursor ^= 1;
    }
}

bool AnyFx(const KLAR_BUS_PARAM& bus) {
    for (int k = 0; k < KLAR_FX_SLOTS; ++k)
        if (KlarLoad(bus.nFxID[k])) return true;
    return false;
}

// Row s of set r, zeroed the first time a block adds to it.
float* Row(int set, int s) {
    const uint32_t bit = 1u << (set * KLAR_CHANNELS + s);
    float* row = s_main.rows + size_t(set * KLAR_CHANNELS + s) * kRow;
    if (!(s_main.touched & bit)) {
        std::memset(row, 0, sizeof(float) * kFrames);
        s_main.touched |= bit;
    }
    return row;
}

// The 8 rows of a set as interleaved frames; rows no voice reached are +0.
void Interleave(int set, float* out) {
    const __m128 zero = _mm_setzero_ps();
    for (int h = 0; h < KLAR_CHANNELS; h += 4) {
        const float* row[4];
        bool used[4];
        for (int i = 0; i < 4; ++i) {
            const int s = h + i;
            used[i] = (s_main.touched >> (set * KLAR_CHANNELS + s)) & 1u;
            row[i] = s_main.rows + size_t(set * KLAR_CHANNELS + s) * kRow;
        }
        for (int k = 0; k < kFrames; k += 4) {
            __m128 r0 = used[0] ? _mm_loadu_ps(row[0] + k) : zero;
            __m128 r1 = used[1] ? _mm_loadu_ps(row[1] + k) : zero;
            __m128 r2 = used[2] ? _mm_loadu_ps(row[2] + k) : zero;
            __m128 r3 = used[3] ? _mm_loadu_ps(row[3] + k) : zero;
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            float* o = out + size_t(k) * KLAR_CHANNELS + h;
            _mm_storeu_ps(o, r0);
            _mm_storeu_ps(o + KLAR_CHANNELS, r1);
            _mm_storeu_ps(o + 2 * KLAR_CHANNELS, r2);
            _mm_storeu_ps(o + 3 * KLAR_CHANNELS, r3);
        }
    }
}

// Source positions of up to kBatch voices, one vector lane per voice: each
// lane makes the same float additions, position += step, as a frame loop, so
// the positions are those of "PTCH" to the bit, while the voices' chains of
// additions run side by side instead of one after another.
template <int kGroups>
void RunPositions(const float* step, const float* start) {
    __m128 p[kGroups], d[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        p[g] = _mm_loadu_ps(start + 4 * g);
        d[g] = _mm_loadu_ps(step + 4 * g);
    }
    for (int k = 0; k < kFrames; k += 4) {
        for (int g = 0; g < kGroups; ++g) {
            __m128 f0 = p[g];
            __m128 f1 = _mm_add_ps(f0, d[g]);
            __m128 f2 = _mm_add_ps(f1, d[g]);
            __m128 f3 = _mm_add_ps(f2, d[g]);
            p[g] = _mm_add_ps(f3, d[g]);
            _MM_TRANSPOSE4_PS(f0, f1, f2, f3);
            float* row = s_main.positions + size_t(4 * g) * kRow + k;
            _mm_storeu_ps(row, f0);
            _mm_storeu_ps(row + kRow, f1);
            _mm_storeu_ps(row + 2 * kRow, f2);
            _mm_storeu_ps(row + 3 * kRow, f3);
        }
    }
}

// A mono voice at the output rate: frame i = source w x (1 - f) + source w + 1
// x f with w and f the whole and fractional parts of position i, as "PTCH".
// Four frames from k.
inline __m128 Interpolate4(const float* in, const float* pos, int k) {
    const __m128 p = _mm_loadu_ps(pos + k);
    const __m128 f = _mm_sub_ps(p, _mm_cvtepi32_ps(_mm_cvttps_epi32(p)));
    // Each position's two neighbouring source frames as one 8-byte load.
    const __m128 n0 = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + int(pos[k]))));
    const __m128 n1 =
        _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + int(pos[k + 1]))));
    const __m128 n2 =
        _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + int(pos[k + 2]))));
    const __m128 n3 =
        _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + int(pos[k + 3]))));
    const __m128 t01 = _mm_unpacklo_ps(n0, n1);  // a0 a1 b0 b1
    const __m128 t23 = _mm_unpacklo_ps(n2, n3);  // a2 a3 b2 b3
    const __m128 a = _mm_movelh_ps(t01, t23);
    const __m128 b = _mm_movehl_ps(t23, t01);
    return _mm_add_ps(_mm_mul_ps(a, _mm_sub_ps(_mm_set1_ps(1.0f), f)), _mm_mul_ps(b, f));
}

void ResampleMono(const float* in, const float* pos, float* out) {
    for (int k = 0; k < kFrames; k += 4) _mm_storeu_ps(out + k, Interpolate4(in, pos, k));
}

// A resampled mono voice with held gains straight into its output channels'
// rows: bus[i] += gain[i] x frame, fx[i] += send x that product.
template <bool kFx>
void MixMonoHeld(const float* in, const float* pos, int n, const float* gain, float* const* bus,
                 float* const* fx, float send) {
    __m128 g[KLAR_CHANNELS];
    for (int i = 0; i < n; ++i) g[i] = _mm_set1_ps(gain[i]);
    const __m128 sendGain = _mm_set1_ps(send);
    for (int k = 0; k < kFrames; k += 4) {
        const __m128 x = Interpolate4(in, pos, k);
        for (int i = 0; i < n; ++i) {
            const __m128 t = _mm_mul_ps(g[i], x);
            _mm_storeu_ps(bus[i] + k, _mm_add_ps(_mm_loadu_ps(bus[i] + k), t));
            if (kFx) _mm_storeu_ps(fx[i] + k, _mm_add_ps(_mm_loadu_ps(fx[i] + k), _mm_mul_ps(sendGain, t)));
        }
    }
}

// The same for the used channels of frames of `channels` floats, each channel
// into its own row.
void ResampleChannels(const float* in, uint32_t channels, uint32_t used, const float* pos, float* rows) {
    for (int k = 0; k < kFrames; ++k) {
        const int w = int(pos[k]);
        const float f = pos[k] - float(w);
        const float* a = in + size_t(w) * channels;
        const float* b = a + channels;
        for (uint32_t c = 0; c < channels; ++c)
            if (used & (1u << c)) rows[size_t(c) * kRow + k] = a[c] * (1.0f - f) + b[c] * f;
    }
}

// One term of an output channel: a source channel's row and its gain, held
// or ramped (the gain of frame k at ramp[k]).
struct stTerm {
    const float* x;
    const float* ramp;
    float gain;
};

inline __m128 Product(const stTerm& t, int k) {
    const __m128 g = t.ramp ? _mm_loadu_ps(t.ramp + k) : _mm_set1_ps(t.gain);
    return _mm_mul_ps(g, _mm_loadu_ps(t.x + k));
}

// bus += the terms' sum, in the volume stage's order (the first term, then
// the later ones added), and fx += send x that sum.
void AddTerms(const stTerm* terms, int n, float* bus, float* fx, float send) {
    const __m128 sendGain = _mm_set1_ps(send);
    if (n == 1 && !terms[0].ramp) {
        const __m128 g = _mm_set1_ps(terms[0].gain);
        const float* x = terms[0].x;
        if (fx) {
            for (int k = 0; k < kFrames; k += 4) {
                const __m128 t = _mm_mul_ps(g, _mm_loadu_ps(x + k));
                _mm_storeu_ps(bus + k, _mm_add_ps(_mm_loadu_ps(bus + k), t));
                _mm_storeu_ps(fx + k, _mm_add_ps(_mm_loadu_ps(fx + k), _mm_mul_ps(sendGain, t)));
            }
        } else {
            for (int k = 0; k < kFrames; k += 4)
                _mm_storeu_ps(bus + k, _mm_add_ps(_mm_loadu_ps(bus + k), _mm_mul_ps(g, _mm_loadu_ps(x + k))));
        }
        return;
    }
    for (int k = 0; k < kFrames; k += 4) {
        __m128 t = Product(terms[0], k);
        for (int i = 1; i < n; ++i) t = _mm_add_ps(t, Product(terms[i], k));
        _mm_storeu_ps(bus + k, _mm_add_ps(_mm_loadu_ps(bus + k), t));
        if (fx) _mm_storeu_ps(fx + k, _mm_add_ps(_mm_loadu_ps(fx + k), _mm_mul_ps(sendGain, t)));
    }
}

// The voice volume stage, "MIX " into the bus and the effect send, for the
// voice's own channels: each output channel gets the sum of the source
// channels that reach it, first channel first.
void MixChannels(const float* decode, uint32_t channels, bool resample, const float* pos,
                 const KLAR_INTERNALFX_VOLUME_PARAM& p, float send, int fxSet) {
    const float r = 1.0f / float(kFrames);
    struct stGain {
        float start, step;
    };
    stGain gain[KLAR_CHANNELS][KLAR_CHANNELS];  // [speaker][term]
    uint8_t channel[KLAR_CHANNELS][KLAR_CHANNELS];
    int terms[KLAR_CHANNELS] = {0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t used = 0;
    for (uint32_t c = 0; c < channels; ++c) {
        for (int s = 0; s < KLAR_CHANNELS; ++s) {
            const float target = p.fVol * KlarLoad(p.pfSpeakerVol[c][s]);
            const float start = p.pfLastVol[c][s];
            p.pfLastVol[c][s] = target;
            if (target == 0.0f && start == 0.0f) continue;
            const int t = terms[s]++;
            gain[s][t] = {start, (target - start) * r};
            channel[s][t] = uint8_t(c);
            used |= 1u << c;
        }
    }
    if (!used) return;

    if (channels == 1 && resample) {
        bool held = true;
        for (int s = 0; s < KLAR_CHANNELS; ++s) held = held && (!terms[s] || gain[s][0].step == 0.0f);
        if (held) {
            float g[KLAR_CHANNELS];
            float *bus[KLAR_CHANNELS], *fx[KLAR_CHANNELS];
            int n = 0;
            for (int s = 0; s < KLAR_CHANNELS; ++s) {
                if (!terms[s]) continue;
                g[n] = gain[s][0].start;
                bus[n] = Row(0, s);
                fx[n] = fxSet >= 0 ? Row(1 + fxSet, s) : nullptr;
                ++n;
            }
            if (fxSet >= 0)
                MixMonoHeld<true>(decode, pos, n, g, bus, fx, send);
            else
                MixMonoHeld<false>(decode, pos, n, g, bus, fx, send);
            return;
        }
    }

    // The used source channels at the output rate, one row each; at step 1.0
    // a mono voice's decoded frames are that row already.
    const float* x[KLAR_CHANNELS] = {};
    if (channels == 1) {
        if (resample) {
            ResampleMono(decode, pos, s_main.source);
            x[0] = s_main.source;
        } else {
            x[0] = decode;
        }
    } else {
        if (resample) {
            ResampleChannels(decode, channels, used, pos, s_main.source);
        } else {
            for (uint32_t c = 0; c < channels; ++c) {
                if (!(used & (1u << c))) continue;
                float* row = s_main.source + size_t(c) * kRow;
                for (int k = 0; k < kFrames; ++k) row[k] = decode[size_t(k) * channels + c];
            }
        }
        for (uint32_t c = 0; c < channels; ++c) x[c] = s_main.source + size_t(c) * kRow;
    }

    for (int s = 0; s < KLAR_CHANNELS; ++s) {
        if (!terms[s]) continue;
        stTerm list[KLAR_CHANNELS];
        for (int t = 0; t < terms[s]; ++t) {
            const stGain& g = gain[s][t];
            list[t].x = x[channel[s][t]];
            list[t].gain = g.start;
            list[t].ramp = nullptr;
            // A zero step leaves each gain as it is (up to the sign of a zero
            // gain, whose terms are signed zeros either way).
            if (g.step != 0.0f) {
                float* ramp = s_main.gains + size_t(t) * kRow;
                klarCoreRunningSum(g.start, g.step, ramp, kFrames + 1);
                list[t].ramp = ramp + 1;  // frame k has had k + 1 steps
            }
        }
        AddTerms(list, terms[s], Row(0, s), fxSet >= 0 ? Row(1 + fxSet, s) : nullptr, send);
    }
}

// Frames i of the voice's carried frames (kept in the mixing buffers' 8-slot
// places) to and from packed frames.
void RestoreFrames(float* decode, const KLAR_VOICE_PARAM& v, int frames, uint32_t channels) {
    for (int i = 0; i < frames; ++i)
        std::memcpy(decode + size_t(i) * channels, v.fLastSamples + i * KLAR_CHANNELS,
                    sizeof(float) * channels);
}
void KeepFrames(KLAR_VOICE_PARAM& v, const float* decode, int frames, uint32_t channels) {
    for (int i = 0; i < frames; ++i)
        std::memcpy(v.fLastSamples + i * KLAR_CHANNELS, decode + size_t(i) * channels,
                    sizeof(float) * channels);
}

void MixVoice(KLAR_VOICE_PARAM& v, float pitch, const float* pos) {
    const uint32_t channels = v.nNumChannels < 1 ? 1 : (v.nNumChannels > 8 ? 8 : v.nNumChannels);
    const float oldRemainder = v.fRemainder;
    float* decode = s_main.decode;
    uint32_t need;
    uint32_t first;  // frames placed before the requested ones
    float newRemainder;
    // Step 1.0 copies whole source frames; a voice that comes back to it
    // between two frames goes on interpolating from there, so that no frame is
    // skipped, until a later block starts on a whole position again.
    const bool copy = pitch == 1.0f && oldRemainder == 0.0f;
    if (copy) {
        newRemainder = 0.0f;
        first = v.blKeepFrame ? 1 : 0;
        need = KLAR_BLOCK_FRAMES - first;
    } else {
        const long double x = (long double)KLAR_BLOCK_FRAMES * pitch + oldRemainder;
        const uint32_t n = uint32_t(std::ceil(x));
        newRemainder = float(x - std::floor(x));
        if (newRemainder >= 1.0f) newRemainder = std::nextafter(1.0f, 0.0f);
        if (oldRemainder > 0.0f) {
            first = 2;
            need = n - 1;
        } else if (v.blKeepFrame) {
            // The block before ended on a whole position: its last frame is our frame 0.
            first = 1;
            need = n;
        } else {
            first = 0;
            need = n + 1;
        }
    }
    RestoreFrames(decode, v, int(first), channels);
    const size_t requested = first + need;  // frames in the requested area
    v.fRemainder = newRemainder;

    KLAR_CODEC_DECODE decodeFunc = klarCoreCodecGetDecodeFunc(v.nCodecID);
    uint32_t flag = 0;
    uint32_t produced = 0;
    if (decodeFunc && KlarLoadAcquire(v.pBuffer)) {
        KLAR_CODEC_RUNTIME_ATTR request = {decode + size_t(first) * channels, need, channels};
        produced = decodeFunc(v.pCodecParam, &request, &flag);
    }
    if (produced == 0) {
        std::memset(decode, 0, sizeof(float) * channels * requested);
    } else {
        v.nPlaySamples += produced;
        v.nPlayFrames += 1;
        if (newRemainder > 0.0f) {
            KeepFrames(v, decode + (requested - 2) * channels, 2, channels);
            v.blKeepFrame = false;
        } else if (!copy) {
            KeepFrames(v, decode + (requested - 1) * channels, 1, channels);
            v.blKeepFrame = true;
        } else {
            v.blKeepFrame = false;
        }
    }
    switch (flag) {
        case 1:
            KlarStore(v.nFlag, 1u);
            v.fRemainder = 0.0f;
            v.blKeepFrame = false;
            break;
        case 2:
            v.nGetLoopCnt += 1;
            if (v.nSetLoopCnt == -1 || v.nSetLoopCnt >= v.nGetLoopCnt) {
                KlarStore(v.nFlag, 2u);
            } else {
                KlarStore(v.nFlag, 1u);
                v.fRemainder = 0.0f;
                v.blKeepFrame = false;
            }
            break;
        case 0:
            KlarStore(v.nFlag, 0u);
            break;
        default:
            break;
    }
    KlarStore(v.nGetStatus, KlarLoadAcquire(v.nSetStatus));

    const float send = KlarLoad(v.BusParam.fFxVol);
    int fxSet = -1;
    if (send > 0.0f) {
        const int b = KlarLoad(v.BusParam.nFxBusNo);
        // Buffer 0 is effect bus 0's, whose chain is heard; other effect buses
        // share buffer 1 first come, first served.
        int chosen = -1;
        if (b == 0)
            chosen = 0;
        else if (s_main.fxBusOwner[1] == -1 || s_main.fxBusOwner[1] == b)
            chosen = 1;
        if (chosen >= 0) {
            if (b != -1) s_main.fxBusOwner[chosen] = b;
            fxSet = chosen;
        }
    }
    KLAR_INTERNALFX_VOLUME_PARAM vol = {v.nNumChannels, KlarLoad(v.BusParam.fVol), v.fSpeakerVol, v.fLastVol};
    MixChannels(decode, channels, !copy, pos, vol, send, fxSet);
    s_main.cursor ^= 1;
}

}  // namespace

int32_t klarCoreFxMix(float* out, const float* in, int32_t frames, void*) {
    const size_t n = size_t(frames) * KLAR_CHANNELS;
    for (size_t i = 0; i < n; ++i) out[i] += in[i];
    return frames;
}

int32_t klarCoreFxPitch(float* out, const float* in, int32_t frames, void* param) {
    const KLAR_FX_PTCH_PARAM& p = *static_cast<const KLAR_FX_PTCH_PARAM*>(param);
    if (frames == p.nOrigSamples) {
        std::memcpy(out, in, sizeof(float) * kBlockFloats);
        return frames;
    }
    float pos = p.fRemainder;
    for (int32_t i = 0; i < frames; ++i) {
        const int w = int(pos);
        const float f = pos - float(w);
        const float* a = in + size_t(w) * KLAR_CHANNELS;
        const float* b = a + KLAR_CHANNELS;
        float* o = out + size_t(i) * KLAR_CHANNELS;
        for (int c = 0; c < KLAR_CHANNELS; ++c) o[c] = a[c] * (1.0f - f) + b[c] * f;
        pos += p.fPitch;
    }
    return frames;
}

int32_t klarCoreFxVolumePan(float* out, const float* in, int32_t frames, void* param) {
    KLAR_FX_VOLP_PARAM& p = *static_cast<KLAR_FX_VOLP_PARAM*>(param);
    float gain[KLAR_CHANNELS], step[KLAR_CHANNELS];
    for (int c = 0; c < KLAR_CHANNELS; ++c) {
        step[c] = (p.fVol[c] - p.fLastVol[c]) / float(frames);
        gain[c] = p.fLastVol[c];
    }
    for (int32_t k = 0; k < frames; ++k) {
        const float* i = in + size_t(k) * KLAR_CHANNELS;
        float* o = out + size_t(k) * KLAR_CHANNELS;
        for (int c = 0; c < KLAR_CHANNELS; ++c) {
            gain[c] += step[c];
            o[c] = gain[c] * i[c];
        }
    }
    std::memcpy(p.fLastVol, p.fVol, sizeof(p.fLastVol));
    return frames;
}

int32_t klarCoreInternalFxVolume(float* out, const float* in, int32_t frames, void* param) {
    KLAR_INTERNALFX_VOLUME_PARAM& p = *static_cast<KLAR_INTERNALFX_VOLUME_PARAM*>(param);
    const uint32_t channels = p.nNumChannels < 1 ? 1 : (p.nNumChannels > 8 ? 8 : p.nNumChannels);
    const float r = 1.0f / float(frames);
    for (uint32_t c = 0; c < channels; ++c) {
        float target[KLAR_CHANNELS], gain[KLAR_CHANNELS], step[KLAR_CHANNELS];
        for (int s = 0; s < KLAR_CHANNELS; ++s) {
            target[s] = p.fVol * KlarLoad(p.pfSpeakerVol[c][s]);
            gain[s] = p.pfLastVol[c][s];
            step[s] = (target[s] - gain[s]) * r;
        }
        for (int32_t k = 0; k < frames; ++k) {
            const float x = in[size_t(k) * KLAR_CHANNELS + c];
            float* o = out + size_t(k) * KLAR_CHANNELS;
            if (c == 0) {
                for (int s = 0; s < KLAR_CHANNELS; ++s) {
                    gain[s] += step[s];
                    o[s] = gain[s] * x;
                }
            } else {
                for (int s = 0; s < KLAR_CHANNELS; ++s) {
                    gain[s] += step[s];
                    o[s] += gain[s] * x;
                }
            }
        }
        std::memcpy(p.pfLastVol[c], target, sizeof(target));
    }
    return frames;
}

bool klarCoreMainInit(KLAR_SYSTEM_PARAM* system) {
    s_main = stMainState();
    s_main.system = system;
    s_main.decode = AllocFloats(size_t(kDecodeFrames) * KLAR_CHANNELS);
    s_main.work[0] = AllocFloats(kBlockFloats);
    s_main.work[1] = AllocFloats(kBlockFloats);
    s_main.bus = AllocFloats(kBlockFloats);
    s_main.fxBus[0] = AllocFloats(kBlockFloats);
    s_main.fxBus[1] = AllocFloats(kBlockFloats);
    s_main.rows = AllocFloats(size_t(kRowSets) * KLAR_CHANNELS * kRow);
    s_main.source = AllocFloats(size_t(KLAR_CHANNELS) * kRow);
    s_main.gains = AllocFloats(size_t(KLAR_CHANNELS) * kRow);
    s_main.positions = AllocFloats(size_t(kBatch) * kRow);
    return s_main.decode && s_main.work[0] && s_main.work[1] && s_main.bus && s_main.fxBus[0] &&
           s_main.fxBus[1] && s_main.rows && s_main.source && s_main.gains && s_main.positions;
}

void klarCoreMainQuit() {
    float** all[] = {&s_main.decode,   &s_main.work[0], &s_main.work[1], &s_main.bus,   &s_main.fxBus[0],
                     &s_main.fxBus[1], &s_main.rows,    &s_main.source,  &s_main.gains, &s_main.positions};
    for (float** p : all) {
        if (*p) klarCoreHeapFree(*p);
        *p = nullptr;
    }
    s_main.system = nullptr;
}

void klarCoreMainProc() {
    KLAR_SYSTEM_PARAM* sys = s_main.system;
    if (!sys) return;
    s_main.touched = 0;
    s_main.fxBusOwner[0] = s_main.fxBusOwner[1] = -1;

    // Voices in number order, a batch at a time: the batch's source positions
    // first, side by side, then each voice of it in turn.
    for (int i = 0; i < sys->nNumVoices;) {
        KLAR_VOICE_PARAM* batch[kBatch];
        float step[kBatch] = {}, start[kBatch] = {};
        int n = 0;
        for (; i < sys->nNumVoices && n < kBatch; ++i) {
            KLAR_VOICE_PARAM& v = sys->pVoiceParam[i];
            if (!KlarLoad(v.blAcquired)) continue;
            if (KlarLoadAcquire(v.nSetStatus) == 0 && KlarLoad(v.nGetStatus) == 0) continue;
            step[n] = KlarLoad(v.fPitch);
            start[n] = v.fRemainder;
            batch[n++] = &v;
        }
        if (n == 0) break;
        if (n > 4)
            RunPositions<2>(step, start);
        else
            RunPositions<1>(step, start);
        for (int j = 0; j < n; ++j) MixVoice(*batch[j], step[j], s_main.positions + size_t(j) * kRow);
    }
    Interleave(0, s_main.bus);

    // Effect bus 0 carries the sends that are heard (the reverb in the running
    // system). Without an effect its gain is 0, which adds only signed zeros.
    const KLAR_BUS_PARAM& fx0 = sys->pFxBusParam[0];
    if (AnyFx(fx0)) {
        Interleave(1, s_main.fxBus[0]);
        VolumeConstant(s_main.work[s_main.cursor], s_main.fxBus[0], KlarLoad(fx0.fVol));
        RunChain(fx0);
        klarCoreFxMix(s_main.bus, s_main.work[s_main.cursor], KLAR_BLOCK_FRAMES, nullptr);
    }

    const KLAR_BUS_PARAM& master = sys->pBusParam[0];
    VolumeConstant(s_main.work[s_main.cursor], s_main.bus, KlarLoad(master.fVol));
    RunChain(master);
    // "MIX " into the zeroed output: 0 + x turns a -0 into +0.
    const float* out = s_main.work[s_main.cursor];
    const __m128 zero = _mm_setzero_ps();
    for (size_t k = 0; k < kBlockFloats; k += 4)
        _mm_storeu_ps(sys->pfBuffer + k, _mm_add_ps(zero, _mm_loadu_ps(out + k)));
}
