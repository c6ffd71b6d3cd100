// The look of one course's race, from its effect settings file
// (data/csv/effect/map/map_effect_<city>.csv): colour control, fog, bloom and
// the tone-map rows that change the exposure along the course.
#pragma once

#include <string>
#include <vector>

#include "common/Vector.h"

class clCSVObject;

// One tone-map row (keys StartPoint .. FocusReverse): the points startPoint..endPoint
// (both included) take the rate.
struct stToneMapData {
    int startPoint = -1;
    int endPoint = -1;
    float rate = 1.0f;
    float inCounter = 0.0f;   // overshoot on entering
    float outCounter = 0.0f;  // overshoot on leaving, towards rate 1.0
    float bloom = 0.0f;       // raises the bloom with the tone rate
    float focusOut = 0.0f;    // frames
    float focusWait = 0.0f;
    float focusReverse = 0.0f;
};

struct stCourseEffectParam {
    bool useColorControl = true;
    float gamma = 1.0f;
    float contrast = 0.0f;
    bool fogEnable = false;
    float fogNear = 10000.0f;
    float fogFar = 1000000.0f;
    clVector3f fogColor{1, 1, 1};
    bool bloomEnable = false;
    float dispersionRev = 6.0f;
    float dispersionSun = 6.0f;
    float skyMinRate = 1.0f;
    float skyMaxRate = 1.0f;
    float skyAttenuation = 1.0f;
    float brightRate = 1.0f;
    clVector3f skyColor{1, 1, 1};
    bool toneMapEnable = false;
    std::vector<stToneMapData> rows;  // in file order: the first match wins
};

// The settings file of course 1..4, null outside.
const char* CourseEffectFile(int course);
// Reads what the table holds over the values of out, which keep what is not
// found; `file` names the table in the one line printed for skipped values.
void ReadCourseEffectParam(const clCSVObject& csv, const char* file, stCourseEffectParam* out);
// The table's text with out's colour-control, fog and bloom values and the
// tone-map enable written into their cells; false when the table is empty.
bool WriteCourseEffectParam(const clCSVObject& csv, const stCourseEffectParam& p, std::string* text);
