// The link's message dispatch under libFuzzer: the fuzz entry and its rig are
// those of the link tests (tests/network/NetFuzzTest.cpp), which drive the
// same entry from a seeded generator; their cases are not run here.
//
// RG_FUZZ_WRITE_SEEDS=<folder> writes one well-formed frame per message id
// there, and frames that get past the checks of the chunk, time, test-mode,
// page and join handlers (the seed corpus), and ends.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/Gzip.h"
#include "network/NetFuzzTest.cpp"

namespace {

constexpr uint32_t RIG_SENDER = 0xC0A8207E;  // the rig's own address: a known, allowed sender

void WriteSeed(const char* dir, const std::string& name, clLanBuffer& frame, uint16_t hop = 0) {
    for (int i = 0; i < 4; ++i) frame.data()[8 + i] = static_cast<uint8_t>(RIG_SENDER >> (8 * i));
    frame.setU16(clLanBuffer::OFS_HOP, hop);
    const std::string path = std::string(dir) + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(frame.data(), 1, frame.getLength(), f);
        std::fclose(f);
    }
}

// One chunk that is a whole bundle, so the fuzzer starts past the chunk
// checks: reassembly, unpacking and the stack.
void WriteChunkSeed(const char* dir, const std::string& name, const std::string& bundle, bool toStack) {
    clProtocol<clProtocolTargetData> m(NET_MSG_TARGET_DATA);
    clProtocolTargetData& c = m.payload();
    c.id.type = 1;
    c.id.number = 7;
    c.total = c.length = static_cast<int32_t>(bundle.size());
    c.toStack = toStack ? 1 : 0;
    std::memcpy(c.data, bundle.data(), bundle.size());
    WriteSeed(dir, name, m.frame());
}

// Seeds with payloads the handlers take, beside the zero ones the checks drop.
void WriteDeepSeeds(const char* dir) {
    clProtocol<clProtocolTimeSyncData> time(NET_MSG_TIME_SYNC);
    clProtocolTimeSyncData& t = time.payload();
    t.hasTime = 1;
    t.year = 2026;
    t.month = 4;
    t.day = 20;
    t.hour = 10;
    t.stamp = 1000.0;
    t.roundTrip = 0.2;
    WriteSeed(dir, "id2308_hop1", time.frame(), 1);
    WriteSeed(dir, "id2308_hop3", time.frame(), 3);

    clProtocol<clProtocolTestModeData> test(NET_MSG_TEST_MODE);
    test.payload() = {1, 0, 7};
    WriteSeed(dir, "id2310_changed", test.frame());

    stNetGhostMerge head;
    head.bundleSize = head.headerSize;
    const std::string header(reinterpret_cast<const char*>(&head), sizeof head);
    // 1300 bytes of a chunk hold the first part of a header; the total says more follows.
    std::string first = header.substr(0, clProtocolTargetData::DATA_SIZE);
    clProtocol<clProtocolTargetData> part(NET_MSG_TARGET_DATA);
    part.payload().id.type = 1;
    part.payload().total = static_cast<int32_t>(header.size());
    part.payload().length = static_cast<int32_t>(first.size());
    std::memcpy(part.payload().data, first.data(), first.size());
    WriteSeed(dir, "id2316_first", part.frame());
    std::string packed;
    {
        std::istringstream in(header);
        std::ostringstream out;
        if (Gzip(in, out)) packed = out.str();
    }
    if (!packed.empty() && packed.size() <= clProtocolTargetData::DATA_SIZE)
        WriteChunkSeed(dir, "id2316_gzip", packed, false);
    WriteChunkSeed(dir, "id2316_stack", header.substr(0, 64), true);
    WriteChunkSeed(dir, "id2316_plain", std::string("\xFF\xFF\xFF\xFF", 4) + std::string(60, 'x'), false);

    clProtocol<clProtocolTargetListData> page(NET_MSG_TARGET_LIST);
    page.payload().count = 2;
    page.payload().entries[0].kind = 0;
    page.payload().entries[1].kind = 1;
    page.payload().entries[1].course = 2;
    WriteSeed(dir, "id2318_page", page.frame());

    clProtocol<clProtocolJoinRequestData> join(NET_MSG_JOIN_REQUEST);
    join.payload().mask = 0x0F;
    WriteSeed(dir, "id2328_mask", join.frame());
}

void WriteSeeds(const char* dir) {
    WriteDeepSeeds(dir);
    const uint32_t ids[] = {2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312, 2313, 2314, 2315, 2316,
                             2317, 2318, 2319, 2320, 2321, 2322, 2325, 2326, 2328};
    for (uint32_t id : ids) {
        std::size_t len = nsNetProtocol::MinimumLength(id);
        if (len == 0) len = 28;
        std::vector<uint8_t> frame(len, 0);
        clLanBuffer head;
        std::memcpy(frame.data(), head.data(), std::min<std::size_t>(20, len));
        for (int i = 0; i < 4; ++i) frame[8 + i] = static_cast<uint8_t>(RIG_SENDER >> (8 * i));
        for (int i = 0; i < 4; ++i) frame[20 + i] = static_cast<uint8_t>(id >> (8 * i));
        const std::string path = std::string(dir) + "/id" + std::to_string(id);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(frame.data(), 1, frame.size(), f);
            std::fclose(f);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("RG_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(dir);
        std::exit(0);
    }
    // The rig's cabinet directory, with root commands recorded, never run.
    static nsTest::clTempDir dir;
    nsNetTest::MakeCabinetDir(dir.path());
    static nsTest::clScopedCwd cwd(dir.path());
    clCommandRunner::getInstance().setRecord(true, 0);
    g_rig = new stDispatchRig;
    return 0;
}
