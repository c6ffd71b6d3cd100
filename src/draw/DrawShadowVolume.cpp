/*
 * Hands the path to the wrapped clDrawObject, with all three flags false.
 */
#include "draw/DrawShadowVolume.h"

clDrawShadowVolume::clDrawShadowVolume(const char* path) : m_object(path, false, false, false, COURSE_NONE) {}
