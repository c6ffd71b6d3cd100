/*
 * Shows a text menu, starts the chosen screen and opens the menu again, until the exit row is
 * chosen or the menu itself ends with a non-zero result. The menu fiber's Run moves the cursor and
 * leaves the chosen row's id in g_seq_id; SeqDebugKOstrum looks that id up in Menu after the fiber
 * has ended and calls the row's function. The global is the link between the two, so the ids in
 * the table must differ.
 */
#include "debug/run/SeqDebugKOstrum.h"

#include "audio/SNDApi.h"
#include "common/SpriteFont.h"
#include "debug/DebugScreen.h"
#include "debug/run/SeqStageSelectTest.h"
#include "game/Game.h"
#include "seq/SeqAdvisoryNote.h"
#include "seq/SeqAttractLogo.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/afterrace/SeqContinueWait.h"
#include "seq/afterrace/SeqDressUpParts.h"
#include "seq/afterrace/SeqGameOver.h"
#include "seq/afterrace/SeqNitroInfoToPinRegister.h"
#include "seq/afterrace/SeqUsePixcamLicense.h"
#include "seq/battle/SeqGameRuleBattle.h"
#include "seq/battle/SeqGameRulePages.h"
#include "seq/battle/SeqWaitingChallengers.h"
#include "seq/entry/SeqCheckProfile.h"
#include "seq/entry/SeqPinInput.h"
#include "seq/entry/SeqPixcamShot.h"
#include "seq/entrylist/SeqWaitRivalCarAndEntryList.h"
#include "system/Graphics.h"

int g_seq_id = 0;

// Rows are shown in this order but found by id, so they can be moved freely. kRowNum must equal
// the number of rows: a larger value would leave rows with a null name for Draw.
const clSeqDebugKOstrumThread::stMenuRow clSeqDebugKOstrumThread::Menu[kRowNum] = {
    {"Seq Stage Select Test", 0, &SeqStageSelectTest},
    {"Seq Dress Up Parts", 5, &SeqDressUpParts},
    {"Seq Wait Rival Car", 1, &SeqGameRuleBattle},
    {"Seq Wait Rival Car And Entry List", 2, &SeqWaitRivalCarAndEntryList},
    {"Seq Continue Wait", 3, &SeqContinueWait},
    {"Seq Continues", 4, &SeqContinue},
    {"Seq Check Profile", 6, &SeqCheckProfile},
    {"Seq Attract Drelo Logo", 8, &SeqAttractDreloLogo},
    {"Seq Attract Car Maker Logo", 9, &SeqAttractCarMakerLogo},
    {"Seq GameRule1", 11, &SeqGameRule1},
    {"Seq GameRule2", 12, &SeqGameRule2},
    {"Seq GameRule3", 13, &SeqGameRule3},
    {"Seq Pixcam Shot", 14, &SeqPixcamShot},
    {"Seq Waitng Challengers", 15, &SeqWaitingChallengers},
    {"Seq Use Pixcam License", 16, &SeqUsePixcamLicense},
    {"Seq Pin Input", 17, &SeqPinInput},
    {"Seq NitroInfo , PinYN to NitroGet", 18, &SeqNitroInfoToPinRegister},
    {"Seq GameOver", 19, &SeqGameOver},
    {"Seq Advisory Note", 20, &SeqAdvisoryNote},
    {"Exit", kExitId, nullptr},
};

// Steps 1, 2 .. 36 and back to 1. A count of 0 gives 1, and a negative one gives 36.
int NextDressUpCount(int count) {
    if (count < 0) return 36;
    if (count >= 36) return 1;
    return count + 1;
}

clSeqDebugKOstrumThread::clSeqDebugKOstrumThread() {
    // Runs at each opening of the menu, so a stream left by the previous screen stops here.
    nsAudio::SNDStreamStop();
    m_cursor = 0;
}

clSeqDebugKOstrumThread::~clSeqDebugKOstrumThread() = default;

void clSeqDebugKOstrumThread::Run(void*) {
    using namespace nsDebugScreen;
    // Decide is tested before the cursor moves, so a frame with both picks the row already shown.
    // The cursor wraps: up from row 0 goes to 19, down from 19 to 0.
    while (!Trigger(BUTTON_DECIDE)) {
        // A press counts at once, a held key by the repeat (the keyboard has none of its own).
        if (Trigger(BUTTON_UP) || Repeat(BUTTON_UP))
            m_cursor = m_cursor == 0 ? kRowNum - 1 : m_cursor - 1;
        else if (Trigger(BUTTON_DOWN) || Repeat(BUTTON_DOWN))
            m_cursor = m_cursor == kRowNum - 1 ? 0 : m_cursor + 1;
        Yield();
    }
    g_seq_id = Menu[m_cursor].id;
    // The count is stepped before the screen starts, so each choice of this row opens it on the
    // next count.
    if (g_seq_id == kDressUpId)
        if (clGame* game = clGame::getInstance()) game->m_carProgress = NextDressUpCount(game->m_carProgress);
    // A zero result is what lets SeqDebugKOstrum go on to start the row; any other would end the
    // menu.
    SetResultZero();
}

void clSeqDebugKOstrumThread::Draw() {
    nsDebugScreen::Text(6, 30, 30, 3, "K.Ostrum Debug Menu");
    for (int row = 0; row < kRowNum; ++row) nsDebugScreen::Text(6, 100, 60 + 26 * row, 3, Menu[row].name);
    // Uses the rows' own spacing, so the arrow stays level with its name: row 3 is at 60 + 26 x 3
    // = 138.
    nsDebugScreen::Text(6, 70, 60 + 26 * m_cursor, 3, "->");
}

int SeqDebugKOstrum() {
    for (;;) {
        const int r = nsDebugScreen::Start<clSeqDebugKOstrumThread>();
        // Without a fiber slot the frame loop would not run: nothing to wait for.
        if (r == nsDebugScreen::NO_SLOT) return 0;
        if (r != 0) return r;
        for (const clSeqDebugKOstrumThread::stMenuRow& row : clSeqDebugKOstrumThread::Menu)
            if (row.id == g_seq_id) {
                // The exit row has no function. A screen's own result is dropped, so the menu
                // returns however that screen ended.
                if (row.start) row.start();
                break;
            }
        if (g_seq_id == clSeqDebugKOstrumThread::kExitId) return 0;
    }
}

int SeqKOstrumAttractFlowRun() { return 0; }
