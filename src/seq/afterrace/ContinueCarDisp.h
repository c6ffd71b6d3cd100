// nsContinue::cl2DMenuForCarDisp: the player's car on the continue screen,
// standing lit over its floor reflection with its drop shadow; after a
// continue it spins its wheels and drives off into a smoke billboard.
//
// The light control and the shadow manager are created when missing and
// deleted only when this display created them: the screen around it may
// own them. GL-context thread; Update runs on the continue screen's fiber,
// Draw in the sprite pass.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "race_draw/CourseLight.h"
#include "race_draw/ShadowManager.h"
#include "seq/ViewerCamera.h"
#include "seq/util/menu/common/MenuModelScene.h"

class clCarDisp2;
class clDrawMotion;
class clDrawObject;
class clFrameBufferObject;
class clQVVIEW;

namespace nsContinue {

// The display's set-up record: the screen overwrites the spin and launch
// values and the camera from its settings tables.
struct stContinueCarParam {
    float yaw = -0.34906584f;  // radians
    float spinSpeed = -0.03f;  // a frame
    float spinAccel = -0.008f;
    float spinLimit = -0.3f;  // kept, not used
    float launchSpeed = -0.001f;
    float launchAccel = -0.0015f;
    float unused[3] = {0.0f, 150.0f, 33.0f};
    float eye[3] = {-21.835308f, 9.456925f, 50.346603f};
    float target[3] = {-5.181245f, 9.456925f, -98.12957f};
    float height = 0.0f;  // added to the eye's y
};

class clCarModel {
public:
    clCarModel() = default;
    ~clCarModel();
    clCarModel(const clCarModel&) = delete;
    clCarModel& operator=(const clCarModel&) = delete;

    void Update();

    clCarDisp2* model = nullptr;  // owned
    clShadowHandle shadow;
    clVector3f position;
    float yaw = 0.0f;  // radians
    clVector3f scale{1, 1, 1};
    clMatrix44f bodyMatrix;
    clMatrix44f worldMatrix;
    float spin = 0.0f;
    float spinSpeed = 0.0f, spinAccel = 0.0f, spinLimit = 0.0f;
    float pitch = 0.0f;  // degrees
    float launchSpeed = 0.0f, launchAccel = 0.0f;
    bool launched = false;
};

class cl2DMenuForCarDisp {
public:
    explicit cl2DMenuForCarDisp(const stContinueCarParam& param);
    ~cl2DMenuForCarDisp();
    cl2DMenuForCarDisp(const cl2DMenuForCarDisp&) = delete;
    cl2DMenuForCarDisp& operator=(const cl2DMenuForCarDisp&) = delete;

    void Update();
    void Draw();
    // The car drives off and the smoke starts where it stands.
    void Launch();

    std::unique_ptr<clFrameBufferObject> reflection;
    clMenuModelScene modelScene;
    std::unique_ptr<clQVVIEW> view;
    nsKOstrum::clViewerCamera camera;
    clLight lights[2];
    std::unique_ptr<clCarModel> car;
    clDrawObject* smokeModel = nullptr;
    clDrawMotion* smokeMotion = nullptr;
    bool smokeStarted = false;
    clMatrix44f smokeMatrix;
    float smokeAlpha = 0.0f;
    int smokeFrames = 0;
    bool ownsShadowManager = false, ownsLightControl = false;
    // The smoke's opacity steps in the first Draw after an Update: a
    // two-view monitor draws twice a frame.
    bool motionPending = false;
};

}  // namespace nsContinue
