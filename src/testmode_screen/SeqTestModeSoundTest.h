// SOUND TEST: the GAME and ATTRACT volumes (each step heard and saved at
// once), a left/right/both speaker test and two music pieces on SERVICE.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

class clSeqTestModeSoundTestThread : public clFiber {
public:
    clSeqTestModeSoundTestThread();
    ~clSeqTestModeSoundTestThread() override;
    void selectMain();
    void selectNum();
    void selectSound();
    static void SetConf();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeSoundTestThread"; }

private:
    void SaveStep();
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeSoundTestThread> m_state;
};
