// The photo exchange between the cabinets of a battle: each cabinet sends the
// photos it holds, chunk by chunk, in its link face record, and takes in the
// chunks the others address to it, acknowledging each by its sequence number.
// A linked cabinet can send any bytes: a chunk is copied only into a slot its
// sender may fill and only inside the photo; anything else is acknowledged
// without copying, so a bad peer cannot stall the exchange.
#pragma once

#include <array>
#include <cstdint>

struct stNetFaceData;

namespace nsFaceExchange {

constexpr int PHOTO_SIZE = 57600;  // 120 x 160 RGB
constexpr int CHUNK_SIZE = 1300;
constexpr int CHUNK_NUM = (PHOTO_SIZE + CHUNK_SIZE - 1) / CHUNK_SIZE;  // 45
constexpr int SLOT_NUM = 11;
constexpr int CABINET_NUM = 4;
constexpr int8_t NO_SLOT = -1;
constexpr uint8_t SEQUENCE_DONE = 255;

// The 1316-byte face record, field by field.
struct stFaceRecord {
    int8_t slot = NO_SLOT;
    uint8_t sequence = 0;
    uint8_t heartbeat = 0;
    uint8_t receivers = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint8_t data[CHUNK_SIZE] = {};
    uint8_t ack[CABINET_NUM] = {};
};

void Pack(const stFaceRecord& r, stNetFaceData* out);
void Unpack(const stNetFaceData& in, stFaceRecord* r);

struct stPhotoSlot {
    uint8_t send = 0;      // this cabinet has this photo to send
    uint8_t received = 0;  // a complete photo arrived from its sender
    uint8_t pixels[PHOTO_SIZE] = {};
};

// Which cabinet may fill each slot (-1: none).
using tdSlotOwners = std::array<int8_t, SLOT_NUM>;

class clFaceExchange {
public:
    // self: this cabinet; receivers: the cabinets the photos go to.
    clFaceExchange(int self, uint8_t receivers, stPhotoSlot* slots, const tdSlotOwners& owners);

    // The first record: the own slot's first chunk.
    void Start();
    // One pass over the others' records (null where none is to be read).
    // True once this cabinet has sent everything and every receiver has too.
    bool Pass(const stFaceRecord* const peers[CABINET_NUM]);
    const stFaceRecord& Record() const { return m_record; }
    // Chunks copied and records refused since the start.
    int CopiedChunks() const { return m_copied; }
    int RefusedChunks() const { return m_refused; }
    // Whether the record may be copied into this cabinet's slots.
    bool Acceptable(int sender, const stFaceRecord& r) const;

private:
    void Load();
    void Take(int sender, const stFaceRecord& r);

    int m_self;
    stPhotoSlot* m_slots;
    tdSlotOwners m_owners;
    stFaceRecord m_record;
    uint64_t m_arrived[SLOT_NUM] = {};  // chunk positions taken, per slot
    int m_copied = 0, m_refused = 0;
};

}  // namespace nsFaceExchange
