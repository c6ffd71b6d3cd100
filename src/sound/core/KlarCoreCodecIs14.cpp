// "IS14": G.722.1 Annex C frames in the core's KLSF container. A block holds
// one frame per channel; the transform delays the output by one frame, so the
// first block's output is dropped and the last frame comes out of one more
// decode (the flush frame past the end, or the loop start's block), cut to the
// samples that belong to the sound. Data positions count whole blocks.
#include <cstring>

#include "sound/core/Is14Decoder.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreChunk.h"
#include "sound/core/KlarCoreCodec.h"
#include "sound/core/KlarCoreCodecRing.h"

namespace {

constexpr uint32_t kFrame = nsIs14::kFrameSamples;
constexpr uint32_t kMaxChannels = 8;
constexpr uint32_t kFlushRate = 24000;

// Decoded in place of data past the end of the sound, so that the last frame's
// second half comes out of the overlap.
const uint8_t kFlushFrame[60] = {
    0x1e, 0x0b, 0x89, 0x40, 0x02, 0x4f, 0x51, 0x35, 0x10, 0xa1, 0xfe, 0xdf, 0x52, 0x51, 0x10,
    0x0b, 0xf0, 0x69, 0x7b, 0xae, 0x18, 0x17, 0x00, 0x52, 0x07, 0x74, 0xf4, 0x65, 0xa2, 0x58,
    0xd8, 0x3f, 0xd9, 0xaa, 0x65, 0x35, 0x2a, 0x14, 0xe3, 0x58, 0xd7, 0xc0, 0xd2, 0x02, 0x5b,
    0x0e, 0x2a, 0x98, 0xa3, 0x04, 0x5e, 0x51, 0xe5, 0xc5, 0xb2, 0x14, 0xbf, 0x58, 0xff, 0xff};

struct KLARC_CODEC_IS14_PARAM {
    uint32_t nBytes;
    uint32_t nBytesOffset;
    uint32_t nBufferOffset;
    uint32_t nLoopCnt;
    uint32_t nCursor;
    uint32_t nNumHistories;
    uint32_t nHistoryOffset;
    bool blFirst;
    bool blLast;
    const void* pBuffer;
    uint32_t nBufferSize;
    uint32_t nNumChannels;
    uint32_t nBlockSize;
    uint32_t nBitrate;
    uint32_t nLoopStart;
    uint32_t nLoopEnd;
    uint32_t nCurrentEnd;
    uint32_t nOffsetSamples;
    uint32_t nRemainderSamples;
    SIREN14_WORK* pWork;
    int16_t* pStock;
    bool blLoop;
    bool blStream;
    bool blFinished;
    uint32_t nStreamBytes;
    uint32_t nStreamBytesOffset;
    uint32_t nStreamBufferOffset;
    uint32_t nStreamLoopCnt;
};
static_assert(sizeof(KLARC_CODEC_IS14_PARAM) <= KLAR_CODEC_AREA_SIZE, "fits the voice's codec area");

uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Held below 2^32 in whole blocks, so a huge sample count cannot wrap round.
uint32_t ToBytes(const KLARC_CODEC_IS14_PARAM& p, uint32_t samples) {
    const uint64_t bytes = (uint64_t(samples) + kFrame - 1) / kFrame * p.nBlockSize;
    const uint64_t most = 0xFFFFFFFFu / p.nBlockSize * p.nBlockSize;
    return uint32_t(bytes < most ? bytes : most);
}
uint32_t EndBytes(const KLARC_CODEC_IS14_PARAM& p) { return ToBytes(p, p.nCurrentEnd); }
uint32_t LoopStartBytes(const KLARC_CODEC_IS14_PARAM& p) { return ToBytes(p, p.nLoopStart); }

// A frame count that ends on a frame boundary keeps the whole last frame.
uint32_t Remainder(uint32_t samples) { return samples % kFrame ? samples % kFrame : kFrame; }

void Release(KLARC_CODEC_IS14_PARAM& p) {
    KLAR_HEAP_FREE release = klarCoreGetHeapFreeFunc();
    if (p.pWork) release(p.pWork);
    if (p.pStock) release(p.pStock);
    p.pWork = nullptr;
    p.pStock = nullptr;
}

int32_t Is14Init(void* area, const void* header, uint32_t headerSize, const void* body, uint32_t bodySize,
                 bool stream, KLAR_CODEC_INITIAL_ATTR* attr) {
    constexpr int32_t kFormat = int32_t(KLAR_ERROR_FORMAT);
    const uint8_t* h = static_cast<const uint8_t*>(header);
    if (!h || headerSize < 4 || std::memcmp(h, "KLSF", 4) != 0) return kFormat;
    if (stream && !body) return kFormat;  // the ring would be the caller's header
    KLARC_CODEC_IS14_PARAM& p = *static_cast<KLARC_CODEC_IS14_PARAM*>(area);
    std::memset(&p, 0, sizeof(p));
    bool haveData = false;
    // The container's own 12 bytes (size and type id) are not used.
    for (uint32_t pos = 12; pos < headerSize;) {
        uint32_t id = 0, size = 0, parsed = 0;
        const int32_t r = klarCoreChunkParse(h + pos, headerSize - pos, 0, &id, &size, &parsed);
        const uint8_t* data = h + pos + 8;
        if (r != 0) {
            // The header may end inside the data chunk when the blocks come apart.
            if (r == int32_t(KLAR_ERROR_UNKNOWN_ID) && id == KlarFourCC("sdat")) {
                if (!body) return kFormat;
                p.pBuffer = body;
                p.nBufferSize = bodySize;
                haveData = true;
            }
            break;
        }
        if (id == KlarFourCC("sfmt")) {
            if (size < 20) return kFormat;
            p.nNumChannels = Be16(data + 2);
            attr->nSamplesPerSec = Be32(data + 4);
            p.nCurrentEnd = Be32(data + 8);
            p.nOffsetSamples = Be32(data + 12);
            p.nBlockSize = Be16(data + 16);
            if (p.nNumChannels == 0 || p.nNumChannels > kMaxChannels) return kFormat;
            p.blLoop = false;
            attr->nLoopCnt = 0;
            p.nRemainderSamples = Remainder(p.nCurrentEnd);
        } else if (id == KlarFourCC("loop")) {
            if (size < 8) return kFormat;
            p.nLoopStart = Be32(data);
            p.nLoopEnd = p.nCurrentEnd = Be32(data + 4);
            p.blLoop = true;
            attr->nLoopCnt = -1;
            p.nRemainderSamples = Remainder(p.nLoopEnd);
        } else if (id == KlarFourCC("sdat")) {
            p.pBuffer = body ? body : data;
            p.nBufferSize = body ? bodySize : Be32(h + pos + 4);
            haveData = true;
        }
        pos += parsed;
    }
    if (!haveData || p.nNumChannels == 0 || p.nBlockSize % p.nNumChannels != 0) return kFormat;
    const uint32_t frameBytes = p.nBlockSize / p.nNumChannels;
    if (frameBytes != 60 && frameBytes != 80 && frameBytes != 120) return kFormat;
    p.nBitrate = frameBytes * 400;
    if (p.blLoop && p.nLoopStart > p.nLoopEnd) return kFormat;
    p.blStream = stream;
    if (stream) {
        uint32_t ring = p.nBufferSize / p.nBlockSize * p.nBlockSize;
        if (ring > EndBytes(p)) ring = EndBytes(p);
        p.nBufferSize = ring;
    } else if (EndBytes(p) > p.nBufferSize) {
        return kFormat;  // the sound would run past its data
    }
    p.blFirst = true;
    KLAR_HEAP_ALLOC alloc = klarCoreGetHeapAllocFunc();
    p.pWork = static_cast<SIREN14_WORK*>(alloc(p.nNumChannels * SIREN14_WORK_SIZE));
    p.pStock = static_cast<int16_t*>(alloc(p.nNumChannels * kFrame * sizeof(int16_t)));
    if (!p.pWork || !p.pStock) {
        Release(p);
        return int32_t(KLAR_ERROR_MEMORY);
    }
    for (uint32_t c = 0; c < p.nNumChannels; ++c) siren14_init(&p.pWork[c]);
    attr->nNumChannels = p.nNumChannels;
    return 0;
}

void Is14Quit(void* area) { Release(*static_cast<KLARC_CODEC_IS14_PARAM*>(area)); }

// Decodes the block at the read position (the flush frame past the end) into
// the stock; false on a stream underrun.
bool DecodeBlock(KLARC_CODEC_IS14_PARAM& p) {
    const uint32_t end = EndBytes(p);
    const uint8_t* block = nullptr;
    if (p.nBytes < end) {
        if (p.blStream) {
            const bool written = !KlarLoadAcquire(p.blFinished) ||
                                 KlarLoadAcquire(p.nStreamLoopCnt) != p.nLoopCnt ||
                                 uint64_t(KlarLoadAcquire(p.nStreamBytes)) >= uint64_t(p.nBytes) + p.nBlockSize;
            if (!written) {
                block = nullptr;  // the last data ended early: what is left is silent
            } else if (nsKlarRing::Readable(p) < p.nBlockSize) {
                return false;
            } else {
                block = static_cast<const uint8_t*>(p.pBuffer) + nsKlarRing::ReaderOffset(p);
            }
        } else {
            block = static_cast<const uint8_t*>(p.pBuffer) + p.nBytes;
        }
    }
    const uint32_t frameBytes = p.nBlockSize / p.nNumChannels;
    for (uint32_t c = 0; c < p.nNumChannels; ++c) {
        uint32_t read = 0, count = 0;
        if (block)
            siren14_decode(p.nBitrate, block + c * frameBytes, frameBytes, &p.pWork[c], &read,
                           p.pStock + c * kFrame, &count);
        else
            siren14_decode(kFlushRate, kFlushFrame, sizeof(kFlushFrame), &p.pWork[c], &read,
                           p.pStock + c * kFrame, &count);
    }
    p.nHistoryOffset = 0;
    p.nNumHistories = kFrame;
    if (p.blFirst) {
        p.nNumHistories = 0;
        p.blFirst = false;
    } else if (p.blLast) {
        p.nNumHistories = p.nRemainderSamples;
        p.blLast = false;
    }
    const uint32_t before = p.nBytes;
    const uint32_t after = uint32_t(uint64_t(before) + p.nBlockSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : before + p.nBlockSize);
    KlarStoreRelease(p.nBytes, after);
    if (before < end && after >= end) {
        if (p.blLoop) {
            if (p.blStream && end >= p.nBufferSize)
                nsKlarRing::ReaderNextPass(p, end, LoopStartBytes(p));
            else
                KlarStoreRelease(p.nBytes, LoopStartBytes(p));
        }
        p.blLast = true;
    }
    return true;
}

uint32_t Is14Decode(void* area, KLAR_CODEC_RUNTIME_ATTR* request, uint32_t* flag) {
    KLARC_CODEC_IS14_PARAM& p = *static_cast<KLARC_CODEC_IS14_PARAM*>(area);
    const uint32_t need = request->nNeedSamples;
    float* dst = request->pDecodeBuffer;
    // The mixing buffers' layout has a mono sample in all 8 slots; a packed
    // frame holds the sound's channels alone.
    const uint32_t stride = request->nFrameFloats ? request->nFrameFloats : KLAR_CHANNELS;
    const bool fill = request->nFrameFloats == 0;
    std::memset(dst, 0, sizeof(float) * stride * need);
    if (p.blStream && p.nBufferSize == 0 && p.nCurrentEnd != 0) return 0;
    constexpr float kScale = 1.0f / 32768.0f;
    const uint32_t channels = p.nNumChannels;
    uint32_t done = 0;
    bool producedSinceWrap = true;
    while (done < need) {
        if (p.nNumHistories == 0 && !DecodeBlock(p)) break;  // underrun
        uint32_t count = p.nCurrentEnd > p.nCursor ? p.nCurrentEnd - p.nCursor : 0;
        if (count > need - done) count = need - done;
        if (count > p.nNumHistories) count = p.nNumHistories;
        const uint32_t slots = channels < stride ? channels : stride;
        for (uint32_t i = 0; i < count; ++i) {
            float* f = dst + size_t(done + i) * stride;
            const uint32_t at = p.nHistoryOffset + i;
            if (channels == 1 && fill) {
                const float v = float(p.pStock[at]) * kScale;
                for (int c = 0; c < KLAR_CHANNELS; ++c) f[c] = v;
            } else {
                for (uint32_t c = 0; c < slots; ++c) f[c] = float(p.pStock[c * kFrame + at]) * kScale;
            }
        }
        if (count) producedSinceWrap = true;
        p.nCursor += count;
        p.nNumHistories -= count;
        p.nHistoryOffset += count;
        done += count;
        if (p.nCursor >= p.nCurrentEnd) {
            if (!p.blLoop) {
                *flag = 1;
                return done;
            }
            if (!producedSinceWrap) break;  // an empty loop would never end
            producedSinceWrap = false;
            p.nNumHistories = 0;
            p.nCursor = p.nLoopStart;
            *flag = 2;
        }
    }
    return done;
}

uint32_t Is14Writable(void* area) {
    const KLARC_CODEC_IS14_PARAM& p = *static_cast<KLARC_CODEC_IS14_PARAM*>(area);
    return nsKlarRing::Writable(p, EndBytes(p), LoopStartBytes(p));
}

uint32_t Is14Add(void* area, const void* data, uint32_t size, uint32_t flag) {
    KLARC_CODEC_IS14_PARAM& p = *static_cast<KLARC_CODEC_IS14_PARAM*>(area);
    if (!p.blStream) return 0;
    if (nsKlarRing::Add(p, data, size, EndBytes(p), LoopStartBytes(p)) != size) return 0;
    if (flag == 2) KlarStoreRelease(p.blFinished, true);  // the sound keeps its end
    return size;
}

const KLAR_CODEC_INFO s_is14 = {KlarFourCC("IS14"), sizeof(KLARC_CODEC_IS14_PARAM), 32, Is14Init, Is14Quit,
                                Is14Decode,         Is14Writable, Is14Add, nullptr, nullptr};

}  // namespace

const KLAR_CODEC_INFO& klarCoreCodecIs14Info() { return s_is14; }
