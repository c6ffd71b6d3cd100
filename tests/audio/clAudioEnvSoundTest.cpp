// The environment sounds on the real sound library (core stepped by the
// test, no device): the zones of point and line emitters, the manager's
// per-frame rules (the cap of four, once per lap, speed, race end, attract
// demo, reverberant stretches) with a scripted race, and the placement files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/clAudioEnvSound.h"
#include "audio/clAudioEnvSoundPeers.h"
#include "mkdata/EnvironmentSound.h"
#include "mkdata/Mkdata.h"
#include "mkdata/Sound3DConfig.h"
#include "sound/LibHarness.h"
#include "sound/VoSound2_3D.h"
#include "support/TestSupport.h"

namespace {

using namespace nsAudio;
using nsMkdata::stEnvPlacement;

// ---- zones: geometry only ----

TEST(clAudioEnvSoundZone, PointAndLineEdges) {
    clAudioEnvSoundPoint point(clVector3f(0, 10, 0), 5, 1, 2);
    clAudioEnvSoundLine line(clVector3f(0, 0, 0), clVector3f(10, 0, 0), 3, 2, 0);
    clAudioEnvSoundLine dot(clVector3f(4, 0, 4), clVector3f(4, 0, 4), 3, 2, 0);
    struct {
        clAudioEnvSoundData* e;
        clVector3f pos;
        bool inside;
    } const cases[] = {
        {&point, {5, 10, 0}, true},        // exactly the radius away
        {&point, {3, 10, 4}, true},        // radius 5 across x and z
        {&point, {5.01f, 10, 0}, false},   // just beyond
        {&point, {0, 9.9f, 0}, true},      // 0.1 below the centre still counts
        {&point, {0, 9.89f, 0}, false},    // 0.11 below does not
        {&point, {0, 12, 0}, true},        // the top of the band
        {&point, {0, 12.01f, 0}, false},   // above it
        {&point, {0, 11, 0}, true},        // the height is not part of the radius
        {&line, {5, 100, 3}, true},        // beside the middle, at any height
        {&line, {5, 0, -3.01f}, false},    // beyond the band
        {&line, {-3, 0, 0}, true},         // before the start: distance to the start
        {&line, {-2.2f, 0, 2.2f}, false},  // 3.11 from the start
        {&line, {12, 0, 2}, true},         // past the end: distance to the end
        {&line, {13.1f, 0, 0}, false},
        {&dot, {7, -50, 4}, true},         // equal ends: a point zone without height limit
        {&dot, {4, 50, 7.01f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tone " << c.e->GetTone() << " at " << c.pos.x << "," << c.pos.y << ","
                                        << c.pos.z);
        const float r = c.e == &point ? 5.0f : 3.0f;
        EXPECT_EQ(c.e->CheckStart(c.pos, r, 2), c.inside);
        EXPECT_EQ(c.e->CheckEnd(c.pos, r, 2), !c.inside);
    }
    EXPECT_FLOAT_EQ(clAudioEnvSoundLine::CalcLineLength({5, 4, 3}, {0, 0, 0}, {10, 0, 0}), 5.0f);
    EXPECT_FLOAT_EQ(clAudioEnvSoundLine::CalcLineLength({-3, 0, 4}, {0, 0, 0}, {10, 0, 0}), 5.0f);
    EXPECT_FLOAT_EQ(clAudioEnvSoundLine::CalcLineLength({1, 1, 1}, {1, 1, 4}, {1, 1, 4}), 3.0f);
}

// ---- placement files ----

std::string WithCount(std::string file, int32_t count) {
    std::memcpy(&file[0], &count, 4);
    return file;
}

TEST(clAudioEnvSoundPlacement, OnlyCompleteRecordsAreRead) {
    stEnvPlacement p;
    p.tone = 6;
    p.a = {1, 2, 3};
    p.b = {4, 5, 6};
    p.radius = 7;
    p.height = 8;
    p.volume = 0.5f;
    const std::vector<stEnvPlacement> two = {p, p};
    const std::string whole = nsMkdata::EnvPlacementBytes(two);
    struct {
        const char* what;
        std::string file;
        size_t records;
    } const cases[] = {
        {"as written", whole, 2},
        {"count beyond the records", WithCount(whole, 1000), 2},
        {"count below the records", WithCount(whole, 1), 1},
        {"negative count", WithCount(whole, -5), 0},
        {"count of the most negative", WithCount(whole, INT32_MIN), 0},
        {"last record cut", whole.substr(0, whole.size() - 1), 1},
        {"header only", whole.substr(0, 12), 0},
        {"count cut", whole.substr(0, 3), 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<stEnvSoundRecord> r = ReadEnvSoundRecords(c.file);
        ASSERT_EQ(r.size(), c.records);
        if (!r.empty()) {
            EXPECT_EQ(r[0].tone, 6u);
            EXPECT_FLOAT_EQ(r[0].start[2], 3);
            EXPECT_FLOAT_EQ(r[0].end[0], 4);
            EXPECT_FLOAT_EQ(r[0].radius, 7);
            EXPECT_FLOAT_EQ(r[0].height, 8);
            EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
        }
    }
}

TEST(clAudioEnvSoundPlacement, GeneratedCitiesPlaceTheirEmittersBesideTheLine) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("sound/environment", dir.path(), error)) << error;
    const std::string base = dir.path() + "/" + ENV_PLACEMENT_DIR;
    EXPECT_TRUE(ReadEnvSoundRecords(nsTest::ReadFile(base + "-----.bin")).empty());
    for (int c = 1; c < ENV_COURSE_NUM; ++c) {
        SCOPED_TRACE(COURSE_LIST[c]);
        const std::vector<stEnvSoundRecord> r = ReadEnvSoundRecords(nsTest::ReadFile(base + COURSE_LIST[c] + ".bin"));
        ASSERT_GT(r.size(), 10u);
        EXPECT_EQ(r[0].tone, 19u);  // the start line
        int lines = 0, rush = 0;
        for (const stEnvSoundRecord& e : r) {
            EXPECT_LT(e.tone, uint32_t(nsMkdata::kEnvironmentToneNum));
            EXPECT_GT(e.radius, 0);
            lines += e.kind == 1;
            rush += e.tone == 11 && e.kind == 1;
        }
        EXPECT_EQ(lines, 3);
        EXPECT_EQ(rush, 1);
    }
}

// ---- the manager on the library, with a scripted race ----

struct stScriptedRace : clAudioEnvSoundPeers {
    bool attract = false, finished = false, timeUp = false, line = true, tracked = true;
    int scene = 21;
    float speed = 0;
    stTrack track;
    unsigned reverbFrom = 1000000;  // points at and after this one are reverberant
    float matrix[16] = {};

    bool isAttractDemo() const override { return attract; }
    bool isRaceFinished() const override { return finished; }
    bool isTimeUp() const override { return timeUp; }
    int getScene() const override { return scene; }
    float getSpeed() const override { return speed; }
    bool hasLine() const override { return line; }
    bool getOwnTrack(stTrack& t) const override {
        t = track;
        return tracked;
    }
    unsigned getAttribute(int point) const override { return unsigned(point) >= reverbFrom ? 1u : 0u; }
    void getCarMatrix(float m[16]) const override {
        for (int i = 0; i < 16; ++i) m[i] = matrix[i];
    }
};

stEnvPlacement Point(uint32_t tone, clVector3f c, float radius, float height = 10) {
    stEnvPlacement p;
    p.tone = tone;
    p.a = {c.x, c.y, c.z};
    p.radius = radius;
    p.height = height;
    return p;
}
stEnvPlacement Line(uint32_t tone, clVector3f a, clVector3f b, float radius) {
    stEnvPlacement p;
    p.tone = tone;
    p.kind = 1;
    p.a = {a.x, a.y, a.z};
    p.b = {b.x, b.y, b.z};
    p.radius = radius;
    return p;
}

TEST(clAudioEnvSoundNoLibrary, WithoutASoundStartTheManagerIsQuietAndHarmless) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("sound/environment", dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    stScriptedRace race;
    clAudioEnvSoundPeers::set(&race);
    testing::internal::CaptureStdout();
    {
        clAudioEnvSound env;
        env.SetStage(1);
        EXPECT_FALSE(env.GetEmitters().empty());
        for (int i = 0; i < 3; ++i) env.Update();
        for (const clAudioEnvSoundData* e : env.GetEmitters()) EXPECT_EQ(e->GetRequestId(), 0u);
        EXPECT_EQ(play_max, 0);
        // The car inside a point emitter's zone: its key-on fails as with no
        // bank (it used to call into the library that was never started).
        race.speed = 100;
        for (const clAudioEnvSoundData* e : env.GetEmitters()) {
            const auto* point = dynamic_cast<const clAudioEnvSoundPoint*>(e);
            if (!point) continue;
            race.track.pos = point->GetPos();
            env.Update();
            env.Update();
            EXPECT_EQ(e->GetRequestId(), 0u);
        }
        EXPECT_LE(play_max, 1);
        race.finished = true;
        env.Update();
        EXPECT_TRUE(env.IsStopped());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    clAudioEnvSoundPeers::set(nullptr);
}

class EnvSound : public nsSoundFixture::clLibTest {
protected:
    void SetUp() override {
        clLibTest::SetUp();
        m_3d = nsMkdata::Sound3DConfigBytes(nsMkdata::Game3DConfig());
        ASSERT_EQ(voSound2_3DInit(m_3d.data(), m_3d.size()), VOD_SOUND2_OK);
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), "data/sound/jp/sample/SE_ENVIRONMENT.vbk",
                                            nsMkdata::SoundBankBytes(nsMkdata::kEnvironmentBankId,
                                                                     nsMkdata::GameEnvironmentTones()),
                                            error))
            << error;
        clAudioEnvSoundPeers::set(&m_race);
    }
    void TearDown() override {
        {
            nsSoundFixture::clBlockPump pump;
            m_env.reset();
        }
        clAudioEnvSoundPeers::set(nullptr);
        m_cwd.reset();
        voSound2_3DQuit();
        clLibTest::TearDown();
    }
    // The manager with these emitters on course 1 (read at its construction).
    void Stage(const std::vector<stEnvPlacement>& records) {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteDataFile(m_dir.path(), std::string(ENV_PLACEMENT_DIR) + "chicago.bin",
                                            nsMkdata::EnvPlacementBytes(records), error));
        {
            nsSoundFixture::clBlockPump pump;
            m_env.reset();
        }
        m_env.reset(new clAudioEnvSound());
        m_env->SetStage(1);
    }
    // Frames with the car at pos: the manager's step, then the library's and a core block.
    void Step(clVector3f pos, int n = 1) {
        m_race.track.pos = pos;
        for (int i = 0; i < n; ++i) {
            m_env->Update();
            Frames(1);
        }
    }
    bool Playing(size_t i) const { return m_env->GetEmitters().at(i)->isPlay(); }
    std::vector<bool> PlayingAll() const {
        std::vector<bool> v;
        for (size_t i = 0; i < m_env->GetEmitters().size(); ++i) v.push_back(Playing(i));
        return v;
    }
    // Lets emitter i's voice end by itself, without a manager step.
    void EndVoice(size_t i) {
        voSound2_3DKeyOff(m_env->GetEmitters().at(i)->GetRequestId());
        for (int k = 0; k < 400 && Playing(i); ++k) Frames(1);
        ASSERT_FALSE(Playing(i));
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::string m_3d;
    stScriptedRace m_race;
    std::unique_ptr<clAudioEnvSound> m_env;
};

TEST_F(EnvSound, AtMostFourCountedEmittersPlayAndUncountedOnesStillStart) {
    Stage({Point(1, {0, 0, 0}, 50), Point(2, {1, 0, 0}, 50), Point(3, {2, 0, 0}, 50), Point(4, {3, 0, 0}, 50),
           Point(5, {4, 0, 0}, 50), Point(27, {5, 0, 0}, 50), Point(10, {6, 0, 0}, 50)});
    Step({0, 0, 0}, 3);
    EXPECT_EQ(PlayingAll(), std::vector<bool>({true, true, true, true, false, true, true}));
    EXPECT_EQ(play_max, 4);
    // A place among the four frees when one leaves its zone: the fifth takes it.
    Stage({Point(1, {0, 0, 0}, 5), Point(2, {1, 0, 0}, 50), Point(3, {2, 0, 0}, 50), Point(4, {3, 0, 0}, 50),
           Point(5, {4, 0, 0}, 50)});
    Step({0, 0, 0}, 2);
    EXPECT_EQ(PlayingAll(), std::vector<bool>({true, true, true, true, false}));
    Step({20, 0, 0}, 2);
    EXPECT_EQ(PlayingAll(), std::vector<bool>({false, true, true, true, true}));
    EXPECT_EQ(play_max, 4);
}

TEST_F(EnvSound, AVoiceEndingAsTheCarLeavesCountsDownOnce) {
    Stage({Point(1, {0, 0, 0}, 10), Point(2, {15, 0, 0}, 10)});
    Step({7, 0, 0});
    ASSERT_EQ(PlayingAll(), std::vector<bool>({true, true}));
    ASSERT_EQ(play_max, 2);
    EndVoice(0);
    Step({20, 0, 0});
    EXPECT_EQ(play_max, 1);
    EXPECT_EQ(PlayingAll(), std::vector<bool>({false, true}));
    Step({40, 0, 0});
    EXPECT_EQ(play_max, 0);
    EXPECT_EQ(PlayingAll(), std::vector<bool>({false, false}));
}

TEST_F(EnvSound, TheStartCheerPlaysOncePerLap) {
    Stage({Point(19, {0, 0, 0}, 20)});
    m_race.track.lap = 1;
    Step({0, 0, 0});
    ASSERT_TRUE(Playing(0));
    // It plays out (1.5 s) with the car still in its zone, and does not start again.
    for (int k = 0; k < 400 && Playing(0); ++k) Step({0, 0, 0});
    ASSERT_FALSE(Playing(0));
    Step({0, 0, 0}, 5);
    EXPECT_FALSE(Playing(0));
    m_race.track.lap = 2;
    Step({0, 0, 0});
    EXPECT_TRUE(Playing(0));
}

TEST_F(EnvSound, TheRushOfSpeedNeedsSpeedAndThenPlaysOut) {
    Stage({Line(11, {0, 0, 0}, {100, 0, 0}, 5)});
    m_race.speed = 49.9f;
    Step({50, 0, 1}, 2);
    EXPECT_FALSE(Playing(0));
    m_race.speed = 50;
    Step({50, 0, 1});
    ASSERT_TRUE(Playing(0));
    // Slower and out of its zone, it keeps playing.
    m_race.speed = 10;
    Step({50, 0, 30}, 5);
    EXPECT_TRUE(Playing(0));
    EXPECT_EQ(play_max, 0);  // not counted
}

TEST_F(EnvSound, TheRaceEndStopsEveryEmitterUntilTheNextStage) {
    for (int end = 0; end < 2; ++end) {
        SCOPED_TRACE(end == 0 ? "race finished" : "time up");
        Stage({Point(1, {0, 0, 0}, 50), Line(2, {-10, 0, 0}, {10, 0, 0}, 50), Point(27, {0, 0, 0}, 50),
               Line(11, {-10, 0, 0}, {10, 0, 0}, 50)});
        m_race.speed = 100;
        Step({0, 0, 0}, 2);
        ASSERT_EQ(PlayingAll(), std::vector<bool>(4, true));
        (end == 0 ? m_race.finished : m_race.timeUp) = true;
        Step({0, 0, 0});
        EXPECT_EQ(PlayingAll(), std::vector<bool>(4, false));
        EXPECT_TRUE(m_env->IsStopped());
        m_race.finished = m_race.timeUp = false;
        Step({0, 0, 0}, 3);
        EXPECT_EQ(PlayingAll(), std::vector<bool>(4, false));
        m_env->SetStage(1);
        Step({0, 0, 0});
        EXPECT_EQ(PlayingAll(), std::vector<bool>(4, true));
    }
}

TEST_F(EnvSound, NothingSoundsOutsideARace) {
    Stage({Point(1, {0, 0, 0}, 50)});
    struct {
        const char* what;
        int scene;
        bool line, attract;
        bool plays;
    } const cases[] = {
        {"before the race scenes", 20, true, false, false}, {"after them", 24, true, false, false},
        {"no course line", 22, false, false, false},        {"attract demo", 21, true, true, false},
        {"race scene 23", 23, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_env->SetStage(1);
        m_race.scene = c.scene;
        m_race.line = c.line;
        m_race.attract = c.attract;
        Step({0, 0, 0}, 2);
        EXPECT_EQ(Playing(0), c.plays);
        m_race.attract = false;
    }
    // During the attract demo the stage builds no emitters at all.
    m_race.attract = true;
    m_env->SetStage(1);
    EXPECT_TRUE(m_env->GetEmitters().empty());
    m_race.attract = false;
    m_env->Reset();
    EXPECT_TRUE(m_env->GetEmitters().empty());
}

TEST_F(EnvSound, AFailedKeyOnTakesNoPlaceAmongTheFour) {
    // Tones the bank does not have: their key-ons fail every frame.
    Stage({Point(90, {0, 0, 0}, 50), Point(91, {0, 0, 0}, 50), Point(92, {0, 0, 0}, 50), Point(93, {0, 0, 0}, 50),
           Point(5, {0, 0, 0}, 50), Point(94, {0, 0, 0}, 50, 10)});
    Step({0, 0, 0}, 3);
    EXPECT_EQ(PlayingAll(), std::vector<bool>({false, false, false, false, true, false}));
    EXPECT_EQ(play_max, 1);
    // Without the bank nothing plays, nothing counts, nothing fails.
    std::remove("data/sound/jp/sample/SE_ENVIRONMENT.vbk");
    Stage({Point(1, {0, 0, 0}, 50), Point(19, {0, 0, 0}, 50)});
    Step({0, 0, 0}, 3);
    EXPECT_EQ(PlayingAll(), std::vector<bool>({false, false}));
    EXPECT_EQ(play_max, 0);
    EXPECT_FALSE(m_env->GetEmitters()[1]->IsPlayed());
}

TEST_F(EnvSound, ListenerAndReverbFollowTheCarAndTheLine) {
    Stage({});
    m_race.track.pos = {1, 2, 3};
    m_race.track.point = 4;
    m_race.reverbFrom = 5;
    m_race.matrix[2] = 0.5f;
    m_race.matrix[6] = 0.25f;
    m_race.matrix[10] = -0.75f;
    Step({1, 2, 3});
    const VOS_SOUND2_3D_LISTENER& l = m_env->GetListener();
    EXPECT_FLOAT_EQ(l.vPos.z, 3);
    EXPECT_FLOAT_EQ(l.vHead.x, -0.5f);
    EXPECT_FLOAT_EQ(l.vHead.y, 0.25f);
    EXPECT_FLOAT_EQ(l.vHead.z, -0.75f);
    EXPECT_FLOAT_EQ(l.vUp.y, 1);
    EXPECT_EQ(l.nMicType, -1);
    EXPECT_FALSE(m_env->IsReverb());
    m_race.track.point = 5;
    Step({1, 2, 3});
    EXPECT_TRUE(m_env->IsReverb());
    // An entry the line does not track leaves the switch as it is.
    m_race.tracked = false;
    m_race.track.point = 0;
    Step({1, 2, 3});
    EXPECT_TRUE(m_env->IsReverb());
    m_race.tracked = true;
    Step({1, 2, 3});
    EXPECT_FALSE(m_env->IsReverb());
    // A car matrix without a heading: the listener faces +x.
    for (float& m : m_race.matrix) m = 0;
    Step({1, 2, 3});
    EXPECT_FLOAT_EQ(m_env->GetListener().vHead.x, 1);
}

}  // namespace
