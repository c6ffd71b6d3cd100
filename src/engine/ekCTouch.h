// The contact plane of a car's four wheels on the road frame: wheel points,
// their road heights and bank data, the plane's centre and normal.
#pragma once

#include <cstdint>

#include "engine/ekSBodyData.h"
#include "engine/geo/geoGeometry.h"

namespace ek {

class CSlit;

class CTouch {
public:
    geo::CVector3 vPoint[4];
    uint8_t bTouch[4] = {1, 1, 1, 1};
    int32_t nBankKind[4] = {};
    int32_t nBankKindMax = 0;
    float fBankHeight[4] = {};
    geo::CVector3 vN{0, 1, 0};
    geo::CVector3 vCenter;
    int32_t nNoTouchCnt = 0;

    void Init();
    void SetFirst(const geo::CMatrix& m, const geo::CVector3& pos);
    // Wheel 0 front left, 1 front right, 2 rear left, 3 rear right.
    void SetPlain(const geo::CMatrix& m, const geo::CVector3& pos, const SBodyData& body, const CSlit& frame);
};

}  // namespace ek
