/*
 * Holds the indicator behind a private struct and forwards the per-frame calls to it; the static
 * functions look the manager up on each call and cope with its absence.
 */
#include "seq/util/menu/common/MenuObjectManager.h"

#include "seq/util/menu/common/Switch3DDispObject.h"

struct clMenuObjectManager::stPimpl {
    bool drawFlag = true;
    clSwitch3DDispObject indicator;
};

clMenuObjectManager::clMenuObjectManager() : m_p(new stPimpl) {}
// Defaulted here, where stPimpl is complete, because unique_ptr needs the full type to delete it.
clMenuObjectManager::~clMenuObjectManager() = default;

void clMenuObjectManager::Update() { m_p->indicator.Update(); }

void clMenuObjectManager::Draw() {
    if (m_p->drawFlag) m_p->indicator.Draw();
}

void clMenuObjectManager::SetDrawFlag(bool on) {
    if (clMenuObjectManager* m = getInstance()) m->m_p->drawFlag = on;
}

bool clMenuObjectManager::GetDrawFlag() {
    const clMenuObjectManager* m = getInstance();
    // Without a manager the answer is false.
    return m && m->m_p->drawFlag;
}

clSwitch3DDispObject* clMenuObjectManager::GetSwitch3DDispObject() {
    if (clMenuObjectManager* m = getInstance()) return &m->m_p->indicator;
    // Kept for the whole run; never drawn.
    static clSwitch3DDispObject* const detached = new clSwitch3DDispObject;
    return detached;
}
