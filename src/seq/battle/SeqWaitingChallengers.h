// The wait for challengers: while another cabinet of the link group offers a
// battle, an idle cabinet shows the entry animation over its city with the
// credit console, and keeps the attract choices of the lowest idle cabinet so
// that all idle cabinets show the same demo afterwards. It ends by itself
// (22) when the challengers are gone.
#pragma once

#include <memory>

#include "system/Fiber.h"

int SeqWaitingChallengers();

class clEmergency2d;

class clSeqWaitingChallengers : public clFiber {
public:
    enum { RESULT_GONE = 22, LOWEST_NONE = 4 };

    clSeqWaitingChallengers();
    ~clSeqWaitingChallengers() override;
    void Run(void*);
    void Yield();
    void Draw() override;
    const char* SeqName() const override { return "WAITING CHALLENGERS"; }

    // The lowest idle cabinet found so far (4: none).
    int GetLowestIdle() const;

    std::unique_ptr<clEmergency2d> m_emergency;
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};

namespace nsSeqWaitingChallengers {
// The background image of a waiting-challengers value; outside 0..3 as 0.
int BackgroundImage(int value);
}  // namespace nsSeqWaitingChallengers
