// The sound core's one system object: voice, bus and effect-bus records, the
// master buffer, the output device and the block statistics. Set up by
// klarCoreInitEx; the klarCore functions operate on it.
#pragma once

#include <cstdint>

#include "sound/core/KlarCoreDevice.h"
#include "sound/core/KlarCoreTypes.h"

class CklarCoreSystem {
public:
    CklarCoreSystem() = default;
    ~CklarCoreSystem() = default;  // nothing is torn down at exit; klarCoreQuit does that
    CklarCoreSystem(const CklarCoreSystem&) = delete;
    CklarCoreSystem& operator=(const CklarCoreSystem&) = delete;

    bool Init(int32_t voices, int32_t buses, int32_t fxBuses, void* opaque);
    bool Release();

    // Run by the mixing thread round each block.
    void PreProc();
    void PostProc();
    void SetProcessTime(uint32_t microseconds);

    int32_t AcquireVoice();
    int32_t ReleaseVoice(int32_t voice);
    int32_t SubmitBuffer(int32_t voice, uint32_t codec, const void* header, uint32_t headerSize,
                         const void* body, uint32_t bodySize, bool stream);
    void SetPitch(int32_t voice, float pitch);
    void Pause(int32_t voice, bool pause);
    bool SetFxSlot(KLAR_BUS_PARAM& bus, int32_t slot, uint32_t fx, void* state);
    void ClearFx(KLAR_BUS_PARAM& bus);

    CklarCoreDevice m_Device;
    bool m_blInitialized = false;
    KLAR_FRAME_CALLBACK m_pFrameCallback = nullptr;
    void* m_pFrameCallbackArg = nullptr;
    float* m_pfBuffer = nullptr;
    int32_t m_nNumVoices = 0;
    int32_t m_nNumBuses = 0;
    int32_t m_nNumFxBuses = 0;
    KLAR_SYSTEM_PARAM m_SystemParam = {};
    KLAR_VOICE_PARAM* m_pVoiceParam = nullptr;
    uint8_t* m_pCodecParam = nullptr;
    KLAR_BUS_PARAM* m_pBusParam = nullptr;
    KLAR_BUS_PARAM* m_pFxBusParam = nullptr;
    int32_t m_nNumLists = 0;
    int32_t m_nListCursor = 0;
    uint32_t* m_pProcessList = nullptr;
    uint32_t m_nProcessTime = 0;
    uint32_t m_nProcessTimeAverage = 0;
    uint32_t m_nProcessTimeAverageSum = 0;
    uint32_t m_nProcessTimeAverageCnt = 0;
    uint32_t m_nProcessTimeMax = 0;
    uint32_t m_nProcessTimeMaxTemp = 0;
    uint32_t m_nDropFrameCnt = 0;
    uint32_t m_nDroppedVoiceCnt = 0;
    uint32_t m_nAcquiredVoiceCnt = 0;

private:
    void CarryOutRelease(KLAR_VOICE_PARAM& v);
    // Test entry: set up the records without starting the output (no thread,
    // no plug-in), so that blocks can be stepped by hand.
    friend bool klarCoreInitWithoutDevice();
    bool InitRecords(int32_t voices, int32_t buses, int32_t fxBuses);
};

extern CklarCoreSystem g_klarCoreSystem;

void klarCoreBusParamInit(KLAR_BUS_PARAM& bus, uint32_t id);

// For tests and benchmarks: the core without its output device, and one block
// stepped on the calling thread (pre-processing, mixing, post-processing).
bool klarCoreInitWithoutDevice();
void klarCoreProcessBlock();
