// The debris manager: its colour table read within its cells (the sample,
// a short table, a one-cell line, none), the colour by course and light
// index, which instances a type starts, and the fuzz seeds replayed.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <string>
#include <vector>

#include "common/CSVObject.h"
#include "draw/ModelFormat.h"
#include "glrecorder/GLRecorder.h"
#include "mkdata/EffectPools.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/DestroyPatExercise.h"
#include "race_draw/EffectPoolFixture.h"
#include "support/TestSupport.h"

namespace nsTest {
namespace {

// Parses text straight from memory, with no file involved. The line numbers the reader complains
// about are copied out only when the caller passes a vector for them.
stDestroyPat Read(const std::string& text, std::vector<int>* bad = nullptr) {
    clCSVObject csv;
    csv.loadString(text);
    stDestroyPat t;
    const std::vector<int> b = ReadDestroyPat(csv, &t);
    if (bad) *bad = b;
    return t;
}

TEST(DestroyPat, ColourByCourseAndLightIndex) {
    const stDestroyPat t = Read(nsMkdata::DestroyPatCsv());
    ASSERT_EQ(t.newYorkLightColorCount, 20);
    // The sample is loaded a second time so that the wanted colours come from the raw cells and
    // not from the reader under test.
    clCSVObject csv;
    csv.loadString(nsMkdata::DestroyPatCsv());
    // Column 0 holds the name, so the colour starts at column 1. The table has no alpha, which is
    // fixed at 1.
    auto line = [&](unsigned y) {
        return clVector4f(csv.getCellFloat(1, y), csv.getCellFloat(2, y), csv.getCellFloat(3, y), 1.0f);
    };
    struct stCase {
        int course, light;
        clVector4f want;
    };
    const std::vector<stCase> cases = {
        {2, 5, line(5)},   {2, -2, line(2)},  {2, -1, line(5)},  {1, -2, line(1)},  {3, 0, line(6)},
        {4, 3, line(11)},  {4, 20, {1, 1, 1, 1}}, {4, -1, line(7)}, {4, -2, line(7)}, {4, -3, line(7)},
        {0, 0, {0, 0, 0, 1}}, {5, -2, {0, 0, 0, 1}}, {3, -7, line(6)},
    };
    for (const stCase& c : cases) EXPECT_EQ(DestroyPatColor(t, c.course, c.light), c.want) << c.course << " " << c.light;
}

TEST(DestroyPat, ShortAndMissingLinesReadWhite) {
    std::vector<int> bad;
    const stDestroyPat t = Read("name,r,g,b\nchicago_no_light,0.5,0.25,0.125\nlondon\n", &bad);
    EXPECT_EQ(t.courseColors[0][0], clVector4f(0.5f, 0.25f, 0.125f, 1));
    EXPECT_EQ(t.courseColors[1][0], clVector4f(1, 1, 1, 1));
    EXPECT_EQ(t.newYorkLightColorCount, 20) << "an open table always gives New York its 20 colours";
    EXPECT_EQ(DestroyPatColor(t, 4, 19), clVector4f(1, 1, 1, 1));
    // An assert, because the two checks below index the vector.
    ASSERT_GE(bad.size(), 2u);
    EXPECT_EQ(bad[0], 2) << "the one-cell line";
    EXPECT_EQ(bad[1], 3) << "the first missing line";
}

TEST(DestroyPat, MissingTableKeepsWhiteAndSaysSoOnce) {
    nsTest::clTempDir dir;
    // The empty temporary folder becomes the working directory, so the relative path finds no
    // table.
    nsTest::clScopedCwd cwd(dir.path());
    stDestroyPat t;
    testing::internal::CaptureStderr();
    LoadDestroyPat("data/csv/break_object_light/destroy_pat.csv", &t);
    const std::string err = testing::internal::GetCapturedStderr();
    // With a count of 0 any New York light index lies outside the list, which is why light 2 gives
    // white below.
    EXPECT_EQ(t.newYorkLightColorCount, 0);
    EXPECT_EQ(DestroyPatColor(t, 4, 2), clVector4f(1, 1, 1, 1));
    EXPECT_EQ(DestroyPatColor(t, 1, -2), clVector4f(1, 1, 1, 1));
    EXPECT_NE(err.find("destroy_pat.csv"), std::string::npos) << err;
    // One newline means one message for the whole table, not one for each line that could not be
    // read.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // A damaged file: one line naming the file and its lines.
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(".", "data/short.csv", "name,r,g,b\nchicago,1,1\n", error));
    testing::internal::CaptureStderr();
    stDestroyPat s;
    LoadDestroyPat("data/short.csv", &s);
    const std::string e2 = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(e2.begin(), e2.end(), '\n'), 1) << e2;
    EXPECT_NE(e2.find("data/short.csv"), std::string::npos) << e2;
    EXPECT_NE(e2.find("1, 2, 3"), std::string::npos) << e2;
}

TEST(DestroyPat, FuzzSeedsReplay) {
    namespace fs = boost::filesystem;
    int seeds = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(nsTest::SourceDir() + "/tests/fuzz/corpus/DestroyPat")) {
        const std::string bytes = nsTest::ReadFile(e.path().string());
        // Whatever the bytes hold, the result must be 20, the number of New York colours an opened
        // table gives.
        EXPECT_EQ(nsTestDestroyPat::Exercise(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 20)
            << e.path();
        ++seeds;
    }
    // Without this an empty corpus folder would pass with nothing replayed.
    EXPECT_GE(seeds, 3);
}

// The soft sprites and lights of the sample effects are translucent to their
// edges: one writing depth cuts a dark square out of any translucent effect
// drawn after it behind it (seen as dark boxes round sparks over a hydrant's
// column). The cut-out leaves, flames and solid debris keep writing it.
TEST(GeneratedEffectModels, SoftSpritesWriteNoDepth) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/effect_pools", dir.path(), error)) << error;
    const struct {
        const char* file;
        bool depth;
    } kModels[] = {{"smoke/ef_ch_smoke_w01.bin", false},       {"smoke/ef_ch_smoke_start.bin", false},
                   {"smoke/ef_steamer_pt01.bin", false},       {"smoke/ef_snowsmoke01.bin", false},
                   {"spark/ef_ch_spark_rub_ADD_BOTH.bin", false}, {"spark/cp_pixcam_particle.bin", false},
                   {"nitro/ef_mufflerfire02.bin", false},      {"light/ef_light_fog.bin", false},
                   {"light/ef_taillight01.bin", false},        {"ffw/ef_ffw_obj01.bin", false},
                   {"ffw/ef_ffw_ptc01.bin", false},            {"steamer/ef_steamer_uv01.bin", false},
                   {"steamer/ef_steamer_uv02.bin", false},     {"fallenleaves/ef_fallenleaves1.bin", true},
                   {"destory_effect/bo_dust_prt.bin", true}};
    for (const auto& m : kModels) {
        const std::string bytes = nsTest::ReadFile(dir.file(std::string("data/model/effect/") + m.file));
        const MDLRoot root = OpenModelContainer(bytes.data(), static_cast<unsigned>(bytes.size()));
        // A model without materials would skip the loop below and pass unchecked.
        ASSERT_GT(root.materialCount(), 0) << m.file;
        for (int i = 0; i < root.materialCount(); ++i) EXPECT_EQ(root.material(i).depthWrite(), m.depth) << m.file;
    }
}

class DestroyEffectTest : public clEffectPoolTest {};

TEST_F(DestroyEffectTest, TypesStartTheirIdleInstances) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    clDestroyEffectManager& d = *hub.GetDestroyEffectManager();
    const clMatrix44f m;
    // Flags are listed group by group as trash, PET bottle and cup, so the first three entries are
    // the instances at index 0.
    auto dust = [&]() {
        std::vector<int> a;
        for (int j = 0; j < 3; ++j)
            a.insert(a.end(), {d.trashEffects[j].active, d.petEffects[j].active, d.cupEffects[j].active});
        return a;
    };
    d.SetEffect(2, clVector3f(), clVector3f(), m, 0, 0);
    // With everything idle, one call starts the whole first group and leaves the other two alone.
    EXPECT_EQ(dust(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0}));
    clEffectManager& hub2 = CourseHub(GAME_COURSE_LONDON);
    clDestroyEffectManager& e = *hub2.GetDestroyEffectManager();
    // One busy member in group 0 does not hold back its idle bottle and cup, but the call also
    // goes on to start all of group 1. That makes five new instances, and group 2 stays idle.
    e.trashEffects[0].active = true;
    e.SetEffect(2, clVector3f(), clVector3f(), m, 0, 0);
    EXPECT_EQ(e.petEffects[0].active + e.cupEffects[0].active + e.trashEffects[1].active + e.petEffects[1].active +
                  e.cupEffects[1].active,
              5);
    EXPECT_FALSE(e.trashEffects[2].active);
    // Leaves have a single instance per index: with 0 busy, the call takes 1 and stops there.
    e.leafEffects[0].active = true;
    e.SetEffect(0, clVector3f(), clVector3f(), m, 0, 0);
    EXPECT_TRUE(e.leafEffects[1].active);
    EXPECT_FALSE(e.leafEffects[2].active);
    e.SetEffect(3, clVector3f(), clVector3f(), m, 0, 0);
    // Checked before type 1 is started, since that call makes the same instance active.
    EXPECT_FALSE(e.paperEffects[0].active);
    e.SetEffect(1, clVector3f(), clVector3f(), m, 0, 0);
    EXPECT_TRUE(e.paperEffects[0].active);
}

TEST_F(DestroyEffectTest, ColourFollowsTheCurrentCourse) {
    clEffectManager& hub = CourseHub(GAME_COURSE_NEW_YORK);
    clDestroyEffectManager& d = *hub.GetDestroyEffectManager();
    const stDestroyPat sample = Read(nsMkdata::DestroyPatCsv());
    EXPECT_EQ(d.PickColor(3), sample.newYorkLightColors[3]);
    // The course is changed after the hub was built, so the colour has to be looked up at the time
    // of the call and not kept from construction.
    m_game->m_course = GAME_COURSE_NONE;
    EXPECT_EQ(d.PickColor(3), clVector4f(0, 0, 0, 1));
    m_game->m_course = GAME_COURSE_CHICAGO;
    // The -2 is the light index; for Chicago it selects the first course colour, which must reach
    // the paper instance that was started.
    d.SetEffect(1, clVector3f(), clVector3f(), clMatrix44f(), -2, 0);
    EXPECT_EQ(d.paperEffects[0].GetPimpl().effectColor, sample.courseColors[0][0]);
}

TEST_F(DestroyEffectTest, InactiveDebrisIsNotDrawnAndTheTableIsRead) {
    clEffectManager& hub = CourseHub(GAME_COURSE_LONDON);
    Camera(clVector3f(0, 20, 100), clVector3f(0, 0, 0));
    clDestroyEffectManager& d = *hub.GetDestroyEffectManager();
    EXPECT_EQ(d.GetColorTable().newYorkLightColorCount, 20);
    d.SetEffect(2, clVector3f(), clVector3f(0, 0, 300), clMatrix44f(), 0, 0);
    // Forty updates are just enough to end the 40-frame members, while the bottle has ten frames
    // left.
    for (int i = 0; i < 40; ++i) d.Update(0, clVector3f());
    // The 40-frame members went idle with their particles still alive.
    EXPECT_FALSE(d.trashEffects[0].active);
    // An age of 0 or more marks a living particle, so it is the inactive flag that keeps this
    // instance from being drawn, not a lack of particles.
    EXPECT_GE(d.trashEffects[0].GetPimpl().particles.GetParticle(0).age, 0);
    nsGLRecorder::Start();
    d.Draw();
    nsGLRecorder::Stop();
    // Only the PET bottle (50 frames) still draws: one instanced draw call.
    EXPECT_TRUE(d.petEffects[0].active);
    // The two counts are added so that the check holds whichever of the two calls the model is
    // drawn with.
    EXPECT_EQ(nsGLRecorder::Count("glDrawElements") + nsGLRecorder::Count("glDrawArrays"), 1);
}

}  // namespace
}  // namespace nsTest
