// Sample animations of the after-race screens, the continue and the game
// over: each file places the pictures its screen shows or replaces (the
// stage text and digits, the continue question, credit digits, countdown's
// spot and prompt, the game over's words, the photo and its frames).
#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/Mkdata.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {
namespace {

struct stPlace {
    int image;
    float x, y;
    int skipFrom = 0, skipTo = 0;  // frames [skipFrom, skipTo) leave it out
    float sx = 1, sy = 1;
    int showFrom = 0, showTo = 1 << 30;  // and it shows only in [showFrom, showTo)
};

constexpr float kFullW = 1360.0f / 64, kFullH = 768.0f / 64;
// The star stage banner's text (600 x 100) and each threshold digit (80 x 100).
constexpr float kBannerW = 600.0f / 64, kBannerH = 100.0f / 64, kDigitW = 80.0f / 64, kDigitH = 100.0f / 64;

// Every stage's text and every digit take the banner's places: written at
// the sizes the banner shows them.
struct stStageBannerScales {
    stStageBannerScales() {
        for (int stage = 0; stage < 8; ++stage) {
            NotePictureScale(1760 + stage, kBannerW, kBannerH);
            NotePictureScale(2045 + stage, kBannerW, kBannerH);
        }
        for (int id = 1916; id <= 1935; ++id) NotePictureScale(id, kDigitW, kDigitH);
    }
};
const stStageBannerScales kStageBannerScales;

struct stAfterRaceFile {
    int file, frames;
    std::vector<stPlace> pictures;
};

const std::vector<stAfterRaceFile>& Files() {
    static const std::vector<stAfterRaceFile> files = {
        // stage banner: the stage text and its additive twin wide under the
        // stars, below them the threshold's four digit pairs side by side
        {19,
         285,
         {{1760, 380, 400, 0, 0, kBannerW, kBannerH},
          {2045, 380, 400, 0, 0, kBannerW, kBannerH},
          {1916, 500, 520, 0, 0, kDigitW, kDigitH},
          {1917, 500, 520, 0, 0, kDigitW, kDigitH},
          {1918, 590, 520, 0, 0, kDigitW, kDigitH},
          {1919, 590, 520, 0, 0, kDigitW, kDigitH},
          {1920, 680, 520, 0, 0, kDigitW, kDigitH},
          {1921, 680, 520, 0, 0, kDigitW, kDigitH},
          {1922, 770, 520, 0, 0, kDigitW, kDigitH},
          {1923, 770, 520, 0, 0, kDigitW, kDigitH}}},
        // star reward title
        {20, 120, {{823, 380, 40, 0, 0, 600.0f / 64, 100.0f / 64}}},
        // continue: the question at the top, the countdown's spot in the
        // middle, the credit digits (tens left of ones) and the prompt to
        // insert coins at the bottom; frames 100-199 are the continue of free
        // play or enough credits: no count, the prompt to press instead
        {74,
         296,
         {{938, 380, 40, 0, 0, 600.0f / 64, 100.0f / 64},
          {80, 640, 260},
          {1409, 596, 560, 100, 200, 1.25f, 1.5f},
          {1408, 680, 560, 100, 200, 1.25f, 1.5f},
          {2144, 596, 560, 100, 200, 1.25f, 1.5f},
          {2143, 680, 560, 100, 200, 1.25f, 1.5f},
          {732, 430, 670, 100, 200, 500.0f / 64, 70.0f / 64},
          {510, 380, 660, 0, 0, 600.0f / 64, 90.0f / 64, 100, 200}}},
        // game over: its background over the screen and the words large in
        // the middle (frame 160 is the one the screen holds)
        {87, 161, {{450, 0, 0, 0, 0, kFullW, kFullH}, {940, 230, 304, 0, 0, 900.0f / 64, 160.0f / 64}}},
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
                if ((f >= pic.skipFrom && f < pic.skipTo) || f < pic.showFrom || f >= pic.showTo) continue;
                stAnmPart p;
                p.image = pic.image;
                p.tx = pic.x;
                p.ty = pic.y;
                p.a = pic.sx;
                p.d = pic.sy;
                frames[f].push_back(p);
            }
        if (!WriteDataFile(root, sprite_anime_data_file[file.file], WriteAnm(frames), error)) return false;
    }
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("anime/resource/after_race", nsMkdata::WriteAfterRaceAnime);
