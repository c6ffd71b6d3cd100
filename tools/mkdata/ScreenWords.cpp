// The words of the sample pictures, one table per screen: what each picture
// of the title, the logos, the attract demo, the credit display, the select
// screens, the rules, the entry list, the after-race screens, the continue
// and the game over says on the 1360 x 768 screen. Backgrounds, bands,
// windows and flashes are named by no table and stay plain panels. The
// game and its maker have no names in the system's texts; the sample data
// calls them by the project's name.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mkdata/CourseLine.h"
#include "mkdata/PictureWords.h"
#include "mkdata/Shapes.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {

namespace {

struct stWords {
    int id;
    const char* text;
};

const char kGame[] = "RACEGAME";
const char kMaker[] = "RACEGAME\nTEAM";

// The title: logo, maker mark, serial label, link indicator.
const stWords kTitle[] = {
    {260, kGame}, {544, kGame}, {892, kGame}, {893, kGame}, {213, kMaker}, {387, "S/N"},
    {259, "LINK"}, {480, "LINK\n1"}, {481, "LINK\n2"}, {482, "LINK\n3"}, {483, "LINK\n4"},
    {804, "CITY STREET RACING"},
};

// The logo screens: the game's logo, the maker's, the car makers', the
// fiction notice before the logo.
const stWords kLogos[] = {
    {169, kGame},
    {251, kMaker},
    {619, "MAZDA  NISSAN\nSUBARU  MITSUBISHI"},
    {859, "THIS GAME IS A WORK OF FICTION.\nDRIVE SAFELY AND OBEY\nTHE TRAFFIC LAWS."},
};

// The attract demo and the 3D explanation.
const stWords kAttract[] = {
    {1117, "NITRO!\nPRESS THE NITRO BUTTON"}, {653, "INSERT COIN"}, {1116, "INSERT COIN"},
    {896, "2D"}, {897, "3D"}, {1267, "3D-MAX"}, {215, "3D\nBUTTON"}, {174, "3D\nBUTTON"},
    {272, "PRESS"}, {276, "LIVE"}, {1122, "3D SEAT"}, {805, "YOU"},
};

// The credit display and the coin counts.
const stWords kCredit[] = {
    {509, "CREDIT"}, {1065, "FREE PLAY"}, {1174, "/"}, {934, "x"},
};

// The selection screens' common parts: the prompts along the bottom.
const stWords kSelectCommon[] = {
    {422, "PRESS THE\nGAS PEDAL"}, {423, "PRESS THE\nGAS PEDAL"}, {424, "PRESS THE\nGAS PEDAL"},
    {425, "PRESS THE\nGAS PEDAL"}, {426, "PRESS THE\nGAS PEDAL"}, {427, "PRESS THE\nGAS PEDAL"},
    {835, "PRESS THE\nGAS PEDAL"}, {428, "ENTER\nYOUR PIN"}, {836, "ENTER\nYOUR PIN"}, {429, "PHOTO"},
    {838, "PHOTO"}, {322, "SKIP"}, {430, "SKIP"}, {681, "SKIP"}, {502, "DECIDE"}, {916, "DECIDE"},
    {503, "SELECT"}, {917, "SELECT"}, {584, "MISSION"}, {837, "NITRO"},
    {585, "NITRO"}, {586, "NITRO"}, {587, "NITRO"}, {588, "NITRO"}, {589, "NITRO"}, {590, "NITRO"},
    {166, "3D ERROR"}, {757, "EMERGENCY"}, {858, "LINK RESET"},
};

// Car and colour selection.
const stWords kCarSelect[] = {
    {203, "CAR SELECT"}, {504, "COLOR SELECT"}, {431, "<"}, {432, ">"}, {443, "PIN PLAYER"},
    {591, "KEY IN\nYOUR PIN"}, {506, "PIN"}, {700, "1"}, {701, "2"}, {702, "3"}, {703, "4"}, {704, "5"},
};

// Course selection.
const stWords kCourseSelect[] = {
    {244, "COURSE SELECT"}, {598, "START"}, {705, "FINISH"},
};

// The rule pages.
const stWords kRules[] = {
    {373, "RULES"}, {258, "READY?"}, {649, "READY?"}, {801, "LET'S FIND OUT!"}, {800, "RULES"},
    {252, "MODE SELECT"}, {527, "SOLO"}, {358, "VS"}, {875, "SOLO"}, {876, "SOLO"}, {620, "VS"}, {621, "VS"},
};

// The entry list.
const stWords kEntryList[] = {
    {250, "ENTRY LIST"}, {208, "PLEASE WAIT"}, {168, "YOU"}, {461, "YOU"}, {353, "1P"}, {354, "2P"},
    {355, "3P"}, {356, "4P"}, {759, "1P"}, {760, "2P"}, {761, "3P"}, {762, "4P"}, {763, "FRIEND"},
    {874, "READY"}, {245, "GET READY"}, {246, "GOOD LUCK"},
};

// The after-race screens: the star reward, the dress-up, the nitro
// information with its PIN question, the photo consent.
const stWords kAfterRace[] = {
    {823, "STARS"}, {1665, "STARS"}, {1666, "STARS"}, {1768, "BONUS"},
    {1760, "STAGE 1"}, {1761, "STAGE 2"}, {1762, "STAGE 3"}, {1763, "STAGE 4"}, {1764, "STAGE 5"},
    {1765, "STAGE 6"}, {1766, "STAGE 7"}, {1767, "STAGE 8"}, {2045, "STAGE 1"}, {2046, "STAGE 2"},
    {2047, "STAGE 3"}, {2048, "STAGE 4"}, {2049, "STAGE 5"}, {2050, "STAGE 6"}, {2051, "STAGE 7"},
    {2052, "STAGE 8"},
    {755, "NEW"}, {1180, "NEW"}, {1178, "EQUIPPED"}, {1179, "EQUIPPED"}, {1679, "EQUIPPED"},
    {1428, "DEFAULT"}, {1429, "DEFAULT"}, {1813, "DEFAULT"}, {1786, "STOCK"}, {1787, "STOCK"},
    {2153, "STOCK"}, {939, ">"},
    {460, "REGISTER\nA PIN?"}, {863, "REGISTER\nA PIN?"}, {1204, "REGISTER\nA PIN?"}, {206, "YOU'VE EARNED"}, {517, "YOU'VE EARNED"},
    {458, "THAT'S SOME\nDRIVING!"}, {860, "THAT'S SOME\nDRIVING!"}, {147, "NITRO"}, {205, "PRESS\nENTER"},
    {247, "PRESS\nENTER"},
    {774, "MAY WE USE\nYOUR PHOTO?"}, {883, "MAY WE USE\nYOUR PHOTO?"}, {528, "NO"}, {529, "YES"},
    {530, "NO"}, {531, "YES"}, {879, "NO"}, {880, "YES"}, {881, "NO"}, {882, "YES"}, {1217, "NO"},
};

// The continue screen.
const stWords kContinue[] = {
    {938, "CONTINUE?"}, {732, "INSERT COIN"}, {510, "PRESS THE GAS PEDAL\nOR NITRO"}, {753, "PLEASE"},
    {603, "COINS"}, {849, "COINS"}, {850, "COINS"}, {851, "NITRO"}, {852, "NITRO"}, {853, "NITRO"},
};

// The game over and its closing picture.
const stWords kGameOver[] = {
    {940, "GAME OVER"}, {941, "GAME OVER"}, {942, "GAME OVER"}, {943, "GAME OVER"}, {608, kMaker},
    {170, "THANK YOU FOR PLAYING\n\nPRODUCED BY\nTHE RACEGAME TEAM"},
};

// The PIN entry.
const stWords kPin[] = {
    {212, "PIN"}, {256, "ENTER YOUR PIN"}, {539, "ENTER"}, {540, "PRESS\nENTER"}, {368, "YOUR PIN"},
    {463, "GAME DATA"}, {888, "GAME DATA"}, {369, "0"}, {370, "5"}, {371, "6"}, {372, "7"},
};

struct stScreen {
    const stWords* words;
    size_t count;
};

template <size_t N>
stScreen Screen(const stWords (&w)[N]) {
    return {w, N};
}

const std::vector<stScreen>& Screens() {
    static const std::vector<stScreen> screens = {
        Screen(kTitle),   Screen(kLogos),      Screen(kAttract),  Screen(kCredit),    Screen(kSelectCommon),
        Screen(kCarSelect), Screen(kCourseSelect), Screen(kRules), Screen(kEntryList), Screen(kAfterRace),
        Screen(kContinue), Screen(kGameOver),  Screen(kPin),
    };
    return screens;
}

std::string ScreenPictureText(int id, stRGBA*) {
    for (const stScreen& s : Screens())
        for (size_t i = 0; i < s.count; ++i)
            if (s.words[i].id == id) return s.words[i].text;
    return std::string();
}

// The colour swatches of the colour choice: each in the body colour it
// selects (the car tables' eight hues), inside a white rim.
const stRGBA kHues[8] = {{235, 235, 235, 255}, {25, 25, 28, 255},    {200, 20, 25, 255}, {25, 60, 200, 255},
                         {240, 200, 20, 255},  {170, 172, 178, 255}, {20, 150, 60, 255}, {240, 110, 20, 255}};

int SwatchColour(int id) {
    // Runs of eight, colour 1..8, for each car's small and large swatches
    // and palettes.
    const std::string stem = PictureStem(id);
    const bool swatch = stem.compare(0, 18, "sel_car_new_color_") == 0 || stem.compare(0, 18, "sel_car_colpalette") == 0;
    if (!swatch || stem.size() < 2) return 0;
    const int n = (stem[stem.size() - 2] - '0') * 10 + (stem.back() - '0');
    return n >= 1 && n <= 8 ? n : 0;
}

bool PaintSwatch(int id, tdPixelFn* pixel) {
    const int n = SwatchColour(id);
    if (!n) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    const stRGBA hue = kHues[n - 1];
    *pixel = [w, h, hue](int, int, int x, int y) {
        const float side = static_cast<float>(std::min(w, h)), rim = std::max(2.0f, side / 12);
        stRGBA c = Over({0, 0, 0, 0}, {250, 250, 250, 255}, RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, side / 5));
        return Over(c, hue, RoundedRect(x, y, rim, rim, w - rim, h - rim, side / 5 - rim));
    };
    return true;
}

// The course selection's city pictures: the course's own outline from its
// course line on a dark map of the picture's tint, the start marked, the
// city's name below.
bool PaintCourseMap(int id, tdPixelFn* pixel) {
    static const struct {
        int id, course;
        const char* name;
    } kMaps[] = {{1057, 1, "CHICAGO"}, {920, 2, "LONDON"}, {508, 3, "SAN FRANCISCO"}, {507, 4, "NEW YORK"}};
    int course = 0;
    const char* name = "";
    for (const auto& m : kMaps)
        if (m.id == id) course = m.course, name = m.name;
    if (!course) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    const std::vector<stVector3> line = CourseLinePoints(course);
    if (line.empty()) return false;
    // The line's x and z fitted into the picture above the name's band.
    float x0 = line[0].x, x1 = x0, z0 = line[0].z, z1 = z0;
    for (const stVector3& p : line) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    const float band = h * 0.18f, margin = std::min(w, h) * 0.08f;
    const float scale = std::min((w - 2 * margin) / std::max(1.0f, x1 - x0), (h - band - 2 * margin) / std::max(1.0f, z1 - z0));
    const float ox = (w - (x1 - x0) * scale) / 2, oy = margin + (h - band - 2 * margin - (z1 - z0) * scale) / 2;
    auto xy = std::make_shared<std::vector<float>>();
    for (const stVector3& p : line) xy->push_back(ox + (p.x - x0) * scale), xy->push_back(oy + (p.z - z0) * scale);
    auto label = std::make_shared<clTextLayout>(name, w, static_cast<int>(band), 0, static_cast<int>(band / 8));
    const float width = std::max(2.0f, std::min(w, h) / 40.0f);
    const int labelTop = h - static_cast<int>(band);
    // The distance to the outline, worked out only near each segment (the
    // rest of the map is far from it).
    auto near = std::make_shared<std::vector<float>>(static_cast<size_t>(w) * h, 1e9f);
    const size_t n = xy->size() / 2;
    const float reach = width + 3;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const std::vector<float> seg = {(*xy)[2 * i], (*xy)[2 * i + 1], (*xy)[2 * j], (*xy)[2 * j + 1]};
        const int x0 = std::max(0, static_cast<int>(std::min(seg[0], seg[2]) - reach));
        const int x1 = std::min(w - 1, static_cast<int>(std::max(seg[0], seg[2]) + reach));
        const int y0 = std::max(0, static_cast<int>(std::min(seg[1], seg[3]) - reach));
        const int y1 = std::min(h - 1, static_cast<int>(std::max(seg[1], seg[3]) + reach));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float& d = (*near)[static_cast<size_t>(y) * w + x];
                d = std::min(d, PolylineDistance(x, y, seg, false));
            }
    }
    // The map's ground is a dark shade of the picture's own colour, so each
    // city's map is told by its tint too.
    const stRGBA tint = SpriteColor(id);
    *pixel = [w, h, xy, near, label, width, labelTop, tint](int, int, int x, int y) {
        stRGBA c = Mix(Shade(tint, -0.6f), Shade(tint, -0.4f), static_cast<float>(y) / h);
        const float d = (*near)[static_cast<size_t>(y) * w + x];
        c = Over(c, {60, 200, 255, 255}, std::min(1.0f, std::max(0.0f, width + 2 - d)) * 0.35f);
        c = Over(c, {235, 245, 255, 255}, std::min(1.0f, std::max(0.0f, width / 2 + 0.5f - d)));
        c = Over(c, {255, 60, 40, 255}, Disc(x, y, (*xy)[0], (*xy)[1], width * 2.2f));
        if (y >= labelTop) c = Over(c, {255, 255, 255, 255}, label->coverage(x, y - labelTop) / 255.0f);
        return c;
    };
    return true;
}

// The menu backgrounds' effect pictures (1601..1610): three light rings
// with dark edges, clear between them, laid over the background's colour.
bool PaintBackgroundEffect(int id, tdPixelFn* pixel) {
    if (id < 1601 || id > 1610) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    *pixel = [w, h](int, int, int x, int y) {
        const float cx = w / 2.0f, cy = h / 2.0f, side = static_cast<float>(std::min(w, h));
        stRGBA c{0, 0, 0, 0};
        for (int k = 1; k <= 3; ++k) {
            const float r = side * (0.16f * k), band = side * 0.03f, edge = std::max(2.0f, side / 120);
            c = Over(c, {10, 10, 20, 255}, Ring(x, y, cx, cy, r - band - edge, r + band + edge));
            c = Over(c, {250, 250, 240, 255}, Ring(x, y, cx, cy, r - band, r + band));
        }
        return c;
    };
    return true;
}

}  // namespace

}  // namespace nsMkdata

MKDATA_PICTURE_TEXT(nsMkdata::ScreenPictureText);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintBackgroundEffect);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintSwatch);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintCourseMap);
// The course screen shows each city's picture in the place of 1057, as large.
MKDATA_PICTURE_SCALE(920, 6, 6);
MKDATA_PICTURE_SCALE(507, 6, 6);
MKDATA_PICTURE_SCALE(508, 6, 6);
