/*
 * Starts, updates and draws debris from fixed pools, so nothing is allocated when an object
 * breaks. The constructor loads one colour table for all courses; SetEffect takes a tint from it
 * and hands it to idle instances, which Update and Draw then run each time they are called. An
 * instance's active flag decides whether it can be reused and whether it is drawn.
 */
#include "race_draw/DestroyEffectManager.h"

#include "game/Game.h"

clDestroyEffectManager::clDestroyEffectManager(enGameCourseId) { LoadDestroyPat(stDestroyPat::FILE, &m_colors); }

clDestroyEffectManager::~clDestroyEffectManager() = default;

clVector4f clDestroyEffectManager::PickColor(int lightIndex) const {
    const clGame* g = clGame::getInstance();
    // The course is read from the running game at each call, not from the constructor's argument;
    // without a game, course 0 gives opaque black.
    return DestroyPatColor(m_colors, g ? static_cast<int>(g->m_course) : 0, lightIndex);
}

void clDestroyEffectManager::SetEffect(int type, clVector3f position, clVector3f hitVector,
                                       const clMatrix44f& hitMatrix, int lightIndex, float slope) {
    if (type < TYPE_LEAF || type > TYPE_DUST) return;
    const clVector4f colour = PickColor(lightIndex);
    if (type == TYPE_LEAF) {
        for (clDestoryLeaf& e : leafEffects)
            if (!e.active) {
                e.Set(position, hitVector, hitMatrix, colour, lightIndex);
                return;
            }
        // With all three instances busy the request is dropped; a running effect is never cut
        // short.
        return;
    }
    if (type == TYPE_PAPER) {
        for (clDestoryPaper& e : paperEffects)
            if (!e.active) {
                e.Set(position, hitVector, hitMatrix, colour, lightIndex);
                return;
            }
        return;
    }
    int started = 0;
    for (int j = 0; j < INSTANCE_COUNT; ++j) {
        if (!trashEffects[j].active) {
            trashEffects[j].Set(position, hitVector, hitMatrix, colour, lightIndex, slope);
            ++started;
        }
        if (!petEffects[j].active) {
            petEffects[j].Set(position, hitVector, hitMatrix, colour, lightIndex, slope);
            ++started;
        }
        if (!cupEffects[j].active) {
            cupEffects[j].Set(position, hitVector, hitMatrix, colour, lightIndex, slope);
            ++started;
        }
        // The count is tested once per round, not per start. If trash 0 is busy, round 0 starts
        // two, so round 1 runs too and can bring the total to five.
        if (started >= 3) return;
    }
}

void clDestroyEffectManager::Update(int, const clVector3f&) {
    for (clEffectFfw& f : effectFfw) f.Update();
    for (int j = 0; j < INSTANCE_COUNT; ++j) {
        leafEffects[j].Update();
        paperEffects[j].Update();
        trashEffects[j].Update();
        petEffects[j].Update();
        cupEffects[j].Update();
    }
}

void clDestroyEffectManager::Draw() {
    for (clEffectFfw& f : effectFfw) {
        f.Draw();
        f.ParticleDraw();
    }
    for (int j = 0; j < INSTANCE_COUNT; ++j) {
        if (leafEffects[j].active) leafEffects[j].Draw();
        if (paperEffects[j].active) paperEffects[j].Draw();
        if (trashEffects[j].active) trashEffects[j].Draw();
        if (petEffects[j].active) petEffects[j].Draw();
        if (cupEffects[j].active) cupEffects[j].Draw();
    }
}
