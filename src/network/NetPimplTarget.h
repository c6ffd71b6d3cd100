// The link object's record-transfer state: send queues, per-sender receive
// buffers and stacks, target lists and merge values.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "common/DateTime.h"
#include "network/NetPimpl.h"

struct clNet::clPimplTarget {
    // One queued bundle, shared by the queues of its destinations.
    struct stItem {
        uint8_t mask = 0;
        stNetGhostId id;
        int32_t sent[4] = {};
        int32_t countdown[4] = {};
        std::vector<uint8_t> bytes;
        uint8_t toStack = 0;
    };
    std::deque<std::shared_ptr<stItem>> queue[4];

    struct stReceive {
        stNetGhostId id;
        int32_t received = 0;
        int32_t total = 0;
        std::unique_ptr<uint8_t[]> data{new uint8_t[nsNetTarget::AREA_SIZE]};
        uint8_t toStack = 0;
    };
    // Under the link mutex.
    stReceive receive[4];
    std::vector<uint8_t> stack[4];
    std::atomic<bool> stackReady[4] = {};
    bool stackEnabled = false;
    int32_t counts[3] = {};      // PIN bundles, guest bundles, decompression failures
    int32_t countsCopy[3] = {};  // the main thread's copy

    // Target lists; the other cabinets' maps are written on the LAN threads
    // until their list is complete.
    std::map<int, stNetTargetEntry> lists[4];
    int ownSize = 0;
    int sendIndex[4] = {-2, -2, -2, -2};
    std::atomic<int> receiveIndex[4] = {};
    std::atomic<bool> complete[4] = {};
    std::atomic<bool> requested[4] = {};
    std::atomic<int> droppedPages{0};
    // What is read of the merge state.
    bool mergeFlag = false;
    int mergeSendCount = 0;
    int mergeNeedCount = 0;

    // Merge values, under the link mutex.
    uint8_t hasGhost[4] = {};
    clDateTime preTime[4];
    bool preReceived[4] = {};
    clDateTime aftTime[4];
    bool aftReceived[4] = {};
    int basePcbId = -1;
    bool baseReceived = false;
    uint8_t pause[4] = {};

    void resetReceive(int cabinet);
    void clearQueues();
};
