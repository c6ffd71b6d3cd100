#include "sound/core/KlarCoreDevice.h"

#include <dlfcn.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreMain.h"
#include "sound/core/KlarCoreSettings.h"
#include "sound/core/KlarCoreSystem.h"
#include "sound/core/SysPrio.h"

CklarCoreDevice* g_pDevice = nullptr;

namespace {
pthread_mutex_t s_Mutex = PTHREAD_MUTEX_INITIALIZER;

constexpr int kOutChannels = 6;
constexpr uint32_t kOutBytes = KLAR_BLOCK_FRAMES * kOutChannels * sizeof(int32_t);
constexpr size_t kStackSize = 0x100000;
constexpr int kWaitMs = 6;
constexpr long kBlockMicroseconds = 5333;

tdPcmdrvInit s_init;
tdPcmdrvTerm s_term;
tdPcmdrvWait s_wait;
tdPcmdrvStart s_start;
tdPcmdrvWrite s_write;
tdPcmdrvMixup s_mixup;
tdPcmdrvMixsts s_mixsts;

void PrintSystemError(const char* prefix) { std::fprintf(stderr, "%s: %s\n", prefix, std::strerror(errno)); }

uint64_t NowMicroseconds() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return uint64_t(tv.tv_sec) * 1000000u + uint64_t(tv.tv_usec);
}

int32_t ToSample(float v) {
    const double s = double(v) * 2147483648.0;
    if (!(s == s)) return 0;
    if (s >= 2147483647.0) return 2147483647;
    if (s <= -2147483648.0) return -2147483647 - 1;
    return int32_t(s);
}

[[noreturn]] void LoaderFailure(const char* why) {
    std::fprintf(stderr, "klarCoreDevice: %s\n", why ? why : "unknown loader error");
    PrintSystemError("pcmAlsaDrv");
    std::exit(1);
}

template <class T>
T Lookup(void* handle, const char* name) {
    dlerror();
    void* sym = dlsym(handle, name);
    if (const char* why = dlerror()) LoaderFailure(why);
    return reinterpret_cast<T>(sym);
}
}  // namespace

void CklarCoreDevice::Lock() { pthread_mutex_lock(&s_Mutex); }
void CklarCoreDevice::Unlock() { pthread_mutex_unlock(&s_Mutex); }

void CklarCoreDevice::Fail(const char* format, long value, bool withValue) {
    if (withValue)
        std::fprintf(stderr, format, value);
    else
        std::fputs(format, stderr);
    PrintSystemError("pcmAlsaDrv");
    std::exit(1);
}

void CklarCoreDevice::ConvertBlock(const float* master, int32_t* out) {
    static const int kPos[6] = {0, 1, 4, 5, 2, 3};
    for (int f = 0; f < KLAR_BLOCK_FRAMES; ++f, master += KLAR_CHANNELS, out += kOutChannels)
        for (int c = 0; c < kOutChannels; ++c) out[kPos[c]] = ToSample(master[c]);
}

bool CklarCoreDevice::Init(CklarCoreSystem* system, void*) {
    const stKlarCoreSettings& settings = klarCoreSettings();
    m_pSystem = system;
    g_pDevice = this;
    __atomic_store_n(&m_Driver.stop, 0, __ATOMIC_RELAXED);
    sysprio_set_fifo_path(settings.priorityFifo);

    m_pHandle = dlopen(settings.pluginPath.c_str(), RTLD_NOW);
    if (!m_pHandle) LoaderFailure(dlerror());
    s_init = Lookup<tdPcmdrvInit>(m_pHandle, "pcmdrv_init");
    s_term = Lookup<tdPcmdrvTerm>(m_pHandle, "pcmdrv_term");
    s_wait = Lookup<tdPcmdrvWait>(m_pHandle, "pcmdrv_wait");
    s_start = Lookup<tdPcmdrvStart>(m_pHandle, "pcmdrv_start");
    s_write = Lookup<tdPcmdrvWrite>(m_pHandle, "pcmdrv_write");
    s_mixup = Lookup<tdPcmdrvMixup>(m_pHandle, "pcmdrv_mixup");
    s_mixsts = Lookup<tdPcmdrvMixsts>(m_pHandle, "pcmdrv_mixsts");

    // The plug-in prints its own reason.
    if (s_init(settings.card.c_str(), settings.pcmDevice.c_str(), kOutChannels, 32, KLAR_OUTPUT_RATE,
               KLAR_BLOCK_FRAMES, &m_Driver.hwmp) < 0)
        std::exit(1);

    m_nSpeakers = kOutChannels;
    m_Driver.outBuf = static_cast<int32_t*>(klarCoreGetHeapAllocFunc()(kOutBytes));
    if (!m_Driver.outBuf) Fail("klarCoreDevice: cannot allocate output buffer (%u)\n", long(kOutBytes), true);
    std::memset(m_Driver.outBuf, 0, kOutBytes);

    if (!klarCoreMainInit(&system->m_SystemParam))
        Fail("klarCoreDevice: cannot allocate mixing buffers\n", 0, false);

    pthread_mutex_init(&m_Driver.mutex0, nullptr);
    pthread_mutex_init(&m_Driver.mutex1, nullptr);
    pthread_mutex_lock(&m_Driver.mutex0);
    m_blStarted = false;

    pthread_attr_init(&m_Driver.attr);
    pthread_attr_setstacksize(&m_Driver.attr, kStackSize);
    const int err = pthread_create(&m_Driver.thid, &m_Driver.attr, ThreadEntry, this);
    if (err != 0) {
        errno = err;
        Fail("klarCoreDevice: worker thread create failed (%d)\n", err, true);
    }
    // Return only once the thread has asked for its priority.
    pthread_mutex_unlock(&m_Driver.mutex0);
    pthread_mutex_lock(&m_Driver.mutex1);
    while (!m_blStarted) pthread_cond_wait(&m_StartCond, &m_Driver.mutex1);
    pthread_mutex_unlock(&m_Driver.mutex1);
    return true;
}

void* CklarCoreDevice::ThreadEntry(void* self) {
    static_cast<CklarCoreDevice*>(self)->ThreadMain();
    return nullptr;
}

void CklarCoreDevice::ThreadMain() {
    pthread_mutex_lock(&m_Driver.mutex1);
    pthread_mutex_lock(&m_Driver.mutex0);
    sysprio_set_my_priority(SCHED_RR, sched_get_priority_max(SCHED_RR) - 1, "klarCoreWorker");
    m_blStarted = true;
    pthread_cond_signal(&m_StartCond);
    pthread_mutex_unlock(&m_Driver.mutex0);
    pthread_mutex_unlock(&m_Driver.mutex1);

    mlockall(MCL_CURRENT);
    while (!__atomic_load_n(&m_Driver.stop, __ATOMIC_RELAXED)) {
        const int n = s_wait(kWaitMs);
        if (unsigned(n) >= unsigned(KLAR_BLOCK_FRAMES)) {
            ConvertBlock(m_pSystem->m_pfBuffer, m_Driver.outBuf);
            s_write(m_Driver.outBuf, KLAR_BLOCK_FRAMES);
            // After a failed write the plug-in leaves the device prepared but
            // stopped; starting after every write brings it back at once.
            s_start();
            m_Start = NowMicroseconds();
            klarCoreProcessBlock();
            m_End = NowMicroseconds();
            m_pSystem->SetProcessTime(uint32_t(m_End - m_Start));
        }
        s_mixup(&m_Driver.hwmp);
        if (n == -1) {
            // A failing device answers at once; do not spin the real-time thread.
            timespec ts = {0, kBlockMicroseconds * 1000};
            nanosleep(&ts, nullptr);
        }
    }
    munlockall();
}

bool CklarCoreDevice::Release() {
    sleep(1);
    __atomic_store_n(&m_Driver.stop, 1, __ATOMIC_RELAXED);
    int err = pthread_join(m_Driver.thid, nullptr);
    if (err != 0) {
        errno = err;
        std::fprintf(stderr, "klarCoreDevice: cannot stop worker thread (%d)\n", err);
        PrintSystemError("pcmAlsaDrv");
        return false;
    }
    if ((err = pthread_mutex_destroy(&m_Driver.mutex1)) != 0) {
        errno = err;
        std::fprintf(stderr, "klarCoreDevice: cannot free worker thread mutex 1 (%d)\n", err);
        PrintSystemError("pcmAlsaDrv");
    }
    if ((err = pthread_mutex_destroy(&m_Driver.mutex0)) != 0) {
        errno = err;
        std::fprintf(stderr, "klarCoreDevice: cannot free worker thread mutex 0 (%d)\n", err);
        PrintSystemError("pcmAlsaDrv");
    }
    pthread_attr_destroy(&m_Driver.attr);
    s_term(klarCoreSettings().card.c_str());
    klarCoreMainQuit();
    klarCoreHeapFree(m_Driver.outBuf);
    m_Driver.outBuf = nullptr;
    g_pDevice = nullptr;
    dlclose(m_pHandle);
    m_pHandle = nullptr;
    m_nSpeakers = 0;
    return true;
}

uint32_t CklarCoreDevice::GetHwMixerStatus(int32_t slot) {
    if (slot < 0 || slot > 15 || !s_mixsts) return 0;
    return s_mixsts(slot) == 1 ? 1 : 0;
}

uint32_t CklarCoreDevice::GetHwMixerMaxVol(int32_t slot) const {
    if (slot < 0 || slot > 15) return 0;
    return __atomic_load_n(&m_Driver.hwmp.max[slot], __ATOMIC_RELAXED);
}

void CklarCoreDevice::GetHwMixerVol(int32_t slot, uint32_t* left, uint32_t* right) const {
    uint32_t l = 0, r = 0;
    if (slot >= 0 && slot <= 15) {
        l = __atomic_load_n(&m_Driver.hwmp.vol[slot][0], __ATOMIC_RELAXED);
        r = __atomic_load_n(&m_Driver.hwmp.vol[slot][1], __ATOMIC_RELAXED);
    }
    if (left) *left = l;
    if (right) *right = r;
}

void CklarCoreDevice::SetHwMixerVol(int32_t slot, uint32_t left, uint32_t right) {
    if (slot < 0 || slot > 15) return;
    const uint32_t max = __atomic_load_n(&m_Driver.hwmp.max[slot], __ATOMIC_RELAXED);
    __atomic_store_n(&m_Driver.hwmp.vol[slot][0], left < max ? left : max, __ATOMIC_RELAXED);
    __atomic_store_n(&m_Driver.hwmp.vol[slot][1], right < max ? right : max, __ATOMIC_RELAXED);
    // The pair is in place before the plug-in can see the flag.
    __atomic_store_n(&m_Driver.hwmp.flag[slot], 1u, __ATOMIC_RELEASE);
}
