/*
 * Plays an animation in three parts around a wait for the other cabinets. The constructor copies
 * the member mask and settles the course, Run does the waiting, and the destructor stores the
 * partners. That one copy of the mask decides whose vote counts, who is waited for and who is
 * stored, even if the game's mask changes meanwhile.
 */
#include "debug/run/SeqWaitBattle.h"

#include <memory>

#include "audio/SNDApi.h"
#include "common/SpriteAnime.h"
#include "debug/DebugScreen.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "network/Net.h"
#include "seq/battle/BattleSetup.h"

namespace {
constexpr ANM kOnce = ANM(4), kLoop = ANM(6);
}  // namespace

clSeqWaitBattleThread::clSeqWaitBattleThread() : m_anime(new clSpriteAnime) {
    m_anime->setAnime(kAnime, kOnce, 0, 30, 1);
    m_anime->loadSprite();
    clGame* game = clGame::getInstance();
    m_members = game->m_battlePcbBits;
    if (clGhost* ghost = clGhost::getInstance()) {
        ghost->ExtractClear(-1);
        ghost->ExtractSetPlayerPin();
        ghost->ExtractExec(-1);
        ghost->ExtractDraw();
        ghost->ExtractFaceLoad();
    }
    // The vote; linked values are bounded by the shared rule.
    int votes[nsBattleSetup::CABINET_NUM] = {};
    // Cabinets outside the mask, and all of them when there is no link, enter the vote as 0.
    if (const clNet* net = clNet::getInstance())
        for (int i = 0; i < nsBattleSetup::CABINET_NUM; ++i)
            if (m_members & (1u << i)) votes[i] = net->getCourse(i);
    game->m_course = nsBattleSetup::RaceCourse(m_members, votes, game->m_course);
}

clSeqWaitBattleThread::~clSeqWaitBattleThread() {
    m_anime->freeSprite();
    clNet* net = clNet::getInstance();
    if (net) {
        net->setBattleEntry(false);
        clGame* game = clGame::getInstance();
        for (int i = 0; i < nsBattleSetup::CABINET_NUM; ++i) {
            // With mask 0b0101 and own id 0, just entry 2 is written.
            if (i == game->m_pcbId || !(m_members & (1u << i))) continue;
            nsBattleSetup::stPartner partner;
            partner.car = net->getJoinCarId(i);
            partner.parts[0] = net->getJoinBodyColorId(i);
            partner.parts[1] = net->getJoinVinylId(i);
            partner.parts[2] = net->getJoinAeroId(i);
            partner.parts[3] = net->getJoinFinId(i);
            partner.parts[4] = net->getJoinWingId(i);
            partner.parts[5] = net->getJoinBonnetId(i);
            partner.parts[6] = net->getJoinWheelId(i);
            net->getJoinPinCode(i, partner.pin);
            // The stars and dummy id are not the test run's: keep the entry's.
            stGamePlayer& entry = game->m_player[i];
            partner.star = entry.m_stars;
            // This id is read before the store and written back after it, whereas the stars travel
            // inside the partner record.
            const clGhostId keep = clGame::GetDummyGhostId(&entry);
            nsBattleSetup::StorePartner(&entry, i, partner);
            clGame::SetDummyGhostId(&entry, keep);
        }
    }
    // The member is a raw pointer, so a temporary unique_ptr takes it over and deletes it, after
    // its sprite was freed above.
    std::unique_ptr<clSpriteAnime>(m_anime).reset();
}

void clSeqWaitBattleThread::Yield() {
    m_anime->update();
    clFiber::Yield();
}

void clSeqWaitBattleThread::PlayPart() {
    while (!m_anime->isBound() && *m_anime) Yield();
}

// An empty mask counts as arrived (0 == 0); without a link, a single set bit keeps this false.
bool clSeqWaitBattleThread::MembersArrived() const {
    const clNet* net = clNet::getInstance();
    const int scene = clGame::getInstance()->m_scene;
    int members = 0, arrived = 0;
    for (int i = 0; i < nsBattleSetup::CABINET_NUM; ++i) {
        if (!(m_members & (1u << i))) continue;
        ++members;
        if (net && net->isJoinState(i, scene)) ++arrived;
    }
    return members == arrived;
}

void clSeqWaitBattleThread::Run(void*) {
    PlayPart();
    // The scene must be set before the wait, because MembersArrived compares the link's states
    // with it. The own state is announced too, as the own bit may be in the mask.
    clGame::getInstance()->m_scene = static_cast<enGameScene>(kJoinState);
    if (clNet* net = clNet::getInstance()) net->setJoinState(kJoinState);
    m_anime->setAnime(kLoop, 30, 60, 1);
    // No time limit: the test switch or the exit key ends the wait.
    while (!MembersArrived()) Yield();
    for (int i = 0; i < kSettleFrames; ++i) Yield();
    // 2.8 / 0.016 is 175 steps, but the subtraction precedes the test, so this yields 174 times,
    // or 175 if rounding leaves a remainder above zero.
    for (float hold = kHold; (hold -= kHoldStep) > 0.0f;) Yield();
    m_anime->setAnime(kOnce, 90, 30, 1);
    nsAudio::SNDStreamFadeOut(1000);
    PlayPart();
    nsDebugScreen::SetResultZero();
}

void clSeqWaitBattleThread::Draw() { m_anime->draw(false); }

int SeqWaitBattle() { return nsDebugScreen::Start<clSeqWaitBattleThread>(); }
