/*
 * Checks the text dump of a race set-up and the small file loaders by catching what the engine
 * prints. The dump goes through the function pointer ek::pMesSink; stCapture points it at Capture,
 * which stores each message with its position, and the tests compare the stored text. One test
 * runs the racerun tool as a separate process and reads its output instead. The loader tests write
 * short files to a temporary directory and expect either the value or its default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ekCFileBase.h"
#include "engine/ekConfigChecker.h"
#include "engine/ekDebug.h"
#include "game/Game.h"
#include "support/TestSupport.h"

namespace {

struct stLine {
    int column, row;
    std::string text;
};

// The sink is a plain function and carries no object, so Capture finds the current list through
// this pointer. It is null when no stCapture is alive.
std::vector<stLine>* s_pLines = nullptr;
int s_calls = 0;

void Capture(int column, int row, const char* text) {
    // Counted even without a list, so calls can be checked when no stCapture exists.
    ++s_calls;
    if (s_pLines) s_pLines->push_back({column, row, text});
}

// Sets the engine's text sink for its lifetime and keeps what arrives.
struct stCapture {
    std::vector<stLine> lines;
    stCapture() {
        s_pLines = &lines;
        ek::pMesSink = Capture;
    }
    // Resets to null and not to an earlier sink, so captures must not overlap: an inner one would
    // end the outer one's recording. The list pointer must not outlive the lines member it points
    // to.
    ~stCapture() {
        ek::pMesSink = nullptr;
        s_pLines = nullptr;
    }
    std::string Text() const {
        // The bar marks where one message ends, so text split differently over messages compares
        // as different.
        std::string s;
        for (const stLine& l : lines) s += l.text + "|";
        return s;
    }
    int Count(const std::string& text) const {
        int n = 0;
        // Matches whole messages, trailing newline included, not parts of them.
        for (const stLine& l : lines) n += l.text == text;
        return n;
    }
};

// Course, gearbox and car all differ from what SetDefault writes (0, 0 and 1), so a dump that
// printed defaults would fail.
ek::SConfigPlay RaceSetup(int mode) {
    ek::SConfigPlay c;
    c.SetDefault();
    c.RaceField.eCourse = 3;
    c.eGameMode = mode;
    c.MyCar.eAtMt = 2;
    c.MyCar.CarType.eCarId = 3;
    return c;
}

}  // namespace

TEST(ekConfigChecker, PlayDumpFollowsTheMode) {
    const std::string my =
        "\t---<MyCar>---|CarId: Mazda RX-8 \n| spork:5 / tireDim: ok. \n|AtMt: MT \n|bPin: false \n|";
    const std::string field = "\t---<RaceField>---|Stage: San Francisco \n|";
    const std::string sampling = "\t---<Sampling>---|File:  null !! \n|";
    std::string target = "\t---<Target>---|";
    // The targets keep the default car 1, so their name differs from that of the player's car 3.
    for (int i = 0; i < 7; ++i) target += "CarId: Subaru Impreza \n| spork:5 / tireDim: ok. \n|";
    std::string friends = "\t---<Friend>---|NoBoost: false \n|MyPcbId:  0 \n|FriendNum: [0] \n|";
    for (int i = 0; i < 4; ++i)
        friends +=
            "pcb" + std::to_string(i) + " :false \n|CarId: Subaru Impreza \n| spork:5 / tireDim: ok. \n|";
    // Time attack adds nothing after the common part, a single race adds the seven targets, and a
    // battle puts the four friends before the targets.
    const struct {
        int mode;
        std::string tail;
    } cases[] = {
        {GAME_MODE_TIME_ATTACK, ""}, {GAME_MODE_SINGLE, target}, {GAME_MODE_BATTLE, friends + target}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        stCapture cap;
        ek::Print_ConfigPlay(RaceSetup(c.mode));
        EXPECT_EQ(cap.Text(), my + field + sampling + c.tail);
        // The Print form: column -127, rows from -127 on.
        for (size_t i = 0; i < cap.lines.size(); ++i) {
            EXPECT_EQ(cap.lines[i].column, -127);
            EXPECT_EQ(cap.lines[i].row, -127 + int(i));
        }
    }
    stCapture cap;
    // The Output form starts at the given column and row: the second message stays in column 4 and
    // moves from row 10 to 11.
    ek::Output_ConfigRaceField(RaceSetup(1).RaceField, 4, 10);
    ASSERT_EQ(cap.lines.size(), 2u);
    EXPECT_EQ(cap.lines[1].column, 4);
    EXPECT_EQ(cap.lines[1].row, 11);
}

// Car 3 of a set-up is car 3 whatever the player entries of a game hold; a
// bad wheel geometry is marked.
TEST(ekConfigChecker, CarsAreNamedByTheirOwnId) {
    clGame game;
    for (int i = 0; i < clGame::kPlayerNum; ++i)
        clGame::SetStGamePlayerCarId(&game.m_player[i], enGameCarId(6));
    ek::SConfigCarType car = ek::SConfigPlay::DefaultCarType();
    car.eCarId = 3;
    car.vFrontWheel = {0, 0, 0};
    stCapture cap;
    ek::Output_ConfigCarType(car, 0, 0);
    EXPECT_EQ(cap.Count("CarId: Mazda RX-8 \n"), 1) << cap.Text();
    EXPECT_EQ(cap.Count(" spork:5 / tireDim:INVALID !!! \n"), 1) << cap.Text();
}

TEST(ekConfigChecker, WithoutASinkNothingIsFormatted) {
    s_calls = 0;
    // With a null sink both calls must return without calling through the pointer. A stCapture
    // cannot be used here, since it would set the sink.
    ek::pMesSink = nullptr;
    ek::Print_ConfigPlay(RaceSetup(GAME_MODE_BATTLE));
    ek::MesPrint("%s", "x");
    EXPECT_EQ(s_calls, 0);
}

// racerun --dump prints the set-up before the race; a single race names
// the target cars by the car name table.
TEST(ekConfigChecker, RacerunDumpsTheSetUp) {
    const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/tools/racerun/racerun", "3", "--dump"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string head = "\t---<MyCar>---\nCarId: Subaru Impreza \n";
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the head.
    EXPECT_EQ(r.out.rfind(head, 0), 0u) << r.out.substr(0, 300);
    for (const char* s :
         {"\t---<RaceField>---\nStage: San Francisco \n", "\t---<Sampling>---\n", "\t---<Target>---\n"})
        EXPECT_NE(r.out.find(s), std::string::npos) << s;
    EXPECT_EQ(r.out.find("---<Friend>---"), std::string::npos);
    EXPECT_LT(r.out.find("---<Target>---"), r.out.find("t=  1 "));
}

TEST(ekCFileBase, LoadsTheValueUnderItsLabel) {
    nsTest::clTempDir dir;
    // Both loaders read the same text, so each row also shows that one label does not disturb the
    // other. Without a usable value the int falls back to 1 and the float to 0. Braces, commas and
    // blanks around the number are accepted, as is more text after the label.
    const struct {
        const char* text;
        int i;
        float f;
    } cases[] = {
        {"head\nDummyInt\n{7},\n", 7, 0},
        {"DummyInt here\n { 12 }, \nDummyFloat\n  3.5  \n", 12, 3.5f},
        {"12 34\nnothing\n", 1, 0},                  // no label: the default
        {"DummyInt\n", 1, 0},                        // the file ends under the label
        {"DummyInt\n{ x }\nDummyFloat\nq\n", 1, 0},  // no value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.file("v.txt");
        nsTest::WriteFile(path, c.text);
        EXPECT_EQ(ek::LoadDummyInt(path.c_str()), c.i);
        EXPECT_EQ(ek::LoadDummyFloat(path.c_str()), c.f);
    }
    stCapture cap;
    EXPECT_EQ(ek::LoadDummyInt(dir.file("missing.txt").c_str()), 1);
    EXPECT_EQ(ek::LoadDummyFloat(""), 0.0f);
    EXPECT_EQ(cap.Text(), "############## DummyInt File Open Error : " + dir.file("missing.txt") +
                              "\n|############## DummyFloat File Open Error : \n|");
}

// A path of 127 characters is read; one of 128 is refused though the file exists.
TEST(ekCFileBase, PathsOf128CharactersOrMoreAreRefused) {
    nsTest::clTempDir dir;
    // Relative paths keep the length exact, whatever the length of the temporary directory's own
    // path.
    nsTest::clScopedCwd cwd(dir.path());
    const std::string sub(100, 'd');
    std::filesystem::create_directory(sub);
    for (int len : {127, 128, 300}) {
        if (len > 200) std::filesystem::create_directory(sub + "/" + std::string(150, 'e'));
        // The lengths add up with their slashes: 100 + 1 + 26 = 127, and 100 + 1 + 150 + 1 + 48 =
        // 300.
        const std::string path = len > 200
                                     ? sub + "/" + std::string(150, 'e') + "/" + std::string(len - 252, 'f')
                                     : sub + "/" + std::string(len - 101, 'f');
        ASSERT_EQ(int(path.size()), len);
        nsTest::WriteFile(path, "DummyInt\n{5}\n");
        EXPECT_EQ(ek::LoadDummyInt(path.c_str()), len < 128 ? 5 : 1) << len;
    }
}

TEST(ekCFileBase, StringHelpers) {
    // The helpers edit the string in place, so they need a writable array. CutBlank shortens it,
    // while BraceColonToSpace puts one space for each character and keeps the length.
    char a[] = "a b\tc\n";
    ek::CutBlank(a);
    EXPECT_STREQ(a, "abc");
    char b[] = "{1,2}";
    ek::BraceColonToSpace(b);
    EXPECT_STREQ(b, " 1 2 ");
}
