// The developer's test-run loop: the run-select screen sets up a race, a
// single or a linked battle runs at once, and the screen comes back. Only
// the developer entry reaches it.
#pragma once

// The loop's screens, replaceable so that the loop can be driven by scripted
// results. Each returns the frame loop's result; the races' results are
// not looked at.
struct stRunScreens {
    int (*runSelect)();
    int (*waitRivalCar)();
    int (*waitBattle)();
    int (*raceSingle)();
    int (*raceBattle)();
};
// The real screens.
const stRunScreens& DefaultRunScreens();

// Returns only a non-zero result of the run-select or rival-car wait screen,
// or 0 when a screen found no free fiber slot (the loop would spin frameless).
int SeqFlowRun();
int SeqFlowRun(const stRunScreens& screens);

// The developer entry's names of this library ("run", "kostrum").
namespace nsRunEntry {
void Install();
}
