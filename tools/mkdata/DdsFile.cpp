#include "mkdata/DdsFile.h"

#include <algorithm>
#include <cstring>

#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

struct stLayout {
    uint32_t r, g, b, a;
    int bytes;
    const char* fourCC;
};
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

void Put32(std::string& s, size_t off, uint32_t v) { std::memcpy(&s[off], &v, 4); }

// Scales an 8-bit channel into the bits of a mask.
uint32_t Pack(uint8_t v, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return ((static_cast<uint32_t>(v) * max + 127) / 255) << shift;
}

uint16_t To565(const stRGBA& c) {
    return static_cast<uint16_t>(Pack(c.r, 0xF800) | Pack(c.g, 0x7E0) | Pack(c.b, 0x1F));
}

void ColorBlock(std::string& out, const stRGBA& c) {
    const uint16_t v = To565(c);
    // Both end colours equal and every index 0: the block is that colour.
    out.append(reinterpret_cast<const char*>(&v), 2);
    out.append(reinterpret_cast<const char*>(&v), 2);
    out.append(4, '\0');
}

void Block(std::string& out, emDdsFormat f, const stRGBA& c) {
    if (f == DDS_DXT3) {
        const char a4 = static_cast<char>((c.a >> 4) | (c.a & 0xF0));
        out.append(8, a4);
    } else if (f == DDS_DXT5) {
        out.push_back(static_cast<char>(c.a));
        out.push_back(static_cast<char>(c.a));
        out.append(6, '\0');
    }
    ColorBlock(out, c);
}

}  // namespace

const char* DdsFormatName(emDdsFormat f) {
    static const char* const names[DDS_FORMAT_COUNT] = {
        "rgb888", "argb8888", "rgb565", "argb1555", "argb4444", "rgb332", "dxt1", "dxt1a", "dxt3", "dxt5"};
    return names[f];
}

stRGBA PaletteColor(int level, int face) {
    static const stRGBA kPalette[] = {{255, 0, 0, 255},    {0, 255, 0, 255},   {0, 0, 255, 255},
                                      {255, 255, 0, 255},  {0, 255, 255, 255}, {255, 0, 255, 255},
                                      {255, 255, 255, 255}};
    return kPalette[(level * 6 + face) % 7];
}

std::string WriteDds(emDdsFormat f, int width, int height, int mipCount, bool cubeMap,
                     const tdPixelFn& pixel) {
    const stLayout& l = kLayouts[f];
    std::string s(128, '\0');
    std::memcpy(&s[0], "DDS ", 4);
    Put32(s, 0x04, 124);
    Put32(s, 0x08, 0x1007 | (mipCount > 1 ? 0x20000 : 0));
    Put32(s, 0x0c, static_cast<uint32_t>(height));
    Put32(s, 0x10, static_cast<uint32_t>(width));
    Put32(s, 0x1c, static_cast<uint32_t>(mipCount));
    Put32(s, 0x4c, 32);
    if (l.fourCC) {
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
    Put32(s, 0x70, cubeMap ? 0xFE00 : 0);
    const int levels = std::max(mipCount, 1);
    for (int face = 0; face < (cubeMap ? 6 : 1); ++face)
        for (int level = 0; level < levels; ++level) {
            const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
            if (l.fourCC) {
                for (int by = 0; by < (h + 3) / 4; ++by)
                    for (int bx = 0; bx < (w + 3) / 4; ++bx) Block(s, f, pixel(level, face, bx * 4, by * 4));
                continue;
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const stRGBA c = pixel(level, face, x, y);
                    const uint32_t v = Pack(c.r, l.r) | Pack(c.g, l.g) | Pack(c.b, l.b) | Pack(c.a, l.a);
                    s.append(reinterpret_cast<const char*>(&v), static_cast<size_t>(l.bytes));
                }
        }
    return s;
}

namespace {
bool WriteSampleTextures(const std::string& root, std::string& error) {
    const tdPixelFn palette = [](int level, int face, int, int) { return PaletteColor(level, face); };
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
    for (int f = 0; f < DDS_FORMAT_COUNT; ++f) {
        const emDdsFormat fmt = static_cast<emDdsFormat>(f);
        files.push_back({std::string("data/model/sample/tex/") + DdsFormatName(fmt) + ".dds",
                         WriteDds(fmt, 16, 16, 5, false, palette)});
    }
    for (const stFile& f : files)
        if (!WriteDataFile(root, f.path, f.bytes, error)) return false;
    return true;
}
}  // namespace

MKDATA_WRITER("model/textures", WriteSampleTextures);

}  // namespace nsMkdata
