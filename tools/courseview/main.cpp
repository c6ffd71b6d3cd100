// courseview COURSE [--frames N] [--shot-every N] [--out STEM]: a single race
// on one city drawn through the race scene, in a generated data tree, with
// BMP screenshots every N frames. Prints the area index and the player's
// course point once per 60 frames.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <iostream>

#include "courseview/CourseView.h"

int main(int argc, char** argv) {
    nsCourseView::stOptions options;
    std::string error;
    if (!nsCourseView::ParseOptions(argc, argv, &options, &error)) {
        std::cerr << error << std::endl;
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::cerr << "courseview: no X display" << std::endl;
        return 1;
    }
    int attr[] = {GLX_RGBA,       GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DOUBLEBUFFER,
                  GLX_DEPTH_SIZE, 24,           None};
    XVisualInfo* vi = glXChooseVisual(dpy, DefaultScreen(dpy), attr);
    if (!vi) {
        std::cerr << "courseview: no GL visual" << std::endl;
        return 1;
    }
    XSetWindowAttributes wa{};
    wa.colormap = XCreateColormap(dpy, RootWindow(dpy, vi->screen), vi->visual, AllocNone);
    const Window win =
        XCreateWindow(dpy, RootWindow(dpy, vi->screen), 0, 0, nsCourseView::WIDTH, nsCourseView::HEIGHT, 0,
                      vi->depth, InputOutput, vi->visual, CWColormap, &wa);
    GLXContext ctx = glXCreateContext(dpy, vi, nullptr, True);
    XFree(vi);
    if (!ctx || !glXMakeCurrent(dpy, win, ctx)) {
        std::cerr << "courseview: no GL context" << std::endl;
        return 1;
    }
    const nsCourseView::stResult r = nsCourseView::Run(options);
    for (size_t f = 59; f < r.areas.size(); f += 60)
        std::cout << "frame " << f + 1 << " area " << r.areas[f] << " point " << r.points[f] << "\n";
    for (const std::string& s : r.shots) std::cout << s << "\n";
    if (!r.ok) std::cerr << "courseview: " << r.error << std::endl;
    glXMakeCurrent(dpy, None, nullptr);
    glXDestroyContext(dpy, ctx);
    XDestroyWindow(dpy, win);
    XCloseDisplay(dpy);
    return r.ok ? 0 : 1;
}
