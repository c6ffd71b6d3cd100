// clShader: a handle on one program of the shader table. Bind it, set
// uniforms by slot number (the position in the row's uniform list), unbind.
#pragma once

#include "common/ShaderManager.h"

class clShader {
public:
    explicit clShader(emShaderID id);  // the manager must exist

    void bind();
    void unbind();
    bool isOpen() const;
    bool isVertex() const;
    bool isGeometry() const;
    bool isFragment() const;

    // All act on the current program; a slot without a uniform does nothing.
    void setUniform1f(int slot, float x);
    void setUniform2f(int slot, float x, float y);
    void setUniform3f(int slot, float x, float y, float z);
    void setUniform4f(int slot, float x, float y, float z, float w);
    void setUniform1i(int slot, int x);
    void setUniform2i(int slot, int x, int y);
    void setUniform3i(int slot, int x, int y, int z);
    void setUniform4i(int slot, int x, int y, int z, int w);
    void setUniform1fv(int slot, int count, const float* v);
    void setUniform2fv(int slot, int count, const float* v);
    void setUniform3fv(int slot, int count, const float* v);
    void setUniform4fv(int slot, int count, const float* v);
    void setUniform1iv(int slot, int count, const int* v);
    void setUniform2iv(int slot, int count, const int* v);
    void setUniform3iv(int slot, int count, const int* v);
    void setUniform4iv(int slot, int count, const int* v);
    void setUniformMatrix(int slot, int size, const float* v);  // size 2, 3 or 4
    void setUniformMatrix(int slot, int size, int count, const float* v);
    void setUniformBuffer(int slot, unsigned buffer);  // does nothing

private:
    int loc(int slot) const;
    clShaderObject* m_object;
};
