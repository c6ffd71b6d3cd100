/*
 * Owns the main screen buffer, the two sprite managers, the fader, the light control and the
 * stereoscopic monitor, and registers several of them as global defaults. A frame is bound with
 * bindSequence, drawn, released with unbindSequence and put on the window by flipSequence, which
 * then swaps the buffer. With refresh off and equal sizes the buffer is left out and the frame
 * goes straight into the window. Sprites are collected between beginSprite and endSprite and drawn
 * by drawSprite. saveBufferBMP reads pixels back into image files.
 */
#include "system/Graphics.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/Fader.h"
#include "common/SpriteManager.h"
#include "common/SpriteStereo.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DMeshManager.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSettings.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"
#include "system/EnvironmentSource.h"
#include "system/LightControl.h"
#include "system/ProgramEntry.h"
#include "system/SpriteMenuScreen.h"

struct clGraphics::stPimpl {
    // While set, bindSequence leaves the colour uncleared and flipSequence neither draws nor
    // swaps.
    bool stopped = false;
    bool refresh = true;
    bool sameSize = false;
    bool viewClear = false;
    std::unique_ptr<clFrameBufferObject> mainBuffer;
    clDrawScreen screen = clDrawScreen::POLY_DATA;
    std::unique_ptr<clSpriteManager> spriteManager;      // the default manager
    std::unique_ptr<clSpriteManager> spriteManagerReal;  // drawn last, at the window size
    std::unique_ptr<clFader> fader;
    std::unique_ptr<clLightControl> lightControl;
    clSpriteMenuScreen menuScreen;
    std::unique_ptr<clMonitor3D> monitor3d;
    // Set when the constructor made the mesh manager, so that the destructor deletes only one of
    // its own.
    bool ownMeshManager = false;
};

namespace {
// bind(true) takes the bound stereoscopic view's size rate.
bool ViewRate(float rate[2]) {
    const clMonitor3D* m = GetGraphicsMonitor3D();
    return m && m->Use3D() && m->GetActiveViewSizeRate(rate);
}
}  // namespace

clGraphics::clGraphics() : m_p(new stPimpl) {
    clDrawEnvironment::set(this);
    m_p->mainBuffer.reset(new clFrameBufferObject(FBO_MAIN_SCREEN));
    m_p->screen.texture = 0;
    // A reduced screen target is always stretched over the window.
    m_p->sameSize = SCREEN_REAL_W == SCREEN_W && SCREEN_REAL_H == SCREEN_H && nsPixelScale::Divisor() == 1;
    m_p->screen.depth_test = false;
    m_p->spriteManager.reset(new clSpriteManager(2048));
    clSpriteManager::setDefault(m_p->spriteManager.get());
    m_p->spriteManagerReal.reset(new clSpriteManager(1312));
    m_p->spriteManagerReal->begin();  // collects from one sprite pass to the next
    // The fader is given the default sprite manager, so it is made after it and destroyed before
    // it.
    m_p->fader.reset(new clFader(m_p->spriteManager.get()));
    m_p->fader->setFade(1, 1, 0, true);
    m_p->lightControl.reset(new clLightControl);
    clMenuScreen::set(&m_p->menuScreen);
    m_p->monitor3d.reset(new clMonitor3D);
    if (!clMonitor3DMeshManager::getInstance()) {
        new clMonitor3DMeshManager;
        m_p->ownMeshManager = true;
    }
    SetGraphicsMonitor3D(m_p->monitor3d.get());
    clSpriteStereo::set(m_p->monitor3d->GetSpriteStereo());
    clFrameBufferObject::setViewRateSource(&ViewRate);
}

clGraphics::~clGraphics() {
    clFrameBufferObject::setViewRateSource(nullptr);
    // This global and the monitor's are cleared only while they still name this object's parts, so
    // a later registration survives. The monitor is read here, so this comes before its reset.
    if (clSpriteStereo::get() == m_p->monitor3d->GetSpriteStereo()) clSpriteStereo::set(nullptr);
    if (GetGraphicsMonitor3D() == m_p->monitor3d.get()) SetGraphicsMonitor3D(nullptr);
    if (m_p->ownMeshManager) delete clMonitor3DMeshManager::getInstance();
    m_p->monitor3d.reset();
    if (clDrawEnvironment::get() == this) clDrawEnvironment::set(nullptr);
    if (clMenuScreen::get() == &m_p->menuScreen) clMenuScreen::set(nullptr);
    m_p->fader.reset();
    m_p->spriteManagerReal.reset();
    if (clSpriteManager::getDefault() == m_p->spriteManager.get()) clSpriteManager::setDefault(nullptr);
    m_p->spriteManager.reset();
}

void clGraphics::bindSequence() {
    // The buffer is skipped only when refresh is off and the sizes match. With a reduced target
    // sameSize is false, and the buffer is bound whatever refresh says.
    if (m_p->refresh || !m_p->sameSize) m_p->mainBuffer->bind(false);
    if (!m_p->stopped && m_p->refresh) glClear(GL_COLOR_BUFFER_BIT);
}

void clGraphics::unbindSequence() {
    // This repeats the test in bindSequence, so refresh must not change between the two calls, or
    // bind and unbind no longer pair up.
    if (m_p->refresh || !m_p->sameSize) m_p->mainBuffer->unbind();
}

void clGraphics::flipSequence() {
    stPimpl& p = *m_p;
    if (p.stopped) return;
    if (!p.refresh && p.sameSize) return;  // the frame was drawn straight into the window
    const bool finish = nsGraphicsSettings::Get().finishCall;
    if (finish) glFinish();
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();

    // Both states are copied before the push and changed as local copies, so the closing Pop
    // brings the caller's back.
    stWriteState w = rs->GetWriteState();
    stColorState c = rs->GetColorState();
    rs->Push();
    w.b.is_alpha_test = 0;
    w.b.is_depth_test = 0;
    w.b.is_depth_mask = 0;
    w.depth_func = GL_ALWAYS;
    c.b.is_color_blend = 0;
    rs->SetWriteState(w);
    rs->SetColorState(c);

    glViewport(0, 0, SCREEN_REAL_W, SCREEN_REAL_H);
    p.screen.texture = static_cast<int>(p.mainBuffer->getColorTexture());

    clMatrix44f ortho;
    CreateOrtho2DMatrix(&ortho, 0, 1, 0, 1);
    ms->PushAll();
    // With the projection at identity, the view matrix alone maps 0 to 1 onto the viewport: 0.5
    // lands in its middle.
    ms->LoadIdentity(MATRIX_PROJECTION);
    ms->LoadMatrix(MATRIX_VIEW, ortho);

    stWriteState iw = rs->GetWriteState();
    stTextureState it = rs->GetTextureState();
    stColorState ic = rs->GetColorState();
    stLightState il = rs->GetLightState();
    ic.b.is_color_material = 0;
    il.b.is_lighting = 0;
    iw.b.is_cull = 0;
    iw.b.is_depth_test = p.screen.depth_test;
    iw.shade_model = GL_FLAT;
    // Texture 0 means no image; texturing is then off and the plain screen colour is drawn.
    it[0].enable = p.screen.texture != 0;
    it[0].bind_id = p.screen.texture;
    std::copy(p.screen.color, p.screen.color + 4, ic.color);
    rs->Push();
    rs->SetWriteState(iw);
    rs->SetTextureState(it);
    rs->SetColorState(ic);
    rs->SetLightState(il);
    rs->Setup();
    ms->SetRenderMatrix();
    p.screen.drawVertices();
    rs->Pop();
    ms->PopAll();
    rs->Pop();

    if (finish) glFinish();
    p.mainBuffer->swap();  // the next frame draws into the other half
}

void clGraphics::beginSprite() { m_p->spriteManager->begin(); }
void clGraphics::endSprite() { m_p->spriteManager->end(); }

void clGraphics::drawFader(bool step) {
    if (step) m_p->fader->update();
    m_p->fader->draw();
}

void clGraphics::drawSprite() {
    m_p->spriteManager->draw(0, 0, 0, 0);
    const clMonitor3D* m = GetGraphicsMonitor3D();
    if (m && m->Use3D() && m->UseDepthBuffer()) m_p->spriteManager->drawDepth(0, 0, 0, 0);
    m_p->spriteManagerReal->end();
    m_p->spriteManagerReal->draw(SCREEN_REAL_W, SCREEN_REAL_H, 0, 0);
    m_p->spriteManagerReal->begin();
}

clSpriteManager* clGraphics::getSpriteManager() const { return m_p->spriteManager.get(); }
clMonitor3D* clGraphics::getMonitor3D() const { return m_p->monitor3d.get(); }
clSpriteManager* clGraphics::getSpriteManagerReal() const { return m_p->spriteManagerReal.get(); }
clFader* clGraphics::getFader() const { return m_p->fader.get(); }

clFrameBufferObject* clGraphics::getBuffer() const { return m_p->mainBuffer.get(); }

unsigned clGraphics::getEnvironmentTexture() const {
    // While an effect hub exists it supplies its reduced-size buffer.
    if (const clEnvironmentSource* source = clEnvironmentSource::get())
        return source->getEnvironmentTexture();
    // XOR with 1 picks the colour texture that is not current: index 0 gives 1 and 1 gives 0. The
    // current one is the frame's render target, and GL leaves sampling a texture while drawing
    // into it undefined.
    return m_p->mainBuffer->getColorTexture(m_p->mainBuffer->getCurrentIndex() ^ 1);
}

void clGraphics::stoppedBuffer(bool stopped) { m_p->stopped = stopped; }
bool clGraphics::isStopped() const { return m_p->stopped; }
void clGraphics::setRefresh(bool refresh) { m_p->refresh = refresh; }
bool clGraphics::isRefresh() const { return m_p->refresh; }
bool clGraphics::isSameSize() const { return m_p->sameSize; }
void clGraphics::setViewClear(bool clear) { m_p->viewClear = clear; }
bool clGraphics::isViewClear() const { return m_p->viewClear; }

namespace {
// Low byte first, as BMP wants it: 0x1234 is stored as 34 12.
void Put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<unsigned char>& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Clamps before the cast, which would be undefined for values outside the byte range, and drops
// the fraction: 0.5 gives 127.5 and so 127, while 1.2 gives 255.
unsigned char ToByte(float f) {
    return static_cast<unsigned char>(std::min(std::max(f * 255.0f, 0.0f), 255.0f));
}
}  // namespace

bool clGraphics::saveBufferBMP(const char* colourFile, const char* depthFile, int x0, int y0, int x1,
                               int y1) {
    glFinish();
    const int w = std::max(x1, 0), h = std::max(y1, 0);
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, 15 + 3 is 18, and
    // clearing the low two bits gives 16.
    const size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    std::vector<unsigned char> header;
    header.push_back('B');
    header.push_back('M');
    // The pixels start at byte 26, after a 14-byte file header and a 12-byte info header; 5 by 2
    // pixels make 26 + 32 = 58 bytes.
    Put32(header, static_cast<unsigned>(26 + rowBytes * h));
    Put16(header, 0);
    Put16(header, 0);
    Put32(header, 26);
    Put32(header, 12);
    Put16(header, static_cast<unsigned>(x1 - x0));
    Put16(header, static_cast<unsigned>(y1 - y0));
    Put16(header, 1);
    Put16(header, 24);

    bool ok = true;
    // A null name skips that image, and a failure clears ok but does not stop the other file.
    auto write = [&](const char* name, GLenum format, int channels, auto toBgr) {
        if (!name) return;
        FILE* f = std::fopen(name, "wb");
        if (!f) {
            ok = false;
            return;
        }
        std::vector<float> px(static_cast<size_t>(w) * h * channels);
        // A float is four bytes, so with this alignment GL adds no padding between rows and the
        // index y * w + x holds.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        if (!px.empty()) glReadPixels(0, 0, w, h, format, GL_FLOAT, px.data());
        std::vector<unsigned char> out(header);
        out.reserve(header.size() + rowBytes * h);
        // GL returns the bottom row first and BMP stores it first too, so no flip is needed.
        for (int y = 0; y < h; ++y) {
            const size_t rowStart = out.size();
            for (int x = 0; x < w; ++x) toBgr(out, &px[(static_cast<size_t>(y) * w + x) * channels]);
            out.resize(rowStart + rowBytes, 0);
        }
        // The file is closed even after a short write, and a failed close counts as a failure too,
        // since buffered data may be lost there.
        const bool whole = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        if (std::fclose(f) != 0 || !whole) ok = false;
    };
    write(colourFile, GL_RGB, 3, [](std::vector<unsigned char>& o, const float* p) {
        o.push_back(ToByte(p[2]));
        o.push_back(ToByte(p[1]));
        o.push_back(ToByte(p[0]));
    });
    write(depthFile, GL_DEPTH_COMPONENT, 1, [](std::vector<unsigned char>& o, const float* p) {
        const unsigned char d = ToByte(p[0]);
        o.insert(o.end(), {d, d, d});
    });
    return ok;
}
