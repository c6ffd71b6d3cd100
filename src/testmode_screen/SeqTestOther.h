// OTHERS: the version texts, the game clock and the serial number, the speed
// unit and the language, and the way to the clock and emergency settings.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestOtherThread();

class clSeqTestOtherThread : public clFiber {
public:
    clSeqTestOtherThread();
    ~clSeqTestOtherThread() override;
    void selectMain();
    void selectNum();
    void selectCountryNum();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestOtherThread"; }

private:
    void Save();
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestOtherThread> m_state;
    int m_mode = 0;  // 0 moving, 1 MEASUREMENT, 3 LANGUAGE
};
