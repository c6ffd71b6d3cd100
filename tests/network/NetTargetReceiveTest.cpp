// Record chunks, target-list pages, times, titles and join requests as a
// linked cabinet may send them: what is taken, what is refused, and that a
// refused frame copies nothing and leaves the link working.
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <sstream>
#include <thread>

#include "NetDispatchRig.h"
#include "common/ClockStore.h"
#include "common/DateTime.h"
#include "common/Gzip.h"
#include "common/Locale.h"
#include "game/MergeBundle.h"
#include "game/MergeBundleCases.h"

using nsNetTest::clDispatchTest;

namespace {

std::vector<uint8_t> Bytes(const std::vector<char>& b) { return std::vector<uint8_t>(b.begin(), b.end()); }
std::vector<uint8_t> Filler(std::size_t n) {
    std::vector<uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    b[0] = b[1] = b[2] = b[3] = 0xFF;  // sent as it is
    return b;
}
std::vector<uint8_t> Packed(const std::string& raw) {
    std::istringstream in(raw);
    std::ostringstream out;
    EXPECT_TRUE(Gzip(in, out));
    const std::string z = out.str();
    return std::vector<uint8_t>(z.begin(), z.end());
}

}  // namespace

class NetTargetReceiveTest : public clDispatchTest {};

TEST_F(NetTargetReceiveTest, BundlesAreReassembledAtTheirBoundaries) {
    // Exactly one chunk, then two (1300 and 1).
    for (std::size_t size : {std::size_t(1300), std::size_t(1301)}) {
        SCOPED_TRACE(size);
        peers.merged.clear();
        const std::vector<uint8_t> b = Filler(size);
        sendBundle(b);
        ASSERT_EQ(peers.merged.size(), 1u);
        EXPECT_EQ(peers.merged[0].bytes, b);
        EXPECT_FALSE(peers.receiving);
    }
    // A PIN bundle goes to the merge as a PIN player's, a guest bundle as a guest's.
    peers.merged.clear();
    net->ResetLocalTargetReceiveCounts();
    sendBundle(Bytes(nsMergeTest::FullPin()));
    sendBundle(Bytes(nsMergeTest::Guest()));
    ASSERT_EQ(peers.merged.size(), 2u);
    EXPECT_TRUE(peers.merged[0].pin);
    EXPECT_FALSE(peers.merged[1].pin);
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(1), 1);

    // A gap resets the buffer: the rest of that bundle completes nothing.
    peers.merged.clear();
    const std::vector<uint8_t> b = Filler(3000);
    toServer(Frame(NET_MSG_TARGET_DATA, Chunk(b, 0, 1300)));
    EXPECT_TRUE(peers.receiving);
    toServer(Frame(NET_MSG_TARGET_DATA, Chunk(b, 2600, 400)));
    EXPECT_FALSE(peers.receiving);
    toServer(Frame(NET_MSG_TARGET_DATA, Chunk(b, 1300, 1300)));
    toServer(Frame(NET_MSG_TARGET_DATA, Chunk(b, 2600, 400)));
    EXPECT_TRUE(peers.merged.empty());
}

TEST_F(NetTargetReceiveTest, HostileChunksAreDroppedBeforeAByteIsCopied) {
    const std::vector<uint8_t> b = Filler(2000);
    const struct {
        const char* what;
        int32_t offset, length, total;
    } cases[] = {
        {"length -1", 1300, -1, 2000},
        {"length 0", 1300, 0, 2000},
        {"length 1301", 1300, 1301, 2000},
        {"negative length at offset 0", 0, INT32_MIN, 2000},
        {"negative offset", -1300, 100, 2000},
        {"offset gap", 1400, 100, 2000},
        {"total 0", 1300, 700, 0},
        {"total 0x7FFFFFFF", 1300, 700, 0x7FFFFFFF},
        {"past its total", 1300, 1300, 2000},
        {"offset + length wrapping", 0x7FFFFF00, 1300, 0x1FFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        peers.merged.clear();
        toServer(Frame(NET_MSG_TARGET_DATA, Chunk(b, 0, 1300)));
        toServer(Frame(NET_MSG_TARGET_DATA, Chunk(b, c.offset, c.length, c.total)));
        EXPECT_FALSE(peers.receiving);
        // The bundle in progress is gone: its honest rest completes nothing.
        toServer(Frame(NET_MSG_TARGET_DATA, Chunk(b, 1300, 700)));
        EXPECT_TRUE(peers.merged.empty());
        // A hostile first chunk completes nothing either.
        toServer(Frame(NET_MSG_TARGET_DATA, Chunk(b, c.offset, c.length, c.total)));
        EXPECT_TRUE(peers.merged.empty());
        // And the link goes on taking bundles.
        sendBundle(b);
        ASSERT_EQ(peers.merged.size(), 1u);
        EXPECT_EQ(peers.merged[0].bytes, b);
    }
    // An empty bundle never completes.
    clProtocolTargetData empty = Chunk(b, 0, 0, 0);
    toServer(Frame(NET_MSG_TARGET_DATA, empty));
    EXPECT_EQ(peers.merged.size(), 1u);
    // A frame cut short of the chunk's length: the transport delivers only
    // what arrived, and the minimum length keeps this one out.
    clLanBuffer cut = Frame(NET_MSG_TARGET_DATA, Chunk(b, 0, 1300, 1300));
    cut.setLength(200);
    toServer(cut);
    EXPECT_EQ(peers.merged.size(), 1u);
}

TEST_F(NetTargetReceiveTest, PackedBundlesAreUnpackedWithinTheBundleLimit) {
    const std::vector<char> pin = nsMergeTest::FullPin();
    const std::vector<uint8_t> z = Packed(std::string(pin.begin(), pin.end()));
    ASSERT_NE(z[0], 0xFF);
    sendBundle(z);
    ASSERT_EQ(peers.merged.size(), 1u);
    EXPECT_EQ(peers.merged[0].bytes, Bytes(pin));
    EXPECT_EQ(count(2), 0);

    // 64 MiB of zeros in a small stream, and a damaged stream: failures, nothing merged.
    const std::vector<uint8_t> bomb = Packed(std::string(64u << 20, '\0'));
    ASSERT_LT(bomb.size(), 0x1FFFFFu);
    std::vector<uint8_t> damaged = z;
    damaged[damaged.size() / 2] ^= 0x55;
    damaged.resize(damaged.size() - 8);
    sendBundle(bomb);
    sendBundle(damaged);
    EXPECT_EQ(peers.merged.size(), 1u);
    EXPECT_EQ(count(2), 2);
    EXPECT_FALSE(peers.receiving);
}

TEST_F(NetTargetReceiveTest, APackedBundleIsUnpackedWithTheLinkMutexFree) {
    // Nearly 2 MiB that packs about 3:1, as runs and photos do: inflating it
    // takes milliseconds, in which the frame loop must not wait for the link.
    std::string raw(0x1F0000, '\0');
    uint32_t seed = 5;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        raw[i] = static_cast<char>(i % 3 ? (seed >> 16) % 16 : i & 0xFF);
    }
    const std::vector<uint8_t> z = Packed(raw);
    const int32_t size = static_cast<int32_t>(z.size());
    const int32_t last = (size - 1) / clProtocolTargetData::DATA_SIZE * clProtocolTargetData::DATA_SIZE;
    for (int32_t at = 0; at < last; at += clProtocolTargetData::DATA_SIZE)
        toServer(Frame(NET_MSG_TARGET_DATA, Chunk(z, at, clProtocolTargetData::DATA_SIZE)));
    ASSERT_TRUE(peers.Merged().empty());

    // The last chunk arrives on a LAN thread, which first waits for the
    // mutex the test holds; then the test takes the mutex whenever it can
    // before the bundle reaches the game.
    pthread_mutex_t* mutex = net->getMutex().getPimplReal();
    pthread_mutex_lock(mutex);
    std::atomic<bool> started{false}, done{false};
    std::thread lan([&] {
        started = true;
        toServer(Frame(NET_MSG_TARGET_DATA, Chunk(z, last, size - last)));
        done = true;
    });
    while (!started) std::this_thread::yield();
    usleep(2000);
    pthread_mutex_unlock(mutex);
    usleep(1000);
    int takenBeforeMerge = 0;
    while (!done) {
        if (pthread_mutex_trylock(mutex) == 0) {
            if (peers.Merged().empty()) ++takenBeforeMerge;
            pthread_mutex_unlock(mutex);
        }
        usleep(50);
    }
    lan.join();
    EXPECT_GT(takenBeforeMerge, 0) << "the link mutex was held through the unpacking";
    const auto merged = peers.Merged();
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_TRUE(merged[0].bytes == std::vector<uint8_t>(raw.begin(), raw.end()));
    EXPECT_FALSE(peers.receiving);
    EXPECT_EQ(peers.receivingEnds, 1);
}

// The game takes a bundle (its checks, its wait for the slot's last save, its
// copy) with the link mutex free, packed or not; the receive flag still goes
// down once, after the hand-over.
TEST_F(NetTargetReceiveTest, BundlesReachTheGameWithTheLinkMutexFree) {
    peers.linkMutex = net->getMutex().getPimplReal();
    const std::vector<char> pin = nsMergeTest::FullPin();
    sendBundle(Bytes(pin));
    sendBundle(Packed(std::string(pin.begin(), pin.end())));
    sendBundle(Filler(5000));
    const auto merged = peers.Merged();
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[1].bytes, Bytes(pin));
    EXPECT_EQ(peers.mergedUnderLink, 0);
    EXPECT_FALSE(peers.receiving);
    // The link goes on after each hand-over: a further bundle is taken whole.
    sendBundle(Filler(1301));
    EXPECT_EQ(peers.Merged().size(), 4u);
    peers.linkMutex = nullptr;
}

TEST_F(NetTargetReceiveTest, TargetPagesAreTakenUntilTheEndPage) {
    auto page = [](int count, int firstKind) {
        clProtocolTargetListData d;
        d.count = static_cast<uint8_t>(count);
        for (int i = 0; i < 4 && i < count; ++i) d.entries[i].kind = firstKind + i;
        return d;
    };
    net->sendTargetListRequest(1);  // the own cabinet: refused
    EXPECT_FALSE(net->GetTargetListRecvEnd(1));
    // Pages reach only a server session.
    toClient(Frame(NET_MSG_TARGET_LIST, page(4, 10)));
    EXPECT_EQ(net->GetTargetListRecvCount(1), 0);

    toServer(Frame(NET_MSG_TARGET_LIST, page(4, 10)));
    toServer(Frame(NET_MSG_TARGET_LIST, page(200, 50)));  // dropped and counted
    toServer(Frame(NET_MSG_TARGET_LIST, page(1, 20)));
    EXPECT_EQ(net->getDroppedTargetPages(), 1);
    EXPECT_EQ(net->GetTargetListRecvCount(1), 5);
    toServer(Frame(NET_MSG_TARGET_LIST, page(0, 0)));
    EXPECT_TRUE(net->GetTargetListRecvEnd(1));
    toServer(Frame(NET_MSG_TARGET_LIST, page(4, 30)));  // after the end page
    EXPECT_EQ(net->GetTargetListRecvCount(1), 5);
    const auto& list = net->GetTargetList(1);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list.at(0).kind, 10);
    EXPECT_EQ(list.at(3).kind, 13);
    EXPECT_EQ(list.at(4).kind, 20);
}

namespace {

double g_clock = 0;
double InjectedClock() { return g_clock; }
unsigned long long g_system = 0;
unsigned long long SystemSeconds() { return g_system; }

class clStore : public clClockStore {
public:
    int offset[7] = {};
    int wanted[7] = {};
    clDateTime setTime{2026, 1, 1, 0, 0, 0, 0, 0};
    int* getClockOffset() override { return offset; }
    int* getClockWanted() override { return wanted; }
    clDateTime* getClockSetTime() override { return &setTime; }
    int SaveClockDifference() override { return 0; }
};

clProtocolTimeSyncData Time(int y, int mo, int d, int h, int mi, int s, int ms) {
    clProtocolTimeSyncData t;
    t.hasTime = 1;
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint8_t>(mo);
    t.day = static_cast<uint8_t>(d);
    t.hour = static_cast<uint8_t>(h);
    t.minute = static_cast<uint8_t>(mi);
    t.second = static_cast<uint8_t>(s);
    t.millisecond = static_cast<uint16_t>(ms);
    t.stamp = 1000.0;
    return t;
}

}  // namespace

class NetTimeSyncTest : public clDispatchTest {
protected:
    void SetUp() override {
        clDispatchTest::SetUp();
        clLocale::setSystemClock(&SystemSeconds);
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 3;  // April
        t.tm_mday = 20;
        t.tm_hour = 9;
        g_system = static_cast<unsigned long long>(timegm(&t));
        clNet::setRealClock(&InjectedClock);
        clLocale::setClockStore(&store);
    }
    void TearDown() override {
        clLocale::setClockStore(nullptr);
        clLocale::setSystemClock(nullptr);
        clNet::setRealClock(nullptr);
        clDispatchTest::TearDown();
    }
    // The echo's return to the first receiver, read at clock 1000.2.
    bool offer(const clProtocolTimeSyncData& t) {
        g_clock = 1000.2;
        toServer(Frame(NET_MSG_TIME_SYNC, t, 3));
        net->update();
        return net->hasSyncTime();
    }
    clLocale locale;
    clStore store;
};

TEST_F(NetTimeSyncTest, TheRoundTripCorrectsTheReceivedTime) {
    ASSERT_TRUE(offer(Time(2026, 4, 20, 10, 0, 0, 500)));
    // Stamp 1000.0, round trip 0.2, clock 1003.0: 2900 ms later, to the game clock's whole second.
    g_clock = 1003.0;
    net->setSyncTime();
    EXPECT_FALSE(net->hasSyncTime());
    EXPECT_EQ(std::vector<int>(store.wanted, store.wanted + 6), (std::vector<int>{2026, 4, 20, 10, 0, 3}));
}

TEST_F(NetTimeSyncTest, UnsoundTimesAreDropped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct stCase {
        const char* what;
        clProtocolTimeSyncData t;
    };
    std::vector<stCase> cases = {
        {"month 13", Time(2026, 13, 20, 10, 0, 0, 0)},
        {"day 31 in April", Time(2026, 4, 31, 10, 0, 0, 0)},
        {"29 February of a common year", Time(2026, 2, 29, 10, 0, 0, 0)},
        {"hour 24", Time(2026, 4, 20, 24, 0, 0, 0)},
        {"millisecond 1000", Time(2026, 4, 20, 10, 0, 0, 1000)},
        {"year 2038", Time(2038, 4, 20, 10, 0, 0, 0)},
        {"two days from this clock", Time(2026, 4, 22, 10, 0, 0, 0)},
        {"NaN stamp", Time(2026, 4, 20, 10, 0, 0, 0)},
        {"infinite stamp", Time(2026, 4, 20, 10, 0, 0, 0)},
        {"stamp in the future", Time(2026, 4, 20, 10, 0, 0, 0)},
        {"a round trip of a minute", Time(2026, 4, 20, 10, 0, 0, 0)},
    };
    cases[7].t.stamp = nan;
    cases[8].t.stamp = -inf;
    cases[9].t.stamp = 2000.0;
    cases[10].t.stamp = 940.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(offer(c.t));
    }
    EXPECT_EQ(store.wanted[0], 0);
    // A sound time is taken, but a correction beyond 10 s when it is applied is not.
    ASSERT_TRUE(offer(Time(2026, 4, 20, 10, 0, 0, 0)));
    g_clock = 1030.0;
    net->setSyncTime();
    EXPECT_EQ(store.wanted[0], 0);
    EXPECT_FALSE(net->hasSyncTime());
}

TEST_F(NetTimeSyncTest, TheMasterDropsAFirstHop) {
    net->update();  // alone: this cabinet is the master
    ASSERT_EQ(net->getMaster(), 1);
    toServer(Frame(NET_MSG_TIME_SYNC, Time(2026, 4, 20, 10, 0, 0, 0), 1));
    net->update();
    EXPECT_FALSE(net->hasSyncTime());
}

TEST_F(NetTargetReceiveTest, TheTitleCountWrapsAfter255) {
    ASSERT_EQ(net->getDemoLoopCount(), 0);
    for (int i = 0; i < 255; ++i) net->sendTitleSync(true);
    EXPECT_EQ(net->getDemoLoopCount(), 255);
    net->sendTitleSync(true);
    EXPECT_EQ(net->getDemoLoopCount(), 0);
}

TEST_F(NetTargetReceiveTest, SmallFieldsFromTheWireAreBounded) {
    clProtocolTitleSyncData title;
    title.loopCount = 1000;
    toServer(Frame(NET_MSG_TITLE_SYNC, title));
    EXPECT_EQ(net->getDemoLoopCount(), 255);
    title.loopCount = -5;
    toServer(Frame(NET_MSG_TITLE_SYNC, title));
    EXPECT_EQ(net->getDemoLoopCount(), 0);
    net->update();
    EXPECT_TRUE(net->isTitleSync());
    net->update();
    EXPECT_FALSE(net->isTitleSync());

    // A join request on a client session changes nothing; on a server session
    // its mask keeps bits 0..3 only.
    clProtocolJoinRequestData join;
    join.mask = 0xF2;
    toClient(Frame(NET_MSG_JOIN_REQUEST, join));
    net->update();
    EXPECT_FALSE(net->isJoinRequest());
    toServer(Frame(NET_MSG_JOIN_REQUEST, join));
    net->update();
    // Only bit 1 is left: a single cabinet is no join, and the request is used up.
    EXPECT_FALSE(net->isJoinRequest());
    join.mask = 0xF6;
    toServer(Frame(NET_MSG_JOIN_REQUEST, join));
    net->update();
    EXPECT_TRUE(net->isJoinRequest());
    net->startJoinPlay();
    EXPECT_EQ(net->getJoinListFlag(), 0x06);
}

// A cabinet that keeps sending records claiming single play and a battle
// entry: each is taken as single play, and the log has one line for it,
// not one per record.
TEST_F(NetTargetReceiveTest, RecordsTakenAsSinglePlayAreLoggedOnceForTheCabinet) {
    clProtocolGameData record;
    record.flags0 = 0xBF;  // sent to all, playing, single play, battle entry
    testing::internal::CaptureStderr();
    bool single = true;
    for (int i = 0; i < 20; ++i) {
        toServer(Frame(NET_MSG_GAME_DATA, record));
        net->update();
        single = single && net->isSingle(1);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(single) << "the records were taken";
    std::istringstream lines(log);
    int count = 0;
    for (std::string l; std::getline(lines, l);)
        if (l.find("cabinet 2: a record claimed single play and a battle entry") != std::string::npos)
            ++count;
    EXPECT_EQ(count, 1) << log;
}
