// The player-entry screens' data: the camera and car placement tables of the
// profile and dress-up car displays, and the dress-up launch smoke of each
// part kind.
#include <string>

#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"

namespace nsMkdata {

namespace {

// The dress-up lines of each part kind: the three slot cameras (each looks at
// its own car; the equip icons place the cars on screen) and the get camera.
std::string DressUpCameraLines() {
    const std::string camera = "-20.2953,-20.4909,-148.3466,13.1812,-20.4909,-2.12957,0\n";
    std::string text;
    for (const char* kind : {"Wheel", "Vinyl", "Aero", "Bonnet", "Fin", "Wing"}) {
        text += std::string(",Dress Up Parts ") + kind + " Left,," + camera;
        text += ",,," + camera + ",,," + camera;
        text += std::string(",Dress Up Parts ") + kind + " Get,," + camera;
    }
    return text;
}

// The profile camera: above the floor, looking down over the front car; the
// battle title page's car camera, the car filling the right half of the page;
// the continue camera, past the car's left.
bool WriteSeqCamera(const std::string& root, std::string& error) {
    const std::string text =
        "// menu cameras\n"
        "<<camera_data>>\n"
        ",,,POS_X,POS_Y,POS_Z,TGT_X,TGT_Y,TGT_Z,HEIGHT\n"
        ",Check Profile,,0,28,-190,0,6,-40,0\n"
        ",Wait Rival Car,,-40,18,-70,-14,4,0,0\n"
        ",Continue,,-21.835308,9.456925,50.346603,-5.181245,9.456925,-98.12957,0\n" +
        DressUpCameraLines() + "<<end_camera_data>>\n";
    return WriteDataFile(root, "data/csv/load_csv/seq_camera.csv", text, error);
}

// The nitro information's car cameras: the dress-up lines.
bool WriteSeqPinCamera(const std::string& root, std::string& error) {
    const std::string text =
        "// PIN screen cameras\n"
        "<<camera_data>>\n"
        ",,,POS_X,POS_Y,POS_Z,TGT_X,TGT_Y,TGT_Z,HEIGHT\n" +
        DressUpCameraLines() + "<<end_camera_data>>\n";
    return WriteDataFile(root, "data/csv/load_csv/seq_pin_camera.csv", text, error);
}

// Per car of the profile circle and per dress-up part kind: a yaw (AXIS_Y,
// degrees), an offset and, for the profile, the see-through image's yaw. The
// entry list's cars: tilt 10, turn 20 and the list offset; the battle title's
// car turns 15 degrees further; the continue car stands where it is built.
bool WriteSeqCarMat(const std::string& root, std::string& error) {
    std::string text =
        "// menu car placement\n"
        "<<car_mat_data>>\n"
        ",,AXIS_X,AXIS_Y,AXIS_Z,OFFSET_X,OFFSET_Y,OFFSET_Z,GHOST_YAW\n";
    const int yaw[8] = {0, 6, -6, 10, -10, 4, -4, 0};
    for (int k = 0; k < 8; ++k)
        text += ",Check Profile car" + std::to_string(k + 1) + ",0," + std::to_string(yaw[k]) + ",0,0,0," +
                std::to_string(k % 2 ? 2 : -2) + "," + std::to_string(15 * (k % 3)) + "\n";
    for (const char* kind : {"Wheel", "Vinyl", "Aero", "Bonnet", "Fin", "Wing"})
        text += std::string(",Dress Up ") + kind + ",0,5,0,0,0,2\n";
    text += ",Wait Rival Car and Entry List,10,20,0,100,50\n";
    text += ",Wait Rival Car,0,15\n";
    text += ",Continue,0,0,0,0,0,0\n";
    text += "<<end_car_mat_data>>\n";
    return WriteDataFile(root, "data/csv/load_csv/seq_car_mat.csv", text, error);
}

// A camera-facing grey plate that swells and rises over 30 frames, blended.
bool WriteDressupSmoke(const std::string& root, std::string& error) {
    const std::string dds = WriteDds(DDS_ARGB8888, 4, 4, 1, false, [](int, int, int x, int y) {
        const bool edge = x == 0 || y == 0 || x == 3 || y == 3;
        return stRGBA{200, 200, 205, uint8_t(edge ? 40 : 160)};
    });
    for (const char* kind : {"wheel", "binal", "aero", "bonnet", "fin", "wing"}) {
        const std::string dir = std::string("data/model/menu/billboard/DressupPart_") + kind + "/";
        stModelDesc d;
        stMaterialDesc grey;
        grey.diffuse[3] = 0.7f;
        grey.diffuseTexture = 0;
        grey.lighting = false;
        grey.cull = false;
        d.materials = {grey};
        d.textures = {"ef_ch_smoke_w02.dds"};
        stNodeDesc base;
        base.name = "smoke";
        d.nodes.push_back(base);
        stNodeDesc plate;
        plate.name = "plate";
        plate.motion = true;
        plate.meshes.push_back(BoxMesh(24, 14, 0.5f, 0));
        d.nodes[0].children.push_back(1);
        d.nodes.push_back(plate);
        stMotionDesc m;
        m.startFrame = 0;
        m.endFrame = 30;
        stMotionNodeDesc n;
        n.name = plate.name;
        n.base = plate.transform;
        for (int axis = 0; axis < 3; ++axis) n.tracks[axis] = {{0, 0.4f}, {30, 1.6f}};
        n.tracks[7] = {{0, 4}, {30, 14}};
        m.nodes.push_back(n);
        const std::string stem = dir + "ef_" + kind + "_smoke_set";
        if (!WriteDataFile(root, stem + ".bin", WriteModelContainer(d), error) ||
            !WriteDataFile(root, stem + "_m.bin", WriteMotionContainer(m), error) ||
            !WriteDataFile(root, dir + "ef_ch_smoke_w02.dds", dds, error))
            return false;
    }
    return true;
}

}  // namespace

}  // namespace nsMkdata

MKDATA_WRITER("csv/load_csv/seq_camera", nsMkdata::WriteSeqCamera);
MKDATA_WRITER("csv/load_csv/seq_pin_camera", nsMkdata::WriteSeqPinCamera);
MKDATA_WRITER("csv/load_csv/seq_car_mat", nsMkdata::WriteSeqCarMat);
MKDATA_WRITER("model/menu/billboard/dressup", nsMkdata::WriteDressupSmoke);
