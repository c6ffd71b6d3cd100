// clCarBlackMark: one car's four skid-mark strips, fed one cross-section
// per tyre and frame from the engine's skid strength.
#pragma once

#include "race_draw/BlackMarkManager.h"
#include "race_draw/CarEffect.h"

class clCarEffectData;

class clCarBlackMark {
public:
    clCarBlackMark(const clCarEffectData& data, bool ownCar);
    ~clCarBlackMark();
    clCarBlackMark(const clCarBlackMark&) = delete;
    clCarBlackMark& operator=(const clCarBlackMark&) = delete;

    void Update(const clCarEffect::stUpdateParam& param);
    void Draw() {}
    const clBlackMarkHandle& GetHandle(int tyre) const { return m_handle[tyre & 3]; }

private:
    bool m_own;
    clBlackMarkHandle m_handle[4];
};
