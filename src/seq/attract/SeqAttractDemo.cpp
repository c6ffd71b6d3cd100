#include "seq/attract/SeqAttractDemo.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdio>
#include <new>
#include <string>
#include <cstring>
#include <vector>

#include "attract_console/AttractConsole.h"
#include "attract_console/AttractDemoObject.h"
#include "attract_console/AttractNitroCaution.h"
#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/Shader.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "draw/DrawManager.h"
#include "seq/attract/AttractBg.h"
#include "seq/attract/NitroObj.h"
#include "seq/attract/PlayerMarker.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Emergency2d.h"
#include "system/CoinErrorProc.h"
#include "system/Console.h"
#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "common/PixcamImageResourceManager.h"
#include "draw/Monitor3D.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "network/Net.h"
#include "race_draw/BOManager.h"
#include "race_draw/EffectManager.h"
#include "seq/AtractGame.h"
#include "seq/AttractScreenLink.h"
#include "seq/RaceScene.h"
#include "seq/select/Monitor3DStartSequence.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Graphics.h"
#include "system/LampPack.h"
#include "testmode/TestMode.h"

namespace {

constexpr const char* kCourse = "london";
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kFarClip = 1000000.0f;
constexpr int kSceneCameraWait = 6;
constexpr int kJoinDemo = 6;
constexpr int kBattleEntryCode = 23;
constexpr int kResearchBelow = 2810;  // the course-line search runs afresh before this frame
constexpr int kRepeatFrom = 3700, kRepeatTo = 3799;
constexpr int kSwapFrom = 2621, kSwapTo = 2799;
constexpr int kSkip1 = 2598, kSkip2 = 2621;
constexpr int kVoice2 = 2485, kVoice3 = 3600;
constexpr int kRivalStyleFrame = 3841;
constexpr int k3dMaxFrame = 4180, k3dNormalFrame = 4330;
constexpr int kOneshotVoice1 = 114, kOneshotVoice2 = 115, kOneshotVoice3 = 116, kOneshotStop = 24;
constexpr int kBgmLondon = 7, kBgmOther = 3;
constexpr int kSyncTries = 61, kSyncPasses = 181;
constexpr int kPhotoFirstSlot = 2327, kPhotoRotSlot = 2330;
constexpr int kNitroOnByte = 29;     // in the meter record
constexpr int kNitroFloatA = 88, kNitroFloatB = 92;  // in the effect record
constexpr int kRivalSlots = clAttractDemoData::kRivalSlots;
constexpr int kShowcaseLight = -3;  // a bright fixed light for the showcase stage, not a course light
constexpr float kFaceLift = 12.0f, kIconLift = 30.0f;

const char* const kFaceFiles[2][3] = {
    {"data/model/attract/face_a_at.bin", "data/model/attract/face_a_at_m.bin", "data/model/attract/face_a_at02.bin"},
    {"data/model/attract/face_b_at.bin", "data/model/attract/face_b_at_m.bin", "data/model/attract/face_b_at02.bin"},
};

void SetCoinErrorEnable(bool on) {
    if (clCoinErrorProc* c = clCoinErrorProc::getInstance()) c->m_enable = on;
}

bool LinkGroupAgreed() {
    const clGame* g = clGame::getInstance();
    return !g || g->m_linkGroupAgree;
}

// The showcase's view: looking from its eye to its target, upright, with its
// field of view (radians, given to the scene in degrees).
void ShowProductView(clRaceScene& scene, const clAttractDemoData::stProductParam& product) {
    clMatrix44f view;
    CreateLookAtMatrix(&view, product.eye[0], product.eye[1], product.eye[2], product.target[0], product.target[1],
                       product.target[2], 0, 1, 0);
    scene.SetCameraParam(static_cast<float>(static_cast<double>(product.fov) * 57.29577951308232), kFarClip, 0.1f);
    scene.SetViewMatrix(view);
}

// The title letters' world matrix: rotations about x, y and z and a scale of
// 1.8, placed at the product target.
clMatrix44f TitleLettersMatrix(const float* target) {
    auto mul = [](const float a[3][3], const float b[3][3], float out[3][3]) {
        for (int j = 0; j < 3; ++j)
            for (int c = 0; c < 3; ++c) {
                float v = 0;
                for (int k = 0; k < 3; ++k) v += a[j][k] * b[k][c];
                out[j][c] = v;
            }
    };
    const float cx = std::cos(-0.11f), sx = std::sin(-0.11f), cy = std::cos(0.44f), sy = std::sin(0.44f),
                cz = std::cos(0.02f), sz = std::sin(0.02f);
    const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    const float sc[3][3] = {{1.8f, 0, 0}, {0, 1.8f, 0}, {0, 0, 1.8f}};
    float a[3][3], b[3][3], r[3][3];
    mul(rx, ry, a);
    mul(a, rz, b);
    mul(b, sc, r);
    clMatrix44f m;
    for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c) m.m[4 * j + c] = r[j][c];  // stored row j
    m.m[3] = m.m[7] = m.m[11] = 0;
    m.m[12] = target[0], m.m[13] = target[1], m.m[14] = target[2], m.m[15] = 1;
    return m;
}

// The entry a DEMOFACE car number stands for: 0 this cabinet's own, else
// car + 3, with cars 4 and 5 taken as 2 and 1.
int FaceEntry(int car, int own, bool second) {
    if (car == 0) return own;
    if (!second && car == 4) car = 2;
    if (second && car == 5) car = 1;
    return car + 3;
}

// Car id and the seven part ids of each demo car.
const int kAttractCarData[8][8] = {
    {1, 2, 1, 1, 1, 2, 1, 1}, {2, 1, 1, 1, 1, 1, 1, 1}, {4, 1, 1, 1, 1, 1, 1, 1}, {3, 3, 7, 1, 1, 2, 1, 8},
    {7, 1, 1, 2, 1, 3, 2, 4}, {8, 1, 1, 2, 1, 1, 3, 6}, {5, 1, 1, 2, 1, 1, 1, 3}, {6, 3, 1, 2, 1, 2, 3, 4},
};

clGame* Game() { return clGame::getInstance(); }
clNet* Net() { return clNet::getInstance(); }
clAtractGame* Attract() { return clAtractGame::getInstance(); }
clMonitor3D* Monitor() { return GetGraphicsMonitor3D(); }

void OneshotPlay(int id) { nsAudio::SNDOneshotPlay(static_cast<nsAudio::emOneshotType>(id)); }
void OneshotStop(int id) { nsAudio::SNDOneshotStop(static_cast<nsAudio::emOneshotType>(id)); }

void StopVoices() {
    for (int id : {kOneshotVoice1, kOneshotVoice2, kOneshotVoice3, kOneshotStop}) OneshotStop(id);
}

void ResearchAll() {
    if (clLineManager* l = clLineManager::getInstance()) l->ResearchAll();
}

void SetFade(float from, float to, float seconds, bool black) {
    if (clGraphics* g = clGraphics::getInstance())
        if (clFader* f = g->getFader()) f->setFade(from, to, seconds, black);
}

int FrameRate() {
    const clAppSystem* sys = clAppSystem::getInstance();
    return sys ? sys->getFrameRate() : 60;
}

bool BattleEntryOnLink() {
    clNet* net = Net();
    if (!net || net->getFoundCount() <= 1) return false;
    for (int i = 0; i < 4; ++i)
        if (nsAttractScreen::BattleEntryOffered(net, i) && net->CheckFound(i) && net->isFound(i)) return true;
    return false;
}

void SetByte(void* record, int at, uint8_t v) { static_cast<uint8_t*>(record)[at] = v; }
float GetFloat(const void* record, int at) {
    float v;
    std::memcpy(&v, static_cast<const char*>(record) + at, sizeof v);
    return v;
}
void SetFloat(void* record, int at, float v) { std::memcpy(static_cast<char*>(record) + at, &v, sizeof v); }

}  // namespace

struct clSeqAttractDemoThread::stPimpl {
    int frame = 0;
    int endFrame = 0;
    int playerSlot = 0;
    int demoCar = 0;
    int dataIndex = 0, prevDataIndex = 0;
    int wheelRow = 0, wheelRowNext = 1;
    bool drawOff = false, hudOff = false, markerHidden = false;
    bool battleSeen = false, pixcamSet = false, repeatPass = false, demoObjectShown = true;
    bool nitroShown = false;
    bool bgmPending = true, bgmStarted = false;
    int bgmDelay = 10;
    int yieldCount = 0;
    int linkLostFrames = 0;
    int slowIndex = 0;
    bool savedLensFlare = false, savedBloom = false, savedMapAnd2d = false, savedBreakObject = false,
         savedDepthWrite = false, savedPostEffect = true;
    int rivalIconOrder[kRivalSlots] = {};
    float iconScreenPos[2][2] = {};
    bool switchesSaved = false;
    int carOfEntry[clRaceCarParam::kEntryNum] = {};
    clRaceCarParam carParam;

    // Replay loop state.
    int cameraIndex = 0;
    bool slowActive = false, slowFalling = false, slowRising = false;
    float slowRate = 0.1f, replayPos = 0, cameraPos = 0, framePos = 0;
    int nitroCursor = 0, cutCursor = 0;
    int objCursor = 0;
    bool objSlowActive = false, objFalling = false, objRising = false, faceActive = false;
    float objRate = 0.1f;
    bool cutJustDone = false, swapWindow = false, replayDone = false;
    int repeatIndex = 0, repeatFrame = 0, repeatCamera = 0;
};

clSeqAttractDemoThread::clSeqAttractDemoThread(const char* root)
    : m_attractConsole(new clAttractConsole), m_data(root ? root : "") {
    m_creditConsole.reset(new clCreditConsole(0));
    m_emergency.reset(new clEmergency2d);
    m_lampPack = new clLampPack;
    m_pimpl.reset(new stPimpl);
    stPimpl& s = *m_pimpl;
    m_nitroBottle.reset(new clNitroObj);
    m_nitroWidget.reset(new clAttractBg);
    m_nitroCaution.reset(new clAttractNitroCaution);
    m_demoObject.reset(new clAttractDemoObject);
    m_demoFont.reset(new clAttractDemoFont);
    m_faceA.reset(new clAttractDemoFace(kFaceFiles[0][0], kFaceFiles[0][1], kFaceFiles[0][2]));
    m_faceB.reset(new clAttractDemoFace(kFaceFiles[1][0], kFaceFiles[1][1], kFaceFiles[1][2]));
    m_demoBG.reset(new clAttractDemoBG);
    InitPlayerMarker();
    SetCoinErrorEnable(false);
    InitImpl();
    clGame* game = Game();
    if (clNet* net = Net()) net->setJoinAttractStart(true);
    m_lampPack->SetType(clLampPack::TYPE_ATTRACT_B);
    if (game) {
        game->m_scene = static_cast<enGameScene>(kSceneCameraWait);
        game->m_attractDemo = true;
        game->m_course = GAME_COURSE_LONDON;
    }
    // The cabinet number decides the player's entry; a bad setting never
    // indexes anything.
    const clTestMode* test = clTestMode::getInstance();
    s.playerSlot = std::clamp((test ? test->m_pcbId : 1) - 1, 0, 3);
    if (game) game->m_pcbId = s.playerSlot;

    clRaceScene::stConstructParam param{1, GAME_COURSE_LONDON, true, true, true, false, true};
    m_raceScene.reset(new clRaceScene(param));
    // The scene holds the picture back while it loads (the race flow lets it
    // through once its fiber is made); the demo is set up here, so its frames
    // reach the screen from the first one.
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(true);

    const bool window = m_data.LoadAll(kCourse);
    s.pixcamSet = m_data.cues.pixcamFrame == 0;
    std::fill(std::begin(s.carOfEntry), std::end(s.carOfEntry), -1);
    if (!window) return;
    s.frame = m_data.frame;
    s.endFrame = m_data.endFrame;

    const clAtractGame* attract = Attract();
    int k = attract ? attract->m_carId : 0;
    if (k <= 0 || k >= clAttractDemoData::kDemoCars) k = 0;
    s.demoCar = k;
    for (int e = 0; e < clRaceCarParam::kEntryNum; ++e) {
        if (e != s.playerSlot && e < 4) continue;
        const int* row = kAttractCarData[k];
        clCarConstructParam cp;
        cp.SetCarId(static_cast<enGameCarId>(row[0]));
        stCarParts parts;
        parts.m_bodyColor = row[1], parts.m_vinyl = row[2], parts.m_aero = row[3], parts.m_fin = row[4];
        parts.m_wing = row[5], parts.m_bonnet = row[6], parts.m_wheel = row[7];
        cp.SetParts(parts);
        cp.SetScreenEnv(true);
        cp.SetNitro(true);
        cp.SetStageId(GAME_COURSE_LONDON);
        m_raceScene->CreateCar(e, cp, e == s.playerSlot);
        if (game) {
            // The demo's own entries: the rival markers read them.
            stGamePlayer p;
            p.m_car = static_cast<enGameCarId>(row[0]);
            p.m_parts = parts;
            p.m_kind = e == s.playerSlot ? GAME_PLAYER_OWN : GAME_PLAYER_GHOST;
            p.m_carEntered = e != s.playerSlot;
            game->m_player[e] = p;
        }
        s.carOfEntry[e] = k;
        k = (k + 1) % clAttractDemoData::kDemoCars;
    }
    m_raceScene->GetCarManager().MergeParts();
    ResearchAll();
    if (game) game->m_raceActive = true;

    // The demo photos: eight in rotation from one after the stored index, then three fixed ones.
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        std::vector<unsigned char> buf(PIXCAM_BUFFER_SIZE);
        auto put = [&](int slot, const std::string& rel) {
            std::FILE* f = std::fopen(m_data.Path(rel).c_str(), "rb");
            if (!f) return;
            const std::size_t got = std::fread(buf.data(), 1, buf.size(), f);
            std::fclose(f);
            images->setPixcamBuffer(slot, buf.data(), static_cast<int>(got));
        };
        const int start = attract ? attract->m_photoIndex : 0;
        for (int n = 0; n < 8; ++n) {
            const int file = (start + 1 + n) % 8;
            put(n == 0 ? kPhotoFirstSlot : kPhotoRotSlot + n,
                "data/atract/ghost/camera/jp/atr_movie_photo_" + std::to_string(file + 1) + "_s.bin");
        }
        const char* extra[3] = {"atr_nukare_1.bin", "atr_nukare_2.bin", "atr_oinuku_1.bin"};
        for (int n = 0; n < 3; ++n)
            put(kPhotoFirstSlot + 1 + n, std::string("data/atract/ghost/camera/jp/") + extra[n]);
    }
    s.carParam.Init();
    s.wheelRow = s.demoCar;
    s.wheelRowNext = (s.demoCar + 1) % clAttractDemoData::kDemoCars;

    // The showcase's first record and view are the scene's from the start.
    if (!m_data.productRun.disp.empty() && !m_data.productRun.effect.empty())
        m_raceScene->SetCarParam(s.playerSlot, m_data.productRun.disp.front(), m_data.productRun.effect.front());
    if (clAtractGame* a = Attract()) a->LoadProductBgCsv();
    m_raceScene->UpdateProductBg();
    ShowProductView(*m_raceScene, m_data.product);

    // The showcase objects stand on their first recorded matrices from the
    // start; an object without a recording stays where it was placed.
    if (clBOManager* bo = m_raceScene->GetBoManager()) {
        for (int v = 0; v < clAttractDemoData::kBreakObjects; ++v)
            if (!m_data.breakObjectMats[v].empty()) bo->setObjMat(v, m_data.breakObjectMats[v].front());
        for (int v = 0; v < clAttractDemoData::kBreakObjects; ++v)
            bo->setBreakObjLightIndex(v, kShowcaseLight);
    }

    const int stop = m_data.cues.StopLength();
    s.endFrame += stop;
    m_data.cues.goalFrame += stop;
    SaveSwitches();
}

clSeqAttractDemoThread::~clSeqAttractDemoThread() {
    stPimpl& s = *m_pimpl;
    SetCoinErrorEnable(true);
    if (clAtractGame* a = Attract()) {
        a->m_startCheck = false;
        a->m_playerPhotoSwap = a->m_rivalPhotoSwap = false;
        a->m_demoBg = false;
        a->m_playerMarkerStyle = a->m_rivalMarkerStyle = false;
    }
    clGame* game = Game();
    if (game) {
        game->m_attractDemo = false;
        game->m_attractMarker = false;
        game->SetAttractSound(static_cast<char>(game->GetAttractSound() + 1));
    }
    clNet* net = Net();
    if (net) net->setSingle(false);
    delete m_lampPack;
    m_lampPack = nullptr;
    const int next = (s.demoCar + 1) % clAttractDemoData::kDemoCars;
    if (clAtractGame* a = Attract()) a->m_carId = static_cast<int8_t>(next);
    if (net) net->setJoinAttractCar(next);
    if (game) game->m_raceActive = false;
    if (nsAudio::SNDStreamIsPlaying()) nsAudio::SNDStreamStop();
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) images->clearPixcamAll();
    if (clApplication* app = clApplication::getInstance())
        if (app->IsLockMonitor3DSetting()) app->UnlockMonitor3DSetting();
    clMonitor3D* monitor = Monitor();
    if (monitor) {
        monitor->SceneEndExit();
        if (monitor->IsPush()) monitor->Pop();
    }
    if (s.switchesSaved) RestoreSwitches();
    if (clAtractGame* a = Attract()) a->m_demoBg = false;
    SetFade(0.0f, 1.0f, 0.0f, false);
    if (monitor) monitor->SetSwitch(1);
    m_demoBG.reset();
    m_faceA.reset();
    m_faceB.reset();
    m_demoFont.reset();
    m_demoObject.reset();
    m_nitroCaution.reset();
    m_nitroWidget.reset();
    if (m_nitroBottle) m_nitroBottle->model.reset();
    m_nitroBottle.reset();
    m_pimpl.reset();
    m_creditConsole.reset();
    m_emergency.reset();
    m_markerShader.reset();
    m_playerMarker.reset();
    m_raceScene.reset();
    m_attractConsole.reset();
}

void clSeqAttractDemoThread::InitImpl() {
    stPimpl& s = *m_pimpl;
    const int slot = s.playerSlot;
    s.~stPimpl();
    new (&s) stPimpl;
    s.playerSlot = slot;
}

void clSeqAttractDemoThread::SaveSwitches() {
    stPimpl& s = *m_pimpl;
    const clEffectManager* fx = clEffectManager::getInstance();
    const clDrawManager* dm = clDrawManager::getInstance();
    s.savedLensFlare = fx && fx->m_lens_flare_enable;
    s.savedBloom = fx && fx->m_bloom_enable;
    s.savedMapAnd2d = m_raceScene->GetMapAnd2dDrawFlag();
    s.savedBreakObject = m_raceScene->GetBreakObjectDrawFlag();
    s.savedDepthWrite = dm && dm->depthWriteDefault;
    s.savedPostEffect = true;
    s.switchesSaved = true;
}

void clSeqAttractDemoThread::RestoreSwitches() {
    const stPimpl& s = *m_pimpl;
    clEffectManager* fx = clEffectManager::getInstance();
    if (fx) fx->m_lens_flare_enable = s.savedLensFlare;
    m_raceScene->SetMapAnd2dDrawFlag(s.savedMapAnd2d);
    if (fx) fx->m_bloom_enable = s.savedBloom;
    m_raceScene->SetBreakObjectDrawFlag(s.savedBreakObject);
    if (fx) fx->SetPostEffectEnable(s.savedPostEffect);
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->depthWriteDefault = s.savedDepthWrite;
}

int clSeqAttractDemoThread::DemoFrame() const { return m_pimpl->frame; }
bool clSeqAttractDemoThread::SlowActive() const { return m_pimpl->slowActive; }
float clSeqAttractDemoThread::SlowRate() const { return m_pimpl->slowRate; }
bool clSeqAttractDemoThread::ReplayDone() const { return m_pimpl->replayDone; }
int clSeqAttractDemoThread::DataIndex() const { return m_pimpl->dataIndex; }
bool clSeqAttractDemoThread::DemoObjectShown() const { return m_pimpl->demoObjectShown; }

int clSeqAttractDemoThread::DemoCarOfEntry(int entry) const {
    return entry >= 0 && entry < clRaceCarParam::kEntryNum ? m_pimpl->carOfEntry[entry] : -1;
}

bool clSeqAttractDemoThread::NitroShown() const { return m_pimpl->nitroShown; }
bool clSeqAttractDemoThread::MarkerHidden() const { return m_pimpl->markerHidden; }

void clSeqAttractDemoThread::IconScreenPos(int m, float* x, float* y) const {
    const int i = m == 1 ? 1 : 0;
    if (x) *x = m_pimpl->iconScreenPos[i][0];
    if (y) *y = m_pimpl->iconScreenPos[i][1];
}

void clSeqAttractDemoThread::UpdateCredit() {
    m_creditConsole->Update();
    const clApplication* app = clApplication::getInstance();
    m_creditConsole->showCoinAndLink = !(app && app->IsAttractGameStart());
}

void clSeqAttractDemoThread::Yield() {
    if (EmergencyCameraNoticeShown()) m_emergency->Update();
    if (Emergency3dNoticeShown()) m_emergency->Not3dUpdate();
    if (!LinkGroupAgreed()) m_emergency->NetUpdate();
    if (m_lampPack) m_lampPack->Update();
    SetRivalIconNearCar();
    ++m_pimpl->yieldCount;
    clFiber::Yield();
}

void clSeqAttractDemoThread::InitPlayerMarker() {
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        images->load(clPlayerMarker::kFrame, false);
    m_markerShader.reset();
    if (clShaderManager::getInstance()) {
        m_markerShader.reset(new clShader(SHADER_RIVAL_MARKER));
        if (m_markerShader->isOpen()) {
            m_markerShader->bind();
            m_markerShader->setUniform1i(0, 0);
            m_markerShader->setUniform1i(1, 1);
            m_markerShader->unbind();
        }
    }
    m_playerMarker.reset(new clPlayerMarker);
}

void clSeqAttractDemoThread::DrawPlayerMarker() {
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    const clLineManager* lines = clLineManager::getInstance();
    const clLineManager::stPoint* point = lines ? lines->GetPointData(m_pimpl->playerSlot) : nullptr;
    if (!ms || !rs || !point || !m_playerMarker) return;
    ms->PushAll();
    ms->LoadMatrix(MATRIX_VIEW, m_raceScene->GetViewMatrix());
    ms->LoadMatrix(MATRIX_PROJECTION, m_raceScene->GetProjectionMatrix());
    const clMatrix44f* view = ms->GetMatrix(MATRIX_VIEW);
    const clMatrix44f b = nsAttractDemo::CameraRotation(view ? *view : clMatrix44f());
    rs->Push();
    const clVector3f& p = point->pos;
    clConsole::Print(10, 30, 24, "Attract PlayerCarPos = {%f, %f, %f}", p.x, p.y, p.z);
    clMatrix44f m = b;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m.m[4 * c + r] *= 3.0f;
    m.m[12] = p.x, m.m[13] = p.y + 10.0f, m.m[14] = p.z, m.m[15] = 1.0f;
    const clAtractGame* a = Attract();
    const int photo = a && a->m_playerPhotoSwap ? clPlayerMarker::kPhotoSwapped : clPlayerMarker::kPhoto;
    m_playerMarker->Draw(photo, PlayerPixcamData[1], m);
    m_playerMarker->Draw(clPlayerMarker::kFrame, PlayerPixcamData[0], m);
    m_playerMarker->Draw(clPlayerMarker::kOverlay, PlayerPixcamData[2], m);
    rs->Pop();
    ms->PopAll();
}

clMatrix44f clSeqAttractDemoThread::FaceMatrix(int i, const clMatrix44f& view) const {
    const stAttractFaceCue& cue = m_data.cues.faceCue;
    const int entry = FaceEntry(i == 0 ? cue.carA : cue.carB, m_pimpl->playerSlot, i != 0);
    const float scale = i == 0 ? cue.scaleA : cue.scaleB;
    const clMatrix44f r = nsAttractDemo::CameraRotation(view);
    clMatrix44f m;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) m.m[4 * c + row] = r.m[4 * c + row] * scale;
    m.m[3] = m.m[7] = m.m[11] = 0.0f;
    const clLineManager* lines = clLineManager::getInstance();
    const clLineManager::stPoint* point =
        lines && entry >= 0 && entry < clLineManager::ENTRY_MAX ? lines->GetPointData(entry) : nullptr;
    const clVector3f p = point ? point->pos : clVector3f();
    m.m[12] = p.x, m.m[13] = p.y + kFaceLift, m.m[14] = p.z, m.m[15] = 1.0f;
    return m;
}

void clSeqAttractDemoThread::DemoFaceSetting() {
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!ms || !rs) return;
    ms->PushAll();
    ms->LoadMatrix(MATRIX_VIEW, m_raceScene->GetViewMatrix());
    ms->LoadMatrix(MATRIX_PROJECTION, m_raceScene->GetProjectionMatrix());
    const clMatrix44f* view = ms->GetMatrix(MATRIX_VIEW);
    const clMatrix44f v = view ? *view : clMatrix44f();
    rs->Push();
    m_faceA->Draw(FaceMatrix(0, v));
    m_faceB->Draw(FaceMatrix(1, v));
    rs->Pop();
    ms->PopAll();
}

void clSeqAttractDemoThread::SetRivalIconNearCar() {
    stPimpl& s = *m_pimpl;
    const clGame* game = Game();
    if (!game || !m_raceScene) return;
    const ek::SInfoCarDisp* own = game->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(s.playerSlot));
    if (!own) return;
    const float px = own->mBody.m[12], py = own->mBody.m[13], pz = own->mBody.m[14];
    const float dx = own->mBody.m[8], dy = own->mBody.m[9], dz = own->mBody.m[10];
    // Only the slots the scene shows can carry an icon.
    const std::size_t at = static_cast<std::size_t>(std::max(s.prevDataIndex, 0));
    clVector3f rivals[clAttractDemoData::kShownRivals];
    bool present[clAttractDemoData::kShownRivals] = {};
    for (int slot = 0; slot < clAttractDemoData::kShownRivals; ++slot) {
        const auto& disp = m_data.rivalRuns[slot].disp;
        if (!m_data.rivalPresent[slot] || at >= disp.size()) continue;
        present[slot] = true;
        rivals[slot] = clVector3f(disp[at].mBody.m[12], disp[at].mBody.m[13], disp[at].mBody.m[14]);
    }
    int ahead[2];
    const int shown = nsAttractDemo::NearestAhead(clVector3f(px, py, pz), clVector3f(dx, dy, dz), rivals, present,
                                                  clAttractDemoData::kShownRivals, s.rivalIconOrder, ahead);
    const int viewport[4] = {0, 0, SCREEN_W, SCREEN_H};
    const float h = static_cast<float>(SCREEN_H);
    for (int m = 0; m < shown; ++m) {
        const clVector3f& t = rivals[ahead[m]];
        float x = 0, y = 0;
        if (!ProjectPosition(t.x, t.y + kIconLift, t.z, m_raceScene->GetViewMatrix(),
                             m_raceScene->GetProjectionMatrix(), viewport, &x, &y, nullptr))
            continue;
        s.iconScreenPos[m][0] = x, s.iconScreenPos[m][1] = y;
        clAttractIcon& icon = *m_attractConsole->icons[m];
        icon.visible = true;
        const float sy = h - y;
        icon.anime->setPosition(x, sy + std::fabs(h * 0.5f - sy) * 0.08f);
    }
}

void clSeqAttractDemoThread::Run(void*) {
    stPimpl& s = *m_pimpl;
    clNet* net = Net();
    clGame* game = Game();
    clApplication* app = clApplication::getInstance();
    if (clAtractGame* a = Attract()) a->m_startCheck = false;
    SetFade(0, 0, 0, true);
    if (net) net->setJoinState(kJoinDemo);
    s.markerHidden = true;
    if (s.switchesSaved) SaveSwitches();
    if (clEffectManager* fx = clEffectManager::getInstance()) {
        fx->m_lens_flare_enable = fx->m_bloom_enable = false;
        fx->SetPostEffectEnable(false);
    }
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->depthWriteDefault = false;
    m_raceScene->SetMapAnd2dDrawFlag(false);
    // The break objects stay drawn: the showcase places and lights its 13
    // objects through them, and they would otherwise never be seen.
    m_raceScene->SetupFirst();
    Yield();
    s.drawOff = true;

    // Linked cabinets start together: wait until one shows its start flag,
    // then until every cabinet has cleared its own.
    if (net && net->getFoundCount() > 1) {
        bool seen = false;
        for (int tries = 0; !seen; ++tries) {
            for (int i = 0; i < 4 && !seen; ++i) seen = net->CheckFound(i) && net->getJoinAttractStart(i);
            if (seen) break;
            if (tries + 1 >= kSyncTries) break;
            Yield();
        }
        if (!seen) {
            net->setJoinAttractStart(false);
        } else {
            for (int pass = 1;; ++pass) {
                s.drawOff = true;
                int raised = 0;
                for (int i = 0; i < 4; ++i)
                    if (net->CheckFound(i) && net->getJoinAttractStart(i)) ++raised;
                if (raised == 0) break;
                net->setJoinAttractStart(false);
                if (pass >= kSyncPasses) break;
                Yield();
            }
        }
    } else if (net) {
        net->setJoinAttractStart(false);
    }

    if (s.frame < 1 || s.endFrame < 1 || s.endFrame <= s.frame) return;
    SetCoinErrorEnable(true);
    if (game) game->m_coinStart = false;
    s.drawOff = false;
    // The showcase needs its recording; without it the replay follows at once.
    if (m_data.ShowcasePlayable()) {
        clAtractGame* a = Attract();
        const bool before = a ? a->m_productDemo : false;
        if (a) a->m_productDemo = true;
        ProductDemo();
        if (a) a->m_productDemo = before;
    }
    RestoreSwitches();
    if (clAtractGame* a = Attract()) a->m_productDrift = false;
    StopVoices();
    if (BattleEntryOnLink()) s.battleSeen = true;
    if (!s.battleSeen) ReplayLoop();
    StopVoices();
    if (s.battleSeen) {
        if (app) app->m_next_seq = kBattleEntryCode;
        return;
    }
    if (game) {
        game->m_attractLoop = true;
        game->m_coinStart = true;
    }
    if (app) app->m_next_seq = 0;
}

void clSeqAttractDemoThread::FeedCar(int entry, stRunData& run, int tyreStep, bool slow) {
    stPimpl& s = *m_pimpl;
    const std::size_t i = static_cast<std::size_t>(s.dataIndex);
    m_data.ApplyWheels(run.disp[i], tyreStep);
    ek::SInfoCarDisp d = run.disp[i];
    ek::SInfoCarEffect e = run.effect[i];
    ek::SInfoCarHit h = run.hit[i];
    if (slow) {
        if (i + 1 < run.disp.size()) m_data.ApplyWheels(run.disp[i + 1], tyreStep);
        d = DefaultCarDisp();
        nsAttractSlow::SlowMoitonBody(d, run.disp, s.dataIndex, s.replayPos);
        nsAttractSlow::SlowEffect(e, run.effect, s.dataIndex, s.replayPos);
        nsAttractSlow::SlowHit(h, run.hit, s.dataIndex, s.replayPos);
    }
    m_raceScene->SetCarParam(entry, d, e);
    const enGameEntry ge = static_cast<enGameEntry>(entry);
    s.carParam.SetSInfoCarHit(ge, h);
    s.carParam.SetSInfoCarDisp(ge, d);
    s.carParam.SetSInfoCarEffect(ge, e);
}

void clSeqAttractDemoThread::ReplayLoop() {
    stPimpl& s = *m_pimpl;
    clGame* game = Game();
    clNet* net = Net();
    clAtractGame* attract = Attract();
    const stAttractCueList& cues = m_data.cues;
    auto& player = m_data.playerRun;
    const int fps = FrameRate();
    const int startFrame = s.frame;
    const int length = s.endFrame - startFrame;
    const int nitroFrom = static_cast<int>(static_cast<float>(fps) * 64.01667f);
    const int nitroTo = static_cast<int>(static_cast<float>(fps) * 66.0f);
    const int nearFrom = static_cast<int>(static_cast<float>(fps) * 61.666668f);

    if (!m_data.Playable()) return;
    // The showcase would have faded the picture in; the replay does it itself.
    SetFade(0.0f, 1.0f, 0.5f, true);
    FeedCar(s.playerSlot, player, s.wheelRow, false);
    ResearchAll();
    s.markerHidden = false;

    for (;;) {
        if (net) net->setJoinAttractEnd(true);
        if (s.frame < kResearchBelow) ResearchAll();
        const int cameras = static_cast<int>(m_data.cameraRun.size());
        if (s.dataIndex >= length - 3 || s.dataIndex >= cameras) break;
        if (s.wheelRow > 7) s.wheelRow = 0;
        if (s.wheelRow < 0) s.wheelRow = 7;

        // Music: the demo's Draw prepares it; it starts once ready.
        if (!s.bgmStarted && !s.bgmPending) {
            nsAudio::SNDStreamGo(0);
            s.bgmStarted = true;
        }

        const int f = s.frame;
        // The cone's own slow motion.
        if (!cues.demoObjectCues.empty()) {
            if (s.objCursor < static_cast<int>(cues.demoObjectCues.size())) {
                const stAttractDemoObjParam& r = cues.demoObjectCues[static_cast<std::size_t>(s.objCursor)];
                if (f == r.startFrame) m_demoObject->Start();
                if (f == r.slowStart && !s.objSlowActive) s.objRate = r.startRate, s.objSlowActive = true;
                m_demoObject->SetSlow(s.objSlowActive ? s.objRate : 1.0f);
                if (f == r.fallFrom) s.objFalling = true;
                if (f == r.riseFrom) s.objRising = true;
                if (s.objFalling) s.objRate -= r.fallStep;
                if (s.objRising) s.objRate += r.riseStep;
                if (s.objRate < r.lowestRate) s.objRate = r.lowestRate, s.objFalling = false;
                if (f == r.slowEnd && s.objSlowActive) ++s.objCursor, s.objSlowActive = false;
            }
            if (s.objRate > 1.0f) s.objRate = 1.0f, s.objRising = false;
        }
        if (s.slowIndex < static_cast<int>(cues.slowList.size())) {
            const stSlowParam& r = cues.slowList[static_cast<std::size_t>(s.slowIndex)];
            if (f == r.start && !s.slowActive) {
                s.slowActive = true;
                s.replayPos = static_cast<float>(s.dataIndex);
                s.cameraPos = static_cast<float>(s.cameraIndex);
                s.framePos = static_cast<float>(f);
                s.slowRate = r.startRate;
            }
            if (s.slowActive) {
                if (f == r.fallFrom) s.slowFalling = true;
                if (f == r.riseFrom) s.slowRising = true;
                if (s.slowFalling) s.slowRate -= r.fallStep;
                if (s.slowRising) s.slowRate += r.riseStep;
                if (s.slowRate < r.lowestRate) s.slowRate = r.lowestRate, s.slowFalling = false;
                if (s.slowRate > 1.0f) s.slowRate = 1.0f, s.slowRising = false;
            }
            if (f == r.end && s.slowActive) {
                ++s.slowIndex;
                s.slowActive = false;
            }
        }
        const stSlowParam* slowRow =
            s.slowActive ? &cues.slowList[static_cast<std::size_t>(s.slowIndex)] : nullptr;
        if (f == kVoice2) OneshotPlay(kOneshotVoice2);
        if (f == kVoice3) OneshotPlay(kOneshotVoice3);
        if (f == cues.faceCue.start - 1) {
            m_faceA->Start();
            m_faceB->Start();
            s.faceActive = true;
        }
        if (f == cues.faceCue.end) {
            m_faceA->Stop();
            m_faceB->Stop();
            s.faceActive = false;
        }
        // The timeline skips from 2620 to 2622, so frame 2621 never starts a
        // frame: its events hold from the first frame at or past it.
        if (f >= kSwapFrom) s.demoObjectShown = false;

        // Entries 1..3 keep their markers on every frame, whatever wrote them.
        if (game)
            for (int e = 1; e <= 3; ++e) game->m_player[e].m_carEntered = true;

        if (f == cues.hiddenBreakFrom) m_raceScene->SetBreakObjectDrawFlag(false);
        if (f == cues.hiddenBreakTo) m_raceScene->SetBreakObjectDrawFlag(true);
        if (f >= cues.hiddenBreakFrom && f < cues.hiddenBreakTo &&
            static_cast<std::size_t>(s.dataIndex) < player.disp.size()) {
            player.disp[static_cast<std::size_t>(s.dataIndex)].mBody.m[12] += 50.0f;
            player.disp[static_cast<std::size_t>(s.dataIndex)].mBody.m[14] += 50.0f;
        }
        s.swapWindow = f >= kSwapFrom && f < kSwapTo;

        // Rivals: recorded slots 0..6 become entries 4..10; slots 7..10 are
        // loaded but never shown (the game has no entries 11..14).
        for (int b = 0; b < clAttractDemoData::kShownRivals; ++b) {
            int slot = b;
            if (s.swapWindow) {
                static const int kSwap[5] = {4, 3, 2, 1, 0};
                if (b <= 4 && b != 2) slot = kSwap[b];
            }
            if (!m_data.rivalPresent[slot]) continue;
            stRunData& run = m_data.rivalRuns[slot];
            if (s.wheelRowNext == s.wheelRow) s.wheelRowNext = (s.wheelRowNext + 1) % 8;
            const std::size_t i = static_cast<std::size_t>(s.dataIndex);
            if (i >= run.disp.size() || i >= run.effect.size() || i >= run.hit.size()) continue;
            const int entry = b + 4;
            if (game) game->m_player[entry].m_carEntered = run.disp[i].bVisible != 0;
            // The face cars' markers give way to their faces.
            if (game && s.faceActive && (slot == cues.faceCue.carA || slot == cues.faceCue.carB) && slot + 3 < 11)
                game->m_player[slot + 3].m_carEntered = false;
            if (!run.disp[i].bVisible) run.effect[i] = ek::SInfoCarEffect{};
            FeedCar(entry, run, s.wheelRowNext, s.slowActive);
            s.wheelRowNext = (s.wheelRowNext + 1) % 8;
        }
        if (s.frame < kResearchBelow) ResearchAll();

        if (static_cast<std::size_t>(s.dataIndex) >= player.disp.size()) break;
        {
            const std::size_t i = static_cast<std::size_t>(s.dataIndex);
            if (!player.disp[i].bVisible) player.effect[i] = ek::SInfoCarEffect{};
            FeedCar(s.playerSlot, player, s.wheelRow, s.slowActive);
            if (s.slowActive) {
                s.replayPos += s.slowRate;
                s.dataIndex = static_cast<int>(s.replayPos);
                s.framePos += s.slowRate;
                s.frame = static_cast<int>(s.framePos);
            }
        }
        if (s.frame < kResearchBelow) ResearchAll();
        const std::size_t i = static_cast<std::size_t>(s.dataIndex);
        if (i >= player.effect.size() || i >= m_data.hudRun.meter.size()) break;

        ek::S2DInfoMeter& meter = m_data.hudRun.meter[i];
        ek::SInfoCarEffect& effect = player.effect[i];
        // The recorded nitro shows once the first NITRO row is over; the
        // scripted window forces it on whatever that row's state.
        if (s.nitroCursor == 0) {
            SetByte(&meter, kNitroOnByte, 0);
        } else if (GetFloat(&effect, kNitroFloatB) > 0.3f) {
            SetByte(&meter, kNitroOnByte, 1);
        }
        if (s.frame >= nitroFrom && s.frame <= nitroTo) {
            SetByte(&meter, kNitroOnByte, 1);
            SetFloat(&effect, kNitroFloatA, 1.0f);
            SetFloat(&effect, kNitroFloatB, 1.0f);
        }
        if (s.frame == cues.pixcamFrame && cues.pixcamFrame != 0) s.pixcamSet = true;
        auto& hud = m_data.hudRun;
        if (i >= hud.playState.size() || i >= hud.play.size() || i >= hud.sign.size() || i >= hud.rival.size())
            break;
        if (game) {
            game->m_playState = hud.playState[i];
            game->m_info2DPlay = hud.play[i];
            game->m_info2DMeter = hud.meter[i];
            game->m_info2DSign = hud.sign[i];
            game->m_info2DRival = hud.rival[i];
        }
        if (s.cameraIndex >= cameras) break;
        const std::size_t c = static_cast<std::size_t>(s.cameraIndex);
        if (s.replayDone && c < m_data.replayCameraRun.size()) m_data.cameraRun[c] = m_data.replayCameraRun[c];
        const ek::SInfoCarCamera& cam = m_data.cameraRun[c];
        m_raceScene->SetCameraParam(cam.fFov * kRadToDeg, kFarClip, s.frame < nearFrom ? 0.1f : 5.0f);
        if (slowRow && slowRow->cameraMode == 0) {
            clMatrix44f view;
            nsAttractSlow::SlowMotionCameraMat(view, m_data.cameraRun, s.cameraIndex, s.cameraPos);
            m_raceScene->SetViewMatrix(view);
            s.cameraPos += s.slowRate;
            s.cameraIndex = std::min(static_cast<int>(s.cameraPos), cameras - 1);
        } else {
            m_raceScene->SetViewMatrix(cam.mCamera);
        }
        if (s.frame < kResearchBelow) ResearchAll();
        s.carParam.SetSInfoCarCamera(m_data.cameraRun[c]);
        if (clEffectManager* fx = clEffectManager::getInstance()) {
            fx->SetBlurParameter(cam.fNitro[0], cam.fNitro[1]);
            fx->SetNitroFlag(meter.bNitroOn != 0);
        }
        s.markerHidden = c < m_data.cameraFlags.size() && m_data.cameraFlags[c];
        if (s.frame < kRepeatTo && s.repeatPass) s.markerHidden = false;
        s.prevDataIndex = s.dataIndex;

        if (s.slowActive) {
            if (slowRow && slowRow->cameraMode == 1) s.cameraIndex = std::min(s.cameraIndex + 1, cameras - 1);
        } else {
            s.cameraIndex = std::min(s.cameraIndex + 1, cameras - 1);
            if (s.cutJustDone)
                s.cutJustDone = false;
            else
                ++s.frame;
            if (++s.dataIndex >= length - 3) s.dataIndex = length - 4;
        }
        if (s.nitroCursor < static_cast<int>(cues.nitroRanges.size())) {
            const stAttractNitroParam& r = cues.nitroRanges[static_cast<std::size_t>(s.nitroCursor)];
            if (s.frame == r.first) s.nitroShown = true;
            if (r.second == s.frame + 1) {
                ++s.nitroCursor;
                s.nitroShown = false;
            }
        }
        if (!cues.nitroCautionRanges.empty()) {
            const stAttractNitroParam& r = cues.nitroCautionRanges.front();
            if (s.frame == r.first) m_nitroCaution->Start();
            if (r.second == s.frame + 1) m_nitroCaution->Stop();
        }
        if (game) game->m_carParam = s.carParam;
        if (s.frame == cues.goalFrame) {
            nsAudio::SNDStreamFadeOut(clCSVObject::cellFloatToInt(m_attractConsole->GetBGMFadeTime()));
            SetFade(1.0f, 0.0f, 0.6f, false);
            if (clMonitor3D* m = Monitor()) m->SceneEndLerp();
        }
        if (s.endFrame != 0 && s.frame > s.endFrame) break;
        Chnage3DShow();
        m_raceScene->Update();
        UpdateCredit();
        m_attractConsole->Update();
        if (s.frame == kRepeatFrom && !s.replayDone) {
            s.repeatIndex = s.dataIndex, s.repeatFrame = s.frame, s.repeatCamera = s.cameraIndex;
        }
        if (s.frame == kRepeatTo && !s.replayDone) {
            s.dataIndex = s.repeatIndex, s.frame = s.repeatFrame, s.cameraIndex = s.repeatCamera;
            s.repeatPass = s.replayDone = true;
        }
        if (BattleEntryOnLink()) {
            s.battleSeen = true;
            for (int k = 0; k < 10; ++k) Yield();
            break;
        }
        if (s.frame == kSkip1) {
            s.frame = 2600;
            s.dataIndex += 2;
            s.cameraIndex += 2;
        }
        if (s.frame == kSkip2) {
            s.frame = 2622;
            s.dataIndex += 1;
            s.cameraIndex += 1;
        }
        s.cameraIndex = std::min(s.cameraIndex, cameras - 1);
        if (s.cutCursor < static_cast<int>(cues.frameCuts.size())) {
            const stAttractNitroParam& r = cues.frameCuts[static_cast<std::size_t>(s.cutCursor)];
            if (s.frame == r.first) {
                s.frame = r.second;
                ++s.cutCursor;
                if (static_cast<std::size_t>(s.dataIndex) < player.disp.size())
                    FeedCar(s.playerSlot, player, s.wheelRow, false);
                ResearchAll();
                s.cutJustDone = true;
            }
        }
        if (attract) {
            // The player marker and the attract rival markers switch to their second photos.
            if (s.frame == kRepeatFrom) attract->m_playerPhotoSwap = attract->m_playerMarkerStyle = true;
            if (s.frame == kRivalStyleFrame) attract->m_rivalPhotoSwap = attract->m_rivalMarkerStyle = true;
        }
        m_nitroBottle->Update();
        m_nitroWidget->Update();
        m_nitroCaution->Update();
        m_demoObject->Update();
        m_demoFont->Update();
        m_faceA->Update();
        m_faceB->Update();
        Yield();
    }
}

bool clSeqAttractDemoThread::ProductDemo() {
    stPimpl& s = *m_pimpl;
    clGame* game = Game();
    clAtractGame* attract = Attract();
    stRunData& run = m_data.productRun;
    const auto& product = m_data.product;
    const int first = product.breakFirstFrame, last = product.breakLastFrame, key = product.productKeyFrame;
    clBOManager* bo = m_raceScene->GetBoManager();
    if (clMonitor3D* m = Monitor()) m->SceneStartWait();
    const clMonitor3DStartSequence monitorGuard;

    const int fps = FrameRate();
    const clMatrix44f letters = TitleLettersMatrix(product.target);
    int index = first;
    float carPos = 0, carRate = 1.1f, boPos = 0, boRate = 0.9f;
    int boIndex = 0, showFrames = 0;
    bool holding = true, slowStarted = false, productSlow = false, stopVoicePending = true;
    auto setCar = [&](const ek::SInfoCarDisp& d, const ek::SInfoCarEffect& e, const ek::SInfoCarHit& h,
                      bool full) {
        m_raceScene->SetCarParam(s.playerSlot, d, e);
        const enGameEntry ge = static_cast<enGameEntry>(s.playerSlot);
        s.carParam.SetSInfoCarHit(ge, h);
        if (!full) return;
        s.carParam.SetSInfoCarDisp(ge, d);
        s.carParam.SetSInfoCarEffect(ge, e);
    };
    auto placeObjects = [&](bool slow) {
        if (!bo) return;
        for (int v = 0; v < clAttractDemoData::kBreakObjects; ++v) {
            const auto& list = m_data.breakObjectMats[v];
            if (list.empty()) continue;  // an object without a recording stays where it stands
            clMatrix44f m;
            if (slow && static_cast<std::size_t>(boIndex) + 1 < list.size())
                nsAttractSlow::SlowMotionBreakObjectMat(m, list, boIndex, boPos);
            else
                m_data.BreakObjectMat(v, boIndex, &m);
            bo->setObjMat(v, m);
        }
    };

    ek::SInfoCarDisp& head = run.disp[static_cast<std::size_t>(index)];
    head.mBody.m[12] = head.mBody.m[13] = head.mBody.m[14] = 0.0f;
    setCar(head, run.effect[static_cast<std::size_t>(index)], run.hit[static_cast<std::size_t>(index)], true);
    if (game) game->m_carParam = s.carParam;
    m_raceScene->Update();
    Yield();
    SetFade(0.0f, 1.0f, 0.5f, true);
    ResearchAll();
    OneshotPlay(kOneshotVoice1);

    for (;;) {
        if (!s.bgmStarted && !s.bgmPending) {
            nsAudio::SNDStreamGo(0);
            s.bgmStarted = true;
        }
        const std::size_t i = static_cast<std::size_t>(index);
        m_data.ApplyWheels(run.disp[i], s.wheelRow);
        if (index == key && !slowStarted) {
            carPos = static_cast<float>(index) + carRate;
            boPos = static_cast<float>(boIndex) + boRate;
            productSlow = slowStarted = true;
            if (attract) attract->m_productDrift = true;
        }
        if (slowStarted) carRate -= 0.1f, boRate -= 0.1f;
        carRate = std::max(carRate, 0.02f);
        boRate = std::max(boRate, 0.02f);
        if (productSlow) {
            if (i + 1 < run.disp.size()) m_data.ApplyWheels(run.disp[i + 1], s.wheelRow);
            ek::SInfoCarDisp d = DefaultCarDisp();
            nsAttractSlow::SlowMoitonBody(d, run.disp, index, carPos);
            d.bVisible = 1;
            setCar(d, run.effect[i], run.hit[i], true);
            carPos += carRate;
            index = static_cast<int>(carPos);
            placeObjects(true);
            boPos += boRate;
            boIndex = static_cast<int>(boPos);
        } else {
            if (index > key - 20)
                setCar(run.disp[i], run.effect[i], run.hit[i], true);
            else
                setCar(DefaultCarDisp(), run.effect[i], run.hit[i], false);
            placeObjects(false);
            if (!holding) ++index;
            if (showFrames == 300) holding = false;
        }
        m_raceScene->Update();
        if (stopVoicePending && index == 16) {
            OneshotPlay(kOneshotStop);
            stopVoicePending = false;
        }
        ShowProductView(*m_raceScene, product);
        if (game) game->m_carParam = s.carParam;
        // The recording ends the showcase: never a record past the last one held.
        if (index > last || static_cast<std::size_t>(index) >= run.disp.size()) return !s.battleSeen;
        if (BattleEntryOnLink()) s.battleSeen = true;
        const int second = static_cast<int>(static_cast<float>(fps) * 5.3f);
        if (showFrames == second) m_demoFont->Start2();
        if (showFrames >= second + 6) m_demoFont->SetSlow(0.1f);
        if (s.battleSeen) return false;
        // Frames count once the fade-in is over (at once without a screen fader).
        const clGraphics* g = clGraphics::getInstance();
        const clFader* fader = g ? g->getFader() : nullptr;
        if (!fader || fader->getFade() == fader->getTarget()) ++showFrames;
        if (showFrames == static_cast<int>(static_cast<float>(fps) * 0.016666668f)) m_demoFont->Start1();
        if (showFrames == static_cast<int>(static_cast<float>(fps) * 0.4666667f)) m_demoFont->SetSlow1(0.5f);
        if (showFrames == 10)
            if (clMonitor3D* m = Monitor()) m->SceneStartLerp();
        m_demoFont->SetMat(letters);
        m_demoFont->Update();
        m_demoBG->Update();
        m_raceScene->UpdateProductBg();
        UpdateCredit();
        Yield();
    }
}

void clSeqAttractDemoThread::Chnage3DShow() {
    clMonitor3D* m = Monitor();
    if (!m) return;
    if (m_pimpl->frame == k3dMaxFrame) m->SetSwitch(2);
    if (m_pimpl->frame == k3dNormalFrame) m->SetSwitch(1);
}

void clSeqAttractDemoThread::PreUpdate() {
    stPimpl& s = *m_pimpl;
    int car = (s.demoCar + 1) % 8;
    for (int j = 0; j < clAttractDemoData::kShownRivals; ++j) {
        if (!m_data.rivalPresent[j]) continue;
        stRunData& run = m_data.rivalRuns[j];
        if (run.disp.empty() || run.effect.empty() || run.hit.empty()) continue;
        if (car == s.demoCar) car = (car + 1) % 8;
        ek::SInfoCarDisp d = run.disp[0];
        m_data.ApplyWheels(d, car);
        car = (car + 1) % 8;
        ek::SInfoCarEffect e = run.effect[0];
        for (int w = 16; w < 20; ++w) SetFloat(&e, w * 4, 0.0f);
        m_raceScene->SetCarParam(j + 4, d, e);
        s.carParam.SetSInfoCarHit(static_cast<enGameEntry>(j + 4), run.hit[0]);
        s.carParam.SetSInfoCarDisp(static_cast<enGameEntry>(j + 4), d);
    }
    const auto& hud = m_data.hudRun;
    const auto& player = m_data.playerRun;
    if (hud.playState.empty() || hud.play.empty() || hud.meter.empty() || hud.sign.empty() || hud.rival.empty() ||
        player.disp.empty() || player.effect.empty() || player.hit.empty() || m_data.cameraRun.empty())
        return;
    ek::SInfoCarDisp d = player.disp[0];
    m_data.ApplyWheels(d, s.demoCar);
    ek::SInfoCarEffect e = player.effect[0];
    for (int w = 16; w < 20; ++w) SetFloat(&e, w * 4, 0.0f);
    if (clGame* game = Game()) {
        game->m_playState = hud.playState[0];
        game->m_info2DPlay = hud.play[0];
        game->m_info2DMeter = hud.meter[0];
        game->m_info2DSign = hud.sign[0];
        game->m_info2DRival = hud.rival[0];
    }
    m_raceScene->SetCarParam(s.playerSlot, d, e);
    s.carParam.SetSInfoCarDisp(static_cast<enGameEntry>(s.playerSlot), d);
    s.carParam.SetSInfoCarHit(static_cast<enGameEntry>(s.playerSlot), player.hit[0]);
    const ek::SInfoCarCamera& cam = m_data.cameraRun[0];
    m_raceScene->SetCameraParam(cam.fFov * kRadToDeg, kFarClip, 0.1f);
    m_raceScene->SetViewMatrix(cam.mCamera);
    if (clGame* game = Game()) game->m_carParam = s.carParam;
    m_attractConsole->Update();
    m_raceScene->Update();
    Yield();
}

void clSeqAttractDemoThread::Draw() {
    stPimpl& s = *m_pimpl;
    if (s.bgmPending && --s.bgmDelay < 0) {
        clAtractGame* a = Attract();
        const int bg = a ? a->ClampBg() : 0;
        nsAudio::SNDStreamReady(bg > 0 ? kBgmOther : kBgmLondon, nsAudio::SND_READY_WAIT);
        s.bgmPending = false;
    }
    if (s.drawOff) return;
    clGame* game = Game();
    m_raceScene->SetDraw2D(game && game->m_playState.bFlag1 != 0 && !s.hudOff && s.pixcamSet);
    m_raceScene->Draw();
    m_nitroCaution->Draw();
    m_raceScene->m_draw_hook = &SeqAttractCallback;
    m_raceScene->m_draw_hook_data = this;
    if (game) game->m_attractMarker = s.markerHidden;
    if (!s.markerHidden) DrawPlayerMarker();
    m_creditConsole->Draw();
    if (!LinkGroupAgreed()) {
        if (++s.linkLostFrames > 50) m_emergency->NetDraw();
    } else {
        s.linkLostFrames = 0;
    }
    if (EmergencyCameraNoticeShown()) m_emergency->Draw();
    if (Emergency3dNoticeShown()) m_emergency->Not3dDraw();
    if (game && game->m_attractCommon) game->m_attractCommon->Draw();
}

void clSeqAttractDemoThread::NitroDraw() {
    const stPimpl& s = *m_pimpl;
    const clAtractGame* a = Attract();
    if (a && a->m_productDemo) m_demoBG->Draw();
    if (s.nitroShown) {
        m_nitroWidget->spriteManager->draw(0, 0, 0, 0);
        m_nitroWidget->Draw();
        if (clDrawObject* bottle = m_nitroBottle->model.get()) {
            bottle->update();
            *bottle->getMatrix() = m_nitroBottle->world;
            bottle->draw(true, true, true);
        }
    }
    if (s.demoObjectShown) m_demoObject->Draw();
    m_demoFont->Draw();
    DemoFaceSetting();
}

namespace nsAttractDemo {

int NearestAhead(const clVector3f& p, const clVector3f& d, const clVector3f* rivals, const bool* present, int n,
                 int* order, int* ahead) {
    float dist[16];
    int slots[16];
    int count = 0;
    for (int i = 0; i < n && count < 16; ++i) {
        if (!present[i]) continue;
        const clVector3f v(rivals[i].x - p.x, rivals[i].y - p.y, rivals[i].z - p.z);
        dist[count] = v.x * v.x + v.y * v.y + v.z * v.z;
        slots[count++] = i;
    }
    // Ascending; equal distances keep their order.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (dist[i] > dist[j]) std::swap(dist[i], dist[j]), std::swap(slots[i], slots[j]);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (order) order[i] = slots[i];
        const clVector3f& r = rivals[slots[i]];
        if ((r.x - p.x) * d.x + (r.y - p.y) * d.y + (r.z - p.z) * d.z > 0.0f && found < 2) ahead[found++] = slots[i];
    }
    return found;
}

}  // namespace nsAttractDemo

bool GetMonitor3DScreenLength(float* length, int course, int frame) {
    const bool london = course == GAME_COURSE_LONDON && frame >= 3055 && frame <= 3336;
    const bool sf = course == 3 && frame >= 3300 && frame <= 3445;
    if (!london && !sf) return false;
    if (length) *length = 3.0f;
    return true;
}

void SeqAttractCallback(void* demo) {
    if (demo) static_cast<clSeqAttractDemoThread*>(demo)->NitroDraw();
}

int SeqAttractDemo() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqAttractDemoThread>("") : 0;
}
