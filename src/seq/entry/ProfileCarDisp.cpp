/*
 * Builds, moves and draws eight cars on a circle, with their lights, shadows, floor reflection and
 * a photo sprite over the front one. The constructor gives model m the car with id m + 1, and the
 * owner may later move the car pointers between models and set `shown`. Step computes the world
 * matrices; Draw replaces them for a mirrored pass, puts them back and draws the shown cars solid.
 * Draw also keeps the view and projection matrices that the next Step uses to place the photo, so
 * the two depend on each other across frames.
 */
#include "seq/entry/ProfileCarDisp.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "common/CSVObject.h"
#include "common/Config.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "draw/DrawManager.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDisp2.h"
#include "seq/entry/MenuCarDispCommon.h"
#include "system/LightControl.h"

namespace nsProfile {

const int sprite_frame_tbl[9] = {902, 903, 904, 905, 906, 907, 908, 909, 494};
const int kCirclePlace[8] = {0, 7, 1, 6, 2, 5, 3, 4};

namespace {

using namespace nsMenuCarDisp;

constexpr double kDegToRad = 0.017453292519943295;
constexpr float kPi = 3.14159265358979f;
const char* const kCarMat = "data/csv/load_csv/seq_car_mat.csv";
const char* const kLighting = "data/csv/load_csv/seq_lighting.csv";
constexpr int kPhotoAnime = 34;

clLight ResetLight() {
    clLight l;  // colours (0, 0, 0, 1), position (0, 0, 1, 0), attenuation (1, 0, 0)
    return l;
}

}  // namespace

// The model owns its car through a raw pointer, so a car must sit in exactly one model whenever
// models are destroyed.
clCarModel::~clCarModel() { delete car; }

clMatrix44f clCarModel::WorldMatrix() const {
    clMatrix44f s;
    s[0] = scale.x;
    s[5] = scale.y;
    s[10] = scale.z;
    // Row-vector order: scaled first, then turned, then the base matrix, then moved.
    return s * RotY(yaw) * baseMatrix * Translation(position.x, position.y, position.z);
}

void clCarModel::Update() {
    // A model without a car still has a shadow handle, which must be hidden here or it would stay
    // visible with nothing above it.
    if (!car) {
        shadow.SetDrawFlag(false);
        shadow.SetPolygonDraw(false);
        shadow.SetPolyScale(0, 0);
        return;
    }
    // The spin is added once per Update, so the rate follows the frame rate: at 0.003 radians a
    // full turn takes about 2094 frames.
    yaw += spin;
    const clMatrix44f m = WorldMatrix();
    car->Update();
    car->SetMatrix(m);
    clMatrix44f low = m;
    // Element 13 is the Y translation; the shadow gets the car's matrix moved 3 units down.
    low[13] -= 3.0f;
    shadow.SetMatrix(low);
}

cl2DMenuForCarDisp::cl2DMenuForCarDisp(float radius, const stProfileCarParam& param)
    : view(new clQVVIEW(0, 0, SCREEN_W, SCREEN_H, 58.06f, 5.0f, 100000.0f)),
      photo(new clSpriteAnime(nullptr)),
      frameOffset(param.frameOffset),
      frameScale(param.frameScale) {
    camera.eye = camera.startEye = clVector3f(param.eye[0], param.eye[1], param.eye[2]);
    camera.target = camera.startTarget = clVector3f(param.target[0], param.target[1], param.target[2]);
    camera.eyeHeight = param.height;
    lights[0] = lights[1] = ResetLight();

    photo->setAnime(kPhotoAnime, ANM(1), 0, 1, 1);
    photo->setImageReplace(401, 2326);
    photo->setImageReplace(143, 1);
    photo->setScale(param.frameScale, param.frameScale);
    photo->loadSprite();

    record.Init();
    if (!clShadowManager::getInstance()) {
        new clShadowManager(SHADOW_TYPE_0, 512, true);
        ownsShadowManager = true;
    }
    const clConfig* config = clConfig::getInstance();
    const bool fixed = config && config->MENU_LIGHT_CONTROL;
    // Fetched again because the manager may have been created just above; new registers it as the
    // instance, and no other pointer to it is kept.
    clShadowManager* shadows = clShadowManager::getInstance();
    for (int m = 0; m < 8; ++m) {
        clCarConstructParam build;
        // With MENU_LIGHT_CONTROL set, all eight models get the same car and body colour;
        // otherwise the ids run from 1 to 8 in model order.
        build.SetCarId(enGameCarId(fixed ? 3 : m + 1));
        if (fixed) build.SetColorId(enCarPartsBodyColorId(8));
        build.SetScreenEnv(false);
        build.SetNitro(true);
        clCarModel& model = models[m];
        // The spin belongs to the model and not to the car, so whichever car is moved into model 0
        // is the one that turns.
        model.spin = m == 0 ? 0.003f : 0.0f;
        // Place 0 is at -90 degrees, which gives (0, 0, -radius), the side nearest the default
        // eye. Model 1 has place 7 and so 225 degrees, model 2 has place 1 and so -45: rising
        // model numbers alternate between the two sides until model 7 stands opposite at 90.
        const float a = float((-90.0 + 45.0 * kCirclePlace[m]) * kDegToRad);
        model.position = clVector3f(radius * std::cos(a), 0, radius * std::sin(a));
        model.yaw = param.heading + kPi;
        model.scale = clVector3f(param.carScale, param.carScale, param.carScale);
        model.car = new clCarDisp2(build, true, -1);
        if (shadows) {
            const std::pair<float, float> ss = clCarData(build, true).GetShadowScale();
            model.shadow = shadows->CreateShadow("");
            model.shadow.SetDrawFlag(false);
            model.shadow.SetPolygonDraw(false);
            model.shadow.SetPolyScale(ss.first, ss.second);
        }
    }
    for (int m = 0; m < 8; ++m) {
        float c[7] = {0, 0, 0, 0, 0, 0, 0};
        // A line that can't be read leaves the model on its plain circle place. The angles in the
        // table are degrees and are added to the yaw already set.
        if (!ReadCarMatLine(kCarMat, "Check Profile car1", m, c, 7)) continue;
        clCarModel& model = models[m];
        if (model.car) {
            model.yaw += float(c[1] * kDegToRad);
            // Kept apart from the position as well, because Step subtracts it again to find the
            // circle place.
            model.offset = clVector3f(c[3], c[4], c[5]);
            model.position = model.position + model.offset;
        }
        model.ghostYaw += float(c[6] * kDegToRad);
    }
    if (!clLightControl::getInstance()) {
        clLightControl* lc = new clLightControl;
        ownsLightControl = true;
        // A new control starts with set 0 dark and disabled, and the render state's lighting is
        // switched off to match. A control that already existed is left as it is here.
        for (clLightControl::stLight& l : lc->getSet(0).light) StoreLight(l, ResetLight());
        lc->getSet(0).lighting = 0;
        for (unsigned char& e : lc->getSet(0).enable) e = 0;
        if (clRenderState* rs = clRenderState::getInstance()) rs->SetLighting(false);
    }
    view->setClearColor(0, 0, 0, 0);

    clCSVObject csv(kLighting);
    if (csv.isOpen()) {
        clLightControl* lc = clLightControl::getInstance();
        bool any = false;
        for (int i = 0; i < 2; ++i) {
            clLight l = ResetLight();
            // A line that fails leaves its slot at the reset light and its enable flag unchanged.
            // The default light further down is used only when the file itself doesn't open.
            if (!ReadLightLine(csv, "lighting_data", "Check Profile Light1", i, &l)) continue;
            lights[i] = l;
            any = true;
            if (lc) {
                clLightControl::stLightSet& set = lc->getSet(lc->getCurrent());
                StoreLight(set.light[i], l);
                set.enable[i] = 1;
            }
        }
        if (any && lc) lc->getSet(lc->getCurrent()).lighting = 1;
    } else {
        lights[0] = lights[1] =
            DefaultMenuLight(clVector3f(param.lightPos[0], param.lightPos[1], param.lightPos[2]));
    }
    if (clFrameBufferObjectManager* fbos = clFrameBufferObjectManager::getInstance()) {
        stFrameBufferObjectParam p = fbos->get(FBO_MENU_MODEL)->getParam();
        // Same format as the menu model buffer but without the second buffer. If there is no
        // manager, `reflection` stays null and Draw sends the mirrored pass straight into the
        // model scene.
        p.double_buffer = false;
        reflection = std::make_unique<clFrameBufferObject>(p);
    }

    // The badge of the best skill on the four courses.
    const clGame* game = clGame::getInstance();
    const clGhostManager* store = clGhostManager::getInstance();
    if (game && store) {
        const int entry = game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum ? game->m_pcbId : 0;
        stGhostPinPlayerData found;
        found.Init();
        if (store->searchByPin(clGame::GetStGamePlayerPinCode(&game->m_player[entry]), found)) {
            int best = 9;
            for (const stGhostTrail& t : found.m_trail) {
                // Lower is better, and values outside 1..9 count as 9, so the table index stays
                // within 0..8. Skills 0, 4, 12 and 2 become 9, 4, 9 and 2; the best is 2 and picks
                // image 903.
                const int s = int(t.m_skill);
                best = std::min(best, s <= 0 || s > 9 ? 9 : s);
            }
            badgeImage = sprite_frame_tbl[best - 1];
            photo->setImageReplace(494, badgeImage);
        }
    }
}

cl2DMenuForCarDisp::~cl2DMenuForCarDisp() {
    // A control created here is deleted whether or not `standalone` is set; a borrowed one is
    // reset only for the standalone start and otherwise left alone.
    if (clLightControl* lights = clLightControl::getInstance()) {
        if (ownsLightControl)
            delete lights;
        else if (standalone)
            lights->reset();
    }
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        // The handles go back while the manager still exists, so this must come before the delete
        // below.
        for (clCarModel& m : models) shadows->ReleaseShadow(&m.shadow);
        if (ownsShadowManager) delete shadows;
    }
    for (clCarModel& m : models) {
        delete m.car;
        // The models are destroyed after this body and delete their car too; without the null each
        // car would be deleted twice.
        m.car = nullptr;
    }
    glClearColor(0, 0, 0, 1);
    photo->freeSprite();
    photo.reset();
    // The static pointer would otherwise dangle once the view is released.
    if (clQVVIEW::active == view.get()) clQVVIEW::active = nullptr;
    view.reset();
    reflection.reset();
}

void cl2DMenuForCarDisp::Step() {
    for (clCarModel& m : models) m.Update();
    // The photo hangs over the front car's circle place, projected the way
    // the last Draw saw the scene.
    const clVector3f at = models[0].position - models[0].offset;
    const int viewport[4] = {0, 0, SCREEN_W, SCREEN_H};
    float x = 0, y = 0;
    if (!ProjectPosition(at.x, at.y, at.z, viewMatrix, projection, viewport, &x, &y, nullptr))
        x = y = 0;
    else
        y = float(SCREEN_H) - y;  // window rows count up, sprite rows down
    photo->setPosition(x, y - frameOffset);
    photo->update();
    ApplyMenuLights(lights);
}

void cl2DMenuForCarDisp::Draw() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    if (!rs || !ms || !view) return;
    PrepareMenuDraw(*rs);
    ms->PushAll();
    view->setupViewMonitor3D();
    CreateLookAtMatrix(&viewMatrix, camera.eye.x, camera.eye.y + camera.eyeHeight, camera.eye.z,
                       camera.target.x, camera.target.y, camera.target.z, 0, 1, 0);
    // The stereo shift goes into a copy, so viewMatrix stays the unshifted view that Step projects
    // the photo with.
    clMatrix44f eyeView = viewMatrix;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor && monitor->Use3D()) monitor->SetupActiveViewMatrix(&eyeView, viewMatrix);
    ms->MultMatrix(MATRIX_VIEW, eyeView);
    view->setFrustum();
    if (const clMatrix44f* p = ms->GetMatrix(MATRIX_PROJECTION)) projection = *p;
    if (clLightControl* lights = clLightControl::getInstance()) lights->setup();

    if (dm) dm->clrAlphaMesh();
    modelScene.Begin(true);
    ClearModelScene(modelScene, *rs);
    ms->SetRenderMatrix();
    if (reflection) {
        BeginReflection(*reflection);
    }
    if (dm) dm->mirror = true;
    // The mirrored pass overwrites the cars' matrices; the originals are needed again for the
    // solid pass.
    clMatrix44f kept[8];
    const clMatrix44f halfTurnZ(std::cos(kPi), std::sin(kPi), 0, 0, -std::sin(kPi), std::cos(kPi), 0, 0, 0, 0,
                                1, 0, 0, 0, 0, 1);
    for (int i = 0; i < 8; ++i) {
        clCarModel& m = models[i];
        if (!m.car) continue;
        kept[i] = m.car->GetMatrix();
        clMatrix44f pass;
        if (m.shown) {
            pass = MirrorMatrix(kept[i], TireOffsetY(int(m.car->GetParam().m_car)));
        } else {
            // Mirrored left to right and turned by its ghost yaw, where the car stands.
            clMatrix44f flip = kept[i];
            // Elements 1, 5 and 9 give the world Y of the car's three axes, so this turns the car
            // upside down. The half turn about Z then negates X and Y: an offset (x, y, z) becomes
            // (x, -y, z) and then (-x, y, z), upright but mirrored left to right. The position is
            // copied back afterwards because these products would move it.
            flip[1] = -flip[1];
            flip[5] = -flip[5];
            flip[9] = -flip[9];
            pass = flip * halfTurnZ * RotY(m.ghostYaw);  // left operand applied first
            pass[12] = kept[i][12];
            pass[13] = kept[i][13];
            pass[14] = kept[i][14];
            pass[3] = pass[7] = pass[11] = 0;
            pass[15] = 1;
        }
        m.car->Update();
        m.car->SetMatrix(pass);
    }
    for (clCarModel& m : models)
        if (m.car) DrawCarPasses(m.car);
    // The see-through parts of this pass must be drawn while the reflection buffer is bound and
    // the mirror flag is still set.
    DrawAlphaMeshes();
    if (dm) dm->mirror = false;
    for (int i = 0; i < 8; ++i) {
        if (!models[i].car) continue;
        models[i].car->Update();
        models[i].car->SetMatrix(kept[i]);
    }
    // Unbinding comes first, so that the quad samples the finished reflection and is drawn into
    // the model scene. Shadows and solid cars follow and end up on top of it.
    if (reflection) {
        reflection->unbind();
        DrawReflectionQuad(*reflection);
    }
    DrawMenuShadows(*rs);
    for (clCarModel& m : models)
        if (m.car && m.shown) DrawCarPasses(m.car);
    DrawAlphaMeshes();
    ms->PopAll();
    ms->SetRenderMatrix();
    modelScene.End();
    modelScene.Flip();
    photo->draw(false);
}

}  // namespace nsProfile
