// The stage timing of the course-placed effects: started, paused, resumed
// and ended as the own car stands on their course-line points. Points are
// compared exactly, so a point the car skips between two frames fires
// nothing; London and New York fire their start triggers on the second lap.
#include "game/Game.h"
#include "game/LineManager.h"
#include "particle/Effect.h"
#include "particle/XclManager.h"
#include "particle/XclResource.h"

namespace {

// The own car's lap: the game's own entry (0..10, else 0) on the course line.
int OwnLap() {
    const clGame* game = clGame::getInstance();
    const clLineManager* line = clLineManager::getInstance();
    if (!line) return 0;
    const int entry = game && game->m_pcbId >= 0 && game->m_pcbId < clLineManager::ENTRY_MAX ? game->m_pcbId : 0;
    const clLineManager::stPoint* p = line->GetPointData(entry);
    return p ? p->lap : 0;
}

bool TriggersOn(uint32_t course, int lap) {
    if (course == 1 || course == 3) return true;
    if (course == 2 || course == 4) return lap == 2;
    return false;
}

}  // namespace

void clXclManager::updateStageEffect(RaceData& race) {
    if (m_StageDisabled) return;
    const int lap = OwnLap();
    if (m_SetupPending) {
        setupStageEffect();
        m_SetupPending = false;
    }
    if (!m_pCourseResource) return;
    const int32_t p = race.m_CoursePoint;
    if (TriggersOn(m_Course, lap)) {
        for (stStartTrigger& t : m_StartTrigger) {
            if (t.placementId == -1) break;
            if (t.point != p || t.done) continue;
            clEffect* e = getEffectObject(static_cast<unsigned>(t.effectId));
            if (!e) continue;  // its effect is gone: the trigger stays open
            e->requestPlaying();
            e->m_PlacementID = t.placementId;
            placeFromRow(e, t.placementId);
            t.done = true;
        }
    }
    for (clEffect* e : m_EffectList) {
        uint32_t type = 0, point = 0;
        m_pCourseResource->getStartTimming(e->m_PlacementID, &type, &point);
        if (static_cast<int32_t>(point) == p) {
            if (type == 3 && !e->m_AtStartPoint) {
                if (e->isPause())
                    e->setPause(false);
                else
                    e->requestPlaying();
            }
            e->m_AtStartPoint = true;
        } else {
            e->m_AtStartPoint = false;
        }
    }
    for (clEffect* e : m_EffectList) {
        if (e->m_EndRequest || e->isPause()) continue;
        uint32_t type = 0, point = 0;
        m_pCourseResource->getEndTimming(e->m_PlacementID, &type, &point);
        if (static_cast<int32_t>(point) != p) continue;
        if (type == 1)
            e->m_EndRequest = true;
        else if (type == 3)
            e->setPause(true);
    }
}
