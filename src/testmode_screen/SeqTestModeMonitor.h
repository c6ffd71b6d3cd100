// MONITOR TEST: full-screen test pictures picked from a list; ENTER shows
// one, ENTER again returns with the next row selected.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeMonitorThread();

class clSeqTestModeMonitorThread : public clFiber {
public:
    clSeqTestModeMonitorThread();
    ~clSeqTestModeMonitorThread() override;
    void selectMain();
    void Scroll();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeMonitorThread"; }

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeMonitorThread> m_state;
};
