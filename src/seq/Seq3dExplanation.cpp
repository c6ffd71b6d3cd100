/*
 * Runs the explanation as a fiber: Run fades in after a cabinet barrier, calls Proc once a frame
 * until it returns false or a battle entry cuts it short, and stores the next sequence code. Proc
 * plays the movie, then switches to the car layer, whose frame number drives the sounds, car
 * poses, camera rise and stereo strength. CarRot turns the car on a step counter of its own and
 * starts the layer's second run. Draw reads the same stPimpl state. The car scene uses the shadow
 * and light singletons, making and later deleting them only where they were missing.
 */
#include "seq/Seq3dExplanation.h"

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "common/SpriteAnime.h"
#include "common/SpriteManager.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/RenderState.h"
#include "network/Net.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/ShadowManager.h"
#include "seq/AttractScreenLink.h"
#include "seq/Monitor3DChangeSequence.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Emergency2d.h"
#include "seq/util/menu/common/MenuModelPass.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "system/Application.h"
#include "system/Graphics.h"
#include "system/Kickback.h"
#include "system/LampPack.h"
#include "system/LightControl.h"

using namespace nsAttractScreen;

// Movie frames at which Proc plays the sound of the same index in VISOR_SOUND_LIST_1. Keep them
// ascending, since a cue is tried only after the one before it has played.
const int clSeq3dExplanationThread::VISOR_SOUND_BOX_1[3] = {40, 323, 609};
const int clSeq3dExplanationThread::VISOR_SOUND_LIST_1[3] = {121, 122, 123};
const int clSeq3dExplanationThread::VISOR_SOUND_BOX_2[4] = {57, 238, 423, 621};
const int clSeq3dExplanationThread::VISOR_SOUND_LIST_2[4] = {125, 126, 127, 128};
const int clSeq3dExplanationThread::attract_car_data[8][8] = {
    {1, 2, 1, 1, 1, 2, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1}, {4, 1, 1, 1, 1, 1, 1, 1}, {3, 3, 7, 1, 1, 2, 1, 8},
    {7, 1, 1, 2, 1, 3, 2, 4}, {8, 1, 1, 2, 1, 1, 3, 6}, {5, 1, 1, 2, 1, 1, 1, 3}, {6, 3, 1, 2, 1, 2, 3, 4},
};

namespace {

constexpr const char* kRotationPath = "data/csv/explanation/3d_explanation_rot_param.csv";
constexpr const char* kLightingPath = "data/csv/load_csv/seq_lighting.csv";
constexpr int kMovieOld = 9, kMovieNew = 10, kCarLayer = 11, kBackground = 12;
// The second run goes on where the first stops. 560 + 406 = 966 reaches past frame 900, which Proc
// needs to end the explanation.
constexpr int kCarLayerFirstRun = 560, kCarLayerSecondStart = 560, kCarLayerSecondRun = 406;
constexpr int kExplanationCar = 5;
constexpr int kChallengeFrames = 20;
// Holds the ids of both sound lists; an id added there belongs here too, or the destructor will
// not stop it.
constexpr int kStoppedOneshots[] = {121, 122, 123, 125, 126, 127, 128};

void StrengthSwitch(int s) {
    if (clMonitor3D* monitor = GetGraphicsMonitor3D()) monitor->SetSwitch(s);
}

bool CellFloat(const clCSVObject& csv, int x, int y, float* out) {
    const std::string& cell = csv.getCellOrEmpty(x, y);
    return !cell.empty() && strToFloat(out, cell.c_str(), int(cell.size())) != 0;
}

// Copied field by field because the orders differ: the light control takes diffuse in color[0] and
// ambient in color[1], while stLight declares ambient first.
void CopyLight(const nsDrawMenuCar::stLight& from, clLightControl::stLight* to) {
    for (int i = 0; i < 4; ++i) {
        to->color[0][i] = from.diffuse[i];
        to->color[1][i] = from.ambient[i];
        to->color[2][i] = from.specular[i];
        to->position[i] = from.position[i];
    }
    for (int i = 0; i < 3; ++i) to->attenuation[i] = from.attenuation[i];
}

clCarConstructParam ExplanationCarParam() {
    // Row 0 stands in if no row has the wanted id. Id 5 finds {5, 1, 1, 2, 1, 1, 1, 3}: body
    // colour 1, vinyl 1, aero 2, fin 1, wing 1, bonnet 1, wheel 3.
    const int* row = clSeq3dExplanationThread::attract_car_data[0];
    for (const auto& r : clSeq3dExplanationThread::attract_car_data)
        if (r[0] == kExplanationCar) row = r;
    clCarConstructParam param;
    param.SetScreenEnv(false);
    param.SetCarId(static_cast<enGameCarId>(row[0]));
    stCarParts parts;
    parts.m_bodyColor = row[1];
    parts.m_vinyl = row[2];
    parts.m_aero = row[3];
    parts.m_fin = row[4];
    parts.m_wing = row[5];
    parts.m_bonnet = row[6];
    parts.m_wheel = row[7];
    param.SetParts(parts);
    return param;
}

}  // namespace

namespace nsDrawMenuCar {

clDrawMenuCar::clDrawMenuCar() : shadow(new clShadowHandle) {
    const clCarConstructParam param = ExplanationCarParam();
    car.reset(new clCarDisp2(param, true, -1));
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        *shadow = shadows->CreateShadow("");
        shadow->SetDrawFlag(true);
        shadow->SetPolygonDraw(true);
        const std::pair<float, float> s = car->GetShadowScale();
        shadow->SetPolyScale(s.first, s.second);
    }
}

clDrawMenuCar::~clDrawMenuCar() {
    // The handle goes back to the manager, so the car has to be destroyed while the manager still
    // exists.
    if (clShadowManager* shadows = clShadowManager::getInstance()) shadows->ReleaseShadow(shadow.get());
}

void clDrawMenuCar::Update() {
    scaleMatrix = clMatrix44f(scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, 1);
    // X, then Y, then Z, column-major (translation in 12..14).
    const float cx = std::cos(angle[0]), sx = std::sin(angle[0]);
    const float cy = std::cos(angle[1]), sy = std::sin(angle[1]);
    const float cz = std::cos(angle[2]), sz = std::sin(angle[2]);
    const clMatrix44f rx(1, 0, 0, 0, 0, cx, sx, 0, 0, -sx, cx, 0, 0, 0, 0, 1);
    const clMatrix44f ry(cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1);
    const clMatrix44f rz(cz, sz, 0, 0, -sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // The rightmost factor acts first, so the car is scaled and then turned. None of the four
    // matrices has a translation, so the position can be written straight into 12..14 afterwards.
    world = rz * ry * rx * scaleMatrix;
    world.m[12] = position.x;
    world.m[13] = position.y;
    world.m[14] = position.z;
    car->Update();
    car->SetMatrix(world);
    // The shadow shares the car's pose but lies 3 units lower: a car at y 11.9 has its shadow at
    // 8.9.
    clMatrix44f lowered = world;
    lowered.m[13] -= 3.0f;
    shadow->SetMatrix(lowered);
}

void clDrawMenuCar::Draw() {
    for (int pass = 0; pass < 3; ++pass) car->Draw(clCarDisp2::emDrawID(pass));
}

clDrawMenuCarScene::clDrawMenuCarScene()
    : view(new clQVVIEW(0, 0, SCREEN_W, SCREEN_H, 58.06f, 5.0f, 100000.0f)) {
    view->setClearColor(0, 0, 0, 0);
    // A bed without the render-target table draws the car straight over the layout.
    if (clFrameBufferObjectManager::getInstance()) scene.reset(new clMenuModelScene);
    // Must come before the car, whose constructor asks the manager for a shadow. The flag tells
    // the destructor whether the manager is its to delete.
    if (!clShadowManager::getInstance()) {
        new clShadowManager(SHADOW_TYPE_0, 512, true);
        m_ownShadows = true;
    }
    car.reset(new clDrawMenuCar);
    if (!clLightControl::getInstance()) {
        new clLightControl;
        m_ownLights = true;
    }
}

clDrawMenuCarScene::~clDrawMenuCarScene() {
    // Only what this scene made goes; the table the graphics object owns
    // is reset instead (it would be freed twice at tear-down).
    if (clLightControl* lights = clLightControl::getInstance()) {
        if (m_ownLights)
            delete lights;
        else
            lights->reset();
    }
    car.reset();  // gives its shadow back first
    if (m_ownShadows) delete clShadowManager::getInstance();
    // A GL call needs a context, hence the test for the graphics object. The view was given a
    // clear alpha of 0; this sets opaque black.
    if (clGraphics::getInstance()) glClearColor(0, 0, 0, 1);
}

void clDrawMenuCarScene::SetLights() {
    clLightControl* lights = clLightControl::getInstance();
    if (!lights) return;
    // Looked up on each call, so Run, which calls this every frame, follows a change of the
    // current set.
    clLightControl::stLightSet& set = lights->getSet(lights->getCurrent());
    for (int i = 0; i < 2; ++i) {
        CopyLight(light[i], &set.light[i]);
        set.enable[i] = 1;
    }
    set.lighting = 1;
}

void clDrawMenuCarScene::Draw() {
    CreateLookAtMatrix(&viewMatrix, eye.x, eye.y + eyeHeight, eye.z, target.x, target.y, target.z, 0, 1, 0);
    DrawMenuModelPass(*view, viewMatrix, scene.get(), [this] {
        // Shadows go first so that the car is drawn over them. Their blending is set between Push
        // and Pop, and the second Setup follows the Pop so that the car does not draw with it.
        if (clShadowManager* shadows = clShadowManager::getInstance()) {
            clRenderState* rs = clRenderState::getInstance();
            rs->Push();
            stColorState c = rs->GetColorState();
            c.b.is_color_blend = 1;
            c.is_blend_separate = false;
            c.blend_func_src = GL_SRC_ALPHA;
            c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
            rs->SetColorState(c);
            rs->Setup();
            shadows->Draw();
            rs->Pop();
            rs->Setup();
        }
        car->Draw();
    });
}

}  // namespace nsDrawMenuCar

struct clSeq3dExplanationThread::stPimpl {
    stPimpl()
        : spritesA(new clSpriteManager(32)),
          spritesB(new clSpriteManager(32)),
          movie(spritesA.get()),
          carLayer(spritesA.get()),
          background(spritesB.get()) {}
    // Declared first: the animations draw through them.
    std::unique_ptr<clSpriteManager> spritesA, spritesB;
    // Index of the next movie sound, 3 once all have played. carCue does the same for the car
    // layer and ends at 4.
    int movieCue = 0;
    int carCue = 0;
    int turnCounter = 0;
    int turnSegment = 0;
    int settle = 0;
    clSpriteAnime movie;
    clSpriteAnime carLayer;
    clSpriteAnime background;
    bool moviePhase = true;
    bool turning = false;
    bool creditShown = false;
    // Car scale for the closing shrink. It starts at the scale set on layer frame 436, so the
    // shrink begins without a jump.
    float zoom = 1.38f;
    std::unique_ptr<nsDrawMenuCar::clDrawMenuCarScene> carScene;
    std::unique_ptr<clCreditConsole> credit;
    std::unique_ptr<clEmergency2d> emergency;
    std::unique_ptr<clLampPack> lamps;
    // A is a segment's main speed and B its closing speed, in radians per step.
    float speed[6] = {};  // A1, B1, A2, B2, A3, B3
    int lowestIdle = 10;
    bool challenger = false;
    int challengeFrames = 0;
};

float clSeq3dExplanationThread::GetZoom() const { return m_pimpl->zoom; }
float clSeq3dExplanationThread::GetTurnAngle() const { return m_pimpl->carScene->car->angle[1]; }
float clSeq3dExplanationThread::GetEyeX() const { return m_pimpl->carScene->eye.x; }
bool clSeq3dExplanationThread::InMoviePhase() const { return m_pimpl->moviePhase; }
int clSeq3dExplanationThread::GetMovieFrame() const { return m_pimpl->movie.getFrame(); }
int clSeq3dExplanationThread::GetCarLayerFrame() const { return m_pimpl->carLayer.getFrame(); }
int clSeq3dExplanationThread::GetTurnSegment() const { return m_pimpl->turnSegment; }
bool clSeq3dExplanationThread::IsTurning() const { return m_pimpl->turning; }
clVector3f clSeq3dExplanationThread::GetCarPosition() const { return m_pimpl->carScene->car->position; }
float clSeq3dExplanationThread::GetCarScale() const { return m_pimpl->carScene->car->scale; }

void clSeq3dExplanationThread::ReadTurnSpeeds(float* speeds) {
    // Zeroed first, so after a missing table or a bad cell the car stands still in that part of
    // the turn.
    for (int i = 0; i < 6; ++i) speeds[i] = 0.0f;
    clCSVObject csv(kRotationPath);
    if (!csv.isOpen()) return;
    // Line k (1..3): cell 1 the main speed, cell 2 the closing speed.
    for (int k = 1; k <= 3; ++k)
        for (int c = 1; c <= 2; ++c) {
            float v = 0.0f;
            if (CellFloat(csv, c, k, &v)) speeds[(k - 1) * 2 + (c - 1)] = v;
        }
}

void clSeq3dExplanationThread::LightInit(nsDrawMenuCar::stLight* lights) {
    // Both lights get complete defaults first, since each early return below leaves them as they
    // stand. The table fills only x, y and z of the position, so w stays 0, which OpenGL takes as
    // a directional light.
    for (int i = 0; i < 2; ++i) {
        nsDrawMenuCar::stLight& l = lights[i];
        for (int k = 0; k < 4; ++k) l.ambient[k] = l.diffuse[k] = l.specular[k] = k == 3 ? 1.0f : 0.0f;
        l.position[0] = l.position[1] = l.position[3] = 0.0f;
        l.position[2] = 1.0f;
        l.attenuation[0] = 1.0f;
        l.attenuation[1] = l.attenuation[2] = 0.0f;
    }
    clCSVObject csv(kLightingPath);
    if (!csv.isOpen()) return;
    // The result is used as a line (y), and that of getRowNo below as a cell (x), whatever the
    // names suggest.
    const int first = csv.getColumnNo("<<lighting_data>>", 0, 0, 0, 0);
    if (first < 0) return;
    int end = csv.getColumnNo("<<end_lighting_data>>", 0, unsigned(first), 0, 0);
    if (end < 0) end = int(csv.getSheet().size());
    const unsigned n = unsigned(end - first);
    const int line = csv.getColumnNo("Wait Rival Car Light1", 0, unsigned(first), 0, n);
    const int column = csv.getRowNo("ambient", 0, unsigned(first), 0, n);
    if (line < 0 || column < 0) return;
    // The second light is read from the line right after the first. A light is taken over only
    // when all 12 cells parse, so one bad cell keeps that light at its defaults and leaves the
    // other alone.
    for (int i = 0; i < 2; ++i) {
        float v[12];
        bool all = true;
        for (int c = 0; c < 12 && all; ++c) all = CellFloat(csv, column + c, line + i, &v[c]);
        if (!all) continue;
        nsDrawMenuCar::stLight& l = lights[i];
        for (int k = 0; k < 3; ++k) {
            l.ambient[k] = v[k];
            l.diffuse[k] = v[3 + k];
            l.specular[k] = v[6 + k];
            l.position[k] = v[9 + k];
        }
    }
}

clSeq3dExplanationThread::clSeq3dExplanationThread() : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    p.credit.reset(new clCreditConsole(0));
    p.lamps.reset(new clLampPack);
    p.lamps->SetType(clLampPack::TYPE_ATTRACT_C);
    p.emergency.reset(new clEmergency2d);
    ReadTurnSpeeds(p.speed);

    const clConfig* config = clConfig::getInstance();
    p.movie.setAnime(config && config->VISOR_OLD ? kMovieOld : kMovieNew, 4, 0, kMovieFrames, 1);
    p.movie.setLayer(nsSpriteLayer::LAYER_CENTER);
    for (int id : {1028, 1122, 2219}) p.movie.setImageLayer(id, nsSpriteLayer::LAYER_BG);
    p.movie.loadSprite();
    // Both start with a length of 0; Proc gives them their ranges when the movie ends.
    p.carLayer.setAnime(kCarLayer, 4, 0, 0, 1);
    p.background.setAnime(kBackground, 4, 0, 0, 1);

    nsDrawMenuCar::stLight lights[2];
    LightInit(lights);
    p.carScene.reset(new nsDrawMenuCar::clDrawMenuCarScene);
    p.carScene->light[0] = lights[0];
    p.carScene->light[1] = lights[1];
    p.carScene->SetLights();

    StrengthSwitch(1);
    for (int id : {488, 898}) p.background.setImageLayer(id, nsSpriteLayer::LAYER_BG);
    for (int id : {1664, 2160, 897, 896, 215, 174, 272}) p.carLayer.setImageLayer(id, nsSpriteLayer::LAYER_CENTER);
    p.carLayer.setImageLayer(1267, nsSpriteLayer::LAYER_FG);
    for (int id : {488, 898, 1125}) p.carLayer.setImageReplace(id, 1);
    p.carLayer.loadSprite();
    p.background.loadSprite();
}

clSeq3dExplanationThread::~clSeq3dExplanationThread() {
    stPimpl& p = *m_pimpl;
    // Run leaves the fade at 0, so it is set back to 1 at once.
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
    p.lamps.reset();
    p.movie.freeSprite();
    p.carLayer.freeSprite();
    p.background.freeSprite();
    for (int id : kStoppedOneshots) nsAudio::SNDOneshotStop(nsAudio::emOneshotType(id));
    StrengthSwitch(1);
    p.emergency.reset();
    p.credit.reset();
    p.carScene.reset();
}

// One frame for the waits of this screen, the barrier and fades included: it renews the
// announcement and updates credit, lamps and notices before giving up the fiber. A bare
// clFiber::Yield would leave those out for a frame.
void clSeq3dExplanationThread::Yield() {
    stPimpl& p = *m_pimpl;
    Announce(kScene);
    if (p.creditShown) {
        p.credit->Update();
        const clApplication* app = clApplication::getInstance();
        p.credit->showCoinAndLink = !(app && app->IsAttractGameStart());
    }
    p.lamps->Update();
    if (CameraNotice()) p.emergency->Update();
    if (Effect3DOff()) p.emergency->Not3dUpdate();
    clFiber::Yield();
}

void clSeq3dExplanationThread::Sync() {
    LiveCameraBarrier([this] { Yield(); });
}

void clSeq3dExplanationThread::CheckBattleEntry(bool* seen, int* frames) {
    ++*frames;
    if (!*seen && OtherBattleEntry()) *seen = true;
}

// Turns the car in four segments, one step per call. Segment 0 adds speed[0] for counts 1 to 179
// and speed[1] for 180 to 209; segment 1 likewise takes 169 and 30 steps, segment 2 takes 99 and
// 15. Segment 3 keeps turning at speed[4].
void clSeq3dExplanationThread::CarRot() {
    stPimpl& p = *m_pimpl;
    if (!p.turning) return;
    float& angle = p.carScene->car->angle[1];
    int& counter = p.turnCounter;
    ++counter;
    switch (p.turnSegment) {
        case 0:
            angle += counter < 180 ? p.speed[0] : p.speed[1];
            if (counter >= 209) p.turnSegment = 1;
            break;
        case 1:
            // The count comes in as 210 from segment 0, so the first call here only resets it and
            // the car rests for one step. Segment 2 does the same with the 200 it is entered with.
            if (counter >= 210) {
                counter = 0;
                break;
            }
            angle += counter < 170 ? p.speed[2] : p.speed[3];
            if (counter >= 199) p.turnSegment = 2;
            break;
        case 2:
            if (counter >= 115) {
                counter = 0;
                break;
            }
            angle += counter < 100 ? p.speed[4] : p.speed[5];
            if (counter >= 114) {
                p.turnSegment = 3;
                counter = 0;
            }
            break;
        default:
            angle += p.speed[4];
            // Reached once, 180 steps into the last segment. The first run stops short of frames
            // 621 and 900, so the closing shrink and the end of the explanation depend on this
            // call.
            if (counter == 180) p.carLayer.setAnime(4, kCarLayerSecondStart, kCarLayerSecondRun, 1);
            break;
    }
}

bool clSeq3dExplanationThread::Proc() {
    stPimpl& p = *m_pimpl;
    // isBound marks the movie's end. The switch happens once, and the code below already treats
    // the same step as part of the car phase.
    if (p.moviePhase && p.movie.isBound()) {
        StrengthSwitch(0);
        p.carLayer.setAnime(4, 0, kCarLayerFirstRun, 1);
        p.background.setAnime(6, 0, 60, 1);
        p.moviePhase = false;
        p.lamps->requestNitro = p.lamps->requestView = p.lamps->requestPinKey = p.lamps->requestSwitch3D = true;
        if (clKickback* drive = clKickback::getInstance()) {
            drive->clrLamp(0x16);
            drive->setLamp(0x01, true);
        }
    }
    if (p.moviePhase) {
        p.movie.update();
    } else {
        p.carLayer.update();
        p.background.update();
    }
    // Being at its end is not enough: the layer also halts after its first run, near 560, until
    // CarRot starts the second. Only an end past 900 finishes the explanation.
    if (p.carLayer.isBound() && p.carLayer.getFrame() > 900) return false;

    nsDrawMenuCar::clDrawMenuCarScene& scene = *p.carScene;
    if (!p.moviePhase && !p.turning) {
        // Eye and target slide together, so the view direction stays. From 95 at 6 a step, 16
        // steps lead to -1, the 17th sets 0 and counts the first settle step, and the 31st starts
        // the turn.
        if (scene.eye.x > 0.0f) {
            scene.eye.x -= 6.0f;
            scene.target.x -= 6.0f;
        } else {
            scene.eye.x = scene.target.x = 0.0f;
            if (++p.settle >= 15) p.turning = true;
        }
    }
    CarRot();

    // The frame must match exactly. The range test has to come first, as the index is 3 after the
    // last sound.
    if (p.moviePhase && p.movieCue < 3 && p.movie.getFrame() == VISOR_SOUND_BOX_1[p.movieCue]) {
        nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(VISOR_SOUND_LIST_1[p.movieCue]));
        if (p.movieCue < 2) ++p.movieCue;
        else p.movieCue = 3;
    }
    // -1 in the movie phase matches none of the frame tests below.
    const int frame = p.moviePhase ? -1 : p.carLayer.getFrame();
    if (!p.moviePhase && p.carCue < 4 && frame == VISOR_SOUND_BOX_2[p.carCue]) {
        nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(VISOR_SOUND_LIST_2[p.carCue]));
        if (p.carCue < 3) ++p.carCue;
        else p.carCue = 4;
    }
    nsDrawMenuCar::clDrawMenuCar& car = *scene.car;
    // Frame 226 comes before 436 in time; both are exact matches, so their order here does not
    // matter. At 226 the car moves only in z, from -1.89 to 3.0, with its scale still 1.01.
    if (frame == 436) {
        car.position = clVector3f(2.7f, 8.9f, -0.3f);
        car.scale = 1.38f;
    }
    if (frame == 226) {
        car.position = clVector3f(2.89f, 11.9f, 3.0f);
        car.scale = 1.01f;
    }
    if (frame >= 621) {
        // Values from before this step. The target climbs from 0 by 1 a step; on the 12th step it
        // was 11, past 10.8, and the eye joins in from 18.8. After step 29 the eye is at 36.8 and
        // the target at 29, and both stop.
        const float eyeY = scene.eye.y, targetY = scene.target.y;
        if (eyeY < 36.0f) {
            scene.target.y += 1.0f;
            if (targetY >= 10.8f) scene.eye.y += 1.0f;
        }
        if (p.zoom > 0.67f) p.zoom -= 0.025f;
        // 1.38 less 29 times 0.025 is 0.655, so the 29th step is clamped to 0.67 and the shrink
        // ends together with the camera rise.
        if (p.zoom < 0.67f) p.zoom = 0.67f;
        car.scale = p.zoom;
    }
    if (frame == 226) StrengthSwitch(1);
    if (frame == 426) StrengthSwitch(2);
    return true;
}

void clSeq3dExplanationThread::Run(void*) {
    stPimpl& p = *m_pimpl;
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor) monitor->SceneStartWait();
    clMonitor3DChangeSequence change(monitor);
    clGame* game = clGame::getInstance();
    if (game) game->m_mergeIdleScreen = false;
    clFader* fader = Fader();
    if (fader) fader->setFade(1, 0, 0, true);

    // The fade still stands at 0 here and opens only after the barrier.
    Sync();

    p.creditShown = true;
    if (fader) fader->setFade(0, 1, 0.5f, true);
    if (monitor) {
        StrengthSwitch(1);
        monitor->SceneStartLerp();
    }

    clNet* net = clNet::getInstance();
    for (;;) {
        if (FoundCount() < 2) {
            if (net) net->setJoinAttractSync(false);
        } else {
            CopyLowestIdle(&p.lowestIdle, false, false, true);
        }
        if (!Proc()) break;
        if (FoundCount() >= 2) CheckBattleEntry(&p.challenger, &p.challengeFrames);
        if (p.challenger && ++p.challengeFrames > kChallengeFrames) break;
        p.carScene->SetLights();
        // Comes after Proc, so a pose or angle set in this step is handed to the car and its
        // shadow before the frame is given up.
        p.carScene->car->Update();
        Yield();
    }

    if (monitor) {
        monitor->SceneEndLerp();
        change.SetEnd();
        // The cast comes before the halving: 0.75 s at 60 frames a second is 45, and 45 / 2 waits
        // 22 frames.
        for (int i = 0; i < int(monitor->GetSceneChangeTime() * float(FrameRate())) / 2; ++i) Yield();
    }
    if (fader) fader->setFade(1, 0, 0.5f, true);
    while (!FadeDone()) Yield();

    if (game) game->m_mergeIdleScreen = true;
    clApplication* app = clApplication::getInstance();
    if (p.challenger) {
        if (app) app->m_next_seq = 23;
    } else {
        if (net) net->setJoinAttractStart(true);
        if (app) app->m_next_seq = 0;
    }
    change.Exit();
}

void clSeq3dExplanationThread::Draw2D() {
    stPimpl& p = *m_pimpl;
    p.spritesA->draw(0, 0, 0, 0);
    p.spritesA->begin();
    if (p.moviePhase)
        p.movie.draw(false);
    else
        p.carLayer.draw(false);
    p.spritesA->end();
}

// Back to front: background, 2D layer, notices, credit, then the car scene. The car scene is drawn
// in the movie phase too, while the eye still stands at x 95, some 92 units to the side of the
// car.
void clSeq3dExplanationThread::Draw() {
    stPimpl& p = *m_pimpl;
    if (!p.moviePhase) {
        p.spritesB->begin();
        p.background.draw(false);
        p.spritesB->end();
        p.spritesB->draw(0, 0, 0, 0);
    }
    Draw2D();
    if (CameraNotice()) p.emergency->Draw();
    if (Effect3DOff()) p.emergency->Not3dDraw();
    if (p.creditShown) p.credit->Draw();
    p.carScene->Draw();
    if (const clGame* game = clGame::getInstance())
        if (game->m_attractCommon) game->m_attractCommon->Draw();
}

int Seq3dExplanation() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeq3dExplanationThread>() : 0;
}
