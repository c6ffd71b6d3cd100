// Sample data of the entry list, the battle rule title, the wait for
// challengers and the battle wait: their animations at the lengths the
// screens play, the car angles and list offset, and the battle title page's
// car camera.
#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

struct stPlaced {
    int image;
    float x, y, scale;
};

std::string Anime(int frames, const std::vector<stPlaced>& pictures) {
    std::vector<std::vector<stAnmPart>> out(frames);
    for (int f = 0; f < frames; ++f)
        for (const stPlaced& p : pictures) {
            stAnmPart part;
            part.image = p.image;
            part.tx = p.x + 0.25f * float(f % 60);
            part.ty = p.y;
            part.a = part.d = p.scale;
            out[f].push_back(part);
        }
    return WriteAnm(out);
}

// One large picture sliding down over the screen in 100 frames and resting.
std::string Shutter() {
    std::vector<std::vector<stAnmPart>> out(120);
    for (int f = 0; f < 120; ++f) {
        stAnmPart part;
        part.image = 525;
        part.a = part.d = 24.0f;
        // Resting above the top: the picture's caption stays off the screen.
        part.ty = -1836.0f + 1536.0f * float(f < 100 ? f : 100) / 100.0f;
        out[f].push_back(part);
    }
    return WriteAnm(out);
}

// The battle wait: the waiting lettering slides in (frames 0-29), pulses
// while the cabinets gather (30-89, played as a loop) and slides out (90-119).
std::string BattleWait() {
    std::vector<std::vector<stAnmPart>> out(120);
    for (int f = 0; f < 120; ++f) {
        stAnmPart part;
        part.image = 214;  // sel_wait_moji
        part.a = part.d = 4.0f;
        part.ty = 340.0f;
        if (f < 30) {
            part.tx = -400.0f + 960.0f * float(f) / 29.0f;
        } else if (f < 90) {
            part.tx = 560.0f;
            part.a = part.d = 4.0f + 0.4f * float((f - 30) % 30 < 15 ? (f - 30) % 30 : 30 - (f - 30) % 30) / 15.0f;
        } else {
            part.tx = 560.0f + 960.0f * float(f - 90) / 29.0f;
        }
        out[f].push_back(part);
    }
    return WriteAnm(out);
}

bool WriteEntryListAnime(const std::string& root, std::string& error) {
    struct stFile {
        int index;
        std::string bytes;
    };
    const stFile files[] = {
        // the entry screen over its city background
        {80, Anime(255, {{857, 0, 0, 20.0f}})},
        // the shutter closing over the list from the top
        {99, Shutter()},
        // the battle title lettering
        {132, Anime(160, {{373, 400, 80, 4.0f}})},
        {133, Anime(160, {{986, 400, 80, 4.0f}})},
        {143, BattleWait()},
    };
    for (const stFile& f : files)
        if (!WriteDataFile(root, sprite_anime_data_file[f.index], f.bytes, error)) return false;
    return true;
}

}  // namespace
}  // namespace nsMkdata

// After "anime/resource", whose generic files these replace.
MKDATA_WRITER("anime/resource/entry_list", nsMkdata::WriteEntryListAnime);
