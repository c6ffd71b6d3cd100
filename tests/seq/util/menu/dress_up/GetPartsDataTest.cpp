/*
 * Checks the GetPartsData table by itself, with no animation or drawing. The first test walks
 * every row and collects the ids of each kind in a set, which exposes duplicates, gaps and rows
 * whose name and number disagree. The second looks up single rows by step, so it catches a change
 * of order that the sets would not notice.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "seq/util/menu/dress_up/GetPartsData.h"

namespace {

TEST(GetPartsDataTest, EveryNonStockPartOnceAndBothKindsAgree) {
    // The keys are the strings as the table spells them, "vinal" included.
    const std::map<std::string, int> kinds = {{"wheel", GET_PARTS_WHEEL}, {"vinal", GET_PARTS_VINYL},
                                              {"aero", GET_PARTS_AERO},   {"bonnet", GET_PARTS_BONNET},
                                              {"fin", GET_PARTS_FIN},     {"wing", GET_PARTS_WING}};
    // Highest id per kind; every id from 2 up to it appears once.
    const std::map<int, int> highest = {{GET_PARTS_WHEEL, 13}, {GET_PARTS_VINYL, 17}, {GET_PARTS_AERO, 2},
                                        {GET_PARTS_BONNET, 5}, {GET_PARTS_FIN, 2},    {GET_PARTS_WING, 3}};
    std::map<int, std::set<int>> seen;
    std::set<int> pictures;
    for (const auto& row : GetPartsData) {
        ASSERT_LT(std::strlen(row.kindName), sizeof row.kindName);
        // Asserted because kinds.at on the next line throws for an unknown name.
        ASSERT_EQ(kinds.count(row.kindName), 1u) << row.kindName;
        EXPECT_EQ(kinds.at(row.kindName), row.partsType) << row.kindName << " " << row.partsId;
        EXPECT_TRUE(seen[row.partsType].insert(row.partsId).second) << row.kindName << " " << row.partsId;
        // One set serves all kinds, so no two parts may share a picture.
        EXPECT_TRUE(pictures.insert(row.imageId).second) << row.imageId;
    }
    for (const auto& h : highest) {
        std::set<int> want;
        for (int id = 2; id <= h.second; ++id) want.insert(id);
        // Comparing whole sets finds a missing id as well as an extra one. The ranges add up to 12
        // + 16 + 1 + 4 + 1 + 2 = 36, the row count checked below.
        EXPECT_EQ(seen[h.first], want) << h.first;
    }
    EXPECT_EQ(sizeof GetPartsData, 36u * 144u);
}

TEST(GetPartsDataTest, RowsTheScreensPointAt) {
    const struct {
        int step;
        const char* kind;
        int id, picture;
    } rows[] = {{1, "vinal", 6, 1314},  {8, "fin", 2, 855},     {11, "aero", 2, 854},
                {20, "wheel", 3, 1326}, {31, "wheel", 2, 1327}, {36, "vinal", 10, 1318}};
    for (const auto& r : rows) {
        // Steps count from 1 and the array from 0: step 8 reads index 7.
        const stGetPartsData& row = GetPartsData[r.step - 1];
        EXPECT_STREQ(row.kindName, r.kind) << r.step;
        EXPECT_EQ(row.partsId, r.id) << r.step;
        EXPECT_EQ(row.imageId, r.picture) << r.step;
    }
}

}  // namespace
