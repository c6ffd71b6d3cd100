// 3D key-ons and updates: build the emitter record, reduce a line to its
// nearest point, fill in default levels and hand over to the library's 3D
// key-on and 3D update, which evaluate every voice of the request.
#include "sound/VoSound2.h"
#include "sound/VoSound2_3D.h"

namespace {
// One signature for the id and the handle key-on, so the helpers below serve both. The order is
// bank, tone, group, volume, a float that KeyOn sets to 0, pitch, effect level, low pass, high
// pass, listener, emitter and request id. Neighbouring parameters share types, so a swapped pair
// would still compile.
typedef voSINT32 (*KeyOnBase)(voSINT32, voSINT32, voSINT32, voFLOAT, voFLOAT, voSINT32, voFLOAT, voFLOAT, voFLOAT,
                              const VOS_SOUND2_3D_LISTENER*, const VOS_SOUND2_3D_EMITTER*, voUINT32*);

// Must run before the pointers are dereferenced for the emitter. The order decides which error
// wins: with both position and listener null, the position error is returned.
voSINT32 Check(const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos, const voVECTOR3* vel) {
    if (!pos) return VOD_SOUND2_ERROR_3D_POSITION_NULL;
    if (!vel) return VOD_SOUND2_ERROR_3D_VELOCITY_NULL;
    if (!l) return VOD_SOUND2_ERROR_3D_LISTENER_NULL;
    return VOD_SOUND2_OK;
}
// Copies both vectors, so the record does not point into the caller's memory. The cone angle is
// taken as given.
VOS_SOUND2_3D_EMITTER Emitter(const voVECTOR3& pos, const voVECTOR3& vel, voFLOAT cone) {
    VOS_SOUND2_3D_EMITTER e;
    e.vPos = pos;
    e.vVec = vel;
    e.fConeAngle = cone;
    return e;
}
// All key-on forms end here, whether by id or handle, point or line. Volume and pitch are passed
// on without a range test, unlike the negative volume test in voSound2_3DSetFxDecibelUpdate.
voSINT32 KeyOn(KeyOnBase base, voSINT32 bank, voSINT32 tone, voSINT32 group, voFLOAT vol, voSINT32 pitch,
               voFLOAT fx, voFLOAT lp, voFLOAT hp, const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos,
               const voVECTOR3* vel, voFLOAT cone, voUINT32* id) {
    const voSINT32 r = Check(l, pos, vel);
    if (r != VOD_SOUND2_OK) return r;
    const VOS_SOUND2_3D_EMITTER e = Emitter(*pos, *vel, cone);
    // The emitter is a local, so its address is good just for the length of this call.
    return base(bank, tone, group, vol, 0.0f, pitch, fx, lp, hp, l, &e, id);
}
voSINT32 KeyOnParam(KeyOnBase base, voSINT32 bank, voSINT32 tone, const VOS_SOUND2_TONE_KEYON_PARAM* p,
                    const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos, const voVECTOR3* vel, voFLOAT cone,
                    voUINT32* id) {
    // KeyOn repeats this check. It is made here as well so that a null position, velocity or
    // listener is reported ahead of a null p, which must in turn be caught before its fields are
    // read below.
    const voSINT32 r = Check(l, pos, vel);
    if (r != VOD_SOUND2_OK) return r;
    if (!p) return VOD_SOUND2_NG;
    return KeyOn(base, bank, tone, p->nChGroup, p->fVol, p->nPitch, p->fFxDecibel, p->fLowPass, p->fHighPass, l, pos,
                 vel, cone, id);
}
// The nearest point of the segment to the listener, or the error.
voSINT32 Nearest(const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1, voVECTOR3* out) {
    // Neither the listener nor the end points are tested on this side; the callee's status
    // decides. Callers use the point only after VOD_SOUND2_OK, because their voVECTOR3 is not
    // initialized before.
    return voSound2_3DLineGetPosition(l, p0, p1, out);
}
}  // namespace

// The short forms call the longer ones and add one default at a time. voSound2_3DKeyOnID adds
// volume 1 and pitch 0, voSound2_3DKeySetOnID adds group -1, and voSound2_3DKeySetOnIDChgrp adds
// effect level 0 and both filters at 1 before KeyOn. A change to a default therefore reaches all
// the forms above it. The line forms first replace p0 and p1 by the nearest point q and then join
// the same chain; the velocity passes through unchanged.
#define VO3D_KEYON_DEF(Sel, Base)                                                                                     \
    voSINT32 voSound2_3DKeySetParamOn##Sel(voSINT32 b, voSINT32 t, const VOS_SOUND2_TONE_KEYON_PARAM* p,              \
                                           const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos,                     \
                                           const voVECTOR3* vel, voFLOAT c, voUINT32* id) {                           \
        return KeyOnParam(Base, b, t, p, l, pos, vel, c, id);                                                         \
    }                                                                                                                 \
    voSINT32 voSound2_3DLineKeySetParamOn##Sel(voSINT32 b, voSINT32 t, const VOS_SOUND2_TONE_KEYON_PARAM* p,          \
                                               const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0,                  \
                                               const voVECTOR3* p1, const voVECTOR3* vel, voFLOAT c, voUINT32* id) {  \
        voVECTOR3 q;                                                                                                  \
        const voSINT32 r = Nearest(l, p0, p1, &q);                                                                    \
        return r != VOD_SOUND2_OK ? r : KeyOnParam(Base, b, t, p, l, &q, vel, c, id);                                 \
    }                                                                                                                 \
    voSINT32 voSound2_3DKeySetOn##Sel##Chgrp(voSINT32 b, voSINT32 t, voSINT32 g, voFLOAT v, voSINT32 pi,              \
                                             const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos,                   \
                                             const voVECTOR3* vel, voFLOAT c, voUINT32* id) {                         \
        return KeyOn(Base, b, t, g, v, pi, 0.0f, 1.0f, 1.0f, l, pos, vel, c, id);                                     \
    }                                                                                                                 \
    voSINT32 voSound2_3DKeyOn##Sel##Chgrp(voSINT32 b, voSINT32 t, voSINT32 g, const VOS_SOUND2_3D_LISTENER* l,        \
                                          const voVECTOR3* pos, const voVECTOR3* vel, voFLOAT c, voUINT32* id) {      \
        return voSound2_3DKeySetOn##Sel##Chgrp(b, t, g, 1.0f, 0, l, pos, vel, c, id);                                 \
    }                                                                                                                 \
    voSINT32 voSound2_3DKeySetOn##Sel(voSINT32 b, voSINT32 t, voFLOAT v, voSINT32 pi,                                 \
                                      const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos, const voVECTOR3* vel,    \
                                      voFLOAT c, voUINT32* id) {                                                      \
        return voSound2_3DKeySetOn##Sel##Chgrp(b, t, -1, v, pi, l, pos, vel, c, id);                                  \
    }                                                                                                                 \
    voSINT32 voSound2_3DLineKeySetOn##Sel(voSINT32 b, voSINT32 t, voFLOAT v, voSINT32 pi,                             \
                                          const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,  \
                                          const voVECTOR3* vel, voFLOAT c, voUINT32* id) {                            \
        voVECTOR3 q;                                                                                                  \
        const voSINT32 r = Nearest(l, p0, p1, &q);                                                                    \
        return r != VOD_SOUND2_OK ? r : voSound2_3DKeySetOn##Sel(b, t, v, pi, l, &q, vel, c, id);                     \
    }                                                                                                                 \
    voSINT32 voSound2_3DKeyOn##Sel(voSINT32 b, voSINT32 t, const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos,     \
                                   const voVECTOR3* vel, voFLOAT c, voUINT32* id) {                                   \
        return voSound2_3DKeySetOn##Sel(b, t, 1.0f, 0, l, pos, vel, c, id);                                           \
    }                                                                                                                 \
    voSINT32 voSound2_3DLineKeyOn##Sel(voSINT32 b, voSINT32 t, const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0,  \
                                       const voVECTOR3* p1, const voVECTOR3* vel, voFLOAT c, voUINT32* id) {          \
        return voSound2_3DLineKeySetOn##Sel(b, t, 1.0f, 0, l, p0, p1, vel, c, id);                                    \
    }
// Defines eight functions per use, matching VO3D_KEYON_DECL in the header. A parameter changed in
// one macro must be changed in the other too: these definitions would otherwise become separate
// overloads and leave the declared ones undefined.
VO3D_KEYON_DEF(ID, _voSound2_3DKeyOnIDBase)
VO3D_KEYON_DEF(Handle, _voSound2_3DKeyOnHandleBase)
#undef VO3D_KEYON_DEF

voSINT32 voSound2_3DKeyOff(voUINT32 id) { return voSound2KeyOff(id); }
// Ends in the same call as the point form, so a request started by either kind of key-on can be
// released through both names.
voSINT32 voSound2_3DLineKeyOff(voUINT32 id) { return voSound2KeyOff(id); }

// The other updates in this file all end here, so the pointer checks and the volume test are made
// once for the whole group. The pointers come first: a null position hides a negative volume.
voSINT32 voSound2_3DSetFxDecibelUpdate(voUINT32 id, voFLOAT vol, voSINT32 pitch, voFLOAT fx,
                                       const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos, const voVECTOR3* vel,
                                       voFLOAT cone) {
    const voSINT32 r = Check(l, pos, vel);
    if (r != VOD_SOUND2_OK) return r;
    if (vol < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_VOL;
    const VOS_SOUND2_3D_EMITTER e = Emitter(*pos, *vel, cone);
    // The 0.0f sits between volume and pitch, just as in KeyOn, so an update keeps to the same
    // fixed value as the key-on.
    return _voSound2_3DSetUpdateBase(id, vol, 0.0f, pitch, fx, l, &e);
}
// The update below always sets an effect level, so the current one is fetched first; passing 0
// instead would overwrite what the program had set. An id the getter refuses is reported before
// the pointers are looked at.
voSINT32 voSound2_3DSetUpdate(voUINT32 id, voFLOAT vol, voSINT32 pitch, const VOS_SOUND2_3D_LISTENER* l,
                              const voVECTOR3* pos, const voVECTOR3* vel, voFLOAT cone) {
    voFLOAT fx = 0;
    const voSINT32 r = voSound2GetProgFxVolDecibel(id, &fx);
    if (r != VOD_SOUND2_OK) return r;
    return voSound2_3DSetFxDecibelUpdate(id, vol, pitch, fx, l, pos, vel, cone);
}
// Reads volume and pitch back and leaves the effect level to voSound2_3DSetUpdate. A request at
// volume 0.8 and pitch 100 is sent 0.8 and 100 again, so only its 3D placement changes. The first
// getter that fails ends the call before anything is updated.
voSINT32 voSound2_3DUpdate(voUINT32 id, const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* pos, const voVECTOR3* vel,
                           voFLOAT cone) {
    voFLOAT vol = 0;
    voSINT32 pitch = 0;
    voSINT32 r = voSound2GetProgVolume(id, &vol);
    if (r != VOD_SOUND2_OK) return r;
    r = voSound2GetProgPitch(id, &pitch);
    if (r != VOD_SOUND2_OK) return r;
    return voSound2_3DSetUpdate(id, vol, pitch, l, pos, vel, cone);
}
// The line is resolved before the request is looked up, so an error from the line comes ahead of
// one for the id. The position handed on is the address of q and never null, which leaves the
// velocity to be caught by Check.
voSINT32 voSound2_3DLineSetUpdate(voUINT32 id, voFLOAT vol, voSINT32 pitch, const VOS_SOUND2_3D_LISTENER* l,
                                  const voVECTOR3* p0, const voVECTOR3* p1, const voVECTOR3* vel, voFLOAT cone) {
    voVECTOR3 q;
    const voSINT32 r = Nearest(l, p0, p1, &q);
    return r != VOD_SOUND2_OK ? r : voSound2_3DSetUpdate(id, vol, pitch, l, &q, vel, cone);
}
// Goes through voSound2_3DUpdate and not voSound2_3DLineSetUpdate, so the line is reduced to a
// point once and the levels are read back for that single position.
voSINT32 voSound2_3DLineUpdate(voUINT32 id, const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,
                               const voVECTOR3* vel, voFLOAT cone) {
    voVECTOR3 q;
    const voSINT32 r = Nearest(l, p0, p1, &q);
    return r != VOD_SOUND2_OK ? r : voSound2_3DUpdate(id, l, &q, vel, cone);
}
