/*
 * Holds the label tables of the test-mode screens, each entry giving a text, its x and y position
 * and an anchor. The screens address entries by index and place their values relative to the
 * entry's position, so the order is as binding as the coordinates. Inserting or moving an entry
 * means changing the row constants and literal indexes of the screen that uses the table. Changing
 * a position also moves the values drawn beside the label.
 */
#include "testmode_screen/TestModeLayout.h"

namespace nsTestMode {

// Eight rows at a spacing of 30, with no EXIT entry among them.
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
// The sound test uses these indexes for its values too, with the song number at 6 and EXIT at 7.
// It skips entries 2 to 5, but they must stay so that the later indexes hold. The space between y
// 370 and 450 takes the MESSAGE line, drawn 30 below the song row.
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

namespace nsTestMode {

// The four play modes, entries 9 to 12, run across and then down: SINGLE and 2 VS share y 430, 3
// VS and 4 VS share y 450.
const stMenuEntry BKMenu[15] = {
    {"POWER ON TIME", 70, 130, 3}, {"TOTAL PLAY TIME", 70, 160, 3}, {"PLAY/ON RATIO", 70, 190, 3},
    {"PLAY COUNT", 70, 220, 3},    {"CONTINUE COUNT", 70, 250, 3},  {"AVE PLAY TIME", 70, 280, 3},
    {"TOTAL COIN", 70, 330, 3},    {"TOTAL SERVICE", 70, 350, 3},   {"MODE COUNT/RATIO", 70, 400, 3},
    {"SINGLE", 100, 430, 3},       {"2 VS", 570, 430, 3},           {"3 VS", 100, 450, 3},
    {"4 VS", 570, 450, 3},         {"NEXT PAGE", 50, 500, 3},       {"EXIT", 50, 530, 3},
};
// Entries 6 and 7 are indented to x 100 under the heading at entry 5.
const stMenuEntry BKMenu2[10] = {
    {"PIN PLAY COUNT", 70, 130, 3},
    {"PIN PLAY RATIO", 70, 160, 3},
    {"PIN ID COUNT", 70, 210, 3},
    {"PIN USE PLAYER", 70, 260, 3},
    {"PIN NON-USE PLAYER", 70, 290, 3},
    {"REGISTERED PICTURES COUNT/RATIO", 70, 340, 3},
    {"PIN USE", 100, 370, 3},
    {"PIN NON-USE", 100, 400, 3},
    {"NEXT PAGE", 50, 450, 3},
    {"EXIT", 50, 480, 3},
};
// Entries 9 to 11 have the same positions as COURSE, LONDON and CHICAGO at 12, 13 and 15, so text
// drawn from both groups would overlap. The cars run down each column before moving to the next.
const stMenuEntry BKMenu3[19] = {
    {"CAR", 40, 130, 3},       {"RX-7", 70, 160, 3},          {"ROADSTER", 70, 190, 3},
    {"GT-R", 70, 220, 3},      {"SAVANNA", 520, 160, 3},      {"LANCER", 520, 190, 3},
    {"IMPREZA", 520, 220, 3},  {"RX-8", 920, 160, 3},         {"FAIRLADY Z", 920, 190, 3},
    {"", 40, 270, 3},          {"", 70, 300, 3},              {"", 520, 300, 3},
    {"COURSE", 40, 270, 3},    {"LONDON", 70, 300, 3},        {"NEW YORK ", 70, 330, 3},
    {"CHICAGO ", 520, 300, 3}, {"SAN FRANCISCO", 520, 330, 3}, {"NEXT PAGE", 70, 380, 3},
    {"EXIT", 70, 410, 3},
};
// Headings stand at x 40 and their items at x 70, with a second column at 420 for TPS and MT.
const stMenuEntry BKMenu4[17] = {
    {"LICENSED PICTURE", 40, 130, 3},
    {"PIN USE", 70, 160, 3},
    {"PIN UNUSE", 70, 190, 3},
    {"PIN", 40, 240, 3},
    {"PIN PLAY COUNT", 70, 270, 3},
    {"PIN PLAY RATIO", 70, 300, 3},
    {"BUNSHIN", 40, 330, 3},
    {"PIN USE BUNSHIN", 70, 360, 3},
    {"PIN UNUSE BUNSHIN", 70, 390, 3},
    {"VIEWCHANGE", 40, 420, 3},
    {"FPS", 70, 450, 3},
    {"TPS", 420, 450, 3},
    {"TRANSMISSION", 40, 510, 3},
    {"AT", 70, 540, 3},
    {"MT", 420, 540, 3},
    {"NEXT PAGE", 120, 600, 3},
    {"EXIT", 120, 650, 3},
};
// The row at y 310 has four columns, 350 apart, from x 70 to 1120.
const stMenuEntry BKMenu5[10] = {
    {"AERO SET", 70, 130, 3},
    {"SHARK FIN", 70, 190, 3},
    {"STRAIGHT", 70, 250, 3},
    {"3D", 420, 250, 3},
    {"AERO", 70, 310, 3},
    {"CARBON", 420, 310, 3},
    {"E-BODY C", 770, 310, 3},
    {"E-CARBON", 1120, 310, 3},
    {"NEXT PAGE", 70, 540, 3},
    {"EXIT", 70, 570, 3},
};
// Two grids of four columns at x 70, 320, 570 and 820, filled across and then down. Entries 0 to
// 11 start at y 190 and entries 12 to 27 at y 330, with 30 between lines. Entry 21, for example,
// is the tenth of the second grid: column 21 % 4 = 1 and line (21 - 12) / 4 = 2, which gives x 320
// and y 390.
const stMenuEntry BKMenu6[30] = {
    {"RE30(BLACK)", 70, 190, 3},
    {"RE30(HMB)", 320, 190, 3},
    {"SS-EX(DC)", 570, 190, 3},
    {"SS-EX(SS)", 820, 190, 3},
    {"VRTE37(B)", 70, 220, 3},
    {"VRTE37(W)", 320, 220, 3},
    {"VRGT-C-M", 570, 220, 3},
    {"VRGT-C-S", 820, 220, 3},
    {"BL10SX(T)", 70, 250, 3},
    {"VBL1-SX(S)", 320, 250, 3},
    {"X401-T", 570, 250, 3},
    {"X401-D)", 820, 250, 3},
    {"STRIPE 01", 70, 330, 3},
    {"STRIPE 02", 320, 330, 3},
    {"STRIPE 03", 570, 330, 3},
    {"FIRE 01", 820, 330, 3},
    {"FIRE 02", 70, 360, 3},
    {"FIRE 03", 320, 360, 3},
    {"TRIBAL 01", 570, 360, 3},
    {"TRIBAL 02", 820, 360, 3},
    {"BLINKO", 70, 390, 3},
    {"VORTEX", 320, 390, 3},
    {"COMPE 01", 570, 390, 3},
    {"COMPE 02", 820, 390, 3},
    {"TIGER", 70, 420, 3},
    {"NINJA", 320, 420, 3},
    {"DOGGY", 570, 420, 3},
    {"MAZE", 820, 420, 3},
    {"NEXT PAGE", 70, 470, 3},
    {"EXIT", 70, 500, 3},
};
// Filled by column, unlike the grid above: entries 0 to 3 go down x 70 and entries 4 to 7 down x
// 570, so entry 5 stands beside entry 1.
const stMenuEntry BKMenu7[10] = {
    {"1", 70, 190, 3},
    {"2", 70, 220, 3},
    {"3", 70, 250, 3},
    {"4", 70, 280, 3},
    {"5", 570, 190, 3},
    {"6", 570, 220, 3},
    {"7", 570, 250, 3},
    {"8", 570, 280, 3},
    {"NEXT PAGE", 70, 330, 3},
    {"EXIT", 70, 360, 3},
};

}  // namespace nsTestMode

namespace nsTestMode {

// The step of 80 after the first row leaves room for three lines of version text at y 130, 160 and
// 190. The three label texts that end in a colon are information rows, and the cursor starts at
// LANGUAGE, entry 3.
const stMenuEntry OTMenu[8] = {
    {"APP\t:", 70, 130, 3},        {"CLOCK\t:", 70, 210, 3},       {"S/N\t:", 70, 240, 3},
    {"LANGUAGE", 70, 360, 3},      {"MEASUREMENT", 70, 390, 3},    {"CLOCK SETTING", 70, 420, 3},
    {"EMERGENCY MODE SETTING", 70, 450, 3}, {"EXIT", 70, 480, 3},
};

}  // namespace nsTestMode

namespace nsTestMode {

// The five date and time fields are 30 apart; SET and EXIT are set off by 50 each.
const stMenuEntry CSMenu[7] = {
    {"YEAR", 70, 160, 3}, {"MONTH", 70, 190, 3}, {"DAY", 70, 220, 3}, {"HOUR", 70, 250, 3},
    {"MINUTE", 70, 280, 3}, {"SET", 70, 330, 3},  {"EXIT", 70, 380, 3},
};

}  // namespace nsTestMode

namespace nsTestMode {

const stMenuEntry EMMenu[4] = {
    {"STEERING POWER", 70, 160, 3},
    {"CAMERA", 70, 190, 3},
    {"3D EFFECT", 70, 220, 3},
    {"EXIT", 70, 300, 3},
};

}  // namespace nsTestMode

namespace nsTestMode {

const stMenuEntry IOMenu[6] = {
    {"CAMERA SETTING", 70, 130, 3}, {"I/F INITIALIZE (STEERING & GAS)", 70, 160, 3},
    {"SWITCH TEST", 70, 190, 3},    {"LAMP TEST", 70, 220, 3},
    {"I/O PCB CHECK", 70, 250, 3},  {"EXIT", 70, 300, 3},
};
// The switch test draws each reading 400 to the right of its label, at x 470, and the OK marks 550
// to the right, at x 620. It draws every entry in a loop but fills in the readings by literal
// index.
const stMenuEntry SwTMenu[12] = {
    {"COIN", 70, 130, 3},     {"SERVICE", 70, 160, 3},     {"TEST", 70, 190, 3},
    {"SELECT(UP/DOWN)", 70, 220, 3}, {"ENTER", 70, 250, 3}, {"STEERING", 70, 280, 3},
    {"GAS", 70, 310, 3},      {"BRAKE", 70, 340, 3},       {"KEYPAD", 70, 370, 3},
    {"NITRO", 70, 400, 3},    {"VIEW CHANGE", 70, 430, 3}, {"2D/3D CHANGE", 70, 460, 3},
};
const stMenuEntry LPMenu[9] = {
    {"NITRO", 70, 130, 3},       {"VIEW CHANGE", 70, 160, 3}, {"RING TOP", 70, 220, 3},
    {"RING CENTER", 70, 250, 3}, {"RING BOTTOM", 70, 280, 3}, {"KEYPAD", 70, 310, 3},
    {"SEAT", 70, 340, 3},        {"2D/3D CHANGE", 70, 370, 3}, {"EXIT", 70, 420, 3},
};
// The two actions sit far below the two inputs, leaving y 130 to 470 free between them.
const stMenuEntry IFMenu[4] = {
    {"STEERING", 150, 100, 3},
    {"GAS", 150, 130, 3},
    {"CANCEL", 150, 470, 3},
    {"SAVE SETTING", 150, 500, 3},
};
// The link state is drawn 200 to the right of entry 0; entry 1 is the row that blinks.
const stMenuEntry PCBMenu[2] = {
    {"I/O PCB", 170, 130, 3},
    {"EXIT", 170, 300, 3},
};
const stMenuEntry MTMenu[6] = {
    {"GRADATION PATTERN", 70, 130, 3}, {"CROSSHATCH PATTERN", 70, 160, 3}, {"FULL WHITE", 70, 190, 3},
    {"SCROLL PATTERN", 70, 220, 3},    {"3D VIEW PATTERN", 70, 250, 3},    {"EXIT", 70, 300, 3},
};
// EXIT differs from the other rows in both its x position and its anchor, 4 instead of 3.
const stMenuEntry OUTPUTMenu[7] = {
    {"GOUT0 STR PCB POWER", 160, 100, 3},
    {"GOUT1 KEY PAD LED", 160, 130, 3},
    {"GOUT2 NON-USE", 160, 160, 3},
    {"GOUT3 NON-USE", 160, 190, 3},
    {"GOUT4 VIEW CHANGE LED", 160, 220, 3},
    {"GOUT5 STEERING SW LED", 160, 250, 3},
    {"EXIT", 320, 305, 4},
};
// CANCEL and SAVE SETTING have the same positions as DOWN and LEFT, so these two entries cannot be
// shown together with the direction rows without overlapping.
const stMenuEntry CAMSETMenu[8] = {
    {"UP", 160, 100, 3},  {"DOWN", 160, 130, 3}, {"LEFT", 160, 160, 3},   {"RIGHT", 160, 190, 3},
    {"SET", 160, 220, 3}, {"EXIT", 160, 270, 3}, {"CANCEL", 160, 130, 3}, {"SAVE SETTING", 160, 160, 3},
};

}  // namespace nsTestMode
