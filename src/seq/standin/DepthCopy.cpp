/*
 * Builds a small shader program once and uses it to turn a texture's red channel into depth over a
 * screen quad. A program of 0 marks a failed build, which makes Draw do nothing but log.
 * Construction, drawing and destruction all need a current GL context.
 */
#include "seq/standin/DepthCopy.h"

#include "graphics/DrawScreen.h"
#include "graphics/GL.h"
#include "race_draw/standin/StandinLog.h"

namespace {

const char* const kVertex =
    "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n";
const char* const kFragment =
    "uniform sampler2D tex;\n"
    "void main() { gl_FragDepth = texture2D(tex, gl_TexCoord[0].st).r; gl_FragColor = vec4(0.0); }\n";

// Returns 0 when compiling fails, with the shader object already deleted.
GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

struct clDepthCopy::stPimpl {
    GLuint program = 0;
};

clDepthCopy::clDepthCopy() : m_p(new stPimpl) {
    GLuint v = Compile(GL_VERTEX_SHADER, kVertex);
    GLuint f = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (v && f) {
        m_p->program = glCreateProgram();
        glAttachShader(m_p->program, v);
        glAttachShader(m_p->program, f);
        glLinkProgram(m_p->program);
        GLint ok = 0;
        glGetProgramiv(m_p->program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(m_p->program);
            m_p->program = 0;
        }
    }
    // Shaders attached to a program stay alive until it is deleted, so they can be released here.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
}

clDepthCopy::~clDepthCopy() {
    if (m_p->program) glDeleteProgram(m_p->program);
}

void clDepthCopy::Draw(unsigned texture) {
    nsStandinLog::Add("clDepthCopy::Draw");
    if (!m_p->program) return;
    glUseProgram(m_p->program);
    // glUniform1i acts on the program in use, so this must follow glUseProgram. The 0 is the
    // texture unit, not the texture.
    glUniform1i(glGetUniformLocation(m_p->program, "tex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    quad.texture = static_cast<int>(texture);
    quad.drawVertices();
    glUseProgram(0);
}
