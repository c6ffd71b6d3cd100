/*
 * Sends photos in 1300-byte chunks, one at a time: a chunk stays in the cabinet's own record until
 * every receiver has echoed its sequence number in ack. After Start, the caller repeats Pass with
 * the others' unpacked records and publishes Record() through Pack afterwards, since a pass
 * changes both the outgoing chunk and the acks. Incoming chunks go straight into the caller's slot
 * array, which has to outlive the object.
 */
#include "seq/battle/FaceExchange.h"

#include <cstring>

#include "network/Net.h"

namespace nsFaceExchange {

static_assert(sizeof(stNetFaceData) == 12 + CHUNK_SIZE + CABINET_NUM, "face record size");

namespace {

// Writes the low byte first whatever the host order: 1300 (0x0514) becomes 14 05 00 00.
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

constexpr uint64_t kAllChunks = (uint64_t(1) << CHUNK_NUM) - 1;

}  // namespace

void Pack(const stFaceRecord& r, stNetFaceData* out) {
    uint8_t* p = out->data;
    p[0] = uint8_t(r.slot);
    p[1] = r.sequence;
    p[2] = r.heartbeat;
    p[3] = r.receivers;
    Put32(p + 4, r.offset);
    Put32(p + 8, r.length);
    std::memcpy(p + 12, r.data, CHUNK_SIZE);
    std::memcpy(p + 12 + CHUNK_SIZE, r.ack, CABINET_NUM);
}

void Unpack(const stNetFaceData& in, stFaceRecord* r) {
    const uint8_t* p = in.data;
    r->slot = int8_t(p[0]);
    r->sequence = p[1];
    r->heartbeat = p[2];
    r->receivers = p[3];
    r->offset = Get32(p + 4);
    r->length = Get32(p + 8);
    std::memcpy(r->data, p + 12, CHUNK_SIZE);
    std::memcpy(r->ack, p + 12 + CHUNK_SIZE, CABINET_NUM);
}

clFaceExchange::clFaceExchange(int self, uint8_t receivers, stPhotoSlot* slots, const tdSlotOwners& owners)
    : m_self(self), m_slots(slots), m_owners(owners) {
    m_record.receivers = receivers;
}

void clFaceExchange::Load() {
    const int slot = m_record.slot;
    // Needs a real slot and an offset inside the photo. The 45th chunk starts at 57200, so left is
    // 400 and the length is cut to that.
    const uint32_t left = uint32_t(PHOTO_SIZE) - m_record.offset;
    m_record.length = left < uint32_t(CHUNK_SIZE) ? left : uint32_t(CHUNK_SIZE);
    std::memcpy(m_record.data, m_slots[slot].pixels + m_record.offset, m_record.length);
}

void clFaceExchange::Start() {
    m_record.slot = int8_t(m_self);
    m_record.sequence = 1;
    m_record.heartbeat = 1;
    m_record.offset = 0;
    std::memset(m_record.ack, 0, sizeof m_record.ack);
    Load();
}

bool clFaceExchange::Acceptable(int sender, const stFaceRecord& r) const {
    if (!(r.receivers & (1u << m_self))) return false;
    if (r.slot < 0 || r.slot >= SLOT_NUM) return false;
    if (r.length < 1 || r.length > uint32_t(CHUNK_SIZE)) return false;
    if (r.offset % CHUNK_SIZE != 0 || uint64_t(r.offset) + r.length > uint64_t(PHOTO_SIZE)) return false;
    return m_owners[size_t(r.slot)] == sender;
}

void clFaceExchange::Take(int sender, const stFaceRecord& r) {
    if (r.slot != NO_SLOT) {
        if (Acceptable(sender, r)) {
            stPhotoSlot& s = m_slots[r.slot];
            std::memcpy(s.pixels + r.offset, r.data, r.length);
            // One bit per chunk, so a chunk that comes twice counts once and the photo is complete
            // only with all 45 bits.
            m_arrived[r.slot] |= uint64_t(1) << (r.offset / CHUNK_SIZE);
            if (m_arrived[r.slot] == kAllChunks) s.received = 1;
            ++m_copied;
        } else {
            ++m_refused;
        }
    }
    m_record.ack[sender] = r.sequence;
}

bool clFaceExchange::Pass(const stFaceRecord* const peers[CABINET_NUM]) {
    ++m_record.heartbeat;
    int targets = 0, acked = 0, done = 0;
    for (int k = 0; k < CABINET_NUM; ++k) {
        if (!(m_record.receivers & (1u << k))) continue;
        ++targets;
        // A receiver without a record still counts as a target, so nothing moves on until it can
        // be read again.
        if (!peers[k]) continue;
        acked += peers[k]->ack[m_self] == m_record.sequence;
        done += peers[k]->sequence == SEQUENCE_DONE;
    }
    if (m_record.sequence == SEQUENCE_DONE) {
        // A peer closes only after its receivers have acknowledged everything, so no chunk for
        // this cabinet is left to take.
        if (done == targets) return true;
    } else if (acked == targets) {
        m_record.offset += m_record.length;
        if (m_record.offset >= uint32_t(PHOTO_SIZE)) {
            int next = m_record.slot + 1;
            while (next < SLOT_NUM && !m_slots[next].send) ++next;
            m_record.offset = 0;
            if (next < SLOT_NUM) {
                m_record.slot = int8_t(next);
            } else {
                // Everything sent: a closing record that names no photo.
                m_record.sequence = SEQUENCE_DONE;
                m_record.slot = NO_SLOT;
                m_record.length = 0;
            }
        }
        if (m_record.sequence != SEQUENCE_DONE) {
            // Runs 1 to 100 and back to 1: 0 is the ack before anything was taken and 255 the
            // closing mark, so neither may number a chunk.
            m_record.sequence = m_record.sequence < 100 ? uint8_t(m_record.sequence + 1) : uint8_t(1);
            Load();
        }
    }
    for (int k = 0; k < CABINET_NUM; ++k) {
        if (k == m_self || !peers[k]) continue;
        const stFaceRecord& r = *peers[k];
        // A record stays up for several passes; an equal ack means it was taken already.
        if (!(r.receivers & (1u << m_self)) || r.sequence == m_record.ack[k]) continue;
        Take(k, r);
    }
    return false;
}

}  // namespace nsFaceExchange
