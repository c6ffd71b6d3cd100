/*
 * Turns a tone's stored volume, pitch and pan into playing values, with optional random variation,
 * and converts between decibels, gains, cents and rates. The random helpers draw from one seed
 * shared by the whole program, so every draw shifts the sequence for all users.
 */
#include "sound/CvoSound2Calc.h"

#include <cmath>
#include <cstdlib>

#include "sound/CvoSound2BankInfo.h"
#include "sound/VoSound2.h"

namespace {
voUINT32 st_nSeed = 0;
}

voSINT32 _voSound2Rand() {
    // Unsigned arithmetic wraps by definition. Bits 16 to 30 form the result, 0 to 32767; seed 0
    // becomes 12345, whose first draw is 0.
    st_nSeed = st_nSeed * 110515245u + 12345u;
    return voSINT32((st_nSeed >> 16) & 0x7FFF);
}
voSINT32 _voSound2GetRandMax() { return 32767; }
void _voSound2Srand(voUINT32 nSeed) { st_nSeed = nSeed; }

// The factors are 1/1200 and ln 2, so 1200 cents give a rate of 2.
voFLOAT _voSound2CentToPitchRate(voFLOAT fCent) { return std::exp(fCent * 0.00083333335f * 0.6931472f); }
voFLOAT _voSound2PitchRateToCent(voFLOAT r) { return std::log(r) * 1.442695f * 12.0f * 100.0f; }
voFLOAT _voSound2PitchRateToOctave(voFLOAT r) { return std::log(r) * 1.442695f; }
voFLOAT _voSound2DecibelsToVolumePlain(voFLOAT d) {
    // Written as a negated comparison so that NaN also gives silence.
    if (!(d > voSound2GetVolZeroDecibel())) return 0.0f;
    // The factor is ln(10)/20, an amplitude gain: -20 dB gives 0.1.
    return std::exp(d * 0.115129255f);
}
voFLOAT _voSound2DecibelsToVolumeForAdd(voFLOAT d) {
    if (!(d > voSound2GetVolZeroDecibel())) return 0.0f;
    return std::exp(d * 0.1f * 2.3025851f);
}
// Adds powers, not amplitudes: 0 dB and 0 dB give about 3.01 dB. A silent operand returns the
// other unchanged.
voFLOAT _voSound2AddDecibelsPlain(voFLOAT a, voFLOAT b) {
    const voFLOAT z = voSound2GetVolZeroDecibel();
    if (a <= z) return b;
    if (b <= z) return a;
    const voFLOAT p = _voSound2DecibelsToVolumeForAdd(a) + _voSound2DecibelsToVolumeForAdd(b);
    return p > 0 ? 10.0f * std::log10(p) : z;
}
voFLOAT _voSound2VolumeToDecibelsPlain(voFLOAT v) {
    return v > 0 ? 20.0f * std::log10(v) : voSound2GetVolZeroDecibel();
}

voSINT32 CvoSound2Calc::_getRandInt32(voSINT32 nRange, bool bRandFlag) {
    if (nRange == 0) return 0;
    // Negating as unsigned keeps the most negative range from overflowing.
    const voUINT32 m = nRange < 0 ? 0u - voUINT32(nRange) : voUINT32(nRange);
    // The magnitude is 1 to m, never 0. With bRandFlag a second draw picks the sign; otherwise the
    // range's sign is kept.
    voSINT32 r = voSINT32(voUINT32(_voSound2Rand()) % m + 1);
    if (bRandFlag) {
        if (_voSound2Rand() & 1) r = -r;
    } else if (nRange < 0) {
        r = -r;
    }
    return r;
}
voSINT32 CvoSound2Calc::_getRandPitch(voSINT32 nPitch, bool bRandFlag) {
    voSINT32 r = _getRandInt32(nPitch, bRandFlag);
    // An exact repeat is halved: 50 after 50 becomes 25, and 25 is what the next draw is compared
    // with.
    if (r == m_nRandPitch) r /= 2;
    m_nRandPitch = r;
    return r;
}
voFLOAT CvoSound2Calc::_getRandFloat(voFLOAT fRange, bool bRandFlag) {
    if (fRange == 0) return 0;
    const voFLOAT m = std::fabs(fRange);
    voFLOAT r = voFLOAT(_voSound2Rand()) / 32767.0f * m;
    if (bRandFlag) {
        if (_voSound2Rand() & 1) r = -r;
    } else if (fRange < 0) {
        r = -r;
    }
    return r;
}

voFLOAT CvoSound2Calc::GetBaseVol(const stVoSound2Tone& t) {
    return t.sheet.fVol + _getRandFloat(t.sheet.fRandVol, t.attr.nRandFlag & 2);
}
voFLOAT CvoSound2Calc::GetBasePitch(const stVoSound2Tone& t) {
    if (t.sheet.nRandPitch == 0) return voFLOAT(t.sheet.nPitch);
    return voFLOAT(int64_t(t.sheet.nPitch) + _getRandPitch(t.sheet.nRandPitch, t.attr.nRandFlag & 1));
}
voFLOAT CvoSound2Calc::GetBasePan(const stVoSound2Tone& t) {
    return t.sheet.fPan + _getRandFloat(t.sheet.fRandPan, t.attr.nRandFlag & 4);
}
voFLOAT CvoSound2Calc::GetBaseSpeakerDistance(const stVoSound2Tone& t) {
    const voFLOAT d = t.sheet.fSpDist + _getRandFloat(t.sheet.fRandSpDist, t.attr.nRandFlag & 8);
    return d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
}
voFLOAT CvoSound2Calc::GetVol(voFLOAT fBaseVol, voFLOAT fProgVol, voFLOAT fBusVol, voFLOAT fOffsetVol,
                              voFLOAT fLimitVol) {
    const voFLOAT s = fProgVol + fBaseVol + fBusVol;
    // The offset applies only above the limit: with limit -6 and offset -3, a sum of -4 becomes -7
    // while -8 stays.
    return s > fLimitVol ? s + fOffsetVol : s;
}
voFLOAT CvoSound2Calc::GetPitch(voFLOAT fBasePitch, voSINT32 nProgPitch, voSINT32 nBusPitch, voFLOAT f3dPitch,
                                voFLOAT fAdjustPitch) {
    const voFLOAT d = voFLOAT(int64_t(nProgPitch) + nBusPitch) + f3dPitch;
    // A negative fAdjustPitch means no scaling. Otherwise base 100, change 200 and factor 0.5 give
    // 200.
    return fAdjustPitch < 0 ? fBasePitch + d : fBasePitch + fAdjustPitch * d;
}
voFLOAT CvoSound2Calc::GetEnvelopeAr(voSINT32 nAr, voSINT32 nTime) {
    // A zero attack is at full level at once, which also avoids dividing by zero; 50 of 200 gives
    // 0.25.
    if (nAr <= 0 || nTime > nAr) return 1.0f;
    const voFLOAT v = voFLOAT(nTime) / voFLOAT(nAr);
    return v < 1.0f ? v : 1.0f;
}
voFLOAT CvoSound2Calc::GetEnvelopeRr(voSINT32 nRr, voSINT32 nTime) {
    if (nRr <= 0 || nTime > nRr) return 0.0f;
    const voFLOAT v = 1.0f - voFLOAT(nTime) / voFLOAT(nRr);
    return v > 0.0f ? v : 0.0f;
}
