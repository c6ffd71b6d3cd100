// clNet: the link object. Owns the LAN server and client, gives the cabinet
// its address from the operator settings, finds the other cabinets of its
// group, keeps TCP sessions to them, elects a master and shares each
// cabinet's game-data record, face, ghost-extract and race blocks. Screens
// read and write it by cabinet id (0..3); update() runs once per frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/LanBasicSessionHandler.h"
#include "common/Singleton.h"
#include "network/NetSettings.h"
#include "network/ProtocolGameData.h"
#include "network/ProtocolTarget.h"

class clLanServer;
class clLanClient;
class clLanSession;
class clLanBuffer;
class clDateTime;
class clGhostId;
class clFileSaveSystemASync;
template <class T>
class clProtocol;
struct clProtocolStatusData;
struct stGhostPinPlayerData;
struct stGhostNonPinPlayerData;
enum enGameCourseId : int;

struct stNetFaceData {
    uint8_t data[1316];
};

class clNet : public clLanBasicSessionHandler, public teSingleton<clNet> {
public:
    static constexpr unsigned short PORT = 50765;
    static constexpr int EXTRACT_DATA_LIMIT = 1348;  // ghost-extract bytes that travel

    clNet();
    ~clNet() override;

    // --- lifecycle, addressing and the frame cycle ---
    void start();
    void stop();
    bool isStop();
    bool isRun();
    bool isRunServer();
    bool isRunClient();
    bool isRunUdp();
    clLanServer& getServer();
    clLanClient& getClient();
    clLanSession& getUdp();
    void update();

    void setGroup(int group);
    int getGroup() const;
    void setPcbId(int id);
    int getPcbId() const;
    void setTotalMachine(int n);
    int getTotalMachine() const;
    void setInterfaceAddress();
    // The operator's settings: group, id and count, then the address.
    void applySettings(const stNetSettings& settings);
    // False when the last address set-up failed: such a cabinet does not link.
    bool isAddressReady() const;

    int getInterface() const;
    uint32_t getAddress() const;
    uint32_t getMask() const;
    int getLinkDetect() const;
    std::string GetIPString() const;
    const int* GetMacAddress() const;

    void enableConflict(bool enable);
    void startCheckConflict();
    void stopCheckConflict();
    void updateConflict();
    bool isConflictIP() const;

    // --- transport callbacks ---
    void connect(clLanSession& session) override;
    void disconnect(clLanSession& session, int reason) override;
    void receive(clLanSession& session, clLanBuffer& buffer) override;
    int getPcbId(unsigned long address) const;

    // --- discovery, allow list, connections, master ---
    void setAllowAll();
    void setAllow(int id);
    bool isAllow(int id) const;
    int getAllowFlag() const;
    void setDeny(int id);
    void setDenyAll();
    int getAllowFlag(int id) const;
    int getDenyFlag(int id) const;
    int getFoundCount() const;
    bool isFound(int id) const;
    bool CheckFound(int id) const;
    int getPcbId(int slot) const;
    bool isConflict(int group, int pcbId) const;
    int getLinkTimer(int id) const;
    void setLinkTimer(int value);
    bool isConnect(int id) const;
    int getConnectCount() const;
    int getConnectFlag() const;
    bool isRun(int id) const;
    void finishLinkCheck();
    void SetCheckNewConnect(bool on);
    bool GetCheckNewConnect() const;
    bool GetConnectCheck(int id) const;
    int getMaster() const;
    int getConnectMaster() const;
    int getConnectMaster(int id) const;
    void setConnectError(bool error);
    bool getConnectError(int id) const;

    // --- game-data record ---
    void setPlay(bool v);
    bool isPlay(int id) const;
    void setSingle(bool v);
    bool isSingle(int id) const;
    void setBattleEntry(bool v);
    bool isBattleEntry(int id) const;
    int countBattleEntry() const;
    void setJoinUnlink(bool v);
    bool isJoinUnlink(int id) const;
    void sendJoinEnable(bool v);
    bool isJoinEnable(int id) const;
    bool isJoinEnable() const;
    int getJoinEnableFlag() const;
    void setBattlePcbBit(int mask);
    int getBattlePcbBit(int id) const;
    void setBattlePcbBitOld(int mask);
    int getBattlePcbBitOld(int id) const;
    void setCourse(int course);
    int getCourse(int id) const;
    int getJoinPlayFlag(int id) const;
    void setJoinState(int state);
    int getJoinState(int id) const;
    bool isJoinState(int id, int state) const;
    // Link updates since cabinet id's join state last changed (or it vanished).
    int getJoinStateAge(int id) const;
    // A battle entry that has not reached the battle rules (join states 15 to
    // 17) and whose join state has stood for more than BATTLE_ENTRY_STALL_SECONDS
    // at `updatesPerSecond`: it holds the group and is dropped from the battle.
    static constexpr int BATTLE_ENTRY_STALL_SECONDS = 60;
    bool isBattleEntryStalled(int id, int updatesPerSecond) const;
    void setJoinStateSync(int state);
    bool isJoinStateSync(int id, int state) const;
    void setJoinPriority(int priority);
    int getJoinPriority(int id) const;
    void setJoinArea(int area, bool flag);
    int getJoinArea(int id, bool* flag = nullptr) const;
    void setJoinNoJoin(bool v);
    bool getJoinNoJoin(int id) const;
    bool isJoinNoJoin() const;
    void setJoinGhostPeople(bool v);
    bool getJoinGhostPeople() const;
    void setBattle(bool v);
    bool isBattle(int id) const;
    void setJoinAttractSync(bool v);
    bool getJoinAttractSync(int id) const;
    void setJoinAttractLoadSync(bool v);
    bool getJoinAttractLoadSync(int id) const;
    void setTestModeFlag(bool v);
    bool getTestModeFlag(int id) const;
    void setJoinAttractEnd(bool v);
    bool getJoinAttractEnd(int id) const;
    void setJoinAttractStart(bool v);
    bool getJoinAttractStart(int id) const;
    void setJoinAttractTitle(bool v);
    bool getJoinAttractTitle(int id) const;
    void setJoinAttractLiveCamera(bool v);
    bool getJoinAttractLiveCamera(int id) const;
    void setJoinAttractDreloLogo(bool v);
    bool getJoinAttractDreloLogo(int id) const;
    void setJoinGhostRandomSeed(int seed);
    int getJoinGhostRandomSeed(int id) const;
    void setJoinAttractBG(int v);
    int getJoinAttractBG(int id) const;
    void setJoinAttractCar(int v);
    int getJoinAttractCar(int id) const;
    void setJoinAttractCamera(int v);
    int getJoinAttractCamera(int id) const;
    void setJoinAttractLoopCount(int v);
    int getJoinAttractLoopCount(int id) const;
    void setJoinGhostFaceBattle(int v);
    int getJoinGhostFaceBattle() const;
    void setJoinWinCount(int v);
    int getJoinWinCount(int id) const;
    void setJoinCarId(int v);
    int getJoinCarId(int id) const;
    void setJoinBodyColorId(int v);
    int getJoinBodyColorId(int id) const;
    void setJoinVinylId(int v);
    int getJoinVinylId(int id) const;
    void setJoinAeroId(int v);
    int getJoinAeroId(int id) const;
    void setJoinFinId(int v);
    int getJoinFinId(int id) const;
    void setJoinWingId(int v);
    int getJoinWingId(int id) const;
    void setJoinBonnetId(int v);
    int getJoinBonnetId(int id) const;
    void setJoinWheelId(int v);
    int getJoinWheelId(int id) const;
    void setJoinStar(int v);
    int getJoinStar(int id) const;
    void setCameraFrame(int frame);
    int getCameraFrame(int id) const;
    void setJoinPinCode(const char* code12);
    void getJoinPinCode(int id, char* out12) const;
    void setDummyGhostId(const stNetGhostId& ghostId);
    stNetGhostId getDummyGhostId(int id) const;
    void setJoinRank(int rank);
    int getJoinRank(int id) const;
    void setJoinDate(const clDateTime& date);
    bool getJoinDate(int id, int* year, int* month, int* day, int* hour, int* minute, int* second) const;
    void setCheckNewPinCode(int id, int counter, int result);
    int getCheckNewPinCodeNum(int id) const;
    int getCheckNewPinCode(int id) const;
    void setNewPinCode(int counter, const char* code12);
    int getNewPinCodeNum(int id) const;
    bool getNewPinCode(int id, char* out12) const;
    void setNearPin(int slot, bool use);
    void setNearPin(int slot, bool use, bool pinPlayer, const stNetGhostId& ghostId, const clDateTime& date);
    bool getNearPinUse(int id, int slot) const;
    bool getNearPinPpd(int id, int slot) const;
    stNetGhostId getNearPinId(int id, int slot) const;
    clDateTime getNearPinDate(int id, int slot) const;
    void setRaceSound(int v);
    int getRaceSound(int id) const;
    void setWaitingChallengers(int v);
    int getWaitingChallengers(int id) const;
    void setTargetSendCount(int v);
    int getTargetSendCount(int id) const;
    void setTargetRecvCount(int v);
    int getTargetRecvCount(int id) const;
    void setMergeJoinState(int v);
    int getMergeJoinState(int id) const;
    bool isMergeJoinState(int id, int state) const;
    void setMergeTargetSendCount(int v);
    int getMergeTargetSendCount(int id) const;
    void setMergeTargetNeedSendCount(int v);
    int getMergeTargetNeedSendCount(int id) const;
    void setLinkGroupId(uint32_t v);
    uint32_t getLinkGroupId(int id) const;
    void SetMergeDispTargetCounts(int a, int b, int c, int d, int e, int f);
    const int32_t* GetMergeDispTargetCounts(int id) const;
    int getPlayFlag() const;
    void initPlay();

    void setFaceData(const stNetFaceData& face);
    const stNetFaceData* getFaceData(int id) const;
    void setNextExtract(int value);
    int getNextExtract(int id) const;
    void setFacePoint(int point);
    int getFacePoint(int id) const;
    bool setExtract(const uint8_t* src, int offset, int length);
    bool getExtract(int id, uint8_t* dst, int offset, int length) const;

    uint8_t* getSendRacePacket();
    // False when the UDP session does not run or the datagram did not go out.
    bool sendRacePacket();
    void receiveRacePacket();
    // The frame's copy of cabinet id's last packet (1024 bytes); the engine
    // clears it at race start and end, hence the writable form.
    const uint8_t* getReceiveRacePacket(int id) const;
    uint8_t* getReceiveRacePacket(int id);

    // The own record as it is sent (for the screens that show it).
    const clProtocolGameData& getOwnGameData() const;

    // --- join selection and join list ---
    void sendJoinSelectRequest();
    bool isJoinSelect() const;
    int getJoinSelect() const;
    int getJoinSelectJoinFlag() const;
    int getJoinSelectJoinCount() const;
    void sendJoinSelectEnd(int mask);
    void startJoinPlay();
    void endJoinPlay();
    bool isJoinRequest();
    int getJoinCount() const;
    int getJoinLeader() const;
    int getJoinListFlag() const;
    std::vector<int> getJoinList() const;
    void setJoinList(const std::vector<int>& list);
    bool isJoinState(int state) const;
    bool isJoinStateSync(int state) const;
    int getPlayableFlag() const;

    // --- clock, title and test-mode sync ---
    void sendSyncTime(const clDateTime& date);
    bool hasSyncTime() const;
    void setSyncTime();
    void sendTitleSync(bool on);
    bool isTitleSync() const;
    int getDemoLoopCount() const;
    void setDemoLoopCount(int count);
    void sendTestModeSetting() {}
    bool isWinsAndRemains() const { return false; }
    // The settled test-mode triple: changed flag, owner cabinet, value.
    void getTestModeSync(uint8_t out[3]) const;
    // The real-time clock the clock exchange reads, in seconds; tests put
    // their own here (null restores the system's).
    using tdRealClock = double (*)();
    static void setRealClock(tdRealClock clock);
    static double getRealClock();

    // --- player-record transfer ---
    // Defined by the game library over sendTargetBundle.
    bool sendTarget(stGhostPinPlayerData& data, int destinationMask, bool gzip, bool toStack,
                    enGameCourseId course);
    bool sendTarget(int courseIndex, stGhostNonPinPlayerData& data, int destinationMask, bool gzip);
    // The same in steps, for a caller that reads the files over several
    // frames through the asynchronous save system: Init fills the header's
    // marker, kind and header size (false, and nothing filled, with fewer
    // than 2 cabinets connected); each Open puts the file's name into the
    // header and opens the file for reading; Send finishes the reads, takes
    // the sizes of the files found and queues the bundle (stack flag 0). Send
    // is false when the record file is not open or the bundle reaches the
    // limit. Defined by the game library.
    bool sendTargetPplInit(stNetGhostMerge* header);
    bool sendTargetNplInit(int courseIndex, stNetGhostMerge* header);
    bool sendTargetPplGstOpen(stGhostPinPlayerData& data, stNetGhostMerge* header, clFileSaveSystemASync& file);
    bool sendTargetPplFaceOpen(stGhostPinPlayerData& data, stNetGhostMerge* header, clFileSaveSystemASync& file);
    bool sendTargetPplTrailOpen(stGhostPinPlayerData& data, enGameCourseId course, stNetGhostMerge* header,
                                clFileSaveSystemASync& file);
    bool sendTargetNplGstOpen(int courseIndex, stGhostNonPinPlayerData& data, stNetGhostMerge* header,
                              clFileSaveSystemASync& file);
    bool sendTargetNplFaceOpen(int courseIndex, stGhostNonPinPlayerData& data, stNetGhostMerge* header,
                               clFileSaveSystemASync& file);
    bool sendTargetNplTrailOpen(int courseIndex, stGhostNonPinPlayerData& data, stNetGhostMerge* header,
                                clFileSaveSystemASync& file);
    // runs: the four run files of courses 1..4 (those never opened count as absent).
    bool sendTargetPplSend(stGhostPinPlayerData& data, stNetGhostMerge* header, clFileSaveSystemASync& record,
                           clFileSaveSystemASync& photo, clFileSaveSystemASync (&runs)[4], int destinationMask,
                           bool gzip);
    bool sendTargetNplSend(int courseIndex, stGhostNonPinPlayerData& data, stNetGhostMerge* header,
                           clFileSaveSystemASync& record, clFileSaveSystemASync& photo, clFileSaveSystemASync& run,
                           int destinationMask, bool gzip);
    // Queues a built bundle (header and files) for the cabinets of the mask.
    bool sendTargetBundle(const stNetGhostId& id, const std::vector<uint8_t>& bundle, int destinationMask,
                          bool gzip, bool toStack);
    int getSendTargetCount() const;
    void sendTargetStop();
    // PIN bundles, guest bundles, decompression failures.
    const int32_t* GetLocalTargetReceiveCounts() const;
    void ResetLocalTargetReceiveCounts();
    int getTargetStackSize() const;
    void enableUpdateTargetStack(bool enable);

    // --- target lists and merge values ---
    void setTargetList();
    bool sendTargetListRequest(int cabinet);
    bool hasTargetList(int cabinet) const;
    int GetTargetListSize() const;
    int GetTargetListSendCount(int cabinet) const;
    int GetTargetListRecvCount(int cabinet) const;
    bool GetTargetListRecvEnd(int cabinet) const;
    const std::map<int, stNetTargetEntry>& GetTargetList(int cabinet) const;
    int getMergeSendCount() const;
    int getMergeNeedCount() const;
    bool judgeTargetMerge(std::map<clGhostId, int>* unused);
    bool judgeTargetMergeSub() { return true; }
    // Pages dropped for a bad entry count.
    int getDroppedTargetPages() const;

    void setMergePreHasGhost(bool has);
    bool getMergePreHasGhost(int id) const;
    void setMergePreLastTime(const clDateTime& t);
    clDateTime getMergePreLastTime(int id) const;
    void resetMergePreData();
    bool sendMergePreData(int id);
    bool hasMergePreData(int id) const;
    void setMergeAftLastTime(const clDateTime& t);
    clDateTime getMergeAftLastTime(int id) const;
    void resetMergeAftData();
    bool sendMergeAftData(int id);
    bool hasMergeAftData(int id) const;
    void resetMergeBasePcbId();
    int getMergeBasePcbId() const;
    void setMergeBasePcbId(int id);
    bool sendMergeBasePcbId(int id);
    bool hasMergeBasePcbId() const;
    void resetMergePause();
    bool getMergePause(int id) const;
    void setMergePause(bool pause);
    bool sendMergePause(int id);
    // Every linked cabinet agrees on the link group id (always, on this link).
    bool checkAgreeLinkGroupId() const { return true; }

private:
    struct clPimpl;
    struct clPimplTarget;
    void updateTarget();
    void updateTargetStackData();
    void updateTargetLists();
    // Called under the link mutex held by `lock`, which it lets go while it
    // unpacks a finished bundle.
    void receiveTarget(int cabinet, const uint8_t* payload, std::size_t payloadBytes, clMutexLock& lock);
    void receiveTargetList(int cabinet, const uint8_t* payload);
    void receiveMergeValue(int cabinet, uint32_t id, const uint8_t* payload);
    void disconnectTarget(int cabinet);
    bool writeMergeValue(int id, const clLanBuffer& frame);

    std::unique_ptr<clPimpl> m_pimpl;
    std::unique_ptr<clPimplTarget> m_pimplTarget;
};
