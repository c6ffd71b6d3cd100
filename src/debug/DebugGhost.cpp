/*
 * Drives the debug screens that create, look up and delete ghost records through clGhostManager.
 * Each screen is a fiber: Run and its nested selection methods poll the buttons, change cursors
 * and Yield, while Draw shows the same members. A digit, parts or entry cursor of -1, or a skill
 * of -1, means that level is closed, so Draw leaves it out. The Yield calls around the nested
 * methods keep one press from acting on two levels. The manager is fetched where it is needed, and
 * when it is null a screen still runs but finds or changes nothing.
 */
#include "debug/DebugGhost.h"

#include "common/Log.h"
#include "debug/DebugScreen.h"
#include "game/Game.h"
#include "game/GameNames.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"

using namespace nsDebugScreen;

namespace {

// SetParts keeps a row's value within min and max. A row's position in PARTS_LIST is also its
// index in m_parts and its case in PartName, so the three must stay in step.
struct stPartsRow {
    const char* label;
    int one;
    int min;
    int max;
};
// The create screen's parts rows, in the order the car parameters take them.
const stPartsRow PARTS_LIST[clDebugGhostCreate::PARTS_NUM] = {
    {"CAR    : ", 1, 1, 8}, {"COLOR  : ", 1, 1, 8}, {"VINYL  : ", 1, 1, 17}, {"AERO   : ", 1, 1, 2},
    {"FIN    : ", 1, 1, 2}, {"WING   : ", 1, 1, 3}, {"BONNET : ", 1, 1, 5},  {"WHEEL  : ", 1, 1, 13},
};
// The order carries meaning: Run tests the cursor against 0 to 3, so moving a row here means
// changing those tests too.
const char* const CREATE_MENU[4] = {"PIN   ", "PARTS ", "CREATE", "EXIT"};

// Picks the name lookup by row number, in the order of PARTS_LIST. Row 7, the wheel, is handled by
// default, so a row added to the list would be named as a wheel until it has a case of its own.
const char* PartName(int row, int value) {
    switch (row) {
        case 0:
            return clGame::GetCarIdName(enGameCarId(value));
        case 1:
            return CarParts::GetBodyColorIdName(value);
        case 2:
            return CarParts::GetVinylIdName(value);
        case 3:
            return CarParts::GetAeroIdName(value);
        case 4:
            return CarParts::GetFinIdName(value);
        case 5:
            return CarParts::GetWingIdName(value);
        case 6:
            return CarParts::GetBonnetIdName(value);
        default:
            return CarParts::GetWheelIdName(value);
    }
}

const char* CourseName(int course) {
    // A course outside 1 to 4 falls back to entry 0: course 3 reads entry 3, course 7 reads entry
    // 0.
    return nsGameNameTable::kCourseNames[course >= 1 && course <= 4 ? course : 0];
}

// Made for single steps: with n = 4, -1 becomes 3 and 4 becomes 0. With n = 0 a step up would give
// -1, which is why callers with a list test that it has entries first.
int Wrap(int v, int n) { return v < 0 ? n - 1 : (v >= n ? 0 : v); }

// A two-row deletion screen: up and down without wrap, back or EXIT ends it.
template <class tAction>
void DeleteLoop(clFiber& fiber, int& cursor, tAction action) {
    // The cursor is a reference to the screen's own member, so a move made here is what its Draw
    // shows.
    for (;;) {
        if (Trigger(BUTTON_UP) && cursor > 0) --cursor;
        if (Trigger(BUTTON_DOWN) && cursor < 1) ++cursor;
        // Back is read before decide, so pressing both on one frame leaves without running the
        // action.
        if (Trigger(BUTTON_BACK)) return;
        if (Trigger(BUTTON_DECIDE)) {
            if (cursor == 1) return;
            // The screen stays open afterwards, so another decide on row 0 runs the action again.
            action();
        }
        fiber.Yield();
    }
}

void DrawDelete(const char* action, int cursor) {
    Text(6, 30, 30, 3, "Debug MEROW Ghost Delete");
    Text(1, 100, 100, 3, action);
    Text(1, 100, 118, 3, "EXIT");
    // Rows are 18 apart: cursor 0 puts the arrow at 100 beside the action, cursor 1 at 118 beside
    // EXIT.
    Text(1, 70, 100 + 18 * cursor, 3, "->");
}

void DrawParts(const stGhostDress& dress, float x, float y) {
    const std::vector<std::string> lines = nsDebugGhost::PartsBlock(dress);
    for (size_t i = 0; i < lines.size(); ++i) Text(1, x, y + 18 * float(i), 3, lines[i]);
}

}  // namespace

namespace nsDebugGhost {
std::string PinText(const tdPinCode& pin) {
    std::string s;
    for (const tdPinDigit& d : pin) {
        const int v = d;
        // A digit of -1 gives "*" and 7 gives '0' + 7, the character "7". Each digit takes exactly
        // one character, which the digit marker on the create screen counts on.
        s += v < 0 || v > 9 ? '*' : char('0' + v);
    }
    return s;
}

std::vector<std::string> PartsBlock(const stGhostDress& d) {
    // The labels and their order match rows 1 to 7 of the create screen. The car has no line here,
    // so the PIN search draws its name itself, one row above the block.
    return {
        std::string("COLOR  : ") + CarParts::GetBodyColorIdName(d.color()),
        std::string("VINYL  : ") + CarParts::GetVinylIdName(d.vinyl()),
        std::string("AERO   : ") + CarParts::GetAeroIdName(d.aero()),
        std::string("FIN    : ") + CarParts::GetFinIdName(d.fin()),
        std::string("WING   : ") + CarParts::GetWingIdName(d.wing()),
        std::string("BONNET : ") + CarParts::GetBonnetIdName(d.bonnet()),
        std::string("WHEEL  : ") + CarParts::GetWheelIdName(d.wheel()),
    };
}
}  // namespace nsDebugGhost

// ---- creation -------------------------------------------------------------

clDebugGhostCreate::clDebugGhostCreate() : m_record(new stGhostPinPlayerData) {
    // -1 marks a digit as unset, so the PIN reads as twelve stars until SetPin changes it.
    for (tdPinDigit& d : m_pin) d = -1;
}

void clDebugGhostCreate::Run(void*) {
    for (;;) {
        if (Trigger(BUTTON_UP)) m_menu_cursor = Wrap(m_menu_cursor - 1, 4);
        if (Trigger(BUTTON_DOWN)) m_menu_cursor = Wrap(m_menu_cursor + 1, 4);
        // Decide is read after the moves, so it acts on the row the cursor has just reached on
        // this frame.
        if (Trigger(BUTTON_DECIDE)) {
            if (m_menu_cursor == 3) return;
            if (m_menu_cursor == 0) SetPin();
            if (m_menu_cursor == 1) SetParts();
            if (m_menu_cursor == 2) {
                const clGhostManager* store = clGhostManager::getInstance();
                // A PIN the store already holds creates nothing. CreateGhost makes a second check
                // of its own, on the record's id.
                if (store && !store->has(m_pin)) CreateGhost();
            }
        }
        // SetParts returns without a Yield after its closing press, so this one lets that press
        // pass before the menu reads decide again.
        Yield();
    }
}

void clDebugGhostCreate::SetPin() {
    // Decide opened this editor and also closes it. Without this Yield the same press would be
    // read below and end it at once.
    Yield();
    m_digit_cursor = 0;
    for (;;) {
        // Looked up again on each pass, because left and right change which digit is being edited.
        tdPinDigit& digit = m_pin[m_digit_cursor];
        const int v = digit;
        if (Trigger(BUTTON_UP)) {
            // Digits run from -1 to 9 and stop at both ends: up on 9 stays 9, and down on 0 gives
            // -1, which clears the digit.
            if (v < 9) digit = int8_t(v + 1);
        } else if (Trigger(BUTTON_DOWN)) {
            if (v > -1) digit = int8_t(v - 1);
        } else if (Trigger(BUTTON_LEFT)) {
            if (m_digit_cursor > 0) --m_digit_cursor;
        } else if (Trigger(BUTTON_RIGHT)) {
            if (m_digit_cursor < 11) ++m_digit_cursor;
        }
        if (Trigger(BUTTON_DECIDE) || Trigger(BUTTON_BACK)) {
            // The marker is drawn for this one further frame, since the cursor goes to -1 only
            // after the Yield. Both closing buttons keep the digits as edited.
            Yield();
            m_digit_cursor = -1;
            return;
        }
        Yield();
    }
}

void clDebugGhostCreate::SetParts() {
    // Lets the decide that opened the list pass, as it would otherwise close it again straight
    // away.
    Yield();
    m_parts_cursor = 0;
    for (;;) {
        // The value and its row are bound anew on each pass, since up and down move the cursor. A
        // reference kept across passes would go on changing the old row.
        int& value = m_parts[m_parts_cursor];
        const stPartsRow& row = PARTS_LIST[m_parts_cursor];
        if (Trigger(BUTTON_UP)) {
            m_parts_cursor = Wrap(m_parts_cursor - 1, PARTS_NUM);
        } else if (Trigger(BUTTON_DOWN)) {
            m_parts_cursor = Wrap(m_parts_cursor + 1, PARTS_NUM);
        } else if (Trigger(BUTTON_LEFT)) {
            // Values stop at the limits while the row cursor wraps: left on 1 gives 0 and is set
            // back to 1, and right on a COLOR of 8 gives 9 and is set back to 8.
            if (--value < row.min) value = row.min;
        } else if (Trigger(BUTTON_RIGHT)) {
            if (++value >= row.max) value = row.max;
        }
        if (Trigger(BUTTON_DECIDE) || Trigger(BUTTON_BACK)) {
            m_parts_cursor = -1;
            // The car parameters are brought up to date only here, on leaving, from all eight rows
            // together. Back does this as well as decide, so it does not cancel the edits. Each
            // index must match the row order of PARTS_LIST.
            m_car.SetCarId(enGameCarId(m_parts[0]));
            m_car.SetColorId(enCarPartsBodyColorId(m_parts[1]));
            m_car.SetVinylId(enCarPartsVinylId(m_parts[2]));
            m_car.SetAeroId(enCarPartsAeroId(m_parts[3]));
            m_car.SetFinId(enCarPartsFinId(m_parts[4]));
            m_car.SetWingId(enCarPartsWingId(m_parts[5]));
            m_car.SetBonnetId(enCarPartsBonnetId(m_parts[6]));
            m_car.SetWheelId(enCarPartsWheelId(m_parts[7]));
            return;
        }
        Yield();
    }
}

void clDebugGhostCreate::CreateGhost() {
    clGhostManager* store = clGhostManager::getInstance();
    if (!store) return;
    // The next id is the number of PIN players in the store: with 3 of them the new record gets 3.
    const clGhostId id(clGhostId::PPL, static_cast<int>(store->getPinPlayerSize()));
    // The one record object serves each creation, so what the last one left is reset first. This
    // has to come before the id and PIN are set.
    m_record->Init();
    // The count can name an id that is already taken, in which case nothing is written or added.
    if (store->has(id)) return;
    m_record->m_header.m_id = id;
    m_record->m_pin = m_pin;
    // Only a record that reached the disk goes into the store, so memory and
    // disk never disagree about it.
    if (!m_record->Save("")) {
        nsLog::Error("ghost create", "record %s not saved; not added", id.getFileName().c_str());
        return;
    }
    store->addPinPlayerData(*m_record);
}

void clDebugGhostCreate::Draw() {
    for (int i = 0; i < 4; ++i) Text(1, 100, 100 + 18 * i, 3, CREATE_MENU[i]);
    Text(1, 70, 100 + 18 * m_menu_cursor, 3, "->");
    Text(6, 30, 30, 3, "Debug MEROW Ghost Create Pin Player");
    Text(1, 246, 100, 3, nsDebugGhost::PinText(m_pin));
    // Characters are taken as 8 wide, so digit 3 has its marker at 246 + 24 = 270, one row above
    // the PIN.
    if (m_digit_cursor != -1) Text(1, 246 + 8 * m_digit_cursor, 82, 3, "v");
    for (int i = 0; i < PARTS_NUM; ++i) {
        // Row i stands at 118 + 18 * i, just below the PIN, and the parts arrow further down uses
        // the same sum.
        m_part_lines[i] = std::string(PARTS_LIST[i].label) + PartName(i, m_parts[i]);
        Text(1, 246, 118 + 18 * i, 3, m_part_lines[i]);
    }
    if (m_parts_cursor != -1) Text(1, 222, 118 + 18 * m_parts_cursor, 3, "->");
}

// ---- PIN player search ----------------------------------------------------

clDebugGhostSearchPinPlayer::clDebugGhostSearchPinPlayer() : m_record(new stGhostPinPlayerData) {
    // The PIN list is read once, as the screen is built, so PINs added later do not show until it
    // is opened again.
    if (const clGhostManager* store = clGhostManager::getInstance()) m_pins = store->getPinCodeList();
    // At most ten rows are shown: 4 PINs give 4, and 25 give 10. The cursor stays below this
    // count, which keeps it inside m_pins as well.
    m_shown = m_pins.size() < 10 ? static_cast<int>(m_pins.size()) : 10;
    m_record->Init();
}

void clDebugGhostSearchPinPlayer::Run(void*) {
    for (;;) {
        if (Trigger(BUTTON_UP) && m_cursor > 0) --m_cursor;
        // With nothing shown, 0 + 1 < 0 fails and the cursor stays at 0. Decide then has its own
        // test before it indexes the list.
        if (Trigger(BUTTON_DOWN) && m_cursor + 1 < m_shown) ++m_cursor;
        if (Trigger(BUTTON_BACK)) return;
        if (Trigger(BUTTON_DECIDE) && m_shown > 0) {
            const tdPinCode pin = m_pins[m_cursor];
            const clGhostManager* store = clGhostManager::getInstance();
            // A failed search clears m_found, so Draw stops showing the record found before it.
            m_found = store && store->searchByPin(pin, *m_record);
            if (m_found) ShowData();
        }
        // ShowData returns on back without a Yield, so this one keeps that press from closing the
        // whole screen too.
        Yield();
    }
}

void clDebugGhostSearchPinPlayer::ShowData() {
    for (;;) {
        // Pages are car numbers 1 to 8 and stop at both ends. The page is kept when another PIN is
        // chosen.
        if (Trigger(BUTTON_LEFT) && m_car_page > 1) --m_car_page;
        if (Trigger(BUTTON_RIGHT) && m_car_page < 8) ++m_car_page;
        if (Trigger(BUTTON_BACK)) return;
        Yield();
    }
}

void clDebugGhostSearchPinPlayer::Draw() {
    Text(6, 30, 30, 3, "Debug MEROW Ghost Search Pin Player");
    Text(1, 90, 100, 3, "PIN LIST");
    for (int i = 0; i < m_shown; ++i) Text(1, 200, 100 + 18 * i, 3, nsDebugGhost::PinText(m_pins[i]) + "\n");
    Text(1, 170, 100 + 18 * m_cursor, 3, "->");
    if (m_found) {
        Text(1, 346, 100, 3, clGame::GetCarIdName(enGameCarId(m_car_page)));
        // Pages count from 1 and the array from 0, so page 1 reads m_custom[0].
        DrawParts(m_record->m_custom[m_car_page - 1].m_dress, 355, 118);
    }
}

// ---- non-PIN player search ------------------------------------------------

clDebugGhostSearchNonPinPlayer::clDebugGhostSearchNonPinPlayer() { m_records.reserve(10); }

void clDebugGhostSearchNonPinPlayer::Run(void*) {
    for (;;) {
        if (Trigger(BUTTON_UP)) m_course_cursor = Wrap(m_course_cursor - 1, 4);
        if (Trigger(BUTTON_DOWN)) m_course_cursor = Wrap(m_course_cursor + 1, 4);
        if (Trigger(BUTTON_BACK)) return;
        if (Trigger(BUTTON_DECIDE)) SelectData();
        Yield();
    }
}

void clDebugGhostSearchNonPinPlayer::SelectData() {
    Yield();
    // The cursor opens at 0 even when the list turns out empty. Draw therefore tests m_records
    // before it uses the cursor as an index.
    m_entry_cursor = 0;
    m_records.clear();
    if (clGhostManager* store = clGhostManager::getInstance()) {
        // The course cursor counts from 0 and course ids from 1, so cursor 2 asks for course 3.
        // Null entries are skipped, so the count below is taken from the copies.
        for (const stGhostNonPinPlayerData* r :
             store->getNonPinPlayerDataList(enGameCourseId(m_course_cursor + 1)))
            if (r) m_records.push_back(*r);
    }
    m_entry_count = static_cast<int>(m_records.size());
    for (;;) {
        if (Trigger(BUTTON_UP) && m_entry_count > 0) m_entry_cursor = Wrap(m_entry_cursor - 1, m_entry_count);
        if (Trigger(BUTTON_DOWN) && m_entry_count > 0)
            m_entry_cursor = Wrap(m_entry_cursor + 1, m_entry_count);
        if (Trigger(BUTTON_BACK)) {
            // Closes the list in Draw. Run yields before it reads back again, so this press
            // returns to the courses and does not end the screen.
            m_entry_cursor = -1;
            return;
        }
        Yield();
    }
}

void clDebugGhostSearchNonPinPlayer::Draw() {
    Text(6, 30, 30, 3, "Debug MEROW Ghost Search NonPinPlayer");
    for (int i = 0; i < 4; ++i) Text(1, 110, 100 + 18 * i, 3, CourseName(i + 1));
    Text(1, 80, 100 + 18 * m_course_cursor, 3, ">");
    // With the list closed, records from an earlier choice may still be held, so the test is on
    // the cursor and not on the vector.
    if (m_entry_cursor == -1) return;
    for (size_t j = 0; j < m_records.size(); ++j)
        Text(1, 410, 100 + 18 * float(j), 3, m_records[j].GetId().getFileName());
    Text(1, 380, 100 + 18 * m_entry_cursor, 3, ">");
    if (!m_records.empty()) DrawParts(m_records[m_entry_cursor].m_custom.m_dress, 610, 100);
}

// ---- last-play search -----------------------------------------------------

clDebugGhostSearchLast::clDebugGhostSearchLast() {
    clGhostManager* store = clGhostManager::getInstance();
    for (int c = 1; c <= 4; ++c) {
        // Init comes first so that each slot is set up even when there is no store to search. The
        // four results are read once and not refreshed while the screen is open.
        m_records[c - 1].Init();
        if (store) store->searchByCourse(enGameCourseId(c), m_records[c - 1]);
    }
}

void clDebugGhostSearchLast::Run(void*) {
    for (;;) {
        if (Trigger(BUTTON_BACK) || Trigger(BUTTON_DECIDE)) return;
        Yield();
    }
}

void clDebugGhostSearchLast::Draw() {
    Text(6, 30, 30, 3, "Debug MEROW Ghost Search Last");
    for (int i = 0; i < 4; ++i) {
        Text(1, 110, 100 + 18 * i, 3, CourseName(i + 1));
        Text(1, 230, 100 + 18 * i, 3, m_records[i].m_id.getFileName());
    }
}

// ---- default search -------------------------------------------------------

clDebugGhostSearchDefault::clDebugGhostSearchDefault() { m_records.reserve(10); }

void clDebugGhostSearchDefault::Run(void*) {
    for (;;) {
        if (Trigger(BUTTON_UP)) m_course_cursor = Wrap(m_course_cursor - 1, 4);
        if (Trigger(BUTTON_DOWN)) m_course_cursor = Wrap(m_course_cursor + 1, 4);
        if (Trigger(BUTTON_BACK)) return;
        if (Trigger(BUTTON_DECIDE)) SelectSkill();
        Yield();
    }
}

void clDebugGhostSearchDefault::SelectSkill() {
    // Without this Yield the decide that chose the course would also be read below and go straight
    // on to the record list.
    Yield();
    m_skill = 1;
    for (;;) {
        // The step is part of the test, so it happens only on a press: left on 1 gives 0 and wraps
        // to 8, and right on 8 gives 9 and wraps to 1.
        if (Trigger(BUTTON_LEFT) && --m_skill < 1) m_skill = 8;
        if (Trigger(BUTTON_RIGHT) && ++m_skill > 8) m_skill = 1;
        if (Trigger(BUTTON_BACK)) {
            m_skill = -1;
            return;
        }
        // SelectData returns on back, and the Yield below keeps that press from closing the skill
        // level too. Each back goes up one level.
        if (Trigger(BUTTON_DECIDE)) SelectData();
        Yield();
    }
}

void clDebugGhostSearchDefault::SelectData() {
    // Takes the opening press off this frame before the list is filled and its buttons are read.
    Yield();
    m_entry_cursor = 0;
    m_records.clear();
    if (const clGhostManager* store = clGhostManager::getInstance())
        m_records = store->getDefaultPlayerDataList(enGameCourseId(m_course_cursor + 1), m_skill, 10);
    m_entry_count = static_cast<int>(m_records.size());
    for (;;) {
        if (Trigger(BUTTON_UP) && m_entry_count > 0) m_entry_cursor = Wrap(m_entry_cursor - 1, m_entry_count);
        if (Trigger(BUTTON_DOWN) && m_entry_count > 0)
            m_entry_cursor = Wrap(m_entry_cursor + 1, m_entry_count);
        if (Trigger(BUTTON_BACK)) {
            m_entry_cursor = -1;
            return;
        }
        Yield();
    }
}

void clDebugGhostSearchDefault::Draw() {
    Text(6, 30, 30, 3, "Debug MEROW Ghost Search Default");
    for (int i = 0; i < 4; ++i) Text(1, 110, 100 + 18 * i, 3, CourseName(i + 1));
    Text(1, 80, 100 + 18 * m_course_cursor, 3, ">");
    // The returns follow the nesting: courses alone, then the skill, then the list, then the
    // chosen record's parts and trail file.
    if (m_skill == -1) return;
    Text(1, 230, 100, 3, "> SKILL ");
    Text(6, 290, 100, 3, std::to_string(m_skill));
    if (m_entry_cursor == -1) return;
    for (size_t j = 0; j < m_records.size(); ++j)
        Text(1, 410, 100 + 18 * float(j), 3, m_records[j].m_header.m_id.getFileName());
    Text(1, 380, 100 + 18 * m_entry_cursor, 3, ">");
    if (m_records.empty()) return;
    const stGhostDefaultPlayerData& r = m_records[m_entry_cursor];
    DrawParts(r.m_custom.m_dress, 610, 100);
    Text(1, 610, 370, 3, nsGhostData::GetTrailFileName(r.m_trail_no, m_course_cursor + 1, 0));
}

// ---- deletions ------------------------------------------------------------

void clDebugGhostDelete::Run(void*) {
    DeleteLoop(*this, m_cursor, [] {
        // The store is looked up at each press, and without one the press does nothing while the
        // screen stays open.
        if (clGhostManager* store = clGhostManager::getInstance()) store->clear();
    });
}
void clDebugGhostDelete::Draw() { DrawDelete("DELETE", m_cursor); }

void clDebugGhostDeleteUnuse::Run(void*) {
    DeleteLoop(*this, m_cursor, [] {
        if (clGhostManager* store = clGhostManager::getInstance()) store->removeUnuseData();
    });
}
void clDebugGhostDeleteUnuse::Draw() { DrawDelete("DELETE_UNUSE", m_cursor); }

// These entry points ignore their argument and return the result of the free Run template for
// their screen class, not of the member Run.
int SeqDebugFMerowGhostCreatePinPlayer(int) { return Run<clDebugGhostCreate>(); }
int SeqDebugFMerowGhostSearchPinPlayer(int) { return Run<clDebugGhostSearchPinPlayer>(); }
int SeqDebugFMerowGhostSearchNonPinPlayer(int) { return Run<clDebugGhostSearchNonPinPlayer>(); }
int SeqDebugFMerowGhostSearchLast(int) { return Run<clDebugGhostSearchLast>(); }
int SeqDebugFMerowGhostSearchDefault(int) { return Run<clDebugGhostSearchDefault>(); }
int SeqDebugFMerowGhostDelete(int) { return Run<clDebugGhostDelete>(); }
int SeqDebugFMerowGhostDeleteUnuse(int) { return Run<clDebugGhostDeleteUnuse>(); }
