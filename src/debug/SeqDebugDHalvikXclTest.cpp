/*
 * Shows one particle effect under a free camera. Each frame the fiber handles the effect keys,
 * moves the camera, steps the effect hub and prints the pad state, while Draw renders the hub's
 * particles from that camera. The keys and the turns work on one shared id, that of the newest
 * effect. The constructor has to come first: it places the camera and makes the hub and the light
 * table when there are none.
 */
#include "debug/SeqDebugDHalvikXclTest.h"

#include "common/ScreenSize.h"
#include "debug/DebugScreen.h"
#include "draw/QVView.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "particle/Effect.h"
#include "particle/XclManager.h"
#include "race_draw/EffectManager.h"
#include "system/Console.h"
#include "system/InputDevice.h"
#include "system/LightControl.h"

using namespace nsDebugScreen;

namespace {

constexpr int kFountain = 2;         // the effect table's row
constexpr float kTurn = 1.0471976f;  // 60 degrees
constexpr int kWhite = 0;

// Without an input device the axis reads 0, so the status line can still be printed.
float Axis(int n) {
    const clInputDevice* in = clInputDevice::getInstance();
    return in ? in->getAxis(n, 255) : 0.0f;
}

}  // namespace

// A function static starts at 0, which the turn keys take as no effect yet. A new viewer does not
// reset it.
int& clSeqDebugDHalvikXclTestThread::Handle() {
    static int handle = 0;
    return handle;
}

clSeqDebugDHalvikXclTestThread::clSeqDebugDHalvikXclTestThread()
    : m_view(new clQVVIEW(0, 0, SCREEN_W, SCREEN_H, 40, 1, 1000000)) {
    m_view->setClearColor(0, 0, 0.5f, 1);
    m_camera.m_eye = clVector3f(0, 0, -100);
    m_camera.m_target = clVector3f(0, 0, 0);
    m_camera.m_turn_speed = 0.1f;
    m_camera.m_move_speed = 20.0f;
    m_camera.m_shift_speed = 10.0f;
    if (clLightControl* lights = clLightControl::getInstance()) {
        lights->reset();
    } else {
        // The pointer is not kept here: the destructor finds the object through getInstance, and
        // the flag alone records who owns it.
        new clLightControl;
        m_own_lights = true;
    }
    if (!clEffectManager::getInstance()) {
        new clEffectManager(GAME_COURSE_CHICAGO);
        m_own_effects = true;
    }
    // Must follow the block above, since the hub is used here without a null test.
    clEffectManager::getInstance()->SetPostEffectEnable(false);
}

clSeqDebugDHalvikXclTestThread::~clSeqDebugDHalvikXclTestThread() {
    // Taken down in the reverse order of construction, the hub before the light table.
    if (m_own_effects) delete clEffectManager::getInstance();
    if (m_own_lights) delete clLightControl::getInstance();
}

void clSeqDebugDHalvikXclTestThread::UpdateEffect() {
    clXclManager* xcl = clXclManager::getInstance();
    int& handle = Handle();
    if (Trigger(BUTTON_DECIDE) && xcl) {
        // Kept as a signed int, so the > 0 tests below skip both 0 and an id that turns negative
        // in the cast.
        handle = static_cast<int>(xcl->Request(kFountain));
        xcl->setEffectTrans(static_cast<unsigned>(handle), 0, 0, 0);
        xcl->setEffectRotate(static_cast<unsigned>(handle), 0);
        // A requested effect waits to be asked to play; before its first step
        // this only marks it, so the fiber makes no GL call.
        if (clEffect* e = xcl->getEffectObject(static_cast<unsigned>(handle))) e->play();
    }
    // The start comes first, so a turn key pressed in the same frame as decide acts on the new
    // effect.
    if (Trigger(BUTTON_A) && handle > 0 && xcl) xcl->setEffectRotate(static_cast<unsigned>(handle), kTurn);
    if (Trigger(BUTTON_SHARP) && handle > 0 && xcl)
        xcl->setEffectRotate(static_cast<unsigned>(handle), -kTurn);
}

void clSeqDebugDHalvikXclTestThread::Run(void*) {
    for (;;) {
        UpdateEffect();
        m_camera.UpdateStick();
        if (clEffectManager* effects = clEffectManager::getInstance())
            effects->Update(m_point, clVector3f(0, 0, 1));
        // Rows count up from the bottom: with a height of 30, last is 29 and the lines go to rows
        // 27, 26 and 25.
        const int last = clConsole::height - 1;
        const clVector3f& e = m_camera.m_eye;
        clConsole::Print(0, last - 2, kWhite, "Pos:%.1f %.1f %.1f", e.x, e.y, e.z);
        clConsole::Print(0, last - 3, kWhite, "Axis:%.1f %.1f %.1f %.1f", Axis(0), Axis(1), Axis(2), Axis(3));
        const clInputDevice* in = clInputDevice::getInstance();
        clConsole::Print(0, last - 4, kWhite, "Repeat:%d %d %d %d",
                         in && in->getRepeat(BUTTON_A, clInputDevice::DEVICE_JOYPAD) ? 1 : 0,
                         Repeat(BUTTON_DECIDE) ? 1 : 0, Repeat(BUTTON_LEFT) ? 1 : 0,
                         Repeat(BUTTON_RIGHT) ? 1 : 0);
        Yield();
    }
}

void clSeqDebugDHalvikXclTestThread::Draw() {
    clEffectManager* effects = clEffectManager::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    // Leaves before BeginScene and PushAll, so both keep their closing call. A missing render
    // state only skips the state set-up.
    if (!effects || !ms) return;
    effects->BeginScene();
    if (rs) {
        // Both states are copied, changed and written back, so the fields not named here keep
        // their values.
        stWriteState w = rs->GetWriteState();
        stColorState c = rs->GetColorState();
        w.b.is_depth_test = 1;
        w.shade_model = GL_SMOOTH;
        c.b.is_color_material = 1;
        rs->SetWriteState(w);
        rs->SetColorState(c);
        rs->Setup();
    }
    ms->PushAll();
    m_view->setupView();
    ms->MultMatrix(MATRIX_VIEW, m_camera.m_view);
    ms->SetRenderMatrix();
    m_view->setFrustum();
    effects->DrawParticle();
    effects->EndScene();
    effects->DrawFrameBuffer();
    ms->PopAll();
    // Set again after the pop, so that it works from the restored matrices and not from the
    // viewer's.
    ms->SetRenderMatrix();
}

int SeqDebugDHalvikXclTest() { return nsDebugScreen::Run<clSeqDebugDHalvikXclTestThread>(); }
