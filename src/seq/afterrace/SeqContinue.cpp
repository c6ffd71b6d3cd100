/*
 * Runs the continue screen as a fiber: the constructor reads the tables and builds the display
 * objects, Run drives the countdown, and SeqContinue creates and executes the fiber. Run advances
 * by FrameStep, while Draw paints the same objects from the shared stPimpl record. The loop ends
 * by a change of credits, a button press or the countdown, and the outcome is written to clGame
 * before SaveGhost, because the save reads it back. With the skip flag set the display objects do
 * not exist, so code that touches them must not be reached.
 */
#include "seq/afterrace/SeqContinue.h"

#include <GL/gl.h>

#include "audio/SNDApi.h"
#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "common/FileCacheManager.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "seq/Monitor3DChangeSequence.h"
#include "seq/SeqFlowShared.h"
#include "seq/afterrace/SeqContinuePimpl.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/select/SelectTables.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Coin.h"
#include "system/InputDevice.h"

using nsPinEntry::Fader;

namespace {

constexpr int kStartSeconds = 15, kRestartSeconds = 30;
constexpr int kModeOnce = 4, kModeLoop = 6;
constexpr int SE_DECISION = 3, SE_TICK = 37, SE_DRIVE_OFF = 22, VOICE_CONTINUE = 222;
constexpr int kJoinState = 28;
constexpr int kImageGroup = 48;
const char* const kParamPath = "data/csv/load_csv/seq_param.csv";
const char* const kCameraPath = "data/csv/load_csv/seq_camera.csv";
// The closing waits end by themselves; this bound only keeps a broken
// animation from holding the screen.
constexpr int kWaitFramesMax = 60 * 30;

void Play(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }

clMonitor3D* Monitor() {
    clMonitor3D* m = GetGraphicsMonitor3D();
    return m && m->Use3D() ? m : nullptr;
}

bool FadeDone() {
    const clFader* f = Fader();
    return !f || f->getFade() == f->getTarget();
}

void SetFade(float from, float to, float seconds, bool black) {
    if (clFader* f = Fader()) f->setFade(from, to, seconds, black);
}

// The "Continue" line's numbers from the header's column, inside the
// section; cells that hold no number, or a missing table, keep `out`.
void ReadContinueLine(const char* path, const char* section, const char* header, float* out, int n) {
    const clCSVObjectManager* csvs = clCSVObjectManager::getInstance();
    const clCSVObject* csv = csvs ? csvs->LoadObject(path) : nullptr;
    if (!csv || !csv->isOpen()) return;
    const int first = csv->getColumnNo(std::string("<<") + section + ">>", 0, 0, 0, 0);
    if (first < 0) return;
    int end = csv->getColumnNo(std::string("<<end_") + section + ">>", 0, unsigned(first), 0, 0);
    if (end < 0) end = int(csv->getSheet().size());
    const unsigned lines = unsigned(end - first);
    const int line = csv->getColumnNo("Continue", 0, unsigned(first), 0, lines);
    const int column = csv->getRowNo(header, 0, unsigned(first), 0, lines);
    if (line < 0 || column < 0) return;
    for (int i = 0; i < n; ++i) nsSeqSelect::CellFloat(*csv, column + i, line, &out[i]);
}

int Credits() {
    const clCoin* coin = clCoin::getInstance();
    return coin ? coin->getCoin(0) : 0;
}

int Cost() {
    const clCoin* coin = clCoin::getInstance();
    return coin ? coin->getCost(COIN_COST_CONTINUE) : 0;
}

bool FreePlay() {
    const clCoin* coin = clCoin::getInstance();
    return coin && coin->isFreePlay();
}

}  // namespace

int clSeqContinueThread::Needed() {
    const int cost = Cost();
    // A free continue: the operator store allows a cost of 0.
    if (cost <= 0) return 0;
    // The remainder is what already counts toward the next continue: with a cost of 3 and 4
    // credits, 4 % 3 = 1 and 2 are needed. For a positive cost the result does not reach 0 even
    // with enough credits, so ask Possible() whether a continue can be bought.
    const int needed = cost - Credits() % cost;
    return needed < 0 ? 0 : needed;
}

bool clSeqContinueThread::Possible() {
    // Without a clCoin instance Cost() gives 0, so the continue counts as free.
    if (FreePlay() || Cost() <= 0) return true;
    const clCoin* coin = clCoin::getInstance();
    return coin && coin->checkCoin(0, COIN_COST_CONTINUE);
}

clSeqContinueThread::clSeqContinueThread() : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    const clGame* game = clGame::getInstance();
    p.skipped = game && game->m_continueOption;
    if (p.skipped) return;

    nsContinue::stContinueCarParam param;
    // The defaults go into a flat array in the order of the table's seven columns (eye, target,
    // height), so a cell without a number keeps its default when the values are copied back.
    float camera[7] = {param.eye[0], param.eye[1], param.eye[2], param.target[0], param.target[1], param.target[2],
                       param.height};
    ReadContinueLine(kCameraPath, "camera_data", "POS_X", camera, 7);
    for (int i = 0; i < 3; ++i) {
        param.eye[i] = camera[i];
        param.target[i] = camera[3 + i];
    }
    param.height = camera[6];
    float launch[5] = {param.spinSpeed, param.spinAccel, param.spinLimit, param.launchSpeed, param.launchAccel};
    ReadContinueLine(kParamPath, "param_data", "tire speed", launch, 5);
    param.spinSpeed = launch[0];
    param.spinAccel = launch[1];
    param.spinLimit = launch[2];
    param.launchSpeed = launch[3];
    param.launchAccel = launch[4];
    if (clCSVObjectManager* csvs = clCSVObjectManager::getInstance()) {
        const clCSVObject* csv = csvs->LoadObject(kParamPath);
        int x = 0, y = 0;
        if (csv && nsSeqSelect::SelectParamCell(*csv, "Continue", "tire speed", &x, &y)) {
            float v = 0;
            // The fade times sit five and six columns right of "tire speed", just after the five
            // launch values. The music time is converted from seconds to milliseconds, so 1.5
            // becomes 1500; a negative value is ignored.
            if (nsSeqSelect::CellFloat(*csv, x + 5, y, &v) && v >= 0) p.fadeOutTime = v;
            if (nsSeqSelect::CellFloat(*csv, x + 6, y, &v) && v >= 0) p.musicFadeOutTime = v * 1000.0f;
        }
    }
    // Taken before the opening fade, so a coin inserted during the fade shows up as a change on
    // the first pass of the loop in Run.
    p.creditSnapshot = Credits();
    p.carDisp.reset(new nsContinue::cl2DMenuForCarDisp(param));
    p.background.reset(new clCommonBG(true, false));
    p.countdown.reset(new clTimeCount(kStartSeconds, false));
    p.countdown->anime->setLayer(nsSpriteLayer::LAYER_SCREEN);
    p.count.reset(new clContinueCount);
    p.credit.reset(new clCreditConsole(1));
    p.credit->showCoinAndLink = false;
    p.count->anime->setImageReplace(clContinueCount::kCountdownSpot, p.countdown->anime.get());
    p.lamps.reset(new clLampPack);
    p.lamps->SetType(clLampPack::TYPE_GAME_MENU);
    p.lamps->disableNitro = p.lamps->disableView = p.lamps->disableSwitch3D = true;
}

clSeqContinueThread::~clSeqContinueThread() {
    SetFade(0, 1, 0, true);
    if (!m_pimpl->skipped) {
        m_pimpl->lamps.reset();
        nsSeqFlow::FreeImageGroup(kImageGroup);
    }
    m_pimpl->countdown.reset();
    m_pimpl->credit.reset();
    m_pimpl->count.reset();
    m_pimpl->background.reset();
    m_pimpl->carDisp.reset();
}

bool clSeqContinueThread::Skipped() const { return m_pimpl->skipped; }
bool clSeqContinueThread::ContinueChosen() const { return m_pimpl->continueChosen; }
int clSeqContinueThread::Seconds() const { return m_pimpl->seconds; }
const stGhostPinPlayerData& clSeqContinueThread::WorkRecord() const { return m_pimpl->work; }

// The animation's start values come in three groups, for opening, loop and decision: 0, 20 and 81
// for a one-digit count, 200, 220 and 281 for two digits, and 100, 120 and 181 for the prompt.
// This method picks the opening; with enough credits outside free play the count's opening is set
// first and then replaced by the prompt's.
void clSeqContinueThread::InitContinueAnime() {
    stPimpl& p = *m_pimpl;
    const int needed = Needed();
    const bool possible = Possible();
    if (possible) p.lamps->disableNitro = false, p.lamps->requestNitro = true;
    if (!FreePlay()) {
        p.count->anime->setAnime(clContinueCount::kAnime, kModeOnce, needed < 10 ? 0 : 200, 21, 1);
        p.count->ShowNeeded(needed);
        p.possible = false;
    }
    if (possible) {
        // This flag holds for the rest of the screen. The loop in Run and DecideContinueAnime go
        // by it and not by a fresh Possible(), so a continue reached by inserting coins still
        // closes with the count's animation.
        p.possible = true;
        p.count->anime->setAnime(clContinueCount::kAnime, kModeOnce, 100, 21, 1);
    }
}

void clSeqContinueThread::DecideContinueAnime() {
    stPimpl& p = *m_pimpl;
    const int needed = Needed();
    if (p.possible) {
        p.count->anime->setAnime(clContinueCount::kAnime, kModeOnce, 181, 15, 1);
        return;
    }
    p.count->Decide();
    p.count->anime->setAnime(clContinueCount::kAnime, kModeOnce, needed >= 10 ? 281 : 81, 15, 1);
}

// One frame of the screen. The waits and loops go through this method, since this is where the
// display objects get their updates.
void clSeqContinueThread::FrameStep() {
    stPimpl& p = *m_pimpl;
    if (!p.skipped) {
        p.background->Update();
        p.count->Update();
        p.countdown->Update();
        p.carDisp->Update();
        p.credit->Update();
        p.lamps->Update();
        nsPinEntry::SetJoinState(kJoinState);
    }
    // The qualifier is needed: a plain Yield() would find this class's own method, which calls
    // FrameStep again without end.
    clFiber::Yield();
}

void clSeqContinueThread::Yield() { FrameStep(); }

void clSeqContinueThread::FrameSteps(int n) {
    for (int i = 0; i < n; ++i) FrameStep();
}

void clSeqContinueThread::FadeWait() {
    for (int i = 0; i < kWaitFramesMax && !FadeDone(); ++i) FrameStep();
}

void clSeqContinueThread::Draw() {
    const clConfig* config = clConfig::getInstance();
    if (config && config->FSAA != 0) glEnable(GL_MULTISAMPLE);
    stPimpl& p = *m_pimpl;
    if (p.skipped) return;
    p.background->Draw();
    p.background->spriteManager->draw(0, 0, 0, 0);
    p.carDisp->Draw();
    p.count->Draw();
    p.countdown->Draw();
    p.credit->Draw();
}

void clSeqContinueThread::Continue() {
    stPimpl& p = *m_pimpl;
    clGame* game = clGame::getInstance();
    p.continueChosen = true;
    if (game) {
        // SaveGhostFiles reads this flag to tell a guest who continues from one who has finished,
        // so it has to be set before the save.
        game->m_continuePlay = true;
        // Courses count from 1 and the flags from 0, so course 4 marks entry 3; a course outside 1
        // to 4 marks nothing.
        if (game->m_course >= 1 && game->m_course <= 4) game->m_courseRaced[game->m_course - 1] = true;
        ++game->m_continueCount;
    }
    // A free continue takes nothing.
    if (Cost() > 0)
        if (clCoin* coin = clCoin::getInstance()) coin->enoughCoin(0, COIN_COST_CONTINUE);
    Play(SE_DECISION);
    if (game) {
        game->m_pinEntryDone = false;
        if (game->m_pinRegistered) game->m_pinAccepted = true;
    }
    DecideContinueAnime();
    // The car is launched after this wait on the decision animation, which ends when isBound()
    // turns true, when the animation has no frames, or after 1800 frames.
    for (int i = 0; i < kWaitFramesMax && !p.count->anime->isBound() && p.count->anime->getFrames() > 0; ++i)
        FrameStep();
    p.carDisp->Launch();
    Play(SE_DRIVE_OFF);
    FrameSteps(30);
}

void clSeqContinueThread::Run(void*) {
    stPimpl& p = *m_pimpl;
    clGame* game = clGame::getInstance();
    clApplication* app = clApplication::getInstance();
    if (p.skipped) {
        SetFade(1, 1, 0, false);
        p.continueChosen = false;
        if (game) {
            game->m_continuePlay = false;
            for (bool& raced : game->m_courseRaced) raced = false;
        }
        // The save reads the PIN and the registered flag from clGame, so it comes before
        // ClearNewPinCode.
        SaveGhost();
        if (game) game->ClearNewPinCode();
        if (app) app->m_next_seq = 0;
        return;
    }
    clMonitor3D* monitor = Monitor();
    if (monitor) monitor->SceneStartWait();
    clMonitor3DChangeSequence guard(monitor);

    SetFade(0, 1, 1.0f, false);
    InitContinueAnime();
    if (game && !game->m_pinPlayer && game->m_pinChoice == 2) {
        nsAudio::SNDStreamReady(11, nsAudio::SND_READY_WAIT);
        FrameStep();
        nsAudio::SNDStreamGo(0);
    }
    Play(VOICE_CONTINUE);
    for (int i = 0; i < kWaitFramesMax && !FadeDone(); ++i) {
        const clFader* f = Fader();
        if (monitor && monitor->IsSceneStartWait() && f && f->getFade() >= 0.4f) monitor->SceneStartLerp();
        FrameStep();
    }
    if (p.possible) {
        p.count->anime->setAnime(clContinueCount::kAnime, kModeLoop, 120, 60, 1);
    } else {
        p.count->anime->setAnime(clContinueCount::kAnime, kModeLoop, Needed() < 10 ? 20 : 220, 60, 1);
    }
    p.countdown->AppearFirst();
    FrameStep();

    const clAppSystem* sys = clAppSystem::getInstance();
    // Seconds per pass: the frame factor times 1/60, so with a factor of 1 the timer reaches a
    // second after about 60 passes.
    const float d = (sys ? sys->getFramePer() : 1.0f) * 0.016667f;
    const clInputDevice* input = clInputDevice::getInstance();
    // A reference, so Seconds() reports the running countdown.
    int& n = p.seconds;
    n = kStartSeconds;
    bool chosen = false;
    for (;;) {
        p.secondTimer += d;
        if (p.secondTimer >= 1.0f) {
            // The loop ends below 0 and not at 0, so 0 stays up for a full second: from 15,
            // without input, the countdown takes 16 seconds. The tick sounds for 5 down to 0.
            --n;
            if (n >= 0) {
                p.countdown->Change(n);
                if (n < 6) Play(SE_TICK);
            }
            p.secondTimer = 0;
        }
        // The view button takes a second off at once and starts the next second afresh.
        if (input && input->getTrigger(nsPinEntry::kTriggerView, 255)) {
            --n;
            if (n >= 0) {
                p.countdown->Change(n);
                p.countdown->AppearFirst();
                if (n < 6) Play(SE_TICK);
            }
            p.secondTimer = 0;
        }
        const int credits = Credits();
        if (!p.possible) {
            // With too few credits at the start the accelerator and NITRO are not looked at. A
            // change of credits either makes the continue possible, which is then taken without a
            // button, or restarts the countdown at 30. This test comes before the one for n below
            // 0, so a coin on the last pass still counts.
            if (credits != p.creditSnapshot) {
                if (Possible()) {
                    chosen = true;
                    break;
                }
                p.secondTimer = 0;
                p.countdown->Change(kRestartSeconds);
                p.countdown->AppearFirst();
                p.creditSnapshot = credits;
                p.count->anime->setAnime(clContinueCount::kAnime, kModeLoop, Needed() >= 10 ? 220 : 20, 60, 1);
                n = kRestartSeconds;
                FrameStep();
                continue;
            }
        } else if (credits != p.creditSnapshot) {
            // With enough credits from the start, a further coin is itself the decision, like the
            // accelerator or NITRO.
            chosen = true;
            break;
        } else if (Possible() && input &&
                   input->getTrigger(nsPinEntry::kTriggerAccel | nsPinEntry::kTriggerNitro, 255)) {
            chosen = true;
            break;
        }
        if (n < 0) break;
        FrameStep();
    }
    if (chosen) {
        Continue();
    } else {
        p.continueChosen = false;
        p.secondTimer = 0;
        if (game) {
            game->m_continuePlay = false;
            for (bool& raced : game->m_courseRaced) raced = false;
        }
        FrameSteps(30);
    }
    SetFade(1, 0, p.fadeOutTime, false);
    nsAudio::SNDStreamFadeOut(clCSVObject::cellFloatToInt(p.musicFadeOutTime));
    if (monitor) {
        guard.SetEnd();
        monitor->SceneEndLerp();
    }
    FadeWait();
    // SaveGhostFiles steps no frames of this screen while it writes, so it runs after the wait for
    // the fade-out.
    SaveGhost();
    if (game) game->ClearNewPinCode();
    if (app) app->m_next_seq = 0;
}

void clSeqContinueThread::SaveGhost() {
    if (SaveGhostFiles()) FrameSteps(90);
}

int SeqContinue() {
    // File caching is stopped while the fiber's constructor loads its data, and starts again once
    // CreateFiber has returned.
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) cache->stop();
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    clSeqContinueThread* fiber = app->CreateFiber<clSeqContinueThread>();
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) cache->startLoad(clFileCacheManager::emSplitType(2));
    if (!fiber) return app->Exec(nullptr);
    if (!fiber->IsKilled()) app->RegisterDrawFiber(fiber);
    return app->Exec(fiber);
}
