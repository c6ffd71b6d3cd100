#include "sound/core/KlarCoreMain.h"

#include <xmmintrin.h>

#include <cmath>
#include <cstring>

#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreCodec.h"
#include "sound/core/KlarCoreFx.h"

namespace {

constexpr int kDecodeFrames = 4 * KLAR_BLOCK_FRAMES + 2;
constexpr size_t kBlockFloats = size_t(KLAR_BLOCK_FRAMES) * KLAR_CHANNELS;

struct stMainState {
    KLAR_SYSTEM_PARAM* system = nullptr;
    float* decode = nullptr;
    float* work[2] = {nullptr, nullptr};
    float* output = nullptr;
    float* bus = nullptr;
    float* fxBus[2] = {nullptr, nullptr};
    int fxBusOwner[2] = {-1, -1};
    int cursor = 0;
};
stMainState s_main;

float* AllocFloats(size_t count) {
    void* p = klarCoreGetHeapAllocFunc()(uint32_t(count * sizeof(float)));
    if (p) std::memset(p, 0, count * sizeof(float));
    return static_cast<float*>(p);
}

void VolumeConstant(float* out, const float* in, float gain) {
    KLAR_FX_VOLP_PARAM volp;
    for (int c = 0; c < KLAR_CHANNELS; ++c) volp.fLastVol[c] = volp.fVol[c] = gain;
    klarCoreFxVolumePan(out, in, KLAR_BLOCK_FRAMES, &volp);
}

// Runs the filled effect slots of a bus record in order over the current work
// buffer.
void RunChain(const KLAR_BUS_PARAM& bus) {
    for (int k = 0; k < KLAR_FX_SLOTS; ++k) {
        const uint32_t id = KlarLoad(bus.nFxID[k]);
        if (!id) continue;
        KLAR_FX_FUNC fx = klarCoreFxGetFunc(id);
        if (!fx) continue;
        float* in = s_main.work[s_main.cursor];
        float* out = s_main.work[s_main.cursor ^ 1];
        fx(out, in, KLAR_BLOCK_FRAMES, KlarLoad(bus.pFxParam[k]));
        s_main.cursor ^= 1;
    }
}

bool AnyFx(const KLAR_BUS_PARAM& bus) {
    for (int k = 0; k < KLAR_FX_SLOTS; ++k)
        if (KlarLoad(bus.nFxID[k])) return true;
    return false;
}

void CopyFrame(float* dst, const float* src) { std::memcpy(dst, src, sizeof(float) * KLAR_CHANNELS); }

// Resamples only the first `channels` slots of each decode frame into the work
// buffer; the same arithmetic as "PTCH", so those slots match it to the bit.
void ResampleChannels(float* out, const float* in, uint32_t channels, float pitch, float start) {
    float pos = start;
    if (channels == 1) {
        for (int i = 0; i < KLAR_BLOCK_FRAMES; ++i) {
            const int w = int(pos);
            const float f = pos - float(w);
            const float* a = in + size_t(w) * KLAR_CHANNELS;
            out[size_t(i) * KLAR_CHANNELS] = a[0] * (1.0f - f) + a[KLAR_CHANNELS] * f;
            pos += pitch;
        }
        return;
    }
    for (int i = 0; i < KLAR_BLOCK_FRAMES; ++i) {
        const int w = int(pos);
        const float f = pos - float(w);
        const float* a = in + size_t(w) * KLAR_CHANNELS;
        const float* b = a + KLAR_CHANNELS;
        float* o = out + size_t(i) * KLAR_CHANNELS;
        for (uint32_t c = 0; c < channels; ++c) o[c] = a[c] * (1.0f - f) + b[c] * f;
        pos += pitch;
    }
}

struct stGainRow {
    uint32_t c;  // source channel
    __m128 gain[2], step[2];
};

template <bool kRamp>
void MixRows(const float* in, stGainRow* rows, uint32_t active, float send, float* bus, float* fx) {
    const __m128 sendGain = _mm_set1_ps(send);
    for (int k = 0; k < KLAR_BLOCK_FRAMES; ++k) {
        const float* x = in + size_t(k) * KLAR_CHANNELS;
        stGainRow& first = rows[0];
        if (kRamp) {
            first.gain[0] = _mm_add_ps(first.gain[0], first.step[0]);
            first.gain[1] = _mm_add_ps(first.gain[1], first.step[1]);
        }
        const __m128 x0 = _mm_set1_ps(x[first.c]);
        __m128 t0 = _mm_mul_ps(first.gain[0], x0);
        __m128 t1 = _mm_mul_ps(first.gain[1], x0);
        for (uint32_t a = 1; a < active; ++a) {
            stGainRow& row = rows[a];
            if (kRamp) {
                row.gain[0] = _mm_add_ps(row.gain[0], row.step[0]);
                row.gain[1] = _mm_add_ps(row.gain[1], row.step[1]);
            }
            const __m128 xc = _mm_set1_ps(x[row.c]);
            t0 = _mm_add_ps(t0, _mm_mul_ps(row.gain[0], xc));
            t1 = _mm_add_ps(t1, _mm_mul_ps(row.gain[1], xc));
        }
        float* b = bus + size_t(k) * KLAR_CHANNELS;
        _mm_storeu_ps(b, _mm_add_ps(_mm_loadu_ps(b), t0));
        _mm_storeu_ps(b + 4, _mm_add_ps(_mm_loadu_ps(b + 4), t1));
        if (fx) {
            float* e = fx + size_t(k) * KLAR_CHANNELS;
            _mm_storeu_ps(e, _mm_add_ps(_mm_loadu_ps(e), _mm_mul_ps(sendGain, t0)));
            _mm_storeu_ps(e + 4, _mm_add_ps(_mm_loadu_ps(e + 4), _mm_mul_ps(sendGain, t1)));
        }
    }
}

// A mono voice in one pass: the resampler's interpolation (or the decoded
// frame at step 1.0) feeds the gain stage at once, and only the halves of the
// 8 speaker lanes that carry a gain are touched.
template <bool kResample, bool kRamp, bool kLow, bool kHigh>
void MixMono(const float* decode, float pitch, float start, stGainRow& row, float send, float* bus,
             float* fx) {
    const __m128 sendGain = _mm_set1_ps(send);
    __m128 g0 = row.gain[0], g1 = row.gain[1];
    float pos = start;
    for (int k = 0; k < KLAR_BLOCK_FRAMES; ++k) {
        float x;
        if (kResample) {
            const int w = int(pos);
            const float f = pos - float(w);
            const float* a = decode + size_t(w) * KLAR_CHANNELS;
            x = a[0] * (1.0f - f) + a[KLAR_CHANNELS] * f;
            pos += pitch;
        } else {
            x = decode[size_t(k) * KLAR_CHANNELS];
        }
        const __m128 xv = _mm_set1_ps(x);
        float* b = bus + size_t(k) * KLAR_CHANNELS;
        float* e = fx ? fx + size_t(k) * KLAR_CHANNELS : nullptr;
        if (kLow) {
            if (kRamp) g0 = _mm_add_ps(g0, row.step[0]);
            const __m128 t = _mm_mul_ps(g0, xv);
            _mm_storeu_ps(b, _mm_add_ps(_mm_loadu_ps(b), t));
            if (e) _mm_storeu_ps(e, _mm_add_ps(_mm_loadu_ps(e), _mm_mul_ps(sendGain, t)));
        }
        if (kHigh) {
            if (kRamp) g1 = _mm_add_ps(g1, row.step[1]);
            const __m128 t = _mm_mul_ps(g1, xv);
            _mm_storeu_ps(b + 4, _mm_add_ps(_mm_loadu_ps(b + 4), t));
            if (e) _mm_storeu_ps(e + 4, _mm_add_ps(_mm_loadu_ps(e + 4), _mm_mul_ps(sendGain, t)));
        }
    }
}

template <bool kResample, bool kRamp>
void MixMonoHalves(const float* decode, float pitch, float start, stGainRow& row, float send, float* bus,
                   float* fx) {
    const __m128 zero = _mm_setzero_ps();
    // A half whose gains are 0 at both ends adds only signed zeros.
    const bool low = _mm_movemask_ps(_mm_cmpneq_ps(row.gain[0], zero)) ||
                     _mm_movemask_ps(_mm_cmpneq_ps(row.step[0], zero));
    const bool high = _mm_movemask_ps(_mm_cmpneq_ps(row.gain[1], zero)) ||
                      _mm_movemask_ps(_mm_cmpneq_ps(row.step[1], zero));
    if (low && high)
        MixMono<kResample, kRamp, true, true>(decode, pitch, start, row, send, bus, fx);
    else if (low)
        MixMono<kResample, kRamp, true, false>(decode, pitch, start, row, send, bus, fx);
    else
        MixMono<kResample, kRamp, false, true>(decode, pitch, start, row, send, bus, fx);
}

// The voice volume stage, "MIX " into the bus and the effect send in one pass
// over the block, for the voice's own channels only. A channel whose gains are
// 0 at both ends of the block adds nothing but signed zeros, which leave a sum
// that starts at +0 unchanged, so it is skipped; the other channels keep the
// volume stage's order of operations, so the sums match it to the bit.
void MixChannels(const float* decode, bool resample, float pitch, float start, float* work,
                 const KLAR_INTERNALFX_VOLUME_PARAM& p, float send, float* bus, float* fx) {
    const uint32_t channels = p.nNumChannels < 1 ? 1 : (p.nNumChannels > 8 ? 8 : p.nNumChannels);
    const float r = 1.0f / float(KLAR_BLOCK_FRAMES);
    stGainRow rows[KLAR_CHANNELS];
    uint32_t active = 0;
    for (uint32_t c = 0; c < channels; ++c) {
        alignas(16) float target[KLAR_CHANNELS], gain[KLAR_CHANNELS], step[KLAR_CHANNELS];
        bool silent = true;
        for (int s = 0; s < KLAR_CHANNELS; ++s) {
            target[s] = p.fVol * KlarLoad(p.pfSpeakerVol[c][s]);
            gain[s] = p.pfLastVol[c][s];
            step[s] = (target[s] - gain[s]) * r;
            silent = silent && target[s] == 0.0f && gain[s] == 0.0f;
        }
        std::memcpy(p.pfLastVol[c], target, sizeof(target));
        if (silent) continue;
        stGainRow& row = rows[active++];
        row.c = c;
        row.gain[0] = _mm_load_ps(gain);
        row.gain[1] = _mm_load_ps(gain + 4);
        row.step[0] = _mm_load_ps(step);
        row.step[1] = _mm_load_ps(step + 4);
    }
    if (active == 0) return;
    bool ramp = false;
    for (uint32_t a = 0; a < active; ++a) {
        const __m128 zero = _mm_setzero_ps();
        ramp = ramp || _mm_movemask_ps(_mm_cmpneq_ps(rows[a].step[0], zero)) ||
               _mm_movemask_ps(_mm_cmpneq_ps(rows[a].step[1], zero));
    }
    // Held gains: adding a zero step leaves a gain as it is (up to the sign of
    // a zero gain), so the block needs no running sum.
    if (channels == 1) {
        if (resample && ramp)
            MixMonoHalves<true, true>(decode, pitch, start, rows[0], send, bus, fx);
        else if (resample)
            MixMonoHalves<true, false>(decode, pitch, start, rows[0], send, bus, fx);
        else if (ramp)
            MixMonoHalves<false, true>(decode, pitch, start, rows[0], send, bus, fx);
        else
            MixMonoHalves<false, false>(decode, pitch, start, rows[0], send, bus, fx);
        return;
    }
    const float* in = decode;
    if (resample) {
        ResampleChannels(work, decode, channels, pitch, start);
        in = work;
    }
    if (ramp)
        MixRows<true>(in, rows, active, send, bus, fx);
    else
        MixRows<false>(in, rows, active, send, bus, fx);
}

void MixVoice(KLAR_VOICE_PARAM& v) {
    const float pitch = KlarLoad(v.fPitch);
    const float oldRemainder = v.fRemainder;
    float* decode = s_main.decode;
    uint32_t need;
    float* dest;
    float newRemainder;
    // Step 1.0 copies whole source frames; a voice that comes back to it
    // between two frames goes on interpolating from there, so that no frame is
    // skipped, until a later block starts on a whole position again.
    const bool copy = pitch == 1.0f && oldRemainder == 0.0f;
    if (copy) {
        newRemainder = 0.0f;
        if (v.blKeepFrame) {
            CopyFrame(decode, v.fLastSamples);
            dest = decode + KLAR_CHANNELS;
            need = KLAR_BLOCK_FRAMES - 1;
        } else {
            dest = decode;
            need = KLAR_BLOCK_FRAMES;
        }
    } else {
        const long double x = (long double)KLAR_BLOCK_FRAMES * pitch + oldRemainder;
        const uint32_t n = uint32_t(std::ceil(x));
        newRemainder = float(x - std::floor(x));
        if (newRemainder >= 1.0f) newRemainder = std::nextafter(1.0f, 0.0f);
        if (oldRemainder > 0.0f) {
            std::memcpy(decode, v.fLastSamples, sizeof(v.fLastSamples));
            dest = decode + 2 * KLAR_CHANNELS;
            need = n - 1;
        } else if (v.blKeepFrame) {
            // The block before ended on a whole position: its last frame is our frame 0.
            CopyFrame(decode, v.fLastSamples);
            dest = decode + KLAR_CHANNELS;
            need = n;
        } else {
            dest = decode;
            need = n + 1;
        }
    }
    const size_t requested = size_t(dest - decode) / KLAR_CHANNELS + need;  // frames in the requested area
    v.fRemainder = newRemainder;

    KLAR_CODEC_DECODE decodeFunc = klarCoreCodecGetDecodeFunc(v.nCodecID);
    uint32_t flag = 0;
    uint32_t produced = 0;
    if (decodeFunc && KlarLoadAcquire(v.pBuffer)) {
        KLAR_CODEC_RUNTIME_ATTR request = {dest, need};
        produced = decodeFunc(v.pCodecParam, &request, &flag);
    }
    if (produced == 0) {
        std::memset(decode, 0, sizeof(float) * KLAR_CHANNELS * kDecodeFrames);
    } else {
        v.nPlaySamples += produced;
        v.nPlayFrames += 1;
        if (newRemainder > 0.0f) {
            std::memcpy(v.fLastSamples, decode + (requested - 2) * KLAR_CHANNELS, sizeof(v.fLastSamples));
            v.blKeepFrame = false;
        } else if (!copy) {
            CopyFrame(v.fLastSamples, decode + (requested - 1) * KLAR_CHANNELS);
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

    // Only the voice's own channels are resampled, scaled and mixed; at step
    // 1.0 the decoded frames are read in place.
    const float send = KlarLoad(v.BusParam.fFxVol);
    float* fx = nullptr;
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
            fx = s_main.fxBus[chosen];
        }
    }
    KLAR_INTERNALFX_VOLUME_PARAM vol = {v.nNumChannels, KlarLoad(v.BusParam.fVol), v.fSpeakerVol, v.fLastVol};
    MixChannels(decode, !copy, pitch, oldRemainder, s_main.work[s_main.cursor], vol, send, s_main.bus, fx);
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
    s_main.output = AllocFloats(kBlockFloats);
    s_main.bus = AllocFloats(kBlockFloats);
    s_main.fxBus[0] = AllocFloats(kBlockFloats);
    s_main.fxBus[1] = AllocFloats(kBlockFloats);
    return s_main.decode && s_main.work[0] && s_main.work[1] && s_main.output && s_main.bus &&
           s_main.fxBus[0] && s_main.fxBus[1];
}

void klarCoreMainQuit() {
    float** all[] = {&s_main.decode, &s_main.work[0],  &s_main.work[1], &s_main.output,
                     &s_main.bus,    &s_main.fxBus[0], &s_main.fxBus[1]};
    for (float** p : all) {
        if (*p) klarCoreHeapFree(*p);
        *p = nullptr;
    }
    s_main.system = nullptr;
}

void klarCoreMainProc() {
    KLAR_SYSTEM_PARAM* sys = s_main.system;
    if (!sys) return;
    std::memset(s_main.output, 0, sizeof(float) * kBlockFloats);
    std::memset(s_main.bus, 0, sizeof(float) * kBlockFloats);
    std::memset(s_main.fxBus[0], 0, sizeof(float) * kBlockFloats);
    std::memset(s_main.fxBus[1], 0, sizeof(float) * kBlockFloats);
    s_main.fxBusOwner[0] = s_main.fxBusOwner[1] = -1;

    for (int i = 0; i < sys->nNumVoices; ++i) {
        KLAR_VOICE_PARAM& v = sys->pVoiceParam[i];
        if (!KlarLoad(v.blAcquired)) continue;
        if (KlarLoadAcquire(v.nSetStatus) == 0 && KlarLoad(v.nGetStatus) == 0) continue;
        MixVoice(v);
    }

    // Effect bus 0 carries the sends that are heard (the reverb in the running system).
    const KLAR_BUS_PARAM& fx0 = sys->pFxBusParam[0];
    VolumeConstant(s_main.work[s_main.cursor], s_main.fxBus[0], AnyFx(fx0) ? KlarLoad(fx0.fVol) : 0.0f);
    RunChain(fx0);
    klarCoreFxMix(s_main.bus, s_main.work[s_main.cursor], KLAR_BLOCK_FRAMES, nullptr);

    const KLAR_BUS_PARAM& master = sys->pBusParam[0];
    VolumeConstant(s_main.work[s_main.cursor], s_main.bus, KlarLoad(master.fVol));
    RunChain(master);
    klarCoreFxMix(s_main.output, s_main.work[s_main.cursor], KLAR_BLOCK_FRAMES, nullptr);
    std::memcpy(sys->pfBuffer, s_main.output, sizeof(float) * kBlockFloats);
}
