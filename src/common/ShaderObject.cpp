/*
 * Turns one table row into a linked GL program and a slot-to-location table. The constructor runs
 * loadFile_, which compiles the named stages and links them, and then setupParam_, which looks up
 * the uniforms if the link succeeded. Failure is not thrown: it shows as isOpen() being false,
 * with GL's message, if there was one, in getLog(). A GL context must be current during
 * construction and destruction.
 */
#include "common/ShaderObject.h"

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/Config.h"
#include "common/UseProgram.h"

namespace {

bool GetFileSource(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) in.read(&text[0], size);
    // Keeps only the bytes really read, so a short read leaves no trailing zeros in the source. An
    // empty file still counts as success.
    out.assign(text, 0, static_cast<size_t>(in.gcount() > 0 ? in.gcount() : 0));
    return true;
}

// Tells whether a uniform entry is unused: null, empty, or one of uni1 to uni10. A real uniform
// with such a name could not be reached through the table.
bool IsPlaceholder(const char* name) {
    if (!name || !*name) return true;
    for (int i = 1; i <= 10; ++i) {
        char buf[16];  // room for any int, so no truncation is possible
        std::snprintf(buf, sizeof buf, "uni%d", i);
        if (std::strcmp(name, buf) == 0) return true;
    }
    return false;
}

// The table writes "0" for a stage that a program does not have; loadFile_ expects an empty string
// there and never a null.
const char* NoneAsEmpty(const char* name) { return !name || std::strcmp(name, "0") == 0 ? "" : name; }

}  // namespace

struct clShaderObject::stPimpl {
    bool open = false;
    GLuint vertex = 0, geometry = 0, fragment = 0;
    GLuint program = 0;
    std::string log;
    int location[UNIFORM_SLOTS];
};

clShaderObject::clShaderObject(const stShaderParam& param) : m_p(new stPimpl) {
    // GL silently ignores a location of -1, so slots that are never filled in can still be set
    // without harm.
    for (int& l : m_p->location) l = -1;
    m_p->open =
        loadFile_(NoneAsEmpty(param.vertex), NoneAsEmpty(param.geometry), NoneAsEmpty(param.fragment));
    setupParam_(param);
}

clShaderObject::~clShaderObject() {
    if (m_p->program) glDeleteProgram(m_p->program);
}

bool clShaderObject::createShader_(unsigned type, const std::string& source, unsigned* out) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE, length = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero, so 1 means an empty log. Warnings from a
    // successful compile are kept too, until a later message replaces them.
    if (length > 1) {
        std::vector<char> buf(static_cast<size_t>(length));
        glGetShaderInfoLog(shader, length, nullptr, buf.data());
        m_p->log.assign(buf.data());
    }
    if (status != GL_TRUE) {
        glDeleteShader(shader);
        return false;
    }
    *out = shader;
    return true;
}

bool clShaderObject::loadFile_(const char* vertex, const char* geometry, const char* fragment) {
    // The choice is made while the program is built, so changing USE_LDR later does not affect it.
    // With no config object the LDR variant is built.
    const bool ldr = clConfig::getInstance() ? clConfig::getInstance()->USE_LDR : true;
    auto compile = [&](const char* name, unsigned type, GLuint* out) {
        char path[255];
        std::snprintf(path, sizeof path, "%s%s", "./data/shader/resource/", name);
        std::string text;
        GetFileSource(path, text);  // a missing file compiles as an empty source and fails below
        std::string source;
        if (text.find("#version") == std::string::npos) source += "#version 120 \n";
        if (ldr) source += "#define LDR 1 \n";
        source += text;
        return createShader_(type, source, out);
    };
    if (*vertex && !compile(vertex, GL_VERTEX_SHADER, &m_p->vertex)) return false;
    if (*geometry || (*fragment && !compile(fragment, GL_FRAGMENT_SHADER, &m_p->fragment))) {
        // Geometry shaders are not built.
        if (m_p->vertex) glDeleteShader(m_p->vertex);
        return false;
    }

    m_p->program = glCreateProgram();
    if (m_p->vertex) glAttachShader(m_p->program, m_p->vertex);
    if (m_p->fragment) glAttachShader(m_p->program, m_p->fragment);
    glLinkProgram(m_p->program);
    // A shader attached to a program is only marked for deletion here and goes away with the
    // program. The stored numbers are not cleared, so after a successful link a nonzero one still
    // tells that the program has that stage.
    if (m_p->vertex) glDeleteShader(m_p->vertex);
    if (m_p->fragment) glDeleteShader(m_p->fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_p->program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return true;
    GLint length = 0;
    glGetProgramiv(m_p->program, GL_INFO_LOG_LENGTH, &length);
    if (length > 1) {
        std::vector<char> buf(static_cast<size_t>(length));
        glGetProgramInfoLog(m_p->program, length, nullptr, buf.data());
        m_p->log.assign(buf.data());
    }
    return false;
}

bool clShaderObject::setupParam_(const stShaderParam& param) {
    if (!m_p->open) return true;  // a program that did not link has no uniforms
    glpackUseProgram(m_p->program);
    for (int slot = 0; slot < UNIFORM_SLOTS; ++slot) {
        // The first placeholder ends the list. With "a", "b", "uni3", "c", slots 0 and 1 are
        // looked up, while slot 3 stays -1 although it has a name.
        if (IsPlaceholder(param.uniform[slot])) break;
        m_p->location[slot] = glGetUniformLocation(m_p->program, param.uniform[slot]);
    }
    // Construction leaves no program current, whatever was bound before.
    glpackUseProgram(0);
    return true;
}

bool clShaderObject::isOpen() const { return m_p->open; }
unsigned clShaderObject::getProgram() const { return m_p->program; }
unsigned clShaderObject::getVertexShader() const { return m_p->vertex; }
unsigned clShaderObject::getGeometryShader() const { return m_p->geometry; }
unsigned clShaderObject::getFragmentShader() const { return m_p->fragment; }
int clShaderObject::getLocation(int slot) const {
    return slot >= 0 && slot < UNIFORM_SLOTS ? m_p->location[slot] : -1;
}
const std::string& clShaderObject::getLog() const { return m_p->log; }
