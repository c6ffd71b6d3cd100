// The sound core's output: loads the pcmdrv plug-in, opens the card through
// it and runs the real-time mixing thread that hands each mixed block to the
// plug-in. Also owns the hardware-mixer state shared with the plug-in.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "pcmdrv/PcmdrvInterface.h"

class CklarCoreSystem;

class CklarCoreDevice {
public:
    CklarCoreDevice() = default;
    ~CklarCoreDevice() = default;  // the thread is stopped by Release, never at exit
    CklarCoreDevice(const CklarCoreDevice&) = delete;
    CklarCoreDevice& operator=(const CklarCoreDevice&) = delete;

    bool Init(CklarCoreSystem* system, void* opaque);  // ends the process on failure
    bool Release();
    static void Lock();
    static void Unlock();
    int32_t GetNumSpeakers() const { return m_nSpeakers; }
    void SetNumSpeakers(int32_t) {}

    uint32_t GetHwMixerStatus(int32_t slot);
    uint32_t GetHwMixerMaxVol(int32_t slot) const;
    void GetHwMixerVol(int32_t slot, uint32_t* left, uint32_t* right) const;
    void SetHwMixerVol(int32_t slot, uint32_t left, uint32_t right);

    // One block converted for the card: master channels 0 1 2 3 4 5 go to
    // positions 0 1 4 5 2 3, 6 and 7 are dropped; full scale saturates.
    static void ConvertBlock(const float* master, int32_t* out);

    struct stDriver {
        pthread_t thid;
        pthread_mutex_t mutex0;
        pthread_mutex_t mutex1;
        pthread_attr_t attr;
        int stop;
        int32_t* outBuf;
        stPcmdrvHwMixerParam hwmp;
    };

private:
    static void* ThreadEntry(void* self);
    void ThreadMain();
    [[noreturn]] void Fail(const char* format, long value, bool withValue);

    CklarCoreSystem* m_pSystem = nullptr;
    int32_t m_nSpeakers = 0;
    uint64_t m_Start = 0;
    uint64_t m_End = 0;
    stDriver m_Driver = {};
    void* m_pHandle = nullptr;
    pthread_cond_t m_StartCond = PTHREAD_COND_INITIALIZER;
    bool m_blStarted = false;
};

extern CklarCoreDevice* g_pDevice;
