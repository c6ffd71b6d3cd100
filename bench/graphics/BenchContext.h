// A GL context for the benchmarks: one hidden 1920x1080 GLX window on
// $DISPLAY (./test.sh's Xvfb, or any X server), made once per program.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "graphics/GL.h"

// Opens the display, window and GL context in turn and stops at the first step that fails, leaving
// the reason in m_why instead of throwing. Callers therefore test ok() before any GL call and can
// report why(). The destructor copes with a set-up that stopped half way.
class clBenchContext {
public:
    clBenchContext(int w, int h) {
        // XOpenDisplay(nullptr) reads the same variable; looking at it first gives an unset
        // DISPLAY its own message.
        const char* display = std::getenv("DISPLAY");
        if (!display) {
            m_why = "DISPLAY is not set";
            return;
        }
        if (!(m_dpy = XOpenDisplay(nullptr))) {
            m_why = std::string("cannot open the X display ") + display;
            return;
        }
        int attr[] = {
            GLX_RGBA,       GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DOUBLEBUFFER,
            GLX_DEPTH_SIZE, 16,           None};
        XVisualInfo* vi = glXChooseVisual(m_dpy, DefaultScreen(m_dpy), attr);
        if (!vi) {
            m_why = "no double-buffered RGB visual with depth on the X display";
            return;
        }
        XSetWindowAttributes wa{};
        wa.colormap = XCreateColormap(m_dpy, RootWindow(m_dpy, vi->screen), vi->visual, AllocNone);
        m_win = XCreateWindow(m_dpy, RootWindow(m_dpy, vi->screen), 0, 0, w, h, 0, vi->depth, InputOutput,
                              vi->visual, CWColormap, &wa);
        m_ctx = glXCreateContext(m_dpy, vi, nullptr, True);
        XFree(vi);
        if (!m_ctx)
            m_why = "no GL context on the X display";
        else if (!glXMakeCurrent(m_dpy, m_win, m_ctx))
            m_why = "the GL context cannot be made current";
    }
    ~clBenchContext() {
        if (!m_dpy) return;
        // The context is released before it is destroyed, and the display is closed last because
        // the other calls need the connection.
        glXMakeCurrent(m_dpy, None, nullptr);
        if (m_ctx) glXDestroyContext(m_dpy, m_ctx);
        if (m_win) XDestroyWindow(m_dpy, m_win);
        XCloseDisplay(m_dpy);
    }
    // m_ctx alone is not enough: it is also set when making the context current has failed, and
    // then only m_why tells.
    bool ok() const { return m_ctx != nullptr && m_why.empty(); }
    // Why there is no context (empty when there is one).
    const char* why() const { return m_why.c_str(); }

    static clBenchContext& Get() {
        static clBenchContext s_context(1920, 1080);
        return s_context;
    }

private:
    Display* m_dpy = nullptr;
    Window m_win = 0;
    GLXContext m_ctx = nullptr;
    std::string m_why;
};
