/*
 * Builds the wheel positions of a car from its car type record, scaled by 100 to millimetres, and
 * tests them against fixed limits on construction; bad values are printed but kept.
 */
#include "engine/ekSTireDimension.h"

#include "engine/ekDebug.h"
#include "engine/ekIGInterface.h"

namespace ek {

namespace {
bool Out(float v, float lo, float hi) { return v < lo || v > hi; }
}  // namespace

STireDimension::STireDimension(const SConfigCarType& t)
    : vFront(ConvVec(t.vFrontWheel) * 100.0f), vRear(ConvVec(t.vRearWheel) * 100.0f), nSpork(t.nSpork) {
    if (IsInvalid()) {
        MesPrint("front:");
        MesPrintGeo(vFront);
        MesPrint(" rear:");
        MesPrintGeo(vRear);
        MesPrint(" !!!!!!!!!!! ERROR ! TireDim INVALID at STireDimension \n");
    }
}

bool STireDimension::IsInvalid() const {
    // The rear wheel lies at negative z, so its sign is flipped for the shared range: -1300
    // passes, 1300 fails.
    if (Out(vFront.x, 400, 3000) || Out(vFront.z, 400, 3000) || Out(vRear.x, 400, 3000) ||
        Out(-vRear.z, 400, 3000))
        return true;
    if (vFront.y <= 100 || vFront.y > 3000 || vRear.y <= 100 || vRear.y > 3000) return true;
    return nSpork < 1 || nSpork > 100;
}

}  // namespace ek
