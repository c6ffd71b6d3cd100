/*
 * Turns the bytes at one position into an id, a payload size and the step to the next position. A
 * container answers with the type id at offset 8 and a step of 12, so the next call lands on its
 * first inner chunk.
 */
#include "sound/core/KlarCoreChunk.h"

#include <cstring>

#include "sound/core/KlarCoreTypes.h"

namespace {
uint32_t ReadSize(const uint8_t* p, int endian) {
    if (endian == KLAR_CHUNK_LITTLE_ENDIAN) return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
    return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
bool IsContainer(uint32_t id) {
    return id == KlarFourCC("KLSF") || id == KlarFourCC("RIFF") || id == KlarFourCC("FORM") ||
           id == KlarFourCC("LIST");
}
}  // namespace

int32_t klarCoreChunkParse(const void* data, uint32_t size, int endian, uint32_t* chunkId,
                           uint32_t* chunkSize, uint32_t* parsedSize) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    *parsedSize = size;
    if (size < 4) return int32_t(KLAR_ERROR_SHORT);
    if (size < 8) return int32_t(KLAR_ERROR_FORMAT);
    uint32_t id;
    std::memcpy(&id, p, 4);
    if (IsContainer(id)) {
        *chunkSize = 4;
        if (size < 12) {
            // The type id is not there; report what lies at its place, if anything.
            uint8_t type[4] = {0, 0, 0, 0};
            std::memcpy(type, p + 8, size - 8);
            std::memcpy(chunkId, type, 4);
            return int32_t(KLAR_ERROR_UNKNOWN_ID);
        }
        std::memcpy(chunkId, p + 8, 4);
        *parsedSize = 12;
        return 0;
    }
    // Added in 64 bits, so 0xFFFFFFFF rounds up to 0x100000000 instead of wrapping to 0. A size of
    // 5 becomes 6, with a step of 14.
    const uint64_t padded = (uint64_t(ReadSize(p + 4, endian)) + 1) & ~uint64_t(1);
    *chunkId = id;
    *chunkSize = padded > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(padded);
    // The id is already stored, so a caller can still recognise a chunk cut short.
    if (padded > size - 8) return int32_t(KLAR_ERROR_UNKNOWN_ID);
    *parsedSize = uint32_t(padded + 8);
    return 0;
}
