// What the display parts of the race HUD share: building a part's animation,
// the atlas tables, the settings lookup of the HUD table, the distance unit
// and the race records made safe for arithmetic.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clGame;

namespace nsRaceConsole {

struct stReplace {
    int image;
    int uv;
};

// An animation of the default sprite manager on `file`, started with the
// clip (mode, start, count, one tick a frame).
std::unique_ptr<clSpriteAnime> NewAnime(int file, ANM mode, int start, int count);
void ApplyUV(clSpriteAnime& anime, const stReplace* table, int n);
template <int N>
void ApplyUV(clSpriteAnime& anime, const stReplace (&table)[N]) {
    ApplyUV(anime, table, N);
}

// One reference on an image of the resource manager (nothing without one).
void LoadImage(int id);
void FreeImage(int id);

// The HUD table's value of key on the line of item, inside the section
// "<<menu_param>>" .. "<<end_menu_param>>"; false (out untouched) when the
// file, the section, the item, the key or the cell is missing, and for a
// number that is not finite.
bool ReadParamInt(const char* item, const char* key, int* out, int after = 0);
bool ReadParamFloat(const char* item, const char* key, float* out, int after = 0);
// The same lookup in another table of the same layout.
bool ReadFileInt(const char* file, const char* item, const char* key, int* out, int after = 0);
bool ReadFileFloat(const char* file, const char* item, const char* key, float* out, int after = 0);

// The operator's distance unit: true for kilometres.
bool UseKilometres();

// Metres and seconds from the race records, held to +-1e7 (NaN as 1e7), so
// that no later conversion to an integer leaves the integer's range.
float Finite(float v);
int Trunc(float v);  // truncation of Finite(v)
float MetresLeft();  // the player's metres to the goal
// The player's position while racing: the present slots other than the own
// that are nearer the goal (0 = leading; ties do not count).
int RacePosition();
// The link index as an entry (0 when outside 0..10).
int OwnEntry();
// The course id 1..4 (Chicago for any other value).
int CourseId();
// The skill grade of the own entry's PIN record on the race's course, 0
// when there is none or it lies outside 1..8.
int OwnSkillGrade();
float FramePer();  // per-frame factor, 60 / frame rate
float FrameSec();
// Whether the attract demo has the rival markers' photos swapped.
bool AttractRivalPhotoSwap();
// The photo a front marker shows: entries 4 and 5 take the photos of slots
// 1 and 2 while the attract demo swaps them, and in the attract demo's
// markers the own entry takes slot 3.
int FrontMarkerPhoto(int entry, int photo, bool attract, int ownEntry);

}  // namespace nsRaceConsole
