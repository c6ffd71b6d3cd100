/*
 * Adapts the network object to the clGameLink interface, forwarding its calls unchanged. get()
 * prefers an installed double; otherwise it returns the one shared adapter, but only while the
 * network object exists, so callers must test for null.
 */
#include "game/GameLink.h"

#include "network/Net.h"

namespace {

class clNetGameLink : public clGameLink {
public:
    int getFoundCount() const override { return m_net->getFoundCount(); }
    bool isFound(int id) const override { return m_net->isFound(id); }
    bool CheckFound(int id) const override { return m_net->CheckFound(id); }
    int getJoinState(int id) const override { return m_net->getJoinState(id); }
    bool getJoinDate(int id, int* y, int* mo, int* d, int* h, int* mi, int* s) const override {
        return m_net->getJoinDate(id, y, mo, d, h, mi, s);
    }
    void setJoinDate(const clDateTime& date) override { m_net->setJoinDate(date); }
    void setNewPinCode(int counter, const char* code12) override { m_net->setNewPinCode(counter, code12); }
    int getNewPinCodeNum(int id) const override { return m_net->getNewPinCodeNum(id); }
    bool getNewPinCode(int id, char* out12) const override { return m_net->getNewPinCode(id, out12); }
    void setCheckNewPinCode(int id, int counter, int result) override {
        m_net->setCheckNewPinCode(id, counter, result);
    }
    void getJoinPinCode(int id, char* out12) const override { m_net->getJoinPinCode(id, out12); }
    int getJoinRank(int id) const override { return m_net->getJoinRank(id); }

private:
    // Read at each call: get() hands this out only while the link object exists.
    struct {
        // There is no null check here, so the pointer from get() must not be kept past the network
        // object's life; fetch it anew for each use.
        clNet* operator->() const { return clNet::getInstance(); }
    } m_net;
};

// Borrowed and not deleted here, so a double must stay alive until install() replaces or removes
// it.
clGameLink* s_installed = nullptr;

}  // namespace

clGameLink* clGameLink::get() {
    if (s_installed) return s_installed;
    static clNetGameLink s_link;
    return clNet::getInstance() ? &s_link : nullptr;
}

void clGameLink::install(clGameLink* link) { s_installed = link; }
