// The menu layouts of the operator test mode: item text, position in the
// 640-wide base frame and alignment datum.
#pragma once

#include "common/SpriteFontTable.h"

namespace nsTestMode {

struct stMenuEntry {
    const char* text;
    float x, y;
    DATRUMS_ID anchor;
};

extern const stMenuEntry MainMenu[8];
extern const stMenuEntry COMenu[4];
extern const stMenuEntry GOMenu[5];
extern const stMenuEntry STMenu[8];
extern const stMenuEntry DCMenu[5];

}  // namespace nsTestMode

namespace nsTestMode {
extern const stMenuEntry BKMenu[15];
extern const stMenuEntry BKMenu2[10];
extern const stMenuEntry BKMenu3[19];
extern const stMenuEntry BKMenu4[17];
extern const stMenuEntry BKMenu5[10];
extern const stMenuEntry BKMenu6[30];
extern const stMenuEntry BKMenu7[10];
}  // namespace nsTestMode

namespace nsTestMode {
extern const stMenuEntry OTMenu[8];
}  // namespace nsTestMode

namespace nsTestMode {
extern const stMenuEntry CSMenu[7];
}  // namespace nsTestMode

namespace nsTestMode {
extern const stMenuEntry EMMenu[4];
}  // namespace nsTestMode

namespace nsTestMode {
extern const stMenuEntry IOMenu[6];
extern const stMenuEntry SwTMenu[12];
extern const stMenuEntry LPMenu[9];
extern const stMenuEntry IFMenu[4];
extern const stMenuEntry PCBMenu[2];
extern const stMenuEntry MTMenu[6];
extern const stMenuEntry OUTPUTMenu[7];
extern const stMenuEntry CAMSETMenu[8];
}  // namespace nsTestMode
