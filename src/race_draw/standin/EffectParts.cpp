// The effect hub's authored-effect stand-in: it plays nothing and draws
// nothing; its drawing is recorded so tests can read the hub's pass order.
#include "race_draw/standin/StandinLog.h"
#include "race_draw/standin/XclManager.h"

clXclManager::clXclManager() = default;
clXclManager::~clXclManager() = default;
void clXclManager::loadResource(unsigned course) { m_course = course; }
void clXclManager::updateStageEffect(RaceData& data) { m_point = data.point; }
void clXclManager::Update() {}
void clXclManager::Draw() { nsStandinLog::Add("clXclManager::Draw"); }
