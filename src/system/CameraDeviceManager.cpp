/*
 * Drives a UVC camera through a polled start-up, streaming and a three-step picture cycle, with
 * all state held in stPimpl. Init and repeated WaitInit calls bring the device up, and Start
 * refuses unless that ended without error. Once started, Update spreads the work over three calls:
 * capture and upload, draw the crop window and read its lower half back, then read the upper half.
 * GetTexture serves the drawn target, while GetBuffer cuts from the memory copy. Calls that touch
 * textures or the target need the GL context current.
 */
#include "system/CameraDeviceManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "system/UVC/drUVCCamera.h"
#include "system/UVC/drUVCCameraUtil.h"

namespace {

const int W = DR_UVCCAMERA_WIDTH, H = DR_UVCCAMERA_HEIGHT;
const size_t PICTURE_BYTES = static_cast<size_t>(W) * H * 3;
const size_t HALF_BYTES = PICTURE_BYTES / 2;

enum { IDLE = 0, INITIALISING = 1, FINISHED = 2 };

}  // namespace

struct clCameraDeviceManager::stPimpl {
    bool deviceReady = false;
    bool started = false;
    int initState = IDLE;
    int framePhase = -10;
    GLuint cameraTexture = 0;
    int window[4] = {0, 0, W, H};
    std::vector<unsigned char> readBack = std::vector<unsigned char>(PICTURE_BYTES, 0);
    std::unique_ptr<clFrameBufferObject> fbo;

    void upload() {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, cameraTexture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, dr_uvccamera_rgbimage_buffer);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    // Half 0 is the lower half, since GL counts rows from the bottom; it fills the first
    // HALF_BYTES of readBack and half 1 fills the rest.
    void readHalf(int half) {
        fbo->bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, half * (H / 2), W, H / 2, GL_RGB, GL_UNSIGNED_BYTE,
                     readBack.data() + half * HALF_BYTES);
        fbo->unbind();
    }
    void drawWindow();
};

// The crop window onto the whole target, upright and mirrored left to right;
// parts of the window outside the camera picture stay transparent black.
void clCameraDeviceManager::stPimpl::drawWindow() {
    // The factors are 1/640 and 1/480, turning window pixels into texture coordinates. A window
    // with x = -64 and width 640 gives s0 = -0.1 and s1 = 0.9, so the quad covers 0 to 0.9 of the
    // target and the strip on the right keeps the clear colour.
    const float s0 = static_cast<float>(window[0]) * 0.0015625f;
    const float s1 = s0 + static_cast<float>(window[2]) * 0.0015625f;
    const float t0 = static_cast<float>(window[1]) * 0.0020833334f;
    const float t1 = t0 + static_cast<float>(window[3]) * 0.0020833334f;
    const float left = s1 > 1 ? s1 - 1 : 0;
    const float right = s0 < 0 ? 1 + s0 : 1;
    const float bottom = t1 > 1 ? t1 - 1 : 0;
    const float top = t0 < 0 ? 1 + t0 : 1;

    fbo->bind();
    GLint program = 0;
    // glPushAttrib does not save the current program, so it is saved by hand; program 0 selects
    // the fixed-function pipeline that the calls below rely on.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, cameraTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(std::min(1.0f, s1), std::max(0.0f, t0));
    glVertex2f(left, top);
    glTexCoord2f(std::min(1.0f, s1), std::min(1.0f, t1));
    glVertex2f(left, bottom);
    glTexCoord2f(std::max(0.0f, s0), std::max(0.0f, t0));
    glVertex2f(right, top);
    glTexCoord2f(std::max(0.0f, s0), std::min(1.0f, t1));
    glVertex2f(right, bottom);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Texture matrices belong to the active unit, so this pop comes before glPopAttrib, which may
    // switch back to another unit.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(program));
    fbo->unbind();
}

clCameraDeviceManager::clCameraDeviceManager() : m_p(new stPimpl) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &m_p->cameraTexture);
    glBindTexture(GL_TEXTURE_2D, m_p->cameraTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, W, H, 0, GL_RGB, GL_UNSIGNED_BYTE, m_p->readBack.data());
    // The default minifying filter expects mipmaps, and with only level 0 supplied the texture
    // would be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));

    stFrameBufferObjectParam p{};
    p.width = W;
    p.height = H;
    p.internal_format = GL_RGB;
    p.pixel_format = GL_RGB;
    p.wrap_s = p.wrap_t = GL_CLAMP;
    p.min_filter = p.mag_filter = GL_NEAREST;
    p.pixel_type = GL_UNSIGNED_BYTE;
    m_p->fbo.reset(new clFrameBufferObject(p));
}

clCameraDeviceManager::~clCameraDeviceManager() {
    if (m_p->initState != IDLE) drUVCCameraExit();
    glDeleteTextures(1, &m_p->cameraTexture);
}

// A start-up in progress is left alone; a finished one is closed first, so the driver is not
// initialised twice without an exit between.
void clCameraDeviceManager::Init() {
    if (m_p->initState == INITIALISING) return;
    if (m_p->initState == FINISHED) drUVCCameraExit();
    drUVCCameraInit();
    m_p->deviceReady = false;
    m_p->initState = INITIALISING;
}

// Needs repeated calls: during start-up each one either advances it a step or records its result.
// True only says that no start-up is running, which also holds before Init; IsDevice tells whether
// the camera can be used.
bool clCameraDeviceManager::WaitInit() {
    if (m_p->initState == INITIALISING) {
        if (drUVCCameraGetInitComplete()) {
            m_p->deviceReady = drUVCCameraGetError() == 0;
            m_p->initState = FINISHED;
        } else {
            drUVCCameraInitProgress();
        }
    }
    return m_p->initState != INITIALISING;
}

void clCameraDeviceManager::Release() {
    if (m_p->initState == IDLE) return;
    m_p->deviceReady = false;
    m_p->initState = IDLE;
    drUVCCameraExit();
}

bool clCameraDeviceManager::Start(int x, int y, int w, int h) {
    stPimpl& p = *m_p;
    if (!p.deviceReady) return false;
    if (!p.started) p.framePhase = 0;
    SetCamPos(x, y, w, h);
    if (!drUVCCameraGetStreaming()) {
        drUVCCameraStartStreaming();
        p.started = true;
    }
    if (drUVCCameraGetError()) {
        p.started = false;
        return false;
    }
    return true;
}

void clCameraDeviceManager::SetCamPos(int x, int y, int w, int h) {
    int* win = m_p->window;
    // An unchanged window returns early, so repeating the same values every frame does not restart
    // the cycle; a changed one makes the next working Update capture again.
    if (win[0] == x && win[1] == y && win[2] == w && win[3] == h) return;
    m_p->framePhase = 0;
    win[0] = x;
    win[1] = y;
    win[2] = w;
    win[3] = h;
}

void clCameraDeviceManager::Stop() {
    if (m_p->started && m_p->deviceReady) {
        if (drUVCCameraGetStreaming()) drUVCCameraStopStreaming();
        m_p->started = false;
    }
}

void clCameraDeviceManager::Update() {
    stPimpl& p = *m_p;
    if (!p.deviceReady || !p.started) return;
    // Counting from phase 0, a full cycle takes three updates, so the shown picture is renewed on
    // every third one.
    switch (++p.framePhase) {
        case 1:
            drUVCCameraCapture();
            p.upload();
            break;
        case 2:
            p.drawWindow();
            p.readHalf(0);
            break;
        case 3:
            p.readHalf(1);
            p.framePhase = 0;
            break;
        default:
            break;
    }
}

void clCameraDeviceManager::Clear() {
    std::fill(m_p->readBack.begin(), m_p->readBack.end(), 0);
    std::memset(dr_uvccamera_rgbimage_buffer, 0, sizeof dr_uvccamera_rgbimage_buffer);
    m_p->fbo->bind();
    glClear(GL_COLOR_BUFFER_BIT);
    m_p->fbo->unbind();
    m_p->upload();
}

unsigned clCameraDeviceManager::GetTexture() const { return m_p->fbo->getColorTexture(); }
bool clCameraDeviceManager::IsDevice() const { return m_p->deviceReady; }
bool clCameraDeviceManager::IsError() const { return drUVCCameraGetError() != 0; }

void clCameraDeviceManager::GetBuffer(char* dst, int size, int dstW, int dstH, int x, int y, int w, int h) {
    stPimpl& p = *m_p;
    // The product is computed in 64 bits because an int could overflow for large targets. A 320 x
    // 240 target needs 230400 bytes.
    if (dstW <= 0 || dstH <= 0 || static_cast<int64_t>(size) < static_cast<int64_t>(dstW) * 3 * dstH) return;
    // Never hand out a picture made of two camera frames.
    if (p.framePhase == 2) {
        // At phase 2 readBack holds the new lower half beside the previous upper half; reading the
        // other half now completes the picture and ends the cycle early.
        p.readHalf(1);
        p.framePhase = 0;
    }
    const int cw = p.window[2], ch = p.window[3];
    if (cw <= 0 || ch <= 0) return;
    // Window pixels are scaled to the full read-back picture: with a 320 x 240 window both factors
    // are 2, and x = 10, w = 100 become left = 20, width = 200.
    const float sx = 640.0f / static_cast<float>(cw);
    const float sy = 480.0f / static_cast<float>(ch);
    int64_t left = static_cast<int64_t>(static_cast<float>(x) * sx);
    int64_t top = static_cast<int64_t>(static_cast<float>(y) * sy);
    int64_t width = static_cast<int64_t>(sx * static_cast<float>(w));
    int64_t height = static_cast<int64_t>(sy * static_cast<float>(h));
    // Only what lies inside the read-back picture can be read.
    if (left < 0) width += left, left = 0;
    // Cutting a negative start also shortens the region: top = -20 with height 100 becomes top 0,
    // height 80.
    if (top < 0) height += top, top = 0;
    width = std::min<int64_t>(width, W - left);
    height = std::min<int64_t>(height, H - top);
    if (width <= 0 || height <= 0) return;
    drUVCCameraUtilImageTrimResize(dst, 3, static_cast<uint32_t>(dstW), static_cast<uint32_t>(dstH),
                                   p.readBack.data(), 3, W, H, static_cast<uint32_t>(left),
                                   static_cast<uint32_t>(top), static_cast<uint32_t>(width),
                                   static_cast<uint32_t>(height), false, false);
}

void clCameraDeviceManager::GetBufferSize(int* x, int* y, int* w, int* h) const {
    if (x) *x = m_p->window[0];
    if (y) *y = m_p->window[1];
    if (w) *w = m_p->window[2];
    if (h) *h = m_p->window[3];
}

void clCameraDeviceManager::TextureSubImage() { m_p->upload(); }

void clCameraDeviceManager::CopyBuffer(int half) {
    // Any other value would make readHalf write outside readBack.
    if (half == 0 || half == 1) m_p->readHalf(half);
}
