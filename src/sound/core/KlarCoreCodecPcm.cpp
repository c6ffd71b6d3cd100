// The 16-bit PCM codecs: "PCM " (big-endian) and "PCML" (little-endian) over
// the core's 20-byte header, and "WAV " and "AIFF", which build that header
// from their files' chunks.
#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "sound/core/KlarCoreChunk.h"
#include "sound/core/KlarCoreCodec.h"
#include "sound/core/KlarCoreCodecRing.h"

namespace {

// PcmInit copies this straight from the caller's bytes, so the fields are in host byte order even
// where the samples are big-endian. The loop fields count frames, and a loop length of 0 means no
// loop. PcmInitHeader takes the sound's length from the body size, not from nNumSamples.
struct KLARC_CODEC_PCM_HEADER {
    uint32_t nNumChannels;
    uint32_t nSamplesPerSec;
    uint32_t nNumSamples;
    uint32_t nLoopStart;
    uint32_t nLoopLength;
};

// Units differ between the fields: nBytes, nStreamBytes and nBufferSize count bytes, while
// nLoopStart, nLoopEnd and nCurrentEnd count frames and must be multiplied by FrameBytes before
// they are compared with the others.
struct KLARC_CODEC_PCM_PARAM {
    uint32_t nBytes;
    uint32_t nBytesOffset;
    uint32_t nBufferOffset;
    uint32_t nLoopCnt;
    const void* pBuffer;
    uint32_t nBufferSize;
    uint32_t nNumChannels;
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
static_assert(sizeof(KLARC_CODEC_PCM_PARAM) <= KLAR_CODEC_AREA_SIZE, "fits the voice's codec area");

uint32_t FrameBytes(const KLARC_CODEC_PCM_PARAM& p) { return 2 * p.nNumChannels; }

// PcmInit, WavInit and AiffInit all end here. Without streaming, the sound is as many whole frames
// as the body holds, and a trailing partial frame is dropped. With a loop, the loop end becomes
// the end of playback, so frames after it are not played.
int32_t PcmInitHeader(KLARC_CODEC_PCM_PARAM* p, const KLARC_CODEC_PCM_HEADER& h, const void* body,
                      uint32_t bodySize, bool stream, KLAR_CODEC_INITIAL_ATTR* attr) {
    if (h.nNumChannels == 0 || h.nNumChannels > 8) return int32_t(KLAR_ERROR_FORMAT);
    std::memset(p, 0, sizeof(*p));
    const uint32_t fb = 2 * h.nNumChannels;
    p->pBuffer = body;
    p->nBufferSize = bodySize;
    p->nNumChannels = h.nNumChannels;
    p->nLoopStart = h.nLoopStart;
    p->blLoop = h.nLoopLength != 0;
    // Added in 64 bits so that a wrapped loop is caught. A start of 100 with a length of
    // 0xFFFFFFC4 gives 0x100000028 and is refused below; in 32 bits it would look like an end at
    // frame 40.
    const uint64_t loopEnd = uint64_t(h.nLoopStart) + h.nLoopLength;
    // A loop must end inside the sound's frames, or the reader would run off
    // the data (or never leave the loop).
    if (p->blLoop && (loopEnd > 0xFFFFFFFFu / fb || (!stream && loopEnd > bodySize / fb)))
        return int32_t(KLAR_ERROR_FORMAT);
    p->nLoopEnd = p->blLoop ? uint32_t(loopEnd) : bodySize / fb;
    p->blStream = stream;
    if (stream) {
        // The length of an unlooped stream is not known yet, so its end is the highest frame whose
        // byte position still fits in 32 bits. PcmAdd replaces it when the last data arrives.
        p->nCurrentEnd = p->blLoop ? p->nLoopEnd : 0xFFFFFFFFu / fb;
        // The ring holds whole frames, so no frame is split across its edge: 4099 stereo bytes
        // give a ring of 4096. It is also never longer than the sound itself.
        uint64_t ring = bodySize / fb * fb;
        if (ring > uint64_t(p->nCurrentEnd) * fb) ring = uint64_t(p->nCurrentEnd) * fb;
        p->nBufferSize = uint32_t(ring);
    } else {
        p->nCurrentEnd = p->blLoop ? p->nLoopEnd : bodySize / fb;
    }
    attr->nNumChannels = h.nNumChannels;
    attr->nSamplesPerSec = h.nSamplesPerSec;
    attr->nLoopCnt = p->blLoop ? -1 : 0;
    return 0;
}

int32_t PcmInit(void* area, const void* header, uint32_t headerSize, const void* body, uint32_t bodySize,
                bool stream, KLAR_CODEC_INITIAL_ATTR* attr) {
    if (!header || headerSize < sizeof(KLARC_CODEC_PCM_HEADER)) return int32_t(KLAR_ERROR_FORMAT);
    KLARC_CODEC_PCM_HEADER h;
    // Copied out because the header pointer need not be aligned for 32-bit reads.
    std::memcpy(&h, header, sizeof(h));
    return PcmInitHeader(static_cast<KLARC_CODEC_PCM_PARAM*>(area), h, body, bodySize, stream, attr);
}

// The init functions allocate nothing and pBuffer belongs to the caller, so there is nothing to
// release.
void PcmQuit(void*) {}

// A run of 16-bit samples into consecutive floats, eight at a time.
template <bool kBigEndian>
void ConvertRun(const uint8_t* src, uint32_t samples, float* dst) {
    constexpr float kScale = 1.0f / 32768.0f;
    const __m128 scale = _mm_set1_ps(kScale);
    uint32_t i = 0;
    for (; i + 8 <= samples; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
        // Swaps the two bytes within each 16-bit lane.
        if (kBigEndian) v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        // Pairing each sample with itself and shifting right arithmetically by 16 sign-extends it
        // to 32 bits: 0x8000 becomes 0x80008000, then 0xFFFF8000, which is -32768 and scales to
        // -1.0.
        const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
        const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
        _mm_storeu_ps(dst + i, _mm_mul_ps(_mm_cvtepi32_ps(lo), scale));
        _mm_storeu_ps(dst + i + 4, _mm_mul_ps(_mm_cvtepi32_ps(hi), scale));
    }
    // The last seven samples or fewer are built byte by byte. Scaling by a power of two is exact,
    // so they match what the vector path would give.
    for (; i < samples; ++i) {
        const uint8_t* b = src + 2 * i;
        dst[i] = float(kBigEndian ? int16_t(b[0] << 8 | b[1]) : int16_t(b[1] << 8 | b[0])) * kScale;
    }
}

// Frames of `channels` samples into frames of `stride` floats; the sound's
// channels fill the first slots.
template <bool kBigEndian>
void Convert(const uint8_t* src, uint32_t frames, uint32_t channels, float* dst, uint32_t stride) {
    // With no unused slots between frames, the whole block is one run and can take the vector
    // path.
    if (stride == channels) {
        ConvertRun<kBigEndian>(src, frames * channels, dst);
        return;
    }
    constexpr float kScale = 1.0f / 32768.0f;
    // Channels beyond the stride are dropped; slots beyond the channels are left as they were.
    const uint32_t slots = channels < stride ? channels : stride;
    for (uint32_t f = 0; f < frames; ++f, dst += stride, src += 2 * channels) {
        for (uint32_t c = 0; c < slots; ++c) {
            const uint8_t* b = src + 2 * c;
            dst[c] = float(kBigEndian ? int16_t(b[0] << 8 | b[1]) : int16_t(b[1] << 8 | b[0])) * kScale;
        }
    }
}

// Each pass converts the longest run available in one piece, then checks whether the end was
// reached. flag becomes 1 at the end of an unlooped sound, 2 after a jump to the loop start, and
// is otherwise untouched. For a loop from frame 10 to 100 held in memory, a request for 30 frames
// at frame 90 takes 10, jumps back, takes 20 more and stops at frame 30.
template <bool kBigEndian>
uint32_t PcmDecodeFrames(KLARC_CODEC_PCM_PARAM& p, uint32_t need, float* dst, uint32_t stride,
                         uint32_t* flag) {
    const uint32_t fb = FrameBytes(p);
    if (fb == 0 || (p.blStream && p.nBufferSize == 0)) return 0;
    uint32_t done = 0;
    // Starts true so that a call beginning exactly at the end may still wrap once.
    bool producedSinceWrap = true;
    while (done < need) {
        // Loaded again on each pass because PcmAdd can change a stream's end between passes.
        const uint32_t end = p.blStream ? KlarLoadAcquire(p.nCurrentEnd) : p.nCurrentEnd;
        const uint32_t pos = p.nBytes / fb;
        // The position can be at or past the end, where a plain subtraction would wrap to a huge
        // count.
        uint32_t count = end > pos ? end - pos : 0;
        if (count > need - done) count = need - done;
        const uint8_t* src;
        if (p.blStream) {
            const uint32_t readable = nsKlarRing::Readable(p) / fb;
            if (count > readable) count = readable;
            const uint32_t off = nsKlarRing::ReaderOffset(p);
            // A run stops at the ring's edge, and the next pass continues from the new reader
            // offset. In a stereo ring of 4096 bytes, offset 4000 leaves at most 24 frames.
            if (count > (p.nBufferSize - off) / fb) count = (p.nBufferSize - off) / fb;
            src = static_cast<const uint8_t*>(p.pBuffer) + off;
            // At the end itself, a count of 0 is no underrun and must go on to the end check
            // below.
            if (count == 0 && pos < end) break;  // underrun: the rest of the block stays silent
        } else {
            src = static_cast<const uint8_t*>(p.pBuffer) + p.nBytes;
        }
        Convert<kBigEndian>(src, count, p.nNumChannels, dst + size_t(done) * stride, stride);
        if (count) {
            // Stored only after the conversion, since advancing nBytes gives the space back to the
            // writer, which may then overwrite those samples.
            KlarStoreRelease(p.nBytes, p.nBytes + count * fb);
            producedSinceWrap = true;
        }
        done += count;
        if (uint64_t(p.nBytes) >= uint64_t(end) * fb) {
            if (!p.blLoop) {
                *flag = 1;
                return done;
            }
            if (!producedSinceWrap) break;  // an empty loop would never end
            producedSinceWrap = false;
            const uint32_t endBytes = end * fb, loopStartBytes = p.nLoopStart * fb;
            // PcmInitHeader keeps the ring no longer than the sound, so a stream takes the plain
            // jump only after PcmAdd has pulled the end in below the ring size, for example to 500
            // stereo frames (2000 bytes) in a ring of 4096.
            if (p.blStream && endBytes >= p.nBufferSize)
                nsKlarRing::ReaderNextPass(p, endBytes, loopStartBytes);
            else
                KlarStoreRelease(p.nBytes, loopStartBytes);
            *flag = 2;
        } else if (count == 0) {
            // Neither a frame nor the end was reached, so another pass would change nothing.
            break;
        }
    }
    return done;
}

// Writes only the sound's own channel slots of each frame (a mono sound slot
// 0 alone): the mixer reads no others. Frames not produced read as silence.
template <bool kBigEndian>
uint32_t PcmDecode(void* area, KLAR_CODEC_RUNTIME_ATTR* request, uint32_t* flag) {
    KLARC_CODEC_PCM_PARAM& p = *static_cast<KLARC_CODEC_PCM_PARAM*>(area);
    const uint32_t need = request->nNeedSamples;
    float* dst = request->pDecodeBuffer;
    const uint32_t stride = request->nFrameFloats ? request->nFrameFloats : KLAR_CHANNELS;
    const uint32_t done = PcmDecodeFrames<kBigEndian>(p, need, dst, stride, flag);
    // Clearing covers the same slots that Convert writes, so produced and silent frames leave the
    // same slots untouched.
    uint32_t slots = p.nNumChannels >= 1 && p.nNumChannels <= 8 ? p.nNumChannels : KLAR_CHANNELS;
    if (slots > stride) slots = stride;
    // When the sound fills every slot, the missing frames are one contiguous block. Otherwise each
    // is cleared on its own: a stereo sound at stride 8 clears 2 floats and skips 6.
    if (slots == stride && done < need)
        std::memset(dst + size_t(done) * stride, 0, sizeof(float) * stride * (need - done));
    else
        for (uint32_t f = done; f < need; ++f)
            std::memset(dst + size_t(f) * stride, 0, sizeof(float) * slots);
    return done;
}

uint32_t PcmWritable(void* area) {
    const KLARC_CODEC_PCM_PARAM& p = *static_cast<KLARC_CODEC_PCM_PARAM*>(area);
    const uint32_t fb = FrameBytes(p);
    // The ring works in bytes, so the end and the loop start are converted from frames here and in
    // PcmAdd.
    return nsKlarRing::Writable(p, KlarLoad(p.nCurrentEnd) * fb, p.nLoopStart * fb);
}

// Accepts a piece whole or reports 0. A refused last piece does not mark the stream as finished,
// so it can be offered again with the same flag.
uint32_t PcmAdd(void* area, const void* data, uint32_t size, uint32_t flag) {
    KLARC_CODEC_PCM_PARAM& p = *static_cast<KLARC_CODEC_PCM_PARAM*>(area);
    const uint32_t fb = FrameBytes(p);
    if (!p.blStream || fb == 0) return 0;
    if (nsKlarRing::Add(p, data, size, p.nCurrentEnd * fb, p.nLoopStart * fb) != size) return 0;
    if (flag == 2) {
        // The end is stored before blFinished, so whoever sees blFinished through an acquiring
        // load also sees the new end. The division drops a partial last frame: 1002 stereo bytes
        // make 250 frames.
        KlarStoreRelease(p.nCurrentEnd, p.nStreamBytes / fb);
        KlarStoreRelease(p.blFinished, true);
    }
    return size;
}

uint32_t Le16(const uint8_t* p) { return p[0] | p[1] << 8; }
// Reading single bytes works at any alignment. The top byte is widened first because shifting a
// value of 0x80 or more left by 24 would not fit in an int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t Be16(const uint8_t* p) { return p[0] << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Collects what a walk over the chunks found. WavInit and AiffInit judge valid and format only
// after the walk, so the format chunk may come after the sample data. data points into the
// caller's header block.
struct stWalkResult {
    bool valid = false;
    bool format = false;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    bool dataNamed = false;  // the data chunk was seen, even if it runs past the header
};

// Walks the chunks to fill a KLARC_CODEC_PCM_HEADER, then hands over to PcmInitHeader. The first
// step reports the form type, and later ones the chunks inside it.
int32_t WavInit(void* area, const void* header, uint32_t headerSize, const void* body, uint32_t bodySize,
                bool stream, KLAR_CODEC_INITIAL_ATTR* attr) {
    const uint8_t* h = static_cast<const uint8_t*>(header);
    if (!h || headerSize < 4 || std::memcmp(h, "RIFF", 4) != 0) return int32_t(KLAR_ERROR_FORMAT);
    stWalkResult walk;
    KLARC_CODEC_PCM_HEADER pcm = {0, 0, 0, 0, 0};
    uint32_t blockAlign = 0, bits = 0;
    uint32_t pos = 0;
    while (pos < headerSize) {
        uint32_t id = 0, size = 0, parsed = 0;
        const int32_t r =
            klarCoreChunkParse(h + pos, headerSize - pos, KLAR_CHUNK_LITTLE_ENDIAN, &id, &size, &parsed);
        const uint8_t* chunk = h + pos;
        // A data chunk that runs past the header ends the walk here, so chunks behind it are not
        // read. That is how a header with a separate body normally ends.
        if (r != 0) {
            if (r == int32_t(KLAR_ERROR_UNKNOWN_ID) && id == KlarFourCC("data") && body)
                walk.dataNamed = true;
            break;
        }
        if (id == KlarFourCC("WAVE")) {
            walk.valid = true;
        } else if (id == KlarFourCC("fmt ")) {
            // Offsets from chunk include its 8-byte id and size, so the 16 payload bytes required
            // here reach just past the bit depth at chunk + 22. Format tag 1 is plain PCM.
            if (size < 16 || Le16(chunk + 8) != 1) return int32_t(KLAR_ERROR_FORMAT);
            walk.format = true;
            pcm.nNumChannels = Le16(chunk + 10);
            pcm.nSamplesPerSec = Le32(chunk + 12);
            blockAlign = Le16(chunk + 20);
            bits = Le16(chunk + 22);
        } else if (id == KlarFourCC("data")) {
            walk.data = chunk + 8;
            walk.dataSize = size;
            walk.dataNamed = true;
        } else if (id == KlarFourCC("smpl")) {
            // 60 bytes cover the 36 fixed ones and one 24-byte loop record, which the reads below
            // need. Further loop records are ignored.
            if (size >= 60 && Le32(chunk + 36) > 0) {
                pcm.nLoopStart = Le32(chunk + 52);
                pcm.nLoopLength = Le32(chunk + 56) - pcm.nLoopStart;
            }
        }
        pos += parsed;
    }
    if (!walk.valid || !walk.format) return int32_t(KLAR_ERROR_FORMAT);
    // Only 16-bit interleaved frames can be read as what the header claims.
    if (bits != 16 || blockAlign != 2 * pcm.nNumChannels) return int32_t(KLAR_ERROR_FORMAT);
    const void* data = walk.data;
    uint32_t dataSize = walk.dataSize;
    // A separate body replaces both the pointer and the size found in the header.
    if (body) {
        data = body;
        dataSize = bodySize;
    }
    if (!data) return int32_t(KLAR_ERROR_FORMAT);
    pcm.nNumSamples = dataSize / blockAlign;
    return PcmInitHeader(static_cast<KLARC_CODEC_PCM_PARAM*>(area), pcm, data, dataSize, stream, attr);
}

// Converts the 80-bit extended float in which AIFF stores its rate. The exponent bias is 16383,
// and a further 63 lets the mantissa be taken as an integer. For 44100 the bytes hold 0x400E and
// 0xAC44000000000000: the exponent becomes -48, and the mantissa shifted down by 48 bits is
// 0xAC44.
uint32_t ExtendedToInt(const uint8_t* p) {
    const uint32_t se = Be16(p);
    const uint64_t mantissa = uint64_t(Be32(p + 2)) << 32 | Be32(p + 6);
    const int exponent = int(se & 0x7FFF) - 16383 - 63;
    const long double v = std::ldexp((long double)mantissa, exponent);
    // Tested before the cast, because converting a value outside the range of uint32_t is
    // undefined.
    if ((se & 0x8000) || !(v < 4294967296.0L)) return 0;  // no usable rate
    return uint32_t(v);
}

int32_t AiffInit(void* area, const void* header, uint32_t headerSize, const void* body, uint32_t bodySize,
                 bool stream, KLAR_CODEC_INITIAL_ATTR* attr) {
    const uint8_t* h = static_cast<const uint8_t*>(header);
    if (!h || headerSize < 4 || std::memcmp(h, "FORM", 4) != 0) return int32_t(KLAR_ERROR_FORMAT);
    stWalkResult walk;
    KLARC_CODEC_PCM_HEADER pcm = {0, 0, 0, 0, 0};
    uint32_t pos = 0;
    while (pos < headerSize) {
        uint32_t id = 0, size = 0, parsed = 0;
        const int32_t r = klarCoreChunkParse(h + pos, headerSize - pos, 0, &id, &size, &parsed);
        const uint8_t* chunk = h + pos;
        // Also reached when the sample chunk runs past the header; walk.data is then still null,
        // and only a separate body lets the sound open.
        if (r != 0) break;
        if (id == KlarFourCC("AIFF")) {
            walk.valid = true;
        } else if (id == KlarFourCC("COMM")) {
            if (size < 18) return int32_t(KLAR_ERROR_FORMAT);
            walk.format = true;
            pcm.nNumChannels = Be16(chunk + 8);
            pcm.nSamplesPerSec = ExtendedToInt(chunk + 16);
        } else if (id == KlarFourCC("SSND")) {
            // The sample frames follow the chunk's offset and block-size words.
            if (size >= 8) {
                walk.data = chunk + 16;
                // Read from the chunk again because size was rounded up to even. A stored 11 gives
                // a size of 12, but 3 data bytes, not 4.
                walk.dataSize = Be32(chunk + 4) >= 8 ? Be32(chunk + 4) - 8 : 0;
                if (walk.dataSize > size - 8) walk.dataSize = size - 8;
            }
        }
        pos += parsed;
    }
    if (!walk.valid || !walk.format) return int32_t(KLAR_ERROR_FORMAT);
    const void* data = walk.data;
    uint32_t dataSize = walk.dataSize;
    if (body) {
        data = body;
        dataSize = bodySize;
    }
    if (!data) return int32_t(KLAR_ERROR_FORMAT);
    // PcmInitHeader makes the same check, but the division below already needs a channel count
    // other than zero.
    if (pcm.nNumChannels == 0 || pcm.nNumChannels > 8) return int32_t(KLAR_ERROR_FORMAT);
    pcm.nNumSamples = dataSize / (2 * pcm.nNumChannels);
    return PcmInitHeader(static_cast<KLARC_CODEC_PCM_PARAM*>(area), pcm, data, dataSize, stream, attr);
}

// The four tables differ only in id, init function and the byte order given to PcmDecode:
// big-endian for "PCM " and "AIFF", little-endian for "PCML" and "WAV ".
const KLAR_CODEC_INFO s_pcm = {KlarFourCC("PCM "), 60,          16,     PcmInit, PcmQuit,
                               PcmDecode<true>,    PcmWritable, PcmAdd, nullptr, nullptr};
const KLAR_CODEC_INFO s_pcml = {KlarFourCC("PCML"), 60,          16,     PcmInit, PcmQuit,
                                PcmDecode<false>,   PcmWritable, PcmAdd, nullptr, nullptr};
const KLAR_CODEC_INFO s_wav = {KlarFourCC("WAV "), 60,          16,     WavInit, PcmQuit,
                               PcmDecode<false>,   PcmWritable, PcmAdd, nullptr, nullptr};
const KLAR_CODEC_INFO s_aiff = {KlarFourCC("AIFF"), 60,          16,     AiffInit, PcmQuit,
                                PcmDecode<true>,    PcmWritable, PcmAdd, nullptr,  nullptr};

}  // namespace

const KLAR_CODEC_INFO& klarCoreCodecPcmInfo() { return s_pcm; }
const KLAR_CODEC_INFO& klarCoreCodecPcmlInfo() { return s_pcml; }
const KLAR_CODEC_INFO& klarCoreCodecWavInfo() { return s_wav; }
const KLAR_CODEC_INFO& klarCoreCodecAiffInfo() { return s_aiff; }
