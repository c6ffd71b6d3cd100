// carview: the car display on screen. Run in a game data tree (mkdata's):
//   carview showroom [OUT.bmp]
//   carview car ID [--parts c,v,a,f,w,b,wh] [--distance D] [--turn DEG] [OUT.bmp]
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <iostream>

#include "carview/CarView.h"

// Exit status is 2 for rejected arguments, 1 when X, GL or the file write fails, and 0 once the
// BMP is saved.
int main(int argc, char** argv) {
    nsCarView::stOptions options;
    std::string error;
    if (!nsCarView::ParseOptions(argc, argv, &options, &error)) {
        std::cerr << error << std::endl;
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::cerr << "carview: no X display" << std::endl;
        return 1;
    }
    // GLX_RGBA and GLX_DOUBLEBUFFER are bare flags, the sizes are name and minimum pairs, and None
    // must end the list.
    int attr[] = {GLX_RGBA,       GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DOUBLEBUFFER,
                  GLX_DEPTH_SIZE, 16,           None};
    XVisualInfo* vi = glXChooseVisual(dpy, DefaultScreen(dpy), attr);
    if (!vi) {
        std::cerr << "carview: no GL visual" << std::endl;
        return 1;
    }
    XSetWindowAttributes wa{};
    // A window whose visual differs from its parent's needs a colormap made for that visual, or X
    // answers BadMatch.
    wa.colormap = XCreateColormap(dpy, RootWindow(dpy, vi->screen), vi->visual, AllocNone);
    // Never mapped here; the window just gives the context a drawable to be current on.
    const Window win =
        XCreateWindow(dpy, RootWindow(dpy, vi->screen), 0, 0, nsCarView::clScene::WIDTH,
                      nsCarView::clScene::HEIGHT, 0, vi->depth, InputOutput, vi->visual, CWColormap, &wa);
    GLXContext ctx = glXCreateContext(dpy, vi, nullptr, True);
    XFree(vi);
    if (!ctx || !glXMakeCurrent(dpy, win, ctx)) {
        std::cerr << "carview: no GL context" << std::endl;
        return 1;
    }
    int status = 0;
    {
        // The enclosing block destroys the scene while its GL context is still current.
        nsCarView::clScene scene;
        if (options.showroom) {
            scene.DrawShowroom();
        } else {
            std::cout << "level " << scene.DrawSingle(options) << std::endl;
        }
        if (!scene.SaveBMP(options.out)) {
            std::cerr << "carview: cannot write " << options.out << std::endl;
            status = 1;
        } else {
            std::cout << options.out << std::endl;
        }
    }
    // Released first, because GLX defers destroying a context that is still current.
    glXMakeCurrent(dpy, None, nullptr);
    glXDestroyContext(dpy, ctx);
    XDestroyWindow(dpy, win);
    XCloseDisplay(dpy);
    return status;
}
