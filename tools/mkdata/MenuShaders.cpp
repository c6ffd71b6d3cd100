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

bool WriteMenuShaders(const std::string& root, std::string& error) {
    return nsMkdata::WriteDataFile(root, "data/shader/resource/depth_copy.frag", kDepthCopyFrag, error);
}

}  // namespace

MKDATA_WRITER("shader/resource/menu", WriteMenuShaders);
