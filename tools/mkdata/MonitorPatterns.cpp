// The monitor test's pictures as real patterns: colour bars over a grey
// ramp, a 64-pixel crosshatch, full white, a scroll strip whose stripes are
// numbered by their x position, and the two eye pictures "L" and "R"; the
// black and the white mask.
#include <memory>
#include <string>

#include "common/ImageTable.h"
#include "mkdata/PictureWords.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {
namespace {

constexpr stRGBA kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};
enum { BARS = 51, CROSS = 2, FULL_WHITE = 62, SCROLL = 243, LEFT_EYE = 485, RIGHT_EYE = 486 };
// The fader's and the screens' masks: black and white, as their names say.
enum { BLACK_MASK = 64, WHITE_MASK = 122 };
constexpr int kStripe = 160;

int Width(int id) {
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    return w;
}
int Height(int id) {
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    return h;
}

stRGBA Bars(int w, int h, int x, int y) {
    if (y >= h - h / 4) {
        const auto g = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
        return {g, g, g, 255};
    }
    static const stRGBA kBar[8] = {kWhite,         {255, 255, 0, 255}, {0, 255, 255, 255}, {0, 255, 0, 255},
                                   {255, 0, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255},   kBlack};
    return kBar[x * 8 / w];
}

// A big letter over one colour.
tdPixelFn Letter(int id, const char* letter, stRGBA fill) {
    auto layout = std::make_shared<clTextLayout>(letter, Width(id), Height(id));
    return [layout, fill](int, int, int x, int y) { return layout->ink(x, y) ? kWhite : fill; };
}

bool PaintMonitorPattern(int id, tdPixelFn* pixel) {
    if (id == BLACK_MASK || id == WHITE_MASK) {
        const stRGBA c = id == BLACK_MASK ? kBlack : kWhite;
        *pixel = [c](int, int, int, int) { return c; };
        return true;
    }
    if (id != BARS && id != CROSS && id != FULL_WHITE && id != SCROLL && id != LEFT_EYE && id != RIGHT_EYE)
        return false;
    const int w = Width(id), h = Height(id);
    switch (id) {
        case BARS:
            *pixel = [w, h](int, int, int x, int y) { return Bars(w, h, x, y); };
            break;
        case CROSS:
            *pixel = [](int, int, int x, int y) { return (x % 64 == 0 || y % 64 == 0) ? kWhite : kBlack; };
            break;
        case FULL_WHITE:
            *pixel = [](int, int, int, int) { return kWhite; };
            break;
        case SCROLL: {
            // Each stripe carries its left edge's x, so a moving shot shows how far it went.
            auto labels = std::make_shared<std::vector<clTextLayout>>();
            for (int x = 0; x < w; x += kStripe) labels->emplace_back(std::to_string(x), kStripe, h / 4);
            *pixel = [labels, h](int, int, int x, int y) {
                const int stripe = x / kStripe;
                const stRGBA fill = stripe % 2 ? stRGBA{0, 0, 160, 255} : stRGBA{160, 160, 0, 255};
                const int ly = y - (h * 3) / 8;
                if (ly >= 0 && ly < h / 4 && (*labels)[size_t(stripe)].ink(x % kStripe, ly)) return kWhite;
                return fill;
            };
            break;
        }
        case LEFT_EYE:
            *pixel = Letter(id, "L", {255, 0, 0, 255});
            break;
        default:
            *pixel = Letter(id, "R", {0, 0, 255, 255});
            break;
    }
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_PICTURE_PAINTER(nsMkdata::PaintMonitorPattern);
