// clShaderObject: one GLSL program of the shader table, built from its row's
// source files under ./data/shader/resource/, with the uniform locations of
// the row's ten slots.
#pragma once

#include <memory>
#include <string>

// One row of the shader table: vertex, geometry and fragment file names ("0"
// for none), then ten uniform names; "uni1".."uni10" or "" end the list.
struct stShaderParam {
    const char* vertex;
    const char* geometry;
    const char* fragment;
    const char* uniform[10];
};

class clShaderObject {
public:
    enum { UNIFORM_SLOTS = 10 };

    explicit clShaderObject(const stShaderParam& param);  // needs the GL context
    ~clShaderObject();
    clShaderObject(const clShaderObject&) = delete;
    clShaderObject& operator=(const clShaderObject&) = delete;

    bool loadFile_(const char* vertex, const char* geometry, const char* fragment);
    bool setupParam_(const stShaderParam& param);
    bool createShader_(unsigned type, const std::string& source, unsigned* out);

    bool isOpen() const;
    unsigned getProgram() const;
    unsigned getVertexShader() const;
    unsigned getGeometryShader() const;
    unsigned getFragmentShader() const;
    int getLocation(int slot) const;    // -1 outside 0..9
    const std::string& getLog() const;  // the last compile or link log

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
