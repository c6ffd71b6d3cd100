#include "mkdata/MenuAnime.h"

#include <string>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

const std::vector<stMenuAnimeFile>& MenuAnimeFiles() {
    static const std::vector<stMenuAnimeFile> files = {
        {62, 24}, {63, 24}, {64, 60}, {66, 360}, {67, 240}, {68, 240}, {76, 3}, {81, 60}, {84, 60},
    };
    return files;
}

const std::vector<stMenuAnimePlace>& MenuAnimeLayout() {
    // The indicator in the top right, the credit corner along the bottom,
    // the notices in the middle.
    static const std::vector<stMenuAnimePlace> layout = {
        // 3D icons, large and small: the 2D and 3D places (the icon puts its
        // 3D-MAX picture and caption at the 2D place itself), left of the
        // countdown in the top right corner
        {62, 0, 24, 599, 1010, 24, 1.8f}, {62, 0, 24, 600, 1010, 24, 1.8f},
        {63, 0, 24, 601, 1050, 40, 1.2f}, {63, 0, 24, 602, 1050, 40, 1.2f},
        // badge: the three positions and the 3D-MAX pictures
        {64, 0, 60, 599, 940, 30}, {64, 0, 60, 600, 1010, 30}, {64, 0, 60, 922, 1080, 30},
        {64, 0, 60, 1061, 1080, 30}, {64, 0, 60, 1598, 940, 100},
        // price display: one digit, two digits, credit clip. The price and
        // the link count take turns in one place, and a clip played once
        // holds its last frame: each clip's last frame is empty, so the one
        // whose turn is over leaves the place to the other.
        {66, 0, 119, 925, 760, 700}, {66, 120, 119, 924, 712, 700}, {66, 120, 119, 925, 780, 700},
        {66, 240, 119, 509, 700, 700},
        // more-coins prompt: one digit, two digits
        {67, 0, 120, 1161, 900, 640}, {67, 120, 120, 1160, 870, 640}, {67, 120, 120, 1161, 934, 640},
        // link count, with or without linked cabinets
        {68, 0, 119, 935, 760, 700}, {68, 120, 119, 935, 760, 700},
        // credit display: one-digit price, free play, two-digit price
        {76, 0, 1, 722, 1000, 700}, {76, 0, 1, 723, 1064, 700}, {76, 0, 1, 1174, 1128, 700}, {76, 0, 1, 725, 1192, 700},
        {76, 1, 1, 1065, 1000, 700, 256.0f / 64, 56.0f / 64},
        {76, 2, 1, 726, 1000, 700}, {76, 2, 1, 724, 1064, 700}, {76, 2, 1, 1174, 1128, 700},
        {76, 2, 1, 727, 1192, 700}, {76, 2, 1, 725, 1256, 700},
        // notices
        {81, 0, 60, 166, 552, 260, 2.0f}, {84, 0, 60, 757, 552, 560, 2.0f},
    };
    return layout;
}

namespace {

bool WriteMenuAnime(const std::string& root, std::string& error) {
    for (const stMenuAnimeFile& file : MenuAnimeFiles()) {
        std::vector<std::vector<stAnmPart>> frames(file.frames);
        for (const stMenuAnimePlace& place : MenuAnimeLayout()) {
            if (place.file != file.file) continue;
            for (int f = place.first; f < place.first + place.count && f < file.frames; ++f) {
                stAnmPart p;
                p.image = place.image;
                p.tx = place.x + kMenuAnimeDrift * (f - place.first);
                p.ty = place.y;
                p.a = place.scale;
                p.d = place.scaleY > 0 ? place.scaleY : place.scale;
                frames[f].push_back(p);
            }
        }
        if (!WriteDataFile(root, sprite_anime_data_file[file.file], WriteAnm(frames), error)) return false;
    }
    return true;
}

}  // namespace

}  // namespace nsMkdata

// After "anime/resource", whose generic files these replace.
MKDATA_WRITER("anime/resource/menu", nsMkdata::WriteMenuAnime);
