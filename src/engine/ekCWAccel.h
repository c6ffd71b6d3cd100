// Controllers between the accelerator pedal and the car: the idle creep, the
// throttle and engine-pitch hold filters, and the double-throttle manoeuvre
// (release, press, release, press) with its 3.9-second effect program.
#pragma once

#include <cstdint>

namespace ek {

class CAutoAccel {
public:
    float fTimer = 0;
    float Drive(float throttle, bool disabled);
};

class CAccelLag {
public:
    float fPeak = 0, fOut = 0, fTime = 0;
    void Reset() { *this = CAccelLag(); }
    float Drive(float throttle);
};

class CEngPitchLag {
public:
    float fStart = 0, fOut = 0, fTime = 0;
    void Reset() { *this = CEngPitchLag(); }
    float Drive(float value);
};

class CWAccelSwitch {
public:
    int32_t nState = 0;
    int32_t nStatePrev = 0;
    float fTime = 0;
    // True in the frame the manoeuvre completes.
    bool Drive(float throttle, bool rearm);
};

class CWAccel {
public:
    uint8_t bActive = 0;
    float fT = 0, fTPrev = 0;
    float fThrottle = 0, fG = 0, fBody = 0, fDist = 0;
    float fLift = 0;
    float fCamera = 0;
    uint8_t bBlink = 0;
    float fPitch1 = 0, fPitch2 = 0, fPitch3 = 0;
    float fSway = 0, fSide = 0;
    float fReserved = 0;

    void Clear() { *this = CWAccel(); }
    void Drive(bool trigger, float throttle, float g, bool body, float dist);
    bool GetOnTrig() const { return fTPrev <= 0 && fT > 0; }

private:
    void ClearOutputs();
};

}  // namespace ek
