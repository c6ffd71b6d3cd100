/*
 * Builds three variants of one car, moves them between three slots and renders them with a floor
 * reflection, shadows and smoke. Change reassigns the slots and records how far the cameras have
 * to travel; Update then advances slides, yaw and smoke motion and writes the car matrices. The
 * first Draw after an Update moves the car cameras during the mirror pass, and the main pass
 * reuses those cameras so that reflection and car agree. motionPending carries this
 * once-per-Update rule from Update to Draw. Cars may be borrowed from the resource manager, and
 * the light control and shadow manager may predate the display, so ownership flags decide what the
 * destructors delete.
 */
#include "seq/entry/DressUpCarDisp.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "draw/DrawManager.h"
#include "draw/DrawMotion.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "graphics/DrawScreen.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarResourceManager.h"
#include "seq/entry/DressupParts.h"
#include "seq/entry/MenuCarDispCommon.h"
#include "seq/util/menu/common/ScreenQuad.h"
#include "seq/util/menu/dress_up/EquipIcon.h"
#include "system/LightControl.h"

namespace nsDressUpParts {

// The row is the rotation, the column the slot, the value the car. Each row must match what Change
// does to the slots: after one step of +1 car 0 stands in slot 1, car 1 in slot 2 and car 2 in
// slot 0, which is row 1, {2, 0, 1}.
const int car_index_arr[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
const int pin_car_index_arr[3][3] = {{0, 1, 2}, {0, 0, 0}, {0, 0, 0}};
const float menu_tire_offset_y_tbl[8] = {3.1f, 3.1f, 3.1f, 3.1f, 3.4f, 3.1f, 3.1f, 3.1f};

namespace {

using namespace nsMenuCarDisp;

constexpr double kPi = 3.14159265358979323846;
const char* const kCarMat = "data/csv/load_csv/seq_car_mat.csv";
const char* const kLighting = "data/csv/load_csv/seq_lighting.csv";

struct stSmokeFiles {
    const char* model;
    const char* motion;
};
const stSmokeFiles kSmoke[GET_PARTS_TYPE_NUM] = {
    {"data/model/menu/billboard/DressupPart_wheel/ef_wheel_smoke_set.bin",
     "data/model/menu/billboard/DressupPart_wheel/ef_wheel_smoke_set_m.bin"},
    {"data/model/menu/billboard/DressupPart_binal/ef_binal_smoke_set.bin",
     "data/model/menu/billboard/DressupPart_binal/ef_binal_smoke_set_m.bin"},
    {"data/model/menu/billboard/DressupPart_aero/ef_aero_smoke_set.bin",
     "data/model/menu/billboard/DressupPart_aero/ef_aero_smoke_set_m.bin"},
    {"data/model/menu/billboard/DressupPart_bonnet/ef_bonnet_smoke_set.bin",
     "data/model/menu/billboard/DressupPart_bonnet/ef_bonnet_smoke_set_m.bin"},
    {"data/model/menu/billboard/DressupPart_fin/ef_fin_smoke_set.bin",
     "data/model/menu/billboard/DressupPart_fin/ef_fin_smoke_set_m.bin"},
    {"data/model/menu/billboard/DressupPart_wing/ef_wing_smoke_set.bin",
     "data/model/menu/billboard/DressupPart_wing/ef_wing_smoke_set_m.bin"},
};

// Corrects a single step past either end: -1 gives 2 and 3 gives 0, but 4 also gives 0 rather than
// 1. Change must therefore be called with a dir of -1, 0 or 1.
int Wrap3(int v) { return v < 0 ? 2 : (v > 2 ? 0 : v); }

// Guards the tables indexed by part type (kSmoke, the names, partYaw); a type outside the range
// gets an empty name, a yaw of 0 and no smoke model.
bool ValidType(enGetPartsType t) { return t >= 0 && t < GET_PARTS_TYPE_NUM; }

// The slots in drawing order: the centre last, so it stands in front.
const int kSlotOrder[3] = {0, 2, 1};

// The car's passes without the LDR scale (as it was after).
void DrawCarPassesWithoutLdr(clCarDisp2* disp) {
    clDrawManager* dm = clDrawManager::getInstance();
    const bool ldr = dm ? dm->useLDRScale : false;
    if (dm) dm->useLDRScale = false;
    for (int pass = 0; pass < 3; ++pass) disp->Draw(clCarDispInterface::emDrawID(pass));
    if (dm) dm->useLDRScale = ldr;
}

}  // namespace

stDressUpCarParam stDressUpCarParam::Defaults() {
    stDressUpCarParam p{};
    p.turnSpeed = 0.0f;
    const float tilt[6] = {-5, -13, -13, -13, -13, -5};
    const float yaw[6] = {65, 25, 25, 25, 25, 155};
    for (int i = 0; i < 6; ++i) {
        p.unused0[i] = float(tilt[i] * kPi / 180.0);
        p.partYaw[i] = float(yaw[i] * kPi / 180.0);
    }
    p.unused1 = 0.98f;
    p.unused2 = 8;
    p.spinSpeed = -0.03f;
    p.spinAccel = -0.008f;
    p.spinLimit = -0.3f;
    // LaunchCar adds the acceleration after each move, so with fp at 1 the speed runs 0.5, 0.075,
    // -0.35: the car makes two short steps one way, then the sign flips and it speeds off the
    // other way.
    p.launchSpeed = 0.5f;
    p.launchAccel = -0.425f;
    const stCameraRecord c = {clVector3f(-20.2953f, -20.4909f, -148.3466f),
                              clVector3f(13.1812f, -20.4909f, -2.12957f), 0.0f};
    for (stCameraRecord& r : p.camera) r = c;
    p.getCamera = c;
    return p;
}

const char* PartsTypeName(enGetPartsType type) {
    static const char* const kNames[GET_PARTS_TYPE_NUM] = {"Wheel", "Vinyl", "Aero", "Bonnet", "Fin", "Wing"};
    return ValidType(type) ? kNames[type] : "";
}

void SetCameraBasis(nsKOstrum::clViewerCamera& c) {
    clVector3f d = c.target - c.eye;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0.0f) d = clVector3f(d.x / len, d.y / len, d.z / len);
    // h is the horizontal length of the viewing direction and normalises the side vector. It is 0
    // when the camera looks straight up or down, or when eye and target coincide; 1 then avoids
    // the division by zero and leaves the side vector at zero.
    float h = std::sqrt(d.z * d.z + d.x * d.x);
    if (h == 0.0f) h = 1.0f;
    clMatrix44f& b = c.basis;
    for (int i = 0; i < 16; ++i) b[i] = 0.0f;
    b[0] = d.z / h;
    b[2] = -d.x / h;
    // The up vector stays world y however the camera tilts. SlotLookAt reads the sign of this
    // element to choose its up direction, so a positive value keeps the picture upright.
    b[5] = 1.0f;
    b[8] = d.x;
    b[9] = d.y;
    b[10] = d.z;
    b[15] = 1.0f;
}

// The camera's goal values are its position, target and height: the display
// always moves both together.
void SetCamera(nsKOstrum::clViewerCamera& c, const stCameraRecord& r) {
    c.eye = c.startEye = r.position;
    c.target = c.startTarget = r.target;
    c.eyeHeight = r.height;
    SetCameraBasis(c);
    c.view = clMatrix44f();
}

// ---------------------------------------------------------------------------

clCarMenu::clCarMenu(int slot_, const clCarConstructParam& build, enGetPartsType partsType,
                     const stDressUpCarParam& param, clCarDisp2* model, int slowTurn_)
    : slot(slot_),
      turnSpeed(slowTurn_
                    ? 0.006f
                    : (partsType == GET_PARTS_VINYL || partsType == GET_PARTS_AERO ? param.turnSpeed : 0.0f)),
      targetYaw(ValidType(partsType) ? param.partYaw[partsType] : 0.0f),
      spinSpeed(param.spinSpeed),
      spinAccel(param.spinAccel),
      spinLimit(param.spinLimit),
      launchSpeed(param.launchSpeed),
      launchAccel(param.launchAccel),
      disp(model),
      position(0, 0, slot_ == 1 ? 35.0f : -10.0f),
      yaw(targetYaw),
      icon(new clEquipIcon(slot_)),
      slowTurn(slowTurn_ != 0) {
    // Without a model handed in the car builds its own and notes it in ownsDisp, so the destructor
    // deletes that one and leaves a borrowed model to its owner.
    if (!disp) {
        disp = new clCarDisp2(build, true, -1);
        ownsDisp = true;
    }
    // Read once, for a car built in slot 1, with a key such as "Dress Up Wheel". The yaw and
    // offset then stay with that car when it turns to another slot. A result other than 1 leaves
    // both at zero.
    if (slot == 1) {
        char key[64];
        std::snprintf(key, sizeof key, "Dress Up %s", PartsTypeName(partsType));
        float c[6] = {0, 0, 0, 0, 0, 0};
        if (ReadCarMatLine(kCarMat, key, 0, c, 6) == 1) {
            axisYaw = c[1];
            carOffset = clVector3f(c[3], c[4], c[5]);
        }
    }
    icon->Draw();
}

clCarMenu::~clCarMenu() {
    if (ownsDisp) delete disp;
    delete icon;
}

void clCarMenu::Update() {
    const float fp = FramePer();
    icon->Update();
    if (decided) {
        yaw += 0.13f * fp * (targetYaw - yaw);
        slideTarget = 0.0f;
    } else {
        // The slide is a sine-shaped speed over 20 steps: nothing at step 0, fastest at step 10,
        // practically nothing again at step 20, where slideStep stops counting. With a target of
        // 45, fp at 1 and step 10, z grows by 45 / 14, about 3.2.
        const int n = slideStep;
        const double s = std::sin(n * kPi / 20.0);
        const float t = fp * float(n);
        float& z = position.z;
        // slideTarget gives direction and strength, not a resting place. Change uses 45 and -45,
        // both outside the clamp of -10 to 35, so the comparison keeps its direction for the whole
        // slide. A target of 0 makes the step 0, which is how cars stand still before the first
        // Change and after the decision.
        if (slideTarget > z) {
            const float k = n < 3 ? 0.125f : 1.0f / 14.0f;
            z += float(fp * s * slideTarget * k);
        } else if (z > slideTarget) {
            float k;
            if (slot == 0)
                k = t < 14.0f ? 1.0f / 30.0f : 0.2f;
            else
                k = t < 5.0f ? 1.0f / 30.0f : (t < 13.0f ? 0.05f : 0.125f);
            z += float(fp * s * slideTarget * k);
        }
        z = std::min(35.0f, std::max(-10.0f, z));
        if (slideStep < 20) ++slideStep;
    }
    // The car in the centre turns at a steady rate until decided; cars in the side slots ease back
    // to their resting yaw by 13 % of the remaining angle per step at fp 1.
    if (slot == 1) {
        if (!decided) yaw += fp * turnSpeed;
    } else {
        yaw += 0.13f * fp * (targetYaw - yaw);
    }
    if (disp) disp->Update();
    // Keeping yaw within half a turn of targetYaw makes the easing take the short way round. With
    // a target of 1.13, a yaw of 4.40 exceeds 4.27 and becomes -1.88, the same heading.
    if (yaw > targetYaw + float(kPi))
        yaw -= float(2 * kPi);
    else if (yaw < targetYaw - float(kPi))
        yaw += float(2 * kPi);
    // bodyMatrix is the pitch left by the last LaunchCar, so a launch shows up in the car's matrix
    // at the next Update. LaunchCar in turn reads its driving direction from the matrix set here,
    // so Update has to have run first.
    const clVector3f p = position + carOffset;
    const clMatrix44f W =
        Mul(Mul(Translation(p.x, p.y, p.z), RotY(yaw + float(axisYaw * kPi / 180.0))), bodyMatrix);
    worldMatrix = W;
    if (disp) disp->SetMatrix(W);
}

void clCarMenu::LaunchCar() {
    if (slot != 1 || !disp) return;
    const float fp = FramePer();
    // The body is pitched by sin(pitch) radians, so s is the sine of the angle already in
    // bodyMatrix from the previous call. Each tyre is shifted in y in proportion to its own z; at
    // a pitch of 3 degrees s is about 0.052, and a tyre at z 10 moves by -0.52.
    const float s = std::sin(std::sin(pitch * float(kPi) / 180.0f));
    for (int t = 0; t < 4; ++t) disp->SetTireSpeedRotate(clCarDispInterface::emTireID(t), spin);
    for (int t = 0; t < 4; ++t) {
        const float z = disp->GetLocalTirePos(clCarDispInterface::emTireID(t)).z;
        disp->SetTireLocalMatrix(clCarDispInterface::emTireID(t), Translation(0, -s * z, 0));
    }
    spin += fp * spinSpeed;
    spinSpeed = spinSpeed + fp * spinAccel;
    // Spin speed is negative, so spinLimit is the fastest value and -0.1 the slowest. From the
    // default -0.03 the first step gives -0.038, which is pulled to -0.1; later steps add -0.008
    // each at fp 1 until -0.3 holds.
    spinSpeed = spinSpeed < spinLimit ? spinLimit : std::min(spinSpeed, -0.1f);
    bodyMatrix = clMatrix44f();
    const clMatrix44f& m = disp->GetMatrix();
    // Elements 8 and 10 are the x and z of the matrix's third column, the car's own z axis on the
    // ground. A positive launchSpeed moves against that axis, a negative one along it.
    position.x -= m[8] * fp * launchSpeed;
    position.z -= m[10] * fp * launchSpeed;
    pitch += (3.0f - pitch) * 0.1f;
    launchSpeed += fp * launchAccel;
    bodyMatrix = RotX(std::sin(pitch * float(kPi) / 180.0f));
}

// ---------------------------------------------------------------------------

cl2DMenuForCarDisp::cl2DMenuForCarDisp(int adjustMode_, enGetPartsType partsType_,
                                       const stDressUpCarParam& param, int unlockRow, int singleMode_)
    : view(new clQVVIEW(0, 0, SCREEN_W, SCREEN_H, 58.06f, 1.0f, 100000.0f)),
      partsType(partsType_),
      adjustMode(adjustMode_),
      singleMode(singleMode_ != 0) {
    // Build parameters and the three part sets.
    clCarConstructParam build;
    stCarParts sets[3];
    const clGame* game = clGame::getInstance();
    const clConfig* config = clConfig::getInstance();
    // This setting bypasses the player record and gives all three cars the same fixed build.
    // Otherwise an m_pcbId outside the player range falls back to player 0, and without a game
    // object the parts and build stay as constructed.
    if (config && config->MENU_LIGHT_CONTROL) {
        build.SetCarId(enGameCarId(3));
        stCarParts fixed;
        fixed.m_bodyColor = 8;
        fixed.m_vinyl = fixed.m_aero = fixed.m_fin = fixed.m_wing = fixed.m_bonnet = fixed.m_wheel = 1;
        for (stCarParts& s : sets) s = fixed;
    } else if (game) {
        const int entry = game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum ? game->m_pcbId : 0;
        stGamePlayer* p = const_cast<stGamePlayer*>(&game->m_player[entry]);
        build.SetCarId(clGame::GetStGamePlayerCarId(p));
        build.SetColorId(enCarPartsBodyColorId(clGame::GetStGamePlayerColor(p)));
        // All three sets start from the player's parts. Set 2 then gets part 1 in the slot of this
        // part type, and set 1 receives the unlocked part further down, so set 0 alone keeps the
        // current fitting.
        sets[0] = sets[1] = sets[2] = *clGame::GetStGamePlayerParts(p);
        sets[2].m_bodyColor = clGame::GetStGamePlayerColor(p);
        if (int32_t* f = DressupPartOf(sets[2], partsType)) *f = 1;
    }
    build.SetScreenEnv(false);
    build.SetNitro(true);
    // A row outside the table, or a kind name that matches none of the six, leaves set 1 identical
    // to the player's current parts.
    if (unlockRow >= 0 && unlockRow < GET_PARTS_DATA_NUM) {
        const stGetPartsData& row = GetPartsData[unlockRow];
        static const struct {
            const char* kind;
            enGetPartsType type;
        } kKinds[] = {{"aero", GET_PARTS_AERO}, {"vinal", GET_PARTS_VINYL}, {"wheel", GET_PARTS_WHEEL},
                      {"fin", GET_PARTS_FIN},   {"wing", GET_PARTS_WING},   {"bonnet", GET_PARTS_BONNET}};
        for (const auto& k : kKinds)
            if (std::strcmp(row.kindName, k.kind) == 0) *DressupPartOf(sets[1], k.type) = row.partsId;
    }

    // Single mode uses the middle camera record for all three slots, because its cars are all
    // built in slot 1.
    for (int k = 0; k < 3; ++k) SetCamera(slotCamera[k], param.camera[singleMode ? 1 : k]);
    SetCamera(getCamera, param.getCamera);

    const clCarResourceManager* resources = clCarResourceManager::getInstance();
    for (int k = 0; k < 3; ++k) {
        // build is shared by the three cars, so the parts must be set before each car is made. A
        // missing resource manager or result model passes null on, and clCarMenu then builds its
        // own car from these parts.
        build.SetParts(sets[k]);
        clCarDisp2* model =
            resources ? resources->GetResultCarDisp(clCarResourceManager::enResultCarID(k)) : nullptr;
        cars[k] = singleMode ? new clCarMenu(1, build, partsType, param, model, 1)
                             : new clCarMenu(k, build, partsType, param, model, 0);
        cars[k]->camera = slotCamera[k];
    }
    view->setClearColor(0, 0, 0, 0);
    // The pointer isn't kept: the destructor fetches the instance again and uses ownsLightControl
    // to choose between deleting it and resetting it.
    if (!clLightControl::getInstance()) {
        new clLightControl;
        ownsLightControl = true;
        if (clRenderState* rs = clRenderState::getInstance()) rs->SetLighting(false);
    }
    menuLight = DefaultMenuLight(clVector3f(0, 150, 33));
    if (clFrameBufferObjectManager* fbos = clFrameBufferObjectManager::getInstance()) {
        // A target of its own with the model scene's format: the scene
        // itself draws into the table's one.
        stFrameBufferObjectParam p = fbos->get(FBO_MENU_MODEL)->getParam();
        p.double_buffer = false;
        reflectionBuffer = std::make_unique<clFrameBufferObject>(p);
    }
    if (!clShadowManager::getInstance()) {
        new clShadowManager(SHADOW_TYPE_0, 512, true);
        ownsShadowManager = true;
    }
    const std::pair<float, float> ss = clCarData(build, true).GetShadowScale();
    shadowScale[0] = ss.first;
    shadowScale[1] = ss.second;
    if (ValidType(partsType)) {
        smokeModel = new clDrawObject(kSmoke[partsType].model, true, false, true, enCourseId(0));
        smokeMotion = smokeModel->createMotion(kSmoke[partsType].motion, 0, 0);
    }
}

cl2DMenuForCarDisp::~cl2DMenuForCarDisp() {
    if (clLightControl* lights = clLightControl::getInstance()) {
        if (ownsLightControl)
            delete lights;
        else
            lights->reset();
    }
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        // The handle has to be released while the manager still exists, so this comes before the
        // delete.
        shadows->ReleaseShadow(&shadowHandle);
        if (ownsShadowManager) delete shadows;
    }
    for (clCarMenu*& c : cars) {
        delete c;
        c = nullptr;
    }
    glClearColor(0, 0, 0, 1);
    // The motion was created by the model and is destroyed through it, so it must go before the
    // model is deleted.
    if (smokeModel && smokeMotion) smokeModel->destroyMotion(smokeMotion);
    smokeMotion = nullptr;
    delete smokeModel;
    smokeModel = nullptr;
    // active is a plain pointer to a view; left alone it would dangle once the view is freed on
    // the next line.
    if (clQVVIEW::active == view.get()) clQVVIEW::active = nullptr;
    view.reset();
    reflectionBuffer.reset();
}

// As built in single mode all three cars stand in slot 1, so slot 1 yields car 2 and the other
// slots yield -1. The camera then comes from car 2, whichever car ShownCar picks for drawing.
int cl2DMenuForCarDisp::CarInSlot(int k) const {
    int found = -1;
    for (int i = 0; i < 3; ++i)
        if (cars[i] && cars[i]->slot == k) found = i;
    return found;
}

// With rotation 1, slot 1 shows car 0. In single mode with rotation 0, singleColumn picks the car
// directly; other rotations show car 0.
int cl2DMenuForCarDisp::ShownCar(int slot, bool bySingleColumn) const {
    const int r = Wrap3(rotation);
    if (!singleMode) return car_index_arr[r][slot];
    return pin_car_index_arr[r][bySingleColumn ? Wrap3(singleColumn) : slot];
}

void cl2DMenuForCarDisp::Update() {
    motionPending = true;
    // Once decided, the centre slot's camera closes a fifth of the remaining distance per Update:
    // 100 away becomes 80, then 64. DrawCar lets the car's camera chase this one in turn. The
    // deltas are cleared because the slide they drove is over.
    if (getMode) {
        nsKOstrum::clViewerCamera& c = slotCamera[1];
        c.eye = c.startEye = c.eye + (getCamera.eye - c.eye) * 0.2f;
        c.target = c.startTarget = c.target + (getCamera.target - c.target) * 0.2f;
        c.eyeHeight += (getCamera.eyeHeight - c.eyeHeight) * 0.2f;
        slotPosDelta[1] = slotTargetDelta[1] = clVector3f(0, 0, 0);
        slotHeightDelta[1] = 0.0f;
        SetCameraBasis(c);
        c.view = clMatrix44f();
    }
    for (int i = 0; i < 3; ++i) {
        if (!cars[i]) continue;
        slotCamera[i].Update();
        cars[i]->Update();
    }
    if (cars[1]) {
        cars[1]->slot = Wrap3(cars[1]->slot);
        // Names the car in the centre from car 1's position alone. If car 1 is in slot 0 the
        // rotation is 2 and car 2 is in the centre; if it is in slot 2, car 0 is.
        selectedCar = 2 - cars[1]->slot;
    }
    if (smokeStarted) {
        // Counts on after the motion has reached its end frame, since SmokeStep times the fade by
        // this counter.
        ++smokeFrames;
        if (smokeModel && smokeMotion && smokeMotion->getFrame() < smokeMotion->getEndFrame()) {
            smokeModel->update();
            smokeMotion->shiftFrameToEnd();
            smokeModel->setMotion(smokeMotion);
            smokeModel->effectMotion();
        }
    }
}

// Rotation and slots have to change together, since drawing takes the car from the rotation table
// but the camera from CarInSlot. The camera distances are measured last, once the cars hold their
// new slots, and from where each camera is now, so a Change in mid-slide carries on without a
// jump.
void cl2DMenuForCarDisp::Change(int dir) {
    rotation = Wrap3(rotation + dir);
    for (int j = 0; j < 3; ++j) {
        clCarMenu* car = cars[ShownCar(j, false)];
        if (!car) continue;
        car->slot = Wrap3(car->slot + dir);
        car->icon->Change(dir);
        car->slideTarget = car->slot == 1 ? 45.0f : -45.0f;
        car->slideStep = 0;
    }
    for (int k = 0; k < 3; ++k) {
        const int i = CarInSlot(k);
        const nsKOstrum::clViewerCamera* c = i >= 0 ? &cars[i]->camera : nullptr;
        const clVector3f zero(0, 0, 0);
        slotPosDelta[k] = slotCamera[k].eye - (c ? c->eye : zero);
        slotTargetDelta[k] = slotCamera[k].target - (c ? c->target : zero);
        slotHeightDelta[k] = slotCamera[k].eyeHeight - (c ? c->eyeHeight : 0.0f);
    }
}

void cl2DMenuForCarDisp::PerspectiveCentre(int shown) {
    float x = SCREEN_W * 0.5f, y = SCREEN_H * 0.5f;
    if (shown >= 0 && cars[shown] && cars[shown]->icon) {
        x = float(int(cars[shown]->icon->dummyBox.position[0]));
        y = float(int(cars[shown]->icon->dummyBox.position[1]));
    }
    // Maps the icon's pixel position to -1..1 with y pointing up: three quarters of the screen
    // width gives 0.5 and the top edge gives 1. Without a car or icon the screen centre gives 0,
    // 0.
    view->setPerspectiveCenterX((2.0f * x - SCREEN_W) / SCREEN_W);
    view->setPerspectiveCenterY(-(2.0f * y - SCREEN_H) / SCREEN_H);
    view->setupViewMonitor3D();
}

namespace {

// The look-at of a camera's values, turned into the eye being drawn and
// multiplied onto the view stack.
clMatrix44f SlotLookAt(const clVector3f& eye, const clVector3f& target, float height, float basis5) {
    clMatrix44f v;
    CreateLookAtMatrix(&v, eye.x, eye.y + height, eye.z, target.x, target.y, target.z, 0,
                       basis5 > 0.0f ? 1.0f : -1.0f, 0);
    clMatrix44f out = v;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    // On a 3D monitor the stack receives the matrix for the eye being drawn, while the caller gets
    // the plain look-at back. The multiplication changes the top of the view stack, so callers
    // push before and pop after.
    if (monitor && monitor->Use3D()) monitor->SetupActiveViewMatrix(&out, v);
    if (clMatrixStack* ms = clMatrixStack::getInstance()) {
        ms->MultMatrix(MATRIX_VIEW, out);
        ms->SetRenderMatrix();
    }
    return v;
}

}  // namespace

void cl2DMenuForCarDisp::DrawCar() {
    const float fp = FramePer();
    // A second Draw in the same frame (two-view monitor) shows the cameras
    // where the first left them.
    const bool move = motionPending;
    clMatrixStack* ms = clMatrixStack::getInstance();
    for (int slot : kSlotOrder) {
        if (singleMode && slot != 1) continue;
        if (!cars[slot] || !cars[slot]->disp) continue;
        // The camera travels with the car: the one standing in the slot supplies the values to
        // move, and slotCamera is the goal they move towards. With no car there the view starts
        // from zeros and nothing is stored.
        const int standing = CarInSlot(slot);
        nsKOstrum::clViewerCamera* cam = standing >= 0 ? &cars[standing]->camera : nullptr;
        clVector3f ve = cam ? cam->eye : clVector3f(0, 0, 0);
        clVector3f vt = cam ? cam->target : clVector3f(0, 0, 0);
        float vh = cam ? cam->eyeHeight : 0.0f;
        const nsKOstrum::clViewerCamera& d = slotCamera[slot];
        if (move) {
            if (getMode) {
                ve = ve + (d.eye - ve) * (0.2f * fp);
                vt = vt + (d.target - vt) * (0.2f * fp);
                vh += (d.eyeHeight - vh) * 0.2f;
            } else {
                auto slide = [fp](float v, float delta, float goal) {
                    // Adds 5 % of the whole distance per step, then stops at the goal according to
                    // the delta's sign. From 0 to 30 at fp 1 that is twenty steps of 1.5; at fp 3
                    // the seventh step would reach 31.5 and is held at 30. A delta of 0 leaves the
                    // value alone.
                    v += 0.05f * fp * delta;
                    if (delta > 0) v = std::min(v, goal);
                    if (delta < 0) v = std::max(v, goal);
                    return v;
                };
                ve.x = slide(ve.x, slotPosDelta[slot].x, d.eye.x);
                ve.y = slide(ve.y, slotPosDelta[slot].y, d.eye.y);
                ve.z = slide(ve.z, slotPosDelta[slot].z, d.eye.z);
                vt.x = slide(vt.x, slotTargetDelta[slot].x, d.target.x);
                vt.y = slide(vt.y, slotTargetDelta[slot].y, d.target.y);
                vt.z = slide(vt.z, slotTargetDelta[slot].z, d.target.z);
                vh = slide(vh, slotHeightDelta[slot], d.eyeHeight);
            }
            if (cam) {
                cam->eye = cam->startEye = ve;
                cam->target = cam->startTarget = vt;
                cam->eyeHeight = vh;
                SetCameraBasis(*cam);
                cam->view = clMatrix44f();
            }
        }
        const int shown = ShownCar(slot, true);
        PerspectiveCentre(shown);
        if (ms) ms->PushMatrix(MATRIX_VIEW);
        slotView[slot] = SlotLookAt(ve, vt, vh, d.basis[5]);
        if (cars[shown] && cars[shown]->visible && cars[shown]->disp)
            DrawCarPassesWithoutLdr(cars[shown]->disp);
        // Done before the pop, so the slot's alpha meshes are drawn under its own view rather than
        // the next slot's.
        DrawAlphaMeshes();
        if (ms) {
            ms->PopMatrix(MATRIX_VIEW);
            ms->SetRenderMatrix();
        }
    }
}

void cl2DMenuForCarDisp::SmokeStep() {
    // With one step per Update the alpha reaches 1 at frame 10 and holds to frame 25, or 15 for a
    // wing. The fade then takes about 36 steps of 0.028, or 20 of 0.05 for the wing.
    const int n = smokeFrames;
    if (n <= 10)
        smokeAlpha = std::min(1.0f, smokeAlpha + 0.1f);
    else if (partsType == GET_PARTS_WING ? n > 15 : n > 25)
        smokeAlpha = std::max(0.0f, smokeAlpha - (partsType == GET_PARTS_WING ? 0.05f : 0.028f));
}

void cl2DMenuForCarDisp::Draw(bool monitorSize) {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    if (!rs || !ms || !view) return;
    // Remembered here because motionPending is cleared after the mirror pass, while the smoke step
    // in the main pass still needs to know.
    const bool firstDraw = motionPending;
    PrepareMenuDraw(*rs);
    ms->PushAll();
    view->setupViewMonitor3D();
    view->setFrustum();
    if (clLightControl* lights = clLightControl::getInstance()) lights->setup();

    if (dm) dm->clrAlphaMesh();
    modelScene.Begin(monitorSize);
    ClearModelScene(modelScene, *rs);
    if (reflectionBuffer) {
        BeginReflection(*reflectionBuffer);
    }

    // Mirror pass: each car upside down under its floor.
    if (dm) dm->mirror = true;
    clMatrix44f kept[3];
    for (int i = 0; i < 3; ++i) {
        if (!cars[i] || !cars[i]->disp) continue;
        clCarDisp2* disp = cars[i]->disp;
        // The mirror pass overwrites each car's matrix. The upright one is put back after the
        // pass, since the main pass, the shadow and the next LaunchCar all read it from the car.
        kept[i] = disp->GetMatrix();
        disp->Update();
        disp->SetMatrix(MirrorMatrix(kept[i], TireOffsetY(int(disp->GetParam().m_car))));
    }
    // This pass also moves the cameras. The main pass only reads them, so the car and its
    // reflection are seen from the same place.
    DrawCar();
    motionPending = false;
    DrawAlphaMeshes();
    if (dm) dm->mirror = false;
    for (int i = 0; i < 3; ++i) {
        if (!cars[i] || !cars[i]->disp) continue;
        cars[i]->disp->Update();
        cars[i]->disp->SetMatrix(kept[i]);
    }
    // The reflection goes into the scene before the upright cars, so they cover it. Without a
    // buffer the mirrored cars have already been drawn straight into the model scene.
    if (reflectionBuffer) {
        reflectionBuffer->unbind();
        DrawReflectionQuad(*reflectionBuffer);
    }

    // Main pass: the cars with their shadows, icons and the launch smoke.
    bool smokeStepDue = firstDraw;
    for (int slot : kSlotOrder) {
        if (singleMode && slot != 1) continue;
        if (!cars[slot] || !cars[slot]->disp) continue;
        const int shown = ShownCar(slot, true);
        const int standing = CarInSlot(slot);
        const nsKOstrum::clViewerCamera* cam = standing >= 0 ? &cars[standing]->camera : nullptr;
        GLint viewport[4];
        // PerspectiveCentre sets the view up again, so the viewport in force for the model scene
        // is saved first and restored after it.
        glGetIntegerv(GL_VIEWPORT, viewport);
        PerspectiveCentre(shown);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        ms->PushMatrix(MATRIX_VIEW);
        slotView[slot] =
            SlotLookAt(cam ? cam->eye : clVector3f(0, 0, 0), cam ? cam->target : clVector3f(0, 0, 0),
                       cam ? cam->eyeHeight : 0.0f, slotCamera[slot].basis[5]);
        clCarMenu* car = cars[shown];
        if (car && car->visible && car->disp) {
            if (clShadowManager* shadows = clShadowManager::getInstance()) {
                rs->Push();
                SetSeparateBlend(*rs, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
                clMatrix44f m = car->disp->GetMatrix();
                // Works on a copy: the shadow lies 3 units below the car's origin and the car
                // keeps its matrix. It is drawn before the car, which then covers it.
                m[13] -= 3.0f;
                shadowHandle.SetMatrix(m);
                shadows->Draw();
                rs->Pop();
                rs->Setup();
            }
            DrawCarPassesWithoutLdr(car->disp);
            if (car->icon) car->icon->Draw();
            DrawAlphaMeshes();
            if (getMode) {
                rs->Push();
                rs->SetLighting(false);
                rs->Setup();
                if (smokeStarted && smokeModel) {
                    // The smoke can be drawn in several slots and again in a second Draw, but its
                    // alpha may advance once per Update; the flag falls after the first step.
                    if (smokeStepDue) {
                        SmokeStep();
                        smokeStepDue = false;
                    }
                    DrawMenuSmoke(*rs, *smokeModel, smokeAlpha, smokeMatrix);
                }
                rs->Pop();
                rs->Setup();
            }
        }
        DrawAlphaMeshes();
        ms->PopMatrix(MATRIX_VIEW);
        ms->SetRenderMatrix();
    }
    DrawAlphaMeshes();
    ms->PopAll();
    ms->SetRenderMatrix();
    modelScene.End();
    // The centre still follows the last car's icon, so it returns to the middle before the view is
    // set up for whatever draws next.
    view->setPerspectiveCenterX(0);
    view->setPerspectiveCenterY(0);
    view->setupView();
    modelScene.Flip();
}

bool cl2DMenuForCarDisp::InitLight() {
    clCSVObject csv(kLighting);
    if (!csv.isOpen()) return false;
    char key[64];
    std::snprintf(key, sizeof key, "Dress Up Parts %s", PartsTypeName(partsType));
    clLight l;
    // A missing line, for a key such as "Dress Up Parts Wing", still counts as success and keeps
    // the constructor's default light; false means that the CSV could not be opened.
    if (!ReadLightLine(csv, "lighting_data", key, 0, &l)) return true;
    if (clLightControl* control = clLightControl::getInstance()) {
        const int set = control->getCurrent();
        // The light replaces light 0 of the current set and light 1 is switched off. menuLight
        // takes the values even when there is no light control.
        StoreLight(control->getSet(set).light[0], l);
        control->getSet(set).enable[0] = 1;
        control->getSet(set).enable[1] = 0;
    }
    menuLight = l;
    return true;
}

}  // namespace nsDressUpParts
