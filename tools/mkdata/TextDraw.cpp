/*
 * Turns UTF-8 text into an anti-aliased coverage map, using FreeType to render the glyphs. The
 * text is decoded to code points, split at newlines and wrapped to a box; clTextLayout searches
 * for the largest pixel size whose lines fit, then centres them and copies in the glyph bitmaps.
 * The faces and the glyph cache are shared by the whole process and built on first use, behind one
 * lock that each public glyph function takes for itself. Call TextFacesReady first to learn
 * whether the fonts opened, since drawing without them reports no error.
 */
#include "mkdata/TextDraw.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace nsMkdata {

namespace {

// Owns the FreeType library, the faces and the rendered glyphs. Glyph hands out references into
// the cache, which hold because std::map does not move its entries on insertion and nothing here
// erases them.
struct stFaces {
    FT_Library library = nullptr;
    FT_Face latin = nullptr, mono = nullptr, japanese = nullptr;
    std::string why;
    std::map<std::pair<uint32_t, int>, stGlyphImage> cache;  // px negative: the mono face

    // A failure leaves the faces null and the reason in `why`; when both kinds of face are
    // missing, the Japanese message replaces the Latin one.
    stFaces() {
        if (FT_Init_FreeType(&library) != 0) {
            why = "FreeType does not start";
            return;
        }
        latin = Open(LatinFaceFiles());
        mono = Open(MonoFaceFiles());
        japanese = Open(JapaneseFaceFiles());
        if (!latin || !mono) why = "no text face: install fonts-dejavu-core (" + LatinFaceFiles()[0] + ")";
        if (!japanese) why = "no Japanese text face: install fonts-vlgothic (" + JapaneseFaceFiles()[0] + ")";
    }
    // Faces go before the library, because FT_Done_FreeType destroys the faces still open and
    // their handles would then dangle.
    ~stFaces() {
        if (latin) FT_Done_Face(latin);
        if (mono) FT_Done_Face(mono);
        if (japanese) FT_Done_Face(japanese);
        if (library) FT_Done_FreeType(library);
    }
    FT_Face Open(const std::vector<std::string>& files) {
        for (const std::string& f : files) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, f.c_str(), 0, &face) == 0) return face;
        }
        return nullptr;
    }
    // Latin letters, digits and signs from the sans face; kana, kanji and the
    // full-width forms from the Japanese one, and whatever the first lacks.
    FT_Face FaceOf(uint32_t code, bool fixed) const {
        // Codes from 0x2E80 up skip the Latin face even if it has them, so full-width text keeps
        // one style.
        const bool wide = code >= 0x2E80;
        FT_Face first = fixed && mono ? mono : latin;
        if (!wide && first && FT_Get_Char_Index(first, code)) return first;
        if (japanese && FT_Get_Char_Index(japanese, code)) return japanese;
        // No face has the character: FreeType then draws this face's missing-glyph shape.
        return latin ? latin : japanese;
    }
};

stFaces& Faces() {
    static stFaces faces;
    return faces;
}

// Not recursive: Glyph and FaceMetrics lock it themselves, so neither may be called while it is
// held.
std::mutex& FaceLock() {
    static std::mutex m;
    return m;
}

bool BreakAt(char32_t c) { return c == U' ' || c == 0x3000; }

int Width(const std::u32string& line, int px) {
    int w = 0;
    for (char32_t c : line) w += Glyph(c, px).advance;
    return w;
}

// Splits a line into pieces no wider than `width`, at spaces where it can;
// true when a word had to be cut.
bool Wrap(const std::u32string& line, int width, int px, std::vector<std::u32string>& out) {
    bool cutWord = false;
    std::u32string rest = line;
    while (!rest.empty() && Width(rest, px) > width) {
        size_t fit = 0;
        int w = 0;
        while (fit < rest.size() && w + Glyph(rest[fit], px).advance <= width) w += Glyph(rest[fit++], px).advance;
        // At least one character is taken even if it is wider than the line, otherwise the loop
        // would never end.
        fit = std::max<size_t>(fit, 1);
        size_t cut = 0;
        // Searches back from the last character that fits for a space on either side of the cut.
        // With "AB CD" and four characters fitting, i = 3 finds the space, giving "AB" and leaving
        // "CD".
        for (size_t i = fit; i > 0 && !cut; --i)
            if (BreakAt(rest[i - 1]) || (i < rest.size() && BreakAt(rest[i]))) cut = i;
        // Kana and kanji break anywhere.
        if (!cut && rest[fit - 1] < 0x2E80) cutWord = true;
        if (!cut) cut = fit;
        std::u32string piece = rest.substr(0, cut);
        while (!piece.empty() && BreakAt(piece.back())) piece.pop_back();
        out.push_back(piece);
        rest.erase(0, cut);
        while (!rest.empty() && BreakAt(rest.front())) rest.erase(0, 1);
    }
    // An empty line still yields one empty piece, so blank lines keep their height.
    if (!rest.empty() || out.empty()) out.push_back(rest);
    return cutWord;
}

}  // namespace

const std::vector<std::string>& LatinFaceFiles() {
    static const std::vector<std::string> files = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    return files;
}

const std::vector<std::string>& MonoFaceFiles() {
    static const std::vector<std::string> files = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"};
    return files;
}

const std::vector<std::string>& JapaneseFaceFiles() {
    static const std::vector<std::string> files = {"/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"};
    return files;
}

bool TextFacesReady(std::string* why) {
    std::lock_guard<std::mutex> lock(FaceLock());
    const stFaces& f = Faces();
    if (why) *why = f.why;
    return f.latin && f.mono && f.japanese;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. E3 81 82 has n = 3, mask 0x0F: 3, then 0xC1, then
        // 0x3042.
        uint32_t code = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            ok = ok && (d >> 6) == 2;
            code = code << 6 | (d & 0x3F);
        }
        out.push_back(ok ? code : 0xFFFD);
        // After a broken sequence only one byte is skipped, so a valid character starting inside
        // it is still read.
        i += ok ? n : 1;
    }
    return out;
}

const stGlyphImage& Glyph(uint32_t code, int px, bool mono) {
    std::lock_guard<std::mutex> lock(FaceLock());
    stFaces& f = Faces();
    // Sizes stay positive, so the key's sign can tell the mono face from the others.
    px = std::max(1, px);
    const auto key = std::make_pair(code, mono ? -px : px);
    auto it = f.cache.find(key);
    if (it != f.cache.end()) return it->second;
    // Stored before rendering, so a character that fails to load is remembered as a blank and not
    // tried again.
    stGlyphImage& g = f.cache[key];
    FT_Face face = f.FaceOf(code, mono);
    if (!face) return g;
    // The face is shared by all sizes, so its size must be set before each load.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    g.w = static_cast<int>(slot->bitmap.width);
    g.h = static_cast<int>(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Advances come in 64ths of a pixel; adding 32 rounds to nearest, so 608 (9.5 pixels) becomes
    // 10.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.alpha.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            g.alpha[static_cast<size_t>(y) * g.w + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

void FaceMetrics(int px, int* ascender, int* descender) {
    std::lock_guard<std::mutex> lock(FaceLock());
    // The Latin face sets the line height for Japanese text too, so mixed lines share one
    // baseline.
    FT_Face face = Faces().latin ? Faces().latin : Faces().japanese;
    if (!face) {
        *ascender = px * 4 / 5;
        *descender = px / 5;
        return;
    }
    // Font units to pixels at this em size.
    *ascender = static_cast<int>(static_cast<long>(face->ascender) * px / face->units_per_EM);
    *descender = static_cast<int>(static_cast<long>(-face->descender) * px / face->units_per_EM);
}

bool HasGlyph(uint32_t code) {
    std::lock_guard<std::mutex> lock(FaceLock());
    const stFaces& f = Faces();
    return (f.latin && FT_Get_Char_Index(f.latin, code)) || (f.mono && FT_Get_Char_Index(f.mono, code)) ||
           (f.japanese && FT_Get_Char_Index(f.japanese, code));
}

clTextLayout::clTextLayout(const std::string& text, int w, int h, int maxPx, int margin, int minPx)
    : m_w(std::max(0, w)), m_h(std::max(0, h)) {
    m_alpha.assign(static_cast<size_t>(m_w) * static_cast<size_t>(m_h), 0);
    if (text.empty() || m_w == 0 || m_h == 0) return;
    // A negative margin asks for a twelfth of the shorter side: 5 for a 240 x 60 picture.
    if (margin < 0) margin = std::max(1, std::min(m_w, m_h) / 12);
    const int boxW = std::max(1, m_w - 2 * margin), boxH = std::max(1, m_h - 2 * margin);
    std::vector<std::u32string> given(1);
    for (uint32_t c : DecodeUtf8(text)) {
        if (c == '\n')
            given.emplace_back();
        else
            given.back().push_back(static_cast<char32_t>(c));
    }
    // A size fits when the lines fit the box without cutting a word (the
    // smallest size may cut them).
    const auto layoutAt = [&](int px, std::vector<std::u32string>& lines) {
        lines.clear();
        bool cutWord = false;
        for (const std::u32string& g : given) cutWord |= Wrap(g, boxW, px, lines);
        if (cutWord && px > minPx) return false;
        int widest = 0;
        for (const std::u32string& l : lines) widest = std::max(widest, Width(l, px));
        int asc = 0, desc = 0;
        FaceMetrics(px, &asc, &desc);
        const int lineH = asc + desc;
        return widest <= boxW && static_cast<int>(lines.size()) * lineH <= boxH;
    };
    // The largest size that fits: sizes are tried from the top down by halving
    // the range, as fitting is monotonic in the size.
    int hi = maxPx > 0 ? maxPx : boxH, lo = std::max(1, minPx);
    hi = std::max(hi, lo);
    std::vector<std::u32string> lines;
    int best = lo;
    if (layoutAt(hi, lines)) {
        best = hi;
    } else {
        // `hi` is known not to fit; `lo` fits or is the minimum, accepted untested. From 6 and 20
        // with 14 the largest fit: 13 fits, 16 fails, 14 fits, 15 fails, leaving 14.
        while (lo < hi - 1) {
            const int mid = (lo + hi) / 2;
            if (layoutAt(mid, lines))
                lo = mid;
            else
                hi = mid;
        }
        best = lo;
    }
    // Laid out again because `lines` holds the last size tried, which may be one that failed.
    layoutAt(best, m_lines);
    m_px = best;
    int asc = 0, desc = 0;
    FaceMetrics(m_px, &asc, &desc);
    const int lineH = asc + desc;
    const int blockH = static_cast<int>(m_lines.size()) * lineH;
    // Negative when even the smallest size overflows; the text then spills evenly above and below
    // and is clipped pixel by pixel.
    int top = (m_h - blockH) / 2;
    // The ink box starts inside out so the first inked pixel sets all four sides; right and bottom
    // are exclusive.
    m_left = m_w, m_top = m_h, m_right = 0, m_bottom = 0;
    for (const std::u32string& line : m_lines) {
        int pen = (m_w - Width(line, m_px)) / 2;
        const int baseline = top + asc;
        for (char32_t c : line) {
            const stGlyphImage& g = Glyph(c, m_px);
            for (int gy = 0; gy < g.h; ++gy)
                for (int gx = 0; gx < g.w; ++gx) {
                    const uint8_t a = g.alpha[static_cast<size_t>(gy) * g.w + gx];
                    if (!a) continue;
                    const int x = pen + g.left + gx, y = baseline - g.top + gy;
                    if (x < 0 || y < 0 || x >= m_w || y >= m_h) continue;
                    uint8_t& d = m_alpha[static_cast<size_t>(y) * m_w + x];
                    // Neighbouring glyph boxes can overlap, so the stronger coverage wins rather
                    // than the later glyph.
                    d = std::max(d, a);
                    m_left = std::min(m_left, x), m_top = std::min(m_top, y);
                    m_right = std::max(m_right, x + 1), m_bottom = std::max(m_bottom, y + 1);
                }
            pen += g.advance;
        }
        top += lineH;
    }
    if (m_right <= m_left) m_left = m_top = m_right = m_bottom = 0;
}

uint8_t clTextLayout::coverage(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return 0;
    return m_alpha[static_cast<size_t>(y) * m_w + x];
}

int clTextLayout::capHeight() const {
    const stGlyphImage& g = Glyph('H', m_px);
    return g.h;
}

void clTextLayout::bounds(int* left, int* top, int* right, int* bottom) const {
    if (left) *left = m_left;
    if (top) *top = m_top;
    if (right) *right = m_right;
    if (bottom) *bottom = m_bottom;
}

// Picks dark ink from a weighted brightness of 140 up: pure green gives 149 and dark ink, {200,
// 100, 50} gives 124 and white.
stRGBA TextInk(stRGBA fill) {
    const int luma = (fill.r * 299 + fill.g * 587 + fill.b * 114) / 1000;
    return luma >= 140 ? stRGBA{16, 16, 24, 255} : stRGBA{255, 255, 255, 255};
}

}  // namespace nsMkdata
