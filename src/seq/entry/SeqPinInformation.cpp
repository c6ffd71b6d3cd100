/*
 * Puts a yes/no question on screen with a countdown and leaves the answer in clGame::m_pinChoice.
 * The constructor loads the sprites and starts the opening animation; Run then takes the question
 * to its end, passing its frames through the class's own Yield, which advances the animations
 * before the fiber gives way. In Run, m_choice is the answer wanted now and `side` the one on
 * show, and a difference between them starts the move animation. Input waits until that animation
 * has ended.
 */
#include "seq/entry/SeqPinInformation.h"

#include "audio/SNDApi.h"
#include "common/SpriteAnime.h"
#include "game/Game.h"
#include "seq/entry/PinEntryCommon.h"
#include "seq/util/menu/common/OperationManual.h"
#include "seq/util/menu/common/TimeCount.h"
#include "system/Application.h"
#include "system/InputDevice.h"
#include "system/MenuInput.h"

using namespace nsPinEntry;

namespace {

// Indexed by m_choice: yes (0) is stored as 1, no (1) as 2.
const int pin_yn[2] = {1, 2};
const int YesImageList[] = {512, 953, 1201, 326, 1200, 1434, 1204, 1442};
const int NoImageList[] = {861, 1201, 326, 1200, 1434, 1204, 1442};

// Frame ranges of the question animation: idle, move (from that side), decide.
const int kIdle[2][2] = {{30, 120}, {160, 120}};
// The pairs are start frame and length, so the ranges join up: idle 30 + 120 = 150 starts the move
// away from yes, and 150 + 10 = 160 the idle of no. kMove is indexed by the side being left,
// kGuideChange by the side being entered.
const int kMove[2][2] = {{150, 10}, {280, 10}};
const int kDecide[2][2] = {{300, 40}, {340, 40}};
const int kGuideChange[2] = {200, 220};

constexpr int SE_SELECT = 2, SE_DECISION = 3, SE_TICK = 37;
constexpr int kModeOnce = 4, kModeLoop = 6;

void Play(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }

}  // namespace

clSeqPinInformationThread::clSeqPinInformationThread()
    : m_guide(new clOperationManual(44)), m_anime(new clSpriteAnime), m_countdown(new clTimeCount(kStartCount, true)) {
    if (clGame* game = clGame::getInstance()) game->m_pinChoice = pin_yn[0];
    m_guide->SetLayer(nsSpriteLayer::LAYER_CENTER);
    m_anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    m_countdown->anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    m_anime->setAnime(kAnime, kModeOnce, 0, 30, 1);
    ShowSide(0);
    m_guide->Start();
    m_anime->loadSprite();
}

clSeqPinInformationThread::~clSeqPinInformationThread() {
    m_anime->freeSprite();
    m_countdown.reset();
    m_anime.reset();
    m_guide.reset();
}

void clSeqPinInformationThread::ShowSide(int side) {
    // The entered side's images are raised onto layer 1, the other's go back.
    if (side == 0) {
        // Clear first, then set: six ids, 1201 among them, stand in both lists, and the other
        // order would take them down again.
        for (int id : NoImageList) m_anime->clearImageLayer(id);
        for (int id : YesImageList) m_anime->setImageLayer(id, nsSpriteLayer::LAYER_CENTER);
    } else {
        for (int id : YesImageList) m_anime->clearImageLayer(id);
        for (int id : NoImageList) m_anime->setImageLayer(id, nsSpriteLayer::LAYER_CENTER);
    }
}

// An animation without frames counts as ended, so it cannot hold up the waits in Run.
bool clSeqPinInformationThread::AnimeEnded() const { return m_anime->isBound() || m_anime->getFrames() == 0; }

void clSeqPinInformationThread::Yield() {
    m_anime->update();
    m_countdown->Update();
    m_guide->Update();
    clFiber::Yield();
}

void clSeqPinInformationThread::Draw() {
    m_anime->draw(false);
    m_countdown->Draw();
    m_guide->Draw();
}

void clSeqPinInformationThread::Run(void*) {
    for (int guard = 0; !AnimeEnded() && guard < kEndFramesMax; ++guard) Yield();
    m_anime->setAnime(kAnime, kModeLoop, kIdle[0][0], kIdle[0][1], 1);
    m_countdown->AppearFirst();
    clMenuInput* menu = clMenuInput::getInstance();
    if (menu) menu->setEnable(true);
    const clInputDevice* input = clInputDevice::getInstance();

    bool guideLooping = false, moved = false, moving = false;
    int side = 0;
    for (;;) {
        // Once the player has moved, Change has set the guide's animation, and this loop must not
        // replace it.
        if (!guideLooping && !moved && m_guide->CheckAnimeEnd()) {
            m_guide->SetAnime(kModeLoop, 80, 120);
            guideLooping = true;
        }
        m_seconds += FrameSeconds();
        if (m_seconds >= 1.0f) {
            --m_count;
            if (m_count >= 0 && m_count <= 5) Play(SE_TICK);
            m_countdown->Change(m_count);
            m_seconds = 0;
        }
        if (moving) {
            // Input is read again from the frame after the move has played.
            if (AnimeEnded()) {
                m_anime->setAnime(kAnime, kModeLoop, kIdle[side][0], kIdle[side][1], 1);
                moving = false;
            }
        } else {
            // The test is below 0, so the count of 0 also lasts its second: from 7 it takes eight
            // steps to reach -1. A count that runs out during a move is acted on here after the
            // move.
            if (m_count < 0) {
                m_choice = 1;
                // The break skips the change block below, so the images have to be raised here.
                ShowSide(1);
                break;
            }
            // Tested before the cursor, so a press decides the side on show even if the cursor
            // moves in the same frame.
            if (input && input->getTrigger(kTriggerAccel | kTriggerNitro, 255)) break;
            const int move = menu ? menu->getMoveCursor() : 0;
            if (move > 0) m_choice = 1;
            if (move < 0) m_choice = 0;
        }
        if (m_choice != side) {
            Play(SE_SELECT);
            m_anime->setAnime(kAnime, kModeOnce, kMove[side][0], kMove[side][1], 1);
            m_guide->Change(kGuideChange[m_choice]);
            side = m_choice;
            ShowSide(side);
            moving = moved = true;
        }
        Yield();
    }
    if (menu) menu->setEnable(false);
    m_anime->setAnime(kAnime, kModeOnce, kDecide[m_choice][0], kDecide[m_choice][1], 1);
    Play(SE_DECISION);
    m_countdown->Decide();
    m_guide->Decide();
    for (int guard = 0; !AnimeEnded() && guard < kEndFramesMax; ++guard) Yield();
    // Until here m_pinChoice has kept the constructor's 1, which is also what a question destroyed
    // early leaves behind.
    if (clGame* game = clGame::getInstance()) game->m_pinChoice = pin_yn[m_choice];
}

clFiber* CreateSeqPinInformation() {
    clApplication* app = clApplication::getInstance();
    clFiber* fiber = app ? app->CreateFiber<clSeqPinInformationThread>() : nullptr;
    if (fiber) fiber->Suspend();
    return fiber;
}

int SeqPinInformation() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqPinInformationThread>() : 0;
}
