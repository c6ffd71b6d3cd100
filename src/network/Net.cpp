// clNet: construction, addressing, start and stop, and the per-frame cycle.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "common/CommandRunner.h"
#include "common/Log.h"
#include "network/NetPimplTarget.h"

namespace {

// Two files, so that reading the settings back after a change does not overwrite the ones saved at
// construction, which the destructor restores.
const char* const IFCONFIG_DEF = "./save0/ifconfig_def.txt";
const char* const IFCONFIG = "./save0/ifconfig.txt";
const char* const PINGER_PID = "./save0/tmp/pinger.pid";

std::string Dotted(int a, int b, int c, int d) {
    return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
}
// The three steps of an address change: address, then the default route.
bool SetEth0(const std::string& ip, const std::string& mask, const std::string& broadcast,
             const std::string& gateway) {
    clCommandRunner& r = clCommandRunner::getInstance();
    // A refused address ends the change here, with the default route still untouched.
    if (r.runRoot({"ifconfig", "eth0", ip, "netmask", mask, "broadcast", broadcast, "multicast"}) != 0)
        return false;
    r.runRoot({"route", "del", "default"});  // there may be none
    return r.runRoot({"route", "add", "default", "gw", gateway}) == 0;
}

// Why a site script's output may be missing: the root commands are only recorded.
const char* RecordNote() {
    return clCommandRunner::getInstance().isRecord()
               ? " not written: root commands are only recorded, ROOT_COMMAND_RECORD in data/csv/platform.csv"
               : " missing or short";
}

}  // namespace

// Reads sixteen whitespace-separated decimal numbers: interface number, four address octets, four
// mask octets, six MAC bytes and the link-detect flag. Reading stops at the first thing that is
// not a number; the rest stay 0 and the result is false.
bool nsNet::ReadInterfaceFile(const char* path, int values[16]) {
    for (int i = 0; i < 16; ++i) values[i] = 0;
    std::ifstream f(path);
    int n = 0;
    long v;
    while (n < 16 && f >> v) values[n++] = static_cast<int>(v);
    return n == 16;
}

void clNet::clPimpl::resetFound() {
    for (auto& f : found) {
        f.status = clProtocolStatusData();
        f.address = UNSET_ADDRESS;
    }
}

void clNet::clPimpl::resetJoinList() {
    joinCount = 0;
    // Unused places hold the own id, so each entry is a valid cabinet id even with joinCount at 0.
    for (int& j : joinList) j = ownId();
}

// The own cabinet is answered from the live record, the others from the snapshot. The id is
// clamped first, so an out-of-range one still gives some cabinet's record.
const clProtocolGameData& clNet::clPimpl::record(int id) const {
    id = nsNet::ClampId(id);
    return id == ownId() ? own() : snapshot[id];
}

clNet::clNet() : m_pimpl(new clPimpl) {
    clPimpl& p = *m_pimpl;
    p.linkMutex = &getMutex();
    nsNetGameData::InitRecord(p.own());
    p.extract.frame().setLength(static_cast<uint16_t>(nsNetProtocol::GHOST_EXTRACT_WIRE));
    p.resetFound();
    p.resetJoinList();
    // The callbacks read this object's state, so the checker must go before m_pimpl does. Its
    // constructor stores them without calling them; no address has been set yet.
    p.checker.reset(new clIPConflictChecker(
        true, [this] { return GetIPString(); }, [this] { return GetMacAddress(); }));
    m_pimplTarget.reset(new clPimplTarget);
    // Handlers are set once both state objects exist, because the transport calls back into this
    // object.
    p.client.setHandler(this);
    p.server.setHandler(this);

    clCommandRunner& r = clCommandRunner::getInstance();
    // Saves eth0's settings before setInterfaceAddress() can change them; the destructor reverts
    // from this file.
    r.runRoot({"perl", "./data/ifconfig.pl"}, 10000, IFCONFIG_DEF);
    // The ping script of an earlier run is stopped by its recorded id, never by name.
    r.stopRecorded(PINGER_PID, "pinger.pl");
    r.startRecorded({"perl", "./data/pinger.pl"}, PINGER_PID);
    // System-wide settings: attempted, their failure does not matter.
    r.runRoot({"sysctl", "-q", "-w", "net.ipv4.tcp_tw_recycle=1"});
    r.runRoot({"sysctl", "-q", "-w", "net.ipv4.tcp_fin_timeout=10"});
}

clNet::~clNet() {
    clPimpl& p = *m_pimpl;
    p.checker.reset();
    p.server.stop();
    p.client.stop();
    // Their stop steps still call back into this object: wait for the loops
    // to end before the state goes (a failed controller has no loop).
    auto ended = [](int status) {
        return status == clLanBasicSessionControler::STATUS_STOP ||
               status == clLanBasicSessionControler::STATUS_FAILED;
    };
    while (!ended(p.server.getStatus()) || !ended(p.client.getStatus())) usleep(1000);
    m_pimpl.reset();
    m_pimplTarget.reset();
    clCommandRunner& r = clCommandRunner::getInstance();
    r.stopRecorded(PINGER_PID, "pinger.pl");

    int v[16];
    // Nothing was saved: reverting would strip the interface of its address.
    if (!nsNet::ReadInterfaceFile(IFCONFIG_DEF, v)) {
        nsLog::Info("net", "eth0's settings at the start were not read (%s%s): eth0 is left as it is",
                    IFCONFIG_DEF, RecordNote());
        return;
    }
    if (v[1] == 0 && v[2] == 0 && v[3] == 0 && v[4] == 0) {
        nsLog::Info("net", "eth0 had no IPv4 address when the game started: none is put back");
        return;
    }
    std::cout << "===== Revert IP Address =====" << std::endl;
    char line[128];
    std::snprintf(line, sizeof line, "[net] eth%d %d.%d.%d.%d %d.%d.%d.%d ", v[0], v[1], v[2], v[3], v[4],
                  v[5], v[6], v[7], v[8]);
    std::cout << line << std::endl;
    if (!SetEth0(Dotted(v[1], v[2], v[3], v[4]), Dotted(v[5], v[6], v[7], v[8]), Dotted(192, 168, v[3], 255),
                 Dotted(192, 168, v[3], 250)))
        std::cout << "[NET]failed to change eth0 settings" << std::endl;
}

// Needs a successful setInterfaceAddress() beforehand; without an address nothing is started and
// the allow mask stays as it was.
void clNet::start() {
    clPimpl& p = *m_pimpl;
    if (!p.addressReady) {
        std::cout << "[NET]eth0 has no link address: the link stays off" << std::endl;
        return;
    }
    {
        clMutexLock lock(getMutex());
        p.testMode.changed = 0;
        p.testMode.owner = static_cast<uint8_t>(p.ownId());
    }
    p.setAllowMask(15, 0);
    p.server.setListenAddress(0ul, PORT);
    p.server.start();
    p.client.start();
    clLanSession& udp = getUdp();
    // The UDP session sends to the multicast group and listens on the same port on any local
    // address. All three addresses are set before startUdp().
    udp.setConnectAddress(clPimpl::MULTICAST_GROUP, PORT);
    udp.setListenAddress(0ul, PORT);
    udp.setJoinAddress(clPimpl::MULTICAST_GROUP);
    udp.startUdp();
    // The first update() raises this to 31 and wraps it to 0, so the once-per-30-frames work runs
    // at once instead of up to 30 frames later.
    p.cycle = 30;
    p.status.payload().sessionFlags = 0;
    // The cabinet starts as its own master, until electMaster() runs in update().
    p.own().master = static_cast<uint8_t>(p.ownId());
}

void clNet::stop() {
    clPimpl& p = *m_pimpl;
    p.server.stop();
    p.client.stop();
    // Forgets the linked cabinets' addresses and passes the allow mask the reverse of what start()
    // passes.
    for (auto& l : p.link) l.address = 0;
    p.setAllowMask(0, 15);
}

// isStop() and isRun() each need server, client and UDP session to agree, so both are false while
// the link is starting or stopping.
bool clNet::isStop() { return m_pimpl->server.isStop() && m_pimpl->client.isStop() && getUdp().isStop(); }
bool clNet::isRun() { return isRunServer() && isRunClient() && isRunUdp(); }
bool clNet::isRunServer() { return m_pimpl->server.isRun(); }
bool clNet::isRunClient() { return m_pimpl->client.isRun(); }
bool clNet::isRunUdp() { return getUdp().isRun(); }
clLanServer& clNet::getServer() { return m_pimpl->server; }
clLanClient& clNet::getClient() { return m_pimpl->client; }
// Session 4 of the client is the UDP one; update() reads sessions 0 to 3 as the cabinets'
// connections.
clLanSession& clNet::getUdp() { return m_pimpl->client[4]; }

void clNet::setGroup(int group) { m_pimpl->status.payload().group = static_cast<uint8_t>(group); }
int clNet::getGroup() const { return m_pimpl->status.payload().group; }
void clNet::setPcbId(int id) {
    // Kept within 0..3 because the id picks a cabinet's record and is added into the host part of
    // the address.
    m_pimpl->status.payload().pcbId = static_cast<uint8_t>(nsNet::Clamp(id, 0, 3));
}
int clNet::getPcbId() const { return m_pimpl->ownId(); }
void clNet::setTotalMachine(int n) {
    m_pimpl->status.payload().totalMachine = static_cast<uint8_t>(nsNet::Clamp(n, 0, 4));
}
int clNet::getTotalMachine() const { return m_pimpl->status.payload().totalMachine; }

// The address comes last, since setInterfaceAddress() reads the three values back through the
// getters.
void clNet::applySettings(const stNetSettings& s) {
    setGroup(s.group);
    setPcbId(s.pcbId);
    setTotalMachine(s.totalMachine);
    setInterfaceAddress();
}

bool clNet::isAddressReady() const { return m_pimpl->addressReady; }

void clNet::setInterfaceAddress() {
    clPimpl& p = *m_pimpl;
    const int g = getGroup(), id = getPcbId(), n = getTotalMachine();
    if (p.haveSettings && g == p.lastGroup && id == p.lastPcbId && n == p.lastTotal) return;
    // Remembered first: a failed attempt is not retried until a setting changes.
    p.haveSettings = true;
    p.lastGroup = g;
    p.lastPcbId = id;
    p.lastTotal = n;
    // Stays false on each early return below, while address, mask and MAC keep their earlier
    // values. Callers must therefore ask isAddressReady() before relying on them.
    p.addressReady = false;
    if (!SetEth0(Dotted(192, 168, g, 105 + id + 10 * n), "255.255.255.0", Dotted(192, 168, g, 255),
                 Dotted(192, 168, g, id + 1))) {
        std::cout << "[NET]failed to change eth0 settings" << std::endl;
        return;
    }
    // The settings are read back from the interface, so the stored values are what eth0 reports
    // and not what was asked for.
    if (clCommandRunner::getInstance().runRoot({"perl", "./data/ifconfig.pl"}, 10000, IFCONFIG) != 0) {
        std::cout << "[NET]failed to ifconfig command" << std::endl;
        return;
    }
    int v[16];
    if (!nsNet::ReadInterfaceFile(IFCONFIG, v)) {
        // Not a missing address: the settings were never read.
        nsLog::Info("net", "eth0's settings were not read (%s%s): the link stays off", IFCONFIG,
                    RecordNote());
        return;
    }
    p.interfaceNo = v[0];
    for (int i = 0; i < 4; ++i) p.octets[i] = v[1 + i];
    p.address = (static_cast<uint32_t>(v[1] & 0xFF) << 24) | (static_cast<uint32_t>(v[2] & 0xFF) << 16) |
                (static_cast<uint32_t>(v[3] & 0xFF) << 8) | static_cast<uint32_t>(v[4] & 0xFF);
    p.mask = (static_cast<uint32_t>(v[5] & 0xFF) << 24) | (static_cast<uint32_t>(v[6] & 0xFF) << 16) |
             (static_cast<uint32_t>(v[7] & 0xFF) << 8) | static_cast<uint32_t>(v[8] & 0xFF);
    for (int i = 0; i < 6; ++i) p.mac[i] = v[9 + i];
    p.linkDetect = static_cast<uint8_t>(v[15] != 0);
    p.addressReady = p.address != 0;
    if (!p.addressReady) std::cout << "[NET]eth0 has no IPv4 address: the link stays off" << std::endl;
}

int clNet::getInterface() const { return m_pimpl->interfaceNo; }
uint32_t clNet::getAddress() const { return m_pimpl->address; }
uint32_t clNet::getMask() const { return m_pimpl->mask; }
int clNet::getLinkDetect() const { return m_pimpl->linkDetect; }
std::string clNet::GetIPString() const {
    const int* o = m_pimpl->octets;
    return Dotted(o[0], o[1], o[2], o[3]);
}
// Points at six ints inside this object, valid as long as it lives; a later setInterfaceAddress()
// changes them in place.
const int* clNet::GetMacAddress() const { return m_pimpl->mac; }

// Enabling writes the current address to the checker's files, so it belongs after the address has
// been set.
void clNet::enableConflict(bool enable) { m_pimpl->checker->reset(0, enable); }
void clNet::startCheckConflict() { m_pimpl->checker->start(); }
void clNet::stopCheckConflict() { m_pimpl->checker->stop(); }
// Each call counts as one of the checker's 120 updates, in addition to the one update() makes
// itself.
void clNet::updateConflict() { m_pimpl->checker->update(); }
bool clNet::isConflictIP() const { return m_pimpl->checker->isConflict(); }

// One frame of the link. Host discovery and connections come first, then the shared data, then the
// master election, and last the target transfer and the conflict check.
void clNet::update() {
    clPimpl& p = *m_pimpl;
    // Runs through 0..29, so cycle0 is true in one frame of thirty. The test for a negative value
    // brings a bad counter back into range.
    if (++p.cycle >= 30 || p.cycle < 0) p.cycle = 0;
    const bool cycle0 = p.cycle == 0;
    // Transport states are read before the link mutex is taken: their
    // queries take the controllers' locks, which the I/O threads hold while
    // they call back into this object.
    const bool udpRun = getUdp().isRun();
    const bool clientRun = p.client.isRun();
    bool sessionRun[4];
    for (int i = 0; i < 4; ++i) sessionRun[i] = p.client[i].isRun();
    p.updateHosts(udpRun, cycle0);
    p.updateConnections(clientRun, sessionRun, cycle0);
    p.updateTestMode();
    if (p.checkNewConnect) p.updateNewConnect();
    // Takes and clears the request in one step, so one raised while the blocks are being marked
    // stays pending for the next frame.
    if (p.markPending.exchange(false)) p.markBlocks(0x0F);
    p.updateSync();
    p.updateJoin();
    p.updateGameData();
    p.electMaster();
    // Copied after electMaster(), so the copy holds the value this frame's election left.
    p.masterCopy = p.own().master;
    updateTarget();
    p.checker->update();
}

const clProtocolGameData& clNet::getOwnGameData() const { return m_pimpl->own(); }
