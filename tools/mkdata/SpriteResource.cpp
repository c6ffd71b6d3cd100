#include "mkdata/SpriteResource.h"

#include <cstring>

#include "common/ImageTable.h"
#include "common/PixcamImageResourceManager.h"
#include "common/SpriteFontTable.h"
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
    return WriteDds(format, w, h, 1, false, pixel);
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
    const stRGBA fill = SpriteColor(id);
    const int w = static_cast<int>(ImageFileList[id].size[0]);
    if (const stSpriteFontData* font = FontOfPage(id)) {
        // A font page: every cell a block inset by two pixels, clear around
        // it, so each character shows where its cell is.
        const std::string pic = Picture(id, [font, fill](int, int, int x, int y) {
            const int cx = x % font->cellWidth, cy = y % font->cellHeight;
            const bool inside = x / font->cellWidth < font->columns && y / font->cellHeight < font->rows &&
                                cx >= 2 && cy >= 2 && cx < font->cellWidth - 2 && cy < font->cellHeight - 2;
            return inside ? fill : stRGBA{0, 0, 0, 0};
        });
        return WriteDataFile(root, rel, pic, error);
    }
    const std::string pic = Picture(id, [fill, id, w](int, int, int x, int y) {
        // The id in binary as 12 white or black bars across the top eighth.
        const int bar = w >= 12 ? x * 12 / w : 12;
        if (y < 8 && bar < 12) {
            const uint8_t v = (id >> (11 - bar)) & 1 ? 255 : 0;
            return stRGBA{v, v, v, 255};
        }
        return fill;
    });
    return WriteDataFile(root, rel, pic, error);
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
