/*
 * Pins the byte layout of the link messages, so a change to a record or to the framing shows up as
 * a moved offset or a different length. Frames are checked as built and through their payload, and
 * game data records by raw byte and by field copy. The last test covers the minimum length looked
 * up by message id.
 */
#include <gtest/gtest.h>

#include "network/Protocol.h"
#include "network/ProtocolGameData.h"

TEST(ProtocolTest, MessagesAreBuiltWithHeaderPayloadAndTrailer) {
    struct {
        std::size_t length;
        uint32_t id;
        std::size_t built;
    } cases[] = {
        {clProtocol<clProtocolAckData>::LENGTH, NET_MSG_ACK, 32},
        {clProtocol<clProtocolStatusData>::LENGTH, NET_MSG_STATUS, 36},
        {clProtocol<clProtocolGameData>::LENGTH, NET_MSG_GAME_DATA, 328},
        {clProtocol<clProtocolRaceData>::LENGTH, NET_MSG_RACE_DATA, 1052},
        {clProtocol<clProtocolFaceData>::LENGTH, NET_MSG_FACE_DATA, 1348},
        {clProtocol<clProtocolGhostExtract>::LENGTH, NET_MSG_GHOST_EXTRACT, 1388},
    };
    for (const auto& c : cases) EXPECT_EQ(c.length, c.built) << c.id;

    clProtocol<clProtocolStatusData> m(NET_MSG_STATUS);
    const clLanBuffer& f = m.frame();
    EXPECT_EQ(f.getLength(), 36);
    EXPECT_EQ(f.getU32(20), 2307u);
    EXPECT_EQ(f.getU32(32), 0xDEADBEEFu);
    EXPECT_EQ(f.getU16(6), 0xFFFF);
    for (std::size_t i = 8; i < 20; ++i) EXPECT_EQ(f.data()[i], 0) << i;
    EXPECT_EQ(m.payload().linkTimer, 65535);
    // f was taken before this write, so finding the 2 at byte 26 shows that payload() edits the
    // frame's own storage and needs no rebuild.
    m.payload().pcbId = 2;
    EXPECT_EQ(f.data()[26], 2);
}

TEST(ProtocolTest, GameDataDefaults) {
    const clProtocolGameData r;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
    EXPECT_EQ(b[1], 1);      // join unlink
    EXPECT_EQ(b[10], 255);   // join priority
    EXPECT_EQ(b[48], 0xFF);  // PIN code
    EXPECT_EQ(b[120], 0xFF);
    EXPECT_EQ(r.mergeTargetSendCount, -1);
    EXPECT_EQ(r.linkGroupId, 0xFFFFFFFFu);
    EXPECT_EQ(b[296], 4);
    EXPECT_EQ(b[297], 4);
}

TEST(ProtocolTest, ReceivedRecordKeepsPaddingAndTheUnsentBit) {
    clProtocolGameData dst, src;
    src.carId = 7;
    src.flags20 = 0xFF;
    src.pad73[1] = 0x55;
    // Cleared first, so a set bit 7 could only have come from src: 0xFF arrives as 0x7F.
    dst.flags20 = 0;
    nsNetGameData::CopyRecord(dst, src);
    EXPECT_EQ(dst.carId, 7);
    EXPECT_EQ(dst.flags20, 0x7F);
    EXPECT_EQ(dst.pad73[1], 0);
}

TEST(ProtocolTest, MinimumLengths) {
    EXPECT_EQ(nsNetProtocol::MinimumLength(NET_MSG_BEAT), 28u);
    EXPECT_EQ(nsNetProtocol::MinimumLength(NET_MSG_TEST_MODE), 27u);
    // 8 less than the 1388 bytes built above, while game data has 328 for both, so a minimum need
    // not equal the built length.
    EXPECT_EQ(nsNetProtocol::MinimumLength(NET_MSG_GHOST_EXTRACT), 1380u);
    EXPECT_EQ(nsNetProtocol::MinimumLength(NET_MSG_GAME_DATA), 328u);
    for (uint32_t id : {2315u, 2323u, 2324u, 2327u, 1u, 99999u})
        EXPECT_EQ(nsNetProtocol::MinimumLength(id), 0u);
}
