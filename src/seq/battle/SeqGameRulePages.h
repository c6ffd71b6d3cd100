// The stand-alone rule pages for the developer menu, one page each, and the
// bare result screen. In a battle, page 1 also relays the group's ghost
// choice from cabinet to cabinet and page 2 exchanges the entrants' photos.
#pragma once

#include <cstdint>
#include <memory>

#include "system/Fiber.h"

struct stGhostExtract;

int SeqGameRule1();
int SeqGameRule2();
int SeqGameRule3();
int SeqResult();

class clSeqGameRulePageThread : public clFiber {
public:
    explicit clSeqGameRulePageThread(int page);
    ~clSeqGameRulePageThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;
    const char* SeqName() const override;

    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;

private:
    void Relay();
    void ExchangePhotos();
};

class clSeqGameRule1Thread : public clSeqGameRulePageThread {
public:
    clSeqGameRule1Thread() : clSeqGameRulePageThread(1) {}
};
class clSeqGameRule2Thread : public clSeqGameRulePageThread {
public:
    clSeqGameRule2Thread() : clSeqGameRulePageThread(2) {}
};
class clSeqGameRule3Thread : public clSeqGameRulePageThread {
public:
    clSeqGameRule3Thread() : clSeqGameRulePageThread(3) {}
};

class clRaceFinish;

class clSeqResultThread : public clFiber {
public:
    clSeqResultThread();
    ~clSeqResultThread() override;
    void Run(void*);
    void Draw() override;
    const char* SeqName() const override { return "RESULT"; }

    std::unique_ptr<clRaceFinish> m_finish;
};

namespace nsSeqGameRulePages {
// A ghost record taken from another cabinet's table: its owner a member of
// the group, its source a database 1..5 and its car 1..8; any other counts as
// a free slot.
bool RelayedRecordValid(const stGhostExtract& r, uint8_t groupMask);
}  // namespace nsSeqGameRulePages
