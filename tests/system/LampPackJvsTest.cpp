/*
 * Runs the game menu's lamp pattern from the lamp pack through the kickback object and the JVS
 * tick to the simulated board. Every frame updates the pack, runs one tick, waits for the board's
 * answer and notes both lamps as lit or dark; the lengths of equal stretches then give the blink
 * periods.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jvssim/JvsBoardSim.h"
#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/LampPack.h"
#include "system/SystemR5.h"
#include "system/SystemR5Setting.h"

namespace {

double g_fakeSeconds = 0;
double FakeClock() { return g_fakeSeconds += 0.001; }

// "110001" gives 2, 3, 1; an empty string gives no runs.
std::vector<int> RunLengths(const std::string& bits) {
    std::vector<int> runs;
    for (size_t i = 0; i < bits.size();) {
        size_t j = i;
        while (j < bits.size() && bits[j] == bits[i]) ++j;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }
    return runs;
}

// The menu pattern on the board simulator's outputs, through the JVS tick.
TEST(LampPackBoardTest, GameMenuFlashesTheSheetKeyAndBlinksTheRequestedLamp) {
    clJvsBoardSim board;
    ASSERT_TRUE(board.start());
    nsSystemR5Setting::Set(stSystemR5Setting{board.devicePath()});
    nsKickbackSetting::Set(stKickbackSetting{"/nonexistent/drive"});
    ASSERT_TRUE(clSystemR5::init(true, false));
    clKickback::setClock(FakeClock);
    clKickback::create();

    clLampPack pack;
    pack.SetType(clLampPack::TYPE_GAME_MENU);
    pack.requestNitro = true;
    // A loaded machine can miss one exchange, shifting an edge by a frame.
    std::string sheet, nitro;
    for (int frame = 0; frame < 260; ++frame) {
        pack.Update();
        // Counted before the tick: an answer arriving before the wait begins would otherwise be
        // missed.
        const long before = board.answers();
        clSystemR5::execSystemR5Step2(true);
        ASSERT_TRUE(board.waitAnswers(before + 1, 1000));
        const auto g = board.generalOutputs();
        sheet += (g[1] & 0x01) ? '1' : '0';
        nitro += (g[0] & 0x04) ? '1' : '0';
    }
    const auto sheetRuns = RunLengths(sheet);
    ASSERT_GE(sheetRuns.size(), 4u) << sheet;
    // The first run and the last, cut off by the loop's end, are not measured.
    for (size_t i = 1; i + 1 < sheetRuns.size(); ++i) EXPECT_NEAR(sheetRuns[i], 60, 1) << sheet;
    const auto nitroRuns = RunLengths(nitro);
    ASSERT_GE(nitroRuns.size(), 5u) << nitro;
    for (size_t i = 2; i + 1 < nitroRuns.size(); ++i) EXPECT_NEAR(nitroRuns[i], 32, 1) << nitro;

    // The kickback object goes first, while the JVS side is still up.
    clKickback::destroy();
    clKickback::setClock(nullptr);
    clSystemR5::final();
}

}  // namespace
