// The rubber band: each car's speed multiplier (0.5..1.32) from its place in
// the race, its gaps to the neighbouring cars and its distance behind the
// leader, set once per frame by the band driver over up to eight cars.
#pragma once

#include <cstdint>

namespace ek {

struct SBandData {
    int32_t nKind;  // low byte 0: off (output 1)
    float fFactor;
};

class CBandSetting {
public:
    static SBandData GetNone() { return {0, 1.0f}; }
    static SBandData GetBattleUniversal(int) { return {1, 1.0f}; }
};

class CBand {
public:
    const SBandData* pData = nullptr;
    int32_t nIndex = 0;
    float fTime = 0;
    float fRest = 20000000.0f;
    float fTarget = 0;
    float fLead = 0;
    float fLast = 0;
    float fBoost = 0;
    float fOut = 1.0f;
    int32_t nPlace = 0;
    float fOdo = 0;

    void Init(const SBandData& d, int index);
    void Reset();
    void Drive();
    float DriveConvergeBoost(float target, float current) const;
    float GetRate() const { return fOut; }
};

class CBandDriver {
public:
    CBand** pRegist = nullptr;
    CBand** pSorted = nullptr;
    int32_t nCapacity = 0;
    int32_t nNum = 0;
    float fStartOdo = 0;
    float fEndOdo = 0;

    CBandDriver() = default;
    CBandDriver(const CBandDriver&) = delete;
    CBandDriver& operator=(const CBandDriver&) = delete;
    ~CBandDriver() { End(); }

    void Init(float startOdo, float endOdo, int capacity);
    void End();
    bool Regist(CBand* band);
    void SetSorted();
    void Drive();
};

}  // namespace ek
