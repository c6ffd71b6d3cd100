// A value that follows its target by at most a given rise or fall per call.
#pragma once

namespace ek {

struct CFollower {
    float fValue = 0;
    float fRise = 0;  // largest rise per call
    float fFall = 0;  // largest fall per call

    void Drive(float target) {
        if (target > fValue) {
            float v = fValue + fRise;
            fValue = target < v ? target : v;
        } else {
            float v = fValue - fFall;
            fValue = target > v ? target : v;
        }
    }
};

}  // namespace ek
