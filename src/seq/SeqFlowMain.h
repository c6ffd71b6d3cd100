// The game's top-level flow on the main thread, between set-up and tear-down:
// the clock check, then boot, one credit at a time and the operator test mode
// until a screen asks to quit; and the glue the other flows share (the entry
// into and return from the test mode, the operator settings, the link-state
// resets, the file-cache key release and the scoped guards).
#pragma once

class clBuildQueue;
class clFiber;

// Runs until quit; always 0.
int SeqFlowMain();

// Applies the operator settings of the test-mode store: calibration, link
// identity and the bus volumes (a stored level outside 0..15 gets its default).
void setTestModeSetting();
// Prepare the system for the operator test mode, and undo it afterwards.
void preTestMode();
void postTestMode();
// Resets the application's battle-link watch and this cabinet's connect error.
void netConnectSetting();
// Resets this cabinet's link flags (single, no entry, masks and attract syncs clear).
void NetInit();
// Cancels, unconverts and frees one file-cache key (nothing without a cache).
void FreeFileCacheKey(int key);
void ReloadFPSSetting();
// The draw manager's fixed-function fog switch from the configuration and,
// when map shaders are off, GL's linear fog from the manager's fog settings.
void SetupFixedFog();

// One credit: the attract loop, the plays and the bookkeeping (0 after a
// completed credit, else the first other code of a screen).
int SeqFlowApp();
// The race of one play; 1 when the race fiber cannot be created.
int SeqFlowSingle(bool skipRules);
int SeqFlowBattle();
// Builds the race cars and the three result cars in the car resource manager:
// each car one piece of `build`, or all at once without a queue.
void CreateRaceResultCarResource(clBuildQueue* build = nullptr);

class clScopedFileCacheFree {
public:
    explicit clScopedFileCacheFree(int key) : m_key(key) {}
    ~clScopedFileCacheFree() { FreeFileCacheKey(m_key); }
    clScopedFileCacheFree(const clScopedFileCacheFree&) = delete;
    clScopedFileCacheFree& operator=(const clScopedFileCacheFree&) = delete;

private:
    int m_key;
};

// Delete the car and race-scene resource managers, when they exist, on the
// way out of a flow.
class clScopedCarResource {
public:
    clScopedCarResource() = default;
    ~clScopedCarResource();
    clScopedCarResource(const clScopedCarResource&) = delete;
    clScopedCarResource& operator=(const clScopedCarResource&) = delete;
};

class clScopedRaceSceneResource {
public:
    clScopedRaceSceneResource() = default;
    ~clScopedRaceSceneResource();
    clScopedRaceSceneResource(const clScopedRaceSceneResource&) = delete;
    clScopedRaceSceneResource& operator=(const clScopedRaceSceneResource&) = delete;
};

namespace nsSeqFlow {
// Stops the link's threads and waits until they have ended: nothing may call
// into the application object or the save thread from a LAN thread after this.
void StopNet();

// The screens and sub-flows the top-level and credit flows start, as one
// table so that tests can script their results. Defaults: the real ones.
struct stSubFlows {
    void (*wakeup)();  // the boot preload of the texture, model and CSV pools
    int (*clockCheck)();
    int (*testModeWait)();
    int (*boot)();
    bool (*isFinishBootRun)();
    int (*testMode)();
    int (*app)();
    int (*attract)();
    int (*selectMenu)();
    int (*pixcamShot)();
    int (*continueWait)();
    int (*gameRuleBattle)();
    int (*flowSingle)(bool skipRules);
    int (*flowBattle)();
    int (*continueScreen)();
    int (*gameRuleSingle)();
    // Created not running yet; null when they cannot be built.
    clFiber* (*createRaceSingle)();
    clFiber* (*createRaceBattle)();
    clFiber* (*createEntryList)();
};
stSubFlows& SubFlows();
void ResetSubFlows();
}  // namespace nsSeqFlow
