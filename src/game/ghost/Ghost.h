// clGhost: the ghost chooser. It owns the seven opponent slots of the next
// race (race entries 4..10 read slot k as entry k + 4), the candidate tables
// of the opponent choice, its own random generator and the cursor into the
// default photos. The slots cross the link as one 1260-byte block, so their
// layout is fixed to the byte. Used by the main thread and the running fiber,
// one at a time: no locks.
//
// Slot text fields (the two paths) are read up to their first 0 byte within
// their 60 bytes; a field without one counts as empty. A free slot is known by
// its owner byte alone: its id and photo frame are stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/Random.h"
#include "common/Singleton.h"
#include "game/GamePlayer.h"
#include "game/ghost/GhostDefaultData.h"
#include "game/ghost/GhostId.h"
#include "game/ghost/GhostPlayerData.h"

// Where a slot's opponent came from.
enum enGhostDB : int32_t {
    GHOST_DB_NONE = 0,
    GHOST_DB_PIN = 1,              // PIN database (VIP, mate and PIN-database picks)
    GHOST_DB_NON_PIN = 2,          // non-PIN database
    GHOST_DB_NEAREST_PIN = 3,      // a course's last player, with a PIN record
    GHOST_DB_NEAREST_NON_PIN = 4,  // a course's last player, without one
    GHOST_DB_DEFAULT = 5           // the built-in default players
};

// Why the opponent was chosen.
enum enGhostType : int32_t {
    GHOST_TYPE_NONE = 0,  // filled by the priority extraction
    GHOST_TYPE_VIP = 1,   // a course mate who is also a nearest player
    GHOST_TYPE_MATE = 2,
    GHOST_TYPE_NEAREST_PIN = 3,
    GHOST_TYPE_NEAREST_NON_PIN = 4,
    GHOST_TYPE_PIN_DB = 5,
    GHOST_TYPE_NON_PIN_DB = 6,
    GHOST_TYPE_DEFAULT = 7
};

// One opponent slot, as it is sent (little-endian).
struct stGhostExtract {
    static constexpr uint8_t FREE = 0xFF;
    static constexpr int PATH_SIZE = 60;

    uint8_t m_pcb = FREE;  // cabinet 0..3 whose chooser filled it; FREE = slot free
    int8_t m_skill = -1;   // skill on the race's course, 0..8
    int8_t m_life = -1;    // life to store with the record (-1 = 0xFF: none)
    uint8_t m_pad0 = 0;
    int32_t m_car = 0;  // enGameCarId
    enGhostDB m_db = GHOST_DB_NONE;
    enGhostType m_type = GHOST_TYPE_NONE;
    clGhostId m_id;
    // m_count, m_dress and m_progress are the record's custom entry of its car.
    uint32_t m_count = 0;
    stGhostDress m_dress;
    uint8_t m_progress = 0;
    uint8_t m_pad1[3] = {};
    char m_trail[PATH_SIZE] = {};
    char m_photo[PATH_SIZE] = {};
    int8_t m_pin[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint16_t m_star = 0;
    uint8_t m_pad2[2] = {};
    int32_t m_frame = 0;  // photo frame id

    bool IsFree() const { return m_pcb == FREE; }
    // The path fields as text; empty when a field holds no 0 byte.
    std::string GetTrailPath() const { return Text(m_trail); }
    std::string GetPhotoPath() const { return Text(m_photo); }
    // Copies at most PATH_SIZE - 1 characters and ends the field with 0.
    static void SetPath(char (&field)[PATH_SIZE], const std::string& path);

private:
    static std::string Text(const char (&field)[PATH_SIZE]);
};

static_assert(sizeof(stGhostExtract) == 180, "a slot crosses the link as 180 bytes");
static_assert(offsetof(stGhostExtract, m_car) == 4 && offsetof(stGhostExtract, m_db) == 8 &&
                  offsetof(stGhostExtract, m_type) == 12 && offsetof(stGhostExtract, m_id) == 16 &&
                  offsetof(stGhostExtract, m_count) == 28 && offsetof(stGhostExtract, m_dress) == 32 &&
                  offsetof(stGhostExtract, m_progress) == 36 && offsetof(stGhostExtract, m_trail) == 40 &&
                  offsetof(stGhostExtract, m_photo) == 100 && offsetof(stGhostExtract, m_pin) == 160 &&
                  offsetof(stGhostExtract, m_star) == 172 && offsetof(stGhostExtract, m_frame) == 176,
              "slot layout");

// Option tables of the opponent choice.
struct stGhostPlayer {
    bool m_used = false;  // a human of this cabinet takes part and has a PIN record
    clGhostId m_id;
    stGhostPinPlayerData m_data;
};

struct stGhostMates {
    int8_t m_skill = 0;  // skill on the current course; 0 = free entry
    bool m_vip = false;  // also one of the nearest players
    stGhostPinPlayerData m_data;
};

struct stGhostNearest {
    int8_t m_skill = 0;  // 0 = empty
    bool m_pin = false;  // m_pinData is valid, else m_nonPinData
    stGhostPinPlayerData m_pinData;
    stGhostNonPinPlayerData m_nonPinData;
};

// One skill level; entries 0 and 9 only take the neighbour additions of 1 and 8.
struct stGhostSkill {
    bool m_norm = false;  // a human races here and the level still wants an opponent near it
    int32_t m_count = 0;  // humans and chosen opponents at exactly this level
    float m_weight = 0.0f;
};

// One row of a default photo set.
struct stGhostDefaultFace {
    const char* m_path;
    int32_t m_frame;
};

struct stGhostDefaultFaceList {
    const stGhostDefaultFace* m_rows;
    int m_count;
};

// The four default photo sets, chosen by the operator's region setting.
extern const stGhostDefaultFaceList ghost_defalut_face_list[4];

class clGhost : public teSingleton<clGhost> {
public:
    static constexpr int EXTRACT_NUM = 7;
    static constexpr int PLAYER_NUM = 4;
    static constexpr int MATES_NUM = 320;
    static constexpr int NEAREST_NUM = 4;
    static constexpr int SKILL_NUM = 10;
    static constexpr int FIRST_FACE_IMAGE = 2331;  // photo image of slot k is 2331 + k

    clGhost();
    ~clGhost();
    clGhost(const clGhost&) = delete;
    clGhost& operator=(const clGhost&) = delete;

    void Init();

    // Slots. Out-of-range indexes give null or false without effect.
    stGhostExtract* GetExtract(int k);
    bool SetExtract(int k, stGhostExtract* record);
    void ExtractClear(int k);  // -1 = all seven
    void ExtractClear(stGhostExtract* record);
    int GetExtractSize() const;
    bool CheckExtract() const;
    // Free slots for this cabinet: each other linked human of the battle takes one.
    int GetExtractFree() const;
    bool SearchExtract(const clGhostId& id) const;
    bool SearchExtract(int skill) const;
    bool SearchExtract(const stGhostDefaultPlayerData& data) const;
    bool SearchSkill(int skill) const;

    // Default photos.
    int GetDefaultFacePoint() const { return m_facePoint; }
    void SetDefaultFacePoint(int point) { m_facePoint = point; }
    bool SetExtractDefaultFace(int k);
    // Gives the slot the next default photo and advances the cursor.
    void SetNextDefaultFace(stGhostExtract& slot, int k);
    static const stGhostDefaultFaceList& GetDefaultFaceList();
    static bool IsDefaultFacePath(const std::string& path);

    // Loads the chosen opponents' photos into images 2331 + k; the number handed over.
    int ExtractFaceLoad();
    bool GetExtractGameHeader(int k, stGameHeader* header) const;
    // Raises the life counter of every chosen database record; the number saved.
    int SetBattleCountExtract();

    void SetRandom(unsigned int seed);
    int GetRandom(int lo, int hi);
    // One draw, 0..2147483647.
    int Next();

    // Publishes this cabinet's last player of each course on the link.
    void SetNetNearest();

    void Update() {}
    void ExtractDraw() {}

private:
    std::unique_ptr<clMTRandom> m_random;
    int m_facePoint = 0;
    stGhostExtract m_extract[EXTRACT_NUM];
    // Tables of the opponent choice, and the scratch records: [0] nearest
    // checks and play counters, [1] PIN look-ups of battle players, [2] the
    // own player's record, [3] a course mate.
    std::unique_ptr<stGhostPlayer[]> m_player;
    std::unique_ptr<stGhostMates[]> m_mates;
    std::unique_ptr<stGhostNearest[]> m_nearest;
    stGhostSkill m_skill[SKILL_NUM];
    std::unique_ptr<stGhostPinPlayerData[]> m_tmp;
};
