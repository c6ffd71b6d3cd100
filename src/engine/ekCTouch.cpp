/*
 * Builds the plane under a car from its four wheels. SetFirst starts it from the car's own matrix,
 * and SetPlain then replaces it with road heights sampled at each wheel.
 */
#include "engine/ekCTouch.h"

#include "engine/ekCSlit.h"

namespace ek {

void CTouch::Init() { *this = CTouch(); }

void CTouch::SetFirst(const geo::CMatrix& m, const geo::CVector3& pos) {
    Init();
    vN = m.Row(1);
    vCenter = pos;
}

void CTouch::SetPlain(const geo::CMatrix& m, const geo::CVector3& pos, const SBodyData& b,
                      const CSlit& frame) {
    const geo::CVector3 X = m.Row(0), Z = m.Row(2);
    vPoint[0] = pos + X * (-b.fTrackF / 2) + Z * (-b.fAxleF);
    vPoint[1] = pos + X * (b.fTrackF / 2) + Z * (-b.fAxleF);
    vPoint[2] = pos + X * (-b.fTrackR / 2) + Z * b.fAxleR;
    vPoint[3] = pos + X * (b.fTrackR / 2) + Z * b.fAxleR;
    nBankKindMax = 0;
    geo::CVector3 sum;
    for (int i = 0; i < 4; ++i) {
        bTouch[i] = 1;
        // The road frame is queried by (z, x), in that order.
        STouchInfo t = frame.GetTouchInfo_OfNeighbor(geo::CVector2(vPoint[i].z, vPoint[i].x));
        vPoint[i].y = t.fY;
        fBankHeight[i] = t.fBankHeight;
        nBankKind[i] = t.nBankKind;
        // Wheel 0 seeds the maximum, so negative kinds are handled too.
        if (i == 0 || t.nBankKind > nBankKindMax) nBankKindMax = t.nBankKind;
        sum += vPoint[i];
    }
    vCenter = sum * 0.25f;
    // Crossing the two diagonals in this order makes the normal point up on a flat road. A zero
    // length keeps the previous normal.
    geo::CVector3 n = (vPoint[1] - vPoint[2]).Cross(vPoint[0] - vPoint[3]);
    float l = n.Length();
    if (l > 0) vN = n * (1.0f / l);
    // Every wheel counts as touching, so the no-touch count never builds up.
    nNoTouchCnt = 0;
}

}  // namespace ek
