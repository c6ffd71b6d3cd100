// CLOCK SETTING: year, month, day, hour and minute of the game clock, set on
// SET. The system clock is never changed: the store keeps the difference.
#pragma once

#include <memory>

#include "common/DateTime.h"
#include "system/Fiber.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeClockSetThread();

namespace nsTestMode {
// One step of a field (0 year .. 4 minute) by +1 or -1, with carry; a step
// that would leave 2011-01-01 00:00 .. 2099-12-31 23:59 changes nothing.
void StepClock(clDateTime* time, int field, int step);
}  // namespace nsTestMode

class clSeqTestModeClockSetThread : public clFiber {
public:
    clSeqTestModeClockSetThread();
    ~clSeqTestModeClockSetThread() override;
    void selectMain();
    void selectYear();
    void selectMonth();
    void selectDay();
    void selectHour();
    void selectMinute();
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "clSeqTestModeClockSetThread"; }

private:
    void selectField(int field);
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeClockSetThread> m_state;
    clDateTime m_time;
};
