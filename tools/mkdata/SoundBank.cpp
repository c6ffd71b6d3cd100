/*
 * Serialises sound descriptions into the library's binary layouts and makes test samples to put in
 * them. Numbers pass through the small append helpers, which write little-endian; PCM samples are
 * the exception and go high byte first. Tables hold offsets and sizes, so the functions build the
 * contents first and fill in or prepend the header once those are known. The writer registered at
 * the end stores the configuration only; the other functions return their bytes to the caller.
 */
#include "mkdata/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {
void U8(std::string& s, uint32_t v) { s.push_back(char(v & 0xFF)); }
void U16(std::string& s, uint32_t v) {
    U8(s, v);
    U8(s, v >> 8);
}
void U32(std::string& s, uint32_t v) {
    U16(s, v & 0xFFFF);
    U16(s, v >> 16);
}
void S32(std::string& s, int32_t v) { U32(s, uint32_t(v)); }
void F32(std::string& s, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(s, u);
}
// Overwrites four bytes in place, for header and table slots whose values are known only later.
// The string must already reach off + 4.
void Put32(std::string& s, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[off + i] = char((v >> (8 * i)) & 0xFF);
}
}  // namespace

stSoundConfigDesc GameSoundConfig() {
    stSoundConfigDesc d;
    // A cabinet's level: the output level table puts the default volumes at
    // 0 dB, and 4 dB of head room leave a race's loudest moments near -6 dBFS.
    d.headRoom = 4;
    // Buses start with no next bus (-1) and are routed below. Bus 0 alone keeps -1 and ends the
    // chains, as in 5 to 8 to 10 to 0.
    for (int i = 0; i < 16; ++i) d.buses.push_back({-1, 0, 0, 0});
    for (int b : {1, 2, 3, 5, 7}) d.buses[b].next = 8;
    d.buses[8].next = 10;
    d.buses[10].next = 0;
    for (int b : {4, 6, 9, 11, 12, 13, 14, 15}) d.buses[b].next = 0;
    // The first effect bus alone names an effect type, 0; the others carry -1.
    d.fxBuses = {{-1, 0, 0}, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}};
    d.fxTypePresets = {0};
    // One-shots, engine layers, loops, environment, music, then spares; the
    // last two are the limit-2 groups with and without the ahead flag.
    const int limits[16] = {32, 8, 18, 4, 2, 16, 16, 8, 8, 8, 8, 8, 8, 8, 2, 2};
    // Groups 14 and 15 share a limit of 2 and differ only in the ahead flag, so their places in
    // the table must stay in step with the kGroupLimit2 constants.
    for (int g = 0; g < 16; ++g) d.groups.push_back({limits[g], g == kGroupLimit2Ahead1 ? 1 : 0});
    d.outputModes = {{-30, 30, 0, 0, -30, 30, 0, 0}, {-30, 30, 0, 0, -110, 110, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
    // Input bus 3, compressed bus 1, then threshold, attack, release and gain.
    d.comps = {{3, 1, -20, 0.1f, 0.5f, -12}};
    d.mics = {{{0, -1, -2, -3, -4, -5, -6}, 0}};
    return d;
}

std::string SoundConfigBytes(const stSoundConfigDesc& d) {
    // Header, then the common block and the tables in file order.
    std::string body;
    // The header's size: 16 bytes of magic, version, total size and common position, seven count
    // and position pairs (56), and two zero words (8). Positions count from the start of the file,
    // hence the 80 added to each body size below; a change to the header must change them all.
    const uint32_t common = 80;
    F32(body, d.headRoom);
    F32(body, d.zeroLevel);
    F32(body, d.downmixRearVolOfs);
    F32(body, d.targetGain);
    F32(body, d.targetPoint);
    F32(body, d.controllerGain);
    S32(body, 0);
    S32(body, 0);
    uint32_t pos[7];
    // The common block takes 32 bytes, so the buses start at 112; sixteen of them at 16 bytes each
    // put the effect buses at 368.
    pos[0] = 80 + uint32_t(body.size());
    for (const auto& b : d.buses) {
        S32(body, b.next);
        F32(body, b.vol);
        F32(body, b.pan);
        S32(body, b.pitch);
    }
    pos[1] = 80 + uint32_t(body.size());
    for (const auto& b : d.fxBuses) {
        S32(body, b.next);
        F32(body, b.vol);
        S32(body, b.fxType);
        // A zero word brings the entry to 16 bytes, the stride of the bus table. The presets and
        // groups below are filled up to 16 as well, the compressors to 32.
        S32(body, 0);
    }
    pos[2] = 80 + uint32_t(body.size());
    for (int32_t p : d.fxTypePresets) {
        S32(body, p);
        for (int i = 0; i < 3; ++i) S32(body, 0);
    }
    pos[3] = 80 + uint32_t(body.size());
    for (const auto& g : d.groups) {
        S32(body, g.voices);
        S32(body, g.ahead);
        S32(body, 0);
        S32(body, 0);
    }
    pos[4] = 80 + uint32_t(body.size());
    // Each mode takes exactly eight words: a short list is filled with zeros and a long one is
    // cut.
    for (const auto& m : d.outputModes)
        for (int i = 0; i < 8; ++i) S32(body, i < int(m.size()) ? m[i] : 0);
    pos[5] = 80 + uint32_t(body.size());
    for (const auto& c : d.comps) {
        S32(body, c.inputBus);
        S32(body, c.compBus);
        F32(body, c.threshold);
        F32(body, c.attack);
        F32(body, c.release);
        F32(body, c.gain);
        S32(body, 0);
        S32(body, 0);
    }
    pos[6] = 80 + uint32_t(body.size());
    for (const auto& m : d.mics) {
        for (float v : m.angleVol) F32(body, v);
        F32(body, m.gain);
    }
    // Must list the tables in the order of pos, since the header loop pairs them by index.
    const int32_t counts[7] = {int32_t(d.buses.size()),   int32_t(d.fxBuses.size()),     int32_t(d.fxTypePresets.size()),
                               int32_t(d.groups.size()),  int32_t(d.outputModes.size()), int32_t(d.comps.size()),
                               int32_t(d.mics.size())};
    std::string h = "SCFG";
    U8(h, 1);
    U8(h, 2);
    U8(h, 3);
    U8(h, 0);
    U32(h, uint32_t(80 + body.size()));
    U32(h, common);
    for (int i = 0; i < 7; ++i) {
        S32(h, counts[i]);
        U32(h, pos[i]);
    }
    S32(h, 0);
    S32(h, 0);
    return h + body;
}

// Partial k has amplitude 1/k, and dividing by the sum of those amplitudes keeps the peak within
// the requested level: -6 dB gives at most about 16422. Harmonics must be at least 1, or that sum
// is zero; rate must not be zero, and a level above 0 dB would not fit 16 bits.
std::vector<int16_t> SineTone(double freq, uint32_t rate, uint32_t frames, double dbfs, int harmonics) {
    std::vector<int16_t> s(frames);
    const double amp = 32767.0 * std::pow(10.0, dbfs / 20.0);
    double norm = 0;
    for (int k = 1; k <= harmonics; ++k) norm += 1.0 / k;
    for (uint32_t i = 0; i < frames; ++i) {
        double v = 0;
        for (int k = 1; k <= harmonics; ++k) v += std::sin(2 * M_PI * freq * k * i / rate) / k;
        s[i] = int16_t(std::lround(amp * v / norm));
    }
    return s;
}

// Packs 28 samples into each 16-byte block: shift, flags, then 14 bytes of two 4-bit samples. A
// last block that is not full is completed with silence, and empty input gives an empty string.
std::string VagEncode(const std::vector<int16_t>& samples, bool loop) {
    std::string out;
    const size_t blocks = (samples.size() + 27) / 28;
    for (size_t b = 0; b < blocks; ++b) {
        int peak = 0;
        for (size_t i = 0; i < 28; ++i) {
            const size_t k = b * 28 + i;
            if (k < samples.size()) peak = std::max(peak, std::abs(int(samples[k])));
        }
        // The decoder computes (nibble << 12) >> shift: find the largest shift
        // whose step still reaches the block's peak.
        int shift = 12;
        while (shift > 0 && (7 << 12 >> shift) < peak) --shift;
        std::string blk(16, '\0');
        // The high four bits stay zero, which selects predictor 0: each sample decodes without
        // reference to earlier ones.
        blk[0] = char(shift & 0x0F);
        int flags = 0;
        // In a loop of several blocks the first is marked 6, the last 3 and those between 2.
        // Without a loop only the last block is marked, with 1.
        if (loop) flags = b == 0 ? 6 : (b + 1 == blocks ? 3 : 2);
        else if (b + 1 == blocks) flags = 1;
        blk[1] = char(flags);
        for (size_t i = 0; i < 28; ++i) {
            const size_t k = b * 28 + i;
            const int v = k < samples.size() ? samples[k] : 0;
            const double step = double(1 << 12 >> shift);
            int n = int(std::lround(v / step));
            // A signed 4-bit value holds -8..7. Positive peaks above 28672 end up here even at
            // shift 0 and are limited to 7.
            n = std::max(-8, std::min(7, n));
            const uint8_t nib = uint8_t(n & 0x0F);
            // The even sample goes into the low half and the odd one into the high half: 5
            // followed by -3 gives 0xD5.
            if (i % 2 == 0)
                blk[2 + i / 2] = char(nib);
            else
                blk[2 + i / 2] = char(uint8_t(blk[2 + i / 2]) | nib << 4);
        }
        out += blk;
    }
    return out;
}

// Reads a tone's entry back from the offset table. The bytes are taken as unsigned so that values
// above 0x7F do not sign-extend. The tone index is not checked and must be below the bank's tone
// count.
uint32_t SoundBankRecordPos(const std::string& bank, int tone) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bank.data()) + kBankTablePos + 4 * tone;
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

// The result is a 32-byte header, one offset per tone, the tone records and then the wave data.
// The first loop encodes waves and format blocks, because a record states their sizes; the second
// appends records to hd and waves to body in step.
std::string SoundBankBytes(int32_t bankId, const std::vector<stToneDesc>& tones) {
    std::vector<std::string> waves, fmts;
    for (const auto& t : tones) {
        std::string wave, fmt;
        if (t.format == 1) {
            for (int16_t v : t.samples) {
                wave.push_back(char(uint16_t(v) >> 8));
                wave.push_back(char(v & 0xFF));
            }
            U16(fmt, 1);
            U16(fmt, t.channels);
            U32(fmt, t.rate);
            // Bytes per second, then bytes per frame, bits per sample and an empty extension:
            // 44100, 2, 16 and 0 for mono at 22050 Hz.
            U32(fmt, t.rate * 2u * t.channels);
            U16(fmt, 2u * t.channels);
            U16(fmt, 16);
            U16(fmt, 0);
        } else if (t.format == 2) {
            wave = VagEncode(t.samples, t.loop);
            U32(fmt, t.rate);
        } else if (t.format == 7) {
            wave = t.is14Blocks;
            fmt = t.is14Header;
        }
        // Replaces the format block after the wave is made, so the wave data stays as encoded.
        if (!t.formatBlock.empty()) fmt = t.formatBlock;
        waves.push_back(wave);
        fmts.push_back(fmt);
    }
    const uint32_t n = uint32_t(tones.size());
    std::string hd(32 + 4 * n, '\0');
    std::string body;
    for (uint32_t i = 0; i < n; ++i) {
        const stToneDesc& t = tones[i];
        // Taken before the record is appended, so it is where the record will start: 44 for the
        // first of three tones.
        Put32(hd, 32 + 4 * i, uint32_t(hd.size()));
        const uint32_t frameBytes = t.format == 1 ? 2u * t.channels : 0;
        uint32_t loopStart = 0, loopLength = 0;
        if (t.loop) {
            if (t.format == 1) {
                // PCM loops are stored in bytes. For 1000 stereo frames looping from frame 200
                // with loopFrames 0, the start is 800 and the length 800 * 4 = 3200. The start
                // must not lie past the last frame, as the unsigned subtraction would wrap, and
                // channels must not be zero.
                const uint32_t frames = uint32_t(t.samples.size() / t.channels);
                loopStart = t.loopStartFrame * frameBytes;
                loopLength = (t.loopFrames ? t.loopFrames : frames - t.loopStartFrame) * frameBytes;
            } else if (t.format == 2) {
                // A VAG loop spans the whole wave, in line with the flags VagEncode sets;
                // loopStartFrame and loopFrames play no part.
                loopStart = 0;
                loopLength = uint32_t(waves[i].size());
            }
        }
        std::string r;
        // The explicit length keeps the trailing zero byte, so the tag is four bytes. Formats
        // other than 1 and 7 get the vag tag.
        r += t.format == 1 ? std::string("wav\0", 4) : t.format == 7 ? std::string("is14", 4) : std::string("vag\0", 4);
        S32(r, bankId);
        S32(r, int32_t(i));
        S32(r, t.format);
        S32(r, t.randFlag);
        U32(r, uint32_t(waves[i].size()));
        // The wave's offset counts from the start of the wave data, not of the file, and is read
        // before this wave is appended.
        U32(r, uint32_t(body.size()));
        S32(r, int32_t(fmts[i].size()));
        U32(r, loopStart);
        U32(r, loopLength);
        S32(r, t.loop ? 1 : 0);
        S32(r, t.linkNum);
        // data sheet
        S32(r, t.linkNo);
        F32(r, t.vol);
        F32(r, t.lfeVol);
        S32(r, t.pitch);
        F32(r, t.pan);
        F32(r, t.stereoWide);
        F32(r, t.spDist);
        S32(r, t.delayTime);
        F32(r, t.centerBalance);
        S32(r, t.type3D);
        F32(r, t.lowPass);
        F32(r, t.highPass);
        S32(r, t.outBus);
        S32(r, t.voiceGrp);
        S32(r, t.fxSendBus);
        F32(r, t.fxSendVol);
        S32(r, t.prior);
        S32(r, t.prob);
        S32(r, t.linkFlag);
        S32(r, t.flag);
        S32(r, t.ar);
        S32(r, 0);
        S32(r, 0);
        F32(r, 0);
        S32(r, t.rr);
        F32(r, t.offsetVol);
        S32(r, t.randPitch);
        F32(r, t.randVol);
        F32(r, t.randPan);
        F32(r, t.randSpDist);
        F32(r, t.adjustPitch);
        for (int u : t.user) S32(r, u);
        // Follows the data sheet directly. The size recorded above leaves out the zeros added
        // next: an 18-byte PCM block is followed by two, which keeps the next record on a multiple
        // of 4.
        r += fmts[i];
        while (r.size() % 4) r.push_back('\0');
        hd += r;
        // The recorded wave size also excludes padding; after a 100-byte wave the next one starts
        // at 112.
        body += waves[i];
        while (body.size() % 16) body.push_back('\0');
    }
    // The header is filled last, when both parts have their final sizes.
    hd[0] = 1;
    hd[1] = 2;
    hd[2] = 1;
    hd[3] = 0;
    std::memcpy(&hd[4], "VBK ", 4);
    Put32(hd, 8, uint32_t(bankId));
    Put32(hd, 12, n);
    Put32(hd, 16, uint32_t(hd.size()));
    Put32(hd, 20, uint32_t(body.size()));
    Put32(hd, 24, kBankTablePos);
    // Repeats the first table entry. A bank with no tones gets the end of the header part instead,
    // since there is no entry to read.
    Put32(hd, 28, n ? SoundBankRecordPos(hd, 0) : uint32_t(hd.size()));
    return hd + body;
}

std::string BankStringTableBytes(const std::vector<stBankString>& banks) {
    std::string s;
    U8(s, 1);
    U8(s, 0);
    U8(s, 0);
    U8(s, 0);
    S32(s, int32_t(banks.size()));
    // Total size: a 16-byte header and 48 bytes per bank, made of the id, three zero words and the
    // 32-byte name.
    S32(s, int32_t(16 + 48 * banks.size()));
    S32(s, 32);
    for (const auto& b : banks) {
        S32(s, b.bankId);
        for (int i = 0; i < 3; ++i) S32(s, 0);
        // Cutting at 31 leaves at least one zero byte to end the name in its 32-byte field.
        std::string name = b.name.substr(0, 31);
        name.resize(32, '\0');
        s += name;
    }
    return s;
}

std::string ToneNameTableBytes(int32_t bankId, const std::string& bankName, const std::vector<stToneName>& names,
                               uint32_t toneLen, uint32_t waveLen) {
    std::string s;
    U8(s, 1);
    U8(s, 0);
    U8(s, 0);
    U8(s, 0);
    S32(s, bankId);
    S32(s, int32_t(names.size()));
    // Eight 4-byte fields and the 32-byte bank name make the 64; each tone then adds one name
    // field of each kind.
    S32(s, int32_t(64 + (toneLen + waveLen) * names.size()));
    U32(s, toneLen);
    U32(s, waveLen);
    S32(s, 0);
    S32(s, 0);
    std::string bn = bankName.substr(0, 31);
    bn.resize(32, '\0');
    s += bn;
    for (const auto& n : names) {
        // Keeps one byte free for the closing zero. A field length of 0 is handled apart, because
        // subtracting 1 from it would wrap and let the whole name through.
        std::string t = n.tone.substr(0, toneLen ? toneLen - 1 : 0), w = n.wave.substr(0, waveLen ? waveLen - 1 : 0);
        t.resize(toneLen, '\0');
        w.resize(waveLen, '\0');
        s += t + w;
    }
    return s;
}

namespace {
bool WriteSoundConfig(const std::string& root, std::string& error) {
    return WriteDataFile(root, "data/sound/jp/sample/config.bin", SoundConfigBytes(GameSoundConfig()), error);
}
MKDATA_WRITER("sound/config", WriteSoundConfig);
}  // namespace

}  // namespace nsMkdata
