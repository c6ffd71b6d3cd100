#include "mkdata/RaceHudAnime.h"

#include <algorithm>
#include <string>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

std::vector<stHudPicture> Row(std::vector<int> images, float x, float y, float step) {
    std::vector<stHudPicture> row;
    for (int id : images) row.push_back({id, x, y}), x += step;
    return row;
}

std::vector<stHudPicture> Join(std::vector<stHudPicture> a, const std::vector<stHudPicture>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The city intros: the title and letter pictures of each city.
std::vector<stHudPicture> Intro(std::vector<int> images) { return Row(images, 360, 330, 60); }

}  // namespace

const std::vector<stHudFile>& RaceHudAnimeFiles() {
    static const std::vector<stHudFile> files = {
        {17, 120}, {18, 400}, {21, 390}, {22, 180}, {23, 150}, {24, 60},  {25, 200}, {26, 330},
        {27, 181}, {28, 30},  {29, 600}, {30, 200}, {31, 180}, {32, 290}, {33, 830}, {35, 300},
        {36, 180}, {37, 120}, {38, 120}, {39, 120}, {40, 120}, {34, 1},
    };
    return files;
}

const std::vector<stHudSegment>& RaceHudAnimeLayout() {
    // Time at the top centre; position and photo top left; the meter bottom
    // right; the nitro gauge bottom left; the remaining distance in the upper
    // centre with the mile marks below; the sign on the right; banners, the
    // start and the finish in the centre.
    const std::vector<stHudPicture> time = Join(Row({235, 136, 137, 138}, 560, 16, 60), {{179, 560, 84}});
    const std::vector<stHudPicture> timeUp = Join(time, Row({403, 236}, 560, 300, 120));
    const std::vector<stHudPicture> pos = Join(Row({401, 492}, 20, 20, 0), Join(Row({1268}, 12, 12, 0),
                                               Join(Row({67, 228}, 160, 30, 50), {{149, 160, 96}})));
    const std::vector<stHudPicture> posChange = Join(pos, Row({66, 227}, 160, 30, 50));
    const std::vector<stHudPicture> panel = Join(Row({401, 492, 900}, 20, 120, 0), {{1268, 12, 112}});
    const std::vector<stHudPicture> meter =
        Join(Join(Row({65}, 1100, 560, 0), Row({553, 554, 555}, 1140, 640, 40)),
             {{219, 1260, 660}, {177, 1110, 690}, {552, 1260, 600}, {80, 1180, 590}});
    const std::vector<stHudPicture> meterLamp = Join(meter, {{667, 1180, 540}});
    const std::vector<stHudPicture> gauge = Join(Row({148}, 20, 620, 0), Join(Row({178}, 20, 700, 0),
                                                 Row({220, 221, 222, 223, 224}, 90, 620, 30)));
    const std::vector<stHudPicture> bottle = {{293, 20, 540}};
    const std::vector<stHudPicture> bottleGlow = {{293, 20, 540}, {668, 20, 540}};
    const std::vector<stHudPicture> feet = Join(Row({1667}, 500, 140, 0), Row({674, 675, 676, 677, 825}, 580, 140, 50));
    const std::vector<stHudPicture> milePlural = Row({559, 826}, 600, 220, 60);
    const std::vector<stHudPicture> mileSingular = Row({558, 679}, 600, 220, 60);
    const std::vector<stHudPicture> kilo = Row({558, 559, 493}, 600, 220, 50);
    const std::vector<stHudPicture> sign = {{666, 1220, 300}, {665, 1220, 300}};
    const std::vector<stHudPicture> keep = Join(Row({139}, 440, 330, 0), Row({185, 183, 183, 187, 188, 184, 183, 186, 183, 181, 182, 237}, 440, 400, 40));
    const std::vector<stHudPicture> push = Join(Row({142}, 440, 330, 0), Row({193, 195, 194, 192, 189, 191, 190, 237}, 480, 400, 50));
    const std::vector<stHudPicture> caution = {{402, 600, 420}, {824, 600, 420}};
    const std::vector<stHudPicture> finish = Join(Row({131, 133, 134, 133, 135, 132}, 480, 280, 60), {{1295, 640, 220}});
    const std::vector<stHudPicture> second = Row({124, 278, 392}, 600, 400, 60);
    const std::vector<stHudPicture> first = Row({123, 277, 391}, 600, 400, 60);
    static const std::vector<stHudSegment> layout = {
        // time counter: appear, running, time-up, time-up loop
        {35, 0, 60, time}, {35, 60, 140, time}, {35, 200, 40, timeUp}, {35, 240, 60, timeUp},
        // position: appear, resting, gained, lost, finish
        {30, 0, 60, pos}, {30, 60, 61, pos}, {30, 121, 30, posChange}, {30, 151, 29, posChange},
        {30, 180, 20, pos},
        // photo panel: appear, resting, gained, lost, finish
        {25, 0, 60, panel}, {25, 60, 61, panel}, {25, 121, 29, panel}, {25, 150, 30, panel}, {25, 180, 20, panel},
        // meter: appear, resting, rev lamp, finish; the needle
        {23, 0, 50, meter}, {23, 50, 10, meter}, {23, 60, 60, meterLamp}, {23, 120, 30, meter},
        {24, 0, 60, {{291, -28, -4}}},
        // nitro gauge: appear, idle, (unused), start, burning, end, goal
        {26, 0, 60, gauge}, {26, 60, 60, gauge}, {26, 120, 60, gauge}, {26, 180, 30, gauge},
        {26, 210, 60, gauge}, {26, 270, 30, gauge}, {26, 300, 30, gauge},
        {28, 0, 30, {{241, 20, 500}}},
        // bottle: appear and idle, then one segment per state clip and loop
        {29, 0, 60, bottle}, {29, 60, 60, bottle}, {29, 120, 60, bottle}, {29, 180, 30, bottleGlow},
        {29, 210, 60, bottleGlow}, {29, 270, 30, bottle}, {29, 300, 30, bottle}, {29, 330, 30, bottle},
        {29, 360, 60, bottle}, {29, 420, 30, bottle}, {29, 450, 30, bottle}, {29, 480, 30, bottle},
        {29, 510, 60, bottle}, {29, 570, 30, bottle},
        // remaining feet: appear, one steady segment per digit case, disappear
        {32, 0, 30, feet}, {32, 30, 60, feet}, {32, 90, 60, feet}, {32, 150, 60, feet}, {32, 210, 60, feet},
        {32, 270, 20, feet},
        // mile and kilometre marks
        {33, 380, 10, milePlural}, {33, 390, 60, milePlural}, {33, 450, 20, milePlural},
        {33, 500, 10, mileSingular}, {33, 510, 60, mileSingular}, {33, 570, 20, mileSingular},
        {33, 740, 10, kilo}, {33, 750, 60, kilo}, {33, 810, 20, kilo},
        // corner sign: blue, yellow, red, exclamation loop and close
        {21, 0, 98, sign}, {21, 100, 98, sign}, {21, 200, 98, sign}, {21, 300, 60, sign}, {21, 360, 30, sign},
        {22, 0, 180, keep}, {31, 0, 180, push},
        {27, 0, 61, caution}, {27, 61, 60, caution}, {27, 121, 60, caution},
        // ready, set, go
        {36, 0, 60, Row({1145, 240}, 600, 330, 0)}, {36, 60, 60, Row({915, 165}, 600, 330, 0)},
        {36, 120, 60, Join(Row({198, 199}, 580, 330, 80), {{1295, 620, 260}})},
        // city intros
        {39, 0, 120, Intro({1288, 1290, 1132, 1129, 1131, 1128, 1130, 1133, 913, 1393, 1134})},
        {40, 0, 120, Intro({1136, 1035, 1036, 1038, 1037, 1034, 834, 1296, 1292, 1294, 1138})},
        {38, 0, 120, Intro({1140, 1137, 1143, 1144, 1141, 1142, 1139, 914, 1394, 1804, 1806})},
        {37, 0, 120, Intro({1772, 1776, 1769, 1773, 1771, 1775, 1770, 1774, 1595, 1832})},
        // finish banner; finishing position: 2nd..8th, then the winner
        {17, 0, 120, finish}, {18, 0, 100, second}, {18, 300, 100, first},
        // a rival behind: photo, frame and plate above the sprite's place
        {34, 0, 1, {{401, -32, -130}, {1278, -32, -130}, {143, -32, -160}}},
    };
    return layout;
}

namespace {

bool WriteRaceHudAnime(const std::string& root, std::string& error) {
    for (const stHudFile& file : RaceHudAnimeFiles()) {
        std::vector<std::vector<stAnmPart>> frames(file.frames);
        for (const stHudSegment& seg : RaceHudAnimeLayout()) {
            if (seg.file != file.file) continue;
            for (int f = seg.first; f < seg.first + seg.count && f < file.frames; ++f)
                for (const stHudPicture& pic : seg.pictures) {
                    stAnmPart p;
                    p.image = pic.image;
                    p.tx = pic.x + kHudAnimeDrift * float(f - seg.first);
                    p.ty = pic.y;
                    p.mul[3] = std::min(256, 128 + 16 * (f - seg.first));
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
MKDATA_WRITER("anime/resource/race_hud", nsMkdata::WriteRaceHudAnime);
