// clMenuObjectManager: the application-wide owner of the menu objects that
// outlive every screen (today the 3D switch indicator). The application object
// creates it, updates it every frame after the game update and draws it after
// all fibers have drawn; the flow hides it around the screens that need the
// whole picture.
#pragma once

#include <memory>

#include "common/Singleton.h"

class clSwitch3DDispObject;

class clMenuObjectManager : public teSingleton<clMenuObjectManager> {
public:
    clMenuObjectManager();
    ~clMenuObjectManager();
    clMenuObjectManager(const clMenuObjectManager&) = delete;
    clMenuObjectManager& operator=(const clMenuObjectManager&) = delete;

    void Update();  // the indicator follows the switch even while hidden
    void Draw();
    // These act on the manager the application made. Without one (a tool or
    // test that runs a sequence alone) the flag is ignored and the indicator
    // is a detached one that nothing draws, so callers need no check.
    static void SetDrawFlag(bool on);
    static bool GetDrawFlag();
    static clSwitch3DDispObject* GetSwitch3DDispObject();

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
