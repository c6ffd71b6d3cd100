// The developer's light editor over an empty 3D view: the axis lines, three
// lights' direction markers and the text panel with the editor on. The
// editor reads the development joypad itself (axes and buttons) each frame.
#include <cmath>
#include <memory>

#include "ScreenPage.h"
#include "common/MatrixBuilder.h"
#include "debug/AdjustParam.h"
#include "graphics/MatrixStack.h"

namespace {

using nsScreenRun::clScreenPage;
using nsScreenRun::stOptions;

class clViewerLightPage : public clScreenPage {
public:
    clViewerLightPage() : m_light(3) {
        m_light.m_display = true;
        const clVector3f dirs[3] = {{0, 0.6f, 0.8f}, {0.8f, 0.6f, 0}, {-0.6f, -0.8f, 0}};
        // The angles agree with the directions: editing starts from them.
        for (int i = 0; i < 3; ++i) {
            const clVector3f& d = dirs[i];
            m_light.m_dir[i] = d;
            m_light.m_angle[i] =
                clVector2f(float(std::atan2(d.x, d.z) * 57.29577951308232),
                           float(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29577951308232));
        }
    }
    void Update(int) override { m_light.Update(); }
    void Draw() override {
        clMatrixStack* ms = clMatrixStack::getInstance();
        if (!ms) return;
        clMatrix44f projection, view;
        CreatePerspectiveMatrix(&projection, 35.0f, 1360.0f / 768.0f, 1.0f, 500.0f);
        CreateLookAtMatrix(&view, 30.0f, 25.0f, 60.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
        ms->PushAll();
        ms->LoadMatrix(MATRIX_PROJECTION, projection);
        ms->LoadMatrix(MATRIX_VIEW, view);
        ms->LoadIdentity(MATRIX_MODEL);
        ms->SetRenderMatrix();
        m_light.Draw();
        ms->PopAll();
        ms->SetRenderMatrix();
    }

private:
    clViewerLight m_light;
};

std::unique_ptr<clScreenPage> MakeViewerLight(const stOptions&) {
    return std::make_unique<clViewerLightPage>();
}

}  // namespace

SCREENRUN_PAGE("viewerlight", MakeViewerLight);
