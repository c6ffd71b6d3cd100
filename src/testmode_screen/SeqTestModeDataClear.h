// DATA CLEAR: the bookkeeping counters, the menu settings, the player
// photos or the player profiles, each cleared only after a YES.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

class clSeqTestModeDataClearThread : public clFiber {
public:
    clSeqTestModeDataClearThread();
    ~clSeqTestModeDataClearThread() override;
    void selectMain();
    void selectYesNo();
    void decide();
    // Each returns false when one of its saves failed.
    bool InitBookkeeping();
    bool InitBackupMemory();
    bool InitAllMemory();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeDataClearThread"; }

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeDataClearThread> m_state;
};
