// playerdb choose: the chooser run on a scratch tree from outside the game.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "support/TestSupport.h"

namespace {

// The tool's path and the scratch directory go in front, so callers pass only the command and its
// options.
nsTest::stRunResult Db(const nsTest::clTempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {nsTest::BinDir() + "/tools/playerdb/playerdb", dir.path()});
    return nsTest::Run(args);
}

// The skills of the occupied slots, and the number of free ones.
std::vector<int> Skills(const std::string& out, int* free) {
    std::vector<int> skills;
    *free = 0;
    std::istringstream in(out);
    std::string line;
    // regex_match needs the whole line to fit, so only occupied slots with a skill number are
    // taken; free slots are counted separately below.
    const std::regex slot("^slot [0-6]: \\S+  skill (\\d+) .*");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, slot)) skills.push_back(std::stoi(m[1]));
        if (line.find(": free") != std::string::npos) ++*free;
    }
    return skills;
}

// Equal seeds must give the same output to the last byte. Seed 4 has to differ from seed 3 in the
// battle case, or the seed would not be reaching the choice.
TEST(PlayerDbChooseTest, PrintsTheSlotsOfTheRulesAndRepeatsThemForOneSeed) {
    nsTest::clTempDir dir;
    ASSERT_EQ(Db(dir, {"add-pin", "24"}).status, 0);
    const auto a = Db(dir, {"choose", "2", "--seed", "3"});
    const auto b = Db(dir, {"choose", "2", "--seed", "3"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    int free = 0;
    // No PIN player: the least covered levels in turn.
    EXPECT_EQ(Skills(a.out, &free), (std::vector<int>{8, 6, 4, 2, 1, 7, 5})) << a.out;
    EXPECT_EQ(free, 0);

    const auto battle = Db(dir, {"choose", "2", "--humans", "2", "--place", "1", "--seed", "3"});
    ASSERT_EQ(battle.status, 0) << battle.err;
    EXPECT_EQ(battle.out, Db(dir, {"choose", "2", "--humans", "2", "--place", "1", "--seed", "3"}).out);
    EXPECT_NE(battle.out, Db(dir, {"choose", "2", "--humans", "2", "--place", "1", "--seed", "4"}).out);
    // Of two humans one is the player, so the other takes one of the seven slots: 6 are filled and
    // 1 stays free.
    EXPECT_EQ(Skills(battle.out, &free).size(), 6u) << battle.out;
    EXPECT_EQ(free, 1);

    const auto priority = Db(dir, {"choose", "2", "--priority", "--seed", "3"});
    EXPECT_EQ(Skills(priority.out, &free), (std::vector<int>{4, 5, 6, 7, 8, 3, 2})) << priority.out;

    // Each of these has one value out of range: the course, the place, which counts from 0 and so
    // ends at 1 for two humans, and the skill, which ends below 9.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"choose", "5"},
                                                {"choose", "2", "--humans", "2", "--place", "2"},
                                                {"choose", "2", "--skill", "9"}})
        EXPECT_EQ(Db(dir, bad).status, 2) << bad.back();
}

}  // namespace
