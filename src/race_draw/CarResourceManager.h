// clCarResourceManager: the displayed cars that outlive one screen: eleven
// race slots by race entry (0..3 the linked players, 4..10 the ghosts) and
// three result-screen slots. The flows build the cars here once; the race
// scene and the menus use them without owning them. A filled slot is never
// replaced: creating into it is refused.
#pragma once

#include <memory>

#include "common/Singleton.h"
#include "game/RaceCarParam.h"

class clCarConstructParam;
class clCarDisp2;

class clCarResourceManager : public teSingleton<clCarResourceManager> {
public:
    enum enResultCarID : int { RESULT_CAR_0 = 0, RESULT_CAR_1, RESULT_CAR_2, RESULT_CAR_MAX };

    clCarResourceManager();
    // Result cars first, then the race cars in slot order.
    ~clCarResourceManager();
    clCarResourceManager(const clCarResourceManager&) = delete;
    clCarResourceManager& operator=(const clCarResourceManager&) = delete;

    // Null for an id out of range or a filled slot.
    clCarDisp2* CreateCarDisp(enGameEntry entry, const clCarConstructParam& param, bool menu);
    // Always a menu car.
    clCarDisp2* CreateResultCarDisp(enResultCarID id, const clCarConstructParam& param);
    void ReleaseCarDisp(enGameEntry entry);
    void ReleaseResultCarDisp(enResultCarID id);
    clCarDisp2* GetCarDisp(enGameEntry entry) const;
    clCarDisp2* GetResultCarDisp(enResultCarID id) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
