/*
 * Keeps the table of function pointers through which the sub-flows are reached. SubFlows hands out
 * a mutable reference to l_flows, so a caller can replace single entries, and ResetSubFlows copies
 * the constant defaults back over them.
 */
#include "game/Preload.h"
#include "seq/SeqBoot.h"
#include "seq/SeqBootRun.h"
#include "seq/SeqClockCheck.h"
#include "seq/SeqFlowAttract.h"
#include "seq/SeqFlowMain.h"
#include "seq/SeqRaceSingle.h"
#include "seq/entrylist/SeqWaitRivalCarAndEntryList.h"
#include "seq/select/SeqGameRuleSingle.h"
#include "seq/select/SeqSelectMenu.h"
#include "seq/SeqTestModeWait.h"
#include "seq/SeqGhostMergeThread.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/afterrace/SeqContinueWait.h"
#include "seq/afterrace/SeqGameOver.h"
#include "seq/battle/SeqGameRuleBattle.h"
#include "seq/entry/SeqPixcamShot.h"
#include "testmode_screen/SeqTestMode.h"
#include "testmode_screen/SeqTestModeScreens.h"

namespace {

// The data clear's profile clear also drops the ghost merge's link-group
// setting, which lives in this library.
int SeqTestModeFromFlow() {
    // Set before the test mode starts, so that the pointer is in place when a clear is chosen
    // there; setting it again on a later entry changes nothing.
    nsTestMode::SetClearMergeSetting(&clSeqGhostMergeThread::ClearMergeSetting);
    return SeqTestMode();
}

// Entries are matched to the members of stSubFlows by position, so their order must follow the
// struct's declaration.
const nsSeqFlow::stSubFlows kDefaults = {
    &clPreload::Wakeup,
    &SeqClockCheckThread,
    &SeqTestModeWaitThread,
    &SeqBoot,
    &IsFinishBootRun,
    &SeqTestModeFromFlow,
    &SeqFlowApp,
    &SeqFlowAttract,
    &SeqSelectMenu,
    &SeqPixcamShot,
    &SeqContinueWait,
    &SeqGameRuleBattle,
    &SeqFlowSingle,
    &SeqFlowBattle,
    &SeqContinue,
    &SeqGameRuleSingle,
    &CreateSeqRaceSingle,
    &CreateSeqRaceBattle,
    &CreateSeqWaitRivalCarAndEntryList,
};

nsSeqFlow::stSubFlows l_flows = kDefaults;

}  // namespace

nsSeqFlow::stSubFlows& nsSeqFlow::SubFlows() { return l_flows; }
void nsSeqFlow::ResetSubFlows() { l_flows = kDefaults; }
