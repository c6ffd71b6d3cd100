// clDestroyEffectManager: what plays where a breakable street object is
// destroyed: two hydrant water sprays, which the hydrants start and watch
// themselves, and three instances each of the five debris effects, tinted
// by the course's colour table.
#pragma once

#include "common/Matrix.h"
#include "common/Vector.h"
#include "game/GameEnum.h"
#include "race_draw/DestroyPat.h"
#include "stage_effect/DestoryEffect.h"
#include "stage_effect/EffectFfw.h"

class clDestroyEffectManager {
public:
    enum { INSTANCE_COUNT = 3 };
    enum { TYPE_LEAF = 0, TYPE_PAPER = 1, TYPE_DUST = 2 };

    explicit clDestroyEffectManager(enGameCourseId course);
    ~clDestroyEffectManager();
    clDestroyEffectManager(const clDestroyEffectManager&) = delete;
    clDestroyEffectManager& operator=(const clDestroyEffectManager&) = delete;

    // type 0 leaves, 1 paper, 2 trash with PET bottles and cups; the colour
    // follows the current course and the object's light index.
    void SetEffect(int type, clVector3f placedPosition, clVector3f hitVector, const clMatrix44f& hitMatrix,
                   int lightIndex, float slope);
    void Update(int, const clVector3f&);
    void Draw();
    void DrawReductionBuffer() {}

    clVector4f PickColor(int lightIndex) const;
    const stDestroyPat& GetColorTable() const { return m_colors; }

    clEffectFfw effectFfw[2];
    clDestoryLeaf leafEffects[INSTANCE_COUNT];
    clDestoryPaper paperEffects[INSTANCE_COUNT];
    clDestoryTrash trashEffects[INSTANCE_COUNT];
    clDestoryPet petEffects[INSTANCE_COUNT];
    clDestoryCup cupEffects[INSTANCE_COUNT];

private:
    stDestroyPat m_colors;
};
