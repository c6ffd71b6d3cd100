// What the menu widgets' sample pictures say: digits, counts, PIN marks and
// messages and the 2D/3D indicator captions, so a screenshot of a menu page
// reads like the screen it stands for.
#include <string>

#include "mkdata/BitmapText.h"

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

const stDigitRun kDigitRuns[] = {
    {722, {}, false},   // credit display
    {924, {}, false},   // price
    {1160, {}, false},  // coins needed
    {112, {}, false},   // time count
    {469, {}, false},   // time count outline
    {343, {}, false},   // star count
    {1083, kWhite, true},  {1095, kWhite, true},  // profile digits
    {1222, kBronze, true}, {1245, kSilver, true},
};

struct stNamed {
    int id;
    const char* text;
};

const stNamed kNamed[] = {
    {935, "2"}, {936, "3"}, {937, "4"},  // link counts
    {615, "STAR"}, {1074, "STAR\n100"}, {1205, "STAR\n1000"}, {515, "STAR"},
    {638, "_"},
    // PIN messages, by what each tells the player.
    {363, "PIN\nSAVED"}, {362, "PIN OK"}, {777, "TIME\nUP"}, {533, "PIN IN\nUSE"},
    {537, "4 DIGITS\nOR MORE"}, {535, "TOO\nLONG"}, {538, "12\nDIGITS\nMAX"}, {532, "NOT\nREGIS-\nTERED"},
    {366, "CHOOSE\nA PIN"}, {367, "ENTER\nYOUR\nPIN"}, {365, "CHECK-\nING"}, {536, "TIME\nUP"},
    // The 3D switch indicator.
    {599, "2D"}, {600, "3D"}, {601, "2D"}, {602, "3D"}, {922, "3D\nMAX"}, {923, "3D\nMAX"},
    {1061, "3D\nMAX"}, {1598, "3D-MAX"}, {1599, "3D-MAX"},
};

const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string MenuPictureText(int id, stRGBA* ink) {
    for (const stDigitRun& run : kDigitRuns)
        if (id >= run.first && id < run.first + 10) {
            if (run.ownInk) *ink = run.ink;
            return std::to_string(id - run.first);
        }
    if (id >= 778 && id <= 789) return "*";  // PIN asterisks
    if (id >= 1233 && id <= 1244) return kMonths[id - 1233];
    for (const stNamed& n : kNamed)
        if (n.id == id) return n.text;
    return std::string();
}

}  // namespace

}  // namespace nsMkdata

MKDATA_PICTURE_TEXT(nsMkdata::MenuPictureText);
