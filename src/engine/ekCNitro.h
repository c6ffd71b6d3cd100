// The nitro: shots of a 6.5-second program that shakes the cameras, leans the
// body, drives the nitro sounds and raises the car's speed and grip.
#pragma once

#include <cstdint>

namespace ek {

class CNitroSwitch {
public:
    int32_t nShots = 0;
    void Init(int shots) { nShots = shots < 0 ? 0 : shots; }
    // True when a shot is spent.
    bool Drive(bool button, bool ready);
};

class CNitro {
public:
    float fClock = 0;  // runs on or off
    uint8_t bOn = 0;
    float fT = 0, fTPrev = 0;
    float fThrottle = 0, fV = 0, fG = 0;
    uint8_t bBody = 0;
    float fDist = 0, fK = 0;
    float fShakeAmp = 1;

    int16_t aShake1 = 0, aShake2 = 0;
    uint16_t aShake1b = 0, aShake2b = 0;
    float fVibA = 0, fVibB = 0;
    float fDip = 0;
    float fVibC = 0, fVibD = 0;
    float fPush = 0;
    float fCamDist = 0;
    float fGlow = 0;
    float fFlicker = 0, fFlickerGain = 0;
    float fPitch = 0, fPitch2 = 0;
    uint8_t bBackFire = 0;
    float fVolume = 0;
    int32_t nPitch = 0;
    float fSputter = 0;
    float fLines = 0;
    float fSway = 0, fSide = 0;
    float fSpeedRate = 1;
    float fGripRate = 1;

    void Clear() { *this = CNitro(); }
    void PrepNitro() {
        fT = fTPrev = 0;
        fShakeAmp = 1;
    }
    void Drive(bool trigger, float throttle, float v, float g, bool body, float dist, float k);
    bool IsOn() const { return bOn && fT < 5.3f; }
    bool IsReady() const { return !bOn || fT > 5.8f; }
    bool GetOnTrig() const { return fTPrev <= 0 && fT > 0; }
    bool GetExpireTrig() const { return fTPrev <= 5.3f && fT > 5.3f; }

private:
    void Rest();
};

}  // namespace ek
