#include "mkdata/SpriteResource.h"

#include <algorithm>
#include <cstring>

#include "common/ImageTable.h"
#include "common/PixcamImageResourceManager.h"
#include "common/SpriteFontTable.h"
#include "mkdata/BitmapText.h"
#include "mkdata/Mkdata.h"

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

std::string Picture(int id, const tdPixelFn& pixel) {
    const clImageResourceManager::stFileData& row = ImageFileList[id];
    const int w = static_cast<int>(row.size[0]), h = static_cast<int>(row.size[1]);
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

// The id in binary as 12 white or black bars across the top eighth; false
// below the bars.
bool BarPixel(int id, int w, int x, int y, stRGBA* out) {
    const int bar = w >= 12 ? x * 12 / w : 12;
    if (y >= 8 || bar >= 12) return false;
    const uint8_t v = (id >> (11 - bar)) & 1 ? 255 : 0;
    *out = stRGBA{v, v, v, 255};
    return true;
}

// A font page: where a cell holds an ASCII character its glyph, scaled by
// whole steps into the character's advance and centred on the line; every
// other cell but the spaces a block inset by two pixels. Clear around both, so each
// character shows where it is.
std::string FontPage(int id, const stSpriteFontData& font, stRGBA fill) {
    int count = 0;
    const uint32_t* codes = SpriteFontCodes(static_cast<FONT_ID>(&font - font_table), &count);
    const int pages = (font.glyphCount + font.cellsPerPage - 1) / font.cellsPerPage;
    int page = 0;
    while (page < pages && font.pages[page] != id) ++page;
    const int first = page * font.cellsPerPage;
    const int line = std::min(font.fullAdvance, font.cellHeight);
    return Picture(id, [&](int, int, int x, int y) {
        const int col = x / font.cellWidth, row = y / font.cellHeight;
        if (col >= font.columns || row >= font.rows) return stRGBA{0, 0, 0, 0};
        const int g = first + row * font.columns + col;
        const int cx = x % font.cellWidth, cy = y % font.cellHeight;
        if (g < count && (codes[g] == WHSPC || codes[g] == WSPC)) return stRGBA{0, 0, 0, 0};
        if (g < font.glyphCount && g < count && HasAsciiGlyph(codes[g])) {
            // Half-width characters advance by halfAdvance, the others by fullAdvance;
            // the advance starts (cellWidth - fullAdvance) / 2 into the cell.
            const int advance = codes[g] < 128 ? font.halfAdvance : font.fullAdvance;
            const int sx = std::max(1, (advance - 1) / GLYPH_W), sy = std::max(1, (line - 2) / GLYPH_H);
            const int left = (font.cellWidth - font.fullAdvance) / 2 + (advance - GLYPH_W * sx) / 2;
            const int top = (font.cellHeight - GLYPH_H * sy) / 2;
            const int gx = cx - left, gy = cy - top;
            const bool on = gx >= 0 && gy >= 0 && AsciiGlyphPixel(codes[g], gx / sx, gy / sy);
            return on ? fill : stRGBA{0, 0, 0, 0};
        }
        const bool inside = cx >= 2 && cy >= 2 && cx < font.cellWidth - 2 && cy < font.cellHeight - 2;
        return inside ? fill : stRGBA{0, 0, 0, 0};
    });
}

// The plain picture: its colour under the id bar code, with `text` (if any)
// across the part below the bars.
std::string TextPicture(int id, const std::string& text, stRGBA ink) {
    const stRGBA fill = SpriteColor(id);
    const int w = static_cast<int>(ImageFileList[id].size[0]), h = static_cast<int>(ImageFileList[id].size[1]);
    const int top = w >= 12 && h > 16 ? 8 : 0;
    const clBitmapTextLayout layout(text, w, h - top);
    return Picture(id, [&](int, int, int x, int y) {
        stRGBA bar;
        if (BarPixel(id, w, x, y, &bar)) return bar;
        return !text.empty() && layout.ink(x, y - top) ? ink : fill;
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
    if (const stSpriteFontData* font = FontOfPage(id))
        return WriteDataFile(root, rel, FontPage(id, *font, SpriteColor(id)), error);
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

bool WriteSpritePictureStem(const std::string& root, int id, std::string& error) {
    return WriteSpritePictureText(root, id, PictureStem(id), error);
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
