// The boot's link check. It starts the LAN link once the boot lets it go,
// waits until the cabinets the operator configured have found and allowed
// each other or a deadline shared by the group runs out, fixes which cabinets
// may talk from then on, looks for a duplicate PCB id or address, and then
// runs the boot merge of the player databases. Its fields are what the boot
// screen shows in the LINK block.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSeqGhostMergeThread;

class clSeqBootNetThread : public clFiber {
public:
    enum emLinkState { LINK_BLANK = 0, LINK_CHECKING = 1, LINK_OK = 2, LINK_NG = 3 };
    static constexpr int LINK_TIME = 3600;          // frames until the deadline
    static constexpr int MIN_REMOTE_TIME = 60;      // a peer never shortens it below this
    static constexpr int START_WAIT = 300;          // frames for the link to start
    static constexpr int RECOVER_EXTENSION = 1800;  // granted once for a restart

    clSeqBootNetThread();
    ~clSeqBootNetThread() override;
    void Draw() override;
    void Run(void*);

    void initMerge();
    bool tryConnect(int slot);
    void setConnectEnd();
    static bool isConflict();
    void runMerge();
    void drawMerge();
    void Yield() { clFiber::Yield(); }

    bool m_go = false;
    bool m_startFailed = false;
    bool m_ng = false;
    int m_remainingTime = 0;
    bool m_ended = false;
    int m_linkState[4] = {};
    int m_mergeState[4] = {};
    bool m_mergeRunning = false;
    bool m_recovering = false;

    clSeqGhostMergeThread* GetMerge() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;

    bool StartLink();  // the start-up wait; false when the link did not start
    void EndAllNg();
};
