#include "seq/attract/SeqAttractDemo.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <cstring>
#include <vector>

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/ImageResourceManager.h"
#include "common/MatrixBuilder.h"
#include "common/PixcamImageResourceManager.h"
#include "draw/Monitor3D.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "network/Net.h"
#include "race_draw/BOManager.h"
#include "race_draw/standin/EffectManager.h"
#include "seq/AtractGame.h"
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
        if (net->isBattleEntry(i) && net->CheckFound(i) && net->isFound(i)) return true;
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
    bool savedMapAnd2d = false, savedBreakObject = false, savedPostEffect = true;
    bool switchesSaved = false;
    int carOfEntry[clRaceCarParam::kEntryNum] = {};
    clRaceCarParam carParam;

    // Replay loop state.
    int cameraIndex = 0;
    bool slowActive = false, slowFalling = false, slowRising = false;
    float slowRate = 0.1f, replayPos = 0, cameraPos = 0, framePos = 0;
    int nitroCursor = 0, cutCursor = 0;
    bool cutJustDone = false, swapWindow = false, replayDone = false;
    int repeatIndex = 0, repeatFrame = 0, repeatCamera = 0;
};

clSeqAttractDemoThread::clSeqAttractDemoThread(const char* root)
    : m_data(root ? root : ""), m_pimpl(new stPimpl) {
    stPimpl& s = *m_pimpl;
    m_lampPack = new clLampPack;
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

    const int stop = m_data.cues.StopLength();
    s.endFrame += stop;
    m_data.cues.goalFrame += stop;
    SaveSwitches();
}

clSeqAttractDemoThread::~clSeqAttractDemoThread() {
    stPimpl& s = *m_pimpl;
    if (clAtractGame* a = Attract()) {
        a->m_startCheck = false;
        a->m_playerPhotoSwap = a->m_rivalPhotoSwap = false;
        a->m_demoBg = false;
        a->m_playerMarkerStyle = a->m_rivalMarkerStyle = false;
    }
    clGame* game = Game();
    if (game) {
        game->m_attractDemo = false;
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
    SetFade(0.0f, 1.0f, 0.0f, false);
    if (monitor) monitor->SetSwitch(1);
    m_raceScene.reset();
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
    s.savedMapAnd2d = m_raceScene->GetMapAnd2dDrawFlag();
    s.savedBreakObject = m_raceScene->GetBreakObjectDrawFlag();
    s.savedPostEffect = true;
    s.switchesSaved = true;
}

void clSeqAttractDemoThread::RestoreSwitches() {
    const stPimpl& s = *m_pimpl;
    m_raceScene->SetMapAnd2dDrawFlag(s.savedMapAnd2d);
    m_raceScene->SetBreakObjectDrawFlag(s.savedBreakObject);
    if (clEffectManager* fx = clEffectManager::getInstance()) fx->SetPostEffectEnable(s.savedPostEffect);
}

int clSeqAttractDemoThread::DemoFrame() const { return m_pimpl->frame; }
bool clSeqAttractDemoThread::SlowActive() const { return m_pimpl->slowActive; }
bool clSeqAttractDemoThread::ReplayDone() const { return m_pimpl->replayDone; }

int clSeqAttractDemoThread::DemoCarOfEntry(int entry) const {
    return entry >= 0 && entry < clRaceCarParam::kEntryNum ? m_pimpl->carOfEntry[entry] : -1;
}

void clSeqAttractDemoThread::Yield() {
    if (m_lampPack) m_lampPack->Update();
    ++m_pimpl->yieldCount;
    clFiber::Yield();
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
    if (clEffectManager* fx = clEffectManager::getInstance()) fx->SetPostEffectEnable(false);
    m_raceScene->SetMapAnd2dDrawFlag(false);
    m_raceScene->SetBreakObjectDrawFlag(false);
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

        if (f == cues.hiddenBreakFrom) m_raceScene->SetBreakObjectDrawFlag(false);
        if (f == cues.hiddenBreakTo) m_raceScene->SetBreakObjectDrawFlag(true);
        if (f >= cues.hiddenBreakFrom && f < cues.hiddenBreakTo &&
            static_cast<std::size_t>(s.dataIndex) < player.disp.size()) {
            player.disp[static_cast<std::size_t>(s.dataIndex)].mBody.m[12] += 50.0f;
            player.disp[static_cast<std::size_t>(s.dataIndex)].mBody.m[14] += 50.0f;
        }
        if (f == kSwapFrom) s.swapWindow = true;
        if (f == kSwapTo) s.swapWindow = false;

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
        if (s.nitroCursor == 0) {
            SetByte(&meter, kNitroOnByte, 0);
        } else {
            if (GetFloat(&effect, kNitroFloatB) > 0.3f) SetByte(&meter, kNitroOnByte, 1);
            if (s.frame >= nitroFrom && s.frame <= nitroTo) {
                SetByte(&meter, kNitroOnByte, 1);
                SetFloat(&effect, kNitroFloatA, 1.0f);
                SetFloat(&effect, kNitroFloatB, 1.0f);
            }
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
        if (game) game->m_carParam = s.carParam;
        if (s.frame == cues.goalFrame) {
            nsAudio::SNDStreamFadeOut(1000);
            SetFade(1.0f, 0.0f, 0.6f, false);
            if (clMonitor3D* m = Monitor()) m->SceneEndLerp();
        }
        if (s.endFrame != 0 && s.frame > s.endFrame) break;
        Chnage3DShow();
        m_raceScene->Update();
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
        clMatrix44f view;
        CreateLookAtMatrix(&view, product.eye[0], product.eye[1], product.eye[2], product.target[0],
                           product.target[1], product.target[2], 0, 1, 0);
        m_raceScene->SetCameraParam(product.fov * kRadToDeg, kFarClip, 0.1f);
        m_raceScene->SetViewMatrix(view);
        if (game) game->m_carParam = s.carParam;
        // The recording ends the showcase: never a record past the last one held.
        if (index > last || static_cast<std::size_t>(index) >= run.disp.size()) return !s.battleSeen;
        if (BattleEntryOnLink()) s.battleSeen = true;
        if (s.battleSeen) return false;
        // Frames count once the fade-in is over (at once without a screen fader).
        const clGraphics* g = clGraphics::getInstance();
        const clFader* fader = g ? g->getFader() : nullptr;
        if (!fader || fader->getFade() == fader->getTarget()) ++showFrames;
        if (showFrames == 10)
            if (clMonitor3D* m = Monitor()) m->SceneStartLerp();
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
    const clGame* game = Game();
    m_raceScene->SetDraw2D(game && game->m_playState.bFlag1 != 0 && !s.hudOff && s.pixcamSet);
    m_raceScene->Draw();
    m_raceScene->m_draw_hook = &SeqAttractCallback;
    m_raceScene->m_draw_hook_data = this;
}

void clSeqAttractDemoThread::NitroDraw() {}

void SeqAttractCallback(void* demo) {
    if (demo) static_cast<clSeqAttractDemoThread*>(demo)->NitroDraw();
}

int SeqAttractDemo() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqAttractDemoThread>("") : 0;
}
