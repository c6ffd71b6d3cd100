// COIN OPTIONS: the game cost, the continue cost (never above the game
// cost) and free play, applied to the coin unit and saved when confirmed.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

class clSeqTestModeCoinOptionThread : public clFiber {
public:
    clSeqTestModeCoinOptionThread();
    ~clSeqTestModeCoinOptionThread() override;
    void selectMain();
    void selectNum();
    void selectContinueCost();
    void selectFreeFlag();
    int ChangeNum() const;
    void SaveCoin();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeCoinOptionThread"; }

    // For tests: the values being edited.
    int gameCost() const;
    int continueCost() const;
    bool freePlay() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeCoinOptionThread> m_state;
};
