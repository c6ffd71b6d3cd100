// clNet: finding the cabinets of the group, the allow list, the client
// sessions to them, the boot link check and the master election.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/Log.h"
#include "network/NetPimpl.h"
#include "network/NetPimplTarget.h"

namespace {
// The targets file is written by finishLinkCheck and the reports file is read by readPingReports.
// Both hold one address per line as four decimal numbers, highest octet first.
const char* const PING_REPORTS = "./save0/ping-reports.txt";
const char* const PING_TARGETS = "./save0/ping-targets.txt";
}  // namespace

// Maps an IPv4 address to a cabinet id, or -1 when it belongs to none. The session callbacks
// identify a peer through this, so once a link's address is set to 0 that peer no longer resolves.
int clNet::clPimpl::idOf(uint32_t a) const {
    if (address != 0 && a == address) return ownId();
    if (!validAddress(a)) return -1;
    for (int i = 0; i < 4; ++i)
        if (link[i].address.load() == a) return i;
    return -1;
}

// Both host tables have one entry per last address octet. The ttl in hostLive drops by one per
// call, but hostSnap is refreshed only on cycle0 (or cleared when UDP is down), so its readers see
// a list that stays still between cycles.
void clNet::clPimpl::updateHosts(bool udpRun, bool cycle0) {
    clMutexLock lock(*linkMutex);
    if (!udpRun) {
        for (int i = 0; i < 256; ++i) {
            hostLive[i].ttl = hostLive[i].totalMachine = 0;
            hostSnap[i].ttl = hostSnap[i].totalMachine = 0;
        }
        resetFound();
        return;
    }
    for (auto& h : hostLive)
        if (h.ttl) --h.ttl;
    if (cycle0) {
        status.payload().ttl = 120;
        client[4].write(status.frame());
        std::copy(std::begin(hostLive), std::end(hostLive), std::begin(hostSnap));
    }
    resetFound();
    const clProtocolStatusData& me = status.payload();
    for (int i = 0; i < 256; ++i) {
        const clProtocolStatusData& h = hostSnap[i];
        // An entry with ttl 0 has expired or was never filled. The pcbId bound matters because the
        // value indexes found on the next lines.
        if (!h.ttl || h.group != me.group || h.totalMachine != me.totalMachine || h.pcbId >= 4) continue;
        found[h.pcbId].status = h;
        // The upper 24 bits come from this cabinet's own address and the low 8 from the table
        // index, so the cabinets of a group must share their first three octets.
        if (found[h.pcbId].address == UNSET_ADDRESS) found[h.pcbId].address = (address & 0xFFFFFF00u) | i;
    }
}

// Derives connected, connectCount and connectMask afresh on each call from the link table, which
// the session callbacks change. On cycle0 it also serves the ping reports, sends acks and dials
// cabinets that have no session.
void clNet::clPimpl::updateConnections(bool clientRun, const bool sessionRun[4], bool cycle0) {
    if (!clientRun) {
        connectCount = 0;
        // With every address at 0 the loop below finds no valid link, so the cabinets that were up
        // get their connection-lost handling in this same call.
        for (auto& l : link) l.address = 0;
    }
    connectCount = 0;
    connectMask = 0;
    for (int i = 0; i < 4; ++i) {
        const bool was = connected[i];
        connected[i] = false;
        if (allowed(i)) {
            if (sessionRun[i]) {
                // Both conditions are needed: the callback may still have the link flagged as
                // connected after a denial has dropped its address.
                connected[i] = validAddress(link[i].address.load()) && link[i].connected.load();
                if (connected[i]) {
                    ++connectCount;
                    connectMask |= 1 << i;
                }
            } else {
                markBlocks(static_cast<uint8_t>(1 << i));  // all go out once the session is back
            }
        }
        // Acts on the falling edge only, so a cabinet that stays away is reported once per loss.
        if (was && !connected[i]) {
            // A cabinet whose session went down may log its mended records again.
            mendLogged[i] = false;
            // Its record now reads as defaults (no battle entry, join state 0).
            if (allowed(i)) {
                const char* why = !sessionRun[i]                           ? "its session ended"
                                  : !validAddress(link[i].address.load()) ? "its address was dropped"
                                                                          : "its connection closed";
                nsLog::Error("link", "cabinet %d: connection lost (%s)", i + 1, why);
            }
        }
    }
    if (!cycle0) return;
    readPingReports();
    for (int i = 0; i < 4; ++i) {
        clLanSession& s = client[i];
        if (sessionRun[i]) {
            status.payload().sessionFlags |= static_cast<uint8_t>(1 << i);
            clProtocol<clProtocolAckData> ack(NET_MSG_ACK);
            clMutexLock lock(*linkMutex);
            s.write(ack.frame());
            continue;
        }
        // Bits 0 to 3 of the broadcast sessionFlags tell the other cabinets which sessions run
        // here. Bit 4 is separate and belongs to finishLinkCheck.
        status.payload().sessionFlags &= static_cast<uint8_t>(~(1 << i));
        link[i].address = UNSET_ADDRESS;
        // Dialling needs consent from both sides: allowed here, and our bit set in the other's
        // allow mask. With own id 2 and a found allow of 6 (binary 0110), 6 >> 2 is 1, so bit 0 is
        // set and the link may open.
        if (allowed(i) && found[i].address != UNSET_ADDRESS && ((found[i].status.allow >> ownId()) & 1)) {
            // The address must be in the link table before connect() runs, because clNet::connect
            // looks the session up by address and stops one it cannot place. A session still
            // winding down is tried again on a later cycle0.
            link[i].address = found[i].address;
            if (s.isStop() && s.setConnectAddress(found[i].address, PORT)) s.connect();
        }
    }
}

void clNet::clPimpl::readPingReports() {
    struct stat st;
    // The modification time acts as the change marker, so an unchanged file is not parsed again
    // and its old entries do not stop a session that has since been rebuilt.
    if (stat(PING_REPORTS, &st) != 0 || st.st_mtime == pingReportsTime) return;
    pingReportsTime = st.st_mtime;
    std::ifstream f(PING_REPORTS);
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream ss(line);
        int o[4];
        // A line with fewer than four numbers is skipped, as is one with a number outside 0 to
        // 255; the remaining lines still count.
        if (!(ss >> o[0] >> o[1] >> o[2] >> o[3])) continue;
        bool ok = true;
        for (int v : o) ok = ok && v >= 0 && v <= 255;
        if (!ok) continue;
        // Packs the first number into the top byte, so 1 2 3 4 becomes 0x01020304, the same layout
        // the link table uses. The cast on the first number matters: 200 << 24 does not fit a
        // signed int.
        const uint32_t dead = (static_cast<uint32_t>(o[0]) << 24) | (o[1] << 16) | (o[2] << 8) | o[3];
        for (int i = 0; i < 4; ++i)
            if (link[i].address.load() == dead && client[i].isRun()) {
                nsLog::Error("link", "cabinet %d did not answer the ping check: its session is stopped", i + 1);
                client[i].stop();
            }
    }
}

// Works out which links are mutual, meaning connected and with our bit in the other's allow mask.
// While the group is short, it closes and reopens the remaining slots in turn.
void clNet::clPimpl::updateNewConnect() {
    const int me = ownId();
    const int total = status.payload().totalMachine;
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        mutual[k] = false;
        if (!connected[k]) continue;
        const clProtocolStatusData& h = hostSnap[link[k].address.load() & 0xFF];
        if ((h.allow >> me) & 1) {
            mutual[k] = true;
            pending[k] = false;
            ++count;
        }
    }
    if (total == 1) {
        // A group of one has no partners, so each slot except an established link to itself is
        // denied.
        for (int k = 0; k < 4; ++k)
            if (!(k == me && mutual[k])) setAllowMask(0, static_cast<uint8_t>(1 << k));
        return;
    }
    if (count >= total) return;
    for (int i = 0; i < 4; ++i) {
        if (mutual[i]) continue;
        pending[i] = true;
        // From 0 the counter runs 2, 4, 6 up to 360 and then returns to 2. The values up to 90
        // keep the slot closed for 45 calls, and the other 135 calls of the round keep it open.
        probeCounter[i] = (probeCounter[i] + 1) % 360 + 1;
        if (probeCounter[i] <= 90) {
            link[i].address = 0;
            setAllowMask(0, static_cast<uint8_t>(1 << i));
        } else {
            setAllowMask(static_cast<uint8_t>(1 << i), 0);
            // In the open phase a connection alone is enough: the slot counts as mutual even if
            // the host snapshot does not show the other's consent.
            if (connected[i]) {
                mutual[i] = true;
                pending[i] = false;
                // Once the group is full the remaining slots keep their allow bits and probe
                // counters as they are.
                if (++count >= total) break;
            }
        }
    }
}

// Picks the master from the connected cabinets' claims. A claim naming another connected cabinet
// outranks position: if 0 and 1 each name themselves and 2 names 1, the candidate is 1, although 0
// is lower.
void clNet::clPimpl::electMaster() {
    const int me = ownId();
    int candidate = 4;
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        if (!connected[k]) continue;
        any = true;
        const int claim = snapshot[k].master;
        if (claim != k && claim < 4 && connected[claim] && claim < candidate) candidate = claim;
    }
    if (candidate == 4)
        for (int k = 0; k < 4 && candidate == 4; ++k)
            if (connected[k]) candidate = k;
    // The candidate is followed only if it names itself; otherwise this cabinet claims the role.
    // With nothing connected the candidate is still 4, and testing any first keeps that from
    // indexing snapshot.
    const int master = (any && snapshot[candidate].master == candidate) ? candidate : me;
    clProtocolGameData& o = own();
    bool changed = o.master != master;
    o.master = static_cast<uint8_t>(master);
    // A follower repeats the master's join selection in its own record. The master's own fields
    // are left alone here.
    if (master != me) {
        const clProtocolGameData& m = snapshot[master];
        changed = changed || o.joinSelect != m.joinSelect || o.joinEnableMask != m.joinEnableMask ||
                  o.joinSelectRequests != m.joinSelectRequests;
        o.joinSelect = m.joinSelect;
        o.joinEnableMask = m.joinEnableMask;
        o.joinSelectRequests = m.joinSelectRequests;
    }
    // The others elect from what this record says: a new claim must travel.
    if (changed) markAll();
}

// --- callbacks ---------------------------------------------------------------

void clNet::connect(clLanSession& session) {
    clMutexLock lock(getMutex());
    clPimpl& p = *m_pimpl;
    const int id = p.idOf(session.getRemoteEndPoint().getAddress());
    // The peer must already be in the link table and allowed. A refused session is not entered in
    // accepted, which is how disconnect recognises it later.
    if (id < 0 || !p.allowed(id)) {
        session.stop();
        return;
    }
    p.link[id].connected = true;
    p.accepted.insert(&session);
    p.markPending = true;
}

void clNet::disconnect(clLanSession& session, int) {
    clMutexLock lock(getMutex());
    clPimpl& p = *m_pimpl;
    if (session.isUdp()) return;
    // A session never taken in (refused, or never up) names no link: a
    // refused one's end comes later, on the I/O thread, when the frame's
    // cycle may have taken its address as a cabinet's since, and it would
    // take down that cabinet's live link.
    if (p.accepted.erase(&session) == 0) return;
    const int id = p.idOf(session.getRemoteEndPoint().getAddress());
    if (id < 0) return;
    p.link[id].connected = false;
    // When an incoming session ends, the outgoing one to the same cabinet is stopped too, so that
    // updateConnections can dial afresh.
    if (session.isServer()) {
        p.endJoinSelect(id);
        disconnectTarget(id);
        if (p.client[id].isRun()) p.client[id].stop();
    }
}

int clNet::getPcbId(unsigned long address) const { return m_pimpl->idOf(static_cast<uint32_t>(address)); }

// --- allow and deny ----------------------------------------------------------

void clNet::setAllowAll() { m_pimpl->setAllowMask(15, 0); }
void clNet::setAllow(int id) {
    if (id >= 0 && id < 4) m_pimpl->setAllowMask(static_cast<uint8_t>(1 << id), 0);
}
bool clNet::isAllow(int id) const { return m_pimpl->allowed(id); }
int clNet::getAllowFlag() const { return m_pimpl->status.payload().allow; }
void clNet::setDeny(int id) {
    if (id < 0 || id >= 4) return;
    // Dropping the address takes the link out of connected at the next updateConnections, even if
    // its session has not closed yet.
    m_pimpl->link[id].address = 0;
    m_pimpl->setAllowMask(0, static_cast<uint8_t>(1 << id));
}
void clNet::setDenyAll() {
    for (int i = 0; i < 4; ++i) setDeny(i);
}
int clNet::getAllowFlag(int id) const { return m_pimpl->found[nsNet::ClampId(id)].status.allow; }
int clNet::getDenyFlag(int id) const { return getAllowFlag(id) ^ 15; }

// --- found table ---------------------------------------------------------------

bool clNet::isFound(int id) const {
    const clPimpl& p = *m_pimpl;
    if (id == p.ownId()) return true;
    if (id < 0 || id >= 4) return false;
    const clPimpl::stFound& f = p.found[id];
    return f.address != clPimpl::UNSET_ADDRESS && f.status.totalMachine == p.status.payload().totalMachine &&
           f.status.pcbId != p.ownId();
}

// Counts 0 until this cabinet appears in its own found table. The result is capped at the
// configured total.
int clNet::getFoundCount() const {
    const clPimpl& p = *m_pimpl;
    const int total = p.status.payload().totalMachine;
    if (p.found[p.ownId()].address == clPimpl::UNSET_ADDRESS) return 0;
    int n = 0;
    for (const auto& f : p.found)
        if (f.address != clPimpl::UNSET_ADDRESS && f.status.totalMachine == total) ++n;
    return n < total ? n : total;
}

// Looks at the probe state and the allow mask, not at the found table.
bool clNet::CheckFound(int id) const {
    if (GetConnectCheck(id)) return false;
    return isAllow(id);
}

int clNet::getPcbId(int slot) const {
    const clPimpl::stFound& f = m_pimpl->found[nsNet::ClampId(slot)];
    // 4 stands for an empty slot, one past the valid ids.
    return f.address == clPimpl::UNSET_ADDRESS ? 4 : f.status.pcbId;
}

// Counts in hostSnap because it is keyed by address: two hosts with the same pcbId keep separate
// entries there, while found has one slot per id.
bool clNet::isConflict(int group, int pcbId) const {
    const clPimpl& p = *m_pimpl;
    if (!((p.connectMask >> p.ownId()) & 1)) return false;
    int n = 0;
    for (const auto& h : p.hostSnap)
        if (h.ttl && h.group == group && h.totalMachine == p.status.payload().totalMachine &&
            h.pcbId == pcbId)
            ++n;
    return n >= 2;
}

int clNet::getLinkTimer(int id) const { return m_pimpl->found[nsNet::ClampId(id)].status.linkTimer; }
void clNet::setLinkTimer(int value) { m_pimpl->status.payload().linkTimer = static_cast<uint16_t>(value); }

// --- connections ----------------------------------------------------------------

bool clNet::isConnect(int id) const { return id >= 0 && id < 4 && m_pimpl->connected[id]; }
int clNet::getConnectCount() const { return m_pimpl->connectCount; }
int clNet::getConnectFlag() const { return m_pimpl->connectMask; }
bool clNet::isRun(int id) const { return m_pimpl->connected[nsNet::ClampId(id)]; }

void clNet::finishLinkCheck() {
    clPimpl& p = *m_pimpl;
    int set = 0;
    for (int k = 0; k < 4; ++k) {
        if (!((p.connectMask >> k) & 1)) continue;
        const clProtocolStatusData& h = p.hostSnap[p.link[k].address.load() & 0xFF];
        set |= 1 << k;
        // An allow mask of 15 without the 0x10 flag comes from a cabinet that has not finished its
        // own check, so it is not taken as a choice. If cabinets 0 and 1 are connected and 1 has
        // finished with mask 7, the set becomes 7 and cabinet 2 stays allowed.
        if (!(h.allow == 15 && !(h.sessionFlags & 0x10))) set |= h.allow;
    }
    p.status.payload().sessionFlags |= 0x10;
    for (int i = 0; i < 4; ++i) {
        if ((set >> i) & 1) {
            p.setAllowMask(static_cast<uint8_t>(1 << i), 0);
        } else {
            p.client[i].stop();
            p.link[i].address = 0;
            p.setAllowMask(0, static_cast<uint8_t>(1 << i));
        }
    }
    // One try: this runs on the boot fiber, and waiting here for a full or
    // read-only disk would freeze the whole frame loop.
    FILE* f = std::fopen(PING_TARGETS, "w");
    if (!f) {
        nsLog::Error("net", "cannot write %s; the ping check has no targets", PING_TARGETS);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!p.allowed(i)) continue;
        const uint32_t a = p.link[i].address.load();
        std::fprintf(f, "%u %u %u %u\n", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    }
    std::fclose(f);
}

// Switching the check off settles the group: slots without a connection, or whose cabinet does not
// allow us, lose their address and allow bit.
void clNet::SetCheckNewConnect(bool on) {
    clPimpl& p = *m_pimpl;
    p.checkNewConnect = on;
    if (on) return;
    for (int i = 0; i < 4; ++i) {
        const clProtocolStatusData& h = p.hostSnap[p.link[i].address.load() & 0xFF];
        if (!p.connected[i] || !((h.allow >> p.ownId()) & 1)) {
            p.link[i].address = 0;
            p.setAllowMask(0, static_cast<uint8_t>(1 << i));
        }
    }
}

bool clNet::GetCheckNewConnect() const { return m_pimpl->checkNewConnect; }
bool clNet::GetConnectCheck(int id) const { return m_pimpl->pending[nsNet::ClampId(id)]; }

int clNet::getMaster() const { return m_pimpl->own().master; }
int clNet::getConnectMaster() const { return m_pimpl->own().master; }
int clNet::getConnectMaster(int id) const { return m_pimpl->snapshot[nsNet::ClampId(id)].master; }
