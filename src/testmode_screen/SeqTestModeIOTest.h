// I/O TEST: the submenu of the cabinet hardware checks, reopened after each
// check until EXIT.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeIOTest();

class clSeqTestModeIOTestThread : public clFiber {
public:
    clSeqTestModeIOTestThread();
    ~clSeqTestModeIOTestThread() override;
    void selectMain();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeIOTestThread"; }

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeIOTestThread> m_state;
};
