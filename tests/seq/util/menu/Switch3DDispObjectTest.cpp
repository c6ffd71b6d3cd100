/*
 * Drives clSwitch3DDispObject through its scenes and the 3D switch positions 0 to 2, and reads the
 * result in two ways: the sprite entries of a drawn frame, and the inner badges and icon reached
 * through pimpl(). The fixture supplies a test monitor whose settings take effect on Apply. Most
 * tests set a scene, run one update to settle on the current position, then change the switch and
 * count updates, since the clips and the blend advance per update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MenuTestSupport.h"
#include "draw/Monitor3DTestSupport.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"

namespace {


class Switch3DDispObjectTest : public nsTest::clMenuTest {
protected:
    // Both 3D and its setting are turned on here, because with either one off the object shows
    // position 0 whatever the switch says.
    void SetUp() override {
        clMenuTest::SetUp();
        m_monitor->SetUse3D(true);
        m_monitor->SetUseSetting(true);
        m_monitor->Apply();
    }
    // A strength as the frame loop's Apply makes it live.
    void SetSwitch(int s) {
        m_monitor->SetSwitch(s);
        m_monitor->Apply();
    }
    bool Has(const std::vector<int>& ids, int image) {
        return std::find(ids.begin(), ids.end(), image) != ids.end();
    }
    // The badge's clock after each of n updates (the frame drawn is the one before).
    std::vector<int> Frames(clSwitch3DMenuAnim& badge, clSwitch3DDispObject& d, int n) {
        std::vector<int> f;
        for (int i = 0; i < n; ++i) {
            d.Update();
            f.push_back(badge.anime.getFrame());
        }
        return f;
    }
    nsTest::clTestMonitor3D m_monitor;
};

TEST_F(Switch3DDispObjectTest, EachSceneShowsItsPart) {
    clSwitch3DDispObject d;
    EXPECT_TRUE(Frame([&] { d.Draw(); }).empty()) << "scene 0 shows nothing";

    d.SetScene(clSwitch3DDispObject::SCENE_MENU);
    d.Update();
    std::vector<int> ids = Frame([&] { d.Draw(); });
    // The still 2D frame: the 2D picture in front, the caption placed through the box.
    EXPECT_TRUE(Has(ids, 599));
    EXPECT_FALSE(Has(ids, 1598));
    ASSERT_NE(Entry(599), nullptr);
    EXPECT_EQ(Entry(599)->layer, nsSpriteLayer::LAYER_CENTER);
    // Picture 600 is the caption: it goes to a different layer from the badge picture, so the two
    // are checked separately.
    EXPECT_EQ(Entry(600)->layer, nsSpriteLayer::LAYER_FREE);

    d.SetScene(clSwitch3DDispObject::SCENE_ATTRACT);
    d.Update();
    ids = Frame([&] { d.Draw(); });
    EXPECT_TRUE(Has(ids, 601)) << "the icon's 2D picture at the box";
    EXPECT_FALSE(Has(ids, 599)) << "the badge is hidden";

    // The scene is still the attract one, so the empty frame comes from the flag alone.
    d.SetDrawFlag(false);
    EXPECT_TRUE(Frame([&] { d.Draw(); }).empty());
}

TEST_F(Switch3DDispObjectTest, ButtonPlaysTheSwitchClipFromTheShownPosition) {
    // Each row gives the old position, the new one and the clip's first frame. For 2 to 0 the clip
    // starts at 41: the clock reads 42 after the first update, and 45 after the seventh because it
    // stops there.
    const struct {
        int from, to;
        int first;
    } cases[] = {{1, 0, 55}, {2, 0, 41}, {0, 1, 11}, {0, 2, 26}};
    for (const auto& c : cases) {
        SetSwitch(c.from);
        clSwitch3DDispObject d;
        d.SetScene(clSwitch3DDispObject::SCENE_MENU);
        // This update settles the badge on the old position; the change that follows is then seen
        // as a switch from it and picks the matching clip.
        d.Update();
        SetSwitch(c.to);
        clSwitch3DMenuAnim& badge = d.pimpl().menuBadge;
        const std::vector<int> f = Frames(badge, d, 7);
        EXPECT_EQ(f.front(), c.first + 1) << c.from << "->" << c.to << ": drew " << c.first << " first";
        EXPECT_EQ(f.back(), c.first + 4) << c.from << "->" << c.to << ": holds its last frame";
        EXPECT_EQ(badge.shownState, c.to);
    }
}

TEST_F(Switch3DDispObjectTest, SettingNotInUseAlwaysShowsTwoD) {
    SetSwitch(2);
    // Variant 0 has 3D on but the setting off, variant 1 the reverse. The switch stays at 2 in
    // both, so a shown state of 0 cannot come from the switch itself.
    for (int variant = 0; variant < 2; ++variant) {
        m_monitor->SetUseSetting(variant != 0);
        m_monitor->SetUse3D(variant == 0);
        m_monitor->Apply();
        clSwitch3DDispObject d;
        d.SetScene(clSwitch3DDispObject::SCENE_RACE_START);
        d.Update();
        EXPECT_EQ(d.pimpl().raceBadge.shownState, 0);
        EXPECT_EQ(d.pimpl().switchState, 0) << "the first update corrects the raw position";
    }
}

TEST_F(Switch3DDispObjectTest, AttractThreeDMaxBlendsInTwentyUpdatesAndAddsTheCaption) {
    clSwitch3DDispObject d;
    d.SetScene(clSwitch3DDispObject::SCENE_ATTRACT);
    // Run before the switch moves, so the twenty updates of the blend are counted from the change:
    // 19 leave it below 1 and the next one completes it.
    d.Update();
    SetSwitch(2);
    clSwitch3DAttractAnim& icon = d.pimpl().attract;
    for (int i = 0; i < 19; ++i) d.Update();
    EXPECT_LT(icon.maxBlend, 1.0f);
    d.Update();
    EXPECT_FLOAT_EQ(icon.maxBlend, 1.0f);
    const std::vector<int> ids = Frame([&] { d.Draw(); });
    EXPECT_TRUE(Has(ids, 923));
    EXPECT_TRUE(Has(ids, 1599));
    EXPECT_EQ(Entry(1599)->layer, nsSpriteLayer::LAYER_CENTER);
    EXPECT_EQ(icon.phase, 1) << "back in the loop after the switch clip";
}

TEST_F(Switch3DDispObjectTest, SetSceneIgnoresTheCurrentSceneAndOutOfRange) {
    clSwitch3DDispObject d;
    d.SetScene(clSwitch3DDispObject::SCENE_MENU);
    clSwitch3DMenuAnim& badge = d.pimpl().menuBadge;
    // Hiding the badge directly leaves a mark: if setting the same scene again restarted it, the
    // badge would reappear in the last check.
    badge.Hide();
    d.SetScene(clSwitch3DDispObject::SCENE_MENU);
    d.SetScene(7);
    d.SetScene(-1);
    EXPECT_EQ(d.GetScene(), clSwitch3DDispObject::SCENE_MENU);
    d.Update();
    EXPECT_TRUE(Frame([&] { d.Draw(); }).empty()) << "the hidden badge stays hidden";
}

TEST_F(Switch3DDispObjectTest, HiddenManagerKeepsFollowingTheSwitch) {
    // Constructing the manager makes it the instance, so the static getters reach this local
    // object until the test ends.
    clMenuObjectManager manager;
    ASSERT_EQ(clMenuObjectManager::getInstance(), &manager);
    clSwitch3DDispObject& d = *manager.GetSwitch3DDispObject();
    d.SetScene(clSwitch3DDispObject::SCENE_MENU);
    // The flag stops drawing but not updating, so the badge can play its clip unseen.
    manager.SetDrawFlag(false);
    manager.Update();
    SetSwitch(1);
    // Ten updates are more than the clip needs: from 0 to 1 it starts at 11 and holds at 15, as
    // the clip table above also expects.
    for (int i = 0; i < 10; ++i) manager.Update();
    EXPECT_TRUE(Frame([&] { manager.Draw(); }).empty());
    manager.SetDrawFlag(true);
    EXPECT_EQ(d.pimpl().menuBadge.shownState, 1);
    EXPECT_EQ(d.pimpl().menuBadge.anime.getFrame(), 15) << "the switch clip to 3D has ended";
    EXPECT_FALSE(Frame([&] { manager.Draw(); }).empty());
}

}  // namespace
