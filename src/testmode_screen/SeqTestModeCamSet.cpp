/*
 * Lets the operator shift the camera's capture window by up to 10 pixels each way while its
 * picture is shown, and store the shift. clPixcamCapture reads the stored offsets and starts the
 * capture, late if the camera first has to be opened again; Run edits copies of the offsets and
 * sends the window to the camera on each pass. The kSet row stops the capture, Draw then takes one
 * still, and a second menu cancels or saves; both ways ask for the capture to start again.
 */
#include "testmode_screen/SeqTestModeCamSet.h"

#include <algorithm>
#include <vector>

#include "common/Config.h"
#include "common/ImageResourceManager.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/CameraDeviceManager.h"
#include "testmode/TestMode.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
constexpr int kRows = 8, kSet = 4, kExit = 5, kCancel = 0, kSave = 1;
constexpr int kFrameW = 640, kFrameH = 480, kCapW = 640, kCapH = 467;
// Whole numbers, multiplied before the division so the ratio is not cut to 0: 640 * 332 / 627
// gives 338 and 640 * 442 / 627 gives 451.
constexpr int kDataW = kCapW * 332 / 627, kDataH = kCapW * 442 / 627;
constexpr int kPhotoW = 120, kPhotoH = 160, kPhotoImage = 2326;

clCameraDeviceManager* Camera() { return clCameraDeviceManager::getInstance(); }
}  // namespace

// Centres the window in the frame and then adds the offsets: 0, 0 gives x 0 and y 6, since the 13
// spare lines halve to 6.
stCaptureWindow nsTestMode::CaptureWindow(int horizontal, int vertical) {
    return {(kFrameW - kCapW) / 2 + horizontal, (kFrameH - kCapH) / 2 + vertical, kCapW, kCapH};
}

class clSeqTestModeCamSetThread::clPixcamCapture {
public:
    clPixcamCapture() {
        if (const clTestMode* s = clTestMode::getInstance()) {
            vertical = s->m_camSet[0];
            horizontal = s->m_camSet[1];
        }
        const clConfig* cfg = clConfig::getInstance();
        const clTestMode* s = clTestMode::getInstance();
        // The camera is opened again only when it is enabled, in error, and either camera mode or
        // the manual setting is 1; a missing store does not prevent it.
        const bool mayReopen = cfg && cfg->USE_CAMERA_DEVICE && (!s || s->m_cameraMode == 1 || s->m_manualCamera == 1);
        clCameraDeviceManager* cam = Camera();
        if (mayReopen && cam && cam->IsError()) {
            cam->Init();
            reinit = true;
        }
    }
    // While the camera is still being opened the request is just noted; Run carries it out when
    // WaitInit reports true.
    void start() {
        if (reinit) {
            startPending = true;
            return;
        }
        startNow();
    }
    void startNow() {
        clCameraDeviceManager* cam = Camera();
        if (!cam || !cam->IsDevice()) return;
        const stCaptureWindow w = CaptureWindow(horizontal, vertical);
        if (cam->Start(w.x, w.y, w.w, w.h)) started = true;
    }
    bool reinit = false, startPending = false, started = false;
    int vertical = 0, horizontal = 0;
};

struct clSeqTestModeCamSetThread::stPimpl {
    int cursor = kExit;
    stBlink blink;
    int colour[kRows] = {};
    int v = 0, h = 0;
    stRepeat repeat;
    bool snapshot = false, confirm = false;
    stPowerCount power;
};

clSeqTestModeCamSetThread::clSeqTestModeCamSetThread()
    : m_capture(new clPixcamCapture), m_p(new stPimpl), m_state(&clSeqTestModeCamSetThread::selectMain) {
    for (int& c : m_p->colour) c = COLOR_WHITE;
    m_p->v = m_capture->vertical;
    m_p->h = m_capture->horizontal;
}

clSeqTestModeCamSetThread::~clSeqTestModeCamSetThread() {
    clCameraDeviceManager* cam = Camera();
    if (!m_capture || !cam) return;
    cam->Clear();
    // Run clears reinit once the opening has finished, so it is still set here when the operator
    // left before that.
    if (m_capture->reinit) cam->Release();
    if (m_capture->started) {
        cam->Stop();
        m_capture->startPending = m_capture->started = false;
    }
}

void clSeqTestModeCamSetThread::selectMain() {
    stPimpl& p = *m_p;
    const int count = p.confirm ? 2 : 6;
    if (MoveCursor(&p.cursor, count, p.repeat.step(20))) p.blink.count = 0;
}

void clSeqTestModeCamSetThread::Run(void*) {
    StartScreenLoad();
    m_capture->start();
    stPimpl& p = *m_p;
    clTestMode* store = clTestMode::getInstance();
    for (;;) {
        // ENTER is read once, yet the cursor moves before the switch below, so the key acts on the
        // row just reached; the EXIT test alone comes ahead of the move.
        const bool enter = Pressed(BUTTON_ENTER);
        if (!p.confirm && p.cursor == kExit && enter) break;
        (this->*m_state)();
        p.blink.advance();
        for (int& c : p.colour) c = COLOR_WHITE;
        p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        if (enter) {
            // kSet stopped the capture, so it has to start again, and the cursor goes back to a
            // row of the six-row menu.
            auto leaveConfirm = [&] {
                p.confirm = false;
                m_capture->start();
                p.cursor = kExit;
                for (int& c : p.colour) c = COLOR_WHITE;
            };
            if (!p.confirm) {
                switch (p.cursor) {
                    case 0:
                        ++p.v;
                        break;
                    case 1:
                        --p.v;
                        break;
                    case 2:
                        --p.h;
                        break;
                    case 3:
                        ++p.h;
                        break;
                    case kSet:
                        if (clCameraDeviceManager* cam = Camera()) cam->Stop();
                        m_capture->startPending = m_capture->started = false;
                        // The still is left to Draw, which clears snapshot after taking it, so one
                        // choice gives one picture.
                        p.snapshot = p.confirm = true;
                        p.cursor = kSave;
                        p.colour[0] = p.colour[1] = COLOR_WHITE;
                        break;
                    default:
                        break;
                }
            } else if (p.cursor == kCancel) {
                // The edited offsets stay in p and on screen, but neither the store nor m_capture
                // takes them.
                leaveConfirm();
            } else {
                if (store) {
                    store->m_camSet[0] = p.v;
                    store->m_camSet[1] = p.h;
                }
                // Set before leaveConfirm, because the restart reads its window from these fields.
                m_capture->vertical = p.v;
                m_capture->horizontal = p.h;
                leaveConfirm();
                if (store) store->SaveCamSetParam();
            }
        }
        // Clamped after the keys, so a step past the end falls back: 10 becomes 11 and then 10
        // again before the window is sent.
        p.h = std::max(-10, std::min(10, p.h));
        p.v = std::max(-10, std::min(10, p.v));
        clCameraDeviceManager* cam = Camera();
        if (cam) {
            const stCaptureWindow w = CaptureWindow(p.h, p.v);
            cam->SetCamPos(w.x, w.y, w.w, w.h);
        }
        p.power.tick();
        if (m_capture->reinit && cam && cam->WaitInit()) {
            m_capture->reinit = false;
            if (m_capture->startPending) {
                m_capture->startNow();
                m_capture->startPending = false;
            }
        }
        Yield();
    }
    EndScreen();
}

namespace {

void DrawPicture(unsigned texture) {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms || !texture) return;
    const float cx = static_cast<float>(SCREEN_W / 2), cy = static_cast<float>(SCREEN_H / 2);
    clMatrix44f ortho;
    CreateOrtho2DMatrix(&ortho, 0, static_cast<float>(SCREEN_W), 0, static_cast<float>(SCREEN_H));
    ms->PushAll();
    ms->LoadIdentity(MATRIX_PROJECTION);
    ms->LoadMatrix(MATRIX_VIEW, ortho);
    ms->LoadIdentity(MATRIX_MODEL);
    // Copies of the current state are edited and set after Push, so fields not named here keep
    // their values and Pop brings the caller's state back.
    stWriteState w = rs->GetWriteState();
    stTextureState t = rs->GetTextureState();
    stColorState c = rs->GetColorState();
    stLightState l = rs->GetLightState();
    c.b.is_color_material = 0;
    l.b.is_lighting = 0;
    w.b.is_cull = 0;
    w.b.is_depth_test = 0;
    t[0].enable = 1;
    t[0].bind_id = texture;
    t[0].tex_env = GL_MODULATE;
    std::fill(c.color, c.color + 4, 1.0f);
    rs->Push();
    rs->SetWriteState(w);
    rs->SetTextureState(t);
    rs->SetColorState(c);
    rs->SetLightState(l);
    rs->SetActiveTexture(GL_TEXTURE0);
    rs->Setup();
    ms->SetRenderMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const float x0 = cx - 313, x1 = cx + 313, y0 = cy + 50 - 233, y1 = cy + 50 + 233;
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glEnd();
    rs->Pop();
    rs->Setup();
    ms->PopAll();
    ms->SetRenderMatrix();
}

}  // namespace

void clSeqTestModeCamSetThread::Draw() {
    stPimpl& p = *m_p;
    clCameraDeviceManager* cam = Camera();
    if (p.snapshot) {
        if (cam) {
            // Cuts a 338 by 451 area, nearly the 3:4 shape of the 120 by 160 photo, from x 151 and
            // y 13. The buffer takes three bytes a pixel, 57600 in all.
            std::vector<unsigned char> photo(kPhotoW * 3 * kPhotoH);
            cam->GetBuffer(reinterpret_cast<char*>(photo.data()), static_cast<int>(photo.size()), kPhotoW, kPhotoH,
                           (kCapW - kDataW) / 2, (kCapH - kDataH) / 2 + 5, kDataW, kDataH);
            if (clImageResourceManager* images = clImageResourceManager::getInstance())
                images->setPixcamBuffer(kPhotoImage, photo.data(), static_cast<int>(photo.size()));
        }
        p.snapshot = false;
    }
    const float cx = static_cast<float>(SCREEN_W / 2), cy = static_cast<float>(SCREEN_H / 2);
    DrawTitle("CAMERA SETTING");
    DrawHelp();
    // The confirm rows sit at 6 and 7 of the table, but colour is indexed by i, as the cursor
    // counts from 0 in both menus.
    const int first = p.confirm ? 6 : 0, count = p.confirm ? 2 : 6;
    for (int i = 0; i < count; ++i) {
        const stMenuEntry& e = CAMSETMenu[first + i];
        DrawFont(clPoint2f(e.x, e.y), e.text, p.colour[i], e.anchor, 5);
    }
    DrawFontNum(COLOR_WHITE, clPoint2f(cx + 380, cy), 4, "%d", p.v);
    DrawFontNum(COLOR_WHITE, clPoint2f(cx, cy + 250), 4, "%d", p.h);
    if (cam) DrawPicture(cam->GetTexture());
}

int SeqTestModeCamSetThread() { return RunScreen<clSeqTestModeCamSetThread>("clSeqTestModeCamSetThread"); }
