/*
 * Checks the car sounds by the calls they send to the audio layer, which a recorder keeps as lines
 * of text. A step sends a request, takes the log and compares it with the expected lines. Loading,
 * muting and the recorder's list of playing sounds last from call to call, so the steps depend on
 * their order. The final test covers the rival's engine sound and needs no recorder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/AudioRecorder.h"
#include "engine/ekCSE.h"

namespace {

using nsAudioRecorder::Log;

// Empties the log as it hands it over, so each check sees only the calls made since the last one.
std::vector<std::string> Take() {
    std::vector<std::string> l = Log;
    Log.clear();
    return l;
}

bool Has(const std::vector<std::string>& l, const std::string& s) {
    return std::find(l.begin(), l.end(), s) != l.end();
}

ek::CInfoSEMc Request() {
    ek::CInfoSEMc q;
    q.Init(true, false);
    q.Config(0.8f, 0.94f, 0.975f, 1.0f, 1.0f, 0.91f, 0);
    return q;
}

}  // namespace

// A scripted race of a few frames: load, start, requests with surface changes,
// shifts and hits, the goal's mute, and the end.
TEST(ekCSE, ScriptedRaceCallLog) {
    nsAudioRecorder::Clear();
    ek::CSE::Init();
    ek::CSE::Mc_Load(3, 0, 0);
    ek::CSE::Mc_Load(3, 0, 0);  // loads once
    ek::CSE::Mc_Start();
    const std::vector<std::string> start = Take();
    ASSERT_GE(start.size(), 4u);
    EXPECT_EQ(start[0], "EngineInitialize 0 3 0");
    EXPECT_EQ(start[1], "LoopInitialize 0 0 0");
    EXPECT_EQ(start[2], "EnginePlay 0");
    EXPECT_EQ(start[3], "EngineSetRpm 0 1000");
    EXPECT_TRUE(Has(start, "PlayNitro 4"));

    ek::CInfoSEMc q = Request();
    // 12000 lies above the rev limit and reaches the audio layer as 8999. The change from surface
    // 0 to 1 further down starts road sound 0.
    q.fEngRev = 12000;
    q.fEngVol = 0.5f;
    q.bAccelOn = q.bAccelOff = 1;
    q.nSurfacePrev = 0;
    q.nSurface = 1;
    q.fRoadVol = 0.25f;
    q.nRoadFreq = 100;
    ek::CSE::SetBasePos({1, 2, 3}, geo::CMatrix());
    ek::CSE::Mc_Req(&q);
    // The whole sequence is compared, order included: the listener first, then the engine, the
    // loops and the road. PlayRoad stands before the volume and frequency of the same road sound.
    const std::vector<std::string> first = {"ListenerSetOri 0 0 1 0 1 0",
                                            "ListenerSetPos 0 0 0",
                                            "EngineSetRpm 0 8999",
                                            "EngineSetVolPer 0 0.5",
                                            "EngineAccelOn 0",
                                            "EngineAccelOff 0",
                                            "VolumeTurbin 0",
                                            "FrequencyTurbin 0",
                                            "VolumeAir 0",
                                            "FrequencyAir 0",
                                            "VolumeWall 0",
                                            "FrequencyWall 0",
                                            "VolumeBrake 0",
                                            "FrequencyBrake 0",
                                            "VolumeWheelSpin 0",
                                            "FrequencyWheelSpin 0",
                                            "PlayRoad 0",
                                            "VolumeRoad 0 0.25",
                                            "FrequencyRoad 0 100",
                                            "VolumeNitro 2 0",
                                            "FrequencyNitro 2 0",
                                            "VolumeNitro 4 0"};
    EXPECT_EQ(Take(), first);

    // A rev of 150 is raised to the lower limit of 300, and 2500.7 loses its fraction. Going from
    // surface 1 to 0 stops road sound 0, and going from 0 to 2 starts sound 2. Surface 5 on both
    // sides must neither start road sound 4 nor set its volume.
    struct {
        float rev;
        int prev, now;
        std::vector<std::string> want, absent;
    } steps[] = {
        {150, 1, 0, {"EngineSetRpm 0 300", "StopRoad 0"}, {"PlayRoad 4"}},
        {2500.7f, 0, 2, {"EngineSetRpm 0 2500", "PlayRoad 2", "VolumeRoad 2 0", "FrequencyRoad 2 0"}, {}},
        {3000, 5, 5, {}, {"VolumeRoad 4 0", "PlayRoad 4"}},
    };
    for (const auto& s : steps) {
        ek::CInfoSEMc r = Request();
        r.fEngRev = s.rev;
        r.nSurfacePrev = s.prev;
        r.nSurface = s.now;
        ek::CSE::Mc_Req(&r);
        const std::vector<std::string> got = Take();
        for (const std::string& w : s.want) EXPECT_TRUE(Has(got, w)) << w;
        for (const std::string& a : s.absent) EXPECT_FALSE(Has(got, a)) << a;
    }

    // Wall hits on concrete alternate between 60 and 61; a hit sound still
    // playing is not restarted.
    ek::CInfoSEMc hit = Request();
    hit.bWallHit = 1;
    hit.fWallHitVol = 1;
    std::vector<int> ids;
    for (int i = 0; i < 2; ++i) {
        ek::CSE::Mc_Req(&hit);
        // The sound id starts at character 12, right after "OneshotPlay ", and stoi stops at the
        // blank behind it.
        for (const std::string& l : Take())
            if (l.rfind("OneshotPlay", 0) == 0) ids.push_back(std::stoi(l.substr(12)));
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_TRUE((ids[0] == 60 || ids[0] == 61) && (ids[1] == 60 || ids[1] == 61));
    nsAudioRecorder::Playing = {60, 61};
    ek::CSE::Mc_Req(&hit);
    for (const std::string& l : Take()) EXPECT_EQ(l.rfind("OneshotPlay", 0), std::string::npos) << l;
    nsAudioRecorder::Playing.clear();

    // Goal: the first request of the state passes, then every step ends muted.
    for (int frame = 0; frame < 3; ++frame) {
        ek::CInfoSEMc r = Request();
        r.fEngRev = 4000;
        ek::CSE::Mc_Req(&r);
        // The cancel is followed at once by a new mute, so the request of the next frame finds the
        // sounds muted again. The rpm line therefore appears in frame 0 only, while the zero
        // volume is sent in each frame.
        ek::CSE::MuteCancelAll();
        ek::CSE::MuteAll();
        const std::vector<std::string> got = Take();
        EXPECT_EQ(Has(got, "EngineSetRpm 0 4000"), frame == 0) << frame;
        EXPECT_TRUE(Has(got, "EngineSetVolPer 0 0")) << frame;
    }

    ek::CSE::StopAll();
    const std::vector<std::string> stop = Take();
    EXPECT_EQ(stop.front(), "EngineStop 0");
    EXPECT_EQ(stop.back(), "OneshotStop 54");
    ek::CSE::ReleaseAll();
    EXPECT_EQ(Take(), (std::vector<std::string>{"EngineRelease 0", "LoopRelease"}));
    // After the release nothing is loaded, so a second release, a stop and a request must pass
    // without a single call.
    ek::CSE::ReleaseAll();
    ek::CSE::StopAll();
    ek::CSE::Mc_Req(&q);
    EXPECT_TRUE(Take().empty());
    nsAudioRecorder::bOn = false;
}

TEST(ekCSE, NitroOneShots) {
    nsAudioRecorder::Clear();
    ek::CSE::Init();
    ek::CSE::Mc_Load(1, 0, 0);
    Take();
    ek::CInfoSEMc q = Request();
    q.bNitroStart = 1;
    // 53 is marked as playing and 54 is not: the nitro start plays 52 and stops only the one that
    // sounds.
    nsAudioRecorder::Playing = {53};
    ek::CSE::Mc_Req(&q);
    std::vector<std::string> got = Take();
    EXPECT_TRUE(Has(got, "OneshotPlay 52 0.95 0"));
    EXPECT_TRUE(Has(got, "OneshotStop 53"));
    EXPECT_FALSE(Has(got, "OneshotStop 54"));
    nsAudioRecorder::Playing.clear();
    q.bNitroStart = 0;
    q.bNitroEnd = 1;
    q.bAccelPump = 1;
    ek::CSE::Mc_Req(&q);
    got = Take();
    EXPECT_TRUE(Has(got, "OneshotPlay 53 0.89 6500"));
    EXPECT_TRUE(Has(got, "OneshotPlay 54 0.99 2200"));
    ek::CSE::ReleaseAll();
    nsAudioRecorder::bOn = false;
}

TEST(ekCRivalSE, FiveSpeedSaw) {
    ek::CRivalSE s;
    // Five gears share the top speed of 10000, 2000 each, and the value is 8900 * speed / (2000 *
    // (gear + 1)). So 2500 gives 8900 * 0.625 = 5562.5 in gear 1, and 1300 shifts back down to
    // 8900 * 0.65 = 5785.
    s.Init(10000, 8900, 1);
    s.SetFirst(0);
    struct {
        float speed, value;
        int gear;
    } steps[] = {{1000, 4450, 0}, {2500, 5562.5f, 1}, {1300, 5785, 0}};
    for (const auto& st : steps) {
        s.Drive({}, st.speed);
        EXPECT_NEAR(s.fValue, st.value, 0.1f) << st.speed;
        EXPECT_EQ(s.nGear, st.gear) << st.speed;
    }
    ek::CTenSE ten;
    ten.Set(0);
    EXPECT_EQ(ten.nFreq, 52000);
    EXPECT_EQ(ten.fVol, 1);
    EXPECT_FLOAT_EQ(ten.fVol2, 0.75f);
}
