#include "seq/standin/MenuObjectManager.h"

#include <string>

#include "race_draw/standin/StandinLog.h"

void clSwitch3DDispObject::SetScene(int scene) {
    // An out-of-range scene leaves both m_scene and the log unchanged.
    if (scene < 0 || scene > 4) return;
    m_scene = scene;
    nsStandinLog::Add("clSwitch3DDispObject::SetScene(" + std::to_string(scene) + ")");
}

void clSwitch3DDispObject::SetDrawFlag(bool on) {
    nsStandinLog::Add(on ? "clSwitch3DDispObject::SetDrawFlag(1)" : "clSwitch3DDispObject::SetDrawFlag(0)");
}

clSwitch3DDispObject* clMenuObjectManager::GetSwitch3DDispObject() {
    static clSwitch3DDispObject object;
    return &object;
}

void clMenuObjectManager::SetDrawFlag(bool on) {
    nsStandinLog::Add(on ? "clMenuObjectManager::SetDrawFlag(1)" : "clMenuObjectManager::SetDrawFlag(0)");
}
