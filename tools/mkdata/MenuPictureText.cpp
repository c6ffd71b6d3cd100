// What the menu widgets' sample pictures say: digits, counts, PIN marks and
// messages, the 2D/3D indicator captions, the cars' names on their icons and
// logos and the dress-up kinds, so a screenshot of a menu page reads like
// the screen it stands for; the photo frames as frames with their numbers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ImageTable.h"
#include "game/Game.h"
#include "mkdata/PictureWords.h"
#include "mkdata/Shapes.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {

namespace {

struct stDigitRun {
    int first;  // picture of the digit 0; the run holds 0..9
    stRGBA ink;
    bool ownInk;
};

const stRGBA kWhite{255, 255, 255, 255};
const stRGBA kBronze{205, 127, 50, 255};
const stRGBA kSilver{200, 200, 210, 255};
const stRGBA kGold{255, 200, 40, 255};

const stDigitRun kDigitRuns[] = {
    {722, {}, false},   // credit display
    {924, {}, false},   // price
    {1160, {}, false},  // coins needed
    {112, {}, false},   // time count
    {469, {}, false},   // time count outline
    {343, {}, false},   // star count
    {1083, kWhite, true},  {1095, kWhite, true},  // profile digits
    {1222, kBronze, true}, {1245, kSilver, true}, {966, kGold, true},
    // the continue's credit digits (tens and ones, and their mirrored twins)
    {733, {}, false}, {743, {}, false}, {1615, {}, false}, {1625, {}, false},
    {1398, {}, false}, {1408, {}, false}, {2133, {}, false}, {2143, {}, false},
};

struct stNamed {
    int id;
    const char* text;
};

const stNamed kNamed[] = {
    {935, "2"}, {936, "3"}, {937, "4"},  // link counts
    {615, "STAR"}, {1074, "STAR\n100"}, {1205, "STAR\n1000"},
    {638, "_"},
    // PIN messages, by what each tells the player.
    {363, "PIN\nSAVED"}, {362, "PIN OK"}, {777, "TIME\nUP"}, {533, "PIN IN\nUSE"},
    {537, "4 DIGITS\nOR MORE"}, {535, "TOO\nLONG"}, {538, "12 DIGITS\nMAX"}, {532, "NOT\nREGISTERED"},
    {366, "CHOOSE\nA PIN"}, {367, "ENTER\nYOUR PIN"}, {365, "CHECKING"}, {536, "TIME\nUP"},
    // The 3D switch indicator.
    {599, "2D"}, {600, "3D"}, {601, "2D"}, {602, "3D"}, {922, "3D\nMAX"}, {923, "3D\nMAX"},
    {1061, "3D\nMAX"}, {1598, "3D-MAX"}, {1599, "3D-MAX"},
    // The photo shot: notices, the message before the shot, the skill borders.
    {633, "PHOTO\nTIME"}, {634, "PHOTO\nDONE"}, {632, "SMILE\n5 SEC"}, {462, "PRESS\nNITRO"},
    {766, "NO\nSKILL"}, {956, "SKILL\n1"}, {957, "SKILL\n2"}, {958, "SKILL\n3"}, {959, "SKILL\n4"},
    {960, "SKILL\n5"}, {961, "SKILL\n6"}, {962, "SKILL\n7"}, {963, "SKILL\n8"},
    // Profile badges; the register-a-PIN question's yes and no sides.
    {902, "BADGE\n1"}, {903, "BADGE\n2"}, {904, "BADGE\n3"}, {905, "BADGE\n4"}, {906, "BADGE\n5"},
    {907, "BADGE\n6"}, {908, "BADGE\n7"}, {909, "BADGE\n8"}, {494, "BADGE"},
    {512, "FREE"}, {953, "YES"}, {954, "YES"}, {861, "NO"}, {862, "NO"},
};

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The car strip's pictures by slot: large, small, tuned large, tuned small
// icon and name logo.
const int kCarPictures[8][5] = {
    {1153, 1155, 1807, 1810, 918},   {1668, 1669, 2209, 2211, 1396}, {1299, 1302, 1833, 1836, 1050},
    {1808, 1811, 2223, 2224, 1670},  {1154, 1156, 1809, 1812, 919},  {1044, 1048, 1780, 1784, 843},
    {1300, 1303, 1834, 1837, 1051},  {2210, 2212, 2324, 2325, 2003},
};

// The dress-up pictures by part kind (wheel, vinyl, aero, bonnet, fin, wing):
// title, title overlay, part overlay.
const int kDressUpPictures[6][3] = {{1681, 2039, 1426}, {1680, 2038, 1425}, {1639, 1902, 1308},
                                    {1788, 2154, 1635}, {1431, 1814, 1175}, {1640, 1903, 1338}};
const char* const kDressUpKinds[6] = {"WHEEL", "VINYL", "AERO", "BONNET", "FIN", "WING"};

// The car's name from the game's car names, in capitals; the slot's car is
// the one its name logo stands for.
std::string CarName(int slot) {
    static const struct {
        const char* model;
        enGameCarId car;
    } kModels[] = {{"maz_fd3s", enGameCarId(7)},       {"mazda_rx7_fc", enGameCarId(2)}, {"mazda_rx8", enGameCarId(3)},
                   {"mazda_roadster", enGameCarId(4)}, {"nis_z34", enGameCarId(5)},      {"nis_bnr34", enGameCarId(6)},
                   {"mit_cz4a", enGameCarId(8)},       {"subaru_impreza", enGameCarId(1)}};
    const std::string stem = PictureStem(kCarPictures[slot][4]);
    for (const auto& m : kModels)
        if (stem.find(m.model) != std::string::npos) {
            std::string name = clGame::GetCarIdName(m.car);
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return name;
        }
    return std::string();
}

// Photo frame pictures of every frame set, by their frame number.
const std::map<int, int>& FramePictures() {
    static const std::map<int, int> frames = [] {
        std::map<int, int> m;
        for (int car = 1; car <= 8; ++car)
            for (int colour = 1; colour <= 8; ++colour)
                for (int frame = 1; frame <= 10; ++frame) {
                    const int id = clGame::GetCamFrameImageId(0, frame, 0, car, colour);
                    if (id > 1) m[id] = frame;
                }
        return m;
    }();
    return frames;
}

std::string MenuPictureText(int id, stRGBA* ink) {
    for (const stDigitRun& run : kDigitRuns)
        if (id >= run.first && id < run.first + 10) {
            if (run.ownInk) *ink = run.ink;
            return std::to_string(id - run.first);
        }
    if (id >= 778 && id <= 789) return "*";  // PIN asterisks
    if (id >= 623 && id <= 631) return std::to_string(id - 622);  // the photo's countdown
    if (id == 767) return "10";
    if (id >= 1916 && id <= 1935) return std::to_string((id - 1916) / 2);  // the star stage's digit pairs
    if (id >= 1233 && id <= 1244) return kMonths[id - 1233];
    for (const stNamed& n : kNamed)
        if (n.id == id) return n.text;
    static const char* const kCarKinds[5] = {"", "", "TUNED", "TUNED", ""};
    for (int slot = 0; slot < 8; ++slot)
        for (int k = 0; k < 5; ++k)
            if (kCarPictures[slot][k] == id) {
                const std::string name = CarName(slot);
                return *kCarKinds[k] ? name + "\n" + kCarKinds[k] : name;
            }
    for (int kind = 0; kind < 6; ++kind)
        for (int k = 0; k < 2; ++k)
            if (kDressUpPictures[kind][k] == id) return kDressUpKinds[kind];
    // The part icons: each part's kind and its number within the kind.
    const std::string stem = PictureStem(id);
    static const char* const kKindStems[6] = {"wheel", "vinyl", "aero", "bonnet", "fin", "wing"};
    for (int kind = 0; kind < 6; ++kind) {
        const std::string prefix = std::string("sel_dressup_get_") + kKindStems[kind];
        if (stem.compare(0, prefix.size(), prefix) != 0) continue;
        std::string number = stem.substr(prefix.size());
        while (!number.empty() && (number[0] == '_' || number[0] == '0')) number.erase(0, 1);
        if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::string(kDressUpKinds[kind]) + "\n" + number;
    }
    return std::string();
}

// The photo frames are frames: a rim of the frame's colour with its number
// in the bottom edge, clear inside, so the photo under it shows.
bool PaintPhotoFrame(int id, tdPixelFn* pixel) {
    const auto frame = FramePictures().find(id);
    if (frame == FramePictures().end()) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    const stRGBA colour = SpriteColor(id);
    const float side = static_cast<float>(std::min(w, h)), rim = std::max(3.0f, side / 7);
    auto label = std::make_shared<clTextLayout>(std::to_string(frame->second), w, static_cast<int>(rim), 0, 0);
    const int labelTop = h - static_cast<int>(rim);
    *pixel = [w, h, colour, rim, label, labelTop, side](int, int, int x, int y) {
        const float a = RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, side / 10) -
                        RoundedRect(x, y, rim, rim, w - rim, h - rim, side / 20);
        stRGBA c = Over({0, 0, 0, 0}, colour, a);
        if (y >= labelTop) c = Over(c, TextInk(colour), label->coverage(x, y - labelTop) / 255.0f * a);
        return c;
    };
    return true;
}

// The part won on the dress-up title: its overlay is a gold frame around
// the part's own picture, clear inside.
bool PaintPartFrame(int id, tdPixelFn* pixel) {
    bool overlay = false;
    for (const auto& kind : kDressUpPictures) overlay = overlay || kind[2] == id;
    if (!overlay) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    const float side = static_cast<float>(std::min(w, h)), rim = std::max(3.0f, side / 14);
    *pixel = [w, h, side, rim](int, int, int x, int y) {
        const float a = RoundedRect(x, y, 0, 0, w * 1.0f, h * 1.0f, side / 8) -
                        RoundedRect(x, y, rim, rim, w - rim, h - rim, side / 8 - rim);
        return Over({0, 0, 0, 0}, kGold, a);
    };
    return true;
}

// The dress-up title draws the kind's name wide and the part won large: the
// pictures that take the title clip's places are written at those sizes.
struct stDressUpTitleScales {
    stDressUpTitleScales() {
        for (const auto& kind : kDressUpPictures) {
            NotePictureScale(kind[0], 600.0f / 64, 90.0f / 64);
            NotePictureScale(kind[1], 600.0f / 64, 90.0f / 64);
            NotePictureScale(kind[2], 120.0f / 64, 110.0f / 64);
        }
        for (int id = 1; id < IMAGE_FILE_COUNT; ++id)
            if (PictureStem(id).compare(0, 16, "sel_dressup_get_") == 0)
                NotePictureScale(id, 120.0f / 64, 110.0f / 64);
    }
};
const stDressUpTitleScales kDressUpTitleScales;

// The menu cursor's arrow: a yellow triangle pointing right, dark rimmed,
// clear around it, so it reads as the pointer at the choice beside it.
bool PaintCursorArrow(int id, tdPixelFn* pixel) {
    if (id != 1442) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    const std::vector<float> corners = {0.15f * w, 0.1f * h, 0.9f * w, 0.5f * h, 0.15f * w, 0.9f * h};
    const float rim = std::max(2.0f, std::min(w, h) / 16.0f);
    *pixel = [w, h, corners, rim](int, int, int x, int y) {
        const float fx = (x + 0.5f) / w, fy = (y + 0.5f) / h;
        const bool inside = fx >= 0.15f && std::abs(fy - 0.5f) <= 0.4f * (0.9f - fx) / 0.75f;
        const float edge = PolylineDistance(x, y, corners, true);
        stRGBA c = inside ? stRGBA{255, 220, 40, 255} : stRGBA{0, 0, 0, 0};
        if (edge < rim) c = {40, 30, 10, 255};
        return c;
    };
    return true;
}

// The star list's single star (515): a small gold star in the middle of a
// clear picture, as the list draws its stars 20 pixels apart.
bool PaintListStar(int id, tdPixelFn* pixel) {
    if (id != 515) return false;
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    *pixel = [w, h](int, int, int x, int y) {
        const float pi = 3.14159265f, sector = 2 * pi / 5;
        const float cx = w / 2.0f, cy = h / 2.0f, outer = std::min(w, h) * 0.16f, inner = outer * 0.45f;
        // The star's edge runs from a point (outer) to the notch between two (inner).
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, r = std::sqrt(dx * dx + dy * dy);
        const float a = std::fmod(std::atan2(dx, -dy) + 2 * pi + sector / 2, sector) - sector / 2;
        const float edge = outer + (inner - outer) * std::fabs(a) / (sector / 2);
        return Over({0, 0, 0, 0}, kGold, std::min(1.0f, std::max(0.0f, edge - r + 0.5f)));
    };
    return true;
}

}  // namespace

const std::vector<int>& DigitSheets() {
    static const std::vector<int> sheets = [] {
        std::vector<int> v;
        for (const stDigitRun& run : kDigitRuns) v.push_back(run.first);
        return v;
    }();
    return sheets;
}

}  // namespace nsMkdata

MKDATA_PICTURE_TEXT(nsMkdata::MenuPictureText);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintPhotoFrame);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintCursorArrow);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintPartFrame);
MKDATA_PICTURE_PAINTER(nsMkdata::PaintListStar);
