// The two settings readers of the effect hub (a course's effect settings and
// the nitro settings) on a table of small fixtures, and the nitro settings'
// write-back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/CSVObject.h"
#include "draw/Monitor3DPeers.h"
#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CourseEffectParam.h"
#include "race_draw/EffectManager.h"
#include "race_draw/EffectNitroData.h"
#include "support/TestSupport.h"

namespace {

// The caller owns the returned table. The tests here put it in a unique_ptr at once, so it is
// freed even when an assertion ends the test early.
clCSVObject* Table(const std::string& text) {
    clCSVObject* csv = new clCSVObject;
    csv->loadString(text);
    return csv;
}

// A unique name per case: the skipped-values line is printed once per file and run.
std::string FileName(const char* name) { return std::string("fixture/") + name + ".csv"; }

// One fixture: the text to parse, the values expected from it, and whether the reader should
// complain.
struct stCourseCase {
    const char* name;
    const char* text;
    // A plain function pointer is enough because the lambdas below capture nothing. A failed
    // ASSERT_EQ inside one returns from that lambda only, which keeps it from indexing missing
    // rows and lets the table loop go on.
    void (*check)(const stCourseEffectParam&);
    bool reported;  // one line on standard error for a skipped value
};

// The cases share no state: each is parsed into a fresh parameter object, so a value the text
// leaves out shows the default. A new case only needs an entry here.
const stCourseCase kCourseCases[] = {
    {"sections in any order, keys and titles at their own cells",
     "<<tone-mapping>>\n,,Param\n,Enable,1\n<<data>>\nStartPoint,,5\nEndPoint,,9\n<<end-data>>\n<<end-tone-"
     "mapping>>\n"
     "x,<<bloom>>\n,,,Param1,Param2,Param3\n,SkyColor,,0.5,0.25,0.125\n,Enable,,2\n<<end-bloom>>\n"
     "<<fog>>\nParam1,Param2,Param3\n0.1,0.2,0.3,Color\n3000,,,Near\n<<end-fog>>\n"
     "<<color-control>>\n,,Param\n,Gamma,1.5\nContrast,,0.25\n<<end-color-control>>\n",
     [](const stCourseEffectParam& p) {
         // The column title, not a fixed position, says where the value stands. Here Param is in
         // cell 2, so "Enable,1" is read with its key in cell 1, and "StartPoint,,5" inside the
         // data block uses the same column with its key in cell 0.
         EXPECT_TRUE(p.toneMapEnable);
         ASSERT_EQ(p.rows.size(), 1u);
         EXPECT_EQ(p.rows[0].startPoint, 5);
         EXPECT_EQ(p.rows[0].endPoint, 9);
         EXPECT_TRUE(p.bloomEnable);
         // Param1 to Param3 stand in cells 3 to 5 and the key in cell 1, so y comes from cell 4,
         // which holds 0.25, and z from cell 5, which holds 0.125.
         EXPECT_FLOAT_EQ(p.skyColor.y, 0.25f);
         EXPECT_FLOAT_EQ(p.skyColor.z, 0.125f);
         // The key may also follow its values: Color is in cell 3, while the titles put x, y and z
         // in cells 0 to 2. Near works the same way, with 3000 in cell 0.
         EXPECT_FLOAT_EQ(p.fogColor.x, 0.1f);
         EXPECT_FLOAT_EQ(p.fogColor.z, 0.3f);
         EXPECT_FLOAT_EQ(p.fogNear, 3000.0f);
         EXPECT_FLOAT_EQ(p.gamma, 1.5f);
         EXPECT_FLOAT_EQ(p.contrast, 0.25f);
     },
     false},
    {"Enable -1, 0 and 2",
     "<<color-control>>\nKey,Param\nEnable,-1\n<<end-color-control>>\n<<fog>>\nKey,Param1\nEnable,0\n<<end-"
     "fog>>\n"
     "<<bloom>>\nKey,Param1\nEnable,2\n<<end-bloom>>\n",
     [](const stCourseEffectParam& p) {
         // Only a value above zero switches an effect on. -1 counts as off, although a plain test
         // for non-zero would take it as on, and 2 counts as on.
         EXPECT_FALSE(p.useColorControl);
         EXPECT_FALSE(p.fogEnable);
         EXPECT_TRUE(p.bloomEnable);
     },
     false},
    {"frame counts read as integers, a one-point row, rows in file order",
     "<<tone-mapping>>\nKey,Param\nEnable,0\n<<data>>\nStartPoint,7\nEndPoint,7\nFocusOut,30.5\nRate,0.5\n"
     "<<end-data>>\n<<data>>\nStartPoint,6\nEndPoint,20\n<<end-data>>\n<<data>>\n<<end-data>>\n<<end-tone-"
     "mapping>>\n",
     [](const stCourseEffectParam& p) {
         EXPECT_FALSE(p.toneMapEnable);
         ASSERT_EQ(p.rows.size(), 3u);
         EXPECT_EQ(p.rows[0].startPoint, 7);
         EXPECT_EQ(p.rows[0].endPoint, 7);
         // FocusOut is a frame count, so 30.5 loses its fraction and becomes 30. Rate in the same
         // block is a real number and keeps its 0.5.
         EXPECT_FLOAT_EQ(p.rows[0].focusOut, 30.0f);
         EXPECT_FLOAT_EQ(p.rows[0].rate, 0.5f);
         EXPECT_EQ(p.rows[1].startPoint, 6);
         EXPECT_EQ(p.rows[2].startPoint, -1);  // an empty block keeps the defaults
         EXPECT_FLOAT_EQ(p.rows[2].rate, 1.0f);
     },
     false},
    {"a block without its end marker keeps its defaults, the next is read",
     "<<tone-mapping>>\nKey,Param\n<<data>>\nStartPoint,1\nEndPoint,2\n<<data>>\nStartPoint,3\nEndPoint,4\n"
     "<<end-data>>\n<<end-tone-mapping>>\n",
     [](const stCourseEffectParam& p) {
         ASSERT_EQ(p.rows.size(), 2u);
         // The open block still takes a row, so later rows keep their index. Its 1 and 2 are
         // dropped, and the search for its end stops at the next data marker; otherwise it would
         // pick up the 3 and 4 of the block after it.
         EXPECT_EQ(p.rows[0].startPoint, -1);
         EXPECT_EQ(p.rows[1].startPoint, 3);
         EXPECT_EQ(p.rows[1].endPoint, 4);
     },
     false},
    {"a key on the last line before the end marker; a key after it is not the section's",
     "<<color-control>>\nKey,Param\nGamma,2\n<<end-color-control>>\nContrast,0.5\n",
     [](const stCourseEffectParam& p) {
         EXPECT_FLOAT_EQ(p.gamma, 2.0f);
         // Contrast stands below the end marker, so its 0.5 is ignored and the default 0 remains.
         EXPECT_FLOAT_EQ(p.contrast, 0.0f);
     },
     false},
    {"a section without its end marker is not read", "<<color-control>>\nKey,Param\nGamma,2\n",
     [](const stCourseEffectParam& p) { EXPECT_FLOAT_EQ(p.gamma, 1.0f); }, false},
    {"a short key line keeps the default",
     "<<fog>>\nKey,,,Param1,Param2,Param3\nNear,,,500\nFar\nColor,,,0.5,0.5\n<<end-fog>>\n",
     [](const stCourseEffectParam& p) {
         // Param1 is in cell 3. Near has that cell, while Far consists of its key alone and keeps
         // 1000000.
         EXPECT_FLOAT_EQ(p.fogNear, 500.0f);
         EXPECT_FLOAT_EQ(p.fogFar, 1000000.0f);
         // Each component is taken by itself: Color ends at cell 4, so y is read as 0.5 and z,
         // which would be in cell 5, keeps its default 1.
         EXPECT_FLOAT_EQ(p.fogColor.y, 0.5f);
         EXPECT_FLOAT_EQ(p.fogColor.z, 1.0f);
     },
     true},
    {"a section without its column title keeps the defaults",
     "<<bloom>>\nKey,Value\nDispersionRev,3\n<<end-bloom>>\n",
     [](const stCourseEffectParam& p) { EXPECT_FLOAT_EQ(p.dispersionRev, 6.0f); }, true},
};

TEST(CourseEffectParamTest, FixtureTable) {
    // Numbers the cases so that each gets a file name of its own, such as fixture/course0.csv.
    // With a shared name the second reported case would print nothing and fail.
    int k = 0;
    for (const stCourseCase& c : kCourseCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<clCSVObject> csv(Table(c.text));
        stCourseEffectParam p;
        const std::string file = FileName(("course" + std::to_string(k++)).c_str());
        testing::internal::CaptureStderr();
        ReadCourseEffectParam(*csv, file.c_str(), &p);
        const std::string err = testing::internal::GetCapturedStderr();
        c.check(p);
        if (c.reported) {
            EXPECT_NE(err.find(file), std::string::npos) << err;
            // One line covers all skipped values of a file: the short fog fixture skips both Far
            // and the third part of Color, yet a single line break is expected.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

// Reads the same table twice under one name. The fixed name differs from those of the table test,
// so the result does not depend on which test runs first.
TEST(CourseEffectParamTest, SkippedValuesAreReportedOncePerFile) {
    std::unique_ptr<clCSVObject> csv(Table("<<bloom>>\nKey,Value\nDispersionRev,3\n<<end-bloom>>\n"));
    stCourseEffectParam p;
    testing::internal::CaptureStderr();
    ReadCourseEffectParam(*csv, "fixture/twice.csv", &p);
    ReadCourseEffectParam(*csv, "fixture/twice.csv", &p);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("DispersionRev"), std::string::npos);
}

// Runs the reader on the files the data generator writes, so a key or title that the two sides
// spell differently shows up as a report or a wrong value.
TEST(CourseEffectParamTest, GeneratedCitiesReadWhole) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("csv/effect", dir.path(), error)) << error;
    // Filled at course - 1 and compared after the loop, because the contrasts are only checked
    // relative to course 1. A failed assertion in the loop leaves the test before an unfilled
    // entry can be read.
    float contrast[4];
    for (int course = 1; course <= 4; ++course) {
        SCOPED_TRACE(course);
        const clCSVObject csv((dir.path() + "/" + CourseEffectFile(course)).c_str());
        ASSERT_TRUE(csv.isOpen());
        stCourseEffectParam p;
        testing::internal::CaptureStderr();
        ReadCourseEffectParam(csv, CourseEffectFile(course), &p);
        // Silence means that no value was skipped, so the checks below see file values and not
        // defaults that happen to match.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(p.fogEnable);
        EXPECT_TRUE(p.toneMapEnable);
        ASSERT_EQ(p.rows.size(), 1u);
        EXPECT_EQ(p.rows[0].endPoint - p.rows[0].startPoint, 20);
        EXPECT_LT(p.rows[0].endPoint, nsMkdata::CourseGoalPoint(course)) << "the dark stretch within the race";
        EXPECT_FLOAT_EQ(p.rows[0].rate, 0.7f);
        EXPECT_FLOAT_EQ(p.rows[0].inCounter, 0.1f);
        EXPECT_FLOAT_EQ(p.rows[0].outCounter, -0.05f);
        EXPECT_FLOAT_EQ(p.rows[0].focusReverse, 120.0f);
        EXPECT_EQ(p.bloomEnable, course != 4);  // New York is at night
        contrast[course - 1] = p.contrast;
    }
    EXPECT_LT(contrast[1], contrast[0]);  // London greyer
    EXPECT_GT(contrast[3], contrast[0]);  // New York harder
}

// ---- nitro settings ----

const char* const kThirdOnly =
    "<<3rdview>>\n"
    "<<system>>\nKey,Param\nPattern,0\nBlurRate,0.5\n<<end-system>>\n"
    "<<dof>>\n,,Param\n,NearMax,1.5\n,FocusFar,-3\n,MaxFar,900\n,1stEnd,50.7\n<<end-dof>>\n"
    "<<camera>>\nKey,Param\n1stPosZ,2.5\n<<end-camera>>\n"
    "<<end-3rdview>>\n";

// Only the third-person block is present, so one load shows both the values read and the untouched
// defaults of the other view.
TEST(EffectNitroDataTest, ViewsClampsAndIntegerKeys) {
    std::unique_ptr<clCSVObject> csv(Table(kThirdOnly));
    clEffectNitroData data;
    data.Load(*csv, "fixture/nitro-third.csv");
    const stNitroEffectParam& first = data.GetNitroParam(true);
    const stNitroEffectParam& third = data.GetNitroParam(false);
    EXPECT_EQ(first.Pattern, 1);  // no <<1stview>>: the defaults
    EXPECT_EQ(first.LengthEnd1, 50);
    EXPECT_EQ(third.Pattern, 0);
    EXPECT_FLOAT_EQ(third.BlurRate, 0.5f);
    EXPECT_EQ(third.DofEnd1, 50);  // an int key holding a fraction
    // The axis letter in the key picks the array index: 1stPosZ goes to index 2.
    EXPECT_FLOAT_EQ(third.Camera1[2], 2.5f);
    EXPECT_FLOAT_EQ(third.Camera1[0], 0.0f);  // the x offsets have no key
    const stDOFEffectParam& dof = data.GetNitroDOFParam(false);
    // Values are limited on reading: NearMax 1.5 comes down to 1 and FocusFar -3 comes up to 0.
    // MaxFar 900 passes unchanged, so the upper limit of 1 is not applied to distances.
    EXPECT_FLOAT_EQ(dof.NearMax, 1.0f);
    EXPECT_FLOAT_EQ(dof.FocusFar, 0.0f);
    EXPECT_FLOAT_EQ(dof.MaxFar, 900.0f);
    EXPECT_FLOAT_EQ(data.GetNitroDOFParam(true).NearMax, 0.0f);
}

TEST(EffectNitroDataTest, ShortLinesAndMissingTitlesKeepTheValues) {
    std::unique_ptr<clCSVObject> csv(
        Table("<<1stview>>\n<<system>>\nKey,,Param\nPattern,7\n<<end-system>>\n"
              "<<dashline>>\nKey,Value\nMaxRate,0.9\n<<end-dashline>>\n<<end-1stview>>\n"));
    clEffectNitroData data;
    testing::internal::CaptureStderr();
    data.Load(*csv, "fixture/nitro-short.csv");
    const std::string err = testing::internal::GetCapturedStderr();
    // The title puts the value in cell 2, but "Pattern,7" ends at cell 1. The 7 is not taken from
    // the neighbouring cell, and the default 1 stays.
    EXPECT_EQ(data.GetNitroParam(true).Pattern, 1);
    EXPECT_FLOAT_EQ(data.GetNitroParam(true).LineMaxRate, 0.0f);
    EXPECT_NE(err.find("Pattern"), std::string::npos) << err;
    EXPECT_NE(err.find("MaxRate"), std::string::npos) << err;
    // The two skipped values come from different sections, and still they share one line, since
    // the report is made per file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Returns the raw bytes, so that two states of a file can be compared exactly. A file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a fresh set of generated files and makes their folder the working directory,
// because the settings are loaded from and saved to a relative path.
class EffectNitroSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("csv/effect", m_dir.path(), error)) << error;
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
    }
    nsTest::clTempDir m_dir;
    // Declared after m_dir and therefore destroyed first: the working directory is restored before
    // the temporary folder goes away.
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
};

TEST_F(EffectNitroSaveTest, SavedPatternKeepsEveryOtherCellAndTheLineOrder) {
    // Must be parsed before Save, which replaces the file at the same path.
    const clCSVObject before(clEffectNitroData::PATH);
    clEffectNitroData data;
    data.Load();
    EXPECT_FLOAT_EQ(data.GetNitroParam(false).BlurRate, 0.8f);
    stNitroEffectParam p = data.GetNitroParam(true);
    p.Pattern = 0;
    data.SetNitroParam(p, true);
    ASSERT_TRUE(data.Save());
    const clCSVObject after(clEffectNitroData::PATH);
    ASSERT_EQ(after.getSheet().size(), before.getSheet().size());
    int changed = 0;
    for (size_t y = 0; y < before.getSheet().size(); ++y) {
        const clCSVObject::tdLine& a = before.getRow(y);
        const clCSVObject::tdLine& b = after.getRow(y);
        // For example "Pattern,1" is saved as "Pattern,0,", which splits into three cells with an
        // empty last one. The loop below therefore runs over the old width only.
        ASSERT_EQ(b.size(), a.size() + 1) << y;  // the writer ends every cell with a comma
        EXPECT_EQ(b.back(), "");
        for (size_t x = 0; x < a.size(); ++x)
            if (a[x] != b[x]) {
                ++changed;
                EXPECT_EQ(b[x], "0");
                EXPECT_EQ(a[x], "1");
                EXPECT_EQ(a[x - 1], "Pattern");
            }
    }
    // Both views have a Pattern line holding 1, so a count of exactly one proves that only the
    // first-person line was rewritten.
    EXPECT_EQ(changed, 1);
    // A second object loads the file again, so the checks see what was written and not what the
    // first object still has in memory.
    clEffectNitroData again;
    again.Load();
    EXPECT_EQ(again.GetNitroParam(true).Pattern, 0);
    EXPECT_EQ(again.GetNitroParam(false).Pattern, 1);
    EXPECT_FLOAT_EQ(again.GetNitroDOFParam(true).MaxFar, data.GetNitroDOFParam(true).MaxFar);
}

// The stereo menu's "Save Nitro" of one view: that view's nitro record and
// nitro depth of field, the other view's entries as the file holds them.
TEST_F(EffectNitroSaveTest, TheDisplaysPeersSaveOneViewsNitroAndItsDepthOfField) {
    nsEffectHooks::InstallMonitor3DPeers();
    clMonitor3DPeers& peers = clMonitor3DPeers::get();
    stNitroEffectParam firstNitro, thirdNitro;
    stDOFEffectParam firstDof, thirdDof;
    // Both views are loaded before the save: the third-person copy is edited below, and the
    // first-person copy is the reference for what must not change.
    ASSERT_TRUE(peers.LoadNitro(true, &firstNitro, &firstDof));
    ASSERT_TRUE(peers.LoadNitro(false, &thirdNitro, &thirdDof));
    const std::string before = ReadFile(clEffectNitroData::PATH);

    thirdNitro.BlurRate = 0.5f;
    // Offsets to the loaded values make sure that the saved numbers differ from the generated
    // ones, whatever those are.
    thirdDof.FocusNear = thirdDof.FocusNear + 12.0f;
    thirdDof.MaxFar = thirdDof.MaxFar + 200.0f;
    EXPECT_TRUE(peers.SaveNitro(false, thirdNitro, thirdDof));
    EXPECT_NE(ReadFile(clEffectNitroData::PATH), before);

    clEffectNitroData again;
    again.Load();
    EXPECT_FLOAT_EQ(again.GetNitroParam(false).BlurRate, 0.5f);
    EXPECT_FLOAT_EQ(again.GetNitroDOFParam(false).FocusNear, thirdDof.FocusNear);
    EXPECT_FLOAT_EQ(again.GetNitroDOFParam(false).MaxFar, thirdDof.MaxFar);
    EXPECT_FLOAT_EQ(again.GetNitroParam(true).BlurRate, firstNitro.BlurRate);
    EXPECT_FLOAT_EQ(again.GetNitroDOFParam(true).FocusNear, firstDof.FocusNear);
    EXPECT_FLOAT_EQ(again.GetNitroDOFParam(true).MaxFar, firstDof.MaxFar);
    // The peers are reached through a global accessor, so they are taken out again to keep later
    // tests from finding them installed.
    clMonitor3DPeers::set(nullptr);
}

// Save updates an existing file only. With none present it returns false, and stat confirms that
// nothing was left at the path.
TEST_F(EffectNitroSaveTest, NoFileMeansNoneIsCreated) {
    ASSERT_EQ(std::remove(clEffectNitroData::PATH), 0);
    clEffectNitroData data;
    data.Load();
    EXPECT_FALSE(data.Save());
    struct stat st;
    EXPECT_NE(stat(clEffectNitroData::PATH, &st), 0);
}

TEST_F(EffectNitroSaveTest, AFailedWriteLeavesTheOldFile) {
    const std::string old = ReadFile(clEffectNitroData::PATH);
    // A directory under the temporary name makes opening that name for writing fail, even for a
    // user whom file permissions would not stop.
    ASSERT_EQ(mkdir((std::string(clEffectNitroData::PATH) + ".tmp").c_str(), 0755), 0);
    clEffectNitroData data;
    data.Load();
    stNitroEffectParam p = data.GetNitroParam(false);
    // A real change is pending, so the unchanged bytes below come from the failed write and not
    // from having nothing to save.
    p.Pattern = 0;
    data.SetNitroParam(p, false);
    EXPECT_FALSE(data.Save());
    EXPECT_EQ(ReadFile(clEffectNitroData::PATH), old);
}

}  // namespace
