/*
 * Runs the start-up preload inside temporary data trees and checks which texture slots, models,
 * motions and tables it leaves held. The fixture makes the temporary tree the working directory,
 * because the preload lists hold relative paths, and brings up the managers and pools that Wakeup
 * fills. Each run test prepares its tree, calls Wakeup on its own thread and compares the
 * reference counts with those the lists call for. A hook stores the slot that starts the
 * first-frame drawing in s_firstDrawBase, which the tests read afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>

#include "common/CSVObjectManager.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVTexture.h"
#include "game/Preload.h"
#include "graphics/GLTestContext.h"
#include "graphics/RenderState.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "support/TestSupport.h"
#include "system/AppSystem.h"

namespace {

using namespace Preload::Wakeup;

TEST(PreloadTest, ListsHoldTheirEntries) {
    EXPECT_EQ(TEXTURE_FILES.size(), 117u);
    EXPECT_EQ(SPRITE_FILES.size(), 224u);
    EXPECT_EQ(MODEL_FILES.size(), 175u);
    EXPECT_EQ(MOTION_FILES.size(), 5u);
    EXPECT_EQ(CSV_FILES.size(), 53u);
    // 400 and 662 are the repeated sprites: 224 entries less 2 repeats leave the 222 distinct ids
    // expected below. Each entry takes a reference of its own, so dropping a repeat also changes
    // the counts the run tests expect.
    for (int twice : {400, 662})
        EXPECT_EQ(std::count(SPRITE_FILES.begin(), SPRITE_FILES.end(), twice), 2) << twice;
    EXPECT_EQ(std::set<int>(SPRITE_FILES.begin(), SPRITE_FILES.end()).size(), 222u);
    EXPECT_EQ(std::set<std::string>(CSV_FILES.begin(), CSV_FILES.end()).size(), 51u);
    // The last two cars list their low tyre texture right after the bodies.
    EXPECT_EQ(TEXTURE_FILES[19 + 6 * 10 + 6], "data/model/car/nis_bnr34/bnr34_tire_low_col.dds");
    EXPECT_EQ(TEXTURE_FILES[19 + 5 * 10 + 9], "data/model/car/mit_cz4a/cz4a_tire_low_col.dds");
    EXPECT_EQ(MODEL_FILES[72].path, "data/model/car/othercar/ot_l.bin");
    // The flag decides whether the texture names inside a model file are registered too; the model
    // itself is loaded either way.
    EXPECT_FALSE(MODEL_FILES[0].textures);
    EXPECT_TRUE(MODEL_FILES[6].textures);
}

// -99 lies outside the slot indices, so it tells "hook not called yet" apart from slot 0.
int s_firstDrawBase = -99;

// An empty tree: every texture still takes its slot (a placeholder for a
// missing file), and every table is cached (empty) once.
class PreloadRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_gl.ok()) GTEST_SKIP() << "no display";
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        clAppSystem::create();
        m_state = std::make_unique<clRenderState>();
        qvCreateTextureControler();
        clModel::initPool(256);
        clMotion::initPool(128);
        m_csv = std::make_unique<clCSVObjectManager>(64u);
        clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT);
        clPreload::setFirstDrawBaseHook([](int slot) { s_firstDrawBase = slot; });
    }
    // Undoes SetUp in reverse order, so the image and table managers go before the texture
    // control, and the working directory is restored last.
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped the test, and in that case none of the
        // objects below were created.
        if (!m_gl.ok()) return;
        clPreload::setFirstDrawBaseHook(nullptr);
        delete clImageResourceManager::getInstance();
        m_csv.reset();
        qvDestoryTextureControler();
        m_state.reset();
        clAppSystem::destroy();
        m_cwd.reset();
    }
    // Adds up the references of all used slots by texture name. Two slots holding the same name
    // merge into one entry here, so a test that needs one slot per name must also count the used
    // slots.
    static std::map<std::string, int> Slots() {
        std::map<std::string, int> refs;
        for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i)
            if (qv_control_texture[i].refCount > 0)
                refs[qv_control_texture[i].name] += qv_control_texture[i].refCount;
        return refs;
    }
    nsTest::clGLTestContext m_gl;
    // Declared before m_cwd, so it is destroyed after it and the directory outlives its use as the
    // working directory.
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clRenderState> m_state;
};

TEST_F(PreloadRunTest, OneSlotPerNameAndEachTableOnce) {
    // From another thread (a sequence fiber) nothing is loaded.
    std::thread fiber([] { clPreload::Wakeup(); });
    fiber.join();
    EXPECT_TRUE(Slots().empty());
    EXPECT_FALSE(m_csv->IsLoad(CSV_FILES[0].c_str()));
    EXPECT_EQ(s_firstDrawBase, -99);

    clPreload::Wakeup();
    // Expected references, under the same key the slots store as their name. Every list entry adds
    // one, so a repeat within a list or across the two lists raises the count instead of asking
    // for a second slot; sprite 400, listed twice, ends at 2.
    std::map<std::string, int> want;
    for (const std::string& t : TEXTURE_FILES) ++want[clQVTEXCTRL::keyOf(t.c_str())];
    for (int id : SPRITE_FILES)
        ++want[clQVTEXCTRL::keyOf(clImageResourceManager::getInstance()->getFileName(id))];
    EXPECT_EQ(Slots(), want);
    // The map comparison cannot see a name split over two slots: two slots with one reference each
    // would read as 2, just like one shared slot. Counting used slots against distinct names
    // catches that.
    int used = 0;
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i) used += qv_control_texture[i].refCount > 0;
    EXPECT_EQ(used, static_cast<int>(want.size()));  // one slot per name
    EXPECT_EQ(want[clQVTEXCTRL::keyOf(clImageResourceManager::getInstance()->getFileName(400))], 2);
    for (const std::string& c : CSV_FILES) EXPECT_TRUE(m_csv->IsLoad(c.c_str())) << c;
    EXPECT_EQ(s_firstDrawBase, 0);  // no model named a texture
    // No result is checked here; the call only has to return after a Wakeup on an empty tree.
    clPreload::Race();
}

// A model flagged for its textures registers them under its own directory;
// a name already held (from another directory) shares that slot.
TEST_F(PreloadRunTest, ModelTexturesShareSlotsByName) {
    nsMkdata::stModelDesc model;
    model.textures = {"ot_body.dds", "ef_snow01.dds"};
    model.nodes.resize(1);
    model.nodes[0].name = "root";
    model.roots = {0};
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/model/car/othercar/ot_ll.bin",
                                        nsMkdata::WriteModelContainer(model), error));
    // The same description is reused with only the texture name changed, and goes to a list entry
    // without the textures flag, so its name must never reach a slot.
    model.textures = {"not_flagged.dds"};
    ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/model/car/sub_grb/normal.bin",
                                        nsMkdata::WriteModelContainer(model), error));
    clPreload::Wakeup();
    const std::map<std::string, int> slots = Slots();
    EXPECT_EQ(slots.at("ot_body.dds"), 1);
    // One reference comes from the preload's own lists and one from the model.
    EXPECT_EQ(slots.at("ef_snow01.dds"), 2);
    EXPECT_EQ(slots.count("not_flagged.dds"), 0u);
    // The expected slot is that of the model's second texture, not of ot_body.dds, even though the
    // lists had already taken that slot.
    EXPECT_EQ(s_firstDrawBase, clQVTEXCTRL::findTexture("ef_snow01.dds"));
    EXPECT_GE(clModel::getRefCount("data/model/car/othercar/ot_ll.bin"), 1);
    EXPECT_GE(clModel::getRefCount("data/model/car/sub_grb/normal.bin"), 1);
}

// On the generated tree every listed model and motion is cached, and the last
// flagged model's texture starts the first-frame pass.
TEST_F(PreloadRunTest, GeneratedTreeIsWarmed) {
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
    // One writer per file: a placeholder only where no other writer wrote.
    std::set<std::string> listed(TEXTURE_FILES.begin(), TEXTURE_FILES.end());
    listed.insert(CSV_FILES.begin(), CSV_FILES.end());
    listed.insert(MOTION_FILES.begin(), MOTION_FILES.end());
    for (const stModelFile& m : MODEL_FILES) listed.insert(m.path);
    for (int id : SPRITE_FILES) listed.insert(ImageFileList[id].fileName);
    for (const std::string& again : nsMkdata::RewrittenPaths()) EXPECT_EQ(listed.count(again), 0u) << again;
    clPreload::Wakeup();
    for (const stModelFile& m : MODEL_FILES) EXPECT_GE(clModel::getRefCount(m.path.c_str()), 1) << m.path;
    for (const std::string& m : MOTION_FILES) EXPECT_GE(clMotion::getRefCount(m.c_str()), 1) << m;
    for (const std::string& c : CSV_FILES) EXPECT_TRUE(m_csv->IsLoad(c.c_str())) << c;
    EXPECT_EQ(s_firstDrawBase, clQVTEXCTRL::findTexture("Valorn_col.dds"));
    // Rules out the 0 that an empty tree gives, and also a match above between two values that are
    // not slots.
    EXPECT_GT(s_firstDrawBase, 0);
    int used = 0;
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i) used += qv_control_texture[i].refCount > 0;
    // Only the number of names is compared here, because the models add references beyond those in
    // the lists.
    EXPECT_EQ(static_cast<size_t>(used), Slots().size());
}

}  // namespace
