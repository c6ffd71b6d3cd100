// SWITCH TEST: every cabinet input shown live, the wheel and pedals as the
// calibration reads them; coins counted here are taken back when it ends.
#pragma once

#include <memory>

#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeSwitchTestThread();

namespace nsTestMode {
// The calibrated readings the screen shows: steering -500..500, gas 0..1000,
// brake 0..1000 (getBrake() x 1000).
int SwitchTestSteering(unsigned raw, float margin);
int SwitchTestAccel(unsigned raw, float margin);
int SwitchTestBrake(float brake);
}  // namespace nsTestMode

class clSeqTestModeSwitchTestThread : public clFiber {
public:
    clSeqTestModeSwitchTestThread();
    ~clSeqTestModeSwitchTestThread() override;
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeSwitchTestThread"; }

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
