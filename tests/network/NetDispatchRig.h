// A link object fed frames by hand: cabinet 1 of a two-cabinet group with the
// sessions a frame can arrive on (a client TCP session, a server TCP session
// and a UDP session, none connected, so nothing written back leaves the
// process), and a game table that records what the link hands over.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanSession.h"
#include "network/Net.h"
#include "network/NetGamePeers.h"
#include "network/Protocol.h"

namespace nsNetTest {

class clRecordingPeers : public clNetGamePeers {
public:
    struct stMerged {
        bool pin;
        std::vector<uint8_t> bytes;
    };
    // Written on the LAN threads; a test reading it while the link runs takes
    // a copy through Merged().
    std::vector<stMerged> merged;
    std::vector<std::string> added;
    std::vector<stNetTargetEntry> list;
    bool storeAllowed = false;
    bool receiving = false;
    int receivingEnds = 0;
    // Stands for the game's bundle checks.
    bool (*check)(bool pin, const char* bundle, int size) = nullptr;

    // With a link mutex named: how many bundles reached the game while
    // another thread could not take it.
    pthread_mutex_t* linkMutex = nullptr;
    std::atomic<int> mergedUnderLink{0};

    bool SetMerge(bool pin, char* bundle, int size) override {
        if (linkMutex) {
            std::thread probe([this] {
                if (pthread_mutex_trylock(linkMutex) == 0)
                    pthread_mutex_unlock(linkMutex);
                else
                    ++mergedUnderLink;
            });
            probe.join();
        }
        std::lock_guard<std::mutex> hold(mergedLock);
        merged.push_back({pin, std::vector<uint8_t>(bundle, bundle + size)});
        return true;
    }
    std::vector<stMerged> Merged() const {
        std::lock_guard<std::mutex> hold(mergedLock);
        return merged;
    }
    void setMergeReceiving(bool on) override {
        if (receiving && !on) ++receivingEnds;
        receiving = on;
    }
    bool isStoreAllowed() const override { return storeAllowed; }
    bool checkBundle(bool pin, const char* bundle, int size) const override {
        return check ? check(pin, bundle, size) : true;
    }
    std::vector<stNetTargetEntry> targetList() override { return list; }
    void addPinPlayerData(const char* recordFile) override { added.push_back(recordFile); }

private:
    mutable std::mutex mergedLock;
};

constexpr uint32_t RIG_ADDRESS = 0xC0A8207E;  // 192.168.32.126: cabinet 1 of 2

class clDispatchTest : public clCabinetDirTest {
protected:
    void SetUp() override {
        clCabinetDirTest::SetUp();
        const int mac[6] = {2, 0, 0, 0, 0, 1};
        nsTest::WriteFile("save0/ifconfig.txt", InterfaceLine(192, 168, 32, 126, mac));
        net.reset(new clNet);
        net->applySettings({32, 1, 2});
        net->setAllowAll();
        client.start();
        while (!client.isRunningService()) usleep(1000);
        client[4].setListenAddress(0x7F000001ul, 0);
        client[4].startUdp();
        while (!client[4].isRun()) usleep(1000);
        client[4].stop();
        while (!client[4].isStop()) usleep(1000);
        clNetGamePeers::install(&peers);
    }
    void TearDown() override {
        clNetGamePeers::install(nullptr);
        net.reset();
        clCabinetDirTest::TearDown();
    }

    template <class T>
    static clLanBuffer Frame(uint32_t id, const T& payload, uint16_t hop = 1) {
        clProtocol<T> m(id);
        m.payload() = payload;
        clLanBuffer b = m.frame();
        b.setEndPoint(clLanEndPoint(RIG_ADDRESS, clNet::PORT));
        b.setU16(clLanBuffer::OFS_HOP, hop);
        return b;
    }
    void toServer(clLanBuffer b) { net->receive(server[0], b); }
    void toClient(clLanBuffer b) { net->receive(client[0], b); }
    void toUdp(clLanBuffer b) { net->receive(client[4], b); }

    static clProtocolTargetData Chunk(const std::vector<uint8_t>& bundle, int32_t offset, int32_t length,
                                      int32_t total = -1, bool toStack = false) {
        clProtocolTargetData c;
        c.id.type = 1;
        c.id.number = 7;
        c.id.pcbId = 1;
        c.offset = offset;
        c.total = total < 0 ? static_cast<int32_t>(bundle.size()) : total;
        c.length = length;
        c.toStack = toStack ? 1 : 0;
        if (offset >= 0 && length > 0)
            for (int32_t i = 0; i < length && i < clProtocolTargetData::DATA_SIZE &&
                                static_cast<std::size_t>(offset + i) < bundle.size();
                 ++i)
                c.data[i] = bundle[static_cast<std::size_t>(offset + i)];
        return c;
    }
    // The bundle in chunks of 1300 bytes, from `from` on.
    void sendBundle(const std::vector<uint8_t>& bundle, int32_t from = 0, bool toStack = false) {
        const int32_t size = static_cast<int32_t>(bundle.size());
        for (int32_t at = from; at < size; at += clProtocolTargetData::DATA_SIZE)
            toServer(Frame(NET_MSG_TARGET_DATA,
                           Chunk(bundle, at, std::min(clProtocolTargetData::DATA_SIZE, size - at), -1, toStack)));
    }
    int32_t count(int i) {
        net->update();
        return net->GetLocalTargetReceiveCounts()[i];
    }

    std::unique_ptr<clNet> net;
    clLanClient client{5};
    clLanServer server{1};
    clRecordingPeers peers;
};

}  // namespace nsNetTest
