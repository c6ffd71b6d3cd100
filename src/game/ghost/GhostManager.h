// clGhostManager: the cabinet's player database. In-memory tables of the PIN
// records, the guest records of each course and the last play of each course,
// loaded from the save files at boot and bounded in size. No lock: only the
// main thread and the running sequence fiber use it, never at the same time.
// Course arguments: enGameCourseId 1..4 or a plain course index 0..3, as each
// operation says; anything outside touches no table and no file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "common/Singleton.h"
#include "game/GameEnum.h"
#include "game/ghost/GhostDefaultData.h"
#include "game/ghost/GhostPlayerData.h"

using tdGhostPinTable = std::map<clGhostId, stGhostPinPlayerData>;
using tdGhostNonPinTable = std::map<clGhostId, stGhostNonPinPlayerData>;

// The caller's state of a search spread over several calls.
struct stGhostSplitSearchTmp {
    uint8_t m_end = 0;
    uint8_t m_find = 0;
    uint8_t m_reset = 1;
    clDateTime m_list_date;
    tdGhostPinTable::const_iterator m_pin_pos{};
    tdGhostNonPinTable::const_iterator m_non_pin_pos{};
};

class clGhostManager : public teSingleton<clGhostManager> {
public:
    static constexpr size_t PIN_PLAYER_MAX = 1000;
    static constexpr size_t NON_PIN_PLAYER_MAX = 200;
    enum eCompare : int {
        COMPARE_TRAIL = 0,
        COMPARE_PHOTO = 1
    };  // fixed type: a caller's other value is defined

    clGhostManager();
    ~clGhostManager();

    // Load at start: the three kinds of file, then the pruning.
    void load();
    void loadPlayerData();
    void loadNonPlayerData();
    void loadLastData();
    static std::vector<std::string> getPathList(const std::string& dir, const std::string& pattern);

    bool has(const clGhostId& id) const;
    bool has(const clGhostId& id, enGameCourseId course) const;
    bool has(const tdPinCode& pin) const;
    bool has(const int8_t* pin) const;  // 12 bytes of digit values
    size_t getPinPlayerSize() const;
    size_t getNonPinPlayerSize(int index) const;
    std::vector<stGhostPinPlayerData*> getPinPlayerDataList();
    std::vector<stGhostNonPinPlayerData*> getNonPinPlayerDataList(enGameCourseId course);
    std::vector<stGhostPinPlayerData*> getPinPlayerDataNoSortList();
    std::vector<stGhostNonPinPlayerData*> getNonPinPlayerDataNoSortList(enGameCourseId course);
    bool searchByPin(const tdPinCode& pin, stGhostPinPlayerData& out) const;
    bool searchByPin(const int8_t* pin, stGhostPinPlayerData& out) const;
    bool searchById(const clGhostId& id, stGhostPinPlayerData& out) const;
    bool searchById(const clGhostId& id, enGameCourseId course, stGhostNonPinPlayerData& out) const;
    void splitSearchById(stGhostSplitSearchTmp& tmp, const clGhostId& id, stGhostPinPlayerData& out,
                         int count) const;
    void splitSearchById(stGhostSplitSearchTmp& tmp, const clGhostId& id, enGameCourseId course,
                         stGhostNonPinPlayerData& out, int count) const;
    // The course's last play while it is younger than 6 hours.
    bool searchByCourse(enGameCourseId course, stGhostLastPlayData& out);
    bool searchByDummyId(const clGhostId& dummy, clGhostId& out) const;
    void updatePinDataListDate();
    void updateNonPinDataListDate();
    clDateTime getPinDataListDate() const;
    clDateTime getNonPinDataListDate() const;

    // Saving and adding (memory only; a record's own Save writes its file).
    void Save(const stGhostPinPlayerData& data);
    void Save(const stGhostNonPinPlayerData& data, int index);
    void Save(const stGhostLastPlayData& data, int index);
    // True while the record is still stored after the pruning that follows.
    bool addPinPlayerData(const stGhostPinPlayerData& data);
    bool addPinPlayerData(const char* path);
    bool addNonPinPlayerData(int index, const stGhostNonPinPlayerData& data);
    bool addNonPinPlayerData(int index, const char* path);
    std::vector<tdPinCode> getPinCodeList() const;
    void dispPinCodeList() const {}

    // Pruning and removal.
    void removeOldPinPlayerData();
    void removeOldNonPinPlayerData();
    // A guest record dated at or before this goes: now less 5 days, or
    // 2010-01-01 00:00 while now is at or before 2010-01-06 00:00.
    static clDateTime getNonPinAgeLimit(const clDateTime& now);
    void remove(const clGhostId& id, int index);
    void remove(std::vector<std::string>* list, const clGhostId& id, int index);
    static void remove(std::vector<std::string>* list);
    static void removeFiles(const std::string& dir, const std::string& pattern);
    void removeUnuseData();
    static void checkUnuse(const std::vector<stGhostPinPlayerData*>& records, std::vector<std::string>& files,
                           eCompare kind);
    static void checkUnuse(const std::vector<stGhostNonPinPlayerData*>& records,
                           std::vector<std::string>& files, eCompare kind);
    void clear();

    // Default players: the base list, and their lives (memory only).
    std::vector<stGhostDefaultPlayerData> getDefaultPlayerDataList(enGameCourseId course, int skill,
                                                                   int count) const;
    void setDefaultLife(int life, const clGhostId& id, enGameCourseId course);
    int getDefaultLife(const clGhostId& id, enGameCourseId course) const;
    void loadDefaultData() {}

    // Candidate lists of the ghost chooser: copies of whole records, owned by
    // the caller. Registered and guest records come in store order (ascending
    // id), defaults in table order. The random lists draw with the chooser's
    // generator and return a pool no larger than the count whole, unshuffled.
    std::vector<stGhostPinPlayerData> getPinPlayerDataList(enGameCourseId course, int skill, int max,
                                                           bool sort) const;
    // Skill -1 matches every guest record of the course.
    std::vector<stGhostNonPinPlayerData> getNonPinPlayerDataList(enGameCourseId course, int skill, int max,
                                                                 bool sort) const;
    std::vector<stGhostPinPlayerData> getPinPlayerLeastPlayDataList(enGameCourseId course, int skill,
                                                                    int count) const;
    std::vector<stGhostNonPinPlayerData> getNonPinPlayerLeastPlayDataList(enGameCourseId course, int skill,
                                                                          int count) const;
    std::vector<stGhostDefaultPlayerData> getDefaultPlayerLeastPlayDataList(enGameCourseId course, int skill,
                                                                            int count) const;
    std::vector<stGhostPinPlayerData> getPinPlayerMatchSkillRandomDataList(enGameCourseId course, int skill,
                                                                           int count) const;
    std::vector<stGhostNonPinPlayerData> getNonPinPlayerMatchSkillRandomDataList(enGameCourseId course,
                                                                                 int skill, int count) const;
    std::vector<stGhostDefaultPlayerData> getDefaultPlayerMatchSkillRandomDataList(enGameCourseId course,
                                                                                   int skill,
                                                                                   int count) const;
    std::vector<stGhostPinPlayerData> getPinPlayerNearSkillRandomDataList(enGameCourseId course, int skill,
                                                                          int count) const;
    std::vector<stGhostNonPinPlayerData> getNonPinPlayerNearSkillRandomDataList(enGameCourseId course,
                                                                                int skill, int count) const;
    std::vector<stGhostDefaultPlayerData> getDefaultPlayerNearSkillRandomDataList(enGameCourseId course,
                                                                                  int skill, int count) const;
    // Room after a failed write: the oldest registered player, or the oldest
    // guest of each course; false when there was none.
    bool removeOldOnePinPlayerData();
    // The same, passing over the record with this id (the one being saved).
    bool removeOldOnePinPlayerData(const clGhostId& keep);
    bool removeOldOneNonPinPlayerData();
    void removeAllPhoto();
    // Erases the first entry that contains text.
    static void searchMatch(std::vector<std::string>& list, const std::string& text);

    // The whole database as a SpreadsheetML workbook; false when the file cannot be written.
    bool dump(const char* path) const;

    const tdGhostPinTable& pinTable() const;
    const tdGhostNonPinTable& nonPinTable(int index) const;
    const std::map<int, stGhostLastPlayData>& lastTable() const;

private:
    struct stPimpl;
    stPimpl* m_pimpl;
};
