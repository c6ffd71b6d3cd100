#include "common/Config.h"

#include "common/CSVObject.h"
#include "graphics/GraphicsSettings.h"

const char* const CONFIG_FILE = "data/csv/config.csv";
const std::string RELEASE_DATE = "03/01/2011  TUE  19:08:26";
const std::string VERSION_STRING = "VRX5C1-1-QZ-HDD0-A34";
const std::string REVISION_STRING = "REV. 1.00.";

namespace {

// The line of key when it holds a cell at position x, else -1.
int ValueLine(const clCSVObject& table, int x, const char* key) {
    if (!key || x < 0) return -1;
    const int y = table.getColumnNo(key, 0, 0, 0, 0);
    if (y < 0 || table.getRow(static_cast<unsigned>(y)).size() <= static_cast<std::size_t>(x)) return -1;
    return y;
}

template <class T>
struct stKey {
    const char* key;
    T clConfig::*field;
    T keyMissing;
    T noFile;
};

const stKey<bool> BOOL_KEYS[] = {
    {"USE_DRAW_SHADER", &clConfig::USE_DRAW_SHADER, true, true},
    {"USE_JAMMA_DEVICE", &clConfig::USE_JAMMA_DEVICE, true, true},
    {"USE_CAMERA_DEVICE", &clConfig::USE_CAMERA_DEVICE, true, true},
    {"USE_MOUSE_DEVICE", &clConfig::USE_MOUSE_DEVICE, false, false},
    {"USE_KEY_PAD_BOARD_DEVICE", &clConfig::USE_KEY_PAD_BOARD_DEVICE, true, false},
    {"STR_BRAKE_DIGITAL", &clConfig::STR_BRAKE_DIGITAL, true, true},
    {"USE_KXJV_DEVICE_LOG", &clConfig::USE_KXJV_DEVICE_LOG, false, false},
    {"USE_STR_DEVICE_LOG", &clConfig::USE_STR_DEVICE_LOG, false, false},
    {"CAMERA_DEBUG", &clConfig::CAMERA_DEBUG, false, false},
    {"USE_BOOT_RUN", &clConfig::USE_BOOT_RUN, true, true},
    {"USE_RACE_SOUND", &clConfig::USE_RACE_SOUND, true, true},
    {"USE_SYNC_CONTROL", &clConfig::USE_SYNC_CONTROL, true, true},
    {"VISOR_OLD", &clConfig::VISOR_OLD, false, false},
    {"USE_PERFORMANCE_BAR", &clConfig::USE_PERFORMANCE_BAR, false, false},
    {"USE_GHOST_LOG", &clConfig::USE_GHOST_LOG, false, false},
    {"USE_CAR_SHADER", &clConfig::USE_CAR_SHADER, true, true},
    {"USE_MAP_SHADER", &clConfig::USE_MAP_SHADER, false, false},
    {"USE_OTHER_CAR_SHADER", &clConfig::USE_OTHER_CAR_SHADER, false, false},
    {"USE_EFFECT_OBJECT_SHADER", &clConfig::USE_EFFECT_OBJECT_SHADER, false, false},
    {"CALC_MAP_POSTURE", &clConfig::CALC_MAP_POSTURE, true, true},
    {"ALL_CAR_SELECT", &clConfig::ALL_CAR_SELECT, false, false},
    {"RIVAL_CAR_OVER_WRITE", &clConfig::RIVAL_CAR_OVER_WRITE, false, false},
    {"FINISH_CALL", &clConfig::FINISH_CALL, false, false},
    {"RIVAL_SMOKE", &clConfig::RIVAL_SMOKE, false, false},
    {"RIVAL_SPARK", &clConfig::RIVAL_SPARK, false, false},
    {"RIVAL_BLACKMARK", &clConfig::RIVAL_BLACKMARK, false, false},
    {"RIVAL_NITRO_FIRE", &clConfig::RIVAL_NITRO_FIRE, false, false},
    {"RIVAL_BURNOUT", &clConfig::RIVAL_BURNOUT, false, false},
    {"USE_TIRE_SHADER", &clConfig::USE_TIRE_SHADER, false, false},
    {"USE_LOD_CAR", &clConfig::USE_LOD_CAR, true, true},
    {"USE_CAR_ENV_MAP", &clConfig::USE_CAR_ENV_MAP, true, true},
    {"USE_LOD_CAR_BODY", &clConfig::USE_LOD_CAR_BODY, true, true},
    {"USE_LOD_CAR_TIRE", &clConfig::USE_LOD_CAR_TIRE, true, true},
    {"FLEXIBLE_LOD", &clConfig::FLEXIBLE_LOD, false, false},
    {"USE_EFFECT_BLUR", &clConfig::USE_EFFECT_BLUR, true, true},
    {"USE_EFFECT_TONE_MAP", &clConfig::USE_EFFECT_TONE_MAP, true, true},
    {"USE_MAP_FOG", &clConfig::USE_MAP_FOG, true, true},
    {"USE_MAP_ALPHA", &clConfig::USE_MAP_ALPHA, true, true},
    {"USE_MAP_ENV_MAP", &clConfig::USE_MAP_ENV_MAP, true, true},
    {"USE_INDEX_MESH", &clConfig::USE_INDEX_MESH, true, true},
    {"MENU_LIGHT_CONTROL", &clConfig::MENU_LIGHT_CONTROL, false, false},
    {"USE_CORVETTE_LOC_TEST", &clConfig::USE_CORVETTE_LOC_TEST, false, false},
    {"USE_STREAM_ASSERT", &clConfig::USE_STREAM_ASSERT, false, false},
};

const stKey<int> INT_KEYS[] = {
    {"FRAME_RATE", &clConfig::FRAME_RATE, 60, 60},
    {"VIDEO_XSIZE", &clConfig::VIDEO_XSIZE, 1360, 1360},
    {"VIDEO_YSIZE", &clConfig::VIDEO_YSIZE, 768, 768},
    {"RENDER_3D_XSIZE", &clConfig::RENDER_3D_XSIZE, 1120, 1120},
    {"RENDER_3D_YSIZE", &clConfig::RENDER_3D_YSIZE, 630, 630},
    {"MAIN_XSIZE", &clConfig::MAIN_XSIZE, 1360, 1360},
    {"MAIN_YSIZE", &clConfig::MAIN_YSIZE, 768, 768},
    {"FSAA", &clConfig::FSAA, 0, 0},
    {"RENDER_PIXEL_DIVISOR", &clConfig::RENDER_PIXEL_DIVISOR, 1, 1},
    {"MAP_MESH_MAX", &clConfig::MAP_MESH_MAX, 0, 0},
    {"RIVAL_BURNOUT_MEMBER", &clConfig::RIVAL_BURNOUT_MEMBER, 3, 3},
};

// The two cut distances are not here: without their keys they follow the LOD
// distances read before them.
const stKey<float> FLOAT_KEYS[] = {
    {"STR_STEERING_MARGIN", &clConfig::STR_STEERING_MARGIN, 0.1f, 0.2f},
    {"STR_ACCEL_MARGIN", &clConfig::STR_ACCEL_MARGIN, 0.1f, 0.2f},
    {"MAP_MESH_FAR_CLIP", &clConfig::MAP_MESH_FAR_CLIP, 38000.0f, 37800.0f},
    {"CAR_LDR_SCALE", &clConfig::CAR_LDR_SCALE, 0.8f, 0.8f},
    {"SMOKE_RATE_PARM", &clConfig::SMOKE_RATE_PARM, -1.0f, -1.0f},
    {"SPARK_RATE_PARM", &clConfig::SPARK_RATE_PARM, -1.0f, -1.0f},
    {"BLACKMARK_RATE_PARM", &clConfig::BLACKMARK_RATE_PARM, -1.0f, -1.0f},
    {"NITRO_FIRE_RATE_PARM", &clConfig::NITRO_FIRE_RATE_PARM, -1.0f, -1.0f},
    {"BURNOUT_RATE_PARAM", &clConfig::BURNOUT_RATE_PARAM, -1.0f, -1.0f},
    {"CHANGE_LOD_CAR_HIGH", &clConfig::CHANGE_LOD_CAR_HIGH, 250.0f, 250.0f},
    {"CHANGE_LOD_CAR_MIDDLE", &clConfig::CHANGE_LOD_CAR_MIDDLE, 300.0f, 300.0f},
    {"CHANGE_LOD_CAR_LOW", &clConfig::CHANGE_LOD_CAR_LOW, 350.0f, 350.0f},
};

}  // namespace

bool GetCSVInt(int* out, const clCSVObject& table, int x, const char* key) {
    const int y = out ? ValueLine(table, x, key) : -1;
    if (y < 0) return false;
    *out = table.getCellInt(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return true;
}

bool GetCSVFloat(float* out, const clCSVObject& table, int x, const char* key) {
    const int y = out ? ValueLine(table, x, key) : -1;
    if (y < 0) return false;
    *out = table.getCellFloat(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return true;
}

// What the GL layer reads of the configuration while one exists.
stGraphicsSettings GraphicsSettingsOfConfig() {
    stGraphicsSettings s;
    if (const clConfig* c = clConfig::getInstance()) {
        s.fsaa = c->FSAA;
        s.finishCall = c->FINISH_CALL;
        s.ldr = c->USE_LDR;
        s.renderStencil = c->USE_RENDER_STENCIL;
        s.depth16 = c->USE_DEPTH_16BIT;
    }
    return s;
}

bool GetCSVBool(bool* out, const clCSVObject& table, int x, const char* key) {
    const int y = out ? ValueLine(table, x, key) : -1;
    if (y < 0) return false;
    *out = table.getCell(static_cast<unsigned>(x), static_cast<unsigned>(y)) == "TRUE";
    return true;
}

clConfig::clConfig() {
    USE_LDR = true;
    USE_POST_EFFECT = true;
    USE_SHADOW = true;
    USE_POLYGON_CAR_SHADOW = true;
    USE_RENDER_STENCIL = false;
    USE_STENCIL_CAR_SHADOW = false;
    DRAW_CAR_PASS_BY_PASS = true;
    USE_DEPTH_16BIT = true;
    USE_CAR_SHADOW_RATE = true;
    USE_SKY_DOME_PASS = false;

    const clCSVObject table(CONFIG_FILE);
    const int p = table.isOpen() ? table.getRowNo("Value", 0, 0, 0, 0) : -1;
    if (p < 0) {
        for (const auto& k : BOOL_KEYS) this->*k.field = k.noFile;
        for (const auto& k : INT_KEYS) this->*k.field = k.noFile;
        for (const auto& k : FLOAT_KEYS) this->*k.field = k.noFile;
        CANCEL_CAR_ENV_MAP = 350.0f;
        CANCEL_CAR_SPECULAR = 300.0f;
    } else {
        for (const auto& k : BOOL_KEYS) {
            if (!GetCSVBool(&(this->*k.field), table, p, k.key)) this->*k.field = k.keyMissing;
        }
        for (const auto& k : INT_KEYS) {
            if (!GetCSVInt(&(this->*k.field), table, p, k.key)) this->*k.field = k.keyMissing;
        }
        for (const auto& k : FLOAT_KEYS) {
            if (!GetCSVFloat(&(this->*k.field), table, p, k.key)) this->*k.field = k.keyMissing;
        }
        if (!GetCSVFloat(&CANCEL_CAR_ENV_MAP, table, p, "CANCEL_CAR_ENV_MAP"))
            CANCEL_CAR_ENV_MAP = CHANGE_LOD_CAR_LOW;
        if (!GetCSVFloat(&CANCEL_CAR_SPECULAR, table, p, "CANCEL_CAR_SPECULAR"))
            CANCEL_CAR_SPECULAR = CHANGE_LOD_CAR_MIDDLE;

        // A test switch: every car effect at full rate, rivals included.
        bool effectFull = false;
        if (GetCSVBool(&effectFull, table, p, "EFFECT_FULL") && effectFull) {
            SMOKE_RATE_PARM = SPARK_RATE_PARM = BLACKMARK_RATE_PARM = NITRO_FIRE_RATE_PARM =
                BURNOUT_RATE_PARAM = 1.0f;
            RIVAL_CAR_OVER_WRITE = RIVAL_SMOKE = RIVAL_SPARK = RIVAL_BLACKMARK = RIVAL_NITRO_FIRE =
                RIVAL_BURNOUT = true;
        }
    }

    // Without sync control the software pacing only runs at 60 or 30. With it,
    // a rate of 0 or below would give an infinite frame time, so it means 60.
    if (!USE_SYNC_CONTROL) {
        FRAME_RATE = FRAME_RATE > 30 ? 60 : 30;
    } else if (FRAME_RATE <= 0) {
        FRAME_RATE = 60;
    }
    nsGraphicsSettings::SetSource(GraphicsSettingsOfConfig);
}

clConfig::~clConfig() = default;
