/*
 * Connects the developer menu to the tests behind it. The menu screen and the loop share l_seq_id
 * by address: the decided id goes in there, and StartTest turns an id into the call of one test.
 * The ids in the table, the switch cases and EXIT_ID therefore have to change together.
 */
#include "debug/SeqDebugMerow.h"

#include "debug/DebugNet.h"
#include "debug/DebugSound.h"
#include "debug/SeqDebugMerowGhost.h"

namespace SeqDebugMerow {
// The number is the id given to StartTest, not the row: "net" has id 0 but stands eighth, between
// ids 7 and 8. "exit" carries 12, which must equal EXIT_ID.
const stDebugMenuRow DebugMerowTestList[TEST_NUM] = {
    {1, "sound_bgm"},       {2, "sound_oneshot"},  {3, "sound_engine"}, {4, "sound_loop"}, {5, "sound_other"},
    {6, "sound_env"},       {7, "sound_listener"}, {0, "net"},          {8, "ghost"},      {9, "bgm_loop"},
    {10, "bgm_loop_fiber"}, {11, "mixer_test"},    {12, "exit"},
};
int l_seq_id = 0;
}  // namespace SeqDebugMerow

clSeqDebugFMerowThread::clSeqDebugFMerowThread()
    : clDebugMenuThread(SeqDebugMerow::DebugMerowTestList, SeqDebugMerow::TEST_NUM, "Debug MEROW",
                        &SeqDebugMerow::l_seq_id) {}

// There is no Yield, so the fiber is finished the first time it runs.
void clSeqDebugMQuellThread::Run(void*) { nsDebugScreen::SetResultZero(); }

namespace {
void StartTest(int id) {
    switch (id) {
        case 0:
            SeqDebugFMerowNet(0);
            break;
        case 1:
            SeqDebugFMerowSoundBgm(0);
            break;
        case 2:
            SeqDebugFMerowSoundOneshot(0);
            break;
        case 3:
            SeqDebugFMerowSoundEngine(0);
            break;
        case 4:
            SeqDebugFMerowSoundLoop(0);
            break;
        case 5:
            SeqDebugFMerowSoundOther(0);
            break;
        case 6:
            SeqDebugFMerowSoundEnv(0);
            break;
        case 7:
            SeqDebugFMerowSoundListener(0);
            break;
        case 8:
            SeqDebugFMerowGhost(0);
            break;
        case 9:
            SeqDebugFMerowSoundBgmLoop(0);
            break;
        case 10:
            SeqDebugFMerowSoundBgmLoopFiber(0);
            break;
        case 11:
            SeqDebugFMerowSoundMixerTest(0);
            break;
        // An id without a test, such as 12 for "exit", starts nothing.
        default:
            break;
    }
}
}  // namespace

int SeqDebugFMerow() {
    return nsDebugMenu::Loop<clSeqDebugFMerowThread>(&SeqDebugMerow::l_seq_id, SeqDebugMerow::EXIT_ID,
                                                     &StartTest);
}
int SeqMerowMenuSelect() { return SeqDebugFMerow(); }
int SeqDebugMQuell() { return nsDebugScreen::Run<clSeqDebugMQuellThread>(); }
int SeqDebugHPellar() { return 0; }
int SeqDebugDHalvik() { return 0; }
