// The default opponents' photos: every file the default photo sets name, once,
// as a raw 120 x 160 RGB photo with its own file name written across it in
// large letters, so a screen that shows one shows which file it is.
#include "mkdata/DefaultFace.h"

#include <set>

#include "common/PixcamImageResourceManager.h"
#include "game/ghost/Ghost.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

// 5 x 7 glyphs of the characters the photo names use, one row per byte (bit 4 left).
struct stGlyph {
    char c;
    unsigned char rows[7];
};

const stGlyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}}, {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}}, {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}}, {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}}, {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}}, {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}}, {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

const stGlyph* Glyph(char c) {
    for (const stGlyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

constexpr int kScale = 2;                 // each glyph pixel is 2 x 2
constexpr int kCellW = 6 * kScale;        // glyph and one column of space
constexpr int kCellH = 9 * kScale;        // glyph and two rows of space
constexpr int kLineChars = 120 / kCellW;  // 10

// The name split into lines of at most kLineChars, breaking after a '_' where it can.
std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines;
    std::string rest = name;
    while (rest.size() > static_cast<size_t>(kLineChars)) {
        size_t cut = rest.rfind('_', kLineChars - 1);
        cut = cut == std::string::npos ? kLineChars : cut + 1;
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(cut);
    }
    lines.push_back(rest);
    return lines;
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteDefaultFaces(const std::string& root, std::string& error) {
    for (const std::string& path : DefaultFaceFiles())
        if (!WriteDataFile(root, path, DefaultFacePhoto(path), error)) return false;
    return true;
}

}  // namespace

std::vector<std::string> DefaultFaceFiles() {
    std::set<std::string> names;
    for (const stGhostDefaultFaceList& set : ghost_defalut_face_list)
        for (int r = 0; r < set.m_count; ++r) names.insert(set.m_rows[r].m_path);
    return std::vector<std::string>(names.begin(), names.end());
}

std::string DefaultFacePhoto(const std::string& path) {
    const int w = PIXCAM_SIZE_W, h = PIXCAM_SIZE_H;
    std::string photo(static_cast<size_t>(PIXCAM_BUFFER_SIZE), '\0');
    // A background tint of its own per file, from the name.
    unsigned hash = 2166136261u;
    for (char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const unsigned char bg[3] = {static_cast<unsigned char>(40 + (hash >> 24) % 120),
                                 static_cast<unsigned char>(40 + (hash >> 16) % 120),
                                 static_cast<unsigned char>(40 + (hash >> 8) % 120)};
    for (int i = 0; i < w * h; ++i)
        for (int ch = 0; ch < 3; ++ch) photo[static_cast<size_t>(i) * 3 + ch] = static_cast<char>(bg[ch]);

    const std::vector<std::string> lines = Lines(FileName(path));
    const int top = (h - static_cast<int>(lines.size()) * kCellH) / 2;
    for (size_t l = 0; l < lines.size(); ++l) {
        const int left = (w - static_cast<int>(lines[l].size()) * kCellW) / 2;
        for (size_t i = 0; i < lines[l].size(); ++i) {
            const stGlyph* g = Glyph(lines[l][i]);
            if (!g) continue;
            for (int gy = 0; gy < 7 * kScale; ++gy)
                for (int gx = 0; gx < 5 * kScale; ++gx) {
                    if (!((g->rows[gy / kScale] >> (4 - gx / kScale)) & 1)) continue;
                    const int x = left + static_cast<int>(i) * kCellW + gx;
                    const int y = top + static_cast<int>(l) * kCellH + gy;
                    if (x < 0 || x >= w || y < 0 || y >= h) continue;
                    const size_t o = (static_cast<size_t>(y) * w + x) * 3;
                    photo[o] = photo[o + 1] = photo[o + 2] = static_cast<char>(255);
                }
        }
    }
    return photo;
}

}  // namespace nsMkdata

MKDATA_WRITER("ghost/default_face", nsMkdata::WriteDefaultFaces);
