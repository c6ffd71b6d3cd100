// The stream ring shared by every codec: a stream thread appends bytes while
// the mixing thread reads them. Both count logical positions within the sound
// and map them onto the ring; a loop pass moves a side's mapping on so that its
// ring offset continues where the pass ended. Positions are published with
// release order after the bytes (or the reset) they cover.
#pragma once

#include <cstdint>
#include <cstring>

#include "sound/core/KlarCoreTypes.h"

namespace nsKlarRing {

template <class T>
uint32_t ReaderOffset(const T& r) {
    return uint32_t((uint64_t(r.nBytes) + r.nBufferOffset - r.nBytesOffset) % r.nBufferSize);
}

template <class T>
uint32_t WriterOffset(const T& r) {
    return uint32_t((uint64_t(r.nStreamBytes) + r.nStreamBufferOffset - r.nStreamBytesOffset) %
                    r.nBufferSize);
}

// Reader side of a loop pass: the position jumps back, the ring offset goes on.
template <class T>
void ReaderNextPass(T& r, uint32_t endBytes, uint32_t loopStartBytes) {
    r.nBufferOffset = uint32_t((uint64_t(endBytes) + r.nBufferOffset - r.nBytesOffset) % r.nBufferSize);
    r.nBytesOffset = loopStartBytes;
    KlarStoreRelease(r.nBytes, loopStartBytes);
    KlarStoreRelease(r.nLoopCnt, r.nLoopCnt + 1);
}

// The writer's own positions are read whole: the mixing thread asks too (a
// streamed voice wakes its reader when there is room).
template <class T>
uint32_t Writable(const T& r, uint32_t endBytes, uint32_t loopStartBytes) {
    if (!r.blStream || r.nBufferSize == 0 || KlarLoadAcquire(r.blFinished)) return 0;
    const uint32_t readLoop = KlarLoadAcquire(r.nLoopCnt);
    const int64_t readBytes = KlarLoadAcquire(r.nBytes);
    const int64_t written = KlarLoad(r.nStreamBytes);
    const int64_t k = int64_t(KlarLoad(r.nStreamLoopCnt)) - readLoop;
    int64_t room;
    if (k <= 0) {
        room = readBytes + r.nBufferSize - written;
    } else {
        const int64_t unread = (int64_t(endBytes) - readBytes) +
                               (k - 1) * (int64_t(endBytes) - loopStartBytes) +
                               (written - loopStartBytes);
        room = int64_t(r.nBufferSize) - unread;
    }
    if (room < 0) return 0;
    return room > r.nBufferSize ? r.nBufferSize : uint32_t(room);
}

// Appends size bytes when they fit; returns size, or 0 when nothing was taken.
// The caller sets the end of a finished sound (flag 2) from the returned
// write position.
template <class T>
uint32_t Add(T& r, const void* data, uint32_t size, uint32_t endBytes, uint32_t loopStartBytes) {
    if (r.nBufferSize == 0 || Writable(r, endBytes, loopStartBytes) < size) return 0;
    uint8_t* ring = static_cast<uint8_t*>(const_cast<void*>(r.pBuffer));
    const uint32_t off = WriterOffset(r);
    const uint32_t first = size < r.nBufferSize - off ? size : r.nBufferSize - off;
    std::memcpy(ring + off, data, first);
    std::memcpy(ring, static_cast<const uint8_t*>(data) + first, size - first);
    if (r.nCurrentEnd != 0) {
        uint64_t w = uint64_t(r.nStreamBytes) + size;
        if (w >= endBytes) {
            if (r.blLoop) {
                r.nStreamBufferOffset = uint32_t(
                    (uint64_t(endBytes) + r.nStreamBufferOffset - r.nStreamBytesOffset) % r.nBufferSize);
                r.nStreamBytesOffset = loopStartBytes;
                w = loopStartBytes + (endBytes ? w % endBytes : 0);
                KlarStoreRelease(r.nStreamBytes, uint32_t(w));
                KlarStoreRelease(r.nStreamLoopCnt, r.nStreamLoopCnt + 1);
                return size;
            }
            w = endBytes;
        }
        KlarStoreRelease(r.nStreamBytes, uint32_t(w));
    }
    return size;
}

// Bytes the reader may take at its position now: all of them when the writer
// is a pass ahead or the data is complete, else what has been written.
template <class T>
uint32_t Readable(const T& r) {
    if (KlarLoadAcquire(r.blFinished)) return 0xFFFFFFFFu;
    if (KlarLoadAcquire(r.nStreamLoopCnt) != r.nLoopCnt) return 0xFFFFFFFFu;
    const uint32_t w = KlarLoadAcquire(r.nStreamBytes);
    return w > r.nBytes ? w - r.nBytes : 0;
}

}  // namespace nsKlarRing
