/*
 * Pins the contents of the static image tables, so that an accidental edit to a row, a group or an
 * atlas cut is noticed. Rows are checked by ranges of ids: two empty rows at the start, file rows
 * from 2 to 2325, then photo rows up to 2340. Sample rows are compared with exact values, while
 * the loops check rules that hold for a whole range. The last test covers the path replacement,
 * which changes file names in place and can be undone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "common/ImageTable.h"
#include "common/PixcamImageResourceManager.h"
#include "support/TestSupport.h"

namespace {

TEST(ImageTable, RowsAndGroupsCoverEveryIdOnce) {
    std::map<int, int> members;
    for (int id = 0; id < IMAGE_FILE_COUNT; ++id) {
        const int g = ImageFileList[id].sceneId;
        // Stops at the first group outside 0 to 67, because the counts below assume that range.
        ASSERT_GE(g, 0);
        ASSERT_LT(g, 68);
        ++members[g];
    }
    // Group sizes as the screens release them.
    const std::map<int, int> expected = {{0, 2},  {3, 59},   {6, 84},   {22, 14}, {48, 100},
                                         {53, 6}, {62, 198}, {63, 192}, {66, 40}, {67, 15}};
    for (const auto& e : expected) EXPECT_EQ(members[e.first], e.second) << "group " << e.first;
    // As all groups lie in 0 to 67, 68 different ones mean that none is empty.
    EXPECT_EQ(members.size(), 68u);
    EXPECT_EQ(ImageFileList[64].sceneId, 53);
    EXPECT_EQ(ImageFileList[2].sceneId, 61);
}

TEST(ImageTable, FileRowsNameTheirPicturesAtTheirSize) {
    const struct {
        int id;
        const char* path;
        float w, h;
        bool alpha;
    } rows[] = {
        {2, "data/sprite/jp/resource/Cross.dds", 1360, 768, true},
        {4, "data/sprite/jp/resource/EX51100.dds", 640, 480, true},
        {38, "data/sprite/jp/resource/EX51134.dds", 640, 480, false},
        {39, "data/sprite/jp/resource/EX51136.dds", 640, 480, true},
        {44, "data/sprite/jp/resource/font_11.dds", 1024, 1024, true},
        {62, "data/sprite/jp/resource/Full_white.dds", 1360, 768, false},
        {64, "data/sprite/jp/resource/black_mask.dds", 64, 64, false},
        {122, "data/sprite/jp/resource/white_mask.dds", 1024, 512, false},
        {580, nullptr, 1, 1, false},
        {583, nullptr, 2, 2, false},
        {733, "data/sprite/jp/resource/sel_continue_num_0O.dds", 64, 64, true},
        {2325, "data/sprite/jp/resource/sel_car_icon_s_subaru_impreza_grb_tuned.dds", 64, 64, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const auto& row = ImageFileList[r.id];
        // A null path in the sample means that only size and alpha are compared for that row.
        if (r.path) {
            EXPECT_STREQ(row.fileName, r.path);
        }
        EXPECT_EQ(row.size[0], r.w);
        EXPECT_EQ(row.size[1], r.h);
        EXPECT_EQ(row.alpha, r.alpha);
    }
    int noAlpha = 0;
    std::set<std::string> paths;
    // Ids 2 to 2325 are 2324 rows. The set of paths must reach the same size, so no two rows may
    // name the same file.
    for (int id = 2; id < 2326; ++id) {
        const auto& row = ImageFileList[id];
        noAlpha += !row.alpha;
        EXPECT_EQ(row.realSize[0], row.size[0]);
        EXPECT_EQ(row.realSize[1], row.size[1]);
        EXPECT_EQ(row.normalizeSize[0], 1.0f);
        EXPECT_EQ(row.normalizeSize[1], 1.0f);
        EXPECT_EQ(row.reserved, 0);
        EXPECT_EQ(row.palleteMember, 0);
        // Searching backwards from position 0 can only match at the start, so this tests for the
        // folder prefix.
        EXPECT_EQ(std::string(row.fileName).rfind("data/sprite/jp/resource/", 0), 0u) << id;
        paths.insert(row.fileName);
    }
    EXPECT_EQ(noAlpha, 20);
    EXPECT_EQ(paths.size(), 2324u);
}

TEST(ImageTable, EmptyAndPhotoRows) {
    for (int id : {0, 1}) {
        EXPECT_STREQ(ImageFileList[id].fileName, "");
        EXPECT_EQ(ImageFileList[id].size[0], 0.0f);
        EXPECT_EQ(ImageFileList[id].normalizeSize[0], 0.0f);
        EXPECT_FALSE(ImageFileList[id].alpha);
    }
    // These 15 rows are the whole of group 67, whose size is checked in the first test.
    for (int id = 2326; id <= 2340; ++id) {
        SCOPED_TRACE(id);
        const auto& row = ImageFileList[id];
        EXPECT_STREQ(row.fileName, "");
        EXPECT_FALSE(row.alpha);
        EXPECT_EQ(row.size[0], static_cast<float>(PIXCAM_SIZE_W));
        EXPECT_EQ(row.size[1], static_cast<float>(PIXCAM_SIZE_H));
        EXPECT_EQ(row.realSize[1], 160.0f);
        EXPECT_EQ(row.sceneId, 67);
    }
    EXPECT_EQ(PIXCAM_BUFFER_SIZE, 57600);
}

TEST(ImageTable, UvRowsCutTheAtlasesInBlocks) {
    EXPECT_EQ(ImageUVList[0].imageId, 0);
    EXPECT_EQ(ImageUVList[1].uv[2], 1.0f);
    EXPECT_EQ(ImageUVList[1].uvSize[1], 1.0f);
    const stImageUVData& r2 = ImageUVList[2];
    EXPECT_EQ(r2.imageId, 68);
    // Atlas coordinates are multiples of 1/256. Here the left edge is 1/256, the lower v edge
    // 17/256 and the width 30/256.
    EXPECT_FLOAT_EQ(r2.uv[0], 0.00390625f);
    EXPECT_FLOAT_EQ(r2.uv[3], 0.06640625f);
    EXPECT_FLOAT_EQ(r2.uvSize[0], 0.1171875f);
    const struct {
        int first, last, image;
    } blocks[] = {{2, 106, 68},    {107, 124, 69},  {125, 200, 70},  {201, 302, 71},
                  {303, 317, 72},  {318, 343, 73},  {344, 357, 197}, {358, 367, 901},
                  {368, 376, 828}, {377, 388, 408}, {389, 400, 409}, {401, 406, 202}};
    float maxV = 0;
    // The blocks follow each other without a gap from row 2 to 406, so a row that is added or
    // removed shifts the image ids and fails here.
    for (const auto& b : blocks) {
        for (int r = b.first; r <= b.last; ++r) {
            const stImageUVData& u = ImageUVList[r];
            ASSERT_EQ(u.imageId, b.image) << r;
            EXPECT_FLOAT_EQ(u.uvSize[0], u.uv[2] - u.uv[0]) << r;
            EXPECT_FLOAT_EQ(u.uvSize[1], u.uv[3] - u.uv[1]) << r;
            EXPECT_EQ(u.pivot[0], 0.5f);
            // Multiplying a float by 256 is exact, so comparing with the truncated value shows
            // whether the coordinate lies on the 1/256 grid.
            for (float c : u.uv) EXPECT_EQ(c * 256.0f, static_cast<float>(static_cast<int>(c * 256.0f))) << r;
            if (r >= 401) maxV = std::max(maxV, u.uv[3]);
        }
    }
    // The rows from 401 on reach v = 1020/256, well above 1, so v must not be assumed to stay
    // within 0 to 1.
    EXPECT_FLOAT_EQ(maxV, 3.984375f);
}

TEST(ImageTable, NitroPathFixUpAndRestore) {
    nsTest::clTempDir dir;
    // The table holds relative names, so the working directory decides whether a file is found.
    nsTest::clScopedCwd cwd(dir.path());
    nsTest::WriteFile(dir.file("kept-nitro_nos.dds"), "x");
    // 534 characters long; without the "-nitro_nos" part 524 remain, which is still over the
    // limit.
    const std::string longPath = std::string(520, 'a') + "-nitro_nos.dds";
    clImageResourceManager::stFileData rows[4] = {};
    rows[0].fileName = "kept-nitro_nos.dds";      // the file exists
    rows[1].fileName = "d/gone-nitro_nos_x.dds";  // missing: reduced
    rows[2].fileName = longPath.c_str();          // reduced path still too long
    rows[3].fileName = "plain.dds";
    ExchangeImageFileNames(rows, 4);
    EXPECT_STREQ(rows[0].fileName, "kept-nitro_nos.dds");
    EXPECT_STREQ(rows[1].fileName, "d/gone_x.dds");
    // Compares pointers, not text: a row that is left alone must keep the very string it was
    // given.
    EXPECT_EQ(rows[2].fileName, longPath.c_str());
    EXPECT_STREQ(rows[3].fileName, "plain.dds");
    RestoreImageFileNames(rows, 4);
    EXPECT_STREQ(rows[1].fileName, "d/gone-nitro_nos_x.dds");

    // The game's own table has no such path: nothing changes.
    const char* before = ImageFileList[2].fileName;
    ExchangeImageFileNames();
    EXPECT_EQ(ImageFileList[2].fileName, before);
    RestoreImageFileNames();
}

}  // namespace
