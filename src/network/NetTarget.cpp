// clNet: player records streamed in chunks to the other cabinets, their
// reassembly and hand-over to the game, the per-sender stacks, the target
// lists and the merge values.
#include <cstring>
#include <sstream>

#include "common/FileSaveSystem.h"
#include "common/Gzip.h"
#include "network/NetGamePeers.h"
#include "network/NetPimplTarget.h"

using nsNet::Clamp;
using nsNet::ClampId;

namespace {

constexpr int LIST_LIMIT = 10000;

int32_t ReadI32(const uint8_t* p, int ofs) {
    int32_t v;
    std::memcpy(&v, p + ofs, 4);
    return v;
}
// Plain bundles begin with four 0xFF bytes and gzip data with 1F 8B, so the receiver can tell them
// apart without a flag in the message.
bool Marked(const uint8_t* p, std::size_t n) {
    return n >= 4 && p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF && p[3] == 0xFF;
}
stNetDateTime Stored(const clDateTime& t) {
    stNetDateTime d;
    t.toStored(reinterpret_cast<unsigned char*>(&d));
    return d;
}
// A stored date that cannot be decoded becomes the current time, so callers get a usable date in
// either case.
clDateTime FromStored(const stNetDateTime& d) {
    clDateTime t;
    if (!clDateTime::fromStored(reinterpret_cast<const unsigned char*>(&d), &t)) return clDateTime();
    return t;
}

}  // namespace

// With both counts at zero, later chunks of the broken bundle fail the offset test in
// receiveTarget; reception starts again only with a chunk at offset 0.
void clNet::clPimplTarget::resetReceive(int cabinet) {
    receive[cabinet].received = 0;
    receive[cabinet].total = 0;
    if (clNetGamePeers* g = clNetGamePeers::get()) g->setMergeReceiving(false);
}

void clNet::clPimplTarget::clearQueues() {
    for (auto& q : queue) q.clear();
}

// --- sending ---------------------------------------------------------------------

bool clNet::sendTargetBundle(const stNetGhostId& id, const std::vector<uint8_t>& bundle, int destinationMask,
                             bool gzip, bool toStack) {
    clPimpl& p = *m_pimpl;
    // With nobody else linked there is nothing to send, and this counts as success.
    if (p.connectCount < 2) return true;
    if (bundle.size() >= static_cast<std::size_t>(nsNetTarget::AREA_SIZE)) return false;
    // One item is shared by the queues of its destinations, so the bytes are held once while sent
    // and countdown are kept per cabinet.
    auto item = std::make_shared<clPimplTarget::stItem>();
    if (gzip) {
        std::istringstream in(std::string(bundle.begin(), bundle.end()));
        std::ostringstream out;
        if (!Gzip(in, out)) return false;
        const std::string z = out.str();
        item->bytes.assign(z.begin(), z.end());
    } else {
        item->bytes = bundle;
    }
    // The receiver takes no bundle larger than this, packed or not.
    if (item->bytes.empty() || item->bytes.size() > static_cast<std::size_t>(nsNetTarget::BUNDLE_LIMIT))
        return false;
    item->id = id;
    item->toStack = toStack ? 1 : 0;
    for (int e = 0; e < 4; ++e) {
        // For mask 1011 in binary on cabinet 0, the item goes to queues 1 and 3 if those are
        // connected. An unconnected destination is left out for good, and the call still returns
        // true.
        if (!((destinationMask >> e) & 1) || !p.connected[e] || e == p.ownId()) continue;
        item->mask = static_cast<uint8_t>(item->mask | (1 << e));
        m_pimplTarget->queue[e].push_back(item);
    }
    return true;
}

// Counts deliveries, not bundles: one bundle waiting for three cabinets counts as three.
int clNet::getSendTargetCount() const {
    int n = 0;
    for (const auto& q : m_pimplTarget->queue) n += static_cast<int>(q.size());
    return n;
}

void clNet::sendTargetStop() { m_pimplTarget->clearQueues(); }

const int32_t* clNet::GetLocalTargetReceiveCounts() const { return m_pimplTarget->countsCopy; }
void clNet::ResetLocalTargetReceiveCounts() {
    // The receive side raises counts under the link mutex, so both arrays are cleared under the
    // lock; otherwise updateTarget could bring an old value back into the copy.
    clMutexLock lock(getMutex());
    for (int i = 0; i < 3; ++i) m_pimplTarget->counts[i] = m_pimplTarget->countsCopy[i] = 0;
}

// Each other cabinet has at most one waiting bundle, so the result is 0 to 3.
int clNet::getTargetStackSize() const {
    int n = 0;
    for (int k = 0; k < 4; ++k)
        if (k != getPcbId() && m_pimplTarget->stackReady[k]) ++n;
    return n;
}
void clNet::enableUpdateTargetStack(bool enable) { m_pimplTarget->stackEnabled = enable; }

void clNet::updateTarget() {
    clPimpl& p = *m_pimpl;
    clPimplTarget& t = *m_pimplTarget;
    {
        clMutexLock lock(getMutex());
        // The getter hands out a bare pointer, so it points at this copy and not at the counts the
        // LAN threads change.
        std::memcpy(t.countsCopy, t.counts, sizeof t.counts);
    }
    clNetGamePeers* game = clNetGamePeers::get();
    // A call that stores a stacked bundle returns early: no list pages or chunks go out, and the
    // send count keeps its earlier value.
    if (t.stackEnabled && game && game->isStoreAllowed() && getTargetStackSize() > 0) {
        updateTargetStackData();
        return;
    }
    updateTargetLists();
    // Each pass offers every queue one chunk, so this limits a cabinet to one or eight chunks per
    // call.
    const int passes = (p.snapshot[p.ownId()].flags0 & 0x10) ? 1 : 8;
    bool writable[4];
    for (int e = 0; e < 4; ++e) writable[e] = true;
    int total = 0;
    clProtocol<clProtocolTargetData> chunk(NET_MSG_TARGET_DATA);
    for (int pass = 0; pass < passes; ++pass) {
        for (int e = 0; e < 4; ++e) {
            auto& q = t.queue[e];
            if (q.empty() || !writable[e]) continue;
            // A session with eight frames still waiting is passed over, so a large bundle does not
            // fill its write queue and crowd out other messages.
            if (p.client[e].getWriteCount() >= 8) continue;
            clPimplTarget::stItem& item = *q.front();
            if (!p.connected[e]) {
                // The receiver accepts a new bundle only from offset 0, so after a lost connection
                // the whole item is sent again rather than resumed.
                item.sent[e] = 0;
                item.countdown[e] = 300;
                continue;
            }
            total += static_cast<int>(q.size());
            // The wait counts passes, not calls. From 300, at eight passes a call, the first chunk
            // goes out in the 38th call after the reconnection, as long as the write queue has
            // room.
            if (item.countdown[e] > 0) --item.countdown[e];
            if (item.countdown[e] != 0) continue;
            const int32_t size = static_cast<int32_t>(item.bytes.size());
            const int32_t offset = item.sent[e];
            // The last chunk carries what is left and is usually shorter than DATA_SIZE; length
            // tells the receiver how many bytes count.
            const int32_t length = std::min(clProtocolTargetData::DATA_SIZE, size - offset);
            clProtocolTargetData& c = chunk.payload();
            c.id = item.id;
            c.offset = offset;
            c.total = size;
            c.length = length;
            c.toStack = item.toStack;
            std::memcpy(c.data, item.bytes.data() + offset, static_cast<std::size_t>(length));
            bool written;
            {
                clMutexLock lock(getMutex());
                written = p.client[e].write(chunk.frame());
            }
            // A full write queue: the chunk goes again next time.
            if (!written) {
                writable[e] = false;
                continue;
            }
            // The offset moves only after the write was accepted, so a refused chunk is built
            // again from the same place.
            item.sent[e] += length;
            if (item.sent[e] >= size) {
                // The mask is changed before the pop, because this queue may hold the last
                // reference to the item.
                item.mask = static_cast<uint8_t>(item.mask & ~(1 << e));
                q.pop_front();
            }
        }
    }
    setTargetSendCount(total);
}

void clNet::updateTargetStackData() {
    clPimplTarget& t = *m_pimplTarget;
    clNetGamePeers* game = clNetGamePeers::get();
    std::vector<uint8_t> bundle;
    {
        clMutexLock lock(getMutex());
        // Takes one bundle per call, lowest cabinet id first. The bytes are swapped out under the
        // lock and the files written after it is released, so disk time does not block the LAN
        // threads.
        for (int k = 0; k < 4; ++k) {
            if (k == getPcbId() || !t.stackReady[k]) continue;
            bundle.swap(t.stack[k]);
            t.stack[k].clear();
            t.stackReady[k] = false;
            break;
        }
    }
    const int size = static_cast<int>(bundle.size());
    // The size is tested first, so bundle[5] is read only when it exists. Only pinned bundles,
    // marked by 0xFF there, are stored as files.
    if (!game || size < static_cast<int>(sizeof(stNetGhostMerge)) || bundle[5] != 0xFF) return;
    const uint8_t* b = bundle.data();
    const int32_t bundleSize = ReadI32(b, 8), headerSize = ReadI32(b, 12);
    if (bundleSize < 1 || bundleSize > size || headerSize < 1 || headerSize > bundleSize) return;
    // Names and sizes as a merge bundle has them: a peer writes only the
    // files of the player it sends.
    if (!game->checkBundle(true, reinterpret_cast<const char*>(b), size)) return;
    stNetGhostMerge h;
    std::memcpy(&h, b, sizeof h);
    // The parts lie one after another behind the header: with headerSize 400 and sizes 100, 0, 50,
    // part 0 starts at 400 and part 2 at 500. The loop does not compare at with the bundle's end,
    // so it depends on checkBundle having run.
    int64_t at = headerSize;
    for (int part = 0; part < stNetGhostMerge::FILES; ++part) {
        const int32_t n = h.sizes[part];
        // An absent part is skipped before at moves, so a negative size cannot shift the parts
        // behind it.
        if (part > 0 && n <= 0) continue;
        clFileSaveSystem f;
        const bool opened = f.open(h.names[part], "wb");
        if (opened) {
            f.write(b + at, static_cast<unsigned>(n), 1);
            f.close();
        }
        at += n;
        // The first file is the one registered below, so failing to write it ends the job.
        // Failures in later parts are tolerated.
        if (part == 0 && (!opened || f.isError())) return;
    }
    game->addPinPlayerData(h.names[0]);
}

// --- receiving, on the LAN threads under the link mutex ----------------------------

void clNet::receiveTarget(int b, const uint8_t* payload, std::size_t payloadBytes, clMutexLock& lock) {
    clPimplTarget& t = *m_pimplTarget;
    clPimplTarget::stReceive& r = t.receive[b];
    clProtocolTargetData c;
    // Only the fixed fields are copied. The caller must supply at least that many bytes, since
    // room is an unsigned subtraction and would wrap below zero.
    std::memcpy(static_cast<void*>(&c), payload, offsetof(clProtocolTargetData, data));
    const std::size_t room = payloadBytes - offsetof(clProtocolTargetData, data);
    // Checked before a byte is copied: a bad chunk ends the bundle in progress.
    if (c.length < 1 || c.length > clProtocolTargetData::DATA_SIZE || static_cast<std::size_t>(c.length) > room ||
        c.offset < 0 || c.total < 1 || c.total > nsNetTarget::BUNDLE_LIMIT ||
        static_cast<int64_t>(c.offset) + c.length > c.total) {
        t.resetReceive(b);
        return;
    }
    clNetGamePeers* game = clNetGamePeers::get();
    // Offset 0 starts a bundle and silently replaces one still in progress from the same sender.
    if (c.offset == 0) {
        r.id = c.id;
        r.total = c.total;
        r.toStack = c.toStack;
        r.received = 0;
        if (game) game->setMergeReceiving(true);
    }
    // Chunks must arrive without gaps or repeats: with 2000 bytes received, only offset 2000 of
    // the same id and total continues the bundle. Anything else drops it.
    if (c.offset != r.received || c.total != r.total || !(c.id == r.id)) {
        t.resetReceive(b);
        return;
    }
    std::memcpy(r.data.get() + c.offset, payload + offsetof(clProtocolTargetData, data),
                static_cast<std::size_t>(c.length));
    r.received += c.length;
    if (r.received != r.total) return;

    const bool toStack = r.toStack != 0;
    // Only the hand-over of the bytes happens under the link mutex: inflating
    // a large bundle and the game's intake (its checks, its wait for a slot's
    // last save, its copy) take tens of milliseconds, which must not hold up
    // the frame loop and the other sessions. The game's receive flag stays up
    // until the bundle has been handed over.
    const bool packed = !Marked(r.data.get(), static_cast<std::size_t>(r.total));
    // A private copy is taken because, once the lock is released, the same sender may start a new
    // bundle in r.data.
    std::string bytes(reinterpret_cast<const char*>(r.data.get()), static_cast<std::size_t>(r.total));
    // Cleared before the unlock so that a new bundle can begin meanwhile; a nonzero total after
    // relocking then means that one has.
    r.received = 0;
    r.total = 0;
    std::vector<uint8_t> bundle;
    bool unpacked = true;
    lock.unlock();
    if (packed) {
        std::istringstream in(bytes);
        std::ostringstream out;
        // The limit applies to the unpacked size as well, so a small packed bundle cannot inflate
        // without bound.
        unpacked = Ungzip(in, out, static_cast<std::size_t>(nsNetTarget::BUNDLE_LIMIT));
        if (unpacked) {
            const std::string s = out.str();
            bundle.assign(s.begin(), s.end());
        }
    } else {
        bundle.assign(bytes.begin(), bytes.end());
    }
    // Swapping with an empty string frees the copy at once, so it is not held during the game's
    // intake.
    std::string().swap(bytes);
    const bool pin = bundle.size() > 5 && bundle[5] == 0xFF;
    if (unpacked && !toStack && game)
        game->SetMerge(pin, reinterpret_cast<char*>(bundle.data()), static_cast<int>(bundle.size()));
    lock.lock();
    // Fetched again, since the game object may have changed while the lock was released.
    game = clNetGamePeers::get();
    // A bundle this sender began meanwhile keeps the flag up.
    if (r.total == 0 && game) game->setMergeReceiving(false);
    if (!unpacked) {
        ++t.counts[2];
        return;
    }
    if (toStack) {
        // An older bundle from this sender that updateTarget has not stored yet is replaced, not
        // queued.
        t.stack[b].swap(bundle);
        t.stackReady[b] = true;
        return;
    }
    // Slot 0 counts pinned bundles, slot 1 the other ones and slot 2 those that failed to unpack.
    // Stacked bundles are not counted.
    ++t.counts[pin ? 0 : 1];
}

// --- target lists ---------------------------------------------------------------------

void clNet::setTargetList() {
    // Starts a new exchange: takes this cabinet's list from the game, forgets pending requests,
    // marks the other cabinets' lists as incomplete and drops the bundles still queued for
    // sending.
    clPimpl& p = *m_pimpl;
    clPimplTarget& t = *m_pimplTarget;
    t.mergeFlag = false;
    t.mergeSendCount = 0;
    for (auto& r : t.requested) r = false;
    std::vector<stNetTargetEntry> entries;
    if (clNetGamePeers* g = clNetGamePeers::get()) entries = g->targetList();
    if (entries.size() > static_cast<std::size_t>(LIST_LIMIT)) entries.resize(LIST_LIMIT);
    const int own = p.ownId();
    t.lists[own].clear();
    for (std::size_t i = 0; i < entries.size(); ++i) t.lists[own][static_cast<int>(i)] = entries[i];
    t.ownSize = static_cast<int>(entries.size());
    t.receiveIndex[own] = Clamp(t.ownSize, 0, LIST_LIMIT);
    for (int k = 0; k < 4; ++k)
        if (k != own) t.complete[k] = false;
    t.clearQueues();
}

bool clNet::sendTargetListRequest(int cabinet) {
    clPimpl& p = *m_pimpl;
    clPimplTarget& t = *m_pimplTarget;
    cabinet = ClampId(cabinet);
    if (cabinet == p.ownId() || !p.allowed(cabinet) || !p.connected[cabinet]) return false;
    clProtocol<clProtocolTargetListRequestData> m(NET_MSG_TARGET_LIST_REQUEST);
    // One lock covers clearing and sending, so pages answering this request cannot arrive before
    // the old list is gone. If the write is refused, the list stays empty and the caller has to
    // ask again.
    clMutexLock lock(getMutex());
    t.lists[cabinet].clear();
    t.receiveIndex[cabinet] = 0;
    t.complete[cabinet] = false;
    return p.client[cabinet].write(m.frame());
}

void clNet::updateTargetLists() {
    clPimpl& p = *m_pimpl;
    clPimplTarget& t = *m_pimplTarget;
    const int own = p.ownId();
    clProtocol<clProtocolTargetListData> page(NET_MSG_TARGET_LIST);
    auto write = [&](int i) {
        clMutexLock lock(getMutex());
        return p.client[i].write(page.frame());
    };
    for (int i = 0; i < 4; ++i) {
        if (i == own || !p.allowed(i) || !p.connected[i]) continue;
        // sendIndex is the state per cabinet: 0 or more is the next entry to send, -2 means the
        // list and its end mark went out. If a page held 10 entries, a list of 25 would step
        // through 0, 10, 20 and 25, send an empty page and rest at -2.
        int& j = t.sendIndex[i];
        page.payload() = clProtocolTargetListData();
        if (j >= 0 && j < t.ownSize) {
            clProtocolTargetListData& d = page.payload();
            d.start = static_cast<uint16_t>(j);
            int n = 0;
            for (; n < clProtocolTargetListData::ENTRIES && j + n < t.ownSize; ++n) d.entries[n] = t.lists[own][j + n];
            d.count = static_cast<uint8_t>(n);
            // A refused page leaves j alone, so the same entries are tried again in the next call.
            if (write(i)) j += n;
        } else if (j >= t.ownSize) {
            // The payload was reset above, so this page has count 0, which receiveTargetList takes
            // as the end of the list.
            if (write(i)) j = -2;
        } else if (t.requested[i]) {
            // A request is served only after a transfer already under way has ended. An empty list
            // needs just the end page, and the request stays pending until that page is accepted.
            if (t.ownSize > 0) {
                t.requested[i] = false;
                j = 0;
            } else if (write(i)) {
                t.requested[i] = false;
                j = -2;
            }
        }
    }
}

bool clNet::hasTargetList(int cabinet) const {
    cabinet = ClampId(cabinet);
    if (cabinet == getPcbId()) return true;
    // Both directions must be done: this cabinet's list sent to its end and the other's received
    // in full.
    return m_pimplTarget->sendIndex[cabinet] == -2 && m_pimplTarget->complete[cabinet];
}
int clNet::GetTargetListSize() const { return m_pimplTarget->ownSize; }
int clNet::GetTargetListSendCount(int cabinet) const { return m_pimplTarget->sendIndex[ClampId(cabinet)]; }
int clNet::GetTargetListRecvCount(int cabinet) const { return m_pimplTarget->receiveIndex[ClampId(cabinet)]; }
bool clNet::GetTargetListRecvEnd(int cabinet) const { return m_pimplTarget->complete[ClampId(cabinet)]; }
const std::map<int, stNetTargetEntry>& clNet::GetTargetList(int cabinet) const {
    return m_pimplTarget->lists[ClampId(cabinet)];
}
int clNet::getMergeSendCount() const { return m_pimplTarget->mergeSendCount; }
int clNet::getMergeNeedCount() const { return m_pimplTarget->mergeNeedCount; }
bool clNet::judgeTargetMerge(std::map<clGhostId, int>*) {
    m_pimplTarget->mergeFlag = false;
    return true;
}
int clNet::getDroppedTargetPages() const { return m_pimplTarget->droppedPages; }

void clNet::receiveTargetList(int b, const uint8_t* payload) {
    clPimplTarget& t = *m_pimplTarget;
    // A finished list takes no more pages until setTargetList or sendTargetListRequest reopens it.
    if (t.complete[b]) return;
    clProtocolTargetListData d;
    std::memcpy(&d, payload, sizeof d);
    if (d.count > clProtocolTargetListData::ENTRIES) {
        ++t.droppedPages;
        return;
    }
    if (d.count == 0) {
        t.complete[b] = true;
        return;
    }
    for (int n = 0; n < d.count; ++n) {
        // Entries are numbered by arrival, continuing from receiveIndex across pages. Those beyond
        // LIST_LIMIT are dropped, while the end page still completes the list.
        const int at = t.receiveIndex[b];
        if (at >= LIST_LIMIT) break;
        t.lists[b][at] = d.entries[n];
        t.receiveIndex[b] = at + 1;
    }
}

void clNet::disconnectTarget(int cabinet) {
    clPimplTarget& t = *m_pimplTarget;
    // A waiting merge does not wait for a vanished cabinet.
    if (t.complete[cabinet]) return;
    // Entries already received stay in the map; only the index returns to 0. Marking the list
    // complete is what releases those waiting on it.
    t.receiveIndex[cabinet] = 0;
    t.complete[cabinet] = true;
}

// --- merge values -----------------------------------------------------------------

bool clNet::writeMergeValue(int id, const clLanBuffer& frame) {
    clPimpl& p = *m_pimpl;
    // The merge senders all pass through here: a message to this cabinet itself, or to one not
    // allowed or not connected, is refused with false.
    if (id == p.ownId() || !p.allowed(id) || !p.connected[id]) return false;
    clMutexLock lock(getMutex());
    return p.client[id].write(frame);
}

void clNet::setMergePreHasGhost(bool has) {
    clMutexLock lock(getMutex());
    m_pimplTarget->hasGhost[getPcbId()] = has ? 1 : 0;
}
bool clNet::getMergePreHasGhost(int id) const {
    clMutexLock lock(*m_pimpl->linkMutex);
    return m_pimplTarget->hasGhost[ClampId(id)] != 0;
}
void clNet::setMergePreLastTime(const clDateTime& time) {
    clMutexLock lock(getMutex());
    m_pimplTarget->preTime[getPcbId()] = time;
}
clDateTime clNet::getMergePreLastTime(int id) const {
    clMutexLock lock(*m_pimpl->linkMutex);
    return m_pimplTarget->preTime[ClampId(id)];
}
void clNet::resetMergePreData() {
    // One time is read for all four cabinets, so after a reset their dates are equal until set or
    // received.
    const clDateTime now;
    clMutexLock lock(getMutex());
    for (int k = 0; k < 4; ++k) {
        m_pimplTarget->hasGhost[k] = 0;
        m_pimplTarget->preReceived[k] = false;
        m_pimplTarget->preTime[k] = now;
    }
}
bool clNet::sendMergePreData(int id) {
    id = ClampId(id);
    clProtocol<clProtocolMergePreDataData> m(NET_MSG_MERGE_PRE_DATA);
    {
        // The lock covers just the reading of the values and ends with this block, because
        // writeMergeValue takes it again.
        clMutexLock lock(getMutex());
        m.payload().hasGhost = m_pimplTarget->hasGhost[getPcbId()];
        m.payload().lastTime = Stored(m_pimplTarget->preTime[getPcbId()]);
    }
    return writeMergeValue(id, m.frame());
}
bool clNet::hasMergePreData(int id) const {
    id = ClampId(id);
    // A cabinet's own values need no message, so they count as present from the start.
    if (id == getPcbId()) return true;
    clMutexLock lock(*m_pimpl->linkMutex);
    return m_pimplTarget->preReceived[id];
}
void clNet::setMergeAftLastTime(const clDateTime& time) {
    clMutexLock lock(getMutex());
    m_pimplTarget->aftTime[getPcbId()] = time;
}
clDateTime clNet::getMergeAftLastTime(int id) const {
    clMutexLock lock(*m_pimpl->linkMutex);
    return m_pimplTarget->aftTime[ClampId(id)];
}
void clNet::resetMergeAftData() {
    const clDateTime now;
    clMutexLock lock(getMutex());
    for (int k = 0; k < 4; ++k) {
        m_pimplTarget->aftReceived[k] = false;
        m_pimplTarget->aftTime[k] = now;
    }
}
bool clNet::sendMergeAftData(int id) {
    id = ClampId(id);
    clProtocol<clProtocolMergeAftDataData> m(NET_MSG_MERGE_AFT_DATA);
    {
        clMutexLock lock(getMutex());
        m.payload().lastTime = Stored(m_pimplTarget->aftTime[getPcbId()]);
    }
    return writeMergeValue(id, m.frame());
}
bool clNet::hasMergeAftData(int id) const {
    id = ClampId(id);
    if (id == getPcbId()) return true;
    clMutexLock lock(*m_pimpl->linkMutex);
    return m_pimplTarget->aftReceived[id];
}
void clNet::resetMergeBasePcbId() {
    clMutexLock lock(getMutex());
    // -1 stands for no base cabinet chosen.
    m_pimplTarget->basePcbId = -1;
    m_pimplTarget->baseReceived = false;
}
int clNet::getMergeBasePcbId() const {
    clMutexLock lock(*m_pimpl->linkMutex);
    return m_pimplTarget->basePcbId;
}
void clNet::setMergeBasePcbId(int id) {
    clMutexLock lock(getMutex());
    // Sets the value without raising baseReceived, so hasMergeBasePcbId still waits for a message
    // from another cabinet.
    m_pimplTarget->basePcbId = Clamp(id, -1, 3);
}
bool clNet::sendMergeBasePcbId(int id) {
    id = ClampId(id);
    clProtocol<clProtocolMergeBasePcbIdData> m(NET_MSG_MERGE_BASE_PCB_ID);
    m.payload().pcbId = getMergeBasePcbId();
    return writeMergeValue(id, m.frame());
}
bool clNet::hasMergeBasePcbId() const {
    clMutexLock lock(*m_pimpl->linkMutex);
    return m_pimplTarget->baseReceived;
}
void clNet::resetMergePause() {
    clMutexLock lock(getMutex());
    for (auto& v : m_pimplTarget->pause) v = 0;
}
bool clNet::getMergePause(int id) const {
    clMutexLock lock(*m_pimpl->linkMutex);
    return m_pimplTarget->pause[ClampId(id)] != 0;
}
void clNet::setMergePause(bool pause) {
    clMutexLock lock(getMutex());
    m_pimplTarget->pause[getPcbId()] = pause ? 1 : 0;
}
bool clNet::sendMergePause(int id) {
    id = ClampId(id);
    clProtocol<clProtocolMergePauseData> m(NET_MSG_MERGE_PAUSE);
    // getMergePause takes and releases the lock itself, so it is not held here when
    // writeMergeValue asks for it.
    m.payload().pause = getMergePause(getPcbId()) ? 1 : 0;
    return writeMergeValue(id, m.frame());
}

void clNet::receiveMergeValue(int b, uint32_t id, const uint8_t* payload) {
    clPimplTarget& t = *m_pimplTarget;
    switch (id) {
        case NET_MSG_MERGE_PRE_DATA: {
            clProtocolMergePreDataData d;
            std::memcpy(&d, payload, sizeof d);
            // The sender's value is reduced to 0 or 1, and its slot b is the sending cabinet's, so
            // one cabinet cannot overwrite another's entry.
            t.hasGhost[b] = d.hasGhost ? 1 : 0;
            t.preTime[b] = FromStored(d.lastTime);
            t.preReceived[b] = true;
            return;
        }
        case NET_MSG_MERGE_AFT_DATA: {
            clProtocolMergeAftDataData d;
            std::memcpy(&d, payload, sizeof d);
            t.aftTime[b] = FromStored(d.lastTime);
            t.aftReceived[b] = true;
            return;
        }
        case NET_MSG_MERGE_BASE_PCB_ID:
            // There is one base id for the whole link, so the latest message wins whoever sent it.
            // Values outside -1..3 are pulled to the nearer end.
            t.basePcbId = Clamp(ReadI32(payload, 0), -1, 3);
            t.baseReceived = true;
            return;
        case NET_MSG_MERGE_PAUSE:
            t.pause[b] = payload[0] ? 1 : 0;
            return;
        default:
            return;
    }
}
