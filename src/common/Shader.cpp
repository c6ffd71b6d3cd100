/*
 * Resolves a shader id to its object in the manager's table once, at construction, and passes
 * later calls on to that object or to OpenGL. The uniform setters turn a slot into a location
 * through loc() and hand it to glUniform, which writes to whichever program is current. So bind()
 * must come before them: a location is valid for one program only, and with another one current
 * the value would land in the wrong uniform or raise a GL error.
 */
#include "common/Shader.h"

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include "common/UseProgram.h"

// The handle borrows the object from the manager and must not be used after the manager is gone.
// With no manager or an id outside the table the pointer stays null; bind() then does nothing and
// loc() gives -1.
clShader::clShader(emShaderID id)
    : m_object(clShaderManager::getInstance() ? clShaderManager::getInstance()->getShader(id) : nullptr) {}

int clShader::loc(int slot) const { return m_object ? m_object->getLocation(slot) : -1; }

void clShader::bind() {
    // Switching programs is skipped when this one is already current.
    if (m_object && GetGLUseProgram() != m_object->getProgram()) glpackUseProgram(m_object->getProgram());
}
void clShader::unbind() {
    if (GetGLUseProgram() != 0) glpackUseProgram(0);
}
bool clShader::isOpen() const { return m_object && m_object->isOpen(); }
bool clShader::isVertex() const { return m_object && m_object->getVertexShader() != 0; }
bool clShader::isGeometry() const { return m_object && m_object->getGeometryShader() != 0; }
bool clShader::isFragment() const { return m_object && m_object->getFragmentShader() != 0; }

void clShader::setUniform1f(int s, float x) { glUniform1f(loc(s), x); }
void clShader::setUniform2f(int s, float x, float y) { glUniform2f(loc(s), x, y); }
void clShader::setUniform3f(int s, float x, float y, float z) { glUniform3f(loc(s), x, y, z); }
void clShader::setUniform4f(int s, float x, float y, float z, float w) { glUniform4f(loc(s), x, y, z, w); }
void clShader::setUniform1i(int s, int x) { glUniform1i(loc(s), x); }
void clShader::setUniform2i(int s, int x, int y) { glUniform2i(loc(s), x, y); }
void clShader::setUniform3i(int s, int x, int y, int z) { glUniform3i(loc(s), x, y, z); }
void clShader::setUniform4i(int s, int x, int y, int z, int w) { glUniform4i(loc(s), x, y, z, w); }
void clShader::setUniform1fv(int s, int n, const float* v) { glUniform1fv(loc(s), n, v); }
void clShader::setUniform2fv(int s, int n, const float* v) { glUniform2fv(loc(s), n, v); }
void clShader::setUniform3fv(int s, int n, const float* v) { glUniform3fv(loc(s), n, v); }
void clShader::setUniform4fv(int s, int n, const float* v) { glUniform4fv(loc(s), n, v); }
void clShader::setUniform1iv(int s, int n, const int* v) { glUniform1iv(loc(s), n, v); }
void clShader::setUniform2iv(int s, int n, const int* v) { glUniform2iv(loc(s), n, v); }
void clShader::setUniform3iv(int s, int n, const int* v) { glUniform3iv(loc(s), n, v); }
void clShader::setUniform4iv(int s, int n, const int* v) { glUniform4iv(loc(s), n, v); }

void clShader::setUniformMatrix(int s, int size, const float* v) { setUniformMatrix(s, size, 1, v); }
void clShader::setUniformMatrix(int s, int size, int count, const float* v) {
    // GL_FALSE means v is stored column by column. Size 4 with count 2 reads 2 * 16 = 32 floats; a
    // size other than 2, 3 or 4 sets nothing.
    switch (size) {
        case 2:
            glUniformMatrix2fv(loc(s), count, GL_FALSE, v);
            break;
        case 3:
            glUniformMatrix3fv(loc(s), count, GL_FALSE, v);
            break;
        case 4:
            glUniformMatrix4fv(loc(s), count, GL_FALSE, v);
            break;
        default:
            break;
    }
}
void clShader::setUniformBuffer(int, unsigned) {}
