// The player and ghost database test screens: a PIN player's record made by
// hand, the four searches (PIN players, guests, last plays, built-in ghosts)
// and the two deletions (the whole store, the files no record uses).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/CarParts.h"
#include "game/ghost/GhostDefaultData.h"
#include "game/ghost/GhostPlayerData.h"
#include "system/Fiber.h"

class clDebugGhostCreate : public clFiber {
public:
    clDebugGhostCreate();
    void Draw() override;
    void Run(void*);
    void SetPin();
    void SetParts();
    void CreateGhost();

    static constexpr int PARTS_NUM = 8;
    const tdPinCode& Pin() const { return m_pin; }
    int MenuCursor() const { return m_menu_cursor; }
    int DigitCursor() const { return m_digit_cursor; }
    int PartsCursor() const { return m_parts_cursor; }
    int Part(int row) const { return m_parts[row]; }
    const clCarConstructParam& CarParam() const { return m_car; }

private:
    tdPinCode m_pin;
    clCarConstructParam m_car;
    int m_menu_cursor = 0;
    int m_digit_cursor = -1;
    int m_parts_cursor = -1;
    int m_parts[PARTS_NUM] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::string m_part_lines[PARTS_NUM];
    // Big (the mate tables): kept out of the fiber slot.
    std::unique_ptr<stGhostPinPlayerData> m_record;
};

class clDebugGhostSearchPinPlayer : public clFiber {
public:
    clDebugGhostSearchPinPlayer();
    void Draw() override;
    void Run(void*);
    void ShowData();
    int Cursor() const { return m_cursor; }
    int CarPage() const { return m_car_page; }
    bool Found() const { return m_found; }
    int ShownCount() const { return m_shown; }

private:
    std::unique_ptr<stGhostPinPlayerData> m_record;
    int m_cursor = 0;
    int m_car_page = 1;
    std::vector<tdPinCode> m_pins;
    bool m_found = false;
    int m_shown = 0;
};

class clDebugGhostSearchNonPinPlayer : public clFiber {
public:
    clDebugGhostSearchNonPinPlayer();
    void Draw() override;
    void Run(void*);
    void SelectData();
    int CourseCursor() const { return m_course_cursor; }
    int EntryCursor() const { return m_entry_cursor; }
    int EntryCount() const { return m_entry_count; }

private:
    // Copies: the store may change while the screen shows them.
    std::vector<stGhostNonPinPlayerData> m_records;
    int m_course_cursor = 0;
    int m_entry_cursor = -1;
    int m_entry_count = 0;
};

class clDebugGhostSearchLast : public clFiber {
public:
    clDebugGhostSearchLast();
    void Draw() override;
    void Run(void*);
    const stGhostLastPlayData& Record(int course) const { return m_records[course]; }

private:
    stGhostLastPlayData m_records[4];
};

class clDebugGhostSearchDefault : public clFiber {
public:
    clDebugGhostSearchDefault();
    void Draw() override;
    void Run(void*);
    void SelectSkill();
    void SelectData();
    int CourseCursor() const { return m_course_cursor; }
    int EntryCursor() const { return m_entry_cursor; }
    int Skill() const { return m_skill; }
    int EntryCount() const { return m_entry_count; }

private:
    std::vector<stGhostDefaultPlayerData> m_records;
    int m_course_cursor = 0;
    int m_entry_cursor = -1;
    int m_skill = -1;
    int m_entry_count = 0;
};

// The two-row deletion screens: the action, then EXIT; no wrap.
class clDebugGhostDelete : public clFiber {
public:
    void Draw() override;
    void Run(void*);
    int Cursor() const { return m_cursor; }

private:
    int m_cursor = 0;
};
class clDebugGhostDeleteUnuse : public clFiber {
public:
    void Draw() override;
    void Run(void*);
    int Cursor() const { return m_cursor; }

private:
    int m_cursor = 0;
};

int SeqDebugFMerowGhostCreatePinPlayer(int);
int SeqDebugFMerowGhostSearchPinPlayer(int);
int SeqDebugFMerowGhostSearchNonPinPlayer(int);
int SeqDebugFMerowGhostSearchLast(int);
int SeqDebugFMerowGhostSearchDefault(int);
int SeqDebugFMerowGhostDelete(int);
int SeqDebugFMerowGhostDeleteUnuse(int);

namespace nsDebugGhost {
// Twelve characters: each digit's number, an unset digit as "*".
std::string PinText(const tdPinCode& pin);
// The seven "LABEL : name" lines of a packed parts word.
std::vector<std::string> PartsBlock(const stGhostDress& dress);
}  // namespace nsDebugGhost
