// The link object's private state, shared by the files that implement clNet.
#pragma once

#include <atomic>
#include <ctime>
#include <set>

#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanSession.h"
#include "network/IPConflictChecker.h"
#include "network/Net.h"
#include "network/Protocol.h"

struct clNet::clPimpl {
    static constexpr uint32_t UNSET_ADDRESS = 0xFFFFFFFF;
    static constexpr uint32_t MULTICAST_GROUP = 0xE1000001;  // 225.0.0.1

    struct stFound {
        clProtocolStatusData status;
        uint32_t address = UNSET_ADDRESS;
    };
    struct stLink {
        std::atomic<uint32_t> address{0};
        std::atomic<bool> connected{false};
    };

    int interfaceNo = 0;
    uint32_t address = 0;
    uint32_t mask = 0;
    uint8_t linkDetect = 0;
    clLanClient client{5};
    clLanServer server{8};
    int cycle = 0;
    clProtocol<clProtocolStatusData> status{NET_MSG_STATUS};

    clProtocolStatusData hostLive[256];
    clProtocolStatusData hostSnap[256];
    stFound found[4];
    stLink link[4];
    bool connected[4] = {};
    int connectCount = 0;
    int connectMask = 0;
    bool checkNewConnect = false;
    int probeCounter[4] = {};
    bool pending[4] = {};
    bool mutual[4] = {};

    clProtocol<clProtocolGameData> game{NET_MSG_GAME_DATA};
    clProtocolGameData received[4];
    clProtocolGameData snapshot[4];
    // Per cabinet: the join state last seen in its snapshot and how many
    // updates it has stood (main thread only).
    int joinSeen[4] = {-1, -1, -1, -1};
    int joinAge[4] = {};
    // Per cabinet, for its one log line of each kind: a record taken as
    // single play came in (set on a LAN thread under the link mutex), that
    // was logged (until the cabinet's session goes down), and its battle
    // entry's stall was logged (until the stall ends; main thread only).
    bool mended[4] = {};
    bool mendLogged[4] = {};
    bool stallLogged[4] = {};
    // The TCP sessions the connect callback took in (under the link mutex):
    // the end of one it refused names no link, even once its address has
    // become a cabinet's.
    std::set<const clLanSession*> accepted;
    clProtocol<clProtocolFaceData> face{NET_MSG_FACE_DATA};
    clProtocolFaceData faceReceived[4];
    clProtocolFaceData faceSnapshot[4];
    clProtocol<clProtocolGhostExtract> extract{NET_MSG_GHOST_EXTRACT};
    clProtocolGhostExtract extractReceived[4];
    clProtocolGhostExtract extractSnapshot[4];
    clProtocol<clProtocolRaceData> race{NET_MSG_RACE_DATA};
    clProtocolRaceData raceReceived[4];
    uint8_t raceSnapshot[4096] = {};

    int joinList[4] = {};
    int joinCount = 0;
    // Join selection as the master keeps it; written on the LAN threads under
    // the link mutex, moved into the own record by update().
    struct stJoinSelect {
        uint8_t select = 4;
        uint8_t enableMask = 0;
        uint8_t pending = 0;
    } joinSelect;
    bool joinSelectDirty = false;
    uint8_t joinRequestReceived = 0;  // under the link mutex
    uint8_t joinRequestPending = 0;

    // Clock, title and test-mode sync.
    clProtocol<clProtocolTimeSyncData> timeSync{NET_MSG_TIME_SYNC};
    clProtocolTimeSyncData timeReceived;  // under the link mutex
    clProtocolTimeSyncData timeAccepted;
    std::atomic<int> titleCountdown{0};
    std::atomic<int> demoLoopCount{0};
    clProtocolTestModeData testMode{1, 4, 0};  // under the link mutex
    clProtocolTestModeData testModeCurrent{1, 4, 0};
    void updateSync();
    void updateTestMode();
    void receiveTime(clLanSession& session, clLanBuffer& buffer);
    void receiveTestMode(clLanSession& session, clLanBuffer& buffer, int cabinet);
    void updateJoin();
    void serveJoinSelect(int cabinet);
    // The selection's join-enable mask: counted only while the master is
    // connected and names a selecting cabinet.
    int selectionMask() const;
    void endJoinSelect(int cabinet);

    int octets[4] = {};
    int mac[6] = {};
    std::unique_ptr<clIPConflictChecker> checker;

    bool haveSettings = false;
    int lastGroup = 0, lastPcbId = 0, lastTotal = 0;
    bool addressReady = false;
    time_t pingReportsTime = 0;

    // The master's id as the LAN threads read it (the record is the main thread's).
    std::atomic<int> masterCopy{4};

    clMutex* linkMutex = nullptr;
    // Set by the connect callback, applied to the own record by update(): the
    // record belongs to the main thread.
    std::atomic<bool> markPending{false};

    void updateHosts(bool udpRun, bool cycle0);
    void updateConnections(bool clientRun, const bool sessionRun[4], bool cycle0);
    void readPingReports();
    void updateNewConnect();
    void updateGameData();
    void electMaster();
    int idOf(uint32_t address) const;

    int ownId() const { return status.payload().pcbId; }
    bool linked(int id) const { return id >= 0 && id < 4 && link[id].connected; }
    bool allowed(int id) const { return id >= 0 && id < 4 && (status.payload().allow >> id) & 1; }
    bool sameSubnet(uint32_t a) const { return (a >> 8) == (address >> 8); }
    static bool validAddress(uint32_t a) { return a != 0 && a != UNSET_ADDRESS; }
    clProtocolGameData& own() { return game.payload(); }
    const clProtocolGameData& own() const { return game.payload(); }
    void markAll() { own().flags0 |= 0x0F; }
    // The record, the face and the ghost extract, for the cabinets in `mask`:
    // a cabinet that lost its session wiped its copies of all three.
    void markBlocks(uint8_t mask) {
        own().flags0 |= mask;
        face.payload().area[0] |= mask;
        extract.payload().area[0] |= mask;
    }
    // The allow mask is read on the LAN threads under the link mutex.
    void setAllowMask(uint8_t set, uint8_t clear) {
        clMutexLock lock(*linkMutex);
        uint8_t& allow = status.payload().allow;
        allow = static_cast<uint8_t>((allow & ~clear) | set);
    }
    void resetFound();
    void resetJoinList();
    // Own record for the own id, else the snapshot.
    const clProtocolGameData& record(int id) const;
};

namespace nsNet {
inline int ClampId(int id) { return id < 0 ? 0 : (id > 3 ? 3 : id); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Whether a received time block may set the clock: a calendar date near the
// game clock and finite stamps.
bool SoundTime(const clProtocolTimeSyncData& t);
// Reads the 16 integers a site script prints about the interface.
bool ReadInterfaceFile(const char* path, int values[16]);
}  // namespace nsNet
