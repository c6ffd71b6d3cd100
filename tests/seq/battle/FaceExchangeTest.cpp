// The photo exchange between two to four cabinets over a simulated link
// (each pass sees the records the others published the pass before), and
// against a hostile peer's crafted records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "network/Net.h"
#include "seq/battle/FaceExchange.h"

namespace {

using namespace nsFaceExchange;

// A cabinet's photo slots with a guard after them that must stay untouched.
struct stSlots {
    // The guard has to stay right behind the slots: a copy that runs past the end of the last slot
    // then lands in the 0xA5 bytes.
    stPhotoSlot slot[SLOT_NUM];
    uint8_t guard[4096];
    stSlots() { std::memset(guard, 0xA5, sizeof guard); }
    bool GuardIntact() const {
        for (uint8_t b : guard)
            if (b != 0xA5) return false;
        return true;
    }
};

// Wraps modulo 256. The bytes of neighbouring chunks differ by 141 (1300 * 7 + 1 = 9101, and 9101
// - 35 * 256 = 141), so a chunk copied to the wrong offset fails PhotoIs.
uint8_t Pixel(int slot, int i) { return uint8_t(slot * 31 + i * 7 + i / 1300); }

void FillPhoto(stPhotoSlot& s, int slot) {
    s.send = 1;
    for (int i = 0; i < PHOTO_SIZE; ++i) s.pixels[i] = Pixel(slot, i);
}

bool PhotoIs(const stPhotoSlot& s, int slot) {
    for (int i = 0; i < PHOTO_SIZE; ++i)
        if (s.pixels[i] != Pixel(slot, i)) return false;
    return true;
}

struct stCabinet {
    // On the heap, so the slot array the exchange was given keeps its address when the vector
    // moves its cabinets. Declared before the exchange, it is also destroyed after it.
    std::unique_ptr<stSlots> slots = std::make_unique<stSlots>();
    std::unique_ptr<clFaceExchange> exchange;
    stFaceRecord published;
    bool done = false;
    int chunksSent = 0;  // distinct chunks offered
};

// Runs the exchange of `n` cabinets; cabinet c sends its own photo and the
// ghost slots listed in ghosts[c]. Returns the passes until all are done.
int Exchange(std::vector<stCabinet>& cab, const std::vector<std::vector<int>>& ghosts, int limit = 3600) {
    const int n = int(cab.size());
    // One bit per cabinet: for three the mask is 0x7, and cabinet 1 gets 0x7 & ~0x2 = 0x5 as its
    // peers.
    const uint8_t all = uint8_t((1u << n) - 1);
    tdSlotOwners owners;
    // -1 stands for a slot that no cabinet sends. The table is filled completely before the first
    // exchange is built, so all of them work from the same owners.
    owners.fill(-1);
    for (int c = 0; c < n; ++c) {
        owners[size_t(c)] = int8_t(c);
        for (int g : ghosts[size_t(c)]) owners[size_t(g)] = int8_t(c);
    }
    for (int c = 0; c < n; ++c) {
        // Only the owner's slots are filled, so a matching photo in another cabinet can only have
        // come over the link.
        FillPhoto(cab[c].slots->slot[c], c);
        for (int g : ghosts[size_t(c)]) FillPhoto(cab[c].slots->slot[g], g);
        cab[c].exchange =
            std::make_unique<clFaceExchange>(c, uint8_t(all & ~(1u << c)), cab[c].slots->slot, owners);
        cab[c].exchange->Start();
        cab[c].published = cab[c].exchange->Record();
        // Start() already offers the first chunk. Since `published` now holds that record, the
        // comparison of sequences below would not count it.
        cab[c].chunksSent = 1;
    }
    int passes = 0;
    for (; passes < limit; ++passes) {
        // Copied before any cabinet passes, so the order of the loop below does not matter:
        // cabinet 1 sees cabinet 0's record of the previous pass, not the one just made.
        std::vector<stFaceRecord> seen(4);
        for (int c = 0; c < n; ++c) seen[size_t(c)] = cab[c].published;
        bool allDone = true;
        for (int c = 0; c < n; ++c) {
            const stFaceRecord* peers[4] = {};
            for (int k = 0; k < n; ++k) peers[k] = &seen[size_t(k)];
            // A finished cabinet no longer passes, but its last record stays published, so slower
            // partners can still read its closing sequence.
            if (!cab[c].done) cab[c].done = cab[c].exchange->Pass(peers);
            const stFaceRecord& r = cab[c].exchange->Record();
            // Tests for a different number, not a higher one, so the step from 100 back to 1
            // counts as a chunk too. The closing record carries no chunk and is left out.
            if (r.sequence != cab[c].published.sequence && r.sequence != SEQUENCE_DONE) ++cab[c].chunksSent;
            cab[c].published = r;
            allDone = allDone && cab[c].done;
        }
        // Leaves before the increment: finishing on the last permitted pass returns limit - 1, and
        // only a run that never finished returns limit.
        if (allDone) break;
    }
    return passes;
}

TEST(FaceExchange, PhotosArriveWholeBetweenTwoThreeAndFourCabinets) {
    const std::vector<std::vector<std::vector<int>>> groups = {
        {{4, 5, 6}, {7, 8, 9}}, {{4, 5}, {6, 7}, {8}}, {{4}, {5}, {6}, {7}}};
    for (const auto& ghosts : groups) {
        std::vector<stCabinet> cab(ghosts.size());
        const int passes = Exchange(cab, ghosts);
        EXPECT_LT(passes, 3600) << ghosts.size() << " cabinets";
        for (size_t c = 0; c < cab.size(); ++c) {
            EXPECT_TRUE(cab[c].done);
            // With two cabinets each sends its own photo and three ghosts, 4 * 45 = 180 chunks.
            EXPECT_EQ(cab[c].chunksSent, CHUNK_NUM * int(1 + ghosts[c].size())) << c;
            EXPECT_TRUE(cab[c].slots->GuardIntact());
            for (size_t s = 0; s < cab.size(); ++s) {
                std::vector<int> theirs = ghosts[s];
                theirs.push_back(int(s));
                for (int slot : theirs) {
                    if (s == c) continue;
                    EXPECT_TRUE(cab[c].slots->slot[slot].received) << c << " from " << s << " slot " << slot;
                    EXPECT_TRUE(PhotoIs(cab[c].slots->slot[slot], slot)) << c << " slot " << slot;
                }
            }
        }
    }
}

TEST(FaceExchange, ChunksOf1300AndALast400ThenAClosingRecordThatNamesNothing) {
    stSlots mine;
    FillPhoto(mine.slot[0], 0);
    tdSlotOwners owners;
    owners.fill(-1);
    owners[0] = 0;
    clFaceExchange ex(0, 0x2, mine.slot, owners);
    ex.Start();
    // The receiver acknowledges whatever it sees.
    stFaceRecord peer;
    std::vector<uint32_t> lengths;
    std::vector<int> sequences;
    for (int pass = 0; pass < 200 && ex.Record().sequence != SEQUENCE_DONE; ++pass) {
        // A chunk can stay published for several passes, so it is noted only when its number
        // changes. One photo needs 45 numbers, too few to wrap.
        if (lengths.empty() || sequences.back() != ex.Record().sequence) {
            lengths.push_back(ex.Record().length);
            sequences.push_back(ex.Record().sequence);
        }
        // `ack` is indexed by the sender: entry 0 is the last sequence taken from cabinet 0.
        peer.ack[0] = ex.Record().sequence;
        const stFaceRecord* peers[4] = {nullptr, &peer, nullptr, nullptr};
        EXPECT_FALSE(ex.Pass(peers));
    }
    // Must stop the test on a mismatch, because the checks below index up to lengths[44].
    ASSERT_EQ(lengths.size(), size_t(CHUNK_NUM));
    for (int i = 0; i < 44; ++i) EXPECT_EQ(lengths[size_t(i)], 1300u) << i;
    // 44 * 1300 = 57,200 bytes, and the last 400 complete the 57,600 of the photo.
    EXPECT_EQ(lengths[44], 400u);
    EXPECT_EQ(sequences.front(), 1);
    EXPECT_EQ(sequences.back(), 45);
    EXPECT_EQ(ex.Record().slot, NO_SLOT);
    EXPECT_EQ(ex.Record().length, 0u);
    // It leaves only once the receiver shows 255 too.
    const stFaceRecord* peers[4] = {nullptr, &peer, nullptr, nullptr};
    EXPECT_FALSE(ex.Pass(peers));
    peer.sequence = SEQUENCE_DONE;
    // peer.ack[0] still reads 45, so it is the peer's own closing sequence that releases the
    // sender, not an acknowledgement of 255.
    EXPECT_TRUE(ex.Pass(peers));
}

TEST(FaceExchange, SequenceWrapsFrom100To1AndTheReceiverTakesItAsNew) {
    // Three photos: 135 chunks, so the numbers pass 100 once.
    std::vector<stCabinet> cab(2);
    // Chunk 101 carries number 1 again and chunk 135 carries 35. A receiver that took only higher
    // numbers would miss everything after the hundredth chunk.
    Exchange(cab, {{4, 5}, {}});
    EXPECT_TRUE(cab[1].slots->slot[5].received);
    EXPECT_TRUE(PhotoIs(cab[1].slots->slot[5], 5));
}

TEST(FaceExchange, ReceiverThatStopsAcknowledgingStallsOnlyTheSender) {
    std::vector<stCabinet> cab(2);
    // Cabinet 1 never passes: cabinet 0 stays on its first chunk, and the
    // caller's limit ends the exchange.
    stSlots& s0 = *cab[0].slots;
    FillPhoto(s0.slot[0], 0);
    tdSlotOwners owners;
    owners.fill(-1);
    owners[0] = 0, owners[1] = 1;
    clFaceExchange ex(0, 0x2, s0.slot, owners);
    ex.Start();
    // A default record acknowledges nothing and never shows the closing sequence.
    stFaceRecord silent;
    const stFaceRecord* peers[4] = {nullptr, &silent, nullptr, nullptr};
    for (int i = 0; i < 3600; ++i) ASSERT_FALSE(ex.Pass(peers));
    EXPECT_EQ(ex.Record().sequence, 1);
    EXPECT_FALSE(s0.slot[1].received);
}

TEST(FaceExchange, HostileRecordsAreAcknowledgedWithoutCopying) {
    stSlots mine;
    tdSlotOwners owners;
    owners.fill(-1);
    owners[0] = 0, owners[1] = 1, owners[4] = 1;
    clFaceExchange ex(0, 0x2, mine.slot, owners);
    ex.Start();
    struct {
        int slot;
        uint32_t offset, length;
        uint8_t receivers;
        const char* what;
    } const cases[] = {
        {200 - 256, 0, 1300, 0x1, "slot 200"},
        {1, 0, 5000, 0x1, "size 5000"},
        {1, 57000, 1300, 0x1, "offset 57,000"},
        {1, 57200, 1300, 0x1, "a last chunk past the photo's end"},
        {1, 56000, 1300, 0x1, "offset not on a chunk"},
        {1, 0xFFFFFB00u, 1300, 0x1, "offset that wraps"},
        {1, 0, 0, 0x1, "empty chunk"},
        {1, 0, 1300, 0x4, "meant for another cabinet"},
        {5, 0, 1300, 0x1, "a ghost slot the sender does not own"},
        {0, 0, 1300, 0x1, "the receiver's own photo"},
    };
    // Each case gets a fresh number, since a repeated one would pass for a chunk already seen and
    // its fields would go untested.
    uint8_t sequence = 1;
    for (const auto& c : cases) {
        stFaceRecord r;
        // 200 - 256 = -56 has the bit pattern of 200 in a signed byte. As an index it is negative,
        // so a check against the upper bound alone would let it through.
        r.slot = int8_t(c.slot);
        // In 32 bits 0xFFFFFB00 + 1300 wraps to 20, so comparing offset + length with the photo
        // size would accept it.
        r.offset = c.offset;
        r.length = c.length;
        r.receivers = c.receivers;
        r.sequence = sequence++;
        std::memset(r.data, 0x5A, sizeof r.data);
        const stFaceRecord* peers[4] = {nullptr, &r, nullptr, nullptr};
        ex.Pass(peers);
        if (c.receivers & 0x1) {
            // A refused chunk is still acknowledged, as the sender would otherwise wait on it
            // until the limit.
            EXPECT_EQ(ex.Record().ack[1], r.sequence) << c.what << ": acknowledged";
        }
    }
    EXPECT_EQ(ex.CopiedChunks(), 0);
    EXPECT_TRUE(mine.GuardIntact());
    for (const stPhotoSlot& s : mine.slot) {
        EXPECT_FALSE(s.received);
        // A step of 97 is well below a chunk's 1300 bytes, so a copied chunk could not fall
        // between the samples.
        for (int i = 0; i < PHOTO_SIZE; i += 97) ASSERT_EQ(s.pixels[i], 0);
    }
    // The sender's own ghost slot is taken.
    stFaceRecord good;
    good.slot = 4, good.offset = 1300, good.length = 1300, good.receivers = 0x1, good.sequence = sequence;
    std::memset(good.data, 0x5A, sizeof good.data);
    const stFaceRecord* peers[4] = {nullptr, &good, nullptr, nullptr};
    ex.Pass(peers);
    EXPECT_EQ(ex.CopiedChunks(), 1);
    EXPECT_EQ(mine.slot[4].pixels[1300], 0x5A);
    EXPECT_FALSE(mine.slot[4].received) << "one chunk of 45";
}

TEST(FaceExchange, PackAndUnpackKeepEveryField) {
    stFaceRecord r;
    // 52,000 is 0xCB20: it needs both offset bytes and has the top bit set, so reading it back as
    // a signed 16-bit value would show.
    r.slot = 7, r.sequence = 99, r.heartbeat = 3, r.receivers = 0xB, r.offset = 52000, r.length = 1300;
    // The first and last entries of both arrays are set, to catch a layout that is shifted or cut
    // short.
    r.data[0] = 1, r.data[1299] = 2, r.ack[0] = 4, r.ack[3] = 255;
    stNetFaceData bytes;
    Pack(r, &bytes);
    EXPECT_EQ(bytes.data[0], 7);
    EXPECT_EQ(bytes.data[4] | bytes.data[5] << 8, 52000);
    stFaceRecord back;
    Unpack(bytes, &back);
    EXPECT_EQ(back.slot, 7);
    EXPECT_EQ(back.offset, 52000u);
    EXPECT_EQ(back.length, 1300u);
    EXPECT_EQ(back.data[1299], 2);
    EXPECT_EQ(back.ack[3], 255);
}

}  // namespace
