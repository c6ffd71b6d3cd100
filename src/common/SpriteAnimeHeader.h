// The animation file (.anm) as it is read in place: a frame count, a frame
// table of (first part, part count) and 64-byte part records, each a picture
// placed by a 2D affine matrix and tinted by a colour transform.
// sprite_anime_data_file is the fixed table of the game's animation files.
#pragma once

#include <cstdint>

enum { SPRITE_ANIME_FILE_COUNT = 147 };
extern const char* const sprite_anime_data_file[SPRITE_ANIME_FILE_COUNT];

struct stSpriteAnimeFrame {
    int32_t firstPart;
    int32_t partCount;
};

struct stSpriteAnimePart {
    int32_t image;             // image id, or minus a row of the rectangle table
    float a, b, c, d, tx, ty;  // x' = a x + c y + tx, y' = b x + d y + ty
    int32_t mul[4];            // red, green, blue, alpha; 256 = 1.0
    int32_t add[4];
    int32_t blend;  // 8 additive, 9 subtractive, else automatic
};
static_assert(sizeof(stSpriteAnimePart) == 64, "part records are 64 bytes");

struct stSpriteAnimeHeader {
    int getFrames() const { return *reinterpret_cast<const int32_t*>(this); }
    const stSpriteAnimeFrame* getIndex(int i) const {
        return reinterpret_cast<const stSpriteAnimeFrame*>(reinterpret_cast<const char*>(this) + 8 + 8 * i);
    }
    const stSpriteAnimePart* getData(int i) const {
        return reinterpret_cast<const stSpriteAnimePart*>(reinterpret_cast<const char*>(this) + 8 +
                                                          8 * getFrames() + 64 * getIndex(i)->firstPart);
    }
};
