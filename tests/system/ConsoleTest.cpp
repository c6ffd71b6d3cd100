#include <gtest/gtest.h>

#include <string>

#include "system/Console.h"
#include "system/ProgramEntry.h"

namespace {

TEST(ConsoleTest, TargetPageWrapsModulo15) {
    const struct {
        int page, target;
    } cases[] = {{0, 0},   {14, 14}, {15, 0},   {29, 14},
                 {-1, 14}, {-15, 0}, {-16, 14}, {1000000007, 1000000007 % 15}};
    for (const auto& c : cases) {
        clConsole::SetTarget(c.page);
        EXPECT_EQ(clConsole::target, c.target) << c.page;
    }
}

TEST(ConsoleTest, BufferLifecycle) {
    clConsole::Quit();
    clConsole::Clear();  // before Init: nothing to clear
    EXPECT_EQ(clConsole::buffer, nullptr);

    SCREEN_REAL_W = 1360;
    SCREEN_REAL_H = 768;
    clConsole::Init();
    EXPECT_EQ(clConsole::width, 170);
    EXPECT_EQ(clConsole::height, 38);
    ASSERT_NE(clConsole::buffer, nullptr);
    char* first = clConsole::buffer;
    first[38 * 171 - 1] = 'x';
    clConsole::Print(0, 0, 0, "%d", 1);  // prints nothing
    clConsole::Draw();
    clConsole::Init();  // keeps the buffer and clears it
    EXPECT_EQ(clConsole::buffer, first);
    EXPECT_EQ(first[38 * 171 - 1], 0);

    // A larger video size gets a buffer that holds the larger grid.
    SCREEN_REAL_W = 1920;
    SCREEN_REAL_H = 1080;
    clConsole::Init();
    ASSERT_NE(clConsole::buffer, nullptr);
    clConsole::buffer[54 * 241 - 1] = 'y';
    clConsole::Clear();
    EXPECT_EQ(clConsole::buffer[54 * 241 - 1], 0);
    clConsole::Quit();
    EXPECT_EQ(clConsole::buffer, nullptr);
    clConsole::Clear();
}

// Shown only while a developer entry runs: then the text lands in its
// cells, cut at the right edge; rows outside the grid are dropped.
TEST(ConsoleTest, PrintWritesCellsOnlyWhileVisible) {
    SCREEN_REAL_W = 80;  // 10 x 3 cells
    SCREEN_REAL_H = 60;
    clConsole::Init();
    ASSERT_EQ(clConsole::width, 10);
    auto row = [](int y) { return std::string(clConsole::buffer + y * 11); };
    clConsole::Print(0, 0, -1, "hidden");
    EXPECT_EQ(row(0), "");
    clConsole::SetVisible(true);
    const struct {
        int x, y;
        const char* text;
        int checkRow;
        const char* row;
    } cases[] = {
        {0, 0, "count=%d", 0, "count=7"}, {3, 1, "abcdefghijkl", 1, ""},  // cut at the edge: checked below
        {0, 3, "beyond", 2, ""},          {0, -1, "above", 2, ""},       {12, 2, "right of the grid", 2, ""},
    };
    for (const auto& c : cases) {
        clConsole::Print(c.x, c.y, -1, c.text, 7);
        if (c.y != 1) {
            EXPECT_EQ(row(c.checkRow), c.row) << c.text;
        }
    }
    EXPECT_EQ(std::string(clConsole::buffer + 11 + 3, 7), "abcdefg");
    EXPECT_EQ(clConsole::buffer[11 + 10], 0);  // the row's terminator stays
    clConsole::Draw();                         // no sprite manager: draws nothing, and does not crash
    clConsole::SetVisible(false);
    clConsole::Quit();
}

}  // namespace
