// The pages of the car and photo frame strips, the common background, the
// menu blur and the menu model scene with the PIN pad.
#include <algorithm>
#include <memory>

#include "common/MatrixBuilder.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "screenrun/ScreenPage.h"
#include "seq/util/menu/camera_frame_select/CameraSelectFrameManager.h"
#include "seq/util/menu/car_select/CarIconManager.h"
#include "seq/util/menu/car_select/CarLogo.h"
#include "seq/util/menu/common/CommonBG.h"
#include "seq/util/menu/common/MenuGauss.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "seq/util/menu/pin_operation/PinModel.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

// The strip arrives, slot 0 appears and loops; then the cursor steps right
// to slot 3, on to 7, back to 2, and the choice is decided at frame 420.
// Car 5 (slot 4) is owned tuned.
class clCarStripPage : public clScreenPage {
public:
    clCarStripPage() { m_strip.ReplaceTuneIcon(4); }
    void Update(int frame) override {
        if (frame == 20) m_strip.AppearFirst();
        if (frame == 40) m_strip.SetFirstLoop();
        static const struct {
            int frame, slot;
        } steps[] = {{100, 1}, {140, 2}, {180, 3}, {240, 7}, {320, 2}};
        for (const auto& s : steps)
            if (frame == s.frame) {
                m_strip.Change(s.slot);
                m_logo.Change(s.slot);
            }
        if (frame == 420) {
            m_strip.Decide(false);
            m_logo.Decide();
        }
        m_strip.Update();
        m_logo.Update();
    }
    void Draw() override {
        m_strip.Draw();
        m_logo.Draw();
    }

private:
    clCarIconManager m_strip;
    clCarLogo m_logo;
};

// Frame 1 appears; the cursor steps 0 -> 1 -> 2, back to 1, wraps 0 -> 9
// and 9 -> 0; the choice is decided at frame 400.
class clFrameStripPage : public clScreenPage {
public:
    void Update(int frame) override {
        if (frame == 0) m_strip.AppearFirst();
        if (frame == 20) m_strip.SetFirstLoop();
        static const struct {
            int frame, slot;
        } steps[] = {{80, 1}, {130, 2}, {180, 1}, {230, 0}, {280, 9}, {330, 0}};
        for (const auto& s : steps)
            if (frame == s.frame) {
                m_strip.SetFirstLoop();
                m_strip.Change(s.slot);
            }
        if (frame == 400) m_strip.Decide(false);
        m_strip.Update();
    }
    void Draw() override { m_strip.Draw(); }

private:
    clCameraSelectFrameManager m_strip{0};
};

// --stars S keeps one count; without it the count climbs through the
// thresholds, one level every 60 frames, up to the top background.
class clBackgroundPage : public clScreenPage {
public:
    explicit clBackgroundPage(const stOptions& o) : m_fixed(o.stars) {
        Stars(m_fixed >= 0 ? m_fixed : 0);
        m_bg.Init();
    }
    void Update(int frame) override {
        if (m_fixed < 0 && frame > 0 && frame % 60 == 0) {
            const int level = std::min(frame / 60, 8);
            Stars(level == 0 ? 0 : clGame::getInstance()->GetStarChCount(level - 1));
            m_bg.Init();
        }
        m_bg.Update();
    }
    void Draw() override {
        m_bg.Draw();
        m_bg.spriteManager->draw(0, 0, 0, 0);
    }

private:
    static void Stars(int s) {
        if (clGame* game = clGame::getInstance()) game->m_stars = s;
    }
    int m_fixed;
    clCommonBG m_bg{false, false};
};

// The coloured background captured and laid back sharp, then blurred in
// from frame 60 to full strength at frame 120.
class clBlurPage : public clScreenPage {
public:
    clBlurPage() {
        if (clGame* game = clGame::getInstance()) game->m_stars = game->GetStarChCount(3);
        m_bg.Init();
    }
    void Update(int frame) override {
        m_gauss.SetAlpha(std::min(std::max((frame - 60) / 60.0f, 0.0f), 1.0f));
        m_bg.Update();
    }
    void Draw() override {
        m_bg.Draw();
        m_gauss.Begin();
        m_bg.spriteManager->draw(0, 0, 0, 0);
        m_gauss.End();
        m_gauss.Draw();
    }

private:
    clCommonBG m_bg{false, false};
    clMenuGauss m_gauss;
};

// The PIN pad seen from above and in front, drawn into the model scene;
// `picture` puts the plain background under it first.
class clPinModelPage : public clScreenPage {
public:
    explicit clPinModelPage(bool picture) : m_picture(picture ? new clCommonBG(false, false) : nullptr) {}
    void Update(int) override {
        clMatrix44f m;
        m_pad.SetMat(m);
        m_pad.Update();
        if (m_picture) m_picture->Update();
    }
    void Draw() override {
        if (m_picture) {
            m_picture->Draw();
            m_picture->spriteManager->draw(0, 0, 0, 0);
        }
        clMatrixStack* ms = clMatrixStack::getInstance();
        if (!ms) return;
        m_scene.Begin(true);
        glClearColor(0, 0, 0, 0);  // transparent black: the picture shows where no key is
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(m_scene.GetTargetBuffer()->getBufferBit());
        clMatrix44f projection, view;
        CreatePerspectiveMatrix(&projection, 35.0f, 1360.0f / 768.0f, 0.5f, 100.0f);
        CreateLookAtMatrix(&view, 0.0f, 7.5f, 5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
        ms->PushAll();
        ms->LoadMatrix(MATRIX_PROJECTION, projection);
        ms->LoadMatrix(MATRIX_VIEW, view);
        ms->LoadIdentity(MATRIX_MODEL);
        ms->SetRenderMatrix();
        m_pad.Draw();
        ms->PopAll();
        ms->SetRenderMatrix();
        m_scene.End();
        m_scene.Flip();
    }

private:
    std::unique_ptr<clCommonBG> m_picture;
    clMenuModelScene m_scene;
    clPinModel m_pad;
};

template <class T>
std::unique_ptr<clScreenPage> Make(const stOptions&) {
    return std::make_unique<T>();
}
std::unique_ptr<clScreenPage> MakeBackground(const stOptions& o) { return std::make_unique<clBackgroundPage>(o); }
std::unique_ptr<clScreenPage> MakePinModel(const stOptions&) { return std::make_unique<clPinModelPage>(false); }
std::unique_ptr<clScreenPage> MakeModelScene(const stOptions&) { return std::make_unique<clPinModelPage>(true); }

}  // namespace

SCREENRUN_PAGE("carstrip", Make<clCarStripPage>);
SCREENRUN_PAGE("framestrip", Make<clFrameStripPage>);
SCREENRUN_PAGE("background", MakeBackground);
SCREENRUN_PAGE("blur", Make<clBlurPage>);
SCREENRUN_PAGE("pinmodel", MakePinModel);
SCREENRUN_PAGE("modelscene", MakeModelScene);
