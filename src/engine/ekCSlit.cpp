/*
 * Keeps four consecutive road sections loaded around a position and converts between odometer,
 * lateral offset and ground position inside them. Placing or moving the frame first shifts the
 * window so that Sec[1] holds the position, then solves rate, chord point and lateral, and last
 * derives edges, height, curvature and tangent. Each stage reads what the one before stored, so
 * their order is fixed. Queries close to the car read the window, while those reaching further
 * walk a copy of the area cursor and leave the frame where it is. CSlitAdv adds rates of change
 * and a limit on backing up.
 */
#include "engine/ekCSlit.h"

#include <cmath>

#include "engine/ekCElapse.h"

namespace ek {
namespace {

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline geo::CVector2 Lerp(const geo::CVector2& a, const geo::CVector2& b, float t) {
    return a * (1 - t) + b * t;
}
// Two equal bounds give 0 instead of a division by zero, so a zero-length section reads as its own
// start.
inline float Rate(float q, float a, float b) { return b == a ? 0.0f : (q - a) / (b - a); }

// Whether a point lies behind a section's start line (the lateral line of its
// first sample).
bool Behind(const CSection& s, const geo::CVector2& p) {
    // The lateral turned a quarter, (-lat.y, lat.x), points forward, and the sign of its dot
    // product with the offset tells the side. With lateral (0, -1) forward is (1, 0), so a point
    // one unit ahead gives +1. A point exactly on the line counts as not behind.
    const geo::CVector2& lat = s.LineStart.vD;
    const geo::CVector2& st = s.LineStart.vP;
    return -lat.y * (p.x - st.x) + lat.x * (p.y - st.y) < 0;
}

constexpr int kWalkLimit = 4096;  // sections; guards the polygon walk on degenerate networks

}  // namespace

// CSection ----------------------------------------------------------------

void CSection::Set(const SSectionData& a, float odoBase, const SSectionData& b) {
    geo::CVector2 pa = a.GetV2(), pb = b.GetV2(), la = a.GetLat(), lb = b.GetLat();
    geo::CVector2 aL = pa + la * a.fLeft, bL = pb + lb * b.fLeft;
    geo::CVector2 aR = pa + la * a.fRight, bR = pb + lb * b.fRight;
    // The edge lines join the edge points of both samples, so they follow a road that widens or
    // narrows and need not be parallel to vChord.
    LineL = CLine2D((bL - aL).Normal(), aL);
    LineR = CLine2D((bR - aR).Normal(), aR);
    vChord = (pb - pa).Normal();
    float wa = a.fRight - a.fLeft, wb = b.fRight - b.fLeft;
    // The far point lies out along the start lateral by twice the larger width: widths 8 and 10
    // put it 20 away. Get_InterPara aims its lateral from the queried point towards this side, so
    // a point further out than that would get a reversed lateral.
    vFar = pa + la * (2 * (wa > wb ? wa : wb));
    // Projecting along the chord onto the end lateral keeps the far edge parallel to the chord,
    // which makes the lateral found from a point agree with the one Get_InterPara2 blends from an
    // odometer.
    vFarProj = CLine2D(lb, pb).GetIntersection(vChord, vFar);
    LineStart = CLine2D(la, pa);
    fLeft = a.fLeft;
    fRight = a.fRight;
    fHeight = a.fHeight;
    fSlope = a.fSlope;
    fInvR = a.fInvR;
    // Sample odometers count from the start of their area; adding the base makes sections of
    // different areas comparable.
    fOdo = a.fOdo + odoBase;
}

// Builds two sections from two samples. With no third sample to aim at, the second keeps the chord
// and edge directions of the first and continues the far points by the same step.
void CSection::GetPair(CSection& first, CSection& second, const SSectionData& a, float odoBase,
                       const SSectionData& b) {
    first.Set(a, odoBase, b);
    second = first;
    geo::CVector2 pb = b.GetV2(), lb = b.GetLat();
    second.LineStart = CLine2D(lb, pb);
    second.LineL.vP = pb + lb * a.fLeft;
    second.LineR.vP = pb + lb * a.fRight;
    second.vFar = first.vFarProj;
    second.vFarProj = first.vFarProj + (first.vFarProj - first.vFar);
    second.fLeft = b.fLeft;
    second.fRight = b.fRight;
    second.fHeight = b.fHeight;
    second.fSlope = b.fSlope;
    second.fInvR = b.fInvR;
    second.fOdo = b.fOdo + odoBase;
}

// CSectionManager ---------------------------------------------------------

void CSectionManager::StepNext(SAreaProcessorInfo& info) const {
    // Free run keeps its choice in the processor: a walked copy must not move it.
    if (pProc->GetJctOperation() == 4)
        info = {info.pArea == pProc->GetAreaNow(info) ? pProc->GetAreaNext(info) : info.pArea->pNext[0], 0};
    else
        pProc->MoveToNext(info);
}

void CSectionManager::StepPrev(SAreaProcessorInfo& info) const {
    if (pProc->GetJctOperation() == 4)
        info = {info.pArea == pProc->GetAreaNow(info) ? pProc->GetAreaPrev(info) : info.pArea->pPrev[0], 0};
    else
        pProc->MoveToPrev(info);
}

// Reaches one area to either side at most. With nB on the last section, the window reads up to
// sample 2 of the next area, so neighbours must hold that many samples. Index nSection is taken as
// sample 0 of the next area, with its base moved on by fLength.
const SSectionData& CSectionManager::WindowSample(int j, float& base) const {
    const SAreaData* cur = Info.pArea;
    if (j < 0) {
        const SAreaData* prev = pProc->GetAreaPrev(Info);
        base = fOdoBase - prev->fLength;
        return prev->Sample(prev->nSection + j);
    }
    if (j < cur->nSection) {
        base = fOdoBase;
        return cur->Sample(j);
    }
    const SAreaData* next = pProc->GetAreaNext(Info);
    base = fOdoBase + cur->fLength;
    return next->Sample(j - cur->nSection);
}

// Sec[i] runs from sample nB - 1 + i to the one after it, so four sections take five samples and
// Sec[1] starts at sample nB.
void CSectionManager::Set_Sections() {
    for (int i = 0; i < 4; ++i) {
        int j = nB - 1 + i;
        float baseA, baseB;
        const SSectionData& a = WindowSample(j, baseA);
        const SSectionData& b = WindowSample(j + 1, baseB);
        Sec[i].Set(a, baseA, b);
    }
}

// Brings nB back into the current area after a shift, crossing one border at most. Index and base
// are corrected before the processor moves, because the move replaces Info and the old area's
// length would be lost. Going back, nB = -1 before an area of 50 sections becomes 49.
void CSectionManager::Cover_PrevOrNext() {
    if (nB < 0) {
        const SAreaData* prev = pProc->GetAreaPrev(Info);
        nB += prev->nSection;
        fOdoBase -= prev->fLength;
        pProc->MoveToPrev(Info);
    } else if (nB >= Info.pArea->nSection) {
        nB -= Info.pArea->nSection;
        fOdoBase += Info.pArea->fLength;
        pProc->MoveToNext(Info);
    }
}

void CSectionManager::MoveB(int delta) {
    nB += delta;
    Cover_PrevOrNext();
    Set_Sections();
}

// The index hint has to be in Info before GetFirstInfo reads it. The az handed back is the one the
// processor settled on, and callers build their odometer from that rather than from fp.fAZ.
float CSectionManager::SetFirst(const SFirstPoint& fp) {
    Info.nIndex = fp.nIndex;
    float az = pProc->GetFirstInfo(Info, fp.pArea, fp.fAZ);
    fOdoBase = fp.fOdoBase;
    nB = Info.pArea->SearchSectionCur(az);
    Set_Sections();
    return az;
}

void CSectionManager::Drive(float odo) {
    // g is the first section starting beyond odo, or 4 if there is none. g = 2 means odo already
    // lies in Sec[1]; 0 and 4 shift the window by two. There is no loop, so one call follows a
    // move of two sections at most and odo has to stay near the window.
    int g = 4;
    for (int i = 0; i < 4; ++i)
        if (Sec[i].fOdo > odo) {
            g = i;
            break;
        }
    if (g != 2) MoveB(g - 2);
}

void CSectionManager::Drive(const geo::CVector2& p) {
    int d = 0;
    // The outer lines are tested first: a point behind Sec[0] is normally behind Sec[1] too, and
    // testing that one first would shift by one section instead of two.
    if (Behind(Sec[0], p))
        d = -2;
    else if (!Behind(Sec[3], p))
        d = 2;
    else if (Behind(Sec[1], p))
        d = -1;
    else if (!Behind(Sec[2], p))
        d = 1;
    if (d) MoveB(d);
}

// The result is 0 to 2, so callers can read Sec[i + 1] without leaving the array. Positions
// outside the window fall to its first or third section.
int CSectionManager::GetPrevCur_OfNeighbor(float odo) const {
    if (odo < Sec[1].fOdo) return 0;
    if (odo >= Sec[2].fOdo) return 2;
    return 1;
}

int CSectionManager::GetPrevCur_OfNeighbor(const geo::CVector2& p) const {
    if (Behind(Sec[1], p)) return 0;
    if (Behind(Sec[2], p)) return 1;
    return 2;
}

int CSectionManager::GetJctState() const {
    const SAreaData* n = pProc->GetAreaNow(Info);
    const SAreaData* r = pProc->ReferAreaNext(Info);
    // Right needs the chosen area to be the second link and not the first as well; where both
    // links name the same area the answer is left.
    return (r == n->pNext[0] || r != n->pNext[1]) ? EJctState_Left : EJctState_Right;
}

SAreaProcessorInfo CSectionManager::WalkOdo(float odo, float& az) const {
    SAreaProcessorInfo info = Info;
    // fOdoBase is the odometer at the start of the current area. With base 1000, length 500 and
    // odo 1600, az starts at 600 and ends as 100 in the next area.
    az = odo - fOdoBase;
    while (az < 0) {
        StepPrev(info);
        az += info.pArea->fLength;
    }
    while (az >= info.pArea->fLength) {
        if (!pProc->ReferAreaNext(info)) {
            // Past the last area az is held at its length, so the result is the end of the course.
            // The backward walk has no such stop and relies on a previous area being there.
            az = info.pArea->fLength;
            break;
        }
        az -= info.pArea->fLength;
        StepNext(info);
    }
    return info;
}

SSectInfo CSectionManager::GetSectInfo_InterArea(int offset) const {
    SAreaProcessorInfo info = Info;
    int idx = nB + offset;
    while (idx < 0) {
        StepPrev(info);
        idx += info.pArea->nSection;
    }
    while (idx >= info.pArea->nSection) {
        if (!pProc->ReferAreaNext(info)) {
            // At the end of the course the index stays on the closing sample, one past the last
            // section.
            idx = info.pArea->nSection;
            break;
        }
        idx -= info.pArea->nSection;
        StepNext(info);
    }
    return {info.pArea, idx, 0};
}

SSectInfo CSectionManager::GetSectInfo_InterArea(float odo) const {
    float az;
    SAreaProcessorInfo info = WalkOdo(odo, az);
    int k = info.pArea->SearchSectionCur(az);
    return {info.pArea, k, Rate(az, info.pArea->Sample(k).fOdo, info.pArea->Sample(k + 1).fOdo)};
}

SPathInfo CSectionManager::GetPathInfo_InterArea(float odo) const {
    float az;
    SAreaProcessorInfo info = WalkOdo(odo, az);
    return {info.pArea, az};
}

// CSlit -------------------------------------------------------------------

float CSlit::SplineOfs(float t, const geo::CVector2& chord) const {
    geo::CVector2 sp = Get_SplinePos(t);
    return (sp - chord).Dot(vLateral);
}

// Takes a rate within Sec[1] and picks the three start points whose curve piece covers it. At t =
// 0 the weights on Sec[0] to Sec[2] are 0.125, 0.75 and 0.125, so the curve cuts the corner there.
// At t = 0.5 both pieces give half of Sec[1] and half of Sec[2], so the switch leaves no jump.
geo::CVector2 CSlit::Get_SplinePos(float t) const {
    float v;
    const CSection* c;
    if (t < 0.5f) {
        v = t + 0.5f;
        c = &Sec[0];
    } else {
        v = t - 0.5f;
        c = &Sec[1];
    }
    // A uniform quadratic B-spline: it passes through the middle of every chord.
    return c[0].LineStart.vP * (0.5f - v + v * v * 0.5f) + c[1].LineStart.vP * (v + 0.5f - v * v) +
           c[2].LineStart.vP * (v * v * 0.5f);
}

void CSlit::Get_InterPara2(float* rate, geo::CVector2* chord, geo::CVector2* lateral, float* splineOfs,
                           float* sx, geo::CVector2* world, const CSection& s, const CSection& s2, float odo,
                           float px) const {
    // The two sections must start at different odometers, or this divides by zero.
    float t = (odo - s.fOdo) / (s2.fOdo - s.fOdo);
    geo::CVector2 ch = Lerp(s.LineStart.vP, s2.LineStart.vP, t);
    const geo::CVector2& la = s.LineStart.vD;
    const geo::CVector2& lb = s2.LineStart.vD;
    // Scales the end lateral until it reaches as far across the chord as the start lateral.
    // Blending the two then matches the line from vFar to vFarProj, which makes this the
    // counterpart of Get_InterPara.
    geo::CVector2 q = lb * (s.vChord.Cross(la) / s.vChord.Cross(lb));
    geo::CVector2 lat = (la * (1 - t) + q * t).Normal();
    // Written first: when the frame maps itself the spline reads the new lateral.
    *lateral = lat;
    float ofs = SplineOfs(t, ch);
    *rate = t;
    *chord = ch;
    *splineOfs = ofs;
    *sx = ofs + px;
    *world = ch + lat * (ofs + px);
}

void CSlit::Get_InterPara(float* rate, geo::CVector2* chord, geo::CVector2* lateral, float* sx,
                          const CSection& s, const CSection& s2, const geo::CVector2& p) const {
    float da = s.LineStart.GetIntersectLength(s.vChord, p);
    float db = s2.LineStart.GetIntersectLength(s.vChord, p);
    // The rate is the share of the distance between both lateral lines, measured along the chord:
    // 3 from the start and 9 from the end give 0.25.
    float t = da / (da + db);
    geo::CVector2 ch = Lerp(s.LineStart.vP, s2.LineStart.vP, t);
    geo::CVector2 lat = (s.vFar * (1 - t) + s.vFarProj * t - p).Normal();
    *rate = t;
    *chord = ch;
    *lateral = lat;
    *sx = lat.Dot(p - ch);
}

// Needs fRate, vChordPt, vLateral, fSplineOfs and fSX already set for Sec[1], and fills in what
// follows from them.
void CSlit::Set_AdditionalPara() {
    float t = fRate;
    geo::CVector2 il = Sec[1].LineL.GetIntersection(vLateral, vChordPt);
    geo::CVector2 ir = Sec[1].LineR.GetIntersection(vLateral, vChordPt);
    fLeftSX = vLateral.Dot(il - vChordPt);
    fRightSX = vLateral.Dot(ir - vChordPt);
    fLeftPX = fLeftSX - fSplineOfs;
    fRightPX = fRightSX - fSplineOfs;
    // Slope is height gained per unit of SX: height 100 with slope 0.05 at SX 2000 gives 200.
    fY = Lerp(Sec[1].fHeight, Sec[2].fHeight, t) + Lerp(Sec[1].fSlope, Sec[2].fSlope, t) * fSX;
    fInvR = Lerp(Sec[1].fInvR, Sec[2].fInvR, t);
    // Chord directions blend with the same half-section shift as the spline. The tangent equals
    // the chord of Sec[1] at mid-section and is halfway between neighbouring chords at a sample,
    // so heading does not jump between sections.
    if (t < 0.5f) {
        float u = t + 0.5f;
        vTangent = Lerp(Sec[0].vChord, Sec[1].vChord, u).Normal();
    } else {
        float u = t - 0.5f;
        vTangent = Lerp(Sec[1].vChord, Sec[2].vChord, u).Normal();
    }
    // As x holds world z and y holds world x, heading 0 looks along +z.
    aHeading = geo::CAngle::FromRad(atan2f(vTangent.y, vTangent.x));
}

void CSlit::SetFirst(const SFirstPoint& fp) {
    float az = CSectionManager::SetFirst(fp);
    fPX = fp.fPX;
    fOdo = az + fOdoBase;
    // Corrects the window if the section search landed beside the section holding fOdo; otherwise
    // it changes nothing.
    CSectionManager::Drive(fOdo);
    Get_InterPara2(&fRate, &vChordPt, &vLateral, &fSplineOfs, &fSX, &vPos, Sec[1], Sec[2], fOdo, fPX);
    Set_AdditionalPara();
}

void CSlit::SetFirst(SAreaData* area, float az, float odoBase, float px) {
    SFirstPoint fp;
    fp.pArea = area;
    fp.fAZ = az;
    fp.fOdoBase = odoBase;
    fp.fPX = px;
    SetFirst(fp);
}

void CSlit::Consist(float odo, float px) {
    fOdo = odo;
    fPX = px;
    // The window has to move first, because the next call reads Sec[1] and Sec[2] as the sections
    // around odo.
    CSectionManager::Drive(odo);
    Get_InterPara2(&fRate, &vChordPt, &vLateral, &fSplineOfs, &fSX, &vPos, Sec[1], Sec[2], odo, px);
    Set_AdditionalPara();
}

void CSlit::Consist(const geo::CVector2& p) {
    vPos = p;
    CSectionManager::Drive(p);
    Get_InterPara(&fRate, &vChordPt, &vLateral, &fSX, Sec[1], Sec[2], p);
    // Must follow Get_InterPara, which has just stored the lateral that SplineOfs measures along.
    // PX and the odometer are then worked back from the solved SX and rate.
    fSplineOfs = SplineOfs(fRate, vChordPt);
    fPX = fSX - fSplineOfs;
    fOdo = Sec[1].fOdo + fRate * (Sec[2].fOdo - Sec[1].fOdo);
    Set_AdditionalPara();
}

// Slides the frame along its current lateral. Odometer, rate, edges and heading stay valid, so
// only PX, position and height are renewed.
void CSlit::MoveSX(float sx) {
    fSX = sx;
    fPX = sx - fSplineOfs;
    vPos = vChordPt + vLateral * sx;
    fY = Lerp(Sec[1].fHeight, Sec[2].fHeight, fRate) + Lerp(Sec[1].fSlope, Sec[2].fSlope, fRate) * fSX;
}

// Walks like WalkOdo but carries the base along, so base + az stays equal to odo. It has no stop
// at the end of the course, so odo must lie on it.
SFirstPoint CSlit::GetFirstPoint(float odo, float px) const {
    SAreaProcessorInfo info = Info;
    float az = odo - fOdoBase, base = fOdoBase;
    while (az < 0) {
        StepPrev(info);
        // Going back, the length belongs to the area just entered, so the step comes first; going
        // forward it belongs to the area being left, so the step comes last.
        base -= info.pArea->fLength;
        az += info.pArea->fLength;
    }
    while (az >= info.pArea->fLength) {
        base += info.pArea->fLength;
        az -= info.pArea->fLength;
        StepNext(info);
    }
    SFirstPoint fp;
    fp.nIndex = info.nIndex;
    fp.pArea = info.pArea;
    fp.fAZ = az;
    fp.fOdoBase = base;
    fp.fPX = px;
    return fp;
}

geo::CVector3 CSlit::OdoSX2World(float odo, float sx) const {
    SFirstPoint fp = GetFirstPoint(odo, 0);
    const SAreaData* a = fp.pArea;
    int k = a->SearchSectionCur(fp.fAZ);
    const SSectionData& s0 = a->Sample(k);
    const SSectionData& s1 = a->Sample(k + 1);
    float t = Rate(fp.fAZ, s0.fOdo, s1.fOdo);
    // One averaged lateral serves the whole section, so results can differ slightly from the
    // frame's own blended lateral.
    geo::CVector2 lat = (s0.GetLat() + s1.GetLat()).Normal();
    return {Lerp(s0.fX, s1.fX, t) + lat.y * sx,
            Lerp(s0.fHeight, s1.fHeight, t) + Lerp(s0.fSlope, s1.fSlope, t) * sx,
            Lerp(s0.fZ, s1.fZ, t) + lat.x * sx};
}

geo::CVector2 CSlit::OdoPX2World_OfNeighbor(float odo, float px) const {
    int i = odo < Sec[1].fOdo ? 0 : (odo >= Sec[2].fOdo ? 2 : 1);
    float rate, ofs, sx;
    geo::CVector2 chord, lat, world;
    Get_InterPara2(&rate, &chord, &lat, &ofs, &sx, &world, Sec[i], Sec[i + 1], odo, px);
    return world;
}

STouchInfo CSlit::GetTouchInfo_OfNeighbor(const geo::CVector2& p) const {
    int i = GetPrevCur_OfNeighbor(p);
    float t, sx;
    geo::CVector2 chord, lat;
    Get_InterPara(&t, &chord, &lat, &sx, Sec[i], Sec[i + 1], p);
    STouchInfo r;
    // The cross slope is carried on past the edges, so a point off the road still gets a height.
    r.fY = Lerp(Sec[i].fHeight, Sec[i + 1].fHeight, t) + Lerp(Sec[i].fSlope, Sec[i + 1].fSlope, t) * sx;
    int k = nB - 1 + i;
    if (k > 0) {
        SBankInfo b = Info.pArea->GetBankInfo(k, t, sx);
        r.fBankHeight = b.fHeight;
        r.nBankKind = b.nKind;
    }
    return r;
}

// Returns 1 when the point is beyond an edge, with push leading back to that edge along the
// lateral: edge at -4 and point at -5 give a push of +1. Normals face into the road. A point
// exactly on an edge is no hit, and without a hit normal is left unwritten.
int CSlit::GetHit_OfNeighbor(geo::CVector2* push, geo::CVector2* normal, const geo::CVector2& p) const {
    int i = GetPrevCur_OfNeighbor(p);
    float t, s;
    geo::CVector2 q, l;
    Get_InterPara(&t, &q, &l, &s, Sec[i], Sec[i + 1], p);
    const CSection& sec = Sec[i];
    float el = vLateral.Dot(sec.LineL.GetIntersection(l, q) - q);
    float er = vLateral.Dot(sec.LineR.GetIntersection(l, q) - q);
    if (el > s) {
        *normal = {sec.LineL.vD.y, -sec.LineL.vD.x};
        *push = l * (el - s);
        return 1;
    }
    if (s > er) {
        *normal = {-sec.LineR.vD.y, sec.LineR.vD.x};
        *push = l * (er - s);
        return 1;
    }
    *push = {0, 0};
    return 0;
}

float CSlit::GetPXCompensationRate(float ahead) const {
    float rate, ofs, sx;
    geo::CVector2 chord, lat, world;
    Get_InterPara2(&rate, &chord, &lat, &ofs, &sx, &world, Sec[1], Sec[2], fOdo + ahead, fPX);
    geo::CVector2 c0 = vChordPt + vLateral * fSplineOfs;
    geo::CVector2 c1 = chord + lat * ofs;
    // Distance along the centre line over distance at the car's PX: 10 against 8 on the inside of
    // a bend gives 1.25. With ahead at 0 both distances vanish, so it must not be 0.
    return (c0 - c1).Length() / (vPos - world).Length();
}

geo::CVector2 CSlit::CenterAt(float odo) const {
    float az;
    SAreaProcessorInfo info = WalkOdo(odo, az);
    const SAreaData* a = info.pArea;
    int k = a->SearchSectionCur(az);
    const SSectionData& s0 = a->Sample(k);
    const SSectionData& s1 = a->Sample(k + 1);
    return Lerp(s0.GetV2(), s1.GetV2(), Rate(az, s0.fOdo, s1.fOdo));
}

// Compares the headings of two neighbouring centre chords. Their midpoints are about span apart,
// so the turn divided by span approximates curvature; span must not be 0.
float CSlit::GetApproxInvR_Sporadically(float ahead, float span) const {
    geo::CVector2 p1 = CenterAt(fOdo + ahead + span);
    geo::CVector2 p2 = CenterAt(fOdo + ahead);
    geo::CVector2 p3 = CenterAt(fOdo + ahead - span);
    geo::CAngle h1 = geo::CAngle::FromRad(atan2f(p1.y - p2.y, p1.x - p2.x));
    geo::CAngle h2 = geo::CAngle::FromRad(atan2f(p2.y - p3.y, p2.x - p3.x));
    geo::CAngle d = h1 - h2;
    return d.nAng * 9.58738e-5f / span;
}

void CSlit::GetTenRivalLine(geo::CVector3* left, geo::CVector3* right, float ahead) const {
    const SAreaData* a = Info.pArea;
    float az = fOdo - fOdoBase + ahead;
    // Crosses one border at most, so the target must lie in the current or the next area.
    if (az >= a->fLength) {
        az -= a->fLength;
        a = pProc->GetAreaNext(Info);
    }
    a->GetCPLineApprox(left, right, az);
}

int CSlit::GetNeighborPolygon(SRoadPoly* out, int capacity, float ahead, float behind) const {
    // Sample j of the window (0 = the start of section b), walked across areas.
    auto sample = [this](int j, float& base) -> const SSectionData& {
        SAreaProcessorInfo info = Info;
        int idx = nB + j;
        base = fOdoBase;
        while (idx < 0) {
            StepPrev(info);
            idx += info.pArea->nSection;
            base -= info.pArea->fLength;
        }
        while (idx >= info.pArea->nSection) {
            if (!pProc->ReferAreaNext(info)) {
                // Holding the index here makes two neighbouring samples coincide at the end of the
                // course. Their length is then 0, which ends the forward walk below.
                idx = info.pArea->nSection;
                break;
            }
            idx -= info.pArea->nSection;
            base += info.pArea->fLength;
            StepNext(info);
        }
        return info.pArea->Sample(idx);
    };
    auto length = [&](int j) {
        float b0, b1;
        const SSectionData& a = sample(j, b0);
        const SSectionData& b = sample(j + 1, b1);
        return (b.fOdo + b1) - (a.fOdo + b0);
    };
    int n = 0;
    float sum = 0;
    if (ahead > 0)
        while (sum < ahead && n < kWalkLimit) {
            float l = length(n);
            if (l <= 0) break;
            sum += l;
            ++n;
        }
    int m = -1;
    sum = 0;
    while (sum < behind && -m < kWalkLimit) {
        float l = length(m);
        if (l <= 0) break;
        sum += l;
        --m;
    }
    // Section m itself is included, one more than the walk back measured: n = 3 and m = -3 give
    // six sections, -3 to 2.
    int total = n - m;
    int count = capacity < total ? capacity : total;
    if (count <= 0) return 0;
    // When the buffer is too small the rear sections are dropped and those furthest ahead kept:
    // capacity 4 in that case starts at -1.
    int s = capacity < total ? n - capacity : m;
    float base;
    const SSectionData* prev = &sample(s, base);
    for (int k = 0; k < count; ++k) {
        const SSectionData* next = &sample(s + k + 1, base);
        out[k].v[0] = prev->GetV3Left();
        out[k].v[1] = prev->GetV3Right();
        out[k].v[2] = next->GetV3Right();
        out[k].v[3] = next->GetV3Left();
        prev = next;
    }
    return count;
}

int CSlit::GetAreaId_Next() const {
    const SAreaData* r = pProc->ReferAreaNext(Info);
    return r ? r->eAreaId : 0;
}

geo::CVector3 CSlit::GetN() const {
    // A second point slightly further on at the same SX gives the forward slope of the surface.
    float t2 = fRate + 0.01f;
    const CSection& s = Sec[1];
    const CSection& s2 = Sec[2];
    const geo::CVector2& la = s.LineStart.vD;
    geo::CVector2 q = s2.LineStart.vD * (s.vChord.Cross(la) / s.vChord.Cross(s2.LineStart.vD));
    geo::CVector2 lat2 = (q * t2 + la * (1 - t2)).Normal();
    geo::CVector2 ahead = Lerp(s.LineStart.vP, s2.LineStart.vP, t2) + lat2 * fSX;
    float h2 = Lerp(s.fHeight, s2.fHeight, t2) + Lerp(s.fSlope, s2.fSlope, t2) * fSX;
    geo::CVector3 f(ahead.y - vPos.y, h2 - fY, ahead.x - vPos.x);
    geo::CVector3 l(vLateral.y, Lerp(s.fSlope, s2.fSlope, fRate), vLateral.x);
    // Lateral crossed with forward points up; swapping them would turn the normal down.
    return l.Cross(f).Normal();
}

// Rows are lateral, surface normal and backward. The last is crossed again from the other two, as
// the flat tangent is not square to the normal on a slope. The zero row leaves out position.
geo::CMatrix CSlit::GetMatrix() const {
    geo::CVector3 n = GetN();
    geo::CVector3 b(-vTangent.y, 0, -vTangent.x);
    geo::CVector3 x = n.Cross(b).Normal();
    geo::CMatrix m;
    m.SetRow(0, x);
    m.SetRow(1, n);
    m.SetRow(2, x.Cross(n));
    m.SetRow(3, {0, 0, 0});
    return m;
}

// CSlitAdv ----------------------------------------------------------------

float CSlitAdv::GetdOdo() const { return (fOdo - fOdoPrev) / CElapse::fdT; }
float CSlitAdv::GetdPX() const { return (fPX - fPXPrev) / CElapse::fdT; }

// Fills out with the ground vector that leads the car back, and zero while it is within allowed of
// its furthest odometer. With fOdoMax 10000 and allowed 500, a car at 9400 is aimed at 9520.
int CSlitAdv::LimitReverse(geo::CVector3* out, const geo::CVector3& car, float allowed, float speed) const {
    if (fOdo > fOdoMax - allowed) {
        *out = {0, 0, 0};
        return 0;
    }
    float d = fOdoMax + 20 - allowed;
    int i = Sec[1].fOdo > d ? 0 : (d >= Sec[2].fOdo ? 2 : 1);
    float rate, ofs, sx;
    geo::CVector2 chord, lat, w;
    Get_InterPara2(&rate, &chord, &lat, &ofs, &sx, &w, Sec[i], Sec[i + 1], d, fPX);
    *out = {w.y - car.x, 0, w.x - car.z};
    // Reports 1 when the excess is more than one step of travel at this speed; at 0 out still
    // holds the vector.
    return speed * CElapse::fdT < fOdoMax - fOdo - allowed ? 1 : 0;
}

// Takes the heading of a single centre chord, 2 * halfSpan long and centred on the target.
geo::CAngle CSlitAdv::GetApproxPhi_Sporadically(float ahead, float halfSpan) const {
    geo::CVector2 p1 = CenterAt(fOdo + ahead + halfSpan);
    geo::CVector2 p3 = CenterAt(fOdo + ahead - halfSpan);
    return geo::CAngle::FromRad(atan2f(p1.y - p3.y, p1.x - p3.x));
}

}  // namespace ek
