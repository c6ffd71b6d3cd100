/*
 * Draws the five-view test picture pixel by pixel and writes it as a bitmap file. VmjView decides
 * which view owns a pixel, and that view picks both the colour and the digit tested by InGlyph, so
 * each digit appears only in its own view's pixels.
 */
#include "mkdata/VmjPattern.h"

#include <cstdint>

#include "mkdata/Mkdata.h"

namespace nsMkdata {

const unsigned VMJ_VIEW_COLOUR[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFFFFF};

// The pattern shifts by one view every three rows: column 4 is view 4 in rows 0 to 2 and view 0 in
// rows 3 to 5.
int VmjView(int column, int row) { return (column + row / 3) % 5; }

namespace {
// 3 x 5 glyphs of 1..5, rows top first, bit 2 the left column.
const uint8_t kGlyph[5][5] = {
    {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
};
constexpr int kScale = 40;  // glyph cell in pixels

// Whether (x, y), y counted from the top, lies in a stroke of view v's number.
bool InGlyph(int v, int x, int y, int width, int height) {
    // Centres the digits at odd tenths of the width: at 1360, view 0 is centred on 136 and starts
    // at 76.
    const int left = width * (2 * v + 1) / 10 - 3 * kScale / 2;
    const int top = height / 2 - 5 * kScale / 2;
    const int gx = (x - left) / kScale, gy = (y - top) / kScale;
    // The comparisons with left and top are needed because division truncates towards zero: a
    // pixel just left of the glyph would otherwise count as column 0.
    if (x < left || y < top || gx >= 3 || gy >= 5) return false;
    return (kGlyph[v][gy] >> (2 - gx)) & 1;
}

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}
}  // namespace

std::string VmjPatternBitmap(int width, int height) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored in 12.
    const uint32_t stride = (uint32_t(width) * 3 + 3) / 4 * 4;
    const uint32_t image = stride * uint32_t(height);
    std::string s;
    s += "BM";
    Put32(s, 54 + image);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, uint32_t(width));
    Put32(s, uint32_t(height));
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, image);
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (int row = height - 1; row >= 0; --row) {  // bottom-up
        std::string line;
        for (int x = 0; x < width; ++x) {
            const int v = VmjView(x, row);
            const unsigned c = InGlyph(v, x, row, width, height) ? 0 : VMJ_VIEW_COLOUR[v];
            // The file stores blue first, so the lowest byte of 0xRRGGBB leads.
            line += char(c & 0xFF);
            line += char((c >> 8) & 0xFF);
            line += char((c >> 16) & 0xFF);
        }
        line.resize(stride, '\0');
        s += line;
    }
    return s;
}

namespace {
bool WriteVmjPattern(const std::string& root, std::string& error) {
    return WriteDataFile(root, "data/other/vmj5view_test_pattern.bmp", VmjPatternBitmap(), error);
}
MKDATA_WRITER("other/vmj5view_test_pattern", WriteVmjPattern);
}  // namespace

}  // namespace nsMkdata
