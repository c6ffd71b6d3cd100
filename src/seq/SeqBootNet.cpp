/*
 * Links this cabinet with the others and then runs the boot merge of the player databases. Run
 * waits for m_go, gets the server and client going through StartLink, and counts m_remainingTime
 * down while tryConnect tests the four slots each frame. setConnectEnd closes the check when time
 * is up, when all machines are linked or on an id conflict. The merge fiber is created early but
 * starts only from runMerge, which a conflict skips. The boot copies the public states every frame
 * and calls Draw itself.
 */
#include "seq/SeqBootNet.h"

#include <algorithm>

#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanSession.h"
#include "common/ScreenSize.h"
#include "common/SpriteFont.h"
#include "network/Net.h"
#include "seq/BootFiberRef.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/Application.h"
#include "system/Graphics.h"

namespace {

constexpr int kServiceError = 4;  // server or client status after a failure

clNet* Net() { return clNet::getInstance(); }

void Sync() {
    if (clApplication* app = clApplication::getInstance()) app->SyncSystems();
}

}  // namespace

struct clSeqBootNetThread::stPimpl {
    teBootFiberRef<clSeqGhostMergeThread> merge;
};

clSeqBootNetThread::clSeqBootNetThread() : m_remainingTime(LINK_TIME), m_p(new stPimpl) {}

// Ending the merge is not enough for one still waiting to start, so a live fiber is also killed.
clSeqBootNetThread::~clSeqBootNetThread() {
    if (clNet* net = Net()) net->stopCheckConflict();
    if (clSeqGhostMergeThread* m = m_p->merge.get()) m->End();
    // A merge that never started (no link, NG) would wait for its start flag
    // in its slot for good.
    if (m_p->merge.live()) m_p->merge.get()->Kill();
}

clSeqGhostMergeThread* clSeqBootNetThread::GetMerge() const { return m_p->merge.get(); }

void clSeqBootNetThread::initMerge() {
    clApplication* app = clApplication::getInstance();
    if (!app) return;
    clSeqGhostMergeThread* m = app->CreateFiber<clSeqGhostMergeThread>();
    m_p->merge.set(m);
    // Without a free slot the boot goes on without the merge.
    if (!m) return;
    m->m_mode = clSeqGhostMergeThread::MODE_BOOT;
    m->Init();
}

// A link counts only when it is mutual: the slot is connected and its allow flags hold the bit of
// our id. With own id 2, flags 0101 shifted by 2 give 1 and pass, while 0011 gives 0. Once time is
// up, only a slot that was already LINK_OK is tested again.
bool clSeqBootNetThread::tryConnect(int slot) {
    const clNet* net = Net();
    if (m_ng || (m_remainingTime == 0 && m_linkState[slot] != LINK_OK)) {
        m_linkState[slot] = LINK_NG;
        return false;
    }
    if (net && net->isConnect(slot) && ((net->getAllowFlag(slot) >> net->getPcbId()) & 1)) {
        m_linkState[slot] = LINK_OK;
        return true;
    }
    m_linkState[slot] = LINK_CHECKING;
    return false;
}

void clSeqBootNetThread::EndAllNg() {
    clNet* net = Net();
    for (int i = 0; i < 4; ++i) {
        m_linkState[i] = m_mergeState[i] = LINK_NG;
        if (net) {
            net->getClient()[i].stop();
            net->setDeny(i);
        }
    }
}

// Takes effect once. m_ng must be set before the call, because it decides between failing all
// slots and settling each by its own result.
void clSeqBootNetThread::setConnectEnd() {
    if (m_ended) return;
    m_remainingTime = 0;
    m_ended = true;
    if (m_ng) {
        EndAllNg();
        return;
    }
    clNet* net = Net();
    for (int i = 0; i < 4; ++i) {
        if (m_linkState[i] == LINK_OK) {
            if (net) net->setAllow(i);
        } else {
            if (net) net->setDeny(i);
            m_linkState[i] = LINK_NG;
        }
    }
    if (net) net->finishLinkCheck();
}

bool clSeqBootNetThread::isConflict() {
    const clNet* net = Net();
    return net && net->isConflict(net->getGroup(), net->getPcbId());
}

// Entries 0 to 3 of the merge's m_state carry the link states and 4 to 7 the merge states. They
// are filled before m_start and copied back before the end is tested, so the final states are not
// lost. The reference is fetched anew each frame because the fiber may be gone after a Yield.
void clSeqBootNetThread::runMerge() {
    m_mergeRunning = true;
    if (clSeqGhostMergeThread* m = m_p->merge.get()) {
        for (int i = 0; i < 4; ++i) {
            m->m_state[i] = m_linkState[i];
            m->m_state[4 + i] = m_mergeState[i];
        }
        m->m_start = true;
        for (;;) {
            m = m_p->merge.get();
            if (!m) break;
            for (int i = 0; i < 4; ++i) {
                m_linkState[i] = m->m_state[i];
                m_mergeState[i] = m->m_state[4 + i];
            }
            if (!m_p->merge.live() || m->m_done) break;
            Yield();
        }
        if (m) m->End();
    }
    m_mergeRunning = false;
}

void clSeqBootNetThread::drawMerge() {
    if (clSeqGhostMergeThread* m = m_p->merge.get()) m->Draw();
}

void clSeqBootNetThread::Draw() {
    if (m_go) drawMerge();
    if (!m_recovering) return;
    const clGraphics* g = clGraphics::getInstance();
    clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
    if (!manager) return;
    clSpriteFont f(manager);
    f.layer = nsSpriteLayer::LAYER_SCREEN;
    f.setFontType(6);
    f.setDatrums(3);
    f.setPosition(static_cast<float>(SCREEN_W / 2 - 250), 700.0f);
    f.setString(std::string("Recovering network connections"), false);
    f.draw();
}

// The budget is counted before each test, so a budget of 3 would allow two tests. Needs a valid
// link object, which Run checks first.
bool clSeqBootNetThread::StartLink() {
    clNet* net = Net();
    bool extended = false;
    for (int n = START_WAIT;;) {
        if (--n <= 0) return false;
        clLanServer& server = net->getServer();
        clLanClient& client = net->getClient();
        if (server.isRunningService() && client.isRunningService() && net->isRun()) return true;
        if (!server.isRunningService() || !client.isRunningService()) {
            bool restarted = false;
            if (server.getStatus() == kServiceError) {
                m_recovering = restarted = true;
                server.cleanError();
                Sync();
                server.start();
                if (client.getStatus() == kServiceError) {
                    client.cleanError();
                    Sync();
                    client.start();
                }
            } else if (client.getStatus() == kServiceError) {
                m_recovering = restarted = true;
                client.cleanError();
                Sync();
                client.start();
            }
            // The extra time is granted once, so a service that keeps failing cannot prolong the
            // wait for ever.
            if (restarted && !extended) {
                extended = true;
                n += RECOVER_EXTENSION;
            }
        }
        Yield();
    }
}

void clSeqBootNetThread::Run(void*) {
    clNet* net = Net();
    if (net) net->setInterfaceAddress();
    while (!m_go) Yield();
    initMerge();
    if (!net) {
        m_startFailed = true;
        return;
    }
    net->SetCheckNewConnect(false);
    net->start();

    if (!StartLink()) {
        m_recovering = false;
        m_startFailed = true;
        net->stop();
        // Gives the server a limited number of frames to stop, so the boot cannot hang here.
        for (int i = 0; i < RECOVER_EXTENSION && !net->getServer().isStop(); ++i) Yield();
        return;
    }
    m_recovering = false;
    net->enableConflict(true);
    net->startCheckConflict();

    const int own = net->getPcbId();
    for (;;) {
        if (m_remainingTime > 0) {
            if (--m_remainingTime == 0) {
                setConnectEnd();
            } else {
                // The group counts down to its earliest deadline, never below a minimum.
                for (int i = 0; i < 4; ++i) {
                    if (i == own || !net->isConnect(i)) continue;
                    const int r = net->getLinkTimer(i);
                    // With 500 frames left here and 200 on another cabinet, 200 is taken, or
                    // MIN_REMOTE_TIME if that is larger. A timer of 0 is skipped, since a cabinet
                    // past its check publishes 0.
                    if (r != 0) m_remainingTime = std::min(m_remainingTime, std::max(r, MIN_REMOTE_TIME));
                }
                net->setLinkTimer(m_remainingTime);
            }
        }
        if (m_ended) break;
        if (!m_ng && (isConflict() || net->isConflictIP())) {
            m_ng = true;
            setConnectEnd();
        }
        int count = 0;
        const int total = net->getTotalMachine();
        for (int i = 0; i < 4; ++i) {
            // With a total of one machine only the own slot is tested, so the check can end
            // without waiting for others.
            if (total <= 1 && i != own) continue;
            if (tryConnect(i)) {
                net->setAllow(i);
                ++count;
            }
        }
        if (count == total && !m_ended) setConnectEnd();
        Yield();
    }
    // The own slot must be linked too. If it is not, m_ng is set even without a duplicate id, the
    // merge is skipped and the boot holds its screen.
    if (own >= 0 && own < 4 && !tryConnect(own)) m_ng = true;
    net->setLinkTimer(0);
    if (!m_ng) runMerge();
    net->SetCheckNewConnect(true);
}
