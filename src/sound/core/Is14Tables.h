// The IS14 coding tables, generated at build time from g7221-tables.txt (in
// this folder). Code words are stored right-aligned, first bit most
// significant; the sections keep the text's order.
#pragma once

#include <cstdint>

namespace nsIs14Tables {

struct stDiffCode {
    uint32_t nBits;
    uint8_t nLength;
    uint8_t nValue;  // 0..23: power difference + 12
};

struct stVectorCode {
    uint32_t nBits;
    uint8_t nLength;
    uint16_t nIndex;    // the levels as digits in base max_bin + 1
    uint8_t nLevel[5];  // vector_dimension of them are used
};

extern const stDiffCode kRegionPowerDiff[27][24];  // regions 1..27
extern const stVectorCode* const kCategoryCodes[7];
extern const int kCategoryCodeCount[7];
extern const int kVectorDimension[7];
extern const int kNumberOfVectors[7];
extern const int kMaxBin[7];
extern const int kExpectedBits[8];
extern const float* const kReconstructionLevels[7];  // max_bin + 1 each
extern const float kStandardDeviation[64];            // power index -24..39
extern const float kNoiseCategory[3];                 // categories 5, 6, 7
extern const int kNoiseCategoryQ15[3];
extern const float kNoiseByNonzeroCount5[21];
extern const float kNoiseByNonzeroCount6[21];
extern const int kAnnexCFrame[6];
extern const int kAnnexCRates[3];
extern const int kAnnexCBitsPerFrame[3];

}  // namespace nsIs14Tables
