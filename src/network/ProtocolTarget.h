// Payloads of the link's smaller exchanges: clock, title and test-mode sync,
// join selection, record chunks, target lists and merge values. Wire layout,
// little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "network/ProtocolGameData.h"

#pragma pack(push, 1)

struct clProtocolTimeSyncData {
    uint8_t hasTime = 0;
    uint8_t pad1 = 0;
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t pad9 = 0;
    uint16_t millisecond = 0;
    double stamp = 0;      // the first receiver's clock when it got the message
    double roundTrip = 0;  // filled in by the first receiver on the echo's return
};

struct clProtocolTitleSyncData {
    int32_t loopCount = 0;
};

struct clProtocolTestModeData {
    uint8_t changed = 0;
    uint8_t owner = 0;
    uint8_t value = 0;
};

struct clProtocolJoinSelectRequestData {
    uint8_t zero[4] = {};
};
struct clProtocolJoinSelectEndData {
    uint8_t zero[4] = {};
};
struct clProtocolJoinRequestData {
    uint8_t mask = 0;
    uint8_t zero[3] = {};
};

// One piece of a record bundle.
struct clProtocolTargetData {
    static constexpr int DATA_SIZE = 1300;
    stNetGhostId id;
    int32_t offset = 0;
    int32_t total = 0;
    int32_t length = 0;
    uint8_t toStack = 0;
    uint8_t data[DATA_SIZE] = {};
    uint8_t pad[3] = {};
};

// A target-list entry: kind (0 PIN record, 1 guest record, -1 empty), course
// index, and the record's packed summary; the same 216 bytes the player
// database's judge data has.
struct stNetTargetEntry {
    int32_t kind = -1;
    int32_t course = 0;
    uint8_t judge[208] = {};
};

struct clProtocolTargetListData {
    static constexpr int ENTRIES = 4;
    uint16_t start = 0;
    uint8_t count = 0;
    uint8_t pad = 0;
    stNetTargetEntry entries[ENTRIES];
};

struct clProtocolTargetListRequestData {
    uint8_t unused[4] = {};
};

struct clProtocolMergePreDataData {
    uint8_t hasGhost = 0;
    uint8_t pad[3] = {};
    stNetDateTime lastTime;
};
struct clProtocolMergeAftDataData {
    stNetDateTime lastTime;
};
struct clProtocolMergeBasePcbIdData {
    int32_t pcbId = -1;
};
struct clProtocolMergePauseData {
    uint8_t pause = 0;
    uint8_t pad[3] = {};
};

// The bundle header that precedes a player's files.
struct stNetGhostMerge {
    static constexpr int NAME_SIZE = 256;
    static constexpr int FILES = 6;
    uint8_t marker[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t zero4 = 0;
    uint8_t kind = 0xFF;  // 0xFF PIN player, else the guest record's course index
    uint8_t zero6[2] = {};
    int32_t bundleSize = 0;
    int32_t headerSize = 1576;
    int32_t sizes[FILES] = {};  // record, photo, runs of courses 1..4
    char names[FILES][NAME_SIZE] = {};
};

#pragma pack(pop)

static_assert(sizeof(clProtocolTimeSyncData) == 28, "time sync wire size");
static_assert(sizeof(clProtocolTestModeData) == 3, "test mode wire size");
static_assert(sizeof(clProtocolTargetData) == 1328, "chunk wire size");
static_assert(sizeof(stNetTargetEntry) == 216, "target entry wire size");
static_assert(sizeof(clProtocolTargetListData) + 28 == 896, "target page wire size");
static_assert(sizeof(clProtocolMergePreDataData) + 28 == 48, "pre-data wire size");
static_assert(sizeof(clProtocolMergeAftDataData) + 28 == 44, "after-data wire size");
static_assert(sizeof(stNetGhostMerge) == 1576, "bundle header size");

namespace nsNetTarget {
constexpr int32_t BUNDLE_LIMIT = 0x1FFFFF;  // largest bundle sent or taken
constexpr int32_t AREA_SIZE = 0x200000;
}  // namespace nsNetTarget
