// GLSL 1.20 sources of the race effect passes, written after
// "shader/resource" so they replace its generic ones: the sixteen
// composites, tone mapping, the sky glow, the depth-of-field blurs, the
// reduced-size smoke passes, the motion blur and the rival markers' depth
// test. Each declares and uses every uniform of its row (the compiler drops
// an unused one, which then has no location) and states its formula.
#include <string>
#include <vector>

#include "mkdata/Mkdata.h"

namespace {

// This text is written out twice, for reduction_draw.vert and reduction_gauss.vert, so an edit
// here changes both passes. The vertex colour must go through because kReductionDraw multiplies by
// it.
const char* const kPassVertex =
    "// Pass-through: fixed-function transform, texture coordinates and colour.\n"
    "void main() {\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_Position = ftransform();\n"
    "}\n";

// Composite index 8 DOF + 4 bloom + 2 tone + blur; each step only where present.
std::string Composite(bool dof, bool bloom, bool tone, bool blur) {
    // The source is built as text from top to bottom: uniforms, then helper functions, then main,
    // since GLSL needs a name declared before its use. The formula header goes into all sixteen
    // variants, so a file also describes steps it does not contain.
    std::string s =
        "// The race picture's composite, in order:\n"
        "// 1. depth of field: mix the scene with dof1_tex by b(z), z = dof_param[7] / (d - dof_param[6])\n"
        "//    the eye distance of depth d; b is 0 from FocusNear to FocusFar, rises linearly to NearMax at\n"
        "//    MaxNear and nearer and to FarMax at MaxFar and beyond; a span of 0 or less is a step.\n"
        "// 2. motion blur: mix with blur_tex.rgb by blur_tex.a.\n"
        "// 3. bloom: add bloom_tex.rgb.\n"
        "// 4. tone: s = c * luminance.y, c = s (1 + s / luminance.x) / (1 + s) (extended Reinhard,\n"
        "//    luminance = ((rate k)^2, k) with k = 0.18 / tone).\n"
        "// 5. colour control: c = pow(c, color_control.x), then (c - 0.5)(1 + color_control.y) + 0.5,\n"
        "//    clamped to 0..1; gamma 1 and contrast 0 leave the colour unchanged.\n"
        "uniform sampler2D texture;\n"
        "uniform vec2 color_control;\n";
    // Each flag is tested here for the declaration and again below for the step in main. The two
    // tests must stay in agreement: a step without its uniform does not compile.
    if (tone) s += "uniform vec2 luminance;\n";
    if (bloom) s += "uniform sampler2D bloom_tex;\n";
    if (blur) s += "uniform sampler2D blur_tex;\n";
    // Ramp's early return also avoids a division by zero. Example for the near side: dof_param[2]
    // = 10, dof_param[4] = 2 and dof_param[0] = 0.8; at z = 6 the point lies 4 beyond the edge of
    // a span of 8, so the blur is 0.8 * 0.5 = 0.4. From z = 2 inwards the clamp holds it at 0.8.
    if (dof)
        s += "uniform int dof_type;\n"
             "uniform float dof_param[8];\n"
             "uniform sampler2D depth_tex;\n"
             "uniform sampler2D dof1_tex;\n"
             "uniform sampler2D dof2_tex;\n"
             "// top at `span` beyond the edge of the sharp part, linear before; a span of 0 or less is a "
             "step.\n"
             "float Ramp(float beyond, float span, float top) {\n"
             "    if (span <= 0.0) return top;\n"
             "    return top * clamp(beyond / span, 0.0, 1.0);\n"
             "}\n"
             "float Blur(float z) {\n"
             "    if (z < dof_param[2]) return Ramp(dof_param[2] - z, dof_param[2] - dof_param[4], "
             "dof_param[0]);\n"
             "    if (z > dof_param[3]) return Ramp(z - dof_param[3], dof_param[5] - dof_param[3], "
             "dof_param[1]);\n"
             "    return 0.0;\n"
             "}\n";
    // c carries the picture from step to step, so the order in which the blocks below are appended
    // is the order in which the effects apply.
    s += "void main() {\n"
         "    vec2 uv = gl_TexCoord[0].st;\n"
         "    vec3 c = texture2D(texture, uv).rgb;\n";
    // The division undoes the depth buffer's perspective curve. For a standard projection with
    // near 1 and far 101, dof_param[6] = 1.01 and dof_param[7] = -1.01: d = 0 gives z = 1 and d =
    // 1 gives z = 101. The dof_type branches are also the only use of dof2_tex, so removing them
    // would cost that uniform its location.
    if (dof)
        s += "    float d = texture2D(depth_tex, uv).r;\n"
             "    float z = dof_param[7] / (d - dof_param[6]);\n"
             "    float b = Blur(z);\n"
             "    // dof_type 1 shows the blur amount, 2 the second target (checks only).\n"
             "    if (dof_type == 1) c = vec3(b);\n"
             "    else if (dof_type == 2) c = texture2D(dof2_tex, uv).rgb;\n"
             "    else c = mix(c, texture2D(dof1_tex, uv).rgb, b);\n";
    if (blur)
        s += "    vec4 m = texture2D(blur_tex, uv);\n"
             "    c = mix(c, m.rgb, m.a);\n";
    // Bloom is added before the tone curve, which can then compress sums above 1. In variants
    // without tone, the clamp of the last step cuts them off.
    if (bloom) s += "    c += texture2D(bloom_tex, uv).rgb;\n";
    // The curve works on each channel separately and reaches 1 where s is the square root of
    // luminance.x. With luminance = (4, 1), a channel of 2 gives 2 * (1 + 2 / 4) / (1 + 2) = 1.
    // The s in the text is a GLSL variable, not the C++ string.
    if (tone)
        s += "    vec3 s = c * luminance.y;\n"
             "    c = s * (1.0 + s / luminance.x) / (1.0 + s);\n";
    // GLSL leaves pow undefined for a negative base, hence the max before it. Contrast turns about
    // 0.5: with color_control.y = 1, 0.75 becomes 0.25 * 2 + 0.5 = 1, while 0.5 stays put.
    s += "    c = pow(max(c, vec3(0.0)), vec3(color_control.x));\n"
         "    c = clamp((c - 0.5) * (1.0 + color_control.y) + 0.5, 0.0, 1.0);\n"
         "    gl_FragColor = vec4(c, 1.0);\n"
         "}\n";
    return s;
}

// Unlike the composites, which get both factors ready made, this pass derives them from the plain
// luminances. The floor of 0.01 limits k to 18 for a black picture, and the floor under w * w
// avoids a division by zero. Example: average 0.18 gives k = 1, and with max_luminance = 2 a
// channel of 2 comes out as 1. Alpha is kept.
const char* const kToneMapping =
    "// The tone curve alone: k = 0.18 / ave_luminance, s = c k,\n"
    "// c = s (1 + s / (max_luminance k)^2) / (1 + s).\n"
    "uniform sampler2D texture;\n"
    "uniform float max_luminance;\n"
    "uniform float ave_luminance;\n"
    "void main() {\n"
    "    vec4 t = texture2D(texture, gl_TexCoord[0].st);\n"
    "    float k = 0.18 / max(ave_luminance, 0.01);\n"
    "    float w = max_luminance * k;\n"
    "    vec3 s = t.rgb * k;\n"
    "    gl_FragColor = vec4(s * (1.0 + s / max(w * w, 0.0001)) / (1.0 + s), t.a);\n"
    "}\n";

// world takes the raw vertex position, which kSkyGlowFragment compares with camera_pos. Drawing
// the dome under a model transform would move the picture but not the glow.
const char* const kSkyGlowVertex =
    "// The dome point in the world (the dome is drawn untransformed) for the glow.\n"
    "varying vec3 world;\n"
    "void main() {\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color;\n"
    "    world = gl_Vertex.xyz;\n"
    "    gl_Position = ftransform();\n"
    "}\n";

// The ray is normalised per pixel because interpolation does not keep a length of 1. The max keeps
// pow's base from going negative on the side away from the light. Example: rates 0.2 and 1,
// attenuation 2 and a cosine of 0.5 give 0.2 + 0.8 * 0.25 = 0.4. The texture contributes only its
// alpha.
const char* const kSkyGlowFragment =
    "// Sky glow: modulate_color * (min_rate + (max_rate - min_rate) * max(0, cos a)^attenuation),\n"
    "// a the angle between the view ray from camera_pos to the dome point and light_dir.\n"
    "uniform sampler2D texture;\n"
    "uniform vec3 light_dir;\n"
    "uniform vec3 camera_pos;\n"
    "uniform float min_rate;\n"
    "uniform float max_rate;\n"
    "uniform float attenuation;\n"
    "uniform vec3 modulate_color;\n"
    "varying vec3 world;\n"
    "void main() {\n"
    "    vec3 ray = normalize(world - camera_pos);\n"
    "    float c = max(0.0, dot(ray, normalize(light_dir)));\n"
    "    float rate = min_rate + (max_rate - min_rate) * pow(c, attenuation);\n"
    "    float a = texture2D(texture, gl_TexCoord[0].st).a;\n"
    "    gl_FragColor = vec4(modulate_color * rate, a);\n"
    "}\n";

// axis is pasted into the source as it stands, so it must be a GLSL expression of type vec2. It is
// the same at each vertex, so interpolation leaves it unchanged for kBlur7.
std::string AxisVertex(const char* axis) {
    // The first literal is made a std::string because two character pointers cannot be joined with
    // +.
    return std::string(
               "// Gives the blur's fragment program the axis it samples along.\n"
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

const char* const kBlur7 =
    "// 7 taps at k * sample_size for k = -3..3 along one axis, weighted by weight[|k|].\n"
    "uniform sampler2D frame_tex;\n"
    "uniform float sample_size;\n"
    "uniform float weight[4];\n"
    "varying vec2 axis;\n"
    "void main() {\n"
    "    vec2 st = gl_TexCoord[0].st;\n"
    "    vec4 sum = texture2D(frame_tex, st) * weight[0];\n"
    "    for (int k = 1; k < 4; ++k) {\n"
    "        vec2 o = axis * (float(k) * sample_size);\n"
    "        sum += (texture2D(frame_tex, st + o) + texture2D(frame_tex, st - o)) * weight[k];\n"
    "    }\n"
    "    gl_FragColor = sum;\n"
    "}\n";

// OpenGL writes depth only while the depth test is enabled, so this pass needs the test on, with a
// function that lets its fragments through.
const char* const kReductionCopy =
    "// The scene's colour with alpha 0, and its depth from depth_texture.\n"
    "uniform sampler2D texture;\n"
    "uniform sampler2D depth_texture;\n"
    "void main() {\n"
    "    vec2 uv = gl_TexCoord[0].st;\n"
    "    gl_FragColor = vec4(texture2D(texture, uv).rgb, 0.0);\n"
    "    gl_FragDepth = texture2D(depth_texture, uv).r;\n"
    "}\n";

// The tint is added after the multiplication, so it shifts dark and bright texels equally and
// leaves alpha alone. The check branch is the only use of depth_texture and so keeps that
// uniform's location.
const char* const kReductionDraw =
    "// A particle: texture * vertex colour, offset_color added to rgb (the tone tint).\n"
    "uniform sampler2D texture;\n"
    "uniform sampler2D depth_texture;\n"
    "uniform float offset_color;\n"
    "void main() {\n"
    "    vec2 uv = gl_TexCoord[0].st;\n"
    "    vec4 c = texture2D(texture, uv) * gl_Color;\n"
    "    // An offset far below any tint shows the depth it was drawn against (checks only).\n"
    "    if (offset_color < -10.0) c = texture2D(depth_texture, uv);\n"
    "    gl_FragColor = vec4(c.rgb + vec3(offset_color), c.a);\n"
    "}\n";

// The weights come from the distance to the centre: 2 * 2 = 4 there, 2 at the four sides and 1 at
// the four corners, 16 in total, so the division keeps brightness. Alpha is blurred as well.
const char* const kReductionGauss =
    "// A 3 x 3 Gaussian (1 2 1 / 2 4 2 / 1 2 1, over 16) with steps of sample_size.\n"
    "uniform sampler2D frame_tex;\n"
    "uniform vec2 sample_size;\n"
    "void main() {\n"
    "    vec2 st = gl_TexCoord[0].st;\n"
    "    vec4 sum = vec4(0.0);\n"
    "    for (int y = -1; y <= 1; ++y)\n"
    "        for (int x = -1; x <= 1; ++x) {\n"
    "            float w = (2.0 - abs(float(x))) * (2.0 - abs(float(y)));\n"
    "            sum += texture2D(frame_tex, st + vec2(float(x), float(y)) * sample_size) * w;\n"
    "        }\n"
    "    gl_FragColor = sum / 16.0;\n"
    "}\n";

// Example: base_alpha = 0.5 and blur_alpha = 0.5 give ws = 0.25 and w = 0.75, so the colour is one
// third scene and two thirds previous output, with alpha 0.75 times the vertex alpha. The test on
// w prevents 0 / 0. Only a fragment program is written under this name, and it relies on texture
// coordinates for both units.
const char* const kMotionBlur =
    "// The scene (unit 0) weighs ws = base_alpha (1 - blur_alpha), the previous output (unit 1, read\n"
    "// nearer the centre) wp = blur_alpha: rgb = (base ws + blur wp) / (ws + wp), alpha = vertex alpha *\n"
    "// min(1, ws + wp). During a boost the streaks keep 84 % of the last pass; afterwards the scene's\n"
    "// weight is 0 and the trail fades by its alpha. Both weights 0 give black with alpha 0.\n"
    "uniform sampler2D base_tex;\n"
    "uniform sampler2D blur_tex;\n"
    "uniform float base_alpha;\n"
    "uniform float blur_alpha;\n"
    "void main() {\n"
    "    vec3 base = texture2D(base_tex, gl_TexCoord[0].st).rgb;\n"
    "    vec3 blur = texture2D(blur_tex, gl_TexCoord[1].st).rgb;\n"
    "    float ws = base_alpha * (1.0 - blur_alpha);\n"
    "    float w = ws + blur_alpha;\n"
    "    vec3 c = w > 0.0 ? (base * ws + blur * blur_alpha) / w : vec3(0.0);\n"
    "    gl_FragColor = vec4(c, gl_Color.a * min(w, 1.0));\n"
    "}\n";

// The position is handed over undivided. Varyings are interpolated with perspective correction, so
// dividing by w here would give wrong places inside the marker; kRivalMarkerFragment divides per
// pixel.
const char* const kRivalMarkerVertex =
    "// Keeps the clip position for the depth test against the scene.\n"
    "varying vec4 clip;\n"
    "void main() {\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_Position = ftransform();\n"
    "    clip = gl_Position;\n"
    "}\n";

// Scaling by 0.5 and adding 0.5 takes -1..1 to the 0..1 of texture coordinates and of the default
// depth range. The margin of 0.0005 keeps a marker lying on a surface from flickering: at depth
// 0.9 it is drawn against a scene depth of 0.8996 but discarded against 0.899.
const char* const kRivalMarkerFragment =
    "// texture * colour, discarded where the scene's depth (depth_texture at the same place of the\n"
    "// picture) lies nearer than the marker: markers hide behind buildings.\n"
    "uniform sampler2D texture;\n"
    "uniform sampler2D depth_texture;\n"
    "varying vec4 clip;\n"
    "void main() {\n"
    "    vec3 ndc = clip.xyz / clip.w;\n"
    "    vec2 at = ndc.xy * 0.5 + 0.5;\n"
    "    float scene = texture2D(depth_texture, at).r;\n"
    "    if (ndc.z * 0.5 + 0.5 > scene + 0.0005) discard;\n"
    "    gl_FragColor = texture2D(texture, gl_TexCoord[0].st) * gl_Color;\n"
    "}\n";

// All texts are built in memory first and then written in list order. The first failed write ends
// the run with false, and files written before it stay in place.
bool WriteEffectShaders(const std::string& root, std::string& error) {
    const std::string dir = "data/shader/resource/";
    struct stFile {
        // The strings own their text, since Composite and AxisVertex return temporaries that a
        // plain pointer would outlive.
        std::string name, text;
    };
    // Row names by composite index (8 DOF + 4 bloom + 2 tone + blur).
    const char* const composite[16] = {
        "color_control_nb",   "color_control",   "color_tone_nb",           "color_tone",
        "bloom_color_nb",     "bloom_color",     "bloom_color_tone_nb",     "bloom_color_tone",
        "color_dof_nb",       "color_dof",       "color_tone_dof_nb",       "color_tone_dof",
        "bloom_color_dof_nb", "bloom_color_dof", "bloom_color_tone_dof_nb", "bloom_color_tone_dof",
    };
    std::vector<stFile> files;
    // The bits of i choose both the name and the steps, so the table's order must follow them.
    // Example: 13 = 8 + 4 + 1 has depth of field, bloom and blur but no tone, and is named
    // bloom_color_dof; the even indices, without blur, carry _nb.
    for (int i = 0; i < 16; ++i)
        files.push_back({std::string(composite[i]) + ".frag", Composite(i & 8, i & 4, i & 2, i & 1)});
    files.push_back({"tone_mapping.frag", kToneMapping});
    files.push_back({"bloom_skydoom.vert", kSkyGlowVertex});
    files.push_back({"bloom_skydoom.frag", kSkyGlowFragment});
    // The vertical and horizontal passes differ only in this axis and share the one fragment
    // program multi_sample_8.frag.
    files.push_back({"multi_sample_8_v.vert", AxisVertex("vec2(0.0, 1.0)")});
    files.push_back({"multi_sample_8_h.vert", AxisVertex("vec2(1.0, 0.0)")});
    files.push_back({"multi_sample_8.frag", kBlur7});
    files.push_back({"reduction_copy.frag", kReductionCopy});
    files.push_back({"reduction_draw.vert", kPassVertex});
    files.push_back({"reduction_draw.frag", kReductionDraw});
    files.push_back({"reduction_gauss.vert", kPassVertex});
    files.push_back({"reduction_gauss.frag", kReductionGauss});
    files.push_back({"blur.frag", kMotionBlur});
    files.push_back({"rival_marker.vert", kRivalMarkerVertex});
    files.push_back({"rival_marker.frag", kRivalMarkerFragment});
    for (const stFile& f : files)
        if (!nsMkdata::WriteDataFile(root, dir + f.name, f.text, error)) return false;
    return true;
}

}  // namespace

MKDATA_WRITER("shader/resource/effect", WriteEffectShaders);
