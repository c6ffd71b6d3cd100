/*
 * Holds the constant tables of the car, colour and course selection and the small functions that
 * turn stored or typed values into valid ids, places and frame ranges. Cars are known by id 1 to 8
 * and by place 0 to 7, with CarId and Car_Tbl leading from one to the other. The functions keep no
 * state of their own, so what they return depends on the arguments and these tables alone; values
 * read from a record are range checked before they index a table.
 */
#include "seq/select/SelectTables.h"

#include <string>

#include "common/CSVObject.h"
#include "game/ghost/GhostPlayerData.h"

namespace nsSeqSelect {

const int CarId[8] = {7, 2, 3, 4, 8, 5, 6, 1};
// The inverse of CarId, so the two must change together: car 8 gives Car_Tbl[7] = 4, and CarId[4]
// is 8 again.
const int Car_Tbl[8] = {7, 1, 2, 3, 5, 6, 0, 4};
const int logo_id[8] = {918, 1396, 1050, 1670, 919, 843, 1051, 2003};
const int car_voice_id[8] = {138, 146, 145, 144, 139, 140, 141, 143};
const int appera_frame[8] = {210, 250, 290, 0, 330, 370, 410, 450};
const int img_dot[8] = {80, 81, 82, 83, 84, 85, 86, 87};

const int courseId[4] = {2, 1, 4, 3};
const int course_voice_id[4] = {154, 153, 151, 152};
const int img_scroll[4] = {920, 1057, 507, 508};
const int img_bg[4] = {1597, 1673, 1058, 1059};
const int img_name[4] = {847, 921, 444, 445};
const int img_parts_s[4] = {1056, 1158, 595, 596};
const int img_parts_l[4] = {1055, 1157, 593, 594};
const int img_city_dot[4] = {82, 83, 84, 85};

namespace {

const int kChipSmallFirst[8] = {2283, 2233, 2117, 2275, 1894, 2125, 2022, 2030};
const int kChipLargeFirst[8] = {2267, 2225, 2093, 2259, 1862, 2101, 2006, 2014};

// Picture 0 stands for a car or colour out of range. Car 4 with colour 1 gives k = 1 and so small
// chip 2276, while its colour 2 gives 2275.
int Chip(const int* first, int car, int colour) {
    if (car < 1 || car > 8 || colour < 1 || colour > 8) return 0;
    int k = colour - 1;
    // Car 4's run has its first two pictures the other way round.
    if (car == 4 && k < 2) k = 1 - k;
    return first[car - 1] + k;
}

}  // namespace

int ColorChipSmall(int car, int colour) { return Chip(kChipSmallFirst, car, colour); }
int ColorChipLarge(int car, int colour) { return Chip(kChipLargeFirst, car, colour); }

int StoredCar(int car) { return car >= 1 && car <= 8 ? car : CarId[0]; }

// Only the low four bits are looked at, so they can hold 0 or 9 to 15 as well, and those read as
// 1.
int StoredColour(uint32_t dress) {
    const int c = static_cast<int>(dress & 0xF);
    return c >= 1 && c <= 8 ? c : 1;
}

int RecordColour(const stGhostPinPlayerData& record, int car) {
    if (car < 1 || car > 8) return 1;
    return StoredColour(record.m_custom[car - 1].m_dress.m_word);
}

void RecordStart(const stGhostPinPlayerData& record, int* car, int* colour) {
    const int stored = record.m_history.m_car;
    if (stored < 1 || stored > 8) {
        *car = CarId[0];
        *colour = 1;
        return;
    }
    *car = stored;
    *colour = RecordColour(record, stored);
}

// The colour comes from the caller, not from the record, so a colour not yet stored can be shown.
// For a car out of range only the colour is set and the other parts stay as constructed.
stCarParts RecordParts(const stGhostPinPlayerData& record, int car, int colour) {
    clCarConstructParam p;
    p.SetColorId(static_cast<enCarPartsBodyColorId>(colour));
    if (car >= 1 && car <= 8) {
        const stGhostDress& d = record.m_custom[car - 1].m_dress;
        p.SetVinylId(static_cast<enCarPartsVinylId>(d.vinyl()));
        p.SetAeroId(static_cast<enCarPartsAeroId>(d.aero()));
        p.SetFinId(static_cast<enCarPartsFinId>(d.fin()));
        p.SetWingId(static_cast<enCarPartsWingId>(d.wing()));
        p.SetBonnetId(static_cast<enCarPartsBonnetId>(d.bonnet()));
        p.SetWheelId(static_cast<enCarPartsWheelId>(d.wheel()));
    }
    return p.GetParts();
}

// At framePer 1 this ticks about once in 60 calls. A tick clears the accumulator, remainder
// included, so one call never takes off more than one, even with a large starting value. n is not
// stopped at 0; callers use n below 0 as the time-out.
bool stCountdown::Step(float framePer) {
    accumulator += 0.016667f * framePer;
    if (static_cast<int>(accumulator) <= 0) return false;
    --n;
    accumulator = 0.0f;
    return true;
}

// Only the sign of move counts: position 7 with move 3 of 8 gives 0.
int WrapMove(int position, int move, int count) {
    int p = position + (move < 0 ? -1 : (move > 0 ? 1 : 0));
    if (p >= count) p = 0;
    if (p < 0) p = count - 1;
    return p;
}

stRange ColourPanelMove(int from, int to) {
    if (to > from) return to == 7 ? stRange{1, 182, 15} : stRange{1, 20 * from + 53, 15};
    return to == 0 ? stRange{1, 41, 10} : stRange{132, 20 * to + 52, 10};
}

// The wraps are tested first, since 3 to 0 would otherwise count as a step left. 1 to 2 plays 13
// frames from 112.
stRange CourseRowMove(int from, int to) {
    if (from == 3 && to == 0) return {1, 150, 30};
    if (from == 0 && to == 3) return {132, 150, 30};
    if (from < to) return {1, 20 * from + 92, 13};
    return {132, 20 * to + 91, 13};
}

bool PinKey(uint32_t bits, signed char* key) {
    bool any = false;
    // Bits run upwards and later ones overwrite the key: digits 0 and 2 together give 2. With no
    // bit set the key keeps its old value.
    for (int b = 0; b < 12; ++b)
        if (bits & (1u << b)) {
            *key = static_cast<signed char>(b < 10 ? b : -1);
            any = true;
        }
    return any;
}

bool SelectParamCell(const clCSVObject& csv, const char* line, const char* header, int* x, int* y) {
    if (!csv.isOpen()) return false;
    const int first = csv.getColumnNo("<<param_data>>", 0, 0, 0, 0);
    if (first < 0) return false;
    int end = csv.getColumnNo("<<end_param_data>>", 0, unsigned(first), 0, 0);
    // Without an end mark the section runs to the end of the sheet.
    if (end < 0) end = int(csv.getSheet().size());
    const unsigned n = unsigned(end - first);
    *y = csv.getColumnNo(line, 0, unsigned(first), 0, n);
    *x = csv.getRowNo(header, 0, unsigned(first), 0, n);
    return *y >= 0 && *x >= 0;
}

// On failure out is left alone, so the caller's default stays.
bool CellInt(const clCSVObject& csv, int x, int y, int* out) {
    float v = 0.0f;
    if (!CellFloat(csv, x, y, &v)) return false;
    *out = clCSVObject::cellFloatToInt(v);
    return true;
}

bool CellFloat(const clCSVObject& csv, int x, int y, float* out) {
    const std::string& cell = csv.getCellOrEmpty(x, y);
    return !cell.empty() && strToFloat(out, cell.c_str(), int(cell.size())) != 0;
}

}  // namespace nsSeqSelect

int GetCarSelectCarId(int position) { return position >= 0 && position < 8 ? nsSeqSelect::CarId[position] : 0; }
int GetCarColorId(int index) { return index >= 0 && index < 8 ? index + 1 : 0; }
