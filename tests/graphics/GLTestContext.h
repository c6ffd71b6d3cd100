// A GL context for tests: a small hidden GLX window on the private Xvfb that
// ./test.sh starts. Tests skip when DISPLAY is unset.
#pragma once

#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/GL.h"

namespace nsTest {

class clGLTestContext {
public:
    explicit clGLTestContext(int w = 64, int h = 64) {
        if (!std::getenv("DISPLAY")) return;
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy) return;
        int attr[] = {GLX_RGBA,
                      GLX_RED_SIZE,
                      8,
                      GLX_GREEN_SIZE,
                      8,
                      GLX_BLUE_SIZE,
                      8,
                      GLX_ALPHA_SIZE,
                      8,
                      GLX_DOUBLEBUFFER,
                      GLX_DEPTH_SIZE,
                      16,
                      None};
        XVisualInfo* vi = glXChooseVisual(m_dpy, DefaultScreen(m_dpy), attr);
        if (!vi) return;
        Window root = RootWindow(m_dpy, vi->screen);
        XSetWindowAttributes wa{};
        wa.colormap = XCreateColormap(m_dpy, root, vi->visual, AllocNone);
        m_win =
            XCreateWindow(m_dpy, root, 0, 0, w, h, 0, vi->depth, InputOutput, vi->visual, CWColormap, &wa);
        m_ctx = glXCreateContext(m_dpy, vi, nullptr, True);
        XFree(vi);
        if (m_ctx) glXMakeCurrent(m_dpy, m_win, m_ctx);
    }
    ~clGLTestContext() {
        if (!m_dpy) return;
        glXMakeCurrent(m_dpy, None, nullptr);
        if (m_ctx) glXDestroyContext(m_dpy, m_ctx);
        if (m_win) XDestroyWindow(m_dpy, m_win);
        XCloseDisplay(m_dpy);
    }
    bool ok() const { return m_ctx != nullptr; }

private:
    Display* m_dpy = nullptr;
    Window m_win = 0;
    GLXContext m_ctx = nullptr;
};

#define RG_REQUIRE_GL(ctx)                                                           \
    do {                                                                             \
        if (!(ctx).ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped"; \
    } while (0)

// A colour target of its own (RGBA8, w x h), bound for drawing and reading
// while it lives; the frame buffer of the context is bound again after it.
class clColorTarget {
public:
    clColorTarget(int w, int h) {
        glGenTextures(1, &m_color);
        glBindTexture(GL_TEXTURE_2D, m_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &m_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    }
    ~clColorTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteTextures(1, &m_color);
    }
    clColorTarget(const clColorTarget&) = delete;
    clColorTarget& operator=(const clColorTarget&) = delete;
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_fbo); }

private:
    GLuint m_fbo = 0, m_color = 0;
};

// RGBA bytes of one pixel of the bound read framebuffer.
inline std::vector<int> ReadPixel(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

inline bool Near(const std::vector<int>& px, int r, int g, int b, int tol = 3) {
    return std::abs(px[0] - r) <= tol && std::abs(px[1] - g) <= tol && std::abs(px[2] - b) <= tol;
}

}  // namespace nsTest
