/*
 * Checks how a LAN frame buffer fills in, limits and verifies its header. A source buffer is given
 * a length and sometimes raw header values, prepareSend() turns it into a queued copy, and
 * isValid() judges that copy against the number of bytes that arrived. No socket is involved, so
 * the cases run in one thread and share no state.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/LanBuffer.h"

TEST(LanBufferTest, DefaultFrameHasSumComplementAndZeroEndpoint) {
    clLanBuffer b;
    EXPECT_EQ(b.getLength(), 0);
    // Bytes 2 to 5 start at zero and include the sum at offset 4, so its complement at offset 6
    // starts as 0xFFFF.
    EXPECT_EQ(b.getU32(2), 0u);
    EXPECT_EQ(b.getU16(6), 0xFFFF);
    EXPECT_EQ(b.getEndPoint(), clLanEndPoint());
    EXPECT_EQ(b.getHop(), 0);
}

TEST(LanBufferTest, QueuedCopyCarriesHeaderChangesAndLeavesSourceAlone) {
    clLanBuffer src;
    src.setLength(28);
    src.body()[0] = 0xAB;
    src.setU16(clLanBuffer::OFS_HOP, 4);
    clLanBuffer q;
    ASSERT_TRUE(q.prepareSend(src, clLanEndPoint(0xC0A82001, 50765), 0x10002));
    EXPECT_EQ(q.getLength(), 28);
    EXPECT_EQ(q.getSequence(), 2);  // low 16 bits of the counter
    EXPECT_EQ(q.getHop(), 5);
    EXPECT_EQ(q.getEndPoint(), clLanEndPoint(0xC0A82001, 50765));
    EXPECT_EQ(q.body()[0], 0xAB);
    EXPECT_EQ(static_cast<uint16_t>(~q.getSum()), q.getU16(6));
    EXPECT_TRUE(q.isValid(28));
    // One byte less than the length in the header counts as an incomplete frame.
    EXPECT_FALSE(q.isValid(27));
    EXPECT_EQ(src.getHop(), 4);
    EXPECT_EQ(src.getEndPoint(), clLanEndPoint());
}

TEST(LanBufferTest, SumRuleAcrossCallerHeaders) {
    struct {
        uint16_t sum, notSum;
        bool passes;
    } cases[] = {
        {0, 0xFFFF, true},       // default-constructed
        {0x1234, 0xEDCB, true},  // any value and its complement
        {1, 0, false},           // does not add up to 510
        {0, 0, false},
    };
    // prepareSend() does not refuse a bad pair; the fault shows only in isValid(). The four bytes
    // at offsets 4 to 7 must add up to 510, as 0x34 + 0x12 + 0xCB + 0xED does.
    for (const auto& c : cases) {
        clLanBuffer src;
        src.setLength(40);
        src.setU16(4, c.sum);
        src.setU16(6, c.notSum);
        clLanBuffer q;
        ASSERT_TRUE(q.prepareSend(src, clLanEndPoint(), 1));
        EXPECT_EQ(q.isValid(40), c.passes) << c.sum << "/" << c.notSum;
        if (c.passes) {
            // A received frame written back unchanged passes again.
            clLanBuffer again;
            ASSERT_TRUE(again.prepareSend(q, clLanEndPoint(1, 2), 2));
            EXPECT_TRUE(again.isValid(40));
            EXPECT_EQ(again.getHop(), 2);
        }
    }
}

TEST(LanBufferTest, LengthLimits) {
    clLanBuffer q;
    clLanBuffer src;
    EXPECT_FALSE(q.prepareSend(src, clLanEndPoint(), 1));  // length 0
    // Lengths over 1380 are cut, not refused; only the zero length above fails.
    src.setLength(1390);
    ASSERT_TRUE(q.prepareSend(src, clLanEndPoint(), 1));
    EXPECT_EQ(q.getLength(), 1380);
    EXPECT_TRUE(q.isValid(1380));
    src.setLength(65535);
    ASSERT_TRUE(q.prepareSend(src, clLanEndPoint(), 1));
    EXPECT_EQ(q.getLength(), 1380);
    EXPECT_FALSE(q.isValid(2000));
}

TEST(LanBufferTest, TextForms) {
    std::ostringstream ep;
    clLanEndPoint(0xC0A8207E, 50765).print(ep);
    EXPECT_EQ(ep.str(), "192.168.32.126:50765");
    clLanBuffer b;
    b.setLength(9);
    std::ostringstream bytes;
    // Eight bytes go on a line, so the ninth starts a second one.
    b.print(bytes);
    EXPECT_EQ(bytes.str(),
              "0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, \n"
              "0x00, \n");
}
