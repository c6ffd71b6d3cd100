#include "common/SpriteFontTable.h"

#include <cstddef>
#include <vector>

namespace {

struct stRange {
    uint32_t first, last;
};

// Codes of the small fonts, in glyph order.
const stRange kSmall[] = {{0x20, 0x7E},     {0xD7, 0xD7},     {0xF7, 0xF7},     {0x2019, 0x2019},
                          {0x201D, 0x201D}, {0x3000, 0x3000}, {0x30FB, 0x30FB}, {0xFF01, 0xFF01},
                          {0xFF03, 0xFF06}, {0xFF08, 0xFF58}, {0xFF5A, 0xFF5E}, {0xFFE5, 0xFFE5}};

// Codes of the large fonts: Latin, Latin-1 signs, Greek, Cyrillic,
// punctuation and symbols, kana, a block of ideographs and the full-width
// forms. The ideograph block is one shorter than 3009 so that the full-width
// yen sign of the small fonts is also here within the 3596 glyphs.
const stRange kLarge[] = {{0x20, 0x7E},     {0xA2, 0xA3},     {0xA7, 0xA8},
                          {0xAC, 0xAC},     {0xB0, 0xB1},     {0xB4, 0xB4},
                          {0xB6, 0xB6},     {0xD7, 0xD7},     {0xF7, 0xF7},
                          {0x391, 0x3A1},   {0x3A3, 0x3A9},   {0x3B1, 0x3C1},
                          {0x3C3, 0x3C9},   {0x401, 0x401},   {0x410, 0x44F},
                          {0x451, 0x451},   {0x2010, 0x2010}, {0x2015, 0x2016},
                          {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2020, 0x2021},
                          {0x2025, 0x2026}, {0x2030, 0x2030}, {0x2032, 0x2033},
                          {0x2103, 0x2103}, {0x212B, 0x212B}, {0x2190, 0x2193},
                          {0x21D2, 0x21D2}, {0x21D4, 0x21D4}, {0x2200, 0x2200},
                          {0x2202, 0x2203}, {0x2207, 0x2208}, {0x220B, 0x220B},
                          {0x2212, 0x2212}, {0x221A, 0x221A}, {0x221D, 0x221E},
                          {0x2220, 0x2220}, {0x2227, 0x222C}, {0x2234, 0x2235},
                          {0x223D, 0x223D}, {0x2252, 0x2252}, {0x2260, 0x2261},
                          {0x2266, 0x2267}, {0x226A, 0x226B}, {0x2282, 0x2283},
                          {0x2286, 0x2287}, {0x2312, 0x2312}, {0x2500, 0x2500},
                          {0x2502, 0x2502}, {0x25A0, 0x25A1}, {0x25B2, 0x25B3},
                          {0x25BC, 0x25BD}, {0x25C6, 0x25C7}, {0x25CB, 0x25CB},
                          {0x25CE, 0x25CF}, {0x25EF, 0x25EF}, {0x2605, 0x2606},
                          {0x2640, 0x2640}, {0x2642, 0x2642}, {0x266A, 0x266A},
                          {0x266D, 0x266D}, {0x266F, 0x266F}, {0x3000, 0x3003},
                          {0x3005, 0x3015}, {0x3041, 0x3093}, {0x309B, 0x309E},
                          {0x30A1, 0x30F6}, {0x30FB, 0x30FE}, {0x4E00, 0x4E00 + 3007},
                          {0xFF01, 0xFF5E}, {0xFFE5, 0xFFE5}};

struct stMap {
    std::vector<uint32_t> codes;
    std::vector<int16_t> table;
};

stMap Build(const stRange* ranges, int n) {
    stMap m;
    for (int i = 0; i < n; ++i)
        for (uint32_t c = ranges[i].first; c <= ranges[i].last; ++c) m.codes.push_back(c);
    m.table.assign(2048, -1);
    for (std::size_t g = 0; g < m.codes.size(); ++g) {
        const uint32_t c = m.codes[g];
        int block = m.table[c / 32];
        if (block < 0) {
            block = static_cast<int>((m.table.size() - 2048) / 32);
            m.table[c / 32] = static_cast<int16_t>(block);
            m.table.insert(m.table.end(), 32, -1);
        }
        m.table[2048 + block * 32 + c % 32] = static_cast<int16_t>(g);
    }
    return m;
}

const stMap& Small() {
    static const stMap m = Build(kSmall, sizeof kSmall / sizeof kSmall[0]);
    return m;
}
const stMap& Large() {
    static const stMap m = Build(kLarge, sizeof kLarge / sizeof kLarge[0]);
    return m;
}

const int kPages0[] = {44};
const int kPages1[] = {45};
const int kPages2[] = {54};
const int kPages3[] = {55};
const int kPages4[] = {200};
const int kPages5[] = {46, 56, 57, 58};
const int kPages6[] = {47, 59, 60, 61};
const int kPages7[] = {201};

bool IsLarge(FONT_ID f) { return f == 5 || f == 6; }

}  // namespace

const stSpriteFontData font_table[FONT_COUNT] = {
    {193, 7, 11, 15, 15, 68, 68, 4624, kPages0, Small().table.data()},
    {193, 8, 16, 20, 20, 51, 51, 2601, kPages1, Small().table.data()},
    {193, 8, 16, 20, 20, 51, 51, 2601, kPages2, Small().table.data()},
    {193, 8, 16, 20, 20, 51, 51, 2601, kPages3, Small().table.data()},
    {193, 8, 16, 20, 20, 51, 51, 2601, kPages4, Small().table.data()},
    {3596, 12, 20, 30, 30, 34, 34, 1156, kPages5, Large().table.data()},
    {3596, 16, 28, 32, 32, 32, 32, 1024, kPages6, Large().table.data()},
    {193, 16, 28, 32, 32, 32, 32, 1024, kPages7, Small().table.data()},
};

const uint32_t asc2zen_1[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// 32 and 127 become the ideographic space; quotes, hyphen and tilde their
// full-width look-alikes; the rest of 33..125 the full-width forms.
const uint32_t asc2zen_2[129] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C,
    0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019,
    0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F, 0x3000, 0xFF01, 0x201D, 0xFF03, 0xFF04, 0xFF05, 0xFF06,
    0x2019, 0xFF08, 0xFF09, 0xFF0A, 0xFF0B, 0xFF0C, 0x2015, 0xFF0E, 0xFF0F, 0xFF10, 0xFF11, 0xFF12, 0xFF13,
    0xFF14, 0xFF15, 0xFF16, 0xFF17, 0xFF18, 0xFF19, 0xFF1A, 0xFF1B, 0xFF1C, 0xFF1D, 0xFF1E, 0xFF1F, 0xFF20,
    0xFF21, 0xFF22, 0xFF23, 0xFF24, 0xFF25, 0xFF26, 0xFF27, 0xFF28, 0xFF29, 0xFF2A, 0xFF2B, 0xFF2C, 0xFF2D,
    0xFF2E, 0xFF2F, 0xFF30, 0xFF31, 0xFF32, 0xFF33, 0xFF34, 0xFF35, 0xFF36, 0xFF37, 0xFF38, 0xFF39, 0xFF3A,
    0xFF3B, 0xFF3C, 0xFF3D, 0xFF3E, 0xFF3F, 0xFF40, 0xFF41, 0xFF42, 0xFF43, 0xFF44, 0xFF45, 0xFF46, 0xFF47,
    0xFF48, 0xFF49, 0xFF4A, 0xFF4B, 0xFF4C, 0xFF4D, 0xFF4E, 0xFF4F, 0xFF50, 0xFF51, 0xFF52, 0xFF53, 0xFF54,
    0xFF55, 0xFF56, 0xFF57, 0xFF58, 0xFF59, 0xFF5A, 0xFF5B, 0xFF5C, 0xFF5D, 0xFFE3, 0x3000, 0x0080,
};

int SpriteFontGlyph(FONT_ID font, uint32_t code) {
    if (font < 0 || font >= FONT_COUNT || code > 0xFFFF) return -1;
    const int16_t* map = font_table[font].codeMap;
    const int block = map[code / 32];
    if (block < 0) return -1;
    return map[2048 + block * 32 + code % 32];
}

const uint32_t* SpriteFontCodes(FONT_ID font, int* n) {
    const stMap& m = IsLarge(font) ? Large() : Small();
    *n = static_cast<int>(m.codes.size());
    return m.codes.data();
}
