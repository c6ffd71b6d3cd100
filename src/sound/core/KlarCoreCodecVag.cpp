// "VAG ": mono 4-bit ADPCM in 16-byte blocks of 28 samples, each block with
// its own shift and predictor. Sound positions count samples; data positions
// whole blocks, so a loop start is taken at the next block boundary.
#include <cstring>

#include "sound/core/KlarCoreCodec.h"
#include "sound/core/KlarCoreCodecRing.h"

namespace {

constexpr uint32_t kBlockBytes = 16;
constexpr uint32_t kBlockSamples = 28;
constexpr uint32_t kHeaderBytes = 64;
constexpr uint32_t kEndlessSamples = 0xBFFFFFE4u;

struct KLARC_CODEC_VAG_PARAM {
    uint32_t nBytes;
    uint32_t nBytesOffset;
    uint32_t nBufferOffset;
    uint32_t nLoopCnt;
    uint32_t nCursor;
    float fPredict[2];
    uint32_t nNumHistories;
    float fHistory[kBlockSamples];
    const void* pBuffer;
    uint32_t nBufferSize;
    uint32_t nLoopStart;
    uint32_t nLoopEnd;
    uint32_t nCurrentEnd;
    bool blLoop;
    bool blStream;
    bool blFinished;
    uint32_t nStreamBytes;
    uint32_t nStreamBytesOffset;
    uint32_t nStreamBufferOffset;
    uint32_t nStreamLoopCnt;
};
static_assert(sizeof(KLARC_CODEC_VAG_PARAM) <= KLAR_CODEC_AREA_SIZE, "fits the voice's codec area");

// The format's table; indices it does not define predict nothing.
const float kCoef[16][2] = {
    {0.0f, 0.0f}, {0.9375f, 0.0f}, {1.796875f, -0.8125f}, {1.53125f, -0.859375f}, {1.90625f, -0.9375f}};

uint32_t SamplesToBytes(uint64_t s) {
    return uint32_t((s + kBlockSamples - 1) / kBlockSamples * kBlockBytes);
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

int32_t VagInit(void* area, const void* header, uint32_t headerSize, const void* body, uint32_t bodySize,
                bool stream, KLAR_CODEC_INITIAL_ATTR* attr) {
    // The header's fields are read whether or not the samples come apart.
    if (!header || headerSize < kHeaderBytes) return int32_t(KLAR_ERROR_FORMAT);
    KLARC_CODEC_VAG_PARAM& p = *static_cast<KLARC_CODEC_VAG_PARAM*>(area);
    std::memset(&p, 0, sizeof(p));
    const uint8_t* h = static_cast<const uint8_t*>(header);
    const uint32_t freq = Le32(h + 16), loopStart = Le32(h + 20), loopLength = Le32(h + 24);
    if (body) {
        p.pBuffer = body;
        p.nBufferSize = bodySize;
    } else {
        p.pBuffer = h + kHeaderBytes;
        p.nBufferSize = headerSize - kHeaderBytes;
    }
    p.blLoop = loopLength != 0;
    const uint64_t loopEnd = uint64_t(loopStart) + loopLength;
    if (p.blLoop && (loopEnd > kEndlessSamples || (!stream && SamplesToBytes(loopEnd) > p.nBufferSize)))
        return int32_t(KLAR_ERROR_FORMAT);
    p.nLoopStart = loopStart;
    p.nLoopEnd = uint32_t(loopEnd);
    p.blStream = stream;
    if (stream) {
        p.nCurrentEnd = p.blLoop ? p.nLoopEnd : kEndlessSamples;
        uint32_t ring = p.nBufferSize / kBlockBytes * kBlockBytes;
        if (ring > SamplesToBytes(p.nCurrentEnd)) ring = SamplesToBytes(p.nCurrentEnd);
        p.nBufferSize = ring;
    } else {
        p.nCurrentEnd = p.blLoop ? p.nLoopEnd : p.nBufferSize / kBlockBytes * kBlockSamples;
    }
    attr->nNumChannels = 1;
    attr->nSamplesPerSec = freq;
    attr->nLoopCnt = p.blLoop ? -1 : 0;
    return 0;
}

void VagQuit(void*) {}

void DecodeBlock(KLARC_CODEC_VAG_PARAM& p, const uint8_t* block) {
    const int shift = block[0] & 0x0F;
    const float c0 = kCoef[block[0] >> 4][0], c1 = kCoef[block[0] >> 4][1];
    for (uint32_t i = 0; i < kBlockSamples; ++i) {
        const uint8_t b = block[2 + i / 2];
        int n = (i & 1) ? b >> 4 : b & 0x0F;
        if (n >= 8) n -= 16;
        const int x = (n * 4096) >> shift;
        const float s = float(x) + c0 * p.fPredict[0] + c1 * p.fPredict[1];
        p.fPredict[1] = p.fPredict[0];
        p.fPredict[0] = s;
        p.fHistory[i] = s;
    }
    p.nNumHistories = kBlockSamples;
}

uint32_t VagDecode(void* area, KLAR_CODEC_RUNTIME_ATTR* request, uint32_t* flag) {
    KLARC_CODEC_VAG_PARAM& p = *static_cast<KLARC_CODEC_VAG_PARAM*>(area);
    const uint32_t need = request->nNeedSamples;
    float* dst = request->pDecodeBuffer;
    // The mixing buffers' layout has the sample in all 8 slots; a packed
    // frame is the one sample.
    const uint32_t stride = request->nFrameFloats ? request->nFrameFloats : KLAR_CHANNELS;
    const uint32_t slots = request->nFrameFloats ? 1 : KLAR_CHANNELS;
    std::memset(dst, 0, sizeof(float) * stride * need);
    if (p.blStream && p.nBufferSize == 0) return 0;
    constexpr float kScale = 1.0f / 32768.0f;
    uint32_t done = 0;
    bool producedSinceWrap = true;
    while (done < need) {
        const uint32_t end = p.blStream ? KlarLoadAcquire(p.nCurrentEnd) : p.nCurrentEnd;
        if (p.nNumHistories == 0) {
            const uint8_t* block;
            if (p.blStream) {
                if (nsKlarRing::Readable(p) < kBlockBytes) break;  // underrun
                block = static_cast<const uint8_t*>(p.pBuffer) + nsKlarRing::ReaderOffset(p);
            } else {
                if (uint64_t(p.nBytes) + kBlockBytes > p.nBufferSize) {
                    // The data ends before the sound's end (a loop start off a block
                    // boundary shortens each pass): end there, or loop from there.
                    if (!p.blLoop) {
                        *flag = 1;
                        return done;
                    }
                    if (!producedSinceWrap) break;
                    producedSinceWrap = false;
                    KlarStoreRelease(p.nBytes, SamplesToBytes(p.nLoopStart));
                    p.nCursor = p.nLoopStart;
                    *flag = 2;
                    continue;
                }
                block = static_cast<const uint8_t*>(p.pBuffer) + p.nBytes;
            }
            if (block[1] == 7) {
                *flag = 1;
                return done;
            }
            DecodeBlock(p, block);
            KlarStoreRelease(p.nBytes, p.nBytes + kBlockBytes);
        }
        uint32_t count = end > p.nCursor ? end - p.nCursor : 0;
        if (count > need - done) count = need - done;
        if (count > p.nNumHistories) count = p.nNumHistories;
        const float* src = p.fHistory + (kBlockSamples - p.nNumHistories);
        if (stride == 1) {
            for (uint32_t i = 0; i < count; ++i) dst[done + i] = src[i] * kScale;
        } else {
            for (uint32_t i = 0; i < count; ++i) {
                float* f = dst + size_t(done + i) * stride;
                const float v = src[i] * kScale;
                for (uint32_t c = 0; c < slots; ++c) f[c] = v;
            }
        }
        if (count) producedSinceWrap = true;
        p.nNumHistories -= count;
        p.nCursor += count;
        done += count;
        if (p.nCursor >= end) {
            if (!p.blLoop) {
                *flag = 1;
                return done;
            }
            if (!producedSinceWrap) break;  // an empty loop would never end
            producedSinceWrap = false;
            const uint32_t loopStartBytes = SamplesToBytes(p.nLoopStart);
            const uint32_t endBytes = SamplesToBytes(end);
            p.nNumHistories = 0;
            if (p.blStream && endBytes >= p.nBufferSize)
                nsKlarRing::ReaderNextPass(p, endBytes, loopStartBytes);
            else
                KlarStoreRelease(p.nBytes, loopStartBytes);
            p.nCursor = p.nLoopStart;
            *flag = 2;
        }
    }
    return done;
}

uint32_t VagWritable(void* area) {
    const KLARC_CODEC_VAG_PARAM& p = *static_cast<KLARC_CODEC_VAG_PARAM*>(area);
    return nsKlarRing::Writable(p, SamplesToBytes(p.nCurrentEnd), SamplesToBytes(p.nLoopStart));
}

uint32_t VagAdd(void* area, const void* data, uint32_t size, uint32_t flag) {
    KLARC_CODEC_VAG_PARAM& p = *static_cast<KLARC_CODEC_VAG_PARAM*>(area);
    if (!p.blStream) return 0;
    if (nsKlarRing::Add(p, data, size, SamplesToBytes(p.nCurrentEnd), SamplesToBytes(p.nLoopStart)) != size)
        return 0;
    if (flag == 2) {
        KlarStoreRelease(p.nCurrentEnd, p.nStreamBytes / kBlockBytes * kBlockSamples);
        KlarStoreRelease(p.blFinished, true);
    }
    return size;
}

const KLAR_CODEC_INFO s_vag = {KlarFourCC("VAG "), 184,         144,    VagInit, VagQuit,
                               VagDecode,          VagWritable, VagAdd, nullptr, nullptr};

}  // namespace

const KLAR_CODEC_INFO& klarCoreCodecVagInfo() { return s_vag; }
