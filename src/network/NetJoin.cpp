// clNet: join selection, served by the master one cabinet at a time, and the
// join list every member builds from the chosen mask.
#include <algorithm>

#include "network/NetPimpl.h"

namespace {

// A cabinet can be joined while it plays (0x10) and has switched joining on (0x02); flags1 bit
// 0x01 rules it out whatever the other two say.
bool Joinable(const clProtocolGameData& r) {
    return (r.flags0 & 0x10) && (r.flags1 & 0x02) && !(r.flags1 & 0x01);
}
bool Playing(const clProtocolGameData& r) { return r.flags0 & 0x10; }
// An empty mask gives 4, the same value that stands for nobody in joinSelect.
int LowestBit(int mask) {
    for (int i = 0; i < 4; ++i)
        if (mask & (1 << i)) return i;
    return 4;
}
int Bits(int mask) {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += (mask >> i) & 1;
    return n;
}

}  // namespace

// --- master side, on the LAN threads under the link mutex -----------------------

void clNet::clPimpl::serveJoinSelect(int cabinet) {
    stJoinSelect& s = joinSelect;
    // The request is noted first, and a turn is given only when none is held (select 4). With
    // pending 0110 and no turn held, cabinet 1 gets it and pending becomes 0100; cabinet 2 waits
    // until endJoinSelect calls in here again.
    s.pending = static_cast<uint8_t>(s.pending | (1 << cabinet));
    if (s.select == 4) {
        const int i = LowestBit(s.pending);
        uint8_t mask = 0;
        if (linked(i))
            for (int k = 0; k < 4; ++k)
                if (Joinable(received[k])) mask = static_cast<uint8_t>(mask | (1 << k) | (received[k].joinPlayFlag & 0x0F));
        s.enableMask = mask;
        s.select = static_cast<uint8_t>(i);
        s.pending = static_cast<uint8_t>(s.pending & ~(1 << i));
    }
    joinSelectDirty = true;
}

// Also covers a cabinet that gives up while still waiting: its pending bit goes and the holder's
// turn stands, because serveJoinSelect hands out nothing while select is not 4.
void clNet::clPimpl::endJoinSelect(int cabinet) {
    stJoinSelect& s = joinSelect;
    if (s.select == cabinet) {
        s.select = 4;
        s.enableMask = 0;
    }
    s.pending = static_cast<uint8_t>(s.pending & ~(1 << cabinet));
    if (s.pending == 0)
        joinSelectDirty = true;
    else
        serveJoinSelect(LowestBit(s.pending));
}

// --- per update ---------------------------------------------------------------------

void clNet::clPimpl::updateJoin() {
    clMutexLock lock(*linkMutex);
    // Only a nonzero request is moved, so an update without a new one leaves the pending request
    // for startJoinPlay to take.
    if (joinRequestReceived) {
        joinRequestPending = joinRequestReceived;
        joinRequestReceived = 0;
    }
    if (!joinSelectDirty) return;
    joinSelectDirty = false;
    if (own().master != ownId()) return;
    own().joinSelect = joinSelect.select;
    own().joinEnableMask = joinSelect.enableMask;
    own().joinSelectRequests = joinSelect.pending;
    // Marks the record as owed to all four; a successful write clears that cabinet's bit, so one
    // that is not connected or whose write fails stays marked.
    markAll();
    for (int i = 0; i < 4; ++i)
        if (connected[i] && client[i].write(game.frame()))
            own().flags0 &= static_cast<uint8_t>(~(1 << i));
}

// --- selecting side -----------------------------------------------------------------

int clNet::clPimpl::selectionMask() const {
    const int m = own().master;
    if (m >= 4 || !connected[m]) return 0;
    const clProtocolGameData& r = record(m);
    return r.joinSelect < 4 ? (r.joinEnableMask & 0x0F) : 0;
}

void clNet::sendJoinEnable(bool v) {
    clPimpl& p = *m_pimpl;
    if (v)
        p.own().flags1 |= 0x02;
    else
        p.own().flags1 &= static_cast<uint8_t>(~0x02);
    // Besides the marks, the record is written to the master at once, because serveJoinSelect
    // builds the enable mask from the records the master has received.
    p.markAll();
    const int master = p.own().master;
    clMutexLock lock(getMutex());
    if (master < 4) p.client[master].write(p.game.frame());
}

bool clNet::isJoinEnable() const { return isJoinEnable(getPcbId()); }

bool clNet::isJoinEnable(int id) const {
    id = nsNet::ClampId(id);
    if (Joinable(m_pimpl->record(id))) return true;
    return (m_pimpl->selectionMask() >> id) & 1;
}

int clNet::getJoinEnableFlag() const {
    int mask = 0;
    for (int k = 0; k < 4; ++k)
        if (isJoinEnable(k)) mask |= 1 << k;
    return mask;
}

void clNet::sendJoinSelectRequest() {
    clPimpl& p = *m_pimpl;
    const int master = p.own().master;
    if (master >= 4) return;
    // Wipes the copy of the master's last answer before asking, or an old joinSelect naming this
    // cabinet could pass in isJoinSelect for a new turn. With fewer than two connected no message
    // is needed, as isJoinSelect is true then anyway.
    p.snapshot[master].joinSelect = 4;
    p.snapshot[master].joinEnableMask = 0;
    if (p.connectCount < 2) return;
    clProtocol<clProtocolJoinSelectRequestData> m(NET_MSG_JOIN_SELECT_REQUEST);
    clMutexLock lock(getMutex());
    p.client[master].write(m.frame());
}

bool clNet::isJoinSelect() const {
    const clPimpl& p = *m_pimpl;
    return p.connectCount < 2 || getJoinSelect() == p.ownId();
}

int clNet::getJoinSelect() const {
    const clPimpl& p = *m_pimpl;
    const int master = p.own().master;
    return master < 4 ? p.record(master).joinSelect : 4;
}

// The mask was fixed when the turn was given, so a cabinet in it must still be joinable now. One
// that is brings in its joinPlayFlag too: with mask 0111, cabinets 0 and 2 joinable and only
// cabinet 2 carrying a flag, 0110, the result is 0111 although cabinet 1 is not joinable itself.
int clNet::getJoinSelectJoinFlag() const {
    if (!isJoinSelect()) return 0;
    const clPimpl& p = *m_pimpl;
    const int sel = p.selectionMask();
    int v = 0;
    for (int k = 0; k < 4; ++k)
        if ((sel >> k) & 1 && Joinable(p.record(k))) v |= (1 << k) | (p.record(k).joinPlayFlag & 0x0F);
    return v;
}

int clNet::getJoinSelectJoinCount() const { return Bits(getJoinSelectJoinFlag() & 0x0F); }

void clNet::sendJoinSelectEnd(int mask) {
    clPimpl& p = *m_pimpl;
    const int master = p.own().master;
    clProtocol<clProtocolJoinSelectEndData> end(NET_MSG_JOIN_SELECT_END);
    // A negative mask only hands the turn back and leaves the own join list alone; a mask of fewer
    // than two cabinets is no join and clears that list as well.
    if (mask < 0 || Bits(mask & 0x0F) < 2) {
        {
            clMutexLock lock(getMutex());
            if (master < 4) p.client[master].write(end.frame());
        }
        if (mask >= 0) {
            p.own().joinPlayFlag = 0;
            p.resetJoinList();
            p.markAll();
        }
        return;
    }
    const uint8_t chosen = static_cast<uint8_t>(mask & 0x0F);
    clProtocol<clProtocolJoinRequestData> request(NET_MSG_JOIN_REQUEST);
    request.payload().mask = chosen;
    {
        clMutexLock lock(getMutex());
        // The other chosen cabinets get the mask by message, while this one sets
        // joinRequestPending directly, the field updateJoin fills on the receivers. The lock scope
        // ends before startJoinPlay, which takes the mutex itself.
        for (int k = 0; k < 4; ++k)
            if ((chosen >> k) & 1 && k != p.ownId()) p.client[k].write(request.frame());
        if (master < 4) p.client[master].write(end.frame());
        p.joinRequestPending = chosen;
    }
    startJoinPlay();
}

void clNet::startJoinPlay() {
    clPimpl& p = *m_pimpl;
    clProtocolGameData& o = p.own();
    o.flags1 &= static_cast<uint8_t>(~0x01);
    o.flags19 &= static_cast<uint8_t>(~0x05);  // join-area flag and no join
    uint8_t mask;
    {
        clMutexLock lock(getMutex());
        mask = p.joinRequestPending;
        p.joinRequestPending = 0;
    }
    if (mask) {
        o.joinPlayFlag = mask;
        std::vector<int> ids;
        for (int k = 0; k < 4; ++k)
            if ((mask >> k) & 1) ids.push_back(k);
        // Lower joinPriority comes first and the id breaks ties: cabinet 0 with priority 1 has key
        // 256, cabinet 2 with priority 0 has key 2, so cabinet 2 leads. Members agree on the order
        // only while their records hold the same priorities.
        std::sort(ids.begin(), ids.end(), [&](int a, int b) {
            return p.record(a).joinPriority * 256 + a < p.record(b).joinPriority * 256 + b;
        });
        p.joinCount = static_cast<int>(ids.size());
        for (int i = 0; i < 4; ++i) p.joinList[i] = i < p.joinCount ? ids[i] : p.ownId();
    } else {
        o.joinPlayFlag = 0;
        p.resetJoinList();
    }
    p.markAll();
}

void clNet::endJoinPlay() {
    m_pimpl->own().joinPlayFlag = 0;
    m_pimpl->resetJoinList();
    m_pimpl->markAll();
}

bool clNet::isJoinRequest() {
    clPimpl& p = *m_pimpl;
    clMutexLock lock(getMutex());
    // One cabinet alone is no join, so that request is dropped. Any other is only looked at and
    // stays pending for startJoinPlay: 0110 gives true on cabinets 1 and 2, false on 0 and 3.
    if (Bits(p.joinRequestPending) == 1) {
        p.joinRequestPending = 0;
        return false;
    }
    return p.joinRequestPending != 0 && ((p.joinRequestPending >> p.ownId()) & 1);
}

int clNet::getJoinCount() const { return m_pimpl->joinCount; }
int clNet::getJoinLeader() const { return m_pimpl->joinCount > 0 ? m_pimpl->joinList[0] : getPcbId(); }
int clNet::getJoinListFlag() const {
    int mask = 0;
    for (int i = 0; i < m_pimpl->joinCount; ++i) mask |= 1 << m_pimpl->joinList[i];
    return mask;
}
std::vector<int> clNet::getJoinList() const {
    return std::vector<int>(m_pimpl->joinList, m_pimpl->joinList + m_pimpl->joinCount);
}
void clNet::setJoinList(const std::vector<int>& list) {
    clPimpl& p = *m_pimpl;
    // Entries past the fourth are cut, but duplicates stay: {2, 2} gives a count of 2 while
    // getJoinListFlag gives 0100.
    p.joinCount = nsNet::Clamp(static_cast<int>(list.size()), 0, 4);
    for (int i = 0; i < 4; ++i) p.joinList[i] = i < p.joinCount ? nsNet::ClampId(list[i]) : p.ownId();
}
bool clNet::isJoinState(int state) const {
    for (int i = 0; i < m_pimpl->joinCount; ++i)
        if (getJoinState(m_pimpl->joinList[i]) != state) return false;
    return true;
}
bool clNet::isJoinStateSync(int state) const {
    for (int i = 0; i < m_pimpl->joinCount; ++i)
        if (!isJoinStateSync(m_pimpl->joinList[i], state)) return false;
    return true;
}

int clNet::getPlayableFlag() const {
    const clPimpl& p = *m_pimpl;
    const clProtocolGameData& self = p.own();
    if (self.flags1 & 0x01) return Playing(self) ? 0 : 1;
    const int sel = p.selectionMask();
    int idle = 0, joinable = 0;
    for (int k = 0; k < 4; ++k) {
        const clProtocolGameData& r = p.record(k);
        if (p.connected[k] && !Playing(r)) ++idle;
        const bool enabled = Joinable(r) || ((sel >> k) & 1);
        if (Playing(r) && !(r.flags1 & 0x01) && enabled) ++joinable;
    }
    // Indexed by idle + 5 * joinable, with the unlisted entries 0. Two idle cabinets and one
    // joinable give index 7 and the value 7, one of each gives index 6 and the value 3, and three
    // idle with none joinable give 0.
    static const int table[25] = {0, 1, 3, 0, 0, 0, 3, 7};
    const int at = idle + 5 * joinable;
    return at < 25 ? table[at] : 0;
}
