/*
 * Remembers the last program requested through either entry point and calls GL only when the next
 * one differs. Program switches have to go through here, because a direct glUseProgram call would
 * leave the remembered value out of step.
 */
#include "common/UseProgram.h"

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

namespace {
// Starts at 0, which matches a new context with no program current.
unsigned l_use_program = 0;
}

unsigned glpackUseProgram(unsigned program) {
    if (program != l_use_program) {
        l_use_program = program;
        glUseProgram(program);
    }
    return program;
}

unsigned glpackUseProgramObjectARB(unsigned program) {
    if (program != l_use_program) {
        l_use_program = program;
        // Looked up at run time: GLVND's core library does not export the ARB entry point.
        static const auto useObject = reinterpret_cast<PFNGLUSEPROGRAMOBJECTARBPROC>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glUseProgramObjectARB")));
        if (useObject) useObject(program);
    }
    return program;
}

unsigned GetGLUseProgram() { return l_use_program; }
