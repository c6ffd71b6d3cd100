/*
 * Draws the racer list's title, icons, stars and shutter in 2D, with a 3D car at each racer's
 * icon. The menu's constructor makes one entry per occupied player slot and gives the title
 * animation a box for each. In Draw the data runs in a chain: the title comes first, its boxes
 * place the icons and stars, and each icon's own dummy box then places the car. The cars are
 * rendered into a separate scene that is laid over the 2D pass. Update must run as well as Draw,
 * since it sets the car matrices and reinstalls the lights.
 */
#include "seq/entrylist/EntryListCarDisp.h"

#include <algorithm>
#include <cmath>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ScreenSize.h"
#include "draw/DrawManager.h"
#include "draw/DrawSwitch.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarResourceManager.h"
#include "seq/select/SelectTables.h"
#include "seq/util/menu/common/DispStarNumber.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "seq/util/menu/racer_list/RacerList.h"
#include "system/LightControl.h"

namespace nsSeqWaitRivalCarAndEntryList {
namespace {

// The racer widgets collect into their own managers, drawn where they belong.
void DrawWidget(cl2DAnimeBase& w) {
    // Draw has to come first, because the manager then puts out the sprites that the widget has
    // just collected. A widget without a manager skips the second step.
    w.Draw();
    if (w.spriteManager) w.spriteManager->draw(0, 0, 0, 0);
}

constexpr float kDeg = 3.14159265358979f / 180.0f;
constexpr int kListDot = 335;  // 335..342: the eight placements of the title animation
constexpr int kBadge = 353, kBadgeAdd = 759, kWindowPika = 1206, kPhoto = 401, kFrame = 1268;
constexpr int kFriendBadge = 763, kFriendBadgeAdd = 1210, kNothing = 1;
constexpr int kPhotoImage = 2327;

// (A·B) over 16 floats in storage order, [r][c] at 4r + c.
clMatrix44f Mul(const clMatrix44f& a, const clMatrix44f& b) {
    // The translation sits at 12..14, so points are row vectors and the left factor acts first:
    // Mul(a, b) applies a, then b.
    clMatrix44f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = s;
        }
    return out;
}

// An entry outside the player table falls back to 0, so the result can index m_player directly.
int ClampEntry(int e) { return e >= 0 && e < clGame::kPlayerNum ? e : 0; }

// Tells whether a ghost entry is a mate of the pinned player, on this course or in general. The
// index moves on for each ghost looked up, even if its extract turns out free, so calls must go in
// ascending entry order: with ghosts at entries 4 and 6 and none at 5, they get extracts 0 and 1.
bool MateGhost(clGame& g, int entry, int* ghostIndex) {
    if (clGame::GetStGamePlayer(&g.m_player[entry]) != GAME_PLAYER_GHOST) return false;
    clGhost* ghost = clGhost::getInstance();
    const stGhostExtract* x = ghost ? ghost->GetExtract((*ghostIndex)++) : nullptr;
    if (!x || x->IsFree() || !g.CheckPinPlayerData()) return false;
    const stGhostPinPlayerData& pin = g.GetPinPlayerData();
    // m_course counts from 1 here and the mate lookup from 0, held to 0..3: course 1 gives 0, and
    // both 0 and 9 stay in range.
    const int course = std::min(std::max(int(g.m_course) - 1, 0), 3);
    return pin.HasCourseMate(x->m_id, course) || pin.HasMate(x->m_id);
}

}  // namespace

// Maps a pixel position to -1..1 across the screen, dropping the fraction first. With size 640,
// place 0 gives -1, 160.9 gives (320 - 640) / 640 = -0.5, and 320 gives 0. A size of 0 or less
// gives the centre and avoids the division.
float ProjectionCentre(float place, int size) {
    if (size <= 0) return 0.0f;
    return float(int(place) * 2 - size) / float(size);
}

clCarMenu::clCarMenu(int entry_, bool own, const stRacerListParam& param)
    : icon(std::make_unique<clRacerIcon>(own)), tilt(param.tilt), turn(param.turn), entry(entry_) {
    clGame* g = clGame::getInstance();
    stGamePlayer* p = g ? &g->m_player[ClampEntry(entry)] : nullptr;
    const int stars = p ? std::min(std::max(int(p->m_stars), 0), 9999) : 0;
    star = std::make_unique<clDispStarNumber>(stars);
    star->SetBasePosition(clVector2f(26.0f, -73.0f));
    box.scale[0] = box.scale[1] = 1.0f;
    // A car already held by the resource manager is borrowed. Only when there is none is one built
    // here, and carOwned records that for the destructor.
    if (const clCarResourceManager* cars = clCarResourceManager::getInstance())
        car = cars->GetCarDisp(static_cast<enGameEntry>(ClampEntry(entry)));
    if (!car && p) {
        clCarConstructParam cp;
        const clConfig* cfg = clConfig::getInstance();
        // With the light control menu on, a fixed car and colour stand in for the player's own.
        if (cfg && cfg->MENU_LIGHT_CONTROL) {
            cp.SetCarId(enGameCarId(3));
            cp.SetColorId(enCarPartsBodyColorId(8));
        } else {
            cp.SetCarId(clGame::GetStGamePlayerCarId(p));
            cp.SetParts(*clGame::GetStGamePlayerParts(p));
        }
        cp.SetScreenEnv(false);
        cp.SetNitro(g->CheckUsePin(ClampEntry(entry)));
        car = new clCarDisp2(cp, true, -1);
        carOwned = true;
    }
}

clCarMenu::~clCarMenu() {
    if (carOwned) delete car;
    star.reset();
    icon.reset();
}

// Turns the model about Y, tilts it about X, applies base and moves it to position, in that order.
// Only cells that differ from identity are written, so the matrices must start as identity. A turn
// of 90 degrees sends the model's X axis to +Z.
clMatrix44f clCarMenu::ModelMatrix() const {
    clMatrix44f ry, rx, t;
    const float ct = std::cos(turn * kDeg), st = std::sin(turn * kDeg);
    ry[0] = ct, ry[2] = st, ry[8] = -st, ry[10] = ct;
    const float cx = std::cos(tilt * kDeg), sx = std::sin(tilt * kDeg);
    rx[5] = cx, rx[6] = -sx, rx[9] = sx, rx[10] = cx;
    t[12] = position[0], t[13] = position[1], t[14] = position[2];
    return Mul(Mul(Mul(ry, rx), base), t);
}

void clCarMenu::Update() {
    icon->Update();
    star->Update();
    if (car) {
        car->Update();
        // The matrix is rebuilt on each update, so changes to turn, tilt or position show from the
        // next Update, not at once in Draw.
        car->SetMatrix(ModelMatrix());
    }
}

cl2DMenuForCarDisp::cl2DMenuForCarDisp(const clMatrix44f& camera_, const stRacerListParam& param)
    : scene(std::make_unique<clMenuModelScene>()),
      view(std::make_unique<clQVVIEW>(0, 0, SCREEN_W, SCREEN_H, 58.06f, 5.0f, 100000.0f)),
      camera(camera_),
      title(std::make_unique<clRacerTitle>()),
      shutter(std::make_unique<clRacerShutter>()) {
    offset[0] = param.offsetX;
    offset[1] = param.offsetY;
    view->frustumCheck = false;
    clGame* g = clGame::getInstance();
    if (g) {
        // Slots are packed: players in state 0 are skipped, so a slot number in cars is not an
        // entry number. With entries 0 and 3 present, slot 1 holds entry 3; use r->entry to reach
        // player data.
        int n = 0;
        for (int e = 0; e < clGame::kPlayerNum && n < CAR_NUM; ++e) {
            if (clGame::GetStGamePlayer(&g->m_player[e]) == 0) continue;
            cars[n++] = std::make_unique<clCarMenu>(e, e == g->m_pcbId, param);
        }
        int ghostIndex = 0;
        for (auto& r : cars) {
            if (!r) continue;
            const int e = r->entry;
            const stGamePlayer& p = g->m_player[e];
            clSpriteAnime& a = *r->icon->anime;
            // The first four entries take numbered badges, and just the own one gets the window
            // glow: entry 2 uses 355 and 761, and 1208 if it is the own one. Later entries show
            // the friend badge or nothing.
            if (e < 4) {
                a.setImageReplace(kBadge, kBadge + e);
                a.setImageReplace(kBadgeAdd, kBadgeAdd + e);
                a.setImageReplace(kWindowPika, e == g->m_pcbId ? kWindowPika + e : kNothing);
            } else {
                const bool mate = MateGhost(*g, e, &ghostIndex);
                a.setImageReplace(kBadge, mate ? kFriendBadge : kNothing);
                a.setImageReplace(kBadgeAdd, mate ? kFriendBadgeAdd : kNothing);
                a.setImageReplace(kWindowPika, kNothing);
            }
            a.setImageReplace(kPhoto, kPhotoImage + e);
            a.setImageReplace(kFrame, clGame::GetCamFrameImageId(e, g->m_photoFrame[e], 0, p.m_car,
                                                                 p.m_parts.m_bodyColor));
            a.loadSprite();
        }
    }
    for (int i = 0; i < CAR_NUM; ++i)
        if (cars[i]) title->anime->setImageReplace(kListDot + i, &cars[i]->box);
    // An existing light control is shared; one made here is deleted by the destructor. It must
    // exist before ReadLights, which gives up without it.
    if (!clLightControl::getInstance()) {
        new clLightControl;
        lightControlOwned = true;
    }
    view->setClearColor(0, 0, 0, 1);
    ReadLights();
}

cl2DMenuForCarDisp::~cl2DMenuForCarDisp() {
    if (lightControlOwned) delete clLightControl::getInstance();
    for (auto& r : cars) r.reset();
    // Draw sets a clear colour with alpha 0, so opaque black is put back here.
    glClearColor(0, 0, 0, 1);
    shutter.reset();
    title.reset();
    view.reset();
    scene.reset();
}

void cl2DMenuForCarDisp::ReadLights() {
    clLightControl* control = clLightControl::getInstance();
    if (control) control->setCurrent(LIGHT_SET);
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    const clCSVObject* csv = csvs ? csvs->LoadObject("data/csv/load_csv/seq_lighting.csv") : nullptr;
    if (!csv || !csv->isOpen() || !control) return;
    const int first = csv->getColumnNo("<<lighting_data>>", 0, 0, 0, 0);
    if (first < 0) return;
    int end = csv->getColumnNo("<<end_lighting_data>>", 0, unsigned(first), 0, 0);
    if (end < 0) end = int(csv->getSheet().size());
    const unsigned n = unsigned(end - first);
    const int line = csv->getColumnNo("Wait Rival Car and Entry List Light1", 0, unsigned(first), 0, n);
    const int cell = csv->getRowNo("ambient", 0, unsigned(first), 0, n);
    if (line < 0 || cell < 0) return;
    for (int i = 0; i < 2; ++i) {
        // Twelve neighbouring cells hold ambient, diffuse, specular and position, three each, with
        // the second light on the next line. The fourth components and the attenuation are not
        // read and keep their initial values.
        stMenuLight& l = lights[i];
        float* cells[12] = {&l.ambient[0],  &l.ambient[1],  &l.ambient[2],  &l.diffuse[0],
                            &l.diffuse[1],  &l.diffuse[2],  &l.specular[0], &l.specular[1],
                            &l.specular[2], &l.position[0], &l.position[1], &l.position[2]};
        for (int k = 0; k < 12; ++k) nsSeqSelect::CellFloat(*csv, cell + k, line + i, cells[k]);
    }
    InstallLights();
}

// Copies both lights into the current light set. Update repeats this, so whatever else wrote to
// these two lights in between is overwritten. The colour order differs from the sheet: diffuse is
// 0, ambient 1, specular 2.
void cl2DMenuForCarDisp::InstallLights() const {
    clLightControl* control = clLightControl::getInstance();
    if (!control) return;
    clLightControl::stLightSet& set = control->getSet(control->getCurrent());
    for (int i = 0; i < 2; ++i) {
        const stMenuLight& l = lights[i];
        clLightControl::stLight& out = set.light[i];
        for (int k = 0; k < 4; ++k) {
            out.color[0][k] = l.diffuse[k];
            out.color[1][k] = l.ambient[k];
            out.color[2][k] = l.specular[k];
            out.position[k] = l.position[k];
        }
        for (int k = 0; k < 3; ++k) out.attenuation[k] = l.attenuation[k];
        set.enable[i] = 1;
    }
    set.lighting = 1;
}

void cl2DMenuForCarDisp::Update() {
    title->Update();
    shutter->Update();
    for (auto& r : cars)
        if (r) r->Update();
    InstallLights();
}

void cl2DMenuForCarDisp::Draw() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    if (dm) dm->clrAlphaMesh();
    DrawWidget(*title);
    // The icons and stars in the 2D pass, under the scene the cars go into.
    for (auto& r : cars) {
        if (!r) continue;
        clSpriteAnime& a = *r->icon->anime;
        // The box was handed to the title, which is drawn above, so its placement is read only
        // now.
        a.setPosition(r->box.position[0], r->box.position[1]);
        a.setScale(r->box.scale[0], r->box.scale[1]);
        const int* c = r->box.colorTransform;
        a.setColorTransform(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
        r->star->Setup(r->box);
        DrawWidget(*r->icon);
        r->star->Draw();
    }
    // Without render state or matrix stack the cars are left out, but the shutter still closes the
    // 2D pass. The return comes before any Push, so the stacks stay balanced.
    if (!rs || !ms) {
        DrawWidget(*shutter);
        return;
    }
    rs->Push();
    stWriteState w = rs->GetWriteState();
    w.b.is_depth_test = 1;
    w.b.is_depth_mask = 1;
    w.shade_model = GL_SMOOTH;
    rs->SetWriteState(w);
    stColorState colour = rs->GetColorState();
    colour.b.is_color_material = 1;
    rs->SetColorState(colour);
    ms->PushAll();
    view->setupView();
    view->setFrustum();
    if (clLightControl* lights_ = clLightControl::getInstance()) lights_->setup();

    // The shader flag and the LDR scale are global to other drawing, so both are saved here and
    // restored after the scene ends.
    const bool shader = SetUseShaderFlag(false);
    const bool ldr = dm ? dm->useLDRScale : false;
    if (dm) dm->useLDRScale = false;
    scene->Begin(true);
    // glClear obeys the depth mask, so depth writing must be on before the clear. Alpha is cleared
    // to 0 to keep the area around the cars transparent.
    glDepthMask(GL_TRUE);
    rs->Setup();
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    if (clFrameBufferObject* target = scene->GetTargetBuffer())
        glClear(target->getBufferBit());
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    for (auto& r : cars) {
        if (!r) continue;
        const clSpriteAnimeDummyBox& spot = r->icon->dummyBox;
        // The projection centre moves to the car's spot, so each car is seen as if it stood
        // mid-screen, without the skew of an off-centre view. Y is negated because screen Y runs
        // down: a spot a quarter from the top gives -0.5, hence +0.5.
        view->setPerspectiveCenterX(ProjectionCentre(offset[0] + spot.position[0], SCREEN_W));
        view->setPerspectiveCenterY(-ProjectionCentre(offset[1] + spot.position[1], SCREEN_H));
        view->setupViewMonitor3D();
        clMatrix44f v = camera.inverse();
        if (monitor && monitor->Use3D()) {
            clMatrix44f eye;
            monitor->SetupActiveViewMatrix(&eye, v);
            v = eye;
        }
        ms->LoadMatrix(MATRIX_VIEW, v);
        ms->SetRenderMatrix();

        if (r->car) {
            // Alpha stays written: the scene is laid over the list by its alpha.
            rs->Push();
            for (int pass = 0; pass < 3; ++pass) r->car->Draw(clCarDispInterface::emDrawID(pass));
            // The alpha meshes are flushed per car, while this car's view and projection are still
            // loaded.
            if (dm) dm->drawAlphaMesh();
            rs->Pop();
            rs->Setup();
        }
    }
    scene->End();
    if (dm) dm->useLDRScale = ldr;
    SetUseShaderFlag(shader);
    ms->PopAll();
    ms->SetRenderMatrix();
    // The centre goes back to the middle before Flip, or the last car's shift would stay in the
    // view.
    view->setPerspectiveCenterX(0);
    view->setPerspectiveCenterY(0);
    view->setupView();
    scene->Flip();
    rs->Pop();
    rs->Setup();
    // The shutter comes last so that it covers the cars too.
    DrawWidget(*shutter);
}

}  // namespace nsSeqWaitRivalCarAndEntryList
