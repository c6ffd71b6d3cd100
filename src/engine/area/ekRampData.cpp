/*
 * Keeps the constant ramp tables and the lookups between ramps, stages, start areas and names.
 * RampAry and RampStAry are indexed by ramp value, and a ramp's stages come from a weighted list
 * that GetStage_FromRamp draws from. Numeric lookups answer 0 for an unknown ramp, stage or name,
 * which is also the value of ERamp_NONE.
 */
#include "engine/area/ekRampData.h"

#include <cstring>

namespace ek {
namespace {
const SStageProbab Chicago_Ary[] = {{EStage_Chicago, 1.0f}, {EStage_NONE, 0.f}};
const SStageProbab London_Ary[] = {{EStage_London, 1.0f}, {EStage_NONE, 0.f}};
const SStageProbab SanFrancisco_Ary[] = {{EStage_SanFrancisco, 1.0f}, {EStage_NONE, 0.f}};
const SStageProbab NewYork_Ary[] = {{EStage_NewYork, 1.0f}, {EStage_NONE, 0.f}};
const SStageProbab NONE_Ary[] = {{EStage_NONE, 0.f}};
}  // namespace

// Row order must follow ERamp, because the row index is the ramp value. The last number must equal
// the stage count without the EStage_NONE terminator. The filler rows have no stages, so a draw
// from them gives 0.
const SRampEntry RampAry[ERamp_TERMINAL] = {
    {"NONE", 0, 0, NONE_Ary, 0},
    {"Chicago", EAreaId_Chicago, 75000, Chicago_Ary, 1},
    {"London", EAreaId_London, 75000, London_Ary, 1},
    {"SanFrancisco", EAreaId_SanFrancisco, 75000, SanFrancisco_Ary, 1},
    {"NewYork", EAreaId_NewYork, 75000, NewYork_Ary, 1},
    {"NONE", 0, 0, NONE_Ary, 0},
    {"NONE", 0, 0, NONE_Ary, 0},
    {"NONE", 0, 0, NONE_Ary, 0},
    {"NONE", 0, 0, NONE_Ary, 0},
};

const SRampStEntry RampStAry[ERamp_TERMINAL] = {
    {"NONE", 0, 0},
    {"Chicago", EAreaId_Chicago, 75000},
    {"London", EAreaId_London, 75000},
    {"SanFrancisco", EAreaId_SanFrancisco, 75000},
    {"NewYork", EAreaId_NewYork, 75000},
    {"NONE", 0, 0},
    {"NONE", 0, 0},
    {"NONE", 0, 0},
    {"NONE", 0, 0},
};

const SRampInfoEntry RampInfoAry[] = {
    {"Chicago", GAME_COURSE_CHICAGO, EAreaId_Chicago, 75000, 22000000},
    {"London", GAME_COURSE_LONDON, EAreaId_London, 75000, 22000000},
    {"SanFrancisco", GAME_COURSE_SAN_FRANCISCO, EAreaId_SanFrancisco, 75000, 22000000},
    {"NewYork", GAME_COURSE_NEW_YORK, EAreaId_NewYork, 75000, 22000000},
    {"Chicago", GAME_COURSE_CHICAGO, EAreaId_Chicago, 75000, 22000000},
    {"London", GAME_COURSE_LONDON, EAreaId_London, 75000, 22000000},
    {"SanFrancisco", GAME_COURSE_SAN_FRANCISCO, EAreaId_SanFrancisco, 75000, 22000000},
    {"NewYork", GAME_COURSE_NEW_YORK, EAreaId_NewYork, 75000, 22000000},
    {nullptr, 0, 0, 0, 0},
};

// Adds up the weights until the sum passes x, meant to lie from 0 up to but not including 1.
// Weights 0.25 and 0.75 would give the second stage for x 0.3. If x is 1, or rounding leaves the
// sum short, the last stage is taken.
int GetStage_FromRamp(int ramp, float x) {
    if (ramp < 1 || ramp >= ERamp_TERMINAL || RampAry[ramp].nStageNum < 1) return 0;
    const SRampEntry& r = RampAry[ramp];
    float cum = 0;
    for (int i = 0; i < r.nStageNum; ++i) {
        cum += r.pStageAry[i].fProbab;
        if (cum > x) return r.pStageAry[i].eStage;
    }
    return r.pStageAry[r.nStageNum - 1].eStage;
}

// The first ramp listing the stage wins. Terminators lie beyond nStageNum, so EStage_NONE matches
// no row.
int GetRamp_FromStage(int stage) {
    for (int i = 0; i < ERamp_TERMINAL; ++i)
        for (int k = 0; k < RampAry[i].nStageNum; ++k)
            if (RampAry[i].pStageAry[k].eStage == stage) return i;
    return 0;
}

int GetStartAreaId_FromRamp(int ramp) {
    return (ramp >= 1 && ramp < ERamp_TERMINAL) ? RampAry[ramp].eStartAreaId : 0;
}

float GetStartAZ_FromRamp(int ramp) {
    return (ramp >= 1 && ramp < ERamp_TERMINAL) ? RampAry[ramp].fStartAZ : 0;
}

// The filler rows share the name "NONE", but row 0 comes first, so that name gives 0.
int Ramp_FromRampName(const char* name) {
    if (!name) return 0;
    for (int i = 0; i < ERamp_TERMINAL; ++i)
        if (std::strcmp(RampAry[i].pName, name) == 0) return i;
    return 0;
}

const char* RampName_FromRamp(int ramp) {
    return (ramp >= 1 && ramp < ERamp_TERMINAL) ? RampAry[ramp].pName : nullptr;
}

// Returns a copy, and row 0 for a null or unknown name, so callers have no null to test.
SRampStEntry RampSt_FromRampStName(const char* name) {
    if (name)
        for (int i = 0; i < ERamp_TERMINAL; ++i)
            if (std::strcmp(RampStAry[i].pName, name) == 0) return RampStAry[i];
    return RampStAry[0];
}

}  // namespace ek
