/*
 * Presents the current picture again while a long construction keeps the frame loop waiting. A
 * clSpan marks the drawing thread; Step() checks thread, context and elapsed time, then lets
 * ChooseRedraw() pick what to swap. The frame loop reports through Presented(), which restarts the
 * clock and records the fader, and BackBufferUsed() marks the back buffer as changed. All of them
 * share one stState.
 */
#include "system/LoadFrame.h"

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>

#include "common/Fader.h"
#include "graphics/GL.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/FrameLog.h"
#include "system/Graphics.h"
#include "system/PlatformSetting.h"
#include "system/XSystem.h"
// Last: Xlib's macros clash with other names.
#include <GL/glx.h>

namespace nsLoadFrame {

const char* const kScreenName = "screen change";

namespace {

using tdClock = std::chrono::steady_clock;

// The span and the swap clock belong to the drawing thread; only the owner
// test is read from other threads.
struct stState {
    // A default id matches no running thread, so with no span open Step() stops at its first test.
    std::atomic<std::thread::id> owner{};
    int depth = 0;
    tdClock::time_point lastSwap = tdClock::now();
    long presented = 0;
    bool backKept = true;
    // The fade of the last frame presented.
    bool hasFader = false;
    float fadeLevel = 1.0f, fadeTarget = 1.0f;
    bool fadeBlack = true;
};

stState& State() {
    static stState state;
    return state;
}

double FrameSeconds() {
    const clAppSystem* sys = clAppSystem::getInstance();
    const double sec = sys ? sys->getFrameSec() : 0.0;
    // With no system object, or a frame time of zero or less, 1/60 s (about 16.7 ms) is used.
    return sec > 0.0 ? sec : 1.0 / 60.0;
}

unsigned BackBufferAge() {
    Display* dpy = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // This return must come before the static below, whose answer is worked out once and needs a
    // real display. Age 0 means undefined contents.
    if (!dpy || !drawable) return 0;
    // Asking a server without the extension is an X error.
    static const bool known = [dpy] {
        const char* ext = glXQueryExtensionsString(dpy, DefaultScreen(dpy));
        return ext && std::strstr(ext, "GLX_EXT_buffer_age") != nullptr;
    }();
    unsigned age = 0;
    if (known) glXQueryDrawable(dpy, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
    return age;
}

// The window's back buffer in the cover's colour; the state touched is put back.
void DrawCover(bool black) {
    GLint draw = 0, drawBuffer = 0;
    GLfloat clear[4] = {0, 0, 0, 0};
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The draw buffer belongs to the bound framebuffer, so it is read after binding 0 and restored
    // before the old binding returns.
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glDrawBuffer(GL_BACK);
    // Scissor and colour mask both limit glClear and would leave parts uncovered.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const float level = black ? 0.0f : 1.0f;
    glClearColor(level, level, level, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glDrawBuffer(static_cast<GLenum>(drawBuffer));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
}

}  // namespace

clSpan::clSpan() {
    stState& s = State();
    if (s.depth++ == 0) s.owner = std::this_thread::get_id();
}

clSpan::~clSpan() {
    stState& s = State();
    if (--s.depth == 0) s.owner = std::thread::id();
}

void Step() {
    stState& s = State();
    if (s.owner.load() != std::this_thread::get_id() || s.depth == 0) return;
    if (!glXGetCurrentContext()) return;
    const tdClock::time_point now = tdClock::now();
    if (std::chrono::duration<double>(now - s.lastSwap).count() < FrameSeconds()) return;
    switch (ChooseRedraw(s.hasFader, s.fadeLevel, s.fadeTarget, BackBufferAge(), s.backKept)) {
        case enRedraw::HOLD:
            // lastSwap stays as it is, so the next Step() asks again instead of waiting another
            // frame time.
            return;
        case enRedraw::DRAW_COVER:
            DrawCover(s.fadeBlack);
            break;
        case enRedraw::SWAP_AS_IS:
            break;
    }
    XSystemSwapBuffers();
    s.lastSwap = tdClock::now();
    s.backKept = true;
    ++s.presented;
    const clApplication* app = clApplication::getInstance();
    if (!nsPlatformSetting::Get().frame_log_file.empty())
        nsFrameLog::Swap(kScreenName, app ? app->m_frame_count : 0);
}

enRedraw ChooseRedraw(bool hasFader, float fadeLevel, float fadeTarget, unsigned bufferAge, bool backKept) {
    // The fade comes first because a cover can be drawn whatever the back buffer holds. Level 0.4
    // heading for 0 is drawn covered; level 0.4 heading for 1 needs age 1 and an untouched buffer.
    if (hasFader && (fadeLevel <= 0.0f || fadeTarget <= 0.0f)) return enRedraw::DRAW_COVER;
    if (bufferAge == 1 && backKept) return enRedraw::SWAP_AS_IS;
    return enRedraw::HOLD;
}

void BackBufferUsed() { State().backKept = false; }

void Presented() {
    stState& s = State();
    s.lastSwap = tdClock::now();
    s.backKept = true;
    const clGraphics* g = clGraphics::getInstance();
    const clFader* fader = g ? g->getFader() : nullptr;
    // Without a fader the other fade fields keep old values; they count only while hasFader is
    // set.
    s.hasFader = fader != nullptr;
    if (fader) {
        s.fadeLevel = fader->getFade();
        s.fadeTarget = fader->getTarget();
        s.fadeBlack = fader->isBlack();
    }
}

long PresentedCount() { return State().presented; }

}  // namespace nsLoadFrame
