// The race's two sample animations: the 240-frame shutter (close, then open)
// and the one-frame black waiting screen.
#include <gtest/gtest.h>

#include "common/SpriteAnime.h"
#include "common/SpriteTestSupport.h"

namespace {

class RaceAnimeFiles : public nsTest::clSpriteTest {};

TEST_F(RaceAnimeFiles, ShutterAndBlackScreenHaveTheirFrames) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("anime/resource", m_dir.path(), error)) << error;
    const struct {
        int index, frames;
    } cases[] = {{99, 240}, {138, 1}};
    for (const auto& c : cases) {
        clSpriteAnime a;
        a.setAnime(c.index, 1, 0, 0, 1);
        EXPECT_TRUE(static_cast<bool>(a)) << c.index;
        EXPECT_EQ(a.getFrames(), c.frames) << c.index;
    }
}

}  // namespace
