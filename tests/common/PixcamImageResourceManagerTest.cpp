/*
 * Exercises the photo slots of the image resource manager, ids 2326 to 2340, through both the
 * stored buffer and the texture that GL holds. The fixture writes a recognisable placeholder file
 * before the base class starts the resources, then keeps the same bytes for comparison. Tests
 * store generated photos and read them back, and they expect the placeholder wherever a photo was
 * refused or cleared. Id 2326 is the player's own photo, and which slot it reaches depends on the
 * game object's m_pcbId.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/PixcamImageResourceManager.h"
#include "common/SpriteTestSupport.h"
#include "game/Game.h"

namespace {

class PixcamTest : public nsTest::clSpriteTest {
protected:
    void SetUp() override {
        // The placeholder file must be there before the image resources start.
        std::vector<char> nodata(PIXCAM_BUFFER_SIZE);
        // The remainder keeps values in 0 to 250, and the pattern is neither black nor equal to a
        // Photo().
        for (int i = 0; i < PIXCAM_BUFFER_SIZE; ++i) nodata[i] = static_cast<char>(i % 251);
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/other/pixcam_nodata.bin",
                                            std::string(nodata.begin(), nodata.end()), error))
            << error;
        placeholder.assign(nodata.begin(), nodata.end());
        nsTest::clSpriteTest::SetUp();
    }
    std::vector<unsigned char> get(int id) {
        // Prefilled with 0xEE so that bytes the manager did not write show up in the comparison.
        std::vector<unsigned char> out(PIXCAM_BUFFER_SIZE, 0xEE);
        EXPECT_TRUE(images().getPixcamBuffer(id, out.data(), PIXCAM_BUFFER_SIZE));
        return out;
    }
    // The pixels GL holds for photo `id`.
    std::vector<unsigned char> texture(int id) {
        std::vector<unsigned char> out(PIXCAM_BUFFER_SIZE);
        glBindTexture(GL_TEXTURE_2D, images().getTextureHandle(id));
        // Rows are read tightly packed; GL's default alignment of 4 could pad them and write past
        // the end of out.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    }
    static std::vector<unsigned char> Photo(unsigned char seed, int bytes = PIXCAM_BUFFER_SIZE) {
        std::vector<unsigned char> p(bytes);
        // The sum wraps at 256: with seed 3 the bytes start 3, 10, 17, and byte 37 is 262 - 256 =
        // 6. Different seeds differ in every byte.
        for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(seed + i * 7);
        return p;
    }
    std::vector<unsigned char> placeholder;
};

TEST_F(PixcamTest, StartsWithPlaceholdersExceptOwnSlotAndLast) {
    const std::vector<unsigned char> black(PIXCAM_BUFFER_SIZE, 0);
    EXPECT_EQ(get(2327), placeholder);
    EXPECT_EQ(get(2339), placeholder);
    EXPECT_EQ(get(2340), black);
    EXPECT_EQ(get(2326), placeholder);  // no game object: 2326 reads entry 0
    EXPECT_EQ(texture(2338), placeholder);
}

TEST_F(PixcamTest, PhotosGoInAndComeBackAndShortOnesShowThePlaceholder) {
    const auto photo = Photo(3);
    EXPECT_TRUE(images().setPixcamBuffer(2331, photo.data(), PIXCAM_BUFFER_SIZE));
    EXPECT_EQ(get(2331), photo);
    EXPECT_EQ(texture(2331), photo);

    // One byte short is refused, and the refusal also replaces the earlier photo in both buffer
    // and texture.
    EXPECT_FALSE(images().setPixcamBuffer(2331, photo.data(), PIXCAM_BUFFER_SIZE - 1));
    EXPECT_EQ(get(2331), placeholder);
    EXPECT_EQ(texture(2331), placeholder);

    // An oversized photo is accepted, but only its first PIXCAM_BUFFER_SIZE bytes are kept.
    const auto longer = Photo(9, 60000);
    EXPECT_TRUE(images().setPixcamBuffer(2331, longer.data(), 60000));
    EXPECT_EQ(get(2331), std::vector<unsigned char>(longer.begin(), longer.begin() + PIXCAM_BUFFER_SIZE));

    EXPECT_FALSE(images().getPixcamBuffer(2331, nullptr, PIXCAM_BUFFER_SIZE));
    EXPECT_FALSE(images().setPixcamBuffer(2341, photo.data(), PIXCAM_BUFFER_SIZE));
    // A null photo returns false yet still resets the slot, which held the longer photo until now.
    EXPECT_FALSE(images().setPixcamBuffer(2331, nullptr, PIXCAM_BUFFER_SIZE));
    EXPECT_EQ(get(2331), placeholder);
}

TEST_F(PixcamTest, OwnPhotoFollowsTheLinkIndex) {
    clGame game;
    // Link index 2 makes the own photo share the slot of 2327 + 2 = 2329, texture included.
    game.m_pcbId = 2;
    const auto photo = Photo(5);
    EXPECT_TRUE(images().setPixcamBuffer(2326, photo.data(), PIXCAM_BUFFER_SIZE));
    EXPECT_EQ(get(2329), photo);
    EXPECT_EQ(images().getTextureHandle(2326), images().getTextureHandle(2329));

    // Unlinked, the own photo is slot 0, apart from entry 0's 2327.
    game.m_pcbId = -1;
    // The temporary photo dies with this statement, so the read below works only on bytes the
    // manager copied.
    EXPECT_TRUE(images().setPixcamBuffer(2326, Photo(8).data(), PIXCAM_BUFFER_SIZE));
    EXPECT_EQ(get(2326), Photo(8));
    EXPECT_EQ(get(2327), placeholder);
    EXPECT_NE(images().getTextureHandle(2326), images().getTextureHandle(2327));
}

TEST_F(PixcamTest, ClearAllReachesEveryProfileSlot) {
    const auto photo = Photo(1);
    // Includes 2340, which starts out black but must show the placeholder after clearing.
    for (int id = 2327; id <= 2340; ++id) images().setPixcamBuffer(id, photo.data(), PIXCAM_BUFFER_SIZE);
    EXPECT_TRUE(images().clearPixcamAll());
    for (int id = 2327; id <= 2340; ++id) EXPECT_EQ(get(id), placeholder) << id;
    images().setPixcamBuffer(2335, photo.data(), PIXCAM_BUFFER_SIZE);
    EXPECT_TRUE(images().clearPixcam(2335));
    EXPECT_EQ(get(2335), placeholder);
}

}  // namespace
