// GAME OPTIONS: the cabinet's PCB id and the number of linked machines,
// saved and applied to the link when confirmed. PIN and NET GROUP are
// carried through unchanged.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

class clSeqTestModeGameOptionsThread : public clFiber {
public:
    clSeqTestModeGameOptionsThread();
    ~clSeqTestModeGameOptionsThread() override;
    void selectMain();
    void selectNum();
    void SaveParam();
    static void SetConf();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeGameOptionsThread"; }

    int cursor() const;
    int value(int i) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeGameOptionsThread> m_state;
};
