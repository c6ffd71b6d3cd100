// What every engine car hands the race picture of its pose, and the body
// sizes every car setting takes from a car's wheel positions. Written once
// here: the player car, the recorded target, the ghost and the CPU rival all
// give their pose the same way.
#pragma once

#include "engine/ekCBody.h"
#include "engine/ekIGInterface.h"
#include "engine/ekSBodyData.h"
#include "engine/ekSInfo.h"
#include "engine/ekSTireDimension.h"
#include "engine/geo/geoMath.h"

namespace ek {

// A rotation placed at a position given in engine units (the picture's are a
// hundredth of them).
geo::CMatrix Placed(const geo::CMatrix& rot, const geo::CVector3& pos);

// The body's placement, turned half a turn about y (the car models face the
// other way from the engine's car frame), and each wheel's: its spin about
// the hub, the tyre's offset on it and the spin angle in radians. tdBody is
// CBody or CBodyBasic (aSpin, mWheel, vHub, mLocalWheel, vWheelOfs).
template <class tdBody>
void SetCarPose(SInfoCarDisp* d, const geo::CMatrix& rot, const geo::CVector3& pos, const tdBody& body) {
    geo::CMatrix half;
    half.Set(geo::CAngle(32768), 1, geo::CVector3());
    d->mBody = ConvMat(Placed(RotOnly(rot).GetMul(half), pos));
    for (int i = 0; i < 4; ++i) {
        geo::CMatrix spin;
        spin.Set(-body.aSpin[i], 0, geo::CVector3());
        d->mWheel[i] = ConvMat(Placed(body.mWheel[i].GetMul(spin), body.vHub[i]));
        geo::CMatrix tire = body.mLocalWheel[i];
        tire.SetRow(3, body.vWheelOfs[i] * 0.01f);
        d->mTire[i] = ConvMat(tire);
        d->fSpinAngle[i] = body.aSpin[i].Get() * geo::CAngle::ANG2RAD;
    }
}

// Track, axles, ride height, wheel radii and spokes from the wheel positions
// (the front wheel's height is the ride height and both radii).
void SetBodyDimension(SBodyData& b, const STireDimension& d);

}  // namespace ek
