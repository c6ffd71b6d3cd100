/*
 * Creates the GL objects of an off-screen target and directs drawing into them. Bound targets form
 * a chain: each keeps the target and viewport it replaced, and sm_Current is the innermost, so
 * targets must be unbound in the reverse order of binding. A double-buffered target has two
 * complete sets of names, and the current index picks the one that bind and the getters use. A
 * target built from an id shares the names of the manager's target without owning them. The calls
 * need a current GL context.
 */
#include "graphics/FrameBufferObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/GraphicsSettings.h"
#include "graphics/RenderState.h"

clFrameBufferObject* clFrameBufferObject::sm_Current = nullptr;

namespace {
// One source serves every target. While it is null, bind(true) sets the full-size viewport.
clFrameBufferObject::tdViewRateSource s_viewRateSource = nullptr;
// The index equals the attachment number, so the first n entries select the main colour and its n
// - 1 extras.
const GLenum kDrawBuffers[4] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                GL_COLOR_ATTACHMENT3};
}  // namespace

// Arrays of size two are indexed by buffer. Names that are not generated stay 0, which GL takes as
// no object, so a single-buffered target has zeros in slot 1.
struct clFrameBufferObject::stPimpl {
    // Set on views, whose names belong to the manager's target; the destructor then deletes
    // nothing.
    bool notOwner = false;
    bool bound = false;
    stFrameBufferObjectParam param{};
    // 0 or 1. It moves off 0 only on double-buffered targets, so a single-buffered one always uses
    // slot 0.
    unsigned char current = 0;
    GLuint frameBuffer[2] = {};
    GLuint color[2] = {};
    GLuint depth[2] = {};
    GLuint extra[2][MAX_EXTRA_COLORS] = {};
    // Overwritten each time the target is bound; unbind and change put it back.
    GLint savedViewport[4] = {0, 0, 640, 480};
    // Meaningful only while bound is set; null means the window was the drawing target.
    clFrameBufferObject* previous = nullptr;
    int id = -1;

    int BufferCount() const { return param.double_buffer ? 2 : 1; }
    // The main colour plus the extras: no extras gives 1, three give 4, the size of kDrawBuffers.
    int DrawBufferCount() const { return std::min(param.extra_color_count + 1, 4); }
};

clFrameBufferObject::clFrameBufferObject(const stFrameBufferObjectParam& param) : m_p(new stPimpl) {
    stPimpl& p = *m_p;
    p.param = param;
    // The name arrays hold three extra colour targets.
    p.param.extra_color_count = std::min(std::max(p.param.extra_color_count, 0), int(MAX_EXTRA_COLORS));
    // Decided before any name is generated, because the stored flag later tells the destructor
    // whether the names are textures or renderbuffers.
    if (nsGraphicsSettings::Get().fsaa <= 0) p.param.multisample = false;
    const int n = p.BufferCount();
    const int extras = p.param.extra_color_count;
    glGenFramebuffersEXT(n, p.frameBuffer);
    if (p.param.multisample) {
        glGenRenderbuffersEXT(n, p.color);
        if (p.param.depth) glGenRenderbuffersEXT(n, p.depth);
        // Each buffer has its own row of extra names, so the rows are generated one at a time and
        // only as far as the count.
        for (int i = 0; i < n && extras; ++i) glGenRenderbuffersEXT(extras, p.extra[i]);
    } else {
        glGenTextures(n, p.color);
        if (p.param.depth) glGenTextures(n, p.depth);
        for (int i = 0; i < n && extras; ++i) glGenTextures(extras, p.extra[i]);
    }
    for (int i = 0; i < n; ++i) {
        if (p.param.multisample)
            initiliazeMultisampleBuffer(i);
        else
            initiliazeBuffer(i);
        glBindFramebufferEXT(GL_FRAMEBUFFER, p.frameBuffer[i]);
        glCheckFramebufferStatusEXT(GL_FRAMEBUFFER);  // an incomplete target is used as it is
        // New storage has undefined contents, so each buffer is cleared once here. The clear
        // values are global GL state and stay set after the constructor.
        glClearDepth(1.0);
        glClearStencil(0);
        glClearColor(0, 0, 0, 0);
        glClear(getBufferBit());
        glBindFramebufferEXT(GL_FRAMEBUFFER, 0);
    }
}

clFrameBufferObject::clFrameBufferObject(emFrameBufferID id) : m_p(new stPimpl) {
    stPimpl& p = *m_p;
    clFrameBufferObjectManager* mgr = clFrameBufferObjectManager::getInstance();
    // Views can be made only while the manager exists; an id outside its list throws from get.
    if (!mgr) throw std::out_of_range("no render-target manager");
    const stPimpl& src = *mgr->get(id)->m_p;
    p.notOwner = true;
    p.param = src.param;
    p.id = id;
    // The source's current buffer becomes slot 0 of the view. With the source at index 1, a is 1
    // and b is 0, so the view starts at index 0 on the same buffer. The names are copied once:
    // later swaps of the source do not move the view, nor the reverse.
    const int a = src.current, b = src.current ^ 1;
    p.frameBuffer[0] = src.frameBuffer[a], p.frameBuffer[1] = src.frameBuffer[b];
    p.color[0] = src.color[a], p.color[1] = src.color[b];
    p.depth[0] = src.depth[a], p.depth[1] = src.depth[b];
    for (int j = 0; j < MAX_EXTRA_COLORS; ++j)
        p.extra[0][j] = src.extra[a][j], p.extra[1][j] = src.extra[b][j];
}

clFrameBufferObject::~clFrameBufferObject() {
    stPimpl& p = *m_p;
    // The manager's target still uses these names, so a view must leave them alone.
    if (p.notOwner) return;
    const int n = p.BufferCount();
    const int extras = p.param.extra_color_count;
    glDeleteFramebuffersEXT(n, p.frameBuffer);
    if (p.param.multisample) {
        glDeleteRenderbuffersEXT(n, p.color);
        if (p.param.depth) glDeleteRenderbuffersEXT(n, p.depth);
        for (int i = 0; i < n && extras; ++i) glDeleteRenderbuffersEXT(extras, p.extra[i]);
    } else {
        glDeleteTextures(n, p.color);
        if (p.param.depth) glDeleteTextures(n, p.depth);
        for (int i = 0; i < n && extras; ++i) glDeleteTextures(extras, p.extra[i]);
    }
}

// Allocates the textures of buffer i and attaches them to its framebuffer. The names must already
// be generated, and the parameters final, since both the formats and the attachments follow them.
void clFrameBufferObject::initiliazeBuffer(int i) {
    stPimpl& p = *m_p;
    const stFrameBufferObjectParam& r = p.param;
    // Used for the main colour and the extras alike, so they share size, format, filters and
    // wrapping.
    auto colourTexture = [&](GLuint name) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, r.wrap_s);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, r.wrap_t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, r.min_filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, r.mag_filter);
        glTexImage2D(GL_TEXTURE_2D, 0, r.internal_format, r.width, r.height, 0, r.pixel_format, r.pixel_type,
                     nullptr);
        // Allocates the smaller levels too. With a mipmap minifying filter, a texture lacking them
        // would count as incomplete and could not be sampled.
        if (r.mipmap) glGenerateMipmapEXT(GL_TEXTURE_2D);
    };
    colourTexture(p.color[i]);
    if (r.depth) {
        glBindTexture(GL_TEXTURE_2D, p.depth[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, r.wrap_s);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, r.wrap_t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Stencil needs the packed 24 + 8 bit format, so it takes precedence over the 16-bit depth
        // setting.
        if (r.stencil)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, r.width, r.height, 0, GL_DEPTH_STENCIL,
                         GL_UNSIGNED_INT_24_8, nullptr);
        else if (nsGraphicsSettings::Get().depth16)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, r.width, r.height, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_SHORT, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, r.width, r.height, 0, GL_DEPTH_COMPONENT,
                         GL_FLOAT, nullptr);
    }
    for (int j = 0; j < r.extra_color_count; ++j) colourTexture(p.extra[i][j]);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER, p.frameBuffer[i]);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.color[i], 0);
    // Without depth the name is 0, and attaching texture 0 leaves the attachment point empty.
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, p.depth[i], 0);
    for (int j = 0; j < r.extra_color_count; ++j)
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1 + j, GL_TEXTURE_2D, p.extra[i][j], 0);
    // The same packed texture serves both attachment points, so depth and stencil share one
    // allocation.
    if (r.stencil)
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, p.depth[i], 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER, 0);
}

// The renderbuffer counterpart of initiliazeBuffer. Renderbuffers cannot be sampled, so for such a
// target the names returned by the colour and depth getters are not textures.
void clFrameBufferObject::initiliazeMultisampleBuffer(int i) {
    stPimpl& p = *m_p;
    const stFrameBufferObjectParam& r = p.param;
    // Always 4 samples, whatever the configured level.
    glBindRenderbufferEXT(GL_RENDERBUFFER, p.color[i]);
    glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER, 4, r.internal_format, r.width, r.height);
    if (r.depth) {
        // A stencil target gets a combined depth-stencil buffer on both attachments.
        const GLenum format = r.stencil                           ? GL_DEPTH24_STENCIL8
                              : nsGraphicsSettings::Get().depth16 ? GL_DEPTH_COMPONENT16
                                                                  : GL_DEPTH24_STENCIL8;
        glBindRenderbufferEXT(GL_RENDERBUFFER, p.depth[i]);
        glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER, 4, format, r.width, r.height);
    }
    for (int j = 0; j < r.extra_color_count; ++j) {
        glBindRenderbufferEXT(GL_RENDERBUFFER, p.extra[i][j]);
        // Extras are RGBA8 here whatever internal_format says; only the main colour follows it.
        glRenderbufferStorageMultisampleEXT(GL_RENDERBUFFER, 4, GL_RGBA8, r.width, r.height);
    }
    glBindRenderbufferEXT(GL_RENDERBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER, p.frameBuffer[i]);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p.color[i]);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, p.depth[i]);
    for (int j = 0; j < r.extra_color_count; ++j)
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1 + j, GL_RENDERBUFFER,
                                     p.extra[i][j]);
    if (r.depth && r.stencil)
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, p.depth[i]);
    glBindFramebufferEXT(GL_FRAMEBUFFER, 0);
}

void clFrameBufferObject::bind(bool use3DViewRate) {
    stPimpl& p = *m_p;
    // A repeated bind does nothing. Going on would make the target its own predecessor and
    // overwrite the saved viewport with the target's own.
    if (p.bound) return;
    p.bound = true;
    p.previous = sm_Current;
    sm_Current = this;
    // Read before glViewport below replaces it; unbind restores this value.
    glGetIntegerv(GL_VIEWPORT, p.savedViewport);
    glBindFramebufferEXT(GL_FRAMEBUFFER, p.frameBuffer[p.current]);
    int w = p.param.width, h = p.param.height;
    // Used only when the source returns true. A 640 x 480 target with rates of 0.5 and 0.5 gets a
    // 320 x 240 viewport at the lower left; fractions are cut off.
    float rate[2] = {1.0f, 0.0f};
    if (use3DViewRate && s_viewRateSource && s_viewRateSource(rate)) {
        // The rate is the view's size over the render size: the view covers that part of the target.
        w = static_cast<int>(static_cast<float>(w) * rate[0]);
        h = static_cast<int>(static_cast<float>(h) * rate[1]);
    }
    glViewport(0, 0, w, h);
}

void clFrameBufferObject::unbind() {
    stPimpl& p = *m_p;
    if (!p.bound) return;
    sm_Current = p.previous;
    p.bound = false;
    // The outer target is bound again through its current index. That index cannot have been moved
    // by swap meanwhile, as swap refuses bound targets.
    glBindFramebufferEXT(GL_FRAMEBUFFER, sm_Current ? sm_Current->getFrameBuffer() : 0);
    glViewport(p.savedViewport[0], p.savedViewport[1], p.savedViewport[2], p.savedViewport[3]);
}

// Replaces this target by next at the same place in the chain, without binding the outer
// framebuffer in between. Null makes it a plain unbind.
void clFrameBufferObject::change(clFrameBufferObject* next) {
    if (!next) {
        unbind();
        return;
    }
    stPimpl& p = *m_p;
    if (p.bound) {
        sm_Current = p.previous;
        p.bound = false;
        // The outer viewport has to be back before next saves the viewport below; otherwise
        // unbinding next would restore this target's size.
        glViewport(p.savedViewport[0], p.savedViewport[1], p.savedViewport[2], p.savedViewport[3]);
    }
    stPimpl& q = *next->m_p;
    if (q.bound) return;
    q.bound = true;
    q.previous = sm_Current;
    sm_Current = next;
    glGetIntegerv(GL_VIEWPORT, q.savedViewport);
    glBindFramebufferEXT(GL_FRAMEBUFFER, q.frameBuffer[q.current]);
    // Always the full size: the view rate is not applied on this path.
    glViewport(0, 0, q.param.width, q.param.height);
}

clFrameBufferObject* clFrameBufferObject::swap() {
    // Ignored while bound, since the index would then name a different buffer from the one being
    // drawn to. Single-buffered targets have nothing to flip.
    if (m_p->param.double_buffer && !m_p->bound) m_p->current ^= 1;
    return this;
}

// Sends fragment outputs to all colour attachments and returns how many there are. The draw-buffer
// selection belongs to the bound framebuffer, so bind first, and call clearDrawBuffers to return
// to the main colour alone.
int clFrameBufferObject::setupDrawBuffers() {
    const int n = m_p->DrawBufferCount();
    glDrawBuffers(n, kDrawBuffers);
    return n;
}

void clFrameBufferObject::clearDrawBuffers() { glDrawBuffer(GL_COLOR_ATTACHMENT0); }

void clFrameBufferObject::setDrawBuffer(int i) {
    // Only 0 to 3 index the table; other values leave the selection as it was.
    if (i < 0 || i > 3) return;
    glDrawBuffers(1, &kDrawBuffers[i]);
}

// Clears colour and depth of the current buffer and, when double-buffered, of the other one too.
// The clear values are whatever GL holds at the time.
void clFrameBufferObject::clearBuffer() {
    clRenderState* rs = clRenderState::getInstance();
    if (rs) {
        stWriteState w = rs->GetWriteState();
        // Pushed so that the caller's render state comes back with the Pop at the end; w is a
        // changed copy of the state in force.
        rs->Push();
        w.b.is_depth_test = 1;
        rs->SetWriteState(w);
        rs->Setup();
    }
    auto clearBound = [&] {
        // glClear reaches only the selected colour buffers, so the extras are selected for the
        // clear and dropped again afterwards.
        glDrawBuffers(m_p->DrawBufferCount(), kDrawBuffers);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
    };
    bind(false);
    clearBound();
    unbind();  // always leaves the target unbound
    if (m_p->param.double_buffer) {
        // Flipped directly, not through swap, and flipped back below, so the caller sees the same
        // index. The target must be unbound here, or the next bind would do nothing and the second
        // buffer would stay uncleared.
        m_p->current ^= 1;
        bind(false);
        clearBound();
        unbind();
        m_p->current ^= 1;
    }
    if (rs) rs->Pop();
}

unsigned clFrameBufferObject::getBufferBit() const {
    unsigned bits = GL_COLOR_BUFFER_BIT;
    if (m_p->param.depth) bits |= GL_DEPTH_BUFFER_BIT;
    if (m_p->param.stencil) bits |= GL_STENCIL_BUFFER_BIT;
    return bits;
}

namespace {
// Ends the process with status 1. The id is -1 for targets that were given none.
void EndOnIncompleteDepth(bool complete, int id) {
    if (complete) return;
    std::fprintf(stderr, "render target %d: incomplete after attaching a depth texture\n", id);
    std::exit(1);
}
}  // namespace

// Attaches a depth texture to the current buffer only. A target already bound stays bound, and
// otherwise the previous binding and viewport are restored. The texture remains the caller's: the
// stored depth name is unchanged, so getDepthTexture does not return it.
void clFrameBufferObject::attachDepth(unsigned texture) {
    const bool wasBound = m_p->bound;
    if (!wasBound) bind(false);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // Checked while the target is bound: after the unbind the window's framebuffer would be tested.
    const bool complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!wasBound) unbind();
    EndOnIncompleteDepth(complete, m_p->id);
}

void clFrameBufferObject::attachBackDepth(unsigned texture) {
    // The index may move only while unbound. An unbound double-buffered target at index 0 gets the
    // texture on buffer 1 and returns to 0; in the other cases the current buffer receives it.
    const bool flip = m_p->param.double_buffer && !m_p->bound;
    if (flip) m_p->current ^= 1;
    const bool wasBound = m_p->bound;
    if (!wasBound) bind(false);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!wasBound) unbind();
    if (flip) m_p->current ^= 1;
    EndOnIncompleteDepth(complete, m_p->id);
}

// Tests whichever framebuffer is bound at the moment, so bind this target first; true means
// incomplete.
bool clFrameBufferObject::checkError() {
    return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
}

const stFrameBufferObjectParam& clFrameBufferObject::getParam() const { return m_p->param; }
int clFrameBufferObject::getWidth() const { return m_p->param.width; }
int clFrameBufferObject::getHeight() const { return m_p->param.height; }
int clFrameBufferObject::getCurrentIndex() const { return m_p->current; }
bool clFrameBufferObject::isBound() const { return m_p->bound; }
bool clFrameBufferObject::isOwner() const { return !m_p->notOwner; }
unsigned clFrameBufferObject::getFrameBuffer() const { return m_p->frameBuffer[m_p->current]; }
unsigned clFrameBufferObject::getColorTexture() const { return m_p->color[m_p->current]; }
unsigned clFrameBufferObject::getDepthTexture() const { return m_p->depth[m_p->current]; }
// Gives 0 for an index outside 0 to 2 and for an extra that was not created.
unsigned clFrameBufferObject::getExtraColorTexture(int j) const {
    return j >= 0 && j < MAX_EXTRA_COLORS ? m_p->extra[m_p->current][j] : 0;
}
// Only the lowest bit of i counts, so 2 gives buffer 0. These indices are absolute and do not
// follow current.
unsigned clFrameBufferObject::getFrameBuffer(int i) const { return m_p->frameBuffer[i & 1]; }
unsigned clFrameBufferObject::getColorTexture(int i) const { return m_p->color[i & 1]; }
unsigned clFrameBufferObject::getDepthTexture(int i) const { return m_p->depth[i & 1]; }

void clFrameBufferObject::setViewRateSource(tdViewRateSource source) { s_viewRateSource = source; }
void clFrameBufferObject::setId(int id) { m_p->id = id; }
