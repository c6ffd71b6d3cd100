// The GL entry points of the rendering layer. Every extension function the
// game uses is exported by the system libGL, so they are called directly.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
