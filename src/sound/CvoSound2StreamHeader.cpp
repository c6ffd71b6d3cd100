/*
 * Reads the opening block of a sound file, or of one tone in a bank, and works out what a stream
 * needs to play it: codec, channels, rate, block sizes, the byte range of the data and loop, and
 * the header bytes for the codec. The entry function at the end clears the result, picks a reader
 * by the first four bytes and clears the result again if that reader fails. PCM readers check the
 * format with Pcm16, fit the data with FitPcm and then build the codec header with PutPcmHeader;
 * that order matters, as each step divides by or copies what the one before settled. A bank tone
 * can hold a KLSF container, so its reader shares ReadKlsf with plain files.
 */
#include "sound/CvoSound2StreamHeader.h"

#include <cstring>

#include "sound/core/KlarCoreTypes.h"

namespace {

// The readers index up to this many bytes without being told a length, so the caller's buffer must
// hold a full block even for a shorter file.
constexpr uint32_t kBlock = VOD_SOUND2_STREAM_HEADER_SIZE;
// The speaker map has six rows.
constexpr uint32_t kMaxChannels = 6;
// A KLSF container's chunks are looked for in its first 64 bytes only.
constexpr uint32_t kKlsfChunkArea = 64;
// A bank tone's format block follows its attribute record and data sheet.
constexpr uint32_t kToneFormatPos = 188;

// Values are put together byte by byte, so neither the host's byte order nor the alignment of p
// matters.
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
float LeF32(const uint8_t* p) {
    const uint32_t u = Le32(p);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}
// Compares exactly four bytes, so the zero that ends an id such as "wav\0" has to match as well.
bool Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Needs the totals from FitPcm and a block align other than zero. The loop goes out in frames: a
// start at byte 400 with 4-byte frames becomes 100.
void PutPcmHeader(stVoSound2StreamFormat& f) {
    const uint32_t h[5] = {f.nChannels, f.nSamplesPerSec, f.nTotalSamples, f.nLoopStart / f.nBlockAlign,
                           f.nLoopLength / f.nBlockAlign};
    std::memcpy(f.header, h, sizeof h);
    f.nHeaderSize = sizeof h;
}

// 16-bit PCM of 1..6 channels, whole sample frames: anything else would play as noise.
bool Pcm16(uint32_t tag, uint32_t channels, uint32_t bits, uint32_t blockAlign) {
    // The block align test also keeps zero out of the divisions in FitPcm and PutPcmHeader.
    return tag == 1 && bits == 16 && channels >= 1 && channels <= kMaxChannels && blockAlign == 2 * channels;
}

// A loop [start, start + length) in bytes of PCM data of dataSize bytes, in
// whole sample frames as the codec counts them (it is handed the loop in
// frames). False when it does not lie inside the data.
bool FitPcm(stVoSound2StreamFormat& f, uint32_t dataSize, uint64_t loopStart, uint64_t loopLength) {
    const uint32_t ba = f.nBlockAlign;
    if (loopLength != 0 && loopStart + loopLength > dataSize) return false;
    // Start and end are each rounded down, and the length is what remains between them. With
    // 4-byte frames, start 10 and length 21 (end 31) become start 8, end 28 and length 20.
    f.nLoopStart = uint32_t(loopStart / ba * ba);
    f.nLoopLength = uint32_t((loopStart + loopLength) / ba * ba) - f.nLoopStart;
    // A looped sound ends at its loop end, so data behind the loop is left out of the length and
    // the sample count. A loop that rounds to nothing counts as no loop, and the data then loses
    // only an incomplete last frame: 1003 bytes become 1000.
    f.nDataLength = f.nLoopLength ? f.nLoopStart + f.nLoopLength : dataSize / ba * ba;
    f.nTotalSamples = f.nDataLength / ba;
    return true;
}

voSINT32 ReadRiff(const uint8_t* b, stVoSound2StreamFormat& f) {
    if (!Is(b + 8, "WAVE")) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    bool fmt = false, data = false;
    uint64_t loopStart = 0, loopLength = 0;
    uint32_t dataSize = 0;
    // The position is 64 bits wide, so a huge chunk size carries it past the block and ends the
    // walk instead of wrapping back to an earlier chunk.
    for (uint64_t pos = 12; pos + 8 <= kBlock;) {
        const uint8_t* c = b + pos;
        const uint32_t size = Le32(c + 4);
        if (Is(c, "fmt ")) {
            // Leaving the loop before the data chunk is found always ends in the invalid format
            // error below.
            if (pos + 24 > kBlock || size < 16) break;  // its fields lie beyond the block
            const uint32_t tag = Le16(c + 8);
            f.nChannels = Le16(c + 10);
            f.nSamplesPerSec = Le32(c + 12);
            f.nBlockAlign = Le16(c + 20);
            if (!Pcm16(tag, f.nChannels, Le16(c + 22), f.nBlockAlign))
                return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            f.nFormat = KlarFourCC("PCML");
            f.nSamplesPerBlock = 1;
            fmt = true;
        } else if (Is(c, "smpl")) {
            if (pos + 60 > kBlock) break;
            // Loop points are counted in frames, and only the block align from the fmt chunk can
            // turn them into bytes.
            if (!fmt) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            const uint32_t s = Le32(c + 52), e = Le32(c + 56);
            // Keeps the unsigned subtraction below from wrapping; equal points give length 0,
            // which means no loop.
            if (e < s) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            loopStart = uint64_t(s) * f.nBlockAlign;
            loopLength = uint64_t(e) * f.nBlockAlign - loopStart;
        } else if (Is(c, "data")) {
            f.nDataAddr = uint32_t(pos + 8);
            dataSize = size;
            data = true;
            break;
        }
        pos += 8 + uint64_t(size) + (size & 1);  // chunks are padded to even sizes
    }
    // Tested before FitPcm, which would divide by a zero block align if no fmt chunk had been
    // read.
    if (!fmt || !data) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    if (!FitPcm(f, dataSize, loopStart, loopLength)) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    PutPcmHeader(f);
    return VOD_SOUND2_OK;
}

// Chunks sfmt, loop (optional) and sdat, each beginning within the first 64
// bytes of the container at k (avail bytes of it lie in the block). The loop
// is counted in whole blocks as the IS14 codec counts it: its end sample is
// the first one after the loop.
voSINT32 ReadKlsf(const uint8_t* k, uint32_t avail, stVoSound2StreamFormat& f, uint32_t* sdatPos,
                  uint32_t* sdatSize) {
    if (avail < 12) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    if (!Is(k + 8, "IS14")) return VOD_SOUND2_ERROR_STREAM_UNSUPPORTED_FORMAT;
    bool sfmt = false;
    uint64_t loopStart = 0, loopEnd = 0;
    bool loop = false;
    // Two limits apply: a chunk must begin inside the search area, and its 8-byte head must lie
    // within the bytes at hand, which are fewer for a bank tone.
    for (uint64_t pos = 12; pos < kKlsfChunkArea && pos + 8 <= avail;) {
        const uint8_t* c = k + pos;
        const uint32_t size = Be32(c + 4);
        if (Is(c, "sfmt")) {
            if (size < 20 || pos + 28 > avail) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            f.nChannels = Be16(c + 10);
            f.nSamplesPerSec = Be32(c + 12);
            f.nTotalSamples = Be32(c + 16);
            f.nBlockAlign = Be16(c + 24);
            f.nSamplesPerBlock = Be16(c + 26);
            if (f.nChannels == 0 || f.nChannels > kMaxChannels || f.nBlockAlign == 0 ||
                f.nSamplesPerBlock == 0)
                return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            sfmt = true;
        } else if (Is(c, "loop")) {
            if (!sfmt || size < 8 || pos + 16 > avail) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            const uint64_t spb = f.nSamplesPerBlock, ba = f.nBlockAlign;
            const uint32_t s = Be32(c + 8), e = Be32(c + 12);
            if (e <= s) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            // Both points round up to a block boundary. With 1000 samples and 100 bytes per block,
            // samples 1500 to 4000 become blocks 2 to 4, that is bytes 200 to 400.
            loopStart = (s + spb - 1) / spb * ba;
            loopEnd = (e + spb - 1) / spb * ba;
            loop = true;
        } else if (Is(c, "sdat")) {
            // The position handed back counts from k. A plain file uses it as its data address; a
            // bank tone ignores it because its blocks lie elsewhere.
            if (!sfmt) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            *sdatPos = uint32_t(pos + 8);
            *sdatSize = size;
            // The codec plays whole blocks up to the sound's end and no further.
            const uint64_t end =
                (uint64_t(f.nTotalSamples) + f.nSamplesPerBlock - 1) / f.nSamplesPerBlock * f.nBlockAlign;
            if (loop) {
                // The second test is needed although e > s held above: samples 1 and 2 both round
                // up to the end of the first block and leave an empty loop.
                if (loopEnd > size || loopEnd <= loopStart) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
                f.nLoopStart = uint32_t(loopStart);
                f.nLoopLength = uint32_t(loopEnd - loopStart);
                f.nDataLength = uint32_t(loopEnd);
            } else {
                // With 1000 samples and 100 bytes per block, 2500 samples need 300 bytes; if sdat
                // holds only 250, the length drops to 200, the last whole block.
                f.nDataLength = uint32_t(end < size ? end : size) / f.nBlockAlign * f.nBlockAlign;
            }
            f.nFormat = KlarFourCC("IS14");
            return VOD_SOUND2_OK;
        } else {
            // Unlike the RIFF walk, an unknown chunk is not skipped: it ends the search and the
            // container is refused.
            break;
        }
        pos += 8 + uint64_t(size) + (size & 1);
    }
    return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
}

voSINT32 ReadVag(const uint8_t* b, stVoSound2StreamFormat& f) {
    const uint32_t size = Be32(b + 12), rate = Be32(b + 16);
    if (size == 0) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    f.nFormat = KlarFourCC("VAG ");
    f.nChannels = 1;
    f.nSamplesPerSec = rate;
    f.nDataAddr = 48;
    f.nBlockAlign = 16;
    f.nSamplesPerBlock = 28;
    // Only whole 16-byte blocks of 28 samples count: a size of 1000 gives 62 blocks, 992 bytes and
    // 1736 samples. A size below 16 gives length 0, which the entry function refuses.
    f.nDataLength = size / 16 * 16;
    f.nTotalSamples = size / 16 * 28;
    std::memcpy(f.header, "VAGp", 4);
    // Size and rate are stored in the host's byte order here, not in the big-endian order of the
    // file.
    std::memcpy(f.header + 12, &size, 4);
    std::memcpy(f.header + 16, &rate, 4);
    f.nHeaderSize = 64;
    return VOD_SOUND2_OK;
}

// The 80-bit extended sample rate of a COMM chunk.
uint32_t Extended80(const uint8_t* p) {
    // The top bit is the sign and is masked off; 16383 is the exponent's bias. For 44100 the
    // stored exponent is 0x400E, so 15 remains, and shifting the mantissa right by 48 leaves
    // 0xAC44. Fractions are dropped, and a rate below 1 or too large for 32 bits gives 0.
    const int exponent = int(Be16(p) & 0x7FFF) - 16383;
    const uint64_t mantissa = uint64_t(Be32(p + 2)) << 32 | Be32(p + 6);
    if (exponent < 0 || exponent > 31) return 0;
    return uint32_t(mantissa >> (63 - exponent));
}

// Big-endian 16-bit PCM for the core's "PCM " codec; the header it is given is
// the 20-byte PCM header, as for every PCM stream.
voSINT32 ReadAiff(const uint8_t* b, stVoSound2StreamFormat& f) {
    if (!Is(b + 8, "AIFF")) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    bool comm = false, data = false;
    uint32_t dataSize = 0;
    for (uint64_t pos = 12; pos + 8 <= kBlock;) {
        const uint8_t* c = b + pos;
        const uint32_t size = Be32(c + 4);
        if (Is(c, "COMM")) {
            if (pos + 26 > kBlock || size < 18) break;
            f.nChannels = Be16(c + 8);
            // COMM carries no block align, so it is derived from the channel count; Pcm16 then in
            // effect tests only channels and bits.
            f.nBlockAlign = 2 * f.nChannels;
            f.nSamplesPerSec = Extended80(c + 16);
            if (!Pcm16(1, f.nChannels, Be16(c + 14), f.nBlockAlign))
                return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            f.nFormat = KlarFourCC("PCM ");
            f.nSamplesPerBlock = 1;
            comm = true;
        } else if (Is(c, "SSND")) {
            if (pos + 16 > kBlock || size < 8) break;
            const uint64_t skip = Be32(c + 8);
            // Eight bytes of fields precede the samples, and the first of them is a further offset
            // to skip. A chunk at 38 of size 4008 with offset 0 gives address 54 and 4000 bytes.
            // The size test above keeps size - 8 from wrapping.
            if (skip > size - 8) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
            f.nDataAddr = uint32_t(pos + 16 + skip);
            dataSize = uint32_t(size - 8 - skip);
            data = true;
            break;
        }
        pos += 8 + uint64_t(size) + (size & 1);
    }
    if (!comm || !data || !FitPcm(f, dataSize, 0, 0)) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    PutPcmHeader(f);
    return VOD_SOUND2_OK;
}

voSINT32 ReadTone(const uint8_t* b, uint32_t bankHeaderSize, stVoSound2StreamFormat& f) {
    const uint32_t waveSize = Le32(b + 20);
    // The tone's offset counts from the end of the bank header. The sum is made in 64 bits so that
    // an overflow is seen and refused.
    const uint64_t dataAddr = uint64_t(bankHeaderSize) + Le32(b + 24);
    if (dataAddr > 0xFFFFFFFFu) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    f.nDataAddr = uint32_t(dataAddr);
    // Both are in bytes and serve PCM tones only; an IS14 tone takes its loop from its own
    // container.
    const uint64_t loopStart = Le32(b + 32), loopLength = Le32(b + 36);
    f.blTone = true;
    f.fVol = LeF32(b + 52);
    // Going through a signed integer keeps negative values: 0xFFFFFF9C becomes -100.
    f.fPitch = float(int32_t(Le32(b + 60)));
    f.fPan = LeF32(b + 64);
    f.fStereoWide = LeF32(b + 68);
    f.fCenter = LeF32(b + 80);
    f.nType3D = int32_t(Le32(b + 84));
    f.fLowPass = LeF32(b + 88);
    f.fHighPass = LeF32(b + 92);
    f.nOutBus = int32_t(Le32(b + 96));
    f.nFxBus = int32_t(Le32(b + 104));
    f.fFxVol = LeF32(b + 108);
    f.nFlag = int32_t(Le32(b + 124));
    const uint8_t* fmt = b + kToneFormatPos;
    if (Is(b, "wav\0")) {
        // The format fields are little-endian although the samples they describe are big-endian.
        f.nChannels = Le16(fmt + 2);
        f.nSamplesPerSec = Le32(fmt + 4);
        f.nBlockAlign = Le16(fmt + 12);
        if (!Pcm16(Le16(fmt), f.nChannels, Le16(fmt + 14), f.nBlockAlign))
            return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
        f.nSamplesPerBlock = 1;
        f.nFormat = KlarFourCC("PCM ");  // bank PCM is big-endian
        if (!FitPcm(f, waveSize, loopStart, loopLength)) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
        PutPcmHeader(f);
        return VOD_SOUND2_OK;
    }
    if (Is(b, "is14")) {
        uint32_t sdatPos = 0, sdatSize = 0;
        const voSINT32 r = ReadKlsf(fmt, kBlock - kToneFormatPos, f, &sdatPos, &sdatSize);
        if (r != VOD_SOUND2_OK)
            return r == VOD_SOUND2_ERROR_STREAM_UNSUPPORTED_FORMAT ? VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT
                                                                   : r;
        // The blocks lie at the tone's offset in the bank body.
        if (f.nDataLength > waveSize) return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
        // The codec gets the container from its first byte to the end of the block, so its chunks
        // keep their offsets.
        f.nHeaderSize = kBlock - kToneFormatPos;
        std::memcpy(f.header, fmt, f.nHeaderSize);
        return VOD_SOUND2_OK;
    }
    return VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;  // "vag", "at3": no stream codec
}

}  // namespace

voSINT32 _voSound2StreamReadHeader(const uint8_t* b, uint32_t bankHeaderSize, stVoSound2StreamFormat* out) {
    stVoSound2StreamFormat& f = *out;
    f = stVoSound2StreamFormat();
    voSINT32 r;
    // Tone kinds without a stream codec are still sent to ReadTone, so they report an invalid
    // format, not an unsupported one.
    if (Is(b, "wav\0") || Is(b, "vag\0") || Is(b, "at3\0") || Is(b, "is14")) {
        r = ReadTone(b, bankHeaderSize, f);
    } else if (Is(b, "RIFF")) {
        r = ReadRiff(b, f);
    } else if (Is(b, "KLSF")) {
        uint32_t sdatPos = 0, sdatSize = 0;
        r = ReadKlsf(b, kBlock, f, &sdatPos, &sdatSize);
        // Filled in even when ReadKlsf failed; the reset below wipes it in that case.
        f.nDataAddr = sdatPos;
        f.nHeaderSize = kBlock;
        std::memcpy(f.header, b, kBlock);
    } else if (Is(b, "FORM")) {
        r = ReadAiff(b, f);
    } else if (Is(b, "VAGp")) {
        r = ReadVag(b, f);
    } else {
        return VOD_SOUND2_ERROR_STREAM_UNSUPPORTED_FORMAT;
    }
    // Catches sounds that passed their reader but hold no whole frame or block, such as a 3-byte
    // data chunk of stereo PCM.
    if (r == VOD_SOUND2_OK && (f.nFormat == 0 || f.nDataLength == 0))
        r = VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT;
    if (r != VOD_SOUND2_OK) {
        const voSINT32 keep = r;
        f = stVoSound2StreamFormat();
        return keep;
    }
    return VOD_SOUND2_OK;
}
