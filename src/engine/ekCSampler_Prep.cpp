// Preparing a loaded run for replay: its start moved to the opponent's grid
// place, and the line and heading around its contacts smoothed, so that a
// replayed car does not bounce off walls and cars that are not there.
#include <cmath>

#include "engine/area/ekStageData.h"
#include "engine/ekCAreaProcessor.h"
#include "engine/ekCSampler.h"
#include "engine/ekCSlit.h"
#include "engine/ekDebug.h"
#include "engine/ekFunx.h"

namespace ek {

namespace {

// A half turn is 32768 binary angle units, so a quarter turn of pi/2 radians comes out as 16384.
constexpr float kAngPerRad = 32768.0f / 3.14159265f;

float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

// A road frame over the run's own areas, placed at its first sample.
struct stRunFrame {
    CAreaProcessorStraight Proc;
    CSlit Slit;
    // CanFrame must hold for the run first, because sample 0 is read and its area id indexes
    // pAreaAry here without a check. Slit is handed the address of Proc, so Proc is set up before
    // it.
    explicit stRunFrame(const CSampler& s) {
        Proc.Init(s.pSampleAreaAry);
        Slit.Init(&Proc);
        const SSampleInfo091028& a = s.pSampleAry[0];
        Slit.SetFirst(pAreaAry[a.nAreaId], a.fOdo, 0, a.fPX);
    }
};

bool CanFrame(const CSampler& s) {
    // The order of the tests keeps each read valid: a sample must exist before its area id is
    // read, and the id must lie in 0 to 8 before it indexes pAreaAry.
    return s.nSampleNum > 0 && s.pSampleAreaAry && s.pSampleAreaAry[0] && s.pSampleAry[0].nAreaId >= 0 &&
           s.pSampleAry[0].nAreaId < 9 && pAreaAry[s.pSampleAry[0].nAreaId];
}

}  // namespace

// Walks a road frame along the run to turn each sample's road coordinates into a plane position.
// Both results are copies, so the smoothing that later overwrites the samples does not feed back
// into the angles worked out from them.
void CSampler::Positions(std::vector<geo::CVector2>& pos, std::vector<geo::CAngle>& head) const {
    stRunFrame f(*this);
    pos.resize(nSampleNum);
    head.resize(nSampleNum);
    for (int i = 0; i < nSampleNum; ++i) {
        f.Slit.Consist(pSampleAry[i].fOdo, pSampleAry[i].fPX);
        pos[i] = f.Slit.vPos;
        head[i] = pSampleAry[i].Rot.a[1];
    }
}

// Cuts the run into wall zones W, cuts those again into O at strong hits with an id of 8 or more,
// and lets ZonePass smooth each piece of O. With otherWall set, a second pass takes the uncut wall
// zones and looks at the hits with ids from 8 up.
void CSampler::SmoothCarHit(bool otherWall) {
    const int M = nSampleNum;
    if (M < 100 || !CanFrame(*this)) return;
    const float p = fSampleSec;
    std::vector<geo::CVector2> pos;
    std::vector<geo::CAngle> head;
    Positions(pos, head);

    std::vector<SSmoothZone> W, O;
    // With a sample time of 0.0545 s this is 12 samples.
    const int ww = static_cast<int>(0.667f / p);
    int S = 0, L = 0;
    for (int i = 0; i < M; ++i) {
        if (!(pSampleAry[i].fWall > 4000 || i == M - 1)) continue;
        // A wall contact closes a zone only after more than ww samples without one. With ww 12 and
        // 200 samples, contacts at 40, 45 and 80 give the zones 0-40, 40-80 and 80-199; the one at
        // 45 only moves L.
        if (i - L > ww) {
            W.push_back({S, (S + i) / 2, i});
            MesPrint("[Wall] : %4d - %4d \n", S, i);
            S = i;
        }
        L = i;
    }
    for (const SSmoothZone& w : W) {
        S = w.nStart;
        for (int i = w.nStart; i <= w.nEnd; ++i) {
            const SSampleInfo091028& s = pSampleAry[i];
            // A hit on the zone's first sample yields a zone of zero length, for which both loops
            // of ZonePass run no step.
            if ((s.fHit > 3000 && s.nHitId >= 8) || i >= w.nEnd) {
                O.push_back({S, (S + i) / 2, i});
                MesPrint("[OtherHit] : %4d - %4d \n", S, i);
                S = i;
            }
        }
    }
    for (size_t k = 0; k < O.size(); ++k) {
        MesPrint("<OtherHit %d> (%d - %d)-----------\n", static_cast<int>(k), O[k].nStart, O[k].nEnd);
        ZonePass(pos, head, O[k].nStart, O[k].nEnd, false);
    }
    if (otherWall) {
        // The first pass has rewritten headings, so they are read again and the second pass builds
        // on them. The positions stay those of the line before smoothing.
        for (int i = 0; i < M; ++i) head[i] = pSampleAry[i].Rot.a[1];
        for (size_t k = 0; k < W.size(); ++k) {
            MesPrint("<Ot-WallHit %d> (%d - %d)-----------\n", static_cast<int>(k), W[k].nStart, W[k].nEnd);
            ZonePass(pos, head, W[k].nStart, W[k].nEnd, true);
        }
    }
}

// Groups the contacts strictly between s and e, then smooths the line around strong ones and
// corrects the heading around each group. The entries for s and e at both ends of split and sub
// serve as neighbours that bound the windows.
void CSampler::ZonePass(const std::vector<geo::CVector2>& pos, const std::vector<geo::CAngle>& head, int s,
                        int e, bool otherHit) {
    const int wc = static_cast<int>(0.333f / fSampleSec);
    std::vector<int> split{s};
    std::vector<SSmoothZone> sub{{s, s, s}};
    // Far enough below zero that the first contact always opens a group.
    int last = -19980;
    bool pending = false;
    auto meets = [&](int i) {
        const SSampleInfo091028& x = pSampleAry[i];
        return x.fHit > 400 && (otherHit ? x.nHitId >= 8 : x.nHitId < 8);
    };
    for (int i = s + 1; i <= e - 1; ++i) {
        if (meets(i)) {
            // Contacts at most wc samples apart share a group. With wc 6, s 0 and e 60, contacts
            // at 20, 24 and 40 give the groups 20-24 and 40-40, and split becomes 0, 20, 24, 40,
            // 60.
            if (i - last > wc) {
                if (pending) {
                    split.push_back(last);
                    sub.back().nEnd = last;
                }
                split.push_back(i);
                sub.push_back({i, i, i});
                pending = false;
            } else {
                pending = true;
            }
            last = i;
        }
        // No further contact will come to close a group that is still pending, so its last contact
        // is stored on the final step.
        if (i >= e - 1 && pending) {
            split.push_back(last);
            sub.back().nEnd = last;
        }
    }
    split.push_back(e);
    sub.push_back({e, e, e});

    const int ns = static_cast<int>(split.size());
    for (int k = 1; k <= ns - 3; ++k) {
        const int c = split[k];
        const float hit = pSampleAry[c].fHit;
        if (hit >= 3000) {
            const int n = static_cast<int>(UnivWedge(hit, 3000, 30000, 2, 16));
            // The window is cut at the neighbouring split points so that it does not reach over
            // another contact.
            const int a = c - n > split[k - 1] ? c - n : split[k - 1];
            const int z = c + n < split[k + 1] ? c + n : split[k + 1];
            SmoothZoneCoordinate(a, c, z);
        }
    }
    const int nz = static_cast<int>(sub.size());
    for (int k = 1; k <= nz - 2; ++k) {
        const SSmoothZone& z = sub[k];
        const int nA = static_cast<int>(UnivWedge(pSampleAry[z.nStart].fHit, 3000, 30000, 1, 11));
        const int nB = static_cast<int>(UnivWedge(pSampleAry[z.nEnd].fHit, 3000, 30000, 1, 11));
        // Windows of neighbouring groups may meet only halfway between them. The ramp is zero at a
        // window's ends, so a sample shared by two windows gets its unchanged heading from both.
        const int h0 = (sub[k - 1].nEnd + z.nStart) / 2, h1 = (z.nEnd + sub[k + 1].nStart) / 2;
        const int from = z.nStart - nA > h0 ? z.nStart - nA : h0;
        const int to = z.nEnd + nB < h1 ? z.nEnd + nB : h1;
        CorrectZonePhi(pos, head, from, to);
    }
}

// Replaces the samples from a to z by two joined quadratic B-spline pieces in (fOdo, fPX). Samples
// a and z keep their places, and the recorded point at m counts only through the path lengths and
// step counts on its two sides.
void CSampler::SmoothZoneCoordinate(int a, int m, int z) {
    if (!(a < m && m < z) || a < 0 || z >= nSampleNum) return;
    const float nA = static_cast<float>(m - a), nB = static_cast<float>(z - m);
    const float lenA = GetPathLength(a, m), lenB = GetPathLength(m, z);
    auto pt = [&](int i) { return geo::CVector2(pSampleAry[i].fOdo, pSampleAry[i].fPX); };
    auto unit = [](const geo::CVector2& d) {
        const float l = d.Length();
        return l > 0 ? d * (1 / l) : geo::CVector2(0, 0);
    };
    // End points and directions are taken before the loop, which overwrites the samples they come
    // from.
    const geo::CVector2 uA = unit(pt(a + 1) - pt(a)), uB = unit(pt(z) - pt(z - 1));
    const geo::CVector2 sa = pt(a), sz = pt(z);
    const geo::CVector2 A0 = sa - uA * (0.5f * lenA), A1 = sa + uA * (0.5f * lenA);
    const geo::CVector2 B0 = sz - uB * (0.5f * lenB), B1 = sz + uB * (0.5f * lenB);
    const float q = (nB - nA) * (nB - nA), r = nA * nB * (nA + nB);
    // k is the positive root of r*k^2 + q*k - (nA + nB) = 0. For a 10, m 14, z 18 it is 0.25,
    // which gives gA 4, so the pieces join at sample 14, and cA 0, so K grows evenly: sample 12
    // has K 0.5.
    const float k = (std::sqrt(q * q + 4 * r * (nA + nB)) - q) / (2 * r);
    const float gA = 2 * nA / (nA * k + 1);
    const float split = a + gA;
    const float cA = (k - 1 / nA) * 0.5f / gA;
    const float cB = (k - 1 / nB) * 0.5f / (2 * nB / (nB * k + 1));
    for (int i = a; i <= z; ++i) {
        geo::CVector2 P;
        float K;
        const float j = static_cast<float>(i - a);
        if (split >= static_cast<float>(i)) {
            K = ((j + 1) * cA + 1 / nA) * j;
        } else {
            const float jj = static_cast<float>(z - i);
            K = 1 - ((jj + 1) * cB + 1 / nB) * jj;
        }
        // The three weights add up to 1; K 0.5 gives 0.125, 0.75 and 0.125. At K 1 the first piece
        // reaches the midpoint of A1 and B0, where the second starts at K 0.
        const float Lk = K * K / 2, Mk = 0.5f + K - K * K, N = 0.5f - K + K * K / 2;
        P = split >= static_cast<float>(i) ? A0 * N + A1 * Mk + B0 * Lk : A1 * N + B0 * Mk + B1 * Lk;
        pSampleAry[i].fOdo = P.x;
        pSampleAry[i].fPX = P.y;
    }
}

geo::CAngle CSampler::Sub_GetPseudoSlipAng(const std::vector<geo::CVector2>& P,
                                           const std::vector<geo::CAngle>& H, int from, int to, int i) const {
    const int w = static_cast<int>(0.4f / fSampleSec);
    const float d = 2777.7778f * fSampleSec;
    // Near the end the chord is held back to keep its length of w samples: with from 20, to 32 and
    // w 7, sample 30 uses 25 to 32. In a zone shorter than w it spans the whole zone.
    int t = i < to - w ? i : to - w;
    if (t < from) t = from;
    const int u = t + w < to ? t + w : to;
    const geo::CVector2 D = P[u] - P[t];
    int E = 0;
    if (D.x * D.x + D.y * D.y > d * d) E = static_cast<int>(std::atan2(-D.y, -D.x) * kAngPerRad);
    return geo::CAngle(E - H[t].Get());
}

float CSampler::Sub_GetPseudoPhiRate(int from, int to, int i) const {
    const float p = fSampleSec;
    // The weight rises from 0 at each end to 1 after 0.3 s. At 0.0545 s per sample, the third
    // sample inside has about 0.55 and the sixth has 1; a window shorter than 0.6 s stays below 1.
    const float a = Clamp01((i - from) * p / 0.3f), b = Clamp01((to - i) * p / 0.3f);
    return a < b ? a : b;
}

// The heading with the full correction, which CorrectZonePhi reaches where its ramp is 1.
geo::CAngle CSampler::Sub_GetPseudoPhi(const std::vector<geo::CVector2>& P, const std::vector<geo::CAngle>& H,
                                       int from, int to, int i) const {
    return geo::CAngle(H[i].Get() + Sub_GetPseudoSlipAng(P, H, from, to, i).Get());
}

void CSampler::CorrectZonePhi(const std::vector<geo::CVector2>& P, const std::vector<geo::CAngle>& H,
                              int from, int to) {
    if (from < 0) from = 0;
    if (to > nSampleNum - 1) to = nSampleNum - 1;
    for (int i = from; i <= to; ++i) {
        const int slip = Sub_GetPseudoSlipAng(P, H, from, to, i).Get();
        const float w = Sub_GetPseudoPhiRate(from, to, i);
        // Built from the copied heading H rather than the sample's present one, so overlapping
        // windows replace each other's result and do not add up.
        pSampleAry[i].Rot.a[1] = geo::CAngle(H[i].Get() + static_cast<int>(slip * w));
    }
}

void CSampler::SmoothCoordinate() {
    int i = 0;
    while (i < nSampleNum) {
        const float hit = pSampleAry[i].fHit;
        if (hit >= 3000) {
            const int n = static_cast<int>(UnivWedge(hit, 3000, 30000, 2, 16));
            if (i - n >= 0 && i + n < nSampleNum) {
                SmoothZoneCoordinate(i - n, i, i + n);
                // Jumps past the window just smoothed, so hits inside it do not become centres of
                // their own.
                i += n + 1;
                continue;
            }
        }
        ++i;
    }
}

void CSampler::OffsetGrid(float gridOdo, float gridPx) {
    if (!CanFrame(*this)) return;
    // A copy, because the loop changes sample 0 in its first step while later steps still need the
    // old start.
    const SSampleInfo091028 s0 = pSampleAry[0];
    const float dOdo = gridOdo - s0.fOdo, dPx = gridPx - s0.fPX;
    // The 4 degree slope, taken as binary angle 728.
    const float slope = std::tan(728 * 3.14159265f / 32768.0f);
    // The sideways shift fades out over a length that grows with it, but at least 30000: a dPx of
    // 3500 gives about 50000, and 2000 is raised to 30000.
    const float span = std::fabs(dPx) / slope;
    const float e = s0.fOdo + (span > 30000 ? span : 30000);
    // F1 follows the recorded line and F2 the shifted one. Both are built from sample 0, so they
    // must exist before the loop moves it.
    stRunFrame F1(*this), F2(*this);
    F2.Slit.SetFirst(pAreaAry[s0.nAreaId], s0.fOdo + dOdo, 0, s0.fPX + dPx);
    for (int i = 0; i < nSampleNum; ++i) {
        SSampleInfo091028& s = pSampleAry[i];
        F1.Slit.Consist(s.fOdo, s.fPX);
        const float w = AreaCos(F1.Slit.fOdo, s0.fOdo, e);
        const float oOdo = dOdo * w, oPx = dPx * w;
        // The shift 1000 further on, compared with the shift here, gives the turn of the line.
        // With dOdo 0, a sideways shift falling from 300 to 290 adds atan2(10, 1000), about 104
        // angle units.
        const float wB = AreaCos(F1.Slit.fOdo + 1000, s0.fOdo, e);
        s.Rot.a[1] = geo::CAngle(
            s.Rot.a[1].Get() +
            static_cast<int>(std::atan2(-(dPx * wB - oPx), dOdo * wB + 1000 - oOdo) * kAngPerRad));
        s.fOdo = F1.Slit.fOdo + oOdo;
        s.fPX = F1.Slit.fPX + oPx;
        F2.Slit.Consist(s.fOdo, s.fPX);
        // Left and right may come in either order, so the smaller is taken as the lower bound.
        const float lo = std::fmin(F2.Slit.fLeftPX, F2.Slit.fRightPX),
                    hi = std::fmax(F2.Slit.fLeftPX, F2.Slit.fRightPX);
        if (s.fPX < lo) s.fPX = lo;
        if (s.fPX > hi) s.fPX = hi;
        s.fHeight += F2.Slit.GetY() - F1.Slit.GetY();
        if (F2.Slit.Info.pArea) s.nAreaId = F2.Slit.Info.pArea->eAreaId;
    }
}

// Moves each sample by h along row 1 of its own rotation, so a leaning car also shifts across the
// road. Road position, height and area id are then found anew from the world point.
void CSampler::OffsetHeight(float h) {
    if (!CanFrame(*this)) return;
    stRunFrame F1(*this), F2(*this);
    for (int i = 0; i < nSampleNum; ++i) {
        SSampleInfo091028& s = pSampleAry[i];
        F1.Slit.Consist(s.fOdo, s.fPX);
        geo::CMatrix m;
        m.Set(s.Rot, geo::CVector3());
        geo::CVector3 w = F1.Slit.GetWorld();
        w.y = F1.Slit.GetY() + s.fHeight;
        w += m.Row(1) * h;
        // The plane vector takes world z first and x second.
        F2.Slit.Consist(geo::CVector2(w.z, w.x));
        s.fOdo = F2.Slit.fOdo;
        s.fPX = F2.Slit.fPX;
        s.fHeight = w.y - F2.Slit.GetY();
        if (F2.Slit.Info.pArea) s.nAreaId = F2.Slit.Info.pArea->eAreaId;
    }
}

}  // namespace ek
