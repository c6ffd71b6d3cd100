/*
 * Builds a race, steps it frame by frame, and closes it down into the after-race screens; the
 * battle thread reuses the same parts with m_battle set. The constructor prepares the scene, the
 * cars and the engine, and creates the after-race fibers suspended. Run calls RaceFrame until it
 * returns true, then RaceEnd, then resumes those fibers one by one. m_finishTimer splits a race in
 * two: below zero it is still being driven, above zero PhaseStepPostRace decides when it ends.
 * StopRace ends the engine, called from RaceEnd in a single race and from the destructor in a
 * battle.
 */
#include "seq/SeqRaceSingle.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "audio/SNDApi.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "common/FileCacheManager.h"
#include "common/GroundColl.h"
#include "common/ImageResourceManager.h"
#include "common/MatrixBuilder.h"
#include "common/Random.h"
#include "common/SeqCache.h"
#include "common/SpriteAnime.h"
#include "draw/DrawManager.h"
#include "draw/Monitor3D.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "game/Preload.h"
#include "network/Net.h"
#include "race_draw/CarResourceManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/ObjectSoundManager.h"
#include "race_draw/ShadowManager.h"
#include "seq/ProductCamera.h"
#include "seq/RaceCarFeed.h"
#include "seq/RaceEnvSound.h"
#include "seq/RaceReadyCamera.h"
#include "seq/RaceScene.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/afterrace/SeqDressUpParts.h"
#include "seq/afterrace/SeqFinishGetStar.h"
#include "seq/afterrace/SeqNitroInfoToPinRegister.h"
#include "seq/afterrace/SeqUsePixcamLicense.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CameraDeviceManager.h"
#include "system/Graphics.h"
#include "system/LampPack.h"
#include "testmode/TestMode.h"

namespace {

constexpr float kStartReadyCountDown = 8.083333f;
constexpr float kPostRaceTimer = 2.5f;
// 2.5 / 0.016 is 156.25, so the timer runs out on its 157th step, about 2.6 seconds at 60 fps and
// twice that at 30.
constexpr float kPostRaceStep = 0.016f;  // per frame, at any frame rate
constexpr float kFarClip = 1000000.0f;
constexpr float kOverlayZ = -0.5f;
constexpr float kGameScreenLength = 5.0f;
constexpr float kRadToDeg = 57.29578f;
constexpr int kSceneRacing = 22;
constexpr int kSceneRaceOver = 23;
constexpr int kShutterAnime = 99;
constexpr int kWaitAnime = 138;
constexpr int kRivalMarkerBack = 1278;
// Compared with the sceneId of the loaded image rows in the destructor; a group added here is
// unloaded when the race thread goes away.
const int kFreedImageGroups[] = {7, 65, 57, 41, 66, 20, 51, 60};

// The game object must exist for the whole life of the thread: its pointer is used without a test,
// while the network, monitor and fader are tested first.
clGame* Game() { return clGame::getInstance(); }
clNet* Net() { return clNet::getInstance(); }
clMonitor3D* Monitor() { return GetGraphicsMonitor3D(); }

clFader* Fader() {
    clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

void SetFade(float from, float to, float seconds) {
    if (clFader* f = Fader()) f->setFade(from, to, seconds, true);
}

void SetViewClear(bool on) {
    if (clGraphics* g = clGraphics::getInstance()) g->setViewClear(on);
}

void SetMenu3DScene(int scene) {
    if (clSwitch3DDispObject* o = clMenuObjectManager::GetSwitch3DDispObject()) o->SetScene(scene);
}

bool PlayerSet(int entry) { return clGame::GetStGamePlayer(&Game()->m_player[entry]) != GAME_PLAYER_NONE; }

int OwnEntry() { return Game()->m_pcbId; }

int PlayState() { return Game()->m_playState.eState; }

// Restores the monitor's state pushed at the goal, keeping the current strength switch.
void PopMonitorKeepSwitch(clMonitor3D* m) {
    // The IsPush test lets both RaceEnd and the destructor call this, and makes it do nothing
    // after a time-up, where no state was pushed.
    if (!m || !m->IsPush()) return;
    const int sw = m->GetSwitch();
    m->Pop();
    m->SetSwitch(sw);
}

// Also turns the side parallax line back on, which Run switched off at the start of the race.
void ResetGameScreenLengths(clMonitor3D* m) {
    if (!m) return;
    for (int sw : {1, 2}) m->SetGameScreenLength(kGameScreenLength, sw);
    m->SetDrawSideParallaxLine(true);
}

void RemoveFromDrawList(clFiber* fiber) {
    clApplication* app = clApplication::getInstance();
    if (!app) return;
    // The slot is emptied and not erased, so the other entries keep their places in the list.
    for (clFiber*& f : app->m_draw_fiber)
        if (f == fiber) f = nullptr;
}

void RegisterDraw(clFiber* fiber) {
    clApplication* app = clApplication::getInstance();
    if (app && fiber && !fiber->IsKilled()) app->RegisterDrawFiber(fiber);
}

void SuspendNew(clFiber* f) {
    if (f) f->Suspend();
}

// L of the finish camera: its last frame at this frame rate, 0 without a path.
int LastFinishFrame(int count, int fps) {
    if (count < 1) return 0;
    // The path is taken as 60 records a second: 300 records give 300 - 2 = 298 at 60 fps and 150 -
    // 2 = 148 at 30 fps.
    return static_cast<int>(static_cast<float>(count) * (1.0f / 60.0f) * static_cast<float>(fps)) - 2;
}

}  // namespace

const char* const clSeqRaceSingleThread::FINISH_CAMERA_FILE[3] = {"data/finish/camera/finish_cam1.bin",
                                                                  "data/finish/camera/finish_cam2.bin",
                                                                  "data/finish/camera/finish_cam3.bin"};

clSeqRaceSingleThread::clSeqRaceSingleThread() : clSeqRaceSingleThread(false) {}

// The order matters: the scene must exist before the cars are created in it, the cars before their
// types are copied into the config, and the config before CSeqInit starts the engine that
// RaceFrame steps.
clSeqRaceSingleThread::clSeqRaceSingleThread(bool battle) : m_battle(battle) {
    clGame* game = Game();
    if (const clAppSystem* sys = clAppSystem::getInstance()) m_fps = sys->getFrameRate();
    m_input = new clGameInput;
    m_productCamera = new clProductCamera;
    m_lampPack = new clLampPack;
    m_lampPack->SetType(clLampPack::TYPE_GAME_RACE);
    m_lampPack->disableNitro = m_lampPack->disableView = m_lampPack->disableSwitch3D = true;

    const enGameCourseId course = game->m_course;
    // Only a battle fills the mask here; its Run uses it to choose which cabinets to wait for.
    if (m_battle) m_entryMask = game->m_battlePcbBits;
    clRaceScene::stConstructParam param{4, course, true, true, true, false, false};
    m_scene = new clRaceScene(param);
    m_readyCamera = new clRaceReadyCamera;

    for (int e = 0; e < clGame::kPlayerNum; ++e)
        if (PlayerSet(e))
            m_scene->SetImageReplaceRivalMarkerBack(e, kRivalMarkerBack,
                                                    game->GetCamFrameImageId(e, game->m_photoFrame[e], 1));

    // An after-race screen that finds no free fiber slot is left out; the others still run.
    m_fiberDressUp = CreateDressUpParts();
    SuspendNew(m_fiberDressUp);
    if (!game->m_pinPlayer) {
        m_fiberNitroInfo = CreateNitroInfoToPinRegister();
        SuspendNew(m_fiberNitroInfo);
    }
    // Asked again after the race, when the answer may differ. A screen created here but no longer
    // wanted is never resumed, and the destructor kills it.
    if (PhotoCondition()) {
        m_fiberLicense = CreateUsePixcamLicense();
        SuspendNew(m_fiberLicense);
    }
    m_fiberGetStar = CreateFinishGetStar();
    SuspendNew(m_fiberGetStar);

    clRaceSceneResourceManager* holder = clRaceSceneResourceManager::getInstance();
    // A single race takes over the shutter held by the resource manager when there is one;
    // otherwise a new one is made. In both cases this thread deletes it at the end.
    if (!m_battle && holder) m_shutterAnime = holder->GetShutterAnime(true);
    if (m_shutterAnime) {
        m_shutterAnime->setAnime(5, 120, 0, 1);
    } else {
        m_shutterAnime = new clSpriteAnime;
        m_shutterAnime->setAnime(kShutterAnime, 5, 119, 0, 1);
    }
    m_shutterAnime->loadSprite();
    if (m_battle) {
        m_waitSprite = new clSpriteAnime;
        m_waitSprite->setAnime(kWaitAnime, 6, 0, 0, 1);
    }

    int n = Rand::Get(0, 3);
    // Keeps the index inside the three-entry file table: a 3 becomes 0.
    if (n > 2) n = 0;
    m_productCamera->Init(FINISH_CAMERA_FILE[n]);
    // The fade out starts 1.33 seconds before the last camera frame: 298 - 80 = 218 for 300
    // records at 60 fps. Without a path it is 0 - 80 = -80.
    m_fadeStartFrame =
        LastFinishFrame(m_productCamera->GetFrameCount(), m_fps) - static_cast<int>(m_fps * 1.3333334f);

    const int own = OwnEntry();
    clCarResourceManager* cars = clCarResourceManager::getInstance();
    for (int e = 0; e < clGame::kPlayerNum; ++e) {
        if (!PlayerSet(e)) continue;
        stGamePlayer& p = game->m_player[e];
        clCarConstructParam cp;
        cp.SetCarId(clGame::GetStGamePlayerCarId(&p));
        cp.SetParts(*clGame::GetStGamePlayerParts(&p));
        cp.SetScreenEnv(true);
        cp.SetStageId(course);
        cp.SetNitro(game->CheckUsePin(e));
        // A car display that the resource manager already holds is reused; without one the scene
        // builds its own from the same parameters.
        clCarDisp2* disp = cars ? cars->GetCarDisp(static_cast<enGameEntry>(e)) : nullptr;
        if (disp)
            m_scene->CreateCar(e, disp, cp, e == own);
        else
            m_scene->CreateCar(e, cp, e == own);
    }

    // A local copy is completed with the wheel and nSpork values of the cars just created, so
    // m_configPlay itself stays unchanged.
    ek::SConfigPlay config = game->m_configPlay;
    auto copyType = [](ek::SConfigCarType& to, const ek::SConfigCarType& from) {
        to.vFrontWheel = from.vFrontWheel;
        to.vRearWheel = from.vRearWheel;
        to.nSpork = from.nSpork;
    };
    for (int j = 0; j < 4; ++j) {
        ek::SConfigCarType t;
        // Places without a cabinet, or without a car in the scene, keep the values they came with.
        if (!config.Friend.bPcbAry[j] || !m_scene->GetSConfigCarType(j, &t)) continue;
        copyType(config.Friend.CarType[j], t);
        if (j == own) copyType(config.MyCar.CarType, t);
    }
    for (int j = 0; j < ek::SConfigTarget::kNum; ++j) {
        ek::SConfigCarType t;
        // Scene entries 0 to 3 are the cabinets, so target j is entry j + 4: target 0 reads entry
        // 4.
        if (m_scene->GetSConfigCarType(j + 4, &t)) copyType(config.Target.CarType[j], t);
    }
    game->CSeqInit(config);

    m_cameraInfo = ek::SInfoCarCamera{};
    m_cameraInfo.mCamera.identity();
    m_cameraInfo.fFov = 0.8f;
    m_cameraInfo.fNear = 5.0f;
    m_isFinish = false;
    // A negative value means the post-race timer is not running; RaceFrame tests for above zero.
    m_finishTimer = -1.0f;

    game->m_raceActive = true;
    game->m_raceFinished = false;
    game->m_timeUp = false;
    game->m_raceOver = false;
    if (m_battle) std::srand(static_cast<unsigned>(std::time(nullptr)));

    nsRaceEnvSound::SetStage(course);
    clPreload::Race();
    m_scene->DrawFirst();
}

// Must cope with a race that stopped at any point: fibers that already ran are null by now, and
// the monitor's lock and pushed state are undone only if still there.
clSeqRaceSingleThread::~clSeqRaceSingleThread() {
    for (clFiber** f : {&m_fiberNitroInfo, &m_fiberDressUp, &m_fiberLicense, &m_fiberGetStar}) {
        if (*f) (*f)->Kill();
        *f = nullptr;
    }
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        for (int group : kFreedImageGroups)
            for (int id = images->getFileCount() - 1; id >= 0; --id) {
                const clImageResourceManager::stFileData* row = images->getFileData(id);
                if (row && static_cast<int>(row->sceneId) == group) images->free(id, false);
            }
    }
    if (m_shutterAnime) m_shutterAnime->freeSprite();
    // A single race that reached RaceEnd is already stopped and is skipped here. A battle gets its
    // only StopRace call at this place.
    if (m_battle || !m_isEnd) StopRace();
    clApplication* app = clApplication::getInstance();
    if (app && app->IsLockMonitor3DSetting()) app->UnlockMonitor3DSetting();
    if (clMonitor3D* m = Monitor()) {
        m->SceneEndExit();
        PopMonitorKeepSwitch(m);
        ResetGameScreenLengths(m);
    }
    // Deleted as the concrete class it is (its destructor is not virtual).
    std::unique_ptr<clSpriteAnime>(m_waitSprite).reset();
    std::unique_ptr<clSpriteAnime>(m_shutterAnime).reset();
    delete m_productCamera;
    delete m_input;
    delete m_readyCamera;
    delete m_scene;
}

// The items that stop the race, once (m_isEnd); a battle's destructor always
// does them, without the music stop and the join state.
void clSeqRaceSingleThread::StopRace() {
    clGame* game = Game();
    // The two branches also differ in the setSingle value: true after a battle, false after a
    // single race.
    if (m_battle) {
        game->m_raceActive = false;
        game->CSeqEnd();
        nsRaceEnvSound::Reset();
        if (clNet* net = Net()) net->setSingle(true);
    } else {
        game->m_raceActive = false;
        SetSceneState(kSceneRaceOver);
        nsAudio::SNDStreamStop();
        game->CSeqEnd();
        nsRaceEnvSound::Reset();
        if (clNet* net = Net()) net->setSingle(false);
    }
    delete m_lampPack;
    // RaceYield tests this pointer before updating the lamps, and the null keeps the pack from
    // being deleted twice.
    m_lampPack = nullptr;
    m_isEnd = true;
}

// Writes the local scene and the announced join state together, since partners in a battle judge
// this cabinet by the latter.
void clSeqRaceSingleThread::SetSceneState(int scene) {
    Game()->m_scene = static_cast<enGameScene>(scene);
    if (clNet* net = Net()) net->setJoinState(scene);
}

// Any one of three reasons is enough. The result is false only when the test mode's camera check
// fails, the config has a camera device enabled, and no photo is stored in the pin player's data.
bool clSeqRaceSingleThread::PhotoCondition() const {
    bool inUse = false;
    if (const clTestMode* tm = clTestMode::getInstance()) {
        // Mode 1 asks the device itself and needs it to be free of errors; in other modes the
        // manual setting decides.
        if (tm->m_cameraMode == 1) {
            const clCameraDeviceManager* cam = clCameraDeviceManager::getInstance();
            inUse = cam && !cam->IsError();
        } else {
            inUse = tm->m_manualCamera != 0;
        }
    }
    const clConfig* cfg = clConfig::getInstance();
    const bool noDevice = !cfg || !cfg->USE_CAMERA_DEVICE;
    clGame* game = Game();
    // CheckPinPlayerData comes first, so the data is read only when the check passes.
    const bool pinPhoto = game->CheckPinPlayerData() && game->GetPinPlayerData().m_photo.m_make != 0;
    return inUse || noDevice || pinPhoto;
}

// The result may not be ready on the first try, so callers try again later. m_resultTaken records
// that one did succeed, which RaceStars needs.
bool clSeqRaceSingleThread::TakeResult() {
    if (!Game()->UpdateResult()) return false;
    m_resultTaken = true;
    return true;
}

int clSeqRaceSingleThread::GetEndFrame() const {
    // A third of a second before the last camera frame: 298 - 20 = 278 for 300 records at 60 fps.
    // Without a path it is -20, so the end test in PhaseStepPostRace passes at once.
    return LastFinishFrame(m_productCamera->GetFrameCount(), m_fps) - static_cast<int>(m_fps * 0.33333334f);
}

void clSeqRaceSingleThread::Draw() {
    // A battle draws through its own override of this method.
    if (m_battle) return;
    m_scene->SetDraw2D(Game()->m_playState.bFlag1 != 0);
    m_scene->Draw();
    m_shutterAnime->draw(false);
}

void clSeqRaceSingleThread::RaceYield() {
    // The lamps stand still during the countdown, and the pack is gone once StopRace has run.
    if (m_lampPack && PlayState() != ek::EPlayState_CountDown) m_lampPack->Update();
    clFiber::Yield();
}

void clSeqRaceSingleThread::Run(void*) {
    SetSceneState(kSceneRacing);
    SetFade(1.0f, 1.0f, 0.0f);
    // The view is only cleared while SetupFirst prepares the scene, and shown normally from then
    // on.
    SetViewClear(true);
    if (clMonitor3D* m = Monitor()) m->SetDrawSideParallaxLine(false);
    m_scene->SetupFirst();
    SetViewClear(false);
    SetMenu3DScene(1);
    nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(35));

    while (!RaceFrame()) {
    }
    RaceEnd();

    clGame* game = Game();
    const bool photo = PhotoCondition();
    if (!photo) game->m_photoUse = false;
    // A null entry stands for a screen that does not apply: the nitro information is for players
    // without a pin, the licence screen needs the photo condition.
    clFiber** order[] = {&m_fiberGetStar, &m_fiberDressUp, game->m_pinPlayer ? nullptr : &m_fiberNitroInfo,
                         photo ? &m_fiberLicense : nullptr};
    for (clFiber** h : order) {
        if (!h || !*h) continue;
        clFiber* f = *h;
        f->Resume();
        nsApplication::LogSequenceStart(f);
        // RaceEnd took this thread off the draw list, so each screen registers itself for drawing
        // in its place.
        RegisterDraw(f);
        while (!f->IsKilled()) clFiber::Yield();
        *h = nullptr;
    }
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

// Plays one frame and returns true when the race is over, in which case it returns early without a
// yield. Input, engine step and info update come first, because the scene, effects and camera
// below read their results.
bool clSeqRaceSingleThread::RaceFrame() {
    clGame* game = Game();
    m_input->update();
    game->CSeqExec(*m_input);
    game->UpdateInfo();
    game->m_carParam.GetSInfoCarCamera(&m_cameraInfo);

    int state = PlayState();
    // Comparing with the previous frame's state makes the start sound and StartRace happen once,
    // on the change from countdown to run.
    if (m_prevState == ek::EPlayState_CountDown && state == ek::EPlayState_Run) {
        nsAudio::SNDOneshotStop(nsAudio::emOneshotType(35));
        nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(36));
        m_scene->StartRace();
        state = PlayState();
    }
    m_prevState = state;

    // The flag makes this a single call, although the countdown stays below the limit afterwards.
    if (!m_readyStarted && game->m_info2DPlay.fCountDown <= kStartReadyCountDown) {
        m_readyStarted = true;
        m_scene->StartReady();
    }

    nsRaceCarFeed::Feed(*m_scene, *game);

    if (clEffectManager* fx = clEffectManager::getInstance()) {
        // From the goal on, the first blur value is held at 0 and nitro is off, whatever the
        // engine still reports.
        if (!m_isFinish) {
            fx->SetBlurParameter(m_cameraInfo.fNitro[0], m_cameraInfo.fNitro[1]);
            fx->SetNitroFlag(game->m_info2DMeter.bNitroOn != 0);
        } else {
            fx->SetBlurParameter(0.0f, m_cameraInfo.fNitro[1]);
            fx->SetNitroFlag(false);
            fx->m_nitro_dof = false;
        }
    }

    bool end = false;
    // Once the timer is armed, the branches below are closed, so the time-up or goal setup runs
    // once and the first of the two wins.
    if (m_finishTimer > 0.0f) {
        PhaseStepPostRace(state, &end);
    } else if (state == ek::EPlayState_TimeUp) {
        if (m_timeUpVoiceDue) {
            m_timeUpVoiceDue = false;
            nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(238));
        }
        if (TakeResult()) m_isRankingSet = true;
        // m_isFinish stays false after a time-up, so the view keeps following the race camera
        // while the timer runs down.
        m_finishTimer = kPostRaceTimer;
        m_scene->SetTimeUp();
        game->m_timeUp = true;
        if (m_battle) SetSceneState(kSceneRaceOver);
    } else if (state == ek::EPlayState_GoalWait || state == ek::EPlayState_Goal) {
        nsAudio::SNDStreamFade(500, 0.85f);
        m_scene->SetFinish(ek::EPlayState(8));
        // If the result is not ready yet, PhaseStepPostRace repeats this on the following frames.
        if (TakeResult()) {
            m_scene->SetFinishRanking(ek::EPlayState(8));
            m_isRankingSet = true;
        }
        if (clEffectManager* fx = clEffectManager::getInstance()) fx->EraseNitroEffect();
        m_scene->SetFinishZ(kOverlayZ);
        m_scene->SetFinishRankingZ(kOverlayZ);
        if (!game->m_timeUp)
            if (clMonitor3D* m = Monitor()) {
                // The lock and the pushed state are undone in RaceEnd, or by the destructor if the
                // race never gets there.
                if (clApplication* app = clApplication::getInstance()) app->LockMonitor3DSetting();
                m->Push();
                m->SetGameScreenLength(kGameScreenLength, 1);
                m->SetGameScreenLength(kGameScreenLength, 2);
            }
        m_isFinish = true;
        m_finishTimer = kPostRaceTimer;
        game->m_raceFinished = true;
        if (m_battle) SetSceneState(kSceneRaceOver);
    }
    if (end) return true;

    const float fovDeg = m_cameraInfo.fFov * kRadToDeg;
    if (state == ek::EPlayState_CountDown) {
        SetFade(0.0f, 1.0f, 0.01f);
        // Passes the address of the matrix's z translation, before the matrix is handed to the
        // scene.
        m_readyCamera->Update(&m_cameraInfo.mCamera[14]);
        m_scene->SetCameraParam(fovDeg, kFarClip, m_cameraInfo.fNear);
        m_scene->SetViewMatrix(m_cameraInfo.mCamera);
    } else if (!m_isFinish) {
        m_scene->SetCameraParam(fovDeg, kFarClip, m_cameraInfo.fNear);
        // mCamera is a view matrix, so it is inverted to get the camera's place in the world,
        // moved along the camera's own axes, and inverted back. A nitro offset of (0, 0, 2) adds
        // twice elements 8 to 10 to the position in 12 to 14.
        clMatrix44f world = m_cameraInfo.mCamera.inverse();
        if (const clEffectManager* fx = clEffectManager::getInstance())
            for (int axis = 0; axis < 3; ++axis)
                for (int k = 0; k < 3; ++k) world[12 + k] += world[4 * axis + k] * fx->m_nitro_offset[axis];
        m_scene->SetViewMatrix(world.inverse());
    } else if (state == ek::EPlayState_Goal || (m_battle && state == ek::EPlayState_GoalWait)) {
        FinishCamera();
    }

    m_scene->Update();
    m_shutterAnime->update();
    if (m_battle)
        if (clNet* net = Net()) net->setJoinRank(game->m_info2DRival.nZero);
    // Comes last, so the scene and shutter are up to date when the frame is given up.
    RaceYield();
    return false;
}

// Two ways to end: the finish camera passes its end frame, or the timer runs out. The camera test
// applies in a battle or in the goal state; a time-up in a single race ends by the timer.
void clSeqRaceSingleThread::PhaseStepPostRace(int state, bool* end) {
    if (!m_isRankingSet && TakeResult()) {
        m_scene->SetFinishRanking(ek::EPlayState(8));
        m_isRankingSet = true;
    }
    m_scene->SetFinishRankingZ(kOverlayZ);
    const int endFrame = GetEndFrame();
    if ((m_battle || state == ek::EPlayState_Goal) && m_finishCamFrame > endFrame) {
        *end = true;
    } else if (m_isWaitTimeUp) {
        // While m_isWaitTimeUp is set the timer stands still. A time-up clears it, and counting
        // starts on the next frame.
        if (state == ek::EPlayState_TimeUp) m_isWaitTimeUp = false;
    } else {
        m_finishTimer -= kPostRaceStep;
        if (m_finishTimer <= 0.0f) *end = true;
    }
}

void clSeqRaceSingleThread::FinishCamera() {
    // A battle needs the exact frame, so a negative start frame, as with no path, never fades. A
    // single race accepts any later frame too, so there the fade begins at once.
    const bool startFade = m_battle ? (m_fadeStartFrame >= 0 && m_finishCamFrame == m_fadeStartFrame)
                                    : (!m_fadeStarted && m_finishCamFrame >= m_fadeStartFrame);
    if (startFade && !m_fadeStarted) {
        m_fadeStarted = true;
        SetFade(1.0f, 0.0f, 0.5f);
        if (clMonitor3D* m = Monitor()) m->SceneEndLerp();
    }
    const std::vector<stCamData>& path = m_productCamera->GetCamData();
    // With no records the scene keeps its last view.
    if (path.empty()) {
        // The count still goes on, because the end of the race is judged by it.
        ++m_finishCamFrame;
        return;
    }
    clMatrix44f body;
    const ek::SInfoCarDisp* disp = Game()->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(OwnEntry()));
    if (disp) body = disp->mBody;
    // Frames past the end of the path hold its last record.
    const size_t k = static_cast<size_t>(m_finishCamFrame) < path.size()
                         ? static_cast<size_t>(m_finishCamFrame)
                         : path.size() - 1;
    const stCamData& r = path[k];
    // Turns a point given relative to the car into a world position: with an unrotated car at (10,
    // 0, 0), the point (0, 2, 5) becomes (10, 2, 5).
    auto apply = [&body](const float* v, float* out) {
        for (int i = 0; i < 3; ++i)
            out[i] = body[i] * v[0] + body[4 + i] * v[1] + body[8 + i] * v[2] + body[12 + i];
    };
    float eye[3], target[3];
    apply(r.eye, eye);
    apply(r.target, target);
    // The record holds the roll in degrees; a roll of 0 gives the up vector (0, 1, 0).
    const float a = r.roll * 3.14159265f / 180.0f;
    m_finishView.identity();
    CreateLookAtMatrix(&m_finishView, eye[0], eye[1], eye[2], target[0], target[1], target[2], std::sin(a),
                       std::cos(a), std::sin(a));
    // Uses a fixed near plane of 1.0 in place of the race camera's fNear.
    m_scene->SetCameraParam(m_cameraInfo.fFov * kRadToDeg, kFarClip, 1.0f);
    m_scene->SetViewMatrix(m_finishView);
    m_cameraInfo.mCamera = m_finishView;
    ++m_finishCamFrame;
}

// Winds the race down in both modes. A single race is stopped here and its next loads started; a
// battle keeps its engine and only changes what it draws.
void clSeqRaceSingleThread::RaceEnd() {
    clGame* game = Game();
    game->m_raceOver = true;
    if (m_battle) SetSceneState(kSceneRaceOver);
    // After a goal FinishCamera handles the fade, so only a time-up has to fade out here.
    if (game->m_timeUp) {
        if (clObjectSoundManager* sounds = clObjectSoundManager::getInstance())
            sounds->Stop(static_cast<nsAudio::emOneshotType>(96));
        SetFade(1.0f, 0.0f, 1.0f);
        if (clMonitor3D* m = Monitor()) m->SceneEndLerp();
        // The fader moves in the draw step: without one drawn there is nothing to wait for.
        clApplication* app = clApplication::getInstance();
        while (Fader() && app && app->m_draw && Fader()->getFade() > 0.0f) RaceYield();
    }

    clApplication* app = clApplication::getInstance();
    // Undoes the goal branch of RaceFrame: the lock first, then the pushed monitor state.
    if (app && app->IsLockMonitor3DSetting()) app->UnlockMonitor3DSetting();
    PopMonitorKeepSwitch(Monitor());
    if (clShadowManager* s = clShadowManager::getInstance()) s->ReleaseShadowAll();
    clGroundColl::setGround(nullptr, nullptr);
    SetViewClear(true);
    // A battle's Run goes on calling CSeqExec after this, so its engine must not be ended yet.
    if (!m_battle) StopRace();
    SetMenu3DScene(4);
    ResetGameScreenLengths(Monitor());
    // The after-race screens draw their cars without the race's halved fog colour.
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->fogHalfColor = false;

    // Done before the first after-race fiber is resumed, so the totals are final by then.
    AwardStars();
    nsAudio::SNDStreamStop();
    // Stops Draw from being called for this thread during the after-race screens; the battle
    // thread registers itself again for its final wait.
    RemoveFromDrawList(this);
    if (m_battle) {
        m_isRaceDraw = false;
    } else {
        nsSeqCache::EntrySeqContinue(5);
        if (clFileCacheManager* cache = clFileCacheManager::getInstance()) {
            cache->loadWait(-1);
            cache->startLoad(clFileCacheManager::SPLIT_NONE);
        }
    }
}

// Stars come from this race's result only: the position left by an earlier
// race (or by ClearAll, which reads as first place) must never be paid out.
// The time-up flag is this race's own, so a time-up still pays its 1.
int clSeqRaceSingleThread::RaceStars(bool resultTaken, int place, bool timeUp) {
    // Without a result the place is passed as -1, so a leftover 0 cannot count as a win.
    return clGame::GetRankStar(resultTaken ? place : -1, timeUp);
}

void clSeqRaceSingleThread::AwardStars() {
    clGame* game = Game();
    // One last try, for a race that ended before its result was ready.
    if (!m_resultTaken) TakeResult();
    const int s = RaceStars(m_resultTaken, game->m_playResult.nPlace, game->m_timeUp);
    // The same amount goes to the running total and to the stars gained, so the two stay in step.
    game->m_stars = game->m_stars + s;
    game->m_starsGained = game->m_starsGained + s;
}

// Gives null when there is no application, so callers must test the fiber before using it.
clFiber* CreateSeqRaceSingle() {
    clApplication* app = clApplication::getInstance();
    return app ? app->CreateFiber<clSeqRaceSingleThread>() : nullptr;
}

int SeqRaceSingle() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    clFiber* f = CreateSeqRaceSingle();
    // Registered before Exec so that the race can be drawn from its first frames; a null or killed
    // fiber is passed over.
    RegisterDraw(f);
    return app->Exec(f);
}
