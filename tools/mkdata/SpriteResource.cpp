#include "mkdata/SpriteResource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "common/ImageTable.h"
#include "common/PixcamImageResourceManager.h"
#include "common/SpriteFontTable.h"
#include "mkdata/PictureWords.h"
#include "mkdata/Mkdata.h"
#include "mkdata/Shapes.h"
#include "mkdata/TextDraw.h"

namespace nsMkdata {

namespace {

// The sprite programs: the texel times "modulate" plus "offset"; the mask
// program also multiplies by the mask picture's alpha.
const char kSpriteFrag[] =
    "uniform sampler2D texture;\n"
    "uniform vec4 modulate;\n"
    "uniform vec4 offset;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(texture, gl_TexCoord[0].st) * modulate + offset;\n"
    "}\n";
const char kSpriteMaskFrag[] =
    "uniform sampler2D texture;\n"
    "uniform vec4 modulate;\n"
    "uniform vec4 offset;\n"
    "uniform sampler2D mask_tex;\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, gl_TexCoord[0].st) * modulate + offset;\n"
    "    c.a *= texture2D(mask_tex, gl_TexCoord[1].st).a;\n"
    "    gl_FragColor = c;\n"
    "}\n";

const char* RelPath(int id) {
    if (id < 2 || id >= IMAGE_FILE_COUNT) return nullptr;
    const char* p = ImageFileList[id].fileName;
    return p && *p ? p : nullptr;
}

std::map<int, std::pair<float, float>>& Scales() {
    static std::map<int, std::pair<float, float>> s;
    return s;
}

// Texture sides are kept within this (larger pictures are drawn enlarged).
constexpr int kMaxSide = 1024;

std::string Picture(int id, const tdPixelFn& pixel) {
    const clImageResourceManager::stFileData& row = ImageFileList[id];
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    // Large pictures are block-compressed to keep the tree small.
    const bool big = w * h > 256 * 256;
    const emDdsFormat format =
        big ? (row.alpha ? DDS_DXT5 : DDS_DXT1) : (row.alpha ? DDS_ARGB8888 : DDS_RGB888);
    // The sprite layer samples at (u, 1 - v): the file holds the bottom row
    // first, so pixel functions here are written top down.
    return WriteDds(format, w, h, 1, false,
                    [&pixel, h](int level, int face, int x, int y) { return pixel(level, face, x, h - 1 - y); });
}

// The font whose pages include picture `id`, or null.
const stSpriteFontData* FontOfPage(int id) {
    for (const stSpriteFontData& f : font_table) {
        const int pages = (f.glyphCount + f.cellsPerPage - 1) / f.cellsPerPage;
        for (int p = 0; p < pages; ++p)
            if (f.pages[p] == id) return &f;
    }
    return nullptr;
}

bool WriteAllSprites(const std::string& root, std::string& error) {
    if (!TextFacesReady(&error)) return false;
    for (int id = 2; id < IMAGE_FILE_COUNT; ++id)
        if (RelPath(id) && !WriteSpritePicture(root, id, error)) return false;
    std::string photo(PIXCAM_BUFFER_SIZE, '\0');
    for (int y = 0; y < PIXCAM_SIZE_H; ++y)
        for (int x = 0; x < PIXCAM_SIZE_W; ++x) {
            const stRGBA c = NoDataPixel(x, y);
            const size_t o = (static_cast<size_t>(y) * PIXCAM_SIZE_W + x) * 3;
            photo[o] = static_cast<char>(c.r);
            photo[o + 1] = static_cast<char>(c.g);
            photo[o + 2] = static_cast<char>(c.b);
        }
    return WriteDataFile(root, "data/other/pixcam_nodata.bin", photo, error);
}

bool WriteSpriteShaders(const std::string& root, std::string& error) {
    return WriteDataFile(root, "data/shader/resource/sprite.frag", kSpriteFrag, error) &&
           WriteDataFile(root, "data/shader/resource/sprite_mask.frag", kSpriteMaskFrag, error);
}

// A font page: each cell holds its character's glyph from the text face,
// sized to the font's line pitch, on the line and inside the character's
// advance (half-width characters advance by halfAdvance, the others by
// fullAdvance; the advance starts (cellWidth - fullAdvance) / 2 into the
// cell), in the page's colour on clear, so neighbours never overlap.
std::string FontPage(int id, const stSpriteFontData& font, stRGBA fill) {
    int count = 0;
    const uint32_t* codes = SpriteFontCodes(static_cast<FONT_ID>(&font - font_table), &count);
    const int pages = (font.glyphCount + font.cellsPerPage - 1) / font.cellsPerPage;
    int page = 0;
    while (page < pages && font.pages[page] != id) ++page;
    const int first = page * font.cellsPerPage;
    const int line = std::min(font.fullAdvance, font.cellHeight);
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h, 0);
    // Half-width characters from the fixed-pitch face at the size whose
    // advance is the font's (0.6 of the size), the others at the line pitch.
    const int halfPx = std::max(6, std::min(line, font.halfAdvance * 5 / 3));
    const int fullPx = std::max(6, line * 9 / 10);
    for (int cell = 0; cell < font.cellsPerPage; ++cell) {
        const int g = first + cell;
        if (g >= font.glyphCount || g >= count) break;
        const uint32_t code = codes[g];
        if (code == WHSPC || code == WSPC) continue;
        const int col = cell % font.columns, row = cell / font.columns;
        if (row >= font.rows) break;
        const bool half = code < 128;
        const int px = half ? halfPx : fullPx;
        int asc = 0, desc = 0;
        FaceMetrics(px, &asc, &desc);
        const stGlyphImage& glyph = Glyph(code, px, half);
        const int advance = half ? font.halfAdvance : font.fullAdvance;
        const int left = col * font.cellWidth + (font.cellWidth - font.fullAdvance) / 2;
        const int top = row * font.cellHeight + (font.cellHeight - line) / 2;
        // Centred in the advance, its baseline where the face's ascender puts it in the line.
        const int penX = left + (advance - glyph.advance) / 2;
        const int baseline = top + (line - (asc + desc)) / 2 + asc;
        for (int gy = 0; gy < glyph.h; ++gy)
            for (int gx = 0; gx < glyph.w; ++gx) {
                const int x = penX + glyph.left + gx, y = baseline - glyph.top + gy;
                if (x < left || x >= left + advance || y < top || y >= top + line || x >= w || y >= h) continue;
                alpha[static_cast<size_t>(y) * w + x] = glyph.alpha[static_cast<size_t>(gy) * glyph.w + gx];
            }
    }
    return Picture(id, [&](int, int, int x, int y) {
        const uint8_t a = alpha[static_cast<size_t>(y) * w + x];
        return stRGBA{fill.r, fill.g, fill.b, a};
    });
}

// The plain picture: a panel in its colour, with `text` (if any) across it.
std::string TextPicture(int id, const std::string& text, stRGBA ink) {
    const stRGBA fill = SpriteColor(id);
    int w = 0, h = 0;
    PictureTextureSize(id, &w, &h);
    const bool alpha = ImageFileList[id].alpha;
    const float side = static_cast<float>(std::min(w, h));
    float radius = std::max(1.0f, side / 8), rim = std::max(1.0f, std::round(side / 24));
    // A background over the whole screen has no rim or corners.
    const auto scale = Scales().find(id);
    const float sx = scale != Scales().end() ? scale->second.first : 1, sy = scale != Scales().end() ? scale->second.second : 1;
    if (ImageFileList[id].size[0] * sx >= 1200 && ImageFileList[id].size[1] * sy >= 680) radius = 0, rim = 0;
    const clTextLayout layout(text, w, h, 0, static_cast<int>(rim) + std::max(1, static_cast<int>(side) / 16));
    return Picture(id, [&](int, int, int x, int y) {
        const stRGBA panel = rim > 0 ? PanelPixel(x, y, w, h, fill, alpha, radius, rim) : fill;
        const uint8_t a = text.empty() ? 0 : layout.coverage(x, y);
        return a ? Over(panel, stRGBA{ink.r, ink.g, ink.b, panel.a}, a / 255.0f) : panel;
    });
}

}  // namespace

stRGBA SpriteColor(int id) {
    // Spread consecutive ids over clearly different colours.
    const unsigned h = static_cast<unsigned>(id) * 2654435761u;
    return {static_cast<uint8_t>(64 + (h >> 24) % 192), static_cast<uint8_t>(64 + (h >> 16) % 192),
            static_cast<uint8_t>(64 + (h >> 8) % 192), 255};
}

stRGBA NoDataPixel(int x, int y) {
    const uint8_t v = ((x + y) / 8) % 2 ? 96 : 160;
    return {v, v, v, 255};
}

bool WriteSpritePicture(const std::string& root, int id, std::string& error) {
    const char* rel = RelPath(id);
    if (!rel) {
        error = "image " + std::to_string(id) + " has no file";
        return false;
    }
    // Glyphs are white: a text takes the colour its drawer modulates it with,
    // whichever page a character lies on.
    if (const stSpriteFontData* font = FontOfPage(id))
        return WriteDataFile(root, rel, FontPage(id, *font, {255, 255, 255, 255}), error);
    tdPixelFn painted;
    if (PaintedPicture(id, &painted)) return WriteDataFile(root, rel, Picture(id, painted), error);
    stRGBA ink = TextInk(SpriteColor(id));
    const std::string text = PictureText(id, &ink);
    return WriteDataFile(root, rel, TextPicture(id, text, ink), error);
}

bool WriteSpritePictureText(const std::string& root, int id, const std::string& text, std::string& error,
                            const stRGBA* ink) {
    const char* rel = RelPath(id);
    if (!rel) {
        error = "image " + std::to_string(id) + " has no file";
        return false;
    }
    return WriteDataFile(root, rel, TextPicture(id, text, ink ? *ink : TextInk(SpriteColor(id))), error);
}

void NotePictureScale(int id, float sx, float sy) {
    sx = std::fabs(sx), sy = std::fabs(sy);
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
    if (id < 0) {
        // A damaged animation's id may be any int, INT_MIN too.
        if (id < -IMAGE_UV_COUNT) return;
        const int row = -id;
        if (row >= IMAGE_UV_COUNT) return;
        // A rectangle's atlas is written at the largest scale any of its rectangles is drawn at.
        id = ImageUVList[row].imageId;
    }
    if (id <= 0 || id >= IMAGE_FILE_COUNT) return;
    std::pair<float, float>& s = Scales()[id];
    s.first = std::max(s.first, sx);
    s.second = std::max(s.second, sy);
}

void PictureTextureSize(int id, int* w, int* h) {
    const int rw = static_cast<int>(ImageFileList[id].size[0]), rh = static_cast<int>(ImageFileList[id].size[1]);
    float sx = 1, sy = 1;
    const auto it = Scales().find(id);
    // Font pages keep the cell grid the font table gives in pixels.
    if (it != Scales().end() && !FontOfPage(id)) sx = std::max(1.0f, it->second.first), sy = std::max(1.0f, it->second.second);
    // Enlarged within kMaxSide a side (a picture larger than that keeps its own size).
    float tw = rw * sx, th = rh * sy;
    const float over = std::max(tw, th) / std::max<float>(kMaxSide, std::max(rw, rh));
    if (over > 1) tw /= over, th /= over;
    // Whole blocks of four for the compressed formats, never below the row's size.
    const auto side = [](float v, int row) {
        const int n = std::max(row, static_cast<int>(std::lround(v)));
        return n > 4 && n % 4 ? n + 4 - n % 4 : n;
    };
    *w = std::max(1, std::min(std::max(kMaxSide, rw), side(tw, rw)));
    *h = std::max(1, std::min(std::max(kMaxSide, rh), side(th, rh)));
}

namespace {
std::vector<tdPicturePainterFn>& Painters() {
    static std::vector<tdPicturePainterFn> s_painters;
    return s_painters;
}
}  // namespace

stPicturePainterRegistrar::stPicturePainterRegistrar(tdPicturePainterFn fn) { Painters().push_back(fn); }

bool PaintedPicture(int id, tdPixelFn* pixel) {
    for (tdPicturePainterFn fn : Painters())
        if (fn(id, pixel)) return true;
    return false;
}

bool WriteSpritePictureColor(const std::string& root, int id, stRGBA colour, std::string& error) {
    const char* rel = RelPath(id);
    if (!rel) {
        error = "image " + std::to_string(id) + " has no file";
        return false;
    }
    return WriteDataFile(root, rel, Picture(id, [colour](int, int, int, int) { return colour; }), error);
}

}  // namespace nsMkdata

MKDATA_WRITER("sprite/resource", nsMkdata::WriteAllSprites);
// After "shader/resource" in name order, so these replace its generic sources.
MKDATA_WRITER("sprite/shader", nsMkdata::WriteSpriteShaders);
