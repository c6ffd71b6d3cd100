// The atlas pictures (the rectangles of the UV list): every rectangle in a
// colour of its own with the text it stands for on the race HUD in readable
// letters (digits, places, gears, units, sign kinds, banner letters, the city
// names), the other rectangles with their row number.
#include <algorithm>
#include <cmath>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "common/ImageTable.h"
#include "mkdata/PictureWords.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {

namespace {

void Run(std::map<int, std::string>& m, int first, const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) m[first + int(i)] = texts[i];
}

const std::vector<std::string> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

const std::map<int, std::string>& Labels() {
    static const std::map<int, std::string> labels = [] {
        std::map<int, std::string> m;
        Run(m, 201, kDigits);  // meter
        Run(m, 223, kDigits);  // remaining feet
        Run(m, 246, kDigits);  // mile and kilometre marks
        Run(m, 154, kDigits);  // time
        Run(m, 84, {"0", "1", "2", "3"});
        Run(m, 74, {"0", "1"});
        Run(m, 65, {"2", "3"});
        Run(m, 133, {"1", "2", "3", "4", "5", "6", "7", "8"});
        Run(m, 141, {"st", "nd", "rd", "th", "th", "th", "th", "th"});
        Run(m, 218, {"1", "2", "3", "4"});
        Run(m, 211, {"mph", "km/h", "MT", "AT"});
        // corner signs by kind
        Run(m, 265, {"B1", "B2", "Y1", "Y2", "Y3", "Y4", "R1", "R2", "R3", "R4", "!", "S12", "S13", "S14"});
        m[149] = "TIME";
        Run(m, 174, {"S", "S", "TIME", "TIME", "UP", "UP", "UP"});
        m[99] = m[263] = m[264] = "REMAINING";
        m[94] = m[233] = "ft";
        m[234] = "m";
        m[97] = m[257] = "MILE";
        m[96] = m[256] = "MILES";
        m[258] = "km";
        m[95] = m[245] = "/";
        Run(m, 100, {"R", "E", "M", "A", "I", "N", "G"});
        Run(m, 295, {"A", "D", "E", "H", "K", "L", "P", "T"});
        m[283] = "KEEP";
        Run(m, 284, {"P", "U", "S", "H", "A", "E", "D", "!"});
        m[294] = "PUSH";
        m[292] = m[293] = "NITRO";
        Run(m, 183, {"N", "I", "T", "R", "O"});
        m[181] = m[182] = "N2O";
        Run(m, 352, {"READY", "READY", "READY", "SET", "SET", "SET"});
        Run(m, 344, {"*", "*", "*", "G", "G", "GO", "O", "O"});
        // The intros' title and letter rectangles by city.
        for (int r = 358; r <= 368; ++r) m[r] = "CHICAGO";
        for (int r = 369; r <= 379; ++r) m[r] = "LONDON";
        for (int r = 380; r <= 390; ++r) m[r] = "SAN FRANCISCO";
        for (int r = 391; r <= 400; ++r) m[r] = "NEW YORK";
        return m;
    }();
    return labels;
}

bool PaintAtlas(int id, tdPixelFn* pixel) {
    if (id < 2 || id >= IMAGE_FILE_COUNT) return false;
    std::vector<int> rows;
    for (int r = 2; r < IMAGE_UV_COUNT; ++r)
        if (ImageUVList[r].imageId == id) rows.push_back(r);
    if (rows.empty()) return false;
    const int w = int(ImageFileList[id].size[0]), h = int(ImageFileList[id].size[1]);
    auto image = std::make_shared<std::vector<stRGBA>>(size_t(w) * size_t(h), stRGBA{0, 0, 0, 0});
    for (int r : rows) {
        const stImageUVData& row = ImageUVList[r];
        const int x0 = int(std::lround(row.uv[0] * w)), y0 = int(std::lround(row.uv[1] * h));
        const int x1 = int(std::lround(row.uv[2] * w)), y1 = int(std::lround(row.uv[3] * h));
        if (x1 <= x0 || y1 <= y0) continue;
        const auto label = Labels().find(r);
        const std::string text = label != Labels().end() ? label->second : std::to_string(r);
        const stRGBA fill = SpriteColor(r), ink = TextInk(fill);
        const clTextLayout layout(text, x1 - x0, y1 - y0);
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
                (*image)[size_t(y) * w + x] = layout.ink(x - x0, y - y0) ? ink : fill;
    }
    *pixel = [image, w](int, int, int x, int y) { return (*image)[size_t(y) * w + x]; };
    return true;
}

// The HUD's own pictures: plates, marker and photo frames, the spark and the
// twelve star pictures.
std::string HudPictureText(int id, stRGBA*) {
    if (id >= 143 && id <= 146) return std::to_string(id - 142) + "P";
    if (id == 494) return "RIVAL";
    if (id >= 1278 && id <= 1287) return "FRAME\n" + std::to_string(id - 1277);
    static const int attract[10] = {1537, 1539, 1544, 1552, 1547, 1543, 1573, 1540, 1580, 1587};
    for (int i = 0; i < 10; ++i)
        if (attract[i] == id) return "DEMO\nFRAME\n" + std::to_string(i + 1);
    if (id == 568) return "*";
    static const struct {
        int id;
        const char* text;
    } stars[] = {
        {400, "STAR\n1"},       {551, "STAR\n100"},     {663, "STAR\n1000"},   {822, "GLOW\n1"},
        {1029, "GLOW\n100"},    {1126, "GLOW\n1000"},   {664, "BIG\n1"},       {899, "BIG\n100"},
        {1030, "BIG\n1000"},    {1127, "BIG\nGLOW 1"},  {1389, "BIG\nGLOW\n100"}, {1462, "BIG\nGLOW\n1000"},
    };
    for (const auto& s : stars)
        if (s.id == id) return s.text;
    return std::string();
}

}  // namespace

}  // namespace nsMkdata

MKDATA_PICTURE_PAINTER(nsMkdata::PaintAtlas);
MKDATA_PICTURE_TEXT(nsMkdata::HudPictureText);
