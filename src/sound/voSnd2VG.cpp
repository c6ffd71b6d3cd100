/*
 * Takes each generator through binding a wave, playing it and giving the core voice back. SetVoice
 * reads a wave descriptor, builds the codec header for its type, acquires a core voice and applies
 * the stored levels; later setters change those levels and the voice together. m_bHandlingVoice
 * marks the generator as taken, while m_nVoiceNumber is the core voice or -1. The manager's Tick
 * must run regularly, as it is what returns voices that ended by themselves.
 */
#include "sound/voSnd2VG.h"

#include <cmath>
#include <cstring>

#include "sound/CvoSound2Calc.h"
#include "sound/VoSound2Reader.h"
#include "sound/core/KlarCore.h"

using namespace nsVoSound2Reader;

namespace {
voFLOAT Clamp01(voFLOAT v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN gives 0
void SleepMicroseconds(voUINT32 us);
}  // namespace

voSINT32 voSnd2VG::Initialize(voSnd2MemMgr* pMem, voSINT32) {
    m_pGlobal = pMem;
    FreeState();
    m_nMemBlkNo = 0;
    m_bLoop = m_bStream = m_bPaused = false;
    return 0;
}

// Clears the binding only and does not call the core. Volume, pitch and effect settings survive,
// and the next SetVoice applies them to its new voice.
void voSnd2VG::FreeState() {
    m_nVoiceNumber = -1;
    m_nUniqueID = 0;
    m_bRelease = false;
    m_bHandlingVoice = false;
    m_nFileType = -1;
}

voSINT32 voSnd2VG::SetVoice(voSINT32 nType, voUINT32 nMemBlkNo, voBOOL, voUINT32 nLoopStart,
                            voUINT32 nLoopLength) {
    if (m_nVoiceNumber >= 0) {
        // With m_bRelease set, Tick has already given the core voice back, so it must not be
        // stopped or released again.
        if (!m_bRelease) {
            klarCoreVoiceStop(m_nVoiceNumber);
            klarCoreReleaseVoice(m_nVoiceNumber);
        }
        FreeState();
    }
    // The previous core voice is gone by now, so a failure from here on leaves the generator
    // without one. A negative handle turned unsigned is huge and is rejected here too.
    if (nMemBlkNo >= VOD_SOUND2_WAVE_MEM_NUM) return -1;
    const VOS_SND2_MEM_ALLOC_INFO& info = m_pGlobal->GetMem(voSINT32(nMemBlkNo))->GetAllocInfo();
    // A stream gets no core voice: the generator is marked as taken with m_nVoiceNumber at -1, and
    // Play, Stop and the like return 0 without calling the core.
    if (!info.bStream) {
        uint32_t codec;
        uint32_t headerSize;
        std::memset(m_Header, 0, sizeof(m_Header));
        const voUINT8* fmt = static_cast<const voUINT8*>(info.nFmtAddr);
        switch (nType) {
            case 1: {
                if (!fmt) return -3;
                const uint32_t ch = U16(fmt, 2);
                // Bytes per frame of 16-bit samples, used to turn byte counts into frames: in
                // stereo a frame is 4 bytes, so a loop start of 4000 becomes 1000. Zero channels
                // must be refused before the divisions.
                const uint32_t frame = 2 * ch;
                if (!frame) return -3;
                const uint32_t h[5] = {ch, U32(fmt, 4), info.nSize / frame, nLoopStart / frame, nLoopLength / frame};
                std::memcpy(m_Header, h, sizeof(h));
                codec = KlarFourCC("PCM ");
                headerSize = 20;
                break;
            }
            case 2: {
                if (!fmt) return -3;
                std::memcpy(m_Header, "VAGp", 4);
                // Each 16-byte VAG block decodes to 28 samples, so a loop start at byte 1600
                // becomes sample 2800.
                const uint32_t freq = U32(fmt, 0), ls = nLoopStart * 28u / 16u, ll = nLoopLength * 28u / 16u;
                // form, ver, reserved, fsize, freq, loop_start, loop_length, name.
                std::memcpy(m_Header + 16, &freq, 4);
                std::memcpy(m_Header + 20, &ls, 4);
                std::memcpy(m_Header + 24, &ll, 4);
                codec = KlarFourCC("VAG ");
                headerSize = 64;
                break;
            }
            case 7:
                if (!fmt) return -3;
                // The format data is itself the codec header for this type, so nFmtAddr must have
                // 64 readable bytes.
                std::memcpy(m_Header, fmt, 64);
                codec = KlarFourCC("IS14");
                headerSize = 64;
                break;
            default: return -3;
        }
        const int32_t v = klarCoreAcquireVoice();
        if (v < 0) return -1;
        m_nVoiceNumber = v;
        if (klarCoreVoiceSubmitBuffer(v, codec, m_Header, headerSize, info.nDataAddr, info.nSize) < 0) {
            // Give the voice back at once; with m_nVoiceNumber reset, nothing later would release
            // it.
            klarCoreReleaseVoice(v);
            m_nVoiceNumber = -1;
            return -1;
        }
        // The setters skip values that have not changed, so a level kept from an earlier voice
        // would not reach this one unless it were applied here.
        klarCoreVoiceSetVolume(v, m_fVol);
        klarCoreVoiceSetFxBus(v, m_nFxBus);
        klarCoreVoiceSetFxVolume(v, m_fFxWetVol);
        klarCoreVoiceSetPitch(v, m_fPitch);
        m_nUniqueID = klarCoreVoiceGetUniqueID(v);
    }
    m_bHandlingVoice = true;
    m_nMemBlkNo = nMemBlkNo;
    m_bStream = info.bStream;
    m_nFileType = nType;
    m_bPaused = false;
    return 0;
}

voSINT32 voSnd2VG::Play() {
    if (!m_bHandlingVoice) return -2;
    if (m_nVoiceNumber >= 0) klarCoreVoicePlay(m_nVoiceNumber);
    return 0;
}
voSINT32 voSnd2VG::Stop() {
    if (!m_bHandlingVoice) return -2;
    if (m_nVoiceNumber >= 0) klarCoreVoiceStop(m_nVoiceNumber);
    m_bPaused = false;
    return 0;
}
voSINT32 voSnd2VG::Pause() {
    if (!m_bHandlingVoice) return -2;
    if (m_bPaused) return -1;
    if (m_nVoiceNumber >= 0) klarCoreVoicePause(m_nVoiceNumber, true);
    m_bPaused = true;
    return 0;
}
voSINT32 voSnd2VG::Resume() {
    if (!m_bHandlingVoice) return -2;
    if (!m_bPaused) return -1;
    if (m_nVoiceNumber >= 0) klarCoreVoicePause(m_nVoiceNumber, false);
    m_bPaused = false;
    return 0;
}
voSINT32 voSnd2VG::SetVolume(voFLOAT v) {
    if (!m_bHandlingVoice) return -2;
    v = Clamp01(v);
    if (v != m_fVol) {
        m_fVol = v;
        if (m_nVoiceNumber >= 0) klarCoreVoiceSetVolume(m_nVoiceNumber, v);
    }
    return 0;
}
voSINT32 voSnd2VG::SetPitch(voFLOAT cents) {
    if (!m_bHandlingVoice) return -2;
    // 1200 cents make an octave: 1200 gives rate 2, -1200 gives 0.5 and 0 gives 1.
    const voFLOAT rate = std::pow(2.0f, cents / 1200.0f);
    if (rate != m_fPitch) {
        m_fPitch = rate;
        if (m_nVoiceNumber >= 0) klarCoreVoiceSetPitch(m_nVoiceNumber, rate);
    }
    return 0;
}
// Needs no bound voice, unlike SetVolume and SetPitch, so the effect level can be chosen before
// SetVoice.
voSINT32 voSnd2VG::SetFxVol(voFLOAT wet, voFLOAT mix) {
    m_fFxMixVol = mix;
    if (wet != m_fFxWetVol) {
        m_fFxWetVol = Clamp01(wet);
        if (m_nVoiceNumber >= 0) klarCoreVoiceSetFxVolume(m_nVoiceNumber, m_fFxWetVol);
    }
    return 0;
}
voSINT32 voSnd2VG::SetFxBus(voSINT32 n) {
    if (n < 0) return -1;
    // Only stored: a voice already bound keeps its bus, and the new one applies from the next
    // SetVoice.
    m_nFxBus = n;
    return 0;
}
voSINT32 voSnd2VG::SetLowPassFilter(voFLOAT v) {
    m_fLowPass = v;
    return 0;
}
voSINT32 voSnd2VG::SetHighPassFilter(voFLOAT v) {
    m_fHighPass = v;
    return 0;
}
voSINT32 voSnd2VG::SetSpeakerVolChNum(const voFLOAT* dry, voSINT32 nSpeakerNum, voSINT32 nWaveChNum) {
    if (!m_bHandlingVoice) return -2;
    if (nWaveChNum <= 0 || m_nVoiceNumber < 0) return 0;
    // Six is the size of row and also the fixed stride of dry, whatever nSpeakerNum is: wave
    // channel 1, speaker 2 is read from dry[8].
    if (nSpeakerNum > 6) nSpeakerNum = 6;
    if (nWaveChNum > 6) nWaveChNum = 6;
    for (voSINT32 c = 0; c < nWaveChNum; ++c) {
        float row[6];
        for (voSINT32 k = 0; k < nSpeakerNum; ++k) row[k] = Clamp01(dry[6 * c + k]);
        klarCoreVoiceSetSpeakerVolumeChannel(m_nVoiceNumber, row, nSpeakerNum, c);
    }
    return 0;
}
bool voSnd2VG::IsPlay() const { return m_nVoiceNumber >= 0 && klarCoreVoiceIsPlaying(m_nVoiceNumber); }

void voSnd2VG::ReleaseVoice() {
    if (!m_bHandlingVoice) return;
    if (m_nVoiceNumber >= 0) {
        // Blocks the caller until the core reports the release done. The wait between checks is
        // about one mixing block: 256 frames at 48000 Hz last 5333 microseconds.
        klarCoreReleaseVoice(m_nVoiceNumber);
        while (!klarCoreVoiceIsReleased(m_nVoiceNumber, m_nUniqueID)) SleepMicroseconds(5333);
    }
    FreeState();
}
// Forgets the core voice without releasing it, so it must be given back some other way.
void voSnd2VG::ReleaseVoiceInside() { FreeState(); }

void voSnd2VG::Tick(voUINT32) {
    if (!m_bHandlingVoice || m_nVoiceNumber < 0) return;
    // Ending takes two steps. A tick that finds the voice no longer playing asks for its release;
    // a later one sees that release completed and frees the generator. Until then IsHandlingVoice
    // stays true, so Alloc passes over it.
    if (m_bRelease && klarCoreVoiceIsReleased(m_nVoiceNumber, m_nUniqueID)) {
        FreeState();
        return;
    }
    if (!klarCoreVoiceIsPlaying(m_nVoiceNumber)) {
        klarCoreReleaseVoice(m_nVoiceNumber);
        m_bRelease = true;
    }
}

voSINT32 voSnd2VGMgr::Initialize(voSnd2MemMgr* pMem) {
    for (voSINT32 i = 0; i < VOD_SOUND2_VOICE_CH_NUM; ++i)
        if (VG[i].Initialize(pMem, i) != 0) return -1;
    return 0;
}
// Returns the first free index without reserving it. Until SetVoice succeeds on that generator,
// another Alloc returns the same index.
voSINT32 voSnd2VGMgr::Alloc() {
    for (voSINT32 i = 0; i < VOD_SOUND2_VOICE_CH_NUM; ++i)
        if (!VG[i].IsHandlingVoice()) return i;
    return -1;
}
// A handle that is out of range or not in use is ignored and still gives true. For a bound
// generator the call can block, because ReleaseVoice waits.
bool voSnd2VGMgr::Free(voSINT32 h) {
    voSnd2VG* vg = GetVG(h);
    if (vg && vg->IsHandlingVoice()) {
        vg->Stop();
        vg->ReleaseVoice();
    }
    return true;
}
bool voSnd2VGMgr::Tick(voUINT32 t) {
    for (auto& vg : VG) vg.Tick(t);
    return true;
}

#include "sound/VoSound2File.h"
namespace {
void SleepMicroseconds(voUINT32 us) { voSound2SleepMicroseconds(us); }
}  // namespace
