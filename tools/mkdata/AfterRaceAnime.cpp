// Sample animations of the after-race screens, the continue and the game
// over: each file places the placeholder pictures its screen replaces (the
// stage text and digits, the credit digits and the countdown's spot, the
// photo and its frames), so a screenshot shows which picture is where.
#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

struct stPlace {
    int image;
    float x, y;
    int skipFrom = 0, skipTo = 0;  // frames [skipFrom, skipTo) leave it out
};

struct stAfterRaceFile {
    int file, frames;
    std::vector<stPlace> pictures;
};

const std::vector<stAfterRaceFile>& Files() {
    static const std::vector<stAfterRaceFile> files = {
        // stage banner: the stage text and its additive twin, four digit pairs
        {19,
         285,
         {{1760, 480, 240}, {2045, 480, 240}, {1916, 500, 400}, {1917, 500, 400}, {1918, 560, 400},
          {1919, 560, 400}, {1920, 620, 400}, {1921, 620, 400}, {1922, 680, 400}, {1923, 680, 400}}},
        // star reward title
        {20, 120, {{1788, 480, 60}}},
        // continue count: the credit digits (tens left of ones) and the countdown's spot;
        // frames 100-199 are the continue prompt of free play or enough credits,
        // which shows no count
        {74,
         296,
         {{1409, 560, 420, 100, 200},
          {1408, 620, 420, 100, 200},
          {2144, 560, 420, 100, 200},
          {2143, 620, 420, 100, 200},
          {80, 640, 200}}},
        // game over
        {87, 161, {{1202, 480, 300}}},
        // earned animation
        {90, 60, {{1203, 480, 300}}},
        // photo consent: the photo in both frames, and the two sides' pictures
        {113,
         370,
         {{401, 300, 200}, {1268, 292, 192}, {1278, 500, 200}, {556, 700, 200}, {1269, 692, 192},
          {529, 300, 520}, {1217, 700, 520}, {1657, 480, 80}}},
    };
    return files;
}

bool WriteAfterRaceAnime(const std::string& root, std::string& error) {
    for (const stAfterRaceFile& file : Files()) {
        std::vector<std::vector<stAnmPart>> frames(file.frames);
        for (int f = 0; f < file.frames; ++f)
            for (const stPlace& pic : file.pictures) {
                if (f >= pic.skipFrom && f < pic.skipTo) continue;
                stAnmPart p;
                p.image = pic.image;
                p.tx = pic.x;
                p.ty = pic.y;
                frames[f].push_back(p);
            }
        if (!WriteDataFile(root, sprite_anime_data_file[file.file], WriteAnm(frames), error)) return false;
    }
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("anime/resource/after_race", nsMkdata::WriteAfterRaceAnime);
