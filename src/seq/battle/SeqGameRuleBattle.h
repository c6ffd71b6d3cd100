// The battle rule screen: every cabinet that entered a battle plays the rule
// pages of the single race and then a title page on which the player's car
// turns behind the title lettering, the stars and the menu background.
// Behind the pages the fiber agrees with the other cabinets over the link on
// the group, takes over the partners' players, votes the course, merges the
// ghost opponents and exchanges the photos; the title page holds until that
// is done, then fades out. A link failure raises the application's latch and
// the frame loop ends the screen with 26.
#pragma once

#include <memory>

#include "seq/battle/FaceExchange.h"
#include "system/Fiber.h"

int SeqGameRuleBattle();

class clSeqGameRuleBattleThread : public clFiber {
public:
    clSeqGameRuleBattleThread();
    ~clSeqGameRuleBattleThread() override;
    void Run(void*);
    // Page step, star update, the join state announced, then the yield.
    void Yield();
    void Draw() override;
    const char* SeqName() const override { return "BATTLE RULES"; }

    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;

private:
    void YieldPattern2();
    void RulePage();
    void TitlePage();
    void PreparePhotos();
    void ExchangePhotos();
};

namespace nsSeqGameRuleBattle {
// The photo exchange buffer, one slot per player entry.
extern nsFaceExchange::stPhotoSlot pixcam[nsFaceExchange::SLOT_NUM];
}  // namespace nsSeqGameRuleBattle
