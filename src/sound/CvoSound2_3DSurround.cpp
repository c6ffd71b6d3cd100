/*
 * Spreads a sound arriving from a given azimuth over six speakers at roughly constant power. Each
 * output mode has integer master angles and a working copy in degrees; UpdateSpeakerAngle makes
 * one mode current and copies its working angles into the live layout, from which SetSpeakerAngle
 * derives the zones between speakers. CalcSurroundVolume pans within that layout, but looks at the
 * current mode's master angles to decide whether the rear speakers fold into the front. Changed
 * working angles therefore have no effect on panning until UpdateSpeakerAngle runs. All library
 * functions share the single object returned by _voSound2GetSurround.
 */
#include "sound/CvoSound2_3DSurround.h"

#include <cmath>
#include <cstring>

#include "sound/CvoSound2Calc.h"
#include "sound/VoSound2.h"

// These values index the angle arrays as well as the gain columns, so the LFE is column 3
// everywhere.
enum { SP_L, SP_R, SP_C, SP_LFE, SP_LS, SP_RS };

// Folds an angle into 0 up to but not including 360: -30 becomes 330 and 750 becomes 30. The zone
// tests depend on this range.
voFLOAT _voSound2GetAngle360(voFLOAT a) {
    // A non-finite angle has no direction: it counts as straight ahead.
    if (!std::isfinite(a)) return 0;
    voFLOAT r = std::fmod(a, 360.0f);  // a - 360 x the integer part of a / 360, exactly
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;  // a tiny negative fraction rounds up to 360
    return r;
}
// Signed form, above -180 and up to 180: 330 becomes -30, while 180 stays 180.
voFLOAT _voSound2GetAngle180(voFLOAT a) {
    const voFLOAT r = _voSound2GetAngle360(a);
    return r > 180.0f ? r - 360.0f : r;
}

namespace {
bool BadMode(voSINT32 mode) { return mode < 0 || mode >= VOD_SOUND2_OUTPUTMODE_MAX; }
voFLOAT Wrap(voFLOAT a) { return _voSound2GetAngle360(a); }
}  // namespace

// Gives all modes the same layout and makes mode 0 current, so panning works before any angle has
// been set.
CvoSound2_3DSurround::CvoSound2_3DSurround() {
    static const voSINT32 def[6] = {-30, 30, 0, 0, -110, 110};
    for (int m = 0; m < VOD_SOUND2_OUTPUTMODE_MAX; ++m)
        for (int k = 0; k < 6; ++k) {
            m_nMasterAngle[m][k] = def[k];
            m_sSpeakerParam[m].fAngle[k] = Wrap(voFLOAT(def[k]));
        }
    m_nMode = 0;
    SetSpeakerAngle(-30, 30, 0, -110, 110);
}

// A quarter sine wave. Two shares p and 1 - p yield a sine and a cosine, whose squares add up to
// 1, so power stays constant across a pan; 0.5 gives 0.7071 on both sides.
voFLOAT CvoSound2_3DSurround::_crossFadeVolume(voFLOAT p) {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    return std::sin(p * 1.5707964f);
}
// The gain that completes v to a total power of 1: for 0.6 it is 0.8.
voFLOAT CvoSound2_3DSurround::_balanceVolume(voFLOAT v) {
    if (v <= 0) return 1;
    if (v >= 1) return 0;
    return std::sqrt(1 - v * v);
}

// Changes the live layout only, not the tables of any mode. The zone sizes come out positive when
// the wrapped angles follow the order R, RS, LS, L. The default layout wraps to 30, 110, 250 and
// 330, which makes zones 0 to 3 span 60, 80, 140 and 80 degrees.
void CvoSound2_3DSurround::SetSpeakerAngle(voFLOAT l, voFLOAT r, voFLOAT c, voFLOAT ls, voFLOAT rs) {
    auto& s = m_Surround.speaker;
    s[SP_L].fAngle = Wrap(l);
    s[SP_R].fAngle = Wrap(r);
    s[SP_C].fAngle = Wrap(c);
    s[SP_LFE].fAngle = 0;
    s[SP_LS].fAngle = Wrap(ls);
    s[SP_RS].fAngle = Wrap(rs);
    const voFLOAT L = s[SP_L].fAngle, R = s[SP_R].fAngle, LS = s[SP_LS].fAngle, RS = s[SP_RS].fAngle;
    auto& z = m_Surround.zone;
    z[0].fAngleSize = R + 360 - L;
    z[1].fAngleSize = RS - R;
    z[2].fAngleSize = LS - RS;
    z[3].fAngleSize = L - LS;
    // Zones 4 and 5 are the left and right halves of the front zone, divided at 0 degrees.
    z[4].fAngleSize = 360 - L;
    z[5].fAngleSize = R;
    const voFLOAT start[5] = {L, R, RS, LS, L};
    for (int i = 0; i < 5; ++i) z[i].fCenterAngle = Wrap(start[i] + z[i].fAngleSize * 0.5f);
    z[5].fCenterAngle = z[5].fAngleSize * 0.5f;
}

voSINT32 CvoSound2_3DSurround::GetSpeakerAngle(voFLOAT* out) const {
    if (!out) return VOD_SOUND2_ERROE_3D_ANGLE_NULL;
    for (int k = 0; k < 6; ++k) out[k] = m_Surround.speaker[k].fAngle;
    return VOD_SOUND2_OK;
}

// When a mode's master angles put a rear speaker at its front speaker, the working angle follows
// the front too. It reads the front angles just stored, so callers run it last.
void CvoSound2_3DSurround::_foldRearToFront(voSINT32 mode) {
    voFLOAT* a = m_sSpeakerParam[mode].fAngle;
    if (m_nMasterAngle[mode][SP_L] == m_nMasterAngle[mode][SP_LS]) a[SP_LS] = a[SP_L];
    if (m_nMasterAngle[mode][SP_R] == m_nMasterAngle[mode][SP_RS]) a[SP_RS] = a[SP_R];
}

voSINT32 CvoSound2_3DSurround::SetSpeakerAngleMode(voSINT32 mode, voFLOAT l, voFLOAT r, voFLOAT c, voFLOAT ls,
                                                   voFLOAT rs) {
    if (BadMode(mode)) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    voFLOAT* a = m_sSpeakerParam[mode].fAngle;
    a[SP_L] = Wrap(l);
    a[SP_R] = Wrap(r);
    a[SP_C] = Wrap(c);
    a[SP_LFE] = 0;
    a[SP_LS] = Wrap(ls);
    a[SP_RS] = Wrap(rs);
    _foldRearToFront(mode);
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3DSurround::GetSpeakerAngleMode(voSINT32 mode, voFLOAT* out) const {
    if (BadMode(mode)) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    if (!out) return VOD_SOUND2_ERROE_3D_ANGLE_NULL;
    std::memcpy(out, m_sSpeakerParam[mode].fAngle, sizeof(voFLOAT) * 6);
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3DSurround::SetSpeakerChAngleMode(voSINT32 mode, voSINT32 ch, voFLOAT angle) {
    if (BadMode(mode)) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    if (ch < 0 || ch > 5) return VOD_SOUND2_ERROR_3D_INVALID_SPEAKER_CH;
    // An angle stored for the LFE stays in the mode's table, as SetSpeakerAngle always sets the
    // live one to 0.
    m_sSpeakerParam[mode].fAngle[ch] = Wrap(angle);
    _foldRearToFront(mode);
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3DSurround::GetSpeakerChAngleMode(voSINT32 mode, voSINT32 ch, voFLOAT* out) const {
    if (BadMode(mode)) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    if (ch < 0 || ch > 5) return VOD_SOUND2_ERROR_3D_INVALID_SPEAKER_CH;
    if (!out) return VOD_SOUND2_ERROE_3D_ANGLE_NULL;
    *out = m_sSpeakerParam[mode].fAngle[ch];
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3DSurround::ResetSpeakerAngleMode(voSINT32 mode) {
    if (BadMode(mode)) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    const voSINT32* m = m_nMasterAngle[mode];
    // Going through the setter wraps the signed master angles and applies the rear fold again.
    return SetSpeakerAngleMode(mode, voFLOAT(m[SP_L]), voFLOAT(m[SP_R]), voFLOAT(m[SP_C]), voFLOAT(m[SP_LS]),
                               voFLOAT(m[SP_RS]));
}
// Replaces the master angles and leaves the working angles alone until ResetSpeakerAngleMode. For
// the current mode, however, the fold decision in CalcSurroundVolume changes at once.
voSINT32 CvoSound2_3DSurround::SetDefaultSpeakerAngle(voSINT32 mode, voSINT32 l, voSINT32 r, voSINT32 c,
                                                      voSINT32 ls, voSINT32 rs) {
    if (BadMode(mode)) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    const voSINT32 v[6] = {l, r, c, 0, ls, rs};
    std::memcpy(m_nMasterAngle[mode], v, sizeof(v));
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3DSurround::GetDefaultSpeakerAngle(voSINT32 mode, voSINT32* out) const {
    if (BadMode(mode)) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    if (!out) return VOD_SOUND2_ERROE_3D_ANGLE_NULL;
    std::memcpy(out, m_nMasterAngle[mode], sizeof(voSINT32) * 6);
    return VOD_SOUND2_OK;
}
voSINT32 CvoSound2_3DSurround::UpdateSpeakerAngle(voSINT32 mode) {
    if (BadMode(mode)) return VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE;
    m_nMode = mode;
    const voFLOAT* a = m_sSpeakerParam[mode].fAngle;
    SetSpeakerAngle(a[SP_L], a[SP_R], a[SP_C], a[SP_LS], a[SP_RS]);
    return VOD_SOUND2_OK;
}

// Expects an angle already wrapped. The front zone runs through 0, which is why it is tested from
// both ends. With the default layout 10 and 330 give zone 0, 70 gives 1, 110 and 250 give 2, and
// 251 gives 3.
int CvoSound2_3DSurround::_getZoneNumber(voFLOAT a) const {
    const auto& s = m_Surround.speaker;
    if (a <= s[SP_R].fAngle) return 0;
    if (a < s[SP_RS].fAngle) return 1;
    if (a >= s[SP_L].fAngle) return 0;
    if (a > s[SP_LS].fAngle) return 3;
    return 2;
}

// Pans between the two speakers enclosing the angle, spills part of the power to the opposite pair
// as front drops toward 0, then folds the rear if the mode asks for it and finally moves a share
// to the centre. The centre step comes last because it rescales the finished front gains.
void CvoSound2_3DSurround::CalcSurroundVolume(voFLOAT angle, voFLOAT front, voFLOAT center,
                                              VOS_SOUND2_SURROUND_PARAM* outp) const {
    voFLOAT* out = outp->fVolume;
    for (int k = 0; k < 6; ++k) out[k] = 0;
    const voSINT32* master = m_nMasterAngle[m_nMode];
    // With both front speakers at 0 degrees there is no direction to express, so left and right
    // get equal gains with a total power of 1.
    if (master[SP_L] == 0 && master[SP_R] == 0) {
        out[SP_L] = out[SP_R] = 0.70710677f;
        return;
    }
    voFLOAT a = Wrap(angle), f = front;
    if (f < 0) {
        f = -f;
        // Mirrors front to back while keeping the side: 30 becomes 150 and 330 becomes 210. The
        // result needs no wrapping.
        a = a > 180 ? 540 - a : 180 - a;
    }
    const int zone = _getZoneNumber(a);
    const voFLOAT centre = m_Surround.zone[zone].fCenterAngle;
    // Pulls the angle toward the zone centre by the shorter way. In the front zone, 20 degrees
    // with f = 0.5 becomes 10; f = 1 keeps the angle and f = 0 lands on the centre.
    const voFLOAT ap = Wrap(a + _voSound2GetAngle180(centre - a) * (1 - f));
    // At f = 1 the near pair gets everything. At f = 0 both pairs get 0.7071, and at the zone
    // centre each of the four speakers then ends up at 0.5.
    const voFLOAT nearV = _crossFadeVolume(0.5f * f + 0.5f);
    const voFLOAT farV = _balanceVolume(nearV);

    static const int pair[4][2] = {{SP_L, SP_R}, {SP_R, SP_RS}, {SP_RS, SP_LS}, {SP_LS, SP_L}};
    // Partners of the near pair, index by index, sharing its gains: mirrored front to back for
    // zones 0 and 2, left to right for zones 1 and 3.
    static const int farPair[4][2] = {{SP_LS, SP_RS}, {SP_L, SP_LS}, {SP_R, SP_L}, {SP_RS, SP_R}};
    const voFLOAT s1 = m_Surround.speaker[pair[zone][0]].fAngle, s2 = m_Surround.speaker[pair[zone][1]].fAngle;
    const voFLOAT span = Wrap(s2 - s1);
    voFLOAT r1 = 0, r2 = 0;
    // Speakers at the same angle leave no span to divide by. Otherwise the nearer speaker gets the
    // larger share: at 15 degrees between 330 and 30, r1 is 15 / 60 = 0.25 and r2 is 45 / 60 =
    // 0.75.
    if (span != 0) {
        r1 = (span - Wrap(ap - s1)) / span;
        r2 = (span - Wrap(s2 - ap)) / span;
    }
    const voFLOAT g1 = _crossFadeVolume(r1), g2 = _crossFadeVolume(r2);
    out[pair[zone][0]] = nearV * g1;
    out[pair[zone][1]] = nearV * g2;
    out[farPair[zone][0]] = farV * g1;
    out[farPair[zone][1]] = farV * g2;

    const voFLOAT zero = voSound2GetVolZeroDecibel();
    const voFLOAT ofs = _voSound2GetDownmixRearVolOfs();
    // Adds a rear speaker to its front one in dB, after applying the downmix offset and holding
    // the result at or above the silence level. The rear is then cleared so that its signal is not
    // output twice.
    auto fold = [&](int front_, int rear) {
        const voFLOAT rearDb = _voSound2VolumeToDecibelsPlain(out[rear]) + ofs;
        out[front_] = _voSound2DecibelsToVolumePlain(
            _voSound2AddDecibelsPlain(_voSound2VolumeToDecibelsPlain(out[front_]), rearDb > zero ? rearDb : zero));
        out[rear] = 0;
    };
    if (master[SP_L] == master[SP_LS]) fold(SP_L, SP_LS);
    if (master[SP_R] == master[SP_RS]) fold(SP_R, SP_RS);

    out[SP_C] = 0;
    // The centre is used only for a sound in the front zone of a mode whose left rear is not
    // folded. The power of cv is split between centre and the front speaker on the sound's side,
    // with the centre taken as 0 degrees. With center = 1 and R at 30, a sound at 15 gives 0.7071
    // to each.
    if (master[SP_L] != master[SP_LS] && center > 0 && zone == 0) {
        const voFLOAT cv = _crossFadeVolume(center), cb = _balanceVolume(cv), a0 = Wrap(angle);
        const voFLOAT R = m_Surround.speaker[SP_R].fAngle, L = m_Surround.speaker[SP_L].fAngle;
        voFLOAT shareL = 0, shareR = 0;
        if (a0 <= R) {
            shareR = cv * _crossFadeVolume(R != 0 ? a0 / R : 1.0f);
            out[SP_C] = cv * _crossFadeVolume(R != 0 ? (R - a0) / R : 0.0f);
        } else {
            const voFLOAT t = 360 - L;
            shareL = cv * _crossFadeVolume(t != 0 ? (t - (a0 - L)) / t : 1.0f);
            out[SP_C] = cv * _crossFadeVolume(t != 0 ? (a0 - L) / t : 0.0f);
        }
        // The earlier pan, reduced by cb, and the new share are added as powers, not as
        // amplitudes.
        out[SP_L] = std::sqrt((cb * out[SP_L]) * (cb * out[SP_L]) + shareL * shareL);
        out[SP_R] = std::sqrt((cb * out[SP_R]) * (cb * out[SP_R]) + shareR * shareR);
    }
    for (int k = 0; k < 6; ++k)
        if (out[k] < 0) out[k] = 0;
}

CvoSound2_3DSurround& _voSound2GetSurround() {
    // Constructed on first use and independent of voSound2_3DInit and voSound2_3DQuit, so speaker
    // angles survive a restart of the evaluator.
    static CvoSound2_3DSurround st_voSurround;
    return st_voSurround;
}

voSINT32 voSound2_3DGetSurroundVolume(voFLOAT angle, voFLOAT front, voFLOAT center, VOS_SOUND2_SURROUND_PARAM* p) {
    if (!p) return VOD_SOUND2_NG;
    _voSound2GetSurround().CalcSurroundVolume(angle, front, center, p);
    return VOD_SOUND2_OK;
}
// Treats the two channels as separate sources around the angle: at angle 0 with wide 10 they sit
// at -40 and 40. The other four rows stay 0.
voSINT32 voSound2_3DGetSurroundVolumeStereo(voFLOAT angle, voFLOAT wide, voFLOAT front, voFLOAT center,
                                            VOS_SOUND2_SURROUND_MATRIX_PARAM* m) {
    if (!m) return VOD_SOUND2_NG;
    std::memset(m, 0, sizeof(*m));
    _voSound2GetSurround().CalcSurroundVolume(angle - 30 - wide, front, center, &m->sSurround[0]);
    _voSound2GetSurround().CalcSurroundVolume(angle + 30 + wide, front, center, &m->sSurround[1]);
    return VOD_SOUND2_OK;
}
// Rotates a whole six-channel layout by the angle. At 90, the left channel moves from -30 to 60
// and the right rear from 110 to 200.
voSINT32 voSound2_3DGetSurroundVolumeMatrix(voFLOAT angle, voFLOAT front, voFLOAT center,
                                            VOS_SOUND2_SURROUND_MATRIX_PARAM* m) {
    if (!m) return VOD_SOUND2_NG;
    static const voFLOAT d[6] = {-30, 30, 0, 0, -110, 110};
    for (int i = 0; i < 6; ++i) _voSound2GetSurround().CalcSurroundVolume(angle + d[i], front, center, &m->sSurround[i]);
    // The LFE input has no direction, so its row is cleared after the loop.
    for (int k = 0; k < 6; ++k) m->sSurround[3].fVolume[k] = 0;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2_3DGetSurroundVolumeChNum(voSINT32 n, voFLOAT angle, voFLOAT wide, voFLOAT front, voFLOAT center,
                                           voFLOAT lfe, VOS_SOUND2_SURROUND_MATRIX_PARAM* m) {
    if (n <= 0 || !m) return VOD_SOUND2_NG;
    if (n == 1) {
        VOS_SOUND2_SURROUND_PARAM g;
        _voSound2GetSurround().CalcSurroundVolume(angle, front, center, &g);
        for (int i = 0; i < 6; ++i) m->sSurround[i] = g;
    } else if (n == 2) {
        voSound2_3DGetSurroundVolumeStereo(angle, wide, front, center, m);
    } else {
        voSound2_3DGetSurroundVolumeMatrix(angle, front, center, m);
    }
    // Comes after the panning, which leaves the LFE column at 0.
    for (int i = 0; i < 6; ++i) m->sSurround[i].fVolume[3] = lfe;
    return VOD_SOUND2_OK;
}
// Takes effect at once but belongs to no mode, so the next voSound2_3DUpdateSpeakerAngle
// overwrites it.
voSINT32 voSound2_3DSetSpeakerAngle(voFLOAT l, voFLOAT r, voFLOAT c, voFLOAT ls, voFLOAT rs) {
    _voSound2GetSurround().SetSpeakerAngle(l, r, c, ls, rs);
    return VOD_SOUND2_OK;
}
voSINT32 voSound2_3DGetSpeakerAngle(voFLOAT* out) { return _voSound2GetSurround().GetSpeakerAngle(out); }
voSINT32 voSound2_3DSetSpeakerAngleMode(voSINT32 mode, voFLOAT l, voFLOAT r, voFLOAT c, voFLOAT ls, voFLOAT rs) {
    return _voSound2GetSurround().SetSpeakerAngleMode(mode, l, r, c, ls, rs);
}
voSINT32 voSound2_3DGetSpeakerAngleMode(voSINT32 mode, voFLOAT* out) {
    return _voSound2GetSurround().GetSpeakerAngleMode(mode, out);
}
voSINT32 voSound2_3DSetSpeakerChAngleMode(voSINT32 mode, voSINT32 ch, voFLOAT angle) {
    return _voSound2GetSurround().SetSpeakerChAngleMode(mode, ch, angle);
}
voSINT32 voSound2_3DGetSpeakerChAngleMode(voSINT32 mode, voSINT32 ch, voFLOAT* out) {
    return _voSound2GetSurround().GetSpeakerChAngleMode(mode, ch, out);
}
voSINT32 voSound2_3DResetSpeakerAngleMode(voSINT32 mode) { return _voSound2GetSurround().ResetSpeakerAngleMode(mode); }
voSINT32 voSound2_3DSetDefaultSpeakerAngleMode(voSINT32 mode, voSINT32 l, voSINT32 r, voSINT32 c, voSINT32 ls,
                                               voSINT32 rs) {
    return _voSound2GetSurround().SetDefaultSpeakerAngle(mode, l, r, c, ls, rs);
}
voSINT32 voSound2_3DGetDefaultSpeakerAngleMode(voSINT32 mode, voSINT32* out) {
    return _voSound2GetSurround().GetDefaultSpeakerAngle(mode, out);
}
// To bring new default angles into use, call voSound2_3DResetSpeakerAngleMode first and then this
// function with the same mode.
voSINT32 voSound2_3DUpdateSpeakerAngle(voSINT32 mode) { return _voSound2GetSurround().UpdateSpeakerAngle(mode); }
