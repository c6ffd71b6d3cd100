/*
 * Turns 16-bit PCM into IS14 frames and wraps them in a KLSF file. EncodeKlsf cuts interleaved
 * samples into blocks of 640, gives each channel its own clIs14Encoder and stores the frames block
 * by block. EncodeFrame transforms a block together with the previous one, then EncodeCoefficients
 * writes region powers, a control value and vector codes with signs through clBitWriter. Since the
 * transform overlaps, an encoder must see its channel's blocks in order. EncodeKlsfUnclamped
 * repeats the whole encoding at falling levels.
 */
#include "is14enc/Is14Encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/core/Is14Tables.h"

namespace nsIs14Enc {
namespace {

using namespace nsIs14;
using namespace nsIs14Tables;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Code rows by level combination (the text's index), -1 where none exists.
struct stIndex {
    int16_t nRow[7][625];
    stIndex() {
        std::memset(nRow, 0xFF, sizeof(nRow));
        for (int c = 0; c < 7; ++c)
            for (int i = 0; i < kCategoryCodeCount[c]; ++i) nRow[c][kCategoryCodes[c][i].nIndex] = int16_t(i);
    }
};
const stIndex s_index;

class clBitWriter {
public:
    clBitWriter(uint8_t* out, int bits) : m_out(out), m_bits(bits) { std::memset(out, 0xFF, size_t(bits / 8)); }
    void Put(uint32_t value, int length) {
        // Bits go out highest first and stop at the frame's end, so excess bits are dropped
        // instead of written past the buffer.
        for (int b = length - 1; b >= 0 && m_pos < m_bits; --b) {
            // The stream is a row of 16-bit words with the low byte first, each filled from bit 15
            // down: position 0 is bit 7 of byte 1, position 8 is bit 7 of byte 0.
            const int word = m_pos >> 4, bit = 15 - (m_pos & 15);
            uint8_t& byte = m_out[2 * word + (bit >= 8 ? 1 : 0)];
            const uint8_t mask = uint8_t(1u << (bit & 7));
            byte = uint8_t((value >> b) & 1 ? byte | mask : byte & ~mask);
            ++m_pos;
        }
    }
    int Position() const { return m_pos; }

private:
    uint8_t* m_out;
    int m_bits;
    int m_pos = 0;
};

// One region quantised in one category: the code rows and signs, and its bits.
struct stRegionCode {
    int nRow[10];
    uint8_t nLevel[kRegionSize];
    int8_t nSign[kRegionSize];
    int nBits;
};

void QuantiseRegion(const float* x, float sd, int cat, stRegionCode& q) {
    const int dim = kVectorDimension[cat], base = kMaxBin[cat] + 1;
    const float* levels = kReconstructionLevels[cat];
    q.nBits = 0;
    for (int v = 0; v < kNumberOfVectors[cat]; ++v) {
        int lv[5];
        for (int d = 0; d < dim; ++d) {
            const float a = std::fabs(x[v * dim + d]) / sd;
            int best = 0;
            for (int l = 1; l <= kMaxBin[cat]; ++l)
                if (std::fabs(levels[l] - a) < std::fabs(levels[best] - a)) best = l;
            lv[d] = best;
        }
        int row;
        // Not every combination has a code. Lowering the largest level, the first one on a tie,
        // and looking again ends as long as the all-zero combination has a row.
        for (;;) {
            int index = 0;
            // The levels are digits in the given base, first one highest: with base 5, levels 1,
            // 0, 2, 3 give 125 + 0 + 10 + 3 = 138.
            for (int d = 0; d < dim; ++d) index = index * base + lv[d];
            row = s_index.nRow[cat][index];
            if (row >= 0) break;
            int top = 0;
            for (int d = 1; d < dim; ++d)
                if (lv[d] > lv[top]) top = d;
            --lv[top];
        }
        q.nRow[v] = row;
        q.nBits += kCategoryCodes[cat][row].nLength;
        for (int d = 0; d < dim; ++d) {
            const int k = v * dim + d;
            q.nLevel[k] = uint8_t(lv[d]);
            q.nSign[k] = int8_t(lv[d] ? (x[k] >= 0.0f ? 1 : -1) : 0);
            q.nBits += lv[d] != 0;
        }
    }
}

// An empty region still costs the bits of its all-zero vectors, because its category, and so the
// number of vectors to be read back, stays as it was. The deviation of 1 only has to be nonzero.
void ZeroRegion(int cat, stRegionCode& q) {
    const float zero[kRegionSize] = {};
    QuantiseRegion(zero, 1.0f, cat, q);
}

}  // namespace

clIs14Encoder::clIs14Encoder(uint32_t bitrate) : m_bitrate(bitrate) { std::memset(m_prev, 0, sizeof(m_prev)); }

void clIs14Encoder::SetPrevious(const int16_t* in) {
    for (int i = 0; i < kFrameSamples; ++i) m_prev[i] = in[i];
}

void clIs14Encoder::EncodeFrame(const int16_t* in, uint8_t* out, stEncodedFrame* info) {
    float cur[kFrameSamples], coefs[kFrameSamples];
    for (int i = 0; i < kFrameSamples; ++i) cur[i] = in[i];
    // m_prev must still hold the block before; it is replaced only after the transform.
    ForwardMlt(m_prev, cur, coefs);
    std::memcpy(m_prev, cur, sizeof(cur));
    EncodeCoefficients(coefs, out, info);
}

void clIs14Encoder::EncodeCoefficients(const float* coefs, uint8_t* out, stEncodedFrame* infoOut) {
    stEncodedFrame local;
    stEncodedFrame& f = infoOut ? *infoOut : local;
    std::memset(&f, 0, sizeof(f));
    const int bits = int(FrameBytes() * 8);
    // Powers: a region may be carried higher than it wants (a step down larger
    // than the stream carries, or a step up prepared from the region below),
    // never lower unless the range runs out.
    for (int r = 0; r < kRegions; ++r) {
        double e = 0.0;
        for (int k = 0; k < kRegionSize; ++k) e += double(coefs[r * kRegionSize + k]) * coefs[r * kRegionSize + k];
        const double rms = std::sqrt(e / kRegionSize);
        // One step is a factor of the square root of 2: an RMS of 100 gives 2 * 6.64 = 13.3, so
        // 13. Silence takes the minimum because its logarithm is not finite.
        f.nWanted[r] = rms > 0.0 ? int(std::lround(2.0 * std::log2(rms))) : kPowerMin;
        if (f.nWanted[r] < kPowerMin) f.nWanted[r] = kPowerMin;
    }
    int need[kRegions];
    need[kRegions - 1] = f.nWanted[kRegions - 1];
    // Going down from the top lets a raise spread through several regions. With 20 wanted above a
    // region that wants 0, the lower one needs 9, as a step up is 11 at most.
    for (int r = kRegions - 2; r >= 0; --r) need[r] = std::max(f.nWanted[r], need[r + 1] - 11);
    f.nPower[0] = Clamp(need[0], -kRegion0Offset, 31 - kRegion0Offset);
    for (int r = 1; r < kRegions; ++r)
        f.nPower[r] = Clamp(Clamp(need[r], f.nPower[r - 1] - 12, f.nPower[r - 1] + 11), kPowerMin, kPowerMax);
    for (int r = 0; r < kRegions; ++r) f.nClamps += f.nPower[r] < f.nWanted[r];
    m_clamps += uint32_t(f.nClamps);

    clBitWriter w(out, bits);
    w.Put(uint32_t(f.nPower[0] + kRegion0Offset), 5);
    for (int r = 1; r < kRegions; ++r) {
        const int v = f.nPower[r] - f.nPower[r - 1] + 12;
        for (const stDiffCode& c : kRegionPowerDiff[r - 1])
            if (c.nValue == v) w.Put(c.nBits, c.nLength);
    }
    const int available = bits - w.Position() - kControlBits;
    stCategorisation cz;
    // The carried powers go in, not the wanted ones, since the decoder can only repeat the choice
    // from what the stream holds.
    Categorise(f.nPower, available, cz);

    // Every region in every category it can take, then the lowest control value that fits.
    static thread_local stRegionCode q[kRegions][7];
    // q is refilled completely for each frame, so regions emptied by ZeroRegion in the last one
    // leave no trace.
    for (int r = 0; r < kRegions; ++r) {
        const float sd = kStandardDeviation[f.nPower[r] - kPowerMin];
        for (int c = 0; c < 7; ++c) QuantiseRegion(coefs + r * kRegionSize, sd, c, q[r][c]);
    }
    int cats[kRegions];
    int control = 0, total = 0;
    for (; control < kCategorisations; ++control) {
        CategoriesFor(cz, control, cats);
        total = 0;
        for (int r = 0; r < kRegions; ++r) total += cats[r] < 7 ? q[r][cats[r]].nBits : 0;
        if (total <= available) break;
    }
    if (control == kCategorisations) {
        // Nothing fits: the highest regions give up their levels until it does.
        control = kCategorisations - 1;
        for (int r = kRegions - 1; r >= 0 && total > available; --r) {
            if (cats[r] == 7) continue;
            total -= q[r][cats[r]].nBits;
            ZeroRegion(cats[r], q[r][cats[r]]);
            total += q[r][cats[r]].nBits;
        }
    }
    f.nControl = control;
    w.Put(uint32_t(control), kControlBits);
    std::memcpy(f.nCategory, cats, sizeof(cats));
    for (int r = 0; r < kRegions; ++r) {
        const int c = cats[r];
        // Category 7 sends nothing; its levels and signs stay 0 from the memset.
        if (c == 7) continue;
        const stRegionCode& rc = q[r][c];
        const int dim = kVectorDimension[c];
        for (int v = 0; v < kNumberOfVectors[c]; ++v) {
            const stVectorCode& code = kCategoryCodes[c][rc.nRow[v]];
            w.Put(code.nBits, code.nLength);
            // Signs follow directly behind their vector's code, 1 for positive; a level of 0 has
            // none.
            for (int d = 0; d < dim; ++d)
                if (rc.nLevel[v * dim + d]) w.Put(rc.nSign[v * dim + d] > 0 ? 1 : 0, 1);
        }
        std::memcpy(f.nLevel + r * kRegionSize, rc.nLevel, kRegionSize);
        std::memcpy(f.nSign + r * kRegionSize, rc.nSign, kRegionSize);
    }
    f.nBitsUsed = w.Position();
}

namespace {
void PutBe16(std::string& s, uint32_t v) {
    s += char((v >> 8) & 0xFF);
    s += char(v & 0xFF);
}
void PutBe32(std::string& s, uint32_t v) {
    PutBe16(s, v >> 16);
    PutBe16(s, v & 0xFFFF);
}
void PutChunk(std::string& s, const char* id, const std::string& data) {
    s.append(id, 4);
    PutBe32(s, uint32_t(data.size()));
    s += data;
    // The pad byte keeps the chunk's length even and is not counted in the size field.
    if (data.size() & 1) s += '\0';
}
}  // namespace

bool EncodeKlsf(const std::vector<int16_t>& samples, uint32_t channels, const stKlsfOptions& o, stKlsf& out,
                std::string& error) {
    if (channels == 0 || channels > 8 || samples.size() % channels) {
        error = "1 to 8 channels of whole frames are needed";
        return false;
    }
    if (o.nBitrate != 24000 && o.nBitrate != 32000 && o.nBitrate != 48000) {
        error = "the rate must be 24000, 32000 or 48000";
        return false;
    }
    const uint32_t frames = uint32_t(samples.size() / channels);
    if (o.blLoop && (o.nLoopStart % kFrameSamples || o.nLoopStart >= o.nLoopEnd || o.nLoopEnd > frames)) {
        error = "a loop must start on a multiple of 640 samples and end after its start, within the sound";
        return false;
    }
    std::vector<clIs14Encoder> enc(channels, clIs14Encoder(o.nBitrate));
    // A frame lasts 20 ms, so 32000 bit/s gives 640 bits or 80 bytes.
    const uint32_t frameBytes = o.nBitrate / 400;
    const uint32_t blocks = (frames + kFrameSamples - 1) / kFrameSamples;
    // EncodeKlsfUnclamped passes the same object again, so clamps and data from the last try must
    // go.
    out = stKlsf();
    out.sBlocks.assign(size_t(blocks) * channels * frameBytes, '\0');
    int16_t pcm[kFrameSamples];
    auto frame = [&](uint32_t b, uint32_t c) {
        for (uint32_t i = 0; i < uint32_t(kFrameSamples); ++i) {
            // 64 bits keep the position from wrapping near the top of the uint32_t range; past the
            // end the block is filled with silence.
            const uint64_t s = uint64_t(b) * kFrameSamples + i;
            pcm[i] = s < frames ? samples[s * channels + c] : 0;
        }
    };
    const uint32_t loopStartBlock = o.nLoopStart / kFrameSamples;
    // The block holding the last looped sample: an end of 1281 gives 1920 / 640 - 1 = 2. Without a
    // loop the value is not used.
    const uint32_t loopLastBlock = (o.nLoopEnd + kFrameSamples - 1) / kFrameSamples - 1;
    for (uint32_t b = 0; b < blocks; ++b) {
        for (uint32_t c = 0; c < channels; ++c) {
            if (o.blLoop && b == loopStartBlock) {
                frame(loopLastBlock, c);
                enc[c].SetPrevious(pcm);
            }
            frame(b, c);
            // Channels alternate within a block: at 80 bytes and 2 channels, block 3 of channel 1
            // starts at (3 * 2 + 1) * 80 = 560.
            enc[c].EncodeFrame(pcm, reinterpret_cast<uint8_t*>(&out.sBlocks[(size_t(b) * channels + c) * frameBytes]));
        }
    }
    for (const clIs14Encoder& e : enc) out.nClamps += e.Clamps();
    std::string sfmt;
    PutBe16(sfmt, 1);
    PutBe16(sfmt, channels);
    PutBe32(sfmt, 32000);
    PutBe32(sfmt, frames);
    PutBe32(sfmt, 0);
    PutBe16(sfmt, channels * frameBytes);
    PutBe16(sfmt, kFrameSamples);
    std::string body = "IS14";
    PutChunk(body, "sfmt", sfmt);
    if (o.blLoop) {
        std::string loop;
        PutBe32(loop, o.nLoopStart);
        PutBe32(loop, o.nLoopEnd);
        PutChunk(body, "loop", loop);
    }
    PutChunk(body, "sdat", out.sBlocks);
    out.sFile = "KLSF";
    // The size counts the IS14 tag and the chunks, but not the 8 bytes in front.
    PutBe32(out.sFile, uint32_t(body.size()));
    out.sFile += body;
    return true;
}

bool EncodeKlsfUnclamped(const std::vector<int16_t>& samples, uint32_t channels, const stKlsfOptions& o,
                         stKlsf& out, double& gainDb, std::string& error) {
    std::vector<int16_t> scaled(samples.size());
    for (int db = 0; db >= -60; --db) {
        const double g = std::pow(10.0, db / 20.0);
        // Each try scales the original samples, so rounding does not add up. At -6 dB the gain is
        // 0.501 and 10000 becomes 5012.
        for (size_t i = 0; i < samples.size(); ++i) scaled[i] = int16_t(std::lround(samples[i] * g));
        if (!EncodeKlsf(scaled, channels, o, out, error)) return false;
        if (out.nClamps == 0) {
            gainDb = db;
            return true;
        }
    }
    error = "the region powers clamp at every level";
    return false;
}

std::string BankHeader(const std::string& klsf) {
    // With a loop chunk the sound data starts at byte 64 (12 + 28 + 16 + 8), so the header ends
    // right before it; without one it starts at 48 and up to 16 bytes of sound come along. Shorter
    // input is filled with zeros.
    std::string h = klsf.substr(0, 64);
    h.resize(64, '\0');
    return h;
}

bool ReadWav(const std::string& bytes, std::vector<int16_t>& samples, uint32_t& channels, uint32_t& rate,
             std::string& error) {
    auto le16 = [&](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
    auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const uint32_t size = le32(pos + 4);
        const size_t data = pos + 8;
        if (size > bytes.size() - data) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (bytes.compare(pos, 4, "fmt ") == 0 && size >= 16) {
            if (le16(data) != 1 || le16(data + 14) != 16) {
                error = "only 16-bit PCM is read";
                return false;
            }
            channels = le16(data + 2);
            rate = le32(data + 4);
            // A format with 0 channels counts as none, which keeps the sample count below from
            // dividing by zero.
            haveFmt = channels > 0;
        } else if (bytes.compare(pos, 4, "data") == 0 && haveFmt) {
            // Only whole frames are kept: 11 bytes in stereo are 5 samples, cut to 4.
            samples.resize(size / 2 / channels * channels);
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(le16(data + 2 * i));
            return true;
        }
        // Chunks of odd size are followed by a pad byte; a data chunk ahead of the format is
        // skipped here too.
        pos = data + size + (size & 1);
    }
    error = haveFmt ? "no data chunk" : "no PCM format chunk";
    return false;
}

}  // namespace nsIs14Enc
