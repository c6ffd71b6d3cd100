// clCarVapor: two vapour ribbons behind a car while nitro burns at top
// speed: the own car's from its model's vapour nodes, a linked cabinet's
// car's from two fixed points, wider, and also for about five seconds each
// time it overtakes the local player. Other cars never show them.
#pragma once

#include "common/Matrix.h"
#include "common/Vector.h"
#include "race_draw/CarEffect.h"
#include "stage_effect/VaporManager.h"

class clCarEffectData;
class clDrawNode;

class clCarVapor {
public:
    clCarVapor(const clCarEffectData& data, const clCarDispInterface* disp, bool ownCar, int entry);
    ~clCarVapor();
    clCarVapor(const clCarVapor&) = delete;
    clCarVapor& operator=(const clCarVapor&) = delete;

    void Update(const clCarEffect::stUpdateParam& param);
    void Draw() {}
    void SetVapor(int j, const clVector3f& point, clVector3f& diff, clMatrix44f& m, float textureStep,
                  int cycleCounter, float sign, int onInterval, float strength);

    const clVaporHandle& GetHandle(int j) const { return m_handle[j & 1]; }
    float GetOvertakeLevel() const { return m_overtake_level; }
    bool IsOvertakeShowing() const { return m_overtake_showing; }
    bool IsCycling() const { return m_cycling; }
    bool HasNodes() const { return m_has_nodes; }
    bool IsLinkedCar() const { return m_linked; }
    bool IsOwnCar() const { return m_own; }
    float GetSign() const { return m_sign; }
    float GetTextureStep() const { return m_texture_step; }

private:
    clVaporHandle m_handle[2];
    const clDrawNode* m_node[2] = {nullptr, nullptr};
    clVector3f m_previous[2];
    float m_texture[2] = {0, 0};
    float m_texture_step = 0.04f;
    float m_sign = -1.0f;
    float m_overtake_level = 0.0f;
    int m_on_interval;
    int m_off_interval;
    int m_entry;
    int m_continuous = 0;
    int m_cycle = 0;
    int m_overtake_frames = 0;
    bool m_cycling = false;
    bool m_has_nodes = false;
    bool m_own;
    bool m_linked = false;
    bool m_overtake_showing = false;
    bool m_was_behind = false;
    clMatrix44f m_fixed[2];
};
