/*
 * These tests place picture and mask boxes at known positions and read the resulting draw entry
 * back from a clSpriteManager. The first test covers the box alone, the second feeds two boxes to
 * clSpriteMask by hand, and the third lets clSpriteMaskAnimeSimple fill its boxes from animation
 * files. A mask is set up with init() and then registers with entry(), whose entries the manager
 * numbers from 0 in order of arrival.
 */
#include <gtest/gtest.h>

#include "common/SpriteAnimeDummyBox.h"
#include "common/SpriteManager.h"
#include "common/SpriteMask.h"
#include "common/SpriteMaskAnimeSimple.h"
#include "common/SpriteTestSupport.h"
#include "mkdata/AnimeResource.h"

namespace {

using SpriteMaskTest = nsTest::clSpriteTest;

TEST_F(SpriteMaskTest, BoxesStoreWhatTheAnimationReports) {
    clSpriteAnimeDummyBox box;
    EXPECT_TRUE(box.isMatrixType());
    // Two rows of three: elements 0 and 4 become the scale, 2 and 5 the position.
    const float m[6] = {2, 0, 10, 0, 3, 20};
    box.setMatrix(m);
    EXPECT_EQ(box.position[0], 10);
    EXPECT_EQ(box.position[1], 20);
    EXPECT_EQ(box.scale[0], 2);
    EXPECT_EQ(box.scale[1], 3);
    box.setColorTransform(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(box.colorTransform[7], 8);
}

TEST_F(SpriteMaskTest, MaskCoordinatesFollowBothBoxes) {
    // Picture 300 is 64 x 64, the mask 44 a 1024 x 1024 page: use a 128 x 128
    // mask by scaling its box instead.
    clSpriteAnimeDummyBox image, mask;
    const float im[6] = {1, 0, 100, 0, 1, 50};
    const float mm[6] = {1, 0, 90, 0, 1, 40};
    image.setMatrix(im);
    mask.setMatrix(mm);
    // A factor of 256 stands for 1, so the alpha of 128 must arrive in the entry as 0.5.
    image.setColorTransform(256, 256, 256, 128, 0, 0, 0, 0);
    clSpriteMask off;
    clSpriteManager m(4);
    m.begin();
    // The refused mask must leave no entry behind, because the next one is read at index 0.
    EXPECT_FALSE(off.entry(&m));  // disabled
    clSpriteMask s;
    s.init(300, 301, &image, &mask);  // both 64 x 64
    ASSERT_TRUE(s.entry(&m));
    const clSpriteManager::stDrawEntry& e = *m.getDrawEntry(0);
    EXPECT_EQ(e.image, 300);
    EXPECT_EQ(e.maskImage, 301);
    // Corners run (0,0), (1,0), (1,1), (0,1). The picture starts 10 pixels inside the mask, so the
    // first coordinate is (100 - 90) / 64 = 0.15625 and the far one (164 - 90) / 64 = 1.15625.
    // Values above 1 are kept, not clamped.
    const float want[4][2] = {
        {0.15625f, 0.15625f}, {1.15625f, 0.15625f}, {1.15625f, 1.15625f}, {0.15625f, 1.15625f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(e.maskUv[i][0], want[i][0]) << i;
        EXPECT_FLOAT_EQ(e.maskUv[i][1], want[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(e.corner[0][0], 100);
    // The box's y of 50 plus the picture's height of 64.
    EXPECT_FLOAT_EQ(e.corner[2][1], 114);
    EXPECT_FLOAT_EQ(e.modulateColor[3], 0.5f);
    EXPECT_FLOAT_EQ(e.offsetColor[0], 0);

    // The 64 x 64 picture in a 128 x 128 mask (picture 122 is 1024 x 512: a
    // box scale of 1/8 and 1/4 makes it 128 x 128 on screen).
    clSpriteAnimeDummyBox big;
    const float bm[6] = {0.125f, 0, 90, 0, 0.25f, 40};
    big.setMatrix(bm);
    clSpriteMask t;
    t.init(300, 122, &image, &big);
    // The manager is local to this test, so the default is cleared again as soon as the call that
    // needs it is done.
    clSpriteManager::setDefault(&m);
    ASSERT_TRUE(t.entry(nullptr));  // null: the default manager
    clSpriteManager::setDefault(nullptr);
    // begin() is not called a second time, so this entry follows the first at index 1.
    const clSpriteManager::stDrawEntry& f = *m.getDrawEntry(1);
    // Corner 0 lies 10 pixels into the mask, 10/1024 and 10/512 of its picture.
    EXPECT_FLOAT_EQ(f.maskUv[0][0], 10.0f / 1024);
    EXPECT_FLOAT_EQ(f.maskUv[0][1], 10.0f / 512);
}

TEST_F(SpriteMaskTest, SimpleMaskDrawsThroughItsAnimations) {
    // One frame with one part for each animation, at the same positions as the boxes of the test
    // above.
    std::vector<std::vector<nsMkdata::stAnmPart>> frames(1);
    nsMkdata::stAnmPart p;
    p.image = 300;
    p.tx = 100;
    p.ty = 50;
    frames[0].push_back(p);
    nsMkdata::stAnmPart q;
    q.image = 301;
    q.tx = 90;
    q.ty = 40;
    std::vector<std::vector<nsMkdata::stAnmPart>> maskFrames(1, {q});
    std::string error;
    // The files must be in place before init(), which names them by their indices 59 and 60 in the
    // table.
    ASSERT_TRUE(
        nsMkdata::WriteDataFile(m_dir.path(), sprite_anime_data_file[59], nsMkdata::WriteAnm(frames), error));
    ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), sprite_anime_data_file[60],
                                        nsMkdata::WriteAnm(maskFrames), error));
    Picture(300);
    Picture(301);
    clSpriteManager m(4);
    clSpriteManager::setDefault(&m);
    clSpriteMaskAnimeSimple s;
    EXPECT_FALSE(s.entry(&m));
    s.init(59, 60, 300, 301);
    EXPECT_TRUE(images().isLive(300));
    EXPECT_TRUE(images().isLive(301));
    m.begin();
    s.update();
    EXPECT_EQ(m.getDrawCount(), 0);  // the replaced pictures register nothing themselves
    EXPECT_FLOAT_EQ(s.imageBox.position[0], 100);
    ASSERT_TRUE(s.entry(&m));
    // The offset comes from the two animations: (100 - 90) / 64.
    EXPECT_FLOAT_EQ(m.getDrawEntry(0)->maskUv[0][0], 10.0f / 64);
    clSpriteManager::setDefault(nullptr);
}

}  // namespace
