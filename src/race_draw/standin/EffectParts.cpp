// The effect hub's owned stand-ins: they keep no particle and draw nothing;
// their drawing is recorded so tests can read the hub's layer order.
#include <string>

#include "race_draw/standin/BlackMarkManager.h"
#include "race_draw/standin/CarLightDrawManager.h"
#include "race_draw/standin/DestroyEffectManager.h"
#include "race_draw/standin/LeavesManager.h"
#include "race_draw/standin/NitroFireManager.h"
#include "race_draw/standin/SmokeManager.h"
#include "race_draw/standin/SnowEffect3DManager.h"
#include "race_draw/standin/SparkManager.h"
#include "race_draw/standin/StageSteamer.h"
#include "race_draw/standin/StandinLog.h"
#include "race_draw/standin/VaporManager.h"

clSmokeManager::clSmokeManager(bool sanFrancisco, bool newYork)
    : m_san_francisco(sanFrancisco), m_new_york(newYork) {}
void clSmokeManager::Update() {}
void clSmokeManager::Draw(enLayer layer) {
    nsStandinLog::Add("clSmokeManager::Draw(" + std::to_string(layer) + ")");
}
bool clSmokeManager::AddReductionSmoke(const stReductionSmoke&, enLayer) { return false; }
bool clSmokeManager::AddObject(const stParticleObject&, enLayer) { return false; }
int clSmokeManager::GetBufferUsed(enLayer layer) const { return layer >= 0 && layer <= 3 ? 0 : -1; }

clSparkManager::clSparkManager() = default;
void clSparkManager::Update() {}
void clSparkManager::Draw() { nsStandinLog::Add("clSparkManager::Draw"); }
bool clSparkManager::AddObject(const stObject&) { return false; }
bool clSparkManager::AddSplashObject(const stSplashObject&) { return false; }

void clBlackMarkHandle::AddData(float, const clVector3f&, const clMatrix44f&) {}
void clBlackMarkHandle::SetDrawFlag(bool) {}
clBlackMarkManager::clBlackMarkManager() = default;
void clBlackMarkManager::Update() {}
void clBlackMarkManager::Draw() { nsStandinLog::Add("clBlackMarkManager::Draw"); }
clBlackMarkHandle clBlackMarkManager::CreateBlackMark(int) { return clBlackMarkHandle(); }
void clBlackMarkManager::ReleaseBlackMark(clBlackMarkHandle* handle) {
    if (handle) *handle = clBlackMarkHandle();
}

void clCarLightDrawHandle::SetHeadlightNodeFlag(int, bool) {}
void clCarLightDrawHandle::SetHeadlightMatrix(int, const clMatrix44f&) {}
void clCarLightDrawHandle::SetHeadlightDrawFlag(bool) {}
void clCarLightDrawHandle::SetHeadlightFogDrawFlag(bool) {}
void clCarLightDrawHandle::SetTaillightNodeFlag(int, bool) {}
void clCarLightDrawHandle::SetTaillightMatrix(int, const clMatrix44f&) {}
void clCarLightDrawHandle::SetTaillightDrawFlag(bool) {}
void clOtherCarLightDrawHandle::SetHeadlightNodeFlag(int, bool) {}
void clOtherCarLightDrawHandle::SetHeadlightMatrix(int, const clMatrix44f&) {}
clCarLightDrawManager::clCarLightDrawManager(bool day) : m_day(day) {}
void clCarLightDrawManager::Update() {}
void clCarLightDrawManager::DrawFirst() { nsStandinLog::Add("clCarLightDrawManager::DrawFirst"); }
void clCarLightDrawManager::DrawSecond() { nsStandinLog::Add("clCarLightDrawManager::DrawSecond"); }
void clCarLightDrawManager::DrawTailLight() { nsStandinLog::Add("clCarLightDrawManager::DrawTailLight"); }
clCarLightDrawHandle clCarLightDrawManager::CreateCarLight(const clCarEffectData&) {
    return clCarLightDrawHandle();
}
void clCarLightDrawManager::ReleaseCarLight(clCarLightDrawHandle* handle) {
    if (handle) *handle = clCarLightDrawHandle();
}
clOtherCarLightDrawHandle clCarLightDrawManager::CreateOtherCarLight() { return clOtherCarLightDrawHandle(); }
void clCarLightDrawManager::ReleaseOtherCarLight(clOtherCarLightDrawHandle* handle) {
    if (handle) *handle = clOtherCarLightDrawHandle();
}

clNitroFireManager::clNitroFireManager() = default;
void clNitroFireManager::Update() {}
void clNitroFireManager::DrawParticle() { nsStandinLog::Add("clNitroFireManager::DrawParticle"); }
void clNitroFireManager::DrawReductionParticle() {
    nsStandinLog::Add("clNitroFireManager::DrawReductionParticle");
}
bool clNitroFireManager::AddObject(const stNitroFireParticle&) { return false; }
bool clNitroFireManager::AddAfterFireObject(const stAfterFireParticle&) { return false; }

void clEffectFfw::Set(const clVector3f& position) { m_position = position; }
clDestroyEffectManager::clDestroyEffectManager(enGameCourseId course) : m_course(course) {}
void clDestroyEffectManager::Update(int, const clVector3f& cameraAxis) { m_axis = cameraAxis; }
void clDestroyEffectManager::Draw() { nsStandinLog::Add("clDestroyEffectManager::Draw"); }
void clDestroyEffectManager::DrawReductionBuffer() {
    nsStandinLog::Add("clDestroyEffectManager::DrawReductionBuffer");
}
void clDestroyEffectManager::SetEffect(int, clVector3f, clVector3f, const clMatrix44f&, int, float) {}

void clVaporHandle::AddData(float, const clMatrix44f&, const clMatrix44f&, int, const clVector3f&, float,
                            float, float) {}
clVaporManager::clVaporManager() = default;
void clVaporManager::Update() {}
void clVaporManager::Draw() { nsStandinLog::Add("clVaporManager::Draw"); }
clVaporHandle clVaporManager::CreateVapor(int, const clCarDispInterface*, bool, int) {
    nsStandinLog::Add("clVaporManager::CreateVapor");
    return clVaporHandle();
}
void clVaporManager::ReleaseVapor(clVaporHandle* handle) {
    if (handle) *handle = clVaporHandle();
}

clStageSteamer::clStageSteamer() = default;
void clStageSteamer::Update() {}
void clStageSteamer::Draw() { nsStandinLog::Add("clStageSteamer::Draw"); }

clLeavesManager::clLeavesManager() = default;
void clLeavesManager::Update() {}
void clLeavesManager::Draw() { nsStandinLog::Add("clLeavesManager::Draw"); }
bool clLeavesManager::AddObject(const stParticleObject&) { return false; }

clSnowEffect3DManager::clSnowEffect3DManager() = default;
void clSnowEffect3DManager::Update() {}
void clSnowEffect3DManager::Draw() { nsStandinLog::Add("clSnowEffect3DManager::Draw"); }
