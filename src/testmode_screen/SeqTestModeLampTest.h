// LAMP TEST: each of the eight cabinet lamps switched by hand; all dark when
// the screen opens and reset when it closes.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeLampTestThread();

class clSeqTestModeLampTestThread : public clFiber {
public:
    clSeqTestModeLampTestThread();
    ~clSeqTestModeLampTestThread() override;
    void selectMain();
    void Lamp();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeLampTestThread"; }

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeLampTestThread> m_state;
};
