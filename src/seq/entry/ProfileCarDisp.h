// nsProfile::cl2DMenuForCarDisp: the eight cars of the profile check on a
// circle. Cars the player has driven show solid with their stored parts,
// their drop shadow and a faint floor reflection; the others only as a faint
// see-through mirror image. The front car turns slowly, and the player's
// photo in its frame and skill badge hangs above it.
//
// The shadow manager is created when none exists and deleted only when this
// display created it; the light control likewise (one that belongs to the
// graphics object is reset instead). GL-context thread; the frame step runs
// on the profile check's fiber, Draw in the sprite pass.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/SpriteAnime.h"
#include "common/Vector.h"
#include "game/ghost/GhostPlayerData.h"
#include "race_draw/CourseLight.h"
#include "race_draw/ShadowManager.h"
#include "seq/ViewerCamera.h"
#include "seq/util/menu/common/MenuModelScene.h"

class clCarDisp2;
class clFrameBufferObject;
class clQVVIEW;

namespace nsProfile {

struct stProfileCarParam {
    float unused = 0.0f;
    float heading = 0.5235988f;  // radians; each car adds half a turn
    float carScale = 1.0f;
    float frameOffset = 50.0f;  // pixels from the front car up to the photo
    float frameScale = 1.0f;
    float lightPos[3] = {0.0f, 150.0f, 33.0f};
    float eye[3] = {-20.295309f, -20.490925f, -148.3466f};
    float target[3] = {13.181245f, -20.490925f, -2.129572f};
    float height = 0.0f;
};

// The photo badge by best skill 1..9 (9: no skill).
extern const int sprite_frame_tbl[9];
// Circle place of model m: the front car in place 0, its neighbours beside it.
extern const int kCirclePlace[8];

class clCarModel {
public:
    clCarModel() = default;
    ~clCarModel();
    clCarModel(const clCarModel&) = delete;
    clCarModel& operator=(const clCarModel&) = delete;

    void Update();
    clMatrix44f WorldMatrix() const;

    float spin = 0.0f;  // radians a frame
    clCarDisp2* car = nullptr;
    clShadowHandle shadow;
    clVector3f position;
    float yaw = 0.0f;
    clVector3f scale{1, 1, 1};
    clMatrix44f baseMatrix;
    bool shown = false;
    float ghostYaw = 0.0f;
    clVector3f offset;
};

class cl2DMenuForCarDisp {
public:
    cl2DMenuForCarDisp(float radius, const stProfileCarParam& param);
    ~cl2DMenuForCarDisp();
    cl2DMenuForCarDisp(const cl2DMenuForCarDisp&) = delete;
    cl2DMenuForCarDisp& operator=(const cl2DMenuForCarDisp&) = delete;

    // Once a frame from the profile check's fiber: the models, the photo
    // sprite's place over the front car, the lights into the light control.
    void Step();
    void Draw();

    std::unique_ptr<clFrameBufferObject> reflection;
    clMenuModelScene modelScene;
    std::unique_ptr<clQVVIEW> view;
    nsKOstrum::clViewerCamera camera;
    clMatrix44f viewMatrix;
    clMatrix44f projection;  // the scene's, kept for placing the photo
    clLight lights[2];
    clCarModel models[8];
    std::unique_ptr<clSpriteAnime> photo;
    float frameOffset, frameScale;
    stGhostPinPlayerData record;
    bool ownsShadowManager = false, ownsLightControl = false;
    // Set by the standalone start: the light control is then deleted too
    // (only when this display created it).
    bool standalone = false;
    int badgeImage = 494;
};

}  // namespace nsProfile
