#include "testmode_screen/TestModeLayout.h"

namespace nsTestMode {

const stMenuEntry MainMenu[8] = {
    {"COIN OPTIONS", 70, 100, 3}, {"GAME OPTIONS", 70, 130, 3}, {"I/O TEST", 70, 160, 3},
    {"MONITOR TEST", 70, 190, 3}, {"SOUND TEST", 70, 220, 3},   {"BOOKKEEPING", 70, 250, 3},
    {"DATA CLEAR", 70, 280, 3},   {"OTHERS", 70, 310, 3},
};
const stMenuEntry COMenu[4] = {
    {"GAME COST", 190, 130, 3},
    {"CONTINUE COST", 190, 160, 3},
    {"FREE PLAY", 190, 190, 3},
    {"EXIT", 190, 240, 3},
};
const stMenuEntry GOMenu[5] = {
    {"PCB   ID", 190, 130, 3},  {"TOTAL MACHINES", 190, 160, 3}, {"PIN", 190, 190, 3},
    {"NET GROUP", 190, 220, 3}, {"EXIT", 190, 270, 3},
};
const stMenuEntry STMenu[8] = {
    {"GAME     (0~15)", 240, 160, 3},     {"ATTRACT  (0~15)", 240, 190, 3}, {"BGM\t     (0~15)", 240, 220, 3},
    {"SE\t      (0~15)", 240, 250, 3},    {"VOICE\t   (0~15)", 240, 280, 3}, {"ENGINE\t  (0~15)", 240, 310, 3},
    {"REQUEST SONG NO.", 240, 370, 3}, {"EXIT", 240, 450, 3},
};
const stMenuEntry DCMenu[5] = {
    {"BOOKKEEPING INITIALIZE", 160, 130, 3},  {"MENU SETTING INITIALIZE", 160, 180, 3},
    {"PHOTO DATA INITIALIZE", 160, 230, 3},   {"PROFILE DATA INITIALIZE", 160, 310, 3},
    {"EXIT", 160, 500, 3},
};

}  // namespace nsTestMode
