// Time to mix one 256-frame block (5.33 ms of sound at 48 kHz) with 1, 16 and
// 64 looping 44.1 kHz mono voices resampled to 48 kHz, with and without the
// reverb on effect bus 0. "block_percent" is the share of the block's own
// duration that mixing it takes.
//
// MixBlockBesideOpenAL mixes the same voices (same source, pitches, gains,
// spread over 5.1) through our core and through OpenAL Soft's loopback device
// at 48 kHz 5.1 with its linear resampler, one block each in turn, and
// reports both costs in microseconds per block: "us_ours", "us_openal" and
// their ratio. It is built only where OpenAL Soft's headers are installed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreFxFrvb.h"
#include "sound/core/KlarCoreSystem.h"

#ifdef RACEGAME_HAVE_OPENAL
#define AL_ALEXT_PROTOTYPES
#include <al.h>
#include <alc.h>
#include <alext.h>
#endif

namespace {

constexpr uint32_t kSourceFrames = 44100;

std::string Header(uint32_t frames) {
    const uint32_t h[5] = {1, 44100, frames, 0, frames};
    return std::string(reinterpret_cast<const char*>(h), sizeof(h));
}

std::vector<int16_t> Tone() {
    std::vector<int16_t> s(kSourceFrames);
    for (uint32_t k = 0; k < kSourceFrames; ++k)
        s[k] = int16_t(8000 * std::sin(2 * M_PI * 440 * k / 44100.0));
    return s;
}

// Voice i's pitch, gain and direction (degrees, 0 ahead, positive right).
float Pitch(int i) { return 1.0f + 0.01f * i; }
float Gain(int count) { return 1.0f / count; }
float Angle(int i) { return float(-150 + (i * 47) % 300); }

// Constant-power pan between the two neighbouring 5.1 speakers (L R C LFE Ls Rs).
void Pan51(float angle, float gains[8]) {
    struct stSpeaker {
        int index;
        float angle;
    } ring[] = {{4, -110}, {0, -30}, {2, 0}, {1, 30}, {5, 110}, {4, 250}};
    for (int s = 0; s < 8; ++s) gains[s] = 0.0f;
    for (int k = 0; k + 1 < 6; ++k) {
        if (angle < ring[k].angle || angle > ring[k + 1].angle) continue;
        const float t = (angle - ring[k].angle) / (ring[k + 1].angle - ring[k].angle);
        gains[ring[k].index] = std::cos(t * float(M_PI) / 2);
        gains[ring[k + 1].index] = std::sin(t * float(M_PI) / 2);
        return;
    }
    gains[4] = 1.0f;  // behind, past Ls
}

struct stOurVoices {
    std::string header, body;
    std::vector<uint8_t> reverb;
    std::vector<int32_t> voices;

    stOurVoices(int count, bool withReverb, bool panned) {
        klarCoreInitWithoutDevice();
        header = Header(kSourceFrames);
        for (int16_t v : Tone()) {
            body += char(v & 0xFF);
            body += char((v >> 8) & 0xFF);
        }
        if (withReverb) {
            reverb.resize(klarCoreFxFRVBGetBufferSize());
            klarCoreFxFRVBInit(reverb.data(), nullptr);
            klarCoreFxBusSetFx(0, 0, KlarFourCC("FRVB"), reverb.data());
        }
        for (int i = 0; i < count; ++i) {
            const int32_t v = klarCoreAcquireVoice();
            klarCoreVoiceSubmitBuffer(v, KlarFourCC("PCML"), header.data(), uint32_t(header.size()),
                                      body.data(), uint32_t(body.size()));
            klarCoreVoiceSetVolume(v, Gain(count));
            klarCoreVoiceSetPitch(v, Pitch(i));
            if (panned) {
                float gains[8];
                Pan51(Angle(i), gains);
                klarCoreVoiceSetSpeakerVolume(v, gains, 8);
            }
            if (withReverb) klarCoreVoiceSetFxVolume(v, 0.3f);
            klarCoreVoicePlay(v);
            voices.push_back(v);
        }
        klarCoreProcessBlock();  // past the gains' first ramp
    }
    ~stOurVoices() {
        for (int32_t v : voices) klarCoreReleaseVoice(v);
        klarCoreProcessBlock();
        klarCoreFxBusClearFx(0);
    }
};

void MixBlock(benchmark::State& state) {
    const int count = int(state.range(0));
    stOurVoices ours(count, state.range(1) != 0, false);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        klarCoreProcessBlock();
        benchmark::DoNotOptimize(klarCoreGetMasterBuffer()[0]);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // Percent of the block's own 5.33 ms spent mixing it.
    state.counters["block_percent"] =
        100.0 * spent.count() / (double(state.iterations()) * (256.0 / 48000.0));
}

#ifdef RACEGAME_HAVE_OPENAL
// OpenAL Soft rendering offline: 48 kHz 5.1 float, no HRTF, no limiter, no
// distance attenuation, linear resampling.
struct stOpenAl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint buffer = 0;
    std::vector<ALuint> sources;
    std::vector<float> out = std::vector<float>(256 * 6);

    bool open(int count) {
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!device || !alcIsRenderFormatSupportedSOFT(device, 48000, ALC_5POINT1_SOFT, ALC_FLOAT_SOFT))
            return false;
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_5POINT1_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                48000,
                                ALC_HRTF_SOFT,
                                ALC_FALSE,
                                ALC_OUTPUT_LIMITER_SOFT,
                                ALC_FALSE,
                                0};
        context = alcCreateContext(device, attrs);
        if (!context || !alcMakeContextCurrent(context)) return false;
        alDistanceModel(AL_NONE);
        ALint linear = -1, resamplers = 0;
        alGetIntegerv(AL_NUM_RESAMPLERS_SOFT, &resamplers);
        for (ALint r = 0; r < resamplers; ++r) {
            const char* name = alGetStringiSOFT(AL_RESAMPLER_NAME_SOFT, r);
            if (name && std::strcmp(name, "Linear") == 0) linear = r;
        }
        const std::vector<int16_t> tone = Tone();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), ALsizei(tone.size() * 2), 44100);
        sources.resize(size_t(count));
        alGenSources(count, sources.data());
        for (int i = 0; i < count; ++i) {
            const ALuint s = sources[size_t(i)];
            alSourcei(s, AL_BUFFER, ALint(buffer));
            alSourcei(s, AL_LOOPING, AL_TRUE);
            alSourcef(s, AL_PITCH, Pitch(i));
            alSourcef(s, AL_GAIN, Gain(count));
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            const float a = Angle(i) * float(M_PI) / 180.0f;
            alSource3f(s, AL_POSITION, std::sin(a), 0.0f, -std::cos(a));
            if (linear >= 0) alSourcei(s, AL_SOURCE_RESAMPLER_SOFT, linear);
        }
        alSourcePlayv(count, sources.data());
        render();  // past the gains' first fade
        return alGetError() == AL_NO_ERROR;
    }
    void render() { alcRenderSamplesSOFT(device, out.data(), 256); }
    ~stOpenAl() {
        if (!sources.empty()) alDeleteSources(ALsizei(sources.size()), sources.data());
        if (buffer) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

void MixBlockBesideOpenAL(benchmark::State& state) {
    const int count = int(state.range(0));
    stOurVoices ours(count, false, true);
    stOpenAl al;
    if (!al.open(count)) {
        state.SkipWithError("OpenAL Soft's loopback device does not render 48 kHz 5.1 float");
        return;
    }
    using clock = std::chrono::steady_clock;
    clock::duration oursTime{}, alTime{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        klarCoreProcessBlock();
        benchmark::DoNotOptimize(klarCoreGetMasterBuffer()[0]);
        const auto t1 = clock::now();
        al.render();
        benchmark::DoNotOptimize(al.out[0]);
        const auto t2 = clock::now();
        oursTime += t1 - t0;
        alTime += t2 - t1;
    }
    const double n = double(state.iterations());
    const double us = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    const double usAl = std::chrono::duration<double, std::micro>(alTime).count() / n;
    state.counters["us_ours"] = us;
    state.counters["us_openal"] = usAl;
    state.counters["openal_over_ours"] = usAl / us;
}
#endif

}  // namespace

BENCHMARK(MixBlock)
    ->ArgNames({"voices", "reverb"})
    ->ArgsProduct({{1, 16, 64}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
#ifdef RACEGAME_HAVE_OPENAL
BENCHMARK(MixBlockBesideOpenAL)->ArgName("voices")->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK_MAIN();
