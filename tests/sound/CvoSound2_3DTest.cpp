// The 3D evaluator against the built-in set's numbers, the 3D configuration
// file (good and damaged images) and the per-set settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mkdata/Sound3DConfig.h"
#include "sound/VoSound2_3D.h"

namespace {

// Drives a 3D sound evaluator through its free functions, which share one hidden state that must
// be initialised before use and quit before it can be initialised again. The fixture starts that
// state from no data, so each fixture test begins on the built-in values and ends with it
// released. Evaluation tests place an emitter round a listener at the origin that faces +z with +y
// up, then compare the returned parameters with numbers worked out by hand. Configuration tests
// turn a descriptor into bytes, load them and read the tables back.
VOS_SOUND2_3D_LISTENER Listener() {
    VOS_SOUND2_3D_LISTENER l = {};
    l.vHead = {0, 0, 1};
    l.vUp = {0, 1, 0};
    return l;
}
// Fields not set here stay zero, so with the listener at the origin the distance is simply the
// length of (x, y, z).
VOS_SOUND2_3D_EMITTER Emitter(float x, float y, float z, voVECTOR3 vel = {0, 0, 0}) {
    VOS_SOUND2_3D_EMITTER e = {};
    e.vPos = {x, y, z};
    e.vVec = vel;
    return e;
}

class Sound3D : public ::testing::Test {
protected:
    // Initialising without data reports DATA_NULL but still leaves a running evaluator on the
    // built-in values, so this code is the expected outcome here. ASSERT makes a different answer
    // skip the test body.
    void SetUp() override { ASSERT_EQ(voSound2_3DInit(nullptr, 0), VOD_SOUND2_ERROR_3D_CONFIG_DATA_NULL); }
    void TearDown() override { voSound2_3DQuit(); }
    // Evaluates against parameter set 0 (the fourth argument). The result starts zeroed, so a
    // refused call is reported by the EXPECT and the caller still compares defined values.
    VOS_SOUND2_3D_RETPARAM Eval(const VOS_SOUND2_3D_EMITTER& e, int channels = 1) {
        VOS_SOUND2_3D_RETPARAM r = {};
        const VOS_SOUND2_3D_LISTENER l = Listener();
        EXPECT_EQ(voSound2_3DGetParameterChNum(channels, &l, &e, 0, 0, 1, 0, &r), VOD_SOUND2_OK);
        return r;
    }
    // Replaces the configuration of an evaluator that is already running, whereas the damaged
    // images below go in through voSound2_3DInit.
    static int Load(const nsMkdata::st3DConfigDesc& d) {
        const std::string b = nsMkdata::Sound3DConfigBytes(d);
        return voSound2_3DSetConfig(b.data(), b.size());
    }
};

// Uses plain TEST because the fixture would initialise the evaluator. It also relies on the other
// tests quitting in TearDown, since the state outlives a test.
TEST(Sound3DNoEvaluator, EveryCallAnswersNotInitialized) {
    VOS_SOUND2_3D_LISTENER l = Listener();
    VOS_SOUND2_3D_EMITTER e = Emitter(0, 0, 1);
    VOS_SOUND2_3D_RETPARAM r;
    EXPECT_EQ(voSound2_3DGetParameterChNum(1, &l, &e, 0, 0, 1, 0, &r), VOD_SOUND2_ERROR_3D_NOT_INITIALIZED);
    EXPECT_EQ(voSound2_3DSetFrameTime(16), VOD_SOUND2_ERROR_3D_NOT_INITIALIZED);
    EXPECT_EQ(voSound2_3DSetGameRange(1), VOD_SOUND2_ERROR_3D_NOT_INITIALIZED);
    // This getter returns the value itself and has no room for an error code, so 0 stands for "not
    // initialised".
    EXPECT_EQ(voSound2_3DGetSonicSpeed(), 0.0f);
    EXPECT_EQ(voSound2_3DQuit(), VOD_SOUND2_ERROR_3D_NOT_INITIALIZED);
}

TEST_F(Sound3D, AzimuthRoundTheListener) {
    // Angles grow towards -x, so (-10, 10) gives 45 and (10, 0) gives -90. Straight behind has to
    // come out as -180, as +180 would fail the comparison.
    const struct {
        float x, z, angle;
    } cases[] = {{0, 10, 0}, {-10, 0, 90}, {10, 0, -90}, {0, -10, -180}, {-10, 10, 45}};
    for (const auto& c : cases) EXPECT_NEAR(Eval(Emitter(c.x, 0, c.z)).fAngle, c.angle, 1e-3) << c.x << "," << c.z;
}

TEST_F(Sound3D, BuiltInDistanceRows) {
    // 7.5 m: halfway between rows 1 and 2.
    VOS_SOUND2_3D_RETPARAM r = Eval(Emitter(0, 0, 7.5f));
    // Gains are interpolated, not decibels: the mean of 1 and 0.708 is 0.854, or -1.37 dB, while
    // halfway between 0 and -3 dB would be -1.5 dB.
    EXPECT_NEAR(r.fDistVol, 0.854f, 1e-3);
    EXPECT_NEAR(r.fDistDecibel, -1.37f, 0.01);
    // Reads column 3 of a matrix stored in rows of six, that is indices 3, 9, 15 and so on up to
    // 33.
    for (int row = 0; row < 6; ++row) EXPECT_NEAR(r.fMatrix[6 * row + 3], 0.376f, 1e-3);
    EXPECT_NEAR(r.fReverb, 0, 1e-4);
    EXPECT_NEAR(r.fLowPass, 0.85f, 1e-4);
    EXPECT_NEAR(r.fPrior, 0.85f, 1e-4);
    EXPECT_FLOAT_EQ(r.fHighPass, 1);
    // At the listener: full level, filters open.
    r = Eval(Emitter(0, 0, 0));
    EXPECT_NEAR(r.fDistVol, 1, 1e-5);
    EXPECT_NEAR(r.fLowPass, 1, 1e-5);
    // Beyond 900 m: row 9's values.
    r = Eval(Emitter(0, 0, 1000));
    // A gain of 0.000316 is -70 dB. Past the last row the values hold instead of being
    // extrapolated.
    EXPECT_NEAR(r.fDistVol, 0.000316f, 2e-6);
    EXPECT_NEAR(r.fReverb, 90, 1e-4);
    EXPECT_NEAR(r.fLowPass, 0.1f, 1e-5);
}

TEST_F(Sound3D, ConeAndDynamics) {
    const VOS_SOUND2_3D_LISTENER l = Listener();
    VOS_SOUND2_3D_EMITTER e = Emitter(0, 0, 2);
    // At 2 m the built-in distance gain is still 1, so the whole -0.5 dB comes from the cone.
    e.fConeAngle = 75;
    float d = 0;
    ASSERT_EQ(voSound2_3DGetVolDecibel(&l, &e, 0, &d), VOD_SOUND2_OK);
    EXPECT_NEAR(d, -0.5f, 1e-4);
    // Threshold -12, rate 0.5: -6 dB (20 m) becomes -9 dB; rate 1 keeps it.
    e = Emitter(0, 0, 20);
    ASSERT_EQ(voSound2_3DGetVolDecibel(&l, &e, 0, &d), VOD_SOUND2_OK);
    EXPECT_NEAR(d, -6, 1e-3);
    // The reading before this call pins the default rate. The rate scales only the part above the
    // threshold: -6 dB lies 6 dB over -12, half of that is 3, and -12 + 3 gives -9.
    ASSERT_EQ(voSound2_3DSetDynamicsRate(0.5f), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2_3DGetVolDecibel(&l, &e, 0, &d), VOD_SOUND2_OK);
    EXPECT_NEAR(d, -9, 1e-3);
}

TEST_F(Sound3D, DopplerAndItsLimit) {
    // 340 m/s, 16 ms frames: sound covers 5.44 units per frame.
    const struct {
        float vz, pitch;
    } cases[] = {{2.72f, 0.5f}, {-2.72f, 1.5f}, {-10, 2}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(Eval(Emitter(0, 0, 10, {0, 0, c.vz})).fPitchRate, c.pitch, 1e-4) << c.vz;
    // Halving the frame time halves the distance sound covers to 2.72 units, so 1.36 now gives the
    // pitch that 2.72 gave before.
    ASSERT_EQ(voSound2_3DSetFrameTime(8), VOD_SOUND2_OK);
    EXPECT_NEAR(Eval(Emitter(0, 0, 10, {0, 0, 1.36f})).fPitchRate, 0.5f, 1e-4);
    EXPECT_EQ(voSound2_3DSetFrameTime(0), VOD_SOUND2_NG);
}

TEST_F(Sound3D, BadListenersAndSetsAreRefused) {
    const VOS_SOUND2_3D_EMITTER e = Emitter(0, 0, 5);
    VOS_SOUND2_3D_RETPARAM r;
    VOS_SOUND2_3D_LISTENER l = Listener();
    // The listener is rebuilt between most cases so that one fault is tested at a time. A zero
    // head vector has its own error code, while a bad up vector or position gives the general one.
    l.vHead = {0, 0, 0};
    EXPECT_EQ(voSound2_3DGetParameterChNum(1, &l, &e, 0, 0, 1, 0, &r), VOD_SOUND2_ERROE_3D_LISTENER_HEAD_ZERO);
    l = Listener();
    l.vUp = {0, 0, 0};
    EXPECT_EQ(voSound2_3DGetParameterChNum(1, &l, &e, 0, 0, 1, 0, &r), VOD_SOUND2_NG);
    // Parallel head and up vectors leave the sideways axis undefined, although neither is zero.
    l.vUp = l.vHead;
    EXPECT_EQ(voSound2_3DGetParameterChNum(1, &l, &e, 0, 0, 1, 0, &r), VOD_SOUND2_NG);
    l = Listener();
    l.vPos.x = std::nanf("");
    EXPECT_EQ(voSound2_3DGetParameterChNum(1, &l, &e, 0, 0, 1, 0, &r), VOD_SOUND2_NG);
    l = Listener();
    // Sets run from 0 to 31, so 32 is the first invalid index.
    EXPECT_EQ(voSound2_3DGetParameterChNum(1, &l, &e, 32, 0, 1, 0, &r), VOD_SOUND2_ERROE_3D_PARAMNO_INVALID);
    EXPECT_EQ(voSound2_3DGetParameterChNum(3, &l, &e, 0, 0, 1, 0, &r), VOD_SOUND2_ERROR_VOICE_INVALID_WAVE_CHNUM);
    EXPECT_EQ(voSound2_3DGetParameterChNum(6, &l, &e, 0, 0, 1, 0, &r), VOD_SOUND2_OK);
}

TEST_F(Sound3D, SilentEmitter) {
    float v[10] = {};
    // Zero gain in all ten rows makes the emitter silent at whatever distance it stands.
    ASSERT_EQ(voSound2_3DSetTableVolume(0, v), VOD_SOUND2_OK);
    const VOS_SOUND2_3D_RETPARAM r = Eval(Emitter(3, 0, 3, {0, 0, 1}));
    EXPECT_EQ(r.fDistVol, 0);
    EXPECT_EQ(r.fReverb, -90);
    // The emitter moves away, which would lower the pitch if Doppler were applied. A silent
    // emitter keeps the neutral 1, and its reverb reads -90 instead of a level.
    EXPECT_EQ(r.fPitchRate, 1);
    EXPECT_EQ(r.fLowPass, 0);
    EXPECT_EQ(r.fPrior, 0);
    for (float m : r.fMatrix) EXPECT_EQ(m, 0);
}

TEST_F(Sound3D, LinesAndCones) {
    VOS_SOUND2_3D_LISTENER l = Listener();
    l.vPos = {4, 5, 0};
    const voVECTOR3 a = {0, 0, 0}, b = {10, 0, 0};
    voVECTOR3 p;
    float len = 0;
    // The nearest point to (4, 5, 0) on the x axis segment is (4, 0, 0), which leaves a length of
    // 5.
    ASSERT_EQ(voSound2_3DLineGetPosition(&l, &a, &b, &p), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(p.x, 4);
    ASSERT_EQ(voSound2_3DLineGetLength(&l, &a, &b, &len), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(len, 5);
    // The projection falls 3 units before the start of the segment, so the answer is clamped to
    // end a.
    l.vPos = {-3, 1, 0};
    ASSERT_EQ(voSound2_3DLineGetPosition(&l, &a, &b, &p), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(p.x, 0);
    ASSERT_EQ(voSound2_3DLineGetPosition(&l, &a, &a, &p), VOD_SOUND2_OK);  // equal ends
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_EQ(voSound2_3DLineGetPosition(&l, nullptr, &b, &p), VOD_SOUND2_ERROR_3D_POSITION_NULL);
    EXPECT_EQ(voSound2_3DLineGetPosition(nullptr, &a, &b, &p), VOD_SOUND2_ERROR_3D_LISTENER_NULL);
    EXPECT_EQ(voSound2_3DLineGetLength(&l, &a, &b, nullptr), VOD_SOUND2_ERROE_3D_LENGTH_NULL);
    const voVECTOR3 lp = {0, 0, 10}, ep = {0, 0, 0}, dir = {1, 0, 0};
    float ang = -1;
    ASSERT_EQ(voSound2_3DGetConeAngle(&lp, &ep, &dir, &ang), VOD_SOUND2_OK);
    EXPECT_NEAR(ang, 90, 1e-3);
    // With both points equal there is no direction to measure. The call still succeeds and has to
    // overwrite the 90 left in ang by the previous call.
    ASSERT_EQ(voSound2_3DGetConeAngle(&ep, &ep, &dir, &ang), VOD_SOUND2_OK);
    EXPECT_EQ(ang, 0);
}

TEST_F(Sound3D, ConfigurationFile) {
    nsMkdata::st3DConfigDesc d = nsMkdata::Game3DConfig();
    // Half the built-in 340, so the value read back can only have come from the file.
    d.sonicSpeed = 170;
    d.dopplerLimit = 0.5f;  // refused: the limit stays 2
    ASSERT_EQ(Load(d), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2_3DGetSonicSpeed(), 170);
    EXPECT_EQ(voSound2_3DGetDopplerLimit(), 2);
    // Set 1 is the near set: full level at 20 m; set 3 keeps the built-in.
    float vol[10];
    ASSERT_EQ(voSound2_3DGetTableVolume(1, vol), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(vol[2], 1);
    EXPECT_EQ(vol[9], 0);  // -90 dB loads as gain 0
    ASSERT_EQ(voSound2_3DGetTableVolume(3, vol), VOD_SOUND2_OK);
    EXPECT_NEAR(vol[2], 0.70795f, 1e-4);
    // A second initialisation is refused and must not reset anything, hence the check that the
    // speed is still 170.
    EXPECT_EQ(voSound2_3DInit(nullptr, 0), VOD_SOUND2_ERROR_3D_ALREADY_INITIALIZED);
    EXPECT_EQ(voSound2_3DGetSonicSpeed(), 170);
}

TEST_F(Sound3D, DamagedConfigurationImages) {
    const auto good = nsMkdata::Game3DConfig();
    struct Case {
        const char* what;
        nsMkdata::st3DConfigDesc d;
        size_t cut;  // bytes kept, 0 = all
        int result, setsLoaded;
    };
    // Copies the good descriptor and changes it through f, so each such case differs from a
    // loadable file in one respect.
    auto with = [&](auto f) {
        nsMkdata::st3DConfigDesc d = good;
        f(d);
        return d;
    };
    // The header takes 32 bytes and a set 304, so 31 bytes miss the header by one, and 32 + 608 +
    // 303 = 943 miss the end of the third set by one: two sets load and the result is still OK. A
    // stride of 400 is accepted and the extra bytes skipped, 300 is too small for a set, and 40
    // sets are capped at 32.
    const Case cases[] = {
        {"version 2.2", with([](auto& d) { d.minor = 2; }), 0, VOD_SOUND2_ERROR_3D_CONFIG_INVALID_VERSION, 0},
        {"endian", with([](auto& d) { d.endian = 0; }), 0, VOD_SOUND2_ERROR_3D_CONFIG_INVALID_ENDIAN, 0},
        {"short header", good, 31, VOD_SOUND2_ERROR_3D_CONFIG_DATA_NULL, 0},
        {"small struct size", with([](auto& d) { d.structSize = 300; }), 0, VOD_SOUND2_ERROR_3D_CONFIG_DATA_NULL, 0},
        {"last set cut", good, 32 + 304 * 2 + 303, VOD_SOUND2_OK, 2},
        {"40 sets", with([](auto& d) { d.sets.resize(40, d.sets[1]); }), 0, VOD_SOUND2_OK, 32},
        {"wide stride", with([](auto& d) { d.structSize = 400; }), 0, VOD_SOUND2_OK, 3},
    };
    for (const Case& c : cases) {
        // Initialising a running evaluator is refused, so the state from SetUp or from the
        // previous case has to go first.
        voSound2_3DQuit();
        std::string b = nsMkdata::Sound3DConfigBytes(c.d);
        if (c.cut) b.resize(c.cut);
        EXPECT_EQ(voSound2_3DInit(b.data(), b.size()), c.result) << c.what;
        // Loaded sets are recognised by row 1's distance (built-in 5, game 10 or 20).
        int loaded = 0;
        for (int s = 0; s < 32; ++s) {
            float dist[10];
            ASSERT_EQ(voSound2_3DGetTableDistance(s, dist), VOD_SOUND2_OK);
            // Set 0 is not judged by its distance but counted whenever the case expects sets at
            // all. For the cut file that makes 1 for set 0 plus 1 for set 1.
            loaded += s == 0 ? (c.setsLoaded > 0) : dist[1] != 5;
        }
        EXPECT_EQ(loaded, c.setsLoaded) << c.what;
        // The defaults still evaluate after a refusal.
        const VOS_SOUND2_3D_LISTENER l = Listener();
        const VOS_SOUND2_3D_EMITTER e = Emitter(0, 0, 7.5f);
        VOS_SOUND2_3D_RETPARAM r;
        EXPECT_EQ(voSound2_3DGetParameterChNum(1, &l, &e, 3, 0, 1, 0, &r), VOD_SOUND2_OK) << c.what;
    }
    // A negative set count loads none.
    voSound2_3DQuit();
    std::string b = nsMkdata::Sound3DConfigBytes(good);
    // Bytes 8 to 11 hold the set count. Four 0xFF bytes read as -1 in either byte order.
    b[8] = b[9] = b[10] = b[11] = char(0xFF);
    EXPECT_EQ(voSound2_3DInit(b.data(), b.size()), VOD_SOUND2_OK);
    float dist[10];
    ASSERT_EQ(voSound2_3DGetTableDistance(1, dist), VOD_SOUND2_OK);
    EXPECT_EQ(dist[1], 5);
}

TEST_F(Sound3D, PerSetSettings) {
    float rev[10], in[10];
    for (float& f : in) f = -90;
    ASSERT_EQ(voSound2_3DSetTableReverb(4, in), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2_3DGetTableReverb(4, rev), VOD_SOUND2_OK);
    EXPECT_EQ(rev[7], -90);
    VOS_SOUND2_3D_CONFIG_PARAM p;
    ASSERT_EQ(voSound2_3DGetConfigParam(4, &p), VOD_SOUND2_OK);
    // The reverb table is set and read in decibels but held as gain, so -90 appears as 0 in the
    // raw parameters and comes back as -90 through the getter.
    EXPECT_EQ(p.table[7].fReverb, 0);
    EXPECT_EQ(voSound2_3DGetTableReverb(32, rev), VOD_SOUND2_ERROE_3D_PARAMNO_INVALID);
    EXPECT_EQ(voSound2_3DGetTableDistance(0, nullptr), VOD_SOUND2_ERROE_3D_DISTANCE_NULL);
    EXPECT_EQ(voSound2_3DSetTableVolume(0, nullptr), VOD_SOUND2_ERROE_3D_VOLUME_NULL);
    ASSERT_EQ(voSound2_3DSetConeGain(2, -6), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2_3DGetConeGain(2), -6);
    // An invalid set yields 0, as this getter returns the gain itself and not a result code.
    EXPECT_EQ(voSound2_3DGetConeGain(40), 0);
    // The global setters share one signature, so a table of function pointers covers them. The
    // last entry shows that a Doppler limit of exactly 1 is still accepted.
    const struct {
        voSINT32 (*set)(voFLOAT);
        float value;
        int result;
    } global[] = {{voSound2_3DSetGameRange, 0, VOD_SOUND2_ERROE_3D_INVALID_GAME_RANGE},
                  {voSound2_3DSetSonicSpeed, -1, VOD_SOUND2_ERROE_3D_INVALID_SONIC_SPEED},
                  {voSound2_3DSetDopplerLimit, 100, VOD_SOUND2_ERROE_3D_INVALID_DOPPLER_LIMIT},
                  {voSound2_3DSetDynamicsRate, 10, VOD_SOUND2_ERROE_3D_INVALID_DYNAMICS_RATE},
                  {voSound2_3DSetDopplerLimit, 1, VOD_SOUND2_OK}};
    for (const auto& g : global) EXPECT_EQ(g.set(g.value), g.result) << g.value;
    EXPECT_EQ(voSound2_3DGetTableNum(), 10);
}

}  // namespace
