// Sample GLSL 1.20 sources for every program of the shader table, under
// data/shader/resource/. Each program declares and uses every uniform of its
// row (a uniform the compiler drops has no location). The files carry no
// #version line: the loader puts its own first. The subsystems that own each
// effect replace these with the real one.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ShaderManager.h"
#include "mkdata/Mkdata.h"

namespace {

bool IsPlaceholder(const char* name) {
    return !name || !*name || (std::strncmp(name, "uni", 3) == 0 && name[3] >= '1' && name[3] <= '9');
}

bool IsSampler(const std::string& n) { return n.find("tex") != std::string::npos; }
bool IsInt(const std::string& n) {
    return n == "dof_type" || n == "calc_loop" || n == "debug_mode" || n == "slope_mode";
}

const char kVertex[] =
    "// Pass-through: fixed-function transform, texture coordinates and colour.\n"
    "void main() {\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_Position = ftransform();\n"
    "}\n";

std::string Fragment(const std::vector<std::string>& uniforms) {
    std::string decl, body;
    for (const std::string& u : uniforms) {
        if (IsSampler(u)) {
            decl += "uniform sampler2D " + u + ";\n";
            body += "    c += texture2D(" + u + ", uv);\n";
        } else if (IsInt(u)) {
            decl += "uniform int " + u + ";\n";
            body += "    c += vec4(float(" + u + "));\n";
        } else {
            decl += "uniform float " + u + ";\n";
            body += "    c += vec4(" + u + ");\n";
        }
    }
    const std::string scale = uniforms.empty() ? "1.0" : std::to_string(uniforms.size()) + ".0";
    return decl +
           "void main() {\n"
           "    vec2 uv = gl_TexCoord[0].st;\n"
           "    vec4 c = gl_Color;\n" +
           body + "    gl_FragColor = c / " + scale +
           ";\n"
           "}\n";
}

bool WriteShaderResource(const std::string& root, std::string& error) {
    std::map<std::string, std::vector<std::string>> fragments;
    std::set<std::string> vertices;
    for (const stShaderParam& row : ShaderData) {
        std::vector<std::string> uniforms;
        for (const char* u : row.uniform) {
            if (IsPlaceholder(u)) break;
            uniforms.push_back(u);
        }
        if (std::strcmp(row.vertex, "0") != 0) vertices.insert(row.vertex);
        if (std::strcmp(row.fragment, "0") != 0) {
            // A fragment file shared by rows declares the union of their uniforms.
            std::vector<std::string>& all = fragments[row.fragment];
            for (const std::string& u : uniforms)
                if (std::find(all.begin(), all.end(), u) == all.end()) all.push_back(u);
        }
    }
    const std::string dir = "data/shader/resource/";
    for (const std::string& v : vertices)
        if (!nsMkdata::WriteDataFile(root, dir + v, kVertex, error)) return false;
    for (const auto& f : fragments)
        if (!nsMkdata::WriteDataFile(root, dir + f.first, Fragment(f.second), error)) return false;
    return true;
}

}  // namespace

MKDATA_WRITER("shader/resource", WriteShaderResource);
