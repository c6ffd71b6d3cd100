// Records of the sound core: voices, buses, the system view the mixing block
// reads, and the registration records of codecs and effects. Field order is
// the core's own layout; callers go through the klarCore functions.
#pragma once

#include <cstdint>

constexpr uint32_t KlarFourCC(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

enum emKlarCoreError : uint32_t {
    KLAR_ERROR_UNKNOWN_ID = 0x80000001,
    KLAR_ERROR_SHORT = 0x80000002,
    KLAR_ERROR_FORMAT = 0x80000003,
    KLAR_ERROR_MEMORY = 0x80000004,
};

constexpr int KLAR_NUM_VOICES = 192;
constexpr int KLAR_NUM_BUSES = 8;
constexpr int KLAR_NUM_FXBUSES = 10;
constexpr int KLAR_OUTPUT_RATE = 48000;
constexpr int KLAR_BLOCK_FRAMES = 256;
constexpr int KLAR_CHANNELS = 8;
constexpr int KLAR_CODEC_AREA_SIZE = 256;
constexpr int KLAR_FX_SLOTS = 4;

constexpr uint32_t KLAR_STATUS_STOP = 0;
constexpr uint32_t KLAR_STATUS_PLAY = 3;

typedef int (*KLAR_VOICE_CALLBACK)(void* arg, uint32_t playSamples, uint32_t flag);
typedef void (*KLAR_FRAME_CALLBACK)(void* arg, uint32_t frameCount);
typedef void* (*KLAR_HEAP_ALLOC)(uint32_t size);
typedef void (*KLAR_HEAP_FREE)(void* block);

struct KLAR_BUS_PARAM {
    uint32_t nID;
    int32_t nBusNo;
    int32_t nFxBusNo;
    float fVol;
    float fFxVol;
    float fActualVol;
    float fActualFxVol;
    uint32_t nFxID[KLAR_FX_SLOTS];
    void* pFxParam[KLAR_FX_SLOTS];
};

struct KLAR_VOICE_PARAM {
    float fLastSamples[16];
    float fLastVol[8][8];
    uint32_t nGetStatus;
    uint32_t nFlag;
    uint32_t nPlaySamples;
    uint32_t nPlayFrames;
    float fRemainder;
    int32_t nGetLoopCnt;
    float fLastPitch;
    KLAR_BUS_PARAM BusParam;
    bool blAcquired;
    bool blAutoRelease;
    bool blStream;
    bool blBgm;
    uint32_t nUniqueID;
    uint32_t nSetStatus;
    const void* pBuffer;
    uint32_t nBufferSize;
    uint32_t nCodecID;
    uint32_t nNumChannels;
    uint32_t nSamplesPerSec;
    uint32_t nLoopStart;
    uint32_t nLoopLength;
    int32_t nSetLoopCnt;
    int32_t nPauseCnt;
    float fSpeakerVol[8][8];
    float fPitch;
    KLAR_VOICE_CALLBACK pCallbackFunc;
    void* pCallbackArg;
    KLAR_VOICE_CALLBACK pFinishCallbackFunc;
    void* pFinishCallbackArg;
    KLAR_VOICE_CALLBACK pLoopCallbackFunc;
    void* pLoopCallbackArg;
    void* pCodecParam;
    // Frame 0 of the next block is the last frame already decoded (fLastSamples[0..7]);
    // set when a block at a step other than 1.0 ends on a whole source position.
    bool blKeepFrame;
};

struct KLAR_SYSTEM_PARAM {
    uint32_t nFrameCnt;
    KLAR_VOICE_PARAM* pVoiceParam;
    uint8_t* pCodecParam;
    KLAR_BUS_PARAM* pBusParam;
    KLAR_BUS_PARAM* pFxBusParam;
    int32_t nNumVoices;
    int32_t nNumBuses;
    int32_t nNumFxBuses;
    uint32_t* pProcessList;
    int32_t nNumLists;
    float* pfBuffer;
};

// Codec contract.
struct KLAR_CODEC_INITIAL_ATTR {
    uint32_t nNumChannels;
    uint32_t nSamplesPerSec;
    uint32_t nLoopStart;
    uint32_t nLoopLength;
    int32_t nLoopCnt;
};

struct KLAR_CODEC_RUNTIME_ATTR {
    float* pDecodeBuffer;
    uint32_t nNeedSamples;
    // Floats per decoded frame. 0: frames of the mixing buffers' 8 slots (a
    // mono sound of "VAG " or "IS14" fills all 8); otherwise frames of this
    // many floats, the sound's channels only, as the mixing block asks for
    // them (it passes the voice's channel count).
    uint32_t nFrameFloats = 0;
};

typedef int32_t (*KLAR_CODEC_INIT)(void* area, const void* header, uint32_t headerSize, const void* body,
                                   uint32_t bodySize, bool stream, KLAR_CODEC_INITIAL_ATTR* attr);
typedef void (*KLAR_CODEC_QUIT)(void* area);
typedef uint32_t (*KLAR_CODEC_DECODE)(void* area, KLAR_CODEC_RUNTIME_ATTR* request, uint32_t* flag);
typedef uint32_t (*KLAR_CODEC_WRITABLE)(void* area);
typedef uint32_t (*KLAR_CODEC_ADDDATA)(void* area, const void* data, uint32_t size, uint32_t flag);
typedef void (*KLAR_CODEC_STARTSTOP)(void* area);

struct KLAR_CODEC_INFO {
    uint32_t nCodecID;
    uint32_t nParamSize;
    uint32_t nStatusSize;
    KLAR_CODEC_INIT pInitFunc;
    KLAR_CODEC_QUIT pQuitFunc;
    KLAR_CODEC_DECODE pDecodeFunc;
    KLAR_CODEC_WRITABLE pGetWritableStreamDataSizeFunc;
    KLAR_CODEC_ADDDATA pAddStreamDataFunc;
    KLAR_CODEC_STARTSTOP pStartFunc;
    KLAR_CODEC_STARTSTOP pStopFunc;
};

// Effect contract: fx(output block, input block, frames, state) -> frames.
typedef int32_t (*KLAR_FX_FUNC)(float* out, const float* in, int32_t frames, void* param);
typedef bool (*KLAR_FX_CREATE)(void* area, const void* setting);
typedef void (*KLAR_FX_DESTROY)(void* area);
typedef bool (*KLAR_FX_CHANGE)(void* area, const void* setting);

struct KLAR_FX_INFO {
    uint32_t nFxID;
    KLAR_FX_FUNC pFxFunc;
    int32_t nParamSize;
    int32_t nStatusSize;
    KLAR_FX_CREATE pFxCreateFunc;
    KLAR_FX_DESTROY pFxDestroyFunc;
    KLAR_FX_CHANGE pFxChangeParamFunc;
};

struct KLAR_FX_PTCH_PARAM {
    int32_t nOrigSamples;
    float fPitch;
    float fRemainder;
};

struct KLAR_FX_VOLP_PARAM {
    float fLastVol[8];
    float fVol[8];
};

struct KLAR_INTERNALFX_VOLUME_PARAM {
    uint32_t nNumChannels;
    float fVol;
    const float (*pfSpeakerVol)[8];
    float (*pfLastVol)[8];
};

struct KLAR_FX_FRVB_PARAM {
    float mode;
    float roomsize;
    float damp;
    float wet;
    float dry;
    float width;
};

// Word-sized fields shared between callers and the mixing thread are read and
// written whole through these.
template <class T>
inline T KlarLoad(const T& v) {
    T r;
    __atomic_load(&v, &r, __ATOMIC_RELAXED);
    return r;
}
template <class T>
inline void KlarStore(T& v, T x) {
    __atomic_store(&v, &x, __ATOMIC_RELAXED);
}
template <class T>
inline T KlarLoadAcquire(const T& v) {
    T r;
    __atomic_load(&v, &r, __ATOMIC_ACQUIRE);
    return r;
}
template <class T>
inline void KlarStoreRelease(T& v, T x) {
    __atomic_store(&v, &x, __ATOMIC_RELEASE);
}
