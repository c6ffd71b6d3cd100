// The select menu's 3D stage: eight cars in a ring on a turntable; the view
// turns to the car under the cursor, the tyres roll on the spot, and at the
// course selection the chosen car drives off with a puff of smoke. Update
// runs on the select menu's fiber, everything else on the main thread.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "game/ghost/GhostPlayerData.h"
#include "seq/select/SeqSelectMenu.h"

class clCarDisp2;
class clDrawObject;
class clDrawMotion;
class clFrameBufferObject;
class clMenuModelScene;
class clQVVIEW;

namespace nsSeqSelect {
extern const int CarIndex[8];  // car id - 1 -> place
extern const float car_rotX_tbl[8];
extern const float tire_transY_tbl[8];
// Place angle of place p, degrees.
inline float PlaceAngle(int p) { return 120.0f - 40.0f * p; }
}  // namespace nsSeqSelect

class clSeqSelectMenuThread::clBackGround {
public:
    struct stLight {
        float ambient[4] = {0, 0, 0, 1}, diffuse[4] = {0, 0, 0, 1}, specular[4] = {0, 0, 0, 1};
        float position[4] = {0, 0, 1, 0};
        float attenuation[3] = {1, 0, 0};
    };

    // withCars false: an empty ring (tests of the motion without car data).
    explicit clBackGround(bool withCars = true);
    ~clBackGround();
    clBackGround(const clBackGround&) = delete;
    clBackGround& operator=(const clBackGround&) = delete;

    void LoadParamFromCSV();
    void SetCarId(int car);
    void SetCarSelect();
    void SetStageSelect();
    void SkipChange();
    bool IsChangeAction() const;
    void SetCarPut();
    void InitCar(clCarDisp2* car, int place);
    void EraseCars();
    void SetPartLoad();
    void Update();
    void Draw(bool useViewSize);
    void DrawCar();
    void DrawSmoke();
    void ChangeCarParts() {}
    void ApplyChangedCarParts() {}

    // The car matrix of place p at place angle phi (degrees), pitch psi (radians).
    clMatrix44f CarMatrix(int place, float phi, float psi) const;

    std::unique_ptr<clQVVIEW> view;
    std::unique_ptr<clDrawObject> stage;
    clCarDisp2* cars[8] = {};
    std::unique_ptr<clDrawObject> smoke;
    clDrawMotion* smokeMotion = nullptr;  // made by the smoke model, destroyed with the stage
    int smokeFrames = 0;
    float smokeAlpha = 0.0f;
    clMatrix44f smokeMatrix, smokeOffset;
    bool smokeActive = false;
    bool smokeStarted = false;
    clMatrix44f viewMatrix;
    bool turnEnable = true;
    bool lightFollow = true;
    float spinAngle = 0.0f, spinSpeed = 0.015f;
    float rollAngle = 0.0f, rollAngleReset = 0.0f;
    float rollSpeed = -0.3f, rollSpeedReset = -0.3f;
    float steer = -0.15f;
    float radius = 227.0f;
    int changeMode = 0;
    int shownColour = -1, shownCar = -1;
    int refreshCountdown = -1;
    int place = 0;
    float pitchValue = 0.0f;
    float turnTarget = 120.0f, turnStart = 120.0f, turnAngle = 0.0f, turnFramesLeft = 0.0f;
    clMatrix44f cameraStart, carSelectView;
    int cameraBlend = 0;
    float driveStart = 0.0f, driveEnd = 0.0f;
    float heading = 0.0f;
    float driveTimer = 0.0f;
    stLight lights[2];
    // The scene's own target; null without the render-target table (a bed
    // without one draws straight into the bound target).
    std::unique_ptr<clMenuModelScene> scene;
    // The stage as the camera sees it, every car's environment map; null
    // without cars (and so without GL).
    std::unique_ptr<clFrameBufferObject> reflection;
    int partLoadCar = 0;
    bool partLoadEnabled = true;
    bool partLoadRequest = false;
    stGhostPinPlayerData record;

private:
    void RotationStage();
    void RotationTire();
    void SetSmokeMatrix(const clMatrix44f& m);
    void UpdateSmoke();
    void PartsRefresh();
    void FollowLights();
    // Held by the build pieces this object queues: a piece left when it is gone is skipped.
    std::shared_ptr<const void> m_life = std::make_shared<char>();
};
