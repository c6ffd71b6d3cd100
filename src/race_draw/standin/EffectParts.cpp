// The effect hub's owned stand-ins: they record and draw nothing.
#include "race_draw/standin/BlackMarkManager.h"
#include "race_draw/standin/CarLightDrawManager.h"
#include "race_draw/standin/StandinLog.h"
#include "race_draw/standin/VaporManager.h"

void clBlackMarkManager::Draw() { nsStandinLog::Add("clBlackMarkManager::Draw"); }

clVaporHandle clVaporManager::CreateVapor(int, const clCarDispInterface*, bool, int) {
    nsStandinLog::Add("clVaporManager::CreateVapor");
    return clVaporHandle();
}

void clVaporManager::ReleaseVapor(clVaporHandle* handle) {
    if (handle) *handle = clVaporHandle();
}

void clVaporManager::Draw() { nsStandinLog::Add("clVaporManager::Draw"); }

clCarLightHandle clCarLightDrawManager::CreateOtherCarLight() { return clCarLightHandle(); }
void clCarLightDrawManager::DrawFirst() { nsStandinLog::Add("clCarLightDrawManager::DrawFirst"); }
void clCarLightDrawManager::DrawSecond() { nsStandinLog::Add("clCarLightDrawManager::DrawSecond"); }
