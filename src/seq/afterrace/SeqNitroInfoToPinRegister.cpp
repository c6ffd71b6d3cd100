/*
 * Runs the after-race screen that asks for a PIN, as one fiber that drives two sub-fibers. The
 * constructor creates the question and the registration suspended and works out the car step; Run
 * lets RunSub resume one after the other, starting the registration only when m_pinChoice is 1
 * after the question. The waits go through FrameStep, which updates the shared background, car,
 * lamps and earned animation once a frame. Draw reads m_blurMode: while it is set, background and
 * car go through the blur, and once a registration succeeds they give way to the plain background
 * with the animation.
 */
#include "seq/afterrace/SeqNitroInfoToPinRegister.h"

#include <GL/gl.h>

#include <algorithm>

#include "audio/SNDApi.h"
#include "common/Fader.h"
#include "common/ScreenSize.h"
#include "draw/Monitor3D.h"
#include "graphics/PixelScale.h"
#include "game/Game.h"
#include "race_draw/CarDisp2.h"
#include "seq/Monitor3DChangeSequence.h"
#include "seq/afterrace/DressUpCarSettings.h"
#include "seq/entry/DressUpCarDisp.h"
#include "seq/entry/DressupParts.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/entry/SeqPinInformation.h"
#include "seq/entry/SeqPinRegister.h"
#include "seq/util/menu/common/CommonBG.h"
#include "seq/util/menu/common/MenuGauss.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/LampPack.h"

using nsDressUpParts::cl2DMenuForCarDisp;
using nsDressUpParts::clCarMenu;
using nsPinEntry::Fader;

namespace {

constexpr int VOICE_1 = 212, VOICE_2 = 213, VOICE_3 = 214, VOICE_EARNED = 215;
constexpr int kModeHidden = 2, kModeOnce = 4;
constexpr float kEarnedSecondsMax = 3.0f;
constexpr int kWaitFramesMax = nsPinEntry::kEndFramesMax;
// The PIN screens end by their own countdowns; this only keeps a broken one
// from holding the play.
constexpr int kSubFramesMax = 60 * 300;
constexpr float kBlurStep = 0.05f;
// The stereo depth blends in only once the question has been up this many frames.
constexpr int kDepthLerpFrame = 14;
const char* const kCameraFile = "data/csv/load_csv/seq_pin_camera.csv";

void Play(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }
bool Playing(int id) { return nsAudio::SNDOneshotIsPlaying(nsAudio::emOneshotType(id)); }

clMonitor3D* Monitor() {
    clMonitor3D* m = GetGraphicsMonitor3D();
    return m && m->Use3D() ? m : nullptr;
}

// A sub-fiber that could not be created counts as ended, so RunSub passes over it without waiting.
bool Ended(clFiber* f) { return !f || f->IsKilled(); }

bool SameParts(const stCarParts& a, const stCarParts& b) {
    return a.m_bodyColor == b.m_bodyColor && a.m_vinyl == b.m_vinyl && a.m_aero == b.m_aero &&
           a.m_fin == b.m_fin && a.m_wing == b.m_wing && a.m_bonnet == b.m_bonnet && a.m_wheel == b.m_wheel;
}

int OwnEntry(const clGame& game) {
    return (game.m_pcbId >= 0 && game.m_pcbId < clGame::kPlayerNum) ? game.m_pcbId : 0;
}

}  // namespace

clSeqNitroInfoToPinRegisterThread::clNitroExplosionBG::clNitroExplosionBG() {
    anime->setAnime(kAnime, kModeHidden, 0, 0, 1);
    anime->loadSprite();
    anime->setLayer(nsSpriteLayer::LAYER_CENTER);
}

clSeqNitroInfoToPinRegisterThread::clNitroExplosionBG::~clNitroExplosionBG() { anime->freeSprite(); }

void clSeqNitroInfoToPinRegisterThread::clNitroExplosionBG::Decide() { anime->setAnime(kAnime, kModeOnce, 0, 0, 1); }
void clSeqNitroInfoToPinRegisterThread::clNitroExplosionBG::Update() { anime->update(); }
void clSeqNitroInfoToPinRegisterThread::clNitroExplosionBG::Draw() { anime->draw(false); }

clSeqNitroInfoToPinRegisterThread::clSeqNitroInfoToPinRegisterThread()
    : m_explosion(new clNitroExplosionBG), m_blur(new clMenuGauss), m_lamps(new clLampPack) {
    // Both pointers can be null when no fiber is created. The fibers are suspended at once so that
    // neither runs before RunSub resumes it.
    m_question = CreateSeqPinInformation();
    m_register = CreateSeqPinRegister();
    if (m_question) m_question->Suspend();
    if (m_register) m_register->Suspend();
    m_lamps->SetType(clLampPack::TYPE_GAME_MENU);
    m_background.reset(new clCommonBG(false, false));
    int step = 1;
    if (clGame* game = clGame::getInstance()) {
        step = int(GetDressupStep(game->m_carProgress,
                                  *clGame::GetStGamePlayerParts(&game->m_player[OwnEntry(*game)])));
        game->m_carProgress = step;
    }
    // Steps count from 1 while the table counts from 0: step 3 reads GetPartsData[2]. A step
    // outside the table takes kind 0, and the clamp after it keeps the kind within 0 to 5.
    const int kind = (step >= 1 && step <= GET_PARTS_DATA_NUM) ? int(GetPartsData[step - 1].partsType) : 0;
    m_partKind = kind < 0 ? 0 : (kind > 5 ? 5 : kind);
    nsDressUpParts::stDressUpCarParam param = nsDressUpParts::stDressUpCarParam::Defaults();
    nsDressUpParts::ReadCarSettings(kCameraFile, enGetPartsType(m_partKind), &param);
    m_carDisp.reset(new cl2DMenuForCarDisp(0, enGetPartsType(m_partKind), param, step - 1, 1));
    m_blur->SetAlpha(0);
}

clSeqNitroInfoToPinRegisterThread::~clSeqNitroInfoToPinRegisterThread() {
    if (clFader* f = Fader()) f->setFade(0, 1, 0, true);
    // RunSub clears each pointer it has finished with, so this only kills a sub-fiber that is
    // still there when the screen is torn down early.
    for (clFiber* sub : {m_question, m_register})
        if (sub && !sub->IsKilled()) sub->Kill();
    // The resets set the release order by hand; left to reverse member order, the car display and
    // background would go before the lamps and the blur.
    m_lamps.reset();
    m_blur.reset();
    m_carDisp.reset();
    m_background.reset();
    m_explosion.reset();
}

void clSeqNitroInfoToPinRegisterThread::FrameStep() {
    m_background->Update();
    m_explosion->Update();
    m_lamps->Update();
    nsPinEntry::SetJoinState(kJoinState);
    m_carDisp->Update();
    clFiber::Yield();
}

void clSeqNitroInfoToPinRegisterThread::Yield() { FrameStep(); }

void clSeqNitroInfoToPinRegisterThread::Draw() {
    if (m_blurMode) {
        m_blur->Begin();
        // Drawn inside the blur's capture, not over the whole screen.
        m_background->spriteManager->setViewport = false;
        m_background->Draw();
        m_background->spriteManager->draw(0, 0, 0, 0);
        m_carDisp->Draw(false);
        m_blur->End();
        const clMonitor3D* m = Monitor();
        float rate[2] = {1.0f, 1.0f};
        // Each rate scales its side of the screen: 0.5 and 1 give a viewport of half the width and
        // full height. Without 3D no viewport is set here.
        if (m && m->GetActiveViewSizeRate(rate))
            LayoutViewport(0, 0, int(SCREEN_W * rate[0]), int(SCREEN_H * rate[1]));
        m_blur->Draw();
    } else {
        m_background->Draw();
        m_background->spriteManager->draw(0, 0, 0, 0);
    }
    m_explosion->Draw();
}

// The car as the entry now stands: the first of the three whose parts equal
// the entry's (the dress-up screen has written its choice); none otherwise.
void clSeqNitroInfoToPinRegisterThread::SetupCar() {
    cl2DMenuForCarDisp& d = *m_carDisp;
    nsDressUpParts::PrepareCarStage(d);
    clGame* game = clGame::getInstance();
    if (!game) return;
    const stCarParts& parts = *clGame::GetStGamePlayerParts(&game->m_player[OwnEntry(*game)]);
    // All are hidden first, so when no car matches, nothing stays visible from the stage setup.
    // singleColumn then follows the match, and the break keeps a second car with equal parts
    // hidden.
    for (clCarMenu* car : d.cars)
        if (car) car->visible = false;
    for (int i = 0; i < 3; ++i) {
        clCarMenu* car = d.cars[i];
        if (!car || !car->disp || !SameParts(car->disp->GetParam().GetParts(), parts)) continue;
        car->visible = true;
        d.singleColumn = i;
        break;
    }
}

// Resumes a sub-fiber, has the application draw it and steps this screen until it ends. The
// pointer is taken by reference for two reasons: its address tells the question from the
// registration, and clearing it at the end keeps the destructor from touching the fiber again.
void clSeqNitroInfoToPinRegisterThread::RunSub(clFiber*& fiber, bool blurIn) {
    clFiber* f = fiber;
    if (f) {
        f->Resume();
        if (clApplication* app = clApplication::getInstance())
            if (!f->IsKilled()) app->RegisterDrawFiber(f);
    }
    for (int i = 0; !Ended(f) && i < kSubFramesMax; ++i) {
        // The voice lines follow each other during the question.
        if (&fiber == &m_question) {
            // VOICE_1 was started by Run; the flags let each later line start once, when the one
            // before it has stopped.
            if (!Playing(VOICE_1) && !m_voice2) Play(VOICE_2), m_voice2 = true;
            if (m_voice2 && !Playing(VOICE_2) && !m_voice3) Play(VOICE_3), m_voice3 = true;
        }
        if (blurIn) m_blur->SetAlpha(std::min(1.0f, m_blur->GetAlpha() + kBlurStep));
        FrameStep();
        // Tested after the step, so the blend starts once 14 frames have passed; a question
        // answered sooner does not start it.
        if (&fiber == &m_question && i + 1 == kDepthLerpFrame)
            if (clMonitor3D* monitor = Monitor()) monitor->SceneStartLerp();
    }
    if (f && !f->IsKilled()) f->Kill();
    fiber = nullptr;
}

void clSeqNitroInfoToPinRegisterThread::Run(void*) {
    clGame* game = clGame::getInstance();
    m_background->Init();
    SetupCar();
    clMonitor3D* monitor = Monitor();
    if (monitor) monitor->SceneStartWait();
    clMonitor3DChangeSequence guard(monitor);
    if (clFader* f = Fader()) f->setFade(0, 1, 0.25f, true);
    Play(VOICE_1);
    m_lamps->disableNitro = m_lamps->disableView = m_lamps->disableSwitch3D = true;
    RunSub(m_question, false);

    bool registered = false;
    if (game && game->m_pinChoice == 1) {
        m_lamps->disablePinKey = false;
        m_lamps->requestPinKey = true;
        nsAudio::SNDStreamReady(11, nsAudio::SND_READY_WAIT);
        FrameStep();
        nsAudio::SNDStreamGo(0);
        RunSub(m_register, true);
        registered = game->m_pinRegistered;
    } else if (m_register) {
        // The registration is not wanted and was not resumed, so it is killed here instead of
        // waiting suspended until the destructor.
        m_register->Kill();
        m_register = nullptr;
    }
    m_lamps->requestPinKey = false;
    m_lamps->disablePinKey = true;

    if (registered) {
        m_earned = true;
        Play(VOICE_EARNED);
        m_explosion->Decide();
        m_blurMode = false;
        const float step = nsPinEntry::FrameSeconds();
        float seconds = 0;
        // Ends when the clip has played out, when it has no frames at all, or after three seconds.
        // The time grows by one frame's length per step, a length read once before the loop.
        while (!m_explosion->anime->isBound() && m_explosion->anime->getFrames() > 0 && seconds < kEarnedSecondsMax) {
            seconds += step;
            FrameStep();
        }
    }
    if (monitor) {
        guard.SetEnd();
        monitor->SceneEndLerp();
        const clAppSystem* sys = clAppSystem::getInstance();
        for (int i = 0;; ++i) {
            // Waits half the scene change time: 0.5 s at 60 frames per second gives n = 30 and 15
            // steps. The limit is read again on each pass.
            const int n = int(monitor->GetSceneChangeTime() * float(sys ? sys->getFrameRate() : 60));
            if (i >= n / 2) break;
            FrameStep();
        }
    }
    clFader* f = Fader();
    if (f) f->setFade(1, 0, 0.25f, true);
    for (int i = 0; f && i < kWaitFramesMax && f->getFade() != f->getTarget(); ++i) FrameStep();
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

clFiber* CreateNitroInfoToPinRegister() {
    clApplication* app = clApplication::getInstance();
    return app ? app->CreateFiber<clSeqNitroInfoToPinRegisterThread>() : nullptr;
}

int SeqNitroInfoToPinRegister() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqNitroInfoToPinRegisterThread>() : 0;
}
