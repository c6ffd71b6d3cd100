// The widgets on the generated sample files: every animation is as long as
// the frames its widgets address, and the profile card and the PIN pad read
// their generated table and model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/CSVObjectManager.h"
#include "common/SpriteAnime.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawMotion.h"
#include "draw/QVTexture.h"
#include "mkdata/MenuWidgetAnime.h"
#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/check_profile/ProfileWindow.h"
#include "seq/util/menu/pin_operation/PinModel.h"

namespace {

class MenuWidgetSampleDataTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        std::string error;
        for (const char* writer : {"anime/resource/menu_widgets", "csv/load_csv/seq_param", "model/menu/pin"})
            ASSERT_TRUE(nsMkdata::Write(writer, m_dir.path(), error)) << writer << ": " << error;
    }
};

TEST_F(MenuWidgetSampleDataTest, AnimationsCoverTheFramesTheWidgetsPlay) {
    // The last frame each widget addresses, plus one.
    const std::map<int, int> needed = {{42, 180}, {43, 180},  {44, 260},  {45, 260},  {54, 171},
                                       {65, 140}, {73, 60},   {77, 420},  {78, 1200}, {79, 410},
                                       {97, 180}, {98, 59},   {120, 30},  {122, 80},  {124, 290},
                                       {126, 60}, {127, 170}, {129, 100}, {130, 392}, {131, 100},
                                       {47, 489}, {51, 220},  {53, 275},  {69, 60},   {71, 60},
                                       {72, 60},  {107, 180}, {109, 204}, {110, 140}};
    std::map<int, int> written;
    for (const auto& f : nsMkdata::MenuWidgetAnimeFiles()) written[f.file] = f.frames;
    for (const auto& n : needed) {
        ASSERT_EQ(written.count(n.first), 1u) << n.first;
        clSpriteAnime a(&m_sprites);
        a.setAnime(n.first, 6, 0, 0, 1);
        ASSERT_TRUE(static_cast<bool>(a)) << n.first;
        EXPECT_GE(a.getFrames(), n.second) << n.first;
    }
    // Segments of one file start at their own places, so they differ on screen.
    for (const auto& place : nsMkdata::MenuWidgetAnimeLayout())
        EXPECT_LE(place.first + place.count, written[place.file]) << place.file;
}

TEST_F(MenuWidgetSampleDataTest, ProfileCardPreviewFromTheGeneratedTable) {
    clCSVObjectManager tables(4);
    clProfileWindow card;
    EXPECT_EQ(card.photoCount, 10);
    EXPECT_EQ(card.friendLevel, 0);  // 12.9 friends read as 12
    ASSERT_TRUE(card.photos[0]);
    // Newest first: 24 December leads; 30 February shows as 29.
    card.photos[0]->anime->setAnime(4, 70, 30, 1);
    card.photos[0]->anime->update();
    const auto shown = Drawn([&] { card.photos[0]->Draw(); });
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 1244), 1);  // DEC
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 1085), 2);  // the 2 of 12 and of 24
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 1087), 1);  // the 4 of 24
}

TEST_F(MenuWidgetSampleDataTest, PinPadFromTheGeneratedModel) {
    clPinModel pad;
    const clDrawMaterial* keys = pad.getModel().getMaterial(1);
    ASSERT_NE(keys, nullptr);
    ASSERT_GE(keys->difSlot, 0);
    EXPECT_STREQ(qv_control_texture[keys->difSlot].name, "pin_jp.dds");
    ASSERT_NE(pad.getMotion(), nullptr);
    EXPECT_FLOAT_EQ(pad.getMotion()->getEndFrame(), 90);
}

}  // namespace
