/*
 * Tests how image ids, their holder counts and the shared texture slots move together as pictures
 * are loaded and released. The fixture supplies the image manager and makes picture files, while
 * some tests read or set the slot table directly to see or force its state. Scene calls act on all
 * ids of one group in the image table. The photo ids behave differently: they have a texture
 * without being loaded and keep it through every release tried here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/SpriteManager.h"
#include "common/SpriteTestSupport.h"

namespace {

using ImageResourceManagerTest = nsTest::clSpriteTest;

// A negative slot means none was acquired and counts as zero users, which also avoids indexing
// before the table.
int SlotUsers(int slot) { return slot >= 0 ? qv_control_texture[slot].refCount : 0; }

TEST_F(ImageResourceManagerTest, HoldersCountAndTheLastReleaseDeletesTheTexture) {
    Picture(5);
    ASSERT_TRUE(images().load(5, true));
    const int tex = images().getTextureHandle(5);
    EXPECT_GT(tex, 0);
    EXPECT_TRUE(images().load(5, false));
    // With true, free drops one holder. Two loads came before, so the first call leaves the
    // texture alive and the second deletes it.
    images().free(5, true);
    EXPECT_EQ(images().getTextureHandle(5), tex);
    EXPECT_TRUE(glIsTexture(tex));
    images().free(5, true);
    EXPECT_FALSE(images().isLive(5));
    EXPECT_EQ(images().getTextureHandle(5), -1);
    EXPECT_FALSE(glIsTexture(tex));

    // A release of all holders at once.
    for (int i = 0; i < 3; ++i) images().load(5, false);
    const int again = images().getTextureHandle(5);
    EXPECT_GT(again, 0);
    // With false, free drops all three holders in one call.
    images().free(5, false);
    EXPECT_FALSE(images().isLive(5));
    EXPECT_EQ(qvCreateTextureControler(), 0);  // the table stays
    for (int s = 0; s < clQVTEXCTRL::SLOT_COUNT; ++s) EXPECT_LE(qv_control_texture[s].refCount, 0);
}

TEST_F(ImageResourceManagerTest, SameBaseNameSharesOneTextureSlot) {
    // A model texture of the picture's file name already holds a slot.
    Picture(64);
    // This acquire is the first user of the slot. Loading id 64 then finds the same file name and
    // raises the count to 2 instead of taking another slot.
    const int modelSlot = clQVTEXCTRL::acquireTexture(ImageFileList[64].fileName, GL_REPEAT);
    ASSERT_GE(modelSlot, 0);
    images().load(64, false);
    EXPECT_EQ(SlotUsers(modelSlot), 2);
    EXPECT_EQ(images().getTextureHandle(64), clQVTEXCTRL::getTexture(modelSlot));
    images().free(64, true);
    EXPECT_EQ(SlotUsers(modelSlot), 1);
    EXPECT_GT(clQVTEXCTRL::getTexture(modelSlot), 0);
    // Gives back the user taken directly above, which the image manager knows nothing about.
    clQVTEXCTRL::releaseTexture(modelSlot);
}

TEST_F(ImageResourceManagerTest, InvalidIdsAndPhotoIds) {
    // Ids 1 to 2340 are accepted; 0 and 2341 lie just outside that range.
    EXPECT_FALSE(images().load(0, false));
    EXPECT_FALSE(images().load(2341, false));
    EXPECT_EQ(images().getTextureHandle(0), -1);
    EXPECT_EQ(images().getSize(2341), nullptr);
    EXPECT_EQ(images().getFileName(-1), nullptr);
    EXPECT_EQ(images().getPalleteMember(-1), -1);
    EXPECT_FALSE(images().isAlpha(0));
    EXPECT_FALSE(images().setPngImageData(0, nullptr));
    EXPECT_TRUE(images().setPngImageData(1, nullptr));
    EXPECT_TRUE(images().chkValidedFileID(1));

    // No load comes before this, yet the photo id already has a texture.
    const int photo = images().getTextureHandle(2330);
    EXPECT_GT(photo, 0);
    images().free(2330, false);
    images().freeAll(false);
    EXPECT_TRUE(images().isLive(2330));
    EXPECT_EQ(images().getTextureHandle(2330), photo);

    // Releasing the photo group changes nothing; group 0 ignores id 0.
    clSpriteManager m(1);
    m.freeScene(nsImage::emSceneID(67));
    EXPECT_TRUE(images().isLive(2340));
    images().load(1, false);
    m.freeScene(nsImage::emSceneID(0));
    EXPECT_FALSE(images().isLive(1));
}

TEST_F(ImageResourceManagerTest, FullTextureTableLoadsWithoutTexture) {
    // Marks every slot as used so that no free one can be found. The load still succeeds and the
    // id becomes live, but its texture handle is -1.
    for (int s = 0; s < clQVTEXCTRL::SLOT_COUNT; ++s) qv_control_texture[s].refCount = 1;
    EXPECT_TRUE(images().load(7, false));
    EXPECT_TRUE(images().isLive(7));
    EXPECT_EQ(images().getTextureHandle(7), -1);
    images().free(7, true);
    EXPECT_FALSE(images().isLive(7));
    // No acquire stands behind these counts, so they are cleared by hand; otherwise the shared
    // table would stay full.
    for (int s = 0; s < clQVTEXCTRL::SLOT_COUNT; ++s) qv_control_texture[s].refCount = 0;
}

TEST_F(ImageResourceManagerTest, ScenesLoadAndReleaseTheirMembers) {
    clSpriteManager m(1);
    m.loadScene(nsImage::emSceneID(53));  // 64, 122, 580-583
    for (int id : {64, 122, 580, 583}) EXPECT_TRUE(images().isLive(id)) << id;
    // The scene load was the first holder of 64 and this is the second. Freeing the scene drops
    // only one, so 64 stays live while 122 goes.
    images().load(64, false);
    m.freeScene(nsImage::emSceneID(53));
    EXPECT_TRUE(images().isLive(64));  // its second holder stays
    EXPECT_FALSE(images().isLive(122));
    EXPECT_TRUE(m.loadScene(nsImage::emSceneID(99)));  // no members
}

TEST_F(ImageResourceManagerTest, DumpFileListsLoadedPathsThenPhotoLines) {
    // Loaded out of order on purpose: the dump lists paths by rising id, 3, 9, 120.
    for (int id : {9, 3, 120}) images().load(id, false);
    const std::string out = m_dir.file("dump.txt");
    images().dumpFile(out.c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    // The 15 line breaks at the end are one empty line for each photo id, 2326 to 2340.
    std::string expected = std::string(ImageFileList[3].fileName) + "\n" + ImageFileList[9].fileName + "\n" +
                           ImageFileList[120].fileName + "\n" + std::string(15, '\n');
    EXPECT_EQ(ss.str(), expected);
    images().dumpFile((m_dir.path() + "/no/such/dir/x").c_str());  // not writable: nothing happens
}

}  // namespace
