// The on-screen float editor used while tuning: values register with it, but
// nothing is ever edited or drawn; only the counters move.
#pragma once

#include <cstdint>

namespace ek {

class CFloatEdit {
public:
    static constexpr int kMaxEntry = 32;
    struct SEntry {
        float* pValue;
        float fMin, fMax, fStep;
        const char* pLabel;
        int32_t nColumn, nRow;
    };

    SEntry Entry[kMaxEntry];
    int32_t nNum = 0;
    int32_t nSpare = 0;
    int32_t nDisp = 0;
    int32_t nAutoRow = 0;

    void Clear() { nNum = nSpare = nDisp = nAutoRow = 0; }
    void Regist(int column, int row, float* target, float min, float max, float step, const char* label);
    void Regist(float* target, float min, float max, float step, const char* label);
    void Regist(int column, int row, float init, float* target, float min, float max, float step,
                const char* label);
    void Regist(float init, float* target, float min, float max, float step, const char* label);
    void Drive(int) {}
    void Disp(int, int) { ++nDisp; }
};

extern CFloatEdit ExtFloatEdit;

}  // namespace ek
