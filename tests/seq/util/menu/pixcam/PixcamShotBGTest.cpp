#include <gtest/gtest.h>

#include "common/CSVObjectManager.h"
#include "common/FrameRate.h"
#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/pixcam/PixcamShotBG.h"

namespace {

// The constructor registers the object as the global instance and the destructor sets that to
// null, not to an earlier one, so two of these must not overlap. A per of 2 means 60 / 2 = 30
// updates a second.
struct stRate : clFrameRate {
    explicit stRate(float per) : per(per) { setInstance(this); }
    ~stRate() override { setInstance(nullptr); }
    int getFrameRate() const override { return static_cast<int>(60 / per); }
    float getFramePer() const override { return per; }
    float per;
};

const char* const kParam = "data/csv/adjust_2d/menu_param.csv";

class PixcamShotBGTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(107, 180, {472});
    }
    void Param(const std::string& text) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), kParam, text, error)) << error;
    }
    // Draw has to come first, since it fills the list read here; -1 stands for nothing drawn.
    int Shown(clPixcamShotBG& bg) {
        bg.Draw();
        return bg.spriteManager->getDrawCount() ? bg.spriteManager->getDrawEntry(0)->image : -1;
    }
};

TEST_F(PixcamShotBGTest, StartCountFromTheTableClampedToOneToNine) {
    const struct {
        const char* file;  // null: no file
        int count;
    } cases[] = {
        {nullptr, 1},
        {"<<menu_param>>\nname,start_count\nPixcamShot,3\n<<end_menu_param>>\n", 3},
        {"<<menu_param>>\nname,start_count\nPixcamShot,0\n<<end_menu_param>>\n", 1},
        {"<<menu_param>>\nname,start_count\nPixcamShot,12\n<<end_menu_param>>\n", 9},
        {"<<menu_param>>\nname,start_count\nOther,5\n<<end_menu_param>>\n", 1},
        {"<<menu_param>>\nname,other\nPixcamShot,5\n<<end_menu_param>>\n", 1},
        {"<<menu_param>>\nname,start_count\nPixcamShot\n<<end_menu_param>>\n", 1},  // short line
        {"name,start_count\nPixcamShot,5\n", 1},                                      // no section
        {"<<menu_param>>\nname,start_count\nPixcamShot,5\n", 1},                      // no end marker
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Removes the table of the previous case, so the case without a file really has none. The
        // result is ignored because the file may not exist.
        std::remove((m_dir.path() + "/" + kParam).c_str());
        if (c.file) Param(c.file);
        // Manager and widget are built anew in each case, after its file is in place.
        clCSVObjectManager tables(4);
        clPixcamShotBG bg;
        EXPECT_EQ(bg.GetCount(), c.count);
        // The picture follows the clamped count: 3 shows 472, while 12 is cut to 9 and shows 478.
        EXPECT_EQ(Shown(bg), 469 + c.count);
    }
}

TEST_F(PixcamShotBGTest, SecondsCountAtAnyFrameRate) {
    for (float per : {1.0f, 2.0f}) {
        // Declared before the widget and so destroyed after it, which keeps the rate registered
        // for the widget's whole life.
        stRate rate(per);
        clPixcamShotBG bg;
        bg.SetCountStart();
        // The cap of 200 ends the loop if the time never runs out; one second is 60 updates at per
        // 1 and 30 at per 2.
        int updates = 0;
        while (!bg.CheckCountTime() && updates < 200) bg.Update(), ++updates;
        EXPECT_EQ(updates, static_cast<int>(60 / per));
    }
}

TEST_F(PixcamShotBGTest, CountsDownToZeroAndStaysThere) {
    Param("<<menu_param>>\nname,start_count\nPixcamShot,2\n<<end_menu_param>>\n");
    clPixcamShotBG bg;
    bg.SetCountStart();
    // One step more than the count holds: 2, 1, 0, and the third call must leave 0.
    for (int i = 0; i < 3; ++i) bg.DownOneCount();
    EXPECT_EQ(bg.GetCount(), 0);
    EXPECT_EQ(bg.countTime, 0.0f);
    EXPECT_EQ(bg.anime->getFrame(), 30);  // the loop
    EXPECT_EQ(Shown(bg), 469);
}

}  // namespace
