// Junction states and junction block names.
#pragma once

namespace ek {

extern const char* const sJctStateNameAry[4];
extern const char* const sJctBlockNameAry[1];

const char* JctBlockName_FromJctBlockId(int id);
const char* JctStateName_FromJctState(int state);

}  // namespace ek
