// What the attract demo's two files share: its constants, the small
// helpers over the singletons it drives, and the thread's private state.
// Only SeqAttractDemo.cpp (the thread, its showcase and drawing) and
// SeqAttractDemoReplay.cpp (the recorded race's replay loop) include it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "attract_console/AttractConsole.h"
#include "attract_console/AttractDemoObject.h"
#include "attract_console/AttractNitroCaution.h"
#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/MatrixBuilder.h"
#include "common/PixcamImageResourceManager.h"
#include "common/ScreenSize.h"
#include "common/Shader.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/Monitor3D.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "network/Net.h"
#include "race_draw/BOManager.h"
#include "race_draw/EffectManager.h"
#include "seq/AtractGame.h"
#include "seq/AttractScreenLink.h"
#include "seq/RaceEnvSound.h"
#include "seq/RaceScene.h"
#include "seq/attract/AttractBg.h"
#include "seq/attract/NitroObj.h"
#include "seq/attract/PlayerMarker.h"
#include "seq/attract/SeqAttractDemo.h"
#include "seq/select/Monitor3DStartSequence.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Emergency2d.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CoinErrorProc.h"
#include "system/Console.h"
#include "system/Graphics.h"
#include "system/LampPack.h"
#include "testmode/TestMode.h"

namespace nsAttractDemoPrivate {

constexpr const char* kCourse = "london";
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kFarClip = 1000000.0f;
constexpr int kSceneCameraWait = 6;
constexpr int kJoinDemo = 6;
constexpr int kBattleEntryCode = 23;
// Below this frame the replay loop searches afresh several times in one pass; from it on, those
// repeated searches stop.
constexpr int kResearchBelow = 2810;  // the course-line search runs afresh before this frame
// At 3799 the replay jumps back to the place it noted at 3700, once only, so this stretch plays
// twice, the second time with its own camera list.
constexpr int kRepeatFrom = 3700, kRepeatTo = 3799;
// Half-open window: the rivals change places from frame 2621 up to and including 2798.
constexpr int kSwapFrom = 2621, kSwapTo = 2799;
// Frames that the replay leaves at once: 2598 becomes 2600 and 2621 becomes 2622, with the data
// and camera indices moved by the same amount.
constexpr int kSkip1 = 2598, kSkip2 = 2621;
constexpr int kVoice2 = 2485, kVoice3 = 3600;
constexpr int kRivalStyleFrame = 3841;
constexpr int k3dMaxFrame = 4180, k3dNormalFrame = 4330;
constexpr int kOneshotVoice1 = 114, kOneshotVoice2 = 115, kOneshotVoice3 = 116, kOneshotStop = 24;
constexpr int kBgmLondon = 7, kBgmOther = 3;
constexpr int kSyncTries = 61, kSyncPasses = 181;
constexpr int kPhotoFirstSlot = 2327, kPhotoRotSlot = 2330;
constexpr int kRivalSlots = clAttractDemoData::kRivalSlots;
constexpr int kShowcaseLight = -3;  // a bright fixed light for the showcase stage, not a course light
constexpr float kFaceLift = 12.0f, kIconLift = 30.0f;

const char* const kFaceFiles[2][3] = {
    {"data/model/attract/face_a_at.bin", "data/model/attract/face_a_at_m.bin",
     "data/model/attract/face_a_at02.bin"},
    {"data/model/attract/face_b_at.bin", "data/model/attract/face_b_at_m.bin",
     "data/model/attract/face_b_at02.bin"},
};

inline void SetCoinErrorEnable(bool on) {
    if (clCoinErrorProc* c = clCoinErrorProc::getInstance()) c->m_enable = on;
}

// Without a game object the group counts as agreed, so a caller is not held up by a missing
// singleton.
inline bool LinkGroupAgreed() {
    const clGame* g = clGame::getInstance();
    return !g || g->m_linkGroupAgree;
}

// The showcase's view: looking from its eye to its target, upright, with its
// field of view (radians, given to the scene in degrees).
inline void ShowProductView(clRaceScene& scene, const clAttractDemoData::stProductParam& product) {
    clMatrix44f view;
    CreateLookAtMatrix(&view, product.eye[0], product.eye[1], product.eye[2], product.target[0],
                       product.target[1], product.target[2], 0, 1, 0);
    // The product is taken in double and narrowed once at the end; the last argument is the near
    // clip distance.
    scene.SetCameraParam(static_cast<float>(static_cast<double>(product.fov) * 57.29577951308232), kFarClip,
                         0.1f);
    scene.SetViewMatrix(view);
}

// The title letters' world matrix: rotations about x, y and z and a scale of
// 1.8, placed at the product target.
inline clMatrix44f TitleLettersMatrix(const float* target) {
    auto mul = [](const float a[3][3], const float b[3][3], float out[3][3]) {
        for (int j = 0; j < 3; ++j)
            for (int c = 0; c < 3; ++c) {
                float v = 0;
                for (int k = 0; k < 3; ++k) v += a[j][k] * b[k][c];
                out[j][c] = v;
            }
    };
    // The angles are radians, roughly -6.3, 25.2 and 1.1 degrees about x, y and z.
    const float cx = std::cos(-0.11f), sx = std::sin(-0.11f), cy = std::cos(0.44f), sy = std::sin(0.44f),
                cz = std::cos(0.02f), sz = std::sin(0.02f);
    const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    const float sc[3][3] = {{1.8f, 0, 0}, {0, 1.8f, 0}, {0, 0, 1.8f}};
    float a[3][3], b[3][3], r[3][3];
    // The order of the three rotations matters, since they do not commute. The scale is the same
    // on all axes, so its place in the chain would not change the result.
    mul(rx, ry, a);
    mul(a, rz, b);
    mul(b, sc, r);
    clMatrix44f m;
    for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c) m.m[4 * j + c] = r[j][c];  // stored row j
    m.m[3] = m.m[7] = m.m[11] = 0;
    // The target is written after the products, so the 1.8 scale does not reach the position.
    m.m[12] = target[0], m.m[13] = target[1], m.m[14] = target[2], m.m[15] = 1;
    return m;
}

// The entry a DEMOFACE car number stands for: 0 this cabinet's own, else
// car + 3, with cars 4 and 5 taken as 2 and 1.
inline int FaceEntry(int car, int own, bool second) {
    if (car == 0) return own;
    // Each exchange holds for one side only: car 4 gives entry 5 when `second` is false but 7 when
    // it is true, and car 5 gives entry 4 when `second` is true but 8 when it is false.
    if (!second && car == 4) car = 2;
    if (second && car == 5) car = 1;
    return car + 3;
}

// Car id and the seven part ids of each demo car.
const int kAttractCarData[8][8] = {
    {1, 2, 1, 1, 1, 2, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1}, {4, 1, 1, 1, 1, 1, 1, 1}, {3, 3, 7, 1, 1, 2, 1, 8},
    {7, 1, 1, 2, 1, 3, 2, 4}, {8, 1, 1, 2, 1, 1, 3, 6}, {5, 1, 1, 2, 1, 1, 1, 3}, {6, 3, 1, 2, 1, 2, 3, 4},
};

inline clGame* Game() { return clGame::getInstance(); }
inline clNet* Net() { return clNet::getInstance(); }
inline clAtractGame* Attract() { return clAtractGame::getInstance(); }
inline clMonitor3D* Monitor() { return GetGraphicsMonitor3D(); }

inline void OneshotPlay(int id) { nsAudio::SNDOneshotPlay(static_cast<nsAudio::emOneshotType>(id)); }
inline void OneshotStop(int id) { nsAudio::SNDOneshotStop(static_cast<nsAudio::emOneshotType>(id)); }

// Stops all four ids without asking which one is playing, so a caller need not know how far the
// demo got.
inline void StopVoices() {
    for (int id : {kOneshotVoice1, kOneshotVoice2, kOneshotVoice3, kOneshotStop}) OneshotStop(id);
}

inline void ResearchAll() {
    if (clLineManager* l = clLineManager::getInstance()) l->ResearchAll();
}

// Needs both the graphics object and its fader; if either is missing the request is dropped and
// nothing is kept for later.
inline void SetFade(float from, float to, float seconds, bool black) {
    if (clGraphics* g = clGraphics::getInstance())
        if (clFader* f = g->getFader()) f->setFade(from, to, seconds, black);
}

// Falls back to 60 without an application system, so times in seconds can still be turned into
// frame numbers.
inline int FrameRate() {
    const clAppSystem* sys = clAppSystem::getInstance();
    return sys ? sys->getFrameRate() : 60;
}

// One index must pass all three tests together; an offer at one and a found flag at another do not
// add up. A missing net or a found count below 2 answers false before any index is tried.
inline bool BattleEntryOnLink() {
    clNet* net = Net();
    if (!net || net->getFoundCount() <= 1) return false;
    for (int i = 0; i < 4; ++i)
        if (nsAttractScreen::BattleEntryOffered(net, i) && net->CheckFound(i) && net->isFound(i)) return true;
    return false;
}

}  // namespace nsAttractDemoPrivate

// State that outlives a single pass of the thread. Three positions run side by side: `frame` on
// the scripted timeline, `dataIndex` in the recorded car and HUD lists, and `cameraIndex` in the
// camera list. They may differ, because cuts move only the first and slow motion can hold the
// camera apart from the cars.
struct clSeqAttractDemoThread::stPimpl {
    int frame = 0;
    // 0 switches off the replay's test for having passed the end frame.
    int endFrame = 0;
    int playerSlot = 0;
    int demoCar = 0;
    int dataIndex = 0, prevDataIndex = 0;
    // Tyre steps in 0..7, one for the player and one handed round the rivals.
    int wheelRow = 0, wheelRowNext = 1;
    bool drawOff = false, hudOff = false, markerHidden = false;
    bool battleSeen = false, pixcamSet = false, repeatPass = false, demoObjectShown = true;
    bool nitroShown = false;
    // The replay starts the stream only after `bgmPending` is cleared, and `bgmStarted` keeps it
    // from starting twice.
    bool bgmPending = true, bgmStarted = false;
    int bgmDelay = 10;
    int yieldCount = 0;
    int linkLostFrames = 0;
    int slowIndex = 0;
    bool savedLensFlare = false, savedBloom = false, savedMapAnd2d = false, savedBreakObject = false,
         savedDepthWrite = false, savedPostEffect = true;
    int rivalIconOrder[nsAttractDemoPrivate::kRivalSlots] = {};
    float iconScreenPos[2][2] = {};
    bool switchesSaved = false;
    int carOfEntry[clRaceCarParam::kEntryNum] = {};
    clRaceCarParam carParam;

    // Replay loop state.
    int cameraIndex = 0;
    bool slowActive = false, slowFalling = false, slowRising = false;
    // Fractional twins of the integer positions. At a rate of 0.25 an integer could not move at
    // all, while 100.0 reaches 101 after four passes.
    float slowRate = 0.1f, replayPos = 0, cameraPos = 0, framePos = 0;
    // Cursors to the next unused cue row. They only move forward, so the rows must be in timeline
    // order.
    int nitroCursor = 0, cutCursor = 0;
    int objCursor = 0;
    bool objSlowActive = false, objFalling = false, objRising = false, faceActive = false;
    float objRate = 0.1f;
    // `cutJustDone` holds the frame number for one pass after a cut; `replayDone` allows the jump
    // back only once.
    bool cutJustDone = false, swapWindow = false, replayDone = false;
    int repeatIndex = 0, repeatFrame = 0, repeatCamera = 0;
};
