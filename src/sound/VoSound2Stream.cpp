/*
 * Routes number-addressed stream calls to a small table of stream objects and publishes bus levels
 * for the mixing thread. A call looks its number up in the table and runs a short lambda on the
 * stream found, or returns the invalid-number code. The table is filled by voSound2StreamInit,
 * given buffers by the set-buffer and allocate calls, and emptied by voSound2StreamQuit.
 * Separately, _voSound2StreamRefreshLevels copies the library's configuration and bus state into
 * atomics, then steps the streams; the level getters read only those atomics, so they need no
 * access to the library's own objects.
 */
#include "sound/VoSound2Stream.h"

#include <atomic>

#include "sound/CvoSound2System.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2Bus.h"
#include "sound/voSnd2MemMgr.h"

namespace {

// Capacity of the table. How many slots are in use is s_nStreamNum, and lookups are checked
// against that instead.
constexpr voSINT32 kMaxStreams = 8;
CvoSound2Stream* s_pStream[kMaxStreams] = {};
voSINT32 s_nStreamNum = 0;
// Last table-level error handed out by voSound2StreamGetLastError, kept so the same one is not
// reported twice running. The streams' own errors are not stored here.
voSINT32 s_nLastError = 0;

// The levels handed to the mixing thread: one word each.
struct stLevels {
    std::atomic<voFLOAT> fZero{-90}, fHeadRoom{0}, fTargetGain{-45}, fTargetPoint{0.1f};
    std::atomic<voFLOAT> fBus[VOD_SOUND2_BUS_ALL];
    std::atomic<bool> bOn[VOD_SOUND2_BUS_ALL];
    // The arrays have no initialisers of their own, so they are filled here. Until the first
    // refresh every bus counts as off, so the mixing thread finds silence and not an undefined
    // level.
    stLevels() {
        for (auto& b : fBus) b = -90;
        for (auto& b : bOn) b = false;
    }
};
stLevels s_Levels;

// Slots past the created count give null as well: after an init with 2, numbers 0 and 1 resolve
// and 2 does not.
CvoSound2Stream* At(voSINT32 n) { return n >= 0 && n < s_nStreamNum ? s_pStream[n] : nullptr; }

// Runs f on stream n and passes its result on; f is not called when the number is unknown. Since
// the lookup comes first, a bad number wins over other argument errors a lambda would report.
template <class F>
voSINT32 With(voSINT32 n, F f) {
    CvoSound2Stream* s = At(n);
    return s ? f(*s) : VOD_SOUND2_ERROR_STREAM_INVALID_ID;
}

// Accepts -1 as "all streams". Then the single results are dropped and the answer is OK, even if a
// stream refused or none exist. Other negative numbers go through With and give the invalid-number
// code.
template <class F>
voSINT32 EveryOr(voSINT32 n, F f) {
    if (n == -1) {
        for (voSINT32 i = 0; i < s_nStreamNum; ++i) f(*s_pStream[i]);
        return VOD_SOUND2_OK;
    }
    return With(n, f);
}

voSINT32 Bool(bool b) { return b ? 1 : 0; }

}  // namespace

// ---------------------------------------------------------------- levels

void _voSound2StreamRefreshLevels() {
    CvoSound2System* sys = _voSound2GetCvoSound2System();
    if (!sys) {
        // Switching the flags off is enough for silence, because the bus getters test the flag
        // before the level. The old levels stay in place, and the streams are not stepped on this
        // path.
        for (auto& b : s_Levels.bOn) b = false;
        return;
    }
    const VOS_SOUND2_CONFIG_COMMON_PARAM& c = sys->m_sCommonSetting;
    s_Levels.fZero = c.fZeroLevel;
    s_Levels.fHeadRoom = c.fHeadRoom;
    s_Levels.fTargetGain = c.fProgVolTargetGain;
    s_Levels.fTargetPoint = c.fProgVolTargetPoint;
    // Bus 0 acts as the master: when its level converts to a volume of zero, every bus is switched
    // off below, effect buses included.
    const bool master = voSound2DecibelsToVolume(voSound2BusGetVol(0)) > 0;
    // One index runs over both kinds of bus: the normal ones come first and effect bus k sits at
    // VOD_SOUND2_BUS_NUM + k. The mute query takes the effect bus's own number, hence the
    // subtraction.
    for (voSINT32 b = 0; b < VOD_SOUND2_BUS_ALL; ++b) {
        VOS_SOUND_BUS_RETURN r;
        const bool ok = _voSoundBusExec(b, &r) == 0;
        const bool mute =
            b < VOD_SOUND2_BUS_NUM ? voSound2BusIsMute(b) : voSound2FxBusIsMute(b - VOD_SOUND2_BUS_NUM);
        // r is read only when the bus call succeeded; a failed one gets the zero level and stays
        // off. The level is stored before the flag, so a reader that sees a bus newly switched on
        // also sees a level at least as recent.
        s_Levels.fBus[b] = ok ? r.fVolume : c.fZeroLevel;
        // The comparison is strict: with a zero level of -90, a bus at -90 is off and one at -89.5
        // is on.
        s_Levels.bOn[b] = ok && master && !mute && r.fVolume > c.fZeroLevel;
    }
    // Comes last so that the streams step with this pass's levels already published.
    for (voSINT32 i = 0; i < s_nStreamNum; ++i) s_pStream[i]->MainStep();
}

// The initialiser order must follow the struct's field order; all four are floats, so a swap would
// still compile. Each value is loaded on its own, so a call during a refresh can mix old and new
// ones.
stVoSound2StreamLevels _voSound2StreamGetLevels() {
    return {s_Levels.fZero, s_Levels.fHeadRoom, s_Levels.fTargetGain, s_Levels.fTargetPoint};
}

// Leaves *db untouched when it returns false, so the caller must test the result before using the
// level.
bool _voSound2StreamBusDb(voSINT32 bus, voFLOAT* db) {
    if (bus < 0 || bus >= VOD_SOUND2_BUS_NUM || !s_Levels.bOn[bus]) return false;
    *db = s_Levels.fBus[bus];
    return true;
}

// Takes the effect bus number counted from 0 and shifts it past the normal buses: number 0 reads
// slot VOD_SOUND2_BUS_NUM.
bool _voSound2StreamFxBusDb(voSINT32 fx, voFLOAT* db) {
    if (fx < 0 || fx >= VOD_SOUND2_FXBUS_MAX || !s_Levels.bOn[VOD_SOUND2_BUS_NUM + fx]) return false;
    *db = s_Levels.fBus[VOD_SOUND2_BUS_NUM + fx];
    return true;
}

// ---------------------------------------------------------------- set-up and end

voSINT32 voSound2StreamInit(voSINT32 count) {
    // A running table is never resized; it has to be ended with voSound2StreamQuit first. A count
    // of 0 succeeds but leaves the module uninitialised, so a later init is still accepted.
    if (s_nStreamNum > 0) return VOD_SOUND2_ERROR_ALREADY_INITIALIZED;
    if (count < 0 || count > kMaxStreams) return VOD_SOUND2_NG;
    for (voSINT32 i = 0; i < count; ++i) {
        s_pStream[i] = _voSound2New<CvoSound2Stream>();
        if (!s_pStream[i]) {
            // No half-built table stays behind.
            for (voSINT32 k = 0; k < i; ++k) {
                _voSound2Delete(s_pStream[k]);
                s_pStream[k] = nullptr;
            }
            return VOD_SOUND2_NG;
        }
        s_pStream[i]->SetNumber(i);
    }
    // Set only after every stream exists, so lookups cannot reach a partly filled table.
    s_nStreamNum = count;
    s_nLastError = 0;
    return VOD_SOUND2_OK;
}

voSINT32 voSound2StreamSetBuffer(voSINT32 n, voUINT32 size1, voUINT32 size2, voSINT32, voSINT32,
                                 voUINT32 packets) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetBuffer(size1, size2, packets); });
}

// Goes on after a failure, so the remaining streams still get their turn. NG means at least one
// failed, not that none was allocated.
voSINT32 voSound2StreamAllocate() {
    voSINT32 r = VOD_SOUND2_OK;
    for (voSINT32 i = 0; i < s_nStreamNum; ++i)
        if (s_pStream[i]->Allocate() != VOD_SOUND2_OK) r = VOD_SOUND2_NG;
    return r;
}

voSINT32 voSound2StreamQuit() {
    if (s_nStreamNum == 0) return VOD_SOUND2_ERROR_NOT_INITIALIZED;
    for (voSINT32 i = 0; i < s_nStreamNum; ++i) {
        // Each stream is shut down through its own Quit before it is deleted.
        s_pStream[i]->Quit();
        _voSound2Delete(s_pStream[i]);
        s_pStream[i] = nullptr;
    }
    // Makes every number invalid again and lets voSound2StreamInit run anew; a second quit answers
    // not-initialised.
    s_nStreamNum = 0;
    return VOD_SOUND2_OK;
}

// ---------------------------------------------------------------- starting

voSINT32 voSound2StreamStart(voSINT32 n, const char* f, voUINT32 o) {
    return With(n, [&](CvoSound2Stream& s) { return s.Start(f, o, -1, 0); });
}
voSINT32 voSound2StreamStartEx(voSINT32 n, const char* f, voUINT32 o, voSINT32 t) {
    return With(n, [&](CvoSound2Stream& s) { return s.Start(f, o, t, 0); });
}
voSINT32 voSound2StreamOffsetStart(voSINT32 n, const char* f, voUINT32 o, voUINT32 smp) {
    return With(n, [&](CvoSound2Stream& s) { return s.Start(f, o, -1, smp); });
}
voSINT32 voSound2StreamOffsetStartEx(voSINT32 n, const char* f, voUINT32 o, voSINT32 t, voUINT32 smp) {
    return With(n, [&](CvoSound2Stream& s) { return s.Start(f, o, t, smp); });
}
voSINT32 voSound2StreamReady(voSINT32 n, const char* f, voUINT32 o) {
    return With(n, [&](CvoSound2Stream& s) { return s.Ready(f, o, -1, 0); });
}
voSINT32 voSound2StreamReadyEx(voSINT32 n, const char* f, voUINT32 o, voSINT32 t) {
    return With(n, [&](CvoSound2Stream& s) { return s.Ready(f, o, t, 0); });
}
voSINT32 voSound2StreamOffsetReady(voSINT32 n, const char* f, voUINT32 o, voUINT32 smp) {
    return With(n, [&](CvoSound2Stream& s) { return s.Ready(f, o, -1, smp); });
}
voSINT32 voSound2StreamOffsetReadyEx(voSINT32 n, const char* f, voUINT32 o, voSINT32 t, voUINT32 smp) {
    return With(n, [&](CvoSound2Stream& s) { return s.Ready(f, o, t, smp); });
}
voSINT32 voSound2StreamFadeStart(voSINT32 n, const char* f, voUINT32 o, voSINT32 ms) {
    return With(n, [&](CvoSound2Stream& s) { return s.FadeStart(f, o, -1, ms, 0); });
}
voSINT32 voSound2StreamFadeStartEx(voSINT32 n, const char* f, voUINT32 o, voSINT32 t, voSINT32 ms) {
    return With(n, [&](CvoSound2Stream& s) { return s.FadeStart(f, o, t, ms, 0); });
}
voSINT32 voSound2StreamFadeOffsetStart(voSINT32 n, const char* f, voUINT32 o, voSINT32 ms, voUINT32 smp) {
    return With(n, [&](CvoSound2Stream& s) { return s.FadeStart(f, o, -1, ms, smp); });
}
// Here the fade time comes before the sample offset, and FadeStart takes them in the same order.
// Both are integers, so exchanging them would compile.
voSINT32 voSound2StreamFadeOffsetStartEx(voSINT32 n, const char* f, voUINT32 o, voSINT32 t, voSINT32 ms,
                                         voUINT32 smp) {
    return With(n, [&](CvoSound2Stream& s) { return s.FadeStart(f, o, t, ms, smp); });
}
voSINT32 voSound2StreamGo(voSINT32 n) {
    return EveryOr(n, [](CvoSound2Stream& s) { return s.Go(); });
}
voSINT32 voSound2StreamFadeGo(voSINT32 n, voSINT32 ms) {
    return With(n, [&](CvoSound2Stream& s) { return s.FadeGo(ms); });
}

// ---------------------------------------------------------------- stopping, fading, pausing

voSINT32 voSound2StreamStop(voSINT32 n) {
    return EveryOr(n, [](CvoSound2Stream& s) { return s.Stop(); });
}
voSINT32 voSound2StreamFadeOut(voSINT32 n, voSINT32 ms) {
    return With(n, [&](CvoSound2Stream& s) { return s.FadeOut(ms); });
}
// The target v is handed on as given, without the decibel conversion voSound2StreamSetVolume
// makes.
voSINT32 voSound2StreamFade(voSINT32 n, voFLOAT v, voSINT32 ms) {
    return With(n, [&](CvoSound2Stream& s) { return s.Fade(v, ms); });
}
voSINT32 voSound2StreamFadeStop(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return s.FadeStop(); });
}
voSINT32 voSound2StreamSetPause(voSINT32 n, voSINT32 mode) {
    return EveryOr(n, [&](CvoSound2Stream& s) { return s.SetPause(mode != 0); });
}
// Takes no stream number: the flag goes to all existing streams, and streams created later do not
// receive it from this call.
voSINT32 voSound2StreamSetPauseFlagIgnore(voSINT32 flag) {
    for (voSINT32 i = 0; i < s_nStreamNum; ++i) s_pStream[i]->SetPauseFlagIgnore(flag);
    return VOD_SOUND2_OK;
}
voSINT32 voSound2StreamSetPlayCursor(voSINT32 n, voUINT32 smp) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetPlayCursor(smp); });
}

// ---------------------------------------------------------------- levels and position

voSINT32 voSound2StreamSetVolume(voSINT32 n, voFLOAT v) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetVolume(voSound2VolumeToDecibels(v)); });
}
voSINT32 voSound2StreamSetVolDecibel(voSINT32 n, voFLOAT d) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetVolume(d); });
}
// A null out gives NG, but only for a valid stream; a bad number is reported first and *out is not
// written.
voSINT32 voSound2StreamGetVolume(voSINT32 n, voFLOAT* out) {
    return With(n, [&](CvoSound2Stream& s) {
        if (!out) return VOD_SOUND2_NG;
        *out = voSound2DecibelsToVolume(s.GetVolume());
        return VOD_SOUND2_OK;
    });
}
voSINT32 voSound2StreamGetVolDecibel(voSINT32 n, voFLOAT* out) {
    return With(n, [&](CvoSound2Stream& s) {
        if (!out) return VOD_SOUND2_NG;
        *out = s.GetVolume();
        return VOD_SOUND2_OK;
    });
}
voSINT32 voSound2StreamSetFxVolume(voSINT32 n, voFLOAT v) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetFxVolume(voSound2VolumeToDecibels(v)); });
}
voSINT32 voSound2StreamSetFxVolDecibel(voSINT32 n, voFLOAT d) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetFxVolume(d); });
}
voSINT32 voSound2StreamSetBus(voSINT32 n, voSINT32 b) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetBus(b); });
}
voSINT32 voSound2StreamChangeBus(voSINT32 n, voSINT32 b) { return voSound2StreamSetBus(n, b); }
voSINT32 voSound2StreamSetFxBus(voSINT32 n, voSINT32 b) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetFxBus(b); });
}
voSINT32 voSound2StreamSetPan(voSINT32 n, voFLOAT d) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetPan(d); });
}
voSINT32 voSound2StreamSetPitch(voSINT32 n, voSINT32 c) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetPitch(c); });
}
voSINT32 voSound2StreamSetSpeakerVolume(voSINT32 n, const voFLOAT* g, voSINT32 count) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetSpeakerVolume(g, count); });
}
voSINT32 voSound2StreamSetSpeakerVolumeCh(voSINT32 n, const voFLOAT* g, voSINT32 count, voSINT32 ch) {
    return With(n, [&](CvoSound2Stream& s) { return s.SetSpeakerVolumeCh(g, count, ch); });
}
// This setter's outcome is not passed on, so OK means only that the stream number was valid. The
// high-pass, callback and key setters below work the same way.
voSINT32 voSound2StreamSetLowPassFilter(voSINT32 n, voFLOAT v) {
    return With(n, [&](CvoSound2Stream& s) {
        s.SetLowPassFilter(v);
        return VOD_SOUND2_OK;
    });
}
voSINT32 voSound2StreamSetHighPassFilter(voSINT32 n, voFLOAT v) {
    return With(n, [&](CvoSound2Stream& s) {
        s.SetHighPassFilter(v);
        return VOD_SOUND2_OK;
    });
}
voSINT32 voSound2StreamSetCallback(voSINT32 n, VOS_SOUND2_STREAM_CALLBACK f, void* a) {
    return With(n, [&](CvoSound2Stream& s) {
        s.SetCallback(f, a);
        return VOD_SOUND2_OK;
    });
}
voSINT32 voSound2StreamSetLoopCallback(voSINT32 n, VOS_SOUND2_STREAM_CALLBACK f, void* a) {
    return With(n, [&](CvoSound2Stream& s) {
        s.SetLoopCallback(f, a);
        return VOD_SOUND2_OK;
    });
}
voSINT32 voSound2StreamSetKey(voSINT32 n, void* k) {
    return With(n, [&](CvoSound2Stream& s) {
        s.SetKey(k);
        return VOD_SOUND2_OK;
    });
}

// ---------------------------------------------------------------- queries

voSINT32 voSound2StreamGetStatus(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return s.GetStatus(); });
}
voSINT32 voSound2StreamIsPaused(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return Bool(s.IsPaused()); });
}
voSINT32 voSound2StreamIsPlaying(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return Bool(s.IsPlaying()); });
}
voSINT32 voSound2StreamIsReady(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return Bool(s.IsReady()); });
}
// The count shares its return value with the error code, as in the other size and time queries
// below, so a caller has to rule out the invalid-number code before using it.
voSINT32 voSound2StreamGetTotalSamples(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return voSINT32(s.GetTotalSamples()); });
}
voSINT32 voSound2StreamGetPlaySamples(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return voSINT32(s.GetPlaySamples()); });
}
voSINT32 voSound2StreamGetTotalTime(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return voSINT32(s.GetTotalTime()); });
}
voSINT32 voSound2StreamGetPlayTime(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return voSINT32(s.GetPlayTime()); });
}
voSINT32 voSound2StreamGetBufferedSize(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return voSINT32(s.GetBufferedSize()); });
}
voSINT32 voSound2StreamGetBufferedSamples(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return voSINT32(s.GetBufferedSamples()); });
}
voSINT32 voSound2StreamGetBufferedTime(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return voSINT32(s.GetBufferedTime()); });
}
voSINT32 voSound2StreamGetToneNum(voSINT32 n, const char* f, voUINT32 o) {
    return With(n, [&](CvoSound2Stream& s) { return s.GetToneNum(f, o); });
}
voSINT32 voSound2StreamGet3DParamNo(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return s.Get3DParamNo(); });
}

// For a valid number this returns the stream's own error and clears the table-level memory.
// Otherwise it reports a table error once: before init, the first call gives not-initialised and
// the next gives OK. A different error, or a valid query in between, makes it report again.
voSINT32 voSound2StreamGetLastError(voSINT32 n) {
    if (CvoSound2Stream* s = At(n)) {
        s_nLastError = 0;
        return s->GetLastError();
    }
    const voSINT32 e =
        s_nStreamNum == 0 ? VOD_SOUND2_ERROR_NOT_INITIALIZED : VOD_SOUND2_ERROR_STREAM_INVALID_ID;
    if (e == s_nLastError) return VOD_SOUND2_OK;
    s_nLastError = e;
    return e;
}

// ---------------------------------------------------------------- for the library

voSINT32 _voSound2StreamGetStreamNum() { return s_nStreamNum; }
// An unknown stream yields the error code in place of a bus number, so check it before using the
// result as an index.
voSINT32 _voSound2StreamGetBusNo(voSINT32 n) {
    return With(n, [](CvoSound2Stream& s) { return s.GetBus(); });
}
voSINT32 _voSound2StreamGetDecibelForComp(voSINT32 n, voFLOAT* out) {
    return With(n, [&](CvoSound2Stream& s) { return s.GetDecibelForComp(out); });
}
// The priority is a static member shared by all streams, so it can be set before any stream
// exists.
voSINT32 _voSound2StreamSetThreadPriority(voSINT32 p) {
    CvoSound2Stream::ms_nPriority = p;
    return VOD_SOUND2_OK;
}
