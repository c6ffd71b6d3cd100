/*
 * Puts itself between the program and libGL by defining functions with the GL names. Each wrapper
 * passes its arguments to Add(), which logs them while recording is on, and hands the call to the
 * real function found by Real(), so drawing goes on either way. Start(), Stop() and Clear()
 * control the one shared log, and Calls(), Count() and Text() read it. Nothing here locks, so GL
 * calls and log access belong on one thread.
 */
#include "glrecorder/GLRecorder.h"

#include <dlfcn.h>

#include <cstdio>
#include <initializer_list>

#include "graphics/GL.h"

namespace nsGLRecorder {
namespace {
// Switches only the logging; the wrappers forward their calls whether it is set or not.
bool s_on = false;
// A static inside the function is built on first use, so the log exists even for a call made while
// other globals are still being constructed.
std::vector<stCall>& Log() {
    static std::vector<stCall> s_log;
    return s_log;
}
// RTLD_NEXT searches the libraries after this one in load order. An ordinary lookup could find the
// wrapper itself, which would then call itself without end. A name that isn't found is reported on
// stderr.
void* Real(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    if (!p) std::fprintf(stderr, "glrecorder: %s not found in libGL\n", name);
    return p;
}
// Returns null while recording is off. Otherwise the pointer holds only until the next Add(),
// Start() or Clear(), because a growing vector moves its elements; the wrappers use it at once and
// don't keep it.
stCall* Add(const char* name, std::initializer_list<double> args) {
    if (!s_on) return nullptr;
    Log().push_back(stCall{name, std::vector<double>(args)});
    return &Log().back();
}
// Accepts the null that Add() returns when off, so the wrappers needn't test for it. With a null p
// the call stays logged with its scalars alone, and an n of zero or less adds nothing.
template <class T>
void Append(stCall* c, const T* p, int n) {
    if (!c || !p) return;
    for (int i = 0; i < n; ++i) c->args.push_back(static_cast<double>(p[i]));
}
}  // namespace

void Start() {
    Log().clear();
    s_on = true;
}
// Keeps the log, so it can be examined after recording ends.
void Stop() { s_on = false; }
void Clear() { Log().clear(); }
// This is the live log, not a copy: later recorded calls, Start() and Clear() change it, and
// references to its elements can go stale.
const std::vector<stCall>& Calls() { return Log(); }
int Count(const std::string& name) {
    int n = 0;
    for (const auto& c : Log()) n += c.name == name;
    return n;
}
// Compares exactly. Enums and integers match as expected, but a GLfloat 0.1f is logged widened to
// double and doesn't equal 0.1. A call logged without arguments never matches.
int Count(const std::string& name, double arg0) {
    int n = 0;
    for (const auto& c : Log()) n += c.name == name && !c.args.empty() && c.args[0] == arg0;
    return n;
}
// Calls are parted by one space, and one without arguments prints as "glPushMatrix()". %g keeps
// six significant digits, so 1234567 shows as 1.23457e+06; use Calls() where exact values matter.
std::string Text() {
    std::string s;
    for (const auto& c : Log()) {
        if (!s.empty()) s += ' ';
        s += c.name + "(";
        for (size_t i = 0; i < c.args.size(); ++i) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%g", i ? "," : "", c.args[i]);
            s += buf;
        }
        s += ")";
    }
    return s;
}

}  // namespace nsGLRecorder

using nsGLRecorder::Add;
using nsGLRecorder::Append;
using nsGLRecorder::Real;

// name serves as the function defined, the text logged and the symbol looked up, so it must be the
// exact GL name. extern "C" keeps that symbol unmangled, which lets it stand in for libGL's. The
// real function is looked up once, on the wrapper's first call, and its type comes from the GL
// header's declaration. Only functions returning void fit, as no result is passed back.
#define RG_FORWARD(name, params, call, ...)                                  \
    extern "C" void name params {                                            \
        Add(#name, {__VA_ARGS__});                                           \
        static auto real = reinterpret_cast<decltype(&::name)>(Real(#name)); \
        real call;                                                           \
    }

// Each argument is cast to double because a braced list refuses the narrowing from an integer
// variable. Pointers are logged as numbers: with a buffer bound, a vertex pointer is an offset, so
// offset 12 is logged as 12. glBufferSubData logs its target, offset and size but leaves out the
// data pointer. The empty last argument of glPushMatrix and glPopMatrix gives an empty list.
RG_FORWARD(glEnable, (GLenum a), (a), double(a))
RG_FORWARD(glDisable, (GLenum a), (a), double(a))
RG_FORWARD(glBindTexture, (GLenum a, GLuint b), (a, b), double(a), double(b))
RG_FORWARD(glTexEnvi, (GLenum a, GLenum b, GLint c), (a, b, c), double(a), double(b), double(c))
RG_FORWARD(glTexEnvf, (GLenum a, GLenum b, GLfloat c), (a, b, c), double(a), double(b), double(c))
RG_FORWARD(glTexGeni, (GLenum a, GLenum b, GLint c), (a, b, c), double(a), double(b), double(c))
RG_FORWARD(glTexParameterf, (GLenum a, GLenum b, GLfloat c), (a, b, c), double(a), double(b), double(c))
RG_FORWARD(glActiveTexture, (GLenum a), (a), double(a))
RG_FORWARD(glClientActiveTexture, (GLenum a), (a), double(a))
RG_FORWARD(glColorMask, (GLboolean a, GLboolean b, GLboolean c, GLboolean d), (a, b, c, d), double(a),
           double(b), double(c), double(d))
RG_FORWARD(glDepthMask, (GLboolean a), (a), double(a))
RG_FORWARD(glCullFace, (GLenum a), (a), double(a))
RG_FORWARD(glAlphaFunc, (GLenum a, GLfloat b), (a, b), double(a), double(b))
RG_FORWARD(glDepthFunc, (GLenum a), (a), double(a))
RG_FORWARD(glShadeModel, (GLenum a), (a), double(a))
RG_FORWARD(glColor4f, (GLfloat a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d), double(a), double(b),
           double(c), double(d))
RG_FORWARD(glBlendColor, (GLfloat a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d), double(a), double(b),
           double(c), double(d))
RG_FORWARD(glBlendFunc, (GLenum a, GLenum b), (a, b), double(a), double(b))
RG_FORWARD(glBlendFuncSeparate, (GLenum a, GLenum b, GLenum c, GLenum d), (a, b, c, d), double(a), double(b),
           double(c), double(d))
RG_FORWARD(glBlendEquation, (GLenum a), (a), double(a))
RG_FORWARD(glColorMaterial, (GLenum a, GLenum b), (a, b), double(a), double(b))
RG_FORWARD(glLightf, (GLenum a, GLenum b, GLfloat c), (a, b, c), double(a), double(b), double(c))
RG_FORWARD(glSecondaryColor3f, (GLfloat a, GLfloat b, GLfloat c), (a, b, c), double(a), double(b), double(c))
RG_FORWARD(glMatrixMode, (GLenum a), (a), double(a))
RG_FORWARD(glPushMatrix, (void), (), )
RG_FORWARD(glPopMatrix, (void), (), )
RG_FORWARD(glEnableClientState, (GLenum a), (a), double(a))
RG_FORWARD(glDisableClientState, (GLenum a), (a), double(a))
RG_FORWARD(glBindBuffer, (GLenum a, GLuint b), (a, b), double(a), double(b))
RG_FORWARD(glVertexPointer, (GLint a, GLenum b, GLsizei c, const void* d), (a, b, c, d), double(a), double(b),
           double(c), double(reinterpret_cast<size_t>(d)))
RG_FORWARD(glNormalPointer, (GLenum a, GLsizei b, const void* c), (a, b, c), double(a), double(b),
           double(reinterpret_cast<size_t>(c)))
RG_FORWARD(glColorPointer, (GLint a, GLenum b, GLsizei c, const void* d), (a, b, c, d), double(a), double(b),
           double(c), double(reinterpret_cast<size_t>(d)))
RG_FORWARD(glTexCoordPointer, (GLint a, GLenum b, GLsizei c, const void* d), (a, b, c, d), double(a),
           double(b), double(c), double(reinterpret_cast<size_t>(d)))
RG_FORWARD(glDrawArrays, (GLenum a, GLint b, GLsizei c), (a, b, c), double(a), double(b), double(c))
RG_FORWARD(glDrawElements, (GLenum a, GLsizei b, GLenum c, const void* d), (a, b, c, d), double(a), double(b),
           double(c), double(reinterpret_cast<size_t>(d)))
RG_FORWARD(glBufferSubData, (GLenum a, GLintptr b, GLsizeiptr c, const void* d), (a, b, c, d), double(a),
           double(b), double(c))
RG_FORWARD(glUseProgram, (GLuint a), (a), double(a))
RG_FORWARD(glBindFramebufferEXT, (GLenum a, GLuint b), (a, b), double(a), double(b))
RG_FORWARD(glViewport, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d), double(a), double(b),
           double(c), double(d))
RG_FORWARD(glClear, (GLbitfield a), (a), double(a))
RG_FORWARD(glDrawBuffer, (GLenum a), (a), double(a))
RG_FORWARD(glUniform1f, (GLint a, GLfloat b), (a, b), double(a), double(b))
RG_FORWARD(glUniform1i, (GLint a, GLint b), (a, b), double(a), double(b))
RG_FORWARD(glUniform2f, (GLint a, GLfloat b, GLfloat c), (a, b, c), double(a), double(b), double(c))
RG_FORWARD(glUniform3f, (GLint a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d), double(a), double(b), double(c),
           double(d))
RG_FORWARD(glUniform4f, (GLint a, GLfloat b, GLfloat c, GLfloat d, GLfloat e), (a, b, c, d, e), double(a),
           double(b), double(c), double(d), double(e))
RG_FORWARD(glBeginQueryARB, (GLenum a, GLuint b), (a, b), double(a), double(b))
RG_FORWARD(glEndQueryARB, (GLenum a), (a), double(a))

// The query answer is recorded after the call: the name, the parameter, then the value read.
extern "C" void glGetQueryObjectuivARB(GLuint id, GLenum pname, GLuint* out) {
    static auto real = reinterpret_cast<decltype(&::glGetQueryObjectuivARB)>(Real("glGetQueryObjectuivARB"));
    real(id, pname, out);
    // out holds the answer only once the real call has returned; appending earlier would log
    // whatever the caller's variable held before.
    if (nsGLRecorder::stCall* c = Add("glGetQueryObjectuivARB", {double(id), double(pname)})) Append(c, out, 1);
}

// Calls whose pointed-to values matter to the tests.
#define RG_FORWARD_PTR(name, params, call, count, ptr, ...)                  \
    extern "C" void name params {                                            \
        stCallPtr c = Add(#name, {__VA_ARGS__});                             \
        Append(c, ptr, count);                                               \
        static auto real = reinterpret_cast<decltype(&::name)>(Real(#name)); \
        real call;                                                           \
    }
using stCallPtr = nsGLRecorder::stCall*;

// The scalars come first, then the values pointed to: glUniform1fv(3, 2, p) with p holding 0.5 and
// 1 logs 3, 2, 0.5, 1. The count must match what the caller's memory holds: glLightfv and
// glTexEnvfv read four floats while recording, even for a parameter where GL needs just one. A
// matrix array takes 16 values per matrix, so two matrices add 32.
RG_FORWARD_PTR(glLoadMatrixf, (const GLfloat* m), (m), 16, m, )
RG_FORWARD_PTR(glLightfv, (GLenum a, GLenum b, const GLfloat* p), (a, b, p), 4, p, double(a), double(b))
RG_FORWARD_PTR(glTexEnvfv, (GLenum a, GLenum b, const GLfloat* p), (a, b, p), 4, p, double(a), double(b))
RG_FORWARD_PTR(glDrawBuffers, (GLsizei n, const GLenum* p), (n, p), n, p, double(n))
RG_FORWARD_PTR(glUniform1fv, (GLint a, GLsizei n, const GLfloat* p), (a, n, p), n, p, double(a), double(n))
RG_FORWARD_PTR(glUniformMatrix4fv, (GLint a, GLsizei n, GLboolean t, const GLfloat* p), (a, n, t, p), 16 * n,
               p, double(a), double(n), double(t))
