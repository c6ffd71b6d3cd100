/*
 * Turns the car's current state into steering, throttle, brake and gear. Drive predicts the
 * lateral position, takes the road direction further ahead, and bends it towards fTargetPX and
 * away from both edges. SetFirst has to run first, because differences between stored positions
 * serve as lateral rates.
 */
#include "engine/ekCMcPilot.h"

#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekCMachine.h"
#include "engine/ekFunx.h"

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
geo::CAngle Deg(float d) {
    return geo::CAngle(static_cast<int>(d * geo::CAngle::DEG2RAD * geo::CAngle::RAD2ANG));
}
}  // namespace

void CMcPilot::SetFirst(const CMachine& car) {
    fTargetPX = 0;
    fTargetSpeed = 27777.777f;
    // Equal samples keep the first Drive from seeing a false sideways jump.
    fPX = fPXPrev = fPXPrev2 = car.Slit.fPX;
    fSteer = fAccel = fBrake = 0;
    nGear = 2;
}

void CMcPilot::Drive(const CMachine& car) {
    const float s = car.fSpeed * car.GetBandRate();
    nGear = car.Trans.SearchGearPos(car.fPlanarSpeed);
    // Throttle is full up to 600 below the target and zero from 400 above it; at the target it is
    // 0.4. Braking starts at the target and is full 1000 above.
    fAccel = Clamp(1 - (600 + s - fTargetSpeed) * 0.001f, 0, 1);
    fBrake = Clamp((s - fTargetSpeed) * 0.001f, 0, 1);

    fPXPrev2 = fPXPrev;
    fPXPrev = fPX;
    fPX = car.Slit.fPX;
    const float r = (fPX - fPXPrev) * CElapse::fInvdT, r2 = (fPXPrev - fPXPrev2) * CElapse::fInvdT;
    const float P = fPX + 0.4f * r + 0.080000006f * (r - r2);
    const float L = Clamp((car.fSpeed * 0.0036f - 30) * 0.17777778f, 10, 150) * 1000;
    geo::CAngle a = car.Slit.GetApproxPhi_Sporadically(L, 5000);
    const float e = fTargetPX - P;
    const float toward = 12 * AreaSin(std::fabs(e), 4000, 300);
    a -= Deg(e < 0 ? -toward : toward);
    a -= Deg(12 * (1 - AreaSin(P - car.Slit.fLeftPX, 2000, 0)));
    a += Deg(12 * (1 - AreaSin(car.Slit.fRightPX - P, 2000, 0)));
    const float d = (car.aHeading - (a + geo::CAngle(32768))).Get() * geo::CAngle::ANG2DEG;
    // An error of 20 degrees already gives full lock.
    fSteer = Clamp(-(d * 0.05f), -1, 1);
}

}  // namespace ek
