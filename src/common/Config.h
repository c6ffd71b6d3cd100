// clConfig: the cabinet's configuration, read once at start from
// data/csv/config.csv and never changed afterwards; every subsystem reads the
// public fields directly, without locks. Each field is named after its key.
//
// The file is a key/value table: the position of the cell "Value" is the value
// position for every key's line. A switch is on only when its cell is exactly
// "TRUE". A missing key and a missing file have separate defaults (the two sets
// differ for the key-pad board, the margins and the map far clip). A key line
// too short to hold a value counts as missing.
#pragma once

#include <string>

#include "common/Singleton.h"

class clCSVObject;

extern const char* const CONFIG_FILE;  // "data/csv/config.csv"
extern const std::string RELEASE_DATE;
extern const std::string VERSION_STRING;
extern const std::string REVISION_STRING;

class clConfig : public teSingleton<clConfig> {
public:
    clConfig();  // reads CONFIG_FILE
    ~clConfig();

    const std::string& getVersionString() const { return VERSION_STRING; }
    const std::string& getReleaseDate() const { return RELEASE_DATE; }
    const std::string& getRevisionString() const { return REVISION_STRING; }
    // First digits of the dummy ghost numbers.
    int getGhostDummyIdOffset() const { return 43; }

    bool USE_DRAW_SHADER;
    bool USE_JAMMA_DEVICE;
    bool USE_CAMERA_DEVICE;
    bool USE_MOUSE_DEVICE;
    bool USE_KEY_PAD_BOARD_DEVICE;
    bool STR_BRAKE_DIGITAL;
    float STR_STEERING_MARGIN;
    float STR_ACCEL_MARGIN;
    bool USE_KXJV_DEVICE_LOG;
    bool USE_STR_DEVICE_LOG;
    bool CAMERA_DEBUG;
    bool USE_BOOT_RUN;
    bool USE_RACE_SOUND;
    bool USE_SYNC_CONTROL;
    int FRAME_RATE;
    bool VISOR_OLD;
    bool USE_PERFORMANCE_BAR;
    bool USE_GHOST_LOG;
    int VIDEO_XSIZE;
    int VIDEO_YSIZE;
    int RENDER_3D_XSIZE;
    int RENDER_3D_YSIZE;
    int MAIN_XSIZE;
    int MAIN_YSIZE;
    int FSAA;
    // The screen targets' pixels per layout unit, 1 over this (1..8; other
    // values are 1): a test setting, not in the cabinet's file.
    int RENDER_PIXEL_DIVISOR;
    // Fixed by the build, no key.
    bool USE_LDR;
    bool USE_POST_EFFECT;
    bool USE_SHADOW;
    bool USE_POLYGON_CAR_SHADOW;
    bool USE_RENDER_STENCIL;
    bool USE_STENCIL_CAR_SHADOW;
    bool DRAW_CAR_PASS_BY_PASS;  // each car pass for all cars before the next pass
    float MAP_MESH_FAR_CLIP;
    bool USE_CAR_SHADER;
    float CAR_LDR_SCALE;
    bool USE_MAP_SHADER;
    bool USE_OTHER_CAR_SHADER;
    bool USE_EFFECT_OBJECT_SHADER;
    bool CALC_MAP_POSTURE;
    int MAP_MESH_MAX;
    // Fixed by the build, no key.
    bool USE_DEPTH_16BIT;
    bool USE_CAR_SHADOW_RATE;
    bool USE_SKY_DOME_PASS;
    bool ALL_CAR_SELECT;
    // Effect rates: -1 means "keep the reader's own value".
    float SMOKE_RATE_PARM;
    float SPARK_RATE_PARM;
    float BLACKMARK_RATE_PARM;
    float NITRO_FIRE_RATE_PARM;
    float BURNOUT_RATE_PARAM;
    bool RIVAL_CAR_OVER_WRITE;
    bool FINISH_CALL;
    bool RIVAL_SMOKE;
    bool RIVAL_SPARK;
    bool RIVAL_BLACKMARK;
    bool RIVAL_NITRO_FIRE;
    bool RIVAL_BURNOUT;
    int RIVAL_BURNOUT_MEMBER;
    bool USE_TIRE_SHADER;
    bool USE_LOD_CAR;
    float CHANGE_LOD_CAR_HIGH;
    float CHANGE_LOD_CAR_MIDDLE;
    float CHANGE_LOD_CAR_LOW;
    float CANCEL_CAR_ENV_MAP;
    float CANCEL_CAR_SPECULAR;
    bool USE_CAR_ENV_MAP;
    bool USE_LOD_CAR_BODY;
    bool USE_LOD_CAR_TIRE;
    bool FLEXIBLE_LOD;
    bool USE_EFFECT_BLUR;
    bool USE_EFFECT_TONE_MAP;
    bool USE_MAP_FOG;
    bool USE_MAP_ALPHA;
    bool USE_MAP_ENV_MAP;
    bool USE_INDEX_MESH;
    bool MENU_LIGHT_CONTROL;
    bool USE_CORVETTE_LOC_TEST;
    bool USE_STREAM_ASSERT;
};

// One keyed value of any key/value table: the cell at position x of the first
// line holding key. False with *out untouched when out is null, the key is
// missing or its line is too short.
bool GetCSVInt(int* out, const clCSVObject& table, int x, const char* key);
bool GetCSVFloat(float* out, const clCSVObject& table, int x, const char* key);
bool GetCSVBool(bool* out, const clCSVObject& table, int x, const char* key);
