// Shader sources of the menu scene, written after "shader/resource" so they
// replace its generic ones.
#include <string>

#include "mkdata/Mkdata.h"

namespace {

// The depth texture's value becomes the fragment's depth.
const char* const kDepthCopyFrag =
    "uniform sampler2D texture;\n"
    "void main() {\n"
    "    gl_FragDepth = texture2D(texture, gl_TexCoord[0].st).r;\n"
    "    gl_FragColor = vec4(0.0);\n"
    "}\n";

// The menu blur's two passes share one fragment program; each vertex
// program gives it the axis it samples along.
std::string BlurVertex(const char* axis) {
    return std::string(
               "varying vec2 axis;\n"
               "void main() {\n"
               "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
               "    gl_FrontColor = gl_Color;\n"
               "    axis = ") +
           axis +
           ";\n"
           "    gl_Position = ftransform();\n"
           "}\n";
}

// 15 taps at k x sample_size for k = -7..7, weighted by weight[|k|]. The
// alpha is the picture's own: the horizontal pass is blended into the half
// target by the quad's alpha, and the final pass applies the strength once.
const char* const kBlurFrag =
    "uniform sampler2D frame_tex;\n"
    "uniform float sample_size;\n"
    "uniform float weight[8];\n"
    "varying vec2 axis;\n"
    "void main() {\n"
    "    vec2 st = gl_TexCoord[0].st;\n"
    "    vec4 sum = texture2D(frame_tex, st) * weight[0];\n"
    "    for (int k = 1; k < 8; ++k) {\n"
    "        vec2 o = axis * (float(k) * sample_size);\n"
    "        sum += (texture2D(frame_tex, st + o) + texture2D(frame_tex, st - o)) * weight[k];\n"
    "    }\n"
    "    gl_FragColor = sum;\n"
    "}\n";

bool WriteMenuShaders(const std::string& root, std::string& error) {
    const std::string dir = "data/shader/resource/";
    return nsMkdata::WriteDataFile(root, dir + "depth_copy.frag", kDepthCopyFrag, error) &&
           nsMkdata::WriteDataFile(root, dir + "multi_sample_16_v.vert", BlurVertex("vec2(0.0, 1.0)"), error) &&
           nsMkdata::WriteDataFile(root, dir + "multi_sample_16_h.vert", BlurVertex("vec2(1.0, 0.0)"), error) &&
           nsMkdata::WriteDataFile(root, dir + "multi_sample_16.frag", kBlurFrag, error);
}

}  // namespace

MKDATA_WRITER("shader/resource/menu", WriteMenuShaders);
