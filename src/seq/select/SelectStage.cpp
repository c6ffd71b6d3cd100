/*
 * Animates and draws the selection background: eight cars on a ring, the spinning stage, two
 * lights and a puff of smoke. The constructor reads the parameters and queues the cars and smoke
 * as separate pieces, so later code tests their pointers. SetCarSelect and SetStageSelect set
 * changeMode, which decides what Update moves: in mode 1 the camera and then the ring, in mode 2
 * the chosen car driving off. Draw first renders the stage into the cars' environment texture,
 * then mirrored cars, floor, upright cars and smoke.
 */
#include "seq/select/SelectStage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/ScreenSize.h"
#include "draw/DrawManager.h"
#include "draw/DrawMotion.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarDisp2.h"
#include "seq/select/SelectCommon.h"
#include "seq/select/SelectTables.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "system/BuildQueue.h"
#include "system/LightControl.h"

namespace nsSeqSelect {
// Place on the ring by car id minus 1: car 1 stands at place 7, car 7 at place 0. It has to stay
// the inverse of GetCarSelectCarId, since SetCarId searches that way and the parts code this way.
const int CarIndex[8] = {7, 1, 2, 3, 5, 6, 0, 4};
const float car_rotX_tbl[8] = {0, 0, 0, 0, 0, 0, 0, 0};
// Height of the car's origin above the floor by place. Draw uses the same values to mirror the
// cars, so both always change together.
const float tire_transY_tbl[8] = {3.1f, 3.1f, 3.1f, 3.1f, 3.1f, 3.4f, 3.1f, 3.1f};
}  // namespace nsSeqSelect

using namespace nsSeqSelect;
using clBackGround = clSeqSelectMenuThread::clBackGround;

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;
const char* const kStageModel = "data/model/menu/car_select/car_select.bin";
const char* const kSmokeModel = "data/model/menu/billboard/CarSelect/ef_cs_smoke_set.bin";
const char* const kSmokeMotion = "data/model/menu/billboard/CarSelect/ef_cs_smoke_set_m.bin";

const clMatrix44f kStartView(0.990997f, -0.110056f, 0.0762413f, 0, 0, 0.569455f, 0.822023f, 0, -0.133885f,
                             -0.814622f, 0.564328f, 0, -205.169f, 77.1856f, -92.3236f, 1);
const clMatrix44f kCarSelectView(-0.748789f, -0.0786485f, -0.658126f, 0, 0, 0.992935f, -0.118659f, 0, 0.662808f,
                                 -0.0888509f, -0.743499f, 0, 429.141f, 30.636f, 326.494f, 1);

// Angles are in radians and the translation sits in elements 12 to 14. A quarter turn takes the
// point (1, 0, 0) to (0, 0, 1).
clMatrix44f Y(float rad) {
    const float c = std::cos(rad), s = std::sin(rad);
    return clMatrix44f(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
}
clMatrix44f X(float rad) {
    const float c = std::cos(rad), s = std::sin(rad);
    return clMatrix44f(1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1);
}
clMatrix44f T(float x, float y, float z) { return clMatrix44f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1); }

// The product a·b with b applied to points first. clMatrix44f's operator*
// applies its left operand first, so the factors swap.
clMatrix44f Mul(const clMatrix44f& a, const clMatrix44f& b) { return b * a; }

// The two constant views look along their -z axis at a spot on the line of
// place angle 0 (z = 0) well beyond the ring: the front car stands at the car
// radius. Both views are shifted along x by the same amount, so that spot is
// the front car's and the camera move between them keeps its shape.
clMatrix44f FrontCarShift(const clMatrix44f& view, float radius) {
    // The inverse view gives the eye's place in the world. From there the line of sight is
    // followed to z = 0: an eye at x 0, z 100 looking along (0.5, -0.5) meets it at x 100, and
    // with a radius of 80 the shift is 20.
    const clMatrix44f inv = view.inverse();
    const float ex = inv[12], ez = inv[14];  // the eye
    const float fx = -view[2], fz = -view[10];  // the eye's -z axis in the world
    // A view almost parallel to the line z = 0 never meets it usefully, and the division would
    // blow up; no shift is applied.
    if (std::fabs(fz) < 1e-4f) return clMatrix44f();
    const float spot = ex - ez / fz * fx;
    return T(spot - radius, 0, 0);
}

// Tells the destructor whether the light control was made here and must be deleted, or belongs to
// someone else and is only reset.
bool g_createdLights = false;

// The screen-sized picture of the stage the cars mirror.
stFrameBufferObjectParam ReflectionParam() {
    stFrameBufferObjectParam p{};
    p.width = SCREEN_W;
    p.height = SCREEN_H;
    p.pixel_format = p.internal_format = GL_RGB;
    p.wrap_s = p.wrap_t = GL_CLAMP;
    p.min_filter = p.mag_filter = GL_LINEAR;
    p.pixel_type = GL_UNSIGNED_BYTE;
    p.depth = true;
    return p;
}

// The entry's stored record by its PIN into `out`, else the game's PIN
// player record (a player known from the link or a resumed play).
void EntryRecord(stGhostPinPlayerData& out) {
    // Without a manager, entry and game the record stays as Init leaves it.
    out.Init();
    const clGhostManager* m = clGhostManager::getInstance();
    const stGamePlayer* p = OwnEntry();
    if (m && p && m->searchByPin(clGame::GetStGamePlayerPinCode(p), out)) return;
    if (clGame* g = clGame::getInstance()) out = g->GetPinPlayerData();
}

}  // namespace

clBackGround::clBackGround(bool withCars) {
    // Without cars there is no stage, reflection, scene or smoke either; only lights, parameters
    // and view are set up.
    if (withCars) stage = std::make_unique<clDrawObject>(kStageModel, false, true, false, enCourseId(0));
    if (!clLightControl::getInstance()) {
        // The object is reached through getInstance afterwards. It has to exist before
        // LoadParamFromCSV, which writes the lights into its current set.
        new clLightControl;
        g_createdLights = true;
    }
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->useLDRScale = false;
    LoadParamFromCSV();
    view = std::make_unique<clQVVIEW>(0, 0, SCREEN_W, SCREEN_H, 45.0f, 1.0f, 10000000.0f);
    view->frustumCheck = false;
    if (withCars) {
        reflection = std::make_unique<clFrameBufferObject>(ReflectionParam());
        if (clFrameBufferObjectManager::getInstance()) scene = std::make_unique<clMenuModelScene>();
    }
    if (!withCars) return;
    // Each car (its body texture merge is most of a frame) and then the smoke
    // are pieces of their own when the menu is built over several frames.
    for (int p = 0; p < 8; ++p)
        clBuildQueue::Later(m_life, [this, p] {
            cars[p] = new clCarDisp2(GetCarSelectCarId(p), 1, false, true);
            // InitCar hands the car the reflection texture, so the reflection is created before
            // the cars are queued.
            InitCar(cars[p], p);
        });
    clBuildQueue::Later(m_life, [this] {
        smoke = std::make_unique<clDrawObject>(kSmokeModel, true, false, true, enCourseId(0));
        smokeMotion = smoke->createMotion(kSmokeMotion, 0, 0);
    });
}

clBackGround::~clBackGround() {
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->useLDRScale = false;
    if (clLightControl* lights = clLightControl::getInstance()) {
        if (g_createdLights)
            delete lights;
        else
            lights->reset();
        g_createdLights = false;
    }
    EraseCars();
    // The motion was created by the smoke model and is given back to it while the model still
    // exists.
    if (smoke && smokeMotion) smoke->destroyMotion(smokeMotion);
    smokeMotion = nullptr;
    // SetCarId ignores new picks while this is set, so it must not outlast the background.
    if (clGame* g = clGame::getInstance()) g->m_stageHold = false;
}

void clBackGround::LoadParamFromCSV() {
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    if (csvs) {
        const clCSVObject* csv = csvs->LoadObject("data/csv/load_csv/seq_lighting.csv");
        const int first = csv->isOpen() ? csv->getColumnNo("<<lighting_data>>", 0, 0, 0, 0) : -1;
        if (first >= 0) {
            // As with the other tables, a missing end marker lets the section run to the end of
            // the sheet.
            int end = csv->getColumnNo("<<end_lighting_data>>", 0, unsigned(first), 0, 0);
            if (end < 0) end = int(csv->getSheet().size());
            const unsigned n = unsigned(end - first);
            const int line = csv->getColumnNo("Select Light1", 0, unsigned(first), 0, n);
            const int r = csv->getRowNo("ambient", 0, unsigned(first), 0, n);
            clLightControl* control = clLightControl::getInstance();
            if (line >= 0 && r >= 0 && control) {
                clLightControl::stLightSet& set = control->getSet(control->getCurrent());
                for (int i = 0; i < 2; ++i) {
                    stLight l;
                    // Twelve neighbouring cells starting at "ambient", three for each vector. The
                    // fourth components and the attenuation are not in the table and keep the
                    // values stLight starts with. The second light is on the line after "Select
                    // Light1".
                    float* cells[12] = {&l.ambient[0],  &l.ambient[1],  &l.ambient[2],  &l.diffuse[0],
                                        &l.diffuse[1],  &l.diffuse[2],  &l.specular[0], &l.specular[1],
                                        &l.specular[2], &l.position[0], &l.position[1], &l.position[2]};
                    for (int k = 0; k < 12; ++k) CellFloat(*csv, r + k, line + i, cells[k]);
                    // This copy stays as read; FollowLights turns it anew each time, so rounding
                    // errors do not add up.
                    lights[i] = l;
                    clLightControl::stLight& out = set.light[i];
                    for (int k = 0; k < 4; ++k) {
                        // The light control stores diffuse first and ambient second, the reverse
                        // of the table.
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
        }
        const clCSVObject* param = csvs->LoadObject("data/csv/load_csv/seq_param.csv");
        int b = 0, y = 0;
        if (SelectParamCell(*param, "Select", "car rot y", &b, &y)) {
            // The parameters are read by their distance from the "car rot y" cell, and +1 is
            // passed over.
            CellFloat(*param, b, y, &heading);
            CellFloat(*param, b + 2, y, &radius);
            float on = 1.0f;
            if (CellFloat(*param, b + 3, y, &on)) turnEnable = on != 0.0f;
            // A drive changes rollSpeed, so the table's value is kept apart for SetCarPut to
            // restore.
            if (CellFloat(*param, b + 4, y, &rollSpeed)) rollSpeedReset = rollSpeed;
            CellFloat(*param, b + 5, y, &steer);
            CellFloat(*param, b + 6, y, &spinSpeed);
        }
    }
    // Depends on the radius read just above. Both views get the shift of the car selection view,
    // not one each.
    const clMatrix44f shift = FrontCarShift(kCarSelectView, radius);
    viewMatrix = Mul(kStartView, shift);
    carSelectView = Mul(kCarSelectView, shift);
}

// The factors act from the innermost out: pitch by psi, turn to the heading, tilt from the table,
// move out to the radius and up to the place's height, then turn round the ring. phi is in degrees
// and psi in radians. At phi 90 the car stands at x 0, z -radius.
clMatrix44f clBackGround::CarMatrix(int p, float phi, float psi) const {
    return Mul(Mul(Mul(Mul(Y(-phi * kDeg), T(radius, tire_transY_tbl[p], 0)), X(car_rotX_tbl[p])),
                   Y((heading + 180.0f) * kDeg)),
               X(psi));
}

void clBackGround::InitCar(clCarDisp2* car, int p) {
    if (!car) return;
    car->SetMatrix(CarMatrix(p, PlaceAngle(p), 0.0f));
    // Without a reflection the car is placed but keeps its own environment texture.
    if (!reflection) return;
    const int texture = static_cast<int>(reflection->getColorTexture());
    for (int l = 0; l < clCarDisp2::LOD_MAX; ++l) {
        clDrawObject* body = car->GetBodyModel(clCarDisp2::emLodID(l));
        // The first missing detail level ends the list.
        if (!body) break;
        // Only materials flagged for environment mapping take the texture. They hold just its
        // number, so the picture Draw renders into it each frame shows without touching the
        // materials again.
        for (clDrawMaterial* m : body->materials)
            if (m && (m->flags & clDrawMaterial::FLAG_ENV)) m->envTexture = texture;
    }
}

// Undoes a drive: tires, pitch and smoke go back to their start and the cars return to their
// places. The mode, the camera and the chosen place are left alone.
void clBackGround::SetCarPut() {
    pitchValue = 0.0f;
    smokeFrames = 0;
    smokeAlpha = 0.0f;
    rollAngle = rollAngleReset;
    rollSpeed = rollSpeedReset;
    smokeActive = false;
    smokeStarted = false;
    smokeMatrix = clMatrix44f();
    smokeOffset = clMatrix44f();
    if (smoke && smokeMotion) {
        // Applying frame 0 at once puts the model back into its first pose before it is shown
        // again.
        smokeMotion->setFrame(0);
        smoke->setMotion(smokeMotion);
        smoke->effectMotion();
    }
    for (int p = 0; p < 8; ++p)
        if (cars[p]) cars[p]->SetMatrix(CarMatrix(p, PlaceAngle(p), 0.0f));
}

void clBackGround::SetCarId(int car) {
    // A car id that no place holds ends up at place 0.
    int p = 0;
    for (int k = 0; k < 8; ++k)
        if (GetCarSelectCarId(k) == car) {
            p = k;
            break;
        }
    const clGame* g = clGame::getInstance();
    if (p == place || (g && g->m_stageHold)) return;
    place = p;
    // Update turns the ring over these 20 frames with a step of 0.05, which is 1 / 20; the two
    // numbers belong together.
    turnFramesLeft = 20.0f;
    turnTarget = PlaceAngle(p);
    // When the angles differ in sign and lie 80 degrees or more apart, the start is moved by a
    // full circle. From 135 to -135 it becomes -225, and the ring turns 90 degrees instead of 270.
    const bool longTurn = std::fabs(turnTarget - turnAngle) >= 80.0f;
    if (longTurn && turnTarget < 0.0f && turnAngle > 0.0f)
        turnStart = turnAngle - 360.0f;
    else if (longTurn && turnTarget > 0.0f && turnAngle < 0.0f)
        turnStart = turnAngle + 360.0f;
    else
        turnStart = turnAngle;
}

void clBackGround::SetCarSelect() {
    // Starting from the current view lets the camera leave from wherever it is, even in the middle
    // of an earlier blend.
    cameraStart = viewMatrix;
    cameraBlend = 30;
    changeMode = 1;
}

void clBackGround::SetStageSelect() {
    // The drive takes 70 frames and carries the car 40 degrees on from its place.
    driveTimer = 70.0f;
    driveStart = PlaceAngle(place);
    driveEnd = driveStart + 40.0f;
    changeMode = 2;
    pitchValue = 0.001f;
}

void clBackGround::SkipChange() {
    // Set to 1 and not 0, so that Update still runs its final step and lands exactly on the target
    // view. The drive's timer is shortened the same way.
    if (changeMode == 1) cameraBlend = 1;
    if (changeMode == 2) driveTimer = 1.0f;
}

bool clBackGround::IsChangeAction() const {
    // Only the camera blend counts as a change in this mode; the ring turning to another car does
    // not.
    if (changeMode == 1) return cameraBlend != 0;
    if (changeMode == 2) return driveTimer > 0.0f;
    return false;
}

void clBackGround::EraseCars() {
    for (clCarDisp2*& c : cars) {
        delete c;
        c = nullptr;
    }
}

void clBackGround::RotationStage() {
    if (stage) *stage->getMatrix() = Y(spinAngle);
    // spinSpeed is in radians, unlike the ring's angles, because the sum goes into Y without a
    // conversion.
    spinAngle += FramePer() * spinSpeed;
}

void clBackGround::RotationTire() {
    // Update pitches the body by psi, the inner sine, which raises a point at z by sin(psi) * z.
    // Each tire is lowered by the same amount to stay on the floor: at a slope of 0.05 a tire at z
    // 10 moves down by 0.5.
    const float s = std::sin(std::sin(pitchValue * kDeg));
    const clMatrix44f S = Y(steer);
    for (clCarDisp2* car : cars) {
        if (!car) continue;
        for (int t = 0; t < 4; ++t) car->SetTireSpeedRotate(clCarDisp2::emTireID(t), rollAngle);
        for (int t = 0; t < 4; ++t) {
            const float z = car->GetLocalTirePos(clCarDisp2::emTireID(t)).z;
            const clMatrix44f L = T(0, -s * z, 0);
            car->SetTireLocalMatrix(clCarDisp2::emTireID(t), t == 0 ? Mul(L, S) : L);
        }
    }
    rollAngle += FramePer() * rollSpeed;
}

void clBackGround::FollowLights() {
    clLightControl* control = clLightControl::getInstance();
    if (!control) return;
    clLightControl::stLightSet& set = control->getSet(control->getCurrent());
    // Draw turns the view by turnAngle before it sets up the lights. Turning their positions back
    // by the same angle keeps them still for the camera while the ring moves.
    const clMatrix44f r = Y(-turnAngle * kDeg);
    for (int i = 0; i < 2; ++i) {
        const stLight& l = lights[i];
        const float x = l.position[0], y = l.position[1], z = l.position[2];
        float* out = set.light[i].position;
        out[0] = r[0] * x + r[4] * y + r[8] * z;
        out[1] = r[1] * x + r[5] * y + r[9] * z;
        out[2] = r[2] * x + r[6] * y + r[10] * z;
        out[3] = l.position[3];
    }
}

void clBackGround::SetSmokeMatrix(const clMatrix44f& m) {
    // Where the puff sits behind the car, by place.
    static const float kBack[8] = {4, 0, 4, 0, 0, 4, 4, 3};
    smokeOffset = T(0, 0, -kBack[place]);
    // Update calls this in every frame of mode 2, but the first call alone fixes the puff's place,
    // so it stays where the car set off. SetCarPut clears the flag for the next drive.
    if (!smokeStarted) {
        smokeStarted = true;
        smokeActive = true;
        smokeFrames = 0;
        smokeMatrix = Mul(m, smokeOffset);
    }
}

void clBackGround::UpdateSmoke() {
    if (!smokeActive) return;
    // Counts on after the motion has reached its end, because DrawSmoke times the fade by it.
    ++smokeFrames;
    if (smoke && smokeMotion && smokeMotion->getFrame() < smokeMotion->getEndFrame()) {
        smoke->update();
        smokeMotion->shiftFrameToEnd();
        smoke->setMotion(smokeMotion);
        smoke->effectMotion();
    }
}

void clBackGround::Update() {
    const float f = FramePer();
    RotationStage();
    RotationTire();
    if (changeMode == 1) {
        if (cameraBlend != 0) {
            // One step per call, not scaled by the frame factor. The weight is a squared cosine:
            // at 15 of 30 it is 0.5, and it starts and ends slowly.
            --cameraBlend;
            const float c = std::cos(cameraBlend / 30.0f * 90.0f * kDeg);
            const float w = c * c;
            for (int i = 0; i < 16; ++i) viewMatrix[i] = cameraStart[i] + (carSelectView[i] - cameraStart[i]) * w;
            // Removes the rounding left by the blend.
            if (cameraBlend == 0) viewMatrix = carSelectView;
        } else if (turnEnable) {
            // Reached only after the camera blend is over, so a pick made during the blend turns
            // the ring afterwards. With 10 frames left the ring is halfway between start and
            // target.
            if (turnFramesLeft > 0.0f) turnFramesLeft = std::max(0.0f, turnFramesLeft - f);
            turnAngle = turnStart + (1.0f - turnFramesLeft * 0.05f) * (turnTarget - turnStart);
            if (lightFollow) FollowLights();
        }
    } else if (changeMode == 2) {
        if (driveTimer > 0.0f) {
            driveTimer -= f;
            // Over a full drive of 70 frames this takes 0.7 off the roll speed.
            rollSpeed += -0.01f * f;
        }
        driveTimer = std::max(0.0f, driveTimer);
        const float c = std::cos(driveTimer / 70.0f * 90.0f * kDeg);
        // Squared again below, so the car sets off gently: at half time e is 0.5, e * e is 0.25,
        // and it has covered 10 of the 40 degrees.
        const float e = c * c;
        const float phi = driveStart + e * e * (driveEnd - driveStart);
        // Closes 2.5 percent of the remaining gap per frame and continues after the timer has run
        // out, so the nose settles gradually.
        pitchValue += 0.025f * f * (tire_transY_tbl[place] - pitchValue);
        const float psi = std::sin(pitchValue * kDeg);
        const clMatrix44f m = CarMatrix(place, phi, psi);
        if (cars[place]) cars[place]->SetMatrix(m);
        SetSmokeMatrix(m);
    }
    // The models are updated after the matrices above are set, so they work with this frame's
    // positions.
    if (stage) stage->update();
    for (clCarDisp2* car : cars)
        if (car) car->Update();
    UpdateSmoke();
}

void clBackGround::SetPartLoad() {
    const int c = partLoadCar;
    // Car ids run from 1 to 8; anything else leaves the present cars untouched.
    if (c < 1 || c > 8) return;
    EntryRecord(record);
    const stGamePlayer* p = OwnEntry();
    int colour = p ? clGame::GetStGamePlayerColor(p) : 1;
    if (colour < 1 || colour > 8) colour = 1;
    clCarConstructParam param;
    param.SetScreenEnv(false);
    param.SetCarId(static_cast<enGameCarId>(c));
    param.SetParts(RecordParts(record, c, colour));
    param.SetNitro(true);
    const int at = CarIndex[c - 1];
    // The array owns its cars, so the old one is deleted before the slot is filled. The new car
    // needs InitCar again for its place and reflection texture.
    delete cars[at];
    cars[at] = new clCarDisp2(param, true, -1);
    InitCar(cars[at], at);
}

void clBackGround::PartsRefresh() {
    const stGamePlayer* p = OwnEntry();
    if (!p) return;
    const int car = clGame::GetStGamePlayerCarId(p), colour = clGame::GetStGamePlayerColor(p);
    if (car != shownCar) {
        shownCar = car;
        shownColour = colour;
        // A new car waits until the tenth call, this one included, and another pick in that time
        // starts the count again, so stepping quickly through the cars does not rebuild each one.
        // A change of colour alone uses 1 and takes effect in this same call.
        refreshCountdown = 10;
    } else if (colour != shownColour) {
        shownColour = colour;
        refreshCountdown = 1;
    }
    // Tested before the countdown, so a refresh is not used up while the car has yet to be built.
    if (!cars[place]) return;
    if (--refreshCountdown != 0) return;
    EntryRecord(record);
    const clGame* g = clGame::getInstance();
    const int shown = shownColour >= 1 && shownColour <= 8 ? shownColour : 1;
    // Without a continued play or a shown profile, only the body colour of the car at the front
    // changes. Otherwise the parts come from the player's record and go to the car found by its
    // id.
    if (!(g && (g->m_continuePlay || g->m_profileShown))) {
        stCarParts parts = cars[place]->GetParam().GetParts();
        // Colours count from 1 here and from 0 in GetCarColorId.
        parts.m_bodyColor = GetCarColorId(shown - 1);
        cars[place]->ResetCarParts(parts);
    } else if (car >= 1 && car <= 8 && cars[CarIndex[car - 1]]) {
        cars[CarIndex[car - 1]]->ResetCarParts(RecordParts(record, car, shown));
    }
}

void clBackGround::DrawCar() {
    for (int pass = 0; pass < 3; ++pass)
        for (int p = 0; p < 8; ++p) {
            // The pass is the outer loop, so the cars finish one pass together before the next
            // begins. During a drive the chosen car is the only one drawn.
            if (!cars[p] || (changeMode == 2 && p != place)) continue;
            cars[p]->Draw(clCarDisp2::emDrawID(pass));
        }
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->drawAlphaMesh();
}

void clBackGround::DrawSmoke() {
    if (!smokeActive || !smoke) return;
    const float f = FramePer();
    // With a frame factor of 1 the smoke is full after 10 frames, holds until frame 25 and then
    // takes about 36 more to vanish.
    if (smokeFrames <= 10)
        smokeAlpha = std::min(1.0f, smokeAlpha + 0.1f * f);
    else if (smokeFrames >= 26)
        smokeAlpha = std::max(0.0f, smokeAlpha - 0.028f * f);
    smoke->alpha = smokeAlpha;
    *smoke->getMatrix() = smokeMatrix;
    const bool shader = SetUseShaderFlag(false);
    glEnable(GL_BLEND);
    // The alpha channel has factors of its own so that the target collects coverage; with the
    // colour factors the smoke's alpha would be multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    smoke->draw(false, true, true);
    glDisable(GL_BLEND);
    SetUseShaderFlag(shader);
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->drawAlphaMesh();
}

void clBackGround::Draw(bool useViewSize) {
    SetMaterialMask(~0ul);
    if (partLoadEnabled && partLoadRequest) {
        // Done once per request; the flag is cleared right after.
        SetPartLoad();
        partLoadRequest = false;
    }
    PartsRefresh();
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms || !view) return;
    stWriteState w = rs->GetWriteState();
    w.b.is_depth_test = 1;
    w.b.is_depth_mask = 1;
    w.shade_model = GL_SMOOTH;
    rs->SetWriteState(w);
    stColorState colour = rs->GetColorState();
    colour.b.is_color_material = 1;
    rs->SetColorState(colour);
    // Two pushes are made, here and before the ring's turn, and both are popped at the end.
    ms->PushAll();
    view->setupViewMonitor3D();
    clMatrix44f v = viewMatrix;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    // With stereoscopic output v is replaced by the view of the active eye; otherwise the plain
    // view is used.
    if (monitor && monitor->Use3D()) monitor->SetupActiveViewMatrix(&v, viewMatrix);
    ms->MultMatrix(MATRIX_VIEW, v);
    ms->PushAll();
    // The ring turns through the view, so the cars' own matrices stay at their places. CarMatrix
    // turns by minus the place angle, and an equal turnAngle cancels it, which brings that car to
    // (radius, 0) where FrontCarShift aims the camera.
    ms->MultMatrix(MATRIX_VIEW, Y(turnAngle * kDeg));
    view->setFrustum();
    if (clLightControl* lights = clLightControl::getInstance()) lights->setup();
    rs->Setup();
    ms->SetRenderMatrix();

    // The stage alone as the camera sees it: the cars' environment map.
    if (reflection && stage) {
        const bool shader = SetUseShaderFlag(false);
        reflection->bind(false);
        rs->Setup();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stage->draw(false, true, true);
        reflection->unbind();
        SetUseShaderFlag(shader);
    }
    if (scene) {
        scene->Begin(useViewSize);
        // glClear obeys the depth mask, so the write state has to be in force before the clear.
        rs->Setup();
        glClear(scene->GetTargetBuffer()->getBufferBit());
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);  // straight over the sprite layer: only its depth
    }
    ms->SetRenderMatrix();

    // The cars again upside down under the floor, which is drawn over them.
    clDrawManager* dm = clDrawManager::getInstance();
    // Negating y reverses the winding of the triangles; the flag covers just this pass and must be
    // off again before the upright cars.
    if (dm) dm->mirror = true;
    clMatrix44f kept[8];
    for (int p = 0; p < 8; ++p) {
        if (!cars[p]) continue;
        kept[p] = cars[p]->GetMatrix();
        clMatrix44f m = kept[p];
        m[1] = -m[1], m[5] = -m[5], m[9] = -m[9];
        // With the y row negated, the height has to change sign too: a car at 3.4 goes to 3.4 -
        // 6.8 = -3.4, a mirror image about the floor at 0.
        m[13] = kept[p][13] - 2.0f * tire_transY_tbl[p];
        cars[p]->Update();
        cars[p]->SetMatrix(m);
    }
    DrawCar();
    if (dm) dm->mirror = false;
    for (int p = 0; p < 8; ++p) {
        if (!cars[p]) continue;
        cars[p]->Update();
        // Update and later frames build on the upright matrices, so they are put back before the
        // second DrawCar.
        cars[p]->SetMatrix(kept[p]);
    }
    if (stage) {
        const bool shader = SetUseShaderFlag(false);
        stage->draw(true, true, true);
        SetUseShaderFlag(shader);
    }
    DrawCar();
    rs->Push();
    // The smoke is drawn without lighting; the push and pop around it bring the earlier state
    // back.
    rs->SetLighting(false);
    rs->Setup();
    DrawSmoke();
    rs->Pop();
    rs->Setup();
    if (scene) {
        scene->End();
        scene->Flip();
    }
    ms->PopAll();
    ms->PopAll();
    ms->SetRenderMatrix();
}
