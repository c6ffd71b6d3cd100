/*
 * Turns listener and emitter geometry into speaker gains, filters, reverb, priority and pitch,
 * using distance rows kept in 32 parameter sets. The GetParameter variants share
 * _getParameterBase, which checks the vectors, takes gain and row index from _getVolumeBase, works
 * out the azimuth, asks the surround module for the gain matrix and blends the other columns of
 * the same two rows. One heap object behind st_pVo3D holds the sets and the global factors, and
 * the voSound2_3D functions return an error or 0 until voSound2_3DInit has created it. Row lookups
 * work in table units, which are world units divided by the game range.
 */
#include "sound/CvoSound2_3D.h"

#include <cmath>

#include "sound/CvoSound2Calc.h"
#include "sound/CvoSound2_3DSurround.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2Reader.h"
#include "sound/VoSound2_3D.h"

namespace {
constexpr voFLOAT kDegPerRad = 57.29578f;
constexpr voFLOAT kPi = 3.1415927f;

// ---- the small vector module ----
voVECTOR3 _voSound2Vector3Sub(const voVECTOR3& a, const voVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
voVECTOR3 _voSound2Vector3Cross(const voVECTOR3& a, const voVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
voFLOAT _voSound2Vector3Dot(const voVECTOR3& a, const voVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
voFLOAT _voSound2Vector3Length(const voVECTOR3& a) { return std::sqrt(_voSound2Vector3Dot(a, a)); }
// Divides by the length without a zero test: callers test lengths first.
voVECTOR3 _voSound2Vector3Normalize(const voVECTOR3& a) {
    const voFLOAT n = _voSound2Vector3Length(a);
    return {a.x / n, a.y / n, a.z / n};
}
bool _voSound2IsNaN(voFLOAT f) { return std::isnan(f); }
bool _voSound2Vector3IsNaN(const voVECTOR3& a) {
    return _voSound2IsNaN(a.x) || _voSound2IsNaN(a.y) || _voSound2IsNaN(a.z);
}
bool IsZero(const voVECTOR3& a) { return a.x == 0 && a.y == 0 && a.z == 0; }
bool Equal(const voVECTOR3& a, const voVECTOR3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Divides by d1 - d0, so the two distances must differ. The row search ensures that: the emitter
// is at or beyond the first row and short of the second. At d = 7.5 between rows at 5 and 10,
// low-pass values 0.9 and 0.8 give 0.85.
voFLOAT Lerp(voFLOAT d, voFLOAT d0, voFLOAT d1, voFLOAT v0, voFLOAT v1) {
    return v0 + (d - d0) * (v1 - v0) / (d1 - d0);
}

// The built-in set, levels in dB as in the file.
struct BuiltInRow {
    // The field order equals the order of the seven floats in a file row. The constructor copies
    // them by position, so the two must stay in step.
    voFLOAT d, vol, rev, lfe, lp, hp, pri;
};
// Rows run from near to far because the search in _getVolumeBase stops at the first row farther
// away than the emitter.
const BuiltInRow st_sInitParam3DTable[10] = {
    {0, 0, -90, 0, 1.0f, 1.0f, 1.0f},        {5, 0, -90, -6, 0.9f, 1.0f, 0.9f},
    {10, -3, -90, -12, 0.8f, 1.0f, 0.8f},    {20, -6, -70, -20, 0.7f, 1.0f, 0.7f},
    {50, -12, -50, -30, 0.6f, 1.0f, 0.6f},   {100, -20, -30, -50, 0.5f, 1.0f, 0.5f},
    {300, -30, -20, -90, 0.4f, 1.0f, 0.4f},  {500, -40, -12, -90, 0.3f, 1.0f, 0.3f},
    {700, -50, -10, -90, 0.2f, 1.0f, 0.2f},  {900, -70, 0, -90, 0.1f, 1.0f, 0.1f},
};

// Set by voSound2_3DInit, deleted and put back to null by voSound2_3DQuit. Null is the mark for
// "not initialized" throughout the library functions.
CvoSound2_3D* st_pVo3D = nullptr;
}  // namespace

CvoSound2_3D* _voSound2Get3D() { return st_pVo3D; }

// Builds one set in file form and loads it into all 32 slots through SetParameterTable, so the
// built-in values get the same dB conversion and reverb offset as loaded ones. A slot that no
// configuration image replaces keeps these values.
CvoSound2_3D::CvoSound2_3D()
    : m_fDoppler(1.0f),
      m_fDopplerLimit(2.0f),
      m_fSonicSpeed(340.0f),
      m_fGameRange(1.0f),
      m_fDynamicsRate(1.0f),
      m_fFrameTime(16.0f) {
    // Needs no clearing, because the writes below cover it completely: ten rows of 28 bytes make
    // 280, and six more floats bring it to 304.
    unsigned char img[VOD_SOUND2_3D_CONFIG_PARAM_SIZE];
    using nsVoSound2Reader::PutF32;
    for (int r = 0; r < 10; ++r) {
        const BuiltInRow& b = st_sInitParam3DTable[r];
        const voFLOAT v[7] = {b.d, b.vol, b.rev, b.lfe, b.lp, b.hp, b.pri};
        for (int k = 0; k < 7; ++k) PutF32(img, 28 * r + 4 * k, v[k]);
    }
    // In order: radius distance, inner and outer cone angle, cone gain, pan offset, dynamics
    // threshold. With these values a cone turned away by 120 degrees or more costs 1 dB.
    const voFLOAT tail[6] = {4, 30, 120, -1, 0, -12};
    for (int k = 0; k < 6; ++k) PutF32(img, 280 + 4 * k, tail[k]);
    for (int s = 0; s < VOD_SOUND2_3D_PARAM_NUM; ++s) SetParameterTable(s, img);
}

// Reads 304 bytes from p and has no size to check them against, so the caller must make sure they
// exist, as voSound2_3DSetConfig does. Row order and value ranges are not tested here.
voSINT32 CvoSound2_3D::SetParameterTable(voSINT32 set, const void* p) {
    VOS_SOUND2_3D_CONFIG_PARAM* s = Param(set);
    if (!s || !p) return VOD_SOUND2_NG;
    using nsVoSound2Reader::F32;
    for (int r = 0; r < 10; ++r) {
        VOS_SOUND2_3D_CONFIG_PARAM_TABLE& t = s->table[r];
        const size_t o = 28 * size_t(r);
        t.fDistance = F32(p, o);
        // Stored as a linear gain, so blending between two rows is linear in amplitude and not in
        // dB.
        t.fVolume = _voSound2DecibelsToVolumePlain(F32(p, o + 4));
        // Shifts the level so that -90 dB in the file becomes 0 and 0 dB becomes 90. TableMove
        // applies the same 90 in both directions, so the two places must agree.
        t.fReverb = F32(p, o + 8) + 90.0f;
        t.fLfeVolume = _voSound2DecibelsToVolumePlain(F32(p, o + 12));
        t.fLowPassFilter = F32(p, o + 16);
        t.fHighPassFilter = F32(p, o + 20);
        t.fPriority = F32(p, o + 24);
    }
    s->fRadiusDistance = F32(p, 280);
    s->fInnerConeAngle = F32(p, 284);
    s->fOuterConeAngle = F32(p, 288);
    s->fGainVolume = F32(p, 292);
    s->fPanOffset = F32(p, 296);
    s->fDynamicsThreshold = F32(p, 300);
    return VOD_SOUND2_OK;
}

// Refusals keep the previous value (and NaN is refused by every test).
voSINT32 CvoSound2_3D::SetGameRange(voFLOAT f) {
    // World units per table unit: with a range of 2, the row at distance 5 applies at 10 world
    // units. It is a divisor in the distance and Doppler formulas, hence never 0.
    if (!(f > 0)) return VOD_SOUND2_ERROE_3D_INVALID_GAME_RANGE;
    m_fGameRange = f;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3D::SetSonicSpeed(voFLOAT f) {
    if (!(f > 0)) return VOD_SOUND2_ERROE_3D_INVALID_SONIC_SPEED;
    m_fSonicSpeed = f;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3D::SetDopplerLimit(voFLOAT f) {
    // The pitch is clamped to 1/limit..limit, so a limit below 1 would turn that interval upside
    // down. A limit of exactly 1 pins the pitch to 1.
    if (!(f >= 1 && f <= 99)) return VOD_SOUND2_ERROE_3D_INVALID_DOPPLER_LIMIT;
    m_fDopplerLimit = f;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3D::SetDynamicsRate(voFLOAT f) {
    // Slope of the level above a set's dynamics threshold: 0 holds the level at the threshold, 1
    // leaves it alone and larger values exaggerate it.
    if (!(f >= 0 && f <= 9.9f)) return VOD_SOUND2_ERROE_3D_INVALID_DYNAMICS_RATE;
    m_fDynamicsRate = f;
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3D::SetFrameTime(voFLOAT ms) {
    // Milliseconds per frame. It converts the sonic speed from per second to per frame in the
    // Doppler formula, where it is part of the divisor.
    if (!(ms > 0)) return VOD_SOUND2_NG;
    m_fFrameTime = ms;
    return VOD_SOUND2_OK;
}

// Loss in dB for an emitter turned away from the listener, linear between the two cone angles.
// Both angles are folded to -180..180 and used by magnitude, so left and right count alike. With
// inner 30, outer 120 and gain -1, an angle of 75 gives -0.5 dB.
voFLOAT CvoSound2_3D::_getDecibelFromCone(const VOS_SOUND2_3D_EMITTER& e, const VOS_SOUND2_3D_CONFIG_PARAM& s) const {
    const voFLOAT a = std::fabs(_voSound2GetAngle180(e.fConeAngle)) + std::fabs(_voSound2GetAngle180(s.fPanOffset));
    // The two tests together also protect the division below: if the outer angle is not larger
    // than the inner one, one of them has already returned.
    if (a <= s.fInnerConeAngle) return 0;
    if (a >= s.fOuterConeAngle) return s.fGainVolume;
    return s.fGainVolume * (a - s.fInnerConeAngle) / (s.fOuterConeAngle - s.fInnerConeAngle);
}

// Finds the row pair around the emitter and derives gain and level from it. The outputs are first
// set to silence, so a bad set number or an early return leaves defined values. Silence is
// reported as VOD_SOUND2_OK with a gain of 0, and callers have to look at the gain to notice it.
voSINT32 CvoSound2_3D::_getVolumeBase(const VOS_SOUND2_3D_LISTENER& l, const VOS_SOUND2_3D_EMITTER& e, voSINT32 set,
                                      voFLOAT* gain, voFLOAT* level, voFLOAT* distance, int* row) const {
    const voFLOAT Z = voSound2GetVolZeroDecibel();
    *gain = 0;
    *level = Z;
    *distance = 0;
    *row = 10;
    if (set < 0 || set >= VOD_SOUND2_3D_PARAM_NUM) return VOD_SOUND2_ERROE_3D_PARAMNO_INVALID;
    const VOS_SOUND2_3D_CONFIG_PARAM& s = m_Param3D[set];
    const voFLOAT c = _getDecibelFromCone(e, s);
    // A cone loss at or below the silence level makes the distance irrelevant, so the row search
    // is skipped.
    if (Z >= c) return VOD_SOUND2_OK;
    const voVECTOR3 v = _voSound2Vector3Sub(e.vPos, l.vPos);
    // The search compares squares, which puts off the square root until the emitter is known to be
    // audible.
    const voFLOAT d2 = _voSound2Vector3Dot(v, v);
    int i = 0;
    while (i < 10) {
        const voFLOAT r = s.table[i].fDistance * m_fGameRange;
        // The comparison is strict, so an emitter exactly at a row's distance moves on to the next
        // interval. At distance 7 with range 1, the built-in rows 0 and 5 fail and 10 stops the
        // search at i = 2, giving a blend of rows 1 and 2. An index of 0 means nearer than the
        // first row, 10 means at or beyond the last.
        if (d2 < r * r) break;
        ++i;
    }
    *row = i;
    // Outside the table the end row's volume holds without blending. If both neighbours are
    // silent, any blend of them is silent too and the function can stop here.
    const voFLOAT v0 = i == 0 ? s.table[0].fVolume : i == 10 ? s.table[9].fVolume : s.table[i - 1].fVolume;
    const voFLOAT v1 = (i == 0 || i == 10) ? 0.0f : s.table[i].fVolume;
    if (v0 <= 0 && v1 <= 0) return VOD_SOUND2_OK;
    // Back to table units, since the blend below uses the rows' unscaled distances. The caller's
    // radius test relies on the same unit.
    const voFLOAT dist = std::sqrt(d2) / m_fGameRange;
    *distance = dist;
    voFLOAT g;
    if (i == 0)
        g = s.table[0].fVolume;
    else if (i == 10)
        g = s.table[9].fVolume;
    else
        g = Lerp(dist, s.table[i - 1].fDistance, s.table[i].fDistance, s.table[i - 1].fVolume, s.table[i].fVolume);
    if (g < 0) g = 0;
    // The cone loss is in dB, so the linear gain is converted first and the two are added.
    voFLOAT L = _voSound2VolumeToDecibelsPlain(g) + c;
    // With threshold -12 and rate 0.5, a level of -4 dB is 8 above the threshold and comes out as
    // -12 + 4 = -8 dB. At rate 1 nothing changes.
    if (L > s.fDynamicsThreshold) L = s.fDynamicsThreshold + (L - s.fDynamicsThreshold) * m_fDynamicsRate;
    voFLOAT G = _voSound2DecibelsToVolumePlain(L);
    *gain = G < 0 ? 0 : G;
    *level = L < Z ? Z : L;
    return VOD_SOUND2_OK;
}

// Common path of the three public variants; channels selects how the gain matrix is built. Bad
// pointers and vectors are refused before ret is touched, but the volume step writes straight into
// ret, so a later refusal can leave it partly filled. Read ret only after VOD_SOUND2_OK.
voSINT32 CvoSound2_3D::_getParameterBase(const VOS_SOUND2_3D_LISTENER* pl, const VOS_SOUND2_3D_EMITTER* pe,
                                         voSINT32 set, voFLOAT stereoWide, voFLOAT spDist, voFLOAT centerSp,
                                         int channels, VOS_SOUND2_3D_RETPARAM* ret) const {
    if (!pl || !pe || !ret) return VOD_SOUND2_NG;
    const VOS_SOUND2_3D_LISTENER& l = *pl;
    const VOS_SOUND2_3D_EMITTER& e = *pe;
    if (IsZero(l.vHead)) return VOD_SOUND2_ERROE_3D_LISTENER_HEAD_ZERO;
    // The head and up vectors span the listener's axes. If they are equal, their cross product is
    // zero and the right-hand axis could not be normalized.
    if (IsZero(l.vUp) || Equal(l.vHead, l.vUp)) return VOD_SOUND2_NG;
    if (_voSound2Vector3IsNaN(l.vPos) || _voSound2Vector3IsNaN(l.vVec) || _voSound2Vector3IsNaN(l.vHead) ||
        _voSound2Vector3IsNaN(l.vUp) || _voSound2Vector3IsNaN(e.vPos) || _voSound2Vector3IsNaN(e.vVec))
        return VOD_SOUND2_NG;
    if (set < 0 || set >= VOD_SOUND2_3D_PARAM_NUM) return VOD_SOUND2_ERROE_3D_PARAMNO_INVALID;

    // Right-handed look-at: a point ahead of the listener has ez < 0.
    const voVECTOR3 target = {l.vPos.x + l.vHead.x, l.vPos.y + l.vHead.y, l.vPos.z + l.vHead.z};
    // The z axis points out of the back of the head and x to the listener's right. With head
    // (0,0,-1) and up (0,1,0), z is (0,0,1) and x is (1,0,0).
    const voVECTOR3 z = _voSound2Vector3Normalize(_voSound2Vector3Sub(l.vPos, target));
    const voVECTOR3 x = _voSound2Vector3Normalize(_voSound2Vector3Cross(_voSound2Vector3Normalize(l.vUp), z));
    const voVECTOR3 rel = _voSound2Vector3Sub(e.vPos, l.vPos);
    // Only these two components feed the azimuth, so height has no influence on direction. It
    // still counts in the distance.
    const voFLOAT ex = _voSound2Vector3Dot(x, rel), ez = _voSound2Vector3Dot(z, rel);
    // Catches an up vector that is parallel to the head without being equal: a zero cross product
    // is divided by its zero length, and the NaN arrives here.
    if (_voSound2IsNaN(ex) || _voSound2IsNaN(ez)) return VOD_SOUND2_NG;

    voFLOAT distance = 0;
    int row = 10;
    const voSINT32 r = _getVolumeBase(l, e, set, &ret->fDistVol, &ret->fDistDecibel, &distance, &row);
    if (r != VOD_SOUND2_OK) return r;
    // A silent emitter still gets a complete, neutral result, so the caller may use ret as usual.
    // Direction, filters and Doppler are not computed.
    if (ret->fDistVol <= 0) {
        for (auto& m : ret->fMatrix) m = 0;
        ret->fLowPass = ret->fHighPass = ret->fPrior = ret->fAngle = 0;
        ret->fReverb = -90.0f;
        ret->fPitchRate = 1.0f;
        return VOD_SOUND2_OK;
    }

    // Azimuth in degrees: 0 ahead, positive to the right, up to 180 behind. The arctangent covers
    // only half a circle, so the rear half is corrected by 180 degrees: ex = 1, ez = -1 gives 45,
    // ex = 1, ez = 1 gives 135 and ex = -1, ez = 1 gives -135. An emitter at, directly above or
    // directly below the listener counts as ahead.
    voFLOAT th;
    if (ez < 0)
        th = ex == 0 ? 0.0f : -std::atan(ex / ez) * kDegPerRad;
    else if (ez > 0)
        th = (ex > 0 ? kPi - std::atan(ex / ez) : -kPi - std::atan(ex / ez)) * kDegPerRad;
    else
        th = ex > 0 ? 90.0f : ex < 0 ? -90.0f : 0.0f;
    if (_voSound2IsNaN(th)) return VOD_SOUND2_NG;

    const VOS_SOUND2_3D_CONFIG_PARAM& s = m_Param3D[set];
    // The sign selects how direction depends on distance. At distance 1, a radius of 4 gives front
    // 0.25, growing to 1 at the radius; a radius of -4 gives 0.75, falling to 0 there. A radius of
    // 0 takes the caller's spDist.
    const voFLOAT R = s.fRadiusDistance;
    voFLOAT front;
    if (R > 0)
        front = distance / R;
    else if (R < 0)
        front = distance < -R ? 1 - distance / -R : 0;
    else
        front = spDist;
    // The radius cases never go below 0, so a negative front comes only from spDist. The surround
    // module takes it as a request to mirror the direction front to back.
    front = front < -1 ? -1 : front > 1 ? 1 : front;

    // Rows are input channels and columns are speakers. A mono source has the same gains in all
    // six rows.
    VOS_SOUND2_SURROUND_MATRIX_PARAM m = {};
    if (channels == 1) {
        VOS_SOUND2_SURROUND_PARAM g;
        voSound2_3DGetSurroundVolume(th, front, centerSp, &g);
        for (auto& rr : m.sSurround) rr = g;
    } else if (channels == 2) {
        voSound2_3DGetSurroundVolumeStereo(th, stereoWide, front, centerSp, &m);
    } else {
        voSound2_3DGetSurroundVolumeMatrix(th, front, centerSp, &m);
    }
    ret->fAngle = th;

    // In the blended case fDistance and fVolume stay unset. Nothing below reads them, as the
    // volume was already settled by _getVolumeBase.
    VOS_SOUND2_3D_CONFIG_PARAM_TABLE t;
    if (row == 0 || row == 10) {
        t = s.table[row == 0 ? 0 : 9];
    } else {
        const VOS_SOUND2_3D_CONFIG_PARAM_TABLE &a = s.table[row - 1], &b = s.table[row];
        auto L = [&](voFLOAT va, voFLOAT vb) { return Lerp(distance, a.fDistance, b.fDistance, va, vb); };
        t.fLfeVolume = L(a.fLfeVolume, b.fLfeVolume);
        t.fReverb = L(a.fReverb, b.fReverb);
        t.fLowPassFilter = L(a.fLowPassFilter, b.fLowPassFilter);
        t.fHighPassFilter = L(a.fHighPassFilter, b.fHighPassFilter);
        t.fPriority = L(a.fPriority, b.fPriority);
    }
    // Must follow the surround call, which leaves column 3 at 0. The LFE gain depends on distance
    // alone, so all rows get the same value, even rows that are otherwise empty.
    for (auto& rr : m.sSurround) rr.fVolume[3] = t.fLfeVolume;
    static_assert(sizeof(m) == sizeof(ret->fMatrix), "6x6 matrix");
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 6; ++k) ret->fMatrix[6 * i + k] = m.sSurround[i].fVolume[k];
    ret->fReverb = t.fReverb;
    ret->fLowPass = t.fLowPassFilter;
    ret->fHighPass = t.fHighPassFilter;
    ret->fPrior = t.fPriority;

    // Doppler from the velocities (world units per frame).
    const voVECTOR3 rv = _voSound2Vector3Sub(e.vVec, l.vVec);
    const voFLOAT rl = _voSound2Vector3Length(rv), dl = _voSound2Vector3Length(rel);
    voFLOAT pitch = 1.0f;
    // Normalizing divides by the length, so without relative motion or without separation the
    // pitch stays at 1.
    if (rl > 0 && dl > 0) {
        voFLOAT c = _voSound2Vector3Dot(_voSound2Vector3Normalize(rv), _voSound2Vector3Normalize(rel));
        // Rounding can push the cosine of two unit vectors slightly past 1.
        c = c < -1 ? -1 : c > 1 ? 1 : c;
        // The divisor is the sonic speed in world units per frame: 340 x 1 x 16 x 0.001 = 5.44.
        // Approaching at 0.544 units per frame has c = -1 and gives 1.1; receding at that speed
        // gives 0.9.
        pitch = 1 - rl * m_fDoppler * c / (m_fSonicSpeed * m_fGameRange * m_fFrameTime * 0.001f);
    }
    // With limit 2 the pitch stays within 0.5..2. The lower bound also lifts the zero or negative
    // results of an emitter receding at the speed of sound or faster.
    if (pitch > m_fDopplerLimit) pitch = m_fDopplerLimit;
    if (pitch < 1 / m_fDopplerLimit) pitch = 1 / m_fDopplerLimit;
    ret->fPitchRate = pitch;
    return VOD_SOUND2_OK;
}

voSINT32 CvoSound2_3D::GetParameter(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                                    voFLOAT spDist, voFLOAT centerSp, VOS_SOUND2_3D_RETPARAM* ret) const {
    return _getParameterBase(l, e, set, 0, spDist, centerSp, 1, ret);
}
voSINT32 CvoSound2_3D::GetParameterStereo(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e,
                                          voSINT32 set, voFLOAT stereoWide, voFLOAT spDist, voFLOAT centerSp,
                                          VOS_SOUND2_3D_RETPARAM* ret) const {
    return _getParameterBase(l, e, set, stereoWide, spDist, centerSp, 2, ret);
}
voSINT32 CvoSound2_3D::GetParameterMatrix(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e,
                                          voSINT32 set, voFLOAT spDist, voFLOAT centerSp,
                                          VOS_SOUND2_3D_RETPARAM* ret) const {
    return _getParameterBase(l, e, set, 0, spDist, centerSp, 6, ret);
}
// Uses only the positions and the cone angle, so the listener's head and up vectors may be unset.
// Null pointers leave volume untouched, while a bad set number writes 0 to it.
voSINT32 CvoSound2_3D::GetVolume(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                                 voFLOAT& volume) const {
    if (!l || !e) return VOD_SOUND2_NG;
    voFLOAT level, dist;
    int row;
    return _getVolumeBase(*l, *e, set, &volume, &level, &dist, &row);
}
voSINT32 CvoSound2_3D::GetVolDecibel(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                                     voFLOAT& decibel) const {
    if (!l || !e) return VOD_SOUND2_NG;
    voFLOAT gain, dist;
    int row;
    return _getVolumeBase(*l, *e, set, &gain, &decibel, &dist, &row);
}

// Angle in degrees, 0..180, between the cone direction and the line from emitter to listener. An
// emitter at the origin with direction (1,0,0) and a listener at (0,0,5) gives 90. Coinciding
// positions have no line to measure and give 0 before the direction is tested for zero.
voSINT32 CvoSound2_3D::GetConeAngle(const voVECTOR3* lp, const voVECTOR3* ep, const voVECTOR3* dir, voFLOAT* angle) {
    if (!lp || !ep || !dir || !angle) return VOD_SOUND2_NG;
    if (_voSound2Vector3IsNaN(*lp) || _voSound2Vector3IsNaN(*ep) || _voSound2Vector3IsNaN(*dir)) return VOD_SOUND2_NG;
    if (Equal(*lp, *ep)) {
        *angle = 0;
        return VOD_SOUND2_OK;
    }
    // A zero cone direction has no angle (it would come out NaN).
    if (IsZero(*dir)) return VOD_SOUND2_NG;
    voFLOAT c = _voSound2Vector3Dot(_voSound2Vector3Normalize(_voSound2Vector3Sub(*lp, *ep)),
                                    _voSound2Vector3Normalize(*dir));
    // acos returns NaN for anything beyond -1..1, and rounding alone can cause that.
    c = c < -1 ? -1 : c > 1 ? 1 : c;
    *angle = std::acos(c) * kDegPerRad;
    return VOD_SOUND2_OK;
}

// Point of the segment p0..p1 nearest to the listener, found by projecting the listener on the
// line and clamping to the ends. For (0,0,0) to (10,0,0) and a listener at (4,3,0), t is 40 / 100
// = 0.4 and the point is (4,0,0).
voSINT32 CvoSound2_3D::LineGetPosition(const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,
                                       voVECTOR3* out) {
    if (!p0 || !p1) return VOD_SOUND2_ERROR_3D_POSITION_NULL;
    if (!l) return VOD_SOUND2_ERROR_3D_LISTENER_NULL;
    if (!out) return VOD_SOUND2_NG;
    const voVECTOR3 D = _voSound2Vector3Sub(*p1, *p0);
    const voFLOAT len2 = _voSound2Vector3Dot(D, D);
    // A segment without length has no direction to project on, so its start point is the answer.
    if (!(len2 > 0)) {
        *out = *p0;
        return VOD_SOUND2_OK;
    }
    const voFLOAT t = _voSound2Vector3Dot(D, _voSound2Vector3Sub(l->vPos, *p0)) / len2;
    if (t < 0)
        *out = *p0;
    else if (t > 1)
        *out = *p1;
    else
        *out = {p0->x + t * D.x, p0->y + t * D.y, p0->z + t * D.z};
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3D::LineGetLength(const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,
                                     voFLOAT* length) {
    if (!length) return VOD_SOUND2_ERROE_3D_LENGTH_NULL;
    voVECTOR3 p;
    // LineGetPosition also refuses a null listener, which makes the dereference after this check
    // valid. On refusal length is not written.
    const voSINT32 r = LineGetPosition(l, p0, p1, &p);
    if (r != VOD_SOUND2_OK) return r;
    *length = _voSound2Vector3Length(_voSound2Vector3Sub(l->vPos, p));
    return VOD_SOUND2_OK;
}

// ---------------------------------------------------------------- library functions
voSINT32 voSound2_3DInit(const void* image, size_t size) {
    if (st_pVo3D) return VOD_SOUND2_ERROR_3D_ALREADY_INITIALIZED;
    CvoSound2_3D* p = _voSound2New<CvoSound2_3D>();
    if (!p) return VOD_SOUND2_NG;
    // The evaluator is installed before the configuration is read. If the image is refused, the
    // error is returned but the evaluator stays with its built-in sets, and another call here
    // reports that it is already initialized; voSound2_3DSetConfig can still load a different
    // image.
    st_pVo3D = p;
    return voSound2_3DSetConfig(image, size);
}
voSINT32 voSound2_3DQuit() {
    if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
    _voSound2Delete(st_pVo3D);
    st_pVo3D = nullptr;
    return VOD_SOUND2_OK;
}
// Header layout: endian mark at byte 4, version at 5 and 6, set count at 8, stride at 12, four
// global factors from 16, then the sets from byte 32. Sets that the image does not supply keep
// their current contents.
voSINT32 voSound2_3DSetConfig(const void* image, size_t size) {
    using namespace nsVoSound2Reader;
    if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
    if (!image || size < VOD_SOUND2_3D_CONFIG_HEADER_SIZE) return VOD_SOUND2_ERROR_3D_CONFIG_DATA_NULL;
    if (U8(image, 5) != 2 || U8(image, 6) != 3) return VOD_SOUND2_ERROR_3D_CONFIG_INVALID_VERSION;
    if (voSINT8(U8(image, 4)) != 1) return VOD_SOUND2_ERROR_3D_CONFIG_INVALID_ENDIAN;
    const voSINT32 num = S32(image, 8);
    const voUINT32 stride = U32(image, 12);
    // Sets may be spaced wider than 304 bytes, and the extra bytes are skipped. A smaller stride
    // would make them overlap.
    if (stride < VOD_SOUND2_3D_CONFIG_PARAM_SIZE) return VOD_SOUND2_ERROR_3D_CONFIG_DATA_NULL;
    // The results are ignored on purpose of the flow: a factor out of range keeps its previous
    // value and loading goes on.
    st_pVo3D->SetGameRange(F32(image, 16));
    st_pVo3D->SetSonicSpeed(F32(image, 20));
    st_pVo3D->SetDopplerLimit(F32(image, 24));
    st_pVo3D->SetDynamicsRate(F32(image, 28));
    // Only the sets that lie wholly inside the image, and only 0..31.
    for (voSINT32 i = 0; i < num && i < VOD_SOUND2_3D_PARAM_NUM; ++i) {
        // Computed in 64 bits so that a huge stride cannot wrap around. With stride 304 and size
        // 640, sets 0 and 1 end at 336 and 640 and are loaded; set 2 would end at 944 and stops
        // the loop.
        const uint64_t off = VOD_SOUND2_3D_CONFIG_HEADER_SIZE + uint64_t(i) * stride;
        if (off + VOD_SOUND2_3D_CONFIG_PARAM_SIZE > size) break;
        st_pVo3D->SetParameterTable(i, static_cast<const unsigned char*>(image) + off);
    }
    return VOD_SOUND2_OK;
}
voSINT32 voSound2_3DSetFrameTime(voFLOAT ms) {
    return st_pVo3D ? st_pVo3D->SetFrameTime(ms) : VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
}

// Chooses the matrix form by the number of channels in the wave. The spread in wide matters only
// for stereo; counts other than 1, 2, 4, 6 and 8 are refused.
voSINT32 voSound2_3DGetParameterChNum(voSINT32 n, const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e,
                                      voSINT32 set, voFLOAT wide, voFLOAT spDist, voFLOAT center,
                                      VOS_SOUND2_3D_RETPARAM* ret) {
    if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
    if (n == 1) return st_pVo3D->GetParameter(l, e, set, spDist, center, ret);
    if (n == 2) return st_pVo3D->GetParameterStereo(l, e, set, wide, spDist, center, ret);
    if (n == 4 || n == 6 || n == 8) return st_pVo3D->GetParameterMatrix(l, e, set, spDist, center, ret);
    return VOD_SOUND2_ERROR_VOICE_INVALID_WAVE_CHNUM;
}
voSINT32 voSound2_3DGetParameter(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                                 voFLOAT spDist, voFLOAT center, VOS_SOUND2_3D_RETPARAM* ret) {
    return st_pVo3D ? st_pVo3D->GetParameter(l, e, set, spDist, center, ret) : VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
}
voSINT32 voSound2_3DGetVolume(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                              voFLOAT* v) {
    if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
    // Has to be tested here, because the method takes a reference and could not detect null
    // itself.
    if (!v) return VOD_SOUND2_NG;
    return st_pVo3D->GetVolume(l, e, set, *v);
}
voSINT32 voSound2_3DGetVolDecibel(const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e, voSINT32 set,
                                  voFLOAT* d) {
    if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
    if (!d) return VOD_SOUND2_NG;
    return st_pVo3D->GetVolDecibel(l, e, set, *d);
}
voSINT32 voSound2_3DGetConeAngle(const voVECTOR3* lp, const voVECTOR3* ep, const voVECTOR3* dir, voFLOAT* a) {
    return st_pVo3D ? CvoSound2_3D::GetConeAngle(lp, ep, dir, a) : VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
}
voSINT32 voSound2_3DLineGetPosition(const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,
                                    voVECTOR3* out) {
    return st_pVo3D ? CvoSound2_3D::LineGetPosition(l, p0, p1, out) : VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
}
voSINT32 voSound2_3DLineGetLength(const VOS_SOUND2_3D_LISTENER* l, const voVECTOR3* p0, const voVECTOR3* p1,
                                  voFLOAT* len) {
    return st_pVo3D ? CvoSound2_3D::LineGetLength(l, p0, p1, len) : VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
}

// ---- global settings ----
#define VO3D_SET(Name)                                                                       \
    voSINT32 voSound2_3DSet##Name(voFLOAT f) {                                               \
        return st_pVo3D ? st_pVo3D->Set##Name(f) : VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;      \
    }                                                                                        \
    voFLOAT voSound2_3DGet##Name() { return st_pVo3D ? st_pVo3D->Get##Name() : 0.0f; }
// Each line defines a setter that passes on the method's range check and a getter that returns 0
// before initialization. For DynamicsRate 0 is also a legal value, so the getter alone does not
// tell the two apart.
VO3D_SET(GameRange)
VO3D_SET(SonicSpeed)
VO3D_SET(DopplerLimit)
VO3D_SET(DynamicsRate)
#undef VO3D_SET
voSINT32 voSound2_3DGetTableNum() { return st_pVo3D ? VOD_SOUND2_3D_TABLE_NUM : VOD_SOUND2_ERROR_3D_NOT_INITIALIZED; }

// ---- per-set tables ----
namespace {
enum class Col { Distance, Volume, Reverb, Lfe, LowPass, HighPass, Priority };
// Returns a reference, so one accessor serves reading and writing. A new Col value without its own
// case would end up on fPriority.
voFLOAT& Field(VOS_SOUND2_3D_CONFIG_PARAM_TABLE& t, Col c) {
    switch (c) {
        case Col::Distance: return t.fDistance;
        case Col::Volume: return t.fVolume;
        case Col::Reverb: return t.fReverb;
        case Col::Lfe: return t.fLfeVolume;
        case Col::LowPass: return t.fLowPassFilter;
        case Col::HighPass: return t.fHighPassFilter;
        default: return t.fPriority;
    }
}
// Copies one column for all ten rows, in the direction given by toSet; v must hold ten floats.
// Volume and LFE move as linear gains, unlike the dB values that SetParameterTable reads.
voSINT32 TableMove(voSINT32 set, voFLOAT* v, Col c, voSINT32 nullErr, bool toSet) {
    if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
    VOS_SOUND2_3D_CONFIG_PARAM* p = st_pVo3D->Param(set);
    if (!p) return VOD_SOUND2_ERROE_3D_PARAMNO_INVALID;
    if (!v) return nullErr;
    // Callers see reverb in dB: setting -30 stores 60, and reading it returns -30.
    const voFLOAT ofs = c == Col::Reverb ? 90.0f : 0.0f;
    for (int r = 0; r < 10; ++r) {
        voFLOAT& f = Field(p->table[r], c);
        if (toSet)
            f = v[r] + ofs;
        else
            v[r] = f - ofs;
    }
    return VOD_SOUND2_OK;
}
}  // namespace
#define VO3D_TABLE(Name, C, NullErr)                                                                         \
    voSINT32 voSound2_3DSetTable##Name(voSINT32 s, const voFLOAT* v) {                                       \
        return TableMove(s, const_cast<voFLOAT*>(v), Col::C, NullErr, true);                                 \
    }                                                                                                        \
    voSINT32 voSound2_3DGetTable##Name(voSINT32 s, voFLOAT* v) { return TableMove(s, v, Col::C, NullErr, false); }
// The setters cast away const only to share TableMove, which does not write to v when toSet is
// true.
VO3D_TABLE(Distance, Distance, VOD_SOUND2_ERROE_3D_DISTANCE_NULL)
VO3D_TABLE(Volume, Volume, VOD_SOUND2_ERROE_3D_VOLUME_NULL)
VO3D_TABLE(Reverb, Reverb, VOD_SOUND2_NG)
VO3D_TABLE(LfeVolume, Lfe, VOD_SOUND2_NG)
VO3D_TABLE(LowPassFilter, LowPass, VOD_SOUND2_NG)
VO3D_TABLE(HighPassFilter, HighPass, VOD_SOUND2_NG)
VO3D_TABLE(Priority, Priority, VOD_SOUND2_NG)
#undef VO3D_TABLE

voSINT32 voSound2_3DSetConfigParam(voSINT32 s, const VOS_SOUND2_3D_CONFIG_PARAM* in) {
    if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
    VOS_SOUND2_3D_CONFIG_PARAM* p = st_pVo3D->Param(s);
    if (!p) return VOD_SOUND2_ERROE_3D_PARAMNO_INVALID;
    if (!in) return VOD_SOUND2_NG;
    *p = *in;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2_3DGetConfigParam(voSINT32 s, VOS_SOUND2_3D_CONFIG_PARAM* out) {
    if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;
    VOS_SOUND2_3D_CONFIG_PARAM* p = st_pVo3D->Param(s);
    if (!p) return VOD_SOUND2_ERROE_3D_PARAMNO_INVALID;
    if (!out) return VOD_SOUND2_NG;
    *out = *p;
    return VOD_SOUND2_OK;
}

// The setter stores any value without a range check. The getter returns 0 both before
// initialization and for a set outside 0..31, which looks the same as a stored 0.
#define VO3D_SINGLE(Name, Member)                                                   \
    voSINT32 voSound2_3DSet##Name(voSINT32 s, voFLOAT f) {                          \
        if (!st_pVo3D) return VOD_SOUND2_ERROR_3D_NOT_INITIALIZED;                  \
        VOS_SOUND2_3D_CONFIG_PARAM* p = st_pVo3D->Param(s);                         \
        if (!p) return VOD_SOUND2_ERROE_3D_PARAMNO_INVALID;                         \
        p->Member = f;                                                              \
        return VOD_SOUND2_OK;                                                       \
    }                                                                               \
    voFLOAT voSound2_3DGet##Name(voSINT32 s) {                                      \
        VOS_SOUND2_3D_CONFIG_PARAM* p = st_pVo3D ? st_pVo3D->Param(s) : nullptr;    \
        return p ? p->Member : 0.0f;                                                \
    }
// ConeGain and DynamicsThreshold are in dB, unlike the linear volume column. The radius is in
// table units, before scaling by the game range.
VO3D_SINGLE(RadiusDistance, fRadiusDistance)
VO3D_SINGLE(ConeInnerAngle, fInnerConeAngle)
VO3D_SINGLE(ConeOuterAngle, fOuterConeAngle)
VO3D_SINGLE(ConeGain, fGainVolume)
VO3D_SINGLE(ConePanOffset, fPanOffset)
VO3D_SINGLE(DynamicsThreshold, fDynamicsThreshold)
#undef VO3D_SINGLE
