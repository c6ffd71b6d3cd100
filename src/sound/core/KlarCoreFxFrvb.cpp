// Freeverb: eight parallel damped combs into four series allpasses per side,
// the right side's lines 23 samples longer for stereo spread.
#include "sound/core/KlarCoreFxFrvb.h"

#include <cstring>

namespace {

constexpr float kMuted = 0.0f;
constexpr float kFixedGain = 0.015f;
constexpr float kScaleWet = 3.0f;
constexpr float kScaleDry = 2.0f;
constexpr float kScaleDamp = 0.4f;
constexpr float kScaleRoom = 0.28f;
constexpr float kOffsetRoom = 0.7f;
constexpr float kFreezeMode = 0.5f;

constexpr int kCombL[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassL[4] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr int kLineFloats = [] {
    int n = 0;
    for (int l : kCombL) n += 2 * l + kStereoSpread;
    for (int l : kAllpassL) n += 2 * l + kStereoSpread;
    return n;
}();

inline float Flush(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return (bits & 0x7F800000u) == 0 ? 0.0f : v;
}

class comb {
public:
    float feedback;
    float filterstore;
    float damp1;
    float damp2;
    float* buffer;
    int bufsize;
    int bufidx;

    void setbuffer(float* buf, int size) {
        buffer = buf;
        bufsize = size;
        bufidx = 0;
    }
    void mute() {
        std::memset(buffer, 0, sizeof(float) * bufsize);
        filterstore = 0;
    }
    void setdamp(float v) {
        damp1 = v;
        damp2 = 1 - v;
    }
    float process(float input) {
        const float output = Flush(buffer[bufidx]);
        filterstore = Flush(output * damp2 + filterstore * damp1);
        buffer[bufidx] = input + filterstore * feedback;
        if (++bufidx >= bufsize) bufidx = 0;
        return output;
    }
};

class allpass {
public:
    float feedback;
    float* buffer;
    int bufsize;
    int bufidx;

    void setbuffer(float* buf, int size) {
        buffer = buf;
        bufsize = size;
        bufidx = 0;
    }
    void mute() { std::memset(buffer, 0, sizeof(float) * bufsize); }
    float process(float input) {
        const float bufout = Flush(buffer[bufidx]);
        const float output = -input + bufout;
        buffer[bufidx] = input + bufout * feedback;
        if (++bufidx >= bufsize) bufidx = 0;
        return output;
    }
};

class revmodel {
public:
    float gain, roomsize, roomsize1, damp, damp1, wet, wet1, wet2, dry, width, mode;
    comb combL[8], combR[8];
    allpass allpassL[4], allpassR[4];
    float lines[kLineFloats];

    void construct() {
        float* p = lines;
        for (int i = 0; i < 8; ++i) {
            combL[i].setbuffer(p, kCombL[i]);
            p += kCombL[i];
            combR[i].setbuffer(p, kCombL[i] + kStereoSpread);
            p += kCombL[i] + kStereoSpread;
        }
        for (int i = 0; i < 4; ++i) {
            allpassL[i].setbuffer(p, kAllpassL[i]);
            p += kAllpassL[i];
            allpassR[i].setbuffer(p, kAllpassL[i] + kStereoSpread);
            p += kAllpassL[i] + kStereoSpread;
            allpassL[i].feedback = allpassR[i].feedback = 0.5f;
        }
        setwet(1.0f / 3.0f);
        setroomsize(0.5f);
        setdry(0.0f);
        setdamp(0.5f);
        setwidth(1.0f);
        setmode(0.0f);
        mute();
    }
    void mute() {
        if (mode >= kFreezeMode) return;
        for (int i = 0; i < 8; ++i) {
            combL[i].mute();
            combR[i].mute();
        }
        for (int i = 0; i < 4; ++i) {
            allpassL[i].mute();
            allpassR[i].mute();
        }
    }
    void update() {
        wet1 = wet * (width / 2 + 0.5f);
        wet2 = wet * ((1 - width) / 2);
        if (mode >= kFreezeMode) {
            roomsize1 = 1;
            damp1 = 0;
            gain = kMuted;
        } else {
            roomsize1 = roomsize;
            damp1 = damp;
            gain = kFixedGain;
        }
        for (int i = 0; i < 8; ++i) {
            combL[i].feedback = combR[i].feedback = roomsize1;
            combL[i].setdamp(damp1);
            combR[i].setdamp(damp1);
        }
    }
    void setroomsize(float v) {
        roomsize = v * kScaleRoom + kOffsetRoom;
        update();
    }
    void setdamp(float v) {
        damp = v * kScaleDamp;
        update();
    }
    void setwet(float v) {
        wet = v * kScaleWet;
        update();
    }
    void setdry(float v) { dry = v * kScaleDry; }
    void setwidth(float v) {
        width = v;
        update();
    }
    void setmode(float v) {
        mode = v;
        update();
    }
    void processmix(const float* in, float* out, int frames, int skip) {
        for (int k = 0; k < frames; ++k, in += skip, out += skip) {
            const float inL = in[0], inR = in[1];
            float outL = 0, outR = 0;
            const float input = (inL + inR) * gain;
            for (int i = 0; i < 8; ++i) {
                outL += combL[i].process(input);
                outR += combR[i].process(input);
            }
            for (int i = 0; i < 4; ++i) {
                outL = allpassL[i].process(outL);
                outR = allpassR[i].process(outR);
            }
            out[0] += outL * wet1 + outR * wet2 + inL * dry;
            out[1] += outR * wet1 + outL * wet2 + inR * dry;
        }
    }
};

struct stFrvbState {
    KLAR_FX_FRVB_PARAM param;
    revmodel model;
    uint32_t getCount;
    uint32_t setCount;
};

}  // namespace

uint32_t klarCoreFxFRVBGetBufferSize() { return sizeof(stFrvbState); }

bool klarCoreFxFRVBInit(void* state, const void*) {
    stFrvbState& s = *static_cast<stFrvbState*>(state);
    std::memset(static_cast<void*>(&s), 0, sizeof(s));
    s.param = {0.0f, 0.5f, 0.5f, 0.33333334f, 0.0f, 1.0f};
    s.model.construct();
    s.setCount = 1;
    s.getCount = 0;
    return true;
}

bool klarCoreFxFRVBSetParam(void* state, const KLAR_FX_FRVB_PARAM* param) {
    stFrvbState& s = *static_cast<stFrvbState*>(state);
    const float v[6] = {param->mode, param->roomsize, param->damp, param->wet, param->dry, param->width};
    float* dst[6] = {&s.param.mode, &s.param.roomsize, &s.param.damp,
                     &s.param.wet,  &s.param.dry,      &s.param.width};
    for (int i = 0; i < 6; ++i) KlarStore(*dst[i], v[i]);
    KlarStoreRelease(s.setCount, KlarLoad(s.setCount) + 1);
    return true;
}

void klarCoreFxFRVBQuit(void*) {}

int32_t klarCoreFxFRVB(float* out, const float* in, int32_t frames, void* state) {
    stFrvbState& s = *static_cast<stFrvbState*>(state);
    const uint32_t set = KlarLoadAcquire(s.setCount);
    if (s.getCount != set) {
        s.model.setmode(KlarLoad(s.param.mode));
        s.model.setroomsize(KlarLoad(s.param.roomsize));
        s.model.setdamp(KlarLoad(s.param.damp));
        s.model.setwet(KlarLoad(s.param.wet));
        s.model.setdry(KlarLoad(s.param.dry));
        s.model.setwidth(KlarLoad(s.param.width));
        s.getCount += 1;
    }
    std::memset(out, 0, sizeof(float) * KLAR_CHANNELS * KLAR_BLOCK_FRAMES);
    s.model.processmix(in, out, frames, KLAR_CHANNELS);
    return frames;
}

stKlarFrvbStatus klarCoreFxFRVBGetStatus(const void* state) {
    const revmodel& m = static_cast<const stFrvbState*>(state)->model;
    return {m.roomsize, m.damp, m.wet, m.wet1, m.wet2, m.dry, m.width, m.mode, m.gain};
}
