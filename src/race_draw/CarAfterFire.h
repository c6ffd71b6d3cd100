// clCarAfterFire: the flames out of one car's exhausts: a shift flash at a
// gear change, the looping muffler flame and its after-fire particles while
// nitro burns, and the waste-gate puffs on a throttle lift. The muffler
// flame outranks the waste-gate puffs, and both the shift flash. After-fire
// particles sit on this object's exhaust matrices; it frees them when it goes.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "race_draw/CarEffect.h"

class clCarEffectData;
class clDrawObject;
class clDrawNode;
struct stParticleObject;

namespace NitroFire {
void UpdateNitroFireParticle(stParticleObject* p);
}

class clCarAfterFire {
public:
    enum { EXHAUST_NUM = 8, PUFF_NUM = 20 };
    static const char* const WAKE_NODE_NAME[EXHAUST_NUM];
    static constexpr const char* SHIFT_MODEL = "data/model/effect/after_fire/ef_afuterfire01.bin";
    static constexpr const char* SHIFT_MOTION = "data/model/effect/after_fire/ef_afuterfire01_m.bin";
    static constexpr const char* MUFFLER_MODEL = "data/model/effect/nitro/ef_mufflerfire01.bin";
    static constexpr const char* MUFFLER_MOTION = "data/model/effect/nitro/ef_mufflerfire01_m.bin";
    static constexpr const char* WGAS_FIRE = "data/model/effect/after_fire/ef_wgas_fire01.bin";
    static constexpr const char* WGAS_EXP = "data/model/effect/after_fire/ef_wgas_exp01.bin";
    static constexpr const char* WGAS_FIRE_MOTION = "data/model/effect/after_fire/ef_wgas_fire01_m.bin";
    static constexpr const char* WGAS_EXP_MOTION = "data/model/effect/after_fire/ef_wgas_exp01_m.bin";

    class clShiftFire;

    clCarAfterFire(const clCarEffectData& data, const clDrawObject* bodyModel);
    ~clCarAfterFire();
    clCarAfterFire(const clCarAfterFire&) = delete;
    clCarAfterFire& operator=(const clCarAfterFire&) = delete;

    void Update(const clCarEffect::stUpdateParam& param);
    void Draw();

    // For tests.
    bool IsMufflerIdle() const;
    int GetMufflerFrames() const;
    // The muffler flame's size factor v this frame (0 while idle).
    float GetMufflerScale() const;
    bool IsWasteGateDone() const;
    int GetShiftFrames() const;
    // Waste-gate puff i (0..19): its opacity and its fire motion's frame (-1 without one).
    float GetPuffAlpha(int i) const;
    float GetPuffFireFrame(int i) const;
    int GetExhaustCount() const;
    const clMatrix44f& GetExhaustMatrix(int i) const { return m_exhaust[i & 7]; }

private:
    std::unique_ptr<clShiftFire> m_fire;
    const clDrawNode* m_node[EXHAUST_NUM] = {};
    clMatrix44f m_exhaust[EXHAUST_NUM];
    clMatrix44f m_puff_base[EXHAUST_NUM];
};
