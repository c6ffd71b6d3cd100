// The course preload's record files, effect records and progress, without a
// scene: what a damaged file gives, which effects a record index replays,
// and the percentage the loading text shows.
#include <gtest/gtest.h>

#include <cstring>

#include "mkdata/BootRun.h"
#include "seq/SeqBootRun.h"
#include "support/TestSupport.h"

namespace {

using nsBoot::nsRun::ReadRecords;

// The count at the head of a file is a claim, not a limit to trust: ReadRecords returns the whole
// records that are really there, up to that count. BootRunBytes takes the claimed count and the
// number of records written separately, so (1000000, 3) yields 3 records and a complaint, while
// (0, 3) yields none and no complaint.
TEST(BootRecords, DamagedFilesGiveOnlyWholeRecords) {
    nsTest::clTempDir dir;
    // The 12-record file is also the source of the cut cases: 3 bytes are too few for a 32-bit
    // count, and dropping the last 100 bytes spoils only record 12, leaving 11.
    const std::string whole = nsMkdata::BootRunBytes(12, 12);
    struct stCase {
        const char* what;
        bool present;
        std::string bytes;
        size_t records;
        bool complaint;
    } cases[] = {
        {"no file", false, "", 0, false},
        {"empty file", true, "", 0, true},
        {"cut count", true, whole.substr(0, 3), 0, true},
        {"N = 0", true, nsMkdata::BootRunBytes(0, 3), 0, false},
        {"N larger than the file", true, nsMkdata::BootRunBytes(1000000, 3), 3, true},
        {"N = 0xFFFFFFFF", true, nsMkdata::BootRunBytes(0xFFFFFFFFu, 2), 2, true},
        {"1 <= N < 10", true, nsMkdata::BootRunBytes(4, 4), 4, false},
        {"a cut last record", true, whole.substr(0, whole.size() - 100), 11, true},
        {"whole", true, whole, 12, false},
    };
    for (const stCase& c : cases) {
        const std::string path = dir.file("run.bin");
        // Every case uses the same path, so the previous file goes first; a case without a file
        // then finds none wherever it stands in the table.
        std::remove(path.c_str());
        if (c.present) nsTest::WriteFile(path, c.bytes);
        std::string error;
        const auto records = ReadRecords(path, &error);
        EXPECT_EQ(records.size(), c.records) << c.what;
        // A complaint and records can come together, so an error text does not mean an empty
        // result.
        EXPECT_EQ(!error.empty(), c.complaint) << c.what << ": " << error;
        // The records are the file's own: the car moves one unit per record.
        for (size_t k = 0; k < records.size(); ++k)
            ASSERT_EQ(records[k].disp.mBody[14], static_cast<float>(k)) << c.what;
    }
}

// The expected values follow records / 10 + (records / 120 + areas) * 5 - 5 in whole numbers,
// raised to 1 when lower. For 300 records and 6 areas that is 30 + 8 * 5 - 5 = 65. The areas count
// double for course 4 as well as course 2.
TEST(BootRecords, ExpectedLengthNeverBelowOneFrame) {
    struct stCase {
        uint32_t records;
        int course, areas;
        int64_t frames;
    } cases[] = {
        {0, 1, 0, 1},  // would be -5
        {9, 1, 1, 1},  // 0 + 5 - 5: the percentage divided by zero
        {300, 1, 6, 30 + (2 + 6) * 5 - 5},
        {300, 2, 6, 30 + (2 + 12) * 5 - 5},                         // London counts its areas twice
        {0xFFFFFFFFu, 4, 10, 429496729 + (35791394 + 20) * 5 - 5},  // no wrap
    };
    for (const stCase& c : cases)
        EXPECT_EQ(nsBoot::nsRun::ExpectedFrames(c.records, c.course, c.areas), c.frames) << c.records;
}

TEST(BootRecords, EffectSwitchesToDrivingAfterRecord600) {
    // The axis has length 2 on purpose: the velocity keeps that length (2 * 10000), while the
    // spark direction must lose it, giving 600 and not 1200.
    const clVector3f p(1, 2, 3), a(0, 0, 2);
    const ek::SInfoCarEffect start = nsBoot::nsRun::MakeEffect(600, p, a);
    EXPECT_EQ(start.fStartSmoke, 1.0f);
    EXPECT_EQ(start.vWheelPos[3].z, 3.0f);
    EXPECT_EQ(start.vVelocity.z, 0.0f);
    EXPECT_EQ(start.fBlackMark[0], 0.0f);
    EXPECT_EQ(start.fCarSpark, 0.0f);

    // The flags repeat every 180 records and no row has two set: 730 is 10 into the cycle with all
    // off, 790 is 70 in, 850 is 130 in. The fire mark and the vapour go with the nitro flag alone.
    struct stCase {
        int f;
        uint8_t backFire, accel, nitro;
        float fire;
    } cases[] = {
        {610, 0, 1, 0, 0},  // 610 mod 180 = 70: the second phase
        {720, 1, 0, 0, 0},  // 720 mod 180 = 0
        {730, 0, 0, 0, 0}, {790, 0, 1, 0, 0}, {850, 0, 0, 1, 1},
    };
    for (const stCase& c : cases) {
        const ek::SInfoCarEffect e = nsBoot::nsRun::MakeEffect(c.f, p, a);
        SCOPED_TRACE(c.f);
        EXPECT_EQ(e.fStartSmoke, 0.0f);
        EXPECT_EQ(e.vVelocity.z, 20000.0f);
        EXPECT_EQ(e.fBlackMark[3], 1.0f);
        EXPECT_EQ(e.fTireSmoke[2], 1.0f);
        EXPECT_EQ(e.fTireSmoke[0], 0.0f);
        EXPECT_EQ(e.fWallSpark, 1.0f);
        EXPECT_EQ(e.vCarSparkPos.y, 2.0f);
        // The spark direction is the unit axis times the speed's 3 %.
        EXPECT_FLOAT_EQ(e.vWallSparkDir.z, 2.0f * 10000.0f * 0.03f);
        EXPECT_EQ(e.bBackFire, c.backFire);
        EXPECT_EQ(e.bBackFireWAccel, c.accel);
        EXPECT_EQ(e.bBackFireNitro, c.nitro);
        EXPECT_EQ(e.fFireMark[1], c.fire);
        EXPECT_EQ(e.fNitroVapour, c.fire);
    }
    // A car that does not move: the unnormalised axis, no division by zero.
    const ek::SInfoCarEffect still = nsBoot::nsRun::MakeEffect(700, p, clVector3f());
    // NaN equals nothing, so this line alone would catch 0 / 0; the next one names the cause.
    EXPECT_EQ(still.vCarSparkDir.x, 0.0f);
    EXPECT_FALSE(std::isnan(still.vCarSparkDir.x));
}

// The car tables are compared with literal numbers, so a change to a checked entry must be made
// here too.
TEST(BootRecords, CarTableAndRecordFiles) {
    const clCarConstructParam own = GetSeqRaceRunBootCarParam(2);
    EXPECT_EQ(static_cast<int>(own.m_car), 5);
    EXPECT_TRUE(own.m_screen);
    const int ownParts[7] = {1, 7, 2, 2, 3, 5, 2};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(own.m_parts[i], ownParts[i]) << i;
    const clCarConstructParam last = nsBoot::nsRun::GetCarParam(10);
    EXPECT_EQ(static_cast<int>(last.m_car), 4);
    EXPECT_EQ(last.m_parts[1], 9);
    EXPECT_EQ(last.m_parts[6], 9);

    EXPECT_EQ(nsBoot::nsRun::RecordFile(3), "data/boot/boot_run_sanfrancisco.bin");
    // Courses run from 1 to 4, and the numbers on either side give an empty name. 5 does occur: it
    // is the course number left once the preload has finished.
    EXPECT_EQ(nsBoot::nsRun::RecordFile(0), "");
    EXPECT_EQ(nsBoot::nsRun::RecordFile(5), "");
}

}  // namespace
