// The entry list's cars in a 2D menu: the race's eight entrants, each with
// its car drawn in 3D where the list animation puts its icon, the icon with
// badge, photo and frame, and the star count. The screen updates the records
// on its fiber and draws the whole list in the sprite pass.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/SpriteAnimeDummyBox.h"

class clCarDisp2;
class clDispStarNumber;
class clMenuModelScene;
class clQVVIEW;
class clRacerIcon;
class clRacerShutter;
class clRacerTitle;

namespace nsSeqWaitRivalCarAndEntryList {

struct stRacerListParam {
    float tilt = 0.0f, turn = 0.0f;  // degrees
    float offsetX = 0.0f, offsetY = 0.0f;
};

// ambient, diffuse, specular (RGBA), position (xyzw), attenuation.
struct stMenuLight {
    float ambient[4] = {0, 0, 0, 1}, diffuse[4] = {0, 0, 0, 1}, specular[4] = {0, 0, 0, 1};
    float position[4] = {0, 0, 1, 0};
    float attenuation[3] = {1, 0, 0};
};

// Projection centre of a place on screen, -1 at the left (top) edge to 1 at
// the right (bottom) edge; the axis is flipped for y by the caller.
float ProjectionCentre(float place, int size);

class clCarMenu {
public:
    clCarMenu(int entry, bool own, const stRacerListParam& param);
    ~clCarMenu();
    clCarMenu(const clCarMenu&) = delete;
    clCarMenu& operator=(const clCarMenu&) = delete;

    void Update();
    clMatrix44f ModelMatrix() const;

    bool carOwned = false;
    clCarDisp2* car = nullptr;
    std::unique_ptr<clRacerIcon> icon;
    std::unique_ptr<clDispStarNumber> star;
    clSpriteAnimeDummyBox box;
    float position[3] = {0, 0, 0};
    float tilt = 0.0f, turn = 0.0f;
    clMatrix44f base;
    int entry = -1;
};

class cl2DMenuForCarDisp {
public:
    enum { CAR_NUM = 8, LIGHT_SET = 3 };

    cl2DMenuForCarDisp(const clMatrix44f& camera, const stRacerListParam& param);
    ~cl2DMenuForCarDisp();
    cl2DMenuForCarDisp(const cl2DMenuForCarDisp&) = delete;
    cl2DMenuForCarDisp& operator=(const cl2DMenuForCarDisp&) = delete;

    // The frame's updates of the screen: widgets, records and lights.
    void Update();
    // Puts the two lights into the light control's current set, active.
    void InstallLights() const;
    void Draw();

    float offset[2] = {0, 0};
    std::unique_ptr<clMenuModelScene> scene;
    std::unique_ptr<clQVVIEW> view;
    clMatrix44f camera;
    stMenuLight lights[2];
    std::unique_ptr<clCarMenu> cars[CAR_NUM];
    std::unique_ptr<clRacerTitle> title;
    std::unique_ptr<clRacerShutter> shutter;
    bool lightControlOwned = false;

private:
    void ReadLights();
};

}  // namespace nsSeqWaitRivalCarAndEntryList
