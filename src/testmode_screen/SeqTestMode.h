// The operator test mode's entry and main menu. SeqTestMode runs the menu,
// then the chosen screen, then a new menu, until a frame loop ends with a
// code of its own (25: the TEST switch was turned off).
#pragma once

#include <functional>
#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestMode();

class clSeqTestModeThread : public clFiber {
public:
    clSeqTestModeThread();
    ~clSeqTestModeThread() override;
    void selectMain();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeThread"; }
    // Stops the link for the test mode, so that no cabinet talks to this one.
    static void StopNet();

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeThread> m_state;
};

namespace nsTestMode {
// One wait of the link shutdown: up to limit - 1 frames until `done`; on each
// second's frame `second(n)` with n counted from 1. `frame` draws a waiting
// frame. Returns the frames waited.
int WaitLink(int limit, int frameRate, const std::function<bool()>& done, const std::function<void(int)>& second,
             const std::function<void()>& frame);
}  // namespace nsTestMode
