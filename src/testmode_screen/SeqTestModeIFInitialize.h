// I/F INITIALIZE (STEERING & GAS): the guided calibration of the wheel, the
// accelerator and the brake pedal, one VIEW CHANGE press per step.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeIFInitialize();

class clSeqTestModeIFInitializeThread : public clFiber {
public:
    clSeqTestModeIFInitializeThread();
    ~clSeqTestModeIFInitializeThread() override;
    void selectMain();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeIFInitializeThread"; }

private:
    void CentreStep();
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeIFInitializeThread> m_state;
};
