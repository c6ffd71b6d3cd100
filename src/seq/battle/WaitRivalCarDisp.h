// nsSeqWaitRivalCar::cl2DMenuForCarDisp: the player's own car alone in a 2D
// menu, with its drop shadow, turning on the battle title page. It keeps a
// view, a menu model scene and an extra frame buffer, the camera values, two
// lights of its own and one car record.
//
// The shadow manager and the light control are created only when absent and
// deleted only when this display created them; a light control that belongs
// to someone else is reset instead. GL-context thread; Step runs on the
// screen's fiber, Draw in the sprite pass.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/SpriteAnime.h"
#include "common/SpriteAnimeDummyBox.h"
#include "race_draw/CourseLight.h"
#include "race_draw/ShadowManager.h"
#include "seq/util/menu/common/MenuModelScene.h"

class clCarDisp2;
class clFrameBufferObject;
class clQVVIEW;

namespace nsSeqWaitRivalCar {

struct stWaitRivalCarParam {
    float turn = 0.0f;       // degrees
    float scale = 1.0f;      // the car's base size
    float reserved[3] = {};  // carried with the record; this display reads none of them
    float eye[3] = {0, 0, 0};
    float target[3] = {0, 0, 0};
    float height = 0.0f;  // added to the eye's y
};

class clCarMenu {
public:
    clCarMenu() = default;
    ~clCarMenu();
    clCarMenu(const clCarMenu&) = delete;
    clCarMenu& operator=(const clCarMenu&) = delete;

    // Scale by (size + offset), tilt about x, turn about y, base, move.
    clMatrix44f ModelMatrix() const;

    clCarDisp2* car = nullptr;  // owned
    clShadowHandle shadow;
    std::unique_ptr<clSpriteAnime> dot;
    clSpriteAnimeDummyBox box;
    float size = 1.0f, sizeOffset = 0.0f;
    float position[3] = {0, 0, 0};
    float tilt = 0.0f, turn = 0.0f;  // degrees
    clMatrix44f base;
};

class cl2DMenuForCarDisp {
public:
    explicit cl2DMenuForCarDisp(const stWaitRivalCarParam& param);
    ~cl2DMenuForCarDisp();
    cl2DMenuForCarDisp(const cl2DMenuForCarDisp&) = delete;
    cl2DMenuForCarDisp& operator=(const cl2DMenuForCarDisp&) = delete;

    // One frame of the turntable: the turn advances 0.1 degree a frame at 60
    // frames a second, the size follows the stereoscopic strength, the car
    // and its shadow are placed and the lights go into the light control.
    void Step();
    void Draw();

    std::unique_ptr<clFrameBufferObject> frame;
    clMenuModelScene scene;
    std::unique_ptr<clQVVIEW> view;
    clMatrix44f basis;
    float startCamera[7] = {}, camera[7] = {};  // eye, target, eye-height offset
    float up = 1.0f;                            // its sign gives the camera's up vector
    clMatrix44f viewMatrix;
    clLight lights[2];
    std::unique_ptr<clCarMenu> record;
    bool ownsShadowManager = false, ownsLightControl = false;
};

}  // namespace nsSeqWaitRivalCar
