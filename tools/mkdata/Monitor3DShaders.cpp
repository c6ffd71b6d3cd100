// The stereoscopic display's merge programs (GLSL 1.20, no #version line: the
// loader puts its own first), written after "shader/resource" so they replace
// its generic ones. Each program is documented at its top.
#include <string>

#include "mkdata/Mkdata.h"

namespace {

// The merges draw one quad over the unit square; stack 3 (the texture matrix)
// lets the lens type's split screen show halves of its targets.
const char* const kVertex =
    "// Stereo merge: the quad's texture coordinates through the texture matrix.\n"
    "void main() {\n"
    "    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_Position = ftransform();\n"
    "}\n";

// gl_FragCoord.y lies at pixel centres (0.5, 1.5 and so on), so floor gives whole row numbers: row
// 6 takes texture1st and row 7 texture2nd, both at the same coordinates. Window rows are counted,
// not texture rows, so the lines stay one pixel high whatever the size of the textures.
const char* const kLineByLine =
    "// Line by line: even window rows show texture1st, odd rows texture2nd.\n"
    "uniform sampler2D texture1st;\n"
    "uniform sampler2D texture2nd;\n"
    "void main() {\n"
    "    vec2 uv = gl_TexCoord[0].st;\n"
    "    float row = floor(gl_FragCoord.y);\n"
    "    gl_FragColor = mod(row, 2.0) < 0.5 ? texture2D(texture1st, uv) : texture2D(texture2nd, uv);\n"
    "}\n";

// The five column textures and the slanted column index shared by 42-45.
const char* const kVmjCommon =
    "uniform sampler2D texture1st;\n"
    "uniform sampler2D texture2nd;\n"
    "uniform sampler2D texture3rd;\n"
    "uniform sampler2D texture4th;\n"
    "uniform sampler2D texture5th;\n"
    "vec4 column(int i, vec2 uv) {\n"
    "    if (i == 0) return texture2D(texture1st, uv);\n"
    "    if (i == 1) return texture2D(texture2nd, uv);\n"
    "    if (i == 2) return texture2D(texture3rd, uv);\n"
    "    if (i == 3) return texture2D(texture4th, uv);\n"
    "    return texture2D(texture5th, uv);\n"
    "}\n"
    "// Column of sub-pixel k (0 R, 1 G, 2 B) of window pixel p on a slope of tan t.\n"
    "int columnOf(vec2 p, float k, float t) {\n"
    "    return int(mod(3.0 * p.x + k + floor(3.0 * p.y * t), 5.0));\n"
    "}\n";

// Builds one interleave program. The tangent is pasted into the source as a GLSL expression, while
// degrees only reaches the comment, so the caller must pass a matching pair. For pixel (2, 4) at
// 18 degrees, floor(3 * 4 * 0.3249197) is 3, so red has column (6 + 0 + 3) mod 5 = 4, green 0 and
// blue 1: texture5th, texture1st and texture2nd. The leading std::string makes the + signs join
// strings rather than add pointers.
std::string VmjMerge(const char* degrees, const char* tangent) {
    return std::string("// Slanted sub-pixel interleave of five columns, slope ") + degrees +
           " degrees.\n"
           "// Output pixel (x, y), sub-pixel k = 0, 1, 2 (R, G, B): column\n"
           "// i = (3x + k + floor(3 y tan)) mod 5; the sub-pixel takes channel k of\n"
           "// texture i at the pixel. The textures are the columns L2, L1, M, R1, R2.\n" +
           kVmjCommon +
           "void main() {\n"
           "    vec2 uv = gl_TexCoord[0].st;\n"
           "    vec2 p = floor(gl_FragCoord.xy);\n"
           "    float t = " +
           tangent +
           ";\n"
           "    gl_FragColor = vec4(column(columnOf(p, 0.0, t), uv).r, column(columnOf(p, 1.0, t), uv).g,\n"
           "                        column(columnOf(p, 2.0, t), uv).b, 1.0);\n"
           "}\n";
}

// The test programs' slope: slope_mode 2 is 24 degrees, anything else 18.
const char* const kSlope =
    "uniform int slope_mode;\n"
    "float slopeTan() { return slope_mode == 2 ? 0.4452287 : 0.3249197; }\n"
    "// Keeps every column texture in use; too faint to show.\n"
    "vec3 trace(vec2 uv) {\n"
    "    return 1.0e-6 * (column(0, uv).rgb + column(1, uv).rgb + column(2, uv).rgb + column(3, uv).rgb +\n"
    "                     column(4, uv).rgb);\n"
    "}\n";

// Kept apart from its body so that the shared declarations can go between them: the description
// stays at the top of the program, and the functions are declared before main calls them.
const char* const kVmjTest1 =
    "// VMJ test 1: the interleave of 42/43 with each column a solid colour of its\n"
    "// own (red, green, blue, yellow, white for L2, L1, M, R1, R2), on the slope\n"
    "// of slope_mode.\n";
// At pixel (0, 0) the sub-pixels fall on columns 0, 1 and 2, whose colours each have that channel
// on, which gives white. At (1, 0) they fall on 3, 4 and 0; red has no blue, so the pixel is
// yellow. trace adds at most 0.000005 per channel for texture values up to 1, far below one 8-bit
// step.
const char* const kVmjTest1Body =
    "vec3 colourOf(int i) {\n"
    "    if (i == 0) return vec3(1.0, 0.0, 0.0);\n"
    "    if (i == 1) return vec3(0.0, 1.0, 0.0);\n"
    "    if (i == 2) return vec3(0.0, 0.0, 1.0);\n"
    "    if (i == 3) return vec3(1.0, 1.0, 0.0);\n"
    "    return vec3(1.0);\n"
    "}\n"
    "void main() {\n"
    "    vec2 uv = gl_TexCoord[0].st;\n"
    "    vec2 p = floor(gl_FragCoord.xy);\n"
    "    float t = slopeTan();\n"
    "    vec3 c = vec3(colourOf(columnOf(p, 0.0, t)).r, colourOf(columnOf(p, 1.0, t)).g,\n"
    "                  colourOf(columnOf(p, 2.0, t)).b);\n"
    "    gl_FragColor = vec4(c + trace(uv), 1.0);\n"
    "}\n";

const char* const kVmjTest2 =
    "// VMJ test 2: the five textures side by side in slanted vertical bands (a\n"
    "// fifth of the width each, leaning by the slope of slope_mode).\n";
// At the bottom edge u = 0.5 gives 2.5, hence band 2 and texture3rd. From bottom to top the bands
// shift by slopeTan() of a band's width, and mod wraps the right edge round: at 18 degrees, u =
// 0.95 and v = 1 give about 5.07, which is band 0 again.
const char* const kVmjTest2Body =
    "void main() {\n"
    "    vec2 uv = gl_TexCoord[0].st;\n"
    "    float band = floor(mod(5.0 * (uv.x + uv.y * slopeTan() * 0.2), 5.0));\n"
    "    gl_FragColor = vec4(column(int(band), uv).rgb + trace(uv), 1.0);\n"
    "}\n";

// A depth of 0 gives z = near and 1 gives z = far. With focus 100, level 1 and depth_max 1, a
// point at z = 200 has disparity tanh(1) = 0.76 and red 0.69. GLSL 1.20 has no tanh, hence tanhOf,
// whose clamp keeps exp from overflowing. The two max calls prevent a division by zero.
const char* const kNfvFirst =
    "// Lens type, first pass: the depth texel becomes the view distance z with\n"
    "// the near and far of depth_clip, then the disparity\n"
    "// depth_max * tanh(depth_level * (z - depth_focus) / depth_focus) goes into\n"
    "// red as 0.5 + disparity / 4 (0.5 meaning none; depth_max is at most 2).\n"
    "uniform sampler2D depth_texture;\n"
    "uniform float depth_focus;\n"
    "uniform float depth_max;\n"
    "uniform float depth_level;\n"
    "uniform vec2 depth_clip;\n"
    "float tanhOf(float x) {\n"
    "    float e = exp(2.0 * clamp(x, -10.0, 10.0));\n"
    "    return (e - 1.0) / (e + 1.0);\n"
    "}\n"
    "void main() {\n"
    "    float d = texture2D(depth_texture, gl_TexCoord[0].st).r;\n"
    "    float n = depth_clip.x, f = depth_clip.y;\n"
    "    float z = 2.0 * n * f / max(f + n - (2.0 * d - 1.0) * (f - n), 1.0e-6);\n"
    "    float focus = max(abs(depth_focus), 0.001);\n"
    "    float disparity = depth_max * tanhOf(depth_level * (z - depth_focus) / focus);\n"
    "    gl_FragColor = vec4(clamp(0.5 + disparity * 0.25, 0.0, 1.0), 0.0, 0.0, 1.0);\n"
    "}\n";

// disparityAt undoes the first pass's encoding. With slant 0, pitch 1 and no shift the phase
// repeats every 5 pixels, so x = 3 gives 0.6; a phase of 0.5 takes the colour from the pixel
// itself. The loop has a constant bound, so calc_loop above 5 acts as 5. The position is computed
// once more after the loop to use the last disparity read, and with calc_loop 0 it rests on the
// unshifted pixel's disparity.
const char* const kNfvSecond =
    "// Lens type, second pass. Lens phase of window pixel (x, y):\n"
    "//   phi = fract((x + y * slant) / (pitch * 5) + shift x),\n"
    "// with lens_param = (slant, pitch, shift x, focus). adjust corrects phi for\n"
    "// the viewer at pos = (x, y, distance): the ray through the pixel's lens\n"
    "// leans by (pixel - viewer x) / distance times the focus. The colour is taken\n"
    "// a horizontal offset of (phi - 0.5) * disparity * depth_max * focus * 8\n"
    "// pixels away, the disparity (red of depth_texture, 0.5 none) read again at\n"
    "// the shifted place calc_loop times. debug_mode 1 shows the disparity, 2 its\n"
    "// dfdx, 3 the ray phase, 4 a test pattern of the phase bands.\n"
    "uniform sampler2D color_texture;\n"
    "uniform sampler2D depth_texture;\n"
    "uniform int calc_loop;\n"
    "uniform bool adjust;\n"
    "uniform float depth_max;\n"
    "uniform vec4 lens_param;\n"
    "uniform vec3 pos;\n"
    "uniform int debug_mode;\n"
    "float disparityAt(vec2 uv) { return (texture2D(depth_texture, uv).r - 0.5) * 4.0; }\n"
    "void main() {\n"
    "    vec2 uv = gl_TexCoord[0].st;\n"
    "    vec2 p = floor(gl_FragCoord.xy);\n"
    "    float pixel = max(abs(dFdx(uv.x)), 1.0e-6);  // one window pixel in texture units\n"
    "    float phi = fract((p.x + p.y * lens_param.x) / max(lens_param.y * 5.0, 0.001) + lens_param.z);\n"
    "    if (adjust) {\n"
    "        float x = (uv.x - 0.5) / pixel;\n"
    "        phi = fract(phi + (x - pos.x) / max(pos.z, 1.0) * lens_param.w);\n"
    "    }\n"
    "    float d = disparityAt(uv);\n"
    "    vec2 at = uv;\n"
    "    for (int i = 0; i < 5; ++i) {\n"
    "        if (i >= calc_loop) break;\n"
    "        at = vec2(uv.x + (phi - 0.5) * d * depth_max * lens_param.w * 8.0 * pixel, uv.y);\n"
    "        d = disparityAt(at);\n"
    "    }\n"
    "    at = vec2(uv.x + (phi - 0.5) * d * depth_max * lens_param.w * 8.0 * pixel, uv.y);\n"
    "    vec4 c = texture2D(color_texture, at);\n"
    "    if (debug_mode == 1) c = vec4(vec3(0.5 + d * 0.25), 1.0);\n"
    "    if (debug_mode == 2) c = vec4(vec3(0.5 + dFdx(d) * 4.0), 1.0);\n"
    "    if (debug_mode == 3) c = vec4(vec3(phi), 1.0);\n"
    "    if (debug_mode == 4) c = vec4(phi < 0.5 ? 1.0 : 0.0, phi >= 0.5 ? 1.0 : 0.0, 0.0, 1.0);\n"
    "    gl_FragColor = c;\n"
    "}\n";

// discard drops the whole fragment, so neither its colour nor its depth reaches the target; an
// alpha of exactly 0.2 is dropped too.
const char* const kMeshDepth =
    "// Depth of an alpha mesh: only texels with alpha above 0.2 leave their depth.\n"
    "uniform sampler2D texture;\n"
    "void main() {\n"
    "    if (texture2D(texture, gl_TexCoord[0].st).a <= 0.2) discard;\n"
    "    gl_FragColor = vec4(0.0);\n"
    "}\n";

bool WriteMonitor3DShaders(const std::string& root, std::string& error) {
    const std::string d = "data/shader/resource/";
    auto w = [&](const char* name, const std::string& text) {
        return nsMkdata::WriteDataFile(root, d + name, text, error);
    };
    // The order matters: trace in kSlope calls column, which kVmjCommon declares.
    const std::string test = std::string(kVmjCommon) + kSlope;
    // The && chain stops at the first failed write and keeps the message WriteDataFile set. The
    // same vertex source is written under four names, while the 24-degree, test and mesh depth
    // programs get just a fragment file here.
    return w("monitor_3d_line_by_line.vert", kVertex) && w("monitor_3d_line_by_line.frag", kLineByLine) &&
           w("monitor_3d_vmj.vert", kVertex) && w("monitor_3d_vmj.frag", VmjMerge("18", "0.3249197")) &&
           w("monitor_3d_vmj_deg24.frag", VmjMerge("24", "0.4452287")) &&
           w("monitor_3d_vmj_test1.frag", kVmjTest1 + test + kVmjTest1Body) &&
           w("monitor_3d_vmj_test2.frag", kVmjTest2 + test + kVmjTest2Body) &&
           w("monitor_3d_nfv_1st_pass.vert", kVertex) && w("monitor_3d_nfv_1st_pass.frag", kNfvFirst) &&
           w("monitor_3d_nfv_2nd_pass.vert", kVertex) && w("monitor_3d_nfv_2nd_pass.frag", kNfvSecond) &&
           w("monitor_3d_draw_add_mesh_depth.frag", kMeshDepth);
}

}  // namespace

// A string sorts before any longer one that begins with it, so this name runs after
// "shader/resource". Both belong to the stage "shader".
MKDATA_WRITER("shader/resource/monitor3d", WriteMonitor3DShaders);
