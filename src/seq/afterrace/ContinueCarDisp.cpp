/*
 * Builds the player's car with its lights, shadow and smoke, moves them in Update and renders them
 * in Draw. Each Draw renders the car twice, first mirrored for the floor and then upright, and
 * puts its matrix back in between. Launch only sets flags and fixes the smoke's place; the
 * following Updates do the driving and count the smoke's frames. Update also marks one fade step
 * as due, which the next Draw uses up. The light control and shadow manager are shared through
 * their instances, so the constructor notes which ones it made and the destructor removes just
 * those.
 */
#include "seq/afterrace/ContinueCarDisp.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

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
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDisp2.h"
#include "seq/entry/DressUpCarDisp.h"
#include "seq/entry/MenuCarDispCommon.h"
#include "system/LightControl.h"

namespace nsContinue {

namespace {

using namespace nsMenuCarDisp;

constexpr double kPi = 3.14159265358979323846;
const char* const kCarMat = "data/csv/load_csv/seq_car_mat.csv";
const char* const kLighting = "data/csv/load_csv/seq_lighting.csv";
const char* const kSmokeModel = "data/model/menu/billboard/Continue/ef_cn_smoke_set.bin";
const char* const kSmokeMotion = "data/model/menu/billboard/Continue/ef_cn_smoke_set_m.bin";

}  // namespace

clCarModel::~clCarModel() { delete model; }

void clCarModel::Update() {
    if (!model) return;
    const float fp = FramePer();
    // The wheels sit on the floor as the body pitches back (last frame's pitch).
    const float s = std::sin(std::sin(pitch * float(kPi) / 180.0f));
    for (int t = 0; t < 4; ++t) model->SetTireSpeedRotate(clCarDispInterface::emTireID(t), spin);
    for (int t = 0; t < 4; ++t) {
        // The body is tilted by an angle of sin(pitch), hence the double sine. At 3 degrees s is
        // about 0.0523, so a wheel at z = 10 is shifted by about -0.523 in y.
        const float z = model->GetLocalTirePos(clCarDispInterface::emTireID(t)).z;
        model->SetTireLocalMatrix(clCarDispInterface::emTireID(t), Translation(0, -s * z, 0));
    }
    // This runs before the launch too; launching only makes the step grow. From -0.03 with an
    // acceleration of -0.008, the step after one launched frame at fp = 1 is -0.038.
    spin += spinSpeed;
    if (launched) {
        // With yaw 0 a negative launch speed moves the car towards positive z, the side the
        // default eye stands on. The step uses the speed from before this frame's acceleration.
        position.x += std::sin(yaw) * fp * launchSpeed;
        position.z -= std::cos(yaw) * fp * launchSpeed;
        spinSpeed += fp * spinAccel;
        launchSpeed += fp * launchAccel;
        // Closes a tenth of the gap to 3 degrees per frame at fp = 1: 0, 0.3, 0.57, 0.813 and so
        // on.
        pitch += fp * 0.1f * (3.0f - pitch);
        bodyMatrix = RotX(std::sin(pitch * float(kPi) / 180.0f));
    }
    model->Update();
    clMatrix44f sm;
    sm[0] = scale.x;
    sm[5] = scale.y;
    sm[10] = scale.z;
    const clMatrix44f W =
        Mul(Mul(Mul(Translation(position.x, position.y, position.z), RotY(yaw)), bodyMatrix), sm);
    model->SetMatrix(W);
    worldMatrix = W;
    // Lowered on a copy, because Launch takes the smoke's place from worldMatrix.
    clMatrix44f low = W;
    low[13] -= 3.0f;
    shadow.SetMatrix(low);
}

cl2DMenuForCarDisp::cl2DMenuForCarDisp(const stContinueCarParam& param)
    : view(new clQVVIEW(0, 0, SCREEN_W, SCREEN_H, 61.72f, 1.0f, 100000.0f)), car(new clCarModel) {
    view->setClearColor(0, 0, 0, 0);
    // The new object's pointer is not kept; it is reached through getInstance() here and in the
    // destructor. Both managers must exist before the shadow and the lights are set up below.
    if (!clLightControl::getInstance()) {
        new clLightControl;
        ownsLightControl = true;
        if (clRenderState* rs = clRenderState::getInstance()) rs->SetLighting(false);
    }
    if (!clShadowManager::getInstance()) {
        new clShadowManager(SHADOW_TYPE_0, 512, true);
        ownsShadowManager = true;
    }

    clCarConstructParam build;
    const clConfig* config = clConfig::getInstance();
    const clGame* game = clGame::getInstance();
    // This switch puts a fixed car and colour in place of the player's own.
    if (config && config->MENU_LIGHT_CONTROL) {
        build.SetCarId(enGameCarId(3));
        build.SetColorId(enCarPartsBodyColorId(8));
    } else if (game) {
        // An id outside the player table falls back to entry 0, so the index stays in range.
        const int entry = game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum ? game->m_pcbId : 0;
        stGamePlayer* p = const_cast<stGamePlayer*>(&game->m_player[entry]);
        build.SetCarId(clGame::GetStGamePlayerCarId(p));
        build.SetColorId(enCarPartsBodyColorId(clGame::GetStGamePlayerColor(p)));
        build.SetParts(ClampParts(*clGame::GetStGamePlayerParts(p)));
    }
    build.SetScreenEnv(false);
    build.SetNitro(true);

    clCarModel& c = *car;
    c.model = new clCarDisp2(build, true, -1);
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        // The shadow is sized from the same build record as the car, so the two match.
        const std::pair<float, float> ss = clCarData(build, true).GetShadowScale();
        c.shadow = shadows->CreateShadow("");
        c.shadow.SetDrawFlag(true);
        c.shadow.SetPolygonDraw(true);
        c.shadow.SetPolyScale(ss.first, ss.second);
    }
    c.yaw = param.yaw;
    c.spinSpeed = param.spinSpeed;
    c.spinAccel = param.spinAccel;
    c.spinLimit = param.spinLimit;
    c.launchSpeed = param.launchSpeed;
    c.launchAccel = param.launchAccel;

    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    const clCSVObject* csv = csvs ? csvs->LoadObject(kLighting) : nullptr;
    if (csv && csv->isOpen()) {
        bool any = false;
        clLightControl* lc = clLightControl::getInstance();
        for (int i = 0; i < 2; ++i) {
            // Reading into a copy leaves the stored light unchanged when its line cannot be read.
            clLight l = lights[i];
            if (!ReadLightLine(*csv, "lighting_data", "Continue Light1", i, &l)) continue;
            lights[i] = l;
            any = true;
            if (lc) {
                clLightControl::stLightSet& set = lc->getSet(lc->getCurrent());
                StoreLight(set.light[i], l);
                set.enable[i] = 1;
            }
        }
        // Lighting is switched on only if at least one light was read.
        if (any && lc) lc->getSet(lc->getCurrent()).lighting = 1;
    }

    float m[6] = {0, 0, 0, 0, 0, 0};
    if (ReadCarMatLine(kCarMat, "Continue", 0, m, 6)) {
        // The table's angle is in degrees and adds to the yaw from the settings: -20 degrees with
        // a 10 in the table gives -10. Without the line, yaw and position stay as they are.
        c.yaw += float(m[1] * (kPi / 180.0));
        c.position = c.position + clVector3f(m[3], m[4], m[5]);
    }

    if (clFrameBufferObjectManager* fbos = clFrameBufferObjectManager::getInstance()) {
        // Copies the menu model buffer's settings and changes only the double buffering. Without a
        // manager the reflection stays null, which Draw checks for.
        stFrameBufferObjectParam p = fbos->get(FBO_MENU_MODEL)->getParam();
        p.double_buffer = false;
        reflection = std::make_unique<clFrameBufferObject>(p);
    }
    smokeModel = new clDrawObject(kSmokeModel, true, false, true, enCourseId(0));
    smokeMotion = smokeModel->createMotion(kSmokeMotion, 0, 0);

    camera.eye = camera.startEye = clVector3f(param.eye[0], param.eye[1], param.eye[2]);
    camera.target = camera.startTarget = clVector3f(param.target[0], param.target[1], param.target[2]);
    camera.eyeHeight = param.height;
    nsDressUpParts::SetCameraBasis(camera);
    // Draw builds its own look-at matrix from the eye, target and basis and does not read this
    // one.
    camera.view = clMatrix44f();
}

cl2DMenuForCarDisp::~cl2DMenuForCarDisp() {
    if (ownsLightControl) delete clLightControl::getInstance();
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        // A manager kept by others must not go on drawing the gone car's shadow.
        shadows->ReleaseShadow(&car->shadow);
        if (ownsShadowManager) delete shadows;
    }
    glClearColor(0, 0, 0, 1);
    // The motion was created by the model and is destroyed through it, so it has to go first.
    if (smokeModel && smokeMotion) smokeModel->destroyMotion(smokeMotion);
    smokeMotion = nullptr;
    delete smokeModel;
    smokeModel = nullptr;
    car.reset();
    // Clears the global pointer before the view is freed, or it would be left dangling.
    if (clQVVIEW::active == view.get()) clQVVIEW::active = nullptr;
    view.reset();
    reflection.reset();
}

// Needs an earlier Update, which fills worldMatrix. A second call does not move or restart the
// smoke.
void cl2DMenuForCarDisp::Launch() {
    car->launched = true;
    if (!smokeStarted) {
        smokeMatrix = car->worldMatrix;
        smokeMatrix[0] = smokeMatrix[5] = smokeMatrix[10] = 1.0f;
        smokeStarted = true;
    }
}

void cl2DMenuForCarDisp::Update() {
    motionPending = true;
    car->Update();
    if (smokeStarted) {
        // Counts on after the motion has reached its end, because the fade in Draw is timed by
        // this number.
        ++smokeFrames;
        if (smokeModel && smokeMotion && smokeMotion->getFrame() < smokeMotion->getEndFrame()) {
            smokeModel->update();
            smokeMotion->shiftFrameToEnd();
            smokeModel->setMotion(smokeMotion);
            smokeModel->effectMotion();
        }
    }
    ApplyMenuLights(lights);
}

void cl2DMenuForCarDisp::Draw() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    // Returning before the flag is cleared keeps the fade step due for a later Draw.
    if (!rs || !ms || !view) return;
    const bool stepSmoke = motionPending;
    motionPending = false;
    PrepareMenuDraw(*rs);
    ms->PushAll();
    view->setupViewMonitor3D();
    clMatrix44f look;
    CreateLookAtMatrix(&look, camera.eye.x, camera.eye.y + camera.eyeHeight, camera.eye.z, camera.target.x,
                       camera.target.y, camera.target.z, 0, camera.basis[5] > 0.0f ? 1.0f : -1.0f, 0);
    // Without a 3D monitor the plain look-at matrix is used unchanged.
    clMatrix44f eyeView = look;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor && monitor->Use3D()) monitor->SetupActiveViewMatrix(&eyeView, look);
    ms->MultMatrix(MATRIX_VIEW, eyeView);
    view->setFrustum();
    if (clLightControl* lc = clLightControl::getInstance()) lc->setup();

    if (dm) dm->clrAlphaMesh();
    modelScene.Begin(true);
    ClearModelScene(modelScene, *rs);
    ms->SetRenderMatrix();
    if (reflection) {
        BeginReflection(*reflection);
    }
    clCarDisp2* model = car->model;
    // The flag covers the reflected pass only and is cleared before the upright car is drawn.
    if (dm) dm->mirror = true;
    if (model) {
        // The matrix is kept so the upright pass finds the car where Update put it.
        const clMatrix44f kept = model->GetMatrix();
        model->Update();
        model->SetMatrix(MirrorMatrix(kept, TireOffsetY(int(model->GetParam().m_car))));
        DrawCarPasses(model);
        DrawAlphaMeshes();
        model->Update();
        model->SetMatrix(kept);
    }
    if (dm) dm->mirror = false;
    if (reflection) {
        // The buffer must be unbound before the quad samples it, as OpenGL leaves reading from the
        // current render target undefined.
        reflection->unbind();
        DrawReflectionQuad(*reflection);
    }
    DrawMenuShadows(*rs);
    if (model) DrawCarPasses(model);
    DrawAlphaMeshes();

    rs->Push();
    rs->SetLighting(false);
    rs->Setup();
    if (smokeStarted) {
        if (stepSmoke) {
            // With a Draw for each Update, opacity rises by 0.1 to reach 1 at frame 10, holds
            // through frame 25, then loses 0.028 a frame and reaches 0 at frame 61.
            const int n = smokeFrames;
            if (n <= 10)
                smokeAlpha = std::min(1.0f, smokeAlpha + 0.1f);
            else if (n >= 26)
                smokeAlpha = std::max(0.0f, smokeAlpha - 0.028f);
        }
        if (smokeModel) {
            DrawMenuSmoke(*rs, *smokeModel, smokeAlpha, smokeMatrix);
        }
    }
    rs->Pop();
    rs->Setup();
    ms->PopAll();
    ms->SetRenderMatrix();
    modelScene.End();
    modelScene.Flip();
}

}  // namespace nsContinue
