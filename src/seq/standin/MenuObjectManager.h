// Stand-in of the application's menu objects (replaced by the menu-widgets
// issue): holds the 3D-switch display object.
#pragma once

#include "seq/standin/Switch3DDispObject.h"

class clMenuObjectManager {
public:
    static clSwitch3DDispObject* GetSwitch3DDispObject();
    static void SetDrawFlag(bool on);
};
