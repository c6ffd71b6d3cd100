// The attract demo's replay timeline on the generated recording, with the
// sound call log: fixed skips and voices, the repeated passage on the second
// camera set, slow motion and its rate, cuts, the forced nitro, the
// stereoscopic strength cues, the goal fade, the music and the tear-down.
#include <algorithm>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "attract_console/AttractDemoObject.h"
#include "attract_console/AttractNitroCaution.h"
#include "audio/SNDCallLog.h"
#include "common/FileSaveSystem.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/PixcamImageResourceManager.h"
#include "draw/DrawManager.h"
#include "draw/DrawMotion.h"
#include "draw/Monitor3DTestSupport.h"
#include "game/LineManager.h"
#include "network/Net.h"
#include "particle/XclManager.h"
#include "race_draw/BOManager.h"
#include "race_draw/EffectManager.h"
#include "seq/AttractFixture.h"
#include "seq/RaceScene.h"
#include "seq/attract/SeqAttractDemo.h"
#include "testmode/TestModeFile.h"

namespace {

namespace nsLog = nsAudio::nsSNDCallLog;

class SeqAttractDemoTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(true);
        if (HasFatalFailure() || IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("atract/demo", m_dir.path(), error)) << error;
        nsLog::Clear();
        nsLog::SetRecording(true);
    }
    void TearDown() override {
        nsLog::SetRecording(false);
        nsLog::Clear();
        nsTest::clAttractTest::TearDown();
    }
    // The cue list without one of its lines.
    void DropCue(const std::string& line) {
        const std::string path = m_dir.file("data/atract/save_run/london/london.csv");
        std::string cues = nsTest::ReadFile(path);
        const std::size_t at = cues.find(line);
        ASSERT_NE(at, std::string::npos) << cues;
        cues.erase(at, line.size());
        nsTest::WriteFile(path, cues);
    }
    nsTest::clTestMonitor3D m_monitor{false};
};

bool SameMatrix(const clMatrix44f& a, const clMatrix44f& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

}  // namespace

TEST_F(SeqAttractDemoTest, ReplaysTheTimelineWithItsFixedEventsAndCues) {
    m_app->m_next_seq = 9;
    m_attract->m_bgId = 0;
    {
        // The showcase ends a few records after its slow point (the sample
        // slows down to its last record for seconds).
        std::string param = nsTest::ReadFile(m_dir.file("data/atract/product_param.csv"));
        const std::size_t at = param.find(",0,332,320,");
        ASSERT_NE(at, std::string::npos) << param;
        param.replace(at, 11, ",0,324,320,");
        std::ofstream(m_dir.file("data/atract/product_param.csv"), std::ios::binary) << param;
    }
    std::string error;
    for (const char* w : {"csv/attract/attract2d", "model/attract"})
        ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
    clSeqAttractDemoThread* demo = m_app->CreateFiber<clSeqAttractDemoThread>("");
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(demo->Data().Playable());
    const std::vector<stSlowParam> slowRows = demo->Data().cues.slowList;
    // Switches as the run finds them: the showcase turns them off but for the
    // break objects (its own objects are among them), the replay gets each
    // back from its own saved value.
    clEffectManager* fx = clEffectManager::getInstance();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(clXclManager::getInstance(), nullptr) << "the demo's race plays no authored effects";
    fx->m_bloom_enable = true;
    fx->m_lens_flare_enable = false;
    demo->Scene()->SetMapAnd2dDrawFlag(false);
    demo->Scene()->SetBreakObjectDrawFlag(true);
    // A stereoscopic monitor: the strength follows the recording's cues.
    m_monitor->SetUse3D(true);
    m_monitor->SetSwitch(1);
    m_monitor->Apply();
    SetGraphicsMonitor3D(m_monitor.get());
    std::vector<int> frames, strength;
    std::vector<bool> slow, hudNitro;
    float lowestRate = 2.0f, highestRate = 0.0f;
    std::vector<int> cautionFrames, nitroFrames, faceFrames;
    bool sawReplayCamera = false, drifted = false, lettersStarted = false, switchesOff = true,
         replaySeen = false;
    int showcaseFrames = 0, coneStartedAt = -1;
    for (int guard = 0; guard < 20000 && LiveFibers() > 0; ++guard) {
        Step();
        if (LiveFibers() == 0) break;
        if (m_attract->m_productDemo) {
            ++showcaseFrames;
            drifted = drifted || m_attract->m_productDrift;
            lettersStarted = lettersStarted || demo->DemoFont().motion1()->getFrame() > 0;
            switchesOff = switchesOff && !fx->m_bloom_enable && !fx->m_lens_flare_enable &&
                          demo->Scene()->GetBreakObjectDrawFlag();
            demo->Draw();
            continue;
        }
        demo->Draw();
        const int f = demo->DemoFrame();
        frames.push_back(f);
        slow.push_back(demo->SlowActive());
        strength.push_back(m_monitor->GetSwitch());
        hudNitro.push_back(m_game->m_info2DMeter.bNitroOn != 0);
        if (demo->SlowActive()) {
            lowestRate = std::min(lowestRate, demo->SlowRate());
            highestRate = std::max(highestRate, demo->SlowRate());
        }
        sawReplayCamera = sawReplayCamera || demo->ReplayDone();
        if (showcaseFrames > 0 && !replaySeen) {
            replaySeen = true;
            EXPECT_TRUE(fx->m_bloom_enable);
            EXPECT_FALSE(fx->m_lens_flare_enable);
            EXPECT_FALSE(demo->Scene()->GetMapAnd2dDrawFlag());
            EXPECT_TRUE(demo->Scene()->GetBreakObjectDrawFlag());
        }
        if (demo->NitroCaution().visible) cautionFrames.push_back(f);
        if (demo->NitroShown()) nitroFrames.push_back(f);
        if (demo->Face(0).started() && demo->Face(1).started()) faceFrames.push_back(f);
        if (coneStartedAt < 0 && demo->DemoObject().started()) coneStartedAt = f;
    }
    EXPECT_TRUE(switchesOff);
    EXPECT_TRUE(replaySeen);
    EXPECT_TRUE(lettersStarted);
    // BREAKANIME starts the cone at 2500; NITRO and NITROANIME run 3841..3959;
    // the faces show from one frame before DEMOFACE's start to its stop.
    EXPECT_EQ(coneStartedAt, 2501);  // frames as each frame ends
    ASSERT_FALSE(cautionFrames.empty());
    EXPECT_EQ(cautionFrames.front(), 3841);
    EXPECT_EQ(*std::max_element(cautionFrames.begin(), cautionFrames.end()), 3958);
    ASSERT_FALSE(nitroFrames.empty());
    EXPECT_EQ(nitroFrames.front(), 3841);
    EXPECT_EQ(*std::max_element(nitroFrames.begin(), nitroFrames.end()), 3958);
    ASSERT_FALSE(faceFrames.empty());
    EXPECT_EQ(faceFrames.front(), 3500);
    EXPECT_EQ(*std::max_element(faceFrames.begin(), faceFrames.end()), 3600);
    // The showcase holds its car for 300 counted frames, plays one record a
    // frame up to its slow point (320), then slows it down past record 324.
    EXPECT_GT(showcaseFrames, 620);
    EXPECT_LT(showcaseFrames, 660);
    EXPECT_TRUE(drifted);
    EXPECT_FALSE(m_attract->m_productDrift);
    EXPECT_EQ(nsLog::Count("SNDOneshotPlay(114)"), 1);
    EXPECT_EQ(nsLog::Count("SNDOneshotPlay(24)"), 1);
    ASSERT_GT(frames.size(), 1500u);
    auto next = [&](int f) {
        for (std::size_t i = 0; i + 1 < frames.size(); ++i)
            if (frames[i] == f && frames[i + 1] != f) return frames[i + 1];
        return -1;
    };
    // Built-in skips, the cue list's cut and the one jump back (frames as
    // each frame ends: a skipped frame is never shown).
    EXPECT_EQ(next(2597), 2600);
    EXPECT_EQ(next(2620), 2622);
    EXPECT_EQ(next(2999), 3010);
    for (int hidden : {2598, 2599, 2621, 3000, 3005})
        EXPECT_EQ(std::count(frames.begin(), frames.end(), hidden), 0) << hidden;
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 3750), 2) << "3700..3798 is shown twice";
    EXPECT_EQ(std::count(frames.begin(), frames.end(), 3850), 1);
    EXPECT_TRUE(sawReplayCamera);
    // Slow motion repeats frame numbers inside its passages only.
    int repeats = 0;
    for (std::size_t i = 1; i < frames.size(); ++i)
        if (frames[i] == frames[i - 1] && slow[i]) ++repeats;
    EXPECT_GT(repeats, 50);
    // Its rate stays between the rows' minimum and one step a frame; the
    // table has a row in each camera mode.
    const std::vector<stSlowParam>& rows = slowRows;
    ASSERT_GE(rows.size(), 2u);
    float rowMinimum = 1.0f;
    bool mode[2] = {false, false};
    for (const stSlowParam& r : rows) {
        rowMinimum = std::min(rowMinimum, r.lowestRate);
        if (r.cameraMode == 0 || r.cameraMode == 1) mode[r.cameraMode] = true;
    }
    EXPECT_TRUE(mode[0] && mode[1]);
    EXPECT_GE(lowestRate, rowMinimum);
    EXPECT_LE(highestRate, 1.0f);
    EXPECT_LT(lowestRate, 1.0f);
    // The HUD's nitro is forced on over 3841..3960 (the record copied in a
    // frame belongs to the frame before the one it ends on).
    int forced = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i] - 1 >= 3841 && frames[i] - 1 <= 3960 && !slow[i]) {
            ++forced;
            EXPECT_TRUE(hudNitro[i]) << "frame " << frames[i] - 1;
        }
    EXPECT_GT(forced, 60);
    // The strength: 3D-MAX from frame 4180, 3D-NORMAL again from 4330.
    int maxFrom = -1, normalFrom = -1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (maxFrom < 0 && strength[i] == 2) maxFrom = frames[i];
        if (maxFrom >= 0 && normalFrom < 0 && strength[i] == 1) normalFrom = frames[i];
    }
    EXPECT_EQ(maxFrom, 4180);
    EXPECT_EQ(normalFrom, 4330);
    // The demo runs past the original window: STOP lengthens the end by 60.
    EXPECT_GT(*std::max_element(frames.begin(), frames.end()), 4400);
    EXPECT_EQ(m_app->m_next_seq, 0);
    EXPECT_TRUE(m_game->m_coinStart);
    // Voices once each, the music prepared on the 11th Draw and started, the goal fade once.
    EXPECT_EQ(nsLog::Count("SNDOneshotPlay(115)"), 1);
    EXPECT_EQ(nsLog::Count("SNDOneshotPlay(116)"), 1);
    EXPECT_EQ(nsLog::Count("SNDStreamReady(7,0)"), 1);
    EXPECT_EQ(nsLog::Count("SNDStreamGo(0)"), 1);
    EXPECT_EQ(nsLog::Count("SNDStreamFadeOut(2500)"), 1);  // the attract console's fade time
    EXPECT_GE(nsLog::Count("SNDOneshotStop(114)"), 1);
}

TEST_F(SeqAttractDemoTest, FromFrame2621TheConeGoesAndRivalSlotsChangePlacesUntil2798) {
    // (Also: the markers of car entries 1 to 3 stay on every replay frame.)
    // Straight to the replay, and no slow passage over the exchange: every
    // frame hands the scene whole recorded records.
    ASSERT_TRUE(boost::filesystem::remove(m_dir.file("data/atract/product_player.bin")));
    DropCue("SLOW,2700,2900,1.0,0.05,0.05,0.2,2710,2820,0\n");
    clSeqAttractDemoThread* demo = m_app->CreateFiber<clSeqAttractDemoThread>("");
    ASSERT_NE(demo, nullptr);
    const clAttractDemoData& data = demo->Data();
    ASSERT_TRUE(data.Playable());
    // Entry b + 4 shows slot b, except over the window, where slots 0/4 and 1/3 trade places.
    const int exchanged[7] = {4, 3, 2, 1, 0, 5, 6};
    int inWindow = 0, after = 0;
    bool coneBefore = true, coneAfter = false;
    for (int guard = 0; guard < 5000 && LiveFibers() > 0 && demo->DemoFrame() < 2860; ++guard) {
        const int f = demo->DemoFrame(), k = demo->DataIndex();
        // Whatever cleared them, the markers of entries 1..3 are set every frame.
        for (int e = 1; e <= 3; ++e) m_game->m_player[e].m_carEntered = false;
        Step();
        if (LiveFibers() == 0 || f < 2560 || demo->DemoFrame() == f) continue;
        for (int e = 1; e <= 3; ++e)
            EXPECT_TRUE(m_game->m_player[e].m_carEntered) << "frame " << f << " entry " << e;
        ASSERT_FALSE(demo->SlowActive()) << f;
        if (f < 2621)
            coneBefore = coneBefore && demo->DemoObjectShown();
        else
            coneAfter = coneAfter || demo->DemoObjectShown();
        const bool window = f >= 2621 && f < 2799;
        for (int b = 0; b < 7; ++b) {
            const int slot = window ? exchanged[b] : b;
            const ek::SInfoCarDisp* shown =
                m_game->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(b + 4));
            ASSERT_NE(shown, nullptr);
            ASSERT_LT(static_cast<std::size_t>(k), data.rivalRuns[slot].disp.size());
            EXPECT_TRUE(
                SameMatrix(shown->mBody, data.rivalRuns[slot].disp[static_cast<std::size_t>(k)].mBody))
                << "frame " << f << ": entry " << b + 4 << " should show slot " << slot;
        }
        // The traded slots are apart, so a wrong one would show.
        EXPECT_FALSE(SameMatrix(data.rivalRuns[0].disp[static_cast<std::size_t>(k)].mBody,
                                data.rivalRuns[4].disp[static_cast<std::size_t>(k)].mBody));
        ++(window ? inWindow : after);
        if (HasFailure()) break;
    }
    EXPECT_GT(inWindow, 170);
    EXPECT_GT(after, 50);
    EXPECT_TRUE(coneBefore);
    EXPECT_FALSE(coneAfter) << "the cone is hidden from frame 2621 on";
    KillAll();
}

TEST_F(SeqAttractDemoTest, SlowRowsCarryTheCameraByTheirMode) {
    // Mode 0: the camera slows with the cars (its view lies between the two
    // recorded frames the cars are between); mode 1: it runs on, one recorded
    // frame per drawn frame, while the cars slow down.
    ASSERT_TRUE(boost::filesystem::remove(m_dir.file("data/atract/product_player.bin")));
    clSeqAttractDemoThread* demo = m_app->CreateFiber<clSeqAttractDemoThread>("");
    ASSERT_NE(demo, nullptr);
    const std::vector<stSlowParam> rows = demo->Data().cues.slowList;
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].cameraMode, 0);
    ASSERT_EQ(rows[1].cameraMode, 1);
    const std::vector<ek::SInfoCarCamera>& cams = demo->Data().cameraRun;
    struct {
        int frames = 0, held = 0, camera = -1;
        float lowest = 2.0f, highest = 0.0f;
    } seen[2];
    for (int guard = 0; guard < 5000 && LiveFibers() > 0 && demo->DemoFrame() <= rows[1].end; ++guard) {
        const int f = demo->DemoFrame(), k = demo->DataIndex();
        Step();
        if (LiveFibers() == 0 || !demo->SlowActive()) continue;
        const int m = f >= rows[1].start ? 1 : 0;
        auto& s = seen[m];
        ++s.frames;
        if (demo->DemoFrame() == f) ++s.held;
        s.lowest = std::min(s.lowest, demo->SlowRate());
        s.highest = std::max(s.highest, demo->SlowRate());
        const clMatrix44f& view = demo->Scene()->GetViewMatrix();
        if (m == 1) {
            int c = s.camera < 0 ? 0 : s.camera + 1;
            while (c < static_cast<int>(cams.size()) &&
                   !SameMatrix(view, cams[static_cast<std::size_t>(c)].mCamera))
                ++c;
            ASSERT_LT(c, static_cast<int>(cams.size())) << "frame " << f << ": not a recorded view";
            if (s.camera >= 0) {
                ASSERT_EQ(c, s.camera + 1) << "frame " << f;
            }
            s.camera = c;
        } else {
            ASSERT_LT(static_cast<std::size_t>(k) + 1, cams.size());
            const clMatrix44f &a = cams[static_cast<std::size_t>(k)].mCamera,
                              &b = cams[static_cast<std::size_t>(k) + 1].mCamera;
            for (int e = 0; e < 16; ++e) {
                const float tol = 1e-4f * (1.0f + std::fabs(a.m[e]) + std::fabs(b.m[e]));
                ASSERT_GE(view.m[e], std::min(a.m[e], b.m[e]) - tol) << "frame " << f << " element " << e;
                ASSERT_LE(view.m[e], std::max(a.m[e], b.m[e]) + tol) << "frame " << f << " element " << e;
            }
        }
    }
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        EXPECT_GT(seen[m].frames, 150);
        EXPECT_GT(seen[m].held, 20) << "the cars slow down";
        // The rate keeps within the row's minimum and one step a frame, and does fall.
        EXPECT_GE(seen[m].lowest, rows[static_cast<std::size_t>(m)].lowestRate - 1e-5f);
        EXPECT_LT(seen[m].lowest, 1.0f);
        EXPECT_LE(seen[m].highest, 1.0f);
    }
    KillAll();
}

TEST_F(SeqAttractDemoTest, ShowcaseObjectsHoldTheirFirstMatricesUntilTheKeyRecord) {
    // The attract placement gives the scene its 13 showcase objects.
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("race/break_objects", m_dir.path(), error)) << error;
    clBOManager::Initialize();
    // Entry f of object v stands at (f, 500 + v, -f), far above the stage:
    // where an object stands tells which entry it is on.
    std::string mats;
    for (int f = 0; f < 400; ++f)
        for (int v = 0; v < 13; ++v) {
            clMatrix44f m;
            m.m[12] = static_cast<float>(f), m.m[13] = 500.0f + static_cast<float>(v), m.m[14] = -m.m[12];
            mats.append(reinterpret_cast<const char*>(m.m), sizeof m.m);
        }
    nsTest::WriteFile(m_dir.file("data/atract/break_object_mat/break_object_mat.bin"), mats);
    clSeqAttractDemoThread* demo = m_app->CreateFiber<clSeqAttractDemoThread>("");
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(demo->Data().ShowcasePlayable());
    const clBOManager* bo = demo->Scene()->GetBoManager();
    ASSERT_NE(bo, nullptr);
    ASSERT_GE(bo->GetObjectSlots(), 13);
    const auto& lists = demo->Data().breakObjectMats;
    auto onFirst = [&] {
        for (int v = 0; v < 13; ++v)
            if (bo->getObjMat(v) != lists[v].front()) return false;
        return true;
    };
    EXPECT_TRUE(onFirst()) << "set up on the first matrices";
    int held = 0;
    std::vector<float> places;
    for (int guard = 0; guard < 2000 && LiveFibers() > 0 && places.size() < 12; ++guard) {
        Step();
        if (!m_attract->m_productDrift) {
            ASSERT_TRUE(onFirst()) << "showcase frame " << held;
            ++held;
            continue;
        }
        const float at = bo->getObjMat(0).m[12];
        for (int v = 0; v < 13; ++v) {
            const clMatrix44f m = bo->getObjMat(v);
            EXPECT_FLOAT_EQ(m.m[12], at) << v;
            EXPECT_FLOAT_EQ(m.m[13], 500.0f + static_cast<float>(v)) << v;
            EXPECT_FLOAT_EQ(m.m[14], -at) << v;
        }
        places.push_back(at);
    }
    EXPECT_GT(held, 600) << "300 frames held, then records 0..320";
    // From the key record on they follow their recording, at 0.9 entries in
    // the first frame and 0.8 after it, slowing by 0.1 a frame down to 0.02.
    const float want[12] = {0.9f, 1.7f, 2.4f, 3.0f, 3.5f, 3.9f, 4.2f, 4.4f, 4.5f, 4.52f, 4.54f, 4.56f};
    ASSERT_EQ(places.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(places[i], want[i], 1e-4f) << i;
    KillAll();
    boost::filesystem::remove_all(m_dir.file("data/editor"));
    clBOManager::Initialize();
}

TEST_F(SeqAttractDemoTest, EachRenderSwitchComesBackFromItsOwnSavedValue) {
    // One switch on at a time, so one restored from another's saved value shows.
    ASSERT_TRUE(boost::filesystem::remove(m_dir.file("data/atract/product_player.bin")));
    clDrawManager drawManager;
    enum { kLensFlare, kBloom, kMapAnd2d, kBreakObject, kDepthWrite, kSwitches };
    for (int on = 0; on < kSwitches; ++on) {
        SCOPED_TRACE(on);
        bool want[kSwitches] = {};
        want[on] = true;
        clSeqAttractDemoThread* demo = m_app->CreateFiber<clSeqAttractDemoThread>("");
        ASSERT_NE(demo, nullptr);
        clEffectManager* fx = clEffectManager::getInstance();
        ASSERT_NE(fx, nullptr);
        auto set = [&](const bool* v) {
            fx->m_lens_flare_enable = v[kLensFlare];
            fx->m_bloom_enable = v[kBloom];
            demo->Scene()->SetMapAnd2dDrawFlag(v[kMapAnd2d]);
            demo->Scene()->SetBreakObjectDrawFlag(v[kBreakObject]);
            drawManager.depthWriteDefault = v[kDepthWrite];
        };
        set(want);
        fx->SetPostEffectEnable(false);
        // All off for the run's first frame, the break objects left as they are.
        Step();
        EXPECT_FALSE(fx->m_lens_flare_enable || fx->m_bloom_enable || demo->Scene()->GetMapAnd2dDrawFlag() ||
                     drawManager.depthWriteDefault || fx->GetPostEffectEnable());
        EXPECT_EQ(demo->Scene()->GetBreakObjectDrawFlag(), want[kBreakObject]);
        // Each back for the replay, the post effects on (they are saved as on).
        for (int guard = 0; guard < 20 && demo->DemoFrame() <= demo->Data().frame + 2; ++guard) Step();
        ASSERT_GT(demo->DemoFrame(), demo->Data().frame + 2);
        EXPECT_EQ(fx->m_lens_flare_enable, want[kLensFlare]);
        EXPECT_EQ(fx->m_bloom_enable, want[kBloom]);
        EXPECT_EQ(demo->Scene()->GetMapAnd2dDrawFlag(), want[kMapAnd2d]);
        EXPECT_EQ(demo->Scene()->GetBreakObjectDrawFlag(), want[kBreakObject]);
        EXPECT_EQ(drawManager.depthWriteDefault, want[kDepthWrite]);
        EXPECT_TRUE(fx->GetPostEffectEnable());
        // Whatever the run leaves them at, its end puts the saved values back
        // (the draw manager's is the one that outlives the scene).
        bool flipped[kSwitches];
        for (int i = 0; i < kSwitches; ++i) flipped[i] = !want[i];
        set(flipped);
        KillAll();
        EXPECT_EQ(LiveFibers(), 0);
        EXPECT_EQ(drawManager.depthWriteDefault, want[kDepthWrite]);
    }
}

TEST_F(SeqAttractDemoTest, TearDownRestoresAndHandsTheNextCarOn) {
    m_attract->m_carId = 6;
    m_attract->m_bgId = 1;
    m_store->m_pcbId = 9;  // a bad cabinet number still gives entry 3 at most
    m_monitor->SetUse3D(true);
    m_monitor->Apply();
    SetGraphicsMonitor3D(m_monitor.get());
    std::unique_ptr<clImageResourceManager> images(
        clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
    ASSERT_NE(images, nullptr);
    std::string placeholder(static_cast<std::size_t>(PIXCAM_BUFFER_SIZE), '\0');
    auto photo = [&](int id) {
        std::string out(placeholder.size(), '\0');
        EXPECT_TRUE(
            images->getPixcamBuffer(id, reinterpret_cast<unsigned char*>(&out[0]), PIXCAM_BUFFER_SIZE));
        return out;
    };
    images->clearPixcam(2340);  // a slot the demo leaves alone, as cleared
    placeholder = photo(2340);
    {
        clSeqAttractDemoThread demo("");
        // The photos in their slots: eight in rotation from photo 2, and the three extra ones.
        const char* const files[11] = {"atr_movie_photo_2_s", "atr_nukare_1",        "atr_nukare_2",
                                       "atr_oinuku_1",        "atr_movie_photo_3_s", "atr_movie_photo_4_s",
                                       "atr_movie_photo_5_s", "atr_movie_photo_6_s", "atr_movie_photo_7_s",
                                       "atr_movie_photo_8_s", "atr_movie_photo_1_s"};
        for (int id = 2327; id <= 2337; ++id) {
            const std::string want = nsTest::ReadFile(
                m_dir.file(std::string("data/atract/ghost/camera/jp/") + files[id - 2327] + ".bin"));
            EXPECT_TRUE(photo(id) == want) << id;
            EXPECT_FALSE(photo(id) == placeholder) << id;
        }
        // The stereo state as a replay ended early leaves it.
        m_monitor->SetSwitch(2);
        m_monitor->Apply();
        m_app->LockMonitor3DSetting();
        EXPECT_TRUE(m_game->m_attractDemo);
        EXPECT_TRUE(m_game->m_raceActive);
        EXPECT_EQ(demo.DemoCarOfEntry(3), 6);
        const int rivals[7] = {7, 0, 1, 2, 3, 4, 5};
        for (int e = 4; e <= 10; ++e) EXPECT_EQ(demo.DemoCarOfEntry(e), rivals[e - 4]) << e;
        EXPECT_EQ(demo.DemoCarOfEntry(0), -1);
        demo.Scene()->SetMapAnd2dDrawFlag(false);
        demo.Scene()->SetBreakObjectDrawFlag(true);
        // The music choice follows the attract background.
        for (int i = 0; i < 11; ++i) demo.Draw();
        EXPECT_EQ(nsLog::Count("SNDStreamReady(3,0)"), 1);
    }
    EXPECT_FALSE(m_game->m_attractDemo);
    EXPECT_FALSE(m_game->m_raceActive);
    m_monitor->Apply();
    EXPECT_EQ(m_monitor->GetSwitch(), 1);
    EXPECT_FALSE(m_app->IsLockMonitor3DSetting());
    EXPECT_EQ(m_attract->m_carId, 7);
    EXPECT_FALSE(m_attract->m_startCheck);
    for (int id = 2327; id <= 2337; ++id)
        EXPECT_TRUE(photo(id) == placeholder) << "photo slot " << id << " cleared";
}

TEST_F(SeqAttractDemoTest, TheEndOfTheDemoSavesThePowerOnTime) {
    clFileSaveSystem::remove("testmode/power_time.bin");
    // On for an hour and a half since start-up, never saved.
    m_store->m_powerOnBase = 0;
    m_store->m_powerOnMark = clDateTime();
    m_store->m_powerOnMark.addSecond(-5400, 0);
    { clSeqAttractDemoThread demo(""); }
    // Saved beside the frames: read once the store's writer has it on disk.
    ASSERT_TRUE(nsTestModeFile::WaitSaves());
    clFileSaveSystem f("testmode/power_time.bin", "rb");
    ASSERT_TRUE(f.isOpen());
    uint64_t seconds = 0;
    f.read(&seconds, sizeof seconds, 1);
    EXPECT_GE(seconds, 5400u);
    EXPECT_EQ(m_store->m_powerOnSeconds, seconds);
}

TEST_F(SeqAttractDemoTest, EightRunsShowTheEightCarsInTurn) {
    std::vector<int> cars;
    for (int run = 0; run < 8; ++run) {
        clSeqAttractDemoThread demo("");
        cars.push_back(demo.DemoCarOfEntry(0));
    }
    EXPECT_EQ(cars, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m_attract->m_carId, 0);
}

TEST_F(SeqAttractDemoTest, WithoutARecordingWindowTheDemoEndsAtOnce) {
    boost::filesystem::remove(m_dir.file("data/atract/slow_run/london/frame_param.bin"));
    m_app->m_next_seq = 9;
    clSeqAttractDemoThread* demo = m_app->CreateFiber<clSeqAttractDemoThread>("");
    ASSERT_NE(demo, nullptr);
    EXPECT_FALSE(demo->Data().Playable());
    int frames = 0;
    while (LiveFibers() > 0 && frames < 100) Step(), ++frames;
    EXPECT_LT(frames, 10);
    EXPECT_EQ(m_app->m_next_seq, 9);  // the pending code stays
}

TEST_F(SeqAttractDemoTest, FacesSitOnTheirCarsAndIconsGoToTheNearestRivalsAhead) {
    clSeqAttractDemoThread demo("");
    const stAttractFaceCue& cue = demo.Data().cues.faceCue;
    ASSERT_EQ(cue.carA, 1);
    // The camera's orientation times the cue's scale, raised 12 above the car.
    clMatrix44f view;
    view.m[12] = 5, view.m[13] = -2, view.m[14] = 7;
    const clMatrix44f a = demo.FaceMatrix(0, view);
    EXPECT_FLOAT_EQ(a.m[0], cue.scaleA);
    EXPECT_FLOAT_EQ(a.m[5], cue.scaleA);
    EXPECT_FLOAT_EQ(a.m[15], 1.0f);
    // A singular view gives a face of zero size at its place.
    clMatrix44f singular;
    for (float& e : singular.m) e = 0;
    const clMatrix44f z = demo.FaceMatrix(1, singular);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(z.m[i], 0.0f) << i;
    const clMatrix44f z0 = demo.FaceMatrix(0, singular);
    for (int i : {12, 13, 14}) EXPECT_FLOAT_EQ(z0.m[i], a.m[i]) << "the place does not depend on the view";

    // Three rivals ahead at 10, 5 and 20, one behind: the icons go to 5 and 10.
    const clVector3f p(0, 0, 0), d(0, 0, 1);
    const clVector3f rivals[5] = {{0, 0, 10}, {0, 0, 5}, {0, 0, 20}, {0, 0, -2}, {0, 0, 1}};
    const bool present[5] = {true, true, true, true, false};
    int order[5] = {}, ahead[2] = {-1, -1};
    EXPECT_EQ(nsAttractDemo::NearestAhead(p, d, rivals, present, 5, order, ahead), 2);
    EXPECT_EQ(ahead[0], 1);
    EXPECT_EQ(ahead[1], 0);
    EXPECT_EQ(order[0], 3);  // the one behind is nearest but gets no icon
    const bool behindOnly[5] = {false, false, false, true, false};
    EXPECT_EQ(nsAttractDemo::NearestAhead(p, d, rivals, behindOnly, 5, order, ahead), 0);
}

TEST_F(SeqAttractDemoTest, FaceCarNumbersPickTheirCarEntries) {
    // Car A 4 sits on entry 5 and car B 5 on entry 4; car 0 is this cabinet's entry.
    const std::string path = m_dir.file("data/atract/save_run/london/london.csv");
    std::string cues = nsTest::ReadFile(path);
    const std::size_t at = cues.find("DEMOFACE,3500,3600,1,1.0,2,1.0");
    ASSERT_NE(at, std::string::npos);
    cues.replace(at, 30, "DEMOFACE,3500,3600,4,1.0,5,1.0");
    nsTest::WriteFile(path, cues);
    // Straight to the replay, up to the faces' frames.
    ASSERT_TRUE(boost::filesystem::remove(m_dir.file("data/atract/product_player.bin")));
    clSeqAttractDemoThread* demo = m_app->CreateFiber<clSeqAttractDemoThread>("");
    ASSERT_NE(demo, nullptr);
    ASSERT_EQ(demo->Data().cues.faceCue.carA, 4);
    for (int guard = 0; guard < 5000 && LiveFibers() > 0 && demo->DemoFrame() < 3520; ++guard) Step();
    ASSERT_EQ(LiveFibers(), 1);
    const clLineManager* lines = clLineManager::getInstance();
    ASSERT_NE(lines, nullptr);
    const clVector3f four = lines->GetPointData(4)->pos, five = lines->GetPointData(5)->pos;
    ASSERT_GT(std::fabs(four.x - five.x) + std::fabs(four.z - five.z), 1.0f) << "two places to tell apart";
    clMatrix44f view;
    const clMatrix44f a = demo->FaceMatrix(0, view), b = demo->FaceMatrix(1, view);
    EXPECT_FLOAT_EQ(a.m[12], five.x);
    EXPECT_FLOAT_EQ(a.m[14], five.z);
    EXPECT_FLOAT_EQ(b.m[12], four.x);
    EXPECT_FLOAT_EQ(b.m[14], four.z);
    KillAll();
}

TEST(AttractDemoScreenLength, LondonAndSanFranciscoWindowsOnly) {
    const struct {
        int course, frame;
        bool hit;
    } cases[] = {{2, 3054, false}, {2, 3055, true},  {2, 3336, true},  {2, 3337, false}, {3, 3300, true},
                 {3, 3445, true},  {3, 3446, false}, {1, 3100, false}, {4, 3400, false}};
    for (const auto& c : cases) {
        float length = -1;
        EXPECT_EQ(GetMonitor3DScreenLength(&length, c.course, c.frame), c.hit) << c.course << " " << c.frame;
        EXPECT_FLOAT_EQ(length, c.hit ? 3.0f : -1.0f);
    }
}
