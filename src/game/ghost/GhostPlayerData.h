// The player records of the database: PIN players (one file each), guest runs
// (one file per run and course) and the last play of each course. A record
// file is the record's memory image inside the save system's framing, so the
// layouts are fixed to the byte and checked below. Bytes read from a file may
// hold anything: flags are read as "non-zero is set", bounded fields are only
// clamped when something is stored through them, dates are kept as their 16
// stored bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Bound.h"
#include "common/DateTime.h"
#include "game/ghost/GhostId.h"

using tdPinDigit = teBound<int8_t, -1, 9, -1>;
using tdPinCode = std::array<tdPinDigit, 12>;

// A date as stored: the count little-endian, then eight bytes of nothing.
struct stGhostDate {
    unsigned char m_bytes[16] = {};

    clDateTime get() const;  // "no date" for a count that is no calendar date
    void set(const clDateTime& t);
    // Sort key: the count, and the lowest key for "no date" (older than every date).
    int64_t key() const;
};

struct stGhostHistory {
    teBound<int8_t, 1, 12, 1> m_car;
    uint8_t m_pad0 = 0;
    teBound<uint16_t, 0, 65535, 0> m_count;
    uint8_t m_check = 0;
    uint8_t m_pad1[3] = {};
    stGhostDate m_date;
};

struct stGhostDress {
    uint32_t m_word = 0;
    int color() const { return m_word & 0xF; }
    int aero() const { return (m_word >> 4) & 0x7; }
    int fin() const { return (m_word >> 7) & 0x7; }
    int wing() const { return (m_word >> 10) & 0x7; }
    int bonnet() const { return (m_word >> 13) & 0xF; }
    int vinyl() const { return (m_word >> 17) & 0x1F; }
    int wheel() const { return (m_word >> 22) & 0x1F; }
    // Each id cut to its field; bits 27..31 stay.
    void set(int color, int aero, int fin, int wing, int bonnet, int vinyl, int wheel);
};

struct stGhostCustom {
    teBound<uint32_t, 0, 4294967295u, 0> m_count;
    stGhostDress m_dress;
    teBound<uint8_t, 0, 255, 0> m_progress;
    uint8_t m_pad[3] = {};
};

struct stGhostTrail {
    teBound<int8_t, 0, 8, 0> m_skill;
    uint8_t m_valid = 0;
    uint8_t m_pad[2] = {};
    float m_time = 0.0f;
};

struct stGhostMate {
    stGhostMate();  // dated now
    teBound<uint32_t, 0, 4294967295u, 0> m_count;
    clGhostId m_id;
    teBound<uint8_t, 0, 255, 0> m_life_time;
    uint8_t m_pad[3] = {};
    stGhostDate m_date;

protected:
    struct stUndated {};
    explicit stGhostMate(stUndated) {}
};

// A course mate inside a PIN record, which dates all 64 with one reading of
// the clock (reading it is the dear part of building a record).
struct stGhostCourseMate : stGhostMate {
    stGhostCourseMate() : stGhostMate(stUndated{}) {}
};
static_assert(sizeof(stGhostCourseMate) == sizeof(stGhostMate), "same layout");

struct stGhostPhoto {
    uint8_t m_active = 0;
    uint8_t m_make = 0;
    uint8_t m_pad[2] = {};
    teBound<int32_t, 0, 10, 0> m_camera_frame;
};

struct stGhostHeader {
    teBound<uint8_t, 0, 255, 1> m_version;
    uint8_t m_pad[3] = {};
    clGhostId m_id;
};

struct stMergeJudgeData {
    int32_t m_kind = -1;
    int32_t m_course = 0;
    uint8_t m_bits[208] = {};
};

struct stGhostPinPlayerData {
    static constexpr int COURSE_NUM = 4;
    static constexpr int COURSE_MATE_NUM = 16;
    static constexpr int MATE_NUM = 100;
    static constexpr int CAR_NUM = 8;

    stGhostPinPlayerData();
    explicit stGhostPinPlayerData(const stMergeJudgeData& judge);
    void Init();
    void Init(const stMergeJudgeData& judge);

    const clGhostId& GetId() const { return m_header.m_id; }
    bool IsSelfPin(const tdPinCode& pin) const;

    bool Load(const std::string& path);
    bool Save(std::string stem) const;
    void Remove() const;
    void GetRemoveList(std::vector<std::string>* list) const;

    // Mates (any course) and course mates (course index 0..3).
    void AddMate(std::vector<clGhostId>& ids);
    bool HasMate(const clGhostId& id) const;
    int GetDummyMateIndex() const;
    void GetOldDummyMateIndex(std::vector<int>* out, int n) const;
    int GetMateSum(bool exclude_dummy) const;
    void UpdateMateSum();
    void AddCourseMate(std::vector<clGhostId>& ids, int course);
    void AddCourseMate(const std::vector<tdPinCode>& pins, int course);
    int GetCourseMateIndex(const clGhostId& id, int course) const;
    bool HasCourseMate(const clGhostId& id, int course) const;
    int GetCourseMateBlankIndex(int course) const;
    void GetCourseMateOldestIndexDummy(std::vector<int>* out, int n, int course) const;
    int GetCourseMateOldestIndex(int course, int start, bool take_unknown_dummy) const;
    void UpdateCourseMate();

    // Writes the packed fields and cuts the record's id and date to what they
    // carry, so that the record rebuilt elsewhere is equal.
    void GetMergeJudgeData(stMergeJudgeData& out);

    void DispData() const {}
    void DispMateSum() const {}
    void DispCourseMate() const {}

    stGhostHeader m_header;
    tdPinCode m_pin;
    stGhostHistory m_history;
    stGhostPhoto m_photo;
    stGhostCustom m_custom[CAR_NUM];
    stGhostTrail m_trail[COURSE_NUM];
    stGhostCourseMate m_course_mate[COURSE_NUM][COURSE_MATE_NUM];
    clGhostId m_mate[MATE_NUM];
    teBound<uint8_t, 0, 255, 0> m_life_time;
    uint8_t m_pad0[3] = {};
    clGhostId m_dummy;
    teBound<uint16_t, 0, 9999, 0> m_star;
    uint8_t m_pad1[2] = {};

private:
    int OldestSearch(int course, int start, bool take_unknown_dummy) const;
};

struct stGhostNonPinPlayerData {
    stGhostNonPinPlayerData();
    explicit stGhostNonPinPlayerData(const stMergeJudgeData& judge);
    void Init();
    void Init(const stMergeJudgeData& judge);

    const clGhostId& GetId() const { return m_header.m_id; }
    bool Load(const std::string& path);
    bool Save(std::string course_name) const;
    void Remove(int course) const;
    void GetRemoveList(std::vector<std::string>* list, int course) const;
    void GetMergeJudgeData(stMergeJudgeData& out);

    stGhostHeader m_header;
    teBound<int8_t, 0, 3, 0> m_pcb;
    uint8_t m_pad0[3] = {};
    stGhostHistory m_history;
    stGhostPhoto m_photo;
    stGhostCustom m_custom;
    stGhostTrail m_trail;
    teBound<uint8_t, 0, 255, 0> m_life_time;
    uint8_t m_pad1 = 0;
    teBound<uint16_t, 0, 9999, 0> m_star;
};

struct stGhostLastPlayData {
    stGhostLastPlayData();
    void Init();
    bool Load(const std::string& path);
    bool Save(std::string path) const;

    clGhostId m_id;
    uint8_t m_is_player = 0;
    teBound<int8_t, 0, 3, 0> m_pcb;
    uint8_t m_pad[2] = {};
    stGhostDate m_date;
};

// Oldest play first; mates by count, then date, then number, all descending.
struct stGhostSorter {
    bool operator()(const stGhostPinPlayerData& a, const stGhostPinPlayerData& b) const;
    bool operator()(const stGhostPinPlayerData* a, const stGhostPinPlayerData* b) const;
    bool operator()(const stGhostNonPinPlayerData& a, const stGhostNonPinPlayerData& b) const;
    bool operator()(const stGhostNonPinPlayerData* a, const stGhostNonPinPlayerData* b) const;
    bool operator()(const stGhostMate& a, const stGhostMate& b) const;
    bool operator()(const stGhostMate* a, const stGhostMate* b) const;
};

// The judge-data bit field, shared by both directions.
namespace nsMergeJudge {
void Put(uint8_t* bits, int first, int width, uint32_t value);
uint32_t Get(const uint8_t* bits, int first, int width);
}  // namespace nsMergeJudge

static_assert(sizeof(stGhostDate) == 16, "layout");
static_assert(sizeof(stGhostHistory) == 24 && offsetof(stGhostHistory, m_count) == 2 &&
                  offsetof(stGhostHistory, m_check) == 4 && offsetof(stGhostHistory, m_date) == 8,
              "layout");
static_assert(sizeof(stGhostCustom) == 12 && offsetof(stGhostCustom, m_dress) == 4 &&
                  offsetof(stGhostCustom, m_progress) == 8,
              "layout");
static_assert(sizeof(stGhostTrail) == 8 && offsetof(stGhostTrail, m_valid) == 1 &&
                  offsetof(stGhostTrail, m_time) == 4,
              "layout");
static_assert(sizeof(stGhostMate) == 36 && offsetof(stGhostMate, m_id) == 4 &&
                  offsetof(stGhostMate, m_life_time) == 16 && offsetof(stGhostMate, m_date) == 20,
              "layout");
static_assert(sizeof(stGhostPinPlayerData) == 3712, "layout");
static_assert(offsetof(stGhostPinPlayerData, m_header) == 0 && offsetof(stGhostPinPlayerData, m_pin) == 16 &&
                  offsetof(stGhostPinPlayerData, m_history) == 28 &&
                  offsetof(stGhostPinPlayerData, m_photo) == 52 &&
                  offsetof(stGhostPinPlayerData, m_custom) == 60 &&
                  offsetof(stGhostPinPlayerData, m_trail) == 156 &&
                  offsetof(stGhostPinPlayerData, m_course_mate) == 188 &&
                  offsetof(stGhostPinPlayerData, m_mate) == 2492 &&
                  offsetof(stGhostPinPlayerData, m_life_time) == 3692 &&
                  offsetof(stGhostPinPlayerData, m_dummy) == 3696 &&
                  offsetof(stGhostPinPlayerData, m_star) == 3708,
              "layout");
static_assert(offsetof(stGhostPhoto, m_camera_frame) == 4 && offsetof(stGhostHeader, m_id) == 4, "layout");
static_assert(sizeof(stGhostNonPinPlayerData) == 76, "layout");
static_assert(offsetof(stGhostNonPinPlayerData, m_pcb) == 16 &&
                  offsetof(stGhostNonPinPlayerData, m_history) == 20 &&
                  offsetof(stGhostNonPinPlayerData, m_photo) == 44 &&
                  offsetof(stGhostNonPinPlayerData, m_custom) == 52 &&
                  offsetof(stGhostNonPinPlayerData, m_trail) == 64 &&
                  offsetof(stGhostNonPinPlayerData, m_life_time) == 72 &&
                  offsetof(stGhostNonPinPlayerData, m_star) == 74,
              "layout");
static_assert(sizeof(stGhostLastPlayData) == 32 && offsetof(stGhostLastPlayData, m_is_player) == 12 &&
                  offsetof(stGhostLastPlayData, m_pcb) == 13 && offsetof(stGhostLastPlayData, m_date) == 16,
              "layout");
static_assert(sizeof(stMergeJudgeData) == 216, "layout");
