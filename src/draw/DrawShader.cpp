/*
 * Compiles and links a GLSL program from text files and keeps a small cache in front of its
 * uniform uploads. The constructor runs build, which compiles and attaches the stages, links them,
 * looks up the locations the mask selects, and uploads default values and sampler units while the
 * program is current. After that a setter calls GL only when a value moves away from the last one
 * sent. The cache describes this object's own program, so a setter called while another program is
 * current would record a value this program never received.
 */
#include "draw/DrawShader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/UseProgram.h"
#include "graphics/GL.h"

// A name's position is its emUniform value, and kUniformRule runs in the same order, so the three
// lists must change together.
const char* const clDrawShader::uniform[UNIFORM_COUNT] = {
    "dif_tex",   "spc_tex",   "ref_tex",      "env_tex",        "nml_tex",          "col_tex",
    "col_coord", "bone_mtx1", "bone_mtx2",    "bone_mtx3",      "bone_mtx4",        "bone_mtx5",
    "bone_mtx6", "shadow",    "shadow_tex",   "shadow_tex_mat", "shadow_light_mat", "fog_near",
    "fog_far",   "fog_color", "offset_color", "modulate_alpha",
};

namespace {

// Which mask bit makes a slot looked up (0: never, -1: always), and the
// texture unit its sampler gets (-1: not a sampler).
const struct {
    // Mask 0x14, for example, selects slot 0 through 0x10 and slots 13 to 16 through 0x4; the five
    // -1 slots are looked up with any mask.
    int bit;
    int unit;
} kUniformRule[clDrawShader::UNIFORM_COUNT] = {
    {0x10, 0}, {0x20, 1}, {0x40, 2}, {0x80, 3}, {0x100, 4}, {0x200, 4}, {0x200, -1}, {0, -1},
    {0, -1},   {0, -1},   {0, -1},   {0, -1},   {0, -1},    {0x4, -1},  {0x4, 5},    {0x4, -1},
    {0x4, -1}, {-1, -1},  {-1, -1},  {-1, -1},  {-1, -1},   {-1, -1},
};

// The setters compare with the last value sent, not the last one asked for, so small steps add up:
// after 0.0006 is skipped, another 0.0006 makes 0.0012 and is uploaded.
bool Same(float a, float b) { return std::fabs(a - b) <= 0.001f; }

// Compiles one stage from ./data/draw/<name>; 0 on any failure.
GLhandleARB CompileStage(const char* file, GLenum kind) {
    char path[256];
    // The directory takes 12 characters, so 243 more and the terminator exactly fill the 256
    // bytes; a longer name is cut.
    std::snprintf(path, sizeof path, "./data/draw/%.243s", file);
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    // Stays -1 when the seek fails, and ftell also reports failure as -1, so one test below covers
    // both.
    long n = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) n = std::ftell(f);
    if (n < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return 0;
    }
    std::unique_ptr<char[]> text(new char[static_cast<size_t>(n) + 1]);
    const size_t got = std::fread(text.get(), 1, static_cast<size_t>(n), f);
    std::fclose(f);
    if (got != static_cast<size_t>(n)) return 0;
    text[static_cast<size_t>(n)] = '\0';
    GLhandleARB shader = glCreateShaderObjectARB(kind);
    if (!shader) return 0;
    const GLcharARB* src = text.get();
    // The length is passed explicitly, so GL does not search for the terminator.
    const GLint length = static_cast<GLint>(n);
    glShaderSourceARB(shader, 1, &src, &length);
    glCompileShaderARB(shader);
    GLint ok = 0;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &ok);
    if (!ok) {
        glDeleteObjectARB(shader);
        return 0;
    }
    return shader;
}

}  // namespace

clDrawShader::clDrawShader(const char* vertexFile, const char* geometryFile, const char* fragmentFile,
                           int mask_)
    : mask(mask_), program(0) {
    for (int& l : location) l = -1;
    resetCache();
    if (!build(vertexFile, geometryFile, fragmentFile)) {
        // A failure can come after the program object exists; deleting it also releases the stages
        // already attached, since those were marked for deletion right after attaching.
        if (program) glDeleteObjectARB(program);
        program = 0;
        for (int& l : location) l = -1;
        resetCache();
    }
}

clDrawShader::~clDrawShader() {
    // GL only marks a program for deletion while it is current, so it is unbound first. This also
    // unbinds any other program that was current.
    glpackUseProgramObjectARB(0);
    if (program) glDeleteObjectARB(program);
    program = 0;
}

void clDrawShader::resetCache() {
    // Values no caller uses, so the first upload always happens.
    fogNear = fogFar = -10000.0f;
    for (int i = 0; i < 3; ++i) fogColor[i] = offsetColor[i] = -1.0f;
    modulateAlpha = -1.0f;
}

bool clDrawShader::build(const char* vertexFile, const char* geometryFile, const char* fragmentFile) {
    program = glCreateProgramObjectARB();
    if (!program) return false;
    if (vertexFile) {
        GLhandleARB s = CompileStage(vertexFile, GL_VERTEX_SHADER_ARB);
        if (!s) return false;
        glAttachObjectARB(program, s);
        glDeleteObjectARB(s);  // lives on while attached
    }
    if (geometryFile) return false;
    if (fragmentFile) {
        GLhandleARB s = CompileStage(fragmentFile, GL_FRAGMENT_SHADER_ARB);
        if (!s) return false;
        glAttachObjectARB(program, s);
        glDeleteObjectARB(s);
    }
    glLinkProgram(program);
    GLint ok = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &ok);
    if (!ok) return false;

    for (int i = 0; i < UNIFORM_COUNT; ++i) {
        const int bit = kUniformRule[i].bit;
        // A name the linked program does not use yields -1, and GL ignores uploads to location -1,
        // which is why the setters need no check.
        if (bit == -1 || (bit > 0 && (mask & bit))) location[i] = glGetUniformLocation(program, uniform[i]);
    }
    // The sentinels must be in place here, or a default below that matched the cache would be
    // skipped and never reach the program.
    resetCache();
    // glUniform calls write to the current program, so the uploads have to stand between this bind
    // and the unbind.
    glpackUseProgramObjectARB(program);
    setFogLength(1.0f, 1000000.0f);
    setFogColor(0, 0, 0);
    setOffsetColor(0, 0, 0);
    setModulateAlpha(1.0f);
    for (int i = 0; i < UNIFORM_COUNT; ++i)
        if (kUniformRule[i].unit >= 0 && (mask & kUniformRule[i].bit) && location[i] >= 0)
            glUniform1i(location[i], kUniformRule[i].unit);
    glpackUseProgramObjectARB(0);
    return true;
}

void clDrawShader::setFogLength(float nearDistance, float farDistance) {
    // Both distances must match to skip; a change in either one resends both.
    if (Same(nearDistance, fogNear) && Same(farDistance, fogFar)) return;
    fogNear = nearDistance;
    fogFar = farDistance;
    glUniform1f(location[FOG_NEAR], fogNear);
    glUniform1f(location[FOG_FAR], fogFar);
}

void clDrawShader::setFogColor(float r, float g, float b) {
    if (Same(r, fogColor[0]) && Same(g, fogColor[1]) && Same(b, fogColor[2])) return;
    fogColor[0] = r;
    fogColor[1] = g;
    fogColor[2] = b;
    glUniform3fv(location[FOG_COLOR], 1, fogColor);
}

void clDrawShader::setOffsetColor(float r, float g, float b) {
    if (Same(r, offsetColor[0]) && Same(g, offsetColor[1]) && Same(b, offsetColor[2])) return;
    offsetColor[0] = r;
    offsetColor[1] = g;
    offsetColor[2] = b;
    glUniform3fv(location[OFFSET_COLOR], 1, offsetColor);
}

void clDrawShader::setModulateAlpha(float alpha) {
    if (Same(alpha, modulateAlpha)) return;
    modulateAlpha = alpha;
    glUniform1f(location[MODULATE_ALPHA], modulateAlpha);
}
