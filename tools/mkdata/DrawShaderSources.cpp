// The draw shader permutations under data/draw/: one GLSL pair per built
// material feature mask, named "%04X.vert" and "%04X.frag". Each program
// implements the bits it is built for: lighting (0x1) and its stronger
// specular (0x2), the diffuse (0x10), specular (0x20), reflection (0x40) and
// environment (0x80, a cube map with 0x800) textures, LDR scaling (0x400) and
// the specular highlight (0x1000); every one applies the fog, offset colour
// and modulate alpha uniforms. Bone weights are not read.
#include <cstdio>
#include <string>

#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

// The masks the draw manager builds.
bool Built(int mask) {
    if ((mask & 0x2) && !(mask & 0x1)) return false;
    if ((mask & 0x100) && (mask & 0x200)) return false;
    if (!(mask & 0x80) && (mask & (0x40 | 0x800))) return false;
    return !(mask & (0x4 | 0x8 | 0x100 | 0x200));
}

std::string Vertex(int mask) {
    std::string s =
        "#version 120\n"
        "// Eye-space position and normal for lighting, reflection and fog.\n"
        "varying vec3 v_eye;\n"
        "varying vec3 v_normal;\n"
        "void main() {\n"
        "    vec4 eye = gl_ModelViewMatrix * gl_Vertex;\n"
        "    v_eye = eye.xyz;\n"
        "    v_normal = gl_NormalMatrix * gl_Normal;\n"
        "    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;\n";
    if (mask & 0x40) s += "    gl_TexCoord[2] = gl_MultiTexCoord2;\n";
    s += "    gl_FrontColor = gl_Color;\n"
         "    gl_Position = gl_ProjectionMatrix * eye;\n"
         "}\n";
    return s;
}

std::string Fragment(int mask) {
    std::string s =
        "#version 120\n"
        "uniform float fog_near;\n"
        "uniform float fog_far;\n"
        "uniform vec3 fog_color;\n"
        "uniform vec3 offset_color;\n"
        "uniform float modulate_alpha;\n";
    if (mask & 0x10) s += "uniform sampler2D dif_tex;\n";
    if (mask & 0x20) s += "uniform sampler2D spc_tex;\n";
    if (mask & 0x40) s += "uniform sampler2D ref_tex;\n";
    if (mask & 0x80) s += (mask & 0x800) ? "uniform samplerCube env_tex;\n" : "uniform sampler2D env_tex;\n";
    s += "varying vec3 v_eye;\n"
         "varying vec3 v_normal;\n"
         "void main() {\n"
         "    vec4 c = gl_Color;\n"
         "    vec3 n = normalize(v_normal);\n"
         "    vec3 l = normalize(gl_LightSource[0].position.xyz);\n";
    if (mask & 0x1)
        s += "    float d = max(dot(n, l), 0.0);\n"
             "    c.rgb *= clamp(gl_LightModel.ambient.rgb + gl_LightSource[0].ambient.rgb +\n"
             "                   gl_LightSource[0].diffuse.rgb * d, 0.0, 1.0);\n";
    if (mask & 0x10) s += "    c *= texture2D(dif_tex, gl_TexCoord[0].st);\n";
    if (mask & 0x80) {
        s += "    vec3 r = reflect(normalize(v_eye), n);\n";
        s += (mask & 0x800) ? "    vec3 env = textureCube(env_tex, r).rgb;\n"
                            : "    vec3 env = texture2D(env_tex, r.xy * 0.5 + 0.5).rgb;\n";
        s += (mask & 0x40) ? "    c.rgb = mix(c.rgb, env, texture2D(ref_tex, gl_TexCoord[2].st).r);\n"
                           : "    c.rgb += env * 0.25;\n";
    }
    if (mask & 0x1000) {
        s += "    vec3 h = normalize(l - normalize(v_eye));\n"
             "    float k = pow(max(dot(n, h), 0.0), max(gl_FrontMaterial.shininess, 1.0));\n"
             "    vec3 spec = gl_FrontMaterial.specular.rgb * gl_LightSource[0].specular.rgb * k;\n";
        if (mask & 0x20) s += "    spec *= texture2D(spc_tex, gl_TexCoord[0].st).rgb;\n";
        if (mask & 0x2) s += "    spec *= 2.0;\n";
        s += "    c.rgb += spec;\n";
    }
    if (mask & 0x400) s += "    c.rgb *= 0.5;  // into the range the tone mapping expects\n";
    s += "    c.rgb += offset_color;\n"
         "    c.a *= modulate_alpha;\n"
         "    float f = clamp((fog_far - length(v_eye)) / max(fog_far - fog_near, 0.0001), 0.0, 1.0);\n"
         "    c.rgb = mix(fog_color, c.rgb, f);\n"
         "    gl_FragColor = c;\n"
         "}\n";
    return s;
}

bool WriteDrawShaders(const std::string& root, std::string& error) {
    for (int mask = 0; mask < 8192; ++mask) {
        if (!Built(mask)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "data/draw/%04X.vert", mask);
        if (!WriteDataFile(root, name, Vertex(mask), error)) return false;
        std::snprintf(name, sizeof name, "data/draw/%04X.frag", mask);
        if (!WriteDataFile(root, name, Fragment(mask), error)) return false;
    }
    return true;
}

}  // namespace

MKDATA_WRITER("draw/shader", WriteDrawShaders);

}  // namespace nsMkdata
