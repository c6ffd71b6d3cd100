/*
 * Turns one compressed frame into 640 16-bit samples in three stages: the bits are parsed into
 * powers, categories, levels and signs, these become coefficients, and the inverse transform
 * overlaps them with the caller's history. How the bits are shared among the regions is not sent
 * as such: it is recomputed from the decoded powers and the bits left over, so the parsing order
 * and the integer arithmetic decide how every later bit is read. The caller's work area carries
 * the overlap from one frame to the next, so it must be initialised first and then given that
 * channel's frames in order. The code trees are built once and then only read, while the noise
 * generator is changed by all decoders.
 */
#include "sound/core/Is14Decoder.h"

#include <atomic>
#include <cstring>

#include "sound/core/Is14Tables.h"

namespace nsIs14 {
namespace {

using namespace nsIs14Tables;

// Shared by every decoder on every thread: voices are bound on the main or a
// stream thread while the mixing thread decodes.
std::atomic<uint32_t> s_noise{kNoiseSeed};

// A binary decoding tree per code section: node i has two children; a child
// below 0 is a leaf holding ~value.
template <int Codes>
struct stTree {
    // A complete tree with Codes leaves has Codes - 1 inner nodes, hence the first dimension. A
    // child of 0 means not yet set, which is unambiguous because node 0 is the root and never a
    // child.
    int16_t nChild[Codes > 1 ? Codes - 1 : 1][2];

    template <class Code>
    void Build(const Code* codes, int count) {
        std::memset(nChild, 0, sizeof(nChild));
        int nodes = 1;
        for (int i = 0; i < count; ++i) {
            int node = 0;
            // Walks the code from its first bit, adding inner nodes where codes part ways. Code 01
            // of row 5 takes child 0 of the root to a node, then stores ~5 = -6 as child 1 there.
            for (int b = codes[i].nLength - 1; b >= 0; --b) {
                const int bit = (codes[i].nBits >> b) & 1;
                if (b == 0) {
                    // The complement keeps row 0 distinct from an unset child, since ~0 is -1.
                    nChild[node][bit] = int16_t(~i);
                } else {
                    if (nChild[node][bit] == 0) nChild[node][bit] = int16_t(nodes++);
                    node = nChild[node][bit];
                }
            }
        }
    }
    // Every table is complete, so each walk ends at a leaf or at the end of the bits.
    int Decode(clBitReader& bits) const {
        int node = 0;
        for (;;) {
            const int bit = bits.Bit();
            if (bit < 0) return -1;
            const int next = nChild[node][bit];
            if (next < 0) return ~next;
            node = next;
        }
    }
};

// Each template argument must be at least the code count that Build is given, because Build does
// not check the node array's end.
struct stTrees {
    stTree<24> diff[27];
    stTree<181> c0;
    stTree<94> c1;
    stTree<48> c2;
    stTree<520> c3;
    stTree<209> c4;
    stTree<192> c5;
    stTree<32> c6;
    stTrees() {
        for (int r = 0; r < 27; ++r) diff[r].Build(kRegionPowerDiff[r], 24);
        c0.Build(kCategoryCodes[0], kCategoryCodeCount[0]);
        c1.Build(kCategoryCodes[1], kCategoryCodeCount[1]);
        c2.Build(kCategoryCodes[2], kCategoryCodeCount[2]);
        c3.Build(kCategoryCodes[3], kCategoryCodeCount[3]);
        c4.Build(kCategoryCodes[4], kCategoryCodeCount[4]);
        c5.Build(kCategoryCodes[5], kCategoryCodeCount[5]);
        c6.Build(kCategoryCodes[6], kCategoryCodeCount[6]);
    }
};
const stTrees s_trees;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
// floor(v / 2) for the negative values too.
int HalfDown(int v) { return (v + 256) / 2 - 128; }

// Estimated bits for all regions under one choice of categories, taken from a table of averages
// rather than from the frame's real codes.
int SumExpected(const int* cats) {
    int s = 0;
    for (int r = 0; r < kRegions; ++r) s += kExpectedBits[cats[r]];
    return s;
}

}  // namespace

uint32_t NoiseState() { return s_noise.load(std::memory_order_relaxed); }
void NoiseReset() { s_noise.store(kNoiseSeed, std::memory_order_relaxed); }
// A failed exchange reloads x, so the product is always formed from the latest value and two
// threads never claim the same step. Relaxed order is enough because the value guards no other
// data. The product wraps at 32 bits: the seed 65537 is followed by 231607757.
uint32_t NoiseAdvance() {
    uint32_t x = s_noise.load(std::memory_order_relaxed);
    while (!s_noise.compare_exchange_weak(x, x * 69069u, std::memory_order_relaxed)) {
    }
    return x * 69069u;
}

// Regions are 1 to 27 here, because region 0 has its power sent directly; the tables therefore
// start at region - 1.
int DecodeDiff(int region, clBitReader& bits) {
    const int row = s_trees.diff[region - 1].Decode(bits);
    return row < 0 ? -1 : kRegionPowerDiff[region - 1][row].nValue;
}

// Category 7 has no code table and would land in the default branch, so callers must skip it
// first, as ParseFrame does.
int DecodeVector(int category, clBitReader& bits) {
    switch (category) {
        case 0: return s_trees.c0.Decode(bits);
        case 1: return s_trees.c1.Decode(bits);
        case 2: return s_trees.c2.Decode(bits);
        case 3: return s_trees.c3.Decode(bits);
        case 4: return s_trees.c4.Decode(bits);
        case 5: return s_trees.c5.Decode(bits);
        default: return s_trees.c6.Decode(bits);
    }
}

// The budget above 640 bits counts five eighths, so the higher rates spend
// their extra bits over more regions. A first categorisation comes from the
// largest offset whose expected bits stay within 32 of the budget; from it the
// categorisations of more bits (lower categories) and of fewer bits are grown
// one region at a time, keeping the two totals on either side of the budget.
// Ties go to the lowest region when bits are added and to the highest when
// they are taken away.
void Categorise(const int* power, int availableBits, stCategorisation& out) {
    int bits = availableBits;
    // With 800 bits available the budget becomes 640 + (160 * 5 >> 3) = 740.
    if (bits > 640) bits = 640 + ((bits - 640) * 5 >> 3);
    // Binary search over offsets -32 to 31 in steps of 32, 16, 8, 4, 2 and 1. A higher offset
    // raises the categories and so lowers the expected bits; a step is kept while the total is
    // still at least bits - 32.
    int offset = -32;
    for (int delta = 32; delta > 0; delta >>= 1) {
        const int test = offset + delta;
        int cats[kRegions];
        // Stronger regions get lower categories. With test 10, a power of 3 gives floor(7 / 2) =
        // 3, and a power of 12 gives -1, clamped to 0.
        for (int r = 0; r < kRegions; ++r) cats[r] = Clamp(HalfDown(test - power[r]), 0, 7);
        if (SumExpected(cats) >= bits - 32) offset = test;
    }
    int maxCats[kRegions], minCats[kRegions];
    for (int r = 0; r < kRegions; ++r) maxCats[r] = minCats[r] = Clamp(HalfDown(offset - power[r]), 0, 7);
    int maxBits = SumExpected(maxCats), minBits = maxBits;
    // Changes are recorded outwards from the middle, lowered regions to the left and raised ones
    // to the right. At most 31 steps go either way, so 64 entries suffice.
    int balance[2 * kCategorisations];
    int maxPtr = kCategorisations, minPtr = kCategorisations;
    for (int j = 0; j < kCategorisations - 1; ++j) {
        int lower = -1, raise = -1;
        int best = 1 << 30;
        for (int r = 0; r < kRegions; ++r) {
            // The rest after taking off twice the category tells how well the category still fits
            // the power. The smallest rest is lowered first and the largest raised first; regions
            // already at 0 or 7 are left out.
            if (maxCats[r] > 0 && offset - power[r] - 2 * maxCats[r] < best) {
                best = offset - power[r] - 2 * maxCats[r];
                lower = r;
            }
        }
        best = -(1 << 30);
        for (int r = kRegions - 1; r >= 0; --r) {
            if (minCats[r] < 7 && offset - power[r] - 2 * minCats[r] > best) {
                best = offset - power[r] - 2 * minCats[r];
                raise = r;
            }
        }
        // Compares the midpoint of both totals with the budget without dividing: 600 and 580
        // against 595 gives 1180 <= 1190, so bits are added next.
        const bool addBits = maxBits + minBits <= 2 * bits;
        if ((addBits && lower >= 0) || raise < 0) {
            if (lower < 0) break;  // cannot happen: one side always has room
            balance[--maxPtr] = lower;
            maxBits += kExpectedBits[maxCats[lower] - 1] - kExpectedBits[maxCats[lower]];
            --maxCats[lower];
        } else {
            balance[minPtr++] = raise;
            minBits += kExpectedBits[minCats[raise] + 1] - kExpectedBits[minCats[raise]];
            ++minCats[raise];
        }
    }
    // The entries from maxPtr on first undo the lowerings, latest first, and then repeat the
    // raises. After 10 lowerings and 21 raises, control value 10 gives back the starting
    // categories.
    std::memcpy(out.nCategory, maxCats, sizeof(maxCats));
    for (int i = 0; i < kCategorisations - 1; ++i) out.nBalance[i] = balance[maxPtr + i];
}

// A region may appear several times in nBalance and rises once for each. Control 0 applies none of
// the steps, and 31 applies them all.
void CategoriesFor(const stCategorisation& c, int control, int* categories) {
    std::memcpy(categories, c.nCategory, sizeof(c.nCategory));
    for (int i = 0; i < control && i < kCategorisations - 1; ++i) ++categories[c.nBalance[i]];
}

void ParseFrame(const uint8_t* frame, int bits, stFrame& f) {
    // Clearing first matters: nControl is built up by shifting, blRanOut must start false, and
    // unread levels must be 0.
    std::memset(&f, 0, sizeof(f));
    clBitReader in(frame, bits);
    int p = 0;
    // Comparing with 0 turns the -1 of an exhausted reader into a 0 bit.
    for (int b = 0; b < 5; ++b) p = p * 2 + (in.Bit() > 0);
    f.nPower[0] = p - kRegion0Offset;
    for (int r = 1; r < kRegions; ++r) {
        const int v = DecodeDiff(r, in);
        // A damaged frame never leaves the standard deviations' range.
        f.nPower[r] = Clamp(f.nPower[r - 1] + (v < 0 ? 12 : v) - 12, kPowerMin, kPowerMax);
    }
    for (int b = 0; b < kControlBits; ++b) f.nControl = f.nControl * 2 + (in.Bit() > 0);
    f.nEnvelopeBits = in.Position();
    stCategorisation c;
    // Must come after the control bits are read, because the budget is exactly what remains then.
    Categorise(f.nPower, in.Remaining(), c);
    CategoriesFor(c, f.nControl, f.nCategory);
    for (int r = 0; r < kRegions; ++r) {
        const int cat = f.nCategory[r];
        if (cat == 7) continue;
        // Code words have no markers to resume at, so after one failure the later regions fall
        // back to noise as well.
        if (f.blRanOut) {
            f.nCategory[r] = 7;
            continue;
        }
        uint8_t* level = f.nLevel + r * kRegionSize;
        int8_t* sign = f.nSign + r * kRegionSize;
        const int dim = kVectorDimension[cat];
        for (int v = 0; v < kNumberOfVectors[cat] && !f.blRanOut; ++v) {
            const int row = DecodeVector(cat, in);
            if (row < 0) {
                f.blRanOut = true;
                break;
            }
            const stVectorCode& code = kCategoryCodes[cat][row];
            int nonZero = 0;
            for (int d = 0; d < dim; ++d) nonZero += code.nLevel[d] != 0;
            // One sign bit follows for each nonzero level: levels 2, 0, 1 need two. Checking them
            // together means the sign reads below cannot meet the -1 of an exhausted reader, which
            // would count as positive.
            if (in.Remaining() < nonZero) {
                f.blRanOut = true;
                break;
            }
            for (int d = 0; d < dim; ++d) {
                level[v * dim + d] = code.nLevel[d];
                sign[v * dim + d] = int8_t(code.nLevel[d] ? (in.Bit() ? 1 : -1) : 0);
            }
        }
        // A region cut off midway is dropped whole, including the vectors already read, so
        // Reconstruct treats it as pure noise.
        if (f.blRanOut) {
            f.nCategory[r] = 7;
            std::memset(level, 0, kRegionSize);
            std::memset(sign, 0, kRegionSize);
        }
    }
    f.nBitsUsed = in.Position();
}

void Reconstruct(const stFrame& f, float* coefs) {
    for (int r = 0; r < kRegions; ++r) {
        const int cat = f.nCategory[r];
        // Powers start at -24, so that power maps to entry 0 and 39 to entry 63.
        const float sd = kStandardDeviation[f.nPower[r] - kPowerMin];
        float* c = coefs + r * kRegionSize;
        const uint8_t* level = f.nLevel + r * kRegionSize;
        const int8_t* sign = f.nSign + r * kRegionSize;
        for (int k = 0; k < kRegionSize; ++k)
            c[k] = cat < 7 ? float(sign[k]) * kReconstructionLevels[cat][level[k]] * sd : 0.0f;
        if (cat >= 5) {
            // One generator step serves the whole region: bits 20 down to 1 give the signs of
            // coefficients 0 to 19. The step is taken even if a category 5 or 6 region has no zero
            // level, which keeps the sequence independent of the levels.
            const uint32_t x = NoiseAdvance();
            const float noise = float(kNoiseCategoryQ15[cat - 5]) * (1.0f / 32768.0f) * sd;
            for (int k = 0; k < kRegionSize; ++k)
                if (cat == 7 || level[k] == 0) c[k] = ((x >> (20 - k)) & 1) ? noise : -noise;
        }
    }
    // The caller's array is uninitialised and the inverse transform reads all 640 values.
    for (int k = kCodedCoefs; k < kFrameSamples; ++k) coefs[k] = 0.0f;
}

}  // namespace nsIs14

using namespace nsIs14;

// The work area must hold a whole SIREN14_WORK. A zero history makes the first frame overlap with
// silence.
uint8_t siren14_init(void* work) {
    std::memset(work, 0, sizeof(SIREN14_WORK));
    NoiseReset();
    return 0;
}

uint8_t siren14_decode(uint32_t bitrate, const uint8_t* frame, uint32_t frameBytes, void* work,
                       uint32_t* bytesRead, int16_t* out, uint32_t* count) {
    const uint32_t bytes = FrameBytes(bitrate);
    // A bitrate below 400 yields 0 bytes and is refused too. Returning here leaves the history and
    // all outputs untouched.
    if (bytes == 0 || frameBytes < bytes) return 1;
    stFrame f;
    ParseFrame(frame, int(bytes * 8), f);
    float coefs[kFrameSamples];
    Reconstruct(f, coefs);
    InverseMlt(coefs, static_cast<SIREN14_WORK*>(work)->fHistory, out);
    *bytesRead = bytes;
    *count = kFrameSamples;
    return 0;
}

uint8_t siren14_decode_SSR(uint32_t bitrate, const uint8_t* frame, uint32_t frameBytes, void* work,
                           uint32_t* bytesRead, int16_t* out, uint32_t* count) {
    // Tested before the frame size, so two bytes are enough at any bitrate. The noise generator
    // does not advance.
    if (frameBytes >= 2 && frame[0] == 0 && frame[1] == 0) {
        const float zero[kFrameSamples] = {};
        InverseMlt(zero, static_cast<SIREN14_WORK*>(work)->fHistory, out);
        *bytesRead = 2;
        *count = kFrameSamples;
        return 0;
    }
    return siren14_decode(bitrate, frame, frameBytes, work, bytesRead, out, count);
}

uint8_t siren14_MS_decode(uint32_t midRate, const uint8_t* midFrame, uint32_t midBytes, void* midWork,
                          uint32_t* midRead, int16_t* left, uint32_t* leftCount, uint32_t sideRate,
                          const uint8_t* sideFrame, uint32_t sideBytes, void* sideWork, uint32_t* sideRead,
                          int16_t* right, uint32_t* rightCount) {
    // Both frames are checked first, so a short one leaves both histories as they were.
    if (FrameBytes(midRate) == 0 || midBytes < FrameBytes(midRate) || FrameBytes(sideRate) == 0 ||
        sideBytes < FrameBytes(sideRate))
        return 1;
    int16_t mid[kFrameSamples], side[kFrameSamples];
    uint32_t n = 0;
    // The statuses can be ignored because the checks above cover the only failure. Mid goes first:
    // both calls draw on the shared noise generator, so swapping them would change the fill.
    siren14_decode(midRate, midFrame, midBytes, midWork, midRead, mid, &n);
    siren14_decode(sideRate, sideFrame, sideBytes, sideWork, sideRead, side, &n);
    for (int i = 0; i < kFrameSamples; ++i) {
        // The sums are formed as int, so they cannot overflow before being clamped: 30000 and
        // 10000 give 40000, stored as 32767, and 20000.
        const int l = mid[i] + side[i], r = mid[i] - side[i];
        left[i] = int16_t(l > 32767 ? 32767 : l < -32768 ? -32768 : l);
        right[i] = int16_t(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
    }
    *leftCount = *rightCount = kFrameSamples;
    return 0;
}

uint8_t siren14_version(char* text) {
    // With the 11 characters of __DATE__, the five separators and the final zero this takes 53
    // bytes; longer parts must still fit SIREN14_VERSION_SIZE.
    const char* parts[] = {"IS14 decoder 1.0", __DATE__, "racegame", "klarCore", "xxxx"};
    char* p = text;
    for (const char* s : parts) {
        const size_t n = std::strlen(s);
        std::memcpy(p, s, n);
        p += n;
        *p++ = '/';
    }
    *p = '\0';
    return 0;
}
