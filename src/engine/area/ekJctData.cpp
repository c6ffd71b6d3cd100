/*
 * Turns junction state and block ids into constant names, with null for an id outside the tables,
 * such as state 4.
 */
#include "engine/area/ekJctData.h"

namespace ek {

const char* const sJctStateNameAry[4] = {"NONE", "DECIDING", "Left", "Right"};
const char* const sJctBlockNameAry[1] = {"NONE"};

const char* JctBlockName_FromJctBlockId(int id) { return id == 0 ? sJctBlockNameAry[0] : nullptr; }

const char* JctStateName_FromJctState(int state) {
    return (state >= 0 && state <= 3) ? sJctStateNameAry[state] : nullptr;
}

}  // namespace ek
