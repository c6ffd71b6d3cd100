/*
 * Sets up and draws a car on a mirroring floor. The constructor turns the camera parameters, the
 * game's player entry and the lighting and placement tables into a camera, a car with shadow and
 * two lights. Step then advances these once per frame and hands the lights on, and Draw renders
 * the car twice, first mirrored for the floor and then upright. ViewMatrix links both to the
 * adjuster, which can replace the camera's view.
 */
#include "debug/run/WaitRivalCarView.h"

#include <GL/gl.h>

#include <cmath>
#include <iostream>

#include "common/CSVObject.h"
#include "common/Config.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "debug/AdjustParam.h"
#include "debug/DebugScreen.h"
#include "draw/DrawManager.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDisp2.h"
#include "seq/entry/MenuCarDispCommon.h"
#include "system/Console.h"
#include "system/LightControl.h"

namespace nsSeqWaitRival {

namespace {

using namespace nsMenuCarDisp;

constexpr float kDeg = 3.14159265358979f / 180.0f;
constexpr float kShadowDrop = 3.0f;
const char* const kCamera = "data/csv/load_csv/seq_camera.csv";
const char* const kCarMat = "data/csv/load_csv/seq_car_mat.csv";
const char* const kLighting = "data/csv/load_csv/seq_lighting.csv";
const char* const kKey = "Wait Rival Car";
constexpr int kMarkerAnime = 77;  // sel_dressup_dot.anm
constexpr int kMarkerImage = 80;

// The alpha meshes are drawn within each call, after the three passes, so those of the mirrored
// car go to the reflection buffer while it is bound.
void DrawPasses(clCarDisp2* car) {
    for (int pass = 0; pass < 3; ++pass) car->Draw(clCarDispInterface::emDrawID(pass));
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->drawAlphaMesh();
}

}  // namespace

stWaitRivalCarParam ReadWaitRivalCarParam() {
    stWaitRivalCarParam p;
    p.turn = 0.0f;
    p.scale = 1.0f;
    p.reserved[0] = 0.0f;
    p.reserved[1] = 550.0f;
    p.reserved[2] = -1.0f;
    // Holds the built-in camera in the order eye, target, height; the table row is read over it.
    float v[7] = {-20.2953f, -20.4909f, -148.3466f, 13.1812f, -20.4909f, -2.12957f, 0.0f};
    ReadCameraLine(kCamera, kKey, v, 7);
    for (int k = 0; k < 3; ++k) {
        p.eye[k] = v[k];
        p.target[k] = v[3 + k];
    }
    p.height = v[6];
    return p;
}

clCarMenu::~clCarMenu() {
    if (marker) marker->freeSprite();
    // The marker was given the address of box, which is declared after it and would be destroyed
    // first, so the marker is dropped here while box still exists.
    marker.reset();
    delete car;
}

// The offset is applied last and is therefore not scaled: with scale 2, angle 0, an identity base
// and offset (10, 0, 0), the point (1, 0, 0) lands at x = 12.
clMatrix44f clCarMenu::WorldMatrix() const {
    clMatrix44f s;
    s[0] = s[5] = s[10] = scale;
    // clMatrix44f's product applies its left operand first: S, R, B, T.
    return s * RotY(angle * kDeg) * base * Translation(offset[0], offset[1], offset[2]);
}

void clCarMenu::Update() {
    const clMatrix44f m = WorldMatrix();
    if (car) {
        car->Update();
        car->SetMatrix(m);
    }
    clMatrix44f low = m;
    // Element 13 is the y translation, so a car at y = 0 has its shadow at y = -3.
    low[13] -= kShadowDrop;
    shadow.SetMatrix(low);
    if (marker) marker->update();
}

cl2DMenuForCarDisp::cl2DMenuForCarDisp(const stWaitRivalCarParam& param)
    : view(std::make_unique<clQVVIEW>(0, 0, SCREEN_W, SCREEN_H, 58.06f, 5.0f, 100000.0f)),
      menu(std::make_unique<clCarMenu>()) {
    camera.eye = camera.startEye = clVector3f(param.eye[0], param.eye[1], param.eye[2]);
    camera.target = camera.startTarget = clVector3f(param.target[0], param.target[1], param.target[2]);
    camera.eyeHeight = param.height;
    for (clLight& l : lights) l = clLight();

    // The pointer from new is not kept; later code finds the manager through getInstance, and the
    // flag tells the destructor to delete it.
    if (!clShadowManager::getInstance()) {
        new clShadowManager(SHADOW_TYPE_0, 512, true);
        ownsShadowManager = true;
    }
    clCarConstructParam build;
    clGame* g = clGame::getInstance();
    const clConfig* config = clConfig::getInstance();
    // With the light control setting on, a fixed car and colour are shown, so the picture does not
    // depend on the player's entry.
    if (config && config->MENU_LIGHT_CONTROL) {
        build.SetCarId(enGameCarId(3));
        build.SetColorId(enCarPartsBodyColorId(8));
    } else if (g) {
        // An id outside the player table, such as -1, falls back to entry 0.
        const int e = g->m_pcbId >= 0 && g->m_pcbId < clGame::kPlayerNum ? g->m_pcbId : 0;
        stGamePlayer* own = &g->m_player[e];
        build.SetCarId(clGame::GetStGamePlayerCarId(own));
        build.SetParts(ClampParts(*clGame::GetStGamePlayerParts(own)));
    }
    build.SetScreenEnv(false);
    clCarMenu& m = *menu;
    m.car = new clCarDisp2(build, true, -1);
    m.marker = std::make_unique<clSpriteAnime>(nullptr);
    m.marker->setAnime(kMarkerAnime, ANM(1), 0, 1, 1);
    m.marker->loadSprite();
    m.marker->setImageReplace(kMarkerImage, &m.box);
    m.box.scale[0] = m.box.scale[1] = 1.0f;
    m.scale = param.scale;
    m.angle = param.turn;
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        // The shadow's size comes from the same build parameters as the displayed car, so these
        // must be complete by now.
        const std::pair<float, float> ss = clCarData(build, true).GetShadowScale();
        m.shadow = shadows->CreateShadow("");
        m.shadow.SetDrawFlag(true);
        m.shadow.SetPolygonDraw(true);
        m.shadow.SetPolyScale(ss.first, ss.second);
    }
    // The light control has to exist before the lighting table is read, since the lights are
    // stored in its current set below.
    if (!clLightControl::getInstance()) {
        new clLightControl;
        ownsLightControl = true;
    }
    view->setClearColor(0, 0, 0, 0);

    clCSVObject csv(kLighting);
    if (csv.isOpen()) {
        clLightControl* lc = clLightControl::getInstance();
        for (int i = 0; i < 2; ++i) {
            // Reading into a copy keeps the default light when the table has no usable line for
            // this index.
            clLight l = lights[i];
            if (!ReadLightLine(csv, "lighting_data", "Wait Rival Car Light1", i, &l)) continue;
            lights[i] = l;
            if (lc) {
                clLightControl::stLightSet& set = lc->getSet(lc->getCurrent());
                StoreLight(set.light[i], l);
                set.enable[i] = 1;
            }
        }
        if (lc) lc->getSet(lc->getCurrent()).lighting = 1;
    }
    float mat[6] = {0, 0, 0, 0, 0, 0};
    // Value 1 adds to the turn in degrees and values 3 to 5 to the offset: a row 0, 30, 0, 0, -5,
    // 0 turns the car by 30 and lowers it by 5.
    if (ReadCarMatLine(kCarMat, kKey, 0, mat, 6)) {
        m.angle += mat[1];
        for (int k = 0; k < 3; ++k) m.offset[k] += mat[3 + k];
    }
    adjust = std::make_unique<clAdjustParam>(2);
    adjust->m_active = true;
    // Must follow the table reading, because in light mode Step copies the adjuster's lights back
    // over these.
    for (int i = 0; i < 2; ++i) adjust->SetLight(i, lights[i]);
    adjust->m_start_view = ViewMatrix();
    // Entry 14 is multisampled: the reflection is made from the menu model's parameters.
    if (clFrameBufferObjectManager* fbos = clFrameBufferObjectManager::getInstance())
        if (const clFrameBufferObject* model = fbos->get(FBO_MENU_MODEL)) {
            stFrameBufferObjectParam p = model->getParam();
            p.double_buffer = false;
            reflection = std::make_unique<clFrameBufferObject>(p);
        }
}

cl2DMenuForCarDisp::~cl2DMenuForCarDisp() {
    if (clLightControl* lc = clLightControl::getInstance()) {
        if (ownsLightControl)
            delete lc;
        else
            lc->reset();
    }
    // The shadow handle lives in the menu, so it is released before the menu goes and before the
    // manager may be deleted.
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        if (menu) shadows->ReleaseShadow(&menu->shadow);
        if (ownsShadowManager) delete shadows;
    }
    glClearColor(0, 0, 0, 1);
    menu.reset();
    // The active view is a static pointer and would otherwise dangle once this view is destroyed.
    if (clQVVIEW::active == view.get()) clQVVIEW::active = nullptr;
    view.reset();
    reflection.reset();
}

bool cl2DMenuForCarDisp::Adjusting() const { return adjust && adjust->m_mode != clAdjustParam::MODE_OFF; }

void cl2DMenuForCarDisp::Step() {
    camera.Update();
    menu->Update();
    if (adjust) {
        // While the adjuster is off, its start view follows the camera; once a mode is on it stays
        // put, so adjusting begins from the last view shown.
        if (adjust->m_mode == clAdjustParam::MODE_OFF) adjust->m_start_view = ViewMatrix();
        adjust->Update();
        if (adjust->m_mode == clAdjustParam::MODE_LIGHT) {
            for (int i = 0; i < 2; ++i) lights[i] = adjust->GetLight(i);
            if (nsDebugScreen::Trigger(nsDebugScreen::BUTTON_SHARP))
                adjust->DumpLight(&std::cout, "Wait Rival Car");
        }
    }
    // Runs in every mode, and since lights keeps the last adjusted values, they stay in effect
    // after light mode is left.
    ApplyMenuLights(lights);
}

clMatrix44f cl2DMenuForCarDisp::ViewMatrix() const {
    if (adjust && adjust->m_mode == clAdjustParam::MODE_CAMERA) return adjust->m_adjusted_view;
    clMatrix44f look;
    // The height raises the eye but not the target: a height of 10 lifts the built-in eye from
    // -20.4909 to -10.4909 and tilts the view downwards.
    CreateLookAtMatrix(&look, camera.eye.x, camera.eye.y + camera.eyeHeight, camera.eye.z, camera.target.x,
                       camera.target.y, camera.target.z, 0, 1, 0);
    return look;
}

void cl2DMenuForCarDisp::Draw() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    clCarDisp2* car = menu ? menu->car : nullptr;
    // This check stands before the first Push, so an early return leaves both stacks balanced.
    if (!rs || !ms || !view) return;
    rs->Push();
    PrepareMenuDraw(*rs);
    ms->PushAll();
    view->setupViewMonitor3D();
    const clMatrix44f look = ViewMatrix();
    // Without an active 3D monitor the eye's view is simply the look-at matrix.
    clMatrix44f eyeView = look;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor && monitor->Use3D()) monitor->SetupActiveViewMatrix(&eyeView, look);
    ms->MultMatrix(MATRIX_VIEW, eyeView);
    view->setFrustum();
    if (clLightControl* lc = clLightControl::getInstance()) lc->setup();
    if (dm) dm->clrAlphaMesh();
    scene.Begin(true);
    ClearModelScene(scene, *rs);
    ms->SetRenderMatrix();
    if (reflection) {
        BeginReflection(*reflection);
    }
    if (dm) dm->mirror = true;
    if (car) {
        // The car object is shared by both renderings. Its upright matrix is saved here and put
        // back after the mirrored one, otherwise the second rendering would be upside down as
        // well.
        const clMatrix44f kept = car->GetMatrix();
        car->Update();
        car->SetMatrix(MirrorMatrix(kept, TireOffsetY(int(car->GetParam().m_car))));
        DrawPasses(car);
        car->Update();
        car->SetMatrix(kept);
    }
    if (dm) dm->mirror = false;
    if (reflection) {
        // OpenGL does not define sampling a texture that is also the render target, so the buffer
        // is unbound before the floor is drawn from it.
        reflection->unbind();
        DrawReflectionQuad(*reflection);
    }
    // Floor, shadow and car are drawn in this order, so the shadow falls on the floor and the car
    // covers both.
    DrawMenuShadows(*rs);
    if (car) DrawPasses(car);
    if (adjust) adjust->Draw();
    // The matrices are unwound first and handed on again; the render state follows after the scene
    // has been flipped, with Setup putting the popped state into effect.
    ms->PopAll();
    ms->SetRenderMatrix();
    scene.End();
    scene.Flip();
    rs->Pop();
    rs->Setup();
    // These are the camera's own values, so they do not follow the adjuster's view in camera mode.
    clConsole::Print(1, 18, 7, "CameraPos = {%f, %f, %f}", camera.eye.x, camera.eye.y, camera.eye.z);
    clConsole::Print(1, 19, 7, "CameraTarget = {%f, %f, %f}", camera.target.x, camera.target.y,
                     camera.target.z);
    clConsole::Print(1, 20, 7, "CameraHeight = %f", camera.eyeHeight);
}

}  // namespace nsSeqWaitRival
