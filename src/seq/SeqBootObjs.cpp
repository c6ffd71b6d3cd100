/*
 * Loads and renders a list of models from a set of camera points, with the work split between a
 * fiber body and a draw call. Run picks the object and the camera and yields once per frame; Draw
 * builds the object and renders it. They meet in m_viewCounter: zero tells Draw to drop the
 * previous model and create the one at m_objectIndex, and Run raises it after that one frame so
 * the model stays. The constructor borrows or creates the shared light and effect managers, and
 * the destructor deletes those two only if this run created them.
 */
#include "seq/SeqBootObjs.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "common/Fader.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "common/SpriteFont.h"
#include "draw/DrawManager.h"
#include "draw/DrawMotion.h"
#include "draw/DrawObject.h"
#include "draw/DrawSwitch.h"
#include "draw/QVView.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"
#include "race_draw/CourseLight.h"
#include "race_draw/EffectManager.h"
#include "system/Graphics.h"
#include "system/LightControl.h"

namespace nsBoot {
namespace nsObj {
const float CAMERA_LENGTH[CAMERA_LENGTH_COUNT] = {50.0f, 150.0f, 270.0f, 400.0f, 700.0f};
}  // namespace nsObj
}  // namespace nsBoot

namespace {

constexpr int kViewsPerRing = 5;
constexpr float kRingStep = 72.0f;  // degrees
constexpr unsigned long kMaskWithoutLayers = ~0x1C00ul;
constexpr int kSmoothShade = 0x1D01;
constexpr int kTotalViews = nsBoot::nsObj::OBJS_COUNT * nsBoot::nsObj::VIEWS_PER_OBJECT;

// Returns null when there is no graphics object or sprite manager, so the result must be tested
// before use. The caller owns the text.
clSpriteFont* MakeText(float y) {
    const clGraphics* g = clGraphics::getInstance();
    clSpriteManager* manager = g ? g->getSpriteManager() : nullptr;
    if (!manager) return nullptr;
    auto* f = new clSpriteFont(manager);
    f->layer = nsSpriteLayer::LAYER_SCREEN;
    f->setFontType(6);
    f->setDatrums(4);
    f->setPosition(static_cast<float>(SCREEN_W / 2), y);
    return f;
}

}  // namespace

clSeqBootObjs::clSeqBootObjs() : m_view(new clQVVIEW(0, 0, SCREEN_W, SCREEN_H, 53.08f, 1.0f, 1000000.0f)) {
    m_view->setClearColor(0, 0, 0, 0);
    m_viewMatrix.identity();

    // The graphics object owns the light table as a rule: create it only when
    // absent, and touch only what this run created at the end.
    clLightControl* lights = clLightControl::getInstance();
    if (!lights) {
        lights = new clLightControl;
        m_ownLightControl = true;
        for (int s = 0; s < clLightControl::SET_COUNT; ++s) {
            clLightControl::stLightSet& set = lights->getSet(s);
            set.lighting = 0;
            for (unsigned char& e : set.enable) e = 0;
        }
    }
    // The new manager is not kept in a member: later code finds it through getInstance(), and the
    // flag alone records that the destructor must delete it.
    if (!clEffectManager::getInstance()) {
        new clEffectManager(GAME_COURSE_NONE);
        m_ownEffectManager = true;
    }
    m_courseLight = new clCourseLight(1);
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(false);

    clLightControl::stLightSet& set = lights->getSet(lights->getCurrent());
    for (int i = 0; i < 2; ++i) {
        clLightControl::stLight& l = set.light[i];
        const float colours[3][4] = {{0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}};
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 4; ++k) l.color[c][k] = colours[c][k];
        const float position[4] = {0, 150, 33, 1};
        for (int k = 0; k < 4; ++k) l.position[k] = position[k];
        set.enable[i] = 1;
    }
    set.lighting = 1;

    if (clEffectManager* fx = clEffectManager::getInstance()) {
        // The objects are seen as they are: every effect off.
        fx->SetToneMapParameter(false);
        fx->SetPostEffectEnable(false);
        fx->SetUseColorControl(false);
        fx->SetFogParameter(false, 1.0f, 10000.0f, clVector3f(0, 0, 0));
        fx->SetBloomParameter(false, 0, 0, 0, 0, 0, 0, clVector3f(0, 0, 0));
    }
    m_fader = new clFader(nullptr);
    m_fader->setFade(0, 0, 0, true);
    m_text[0] = MakeText(700);
    m_text[1] = MakeText(730);
    if (m_text[0]) m_text[0]->setString(std::string("obj"), false);
}

// The motion is deleted before the object that created it. A light table that was already there is
// only reset, because others own it.
clSeqBootObjs::~clSeqBootObjs() {
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(true);
    delete m_motion;
    delete m_object;
    if (m_ownEffectManager) delete clEffectManager::getInstance();
    if (clLightControl* lights = clLightControl::getInstance()) {
        if (m_ownLightControl)
            delete lights;
        else
            lights->reset();
    }
    for (clSpriteFont*& t : m_text) {
        delete t;
        t = nullptr;
    }
    delete m_fader;
    delete m_courseLight;
}

// One frame of work, then control goes back. The motion is moved on before it is set on the
// object, so the pose drawn after the yield belongs to the new frame.
void clSeqBootObjs::Step() {
    if (m_courseLight) m_courseLight->Update();
    if (m_object) {
        m_object->update();
        if (m_motion) {
            m_motion->shiftFrameToEnd();
            m_object->setMotion(m_motion);
            m_object->effectMotion();
        }
    }
    if (clEffectManager* fx = clEffectManager::getInstance()) fx->Update(-1, clVector3f(0, 0, 1));
    ++m_frames;
    Yield();
}

// Looks from eye at the origin with y up, and returns once the view has had its frames: the motion
// played through plus one frame, or a single frame for a model without motion.
void clSeqBootObjs::ShowFrom(const clVector3f& eye) {
    CreateLookAtMatrix(&m_viewMatrix, eye.x, eye.y, eye.z, 0, 0, 0, 0, 1, 0);
    if (m_motion) {
        // Play the motion to its end; a motion that stops short ends the wait too.
        for (float last = m_motion->getFrame() - 1;
             m_motion && m_motion->getFrame() < m_motion->getEndFrame();) {
            if (m_motion->getFrame() == last) break;
            last = m_motion->getFrame();
            Step();
        }
        // Without the rewind the next view would find the motion at its end and skip the loop.
        if (m_motion) m_motion->setFrameToStart();
    }
    Step();
    ++m_viewCounter;
}

void clSeqBootObjs::Run(void*) {
    const unsigned long mask = GetMaterialMask();
    for (m_objectIndex = 0; m_objectIndex < nsBoot::nsObj::OBJS_COUNT; ++m_objectIndex) {
        m_viewCounter = 0;
        if (m_text[0]) {
            char line[320];
            std::snprintf(line, sizeof line, "obj : %s", nsBoot::nsObj::OBJS_LIST[m_objectIndex].model);
            m_text[0]->setString(std::string(line), false);
        }
        // The counter is zero during this yield, so Draw swaps the models now. Raising it earlier
        // would leave the old model in place, and not raising it would rebuild the model on each
        // frame.
        Step();
        ++m_viewCounter;
        for (float length : nsBoot::nsObj::CAMERA_LENGTH) {
            SetMaterialMask(kMaskWithoutLayers);
            for (int ring = 0; ring < 3; ++ring)
                for (int k = 0; k < kViewsPerRing; ++k) {
                    const float a = kRingStep * k * 3.14159265f / 180.0f;
                    const float c = length * std::cos(a), s = length * std::sin(a);
                    // Ring 0 circles at height 3, ring 1 lies in the plane x = 0 and ring 2 in the
                    // plane z = 0. For length 50 and k = 1 the angle is 72 degrees, c is about
                    // 15.5 and s about 47.6, so ring 0 gives (15.5, 3, 47.6). The five angles miss
                    // 90 and 270 degrees, where the view direction would be parallel to the up
                    // vector and the look-at matrix would break down.
                    const clVector3f eye = ring == 0   ? clVector3f(c, 3, s)
                                           : ring == 1 ? clVector3f(0, s, c)
                                                       : clVector3f(c, s, 0);
                    ShowFrom(eye);
                }
        }
    }
    SetMaterialMask(mask);
}

void clSeqBootObjs::Draw() {
    if (m_viewCounter == 0 && m_objectIndex < nsBoot::nsObj::OBJS_COUNT) {
        delete m_motion;
        m_motion = nullptr;
        delete m_object;
        m_object = nullptr;
        // With a car id set, no object is built and the scene block below is skipped.
        if (m_carId < 0) {
            const nsBoot::nsObj::stObj& row = nsBoot::nsObj::OBJS_LIST[m_objectIndex];
            m_object = new clDrawObject(row.model, true, false, false, COURSE_NONE);
            if (row.motion) {
                m_motion = m_object->createMotion(row.motion, 0, 0);
                if (m_motion) m_motion->setFrameInterval(static_cast<float>(row.step));
            }
        }
    }

    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (rs && ms && m_object) {
        // Render state, matrices, fog and the shader flag are saved before the scene and restored
        // after it. An early exit in between would leave them changed for whatever draws next.
        rs->Push();
        stColorState colour = rs->GetColorState();
        colour.b.is_color_material = 1;
        stWriteState write = rs->GetWriteState();
        write.b.is_depth_test = 1;
        write.b.is_depth_mask = 1;
        write.shade_model = kSmoothShade;
        rs->SetColorState(colour);
        rs->SetWriteState(write);
        rs->Setup();
        ms->PushAll();
        clDrawManager* dm = clDrawManager::getInstance();
        const bool fog = dm ? dm->fog : false;
        if (dm) dm->fog = false;
        const bool shader = SetUseShaderFlag(false);
        m_view->setupView();
        ms->LoadMatrix(MATRIX_VIEW, m_viewMatrix);
        ms->SetRenderMatrix();
        m_view->setFrustum();
        clEffectManager* fx = clEffectManager::getInstance();
        if (fx) fx->BeginScene();
        if (m_courseLight) m_courseLight->SetupMapLight();
        m_object->draw(true, true, true);
        if (dm) dm->drawAlphaMesh();
        if (fx) fx->EndScene();
        LayoutViewport(0, 0, SCREEN_W, SCREEN_H);
        if (fx) fx->DrawFrameBuffer();
        ms->PopAll();
        ms->SetRenderMatrix();
        SetUseShaderFlag(shader);
        if (dm) dm->fog = fog;
        rs->Pop();
        rs->Setup();
        m_sceneDrawn = true;
    }

    // Fader over the scene, texts over the fader: this order keeps the texts visible.
    if (m_fader) m_fader->draw();
    if (m_text[1]) {
        char line[64];
        // Views count from 1 within an object, so the third object's first view reads 1 + 2 * 75 =
        // 151. In the frame that loads a model the counter is 0, and the text still shows the last
        // view of the object before.
        const unsigned shown =
            static_cast<unsigned>(m_viewCounter + m_objectIndex * nsBoot::nsObj::VIEWS_PER_OBJECT);
        std::snprintf(line, sizeof line, "%u / %u", shown, static_cast<unsigned>(kTotalViews));
        m_text[1]->setString(std::string(line), false);
    }
    for (clSpriteFont* t : m_text)
        if (t) t->draw();
}
