// The IS14 encoder of the project's tools: it writes the frames the core's
// decoder reads (same transform, same categorisation), and the KLSF container
// and bank header around them. It is never part of the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/core/Is14Decoder.h"

namespace nsIs14Enc {

// What the encoder put into one frame.
struct stEncodedFrame {
    int nWanted[nsIs14::kRegions];  // rounded 2 log2 of each region's RMS
    int nPower[nsIs14::kRegions];   // as carried by the stream
    int nControl;
    int nCategory[nsIs14::kRegions];
    uint8_t nLevel[nsIs14::kCodedCoefs];
    int8_t nSign[nsIs14::kCodedCoefs];
    int nBitsUsed;  // the rest of the frame is 1s
    int nClamps;    // regions carried below their wanted power
};

// One channel's encoder; it keeps the previous frame for the transform.
class clIs14Encoder {
public:
    explicit clIs14Encoder(uint32_t bitrate);
    uint32_t FrameBytes() const { return m_bitrate / 400; }
    // 640 samples in, FrameBytes() bytes out.
    void EncodeFrame(const int16_t* in, uint8_t* out, stEncodedFrame* info = nullptr);
    // Frames from coefficients, for tests that shape them directly.
    void EncodeCoefficients(const float* coefs, uint8_t* out, stEncodedFrame* info = nullptr);
    uint32_t Clamps() const { return m_clamps; }
    // The 640 samples the next frame's transform overlaps with.
    void SetPrevious(const int16_t* in);

private:
    uint32_t m_bitrate;
    float m_prev[nsIs14::kFrameSamples];
    uint32_t m_clamps = 0;
};

struct stKlsfOptions {
    uint32_t nBitrate = 32000;  // per channel
    bool blLoop = false;
    uint32_t nLoopStart = 0;  // samples; a multiple of 640
    uint32_t nLoopEnd = 0;    // the first sample after the loop
};
// A looping sound's loop-start block overlaps the loop's last frame rather than
// the frame before it, so every wrap is seamless; only the intro's last frame
// (before a loop start above 0) carries the seam.

struct stKlsf {
    std::string sFile;    // the whole container
    std::string sBlocks;  // the "sdat" data alone
    uint32_t nClamps = 0;
};

// Samples interleaved by channel (1..8 channels). False with a message when the
// options do not fit the sound.
bool EncodeKlsf(const std::vector<int16_t>& samples, uint32_t channels, const stKlsfOptions& o, stKlsf& out,
                std::string& error);
// As EncodeKlsf, with the level lowered in 1 dB steps until no region power
// clamps; gainDb is the change made (0 or below), for the sound's base level
// to make up.
bool EncodeKlsfUnclamped(const std::vector<int16_t>& samples, uint32_t channels, const stKlsfOptions& o,
                         stKlsf& out, double& gainDb, std::string& error);
// The 64-byte header a bank voice hands over (the container's first 64 bytes).
std::string BankHeader(const std::string& klsf);

// 16-bit PCM WAV files.
bool ReadWav(const std::string& bytes, std::vector<int16_t>& samples, uint32_t& channels, uint32_t& rate,
             std::string& error);

}  // namespace nsIs14Enc
