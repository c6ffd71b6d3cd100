// Ramps: start places of a course and the random choice among its stages.
#pragma once

#include "engine/area/ekStageData.h"

namespace ek {

enum ERamp {
    ERamp_NONE = 0,
    ERamp_Chicago,
    ERamp_London,
    ERamp_SanFrancisco,
    ERamp_NewYork,
    ERamp_TERMINAL = 9
};

struct SStageProbab {
    int32_t eStage;  // a list ends with EStage_NONE
    float fProbab;
};

struct SRampEntry {
    const char* pName;
    int32_t eStartAreaId;
    float fStartAZ;
    const SStageProbab* pStageAry;
    int32_t nStageNum;
};

struct SRampStEntry {
    const char* pName;
    int32_t eAreaId;
    float fStartAZ;
};

struct SRampInfoEntry {
    const char* pName;  // an empty row (null name) ends the table
    int32_t eCourse;
    int32_t eAreaId;
    float fStartAZ;
    float fDistance;
};

extern const SRampEntry RampAry[ERamp_TERMINAL];
extern const SRampStEntry RampStAry[ERamp_TERMINAL];
extern const SRampInfoEntry RampInfoAry[];

int GetStage_FromRamp(int ramp, float x);
int GetRamp_FromStage(int stage);
int GetStartAreaId_FromRamp(int ramp);
float GetStartAZ_FromRamp(int ramp);
int Ramp_FromRampName(const char* name);
const char* RampName_FromRamp(int ramp);
SRampStEntry RampSt_FromRampStName(const char* name);

}  // namespace ek
