/*
 * Shows a slowly turning car, with its shadow and a reflection, from a camera given by the caller.
 * The constructor builds the car from the player's entry and reads lights and an extra turn from
 * CSV files. Step must run before Draw, since it gives the car and the shadow their matrices, and
 * Draw then renders into the scene target. Shadow manager and light control are shared singletons:
 * they are created here if absent, and the ownership flags decide whether the destructor deletes
 * them.
 */
#include "seq/battle/WaitRivalCarDisp.h"

#include <GL/gl.h>

#include <cmath>

#include "common/CSVObject.h"
#include "common/Config.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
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
#include "system/LightControl.h"

namespace nsSeqWaitRivalCar {

namespace {

using namespace nsMenuCarDisp;

constexpr float kDeg = 3.14159265358979f / 180.0f;
const char* const kCarMat = "data/csv/load_csv/seq_car_mat.csv";
const char* const kLighting = "data/csv/load_csv/seq_lighting.csv";
constexpr int kDotAnime = 77;  // sel_dressup_dot.anm
constexpr int kDotImage = 80;  // sel_dot_01.dds, replaced by the placement box

// The alpha meshes come after the three car passes, so that they blend over what is already drawn.
void DrawPasses(clCarDisp2* car) {
    for (int pass = 0; pass < 3; ++pass) car->Draw(clCarDispInterface::emDrawID(pass));
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->drawAlphaMesh();
}

// Own entry, 0 when the game's index lies outside the entries.
stGamePlayer* OwnEntry(clGame& g) {
    const int e = g.m_pcbId >= 0 && g.m_pcbId < clGame::kPlayerNum ? g.m_pcbId : 0;
    return &g.m_player[e];
}

}  // namespace

// The car is a raw pointer owned by this record. The shadow is not released here; that is left to
// the display's destructor, which still has the manager at hand.
clCarMenu::~clCarMenu() {
    if (dot) dot->freeSprite();
    dot.reset();
    delete car;
}

clMatrix44f clCarMenu::ModelMatrix() const {
    clMatrix44f s;
    // A size of 1.0 with an offset of -0.3 scales the car by 0.7. The position is applied last and
    // is therefore not scaled.
    const float k = size + sizeOffset;
    s[0] = s[5] = s[10] = k;
    // Row-vector order: scaled first, then tilted, turned, the base, moved.
    return s * RotX(tilt * kDeg) * RotY(turn * kDeg) * base *
           Translation(position[0], position[1], position[2]);
}

cl2DMenuForCarDisp::cl2DMenuForCarDisp(const stWaitRivalCarParam& param)
    : view(std::make_unique<clQVVIEW>(0, 0, SCREEN_W, SCREEN_H, 58.06f, 5.0f, 100000.0f)),
      record(std::make_unique<clCarMenu>()) {
    // Camera layout: 0 to 2 the eye, 3 to 5 the target, 6 a height that Draw adds to the eye
    // alone.
    for (int i = 0; i < 3; ++i) {
        camera[i] = param.eye[i];
        camera[3 + i] = param.target[i];
    }
    camera[6] = param.height;
    for (int i = 0; i < 7; ++i) startCamera[i] = camera[i];
    float d[3] = {param.target[0] - param.eye[0], param.target[1] - param.eye[1],
                  param.target[2] - param.eye[2]};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // With eye and target at the same point the direction stays zero instead of being divided by
    // zero.
    if (len > 0.0f)
        for (float& v : d) v /= len;
    // The first row is the horizontal vector at right angles to the view: looking along (0, 0, 1)
    // gives (1, 0, 0). Looking straight up or down has no horizontal part, so h becomes 1 to avoid
    // dividing by zero.
    float h = std::sqrt(d[2] * d[2] + d[0] * d[0]);
    if (h <= 0.0f) h = 1.0f;
    basis[0] = d[2] / h, basis[1] = 0, basis[2] = -d[0] / h, basis[3] = 0;
    basis[8] = d[0], basis[9] = d[1], basis[10] = d[2], basis[11] = 0;

    // The new manager is reached through getInstance from here on, so the pointer is not kept; the
    // flag makes the destructor delete it.
    if (!clShadowManager::getInstance()) {
        new clShadowManager(SHADOW_TYPE_0, 512, true);
        ownsShadowManager = true;
    }
    clCarConstructParam build;
    clGame* g = clGame::getInstance();
    const clConfig* config = clConfig::getInstance();
    // With this setting on, a fixed car and colour replace the player's, so the lighting is seen
    // on the same car whatever the entry holds.
    if (config && config->MENU_LIGHT_CONTROL) {
        build.SetCarId(enGameCarId(3));
        build.SetColorId(enCarPartsBodyColorId(8));
    } else if (g) {
        stGamePlayer* own = OwnEntry(*g);
        build.SetCarId(clGame::GetStGamePlayerCarId(own));
        build.SetParts(ClampParts(*clGame::GetStGamePlayerParts(own)));
    }
    build.SetScreenEnv(false);
    build.SetNitro(g && g->CheckUsePin(-1));
    clCarMenu& r = *record;
    r.car = new clCarDisp2(build, true, -1);
    r.dot = std::make_unique<clSpriteAnime>(nullptr);
    r.dot->setAnime(kDotAnime, ANM(1), 0, 1, 1);
    r.dot->setImageReplace(kDotImage, &r.box);
    r.dot->loadSprite();
    r.box.scale[0] = r.box.scale[1] = 1.0f;
    r.size = param.scale;
    r.turn = param.turn;
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        // The shadow polygon takes its scale from the data of the same build, so it fits the
        // chosen car.
        const std::pair<float, float> ss = clCarData(build, true).GetShadowScale();
        r.shadow = shadows->CreateShadow("");
        r.shadow.SetDrawFlag(true);
        r.shadow.SetPolygonDraw(true);
        r.shadow.SetPolyScale(ss.first, ss.second);
    }
    if (!clLightControl::getInstance()) {
        new clLightControl;
        ownsLightControl = true;
        if (clRenderState* rs = clRenderState::getInstance()) rs->SetLighting(false);
    }
    view->setClearColor(0, 0, 0, 0);

    clCSVObject csv(kLighting);
    if (csv.isOpen()) {
        clLightControl* lc = clLightControl::getInstance();
        bool any = false;
        for (int i = 0; i < 2; ++i) {
            clLight l;
            // A row that cannot be read leaves that light as it was. Lighting is switched on below
            // if at least one row was found.
            if (!ReadLightLine(csv, "lighting_data", "Wait Rival Car Light1", i, &l)) continue;
            lights[i] = l;
            any = true;
            if (lc) {
                clLightControl::stLightSet& set = lc->getSet(lc->getCurrent());
                StoreLight(set.light[i], l);
                set.enable[i] = 1;
            }
        }
        if (any && lc) lc->getSet(lc->getCurrent()).lighting = 1;
    }
    float mat[2] = {0, 0};
    // The second value of the row is an extra turn in degrees: a parameter of 30 and a value of 15
    // start the car at 45.
    if (ReadCarMatLine(kCarMat, "Wait Rival Car", 0, mat, 2)) r.turn += mat[1];
    if (clFrameBufferObjectManager* fbos = clFrameBufferObjectManager::getInstance())
        if (const clFrameBufferObject* model = fbos->get(FBO_MENU_MODEL)) {
            stFrameBufferObjectParam p = model->getParam();
            // The reflection target copies the menu model's parameters but uses a single buffer.
            // Without that model frame stays null and Draw leaves the reflection out.
            p.double_buffer = false;
            frame = std::make_unique<clFrameBufferObject>(p);
        }
}

cl2DMenuForCarDisp::~cl2DMenuForCarDisp() {
    if (clLightControl* lc = clLightControl::getInstance()) {
        if (ownsLightControl)
            delete lc;
        else
            lc->reset();
    }
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        // The shadow has to go back to its manager before the manager itself may be deleted.
        if (record) shadows->ReleaseShadow(&record->shadow);
        if (ownsShadowManager) delete shadows;
    }
    record.reset();
    glClearColor(0, 0, 0, 1);
    // The active view is a plain pointer and would dangle once the view is destroyed.
    if (clQVVIEW::active == view.get()) clQVVIEW::active = nullptr;
    view.reset();
    frame.reset();
}

void cl2DMenuForCarDisp::Step() {
    clCarMenu& r = *record;
    // Degrees, scaled by the frame step: at a step of 1 a full turn takes 3600 frames. Turn and
    // size must be settled before the model matrix is built below.
    r.turn += 0.1f * FramePer();
    r.tilt = 0.0f;
    if (const clMonitor3D* m = GetGraphicsMonitor3D()) {
        const int sw = m->GetSwitch();
        // Switch positions 0 and 1 shrink the car: a size of 1.0 becomes 0.7 or 0.85, and any
        // other position leaves it at 1.0.
        r.sizeOffset = sw == 0 ? -0.3f : sw == 1 ? -0.15f : 0.0f;
    }
    const clMatrix44f model = r.ModelMatrix();
    if (r.car) {
        r.car->Update();
        r.car->SetMatrix(model);
    }
    clMatrix44f low = model;
    // Element 13 is the vertical translation in this row-vector layout, so the shadow lies 3 units
    // below the car's origin.
    low[13] -= 3.0f;
    r.shadow.SetMatrix(low);
    if (r.dot) r.dot->update();
    ApplyMenuLights(lights);
}

void cl2DMenuForCarDisp::Draw() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    clCarDisp2* car = record ? record->car : nullptr;
    // Leaves before anything is pushed, so the render state and matrix stacks stay balanced.
    if (!rs || !ms || !view || !car) return;
    rs->Push();
    PrepareMenuDraw(*rs);
    ms->PushAll();
    view->setupViewMonitor3D();
    const float upY = up < 0.0f ? -1.0f : 1.0f;
    // Only the eye is raised by the height, so a larger value also makes the camera look down more
    // steeply at the target.
    CreateLookAtMatrix(&viewMatrix, camera[0], camera[1] + camera[6], camera[2], camera[3], camera[4],
                       camera[5], 0, upY, 0);
    clMatrix44f eyeView = viewMatrix;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor && monitor->Use3D()) monitor->SetupActiveViewMatrix(&eyeView, viewMatrix);
    ms->MultMatrix(MATRIX_VIEW, eyeView);
    view->setFrustum();
    if (clLightControl* lc = clLightControl::getInstance()) lc->setup();
    // Empties the list first, or meshes left by an earlier draw would appear in the alpha step of
    // DrawPasses.
    if (dm) dm->clrAlphaMesh();
    scene.Begin(true);
    ClearModelScene(scene, *rs);
    ms->SetRenderMatrix();
    // The car into the extra target first, then its shadow and the car again
    // over it in the scene.
    if (frame) {
        BeginReflection(*frame);
        DrawPasses(car);
        frame->unbind();
    }
    DrawMenuShadows(*rs);
    DrawPasses(car);
    // Popping restores the stacks; the calls after the pops apply the restored matrices and render
    // state for whatever is drawn next.
    ms->PopAll();
    ms->SetRenderMatrix();
    scene.End();
    scene.Flip();
    rs->Pop();
    rs->Setup();
}

}  // namespace nsSeqWaitRivalCar
