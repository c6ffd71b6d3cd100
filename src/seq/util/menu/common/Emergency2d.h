// clEmergency2d: the notices of the attract screens that tell players the
// camera or the 3D picture is off (the operator's emergency mode or a camera
// fault). Each floats on a circle of radius 2 around the place its clip gives
// it. The owners decide every frame which notices to update and draw
// (EmergencyCameraNoticeShown, Emergency3dNoticeShown).
#pragma once

#include "common/SpriteAnime.h"

class clEmergency2d {
public:
    clEmergency2d();
    ~clEmergency2d();
    clEmergency2d(const clEmergency2d&) = delete;
    clEmergency2d& operator=(const clEmergency2d&) = delete;

    void Update();  // the camera notice, only with the camera device in use
    void Draw();
    void Not3dUpdate();
    void Not3dDraw();
    void NetUpdate() {}  // the link group check always agrees: nothing to show
    void NetDraw() {}

    clSpriteAnime cameraNotice;
    clSpriteAnime no3dNotice;
    float no3dOffset[2] = {0, 0};
    float no3dAngle = 0.0f;
    int noticeFile = 84;  // kept with the layout, not read
    float cameraOffset[2] = {0, 0};
    float cameraAngle = 0.0f;
};

// The owners' rules over the operator's emergency settings, the camera's
// error state and the configuration's camera switch.
bool EmergencyCameraNoticeShown();
// The camera rule itself: cameraMode 1 AUTO / 0 MANUAL, manualCamera 1 ON / 0 OFF.
bool EmergencyCameraNoticeRule(bool useCameraDevice, int cameraMode, int manualCamera, bool cameraError);
bool Emergency3dNoticeShown();
