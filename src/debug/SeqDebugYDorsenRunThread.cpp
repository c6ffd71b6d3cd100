/*
 * Drives a car on the race engine and shows the road around it. The constructor prepares the view,
 * the light, the engine and the ground; Run then steps the engine once a frame and copies its
 * results out, and Draw turns them into render state and drawing. Much of what they share is
 * global in the engine's namespace: the light slots, the camera and the road mesh's fields. The
 * destructor therefore frees only the globals that this object made.
 */
#include "debug/SeqDebugYDorsenRunThread.h"

#include <cstdio>

#include "debug/ekCDispMesh.h"
#include "draw/DrawManager.h"
#include "draw/DrawPrimitiveList.h"
#include "engine/ekCMachine.h"
#include "engine/ekDebugScene.h"
#include "engine/ekSeq.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/Console.h"
#include "system/ProgramEntry.h"

namespace {

// 180 / pi, for the engine's field of view: an fFov of 0.7 becomes about 40.1 degrees.
constexpr float kToDegree = 57.295776f;
// Mind the order: the view's constructor is given near before far, setClip far before near.
constexpr float kFar = 1000000, kNear = 1;
constexpr int kConsole = 16;
constexpr int kSmoothShade = 7425;  // GL_SMOOTH

// Fields not set here stay zero. The front and rear wheels differ only in the sign of z, 14 and
// -14. The player, the friends and the targets all get this same car.
ek::SConfigCarType TestCar() {
    ek::SConfigCarType c{};
    c.eCarId = 1;
    c.vFrontWheel = {7.0f, 2.5f, 14.0f};
    c.vRearWheel = {7.0f, 2.5f, -14.0f};
    c.nSpork = 5;
    return c;
}

void Copy4(float* to, const float* from) {
    for (int i = 0; i < 4; ++i) to[i] = from[i];
}

void Set4(float* to, float a, float b, float c, float d) { to[0] = a, to[1] = b, to[2] = c, to[3] = d; }

}  // namespace

ek::SConfigPlay clSeqDebugYDorsenRunThread::TestConfig() {
    ek::SConfigPlay c{};
    c.fFrameRate = 60;
    c.MyCar.CarType = TestCar();
    c.MyCar.eAtMt = 1;
    c.MyCar.eView = 2;
    c.MyCar.nNitroSwitch = 3;
    c.MyCar.bPin = 0;
    c.RaceField.eCourse = 3;
    c.eGameMode = 3;
    c.Friend.nMyPcbId = 0;
    c.Friend.nFriendNum = 0;
    c.Friend.bPcbAry[0] = 1;  // the own cabinet takes part, or the engine refuses the set-up
    for (ek::SConfigCarType& t : c.Friend.CarType) t = TestCar();
    // Empty slots are filled in completely too: a car type, the owner value for empty and no trail
    // file.
    for (int i = 0; i < ek::SConfigTarget::kNum; ++i) {
        c.Target.CarType[i] = TestCar();
        c.Target.nOwnerPcbAry[i] = 4;  // empty
        c.Target.pTrailFileAry[i] = nullptr;
    }
    c.Sampling.pFile = nullptr;
    c.bBandOff = 0;
    return c;
}

clSeqDebugYDorsenRunThread::clSeqDebugYDorsenRunThread()
    : m_carDisp{}, m_view(0, 0, SCREEN_W, SCREEN_H, 40, kNear, kFar) {
    std::printf("y.dorsen run thread construct\n");
    m_view.setClearColor(0, 0, 0.5f, 1);
    if (clRenderState* rs = clRenderState::getInstance()) rs->SetLighting(false);
    ek::CDispMesh::Init();
    // A table that already exists is used as it is, except that slot 0 is overwritten below. One
    // made here starts zeroed, so Draw finds the other slots unused and switches light 1 off.
    if (!ek::pLightSlotAry) {
        ek::pLightSlotAry = new ek::SLightSlot[ek::kLightSlotNum]{};
        m_ownLights = true;
    }
    ek::SLightSlot& l = ek::pLightSlotAry[0];
    Set4(l.fAmbient, 0.2f, 0.2f, 0.2f, 1);
    Set4(l.fDiffuse, 0.5f, 0.5f, 0.5f, 1);
    Set4(l.fPosition, 0, 150, 33, 1);
    Set4(l.fSpecular, 1, 1, 1, 1);
    l.bUse = 1;
    // A refused set-up is only recorded, for InitOk() to report; the constructor carries on.
    m_initOk = !ek::CSeq::Init(TestConfig()).bError;
    if (!ek::pInfoCarCamera) {
        ek::pInfoCarCamera = new ek::SInfoCarCamera{};
        // Gives Draw a valid matrix to multiply by until the engine delivers its first camera.
        ek::pInfoCarCamera->mCamera.identity();
        m_ownCamera = true;
    }
    m_view.setProjection(40);
    m_view.setClip(kFar, kNear);
    if (clDrawPrimitiveList* list = clDrawPrimitiveList::getInstance()) {
        // Emptied first, so the list holds just these two quads. Each is 200 by 200 and they meet
        // at z 100, which makes one strip from z -100 to 300.
        list->clear();
        const stVector3 ground[2][4] = {{{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}},
                                        {{-100, 0, 100}, {-100, 0, 300}, {100, 0, 300}, {100, 0, 100}}};
        const stVector2 uv[2][4] = {{{0.4f, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
        list->entryRoad(ground[0], uv[0]);
        list->entryRoad(ground[1], uv[1]);
    }
}

clSeqDebugYDorsenRunThread::~clSeqDebugYDorsenRunThread() {
    std::printf("y.dorsen run thread destruct\n");
    // The engine ends first, before the camera, the mesh and the lights go.
    ek::CSeq::End();
    if (m_ownCamera) {
        delete ek::pInfoCarCamera;
        // Set back to null because the constructor tests this pointer: the next test drive then
        // makes a new camera instead of using the freed one. The light table below follows the
        // same rule.
        ek::pInfoCarCamera = nullptr;
    }
    ek::CDispMesh::End();
    if (m_ownLights) {
        delete[] ek::pLightSlotAry;
        ek::pLightSlotAry = nullptr;
    }
}

void clSeqDebugYDorsenRunThread::Run(void*) {
    std::printf("y.dorsen run thread start\n");
    for (;;) {
        clConsole::SetTarget(kConsole);
        clConsole::Print(2, 2, 0, "Steer : %.3f", m_input.m_handle);
        clConsole::Print(2, 3, 0, "Accel : %.3f", m_input.m_accel);
        clConsole::Print(2, 4, 0, "Brake : %.3f", m_input.m_brake);
        clConsole::Print(2, 5, 0, "Gear  : %d", m_input.m_gear);
        clConsole::Print(2, 6, 0, "Shift : %d", m_input.m_shiftPos);
        clConsole::Print(2, 7, 0, "View  : %s", m_input.m_viewTrigger ? "true" : "false");

        // Uses the input read at the end of the previous frame, which is also what was just
        // printed. On the first pass m_input is still as constructed.
        ek::CSeq::Exec(m_input);

        ek::SInfoCarDisp disp;
        ek::SInfoCarEffect effect;
        for (clMatrix44f& m : disp.mWheel) m.identity();
        // Copied only on success, so the last good display stays when the engine has none to give.
        if (ek::CSeq::GetInfoMyCarDisp(&disp, &effect)) m_carDisp = disp;

        if (const ek::CMachine* car = ek::CSeq::GetMachine()) {
            const ek::SAreaData* area = car->Slit.Info.pArea;
            ek::CDispMesh::pSlit = &car->Slit;
            ek::CDispMesh::pAreaData = area;
            // The section is searched by the distance since fOdoBase: with fOdo 1250 and fOdoBase
            // 1000 the search gets 250. Without an area it is 0. These fields are refreshed after
            // each step, since the road mesh drawn in Draw takes its place from them.
            ek::CDispMesh::nSectionCur =
                area ? area->SearchSectionCur(car->Slit.fOdo - car->Slit.fOdoBase) : 0;
            ek::CDispMesh::bRequested = 1;
        }

        // If the engine gives no camera, the view keeps its last projection, at first the 40
        // degrees set in the constructor.
        if (ek::pInfoCarCamera && ek::CSeq::GetInfoCarCamera(ek::pInfoCarCamera)) {
            m_view.setProjection(ek::pInfoCarCamera->fFov * kToDegree);
            m_view.setClip(kFar, kNear);
        }
        ++m_steps;
        m_input.update();
        Yield();
    }
}

void clSeqDebugYDorsenRunThread::Draw() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    // Returns before PushAll, so each push keeps its PopAll.
    if (!rs || !ms) return;
    stColorState color = rs->GetColorState();
    color.b.is_color_material = 1;
    stWriteState write = rs->GetWriteState();
    write.b.is_depth_test = 1;
    write.shade_model = kSmoothShade;
    rs->SetColorState(color);
    rs->SetWriteState(write);
    rs->Setup();

    ms->PushAll();
    m_view.setupView();
    // The frame loop clears colour only; the road needs a fresh depth buffer.
    glClearColor(0, 0, 0.5f, 1);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The camera comes after setupView and before the frustum and the drawing, so the road is seen
    // from the car's camera.
    if (ek::pInfoCarCamera) ms->MultMatrix(ek::pInfoCarCamera->mCamera);
    m_view.setFrustum();

    // Both lights are written each frame, so a slot that falls out of use is switched off again.
    stLightState light = rs->GetLightState();
    for (int i = 0; i < 2; ++i) {
        stLightEntry& e = light.light[i];
        const ek::SLightSlot* s = ek::pLightSlotAry ? &ek::pLightSlotAry[i] : nullptr;
        if (s && s->bUse) {
            Copy4(e.ambient, s->fAmbient);
            Copy4(e.diffuse, s->fDiffuse);
            Copy4(e.position, s->fPosition);
            Copy4(e.specular, s->fSpecular);
            e.enable = true;
        } else {
            Set4(e.ambient, 0, 0, 0, 1);
            Set4(e.diffuse, 0, 0, 0, 1);
            Set4(e.specular, 0, 0, 0, 1);
            // With w 0 this is a direction, not a point; it is also OpenGL's default light
            // position.
            Set4(e.position, 0, 0, 1, 0);
            e.enable = false;
        }
    }
    rs->SetLightState(light);

    // The car model waits for the car display; its matrices are in m_carDisp.
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->drawAlphaMesh();
    ek::CDispMesh::Disp();
    ms->PopAll();
}
