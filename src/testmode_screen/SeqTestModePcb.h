// I/O PCB CHECK: whether the JVS board link is up, the board's identification
// text, and a re-connection asked for once a second while it is down.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModePcbThread();

class clSeqTestModePcbThread : public clFiber {
public:
    clSeqTestModePcbThread();
    ~clSeqTestModePcbThread() override;
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModePcbThread"; }

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
