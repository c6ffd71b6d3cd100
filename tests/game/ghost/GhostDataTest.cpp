/*
 * Checks how a ghost id becomes text: its stem, the record, trail and photo paths built from it,
 * and its round trip through stNetGhostId. Tables of ids go through clGhostId and nsGhostData, and
 * the results are compared with literal strings. Some results depend on a live clGame instead of
 * an argument, so two tests first check the value with no game object and then create one. The
 * order of statements in those tests is therefore part of what they check.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostIdNet.h"
#include "support/TestSupport.h"
#include "testmode/TestMode.h"

namespace {

using T = clGhostId;

TEST(GhostDataTest, StemsAndFileNames) {
    struct Case {
        clGhostId id;
        int course;
        const char *stem, *record, *trail, *photo;
    };
    // An empty string means that this kind of id has no such file: LST has a record but no trail
    // or photo, and DEF and DMY have none of the three. PPL names carry the course in the trail
    // alone, NPL names in all three paths. Parts out of range are clamped, not refused: numbers
    // 1234567 and -1 both end as 999999, and cabinet -1 ends as 2147483647.
    const Case cases[] = {
        {T(), 1, "INVALID-0-000000", "", "", ""},
        {T(T::PPL, 42, 3), 2, "PPL-3-000042", "ghost/player/pinplayer/PPL-3-000042.gst",
         "ghost/trail/PPL-3-000042_London.bin", "ghost/camera/PPL-3-000042_Camera.bin"},
        {T(T::NPL, 15, 2), 3, "NPL-2-000015", "ghost/player/nonpinplayer/NPL-2-000015_San Francisco.gst",
         "ghost/trail/NPL-2-000015_San Francisco.bin", "ghost/camera/NPL-2-000015_San Francisco_Camera.bin"},
        {T(T::NPL, 15, 2), 0, "NPL-2-000015", "ghost/player/nonpinplayer/NPL-2-000015_None.gst",
         "ghost/trail/NPL-2-000015_None.bin", "ghost/camera/NPL-2-000015_None_Camera.bin"},
        {T(T::LST, 0, 0), 4, "LST-0-000000", "ghost/player/last/LST-0-000000_New York.gst", "", ""},
        {T(T::DEF, 5, 1), 1, "DEF-1-000005", "", "", ""},
        {T(T::DMY, 5, 1), 1, "DMY-1-000005", "", "", ""},
        {T(T::emGhostType(6), 1, 1), 1, "INVALID-1-000001", "", "", ""},
        {T(T::PPL, 1234567, 5), 1, "PPL-5-999999", "ghost/player/pinplayer/PPL-5-999999.gst",
         "ghost/trail/PPL-5-999999_Chicago.bin", "ghost/camera/PPL-5-999999_Camera.bin"},
        {T(T::PPL, 7, -1), 1, "PPL-2147483647-000007", "ghost/player/pinplayer/PPL-2147483647-000007.gst",
         "ghost/trail/PPL-2147483647-000007_Chicago.bin", "ghost/camera/PPL-2147483647-000007_Camera.bin"},
        {T(T::PPL, -1, 0), 1, "PPL-0-999999", "ghost/player/pinplayer/PPL-0-999999.gst",
         "ghost/trail/PPL-0-999999_Chicago.bin", "ghost/camera/PPL-0-999999_Camera.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(c.id.getFileName(), c.stem);
        EXPECT_EQ(nsGhostData::GetGhostFileName(c.id, c.course), c.record);
        EXPECT_EQ(nsGhostData::GetTrailFileName(c.id, c.course), c.trail);
        EXPECT_EQ(nsGhostData::GetPhotoFileName(c.id, c.course), c.photo);
    }
}

TEST(GhostDataTest, CourseOutsideTheTableNamesTheCurrentCourse) {
    const clGhostId id(T::NPL, 15, 2);
    EXPECT_EQ(nsGhostData::GetTrailFileName(id, 9), "ghost/trail/NPL-2-000015_None.bin");  // no game object
    // Creating the object is enough to change the result, since the name functions are not handed
    // a game. Courses 9 and -3 then both fall back to its current course.
    clGame game;
    game.ClearAll(GAME_MODE_SINGLE, GAME_COURSE_LONDON);
    EXPECT_EQ(nsGhostData::GetTrailFileName(id, 9), "ghost/trail/NPL-2-000015_London.bin");
    EXPECT_EQ(nsGhostData::GetTrailFileName(id, -3), "ghost/trail/NPL-2-000015_London.bin");
}

TEST(GhostDataTest, BuiltInRunNames) {
    struct Case {
        int number, course, level;
        const char* name;
    };
    // Run numbers are padded to two digits, and parts that are too long lose their tail: 1234
    // becomes ny123 and level 12 becomes Lv1. An unknown course gives an empty name here, without
    // the fallback to the current course that the overload taking an id has.
    const Case cases[] = {
        {5, 2, 3, "data/ghost/default_trail/London/ln05_Lv3.bin"},
        {12, 1, 5, "data/ghost/default_trail/Chicago/ch12_Lv5.bin"},
        {5, 2, 12, "data/ghost/default_trail/London/ln05_Lv1.bin"},
        {123, 3, 1, "data/ghost/default_trail/San Francisco/sf123_Lv1.bin"},
        {1234, 4, 1, "data/ghost/default_trail/New York/ny123_Lv1.bin"},
        {5, 5, 3, ""},
        {5, -1, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nsGhostData::GetTrailFileName(c.number, c.course, c.level), c.name)
            << c.number << " " << c.course;
}

TEST(GhostDataTest, TwoArgumentIdTakesTheCabinetOfTheGame) {
    EXPECT_EQ(T(T::PPL, 3), T(T::PPL, 3, 0));  // no game object
    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd(dir.path());
    clTestMode store;
    // The stored cabinet number counts from one and the id from zero, so 3 here comes out as
    // cabinet 2.
    store.m_pcbId = 3;
    clGame game;
    EXPECT_EQ(T(T::PPL, 3), T(T::PPL, 3, 2));
    game.m_pcbId = -1;
    EXPECT_EQ(T(T::PPL, 3).m_pcbid, 2147483647u);
}

TEST(GhostDataTest, TextFormsAndTypeNames) {
    std::ostringstream o;
    T(T::NPL, 15, 2).operator<<(o);
    EXPECT_EQ(o.str(), " type NPL pcbid 2 id 15");
    EXPECT_STREQ(GetGhostTypeName(T::TYPE_NONE), "INVALID");
    EXPECT_STREQ(GetGhostTypeName(T::DMY), "DMY");
    EXPECT_STREQ(GetGhostTypeName(T::emGhostType(6)), "INVALID");
}

// The type must pass through unchanged even when it names no known kind, as with -4.
TEST(GhostDataTest, NetIdRoundTrip) {
    for (const clGhostId& id :
         {T(), T(T::PPL, 999999, 2147483647), T(T::DMY, 12, 3), T(T::emGhostType(-4), 1, 1)}) {
        const stNetGhostId n = ToNetGhostId(id);
        EXPECT_EQ(n.type, id.m_type);
        EXPECT_EQ(n.number, id.m_number);
        EXPECT_EQ(n.pcbId, id.m_pcbid);
        EXPECT_EQ(FromNetGhostId(n), id);
    }
}

}  // namespace
