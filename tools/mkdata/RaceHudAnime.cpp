#include "mkdata/RaceHudAnime.h"

#include <algorithm>
#include <map>
#include <string>

#include "common/ImageTable.h"
#include "common/PixcamImageResourceManager.h"
#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

std::vector<stHudPicture> Row(std::vector<int> images, float x, float y, float step, float w = 0, float h = 0) {
    std::vector<stHudPicture> row;
    for (int id : images) row.push_back({id, x, y, w, h}), x += step;
    return row;
}

std::vector<stHudPicture> Join(std::vector<stHudPicture> a, const std::vector<stHudPicture>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A city intro: the name's letters in a row across the middle (a space
// leaves a gap), its title bars above and below and the name in kana under it.
std::vector<stHudPicture> Intro(const stHudIntro& c) {
    const std::string name = c.name;
    const float w = 76, step = 82;
    const float left = 680 - step * static_cast<float>(name.size()) / 2;
    std::vector<stHudPicture> out;
    if (c.barTop) out.push_back({c.barTop, 200, 160, 960, 18});
    if (c.barBottom) out.push_back({c.barBottom, 200, 352, 960, 18});
    for (size_t i = 0; i < name.size(); ++i)
        for (const auto& l : c.letters)
            if (l.first == name[i]) out.push_back({l.second, left + step * static_cast<float>(i), 188, w, 104});
    out.push_back({c.kanaPicture, 440, 298, 480, 48});
    out.push_back({c.kanaGlow, 440, 298, 480, 48});
    return out;
}

// A banner's letters in a row (0 leaves a word gap), centred on the screen.
std::vector<stHudPicture> Letters(const std::vector<int>& letters, float y, float w, float h) {
    const float step = w + 4;
    float x = 680 - step * static_cast<float>(letters.size()) / 2;
    std::vector<stHudPicture> out;
    for (int id : letters) {
        if (id) out.push_back({id, x, y, w, h});
        x += step;
    }
    return out;
}

}  // namespace

const std::vector<stHudIntro>& HudIntros() {
    static const std::vector<stHudIntro> intros = {
        {39, "CHICAGO", "シカゴ", 1288, 1290, 913, 1393,
         {{'C', 1129}, {'H', 1131}, {'I', 1132}, {'A', 1128}, {'G', 1130}, {'O', 1133}}},
        {40, "LONDON", "ロンドン", 1136, 1134, 834, 1296, {{'L', 1036}, {'O', 1038}, {'N', 1037}, {'D', 1034}}},
        {38, "SAN FRANCISCO", "サンフランシスコ", 1804, 0, 914, 1394,
         {{'S', 1141}, {'A', 1137}, {'N', 1139}, {'F', 1140}, {'R', 1142}, {'C', 1143}, {'I', 1144}, {'O', 1806}}},
        {37, "NEW YORK", "ニューヨーク", 1595, 0, 1832, 1776,
         {{'N', 1769}, {'E', 1770}, {'W', 1771}, {'Y', 1772}, {'O', 1773}, {'R', 1774}, {'K', 1775}}},
    };
    return intros;
}

const std::vector<stHudFile>& RaceHudAnimeFiles() {
    static const std::vector<stHudFile> files = {
        {17, 120}, {18, 400}, {21, 390}, {22, 180}, {23, 150}, {24, 60},  {25, 200}, {26, 330},
        {27, 181}, {28, 30},  {29, 600}, {30, 200}, {31, 180}, {32, 290}, {33, 830}, {35, 300},
        {36, 300}, {37, 245}, {38, 245}, {39, 245}, {40, 245}, {34, 1},
    };
    return files;
}

const std::vector<int>& HudPictureRows(int image) {
    static const std::map<int, std::vector<int>> rows = [] {
        std::map<int, std::vector<int>> m;
        const auto range = [](int lo, int hi) {
            std::vector<int> v;
            for (int r = lo; r <= hi; ++r) v.push_back(r);
            return v;
        };
        // time: label, three digits, line; time up
        m[235] = {149}, m[179] = {132}, m[403] = {176}, m[236] = {178};
        for (int id : {136, 137, 138}) m[id] = range(154, 163);
        // position: the place (1st..8th) and its suffix, the label, the photo and its frame
        m[67] = m[66] = range(133, 140), m[228] = m[227] = range(141, 148), m[149] = {125};
        // (1268 takes the player's frame picture, drawn at its own 64 x 64)
        m[401] = {199}, m[492] = {198}, m[900] = {332};
        // meter: dial, digits, unit, gear, transmission, rev lamp, needle
        m[65] = {216}, m[219] = {211, 212}, m[552] = range(218, 221), m[177] = {213, 214}, m[667] = {222};
        for (int id : {553, 554, 555}) m[id] = range(201, 210);
        m[291] = {215};
        // nitro: label, bar track, its five segments, bottle and glows, fire
        m[148] = {183}, m[178] = {191}, m[221] = {184}, m[220] = {185}, m[224] = {186}, m[223] = {187};
        m[222] = {188}, m[293] = {182}, m[668] = {192}, m[241] = {323};
        // remaining distance: label, digits, units; the mile and kilometre marks
        m[1667] = {263}, m[825] = {233, 234};
        for (int id : {674, 675, 676, 677}) m[id] = range(223, 232);
        for (int id : {558, 559}) m[id] = range(246, 255);
        m[826] = {256}, m[679] = {257}, m[493] = {258};
        // corner sign and its shadow
        m[665] = range(265, 278), m[666] = {282};
        // last-spurt banners and their letters
        m[139] = {283}, m[185] = {299}, m[183] = {297}, m[187] = {301}, m[188] = {302}, m[184] = {298};
        m[186] = {300}, m[181] = {295}, m[182] = {296}, m[237] = {291};
        m[142] = {294}, m[193] = {284}, m[195] = {285}, m[194] = {286}, m[192] = {287}, m[189] = {288};
        m[191] = {289}, m[190] = {290};
        // nitro caution; ready, set, go and the start flash
        m[402] = {292}, m[824] = {293};
        m[1145] = {354}, m[240] = {352}, m[915] = {357}, m[165] = {355}, m[198] = {347}, m[199] = {350};
        m[1295] = {344};
        // the city intros
        const int stage[][2] = {{1288, 358}, {1290, 359}, {1132, 365}, {1129, 361}, {1131, 363}, {1128, 360},
                                {1130, 362}, {1133, 364}, {913, 366},  {1393, 367}, {1134, 369}, {1136, 368},
                                {1035, 370}, {1036, 371}, {1038, 372}, {1037, 373}, {1034, 374}, {834, 375},
                                {1296, 376}, {1292, 378}, {1294, 377}, {1138, 379}, {1140, 383}, {1137, 381},
                                {1143, 385}, {1144, 386}, {1141, 380}, {1142, 384}, {1139, 382}, {914, 387},
                                {1394, 388}, {1804, 390}, {1806, 389}, {1772, 394}, {1776, 398}, {1769, 391},
                                {1773, 395}, {1771, 393}, {1775, 397}, {1770, 392}, {1774, 396}, {1595, 399},
                                {1832, 400}};
        for (const auto& s : stage) m[s[0]] = {s[1]};
        return m;
    }();
    static const std::vector<int> none;
    const auto it = rows.find(image);
    return it == rows.end() ? none : it->second;
}

const std::vector<stHudSegment>& RaceHudAnimeLayout() {
    // Time at the top centre, its digits the largest on the screen with the
    // speed's; the position large at the top left beside the photo; the
    // remaining distance and the mile marks under the time; the speed on its
    // dial at the bottom right; the nitro gauge and bottles at the bottom
    // left; the corner sign on the right; banners, the start and the finish
    // in the middle.
    const std::vector<stHudPicture> time =
        Join(Join(Row({235}, 520, 36, 0, 110, 42), Row({136, 137, 138}, 640, 8, 64, 62, 104)),
             {{179, 520, 116, 320, 6}});
    const std::vector<stHudPicture> timeUp = Join(time, {{403, 420, 300, 250, 110}, {236, 690, 300, 250, 110}});
    const std::vector<stHudPicture> photo = {{401, 20, 20, 96, 128}, {492, 20, 20, 96, 128}, {1268, 14, 14, 108, 140}};
    // (1268's size is its frame picture's: 108 x 140 of 64 x 64)
    const std::vector<stHudPicture> pos =
        Join(photo, {{67, 128, 16, 70, 96}, {228, 196, 28, 60, 46}, {149, 128, 118, 140, 28}});
    // A change shows the previous place for its first 10 frames, then only the
    // new one, on which the clip stops.
    const std::vector<stHudPicture> posLeaving = pos;
    const std::vector<stHudPicture> posArriving =
        Join(photo, {{66, 128, 16, 70, 96}, {227, 196, 28, 60, 46}, {149, 128, 118, 140, 28}});
    // The console sets the photo panel 45 pixels right: it lies on the position's photo.
    const std::vector<stHudPicture> panel = {
        {401, -25, 20, 96, 128}, {492, -25, 20, 96, 128}, {1268, -31, 14, 108, 140}, {900, -25, 20, 96, 128}};
    // The dial is 270 pixels across with the needle's pivot (the picture 80
    // spot, where the needle animation hangs) at its centre; the digits sit
    // in the dial's open bottom.
    const std::vector<stHudPicture> meter = {
        {65, 1072, 478, 270, 270},  {553, 1135, 630, 48, 80},  {554, 1183, 630, 48, 80}, {555, 1231, 630, 48, 80},
        {219, 1167, 710, 80, 28},   {552, 1010, 676, 46, 62},  {177, 1004, 644, 60, 28}, {80, 1207, 613}};
    const std::vector<stHudPicture> meterLamp = Join(meter, {{667, 1180, 452, 54, 24}});
    const std::vector<stHudPicture> gauge =
        Join({{148, 20, 600, 140, 36}, {178, 20, 640, 246, 26}}, Row({220, 221, 222, 223, 224}, 24, 643, 48, 44, 20));
    const std::vector<stHudPicture> bottle = {{293, 20, 676, 54, 78}};
    const std::vector<stHudPicture> bottleGlow = {{293, 20, 676, 54, 78}, {668, 20, 676, 54, 78}};
    const std::vector<stHudPicture> feet =
        Join(Join(Row({1667}, 460, 132, 0, 160, 36), Row({674, 675, 676, 677}, 628, 124, 44, 42, 54)),
             {{825, 808, 134, 60, 36}});
    const std::vector<stHudPicture> milePlural = {{559, 600, 188, 42, 54}, {826, 648, 196, 120, 36}};
    const std::vector<stHudPicture> mileSingular = {{558, 600, 188, 42, 54}, {679, 648, 196, 120, 36}};
    const std::vector<stHudPicture> kilo = {{558, 600, 188, 42, 54}, {559, 644, 188, 42, 54}, {493, 692, 196, 70, 36}};
    const std::vector<stHudPicture> sign = {{666, 1226, 306, 104, 104}, {665, 1222, 300, 104, 104}};
    const std::vector<stHudPicture> keep =
        Join({{139, 300, 290, 760, 150}}, Letters({185, 183, 183, 187, 0, 188, 184, 183, 0, 186, 183, 181, 182, 237}, 322, 46, 84));
    const std::vector<stHudPicture> push =
        Join({{142, 330, 290, 700, 150}}, Letters({193, 195, 194, 192, 0, 189, 192, 191, 189, 190, 237}, 322, 50, 84));
    const std::vector<stHudPicture> caution = {{402, 430, 420, 500, 90}, {824, 430, 420, 500, 90}};
    const std::vector<stHudPicture> finish =
        Join({{1295, 340, 200, 680, 240}}, Row({131, 133, 134, 133, 135, 132}, 386, 250, 100, 96, 136));
    // The finishing place comes up in the middle under the banner's letters,
    // then stands small at the top centre for the rest of the finish camera,
    // clear of the car and of the banner.
    const std::vector<stHudPicture> second = {
        {124, 500, 400, 360, 200}, {278, 500, 400, 360, 200}, {392, 500, 400, 360, 200}};
    const std::vector<stHudPicture> first = {
        {123, 500, 400, 360, 200}, {277, 500, 400, 360, 200}, {391, 500, 400, 360, 200}};
    const std::vector<stHudPicture> secondTop = {
        {124, 560, 20, 240, 134}, {278, 560, 20, 240, 134}, {392, 560, 20, 240, 134}};
    const std::vector<stHudPicture> firstTop = {
        {123, 560, 20, 240, 134}, {277, 560, 20, 240, 134}, {391, 560, 20, 240, 134}};
    static const std::vector<stHudSegment> layout = {
        // time counter: appear, running, time-up, time-up loop
        {35, 0, 60, time}, {35, 60, 140, time}, {35, 200, 40, timeUp}, {35, 240, 60, timeUp},
        // position: appear, resting, gained, lost, finish
        {30, 0, 60, pos}, {30, 60, 61, pos}, {30, 121, 10, posLeaving}, {30, 131, 20, posArriving},
        {30, 151, 10, posLeaving}, {30, 161, 19, posArriving},
        {30, 180, 20, pos, true},
        // photo panel: appear, resting, gained, lost, finish
        {25, 0, 60, panel}, {25, 60, 61, panel}, {25, 121, 29, panel}, {25, 150, 30, panel},
        {25, 180, 20, panel, true},
        // meter: appear, resting, rev lamp, finish (the needle, which takes its
        // colour from the meter's spot, fades out with it); the needle,
        // pointing up from its pivot
        {23, 0, 50, meter}, {23, 50, 10, meter}, {23, 60, 60, meterLamp}, {23, 120, 30, meter, true},
        {24, 0, 60, {{291, -8, -118, 16, 130}}},
        // nitro gauge: appear, idle, (unused), start, burning, end, goal
        {26, 0, 60, gauge}, {26, 60, 60, gauge}, {26, 120, 60, gauge}, {26, 180, 30, gauge},
        {26, 210, 60, gauge}, {26, 270, 30, gauge}, {26, 300, 30, gauge},
        {28, 0, 30, {{241, 14, 560, 66, 66}}},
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
        // ready, set, go: the console starts the intro when the engine's count
        // reads 8.083 s (485 frames), so the 245 intro frames and the 240 of
        // ready and set put GO on the frame the race starts
        {36, 0, 120, {{1145, 430, 400, 500, 140}, {240, 430, 400, 500, 140}}},
        {36, 120, 120, {{915, 480, 400, 400, 140}, {165, 480, 400, 400, 140}}},
        {36, 240, 60, {{1295, 440, 340, 480, 280}, {198, 514, 390, 160, 180}, {199, 686, 390, 160, 180}}},
        // city intros: Chicago, London, San Francisco, New York
        {39, 0, 245, Intro(HudIntros()[0])}, {40, 0, 245, Intro(HudIntros()[1])},
        {38, 0, 245, Intro(HudIntros()[2])}, {37, 0, 245, Intro(HudIntros()[3])},
        // finish banner; finishing position: 2nd..8th, then the winner
        {17, 0, 120, finish}, {18, 0, 40, second}, {18, 40, 60, secondTop},
        {18, 300, 40, first}, {18, 340, 60, firstTop},
        // a rival behind: photo, frame and plate above the sprite's place
        {34, 0, 1, {{401, -34, -136, 68, 88}, {1278, -38, -140, 76, 96}, {143, -34, -170, 68, 30}}},
    };
    return layout;
}

bool HudRowSize(int row, float* w, float* h) {
    static const std::map<int, std::pair<float, float>> sizes = [] {
        std::map<int, std::pair<float, float>> m;
        for (const stHudSegment& seg : RaceHudAnimeLayout())
            for (const stHudPicture& pic : seg.pictures)
                if (pic.w > 0 && pic.h > 0)
                    for (int r : HudPictureRows(pic.image)) m[r] = {pic.w, pic.h};
        return m;
    }();
    const auto it = sizes.find(row);
    if (it == sizes.end()) return false;
    *w = it->second.first, *h = it->second.second;
    return true;
}

namespace {

// The photo spot: the console shows the player's or a rival's photo there.
constexpr int kPhotoSpot = 401;

bool WriteRaceHudAnime(const std::string& root, std::string& error) {
    for (const stHudFile& file : RaceHudAnimeFiles()) {
        std::vector<std::vector<stAnmPart>> frames(file.frames);
        for (const stHudSegment& seg : RaceHudAnimeLayout()) {
            if (seg.file != file.file) continue;
            for (int f = seg.first; f < seg.first + seg.count && f < file.frames; ++f)
                for (const stHudPicture& pic : seg.pictures) {
                    stAnmPart p;
                    p.image = pic.image;
                    // A size scales the picture, or the rectangle the console puts in its place.
                    if (pic.w > 0 && pic.h > 0) {
                        float nw = ImageFileList[pic.image].size[0], nh = ImageFileList[pic.image].size[1];
                        const std::vector<int>& rows = HudPictureRows(pic.image);
                        if (pic.image == kPhotoSpot) {
                            // The console puts a photo there.
                            nw = static_cast<float>(PIXCAM_SIZE_W), nh = static_cast<float>(PIXCAM_SIZE_H);
                        } else if (!rows.empty()) {
                            const stImageUVData& r = ImageUVList[rows[0]];
                            nw = r.uvSize[0] * ImageFileList[r.imageId].size[0];
                            nh = r.uvSize[1] * ImageFileList[r.imageId].size[1];
                        }
                        p.a = pic.w / nw;
                        p.d = pic.h / nh;
                    }
                    p.tx = pic.x + kHudAnimeDrift * float(f - seg.first);
                    p.ty = pic.y;
                    // (an exit is clear on its last two frames: the one a part hides
                    // after may be either)
                    p.mul[3] =
                        seg.fadeOut
                            ? std::max(0, 256 * (seg.first + seg.count - 2 - f) / std::max(seg.count - 2, 1))
                            : std::min(256, 128 + 16 * (f - seg.first));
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
