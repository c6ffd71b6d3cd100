// The debug mode's free runner: a point the developer moves along the course
// with the stick, with a chase camera and four lane markers whose offsets can
// be edited. Its display record and camera replace the player car's.
#pragma once

#include <cstdint>

#include "engine/ekCSlit.h"
#include "engine/ekSInfo.h"

namespace ek {

// One frame of the input devices (all of them): stick axes 0 and 1 (-1..1),
// button bits held and newly pressed.
struct SMapRunnerInput {
    float fAxis0 = 0, fAxis1 = 0;
    uint32_t nHeld = 0, nTriggered = 0;
};

class CMapRunner {
public:
    // Set by the game to read its input devices; without it the runner stands.
    static SMapRunnerInput (*pReadInput)();

    int32_t nStepCnt = 0;
    int32_t nLaneSel = 0;
    CSlit Slit;
    float fOdo = 0, fPX = 0;
    geo::CAngle nDir;
    float fLaneOfsAry[4] = {-8100, -2700, 2700, 8100};
    geo::CVector3 vLanePosAry[4];

    void Init(CAreaProcessorBase& proc) { Slit.Init(&proc); }
    void SetFirst(SAreaData* area, float odo, float px);
    void Drive();
    void Drive(const SMapRunnerInput& in);
    void End() {}
    void GetInfoCarDisp(SInfoCarDisp* d) const;
    void GetInfoCarCamera(SInfoCarCamera* c) const;
    void DispInfo() const;
};

}  // namespace ek
