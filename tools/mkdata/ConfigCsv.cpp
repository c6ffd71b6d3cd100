// data/csv/config.csv: the configuration a cabinet runs with. Every key is
// written with the value the game takes when the key is missing, so the sample
// and a bare file agree; the operator edits the Value cells.
#include <string>

#include "mkdata/Mkdata.h"

namespace {

// One row of the CSV. All three cells must be non-null, because WriteConfig appends them with +=,
// which needs a valid C string; a row without a remark uses "" for its note. Values are held as
// text, so 0.1 or 38000.0 reaches the file exactly as typed here, with no number formatting in
// between.
struct stEntry {
    const char* key;
    const char* value;
    const char* note;
};

// Rows reach the file in this order. Cells are written without quoting or escaping, so a comma or
// line break inside one would shift or split its row; notes must use other punctuation. Nothing
// checks for duplicates: a key listed twice gives two rows.
const stEntry ENTRIES[] = {
    {"USE_DRAW_SHADER", "TRUE", "model shader permutations"},
    {"USE_JAMMA_DEVICE", "TRUE", "cabinet I/O board and steering drive"},
    {"USE_CAMERA_DEVICE", "TRUE", "player camera"},
    {"USE_MOUSE_DEVICE", "FALSE", ""},
    {"USE_KEY_PAD_BOARD_DEVICE", "TRUE", "joypad and keyboard inputs"},
    {"STR_BRAKE_DIGITAL", "TRUE", ""},
    {"STR_STEERING_MARGIN", "0.1", "dead zone of the wheel"},
    {"STR_ACCEL_MARGIN", "0.1", "dead zone of the accelerator"},
    {"USE_KXJV_DEVICE_LOG", "FALSE", "I/O board log under save0/tmp"},
    {"USE_STR_DEVICE_LOG", "FALSE", "steering drive log under save0/tmp"},
    {"CAMERA_DEBUG", "FALSE", ""},
    {"USE_BOOT_RUN", "TRUE", "course preload at boot"},
    {"USE_RACE_SOUND", "TRUE", ""},
    {"USE_SYNC_CONTROL", "TRUE", "pace frames by the vertical blank"},
    {"FRAME_RATE", "60", ""},
    {"VISOR_OLD", "FALSE", ""},
    {"USE_PERFORMANCE_BAR", "FALSE", ""},
    {"USE_GHOST_LOG", "FALSE", ""},
    {"VIDEO_XSIZE", "1360", "video output"},
    {"VIDEO_YSIZE", "768", ""},
    {"RENDER_3D_XSIZE", "1120", "3D render size"},
    {"RENDER_3D_YSIZE", "630", ""},
    {"MAIN_XSIZE", "1360", "screen layout size"},
    {"MAIN_YSIZE", "768", ""},
    {"FSAA", "0", "multisample level"},
    {"MAP_MESH_FAR_CLIP", "38000.0", ""},
    {"USE_CAR_SHADER", "TRUE", ""},
    {"CAR_LDR_SCALE", "0.8", ""},
    {"USE_MAP_SHADER", "FALSE", ""},
    {"USE_OTHER_CAR_SHADER", "FALSE", ""},
    {"USE_EFFECT_OBJECT_SHADER", "FALSE", ""},
    {"CALC_MAP_POSTURE", "TRUE", ""},
    {"MAP_MESH_MAX", "0", ""},
    {"ALL_CAR_SELECT", "FALSE", ""},
    {"EFFECT_FULL", "FALSE", "every car effect at full rate"},
    {"SMOKE_RATE_PARM", "-1.0", "-1 keeps the car's own rate"},
    {"SPARK_RATE_PARM", "-1.0", ""},
    {"BLACKMARK_RATE_PARM", "-1.0", ""},
    {"NITRO_FIRE_RATE_PARM", "-1.0", ""},
    {"BURNOUT_RATE_PARAM", "-1.0", ""},
    {"RIVAL_CAR_OVER_WRITE", "FALSE", ""},
    {"FINISH_CALL", "FALSE", "wait for the GL between passes"},
    {"RIVAL_SMOKE", "FALSE", ""},
    {"RIVAL_SPARK", "FALSE", ""},
    {"RIVAL_BLACKMARK", "FALSE", ""},
    {"RIVAL_NITRO_FIRE", "FALSE", ""},
    {"RIVAL_BURNOUT", "FALSE", ""},
    {"RIVAL_BURNOUT_MEMBER", "3", ""},
    {"USE_TIRE_SHADER", "FALSE", ""},
    {"USE_LOD_CAR", "TRUE", ""},
    {"CHANGE_LOD_CAR_HIGH", "250.0", "car detail distances"},
    {"CHANGE_LOD_CAR_MIDDLE", "300.0", ""},
    {"CHANGE_LOD_CAR_LOW", "350.0", ""},
    {"CANCEL_CAR_ENV_MAP", "350.0", ""},
    {"CANCEL_CAR_SPECULAR", "300.0", ""},
    {"USE_CAR_ENV_MAP", "TRUE", ""},
    {"USE_LOD_CAR_BODY", "TRUE", ""},
    {"USE_LOD_CAR_TIRE", "TRUE", ""},
    {"FLEXIBLE_LOD", "FALSE", ""},
    {"USE_EFFECT_BLUR", "TRUE", ""},
    {"USE_EFFECT_TONE_MAP", "TRUE", ""},
    {"USE_MAP_FOG", "TRUE", ""},
    {"USE_MAP_ALPHA", "TRUE", ""},
    {"USE_MAP_ENV_MAP", "TRUE", ""},
    {"USE_INDEX_MESH", "TRUE", ""},
    {"MENU_LIGHT_CONTROL", "FALSE", ""},
    {"USE_CORVETTE_LOC_TEST", "FALSE", ""},
    {"USE_STREAM_ASSERT", "FALSE", ""},
    // Platform devices: the run command points these at its simulators.
    {"JVS_DEVICE_PATH", "/dev/ttyS2", "I/O board serial device"},
    {"KICKBACK_DEVICE_PATH", "/dev/ttyS1", "steering drive serial device"},
    {"CAMERA_SOURCE", "device", "camera: device (/dev/video0) or generated"},
};

// Builds the whole text in memory and hands it to WriteDataFile in one call, so nothing is written
// before the table has been walked to its end.
bool WriteConfig(const std::string& root, std::string& error) {
    std::string text =
        "// cabinet configuration: the Value cell of each key line is read\n"
        "Key,Value,Note\n";
    // Each entry becomes three cells: FSAA gives "FSAA,0,multisample level". An empty note still
    // leaves the second comma, as in "FRAME_RATE,60,", so each row has as many cells as the header
    // line.
    for (const stEntry& e : ENTRIES) {
        text += e.key;
        text += ',';
        text += e.value;
        text += ',';
        text += e.note;
        text += '\n';
    }
    // The result goes back unchanged, so the caller sees a failed write.
    return nsMkdata::WriteDataFile(root, "data/csv/config.csv", text, error);
}

}  // namespace

// WriteConfig is local to this file, so its registration has to stand here, after the definition.
MKDATA_WRITER("csv/config", WriteConfig);
