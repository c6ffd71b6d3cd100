#include <gtest/gtest.h>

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

}  // namespace
