// BOOKKEEPING: three pages of counters (times, plays, coins and modes; PIN
// use and the player database; plays per car and course). A page ends on
// NEXT PAGE or EXIT by setting the store's request flag; the page cycle of
// the main menu reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "system/Fiber.h"
#include "testmode/TestModeExport.h"
#include "testmode_screen/TestModeScreen.h"

int SeqTestModeBookKeeping1();
int SeqTestModeBookKeeping2();
int SeqTestModeBookKeeping3();
// The page cycle alone: 0 when the operator leaves it, else a page's result.
int SeqBookKeepingRun();

namespace nsTestMode {
// "hhhh:mm:ss" with the hours capped at 9999.
std::string BookKeepingTime(int64_t seconds);
// Page 1's recount of the car-count group from the player database: PIN
// players by the number of cars they have driven, on top of the stored base.
void RecountCarCount();
constexpr int BOOKKEEPING_CAP = 999999;
// Called with the export's source as page 1 builds it, before the export
// starts (tests stand in for the stick there); null in the game.
extern void (*pExportSourceHook)(clTestMode::stExportSource& source);
}  // namespace nsTestMode

class clSeqTestModeBookKeepingPage : public clFiber {
public:
    clSeqTestModeBookKeepingPage(int page, int rows, int nextRow);
    ~clSeqTestModeBookKeepingPage() override;
    void selectMain();
    void Run(void*);
    void Draw() override;

protected:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    nsTestMode::teStateMachine<clSeqTestModeBookKeepingPage> m_state;

private:
    void DrawPage1() const;
    void DrawPage2() const;
    void DrawPage3() const;
};

class clSeqTestModeBookKeeping1Thread : public clSeqTestModeBookKeepingPage {
public:
    clSeqTestModeBookKeeping1Thread() : clSeqTestModeBookKeepingPage(1, 15, 13) {}
    const char* SeqName() const override { return "clSeqTestModeBookKeeping1Thread"; }
};
class clSeqTestModeBookKeeping2Thread : public clSeqTestModeBookKeepingPage {
public:
    clSeqTestModeBookKeeping2Thread() : clSeqTestModeBookKeepingPage(2, 10, 8) {}
    const char* SeqName() const override { return "clSeqTestModeBookKeeping2Thread"; }
};
class clSeqTestModeBookKeeping3Thread : public clSeqTestModeBookKeepingPage {
public:
    clSeqTestModeBookKeeping3Thread() : clSeqTestModeBookKeepingPage(3, 19, 17) {}
    const char* SeqName() const override { return "clSeqTestModeBookKeeping3Thread"; }
};
