// The klarCore free functions over the one system object.
#include <unistd.h>

#include <cstring>

#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreCodec.h"
#include "sound/core/KlarCoreFx.h"
#include "sound/core/KlarCoreSettings.h"
#include "sound/core/KlarCoreSystem.h"

namespace {
// Turns voice, bus and effect-bus numbers into records of the one system object, then reads or
// writes their fields or forwards to the system, the codecs, the effect store or the device. The
// mixing thread works on the same records, so shared fields go through the KlarLoad and KlarStore
// helpers, and a release store comes last where earlier stores must be visible with it.
// Initialization comes before the voice and bus calls; a voice needs a submitted buffer before it
// can play, and quitting takes stored effects out of use before their states are freed.
CklarCoreSystem& Sys() { return g_klarCoreSystem; }
// The number indexes the array directly, so the caller has to pass one within the initialized
// count; the same holds for Bus and FxBus.
KLAR_VOICE_PARAM& Voice(int32_t v) { return g_klarCoreSystem.m_pVoiceParam[v]; }
KLAR_BUS_PARAM& Bus(int32_t b) { return g_klarCoreSystem.m_pBusParam[b]; }
KLAR_BUS_PARAM& FxBus(int32_t b) { return g_klarCoreSystem.m_pFxBusParam[b]; }
}  // namespace

// The function-local static is built on the first call, so the settings can be filled in before
// the system is initialized.
stKlarCoreSettings& klarCoreSettings() {
    static stKlarCoreSettings s_settings;
    return s_settings;
}

bool klarCoreInitEx(void* opaque) {
    if (!Sys().Init(KLAR_NUM_VOICES, KLAR_NUM_BUSES, KLAR_NUM_FXBUSES, opaque)) return false;
    // The 2 has to agree with the number of entries klarCoreQuit walks.
    return klarCoreFxStoreInit(2);
}

bool klarCoreInit() { return klarCoreInitEx(nullptr); }

bool klarCoreQuit() {
    CklarCoreSystem& sys = Sys();
    if (sys.m_blInitialized) {
        // The mixing thread runs on until the device stops: take the stored
        // effects out of every slot first and let a block pass, so that it
        // never runs an effect whose state is being freed.
        bool used = false;
        for (int32_t entry = 0; entry < 2; ++entry) {
            void* area = klarCoreFxStoreGetParam(entry);
            if (!area) continue;
            // Slots are matched by state pointer, not effect ID, so an effect of the same kind
            // running on a caller's own state stays where it is.
            auto clear = [&](KLAR_BUS_PARAM& bus) {
                for (int k = 0; k < KLAR_FX_SLOTS; ++k)
                    if (KlarLoad(bus.pFxParam[k]) == area) {
                        sys.SetFxSlot(bus, k, 0, nullptr);
                        used = true;
                    }
            };
            for (int32_t i = 0; i < sys.m_nNumBuses; ++i) clear(sys.m_pBusParam[i]);
            for (int32_t i = 0; i < sys.m_nNumFxBuses; ++i) clear(sys.m_pFxBusParam[i]);
            // Voices carry a bus record of their own, so a stored effect can sit in their slots
            // too.
            for (int32_t i = 0; i < sys.m_nNumVoices; ++i) clear(sys.m_pVoiceParam[i].BusParam);
        }
        // The wait is needed only if a slot was emptied and a device exists to drive the mixing.
        if (used && g_pDevice) {
            const uint32_t start = klarCoreGetFrameCount();
            // Two counts, since the first may come from a block already under way when the slots
            // were cleared. The unsigned difference survives a wrap: start 0xFFFFFFFF and count 1
            // give 2. Fifty sleeps of 1 ms bound the wait, so a stalled device cannot hang the
            // shutdown.
            for (int i = 0; i < 50 && klarCoreGetFrameCount() - start < 2; ++i) usleep(1000);
        }
    }
    klarCoreFxStoreQuit();
    return sys.Release();
}

uint32_t klarCoreRegisterCodec(const KLAR_CODEC_INFO* info) { return klarCoreCodecRegister(info); }
uint32_t klarCoreRegisterFx(const KLAR_FX_INFO* info) { return klarCoreFxRegister(info); }

int32_t klarCoreAcquireVoice() { return Sys().AcquireVoice(); }
int32_t klarCoreReleaseVoice(int32_t voice) { return Sys().ReleaseVoice(voice); }

int32_t klarCoreVoiceSubmitBuffer(int32_t voice, uint32_t codec, const void* header, uint32_t headerSize,
                                  const void* body, uint32_t bodySize) {
    // The last argument tells the two kinds of submission apart: false here, true for a ring that
    // is filled later through klarCoreVoiceAddStreamData.
    return Sys().SubmitBuffer(voice, codec, header, headerSize, body, bodySize, false);
}

int32_t klarCoreVoiceSubmitStreamBuffer(int32_t voice, uint32_t codec, const void* header,
                                        uint32_t headerSize, void* ring, uint32_t ringSize) {
    return Sys().SubmitBuffer(voice, codec, header, headerSize, ring, ringSize, true);
}

uint32_t klarCoreVoiceAddStreamData(int32_t voice, const void* data, uint32_t size, uint32_t flag) {
    KLAR_VOICE_PARAM& v = Voice(voice);
    KLAR_CODEC_ADDDATA add = klarCoreCodecGetAddStreamDataFunc(v.nCodecID);
    // A codec without a stream function or a voice without a buffer takes nothing, hence 0. The
    // acquire load comes before pCodecParam is used, so the codec state is seen as it was set up
    // before the buffer was published.
    if (!add || !KlarLoadAcquire(v.pBuffer)) return 0;
    return add(v.pCodecParam, data, size, flag);
}

uint32_t klarCoreVoiceGetWritableStreamDataSize(int32_t voice) {
    KLAR_VOICE_PARAM& v = Voice(voice);
    KLAR_CODEC_WRITABLE writable = klarCoreCodecGetWritableStreamDataSizeFunc(v.nCodecID);
    // A result of 0 therefore also covers a voice that cannot be streamed to, not just one without
    // room.
    if (!writable || !KlarLoadAcquire(v.pBuffer)) return 0;
    return writable(v.pCodecParam);
}

// Does nothing for a voice without a buffer. Clearing the pause count means one call resumes the
// voice however many pauses are outstanding.
void klarCoreVoicePlay(int32_t voice) {
    KLAR_VOICE_PARAM& v = Voice(voice);
    if (!KlarLoad(v.pBuffer)) return;
    KlarStore(v.nPauseCnt, 0);
    // Publishes everything set up for the voice before it plays.
    KlarStoreRelease(v.nSetStatus, KLAR_STATUS_PLAY);
}

// Only requests the stop. klarCoreMainProc skips a voice once both statuses are 0, and MixVoice
// copies nSetStatus to nGetStatus after decoding, so a playing voice can be mixed for one more
// block.
void klarCoreVoiceStop(int32_t voice) {
    KLAR_VOICE_PARAM& v = Voice(voice);
    KlarStore(v.nPauseCnt, 0);
    KlarStore(v.nSetStatus, 0u);
}

void klarCoreVoicePause(int32_t voice, bool pause) { Sys().Pause(voice, pause); }
// MixChannels ramps from the last gain to the new one over a block: from 0 to 1 at speaker gain 1,
// each of the 256 frames adds 1/256.
void klarCoreVoiceSetVolume(int32_t voice, float vol) { KlarStore(Voice(voice).BusParam.fVol, vol); }
float klarCoreVoiceGetVolume(int32_t voice) { return KlarLoad(Voice(voice).BusParam.fVol); }
// Scales what is already multiplied by the voice volume, and a value of 0 or less switches the
// send off.
void klarCoreVoiceSetFxVolume(int32_t voice, float vol) { KlarStore(Voice(voice).BusParam.fFxVol, vol); }
void klarCoreVoiceSetFxBus(int32_t voice, int32_t fxBus) { KlarStore(Voice(voice).BusParam.nFxBusNo, fxBus); }
void klarCoreVoiceSetBus(int32_t voice, int32_t bus) { KlarStore(Voice(voice).BusParam.nBusNo, bus); }
int32_t klarCoreVoiceGetBus(int32_t voice) { return KlarLoad(Voice(voice).BusParam.nBusNo); }
void klarCoreVoiceSetPitch(int32_t voice, float pitch) { Sys().SetPitch(voice, pitch); }
float klarCoreVoiceGetPitch(int32_t voice) { return KlarLoad(Voice(voice).fPitch); }

// Gains run channel by channel, eight speakers each, so gains[10] sets channel 1, speaker 2. Cells
// past count keep their values, and the cap of 64 is the whole 8 x 8 matrix.
void klarCoreVoiceSetSpeakerVolume(int32_t voice, const float* gains, int32_t count) {
    if (count > 64) count = 64;
    float* cells = &Voice(voice).fSpeakerVol[0][0];
    for (int32_t i = 0; i < count; ++i) KlarStore(cells[i], gains[i]);
}

// Sets the row of one source channel, which has to be 0 to 7; only count is capped.
void klarCoreVoiceSetSpeakerVolumeChannel(int32_t voice, const float* gains, int32_t count, int32_t channel) {
    if (count > 8) count = 8;
    for (int32_t i = 0; i < count; ++i) KlarStore(Voice(voice).fSpeakerVol[channel][i], gains[i]);
}

// The parameters come speaker first, while the matrix is indexed channel first.
void klarCoreVoiceSetSpeakerVolumeSingle(int32_t voice, float gain, int32_t speaker, int32_t channel) {
    KlarStore(Voice(voice).fSpeakerVol[channel][speaker], gain);
}

void klarCoreVoiceSetRemoteSpeakerVolume(int32_t, const float*, int32_t) {}
void klarCoreVoiceSetRemoteSpeakerVolumeSingle(int32_t, float, int32_t) {}

bool klarCoreVoiceSetFx(int32_t voice, int32_t slot, uint32_t fx, void* state) {
    return Sys().SetFxSlot(Voice(voice).BusParam, slot, fx, state);
}
void klarCoreVoiceClearFx(int32_t voice) { Sys().ClearFx(Voice(voice).BusParam); }

void klarCoreVoiceSetCallback(int32_t voice, KLAR_VOICE_CALLBACK func, void* arg) {
    // The argument goes first and the function is released after it, so a thread that acquires the
    // new function also sees its argument. The other callback setters keep the same order.
    KlarStore(Voice(voice).pCallbackArg, arg);
    KlarStoreRelease(Voice(voice).pCallbackFunc, func);
}
void klarCoreVoiceSetFinishCallback(int32_t voice, KLAR_VOICE_CALLBACK func, void* arg) {
    KlarStore(Voice(voice).pFinishCallbackArg, arg);
    KlarStoreRelease(Voice(voice).pFinishCallbackFunc, func);
}
void klarCoreVoiceSetLoopCallback(int32_t voice, KLAR_VOICE_CALLBACK func, void* arg) {
    KlarStore(Voice(voice).pLoopCallbackArg, arg);
    KlarStoreRelease(Voice(voice).pLoopCallbackFunc, func);
}
// Either output may be null when the caller wants just the other value.
void klarCoreVoiceGetCallback(int32_t voice, KLAR_VOICE_CALLBACK* func, void** arg) {
    if (func) *func = KlarLoad(Voice(voice).pCallbackFunc);
    if (arg) *arg = KlarLoad(Voice(voice).pCallbackArg);
}
void klarCoreVoiceGetFinishCallback(int32_t voice, KLAR_VOICE_CALLBACK* func, void** arg) {
    if (func) *func = KlarLoad(Voice(voice).pFinishCallbackFunc);
    if (arg) *arg = KlarLoad(Voice(voice).pFinishCallbackArg);
}
void klarCoreVoiceGetLoopCallback(int32_t voice, KLAR_VOICE_CALLBACK* func, void** arg) {
    if (func) *func = KlarLoad(Voice(voice).pLoopCallbackFunc);
    if (arg) *arg = KlarLoad(Voice(voice).pLoopCallbackArg);
}

// Compares both the requested status and the one the mixing thread last took over, so a stopped
// voice still counts as playing until the mixer has caught up. A paused voice counts as playing
// too.
bool klarCoreVoiceIsPlaying(int32_t voice) {
    const KLAR_VOICE_PARAM& v = Voice(voice);
    return KlarLoad(v.nSetStatus) == KLAR_STATUS_PLAY || KlarLoad(v.nGetStatus) == KLAR_STATUS_PLAY ||
           KlarLoad(v.nPauseCnt) > 0;
}
bool klarCoreVoiceIsPaused(int32_t voice) { return KlarLoad(Voice(voice).nPauseCnt) > 0; }
// The flag is 1 when the codec reported the end or the loops ran out in MixVoice. A voice stopped
// midway has both statuses at 0 but not that flag, so it is not finished.
bool klarCoreVoiceIsFinished(int32_t voice) {
    const KLAR_VOICE_PARAM& v = Voice(voice);
    return KlarLoad(v.nSetStatus) == 0 && KlarLoad(v.nGetStatus) == 0 && KlarLoad(v.nFlag) == 1;
}
// Voice numbers are reused, so the caller passes the ID it noted for its sound: if it noted 7 and
// the voice now carries 9, its sound is gone even though the voice is acquired.
bool klarCoreVoiceIsReleased(int32_t voice, uint32_t uniqueId) {
    const KLAR_VOICE_PARAM& v = Voice(voice);
    return !KlarLoadAcquire(v.blAcquired) || KlarLoad(v.nUniqueID) != uniqueId;  // after the mixing thread's last use
}
uint32_t klarCoreVoiceGetUniqueID(int32_t voice) { return KlarLoad(Voice(voice).nUniqueID); }
// Counts source frames delivered by the codec, so it advances with pitch: at pitch 2 by about 512
// per block of 256.
uint32_t klarCoreVoiceGetPlaySamples(int32_t voice) { return KlarLoad(Voice(voice).nPlaySamples); }
uint32_t klarCoreVoiceGetPlayTime(int32_t voice) {
    // One block of 256 frames at 48 kHz lasts 5.3333 ms. Only blocks for which the codec produced
    // frames are counted, so 375 of them give 2000 ms and a single one is truncated to 5.
    return uint32_t(float(KlarLoad(Voice(voice).nPlayFrames)) * 5.3333335f);
}
void klarCoreVoiceSetBgm(int32_t voice, bool bgm) { KlarStore(Voice(voice).blBgm, bgm); }

void klarCoreBusSetVolume(int32_t bus, float vol) { KlarStore(Bus(bus).fVol, vol); }
float klarCoreBusGetVolume(int32_t bus) { return KlarLoad(Bus(bus).fVol); }
// Bus 0 is the master: klarCoreMainProc applies its volume to the summed mix, ahead of its effect
// chain.
void klarCoreSetMasterVolume(float vol) { klarCoreBusSetVolume(0, vol); }
float klarCoreGetMasterVolume() { return klarCoreBusGetVolume(0); }
void klarCoreBusSetBus(int32_t bus, int32_t target) { KlarStore(Bus(bus).nBusNo, target); }
int32_t klarCoreBusGetBus(int32_t bus) { return KlarLoad(Bus(bus).nBusNo); }
bool klarCoreBusSetFx(int32_t bus, int32_t slot, uint32_t fx, void* state) {
    return Sys().SetFxSlot(Bus(bus), slot, fx, state);
}
void klarCoreBusClearFx(int32_t bus) { Sys().ClearFx(Bus(bus)); }
bool klarCoreFxBusSetFx(int32_t fxBus, int32_t slot, uint32_t fx, void* state) {
    return Sys().SetFxSlot(FxBus(fxBus), slot, fx, state);
}
void klarCoreFxBusClearFx(int32_t fxBus) { Sys().ClearFx(FxBus(fxBus)); }
void klarCoreFxBusSetVolume(int32_t fxBus, float vol) { KlarStore(FxBus(fxBus).fVol, vol); }

// Uses slot 0 and leaves the others alone. The ID and state are looked up at this call, so an
// entry created later has to be assigned again; an entry not created empties the slot.
void klarCoreFxBusAssignFx(int32_t fxBus, int32_t entry) {
    if (klarCoreFxStoreIsCreated(entry))
        Sys().SetFxSlot(FxBus(fxBus), 0, klarCoreFxStoreGetID(entry), klarCoreFxStoreGetParam(entry));
    else
        Sys().SetFxSlot(FxBus(fxBus), 0, 0, nullptr);
}

bool klarCoreFxCreate(int32_t entry, uint32_t fx, const void* setting) {
    return klarCoreFxStoreCreate(entry, fx, setting);
}
void klarCoreFxDestroy(int32_t entry) { klarCoreFxStoreDestroy(entry); }
bool klarCoreFxChangeParam(int32_t entry, const void* setting) {
    return klarCoreFxStoreChange(entry, setting);
}
bool klarCoreFxIsCreated(int32_t entry) { return klarCoreFxStoreIsCreated(entry); }

float* klarCoreGetMasterBuffer() { return Sys().m_pfBuffer; }
uint32_t klarCoreGetFrameCount() { return KlarLoad(Sys().m_SystemParam.nFrameCnt); }
uint32_t klarCoreGetProcessTime() { return KlarLoad(Sys().m_nProcessTime); }
uint32_t klarCoreGetProcessTimeAverage() { return KlarLoad(Sys().m_nProcessTimeAverage); }
uint32_t klarCoreGetProcessTimeMax() { return KlarLoad(Sys().m_nProcessTimeMax); }
uint32_t klarCoreGetDropFrameCount() { return 0; }
uint32_t klarCoreGetDroppedVoiceCnt() { return KlarLoad(Sys().m_nDroppedVoiceCnt); }
uint32_t klarCoreGetAcquiredVoiceCnt() { return KlarLoad(Sys().m_nAcquiredVoiceCnt); }
int32_t klarCoreGetNumVoices() { return Sys().m_nNumVoices; }
int32_t klarCoreGetNumBuses() { return Sys().m_nNumBuses; }
void klarCoreSetFrameCallback(KLAR_FRAME_CALLBACK func, void* arg) {
    KlarStore(Sys().m_pFrameCallbackArg, arg);
    KlarStoreRelease(Sys().m_pFrameCallback, func);
}
void klarCoreGetFrameCallback(KLAR_FRAME_CALLBACK* func, void** arg) {
    if (func) *func = KlarLoad(Sys().m_pFrameCallback);
    if (arg) *arg = KlarLoad(Sys().m_pFrameCallbackArg);
}
int32_t klarCoreGetNumSpeakers() { return Sys().m_Device.GetNumSpeakers(); }
void klarCoreSetNumSpeakers(int32_t) {}

uint32_t pcmdrv_getHwMixerStatus(int32_t slot) { return g_pDevice ? g_pDevice->GetHwMixerStatus(slot) : 0; }
uint32_t pcmdrv_getHwMixerMaxVol(int32_t slot) { return g_pDevice ? g_pDevice->GetHwMixerMaxVol(slot) : 0; }
void pcmdrv_getHwMixerVol(int32_t slot, uint32_t* left, uint32_t* right) {
    if (g_pDevice) {
        g_pDevice->GetHwMixerVol(slot, left, right);
        return;
    }
    // Without a device both volumes read as 0, so the caller never sees unset values.
    if (left) *left = 0;
    if (right) *right = 0;
}
void pcmdrv_setHwMixerVol(int32_t slot, uint32_t left, uint32_t right) {
    if (g_pDevice) g_pDevice->SetHwMixerVol(slot, left, right);
}
