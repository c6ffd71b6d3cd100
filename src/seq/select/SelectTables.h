// Tables and small rules of the car, colour and course selection and the
// select menu: the car row order, the picture and voice ids, the countdown,
// the cursor wraps, the colour panel's frame ranges and the reading of
// stored cars and dress bits (which may come from a damaged record).
#pragma once

#include <cstdint>

#include "game/CarParts.h"

struct stGhostPinPlayerData;
class clCSVObject;

// Car id at place 0..7 of the car row and the turntable; 0 outside.
int GetCarSelectCarId(int position);
// Colour id of colour index 0..7; 0 outside.
int GetCarColorId(int index);

namespace nsSeqSelect {

extern const int CarId[8];
extern const int Car_Tbl[8];  // car id - 1 -> place
extern const int logo_id[8];
extern const int car_voice_id[8];
extern const int appera_frame[8];
extern const int img_dot[8];
constexpr int kChipSmall = 1870, kChipLarge = 1838;
// Small and large colour chip pictures of car 1..8, colour 1..8.
int ColorChipSmall(int car, int colour);
int ColorChipLarge(int car, int colour);

// Course positions left to right.
extern const int courseId[4];
extern const int course_voice_id[4];
extern const int img_scroll[4];
extern const int img_bg[4];
extern const int img_name[4];
extern const int img_parts_s[4];
extern const int img_parts_l[4];
extern const int img_city_dot[4];

// A stored last car outside 1..8 reads as the start car 7 (its colour as 1).
int StoredCar(int car);
// Colour bits of a dress word; outside 1..8 reads as 1.
int StoredColour(uint32_t dress);
// The colour of `car` stored in a record (1 for a car out of range).
int RecordColour(const stGhostPinPlayerData& record, int car);
// A record's start car and colour: the last car, and its stored colour; a
// last car out of range gives car 7 with colour 1.
void RecordStart(const stGhostPinPlayerData& record, int* car, int* colour);
// Parts of `car` from a record's dress bits with body colour `colour`; each
// id outside its range goes through the setters and reads as 1.
stCarParts RecordParts(const stGhostPinPlayerData& record, int car, int colour);

// The once-a-second countdown of the selections.
struct stCountdown {
    int n = 0;
    float accumulator = 0.0f;
    // One frame: true when it ticked (n has gone down by one).
    bool Step(float framePer);
};

// Cursor steps with wrap: cars and colours 0..7, courses 0..3.
int WrapMove(int position, int move, int count);

// A frame range to play: mode as clSpriteAnime takes it.
struct stRange {
    int mode, first, count;
};
// The colour panel's move from colour index `from` to `to`.
stRange ColourPanelMove(int from, int to);
// The course row's move between positions.
stRange CourseRowMove(int from, int to);

// The ten-key word: bits 0..9 the digits, 10 and 11 the other two keys. The
// highest set bit gives the key (-1 for 10 and 11); false when none is set.
bool PinKey(uint32_t bits, signed char* key);

// The cells of the "Select" line of seq_param.csv's param section to the
// right of the header `header`: true when the line and the header exist.
// Cells the line does not hold read as empty.
bool SelectParamCell(const clCSVObject& csv, const char* line, const char* header, int* x, int* y);
bool CellInt(const clCSVObject& csv, int x, int y, int* out);
bool CellFloat(const clCSVObject& csv, int x, int y, float* out);

}  // namespace nsSeqSelect
