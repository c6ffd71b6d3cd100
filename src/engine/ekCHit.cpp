/*
 * Keeps a car's polygon in step with the car, sweeps it against course obstacles and road edges,
 * and separates overlapping cars. Prep places the corners for the frame and clears the results;
 * CourseHit and CHitDriver::Drive then shift the corners and fill Course and Car. vVrtPrev links
 * one frame to the next, so a corner can be traced along its path. Edge directions have unit
 * length, which lets a cross product serve directly as a distance from the edge. Impulses are
 * stored as velocity changes; vVel itself is left alone.
 */
#include "engine/ekCHit.h"

#include <cmath>
#include <initializer_list>

#include "engine/ekCElapse.h"
#include "engine/ekCSlit.h"
#include "engine/ekDebug.h"

namespace ek {

namespace {

// A zero-length vector gives zero instead of a division by zero, so coincident points yield a zero
// direction and later a zero push.
geo::CVector2 Unit(const geo::CVector2& v) {
    float l = v.Length();
    return l > 0 ? v * (1.0f / l) : geo::CVector2();
}
geo::CVector3 Unit(const geo::CVector3& v) {
    float l = v.Length();
    return l > 0 ? v * (1.0f / l) : geo::CVector3();
}
// Inward normal of an edge direction: the cross product of the direction with
// a point's offset is this normal's dot product with it.
geo::CVector2 Inward(const geo::CVector2& d) { return {-d.y, d.x}; }
// Swaps the components: (z, x) = (5, 2) becomes (2, 0, 5), so pushes stay in the ground plane.
geo::CVector3 To3(const geo::CVector2& zx) { return {zx.y, 0, zx.x}; }
geo::CVector2 To2(const geo::CVector3& v) { return {v.z, v.x}; }

// Edge directions of a polygon of n vertices (vrt holds n + 1).
void EdgeDirs(const geo::CVector2* vrt, int n, geo::CVector2* fwd, geo::CVector2* back) {
    for (int i = 0; i < n; ++i) {
        fwd[i] = Unit(vrt[i + 1] - vrt[i]);
        // Vertex 0 takes n - 1 as its predecessor; the closing copy at n coincides with it and
        // would give a zero direction.
        back[i] = Unit(vrt[i == 0 ? n - 1 : i - 1] - vrt[i]);
    }
}

}  // namespace

void SHitBoxData::Print() const {
    MesPrint("(z,x): ");
    for (int i = 0; i < nNum; ++i) MesPrint("(%4.2f, %4.2f), ", vVrt[i].x, vVrt[i].y);
    MesPrint("\n  radius=%4.2f, fMass=%f\n", fRadius, fMass);
}

void SHitPushBack::Clear() {
    nPartner = kHitNone;
    nPartnerNum = 0;
    vPoint = vPushBack = vDir = vImpulse = vSliding = geo::CVector3();
    fStrength = fSliding = 0;
    nReserved = 0;
}

void CHit::SetFirstPos(const geo::CMatrix& m, const geo::CVector3& pos) {
    for (SHitPushBack* r : {&Car, &Course}) {
        r->bHit = r->bHitPrev = 0;
        r->Clear();
    }
    SetVrtAndPos(m, pos);
    // SetVrtAndPos has just copied stale corners into vVrtPrev; overwriting them keeps the jump to
    // the start position from reading as a crossing.
    for (int i = 0; i <= Num(); ++i) vVrtPrev[i] = vVrt[i];
    SetEdgeDirs();
}

void CHit::SetVrtAndPos(const geo::CMatrix& m, const geo::CVector3& pos) {
    vPos = pos;
    const int n = Num();
    // Saved before the corners are rebuilt: they include the last pushes, so the sweep starts
    // where the body really ended up.
    for (int i = 0; i <= n; ++i) vVrtPrev[i] = vVrt[i];
    for (int i = 0; i < n; ++i) {
        const geo::CVector2& b = pBox->vVrt[i];  // (z, x)
        // With an unrotated matrix, corner (1700, -800) at x 100, z 5000 gives wz 6700 and wx
        // -700.
        float wx = b.y * m.m[0] + b.x * m.m[8] + pos.x;
        float wz = b.y * m.m[2] + b.x * m.m[10] + pos.z;
        vVrt[i] = {wz, wx};
    }
    vVrt[n] = vVrt[0];
}

void CHit::SetEdgeDirs() { EdgeDirs(vVrt, Num(), vDirF, vDirB); }

void CHit::Prep(const geo::CMatrix& m, const geo::CVector3& pos, const geo::CVector3& vel) {
    for (SHitPushBack* r : {&Car, &Course}) {
        // The old flag must be saved before it is cleared; CWallLogger compares the two to count a
        // lasting contact once.
        r->bHitPrev = r->bHit;
        r->bHit = 0;
        r->Clear();
    }
    SetVrtAndPos(m, pos);
    SetEdgeDirs();
    vVel = {vel.z, vel.x};
}

// A shift leaves vDirF and vDirB valid, so only the corners move, the closing one included.
// vVrtPrev stays as the sweep's starting point.
void CHit::PushBack(const geo::CVector3& v) {
    vPos += v;
    const geo::CVector2 d = To2(v);
    for (int i = 0; i <= Num(); ++i) vVrt[i] += d;
}

// Applies each push at once as well as summing it, so later tests see the corrected body and do
// not push again for the same overlap.
void CHit::PushCourse(const geo::CVector3& push, geo::CVector3& total) {
    total += push;
    PushBack(push);
}

// Prep must run first, as bHit is set here but not cleared. Road edges come after obstacles, so a
// road contact replaces nPartner and vDir.
void CHit::CourseHit(const geo::CVector3& prevPos, const CSlit& frame) {
    const int n = Num();
    geo::CVector3 total;
    const SAreaData* area = frame.Info.pArea;
    const float az = frame.fOdo - frame.fOdoBase;
    const geo::CVector2 disp = To2(vPos - prevPos);
    const float dispLen = disp.Length();

    // The pillar list ends at an entry with a null pPolygon.
    for (const SPillar* pl = area ? area->pPillar : nullptr; pl && pl->pPolygon; ++pl) {
        if (!(pl->fStart < az && az < pl->fEnd)) continue;
        const SHitBoxData& ob = *static_cast<const SHitBoxData*>(pl->pPolygon);
        const int m = ob.nNum < 8 ? ob.nNum : 8;
        geo::CVector2 ov[9], of[8], obk[8];
        for (int j = 0; j < m; ++j) ov[j] = ob.vVrt[j];
        ov[m] = ov[0];
        EdgeDirs(ov, m, of, obk);

        // 1: a car corner that ran through an obstacle edge this frame.
        for (int j = 0; j < m; ++j) {
            const geo::CVector2 out = -Inward(of[j]);
            for (int i = 0; i < n; ++i) {
                if (!CheckEdgeCross(ov[j], ov[j + 1], vVrtPrev[i], vVrt[i])) continue;
                if (!(vDirF[i].Dot(out) < 0 && vDirB[i].Dot(out) < 0)) continue;
                float depth = Inward(of[j]).Dot(vVrt[i] - ov[j]);
                Course.bHit = 1;
                Course.nPartner = 1;
                PushCourse(To3(out * (depth + 10)), total);
            }
        }
        // 2: a car corner inside the obstacle.
        for (int i = 0; i < n; ++i) {
            int e = ek::CheckVrtInside(ov, of, m, vVrt[i]);
            if (e < 0) continue;
            Course.bHit = 1;
            Course.nPartner = 1;
            PushCourse(GetInsidePushBack(ov, of, e, vVrt[i]), total);
        }
        // 3: an obstacle corner that ran through a car edge, seen from the car.
        if (dispLen > 0) {
            const float dt = CElapse::fdT;
            for (int i = 0; i < n; ++i) {
                const geo::CVector2 in = Inward(vDirF[i]);
                for (int k = 0; k < m; ++k) {
                    // Seen from the car's present position, the obstacle corner came from ov +
                    // disp; the car's turning is not part of this path.
                    if (!CheckEdgeCross(vVrt[i], vVrt[i + 1], ov[k] + disp, ov[k])) continue;
                    if (!(of[k].Dot(-in) < 0 && obk[k].Dot(-in) < 0)) continue;
                    float len = in.Dot(ov[k] - vVrt[i]) + 10;
                    // Scaling by dt makes this a band of speeds, independent of frame length.
                    // Inside it the push grows by half the travel plus 150: a travel of 400 adds
                    // 350.
                    if (dispLen > 555.5555f * dt && dispLen < 27777.777f * dt) len += dispLen * 0.5f + 150;
                    Course.bHit = 1;
                    Course.nPartner = 1;
                    PushCourse(To3(in * len), total);
                }
            }
        }
        // 4: an obstacle corner inside the car.
        for (int k = 0; k < m; ++k) {
            int e = ek::CheckVrtInside(vVrt, vDirF, n, ov[k]);
            if (e < 0) continue;
            float depth = Inward(vDirF[e]).Dot(ov[k] - vVrt[e]);
            Course.bHit = 1;
            Course.nPartner = 1;
            PushCourse(To3(Inward(vDirF[e]) * (depth + 10)), total);
        }
    }
    Course.vDir = Unit(total);

    // 6: corners beyond the road edge or guard rail.
    for (int i = 0; i < n; ++i) {
        geo::CVector2 push, normal;
        if (!frame.GetHit_OfNeighbor(&push, &normal, vVrt[i])) continue;
        Course.bHit = 1;
        Course.nPartner = 0;
        const geo::CVector2 p = vVrt[i] + push;
        Course.vPoint = {p.y, vPos.y, p.x};
        Course.vDir = To3(normal);
        PushCourse(To3(push), total);
    }

    Course.vPushBack = total;
    if (Course.bHit) {
        // Speed into the surface, cut to 0 for a car already moving away. Moving at 5000 against
        // vDir gives strength 5000 and an impulse that cancels just that component.
        float impact = -vVel.Dot(To2(Course.vDir));
        if (impact < 0) impact = 0;
        Course.fStrength = impact;
        Course.vImpulse = Course.vDir * impact;
    } else {
        Course.fStrength = 0;
        Course.vImpulse = geo::CVector3();
    }
    Course.vSliding = geo::CVector3();
    Course.fSliding = 0;
}

void CHit::DrawHitBox(int colour) const {
    for (int i = 0; i < Num(); ++i)
        PutLine({vVrt[i].y, vPos.y, vVrt[i].x}, {vVrt[i + 1].y, vPos.y, vVrt[i + 1].x},
                static_cast<EDbgGrpColor>(colour));
}

// The segments cross when each one's ends lie on different sides of the other; a point on the line
// counts as the positive side. A zero-length path never crosses, so a resting corner is left to
// the inside tests.
bool CheckEdgeCross(const geo::CVector2& p1, const geo::CVector2& p2, const geo::CVector2& q1,
                    const geo::CVector2& q2) {
    const geo::CVector2 p = p2 - p1, q = q2 - q1;
    const bool a = p.Cross(q1 - p1) >= 0, b = p.Cross(q2 - p1) >= 0;
    if (a == b) return false;
    const bool c = q.Cross(p1 - q1) >= 0, d = q.Cross(p2 - q1) >= 0;
    return c != d;
}

// Returns the nearest edge, or -1 once p is outside one. A point on an edge counts as inside, and
// equal distances keep the lower index.
int CheckVrtInside(const geo::CVector2* vrt, const geo::CVector2* dir, int num, const geo::CVector2& p) {
    int best = -1;
    float bestCross = 0;
    for (int i = 0; i < num; ++i) {
        float c = dir[i].Cross(p - vrt[i]);
        if (c < 0) return -1;
        if (best < 0 || c < bestCross) {
            best = i;
            bestCross = c;
        }
    }
    return best;
}

geo::CVector3 GetInsidePushBack(const geo::CVector2* vrt, const geo::CVector2* dir, int index,
                                const geo::CVector2& p) {
    const geo::CVector2 n = Inward(dir[index]);
    // A point 30 inside gets -30 - 10 = -40 along the inward normal and ends 10 outside the edge.
    return To3(n * (-n.Dot(p - vrt[index]) - 10));
}

geo::CVector3 GetEdgePushBack(const geo::CVector2& a, const geo::CVector2& b, const geo::CVector2& p) {
    const geo::CVector2 d = Unit(b - a);
    geo::CVector2 dir[1] = {d};
    return GetInsidePushBack(&a, dir, 0, p);
}

// Only the pointer is kept, so the body must stay alive until Drive has run.
bool CHitDriver::Regist(CHit* body) {
    if (nNum >= nCapacity) {
        MesPrint("ERROR! (CHitDriver::Regist()) regist overflow %d >= %d\n", nNum, nCapacity);
        return false;
    }
    pAry[nNum++] = body;
    return true;
}

// Cheap filter before the polygon test; the height limit keeps cars on stacked roads from meeting.
bool CHitDriver::CheckCircleAndH(const CHit& a, const CHit& b) {
    if (std::fabs(a.vPos.y - b.vPos.y) > 6000) return false;
    float dx = a.vPos.x - b.vPos.x, dz = a.vPos.z - b.vPos.z;
    float r = a.pBox->fRadius + b.pBox->fRadius;
    return std::sqrt(dx * dx + dz * dz) < r;
}

// pair and best carry over between calls: a result is replaced only by a shallower overlap. Unlike
// the free function, a corner exactly on an edge counts as outside.
bool CHitDriver::CheckVrtInside(CHitPair& pair, float& best, CHit& a, int vrt, CHit& b) {
    const geo::CVector2& p = a.vVrt[vrt];
    const int n = b.Num();
    for (int e = 0; e < n; ++e)
        if (!(b.vDirF[e].Cross(p - b.vVrt[e]) > 0)) return false;
    bool taken = false;
    for (int e = 0; e < n; ++e) {
        float depth = b.vDirF[e].Cross(p - b.vVrt[e]);
        if (!(depth < best)) continue;
        const geo::CVector2 push = Inward(b.vDirF[e]) * (-depth * 1.001f);
        // Skips an exit where one of a's own edges leads back toward b, since a's body would still
        // lie across that edge.
        if (push.Dot(a.vDirF[vrt]) < -0.001f || push.Dot(a.vDirB[vrt]) < -0.001f) continue;
        pair = {&a, vrt, &b, e, depth, push};
        best = depth;
        taken = true;
    }
    return taken;
}

bool CHitDriver::CheckHitPair(CHitPair& pair, CHit& a, CHit& b) {
    float best = 10000;
    bool any = false;
    // The |= still runs the test for every corner; stopping at the first hit could miss a
    // shallower one.
    for (int i = 0; i < a.Num(); ++i) any |= CheckVrtInside(pair, best, a, i, b);
    for (int i = 0; i < b.Num(); ++i) any |= CheckVrtInside(pair, best, b, i, a);
    return any;
}

void CHitPair::Reaction() {
    CHit& A = *pA;
    CHit& B = *pB;
    A.Car.bHit = B.Car.bHit = 1;
    // Clear leaves kHitNone, above ordinary ids, so the first partner is taken and after that only
    // a lower id.
    if (B.nVId < A.Car.nPartner) {
        A.Car.nPartner = B.nVId;
        A.Car.nPartnerNum = B.nNum2;
    }
    if (A.nVId < B.Car.nPartner) {
        B.Car.nPartner = A.nVId;
        B.Car.nPartnerNum = A.nNum2;
    }
    const geo::CVector3 half = To3(vPush * 0.5f);
    A.Car.vPushBack += half;
    B.Car.vPushBack -= half;

    const float len = vPush.Length();
    // Bodies already separating get no impulse, only the push.
    if ((A.vVel - B.vVel).Dot(vPush) <= 0 && len > 0) {
        const geo::CVector2 n = vPush * (1.0f / len);
        const float wA = A.pBox->fMass, wB = B.pBox->fMass;
        const float En = A.vVel.Dot(n), Fn = B.vVel.Dot(n);
        const float H = (wA * En + wB * Fn) / (wA + wB);
        // Leaves 2% of the closing speed as rebound. With masses 0.5 and 0.5, En -1000 and Fn 0: H
        // is -500, k is -20, the impulses are +510 and -510, and the speeds become -490 and -510,
        // which is 20 apart.
        const float k = 0.02f * (En - Fn) / (wA + wB);
        A.Car.vImpulse += To3(n * (H - En - wB * k));
        B.Car.vImpulse += To3(n * (H - Fn + wA * k));
    }
    const geo::CVector2& v = A.vVrt[nVrt];
    A.Car.vPoint = B.Car.vPoint = {v.y, A.vPos.y, v.x};

    const geo::CVector2 t{-vPush.y, vPush.x};
    const float tl = t.Length();
    if (tl > 0) {
        const float V = (A.vVel - B.vVel).Dot(t) / tl;
        // The tangent is not normalised here, so the sliding vector is the sliding speed times the
        // push length.
        const geo::CVector3 s{V * vPush.x, 0, -V * vPush.y};
        A.Car.vSliding += s;
        B.Car.vSliding -= s;
    }
}

// Pairs are tested before any body moves, so the overlaps found do not depend on the order of
// registration. vPushBack must start at zero each frame or an old push would be applied again.
void CHitDriver::Drive() {
    for (int i = 0; i < nNum; ++i)
        for (int j = i + 1; j < nNum; ++j) {
            if (!CheckCircleAndH(*pAry[i], *pAry[j])) continue;
            CHitPair pair;
            if (CheckHitPair(pair, *pAry[i], *pAry[j])) pair.Reaction();
        }
    for (int i = 0; i < nNum; ++i) {
        CHit& h = *pAry[i];
        SHitPushBack& r = h.Car;
        h.PushBack(r.vPushBack);
        // Opposite pushes can cancel out; strength and sliding are then 0 although bHit stays set.
        if (r.vPushBack.Length() > 0) {
            r.vDir = Unit(r.vPushBack);
            float s = r.vDir.Dot(r.vImpulse);
            r.fStrength = s < 0 ? 0 : s;
            r.fSliding = r.vSliding.Length();
        } else {
            r.vDir = geo::CVector3();
            r.fStrength = 0;
            r.fSliding = 0;
        }
        r.nReserved = 0;
    }
}

}  // namespace ek
