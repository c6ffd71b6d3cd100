// Stand-in of the debris and hydrant-spray effects (replaced by the smoke,
// spark, debris and weather effects issue): owned by the effect hub; starts
// nothing.
#pragma once

#include "common/Matrix.h"
#include "common/Vector.h"
#include "game/GameEnum.h"

class clEffectFfw {
public:
    void Set(const clVector3f& position);  // records the place; the spray does not play
    bool GetEffectVisibFlag(int) const { return false; }
    void SetDrawFlag(bool on) { m_draw = on; }
    bool GetDrawFlag() const { return m_draw; }

private:
    bool m_draw = false;
    clVector3f m_position;
};

class clDestroyEffectManager {
public:
    enum { SLOT_COUNT = 3 };
    // One slot's debris: leaves, paper, trash, PET bottle, cup.
    struct stSlot {
        bool active[5] = {false, false, false, false, false};
    };

    explicit clDestroyEffectManager(enGameCourseId course);
    void Update(int point, const clVector3f& cameraAxis);
    void Draw();
    void DrawReductionBuffer();
    void SetEffect(int type, clVector3f position, clVector3f velocity, const clMatrix44f& matrix,
                   int lightIndex,
                   float value);  // starts nothing
    clEffectFfw* GetFfw(int i) { return i >= 0 && i < 2 ? &m_ffw[i] : nullptr; }
    const clVector3f& GetLastCameraAxis() const { return m_axis; }
    enGameCourseId GetCourse() const { return m_course; }
    const stSlot& GetSlot(int i) const { return m_slot[i < 0 ? 0 : (i >= SLOT_COUNT ? SLOT_COUNT - 1 : i)]; }

private:
    enGameCourseId m_course;
    clVector3f m_axis;
    clEffectFfw m_ffw[2];
    stSlot m_slot[SLOT_COUNT];
};
