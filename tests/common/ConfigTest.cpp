#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <sstream>

#include "common/CSVObject.h"
#include "common/Config.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

// Every keyed field; the field is named after its key.
// clang-format off
#define CONFIG_BOOLS(X) \
    X(USE_DRAW_SHADER) X(USE_JAMMA_DEVICE) X(USE_CAMERA_DEVICE) X(USE_MOUSE_DEVICE) \
    X(USE_KEY_PAD_BOARD_DEVICE) X(STR_BRAKE_DIGITAL) X(USE_KXJV_DEVICE_LOG) X(USE_STR_DEVICE_LOG) \
    X(CAMERA_DEBUG) X(USE_BOOT_RUN) X(USE_RACE_SOUND) X(USE_SYNC_CONTROL) X(VISOR_OLD) \
    X(USE_PERFORMANCE_BAR) X(USE_GHOST_LOG) X(USE_CAR_SHADER) X(USE_MAP_SHADER) \
    X(USE_OTHER_CAR_SHADER) X(USE_EFFECT_OBJECT_SHADER) X(CALC_MAP_POSTURE) X(ALL_CAR_SELECT) \
    X(RIVAL_CAR_OVER_WRITE) X(FINISH_CALL) X(RIVAL_SMOKE) X(RIVAL_SPARK) X(RIVAL_BLACKMARK) \
    X(RIVAL_NITRO_FIRE) X(RIVAL_BURNOUT) X(USE_TIRE_SHADER) X(USE_LOD_CAR) X(USE_CAR_ENV_MAP) \
    X(USE_LOD_CAR_BODY) X(USE_LOD_CAR_TIRE) X(FLEXIBLE_LOD) X(USE_EFFECT_BLUR) \
    X(USE_EFFECT_TONE_MAP) X(USE_MAP_FOG) X(USE_MAP_ALPHA) X(USE_MAP_ENV_MAP) X(USE_INDEX_MESH) \
    X(MENU_LIGHT_CONTROL) X(USE_CORVETTE_LOC_TEST) X(USE_STREAM_ASSERT)
#define CONFIG_INTS(X) \
    X(FRAME_RATE) X(VIDEO_XSIZE) X(VIDEO_YSIZE) X(RENDER_3D_XSIZE) X(RENDER_3D_YSIZE) X(MAIN_XSIZE) \
    X(MAIN_YSIZE) X(FSAA) X(RENDER_PIXEL_DIVISOR) X(MAP_MESH_MAX) X(RIVAL_BURNOUT_MEMBER)
#define CONFIG_FLOATS(X) \
    X(STR_STEERING_MARGIN) X(STR_ACCEL_MARGIN) X(MAP_MESH_FAR_CLIP) X(CAR_LDR_SCALE) \
    X(SMOKE_RATE_PARM) X(SPARK_RATE_PARM) X(BLACKMARK_RATE_PARM) X(NITRO_FIRE_RATE_PARM) \
    X(BURNOUT_RATE_PARAM) X(CHANGE_LOD_CAR_HIGH) X(CHANGE_LOD_CAR_MIDDLE) X(CHANGE_LOD_CAR_LOW) \
    X(CANCEL_CAR_ENV_MAP) X(CANCEL_CAR_SPECULAR)
// clang-format on

// All fields as text, fixed ones included, so two configurations compare whole.
std::string Fields(const clConfig& c) {
    std::ostringstream out;
#define X(f) out << #f "=" << c.f << "\n";
    CONFIG_BOOLS(X)
    CONFIG_INTS(X)
        CONFIG_FLOATS(X)
#undef X
            out
        << c.USE_LDR << c.USE_POST_EFFECT << c.USE_SHADOW << c.USE_POLYGON_CAR_SHADOW << c.USE_RENDER_STENCIL
        << c.USE_DEPTH_16BIT << c.USE_CAR_SHADOW_RATE << c.USE_SKY_DOME_PASS;
    return out.str();
}

class ConfigTest : public testing::Test {
protected:
    ConfigTest() : m_cwd(m_dir.path()) {
        ::mkdir("data", 0777);
        ::mkdir("data/csv", 0777);
    }

    void WriteConfig(const std::string& text) { nsTest::WriteFile(CONFIG_FILE, text); }
    // A file with the "Value" header and the given key lines.
    void WriteKeys(const std::string& lines) { WriteConfig("Key,Value\n" + lines); }
    std::unique_ptr<clConfig> Load() { return std::unique_ptr<clConfig>(new clConfig); }

    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd;
};

TEST_F(ConfigTest, NoFileAndMissingKeysHaveTheirOwnDefaults) {
    const auto noFile = Load();
    EXPECT_FALSE(noFile->USE_KEY_PAD_BOARD_DEVICE);
    EXPECT_EQ(noFile->STR_STEERING_MARGIN, 0.2f);
    EXPECT_EQ(noFile->STR_ACCEL_MARGIN, 0.2f);
    EXPECT_EQ(noFile->MAP_MESH_FAR_CLIP, 37800.0f);
    EXPECT_EQ(noFile->CANCEL_CAR_ENV_MAP, 350.0f);
    EXPECT_EQ(noFile->CANCEL_CAR_SPECULAR, 300.0f);
    EXPECT_EQ(noFile->FRAME_RATE, 60);
    EXPECT_TRUE(noFile->USE_JAMMA_DEVICE);
    EXPECT_EQ(noFile->SMOKE_RATE_PARM, -1.0f);
    EXPECT_EQ(noFile->RIVAL_BURNOUT_MEMBER, 3);
    EXPECT_EQ(noFile->VIDEO_XSIZE, 1360);
    EXPECT_EQ(noFile->RENDER_3D_YSIZE, 630);
    EXPECT_EQ(noFile->RENDER_PIXEL_DIVISOR, 1);
    EXPECT_TRUE(noFile->USE_LDR);
    EXPECT_FALSE(noFile->USE_RENDER_STENCIL);
    EXPECT_TRUE(noFile->USE_DEPTH_16BIT);
    EXPECT_FALSE(noFile->USE_SKY_DOME_PASS);

    WriteKeys("");
    const auto bare = Load();
    EXPECT_TRUE(bare->USE_KEY_PAD_BOARD_DEVICE);
    EXPECT_EQ(bare->STR_STEERING_MARGIN, 0.1f);
    EXPECT_EQ(bare->STR_ACCEL_MARGIN, 0.1f);
    EXPECT_EQ(bare->MAP_MESH_FAR_CLIP, 38000.0f);
    // Apart from those four fields the two sets agree.
    bare->USE_KEY_PAD_BOARD_DEVICE = false;
    bare->STR_STEERING_MARGIN = bare->STR_ACCEL_MARGIN = 0.2f;
    bare->MAP_MESH_FAR_CLIP = 37800.0f;
    EXPECT_EQ(Fields(*bare), Fields(*noFile));

    // Keys without a "Value" cell, a damaged file or a binary one: no file.
    for (const std::string& text :
         {std::string("Key,Val\nUSE_KEY_PAD_BOARD_DEVICE,TRUE\n"), std::string("\"Value\n\x01\x02,\xff\n")}) {
        WriteConfig(text);
        EXPECT_EQ(Fields(*Load()), Fields(*noFile));
    }
    // A directory where the file should be.
    ::unlink(CONFIG_FILE);
    ::mkdir(CONFIG_FILE, 0777);
    EXPECT_EQ(Fields(*Load()), Fields(*noFile));
}

TEST_F(ConfigTest, SampleConfigIsTheCabinetDefaults) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("csv/config", ".", error)) << error;
    const auto sample = Load();
    WriteKeys("");
    EXPECT_EQ(Fields(*sample), Fields(*Load()));
}

TEST_F(ConfigTest, EveryKeyIsRead) {
    // Each switch is written as the opposite of its missing-key default, each
    // number as a value no default has.
    WriteKeys("");
    const auto defaults = Load();
    std::string lines;
    int n = 0;
#define X(f) lines += std::string(#f ",") + (defaults->f ? "FALSE" : "TRUE") + "\n";
    CONFIG_BOOLS(X)
#undef X
#define X(f) lines += std::string(#f ",") + std::to_string(1000 + ++n) + "\n";
    CONFIG_INTS(X)
#undef X
#define X(f) lines += std::string(#f ",") + std::to_string(2000 + ++n) + ".5\n";
    CONFIG_FLOATS(X)
#undef X
    WriteKeys(lines);
    const auto c = Load();
    // Sync control is now off, so the frame rate follows that rule.
    ASSERT_FALSE(c->USE_SYNC_CONTROL);
    EXPECT_EQ(c->FRAME_RATE, 60);
    n = 0;
#define X(f) EXPECT_NE(c->f, defaults->f) << #f;
    CONFIG_BOOLS(X)
#undef X
#define X(f)                             \
    if (++n > 1) {                       \
        EXPECT_EQ(c->f, 1000 + n) << #f; \
    }
    CONFIG_INTS(X)
#undef X
#define X(f) EXPECT_EQ(c->f, 2000 + ++n + 0.5f) << #f;
    CONFIG_FLOATS(X)
#undef X
}

TEST_F(ConfigTest, ValuePositionKeyOrderAndFirstLineWin) {
    WriteConfig(
        "// comment line, ignored\n"
        "x,x,Value\n"
        "FSAA,,4,ignored\n"
        ",MAIN_XSIZE,1920\n"
        "VIDEO_XSIZE,1,\n"
        "FSAA,,8\n"
        "USE_MOUSE_DEVICE,,TRUE\n"
        "USE_BOOT_RUN,,true\n"
        "USE_RACE_SOUND,,TRUE \n"
        "USE_CAMERA_DEVICE,FALSE\n");
    const auto c = Load();
    EXPECT_EQ(c->FSAA, 4);
    EXPECT_EQ(c->MAIN_XSIZE, 1920);
    EXPECT_EQ(c->VIDEO_XSIZE, 0);  // an empty cell reads 0
    EXPECT_TRUE(c->USE_MOUSE_DEVICE);
    EXPECT_FALSE(c->USE_BOOT_RUN);
    EXPECT_FALSE(c->USE_RACE_SOUND);
    // A line too short to hold a value: the key counts as missing.
    EXPECT_TRUE(c->USE_CAMERA_DEVICE);
}

TEST_F(ConfigTest, CutDistancesFollowTheLodDistances) {
    WriteKeys("CHANGE_LOD_CAR_LOW,500\nCHANGE_LOD_CAR_MIDDLE,420\n");
    auto c = Load();
    EXPECT_EQ(c->CANCEL_CAR_ENV_MAP, 500.0f);
    EXPECT_EQ(c->CANCEL_CAR_SPECULAR, 420.0f);
    WriteKeys("CHANGE_LOD_CAR_LOW,500\nCANCEL_CAR_ENV_MAP,123.5\nCANCEL_CAR_SPECULAR,7\n");
    c = Load();
    EXPECT_EQ(c->CANCEL_CAR_ENV_MAP, 123.5f);
    EXPECT_EQ(c->CANCEL_CAR_SPECULAR, 7.0f);

    WriteKeys("USE_MAP_ENV_MAP,FALSE\n");
    c = Load();
    EXPECT_FALSE(c->MENU_LIGHT_CONTROL);
    EXPECT_FALSE(c->USE_MAP_ENV_MAP);
}

TEST_F(ConfigTest, FrameRateRule) {
    struct stCase {
        const char* sync;  // null: key missing
        const char* rate;
        int expect;
    };
    const stCase cases[] = {
        {"FALSE", "45", 60}, {"FALSE", "30", 30}, {"FALSE", "31", 60},  {"FALSE", "1", 30},
        {"FALSE", "0", 30},  {"FALSE", "-5", 30}, {"FALSE", "120", 60}, {"FALSE", nullptr, 60},
        {"TRUE", "45", 45},  {"TRUE", "0", 60},   {"TRUE", "-1", 60},   {"TRUE", "30", 30},
        {nullptr, "45", 45}, {nullptr, "0", 60},
    };
    for (const auto& k : cases) {
        std::string lines;
        if (k.sync) lines += std::string("USE_SYNC_CONTROL,") + k.sync + "\n";
        if (k.rate) lines += std::string("FRAME_RATE,") + k.rate + "\n";
        WriteKeys(lines);
        EXPECT_EQ(Load()->FRAME_RATE, k.expect) << lines;
    }
}

TEST_F(ConfigTest, EffectFull) {
    const std::string rates =
        "SMOKE_RATE_PARM,0.5\nRIVAL_SMOKE,FALSE\nRIVAL_BURNOUT_MEMBER,5\nFINISH_CALL,FALSE\n";
    WriteKeys(rates + "EFFECT_FULL,TRUE\n");
    auto c = Load();
    for (float r : {c->SMOKE_RATE_PARM, c->SPARK_RATE_PARM, c->BLACKMARK_RATE_PARM, c->NITRO_FIRE_RATE_PARM,
                    c->BURNOUT_RATE_PARAM})
        EXPECT_EQ(r, 1.0f);
    for (bool s : {c->RIVAL_CAR_OVER_WRITE, c->RIVAL_SMOKE, c->RIVAL_SPARK, c->RIVAL_BLACKMARK,
                   c->RIVAL_NITRO_FIRE, c->RIVAL_BURNOUT})
        EXPECT_TRUE(s);
    EXPECT_EQ(c->RIVAL_BURNOUT_MEMBER, 5);
    EXPECT_FALSE(c->FINISH_CALL);

    for (const char* off : {"EFFECT_FULL,FALSE\n", "EFFECT_FULL,true\n", ""}) {
        WriteKeys(rates + off);
        c = Load();
        EXPECT_EQ(c->SMOKE_RATE_PARM, 0.5f) << off;
        EXPECT_EQ(c->SPARK_RATE_PARM, -1.0f) << off;
        EXPECT_FALSE(c->RIVAL_SMOKE) << off;
    }
}

TEST_F(ConfigTest, SingletonAndFixedTexts) {
    {
        clConfig c;
        EXPECT_EQ(clConfig::getInstance(), &c);
        EXPECT_EQ(c.getVersionString(), "VRX5C1-1-QZ-HDD0-A34");
        EXPECT_EQ(c.getReleaseDate(), "03/01/2011  TUE  19:08:26");
        EXPECT_EQ(c.getRevisionString(), "REV. 1.00.");
        EXPECT_EQ(c.getGhostDummyIdOffset(), 43);
    }
    EXPECT_EQ(clConfig::getInstance(), nullptr);
    EXPECT_STREQ(CONFIG_FILE, "data/csv/config.csv");
}

TEST(ConfigHelpersTest, KeyedValues) {
    clCSVObject t;
    t.loadString("i,42,x\nf,-1.25\nb,TRUE\nshort\nb2,TRUE \n");
    int i = 7;
    float f = 7.0f;
    bool b = false;
    EXPECT_TRUE(GetCSVInt(&i, t, 1, "i"));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(GetCSVFloat(&f, t, 1, "f"));
    EXPECT_EQ(f, -1.25f);
    EXPECT_TRUE(GetCSVBool(&b, t, 1, "b"));
    EXPECT_TRUE(b);
    EXPECT_TRUE(GetCSVBool(&b, t, 1, "b2"));
    EXPECT_FALSE(b);

    // Missing key, short line, bad position or null out: false, out untouched.
    i = 7, f = 7.0f, b = true;
    for (const char* key : {"none", "short"}) {
        EXPECT_FALSE(GetCSVInt(&i, t, 1, key)) << key;
        EXPECT_FALSE(GetCSVFloat(&f, t, 1, key)) << key;
        EXPECT_FALSE(GetCSVBool(&b, t, 1, key)) << key;
    }
    EXPECT_FALSE(GetCSVInt(&i, t, 3, "i"));
    EXPECT_FALSE(GetCSVInt(&i, t, -1, "i"));
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 7.0f);
    EXPECT_TRUE(b);
    EXPECT_FALSE(GetCSVInt(nullptr, t, 1, "i"));
    EXPECT_FALSE(GetCSVFloat(nullptr, t, 1, "f"));
    EXPECT_FALSE(GetCSVBool(nullptr, t, 1, "b"));
    EXPECT_FALSE(GetCSVInt(&i, t, 1, nullptr));
}

}  // namespace
