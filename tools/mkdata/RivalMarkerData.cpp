// The rival markers' settings and programs. data/csv/rival_marker/rival_marker.csv
// holds the markers in front ("Front": scale 0.6..1.4 between leads of 10 and
// 200 m, 1.6 units above the car, fading for rivals less than 5 m ahead,
// linked players 1.2 times as large) and behind ("Back", "Back_Alpha":
// scale 1.0 near, 0.5 at 60 m; opaque up to 40 m, clear from 70 m, linked
// players up to 350 m). Every distance pair spans a non-zero range. The
// programs draw the photo times the quad colour and drop a fragment that lies
// behind the scene depth on unit 1.
#include <string>

#include "mkdata/Mkdata.h"

namespace {

bool WriteRivalMarkerCsv(const std::string& root, std::string& error) {
    const std::string text =
        "// rival markers\n"
        "<<menu_param>>\n"
        "name,fscale_max,fscale_min,fdist_max,fdist_min,fheight,ffade,flinked_scale\n"
        "Front,1.4,0.6,200,10,1.6,5,1.2\n"
        "name,bscale_max,bscale_min,bfar,bnear,bunused,bxrate,byrate,balpha_step,bcamera_back,blinked_far,"
        "blinked_near,blinked_scale,b12,b13,b14,b15,bdepth_far,bdepth_near,bslow_start,bslow_full,"
        "blinked_slow_full\n"
        "Back,1.0,0.5,60,5,0,0.2,0.2,32,1.0,300,10,1.2,0,0,0,0,60,5,15,70,180\n"
        "name,alpha_len_A,alpha_1,alpha_full,alpha_zero,alpha_4,view_cone,linked_alpha_full,linked_alpha_zero\n"
        "Back_Alpha,0,0,40,70,0,0.6,200,350\n"
        "<<end_menu_param>>\n";
    return nsMkdata::WriteDataFile(root, "data/csv/rival_marker/rival_marker.csv", text, error);
}

const char kVert[] =
    "varying vec4 clip;\n"
    "void main() {\n"
    "    gl_Position = ftransform();\n"
    "    clip = gl_Position;\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color;\n"
    "}\n";
const char kFrag[] =
    "uniform sampler2D texture;\n"
    "uniform sampler2D depth_texture;\n"
    "varying vec4 clip;\n"
    "void main() {\n"
    "    vec2 at = clip.xy / clip.w * 0.5 + 0.5;\n"
    "    if (gl_FragCoord.z > texture2D(depth_texture, at).r) discard;\n"
    "    gl_FragColor = texture2D(texture, gl_TexCoord[0].st) * gl_Color;\n"
    "}\n";

bool WriteRivalMarkerShaders(const std::string& root, std::string& error) {
    return nsMkdata::WriteDataFile(root, "data/shader/resource/rival_marker.vert", kVert, error) &&
           nsMkdata::WriteDataFile(root, "data/shader/resource/rival_marker.frag", kFrag, error);
}

}  // namespace

MKDATA_WRITER("csv/rival_marker", WriteRivalMarkerCsv);
// After "shader/resource", whose generic sources these replace.
MKDATA_WRITER("shader/resource/rival_marker", WriteRivalMarkerShaders);
