/*
 * Moves a gain onto controlled buses while their input buses are loud, and eases it back to 0
 * afterwards. Main first decides which entries are active, then steps their gains and writes them
 * to the buses, then aligns idle entries that share a bus. An entry with fGain 0 is switched off.
 */
#include "sound/CvoSound2Comp.h"

#include <cmath>

#include "sound/VoSound2.h"
#include "sound/VoSound2Bus.h"

void CvoSound2Comp::ResetRecords() {
    // Starting from the zero level keeps GetInfo from reporting a stale input before Main has run.
    for (auto& s : m_sParam) s = {0, voSound2GetVolZeroDecibel(), false, false, false, false, -1};
}
void CvoSound2Comp::Reset(const VOS_SOUND2_CONFIG_COMP_PARAM* c, voSINT32 n) {
    ResetRecords();
    for (voSINT32 i = 0; c && i < n && i < VOD_SOUND2_COMP_MAX; ++i)
        if (c[i].fGain != 0) _voSound2BusSetCompDecibel(c[i].nCompBus, 0);
}
bool CvoSound2Comp::IsInputBus(const VOS_SOUND2_CONFIG_COMP_PARAM* c, voSINT32 n, voSINT32 bus) {
    for (voSINT32 i = 0; c && i < n && i < VOD_SOUND2_COMP_MAX; ++i)
        if (c[i].fGain != 0 && c[i].nInputBus == bus) return true;
    return false;
}
voSINT32 CvoSound2Comp::GetInfo(voSINT32 no, VOS_SOUND2_COMP_INFO* info) const {
    if (no < 0 || no >= VOD_SOUND2_COMP_MAX || !info) return VOD_SOUND2_NG;
    info->bComp = m_sParam[no].bComp;
    info->bRelease = m_sParam[no].bRelease;
    info->fInputDecibel = m_sParam[no].fInputDecibel;
    info->fCurGain = m_sParam[no].fCurGain;
    return VOD_SOUND2_OK;
}

// busDb needs VOD_SOUND2_BUS_NUM entries, and t is in milliseconds, since the times in c are
// multiplied by 1000.
void CvoSound2Comp::Main(voSINT32 t, const voFLOAT* busDb, const VOS_SOUND2_CONFIG_COMP_PARAM* c, voSINT32 n) {
    if (n <= 0 || !c) return;
    if (n > VOD_SOUND2_COMP_MAX) n = VOD_SOUND2_COMP_MAX;
    const voFLOAT zero = voSound2GetVolZeroDecibel();
    for (voSINT32 i = 0; i < n; ++i) {
        SCompParam& s = m_sParam[i];
        s.fInputDecibel = voUINT32(c[i].nInputBus) < VOD_SOUND2_BUS_NUM ? busDb[c[i].nInputBus] : zero;
        s.bLastComp = s.bComp;
        s.bComp = c[i].fGain != 0 && s.fInputDecibel >= c[i].fThresholdLevel;
        // An earlier active entry with a stronger gain on the same bus suppresses this one;
        // earlier flags are already final here.
        for (voSINT32 j = 0; j < i && s.bComp; ++j)
            if (c[j].nCompBus == c[i].nCompBus && m_sParam[j].bComp && std::fabs(c[j].fGain) > std::fabs(c[i].fGain))
                s.bComp = false;
        s.bUpdate = false;
        s.nOtherNo = -1;
    }
    for (voSINT32 i = 0; i < n; ++i) {
        SCompParam& s = m_sParam[i];
        const voFLOAT G = c[i].fGain, g = s.fCurGain;
        if (s.bComp) {
            s.bUpdate = true;
            s.bRelease = false;
            if (g != G) {
                // Rate in dB per millisecond: -6 dB over 0.5 s is -0.012, so a 16 ms step adds
                // -0.192.
                const voFLOAT r = c[i].fAttackTime > 0 ? G / (1000.0f * c[i].fAttackTime) : G;
                const bool beyond = (G < 0 && g < G) || (G > 0 && g > G);
                voFLOAT ng = beyond ? g - r * voFLOAT(t) : g + r * voFLOAT(t);
                // Stops a step that would pass the target: -5.9 - 0.192 ends at -6.
                if ((ng < 0) == (G < 0) && std::fabs(ng) >= std::fabs(G)) ng = G;
                s.fCurGain = ng;
            }
        } else {
            // Another active entry now drives this bus, so a release already under way here is
            // dropped.
            for (voSINT32 m = 0; m < n; ++m)
                if (m != i && c[m].nCompBus == c[i].nCompBus && m_sParam[m].bComp) {
                    s.nOtherNo = m;
                    s.bRelease = false;
                }
            if (s.bLastComp || s.bRelease) {
                s.bUpdate = true;
                if (c[i].fReleaseTime <= 0) {
                    // No release time: back to 0 at once (a rate of 0 would hold the duck for ever).
                    s.fCurGain = 0;
                    s.bRelease = false;
                } else {
                    // The rate comes from the full gain, so a release from a partial gain ends
                    // sooner. For -6 dB over 1 s, 100 ms take -6 to -5.4.
                    voFLOAT e = -G / (1000.0f * c[i].fReleaseTime);
                    // The step must point towards 0, whichever sign the current gain has.
                    if (e * g > 0) e = -e;
                    const voFLOAT ng = g + e * voFLOAT(t);
                    // A product of 0 or less means the gain reached or crossed 0, which ends the
                    // release.
                    if (g * ng <= 0) {
                        s.fCurGain = 0;
                        s.bRelease = false;
                    } else {
                        s.fCurGain = ng;
                        s.bRelease = true;
                    }
                }
            }
        }
        if (s.bUpdate) _voSound2BusSetCompDecibel(c[i].nCompBus, s.fCurGain);
    }
    // Idle entries take over the gain of an updated entry on their bus, so a later attack starts
    // from that level instead of an old one.
    for (voSINT32 i = 0; i < n; ++i) {
        if (m_sParam[i].bUpdate) continue;
        for (voSINT32 j = 0; j < n; ++j)
            if (j != i && m_sParam[j].bUpdate && c[j].nCompBus == c[i].nCompBus) m_sParam[i].fCurGain = m_sParam[j].fCurGain;
    }
}
