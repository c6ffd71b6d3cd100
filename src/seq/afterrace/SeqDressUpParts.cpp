/*
 * Runs the dress-up screen as one fiber that passes through fixed phases, from stage setup to the
 * drive-off. The phases share the objects in stPimpl and advance them through FrameStep, which
 * updates the screen and yields once; CountdownStep does the same with the countdown display
 * added. The constructor settles which part is on offer, Choose turns the carousel, and Decide
 * writes the centre car's parts to the player entry. Waits on animations and the fader are capped
 * in frames, so the sequence moves on even if one never ends.
 */
#include "seq/afterrace/SeqDressUpParts.h"

#include <GL/gl.h>

#include "audio/SNDApi.h"
#include "common/Config.h"
#include "common/Fader.h"
#include "common/Matrix.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "race_draw/CarDisp2.h"
#include "seq/afterrace/DressUpCarSettings.h"
#include "seq/entry/DressUpCarDisp.h"
#include "seq/entry/DressupParts.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/util/menu/common/CommonBG.h"
#include "seq/util/menu/common/OperationManual.h"
#include "seq/util/menu/common/TimeCount.h"
#include "seq/util/menu/dress_up/DressUpTitle.h"
#include "seq/util/menu/dress_up/EquipIcon.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/InputDevice.h"
#include "system/LampPack.h"
#include "system/MenuInput.h"

using nsDressUpParts::cl2DMenuForCarDisp;
using nsDressUpParts::clCarMenu;
using nsDressUpParts::stDressUpCarParam;
using nsPinEntry::Fader;

namespace {

constexpr int kGuideFile = 44;
// Both tables are indexed by the parts type, which the constructor clamps to 0 to 5 before it is
// stored.
const int kSparkleStart[GET_PARTS_TYPE_NUM] = {1, 240, 240, 480, 960, 720};
const int kKindVoice[GET_PARTS_TYPE_NUM] = {199, 200, 197, 202, 198, 201};
// By the car in the centre: current parts, new part, stock part.
const int voice_id[3] = {205, 203, 204};
constexpr int SE_FADED_IN = 16, VOICE_TITLE = 196, SE_TICK = 37, VOICE_DECIDE = 206, SE_EQUIP = 17,
              SE_EQUIP_AFTER = 18, SE_DRIVE_OFF = 22;
constexpr ANM kModeOnce = ANM(4), kModeOnceHide = ANM(5), kModeLoop = ANM(6);
// Every wait below ends on an animation or the fader; this keeps a missing or
// broken one from holding the play.
constexpr int kWaitFramesMax = nsPinEntry::kEndFramesMax;

const char* const kCameraFile = "data/csv/load_csv/seq_camera.csv";

void Play(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }

clMonitor3D* Monitor() {
    clMonitor3D* m = GetGraphicsMonitor3D();
    return m && m->Use3D() ? m : nullptr;
}

// Corrects a single step past either end: -1 becomes 2 and 3 becomes 0. It is not a general
// modulo, since 5 also becomes 0, so callers must wrap after each step.
int Wrap3(int v) { return v < 0 ? 2 : (v > 2 ? 0 : v); }

// A play-once animation that has reached its end; one without frames counts
// as ended.
bool Bound(const clSpriteAnime& a) { return a.isBound() || a.getFrames() <= 0; }

bool FaderDone() {
    const clFader* f = Fader();
    return !f || f->getFade() == f->getTarget();
}

}  // namespace

// The state shared by the phases. timeLeft is in seconds and is lowered only in Choose; fp is the
// number of nominal frames one step stands for, and stays 1 until FadeIn reads the real rate.
struct clSeqDressUpPartsThread::stPimpl {
    float timeLeft = clSeqDressUpPartsThread::kSeconds;
    enGetPartsType partsType = GET_PARTS_WHEEL;
    std::unique_ptr<clOperationManual> guide;
    std::unique_ptr<clCommonBG> background;
    std::unique_ptr<clDressUpTitle> title;
    std::unique_ptr<clKiraKira> sparkle;
    std::unique_ptr<clLampPack> lampPack;
    std::unique_ptr<cl2DMenuForCarDisp> carDisp;
    std::unique_ptr<clTimeCount> countdown;
    float fp = 1.0f;
};

// The step is 1-based and is stored back as the car's progress, so step 5 reads GetPartsData[4]. A
// step outside the table falls back to kind 0, and a player id outside the range uses entry 0.
clSeqDressUpPartsThread::clSeqDressUpPartsThread() : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    stDressUpCarParam param = stDressUpCarParam::Defaults();
    int step = 1;
    if (clGame* game = clGame::getInstance()) {
        const int e = (game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum) ? game->m_pcbId : 0;
        step = int(GetDressupStep(game->m_carProgress, *clGame::GetStGamePlayerParts(&game->m_player[e])));
        game->m_carProgress = step;
    }
    const int kind = (step >= 1 && step <= GET_PARTS_DATA_NUM) ? int(GetPartsData[step - 1].partsType) : 0;
    p.partsType = enGetPartsType(kind < 0 ? 0 : (kind > 5 ? 5 : kind));
    nsDressUpParts::ReadCarSettings(kCameraFile, p.partsType, &param);

    p.guide = std::make_unique<clOperationManual>(kGuideFile);
    p.guide->SetLayer(clSpriteManager::em2DLayerId(nsSpriteLayer::LAYER_CENTER));
    p.background = std::make_unique<clCommonBG>(false, false);
    p.title = std::make_unique<clDressUpTitle>(p.partsType, step - 1);
    p.sparkle = std::make_unique<clKiraKira>();
    p.carDisp = std::make_unique<cl2DMenuForCarDisp>(0, p.partsType, param, step - 1, 0);
    p.countdown = std::make_unique<clTimeCount>(int(kSeconds), true);
    p.countdown->anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    p.lampPack = std::make_unique<clLampPack>();
    p.lampPack->SetType(clLampPack::TYPE_GAME_MENU);
    p.lampPack->requestNitro = p.lampPack->requestView = p.lampPack->requestPinKey = p.lampPack->requestSwitch3D =
        false;
}

clSeqDressUpPartsThread::~clSeqDressUpPartsThread() {
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
    stPimpl& p = *m_pimpl;
    // Releases the objects in the reverse of the order in which the constructor made them. Left to
    // member destruction, the lamp pack would go after the car display instead of first.
    p.lampPack.reset();
    p.countdown.reset();
    p.carDisp.reset();
    p.sparkle.reset();
    p.title.reset();
    p.background.reset();
    p.guide.reset();
}

int clSeqDressUpPartsThread::PartsType() const { return int(m_pimpl->partsType); }
float clSeqDressUpPartsThread::TimeLeft() const { return m_pimpl->timeLeft; }
const cl2DMenuForCarDisp& clSeqDressUpPartsThread::CarDisp() const { return *m_pimpl->carDisp; }

// Advances everything except the countdown. The join state is set again on each frame; its value,
// 24, lies in the range that CountGroup in the continue wait counts as busy.
void clSeqDressUpPartsThread::FrameStep() {
    stPimpl& p = *m_pimpl;
    p.background->Update();
    p.carDisp->Update();
    p.guide->Update();
    p.title->Update();
    p.sparkle->Update();
    p.lampPack->Update();
    nsPinEntry::SetJoinState(kJoinState);
    // Must name the base class: this class's own Yield calls FrameStep, so an unqualified call
    // would recurse without end.
    clFiber::Yield();
}

// Advances only the look of the countdown. The time itself runs in Choose, so the display can play
// its animations before and after the choice without using up seconds.
void clSeqDressUpPartsThread::CountdownStep() {
    m_pimpl->countdown->Update();
    FrameStep();
}

void clSeqDressUpPartsThread::Yield() { FrameStep(); }

// The length is in nominal frames, not steps: 60 takes 60 steps when fp is 1 but 30 when fp is 2,
// so the wait lasts equally long at either rate.
void clSeqDressUpPartsThread::FrameSteps(float frames) {
    for (float t = 0; t < frames; t += m_pimpl->fp) FrameStep();
}

void clSeqDressUpPartsThread::Draw() {
    stPimpl& p = *m_pimpl;
    const clConfig* config = clConfig::getInstance();
    if (config && config->FSAA != 0) glEnable(GL_MULTISAMPLE);
    p.background->spriteManager->draw(0, 0, 0, 0);
    p.background->Draw();
    p.carDisp->Draw(true);
    p.guide->Draw();
    p.title->Draw();
    p.sparkle->Draw();
    p.countdown->Draw();
}

// Leaves only the car in slot 1 visible and makes it the single column, so the screen opens on one
// car. Intro reveals the other two. Entries of cars may be null and are skipped.
void clSeqDressUpPartsThread::Setup() {
    stPimpl& p = *m_pimpl;
    cl2DMenuForCarDisp& d = *p.carDisp;
    nsDressUpParts::PrepareCarStage(d);
    for (int i = 0; i < 3; ++i) {
        clCarMenu* car = d.cars[i];
        if (!car) continue;
        car->slot = Wrap3(car->slot);
        car->visible = car->slot == 1;
        if (car->slot == 1) d.singleColumn = i;
    }
    p.background->Init();
}

void clSeqDressUpPartsThread::FadeIn() {
    stPimpl& p = *m_pimpl;
    if (const clAppSystem* sys = clAppSystem::getInstance()) p.fp = sys->getFramePer();
    clMonitor3D* monitor = Monitor();
    if (monitor) monitor->SceneStartWait();
    clFader* f = Fader();
    if (f) f->setFade(0, 1, 0.5f, true);
    for (int i = 0; i < kWaitFramesMax && !FaderDone(); ++i) {
        // Holds the 3D scene in its start wait until the fade is at least halfway, then lets it
        // start moving.
        if (monitor && monitor->IsSceneStartWait() && f && f->getFade() >= 0.5f) monitor->SceneStartLerp();
        FrameStep();
    }
}

void clSeqDressUpPartsThread::Intro() {
    stPimpl& p = *m_pimpl;
    cl2DMenuForCarDisp& d = *p.carDisp;
    Play(SE_FADED_IN);
    p.sparkle->anime->setAnime(kModeOnceHide, kSparkleStart[p.partsType], 240, 1);
    FrameSteps(60.0f);

    Play(VOICE_TITLE);
    p.title->AppearFirst();
    for (int i = 0; i < kWaitFramesMax && !Bound(*p.title->anime); ++i) FrameStep();
    p.title->anime->setAnime(kModeOnce, 160, 20, 1);
    Play(kKindVoice[p.partsType]);
    for (int i = 0; i < 3; ++i) {
        if (!d.cars[i]) continue;
        d.cars[i]->visible = true;
        d.singleColumn = i;
        d.cars[i]->icon->AppearFirst();
    }
    p.guide->Start();
    for (int i = 0; i < kWaitFramesMax && !Bound(*p.title->anime); ++i) {
        // The new-part car settles from its offset start into place.
        if (clCarMenu* car = d.cars[1]) {
            // Each step removes a tenth of what is left, so an offset of 1.0 goes to 0.9, then
            // 0.81, and is about 0.12 after 20 steps. The rate is per step and is not scaled by
            // fp.
            car->carOffset = car->carOffset + (clVector3f(0, 0, 0) - car->carOffset) * 0.1f;
            car->axisYaw += (0.0f - car->axisYaw) * 0.1f;
        }
        CountdownStep();
    }
    p.title->anime->setAnime(kModeLoop, 180, 60, 1);
    // The frame count test ends the wait at once for a guide animation that has no frames and so
    // might never report its end.
    for (int i = 0; i < kWaitFramesMax && !p.guide->CheckAnimeEnd() && p.guide->anime->getFrames() > 0; ++i)
        CountdownStep();
    p.guide->SetAnime(kModeLoop, 80, 120);
    // Menu input is switched on only when the intro is over, just before Choose starts reading the
    // cursor; Decide switches it off again.
    if (clMenuInput* menu = clMenuInput::getInstance()) menu->setEnable(true);
    p.countdown->AppearFirst();
    p.lampPack->requestNitro = p.lampPack->requestView = p.lampPack->requestPinKey = p.lampPack->requestSwitch3D =
        false;
}

// Each pass runs the clock, then handles one thing: a running turn, a confirm, the timeout or a
// new turn, in that order. Returning is the confirmation, whichever way it came, and Decide then
// takes the car in slot 1.
void clSeqDressUpPartsThread::Choose() {
    stPimpl& p = *m_pimpl;
    cl2DMenuForCarDisp& d = *p.carDisp;
    int shown = int(p.timeLeft);
    int lastCentre = 1;
    int dir = 0;
    bool locked = false;
    float lock = kLockFrames;
    const float dt = p.fp * 0.016667f;
    const clInputDevice* input = clInputDevice::getInstance();
    const clMenuInput* menu = clMenuInput::getInstance();
    // Called first on the frame of the turn itself. With fp at 1 the lock goes from 20 to 19 there
    // and drops below 0 on the 21st call, 20 frames later, when it is refilled for the next turn.
    auto lockStep = [&] {
        lock -= p.fp;
        if (lock < 0) {
            lock = kLockFrames;
            locked = false;
        }
    };
    for (;;) {
        p.timeLeft -= dt;
        const int n = int(p.timeLeft);
        if (n != shown) {
            shown = n;
            // The first pass already changes the display from 7 to 6, silently; ticks sound for 5
            // down to 0. The conversion truncates toward zero, so a time just below 0 still counts
            // as 0 and gives no extra tick.
            if (n < 6) Play(SE_TICK);
            p.countdown->Change(n);
        }
        int moved = 0;
        // Tested before confirm and timeout, so neither can end the choice while the cars are
        // turning. A timeout that falls inside a turn takes effect once the lock has cleared.
        if (locked) {
            if (dir != 0) {
                // Sends the turn direction to the carousel for one frame only, by replacing it
                // with 0 on the next pass.
                dir = 0;
                d.Change(0);
            }
            lockStep();
        } else if (input && input->getTrigger(nsPinEntry::kTriggerAccel | nsPinEntry::kTriggerNitro, 255)) {
            return;
        } else if (p.timeLeft < 0) {
            p.timeLeft = 0;
            return;
        } else {
            const int cursor = menu ? menu->getMoveCursor() : 0;
            if (cursor != 0) {
                moved = cursor < 0 ? -1 : +1;
                m_centre += moved;
                // The cars move against the cursor: a positive cursor raises the centre from 1 to
                // 2 and passes -1 to the carousel. One more such turn makes it 3, which wraps to
                // 0.
                dir = -moved;
                locked = true;
                d.Change(dir);
                lockStep();
            }
        }
        m_centre = Wrap3(m_centre);
        // Starts out equal to the new part's index, so that car's voice is heard only when the
        // player turns back to it.
        if (m_centre != lastCentre) {
            lastCentre = m_centre;
            Play(voice_id[m_centre]);
        }
        if (moved) p.guide->Change(moved < 0 ? 200 : 220);
        CountdownStep();
    }
}

// Saves the parts of the car in slot 1 to this cabinet's player entry before the closing
// animations run. Nothing is saved when the player id is out of range or the car has no display
// object.
void clSeqDressUpPartsThread::Decide() {
    stPimpl& p = *m_pimpl;
    cl2DMenuForCarDisp& d = *p.carDisp;
    m_decided = true;
    if (clMenuInput* menu = clMenuInput::getInstance()) menu->setEnable(false);
    d.getMode = true;
    clGame* game = clGame::getInstance();
    for (clCarMenu* car : d.cars) {
        if (!car) continue;
        car->slot = Wrap3(car->slot);
        if (car->slot == 1 && car->disp && game && game->m_pcbId >= 0 && game->m_pcbId < clGame::kPlayerNum) {
            stCarParts parts = car->disp->GetParam().GetParts();
            clGame::SetStGamePlayerParts(&game->m_player[game->m_pcbId], parts);
        }
        car->decided = true;
        car->icon->Decide();
    }
    p.guide->Decide();
    p.title->Decide();
    p.countdown->Decide();
    p.lampPack->requestNitro = p.lampPack->requestView = p.lampPack->requestPinKey = p.lampPack->requestSwitch3D =
        false;
    Play(VOICE_DECIDE);
    const bool newPart = d.selectedCar == 1;
    if (newPart) Play(SE_EQUIP);
    for (int i = 0; i < kWaitFramesMax && !Bound(*p.title->anime); ++i) CountdownStep();
    if (newPart) Play(SE_EQUIP_AFTER);
    p.title->anime->setAnime(kModeLoop, 300, 60, 1);
    for (clCarMenu* car : d.cars)
        if (car && car->slot != 1) car->visible = false;
    FrameSteps(60.0f);
    CountdownStep();
}

void clSeqDressUpPartsThread::Launch() {
    stPimpl& p = *m_pimpl;
    cl2DMenuForCarDisp& d = *p.carDisp;
    p.title->anime->setAnime(kModeOnce, 350, 60, 1);
    Play(SE_DRIVE_OFF);
    for (int i = 0; i < kWaitFramesMax && !Bound(*p.title->anime); ++i) {
        clCarMenu* centre = d.cars[d.ShownCar(1, false)];
        if (centre) {
            centre->LaunchCar();
            if (!d.smokeStarted && centre->disp) {
                // Taken once, on the first frame that has a display object, so the smoke matrix is
                // not overwritten as the car drives away.
                d.smokeMatrix = centre->disp->GetMatrix();
                d.smokeStarted = true;
            }
        }
        FrameStep();
    }
    clMonitor3D* monitor = Monitor();
    if (clFader* f = Fader()) f->setFade(1, 0, 0.5f, true);
    if (monitor) monitor->SceneEndLerp();
    for (int i = 0; i < kWaitFramesMax && !FaderDone(); ++i) FrameStep();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
    // Comes after the fade wait, so the 3D scene is not exited while the picture is still fading
    // out.
    if (monitor) monitor->SceneEndExit();
}

// The order matters: FadeIn sets the frame rate that Intro and Choose count with, Intro enables
// the input that Choose reads, and Launch drives off the car that Decide left visible.
void clSeqDressUpPartsThread::Run(void*) {
    Setup();
    FadeIn();
    Intro();
    Choose();
    Decide();
    Launch();
}

clFiber* CreateDressUpParts() {
    clApplication* app = clApplication::getInstance();
    return app ? app->CreateFiber<clSeqDressUpPartsThread>() : nullptr;
}

int SeqDressUpParts() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqDressUpPartsThread>() : 0;
}
