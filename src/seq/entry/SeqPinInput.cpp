/*
 * Runs the ten-key entry of an existing PIN and hands the result to clGame and the link. Run feeds
 * the keys to m_keypad frame by frame; when the keypad reports a confirm, Confirm looks the digits
 * up, publishes them and compares them with the other cabinets. A refusal goes through Error and
 * the loop carries on, while acceptance or the end of the time leaves it. m_accepted then steers
 * the tail of Run and the photo loading in the destructor. Light set 1 is current during the entry
 * and has to be put back to 0.
 */
#include "seq/entry/SeqPinInput.h"

#include <cstdio>
#include <cstring>

#include "common/Fader.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "seq/Monitor3DEndSequence.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/entry/PinPadScreen.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Graphics.h"
#include "system/LampPack.h"
#include "system/LightControl.h"

using namespace nsPinSound;
using namespace nsPinEntry;

namespace {

// Run reads this without clearing it, so setPinChar has to be called before each entry. It is
// signed char because -1 must survive where plain char is unsigned.
signed char g_pin_code = -1;

// The entry's two menu lights, set 1 of the light control.
void SetEntryLights() {
    clLightControl* lc = clLightControl::getInstance();
    if (!lc) return;
    lc->setCurrent(1);
    clLightControl::stLightSet& set = lc->getSet(1);
    SetLight(set.light[0], {0.15f, 0.15f, 0.14f, 1}, {0.99f, 0.95f, 0.99f, 1}, {1, 1, 1, 1},
             {0.99f, -0.05f, 0.065f, 0});
    SetLight(set.light[1], {0, 0, 0, 1}, {0.81f, 0.81f, 0.86f, 1}, {1, 1, 1, 1}, {-0.72f, 0.61f, -0.32f, 0});
    set.enable[0] = set.enable[1] = 1;
    set.lighting = 1;
}

void LightSet0() {
    if (clLightControl* lc = clLightControl::getInstance()) lc->setCurrent(0);
}

}  // namespace

void setPinChar(char digit) { g_pin_code = static_cast<signed char>(digit); }

// m_keypad is given the raw pointer of m_screen, so m_screen has to stay declared before it in the
// class.
clSeqPinInputThread::clSeqPinInputThread()
    : m_screen(new clPinPadScreen(false, kStartCount)),
      m_keypad(clPinKeypad::MODE_ENTRY, kStartCount, m_screen.get()),
      m_lamps(new clLampPack) {
    m_lamps->SetType(clLampPack::TYPE_GAME_MENU);
    m_lamps->requestNitro = m_lamps->requestView = m_lamps->requestSwitch3D = false;
}

clSeqPinInputThread::~clSeqPinInputThread() {
    // Also when the select menu kills the entry mid-run: its stage draws
    // with light set 0 again.
    LightSet0();
    m_lamps.reset();
    clGame* game = clGame::getInstance();
    // Loads the photo for an accepted PIN whose player data clGame has; after a timeout the photo
    // image is left alone.
    if (m_accepted && game && game->CheckPinPlayerData()) {
        const std::string photo = nsGhostData::GetPhotoFileName(game->GetPinPlayerData().GetId(), 0);
        game->LoadPixcamData(photo.c_str(), kPhotoImage);
    }
    m_screen.reset();
}

void clSeqPinInputThread::Yield() {
    m_screen->Step();
    m_lamps->Update();
    clFiber::Yield();
}

void clSeqPinInputThread::Draw() { m_screen->Draw(); }

// Run stays in its loop after this. The confirm is cleared so that the same digits are not checked
// again in the next frame, and PublishUnset is needed because Confirm has already put a PIN found
// in use on the link.
void clSeqPinInputThread::Error(int message, int voice) {
    m_keypad.Fail(-1, message);
    Restart(voice);
    m_keypad.Extend();
    m_keypad.ClearConfirm();
    PublishUnset();
}

// The typed PIN is published for kPublishFrames frames so that a cabinet
// typing the same PIN sees it, then the other cabinets' codes are compared.
clSeqPinInputThread::enConfirm clSeqPinInputThread::Confirm() {
    clGame* game = clGame::getInstance();
    const clGhostManager* store = clGhostManager::getInstance();
    const int8_t* digits = m_keypad.Digits();
    // Without the ghost store a PIN counts as not registered, so none can be accepted then.
    if (!store || !store->has(digits)) return CONFIRM_NOT_REGISTERED;
    char code[12];
    std::memcpy(code, digits, sizeof code);
    // Run's loop stands still in here and m_keypad.Frame is not called, so no keys are read and no
    // time is taken off the countdown during these ten frames.
    for (int i = 0; i < kPublishFrames; ++i) {
        if (clNet* net = clNet::getInstance()) net->setJoinPinCode(code);
        Yield();
    }
    if (game && game->CheckPinCodeUse(code)) return CONFIRM_IN_USE;
    // Accept.
    m_accepted = true;
    m_screen->Decide();
    if (game) {
        const int entry = game->m_pcbId;
        if (entry >= 0 && entry < clGame::kPlayerNum) clGame::SetStGamePlayerPinCode(&game->m_player[entry], digits);
        game->m_pinAccepted = true;
        game->m_pinRegisteredEntered = true;
        const int own = entry >= 0 && entry < clGame::kPlayerNum ? entry : 0;
        char published[12];
        std::memcpy(published, clGame::GetStGamePlayerPinCode(&game->m_player[own]), sizeof published);
        if (clNet* net = clNet::getInstance()) net->setJoinPinCode(published);
    }
    Play(SE_DECISION);
    return CONFIRM_ACCEPTED;
}

void clSeqPinInputThread::Run(void*) {
    clGame* game = clGame::getInstance();
    clNet* net = clNet::getInstance();
    clFader* fader = Fader();
    // Holds m_scene despite its name, and is read before SetJoinState because the end of Run puts
    // the scene back from it.
    const int keptJoinState = game ? int(game->m_scene) : 0;
    if (fader) fader->setFade(0, 1, 0, true);
    SetJoinState(kJoinState);
    RecoverSteeringDrive();
    m_screen->Message(9);
    SetEntryLights();
    // 0 is a digit too, so the test has to be against -1.
    if (g_pin_code != -1) m_keypad.PreEnter(g_pin_code);
    m_screen->AppearWidgets();
    m_screen->AppearCount();
    m_lamps->requestPinKey = true;
    Play(VOICE_ENTRY_START);
    m_screen->AppearCount();

    for (;;) {
        m_keypad.Frame(ReadKeys(true), FrameSeconds());
        if (game) game->m_pinDigitCount = m_keypad.DigitCount();
        const enConfirm result = m_keypad.Confirm() ? Confirm() : CONFIRM_NONE;
        if (result == CONFIRM_ACCEPTED) break;
        // Acceptance is tested first and so wins over a timeout in the same frame. A refusal loses
        // to it: the loop ends with message 2 and Error is not called.
        if (m_keypad.TimedOut()) {
            m_keypad.ClearDigits();
            PublishUnset();
            if (game) game->m_pinRegisteredEntered = false;
            m_screen->Message(2);
            Play(VOICE_TIME_UP);
            Play(SE_WARNING);
            break;
        }
        if (result == CONFIRM_IN_USE) Error(3, VOICE_IN_USE);
        if (result == CONFIRM_NOT_REGISTERED) Error(7, VOICE_NOT_REGISTERED);
        m_screen->UpdateCount();
        Yield();
    }

    if (game) {
        // Values outside 1 to 34 are not cast back to a scene; with 0 or 35, m_scene stays as it
        // is and goes on the link like that.
        if (keptJoinState >= 1 && keptJoinState <= 34) game->m_scene = enGameScene(keptJoinState);
        if (net) net->setJoinState(int(game->m_scene));
    }
    m_screen->DecideCount();
    for (int guard = 0; !m_screen->MessageEnded() && guard < kEndFramesMax; ++guard) {
        m_screen->UpdateCount();
        Yield();
    }
    for (int guard = 0; IsPlaying(VOICE_TIME_UP) && guard < kEndFramesMax; ++guard) Yield();
    LightSet0();
    // An entry given up while the car choice is active fades to 0 here and asks for the fade-in
    // through m_fadeInRequest; an accepted one skips this. The guard is armed just when there is a
    // monitor, and Exit comes after the fade has reached its target.
    if (!m_accepted && game && game->m_carChoiceActive) {
        clMonitor3D* monitor = GetGraphicsMonitor3D();
        clMonitor3DEndSequence guard(monitor);
        if (monitor) {
            monitor->SceneEndWait();
            monitor->SceneEndLerp();
            guard.Arm();
        }
        game->m_fadeInRequest = true;
        if (fader) fader->setFade(1, 0, 0.25f, true);
        while (fader && fader->getFade() != fader->getTarget()) Yield();
        guard.Exit();
    }
    LightSet0();
    if (game) {
        if (m_accepted) game->m_pinPlayer = true;
        // Set for both outcomes, but after the waits and the fade: an entry killed earlier leaves
        // m_pinEntryDone as it was.
        game->m_pinEntryDone = true;
    }
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

clFiber* CreateSeqPinInput() {
    clApplication* app = clApplication::getInstance();
    clFiber* fiber = app ? app->CreateFiber<clSeqPinInputThread>() : nullptr;
    if (fiber) fiber->Suspend();
    return fiber;
}

int SeqPinInput() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqPinInputThread>() : 0;
}
