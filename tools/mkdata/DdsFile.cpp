/*
 * Builds DDS textures in memory from a colour function and writes a set of samples. WriteDds lays
 * down the header, then asks the function for the pixels of each level of each face. Uncompressed
 * pixels are packed by channel mask; compressed ones are gathered in 4 x 4 blocks, whose alpha
 * half, if the format has one, goes out before the colour half. One layout table feeds both the
 * header masks and the packing, so the two agree. Numbers are copied in the host's byte order,
 * which must be little-endian as the format requires.
 */
#include "mkdata/DdsFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

// Channel masks, and the size in bytes of a pixel, or of a 4 x 4 block when compressed. A null
// fourCC selects the uncompressed path in WriteDds.
struct stLayout {
    uint32_t r, g, b, a;
    int bytes;
    const char* fourCC;
};
// Indexed by emDdsFormat, so rows must keep the enum's order. DXT1 stands twice because DXT1A
// shares its code and differs in a header flag and in how Block encodes.
const stLayout kLayouts[DDS_FORMAT_COUNT] = {
    {0xFF0000, 0xFF00, 0xFF, 0, 3, nullptr},
    {0xFF0000, 0xFF00, 0xFF, 0xFF000000, 4, nullptr},
    {0xF800, 0x7E0, 0x1F, 0, 2, nullptr},
    {0x7C00, 0x3E0, 0x1F, 0x8000, 2, nullptr},
    {0xF00, 0xF0, 0xF, 0xF000, 2, nullptr},
    {0xE0, 0x1C, 0x3, 0, 1, nullptr},
    {0, 0, 0, 0, 8, "DXT1"},
    {0, 0, 0, 0, 8, "DXT1"},
    {0, 0, 0, 0, 16, "DXT3"},
    {0, 0, 0, 0, 16, "DXT5"},
};

// Overwrites four bytes in place and never grows s, which must already reach off + 4.
void Put32(std::string& s, size_t off, uint32_t v) { std::memcpy(&s[off], &v, 4); }

// Scales an 8-bit channel into the bits of a mask.
uint32_t Pack(uint8_t v, uint32_t mask) {
    // A format without this channel; the search below would find no set bit and never end.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // The largest value the mask holds; adding 127 rounds to nearest. 200 into 0x7E0: shift 5, max
    // 63, 12727 / 255 = 49. A one-bit alpha turns on at 128.
    const uint32_t max = mask >> shift;
    return ((static_cast<uint32_t>(v) * max + 127) / 255) << shift;
}

uint16_t To565(const stRGBA& c) {
    return static_cast<uint16_t>(Pack(c.r, 0xF800) | Pack(c.g, 0x7E0) | Pack(c.b, 0x1F));
}


// Repeats the top bits in the low ones so full scale stays full: 31 becomes 248 | 7 = 255, not
// 248. Block thus measures distances against full-range colours.
stRGBA From565(uint16_t v) {
    const int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return {static_cast<uint8_t>((r << 3) | (r >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
            static_cast<uint8_t>((b << 3) | (b >> 2)), 255};
}

// Squared distance suffices for comparing; alpha takes no part.
int Distance2(const stRGBA& a, const stRGBA& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// The alpha half of a DXT5 block: the block's lowest and highest alpha as
// end points with the six steps between them, each pixel taking the nearest
// (one or two alpha values are stored exactly).
void AlphaBlock(std::string& out, const stRGBA (&px)[16]) {
    uint8_t hi = 0, lo = 255;
    for (const stRGBA& p : px) hi = std::max(hi, p.a), lo = std::min(lo, p.a);
    out.push_back(static_cast<char>(hi));
    out.push_back(static_cast<char>(lo));
    uint64_t bits = 0;
    // With equal end points the zero indices already pick the right value. Otherwise hi comes
    // first, and first > second is what selects the eight-level mode in DXT5.
    if (hi != lo) {
        int level[8];
        level[0] = hi, level[1] = lo;
        // For hi 255 and lo 0, level 2 is 1530 / 7 = 218 and level 7 is 36.
        for (int i = 2; i < 8; ++i) level[i] = ((8 - i) * hi + (i - 1) * lo) / 7;
        for (int i = 0; i < 16; ++i) {
            int best = 0;
            for (int k = 1; k < 8; ++k)
                if (std::abs(px[i].a - level[k]) < std::abs(px[i].a - level[best])) best = k;
            // Three bits a pixel, pixel 0 lowest: 48 bits, hence the six bytes below.
            bits |= static_cast<uint64_t>(best) << (3 * i);
        }
    }
    for (int i = 0; i < 6; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
}

// One compressed block of the 4 x 4 pixels px. The colour end points are the
// two visible pixels farthest apart, with the two colours between them, so a
// block of one colour, or of two (a glyph on a clear page, a bar on its
// picture), is stored exactly and the edges of antialiased letters keep
// their steps. A DXT1 block with clear pixels (DXT1A) uses the three-colour
// mode, index 3 standing for clear.
void Block(std::string& out, emDdsFormat f, const stRGBA (&px)[16]) {
    // DXT3 keeps the top four bits of each alpha, the even pixel in the low half: 0x80 then 0xFF
    // gives 0xF8.
    if (f == DDS_DXT3) {
        for (int i = 0; i < 16; i += 2)
            out.push_back(static_cast<char>((px[i].a >> 4) | (px[i + 1].a & 0xF0)));
    } else if (f == DDS_DXT5) {
        AlphaBlock(out, px);
    }
    // Colour end points from the visible pixels, so a clear pixel's colour
    // never takes an end point.
    const bool alphaMatters = f != DDS_DXT1;
    const bool punchThrough = f == DDS_DXT1A;
    int visible[16], n = 0;
    for (int i = 0; i < 16; ++i)
        if (!alphaMatters || px[i].a != 0) visible[n++] = i;
    // A wholly clear block still needs an end point, so pixel 0 stands in.
    if (n == 0) visible[n++] = 0;
    int e0 = visible[0], e1 = visible[0], far = -1;
    // A block of one colour (most of a picture) needs no search.
    bool flat = true;
    for (int a = 1; a < n && flat; ++a) flat = Distance2(px[visible[a]], px[visible[0]]) == 0;
    // Tries at most 120 pairs; far starts at -1 so the first pair is always taken.
    for (int a = 0; a < n && !flat; ++a)
        for (int b = a + 1; b < n; ++b) {
            const int d = Distance2(px[visible[a]], px[visible[b]]);
            if (d > far) far = d, e0 = visible[a], e1 = visible[b];
        }
    uint16_t v0 = To565(px[e0]), v1 = To565(px[e1]);
    // Four-colour blocks need the larger end point first, three-colour ones the smaller.
    if (punchThrough ? v0 > v1 : v0 < v1) std::swap(v0, v1);
    out.append(reinterpret_cast<const char*>(&v0), 2);
    out.append(reinterpret_cast<const char*>(&v1), 2);
    const stRGBA c0 = From565(v0), c1 = From565(v1);
    // If both end points round to the same 565 value, only entries 0 and 1 are searched. A DXT1
    // decoder then reads index 3 as clear or black, so it must not be chosen.
    stRGBA palette[4] = {c0, c1, c0, c1};
    int colours = 2;
    if (v0 != v1) {
        if (!punchThrough) {
            palette[2] = {static_cast<uint8_t>((2 * c0.r + c1.r) / 3), static_cast<uint8_t>((2 * c0.g + c1.g) / 3),
                          static_cast<uint8_t>((2 * c0.b + c1.b) / 3), 255};
            palette[3] = {static_cast<uint8_t>((c0.r + 2 * c1.r) / 3), static_cast<uint8_t>((c0.g + 2 * c1.g) / 3),
                          static_cast<uint8_t>((c0.b + 2 * c1.b) / 3), 255};
            colours = 4;
        } else {
            palette[2] = {static_cast<uint8_t>((c0.r + c1.r) / 2), static_cast<uint8_t>((c0.g + c1.g) / 2),
                          static_cast<uint8_t>((c0.b + c1.b) / 2), 255};
            // Leaves index 3 out of the colour search, reserved for pixels with alpha below 128.
            colours = 3;
        }
    }
    uint32_t idx = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0;
        if (punchThrough && px[i].a < 128) {
            best = 3;
        } else {
            for (int k = 1; k < colours; ++k)
                if (Distance2(px[i], palette[k]) < Distance2(px[i], palette[best])) best = k;
        }
        idx |= static_cast<uint32_t>(best) << (2 * i);
    }
    out.append(reinterpret_cast<const char*>(&idx), 4);
}

}  // namespace

// Also the file name stem of the per-format samples; f must be below DDS_FORMAT_COUNT.
const char* DdsFormatName(emDdsFormat f) {
    static const char* const names[DDS_FORMAT_COUNT] = {
        "rgb888", "argb8888", "rgb565", "argb1555", "argb4444", "rgb332", "dxt1", "dxt1a", "dxt3", "dxt5"};
    return names[f];
}

stRGBA PaletteColor(int level, int face) {
    static const stRGBA kPalette[] = {{255, 0, 0, 255},    {0, 255, 0, 255},   {0, 0, 255, 255},
                                      {255, 255, 0, 255},  {0, 255, 255, 255}, {255, 0, 255, 255},
                                      {255, 255, 255, 255}};
    // The six faces of a level get six different colours, and a face changes colour from one level
    // to the next: level 0 face 0 is entry 0, level 1 face 0 entry 6.
    return kPalette[(level * 6 + face) % 7];
}

std::string WriteDds(emDdsFormat f, int width, int height, int mipCount, bool cubeMap,
                     const tdPixelFn& pixel) {
    const stLayout& l = kLayouts[f];
    // Four bytes of magic and the 124-byte header; fields not set below stay zero.
    std::string s(128, '\0');
    std::memcpy(&s[0], "DDS ", 4);
    Put32(s, 0x04, 124);
    Put32(s, 0x08, 0x1007 | (mipCount > 1 ? 0x20000 : 0));
    Put32(s, 0x0c, static_cast<uint32_t>(height));
    Put32(s, 0x10, static_cast<uint32_t>(width));
    Put32(s, 0x1c, static_cast<uint32_t>(mipCount));
    Put32(s, 0x4c, 32);
    if (l.fourCC) {
        // 0x4 marks a fourCC format, 0x1 alpha pixels.
        Put32(s, 0x50, 0x4 | (f == DDS_DXT1A ? 0x1 : 0));
        std::memcpy(&s[0x54], l.fourCC, 4);
    } else {
        Put32(s, 0x50, 0x40 | (l.a ? 0x1 : 0));
        Put32(s, 0x58, static_cast<uint32_t>(l.bytes * 8));
        Put32(s, 0x5c, l.r);
        Put32(s, 0x60, l.g);
        Put32(s, 0x64, l.b);
        Put32(s, 0x68, l.a);
    }
    Put32(s, 0x6c, 0x1000 | (mipCount > 1 ? 0x400008 : 0) | (cubeMap ? 0x8 : 0));
    // The cube map bit 0x200 plus the six face bits.
    Put32(s, 0x70, cubeMap ? 0xFE00 : 0);
    const int levels = std::max(mipCount, 1);
    // Each face carries its whole mip chain before the next face starts, the order DDS readers
    // expect.
    for (int face = 0; face < (cubeMap ? 6 : 1); ++face)
        for (int level = 0; level < levels; ++level) {
            // Sides stop at 1, so a non-square chain can go on after its short side runs out.
            const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
            if (l.fourCC) {
                // Rounds up, so a 2 x 2 level still takes one full block.
                for (int by = 0; by < (h + 3) / 4; ++by)
                    for (int bx = 0; bx < (w + 3) / 4; ++bx) {
                        // Pixels past an edge repeat the last row or column.
                        stRGBA px[16];
                        for (int i = 0; i < 16; ++i)
                            px[i] = pixel(level, face, std::min(bx * 4 + i % 4, w - 1), std::min(by * 4 + i / 4, h - 1));
                        Block(s, f, px);
                    }
                continue;
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const stRGBA c = pixel(level, face, x, y);
                    const uint32_t v = Pack(c.r, l.r) | Pack(c.g, l.g) | Pack(c.b, l.b) | Pack(c.a, l.a);
                    // The low bytes of v go out first, so RGB888 is stored blue, green, red. Rows
                    // get no padding.
                    s.append(reinterpret_cast<const char*>(&v), static_cast<size_t>(l.bytes));
                }
        }
    return s;
}

namespace {
bool WriteSampleTextures(const std::string& root, std::string& error) {
    const tdPixelFn palette = [](int level, int face, int, int) { return PaletteColor(level, face); };
    // The squares are 4 x 4 and line up with the blocks, so a compressed block here has a single
    // colour.
    const tdPixelFn grey = [](int, int, int x, int y) {
        const uint8_t v = static_cast<uint8_t>(((x / 4 + y / 4) % 2) ? 200 : 120);
        return stRGBA{v, v, v, 255};
    };
    struct stFile {
        std::string path, bytes;
    };
    std::vector<stFile> files = {
        {"data/model/car/othercar/ot_m1_body.dds", WriteDds(DDS_DXT1, 64, 64, 7, false, palette)},
        {"data/model/car/othercar/ot_m1_tire.dds", WriteDds(DDS_RGB565, 16, 16, 1, false, grey)},
        {"data/model/stage/sample/road_asphalt.dds", WriteDds(DDS_DXT5, 64, 64, 7, false, grey)},
        {"data/model/sample/tex/sky_cube.dds", WriteDds(DDS_DXT1, 16, 16, 3, true, palette)},
        {"data/model/sample/tex/sky_cube_rgb.dds", WriteDds(DDS_RGB888, 8, 8, 1, true, palette)},
        {"data/model/sample/tex/pixel_NEAREST.dds", WriteDds(DDS_ARGB8888, 8, 8, 1, false, palette)},
        {"data/model/sample/tex/alpha_binary.dds",
         WriteDds(DDS_ARGB8888, 16, 16, 1, false,
                  [](int, int, int x, int) {
                      return stRGBA{90, 90, 90, static_cast<uint8_t>(x % 4 ? 255 : 0)};
                  })},
        {"data/model/sample/tex/alpha_partial.dds", WriteDds(DDS_ARGB8888, 16, 16, 1, false,
                                                           [](int, int, int, int) {
                                                               return stRGBA{200, 220, 255, 128};
                                                           })},
    };
    // Five levels take 16 x 16 down to 1 x 1, so each compressed format also gets levels smaller
    // than a block.
    for (int f = 0; f < DDS_FORMAT_COUNT; ++f) {
        const emDdsFormat fmt = static_cast<emDdsFormat>(f);
        files.push_back({std::string("data/model/sample/tex/") + DdsFormatName(fmt) + ".dds",
                         WriteDds(fmt, 16, 16, 5, false, palette)});
    }
    // Stops at the first failure; files written before it stay.
    for (const stFile& f : files)
        if (!WriteDataFile(root, f.path, f.bytes, error)) return false;
    return true;
}
}  // namespace

MKDATA_WRITER("model/textures", WriteSampleTextures);

}  // namespace nsMkdata
