/*
 * Owns the records the mixing works on (voices, buses, effect buses, codec areas, process list,
 * master buffer) and runs the steps around each block. A block is PreProc, which lists what to
 * mix, then klarCoreMainProc, then PostProc, which runs callbacks and carries out releases. Voices
 * go through AcquireVoice, SubmitBuffer, Pause or SetPitch, and ReleaseVoice. These calls share
 * words of the voice record with the mixing thread through KlarLoad and KlarStore; the device lock
 * guards claiming a voice and the voice counters, not the rest of the record.
 */
#include "sound/core/KlarCoreSystem.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreCodec.h"
#include "sound/core/KlarCoreFx.h"
#include "sound/core/KlarCoreMain.h"

CklarCoreSystem g_klarCoreSystem;

namespace {
// Memory comes back zeroed, which InitRecords relies on: a fresh voice has both statuses 0 and is
// not acquired. Returns null when the heap has none left.
void* CoreAlloc(size_t bytes) {
    void* p = klarCoreGetHeapAllocFunc()(uint32_t(bytes));
    if (p) std::memset(p, 0, bytes);
    return p;
}

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing.
void CoreFree(void*& p) {
    if (p) klarCoreHeapFree(p);
    p = nullptr;
}

// Zeroes a voice record except the words the mixing thread reads of every
// voice, acquired or not (statuses, acquisition and release flags).
void ZeroExceptSharedWords(KLAR_VOICE_PARAM& v) {
    uint8_t* p = reinterpret_cast<uint8_t*>(&v);
    // The entries must stand in rising offset order, since each gap is computed as cut[0] - from
    // and would wrap around otherwise. The middle entry covers two flags with one length, so
    // blAutoRelease has to follow blAcquired directly in the record.
    const size_t cuts[][2] = {
        {offsetof(KLAR_VOICE_PARAM, nGetStatus), sizeof(v.nGetStatus)},
        {offsetof(KLAR_VOICE_PARAM, blAcquired), sizeof(v.blAcquired) + sizeof(v.blAutoRelease)},
        {offsetof(KLAR_VOICE_PARAM, nSetStatus), sizeof(v.nSetStatus)},
    };
    size_t from = 0;
    for (const auto& cut : cuts) {
        std::memset(p + from, 0, cut[0] - from);
        from = cut[0] + cut[1];
    }
    std::memset(p + from, 0, sizeof(v) - from);
}

// The id the next acquired voice gets, changed under the device lock. 0 is never handed out: after
// 0xFFFFFFFF the counter wraps to 0 and the next voice gets 1.
uint32_t s_uniqueCounter = 0;
// Where the next search for a free voice starts: only a hint, read without
// the device lock by every thread that acquires voices.
std::atomic<int32_t> s_acquireCursor{0};
}  // namespace

void klarCoreBusParamInit(KLAR_BUS_PARAM& bus, uint32_t id) {
    std::memset(&bus, 0, sizeof(bus));
    // The high half tags the kind of record, the low half holds the index: bus 2 becomes 0x10002.
    // Effect buses get the same tag as buses; InitRecords replaces it with 0x20000 for the bus
    // inside a voice, so voice 5 carries 0x20005.
    bus.nID = id | 0x10000;
    bus.fVol = 1.0f;
}

bool CklarCoreSystem::InitRecords(int32_t voices, int32_t buses, int32_t fxBuses) {
    m_nNumVoices = voices;
    m_nNumBuses = buses;
    m_nNumFxBuses = fxBuses;
    m_SystemParam.nNumVoices = voices;
    m_SystemParam.nNumBuses = buses;
    m_SystemParam.nNumFxBuses = fxBuses;

    m_pCodecParam = static_cast<uint8_t*>(CoreAlloc(size_t(voices) * KLAR_CODEC_AREA_SIZE));
    m_pVoiceParam = static_cast<KLAR_VOICE_PARAM*>(CoreAlloc(sizeof(KLAR_VOICE_PARAM) * voices));
    m_pBusParam = static_cast<KLAR_BUS_PARAM*>(CoreAlloc(sizeof(KLAR_BUS_PARAM) * buses));
    m_pFxBusParam = static_cast<KLAR_BUS_PARAM*>(CoreAlloc(sizeof(KLAR_BUS_PARAM) * fxBuses));
    // Room for every voice and bus plus one more entry. PreProc fills at most voices + 1 of them
    // and zeroes the rest.
    m_nNumLists = voices + buses + fxBuses + 1;
    m_pProcessList = static_cast<uint32_t*>(CoreAlloc(sizeof(uint32_t) * m_nNumLists));
    m_pfBuffer = static_cast<float*>(CoreAlloc(sizeof(float) * KLAR_BLOCK_FRAMES * KLAR_CHANNELS));
    // One check covers all six allocations, before any of the records is touched.
    if (!m_pCodecParam || !m_pVoiceParam || !m_pBusParam || !m_pFxBusParam || !m_pProcessList || !m_pfBuffer)
        return false;
    for (int32_t i = 0; i < voices; ++i) {
        KLAR_VOICE_PARAM& v = m_pVoiceParam[i];
        klarCoreBusParamInit(v.BusParam, uint32_t(i));
        v.BusParam.nID = uint32_t(i) | 0x20000;
        // Each voice keeps the same slice of the one codec block for life; AcquireVoice saves and
        // restores this pointer when it wipes the record.
        v.pCodecParam = m_pCodecParam + size_t(i) * KLAR_CODEC_AREA_SIZE;
    }
    for (int32_t i = 0; i < buses; ++i) klarCoreBusParamInit(m_pBusParam[i], uint32_t(i));
    for (int32_t i = 0; i < fxBuses; ++i) klarCoreBusParamInit(m_pFxBusParam[i], uint32_t(i));

    m_SystemParam.nFrameCnt = 0;
    m_SystemParam.pVoiceParam = m_pVoiceParam;
    m_SystemParam.pCodecParam = m_pCodecParam;
    m_SystemParam.pBusParam = m_pBusParam;
    m_SystemParam.pFxBusParam = m_pFxBusParam;
    m_SystemParam.pProcessList = m_pProcessList;
    m_SystemParam.nNumLists = m_nNumLists;
    m_SystemParam.pfBuffer = m_pfBuffer;

    klarCoreCodecInit();
    klarCoreCodecRegisterDefault();
    klarCoreFxInit();
    klarCoreFxRegisterDefault();
    return true;
}

// A repeated call returns true and ignores its arguments, keeping the first set of records. The
// device starts last, once the records, codecs and effects are in place.
bool CklarCoreSystem::Init(int32_t voices, int32_t buses, int32_t fxBuses, void* opaque) {
    if (m_blInitialized) return true;
    if (!InitRecords(voices, buses, fxBuses)) return false;
    m_Device.Init(this, opaque);
    m_blInitialized = true;
    return true;
}

// Sets up the same records with no output device; blocks are then made by calling
// klarCoreProcessBlock.
bool klarCoreInitWithoutDevice() {
    CklarCoreSystem& s = g_klarCoreSystem;
    if (s.m_blInitialized) return true;
    if (!s.InitRecords(KLAR_NUM_VOICES, KLAR_NUM_BUSES, KLAR_NUM_FXBUSES)) return false;
    if (!klarCoreMainInit(&s.m_SystemParam)) return false;
    s.m_blInitialized = true;
    return klarCoreFxStoreInit(2);
}

void klarCoreProcessBlock() {
    g_klarCoreSystem.PreProc();
    klarCoreMainProc();
    g_klarCoreSystem.PostProc();
}

bool CklarCoreSystem::Release() {
    if (!m_blInitialized) return false;
    // Mixing must end before any record is freed: through the device if this system's device is
    // the active one, otherwise by quitting the mixing block directly. If the device fails to
    // stop, nothing is freed and the system stays initialized.
    if (g_pDevice == &m_Device) {
        if (!m_Device.Release()) return false;
    } else {
        klarCoreMainQuit();
    }
    // The mixing has stopped: voices still holding a codec give back its
    // buffers (an IS14 voice holds its decoder state on the heap).
    for (int32_t i = 0; i < m_nNumVoices; ++i) {
        KLAR_VOICE_PARAM& v = m_pVoiceParam[i];
        // Has to come before klarCoreCodecQuit below, because the quit function is looked up by
        // codec id.
        if (KLAR_CODEC_QUIT quit = klarCoreCodecGetQuitFunc(v.nCodecID)) quit(v.pCodecParam);
        std::memset(v.pCodecParam, 0, KLAR_CODEC_AREA_SIZE);
    }
    klarCoreCodecQuit();
    klarCoreFxQuit();
    void* blocks[] = {m_pfBuffer, m_pProcessList, m_pFxBusParam, m_pBusParam, m_pCodecParam, m_pVoiceParam};
    for (void*& b : blocks) CoreFree(b);
    // CoreFree nulled the copies in the array, not the members, so these are cleared by hand.
    m_pfBuffer = nullptr;
    m_pProcessList = nullptr;
    m_pFxBusParam = m_pBusParam = nullptr;
    m_pCodecParam = nullptr;
    m_pVoiceParam = nullptr;
    m_SystemParam = KLAR_SYSTEM_PARAM();
    m_blInitialized = false;
    return true;
}

void CklarCoreSystem::PreProc() {
    int32_t n = 0;
    for (int32_t i = 0; i < m_nNumVoices; ++i) {
        const KLAR_VOICE_PARAM& v = m_pVoiceParam[i];
        // Either status keeps a voice on the list, so one told to stop (nSetStatus 0) is still
        // handed to the mixing while nGetStatus is set. With voices 3 and 7 active the list reads
        // 0x20003, 0x20007, 0x10000, then zeros.
        if (KlarLoad(v.nSetStatus) != 0 || KlarLoad(v.nGetStatus) != 0)
            m_pProcessList[n++] = uint32_t(i) | 0x20000;
    }
    // Bus 0 comes after all voices, as it takes in what they produce. Every entry has a tag bit,
    // so a 0 cannot be mistaken for one.
    m_pProcessList[n++] = 0x10000;
    std::memset(m_pProcessList + n, 0, sizeof(uint32_t) * (m_nNumLists - n));
    m_nListCursor = n;
}

// Runs from PostProc, after the block is mixed, so the codec area is not torn down while being
// decoded. Effect state is merely unhooked here, not freed.
void CklarCoreSystem::CarryOutRelease(KLAR_VOICE_PARAM& v) {
    ClearFx(v.BusParam);
    if (KLAR_CODEC_QUIT quit = klarCoreCodecGetQuitFunc(v.nCodecID)) quit(v.pCodecParam);
    std::memset(v.pCodecParam, 0, KLAR_CODEC_AREA_SIZE);
    KlarStore(v.pBuffer, static_cast<const void*>(nullptr));
    KlarStore(v.blAutoRelease, false);
    KlarStore(v.nSetStatus, 0u);
    KlarStore(v.nGetStatus, 0u);
    // Last: from here on another caller may take the voice.
    KlarStoreRelease(v.blAcquired, false);
}

void CklarCoreSystem::PostProc() {
    for (int32_t i = 0; i < m_nNumVoices; ++i) {
        KLAR_VOICE_PARAM& v = m_pVoiceParam[i];
        // Both words must say play: a voice that was just stopped, or not yet taken up, gets no
        // callbacks this block.
        if (KlarLoadAcquire(v.nSetStatus) == KLAR_STATUS_PLAY && KlarLoad(v.nGetStatus) == KLAR_STATUS_PLAY) {
            const uint32_t flag = KlarLoad(v.nFlag);
            if (KLAR_VOICE_CALLBACK cb = KlarLoad(v.pCallbackFunc))
                cb(KlarLoad(v.pCallbackArg), v.nPlaySamples, flag);
            // Bit 0 ends the voice and wins over bit 1, the loop notice, if both are set. The
            // statuses are cleared before the finish callback, so a new play status set inside it
            // is not overwritten here.
            if (flag & 1) {
                KlarStore(v.nSetStatus, 0u);
                KlarStore(v.nGetStatus, 0u);
                if (KLAR_VOICE_CALLBACK cb = KlarLoad(v.pFinishCallbackFunc))
                    cb(KlarLoad(v.pFinishCallbackArg), v.nPlaySamples, flag);
            } else if (flag & 2) {
                if (KLAR_VOICE_CALLBACK cb = KlarLoad(v.pLoopCallbackFunc))
                    cb(KlarLoad(v.pLoopCallbackArg), v.nPlaySamples, flag);
            }
        }
        // Checked after the callbacks, so a ReleaseVoice made inside this voice's callback takes
        // effect in the same pass.
        if (KlarLoadAcquire(v.blAutoRelease)) CarryOutRelease(v);
    }
    // The callback sees the count before the increment, so the first block reports 0.
    if (KLAR_FRAME_CALLBACK cb = KlarLoadAcquire(m_pFrameCallback))
        cb(KlarLoad(m_pFrameCallbackArg), m_SystemParam.nFrameCnt);
    KlarStore(m_SystemParam.nFrameCnt, m_SystemParam.nFrameCnt + 1);
}

void CklarCoreSystem::SetProcessTime(uint32_t t) {
    KlarStore(m_nProcessTime, t);
    m_nProcessTimeAverageSum += t;
    m_nProcessTimeAverageCnt += 1;
    if (t > m_nProcessTimeMaxTemp) m_nProcessTimeMaxTemp = t;
    // Average and maximum are published once per 46 calls and then start afresh, so readers see
    // the last full window, not a running value. The division drops the fraction.
    if (m_nProcessTimeAverageCnt >= 46) {
        KlarStore(m_nProcessTimeAverage, m_nProcessTimeAverageSum / m_nProcessTimeAverageCnt);
        KlarStore(m_nProcessTimeMax, m_nProcessTimeMaxTemp);
        m_nProcessTimeAverageSum = m_nProcessTimeAverageCnt = m_nProcessTimeMaxTemp = 0;
    }
}

int32_t CklarCoreSystem::AcquireVoice() {
    const int32_t start = s_acquireCursor.load(std::memory_order_relaxed);
    for (int32_t k = 0; k < m_nNumVoices; ++k) {
        // Wraps around the table: with 8 voices and a start of 6 the order is 6, 7, 0, 1 and so
        // on, each voice tried once.
        const int32_t i = (start + k) % m_nNumVoices;
        KLAR_VOICE_PARAM& v = m_pVoiceParam[i];
        if (KlarLoadAcquire(v.blAcquired)) continue;
        CklarCoreDevice::Lock();
        // The first test ran without the lock, so another thread may have taken the voice since;
        // this one decides.
        if (KlarLoadAcquire(v.blAcquired)) {
            CklarCoreDevice::Unlock();
            continue;
        }
        KlarStore(v.blAcquired, true);
        const uint32_t id = s_uniqueCounter ? s_uniqueCounter : 1;
        s_uniqueCounter = id + 1;
        s_acquireCursor.store((i + 1) % m_nNumVoices, std::memory_order_relaxed);
        m_nAcquiredVoiceCnt += 1;
        CklarCoreDevice::Unlock();

        // A free voice has both statuses 0, so the mixing thread leaves it
        // alone; the words it still reads of such a voice are reset whole.
        const uint32_t ownId = v.BusParam.nID;
        void* area = v.pCodecParam;
        ZeroExceptSharedWords(v);
        KlarStore(v.nGetStatus, 0u);
        KlarStore(v.nSetStatus, 0u);
        KlarStore(v.blAutoRelease, false);
        // This writes a bus tag into nID, hence the saved voice id is put back right after.
        klarCoreBusParamInit(v.BusParam, 0);
        v.BusParam.nID = ownId;
        v.pCodecParam = area;
        v.fPitch = 1.0f;
        v.nSamplesPerSec = KLAR_OUTPUT_RATE;
        v.nUniqueID = id;
        KlarStoreRelease(v.blAcquired, true);
        return i;
    }
    CklarCoreDevice::Lock();
    m_nDroppedVoiceCnt += 1;
    CklarCoreDevice::Unlock();
    return -1;
}

// Only marks the voice; PostProc frees it after a block. Returns -1 for a voice that is free or
// already marked, so the counter drops once per acquisition.
int32_t CklarCoreSystem::ReleaseVoice(int32_t voice) {
    KLAR_VOICE_PARAM& v = m_pVoiceParam[voice];
    if (!KlarLoad(v.blAcquired) || KlarLoad(v.blAutoRelease)) return -1;
    // With the count at 0, a later Pause(voice, false) does nothing and cannot set the voice
    // playing again.
    KlarStore(v.nPauseCnt, 0);
    KlarStore(v.nSetStatus, 0u);
    KlarStoreRelease(v.blAutoRelease, true);
    CklarCoreDevice::Lock();
    m_nAcquiredVoiceCnt -= 1;
    CklarCoreDevice::Unlock();
    return voice;
}

int32_t CklarCoreSystem::SubmitBuffer(int32_t voice, uint32_t codec, const void* header, uint32_t headerSize,
                                      const void* body, uint32_t bodySize, bool stream) {
    KLAR_VOICE_PARAM& v = m_pVoiceParam[voice];
    v.nCodecID = codec;
    const KLAR_CODEC_INFO* info = klarCoreCodecFind(codec);
    if (!info) {
        KlarStore(v.pBuffer, static_cast<const void*>(nullptr));
        return int32_t(KLAR_ERROR_UNKNOWN_ID);
    }
    v.blStream = stream;
    // A null pBuffer means no playable data, and Pause leaves the status alone while it holds. It
    // stays null if the codec's init fails, and is set last, once the rest of the voice is filled
    // in.
    KlarStore(v.pBuffer, static_cast<const void*>(nullptr));
    v.nBufferSize = body ? bodySize : headerSize;
    std::memset(v.pCodecParam, 0, KLAR_CODEC_AREA_SIZE);
    KLAR_CODEC_INITIAL_ATTR attr = {0, 0, 0, 0, 0};
    const int32_t r = info->pInitFunc(v.pCodecParam, header, headerSize, body, bodySize, stream, &attr);
    if (r < 0) return r;
    v.nNumChannels = attr.nNumChannels;
    v.nSamplesPerSec = attr.nSamplesPerSec;
    v.nSetLoopCnt = attr.nLoopCnt;
    // Needs nSamplesPerSec from the codec, so it follows the attributes. fLastPitch is then made
    // equal, so the voice starts with no pitch change pending.
    SetPitch(voice, 1.0f);
    v.fLastPitch = v.fPitch;
    if (v.nNumChannels == 1) {
        // Mono goes at full volume to outputs 0 and 1; other layouts send each channel to the
        // output of the same number.
        v.fSpeakerVol[0][0] = v.fSpeakerVol[0][1] = 1.0f;
    } else {
        for (int c = 0; c < 8; ++c) v.fSpeakerVol[c][c] = 1.0f;
    }
    KlarStoreRelease(v.pBuffer, body ? body : header);
    return 0;
}

void CklarCoreSystem::SetPitch(int32_t voice, float pitch) {
    KLAR_VOICE_PARAM& v = m_pVoiceParam[voice];
    float step;
    if (v.nSamplesPerSec == uint32_t(KLAR_OUTPUT_RATE) && pitch == 1.0f) {
        step = 1.0f;
    } else {
        const long double s = (long double)pitch * v.nSamplesPerSec / KLAR_OUTPUT_RATE;
        if (!(s > 0.0L))
            step = 0.01f;
        else if (s > 4.0L)
            step = 4.0f;
        else
            step = float(s);
    }
    KlarStore(v.fPitch, step);
}

// Pauses nest: after two pauses it takes two resumes to play again, as the status changes just on
// the steps 0 to 1 and 1 to 0. A resume at count 0 is ignored.
void CklarCoreSystem::Pause(int32_t voice, bool pause) {
    KLAR_VOICE_PARAM& v = m_pVoiceParam[voice];
    const bool hasCodec = klarCoreCodecIsRegistered(v.nCodecID) && KlarLoad(v.pBuffer) != nullptr;
    const int32_t count = KlarLoad(v.nPauseCnt);
    if (pause) {
        if (count == 0 && hasCodec) KlarStore(v.nSetStatus, 0u);
        KlarStore(v.nPauseCnt, count + 1);
    } else if (count > 0) {
        if (count == 1 && hasCodec) KlarStoreRelease(v.nSetStatus, KLAR_STATUS_PLAY);
        KlarStore(v.nPauseCnt, count - 1);
    }
}

// Effect id 0 empties the slot and drops the state pointer. An unregistered id or a slot out of
// range returns false and leaves the slot as it was. The state stays the caller's to free.
bool CklarCoreSystem::SetFxSlot(KLAR_BUS_PARAM& bus, int32_t slot, uint32_t fx, void* state) {
    if (slot < 0 || slot >= KLAR_FX_SLOTS) return false;
    if (fx != 0 && !klarCoreFxGetFunc(fx)) return false;
    // Empty the slot first so that the mixing thread never pairs an id with another's state.
    KlarStore(bus.nFxID[slot], 0u);
    KlarStore(bus.pFxParam[slot], fx ? state : nullptr);
    // The release store makes the state pointer visible before the id that tells the mixing to use
    // it.
    KlarStoreRelease(bus.nFxID[slot], fx);
    return true;
}

void CklarCoreSystem::ClearFx(KLAR_BUS_PARAM& bus) {
    for (int k = 0; k < KLAR_FX_SLOTS; ++k) {
        KlarStore(bus.nFxID[k], 0u);
        KlarStore(bus.pFxParam[k], static_cast<void*>(nullptr));
    }
}
