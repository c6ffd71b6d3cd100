// The clock check, the first screen of every run: a system clock before 2011
// (a flat clock battery) is set to 2011-01-01 00:00:00 together with the
// hardware clock, the operator's clock offsets are reset, and a message asks
// for the test mode until the frame loop ends the screen.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSeqClockCheckThread : public clFiber {
public:
    clSeqClockCheckThread();
    ~clSeqClockCheckThread() override;
    void Run(void*);
    void Draw() override;

    bool IsClockWrong() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;
};

// Runs the clock check; 0, or the code the frame loop set (5, 25, 1).
int SeqClockCheckThread();

namespace nsClockCheck {
// The message shown while the clock is wrong.
extern const char* const kMessage;
// Sets the system clock and the hardware clock to the fixed date as root;
// true when both commands returned 0.
bool SetClocks(int year, int month, int day, int hour, int minute, int second);
}  // namespace nsClockCheck
