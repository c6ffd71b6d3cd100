// The pages of the selection, PIN, profile, dress-up and racer-list widgets.
#include <memory>
#include <string>

#include "common/SpriteAnime.h"
#include "common/SpriteAnimeDummyBox.h"
#include "game/Game.h"
#include "screenrun/ScreenPage.h"
#include "seq/util/menu/check_profile/ProfileWindow.h"
#include "seq/util/menu/common/DispStarList.h"
#include "seq/util/menu/common/DispStarNumber.h"
#include "seq/util/menu/common/OperationManual.h"
#include "seq/util/menu/common/TimeCount.h"
#include "seq/util/menu/dress_up/DressUpTitle.h"
#include "seq/util/menu/dress_up/EquipIcon.h"
#include "seq/util/menu/pin_operation/Pin2DManager.h"
#include "seq/util/menu/pin_operation/PinDataSaveMessage.h"
#include "seq/util/menu/pin_operation/PinInfoScroll.h"
#include "seq/util/menu/pin_operation/PinManual.h"
#include "seq/util/menu/racer_list/RacerList.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

// A framed 12-second count, one step a second down to time-up.
class clTimeCountPage : public clScreenPage {
public:
    void Update(int frame) override {
        if (frame == 0) m_count.AppearFirst();
        // The calls run from 11 at frame 60 down to 0 at frame 720. Without the bound of 12, frame
        // 780 would go on with -1.
        if (frame > 0 && frame % 60 == 0 && frame / 60 <= 12) m_count.Change(12 - frame / 60);
        m_count.Update();
    }
    void Draw() override { m_count.Draw(); }

private:
    // The 12 is the same start value that Update counts down from; change both together, or the
    // first step jumps.
    clTimeCount m_count{12, true};
};

// Appear, idle, both transitions, then the exit.
class clManualPage : public clScreenPage {
public:
    // The cues are fixed frame numbers, so a run must go past frame 330 to show the exit; the
    // default of 600 frames does.
    void Update(int frame) override {
        if (frame == 0) m_guide.Start();
        if (frame == 100) m_guide.SetAnime(6, 80, 120);
        if (frame == 200) m_guide.Change(200);
        if (frame == 260) m_guide.Change(220);
        if (frame == 330) m_guide.Decide();
        m_guide.Update();
    }
    void Draw() override { m_guide.Draw(); }

private:
    clOperationManual m_guide{44};
};

// --stars S, or 7, 123 and 1000 in turn; the star list below with 45.
class clStarNumberPage : public clScreenPage {
public:
    // m_fixed keeps the raw option, because a negative value is what tells Update to cycle. The
    // widget itself starts at 7 in that case, the first value of the cycle, so frame 0 changes
    // nothing.
    explicit clStarNumberPage(const stOptions& o) : m_fixed(o.stars), m_number(o.stars < 0 ? 7 : o.stars) {
        m_number.SetBasePosition(clVector2f(680, 300));
        m_list.SetPosition(clVector2f(680, 560));
    }
    void Update(int frame) override {
        static const int counts[3] = {7, 123, 1000};
        // Each value holds for 120 frames: 7 up to frame 119, 123 up to 239, 1000 up to 359, then
        // 7 again. With --stars the constructor's value stays.
        if (m_fixed < 0) m_number.SetStar(counts[(frame / 120) % 3]);
    }
    void Draw() override {
        m_number.Draw();
        m_list.Draw(45);
    }

private:
    int m_fixed;
    clDispStarNumber m_number;
    clDispStarList m_list;
};

// The PIN input screen's widgets. Keys: a digit, "BS" (delete), "ENTER".
// Without --keys the page types 1, 2, 3, 4, deletes one, types up to twelve,
// refuses a thirteenth (which clears the entry), types four digits again and
// accepts them; one key every 40 frames from frame 40.
class clPinPage : public clScreenPage {
public:
    explicit clPinPage(const stOptions&) {
        // The widget members are already constructed at this point, so the scene is set for their
        // first AppearFirst and Update, but not for their constructors.
        if (clGame* game = clGame::getInstance()) game->m_scene = static_cast<enGameScene>(13);
        m_parts.SetLayer(nsSpriteLayer::LAYER_CENTER);
    }
    // The first scripted key stops the built-in script for good, even if Press ignores that key.
    // Until then the built-in keys are typed: with a first key stamped 100, "1" and "2" have
    // already gone in at frames 40 and 80. Key runs before Update in the same frame.
    void Key(const std::string& k) override {
        m_scripted = false;
        Press(k);
    }
    void Update(int frame) override {
        if (frame == 0) {
            m_parts.AppearFirst();
            m_guide.AppearFirst();
            m_balloon.Change(9);
        }
        // Entry i is pressed at frame 40 * (i + 1). The twelfth digit is entry 13 at frame 560,
        // the refused one comes at 600 and ENTER at 800, so seeing the whole script takes --frames
        // above 800.
        static const char* const script[] = {"1", "2", "3", "4", "BS", "4", "5", "6", "7", "8",
                                             "9", "0", "1", "2", "3",  "1", "2", "3", "4", "ENTER"};
        // The cast makes an index of -1 a huge number, so one comparison bounds both ends; from
        // frame 840 on the index is past the table and nothing is pressed.
        if (m_scripted && frame >= 40 && frame % 40 == 0 &&
            size_t(frame / 40 - 1) < sizeof script / sizeof *script)
            Press(script[frame / 40 - 1]);
        m_parts.Update();
        m_guide.Update();
        m_balloon.Update();
    }
    void Draw() override {
        m_parts.Draw();
        m_guide.Draw();
        m_balloon.Draw();
    }

private:
    // Only the number of digits is tracked, not their values. A delete on an empty entry and an
    // unknown key both do nothing.
    void Press(const std::string& k) {
        if (k == "BS") {
            if (m_digits > 0) Count(m_digits - 1);
        } else if (k == "ENTER") {
            if (m_digits < 4) {
                Error(4);
            } else {
                m_parts.Decide();
                m_guide.Decide();
                m_balloon.Decide();
            }
        } else if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') {
            // A full entry goes to Error instead of Count, which keeps m_digits within 0 to 12.
            if (m_digits == 12) {
                Error(5);
            } else {
                Count(m_digits + 1);
            }
        }
    }
    // The balloon is left out on purpose of the count: typing or deleting a digit sends it no new
    // message.
    void Count(int n) {
        m_digits = n;
        m_parts.Change(n);
        m_guide.Change(n);
    }
    // Both errors empty the entry. The parts get a value no real count can have: 13 for a digit
    // too many (message 5), -1 for ENTER on fewer than four (message 4). The guide just gets the
    // empty count, 0.
    void Error(int message) {
        m_digits = 0;
        m_parts.Change(message == 5 ? 13 : -1);
        m_guide.Change(0);
        m_balloon.Change(message);
    }
    bool m_scripted = true;
    int m_digits = 0;
    clPin2DManager m_parts;
    clPinManual m_guide{false};
    clPinDataSaveMessage m_balloon;
};

class clPinScrollPage : public clScreenPage {
public:
    void Update(int) override { m_scroll.Update(); }
    void Draw() override { m_scroll.Draw(); }

private:
    clPinInfoScroll m_scroll;
};

// The preview card, or with --pin the card of that player from the store.
class clProfilePage : public clScreenPage {
public:
    explicit clProfilePage(const stOptions& o) : m_pin(o.pin) {}
    void Update(int frame) override {
        // LoadPin takes no argument, so the digits are put into the player first. Without --pin
        // neither step runs and the card stays the preview.
        if (frame == 0 && m_pin >= 0) {
            if (clGame* game = clGame::getInstance()) {
                const std::string digits = std::to_string(m_pin);
                int8_t pin[12];
                // Digits are left-aligned and the rest filled with -1: 1234 gives 1, 2, 3, 4 and
                // eight times -1. Digits beyond twelve are dropped, and leading zeros are already
                // lost in the number.
                for (size_t i = 0; i < 12; ++i) pin[i] = int8_t(i < digits.size() ? digits[i] - '0' : -1);
                clGame::SetStGamePlayerPinCode(&game->m_player[game->m_pcbId >= 0 ? game->m_pcbId : 0], pin);
            }
            m_card.LoadPin();
        }
        m_card.Update();
    }
    void Draw() override { m_card.Draw(); }

private:
    long long m_pin;
    clProfileWindow m_card;
};

// The aero title and its sparkle over the carousel of three labels, turned
// right, right, left, then decided at the selected position.
class clDressUpPage : public clScreenPage {
public:
    void Update(int frame) override {
        if (frame == 0) {
            m_title.AppearFirst();
            m_sparkle.anime->setAnime(78, 5, 240, 240, 1);
            for (auto& l : m_labels) l->AppearFirst();
        }
        // The turns add up to one step right of the start, and the decision at 320 is made there.
        if (frame == 120 || frame == 180) Turn(+1);
        if (frame == 240) Turn(-1);
        if (frame == 320) {
            m_title.Decide();
            for (auto& l : m_labels) l->Decide();
        }
        m_title.Update();
        m_sparkle.Update();
        for (auto& l : m_labels) l->Update();
    }
    void Draw() override {
        m_title.Draw();
        m_sparkle.Draw();
        for (auto& l : m_labels) l->Draw();
    }

private:
    // All labels get the same step, since each one moves itself; leaving one out would break the
    // carousel's spacing.
    void Turn(int step) {
        for (auto& l : m_labels) l->Change(step);
    }
    clDressUpTitle m_title{GET_PARTS_AERO, 10};
    clKiraKira m_sparkle;
    std::unique_ptr<clEquipIcon> m_labels[3] = {
        std::make_unique<clEquipIcon>(0), std::make_unique<clEquipIcon>(1), std::make_unique<clEquipIcon>(2)};
};

// The title band, the shutter from frame 60 and eight racer panels placed
// as the entry list places them: the title's eight placements hand each
// panel its place and its star count's (7 to 2107 stars: one to four
// digits). No badge or photo is replaced, so every panel shows its own.
class clRacerListPage : public clScreenPage {
public:
    clRacerListPage() {
        for (int i = 0; i < kPanels; ++i) {
            m_boxes[i].scale[0] = m_boxes[i].scale[1] = 1.0f;
            // The title's animation gets the address of the page's own box, which Draw later reads
            // back as panel i's placement.
            m_title.anime->setImageReplace(kFirstPlace + i, &m_boxes[i]);
            m_icons[i] = std::make_unique<clRacerIcon>(true);
            m_stars[i] = std::make_unique<clDispStarNumber>(7 + 300 * i);
            m_stars[i]->SetBasePosition(clVector2f(26.0f, -73.0f));
        }
    }
    void Update(int frame) override {
        if (frame == 60) m_shutter.AppearFirst();
        m_title.Update();
        m_shutter.Update();
        for (auto& icon : m_icons) icon->Update();
    }
    void Draw() override {
        // The order is back to front: title, panels, shutter. The title also has to come first
        // because the panels take their placement from the boxes it fills.
        m_title.Draw();
        m_title.spriteManager->draw(0, 0, 0, 0);
        for (int i = 0; i < kPanels; ++i) {
            const clSpriteAnimeDummyBox& box = m_boxes[i];
            clSpriteAnime& a = *m_icons[i]->anime;
            // The icon has no call that takes a box, so position, scale and the eight colour
            // values are copied over each frame; the star count takes the box whole in Setup.
            a.setPosition(box.position[0], box.position[1]);
            a.setScale(box.scale[0], box.scale[1]);
            const int* c = box.colorTransform;
            a.setColorTransform(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
            m_icons[i]->Draw();
            m_icons[i]->spriteManager->draw(0, 0, 0, 0);
            m_stars[i]->Setup(box);
            m_stars[i]->Draw();
        }
        m_shutter.Draw();
        m_shutter.spriteManager->draw(0, 0, 0, 0);
    }

private:
    // Panel i uses place 335 + i, so eight panels take 335 to 342 without a gap.
    static constexpr int kPanels = 8, kFirstPlace = 335;
    clRacerTitle m_title;
    clRacerShutter m_shutter;
    clSpriteAnimeDummyBox m_boxes[kPanels];
    std::unique_ptr<clRacerIcon> m_icons[kPanels];
    std::unique_ptr<clDispStarNumber> m_stars[kPanels];
};

// Make is for pages with a default constructor and drops the options; MakeWith passes them on.
// Each instance is a plain function, as tdPageFactory needs.
template <class T>
std::unique_ptr<clScreenPage> Make(const stOptions&) {
    return std::make_unique<T>();
}
template <class T>
std::unique_ptr<clScreenPage> MakeWith(const stOptions& o) {
    return std::make_unique<T>(o);
}

}  // namespace

// These objects register during static initialisation, before main looks a page up. Keep one per
// line, as the variable's name is built from the line number; a repeated page name would replace
// the earlier factory.
SCREENRUN_PAGE("timecount", Make<clTimeCountPage>);
SCREENRUN_PAGE("manual", Make<clManualPage>);
SCREENRUN_PAGE("starnumber", MakeWith<clStarNumberPage>);
SCREENRUN_PAGE("pin", MakeWith<clPinPage>);
SCREENRUN_PAGE("pinscroll", Make<clPinScrollPage>);
SCREENRUN_PAGE("profile", MakeWith<clProfilePage>);
SCREENRUN_PAGE("dressupwidgets", Make<clDressUpPage>);
SCREENRUN_PAGE("racerlist", Make<clRacerListPage>);
