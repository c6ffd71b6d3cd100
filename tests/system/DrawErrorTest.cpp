/*
 * Checks the text, numbers and motion that clDrawError keeps in its fields, without drawing
 * anything. An error is set by drive code, by number or as a coin error, and the tests then read
 * the lines, flags and font it left behind. The last test calls the test mode status lines once
 * per frame and counts the frames with a red line.
 */
#include <gtest/gtest.h>

#include "system/ApplicationTestSupport.h"
#include "system/DrawError.h"

using nsTest::ApplicationFixture;

TEST(DrawErrorTest, DriveCodesMapToScreensByTheirFirstThreeCharacters) {
    clDrawError de;
    struct Case {
        const char* code;
        int number;
        const char* shownCode;
        const char* message;
    } cases[] = {
        {"E10", 7, "E16", "Volume error"},           {"E07", 5, "E14", "Volume error"},
        {"E13", 10, "E19", "Current Sensor  error"}, {"E20xyz", 12, "E21", "Link error"},
        {"E60", 13, "E30", "Connection error"},
    };
    // Three different values are in play: code "E10" selects entry 7, which shows "E16". "E20xyz"
    // still matches as E20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(de.setError(c.code, 0), c.number);
        EXPECT_TRUE(de.m_disp);
        EXPECT_EQ(de.m_error_no, c.number);
        EXPECT_EQ(de.m_line[0], c.message);
        EXPECT_EQ(de.m_line[1], c.shownCode);
        EXPECT_EQ(de.m_font_type, 6);
    }
    // The loop above leaves a panel showing, so "E99" also proves that an unknown code hides it.
    // "E0" is too short to match.
    for (const char* unknown : {"E99", "E0", "", "X02"}) {
        EXPECT_EQ(de.setError(unknown, 0), -1) << unknown;
        EXPECT_FALSE(de.m_disp);
    }
    EXPECT_EQ(de.setError(nullptr, 0), -1);
}

TEST(DrawErrorTest, NumbersOutsideTheTableHideThePanel) {
    clDrawError de;
    de.setError(19, 0);
    EXPECT_TRUE(de.m_disp);
    EXPECT_EQ(de.m_font_type, 5);
    EXPECT_EQ(de.m_line[0], "CAMERA POWER has been manually set to OFF,");
    EXPECT_EQ(de.m_line[1], "therefore, game is currently in EMERGENCY MODE.");
    // 20 is just past the last number used above. The first pass starts with the text of 19 in
    // place, so the empty line shows it was cleared.
    for (int n : {0, 15, 20, -1}) {
        de.setError(n, 0);
        EXPECT_FALSE(de.m_disp) << n;
        EXPECT_TRUE(de.m_line[0].empty());
    }
}

TEST(DrawErrorTest, CoinPanelLinesAndFloatMotion) {
    clDrawError de;
    de.SetErrorCoin(17);
    EXPECT_TRUE(de.m_disp_coin);
    EXPECT_EQ(de.m_line[0], "COIN ERROR2");
    EXPECT_EQ(de.m_line[1], "E02");
    EXPECT_EQ(de.m_anime, 1);
    de.update();
    EXPECT_FLOAT_EQ(de.m_x, 2.0f);
    EXPECT_FLOAT_EQ(de.m_angle, 0.01f);
    de.update();
    // The second update still uses the angle 0.01 left by the first, so the position is worked out
    // before the angle advances.
    EXPECT_FLOAT_EQ(de.m_y, 4.0f * std::sin(0.01f));
    de.SetErrorCoin(13);
    EXPECT_FALSE(de.m_disp_coin);
    EXPECT_TRUE(de.m_line[0].empty());
}

TEST_F(ApplicationFixture, TestModeStatusLinesBlinkEvery61Frames) {
    struct clMenuPeers : nsTest::clScriptPeers {
        bool isTestModeMenu() const override { return true; }
    } menuPeers;
    clDrawError* de = clDrawError::getInstance();
    menuPeers.coinError = 1;
    int redFrames = 0;
    for (int frame = 0; frame < 61; ++frame) {
        de->TestModeDrawError();
        bool red = false;
        // Searches all the lines, and a frame counts once however many match.
        for (const auto& l : de->m_status_lines) red = red || l.text == "COIN ERROR 1";
        redFrames += red;
        EXPECT_EQ(de->m_status_lines.back().text, "0\n");  // the white lines are always there
    }
    // 29 of the 61 frames show the red line, the other 32 do not.
    EXPECT_EQ(redFrames, 29);
}
