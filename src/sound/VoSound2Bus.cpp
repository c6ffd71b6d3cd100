/*
 * Keeps the state of the normal and effect buses in one table and works out what a sound gets from
 * the chain of buses it is sent through. _voSoundBusInit ties the entries to the configuration and
 * must come first; setters, fades and mutes then change them, and _voSoundBusMain moves running
 * fades and mutes on by the elapsed time. _voSoundBusExec follows the links from bus to bus and
 * adds up levels, pan and pitch. Effect bus n is entry VOD_SOUND2_BUS_NUM + n, so it has both a
 * short number and a full bus id.
 */
#include "sound/VoSound2Bus.h"

#include "sound/CvoSound2Config.h"

namespace {

// NONE marks an unused entry and is zero on purpose: the static table starts zeroed, so lookups
// fail until the buses are initialised.
enum { VOD_SOUND_BUS_STATE_NONE = 0, VOD_SOUND_BUS_STATE_READY = 1, VOD_SOUND_BUS_STATE_FADE = 2 };

// At most one of pData and pFxData is set, which tells a normal bus from an effect bus. Levels are
// in decibels, so the gains of a chain can be added.
struct VOS_SOUND_BUS_PARAM {
    const VOS_SOUND2_CONFIG_BUS_PARAM* pData;
    const VOS_SOUND2_CONFIG_FX_BUS_PARAM* pFxData;
    voFLOAT fVolume, fPan;
    voSINT32 nPitch, nEffectIndex;
    voSINT8 nState;
    voSINT32 nFadeTime;
    voFLOAT fFadeTargetVolume, fFadeVolumeV;
    bool isOutFxChange;
    // Kept apart from fVolume so that the compressor can change its share without losing the level
    // set by the program.
    voFLOAT fCompDecibel;
    // Time left in a mute move. bMuteReturn says that the move leads back to full level;
    // bMuteState becomes true only when the bus is fully muted.
    voSINT32 nMuteCnt;
    voFLOAT fMuteDecibel, fMuteDeltaDecibel;
    bool bMuteReturn, bMuteState;
};
struct VOS_SOUND_BUS_EFFECT {
    const VOS_SOUND2_CONFIG_FX_TYPE_PARAM* pData;
    bool isUpdate;
};

VOS_SOUND_BUS_PARAM vog_BusParam[VOD_SOUND2_BUS_ALL];
VOS_SOUND_BUS_EFFECT vog_BusEffect[VOD_SOUND2_FXTYPE_MAX];
voSINT32 st_nFxBusNum = 4;

// The cast turns a negative id into a huge number, so one comparison rejects both ends of the
// range.
VOS_SOUND_BUS_PARAM* Bus(voSINT32 id) {
    if (voUINT32(id) >= VOD_SOUND2_BUS_ALL || vog_BusParam[id].nState == VOD_SOUND_BUS_STATE_NONE) return nullptr;
    return &vog_BusParam[id];
}
// Effect buses are limited by the current count as well. Bus() does not look at that count, so a
// chain can still reach such an entry by its full id.
VOS_SOUND_BUS_PARAM* FxBus(voSINT32 n) {
    if (n < 0 || n >= st_nFxBusNum) return nullptr;
    return Bus(VOD_SOUND2_BUS_NUM + n);
}
voSINT32 NextOf(const VOS_SOUND_BUS_PARAM& b) {
    if (b.pData) return b.pData->nNextBusNo;
    if (b.pFxData) return b.pFxData->nNextBusNo;
    return -1;
}
void ClearMute(VOS_SOUND_BUS_PARAM& b) {
    b.nMuteCnt = 0;
    b.fMuteDecibel = b.fMuteDeltaDecibel = 0;
    b.bMuteReturn = b.bMuteState = false;
}
// With a time, the level falls by 90 dB in equal steps: t = 30 gives -3 dB per time unit. The bus
// does not count as muted until _voSoundBusMain has run the time down.
voSINT32 MuteOn(VOS_SOUND_BUS_PARAM* b, voSINT32 t) {
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
    if (t <= 0) {
        b->fMuteDecibel = -90;
        b->bMuteState = true;
        b->nMuteCnt = 0;
    } else {
        b->nMuteCnt = t;
        b->fMuteDeltaDecibel = -90.0f / voFLOAT(t);
        b->bMuteState = false;
    }
    b->bMuteReturn = false;
    return VOD_SOUND2_OK;
}
// The slope starts from the present level, so a bus at -90 dB with t = 30 rises by 3 dB per unit.
// The muted state is dropped at once, while the bus is still quiet.
voSINT32 MuteOff(VOS_SOUND_BUS_PARAM* b, voSINT32 t) {
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
    if (t <= 0) {
        b->fMuteDecibel = 0;
        b->nMuteCnt = 0;
        b->bMuteReturn = false;
    } else {
        b->nMuteCnt = t;
        b->fMuteDeltaDecibel = -b->fMuteDecibel / voFLOAT(t);
        b->bMuteReturn = true;
    }
    b->bMuteState = false;
    return VOD_SOUND2_OK;
}
// b must not be null; both callers check it. A fade from 0 to -12 dB over 60 units moves -0.2 dB
// per unit, and a new fade starts from wherever the volume is now.
voSINT32 Fade(VOS_SOUND_BUS_PARAM* b, voFLOAT db, voSINT32 t) {
    if (t <= 0) {
        b->fVolume = db;
        return VOD_SOUND2_OK;
    }
    b->fFadeTargetVolume = db;
    b->fFadeVolumeV = (db - b->fVolume) / voFLOAT(t);
    b->nFadeTime = t;
    b->nState = VOD_SOUND_BUS_STATE_FADE;
    return VOD_SOUND2_OK;
}
// A bus counts as muted when it or a later bus in its chain is. The step limit ends the walk if
// the links form a ring.
bool IsMuteFrom(voSINT32 id) {
    for (int steps = 0; steps < VOD_SOUND2_BUS_ALL && id >= 0; ++steps) {
        const VOS_SOUND_BUS_PARAM* b = Bus(id);
        if (!b) return false;
        if (b->bMuteState) return true;
        id = NextOf(*b);
    }
    return false;
}
}  // namespace

voSINT32 voSound2BusSet(voSINT32 n, voFLOAT v, voFLOAT p, voSINT32 pitch) {
    VOS_SOUND_BUS_PARAM* b = Bus(n);
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
    b->fVolume = v;
    b->fPan = p;
    b->nPitch = pitch;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2BusSetVol(voSINT32 n, voFLOAT v) {
    VOS_SOUND_BUS_PARAM* b = Bus(n);
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
    b->fVolume = v;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2BusSetPan(voSINT32 n, voFLOAT p) {
    VOS_SOUND_BUS_PARAM* b = Bus(n);
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
    b->fPan = p;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2BusSetPitch(voSINT32 n, voSINT32 p) {
    VOS_SOUND_BUS_PARAM* b = Bus(n);
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
    b->nPitch = p;
    return VOD_SOUND2_OK;
}
// An invalid bus gives 0, which is also a valid level of 0 dB, so the getters cannot be used to
// test whether a bus exists.
voFLOAT voSound2BusGetVol(voSINT32 n) { return Bus(n) ? Bus(n)->fVolume : 0; }
voFLOAT voSound2BusGetPan(voSINT32 n) { return Bus(n) ? Bus(n)->fPan : 0; }
voSINT32 voSound2BusGetPitch(voSINT32 n) { return Bus(n) ? Bus(n)->nPitch : 0; }
voSINT32 voSound2BusFade(voSINT32 n, voFLOAT v, voSINT32 t) {
    VOS_SOUND_BUS_PARAM* b = Bus(n);
    return b ? Fade(b, v, t) : VOD_SOUND2_ERROR_BUS_INVALID_ID;
}
voSINT32 voSound2FxBusFade(voSINT32 n, voFLOAT v, voSINT32 t) {
    VOS_SOUND_BUS_PARAM* b = FxBus(n);
    return b ? Fade(b, v, t) : VOD_SOUND2_ERROR_BUS_INVALID_FXBUS_ID;
}
voSINT32 voSound2BusSetFxVol(voSINT32 n, voFLOAT v) {
    VOS_SOUND_BUS_PARAM* b = FxBus(n);
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_FXBUS_ID;
    b->fVolume = v;
    return VOD_SOUND2_OK;
}
voFLOAT voSound2BusGetFxVol(voSINT32 n) { return FxBus(n) ? FxBus(n)->fVolume : 0; }
// Gives the level of the whole chain, unlike voSound2BusGetVol, which reads one bus. r is filled
// only on success, so its fields may be read only after the status test.
voFLOAT voSound2BusGetResultVol(voSINT32 n) {
    VOS_SOUND_BUS_RETURN r;
    return _voSoundBusExec(n, &r) == 0 ? r.fVolume : 0;
}
voFLOAT voSound2BusGetResultPan(voSINT32 n) {
    VOS_SOUND_BUS_RETURN r;
    return _voSoundBusExec(n, &r) == 0 ? r.fPan : 0;
}
voSINT32 voSound2BusGetResultPitch(voSINT32 n) {
    VOS_SOUND_BUS_RETURN r;
    return _voSoundBusExec(n, &r) == 0 ? r.nPitch : 0;
}
voFLOAT voSound2FxBusGetResultVol(voSINT32 n) {
    if (!FxBus(n)) return 0;
    return voSound2BusGetResultVol(VOD_SOUND2_BUS_NUM + n);
}

namespace {
// Going back to READY also drops a running fade, which would otherwise pull the restored volume
// away. Call it only for entries in use, since it marks the entry ready without checking.
void ResetOne(voSINT32 id) {
    VOS_SOUND_BUS_PARAM& b = vog_BusParam[id];
    b.nState = VOD_SOUND_BUS_STATE_READY;
    if (b.pData) {
        b.fVolume = b.pData->fVolDecibel;
        b.fPan = b.pData->fPan;
        b.nPitch = b.pData->nPitch;
    } else if (b.pFxData) {
        b.fVolume = b.pFxData->fVolDecibel;
        b.fPan = 0;
        b.nPitch = 0;
    }
    b.fCompDecibel = 0;
    ClearMute(b);
    b.isOutFxChange = false;
    b.nEffectIndex = -1;
}
}  // namespace

voSINT32 voSound2BusReset(voSINT32 n) {
    // 255 stands for all buses. Unused entries are skipped, because resetting one would make it
    // look valid with no configuration behind it.
    if (n == 255) {
        for (voSINT32 i = 0; i < VOD_SOUND2_BUS_ALL; ++i)
            if (vog_BusParam[i].nState != VOD_SOUND_BUS_STATE_NONE) ResetOne(i);
        return VOD_SOUND2_OK;
    }
    if (!Bus(n)) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
    ResetOne(n);
    return VOD_SOUND2_OK;
}
voSINT32 voSound2BusMuteOn(voSINT32 n, voSINT32 t) { return MuteOn(Bus(n), t); }
voSINT32 voSound2BusMuteOff(voSINT32 n, voSINT32 t) { return MuteOff(Bus(n), t); }
voSINT32 voSound2FxBusMuteOn(voSINT32 n, voSINT32 t) { return MuteOn(FxBus(n), t); }
voSINT32 voSound2FxBusMuteOff(voSINT32 n, voSINT32 t) { return MuteOff(FxBus(n), t); }
voBOOL voSound2BusIsMute(voSINT32 n) { return IsMuteFrom(n); }
voBOOL voSound2FxBusIsMute(voSINT32 n) { return FxBus(n) ? IsMuteFrom(VOD_SOUND2_BUS_NUM + n) : 0; }

voSINT32 voSound2BusSetFxBusNum(voSINT32 n) {
    if (n < 0 || n > 3) return VOD_SOUND2_ERROR_BUS_INVALID_FXBUS_NUM;
    st_nFxBusNum = n;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2BusGetFxBusNum() { return st_nFxBusNum; }
// A negative type detaches the effect; a type without configuration is refused and leaves the bus
// as it was. The change flag is raised even if the same type is set again.
voSINT32 voSound2FxBusSetFxType(voSINT32 n, voSINT32 type) {
    VOS_SOUND_BUS_PARAM* b = FxBus(n);
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_FXBUS_ID;
    if (type < 0) {
        b->nEffectIndex = -1;
    } else {
        if (type >= VOD_SOUND2_FXTYPE_MAX || !vog_BusEffect[type].pData) return VOD_SOUND2_ERROR_BUS_INVALID_FXTYPE;
        b->nEffectIndex = type;
    }
    b->isOutFxChange = true;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2BusSetFx(voSINT32 n, voSINT16 fx) { return voSound2FxBusSetFxType(n, voSINT32(fx)); }

// The entries keep pointers into the configuration's arrays, so the configuration must stay in
// memory as long as the buses are used.
voSINT32 _voSoundBusInit(const CvoSound2Config& c) {
    const voSINT32 B = c.GetBusNum(), F = c.GetFxBusNum(), T = c.GetFxTypeNum();
    for (voSINT32 i = 0; i < VOD_SOUND2_BUS_ALL; ++i) {
        VOS_SOUND_BUS_PARAM& b = vog_BusParam[i];
        if (i < VOD_SOUND2_BUS_NUM && i < B) {
            b.nState = VOD_SOUND_BUS_STATE_READY;
            b.pData = &c.GetBusParam()[i];
            b.pFxData = nullptr;
            b.fVolume = b.pData->fVolDecibel;
            b.fPan = b.pData->fPan;
            b.nPitch = b.pData->nPitch;
            b.fCompDecibel = 0;
            ClearMute(b);
            b.nEffectIndex = -1;
        } else if (i >= VOD_SOUND2_BUS_NUM && i - VOD_SOUND2_BUS_NUM < F) {
            b.nState = VOD_SOUND_BUS_STATE_READY;
            b.pData = nullptr;
            b.pFxData = &c.GetFxBusParam()[i - VOD_SOUND2_BUS_NUM];
            if (i - VOD_SOUND2_BUS_NUM < st_nFxBusNum) {
                b.fVolume = b.pFxData->fVolDecibel;
                b.fPan = 0;
                b.nPitch = 0;
                b.fCompDecibel = 0;
                ClearMute(b);
                if (b.pFxData->nFxType != b.nEffectIndex) b.nEffectIndex = b.pFxData->nFxType;
            }
        } else {
            // Clears the whole entry, which sets the state to NONE. The effect index then needs
            // -1, because 0 is a valid effect type.
            b = VOS_SOUND_BUS_PARAM();
            b.nEffectIndex = -1;
        }
        b.isOutFxChange = true;
    }
    for (voSINT32 k = 0; k < VOD_SOUND2_FXTYPE_MAX; ++k) {
        // Types past the configured number get a null pointer, which is how voSound2FxBusSetFxType
        // and the preset query know to refuse them.
        vog_BusEffect[k].pData = k < T ? &c.GetFxTypeParam()[k] : nullptr;
        vog_BusEffect[k].isUpdate = k < T;
    }
    return VOD_SOUND2_OK;
}
voSINT32 _voSoundBusQuit() { return 0; }

// dt is in the same unit as the fade and mute times. With 60 units from 0 to -12 dB and dt = 16,
// the first step leaves 44 units and -3.2 dB; the fourth passes the end and lands on -12 exactly.
voSINT32 _voSoundBusMain(voSINT32 dt) {
    for (auto& b : vog_BusParam) {
        if (b.nState == VOD_SOUND_BUS_STATE_FADE) {
            b.nFadeTime -= dt;
            if (b.nFadeTime <= 0) {
                b.nState = VOD_SOUND_BUS_STATE_READY;
                b.fVolume = b.fFadeTargetVolume;
            } else {
                b.fVolume += voFLOAT(dt) * b.fFadeVolumeV;
            }
        }
        // Mutes have their own counter and level, so a mute and a volume fade can run on the same
        // bus in the same step.
        if (b.nMuteCnt > 0) {
            b.nMuteCnt -= dt;
            if (b.nMuteCnt > 0) {
                b.fMuteDecibel += voFLOAT(dt) * b.fMuteDeltaDecibel;
            } else if (b.bMuteReturn) {
                b.bMuteReturn = false;
                b.fMuteDecibel = 0;
            } else {
                b.bMuteState = true;
                b.fMuteDecibel = -90;
            }
        }
    }
    return 0;
}

// Buses at -6 and -3 dB in a chain give -9 dB; pan is added the same way and not limited here. ret
// may be null to test the chain only. On failure the totals are not written, but effect entries
// may already be.
voSINT32 _voSoundBusExec(voSINT32 id, VOS_SOUND_BUS_RETURN* ret) {
    voFLOAT vol = 0, pan = 0;
    voSINT32 pitch = 0, nfx = 0;
    // A chain without a ring visits an entry at most once, so this many steps are enough for the
    // longest one.
    for (int steps = 0; steps < VOD_SOUND2_BUS_ALL; ++steps) {
        const VOS_SOUND_BUS_PARAM* b = Bus(id);
        if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
        // At most 32 effects are listed. Further ones are left out of the list, but their buses
        // still count in the totals.
        if (b->nEffectIndex >= 0 && nfx < 32 && ret) {
            ret->nEffectId[nfx] = b->nEffectIndex;
            ret->nEffectBus[nfx] = id;
            ++nfx;
        }
        vol += b->fVolume + b->fMuteDecibel + b->fCompDecibel;
        pan += b->fPan;
        pitch = voSINT32(voUINT32(pitch) + voUINT32(b->nPitch));  // wraps, never traps
        id = NextOf(*b);
        if (id < 0) {
            if (ret) {
                ret->fVolume = vol;
                ret->fPan = pan;
                ret->nPitch = pitch;
                ret->nNumEffect = nfx;
            }
            return 0;
        }
    }
    return VOD_SOUND2_ERROR_BUS_INVALID_ID;  // a cycle
}
voSINT32 _voSoundBusGetNextBusNo(voSINT32 n) {
    const VOS_SOUND_BUS_PARAM* b = Bus(n);
    return b ? NextOf(*b) : voSINT32(VOD_SOUND2_ERROR_BUS_INVALID_ID);
}
// Reading clears the flag, so a change is reported once. Two readers would take it from each
// other.
voBOOL _voSoundBusIsOutFxChange(voSINT32 n) {
    VOS_SOUND_BUS_PARAM* b = FxBus(n);
    if (!b) return 0;
    const bool c = b->isOutFxChange;
    b->isOutFxChange = false;
    return c;
}
voSINT32 _voSoundBusGetEffectPreset(voSINT32 e) {
    if (voUINT32(e) >= VOD_SOUND2_FXTYPE_MAX || !vog_BusEffect[e].pData) return -1;
    return vog_BusEffect[e].pData->nFxPreset;
}
// Covers this bus alone, without the rest of the chain, and includes the share that the compressor
// itself has set.
voFLOAT _voSound2BusGetVolForComp(voSINT32 n) {
    const VOS_SOUND_BUS_PARAM* b = Bus(n);
    return b ? b->fVolume + b->fMuteDecibel + b->fCompDecibel : 0;
}
// Replaces the earlier value and does not add to it, so the caller passes the full correction each
// time.
voSINT32 _voSound2BusSetCompDecibel(voSINT32 n, voFLOAT d) {
    VOS_SOUND_BUS_PARAM* b = Bus(n);
    if (!b) return VOD_SOUND2_ERROR_BUS_INVALID_ID;
    b->fCompDecibel = d;
    return VOD_SOUND2_OK;
}
voFLOAT _voSound2BusGetCompDecibel(voSINT32 n) { return Bus(n) ? Bus(n)->fCompDecibel : 0; }
