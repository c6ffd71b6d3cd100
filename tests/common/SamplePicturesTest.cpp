// The sample data's pictures as a player sees them: no file name, table key
// or row number on any of them, every picture with words shows its words,
// and every digit sheet's ten cells differ from each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/ImageTable.h"
#include "common/SpriteAnimeHeader.h"
#include "common/SpriteFontTable.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PictureWords.h"
#include "mkdata/SpriteResource.h"
#include "support/TestSupport.h"

namespace {

using nsMkdata::stRGBA;

// A DDS as mkdata writes it (RGB888, ARGB8888, DXT1, DXT5), top row first.
struct stImage {
    int w = 0, h = 0;
    std::vector<stRGBA> px;
    const stRGBA& at(int x, int y) const { return px[size_t(y) * w + x]; }
};

uint32_t U32(const std::string& s, size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

stRGBA From565(uint16_t v) {
    const int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return {uint8_t((r << 3) | (r >> 2)), uint8_t((g << 2) | (g >> 4)), uint8_t((b << 3) | (b >> 2)), 255};
}

stImage Decode(const std::string& s) {
    stImage img;
    if (s.size() < 128 || s.compare(0, 4, "DDS ") != 0) return img;
    img.h = int(U32(s, 0x0c)), img.w = int(U32(s, 0x10));
    img.px.assign(size_t(img.w) * img.h, stRGBA{0, 0, 0, 0});
    const bool fourCC = U32(s, 0x50) & 0x4;
    const std::string cc = fourCC ? s.substr(0x54, 4) : "";
    // File rows run from the bottom up.
    const auto put = [&](int x, int fileY, stRGBA c) {
        if (x < img.w && fileY < img.h) img.px[size_t(img.h - 1 - fileY) * img.w + x] = c;
    };
    size_t p = 128;
    if (!fourCC) {
        const int bytes = int(U32(s, 0x58)) / 8;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x, p += size_t(bytes)) {
                if (p + size_t(bytes) > s.size()) return img;
                const auto b = [&](int k) { return uint8_t(s[p + size_t(k)]); };
                put(x, y, {b(2), b(1), b(0), bytes == 4 ? b(3) : uint8_t(255)});
            }
        return img;
    }
    const bool dxt5 = cc == "DXT5";
    for (int by = 0; by < (img.h + 3) / 4; ++by)
        for (int bx = 0; bx < (img.w + 3) / 4; ++bx) {
            if (p + (dxt5 ? 16 : 8) > s.size()) return img;
            uint8_t alpha[16];
            std::fill(alpha, alpha + 16, 255);
            if (dxt5) {
                const int a0 = uint8_t(s[p]), a1 = uint8_t(s[p + 1]);
                uint64_t bits = 0;
                for (int i = 0; i < 6; ++i) bits |= uint64_t(uint8_t(s[p + 2 + size_t(i)])) << (8 * i);
                int level[8] = {a0, a1};
                for (int i = 2; i < 8; ++i)
                    level[i] = a0 > a1 ? ((8 - i) * a0 + (i - 1) * a1) / 7 : i < 6 ? ((6 - i) * a0 + (i - 1) * a1) / 5 : i == 6 ? 0 : 255;
                for (int i = 0; i < 16; ++i) alpha[i] = uint8_t(level[(bits >> (3 * i)) & 7]);
                p += 8;
            }
            uint16_t v0, v1;
            std::memcpy(&v0, s.data() + p, 2);
            std::memcpy(&v1, s.data() + p + 2, 2);
            const uint32_t idx = U32(s, p + 4);
            p += 8;
            const stRGBA c0 = From565(v0), c1 = From565(v1);
            stRGBA pal[4] = {c0, c1, {}, {}};
            if (v0 > v1 || dxt5) {
                for (int k = 0; k < 3; ++k) {
                    const int a = (&c0.r)[k], b = (&c1.r)[k];
                    (&pal[2].r)[k] = uint8_t((2 * a + b) / 3);
                    (&pal[3].r)[k] = uint8_t((a + 2 * b) / 3);
                }
                pal[2].a = pal[3].a = 255;
            } else {
                for (int k = 0; k < 3; ++k) (&pal[2].r)[k] = uint8_t(((&c0.r)[k] + (&c1.r)[k]) / 2);
                pal[2].a = 255;
                pal[3] = {0, 0, 0, 0};
            }
            for (int i = 0; i < 16; ++i) {
                stRGBA c = pal[(idx >> (2 * i)) & 3];
                if (dxt5) c.a = alpha[i];
                put(bx * 4 + i % 4, by * 4 + i / 4, c);
            }
        }
    return img;
}

bool IsFontPage(int id) {
    for (const stSpriteFontData& f : font_table)
        for (int p = 0; p < (f.glyphCount + f.cellsPerPage - 1) / f.cellsPerPage; ++p)
            if (f.pages[p] == id) return true;
    return false;
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class SamplePicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new nsTest::clTempDir;
        std::string error;
        // The layouts first: each picture is written at the size they show it.
        for (const std::string& w : nsMkdata::WriterNames())
            if (w.rfind("anime/", 0) == 0) {
                ASSERT_TRUE(nsMkdata::Write(w, s_dir->path(), error)) << w << ": " << error;
            }
        ASSERT_TRUE(nsMkdata::Write("sprite/resource", s_dir->path(), error)) << error;
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static stImage Picture(int id) { return Decode(nsTest::ReadFile(s_dir->file(ImageFileList[id].fileName))); }
    static bool HasFile(int id) { return ImageFileList[id].fileName && *ImageFileList[id].fileName; }
    static nsTest::clTempDir* s_dir;
};

nsTest::clTempDir* SamplePicturesTest::s_dir = nullptr;

// The words of every picture and of every HUD rectangle against the names
// mkdata knows: the pictures' file stems, the animation files, the writers.
TEST_F(SamplePicturesTest, NoPictureCarriesAFileNameKeyOrRowNumber) {
    std::vector<std::string> names;
    for (int id = 2; id < IMAGE_FILE_COUNT; ++id)
        if (HasFile(id)) names.push_back(Upper(nsMkdata::PictureStem(id)));
    for (int a = 1; a < 147; ++a) {
        std::string n = sprite_anime_data_file[a];
        n = n.substr(n.rfind('/') + 1);
        names.push_back(Upper(n.substr(0, n.rfind('.'))));
    }
    for (const std::string& w : nsMkdata::WriterNames()) names.push_back(Upper(w.substr(w.rfind('/') + 1)));
    // Keys are the names of several parts ("sel_title_logo", "cp_h_meter"):
    // a plain word ("title") is no key.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n.find('_') == std::string::npos; }),
                names.end());
    const auto check = [&](const std::string& what, int number, const std::string& text) {
        if (text.empty()) return;
        const std::string t = Upper(text);
        // An underscore between letters is a key's; alone it is the PIN's cursor.
        const bool letters = std::any_of(t.begin(), t.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        EXPECT_FALSE(letters && t.find('_') != std::string::npos) << what << ": " << text;
        for (const char* ext : {".DDS", ".ANM", ".BIN", ".CSV"}) EXPECT_EQ(t.find(ext), std::string::npos) << what;
        if (number >= 10) {
            EXPECT_NE(t, std::to_string(number)) << what << " shows its row number";
        }
        for (const std::string& n : names)
            if (n.size() >= 4) {
                EXPECT_EQ(t.find(n), std::string::npos) << what << ": \"" << text << "\" names " << n;
            }
    };
    int worded = 0;
    for (int id = 2; id < IMAGE_FILE_COUNT; ++id) {
        if (!HasFile(id)) continue;
        const std::string text = nsMkdata::PictureText(id);
        worded += !text.empty();
        check("picture " + std::to_string(id), id, text);
    }
    for (int row = 2; row < IMAGE_UV_COUNT; ++row) check("rectangle " + std::to_string(row), row, nsMkdata::HudRowText(row));
    EXPECT_GT(worded, 400) << "the screens' pictures carry their words";
}

// Every picture a table gives words shows them: letters in the ink over the
// panel, a good share of the picture (not a few stray pixels).
TEST_F(SamplePicturesTest, EveryPictureWithWordsShowsThem) {
    std::string blank;
    for (int id = 2; id < IMAGE_FILE_COUNT; ++id) {
        if (!HasFile(id) || IsFontPage(id)) continue;
        nsMkdata::tdPixelFn painted;
        if (nsMkdata::PaintedPicture(id, &painted)) continue;
        stRGBA ink{};
        const std::string text = nsMkdata::PictureText(id, &ink);
        if (text.empty()) continue;
        const stImage img = Picture(id);
        ASSERT_GT(img.w, 0) << id;
        int inked = 0;
        for (const stRGBA& p : img.px)
            inked += p.a > 128 && std::abs(p.r - ink.r) + std::abs(p.g - ink.g) + std::abs(p.b - ink.b) < 60;
        if (inked * 200 < int(img.px.size())) blank += " " + std::to_string(id) + "(" + text + ")";
    }
    EXPECT_EQ(blank, "") << "pictures without their letters";
}

// The spark the player's photo throws as its position climbs is a soft
// black spot: opaque at its centre, fading out, clear at the corners (a
// labelled panel here flew over the race as a cloud of squares; its colour
// comes from the HUD's offset, HudPixelTest).
TEST(SamplePictureSpark, TheRankUpSparkIsASoftBlackSpot) {
    nsMkdata::tdPixelFn spark;
    ASSERT_TRUE(nsMkdata::PaintedPicture(568, &spark));
    int w = 0, h = 0;
    nsMkdata::PictureTextureSize(568, &w, &h);
    ASSERT_GE(std::min(w, h), 8);
    const stRGBA centre = spark(0, 0, w / 2, h / 2), half = spark(0, 0, w / 2 + w / 4, h / 2),
                 corner = spark(0, 0, 0, 0);
    EXPECT_GE(centre.a, 220);
    EXPECT_EQ(centre.r + centre.g + centre.b, 0);
    EXPECT_GT(half.a, 0);
    EXPECT_LT(half.a, centre.a / 2);
    EXPECT_EQ(corner.a, 0);
}

// The ten cells of every digit sheet, pictures and HUD rectangles alike,
// reduced to 24 x 24 colours over black: each pair differs clearly.
TEST_F(SamplePicturesTest, EveryDigitSheetsCellsDiffer) {
    const auto reduce = [](const stImage& img, int x0, int y0, int w, int h) {
        std::vector<int> v(24 * 24 * 3);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const stRGBA& p = img.at(x0 + x * w / 24, y0 + y * h / 24);
                for (int c = 0; c < 3; ++c) v[(size_t(y) * 24 + x) * 3 + size_t(c)] = (&p.r)[c] * p.a / 255;
            }
        return v;
    };
    const auto differ = [](const std::vector<std::vector<int>>& cells, const std::string& what) {
        for (size_t a = 0; a < cells.size(); ++a)
            for (size_t b = a + 1; b < cells.size(); ++b) {
                long d = 0;
                for (size_t i = 0; i < cells[a].size(); ++i) d += std::abs(cells[a][i] - cells[b][i]);
                // Two glyphs share most of their pixels; more than 1 % of the
                // cell's full range must tell them apart.
                EXPECT_GT(d * 100 / (255 * long(cells[a].size())), 1)
                    << what << ": cells " << a << " and " << b << " look alike (" << d << ")";
            }
    };
    for (int first : nsMkdata::DigitSheets()) {
        std::vector<std::vector<int>> cells;
        for (int k = 0; k < 10; ++k) {
            const stImage img = Picture(first + k);
            ASSERT_GT(img.w, 0) << first + k;
            cells.push_back(reduce(img, 0, 0, img.w, img.h));
        }
        differ(cells, "sheet " + std::to_string(first));
    }
    for (int first : nsMkdata::DigitRows()) {
        const stImageUVData& row0 = ImageUVList[first];
        const stImage atlas = Picture(row0.imageId);
        ASSERT_GT(atlas.w, 0);
        std::vector<std::vector<int>> cells;
        for (int k = 0; k < 10; ++k) {
            const stImageUVData& r = ImageUVList[first + k];
            cells.push_back(reduce(atlas, int(r.uv[0] * atlas.w), int(r.uv[1] * atlas.h), int(r.uvSize[0] * atlas.w),
                                   int(r.uvSize[1] * atlas.h)));
        }
        differ(cells, "rows from " + std::to_string(first));
    }
}

}  // namespace
