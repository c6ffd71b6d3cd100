// The IS14 decoder: one channel's G.722.1 Annex C frames (32 kHz, 640
// samples, 28 regions of 20 coefficients) at 24, 32 or 48 kbit/s, computed in
// floating point. The entry points return a status byte, 0 on success. The
// noise generator of the fill is one process-wide value shared by every
// channel and voice: each init resets it, each noise-filled region advances it.
#pragma once

#include <cstdint>

#include "sound/core/Is14Transform.h"

struct SIREN14_WORK {
    float fHistory[nsIs14::kHalfFrame];  // the previous frame's half of the transform
};
constexpr uint32_t SIREN14_WORK_SIZE = sizeof(SIREN14_WORK);
constexpr uint32_t SIREN14_VERSION_SIZE = 64;  // room siren14_version needs

uint8_t siren14_init(void* work);
// Decodes one frame of bitrate / 400 bytes into 640 samples; status 1 (nothing
// produced) when frameBytes is smaller.
uint8_t siren14_decode(uint32_t bitrate, const uint8_t* frame, uint32_t frameBytes, void* work,
                       uint32_t* bytesRead, int16_t* out, uint32_t* count);
// As siren14_decode, but a frame beginning with two zero bytes is a 2-byte
// silent frame whose zero coefficients still go through the overlap.
uint8_t siren14_decode_SSR(uint32_t bitrate, const uint8_t* frame, uint32_t frameBytes, void* work,
                           uint32_t* bytesRead, int16_t* out, uint32_t* count);
// Mid and side frames, each through its own work area; left = mid + side,
// right = mid - side, saturated.
uint8_t siren14_MS_decode(uint32_t midRate, const uint8_t* midFrame, uint32_t midBytes, void* midWork,
                          uint32_t* midRead, int16_t* left, uint32_t* leftCount, uint32_t sideRate,
                          const uint8_t* sideFrame, uint32_t sideBytes, void* sideWork, uint32_t* sideRead,
                          int16_t* right, uint32_t* rightCount);
// Five texts, each followed by '/', into at least SIREN14_VERSION_SIZE bytes.
uint8_t siren14_version(char* text);

namespace nsIs14 {

constexpr int kRegions = 28;
constexpr int kRegionSize = 20;
constexpr int kCodedCoefs = kRegions * kRegionSize;
constexpr int kControlBits = 5;
constexpr int kCategorisations = 1 << kControlBits;
constexpr int kPowerMin = -24;
constexpr int kPowerMax = 39;
constexpr int kRegion0Offset = 7;
constexpr uint32_t kNoiseSeed = 65537;

inline uint32_t FrameBytes(uint32_t bitrate) { return bitrate / 400; }

// Bits of a frame: 16-bit words stored little-endian, each read from its most
// significant bit.
class clBitReader {
public:
    clBitReader(const uint8_t* data, int bits) : m_data(data), m_bits(bits) {}
    int Remaining() const { return m_bits - m_pos; }
    int Position() const { return m_pos; }
    // The next bit, or -1 past the end.
    int Bit() {
        if (m_pos >= m_bits) return -1;
        const int word = m_pos >> 4, bit = 15 - (m_pos & 15);
        ++m_pos;
        const uint32_t w = m_data[2 * word] | uint32_t(m_data[2 * word + 1]) << 8;
        return int(w >> bit) & 1;
    }

private:
    const uint8_t* m_data;
    int m_bits;
    int m_pos = 0;
};

// The 32 categorisations of a frame: the one for control value 0 (the most
// bits) and the regions whose category rises by one for each further value.
struct stCategorisation {
    int nCategory[kRegions];
    int nBalance[kCategorisations - 1];
};
// availableBits: the frame's bits after the power envelope and the control bits.
void Categorise(const int* power, int availableBits, stCategorisation& out);
void CategoriesFor(const stCategorisation& c, int control, int* categories);

// A frame as it was read.
struct stFrame {
    int nPower[kRegions];
    int nControl;
    int nCategory[kRegions];  // regions whose bits ran out count as 7
    uint8_t nLevel[kCodedCoefs];
    int8_t nSign[kCodedCoefs];  // +1 / -1, 0 for level 0
    int nEnvelopeBits;          // power envelope and control bits
    int nBitsUsed;
    bool blRanOut;
};
void ParseFrame(const uint8_t* frame, int bits, stFrame& f);
// Levels times the regions' standard deviations, then the noise fill (which
// advances the shared generator); coefficients 560..639 are 0.
void Reconstruct(const stFrame& f, float* coefs);

// Code word lookups built from the tables: the value (0..23) or the row of
// [category_codes C], or -1 when the bits run out first.
int DecodeDiff(int region, clBitReader& bits);
int DecodeVector(int category, clBitReader& bits);

uint32_t NoiseState();
void NoiseReset();
uint32_t NoiseAdvance();  // the new value

}  // namespace nsIs14
