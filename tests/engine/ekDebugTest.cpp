/*
 * Checks the debugging aids: byte checksums, the NaN test, the counted error reports, file reads
 * and writes with a running sum, and the table of editable floats. The error count and text buffer
 * are global, so the report test resets the count before it starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/ekCFloatEdit.h"
#include "engine/ekDebug.h"
#include "support/TestSupport.h"

TEST(ekDebug, ChecksumAndNanTest) {
    const unsigned char b[] = {0x01, 0xFF, 0x80};
    // 1 + 255 + 128 = 384, or 0x180; the low byte 0x80 read as signed is -128.
    EXPECT_EQ(ek::GetCheckSum(b, 3), -128);
    EXPECT_EQ(ek::GetCheckSum(b, 0), 0);
    EXPECT_EQ(ek::GetCheckSum(b, -5), 0);
    EXPECT_EQ(ek::CheckInvalidFloat(NAN), 1);
    EXPECT_EQ(ek::CheckInvalidFloat(INFINITY), 0);
    EXPECT_EQ(ek::CheckInvalidFloat(-1.0f), 0);
    EXPECT_EQ(ek::CheckInvalidFloat(0.0f), 0);
}

TEST(ekDebug, ErrorReportsAreCountedAndTheFirstFormatted) {
    ek::ErrResetCnt();
    ek::ErrConfigMaxCnt(20);
    EXPECT_EQ(ek::ErrPrint("car %d lost %s", 3, "road"), 15);
    EXPECT_STREQ(ek::s_ekdebugStrBuf, "car 3 lost road");
    // Together with the first report this makes 20, the configured limit. The next one is still
    // counted and returns 21, but the buffer keeps its text.
    for (int i = 1; i < 20; ++i) ek::ErrPrint("report %d", i);
    EXPECT_STREQ(ek::s_ekdebugStrBuf, "report 19");
    EXPECT_EQ(ek::ErrPrint("late %d", 21), 21);
    EXPECT_STREQ(ek::s_ekdebugStrBuf, "report 19");
    ek::ErrPrintGeo(geo::CVector3());
    EXPECT_EQ(ek::nErrCnt, 22);

    ek::ErrResetCnt();
    std::string longText(400, 'x');
    EXPECT_EQ(ek::ErrPrint("%s", longText.c_str()), 255);
    EXPECT_EQ(std::strlen(ek::s_ekdebugStrBuf), 255u);
}

TEST(ekDebug, RunningSumWrapsAndCountsWholeBuffer) {
    nsTest::clTempDir dir;
    std::string path = dir.file("run.bin");
    FILE* fp = fopen(path.c_str(), "wb");
    ASSERT_TRUE(fp);
    // Adding 2 to the largest 32-bit value wraps to 1.
    unsigned int sum = 0xFFFFFFFFu;
    const unsigned char two = 2;
    EXPECT_EQ(ek::Sum_fwrite(&two, 1, 1, fp, &sum), 1u);
    EXPECT_EQ(sum, 1u);
    const unsigned char more[] = {0xFF, 0x80};
    ek::Sum_fwrite(more, 2, 1, fp, &sum);
    fclose(fp);
    EXPECT_EQ(sum, 1u + 0xFF + 0x80);

    fp = fopen(path.c_str(), "rb");
    // The file holds three bytes. The tens beyond them are not overwritten and make the tail
    // visible in the sum.
    unsigned char buf[8] = {0, 0, 0, 0, 10, 10, 10, 10};
    unsigned int rsum = 0;
    EXPECT_EQ(ek::Sum_fread(buf, 1, 8, fp, &rsum), 3u);
    fclose(fp);
    EXPECT_EQ(rsum, 2u + 0xFF + 0x80 + 4 * 10);  // the unread tail is summed too
}

TEST(ekFloatEdit, TableHoldsThirtyTwoAndAutoRowsKeepCounting) {
    ek::CFloatEdit e;
    float v[40] = {};
    // The 33rd entry finds the table full and is dropped, yet the automatic row still advances.
    for (int i = 0; i < 33; ++i) e.Regist(&v[i], 0, 1, 0.1f, "v");
    EXPECT_EQ(e.nNum, 32);
    EXPECT_EQ(e.nAutoRow, 33);
    EXPECT_EQ(e.Entry[31].nRow, 31);
    e.Regist(7.5f, &v[35], 0, 10, 1, "init");
    EXPECT_EQ(v[35], 7.5f);  // written even though the table is full
    EXPECT_EQ(e.nAutoRow, 34);
    e.Disp(0, 0);
    EXPECT_EQ(e.nDisp, 1);
    e.Clear();
    e.Regist(2, 5, &v[0], 0, 1, 0.1f, "at");
    EXPECT_EQ(e.Entry[0].nColumn, 2);
    EXPECT_EQ(e.Entry[0].nRow, 5);
    EXPECT_EQ(e.nAutoRow, 0);
}
