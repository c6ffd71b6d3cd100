/*
 * Opens an outer X window with a child window for GL, and keeps the connection, windows, context
 * and cursor in file-level variables shared by the functions below. InitializeXSystem picks a
 * visual, builds both windows, makes the context current, then maps the child and turns off screen
 * blanking. A non-null l_display marks the system as open: swapping and polling do nothing without
 * it, and a failed start leaves it null. QuitXSystem releases the context before the windows and
 * closes the connection last. Nothing here locks the shared variables.
 */
#include "system/XSystem.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/dpms.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "common/Log.h"
#include "graphics/GL.h"

namespace {
Display* l_display = nullptr;
Window l_window_manage = 0;
Window l_window = 0;
GLXContext l_glx_context = nullptr;
Cursor l_cursor = 0;
void* l_gl_so_handle = nullptr;
// QuitXSystem reads keepSystemCursor from this copy, long after the caller's request may be gone.
stInitializeXSystemData l_initialize_data{};

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// X has no call that simply hides a cursor, so this defines one with no visible pixels. The same
// blank 1-bit pixmap serves as shape and mask, and a mask bit of 0 leaves that pixel undrawn, so
// the colour does not matter.
void HideCursor(Display* dpy, Window win) {
    static char zeros[8] = {0};
    Pixmap pix = XCreatePixmap(dpy, win, 8, 8, 1);
    Pixmap bits = XCreateBitmapFromData(dpy, win, zeros, 8, 8);
    XGCValues v{};
    v.function = GXcopy;
    v.plane_mask = AllPlanes;
    v.foreground = ~0UL;
    v.background = 0;
    v.graphics_exposures = False;  // the copy would otherwise queue a NoExpose event
    GC gc =
        XCreateGC(dpy, pix, GCFunction | GCPlaneMask | GCForeground | GCBackground | GCGraphicsExposures, &v);
    XCopyPlane(dpy, bits, pix, gc, 0, 0, 8, 8, 0, 0, 1);
    XFreeGC(dpy, gc);
    XFreePixmap(dpy, bits);
    XColor black{};
    l_cursor = XCreatePixmapCursor(dpy, pix, pix, &black, &black, 0, 0);
    // The cursor no longer needs the pixmap once it has been created, so it can be freed here.
    XFreePixmap(dpy, pix);
    XSync(dpy, False);
    XDefineCursor(dpy, win, l_cursor);
    XSync(dpy, False);
}
}  // namespace

bool InitializeXSystem(const stInitializeXSystemData& req) {
    nsLog::Info("system", "InitializeXSystem: opening a %dx%d %s window on the X display", req.width,
                req.height, req.fullScreen ? "full-screen" : "framed");
    l_initialize_data = req;

    // GLX_RGBA and GLX_DOUBLEBUFFER are flags without a value, the other names take one, and None
    // ends the list. The longest form uses 17 of the 32 entries.
    int attr[32];
    int n = 0;
    attr[n++] = GLX_RGBA;
    attr[n++] = GLX_RED_SIZE, attr[n++] = 8;
    attr[n++] = GLX_GREEN_SIZE, attr[n++] = 8;
    attr[n++] = GLX_BLUE_SIZE, attr[n++] = 8;
    attr[n++] = GLX_ALPHA_SIZE, attr[n++] = 8;
    if (req.multiSample <= 0) {
        attr[n++] = GLX_CONFIG_CAVEAT, attr[n++] = GLX_NONE;
    } else {
        attr[n++] = GLX_SAMPLE_BUFFERS, attr[n++] = 1;
        attr[n++] = GLX_SAMPLES, attr[n++] = req.multiSample;
    }
    attr[n++] = GLX_DOUBLEBUFFER;
    attr[n++] = GLX_DEPTH_SIZE, attr[n++] = req.depthBits;
    attr[n++] = None;

    l_display = XOpenDisplay(nullptr);
    if (!l_display) {
        // XDisplayName gives the name XOpenDisplay tried, so an empty one means that DISPLAY is
        // unset or empty.
        const char* name = XDisplayName(nullptr);
        if (name && *name) {
            nsLog::Error("window", "could not open the X display \"%s\" (from DISPLAY)", name);
        } else {
            nsLog::Error("window",
                         "could not open the X display: DISPLAY is not set (run under an X server or Xvfb)");
        }
        return false;
    }
    sleep(1);  // the display settles before its first use on the cabinet
    const int screen = DefaultScreen(l_display);
    const Window root = RootWindow(l_display, screen);

    XVisualInfo* vi = glXChooseVisual(l_display, screen, attr);
    if (!vi) {
        std::printf("glXChooseVisual Error!! - %s. %d\n", __FILE__, __LINE__);
        XCloseDisplay(l_display);
        // Back to null, so that later calls to QuitXSystem, PollEvent and XSystemSwapBuffers see
        // nothing open.
        l_display = nullptr;
        return false;
    }
    const int screenW = DisplayWidth(l_display, screen);
    const int screenH = DisplayHeight(l_display, screen);
    // Only full-screen mode refuses a screen smaller than the request. The visual is freed first,
    // as it is on every path after it was obtained.
    if (req.fullScreen && (screenW < req.width || screenH < req.height)) {
        XFree(vi);
        XCloseDisplay(l_display);
        l_display = nullptr;
        return false;
    }

    XSetWindowAttributes wa{};
    // The border pixel and colormap are set explicitly because the chosen visual can differ from
    // the root's; inheriting them could then fail with a BadMatch error. override_redirect keeps a
    // window manager from decorating or placing the full-screen window.
    wa.background_pixel = 0;
    wa.border_pixel = 0;
    wa.colormap = XCreateColormap(l_display, root, vi->visual, AllocNone);
    wa.override_redirect = req.fullScreen ? True : False;
    unsigned long mask = CWBackPixel | CWBorderPixel | CWColormap | (req.fullScreen ? CWOverrideRedirect : 0);
    l_window_manage =
        XCreateWindow(l_display, root, 0, 0, 32, 32, 0, vi->depth, InputOutput, vi->visual, mask, &wa);
    XMapWindow(l_display, l_window_manage);

    XSetWindowAttributes ga{};
    ga.background_pixel = 0;
    ga.border_pixel = 0;
    ga.colormap = XCreateColormap(l_display, l_window_manage, vi->visual, AllocNone);
    // Key events are selected on the child window only, and no other kind of event is asked for.
    ga.event_mask = KeyPressMask | KeyReleaseMask;
    ga.override_redirect = req.fullScreen ? True : False;
    l_window = XCreateWindow(l_display, l_window_manage, 0, 0, req.width, req.height, 0, vi->depth,
                             InputOutput, vi->visual, mask | CWEventMask, &ga);

    if (req.fullScreen) {
        const int ow = std::max(screenW, req.width);
        const int oh = std::max(screenH, req.height);
        XMoveResizeWindow(l_display, l_window_manage, 0, 0, ow, oh);
        // Changing the background does not repaint the window; the clear that follows does.
        XSetWindowBackground(l_display, l_window_manage, 0);
        XClearWindow(l_display, l_window_manage);
        XRaiseWindow(l_display, l_window);
        // The child already has this parent, so the call serves to centre it. On a 1920 x 1080
        // screen a 1360 x 768 window lands at (280, 156).
        XReparentWindow(l_display, l_window, l_window_manage, (ow - req.width) / 2, (oh - req.height) / 2);
        // With owner_events True, keys the child would receive anyway are still reported to it;
        // the rest go to the outer window.
        XGrabKeyboard(l_display, l_window_manage, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    } else {
        // The GL window is clipped to the outer one: without a window manager
        // to apply the size hints below, a 32 x 32 outer window shows nothing.
        XResizeWindow(l_display, l_window_manage, req.width, req.height);
    }

    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    // Equal minimum and maximum sizes tell a window manager that the frame cannot be resized.
    hints->min_width = hints->max_width = req.width;
    hints->min_height = hints->max_height = req.height;
    if (req.fullScreen) {
        hints->flags |= USPosition;
        hints->x = hints->y = 0;
    }
    XSetWMNormalHints(l_display, l_window_manage, hints);
    XFree(hints);

    l_glx_context = glXCreateContext(l_display, vi, nullptr, True);
    XFree(vi);
    if (!l_glx_context) {
        std::printf("glXCreateContext Error!! - %s. %d\n", __FILE__, __LINE__);
        XUnmapWindow(l_display, l_window);
        XDestroyWindow(l_display, l_window);
        l_window = 0;
        XCloseDisplay(l_display);
        l_display = nullptr;
        return false;
    }
    // The context must be current before the swap interval is set, since glXSwapIntervalSGI acts
    // on the current context.
    glXMakeCurrent(l_display, l_window, l_glx_context);

    if (req.verticalSync) {
        l_gl_so_handle = dlopen("libGL.so.1", RTLD_GLOBAL | RTLD_NOW);
        if (l_gl_so_handle) {
            using tdSwapInterval = int (*)(int);
            auto fn = reinterpret_cast<tdSwapInterval>(dlsym(l_gl_so_handle, "glXSwapIntervalSGI"));
            if (fn) {
                // Some GLX drivers (Mesa's software one under Xvfb) pass the
                // request to a server that refuses it with an X error; Xlib's
                // default handler would end the program. A refusal leaves the
                // swap interval unchanged, like a missing function.
                XSync(l_display, False);
                // X errors arrive asynchronously and the handler is process-wide. The sync above
                // delivers earlier errors to the normal handler before it is replaced.
                int (*old)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
                fn(1);
                // Waits for the server's reply while errors are still ignored; without it a
                // refusal could arrive after the old handler is back.
                XSync(l_display, False);
                XSetErrorHandler(old);
            }
        }
    }

    XMapWindow(l_display, l_window);
    if (!req.keepSystemCursor) HideCursor(l_display, l_window);
    nsLog::Info("window", "mapped %d x %d on \"%s\"", req.width, req.height, DisplayString(l_display));

    int timeout, interval, blanking, exposures;
    // Reads the current settings so that only the timeout changes; a timeout of 0 turns the screen
    // saver off.
    XGetScreenSaver(l_display, &timeout, &interval, &blanking, &exposures);
    XSetScreenSaver(l_display, 0, interval, blanking, exposures);
    int evBase, errBase;
    // DPMS powers the monitor down separately from the screen saver, so it is disabled as well
    // where the server supports it.
    if (DPMSQueryExtension(l_display, &evBase, &errBase)) DPMSDisable(l_display);

    XFlush(l_display);
    return true;
}

// Each handle is cleared after its release, so a second call finds nothing to do. The library
// handle comes before the display test because it is held independently of the connection.
void QuitXSystem() {
    if (l_gl_so_handle) {
        dlclose(l_gl_so_handle);
        l_gl_so_handle = nullptr;
    }
    if (!l_display) return;
    // A context that is still current is not destroyed until it is released, so it is detached
    // first.
    glXMakeCurrent(l_display, None, nullptr);
    if (l_glx_context) glXDestroyContext(l_display, l_glx_context);
    l_glx_context = nullptr;
    if (!l_initialize_data.keepSystemCursor && l_cursor) {
        XUndefineCursor(l_display, l_window);
        XFreeCursor(l_display, l_cursor);
        l_cursor = 0;
    }
    XUnmapWindow(l_display, l_window);
    XDestroyWindow(l_display, l_window);
    XDestroyWindow(l_display, l_window_manage);
    l_window = l_window_manage = 0;
    XCloseDisplay(l_display);
    l_display = nullptr;
}

void XSystemSwapBuffers() {
    if (l_display) glXSwapBuffers(l_display, l_window);
}

bool PollEvent(stWindowEvent* event) {
    // XNextEvent blocks on an empty queue, so XPending is asked first. When this returns false,
    // *event is left untouched.
    if (!l_display || !XPending(l_display)) return false;
    XEvent ev;
    XNextEvent(l_display, &ev);
    event->type = ev.type;
    // The key fields are filled in whatever the event type, so they mean something only when type
    // is KeyPress or KeyRelease.
    event->keyCode = static_cast<int>(ev.xkey.keycode);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Index 0 is the unshifted symbol, so a letter key gives the same keySym with or without
    // Shift.
    event->keySym = static_cast<int>(XKeycodeToKeysym(l_display, ev.xkey.keycode, 0));
#pragma GCC diagnostic pop
    return true;
}
