// Writer of DDS textures in every pixel format the texture table reads. Each
// level of each face is filled by a colour function, so tests can tell the
// levels and faces apart when they read the texture back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nsMkdata {

enum emDdsFormat {
    DDS_RGB888,    // 24-bit, no alpha
    DDS_ARGB8888,  // 32-bit with alpha
    DDS_RGB565,
    DDS_ARGB1555,
    DDS_ARGB4444,
    DDS_RGB332,
    DDS_DXT1,
    DDS_DXT1A,  // DXT1 with the alpha-pixels flag
    DDS_DXT3,
    DDS_DXT5,
    DDS_FORMAT_COUNT
};

struct stRGBA {
    uint8_t r, g, b, a;
};
// Colour of pixel (x, y) of a level and face. Compressed formats store
// blocks of one or two colours (and alphas) exactly; further colours in a
// block take the nearer of the two.
using tdPixelFn = std::function<stRGBA(int level, int face, int x, int y)>;

std::string WriteDds(emDdsFormat format, int width, int height, int mipCount, bool cubeMap,
                     const tdPixelFn& pixel);
// A solid colour per level and face from a palette of pure colours, which
// every format stores exactly.
stRGBA PaletteColor(int level, int face);
const char* DdsFormatName(emDdsFormat format);

}  // namespace nsMkdata
