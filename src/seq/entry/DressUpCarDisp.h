// nsDressUpParts::cl2DMenuForCarDisp: the player's car as a lit 3D model
// inside the dress-up and nitro information menus. Three versions of the car
// (current parts, the new part fitted, the stock part in that slot) stand in
// three screen slots and turn over them; the centre car turns on a
// turntable and, once the player has decided, drives off while a smoke
// billboard plays. Each car has its own camera whose perspective centre
// follows its 2D equipment icon, so the model sits where the menu animation
// puts the icon. The cars are mirrored on an invisible floor at 20 %
// opacity and drawn into the menu model scene.
//
// Single mode (the nitro information screen) shows the centre slot only,
// with every car built in slot 1 and turning slowly.
//
// Shared singletons: the light control and the shadow manager are created
// when none exists and then deleted by the display; one that existed is used
// and left alone. GL-context thread; Update, Change and LaunchCar on the
// screen's fiber, Draw in the sprite pass.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "game/CarParts.h"
#include "race_draw/CourseLight.h"
#include "race_draw/ShadowManager.h"
#include "seq/ViewerCamera.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "seq/util/menu/dress_up/GetPartsData.h"

class clCarDisp2;
class clDrawMotion;
class clDrawObject;
class clEquipIcon;
class clFrameBufferObject;
class clQVVIEW;

namespace nsDressUpParts {

// Position, target, and the height added to the eye's y.
struct stCameraRecord {
    clVector3f position;
    clVector3f target;
    float height;
};

struct stDressUpCarParam {
    float turnSpeed;  // centre car's yaw per 1/60 s, Vinyl and Aero only
    float unused0[6];
    float partYaw[GET_PARTS_TYPE_NUM];  // resting yaw by part type, radians
    float unused1;
    int unused2;
    float spinSpeed, spinAccel, spinLimit;  // launch wheel spin
    float launchSpeed, launchAccel;         // launch drive-off
    stCameraRecord camera[3];
    stCameraRecord getCamera;  // where the centre camera goes once decided

    // The values the dress-up screen starts from.
    static stDressUpCarParam Defaults();
};

// Slot tables: the car shown in a slot, by rotation.
extern const int car_index_arr[3][3];
extern const int pin_car_index_arr[3][3];
// Height of a car's origin above the mirror floor, by car id - 1.
extern const float menu_tire_offset_y_tbl[8];

const char* PartsTypeName(enGetPartsType type);  // "Wheel" .. "Wing"; "" outside

// A camera's orientation from its viewing direction, and its place taken
// from a record (view matrix back to identity).
void SetCameraBasis(nsKOstrum::clViewerCamera& c);
void SetCamera(nsKOstrum::clViewerCamera& c, const stCameraRecord& r);

class clCarMenu {
public:
    clCarMenu(int slot, const clCarConstructParam& build, enGetPartsType partsType, const stDressUpCarParam& param,
              clCarDisp2* model, int slowTurn);
    ~clCarMenu();
    clCarMenu(const clCarMenu&) = delete;
    clCarMenu& operator=(const clCarMenu&) = delete;

    void Update();
    void LaunchCar();  // one frame of the drive-off; only in slot 1

    bool decided = false;
    int slot;
    float turnSpeed;
    float targetYaw;
    float slideTarget = 0.0f;
    int slideStep = 0;
    float spin = 0.0f, spinSpeed, spinAccel, spinLimit;
    float launchSpeed, launchAccel;
    float pitch = 0.0f;  // degrees
    clCarDisp2* disp;
    bool ownsDisp = false;
    clVector3f position;
    float yaw;
    clMatrix44f worldMatrix;
    clMatrix44f bodyMatrix;
    clEquipIcon* icon;
    bool visible = true;
    bool slowTurn;
    nsKOstrum::clViewerCamera camera;
    float axisYaw = 0.0f;  // degrees
    clVector3f carOffset;
};

class cl2DMenuForCarDisp {
public:
    cl2DMenuForCarDisp(int adjustMode, enGetPartsType partsType, const stDressUpCarParam& param, int unlockRow,
                       int singleMode);
    ~cl2DMenuForCarDisp();
    cl2DMenuForCarDisp(const cl2DMenuForCarDisp&) = delete;
    cl2DMenuForCarDisp& operator=(const cl2DMenuForCarDisp&) = delete;

    void Update();
    void Draw(bool monitorSize);
    void DrawCar();
    bool InitLight();
    void Change(int dir);

    // The car standing in slot k (the last of cars 0..2 that does), or -1.
    int CarInSlot(int k) const;
    // The car a slot shows: car_index_arr, or pin_car_index_arr in single
    // mode (by singleColumn when `bySingleColumn`).
    int ShownCar(int slot, bool bySingleColumn) const;

    std::unique_ptr<clFrameBufferObject> reflectionBuffer;
    clMenuModelScene modelScene;
    clShadowHandle shadowHandle;
    std::unique_ptr<clQVVIEW> view;
    nsKOstrum::clViewerCamera slotCamera[3];
    nsKOstrum::clViewerCamera getCamera;
    clMatrix44f slotView[3];
    clLight menuLight;
    clCarMenu* cars[3] = {nullptr, nullptr, nullptr};
    enGetPartsType partsType;
    int rotation = 0;
    bool getMode = false;
    int adjustMode;
    int selectedCar = 1;
    clDrawObject* smokeModel = nullptr;
    clDrawMotion* smokeMotion = nullptr;
    bool smokeStarted = false;
    clMatrix44f smokeMatrix;
    float smokeAlpha = 0.0f;
    int smokeFrames = 0;
    bool ownsShadowManager = false, ownsLightControl = false;
    float shadowScale[2] = {1.0f, 1.0f};
    clVector3f slotPosDelta[3], slotTargetDelta[3];
    float slotHeightDelta[3] = {0, 0, 0};
    bool singleMode;
    int singleColumn = 0;

    // Camera slides and the smoke step belong to the first Draw after an
    // Update: a two-view monitor draws twice a frame.
    bool motionPending = false;

private:
    void SmokeStep();
    void PerspectiveCentre(int shown);
};

}  // namespace nsDressUpParts
