// The selection screens' rules without a screen: cursor wraps, the colour
// panel's and course row's frame ranges, the countdown at two frame rates,
// the ten-key word, stored records out of range and damaged seq_param lines.
#include <gtest/gtest.h>

#include <cstring>

#include "common/CSVObject.h"
#include "game/ghost/GhostPlayerData.h"
#include "seq/select/SelectTables.h"

using namespace nsSeqSelect;

namespace {

TEST(SelectTables, CarRowAndTurntableTablesAreInverse) {
    // Car ids start at 1 and row positions at 0, hence the - 1 on the table index. Going from
    // position to id and back must return the same p for all eight positions.
    for (int p = 0; p < 8; ++p) EXPECT_EQ(Car_Tbl[GetCarSelectCarId(p) - 1], p);
    // Positions just outside 0..7 give 0, which is no car's id; the colour ids below follow the
    // same rule at position 8.
    EXPECT_EQ(GetCarSelectCarId(-1), 0);
    EXPECT_EQ(GetCarSelectCarId(8), 0);
    EXPECT_EQ(GetCarColorId(7), 8);
    EXPECT_EQ(GetCarColorId(8), 0);
    // Car 4's chip run starts with its first two pictures swapped.
    EXPECT_EQ(ColorChipSmall(4, 1), 2276);
    EXPECT_EQ(ColorChipSmall(4, 2), 2275);
    EXPECT_EQ(ColorChipSmall(4, 3), 2277);
    EXPECT_EQ(ColorChipLarge(4, 1), 2260);
    EXPECT_EQ(ColorChipLarge(1, 8), 2274);
    EXPECT_EQ(ColorChipSmall(9, 1), 0);
}

TEST(SelectTables, CursorWraps) {
    const struct {
        int position, move, count, want;
    } cases[] = {{7, 1, 8, 0}, {0, -1, 8, 7}, {3, 1, 8, 4}, {3, 0, 8, 3}, {3, 1, 4, 0}, {0, -1, 4, 3}, {2, 5, 4, 3}};
    // The row {0, -1, 8, 7} is the one a bare % would fail: in C++ -1 % 8 is -1, not 7.
    for (const auto& c : cases)
        EXPECT_EQ(WrapMove(c.position, c.move, c.count), c.want) << c.position << " " << c.move << "/" << c.count;
}

TEST(SelectTables, ColourPanelAndCourseRowRanges) {
    const struct {
        bool course;
        int from, to;
        stRange want;
    } cases[] = {
        {false, 0, 1, {1, 53, 15}},   {false, 2, 3, {1, 93, 15}},    {false, 6, 7, {1, 182, 15}},
        {false, 0, 7, {1, 182, 15}},  {false, 7, 0, {1, 41, 10}},    {false, 1, 0, {1, 41, 10}},
        {false, 3, 2, {132, 92, 10}}, {false, 7, 6, {132, 172, 10}}, {true, 0, 1, {1, 92, 13}},
        {true, 1, 2, {1, 112, 13}},   {true, 2, 1, {132, 111, 13}},  {true, 3, 0, {1, 150, 30}},
        {true, 0, 3, {132, 150, 30}},
    };
    // In the colour panel a wrap plays the same range as a step from the neighbour: 0->7 equals
    // 6->7 and 7->0 equals 1->0. The course row has a range of its own for its wraps, frame 150
    // for 30 frames, where only the mode tells 3->0 from 0->3.
    for (const auto& c : cases) {
        const stRange r = c.course ? CourseRowMove(c.from, c.to) : ColourPanelMove(c.from, c.to);
        EXPECT_EQ(r.mode, c.want.mode) << c.course << " " << c.from << "->" << c.to;
        EXPECT_EQ(r.first, c.want.first) << c.course << " " << c.from << "->" << c.to;
        EXPECT_EQ(r.count, c.want.count) << c.course << " " << c.from << "->" << c.to;
    }
}

TEST(SelectTables, CountdownTicksOnceASecondAtAnyRate) {
    for (const float framePer : {1.0f, 2.0f}) {
        stCountdown cd;
        cd.n = 12;
        int frames = 0, ticks = 0, firstTick = -1;
        // The count ends below 0, not at 0, so 12 takes 13 ticks: 780 frames at a factor of 1 and
        // 390 at 2. The limit of 2000 ends the loop if the countdown never ticks.
        while (cd.n >= 0 && frames < 2000) {
            ++frames;
            // Frames are counted before the step, so a first tick in the very first frame would be
            // recorded as 1.
            if (cd.Step(framePer) && ++ticks == 1) firstTick = frames;
        }
        EXPECT_EQ(firstTick, int(60 / framePer)) << framePer;
        EXPECT_EQ(ticks, 13);
        EXPECT_EQ(frames, int(13 * 60 / framePer)) << framePer;
    }
    // A PIN player's accumulator starts full: the first frame ticks.
    stCountdown pin;
    pin.n = 12;
    pin.accumulator = 12.0f;
    EXPECT_TRUE(pin.Step(1.0f));
    EXPECT_EQ(pin.n, 11);
}

TEST(SelectTables, TenKeyHighestBitWins) {
    const struct {
        uint32_t bits;
        bool any;
        int key;
    } cases[] = {{1u << 7, true, 7}, {(1u << 3) | (1u << 9), true, 9}, {1u << 10, true, -1},
                 {1u << 11, true, -1}, {(1u << 11) | 1u, true, -1}, {0, false, 42}, {1u << 12, false, 42}};
    for (const auto& c : cases) {
        // 42 is a marker no key produces. It must survive when PinKey returns false, while bits 10
        // and 11 count as a press and overwrite it with -1.
        signed char key = 42;
        EXPECT_EQ(PinKey(c.bits, &key), c.any) << c.bits;
        EXPECT_EQ(key, c.key) << c.bits;
    }
}

// A damaged record's raw bytes, as a save file would load them.
void SetRawCar(stGhostPinPlayerData& r, int8_t car) {
    // The copy below writes a single byte; in a wider field the other bytes would keep their old
    // values and the car would not be the one asked for.
    static_assert(sizeof(r.m_history.m_car) == 1, "one byte");
    std::memcpy(static_cast<void*>(&r.m_history.m_car), &car, 1);
}

TEST(SelectTables, StoredCarsColoursAndPartsOutOfRange) {
    const struct {
        int8_t car;
        uint32_t dress;  // of the stored car when in range, else of car 7
        int wantCar, wantColour;
        stCarParts wantParts;  // of wantCar with wantColour
    } cases[] = {
        {0, 0x3, 7, 1, {1, 1, 1, 1, 1, 1, 1}},
        {9, 0x3, 7, 1, {1, 1, 1, 1, 1, 1, 1}},
        {12, 0x3, 7, 1, {1, 1, 1, 1, 1, 1, 1}},
        {-128, 0x3, 7, 1, {1, 1, 1, 1, 1, 1, 1}},
        {3, 0x0, 3, 1, {1, 1, 1, 1, 1, 1, 1}},
        {3, 0xF, 3, 1, {1, 1, 1, 1, 1, 1, 1}},
        {3, 31u << 17 | 0x5, 3, 5, {5, 1, 1, 1, 1, 1, 1}},  // vinyl 31 is beyond the table
        {5, 2u << 17 | 2u << 4 | 0x8, 5, 8, {8, 2, 2, 1, 1, 1, 1}},
    };
    // The colour sits in the low four bits of the dress word: 0x5 reads as 5 and 0x8 as 8, while 0
    // and 0xF lie outside 1..8 and become 1.
    for (const auto& c : cases) {
        stGhostPinPlayerData r;
        r.Init();
        SetRawCar(r, c.car);
        // A car out of range starts as car 7, so the dress goes into that car's slot. Its 0x3
        // would read as colour 3, yet 1 is expected: the stored colour is not used for a replaced
        // car.
        const int at = c.car >= 1 && c.car <= 8 ? c.car : 7;
        r.m_custom[at - 1].m_dress.m_word = c.dress;
        int car = -1, colour = -1;
        RecordStart(r, &car, &colour);
        EXPECT_EQ(car, c.wantCar) << int(c.car);
        EXPECT_EQ(colour, c.wantColour) << int(c.car) << " " << c.dress;
        EXPECT_EQ(StoredCar(c.car), c.wantCar);
        // The parts are read with the car and colour RecordStart just returned, so the two
        // functions are checked as a chain.
        const stCarParts p = RecordParts(r, car, colour);
        EXPECT_EQ(p.m_bodyColor, c.wantParts.m_bodyColor) << int(c.car);
        EXPECT_EQ(p.m_vinyl, c.wantParts.m_vinyl) << int(c.car);
        EXPECT_EQ(p.m_aero, c.wantParts.m_aero) << int(c.car);
    }
    stGhostPinPlayerData r;
    r.Init();
    // These calls pass the bad car directly, without RecordStart replacing it first. Car 0 less 1
    // would index before the start of m_custom.
    EXPECT_EQ(RecordColour(r, 0), 1);
    EXPECT_EQ(RecordColour(r, -128), 1);
    EXPECT_EQ(RecordParts(r, 0, 9).m_bodyColor, 1);
}

TEST(SelectTables, SelectLineCellsStayInsideTheLine) {
    const struct {
        const char* what;
        const char* text;
        bool found;
        int value;  // the cell right of the header, -1 when empty
    } cases[] = {
        {"sample", "<<param_data>>\n,,bgm_start_frame,v\n,Select,30,45\n<<end_param_data>>\n", true, 45},
        {"cut line", "<<param_data>>\n,,bgm_start_frame,v\n,Select,30\n<<end_param_data>>\n", true, -1},
        {"no header", "<<param_data>>\n,Select,30,45\n<<end_param_data>>\n", false, -1},
        {"no section", ",,bgm_start_frame,v\n,Select,30,45\n", false, -1},
        {"line after the end", "<<param_data>>\n,,bgm_start_frame\n<<end_param_data>>\n,Select,1,2\n", false, -1},
    };
    for (const auto& c : cases) {
        clCSVObject csv;
        csv.loadString(c.text);
        int x = -1, y = -1;
        // In the sample the header is the third cell of its line, so x and y point at 30 in the
        // Select line and x + 1 reaches 45.
        EXPECT_EQ(SelectParamCell(csv, "Select", "bgm_start_frame", &x, &y), c.found) << c.what;
        // Without a match there is no cell position to read from.
        if (!c.found) continue;
        int v = -1;
        // The cut line stops at 30, so the cell at x + 1 does not exist and v must still be -1
        // rather than a value from the next line.
        CellInt(csv, x + 1, y, &v);
        EXPECT_EQ(v, c.value) << c.what;
    }
}

}  // namespace
