// Damaged or missing settings and animation files: the defaults stay, nothing
// is read outside a file or a line, and the console runs a race on them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleFixture.h"
#include "race_console/RaceConsole.h"

namespace {

using nsTest::clConsoleTest;

// Runs a fresh console on settings files spoilt on purpose. A test writes a table under the
// temporary directory, drops the CSV cache, builds clRaceConsole and then draws frames, so a bad
// value shows either in a field or while drawing. The file and the new cache must be in place
// before the console is built, because the tests check its fields straight after construction.
class SettingsInputTest : public clConsoleTest {
protected:
    // A failed write ends only this helper: the cache then stays as it was, and the calling test
    // goes on with the failure recorded.
    void Table(const char* rel, const std::string& text) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), rel, text, error)) << error;
        m_csv.reset(new clCSVObjectManager(16u));  // read afresh
    }
};

TEST_F(SettingsInputTest, DamagedHudTablesKeepTheDefaults) {
    // A readable cell counts even without the end marker, while a missing section, column or
    // value, or a cell that is no number, keeps 2000. Numbers outside the range are held: 5000
    // becomes 4000 and -3 becomes 0. The cell 1e30 is expected as 1, the digits before the e.
    const struct {
        const char* name;
        std::string text;
        int spurt;         // spurt_feet read
        float caution;     // nitro_caution_chicago read
    } cases[] = {
        {"missing", "", 2000, 2000},
        {"no section", "name,spurt_feet,nitro_caution_chicago\nrace_console,100,200\n", 2000, 2000},
        {"no end marker", "<<menu_param>>\nname,spurt_feet,nitro_caution_chicago\nrace_console,100,200\n", 100,
         200},
        {"key on the last line", "<<menu_param>>\nrace_console,100,200\nname,spurt_feet", 100, 2000},
        {"short item line", "<<menu_param>>\nname,x,y,spurt_feet,nitro_caution_chicago\nrace_console,1\n"
                            "<<end_menu_param>>\n",
         2000, 2000},
        {"nan and words", "<<menu_param>>\nname,spurt_feet,nitro_caution_chicago\nrace_console,nan,far\n"
                          "<<end_menu_param>>\n",
         2000, 2000},
        {"out of range", "<<menu_param>>\nname,spurt_feet,nitro_caution_chicago\nrace_console,5000,-3\n"
                         "<<end_menu_param>>\n",
         4000, 0},
        {"huge", "<<menu_param>>\nname,spurt_feet,nitro_caution_chicago\nrace_console,99999999999999,1e30\n"
                 "<<end_menu_param>>\n",
         4000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty text means no file at all here, so the file the previous case may have left is
        // removed and the cache renewed by hand.
        if (c.text.empty()) {
            std::remove("data/csv/adjust_2d/menu_param.csv");
            m_csv.reset(new clCSVObjectManager(16u));
        } else {
            Table("data/csv/adjust_2d/menu_param.csv", c.text);
        }
        clRaceConsole console;
        EXPECT_EQ(console.spurtFeet, c.spurt);
        EXPECT_FLOAT_EQ(console.nitroCautionFeet, c.caution);
        EXPECT_TRUE(std::isfinite(console.nitroCautionFeet));
        for (int f = 0; f < 5; ++f) Frame(console);
    }
}

TEST_F(SettingsInputTest, DamagedMarkerTablesKeepFiniteMarkers) {
    // Unlike in the test above, the empty string is written as an empty file. Only finite scales
    // are asked for, not particular defaults.
    const std::string lines[] = {
        "",
        "<<menu_param>>\nFront,1,2\n<<end_menu_param>>\n",
        "<<menu_param>>\nname,fscale_max\nFront,nan,nan,nan\nname,bscale_max\nBack,1\n<<end_menu_param>>\n",
        "<<menu_param>>\nname,alpha_len_A\nBack_Alpha\n",
    };
    for (const std::string& text : lines) {
        Table("data/csv/rival_marker/rival_marker.csv", text);
        clRaceConsole console;
        for (int i = 4; i <= 10; ++i) m_game->m_player[i].m_carEntered = true;
        console.StartReadySet();
        for (int f = 0; f < 60; ++f) Frame(console);
        for (int i = 4; i <= 10; ++i) {
            EXPECT_TRUE(std::isfinite(console.rivalFront->markers[i]->GetOldScale())) << text;
            EXPECT_TRUE(std::isfinite(console.rivalBack->markers[i]->shownScale)) << text;
        }
    }
}

TEST_F(SettingsInputTest, MissingAnimationsDrawNothingAndRunClean) {
    // The files go before the console is built. Indices 19 and 20 are not in the list, so those
    // two stay.
    for (int file : {17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40})
        std::remove(sprite_anime_data_file[file]);
    clRaceConsole console;
    console.StartReadySet();
    for (int f = 0; f < 120; ++f) Frame(console);
    // By now 120 frames of the start have been drawn; the goal's part is then drawn without its
    // files too.
    console.SetGoal();
    for (int f = 0; f < 20; ++f) Frame(console);
    EXPECT_TRUE(console.goal);
}

}  // namespace
