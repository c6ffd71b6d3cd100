// The rival-car wait screen's car view: the cabinet's own car standing on a
// reflecting floor with its drop shadow, seen through the free viewer camera
// and lit by two lights from the lighting table. The shadow manager and the
// light control are created only when absent and deleted only by their
// creator; another owner's light control is reset, its shadow released.
// Constructor, Draw and destructor on the GL thread; Step on the fiber.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/SpriteAnime.h"
#include "common/SpriteAnimeDummyBox.h"
#include "race_draw/CourseLight.h"
#include "race_draw/ShadowManager.h"
#include "seq/ViewerCamera.h"
#include "seq/battle/WaitRivalCarDisp.h"
#include "seq/util/menu/common/MenuModelScene.h"

class clAdjustParam;
class clCarDisp2;
class clFrameBufferObject;
class clQVVIEW;

namespace nsSeqWaitRival {

using nsSeqWaitRivalCar::stWaitRivalCarParam;

class clCarMenu {
public:
    clCarMenu() = default;
    ~clCarMenu();
    clCarMenu(const clCarMenu&) = delete;
    clCarMenu& operator=(const clCarMenu&) = delete;

    // M = T x B x R x S (column vectors): scale, turn about y, base, move.
    clMatrix44f WorldMatrix() const;
    // The car and its shadow 3.0 below it take the world matrix.
    void Update();

    clCarDisp2* car = nullptr;  // owned
    clShadowHandle shadow;
    std::unique_ptr<clSpriteAnime> marker;
    clSpriteAnimeDummyBox box;
    float scale = 1.0f;
    float offset[3] = {0, 0, 0};
    float angle = 0.0f;  // degrees
    clMatrix44f base;
};

class cl2DMenuForCarDisp {
public:
    explicit cl2DMenuForCarDisp(const stWaitRivalCarParam& param);
    ~cl2DMenuForCarDisp();
    cl2DMenuForCarDisp(const cl2DMenuForCarDisp&) = delete;
    cl2DMenuForCarDisp& operator=(const cl2DMenuForCarDisp&) = delete;

    // The frame step's part: camera, car, and the lights into the light table.
    void Step();
    void Draw();

    // The view the car is drawn with (the camera's look-at unless replaced).
    clMatrix44f ViewMatrix() const;

    clMenuModelScene scene;
    std::unique_ptr<clFrameBufferObject> reflection;
    std::unique_ptr<clQVVIEW> view;
    nsKOstrum::clViewerCamera camera;
    clLight lights[2];
    std::unique_ptr<clCarMenu> menu;
    // The light and camera adjuster (D held, M steps its mode): camera mode
    // draws with its view, light mode lights the car with its two lights,
    // S in light mode prints them.
    std::unique_ptr<clAdjustParam> adjust;
    bool Adjusting() const;
    bool ownsShadowManager = false, ownsLightControl = false;
};

// The camera of the screen's table row, or the built-in one.
stWaitRivalCarParam ReadWaitRivalCarParam();

}  // namespace nsSeqWaitRival
