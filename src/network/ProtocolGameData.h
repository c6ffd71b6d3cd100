// clProtocolGameData: the 300-byte game-data record each cabinet publishes to
// the others (payload of message 2311), in its wire layout, with the ids and
// dates it carries.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// A player id as the link carries it: type, number, creating cabinet.
struct stNetGhostId {
    int32_t type = 0;
    uint32_t number = 0;
    uint32_t pcbId = 0;
    bool operator==(const stNetGhostId& o) const {
        return type == o.type && number == o.number && pcbId == o.pcbId;
    }
};

// A date slot of the record: a clDateTime as it is stored (its count
// little-endian, then eight unused bytes).
struct stNetDateTime {
    int64_t ticks = 0;
    uint8_t unused[8] = {};
};

struct clProtocolGameData {
    uint8_t flags0 = 0;  // bits 0-3 send marks, 4 playing, 5 single, 7 battle entry
    uint8_t flags1 = 1;  // bit 0 join unlink, bit 1 join enable
    uint8_t battlePcbBit = 0;
    uint8_t battlePcbBitOld = 0;
    uint8_t course = 0;
    uint8_t joinPlayFlag = 0;
    uint16_t joinState = 0;
    uint16_t joinStateSync = 0;
    uint8_t joinPriority = 255;
    uint8_t pad11 = 0;
    int32_t reserved12 = 0;
    int8_t reserved16 = 0;
    uint8_t reserved17 = 0;
    uint8_t joinArea = 0;
    uint8_t flags19 =
        0;  // 0 no join, 2 join-area flag, 4 ghost people, 5 battle, 6 attract sync, 7 load sync
    uint8_t flags20 = 0;  // 0 test mode, 1 connect error, 2 attract end, 3 start, 4 title, 5 live camera
    uint8_t pad21[3] = {};
    int32_t ghostRandomSeed = 0;
    int8_t attractBG = 0;
    int8_t attractCar = 0;
    int8_t attractCamera = 0;
    int8_t attractLoopCount = 0;
    int8_t ghostFaceBattle = 0;
    int8_t winCount = 0;
    int8_t carId = 0;
    int8_t bodyColorId = 0;
    int8_t vinylId = 0;
    int8_t aeroId = 0;
    int8_t finId = 0;
    int8_t wingId = 0;
    int8_t bonnetId = 0;
    int8_t wheelId = 0;
    uint16_t star = 0;
    int32_t cameraFrame = 0;
    char pinCode[12] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
                        '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
    stNetGhostId dummyGhostId;
    uint8_t rank = 0;
    uint8_t pad73[3] = {};
    int32_t year = 0;
    int32_t day = 0;
    int32_t month = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    uint8_t checkNewPinNum[4] = {};
    uint8_t checkNewPin[4] = {};
    uint8_t newPinNum = 0;
    char newPinCode[12] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
                           '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
    uint8_t nearPinUse[4] = {};
    uint8_t nearPinPpd[4] = {};
    uint8_t pad129[3] = {};
    stNetGhostId nearPinId[4];
    stNetDateTime nearPinDate[4];
    uint8_t raceSound = 0;
    uint8_t waitingChallengers = 0;
    uint8_t pad246[2] = {};
    int32_t targetSendCount = 0;
    int32_t targetRecvCount = 0;
    uint16_t mergeJoinState = 0;
    uint8_t pad258[2] = {};
    int32_t mergeTargetSendCount = -1;
    int32_t mergeTargetNeedSendCount = -1;
    uint32_t linkGroupId = 0xFFFFFFFF;
    int32_t mergeDispCounts[6] = {};
    uint8_t master = 4;
    uint8_t joinSelect = 4;
    uint8_t joinEnableMask = 0;
    uint8_t joinSelectRequests = 0;
};

#pragma pack(pop)

static_assert(sizeof(stNetGhostId) == 12, "ghost id wire size");
static_assert(sizeof(stNetDateTime) == 16, "date wire size");
static_assert(sizeof(clProtocolGameData) == 300, "game-data record wire size");
static_assert(offsetof(clProtocolGameData, cameraFrame) == 44 &&
                  offsetof(clProtocolGameData, nearPinDate) == 180 &&
                  offsetof(clProtocolGameData, linkGroupId) == 268 &&
                  offsetof(clProtocolGameData, master) == 296,
              "game-data record layout");

namespace nsNetGameData {
// Copies a received record field by field: padding and the bit that is not
// transmitted keep the destination's values.
void CopyRecord(clProtocolGameData& dst, const clProtocolGameData& src);
// A record as it is made: defaults, near-PIN dates at the current time.
void InitRecord(clProtocolGameData& record);
// Brings a peer's record into the ranges the own setters keep, so that no
// reader indexes a table with a value no cabinet can set. True when the
// record claimed single play and a battle entry at once (the entry is taken off).
bool BoundRecord(clProtocolGameData& record);
}  // namespace nsNetGameData
