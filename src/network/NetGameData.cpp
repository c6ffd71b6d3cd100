// clNet: the game-data record, the face, ghost-extract and race blocks, their
// send marks and the per-update copies into the snapshots the getters read.
#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>

#include "common/DateTime.h"
#include "common/Log.h"
#include "network/NetPimpl.h"

using nsNet::Clamp;
using nsNet::ClampId;

namespace {

// The extract area begins with the mark byte, then the next-extract byte at 1 and the face point
// at 4 to 7. The data proper follows.
constexpr int EXTRACT_DATA_OFS = 8;

void SetBit(uint8_t& byte, int bit, bool v) {
    if (v)
        byte |= static_cast<uint8_t>(1 << bit);
    else
        byte &= static_cast<uint8_t>(~(1 << bit));
}
bool GetBit(uint8_t byte, int bit) { return (byte >> bit) & 1; }

// Writes the stored form straight over the struct's bytes, so the layout of stNetDateTime must
// match what toStored produces.
stNetDateTime Stored(const clDateTime& t) {
    stNetDateTime d;
    t.toStored(reinterpret_cast<unsigned char*>(&d));
    return d;
}

}  // namespace

// Assembles the result in a temporary, because the destination's padding and unsent bit must be
// read before it is overwritten.
void nsNetGameData::CopyRecord(clProtocolGameData& dst, const clProtocolGameData& src) {
    clProtocolGameData out = src;
    // Padding keeps the destination's bytes, and so does the bit that is not sent.
    out.pad11 = dst.pad11;
    std::memcpy(out.pad21, dst.pad21, sizeof out.pad21);
    std::memcpy(out.pad73, dst.pad73, sizeof out.pad73);
    std::memcpy(out.pad129, dst.pad129, sizeof out.pad129);
    std::memcpy(out.pad246, dst.pad246, sizeof out.pad246);
    std::memcpy(out.pad258, dst.pad258, sizeof out.pad258);
    // Bit 7 stays with the destination: a source of 0x85 over a destination of 0x00 gives 0x05.
    out.flags20 = static_cast<uint8_t>((src.flags20 & 0x7F) | (dst.flags20 & 0x80));
    dst = out;
}

void nsNetGameData::InitRecord(clProtocolGameData& record) {
    record = clProtocolGameData();
    // The time is taken once, so all the slots start with an identical date.
    const stNetDateTime now = Stored(clDateTime());
    for (auto& d : record.nearPinDate) d = now;
}

// Brings a record into the ranges that the setters below enforce, so readers can rely on them for
// received values too. The return value reports only the single-play contradiction, not that a
// field was clamped.
bool nsNetGameData::BoundRecord(clProtocolGameData& r) {
    auto bound = [](auto& field, int lo, int hi) {
        // The clamp works on int and the result is cast back to the field's own type. For the 0 to
        // 99 fields, -5 becomes 0 and 120 becomes 99.
        field = static_cast<std::remove_reference_t<decltype(field)>>(Clamp(field, lo, hi));
    };
    for (int8_t* f :
         {&r.attractBG, &r.attractCar, &r.attractCamera, &r.attractLoopCount, &r.ghostFaceBattle, &r.winCount,
          &r.carId, &r.bodyColorId, &r.vinylId, &r.aeroId, &r.finId, &r.wingId, &r.bonnetId, &r.wheelId})
        bound(*f, 0, 99);
    bound(r.joinPlayFlag, 0, 15);
    bound(r.star, 0, 9999);
    bound(r.cameraFrame, 0, 10);
    bound(r.targetSendCount, 0, INT_MAX);
    bound(r.targetRecvCount, 0, INT_MAX);
    // -1 is a legal value for the two merge counts, unlike the plain target counts above.
    bound(r.mergeTargetSendCount, -1, INT_MAX - 1);
    bound(r.mergeTargetNeedSendCount, -1, INT_MAX - 1);
    // 4 means no master: electMaster ignores claims of 4, and initPlay sends nothing to such a
    // master.
    bound(r.master, 0, 4);
    bound(r.joinSelect, 0, 4);
    bound(r.joinEnableMask, 0, 15);
    bound(r.joinSelectRequests, 0, 15);
    // A cabinet in single play is in no battle entry: a record claiming both
    // is taken as single play, so it cannot hold a battle's member count.
    const bool contradictory = (r.flags0 & 0x20) && (r.flags0 & 0x80);
    // Only the battle-entry bit is removed: flags0 of 0xB3 becomes 0x33, which keeps single play,
    // play and the low four marks.
    if (contradictory) r.flags0 &= static_cast<uint8_t>(~0x80);
    return contradictory;
}

// Runs the exchange once per update: it sends the marked blocks, resets cabinets that are gone,
// moves fresh arrivals into the snapshots and ages the join states. The low four bits of a block's
// first byte carry the marks: per target cabinet when sending, any bit for fresh data when
// receiving.
void clNet::clPimpl::updateGameData() {
    for (int i = 0; i < 4; ++i) {
        if (!allowed(i)) continue;
        const uint8_t bit = static_cast<uint8_t>(1 << i);
        if (connected[i]) {
            clLanSession& s = client[i];
            clMutexLock lock(*linkMutex);
            // A mark is cleared only when its write was taken.
            if ((own().flags0 & bit) && s.write(game.frame())) own().flags0 &= static_cast<uint8_t>(~bit);
            if ((face.payload().area[0] & bit) && s.write(face.frame()))
                face.payload().area[0] &= static_cast<uint8_t>(~bit);
            if ((extract.payload().area[0] & bit) && s.write(extract.frame()))
                extract.payload().area[0] &= static_cast<uint8_t>(~bit);
        } else {
            // A vanished cabinet reads as defaults.
            snapshot[i] = clProtocolGameData();
            faceSnapshot[i] = clProtocolFaceData();
            extractSnapshot[i] = clProtocolGhostExtract();
        }
    }
    bool mendedNow[4] = {};
    {
        // The flags are taken and cleared together under the lock, so a mend noted meanwhile is
        // not lost. The logging follows after the lock is released and does not hold up its other
        // users.
        clMutexLock lock(*linkMutex);
        for (int i = 0; i < 4; ++i) {
            mendedNow[i] = mended[i];
            mended[i] = false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // mendLogged limits this to one line per connection; updateConnections clears it when the
        // link goes down.
        if (!mendedNow[i] || mendLogged[i]) continue;
        mendLogged[i] = true;
        nsLog::Error("link",
                     "cabinet %d: a record claimed single play and a battle entry; taken as single play",
                     i + 1);
    }
    clMutexLock lock(*linkMutex);
    for (int i = 0; i < 4; ++i) {
        if (!allowed(i)) continue;
        if (received[i].flags0 & 0x0F) {
            // Goes through CopyRecord rather than plain assignment so that the snapshot keeps its
            // own padding and unsent bit.
            nsNetGameData::CopyRecord(snapshot[i], received[i]);
            // Clearing the low nibble marks the record as consumed, so the same arrival is not
            // copied again on the next update. The upper flags stay.
            received[i].flags0 &= 0xF0;
        }
        if (faceReceived[i].area[0] & 0x0F) {
            faceSnapshot[i] = faceReceived[i];
            faceReceived[i].area[0] &= 0xF0;
        }
        if (extractReceived[i].area[0] & 0x0F) {
            std::memcpy(extractSnapshot[i].area, extractReceived[i].area, 1358);
            extractReceived[i].area[0] &= 0xF0;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int state = snapshot[i].joinState;
        // joinAge counts the updates since the state last changed: the update that sees a new
        // state sets 0, and two more with the same state make it 2. It stops at INT_MAX instead of
        // overflowing.
        if (state != joinSeen[i]) {
            joinSeen[i] = state;
            joinAge[i] = 0;
        } else if (joinAge[i] < INT_MAX) {
            ++joinAge[i];
        }
    }
}

// Marks the blocks for sending to the cabinets. Setters call it after storing the value, so that
// the record that goes out holds the change.
#define NET_MARK() (m_pimpl->markAll())
#define NET_OWN() (m_pimpl->own())
// Gives our own record for our own id and the received snapshot for the others, so a value just
// set here can be read back at once.
#define NET_REC(id) (m_pimpl->record(id))
// Reads the snapshot even for our own id. A value just set does not show here until the record has
// come back over the cabinet's link to itself and updateGameData has copied it.
#define NET_SNAP(id) (m_pimpl->snapshot[ClampId(id)])

// A setter clamping into lo..hi and its own-or-received getter.
#define NET_RANGE_FIELD(Set, Get, field, lo, hi)                                    \
    void clNet::Set(int v) {                                                        \
        NET_OWN().field = static_cast<decltype(NET_OWN().field)>(Clamp(v, lo, hi)); \
        NET_MARK();                                                                 \
    }                                                                               \
    int clNet::Get(int id) const { return NET_REC(id).field; }

// Marks the record on each call, even if the bit already had that value. Use it for flags that are
// set on events rather than rewritten every frame.
#define NET_BIT_FIELD(Set, Get, byte, bit) \
    void clNet::Set(bool v) {              \
        SetBit(NET_OWN().byte, bit, v);    \
        NET_MARK();                        \
    }                                      \
    bool clNet::Get(int id) const { return GetBit(NET_REC(id).byte, bit); }

// Fields whose change alone marks the record.
#define NET_COUNT_FIELD(Set, Get, field, lo, hi) \
    void clNet::Set(int v) {                     \
        const int c = Clamp(v, lo, hi);          \
        if (NET_OWN().field == c) return;        \
        NET_OWN().field = c;                     \
        NET_MARK();                              \
    }                                            \
    int clNet::Get(int id) const { return NET_SNAP(id).field; }

// The play, single and battle-entry flags share flags0 with the send marks in bits 0 to 3, so they
// must be changed bit by bit; assigning the whole byte would lose pending sends. Leaving any of
// these states also empties the join list.
void clNet::setPlay(bool v) {
    SetBit(NET_OWN().flags0, 4, v);
    NET_MARK();
    if (!v) m_pimpl->resetJoinList();
}
bool clNet::isPlay(int id) const { return GetBit(NET_SNAP(id).flags0, 4); }
void clNet::setSingle(bool v) {
    SetBit(NET_OWN().flags0, 5, v);
    NET_MARK();
    if (!v) m_pimpl->resetJoinList();
}
bool clNet::isSingle(int id) const { return GetBit(NET_SNAP(id).flags0, 5); }
void clNet::setBattleEntry(bool v) {
    SetBit(NET_OWN().flags0, 7, v);
    NET_MARK();
    if (!v) m_pimpl->resetJoinList();
}
bool clNet::isBattleEntry(int id) const { return GetBit(NET_REC(id).flags0, 7); }
// Counts over the join list, not over all four cabinets, so a cabinet outside the list adds
// nothing even if its entry flag is set.
int clNet::countBattleEntry() const {
    int n = 0;
    for (int i = 0; i < m_pimpl->joinCount; ++i) n += isBattleEntry(m_pimpl->joinList[i]);
    return n;
}
void clNet::setJoinUnlink(bool v) {
    SetBit(NET_OWN().flags1, 0, v);
    NET_MARK();
}
bool clNet::isJoinUnlink(int id) const { return GetBit(NET_SNAP(id).flags1, 0); }

// A mask of 0 also ends the current grouping and clears the join list; the old mask and the course
// below do the same with 0.
void clNet::setBattlePcbBit(int mask) {
    NET_OWN().battlePcbBit = static_cast<uint8_t>(mask);
    NET_MARK();
    if (mask == 0) m_pimpl->resetJoinList();
}
int clNet::getBattlePcbBit(int id) const { return NET_REC(id).battlePcbBit; }
void clNet::setBattlePcbBitOld(int mask) {
    NET_OWN().battlePcbBitOld = static_cast<uint8_t>(mask);
    NET_MARK();
    if (mask == 0) m_pimpl->resetJoinList();
}
int clNet::getBattlePcbBitOld(int id) const { return NET_REC(id).battlePcbBitOld; }
void clNet::setCourse(int course) {
    NET_OWN().course = static_cast<uint8_t>(course);
    NET_MARK();
    if (course == 0) m_pimpl->resetJoinList();
}
int clNet::getCourse(int id) const { return NET_REC(id).course; }
int clNet::getJoinPlayFlag(int id) const { return NET_SNAP(id).joinPlayFlag & 0x0F; }

void clNet::setJoinState(int state) {
    NET_OWN().joinState = static_cast<uint16_t>(state);
    NET_MARK();
}
int clNet::getJoinState(int id) const { return NET_SNAP(id).joinState; }
int clNet::getJoinStateAge(int id) const { return m_pimpl->joinAge[ClampId(id)]; }
// Tells whether another cabinet holds a battle entry while its join state has stopped moving. The
// age is in updates, hence the rate argument: at 60 per second it must exceed 60 times the stall
// limit, and being equal is not yet a stall.
bool clNet::isBattleEntryStalled(int id, int updatesPerSecond) const {
    const int state = getJoinState(id);
    const bool stalled =
        id != getPcbId() && isBattleEntry(id) && !(state >= 15 && state <= 17) &&
        static_cast<long long>(getJoinStateAge(id)) >
            static_cast<long long>(BATTLE_ENTRY_STALL_SECONDS) * std::max(updatesPerSecond, 1);
    // One line per stall, however many screens ask about it each frame.
    bool& logged = m_pimpl->stallLogged[ClampId(id)];
    if (stalled && !logged)
        nsLog::Error("link", "cabinet %d: battle entry stalled at join state %d for %d s; not waited for",
                     id + 1, state, BATTLE_ENTRY_STALL_SECONDS);
    // Storing the current result re-arms the message: once the cabinet moves on, a later stall is
    // logged again.
    logged = stalled;
    return stalled;
}
bool clNet::isJoinState(int id, int state) const { return getJoinState(id) == state; }
void clNet::setJoinStateSync(int state) {
    NET_OWN().joinStateSync = static_cast<uint16_t>(state);
    NET_MARK();
}
bool clNet::isJoinStateSync(int id, int state) const { return NET_SNAP(id).joinStateSync == state; }
void clNet::setJoinPriority(int priority) {
    NET_OWN().joinPriority = static_cast<uint8_t>(priority);
    NET_MARK();
}
int clNet::getJoinPriority(int id) const { return NET_REC(id).joinPriority; }
// The area and its flag sit in different bytes but are stored before one mark, so they travel in
// the same record.
void clNet::setJoinArea(int area, bool flag) {
    NET_OWN().joinArea = static_cast<uint8_t>(area);
    SetBit(NET_OWN().flags19, 2, flag);
    NET_MARK();
}
int clNet::getJoinArea(int id, bool* flag) const {
    const clProtocolGameData& r = NET_SNAP(id);
    if (flag) *flag = GetBit(r.flags19, 2);
    return r.joinArea;
}
void clNet::setJoinNoJoin(bool v) {
    SetBit(NET_OWN().flags19, 0, v);
    NET_MARK();
}
bool clNet::getJoinNoJoin(int id) const { return GetBit(NET_SNAP(id).flags19, 0); }
bool clNet::isJoinNoJoin() const {
    const clPimpl& p = *m_pimpl;
    // An empty list answers false; without this test the loop would report that everyone declined
    // when nobody is listed.
    if (p.joinCount == 0) return false;
    for (int i = 0; i < p.joinCount; ++i)
        if (!getJoinNoJoin(p.joinList[i])) return false;
    return true;
}
void clNet::setJoinGhostPeople(bool v) {
    SetBit(NET_OWN().flags19, 4, v);
    NET_MARK();
}
// Reads cabinet 0's snapshot whichever cabinet asks, so the answer is the same for the group and
// does not follow the elected master.
bool clNet::getJoinGhostPeople() const { return GetBit(m_pimpl->snapshot[0].flags19, 4); }

// Bits 0, 2 and 4 of flags19 are taken by the join setters above. A new flag must not use bit 7 of
// flags20, because CopyRecord does not carry that bit into the snapshot.
NET_BIT_FIELD(setBattle, isBattle, flags19, 5)
NET_BIT_FIELD(setJoinAttractSync, getJoinAttractSync, flags19, 6)
NET_BIT_FIELD(setJoinAttractLoadSync, getJoinAttractLoadSync, flags19, 7)
NET_BIT_FIELD(setTestModeFlag, getTestModeFlag, flags20, 0)
NET_BIT_FIELD(setConnectError, getConnectError, flags20, 1)
NET_BIT_FIELD(setJoinAttractEnd, getJoinAttractEnd, flags20, 2)
NET_BIT_FIELD(setJoinAttractStart, getJoinAttractStart, flags20, 3)
NET_BIT_FIELD(setJoinAttractTitle, getJoinAttractTitle, flags20, 4)
// The maker-logo flag shares its bit with the live camera.
NET_BIT_FIELD(setJoinAttractLiveCamera, getJoinAttractLiveCamera, flags20, 5)
NET_BIT_FIELD(setJoinAttractDreloLogo, getJoinAttractDreloLogo, flags20, 5)

void clNet::setJoinGhostRandomSeed(int seed) {
    NET_OWN().ghostRandomSeed = seed;
    NET_MARK();
}
int clNet::getJoinGhostRandomSeed(int id) const { return NET_REC(id).ghostRandomSeed; }

// Values are clamped before the cast to the field's type, so a star count of 12000 is stored as
// 9999 instead of wrapping. The limits of 99, 9999 and 10 are repeated in BoundRecord and must be
// changed in both places.
NET_RANGE_FIELD(setJoinAttractBG, getJoinAttractBG, attractBG, 0, 99)
NET_RANGE_FIELD(setJoinAttractCar, getJoinAttractCar, attractCar, 0, 99)
NET_RANGE_FIELD(setJoinAttractCamera, getJoinAttractCamera, attractCamera, 0, 99)
NET_RANGE_FIELD(setJoinAttractLoopCount, getJoinAttractLoopCount, attractLoopCount, 0, 99)
NET_RANGE_FIELD(setJoinWinCount, getJoinWinCount, winCount, 0, 99)
NET_RANGE_FIELD(setJoinCarId, getJoinCarId, carId, 0, 99)
NET_RANGE_FIELD(setJoinBodyColorId, getJoinBodyColorId, bodyColorId, 0, 99)
NET_RANGE_FIELD(setJoinVinylId, getJoinVinylId, vinylId, 0, 99)
NET_RANGE_FIELD(setJoinAeroId, getJoinAeroId, aeroId, 0, 99)
NET_RANGE_FIELD(setJoinFinId, getJoinFinId, finId, 0, 99)
NET_RANGE_FIELD(setJoinWingId, getJoinWingId, wingId, 0, 99)
NET_RANGE_FIELD(setJoinBonnetId, getJoinBonnetId, bonnetId, 0, 99)
NET_RANGE_FIELD(setJoinWheelId, getJoinWheelId, wheelId, 0, 99)
NET_RANGE_FIELD(setJoinStar, getJoinStar, star, 0, 9999)
NET_RANGE_FIELD(setCameraFrame, getCameraFrame, cameraFrame, 0, 10)
NET_RANGE_FIELD(setJoinRank, getJoinRank, rank, 0, 255)
NET_RANGE_FIELD(setRaceSound, getRaceSound, raceSound, 0, 255)
NET_RANGE_FIELD(setWaitingChallengers, getWaitingChallengers, waitingChallengers, 0, 255)

void clNet::setJoinGhostFaceBattle(int v) {
    NET_OWN().ghostFaceBattle = static_cast<int8_t>(Clamp(v, 0, 99));
    NET_MARK();
}
// Taken from cabinet 0 for everyone, which is why this pair is written out instead of using the
// range macro.
int clNet::getJoinGhostFaceBattle() const { return m_pimpl->snapshot[0].ghostFaceBattle; }

void clNet::setJoinPinCode(const char* code12) {
    if (!code12) return;
    // Copies exactly 12 bytes and adds no terminator, so the caller must supply that many; the
    // getter returns them the same way.
    std::memcpy(NET_OWN().pinCode, code12, 12);
    NET_MARK();
}
void clNet::getJoinPinCode(int id, char* out12) const {
    if (out12) std::memcpy(out12, NET_REC(id).pinCode, 12);
}
void clNet::setDummyGhostId(const stNetGhostId& ghostId) {
    NET_OWN().dummyGhostId = ghostId;
    NET_MARK();
}
stNetGhostId clNet::getDummyGhostId(int id) const { return NET_REC(id).dummyGhostId; }

void clNet::setJoinDate(const clDateTime& date) {
    clProtocolGameData& o = NET_OWN();
    o.year = date.getYear();
    o.month = date.getMonth();
    o.day = date.getDay();
    o.hour = static_cast<int32_t>(date.getHour());
    o.minute = static_cast<int32_t>(date.getMinute());
    o.second = static_cast<int32_t>(date.getSecond());
    NET_MARK();
}
bool clNet::getJoinDate(int id, int* year, int* month, int* day, int* hour, int* minute, int* second) const {
    // Our own id is refused and the outputs stay untouched, so the caller must check the result
    // before using them.
    if (ClampId(id) == getPcbId()) return false;
    const clProtocolGameData& r = NET_SNAP(id);
    if (year) *year = r.year;
    if (month) *month = r.month;
    if (day) *day = r.day;
    if (hour) *hour = r.hour;
    if (minute) *minute = r.minute;
    if (second) *second = r.second;
    return true;
}

// The index is the cabinet the result is about, and each reader picks its own entry. Cabinet 1
// stores its result about cabinet 2 at index 2, and cabinet 2 reads index 2 of cabinet 1's record.
void clNet::setCheckNewPinCode(int id, int counter, int result) {
    id = ClampId(id);
    // The counter is kept in 8 bits, so 256 is stored as 0. Compare it for change, not for size.
    NET_OWN().checkNewPinNum[id] = static_cast<uint8_t>(counter);
    NET_OWN().checkNewPin[id] = static_cast<uint8_t>(result);
    NET_MARK();
}
// Cabinet N's entries about this cabinet.
int clNet::getCheckNewPinCodeNum(int id) const { return NET_REC(id).checkNewPinNum[getPcbId()]; }
int clNet::getCheckNewPinCode(int id) const {
    if (ClampId(id) == getPcbId()) return 0;
    return NET_REC(id).checkNewPin[getPcbId()];
}
// With a null code the counter still changes and is sent, while the previous code stays in the
// record.
void clNet::setNewPinCode(int counter, const char* code12) {
    NET_OWN().newPinNum = static_cast<uint8_t>(counter);
    if (code12) std::memcpy(NET_OWN().newPinCode, code12, 12);
    NET_MARK();
}
int clNet::getNewPinCodeNum(int id) const { return NET_REC(id).newPinNum; }
bool clNet::getNewPinCode(int id, char* out12) const {
    if (ClampId(id) == getPcbId()) return false;
    if (out12) std::memcpy(out12, NET_SNAP(id).newPinCode, 12);
    return true;
}

// Changes the use flag alone; the slot's id, date and player flag remain and are valid again when
// it is switched back on.
void clNet::setNearPin(int slot, bool use) {
    NET_OWN().nearPinUse[ClampId(slot)] = use;
    NET_MARK();
}
void clNet::setNearPin(int slot, bool use, bool pinPlayer, const stNetGhostId& ghostId,
                       const clDateTime& date) {
    slot = ClampId(slot);
    clProtocolGameData& o = NET_OWN();
    o.nearPinUse[slot] = use;
    o.nearPinPpd[slot] = pinPlayer;
    o.nearPinId[slot] = ghostId;
    o.nearPinDate[slot] = Stored(date);
    NET_MARK();
}
bool clNet::getNearPinUse(int id, int slot) const { return NET_REC(id).nearPinUse[ClampId(slot)] != 0; }
bool clNet::getNearPinPpd(int id, int slot) const { return NET_REC(id).nearPinPpd[ClampId(slot)] != 0; }
stNetGhostId clNet::getNearPinId(int id, int slot) const { return NET_REC(id).nearPinId[ClampId(slot)]; }
clDateTime clNet::getNearPinDate(int id, int slot) const {
    clDateTime out;
    // A damaged date reads as no date.
    clDateTime::fromStored(reinterpret_cast<const unsigned char*>(&NET_REC(id).nearPinDate[ClampId(slot)]),
                           &out);
    return out;
}

// Storing an equal value returns before the mark, so these can be called every frame without
// causing traffic. The comparison uses the clamped value: repeated calls with -3 for a send count
// store 0 once and then do nothing.
NET_COUNT_FIELD(setTargetSendCount, getTargetSendCount, targetSendCount, 0, INT_MAX)
NET_COUNT_FIELD(setTargetRecvCount, getTargetRecvCount, targetRecvCount, 0, INT_MAX)
NET_COUNT_FIELD(setMergeTargetSendCount, getMergeTargetSendCount, mergeTargetSendCount, -1, INT_MAX - 1)
NET_COUNT_FIELD(setMergeTargetNeedSendCount, getMergeTargetNeedSendCount, mergeTargetNeedSendCount, -1,
                INT_MAX - 1)

void clNet::setMergeJoinState(int v) {
    // Narrowed before the comparison. Otherwise 65537, which is stored as 1, would differ from the
    // field each time and mark the record on every call.
    const uint16_t s = static_cast<uint16_t>(v);
    if (NET_OWN().mergeJoinState == s) return;
    NET_OWN().mergeJoinState = s;
    NET_MARK();
}
int clNet::getMergeJoinState(int id) const { return NET_SNAP(id).mergeJoinState; }
bool clNet::isMergeJoinState(int id, int state) const { return getMergeJoinState(id) == state; }
void clNet::setLinkGroupId(uint32_t v) {
    if (NET_OWN().linkGroupId == v) return;
    NET_OWN().linkGroupId = v;
    NET_MARK();
}
uint32_t clNet::getLinkGroupId(int id) const { return NET_REC(id).linkGroupId; }
void clNet::SetMergeDispTargetCounts(int a, int b, int c, int d, int e, int f) {
    const int32_t v[6] = {a, b, c, d, e, f};
    // All six counts are compared as one block, so a change in any of them sends the record once.
    if (std::memcmp(NET_OWN().mergeDispCounts, v, sizeof v) == 0) return;
    std::memcpy(NET_OWN().mergeDispCounts, v, sizeof v);
    NET_MARK();
}
// Returns a pointer into the snapshot, not a copy; the numbers behind it can change with the next
// updateGameData.
const int32_t* clNet::GetMergeDispTargetCounts(int id) const { return NET_SNAP(id).mergeDispCounts; }

// A cabinet counts only while connected, and that includes this one: our own bit needs the link to
// ourselves.
int clNet::getPlayFlag() const {
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        if (m_pimpl->connected[i] && isPlay(i)) mask |= 1 << i;
    return mask;
}

// Returns this cabinet to its state before joining. The record goes to the master first with the
// join fields as they were, and only then are they cleared.
void clNet::initPlay() {
    clPimpl& p = *m_pimpl;
    sendJoinEnable(false);
    setJoinUnlink(false);
    {
        const int master = p.own().master;
        clMutexLock lock(getMutex());
        // Sent directly instead of waiting for the next update. The result is not checked, since
        // the mark at the end sends the record again anyway.
        if (master < 4) p.client[master].write(p.game.frame());
    }
    p.own().joinPlayFlag = 0;
    p.own().joinSelectRequests = 0;
    p.resetJoinList();
    setJoinPriority(200);
    setJoinArea(1, false);
    setJoinState(0);
    NET_MARK();
}

// --- face, ghost extract, race -------------------------------------------------

void clNet::setFaceData(const stNetFaceData& face) {
    std::memcpy(m_pimpl->face.payload().area + 4, face.data, sizeof face.data);
    // Sets a pending bit for each of the four cabinets; updateGameData clears them one by one as
    // the writes are accepted. The face bytes start at 4, clear of this mark byte.
    m_pimpl->face.payload().area[0] |= 0x0F;
}
// Returns a pointer into the block itself: the outgoing one for our own id, the snapshot for
// others. Its contents change with the next setFaceData or update, so copy what must last.
const stNetFaceData* clNet::getFaceData(int id) const {
    const clPimpl& p = *m_pimpl;
    id = ClampId(id);
    const uint8_t* area = id == p.ownId() ? p.face.payload().area : p.faceSnapshot[id].area;
    return reinterpret_cast<const stNetFaceData*>(area + 4);
}

// The next-extract byte, the face point and the extract data share one block, so a change to any
// of them sends all three.
void clNet::setNextExtract(int value) {
    m_pimpl->extract.payload().area[1] = static_cast<uint8_t>(value);
    m_pimpl->extract.payload().area[0] |= 0x0F;
}
int clNet::getNextExtract(int id) const {
    id = ClampId(id);
    return id == getPcbId() ? m_pimpl->extract.payload().area[1] : m_pimpl->extractSnapshot[id].area[1];
}
void clNet::setFacePoint(int point) {
    std::memcpy(m_pimpl->extract.payload().area + 4, &point, 4);
    m_pimpl->extract.payload().area[0] |= 0x0F;
}
int clNet::getFacePoint(int id) const {
    id = ClampId(id);
    const uint8_t* area =
        id == getPcbId() ? m_pimpl->extract.payload().area : m_pimpl->extractSnapshot[id].area;
    int v;
    // Copied by bytes because the area is a plain byte array; the value is in the machine's own
    // byte order, as setFacePoint stored it.
    std::memcpy(&v, area + 4, 4);
    return v;
}
// A refused call leaves both the area and the marks untouched. A length of 0 is accepted and still
// marks the block for sending.
bool clNet::setExtract(const uint8_t* src, int offset, int length) {
    if (!src || offset < 0 || length < 0 || offset + length > EXTRACT_DATA_LIMIT) return false;
    std::memcpy(m_pimpl->extract.payload().area + EXTRACT_DATA_OFS + offset, src,
                static_cast<std::size_t>(length));
    m_pimpl->extract.payload().area[0] |= 0x0F;
    return true;
}
bool clNet::getExtract(int id, uint8_t* dst, int offset, int length) const {
    if (!dst || offset < 0 || length < 0 || offset + length > EXTRACT_DATA_LIMIT) return false;
    id = ClampId(id);
    // For our own id this reads the outgoing block, so data from setExtract is visible at once;
    // for others it is the last copy made by updateGameData.
    const uint8_t* area =
        id == getPcbId() ? m_pimpl->extract.payload().area : m_pimpl->extractSnapshot[id].area;
    std::memcpy(dst, area + EXTRACT_DATA_OFS + offset, static_cast<std::size_t>(length));
    return true;
}

// The caller fills this buffer in place and then calls sendRacePacket. Race data has no marks, so
// nothing is sent until that call.
uint8_t* clNet::getSendRacePacket() { return m_pimpl->race.payload().area; }
bool clNet::sendRacePacket() {
    clLanSession& udp = getUdp();
    // Without a running UDP session the packet is not queued; false tells the caller that this one
    // was not sent.
    if (!udp.isRun()) return false;
    clMutexLock lock(getMutex());
    return udp.write(m_pimpl->race.frame());
}
// Copies all four cabinets' race areas in one go under the lock. The getters below read the copy,
// so a frame works on one consistent set and sees newer data only after the next call.
void clNet::receiveRacePacket() {
    clMutexLock lock(getMutex());
    for (int i = 0; i < 4; ++i)
        std::memcpy(m_pimpl->raceSnapshot + 1024 * i, m_pimpl->raceReceived[i].area, 1024);
}
const uint8_t* clNet::getReceiveRacePacket(int id) const {
    // Each cabinet has 1024 bytes in the snapshot, so id 2 starts at byte 2048. Ids out of range
    // are clamped to a valid cabinet.
    return m_pimpl->raceSnapshot + 1024 * ClampId(id);
}
// The writable form gives access to the same snapshot; changes made through it last until the next
// receiveRacePacket overwrites them.
uint8_t* clNet::getReceiveRacePacket(int id) { return m_pimpl->raceSnapshot + 1024 * ClampId(id); }
