/*
 * Runs a test race, single or linked battle, as a fiber. The constructor builds the scene, the
 * cars and then the race engine; Run calls Frame once per frame until it reports the end; Draw
 * shows the scene and a console readout; the destructor takes everything down. Frame steps the
 * engine first, then passes its state to the cars, effects and camera, and updates the scene last.
 * m_battle separates the two kinds: the performance checker and bar exist only in a single race,
 * so their use must stay behind that test. A finished single race is followed by the graph screen
 * over the log that Frame filled.
 */
#include "debug/run/SeqRaceRunSingle.h"

#include <cmath>
#include <iostream>

#include "audio/SNDApi.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "common/MatrixBuilder.h"
#include "common/Random.h"
#include "debug/DebugScreen.h"
#include "debug/PerformanceLogger.h"
#include "debug/RacePerformanceChecker.h"
#include "debug/SeqPerfLoggerThread.h"
#include "draw/Monitor3D.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "game/Preload.h"
#include "game/ghost/Ghost.h"
#include "network/Net.h"
#include "race_draw/EffectManager.h"
#include "seq/AtractGame.h"
#include "seq/ProductCamera.h"
#include "seq/RaceCarFeed.h"
#include "seq/RaceEnvSound.h"
#include "seq/RaceReadyCamera.h"
#include "seq/RaceScene.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Console.h"
#include "system/Graphics.h"
#include "system/PerformanceMonitor.h"

namespace {

constexpr float kStartReadyCountDown = 8.083333f;
constexpr float kEndTimer = 2.5f;
// Taken off once per frame, not by elapsed time: 2.5 / 0.016 makes the end phase last about 157
// frames.
constexpr float kEndStep = 0.016f;
constexpr float kFarClip = 1000000.0f;
constexpr float kOverlayZ = -0.5f;
constexpr float kGameScreenLength = 5.0f;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.01745328888888889;
// These values are also sent as the join state, and Gathered compares the other cabinets' state
// with kSceneGather, so linked cabinets must agree on them.
constexpr int kSceneGather = 21;
constexpr int kSceneRacing = 22;
constexpr int kSceneRaceOver = 23;
const char* const kFinishCamera[2] = {"data/finish/camera/finish_cam1.bin",
                                      "data/finish/camera/finish_cam2.bin"};

clGame* Game() { return clGame::getInstance(); }
clMonitor3D* Monitor() { return GetGraphicsMonitor3D(); }

void SetFade(float from, float to, float seconds) {
    if (clGraphics* g = clGraphics::getInstance())
        if (clFader* f = g->getFader()) f->setFade(from, to, seconds, true);
}

// The game's scene doubles as this cabinet's join state on the link.
void SetScene(int scene) {
    clGame::getInstance()->m_scene = static_cast<enGameScene>(scene);
    if (clNet* net = clNet::getInstance()) net->setJoinState(scene);
}

bool PlayerSet(int entry) { return clGame::GetStGamePlayer(&Game()->m_player[entry]) != GAME_PLAYER_NONE; }

// The monitor's state as the race found it, and game screen lengths of 5.
void RestoreMonitor() {
    // Called both by EndSteps and by the destructor; the lock and push tests make a second call
    // harmless.
    clApplication* app = clApplication::getInstance();
    if (app && app->IsLockMonitor3DSetting()) app->UnlockMonitor3DSetting();
    clMonitor3D* m = Monitor();
    if (!m) return;
    if (m->IsPush()) {
        // Read before Pop and set again after it, so the switch position in use now survives the
        // return to the saved settings.
        const int sw = m->GetSwitch();
        m->Pop();
        m->SetSwitch(sw);
    }
    for (int sw : {1, 2}) m->SetGameScreenLength(kGameScreenLength, sw);
}

}  // namespace

// One row per player entry: car id, body colour, vinyl, aero, fin, wing, bonnet, wheel. BuildCars
// indexes it by entry, so there must be a row for every entry.
const int clSeqRaceRunSingleThread::kAllCarSelect[11][8] = {
    {5, 1, 7, 2, 2, 3, 5, 2}, {5, 1, 7, 2, 2, 3, 5, 2}, {5, 1, 7, 2, 2, 3, 5, 2}, {5, 1, 7, 2, 2, 3, 5, 2},
    {6, 2, 2, 2, 2, 3, 5, 3}, {7, 3, 3, 2, 2, 3, 5, 4}, {8, 4, 4, 2, 2, 3, 5, 5}, {1, 5, 5, 2, 2, 3, 5, 6},
    {2, 6, 6, 2, 2, 3, 5, 7}, {3, 7, 8, 2, 2, 3, 5, 8}, {4, 8, 9, 2, 2, 3, 5, 9},
};

clSeqRaceRunSingleThread::clSeqRaceRunSingleThread() : clSeqRaceRunSingleThread(false) {}

clSeqRaceRunSingleThread::clSeqRaceRunSingleThread(bool battle) : m_battle(battle) {
    clGame* game = Game();
    if (!m_battle) {
        m_perf_checker.reset(new clRacePerformanceChecker);
        m_perf_bar.reset(new clRacePerformanceBar);
    }
    // A copy taken at the start: Gathered waits for these cabinets even if the game's bits change
    // later.
    m_battle_cabinets = game->m_battlePcbBits;
    if (const clAppSystem* sys = clAppSystem::getInstance()) m_fps = sys->getFrameRate();
    m_camera.mCamera.identity();
    m_goal_view.identity();
    m_finish_view.identity();
    m_game_input = new clGameInput;

    // A battle announces its scene from Run instead, once all cabinets have gathered.
    if (!m_battle) {
        SetScene(kSceneRacing);
        if (clGhost* ghost = clGhost::getInstance()) ghost->ExtractSingle();
    }
    game->SetSConfigPlay(true);

    clRaceScene::stConstructParam param{4, game->m_course, true, true, true, true, false};
    m_scene = new clRaceScene(param);
    m_ready_camera = new clRaceReadyCamera;

    m_finish_camera = new clProductCamera;
    int n = Rand::Get(0, 2);
    // Anything but 0 or 1 falls back to 0, as the result indexes a table of two paths.
    if (n < 0 || n > 1) n = 0;
    m_finish_camera->Init(kFinishCamera[n]);
    const int count = m_finish_camera->GetFrameCount();
    // Counts the path as 60 frames a second and converts it to the race's rate, less two: 600 path
    // frames at 60 fps give 598.
    m_last_finish_frame = count >= 1 ? static_cast<int>(count * 0.016666668f * m_fps) - 2 : 0;
    // At least two seconds of frames before the last one, which leaves room for the two-second
    // fade-out in FinishCamera.
    m_fade_frame = (m_last_finish_frame / m_fps - 2) * m_fps;

    // The cars must exist first: InitRaceEngine reads their wheel data from the scene.
    BuildCars();
    InitRaceEngine();

    m_camera = ek::SInfoCarCamera{};
    m_camera.mCamera.identity();
    m_camera.fFov = 0.8f;
    m_camera.fNear = 5.0f;
    m_goal = false;
    // Zero or below means the end phase has not begun; Frame starts it by setting kEndTimer.
    m_end_timer = -1.0f;
    m_draw_on = true;
    game->m_raceActive = true;
    game->m_raceFinished = false;
    game->m_timeUp = false;

    nsRaceEnvSound::SetStage(game->m_course);
    if (!m_battle)
        if (clGhost* ghost = clGhost::getInstance()) ghost->ExtractFaceLoad();
    clPreload::Race();
    const clConfig* cfg = clConfig::getInstance();
    if (m_perf_bar && cfg && cfg->USE_PERFORMANCE_BAR) m_perf_bar->SetDrawFlag(true, true);
    m_scene->DrawFirst();
}

void clSeqRaceRunSingleThread::BuildCars() {
    clGame* game = Game();
    const int own = game->m_pcbId;
    const clConfig* cfg = clConfig::getInstance();
    const bool allCars = !m_battle && cfg && cfg->ALL_CAR_SELECT;
    for (int e = 0; e < clGame::kPlayerNum; ++e) {
        if (!PlayerSet(e)) continue;
        stGamePlayer& p = game->m_player[e];
        // A test-only single race keeps just the own car. The others are marked as not entered,
        // besides getting no car.
        if (!m_battle && game->m_testOnly && e != own) {
            p.m_carEntered = false;
            continue;
        }
        clCarConstructParam cp;
        cp.SetCarId(clGame::GetStGamePlayerCarId(&p));
        cp.SetParts(*clGame::GetStGamePlayerParts(&p));
        // Replaces both the id and the parts set above, for the own car too.
        if (allCars) {
            const int* row = kAllCarSelect[e];
            cp.SetCarId(static_cast<enGameCarId>(row[0]));
            stCarParts parts;
            parts.m_bodyColor = row[1];
            parts.m_vinyl = row[2];
            parts.m_aero = row[3];
            parts.m_fin = row[4];
            parts.m_wing = row[5];
            parts.m_bonnet = row[6];
            parts.m_wheel = row[7];
            cp.SetParts(parts);
        }
        cp.SetScreenEnv(true);
        cp.SetStageId(game->m_course);
        // A battle gives nitro only to a player with a PIN.
        cp.SetNitro(m_battle ? game->CheckUsePin(e) : true);
        m_scene->CreateCar(e, cp, e == own);
    }
    // Comes after the loop so that all cars are there to be merged.
    if (!m_battle) m_scene->GetCarManager().MergeParts();
}

void clSeqRaceRunSingleThread::InitRaceEngine() {
    clGame* game = Game();
    const int own = game->m_pcbId;
    // The changes below go into a local copy that is handed to CSeqInit; m_configPlay itself is
    // not written here.
    ek::SConfigPlay config = game->m_configPlay;
    config.MyCar.eView = game->m_testView;
    // Only the wheel positions and the spoke field come from the scene's car; the other fields
    // keep the configuration's values.
    auto copyType = [](ek::SConfigCarType& to, const ek::SConfigCarType& from) {
        to.vFrontWheel = from.vFrontWheel;
        to.vRearWheel = from.vRearWheel;
        to.nSpork = from.nSpork;
    };
    for (int j = 0; j < 4; ++j) {
        ek::SConfigCarType t;
        if (!config.Friend.bPcbAry[j] || !m_scene->GetSConfigCarType(j, &t)) continue;
        copyType(config.Friend.CarType[j], t);
        // The own car is described twice in the configuration, and both places must carry the same
        // wheels.
        if (j == own) copyType(config.MyCar.CarType, t);
    }
    for (int j = 0; j < ek::SConfigTarget::kNum; ++j) {
        ek::SConfigCarType t;
        // Targets come after the four cabinet entries, so target 0 is entry 4.
        if (m_scene->GetSConfigCarType(j + 4, &t)) copyType(config.Target.CarType[j], t);
        // Cabinets are numbered 0 to 3, so 4 matches none of them. BuildCars made no cars for
        // these entries either.
        if (!m_battle && game->m_testOnly) config.Target.nOwnerPcbAry[j] = 4;
    }
    game->CSeqInit(config);
}

clSeqRaceRunSingleThread::~clSeqRaceRunSingleThread() {
    clGame* game = Game();
    game->m_raceActive = false;
    if (m_battle) SetScene(kSceneRaceOver);
    nsAudio::SNDStreamStop();
    game->CSeqEnd();
    nsRaceEnvSound::Reset();
    if (m_battle) {
        if (clNet* net = clNet::getInstance()) {
            net->setPlay(false);
            net->setSingle(false);
        }
    } else {
        // Repeated here for a fiber that is destroyed before Run reaches EndSteps.
        RestoreMonitor();
        // Draw may have left the menus hidden through the draw toggle.
        clMenuObjectManager::SetDrawFlag(true);
    }
    // Undoes the switch-off at the start of Run, for both kinds of race.
    if (clMonitor3D* m = Monitor()) m->SetDrawSideParallaxLine(true);
    delete m_finish_camera;
    delete m_game_input;
    delete m_ready_camera;
    delete m_scene;
    m_perf_bar.reset();
    m_perf_checker.reset();
}

void clSeqRaceRunSingleThread::Run(void*) {
    m_scene->SetupFirst();
    if (clMonitor3D* m = Monitor()) m->SetDrawSideParallaxLine(false);
    if (m_battle) {
        // The cabinets gather without a time limit, then settle for 15 frames.
        SetScene(kSceneGather);
        // Yields before the first test, so this cabinet's gather state stands for at least one
        // frame even when the others are already there.
        do Yield();
        while (!Gathered());
        for (int i = 0; i < 15; ++i) Yield();
        SetScene(kSceneRacing);
    } else if (!Game()->m_attractDemo) {
        // Frame stops this sound when the countdown turns into the race.
        nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(35));
    }
    while (!Frame()) Yield();
    EndSteps();
}

// Tests each cabinet in the bit set: 0b0101 waits for cabinets 0 and 2. An empty set passes at
// once, while without a link any set bit keeps the answer false.
bool clSeqRaceRunSingleThread::Gathered() const {
    const clNet* net = clNet::getInstance();
    for (int n = 0; n < 4; ++n)
        if ((m_battle_cabinets & (1u << n)) && !(net && net->isJoinState(n, kSceneGather))) return false;
    return true;
}

void clSeqRaceRunSingleThread::EndSteps() {
    if (!m_battle) RestoreMonitor();
    // Makes Start return 0, which SeqRaceRunSingle takes as the sign to show the graphs.
    nsDebugScreen::SetResultZero();
}

// Advances the race by one frame and returns true when it is over. A true return skips the scene
// update at the end.
bool clSeqRaceRunSingleThread::Frame() {
    using nsDebugScreen::Trigger;
    clGame* game = Game();
    if (!m_battle) {
        if (Trigger(kExitBit)) return true;
        // A negative count is off. Counting from 2, the clear happens on the third frame, where 0
        // becomes -1, and then not again.
        if (m_clear_count >= 0 && m_clear_count-- == 0) {
            if (clPerformanceMonitor* pm = clPerformanceMonitor::getInstance()) pm->m_reset = true;
            std::cout << "clear perf" << std::endl;
            m_perf_checker->Reset();
        }
        if (Trigger(kDispNowBit)) m_perf_checker->DispNow();
        // One record per frame, taken before the engine steps; a frame left by the exit button
        // adds none.
        l_perf_logger.Append(clPerformanceLogger::MakeRecord(m_scene->GetMap()));
    }

    // The order matters: fresh input drives the engine step, UpdateInfo follows it, and only then
    // are the camera and the play state read for the rest of the frame.
    m_game_input->update();
    game->CSeqExec(*m_game_input);
    game->UpdateInfo();
    game->m_carParam.GetSInfoCarCamera(&m_camera);
    const int state = game->m_playState.eState;

    // Acts on the change from countdown to run, so the start happens once and not in every running
    // frame.
    if (m_prev_state == ek::EPlayState_CountDown && state == ek::EPlayState_Run) {
        if (!m_battle) {
            std::cout << "-------------start_race-------------" << std::endl;
            nsAudio::SNDOneshotStop(nsAudio::emOneshotType(35));
            nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(36));
        }
        m_scene->StartRace();
    }
    m_prev_state = state;
    // The flag keeps this to the first frame at or below 8.083333 on the countdown, which need not
    // hit the value exactly.
    if (!m_ready_started && game->m_info2DPlay.fCountDown <= kStartReadyCountDown) {
        m_ready_started = true;
        m_scene->StartReady();
    }

    nsRaceCarFeed::Feed(*m_scene, *game);

    if (clEffectManager* fx = clEffectManager::getInstance(); fx && m_battle) {
        fx->SetBlurParameter(m_camera.fNitro[0], m_camera.fNitro[1]);
    } else if (fx) {
        const clConfig* cfg = clConfig::getInstance();
        const float rate = cfg ? cfg->NITRO_FIRE_RATE_PARM : 0.0f;
        // A positive rate in the configuration forces nitro on in every frame; once the countdown
        // is over it also replaces both blur values.
        if (rate > 0.0f) {
            game->m_info2DMeter.bNitroOn = 1;
            if (state != ek::EPlayState_CountDown) m_camera.fNitro[0] = m_camera.fNitro[1] = rate;
        }
        if (!m_goal) {
            fx->SetBlurParameter(m_camera.fNitro[0], m_camera.fNitro[1]);
            fx->SetNitroFlag(game->m_info2DMeter.bNitroOn != 0);
        } else {
            // After the goal the first blur value and the nitro flag are held off, whatever the
            // engine or the configured rate says.
            fx->SetBlurParameter(0.0f, m_camera.fNitro[1]);
            fx->SetNitroFlag(false);
            fx->m_nitro_dof = false;
        }
    }

    // The end phase. The result is asked for each frame until UpdateResult succeeds, and the
    // ranking is then set once.
    if (m_end_timer > 0.0f) {
        if (!m_result_taken && game->UpdateResult()) {
            m_scene->SetFinishRanking(ek::EPlayState(8));
            m_result_taken = true;
        }
        m_scene->SetFinishRankingZ(kOverlayZ);
        // At the goal the race ends as soon as the finish camera has played out, even with time
        // left on the end timer.
        if (state == ek::EPlayState_Goal && m_last_finish_frame < m_finish_frame) return true;
        // While held, the timer stands still; it starts to count in the frame after time-up is
        // seen.
        if (m_hold_end) {
            if (state == ek::EPlayState_TimeUp) m_hold_end = false;
        } else {
            m_end_timer -= kEndStep;
            if (m_end_timer <= 0.0f) return true;
        }
    } else if (state == ek::EPlayState_TimeUp) {
        if (game->UpdateResult()) m_result_taken = true;
        // A positive timer sends the following frames to the end phase above, so this branch and
        // the goal branch below are entered once.
        m_end_timer = kEndTimer;
        m_scene->SetTimeUp();
        game->m_timeUp = true;
        if (m_battle) SetScene(kSceneRaceOver);
    } else if (state == ek::EPlayState_GoalWait || state == ek::EPlayState_Goal) {
        nsAudio::SNDStreamFade(500, 0.85f);
        m_scene->SetFinish(ek::EPlayState(8));
        if (!m_battle) {
            if (clEffectManager* fx = clEffectManager::getInstance()) fx->EraseNitroEffect();
            m_scene->SetFinishZ(kOverlayZ);
            m_scene->SetFinishRankingZ(kOverlayZ);
        }
        if (!m_battle && !game->m_timeUp)
            if (clMonitor3D* m = Monitor()) {
                // RestoreMonitor undoes this lock and push together. The push must come before the
                // new screen lengths, or the lengths in use would not be saved.
                if (clApplication* app = clApplication::getInstance()) app->LockMonitor3DSetting();
                m->Push();
                m->SetGameScreenLength(kGameScreenLength, 1);
                m->SetGameScreenLength(kGameScreenLength, 2);
            }
        if (!m_result_taken && game->UpdateResult()) {
            m_scene->SetFinishRanking(ek::EPlayState(8));
            m_result_taken = true;
        }
        m_goal = true;
        m_goal_view = m_camera.mCamera;
        m_end_timer = kEndTimer;
        game->m_raceFinished = true;
        if (m_battle)
            SetScene(kSceneRaceOver);
        else
            m_perf_checker->Disp();
    }

    if (Trigger(kDrawToggleBit)) m_draw_on = !m_draw_on;

    const float fovDeg = static_cast<float>(m_camera.fFov * kRadToDeg);
    if (state == ek::EPlayState_CountDown) {
        SetFade(0.0f, 1.0f, 0.01f);
        // Gets the address of the view's z translation, so it has to run before the matrix goes to
        // the scene for any change to show.
        m_ready_camera->Update(&m_camera.mCamera[14]);
        m_scene->SetCameraParam(fovDeg, kFarClip, m_camera.fNear);
        m_scene->SetViewMatrix(m_camera.mCamera);
    } else if (!m_goal) {
        m_scene->SetCameraParam(fovDeg, kFarClip, m_camera.fNear);
        // The nitro offset is given along the camera's own axes. Inverting the view gives the
        // camera's place in the world, with its axes at 0, 4 and 8 and its position at 12; the
        // position is moved and the matrix inverted back. An offset of (0, 0, 2) moves the camera
        // two units along its third axis.
        clMatrix44f world = m_camera.mCamera.inverse();
        if (const clEffectManager* fx = clEffectManager::getInstance())
            for (int axis = 0; axis < 3; ++axis)
                for (int k = 0; k < 3; ++k) world[12 + k] += world[4 * axis + k] * fx->m_nitro_offset[axis];
        m_camera.mCamera = world.inverse();
        m_scene->SetViewMatrix(m_camera.mCamera);
    } else if (state == ek::EPlayState_Goal || (m_battle && state == ek::EPlayState_GoalWait)) {
        // A single race keeps its last view during the goal wait, while a battle already starts
        // the finish camera there.
        FinishCamera(state);
    }

    // Comes last, so the cars and the view set above belong to the same engine step.
    m_scene->Update();
    return false;
}

// Plays the finish path relative to the own car, one sample per call.
void clSeqRaceRunSingleThread::FinishCamera(int) {
    // The frame number rises by one per call, so the equality starts the fade once.
    if (m_finish_frame == m_fade_frame) SetFade(1.0f, 0.0f, 2.0f);
    const std::vector<stCamData>& path = m_finish_camera->GetCamData();
    if (path.empty()) {
        // Counted even without a path, since Frame ends the race by this number.
        ++m_finish_frame;
        return;
    }
    // Stays the identity when the car has no display data; the path then runs around the world's
    // origin.
    clMatrix44f body;
    body.identity();
    if (const ek::SInfoCarDisp* disp =
            Game()->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(Game()->m_pcbId)))
        body = disp->mBody;
    // Holds the last sample once the path is used up.
    const size_t k = static_cast<size_t>(m_finish_frame) < path.size() ? static_cast<size_t>(m_finish_frame)
                                                                       : path.size() - 1;
    const stCamData& r = path[k];
    // The file's eye and target offsets are 0 (the path reader keeps none).
    auto apply = [&body](const float* v, float* out) {
        // Rotates the offset by the car's axes and adds its position: an unrotated car at (10, 0,
        // 5) turns (0, 2, -3) into (10, 2, 2).
        for (int i = 0; i < 3; ++i)
            out[i] = body[i] * v[0] + body[4 + i] * v[1] + body[8 + i] * v[2] + body[12 + i];
    };
    float eye[3], target[3];
    apply(r.eye, eye);
    apply(r.target, target);
    const float roll = static_cast<float>(r.roll * kDegToRad);
    m_finish_view.identity();
    CreateLookAtMatrix(&m_finish_view, eye[0], eye[1], eye[2], target[0], target[1], target[2],
                       std::sin(roll), std::cos(roll), std::sin(roll));
    if (clAtractGame* attract = clAtractGame::getInstance(); attract && !m_battle)
        for (int i = 0; i < 3; ++i) attract->m_cameraTarget[i] = target[i];
    m_scene->SetViewMatrix(m_finish_view);
    m_camera.mCamera = m_finish_view;
    ++m_finish_frame;
}

void clSeqRaceRunSingleThread::Draw() {
    clGame* game = Game();
    // No Frame has run while the cabinets gather, so there is nothing to show yet.
    if (m_battle && game->m_scene == kSceneGather) return;
    // The 2D layer needs both the engine's flag and the draw toggle.
    m_scene->SetDraw2D(game->m_playState.bFlag1 != 0 && m_draw_on);
    m_scene->Draw();
    if (!m_battle) {
        m_perf_checker->Update();
        m_perf_bar->Update();
        if (m_draw_on) m_perf_bar->Draw();
        clMenuObjectManager::SetDrawFlag(m_draw_on);
    }
    // Used as a divisor below, so an unset rate is replaced by 60.
    const int fps = m_fps > 0 ? m_fps : 60;
    // The time left in frames, printed as seconds and leftover frames: 12.5 s at 60 fps is 750,
    // shown as 12:30.
    const int rest = static_cast<int>(game->m_info2DPlay.fRest * fps);
    const int kmh = static_cast<int>(game->m_info2DMeter.fKmh),
              rpm = static_cast<int>(game->m_info2DMeter.fRev);
    const double remain = game->m_info2DPlay.fMyDistance;
    if (m_battle) {
        clConsole::Print(1, 11, 7, "TIME      : %02d:%02d (Rest)", rest / fps, rest % fps);
        clConsole::Print(1, 12, 7, "RANK      : %d", game->m_info2DRival.nZero);
        clConsole::Print(1, 13, 7, "SPEED     : %4d km/h", kmh);
        clConsole::Print(1, 14, 7, "TACHO     : %4d rpm", rpm);
        clConsole::Print(1, 15, 7, "GEAR      : %d", game->m_info2DMeter.nGear);
        clConsole::Print(1, 16, 7, "2DSign    : %d\n", game->m_info2DSign.nSign);
        clConsole::Print(1, 17, 7, "RemainDist: %.1f m\n", remain);
        return;
    }
    clConsole::Print(1, 11, 7, "TIME       : %02d:%02d (Rest)", rest / fps, rest % fps);
    clConsole::Print(1, 12, 7, "RANK       : %d", game->m_info2DRival.nZero);
    clConsole::Print(1, 13, 7, "SPEED      : %4d km/h", kmh);
    clConsole::Print(1, 14, 7, "TACHO      : %4d rpm", rpm);
    clConsole::Print(1, 15, 7, "GEAR       : %d", game->m_info2DMeter.nGear);
    clConsole::Print(1, 16, 7, "2DSign     : %d\n", game->m_info2DSign.nSign);
    clConsole::Print(1, 17, 7, "RemainDist : %.1f m\n", remain);
}

int SeqRaceRunSingle() {
    // Cleared first so that the graphs hold this race alone.
    l_perf_logger.Clear();
    const int r = nsDebugScreen::Start<clSeqRaceRunSingleThread>();
    // A race broken off with another result goes straight back, without graphs.
    if (r != 0) return r;
    SeqPerfLogger();
    return 0;
}

// The same race with the battle flag set, which leaves out the performance tools, the ghost and
// the exit button.
clSeqRaceRunBattleThread::clSeqRaceRunBattleThread() : clSeqRaceRunSingleThread(true) {}

// No log is cleared or shown here, because a battle's Frame appends no records.
int SeqRaceRunBattle() { return nsDebugScreen::Start<clSeqRaceRunBattleThread>(); }
