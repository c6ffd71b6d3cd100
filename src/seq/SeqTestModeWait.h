// The one-frame wait between a clock check ended by the test switch and the
// boot: in that frame the frame loop's test-switch handling may enter the
// test mode (code 5); otherwise the flow boots.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSeqTestModeWaitThread : public clFiber {
public:
    clSeqTestModeWaitThread();
    ~clSeqTestModeWaitThread() override;
    void Run(void*);
    void Draw() override {}

private:
    std::unique_ptr<int> m_pimpl;
};

int SeqTestModeWaitThread();
