// The attract demo's replay of a recorded London race: each frame feeds the
// recorded cars, HUD and camera to the race scene, with the scripted slow
// motion, camera cuts, voices, faces, markers and the nitro window.
#include "seq/attract/SeqAttractDemoPimpl.h"

using namespace nsAttractDemoPrivate;

// Sends one car's sample at `dataIndex` to the race scene and to `carParam`, which the loop hands
// to the game later in the pass. The caller must make sure that the run's lists reach `dataIndex`;
// only the sample after it is checked here.
void clSeqAttractDemoThread::FeedCar(int entry, stRunData& run, int tyreStep, bool slow) {
    stPimpl& s = *m_pimpl;
    const std::size_t i = static_cast<std::size_t>(s.dataIndex);
    m_data.ApplyWheels(run.disp[i], tyreStep);
    ek::SInfoCarDisp d = run.disp[i];
    ek::SInfoCarEffect e = run.effect[i];
    ek::SInfoCarHit h = run.hit[i];
    if (slow) {
        // The slow helpers receive the whole run and a fractional position, so the following
        // sample gets the same tyre step first. The last sample has no follower.
        if (i + 1 < run.disp.size()) m_data.ApplyWheels(run.disp[i + 1], tyreStep);
        // The pose starts from defaults, so nothing of the recorded sample stays in it unless the
        // helper puts it there; effect and hit start from the recorded sample.
        d = DefaultCarDisp();
        nsAttractSlow::SlowMoitonBody(d, run.disp, s.dataIndex, s.replayPos);
        nsAttractSlow::SlowEffect(e, run.effect, s.dataIndex, s.replayPos);
        nsAttractSlow::SlowHit(h, run.hit, s.dataIndex, s.replayPos);
    }
    m_raceScene->SetCarParam(entry, d, e);
    const enGameEntry ge = static_cast<enGameEntry>(entry);
    s.carParam.SetSInfoCarHit(ge, h);
    s.carParam.SetSInfoCarDisp(ge, d);
    s.carParam.SetSInfoCarEffect(ge, e);
}

// Each pass applies the cues, feeds rivals and then the player, copies the HUD, sets the camera,
// moves the positions on, and last makes the scripted jumps. The order counts: tests against `f`
// see the frame the pass began with, while later tests against `s.frame` see it after it has
// moved.
void clSeqAttractDemoThread::ReplayLoop() {
    stPimpl& s = *m_pimpl;
    clGame* game = Game();
    clNet* net = Net();
    clAtractGame* attract = Attract();
    const stAttractCueList& cues = m_data.cues;
    auto& player = m_data.playerRun;
    const int fps = FrameRate();
    const int startFrame = s.frame;
    const int length = s.endFrame - startFrame;
    // Seconds turned into whole frames by cutting off the fraction: at 60 frames a second the
    // nitro window is 3841 to 3960 and the near clip changes at 3700.
    const int nitroFrom = static_cast<int>(static_cast<float>(fps) * 64.01667f);
    const int nitroTo = static_cast<int>(static_cast<float>(fps) * 66.0f);
    const int nearFrom = static_cast<int>(static_cast<float>(fps) * 61.666668f);

    // Leaves before the fade or any car is touched, so unusable data changes nothing on screen.
    if (!m_data.Playable()) return;
    // The showcase would have faded the picture in; the replay does it itself.
    SetFade(0.0f, 1.0f, 0.5f, true);
    FeedCar(s.playerSlot, player, s.wheelRow, false);
    ResearchAll();
    s.markerHidden = false;

    for (;;) {
        if (net) net->setJoinAttractEnd(true);
        if (s.frame < kResearchBelow) ResearchAll();
        const int cameras = static_cast<int>(m_data.cameraRun.size());
        // The last sample used is `length - 4`; with a length of 100 that is index 96. A camera
        // list that runs out ends the replay too.
        if (s.dataIndex >= length - 3 || s.dataIndex >= cameras) break;
        if (s.wheelRow > 7) s.wheelRow = 0;
        if (s.wheelRow < 0) s.wheelRow = 7;

        // Music: the demo's Draw prepares it; it starts once ready.
        if (!s.bgmStarted && !s.bgmPending) {
            nsAudio::SNDStreamGo(0);
            s.bgmStarted = true;
        }

        const int f = s.frame;
        // The cone's own slow motion.
        if (!cues.demoObjectCues.empty()) {
            if (s.objCursor < static_cast<int>(cues.demoObjectCues.size())) {
                const stAttractDemoObjParam& r = cues.demoObjectCues[static_cast<std::size_t>(s.objCursor)];
                if (f == r.startFrame) m_demoObject->Start();
                if (f == r.slowStart && !s.objSlowActive) s.objRate = r.startRate, s.objSlowActive = true;
                // The cone gets the rate as it stood before this pass's step: a fall of 0.1 from
                // 1.0 hands over 1.0 now and 0.9 on the next pass.
                m_demoObject->SetSlow(s.objSlowActive ? s.objRate : 1.0f);
                if (f == r.fallFrom) s.objFalling = true;
                if (f == r.riseFrom) s.objRising = true;
                if (s.objFalling) s.objRate -= r.fallStep;
                if (s.objRising) s.objRate += r.riseStep;
                if (s.objRate < r.lowestRate) s.objRate = r.lowestRate, s.objFalling = false;
                // A row is left only at its `slowEnd` and only if its slow motion had begun, so a
                // row that never begins holds back those after it.
                if (f == r.slowEnd && s.objSlowActive) ++s.objCursor, s.objSlowActive = false;
            }
            if (s.objRate > 1.0f) s.objRate = 1.0f, s.objRising = false;
        }
        if (s.slowIndex < static_cast<int>(cues.slowList.size())) {
            const stSlowParam& r = cues.slowList[static_cast<std::size_t>(s.slowIndex)];
            // Slow motion can keep `f` on the same frame for several passes. Without the
            // `slowActive` test the start would match again and put the fractional positions back
            // each time, and the replay would never get past it.
            if (f == r.start && !s.slowActive) {
                s.slowActive = true;
                s.replayPos = static_cast<float>(s.dataIndex);
                s.cameraPos = static_cast<float>(s.cameraIndex);
                s.framePos = static_cast<float>(f);
                s.slowRate = r.startRate;
            }
            if (s.slowActive) {
                if (f == r.fallFrom) s.slowFalling = true;
                if (f == r.riseFrom) s.slowRising = true;
                // Unlike the cone's, this step counts in the same pass, since the player's
                // position is moved by `slowRate` further down.
                if (s.slowFalling) s.slowRate -= r.fallStep;
                if (s.slowRising) s.slowRate += r.riseStep;
                if (s.slowRate < r.lowestRate) s.slowRate = r.lowestRate, s.slowFalling = false;
                if (s.slowRate > 1.0f) s.slowRate = 1.0f, s.slowRising = false;
            }
            // Ending here, before the cars are fed, makes this pass move at normal speed again.
            if (f == r.end && s.slowActive) {
                ++s.slowIndex;
                s.slowActive = false;
            }
        }
        // Taken after the end test, because `slowIndex` may by then lie one past the last row; a
        // null row stands for normal speed.
        const stSlowParam* slowRow =
            s.slowActive ? &cues.slowList[static_cast<std::size_t>(s.slowIndex)] : nullptr;
        if (f == kVoice2) OneshotPlay(kOneshotVoice2);
        if (f == kVoice3) OneshotPlay(kOneshotVoice3);
        if (f == cues.faceCue.start - 1) {
            m_faceA->Start();
            m_faceB->Start();
            s.faceActive = true;
        }
        if (f == cues.faceCue.end) {
            m_faceA->Stop();
            m_faceB->Stop();
            s.faceActive = false;
        }
        // The timeline skips from 2620 to 2622, so frame 2621 never starts a
        // frame: its events hold from the first frame at or past it.
        if (f >= kSwapFrom) s.demoObjectShown = false;

        // Entries 1..3 keep their markers on every frame, whatever wrote them.
        if (game)
            for (int e = 1; e <= 3; ++e) game->m_player[e].m_carEntered = true;

        if (f == cues.hiddenBreakFrom) m_raceScene->SetBreakObjectDrawFlag(false);
        if (f == cues.hiddenBreakTo) m_raceScene->SetBreakObjectDrawFlag(true);
        if (f >= cues.hiddenBreakFrom && f < cues.hiddenBreakTo &&
            static_cast<std::size_t>(s.dataIndex) < player.disp.size()) {
            // Elements 12 and 14 are the x and z of the position. The shift is written into the
            // recording and must come before the player's FeedCar, which reads it from there.
            player.disp[static_cast<std::size_t>(s.dataIndex)].mBody.m[12] += 50.0f;
            player.disp[static_cast<std::size_t>(s.dataIndex)].mBody.m[14] += 50.0f;
        }
        s.swapWindow = f >= kSwapFrom && f < kSwapTo;

        // Rivals: recorded slots 0..6 become entries 4..10; slots 7..10 are
        // loaded but never shown (the game has no entries 11..14).
        for (int b = 0; b < clAttractDemoData::kShownRivals; ++b) {
            int slot = b;
            if (s.swapWindow) {
                // Mirrors the first five rivals: entry 4 shows slot 4 and entry 8 shows slot 0,
                // entries 5 and 7 trade, and 6, 9 and 10 keep their own.
                static const int kSwap[5] = {4, 3, 2, 1, 0};
                if (b <= 4 && b != 2) slot = kSwap[b];
            }
            if (!m_data.rivalPresent[slot]) continue;
            stRunData& run = m_data.rivalRuns[slot];
            // No rival shares the player's tyre step. With the player on 0, seven rivals take 1 to
            // 7, and the following 0 is passed over.
            if (s.wheelRowNext == s.wheelRow) s.wheelRowNext = (s.wheelRowNext + 1) % 8;
            const std::size_t i = static_cast<std::size_t>(s.dataIndex);
            // A run that is too short is skipped alone; the other rivals and the replay go on.
            if (i >= run.disp.size() || i >= run.effect.size() || i >= run.hit.size()) continue;
            const int entry = b + 4;
            if (game) game->m_player[entry].m_carEntered = run.disp[i].bVisible != 0;
            // The face cars' markers give way to their faces.
            if (game && s.faceActive && (slot == cues.faceCue.carA || slot == cues.faceCue.carB) &&
                slot + 3 < 11)
                game->m_player[slot + 3].m_carEntered = false;
            // Cleared in the run itself, because the slow effect helper reads from the run and
            // would otherwise still find the hidden car's effect.
            if (!run.disp[i].bVisible) run.effect[i] = ek::SInfoCarEffect{};
            FeedCar(entry, run, s.wheelRowNext, s.slowActive);
            s.wheelRowNext = (s.wheelRowNext + 1) % 8;
        }
        if (s.frame < kResearchBelow) ResearchAll();

        if (static_cast<std::size_t>(s.dataIndex) >= player.disp.size()) break;
        {
            const std::size_t i = static_cast<std::size_t>(s.dataIndex);
            if (!player.disp[i].bVisible) player.effect[i] = ek::SInfoCarEffect{};
            FeedCar(s.playerSlot, player, s.wheelRow, s.slowActive);
            // In slow motion the frame and data index move here, so the HUD below is read at the
            // new index. At normal speed they wait until the camera is set.
            if (s.slowActive) {
                s.replayPos += s.slowRate;
                s.dataIndex = static_cast<int>(s.replayPos);
                s.framePos += s.slowRate;
                s.frame = static_cast<int>(s.framePos);
            }
        }
        if (s.frame < kResearchBelow) ResearchAll();
        const std::size_t i = static_cast<std::size_t>(s.dataIndex);
        if (i >= player.effect.size() || i >= m_data.hudRun.meter.size()) break;

        ek::S2DInfoMeter& meter = m_data.hudRun.meter[i];
        ek::SInfoCarEffect& effect = player.effect[i];
        // The recorded nitro shows once the first NITRO row is over; the
        // scripted window forces it on whatever that row's state.
        if (s.nitroCursor == 0) {
            meter.bNitroOn = 0;
        } else if (effect.fFireMark[3] > 0.3f) {
            meter.bNitroOn = 1;
        }
        // Comes after the cursor rule so that it wins over it; both end frames belong to the
        // window.
        if (s.frame >= nitroFrom && s.frame <= nitroTo) {
            meter.bNitroOn = 1;
            effect.fFireMark[2] = 1.0f;
            effect.fFireMark[3] = 1.0f;
        }
        if (s.frame == cues.pixcamFrame && cues.pixcamFrame != 0) s.pixcamSet = true;
        auto& hud = m_data.hudRun;
        // All lists are checked before the first copy, so the game never gets a HUD mixed from two
        // samples.
        if (i >= hud.playState.size() || i >= hud.play.size() || i >= hud.sign.size() ||
            i >= hud.rival.size())
            break;
        if (game) {
            game->m_playState = hud.playState[i];
            game->m_info2DPlay = hud.play[i];
            game->m_info2DMeter = hud.meter[i];
            game->m_info2DSign = hud.sign[i];
            game->m_info2DRival = hud.rival[i];
        }
        if (s.cameraIndex >= cameras) break;
        const std::size_t c = static_cast<std::size_t>(s.cameraIndex);
        // After the jump back, the second camera list replaces the recorded shots index by index;
        // where it is too short, the recorded shot stays.
        if (s.replayDone && c < m_data.replayCameraRun.size())
            m_data.cameraRun[c] = m_data.replayCameraRun[c];
        const ek::SInfoCarCamera& cam = m_data.cameraRun[c];
        m_raceScene->SetCameraParam(cam.fFov * kRadToDeg, kFarClip, s.frame < nearFrom ? 0.1f : 5.0f);
        // Mode 0 slows the camera along with the cars, between recorded shots. Mode 1 uses whole
        // shots and moves on one each pass while the cars are slowed. Any other mode holds the
        // camera index until the slow motion ends.
        if (slowRow && slowRow->cameraMode == 0) {
            clMatrix44f view;
            nsAttractSlow::SlowMotionCameraMat(view, m_data.cameraRun, s.cameraIndex, s.cameraPos);
            m_raceScene->SetViewMatrix(view);
            s.cameraPos += s.slowRate;
            s.cameraIndex = std::min(static_cast<int>(s.cameraPos), cameras - 1);
        } else {
            m_raceScene->SetViewMatrix(cam.mCamera);
        }
        if (s.frame < kResearchBelow) ResearchAll();
        s.carParam.SetSInfoCarCamera(m_data.cameraRun[c]);
        if (clEffectManager* fx = clEffectManager::getInstance()) {
            fx->SetBlurParameter(cam.fNitro[0], cam.fNitro[1]);
            // Taken from the gauge after the rules above, so the screen effect and the HUD agree.
            fx->SetNitroFlag(meter.bNitroOn != 0);
        }
        // A shot without a flag shows the markers.
        s.markerHidden = c < m_data.cameraFlags.size() && m_data.cameraFlags[c];
        if (s.frame < kRepeatTo && s.repeatPass) s.markerHidden = false;
        s.prevDataIndex = s.dataIndex;

        if (s.slowActive) {
            if (slowRow && slowRow->cameraMode == 1) s.cameraIndex = std::min(s.cameraIndex + 1, cameras - 1);
        } else {
            s.cameraIndex = std::min(s.cameraIndex + 1, cameras - 1);
            // After a cut the frame number stays for one pass while the data moves on. The cue
            // tests below run after this step, so without the hold they would never see the frame
            // the cut landed on.
            if (s.cutJustDone)
                s.cutJustDone = false;
            else
                ++s.frame;
            // Stops on the last usable sample instead of tripping the test at the top, so the
            // picture holds while the frame number runs on to the end frame.
            if (++s.dataIndex >= length - 3) s.dataIndex = length - 4;
        }
        if (s.nitroCursor < static_cast<int>(cues.nitroRanges.size())) {
            const stAttractNitroParam& r = cues.nitroRanges[static_cast<std::size_t>(s.nitroCursor)];
            if (s.frame == r.first) s.nitroShown = true;
            // For a row of 100 to 200 the flag is set at 100 and cleared at 199. Moving the cursor
            // also lets the recorded nitro onto the gauge from the next pass.
            if (r.second == s.frame + 1) {
                ++s.nitroCursor;
                s.nitroShown = false;
            }
        }
        if (!cues.nitroCautionRanges.empty()) {
            // Only the first row is used; further rows have no effect.
            const stAttractNitroParam& r = cues.nitroCautionRanges.front();
            if (s.frame == r.first) m_nitroCaution->Start();
            if (r.second == s.frame + 1) m_nitroCaution->Stop();
        }
        // Handed over once cars and camera are all in, so the game gets one complete frame.
        if (game) game->m_carParam = s.carParam;
        if (s.frame == cues.goalFrame) {
            nsAudio::SNDStreamFadeOut(clCSVObject::cellFloatToInt(m_attractConsole->GetBGMFadeTime()));
            SetFade(1.0f, 0.0f, 0.6f, false);
            if (clMonitor3D* m = Monitor()) m->SceneEndLerp();
        }
        if (s.endFrame != 0 && s.frame > s.endFrame) break;
        Chnage3DShow();
        m_raceScene->Update();
        UpdateCredit();
        m_attractConsole->Update();
        // Noted after the positions have moved on, so the jump back resumes exactly where the
        // first run continued.
        if (s.frame == kRepeatFrom && !s.replayDone) {
            s.repeatIndex = s.dataIndex, s.repeatFrame = s.frame, s.repeatCamera = s.cameraIndex;
        }
        // The cue cursors are not wound back, so rows used up in the first run do not play again
        // in the second.
        if (s.frame == kRepeatTo && !s.replayDone) {
            s.dataIndex = s.repeatIndex, s.frame = s.repeatFrame, s.cameraIndex = s.repeatCamera;
            s.repeatPass = s.replayDone = true;
        }
        if (BattleEntryOnLink()) {
            s.battleSeen = true;
            for (int k = 0; k < 10; ++k) Yield();
            break;
        }
        // Frame, data and camera move by the same two steps, which keeps picture and timeline
        // together.
        if (s.frame == kSkip1) {
            s.frame = 2600;
            s.dataIndex += 2;
            s.cameraIndex += 2;
        }
        if (s.frame == kSkip2) {
            s.frame = 2622;
            s.dataIndex += 1;
            s.cameraIndex += 1;
        }
        s.cameraIndex = std::min(s.cameraIndex, cameras - 1);
        if (s.cutCursor < static_cast<int>(cues.frameCuts.size())) {
            const stAttractNitroParam& r = cues.frameCuts[static_cast<std::size_t>(s.cutCursor)];
            if (s.frame == r.first) {
                // A cut moves the frame number alone: a row of 1000 and 1500 goes straight to 1500
                // while the recording continues with its next sample. The player is then fed again
                // at full pose and the lines are searched anew.
                s.frame = r.second;
                ++s.cutCursor;
                if (static_cast<std::size_t>(s.dataIndex) < player.disp.size())
                    FeedCar(s.playerSlot, player, s.wheelRow, false);
                ResearchAll();
                s.cutJustDone = true;
            }
        }
        if (attract) {
            // The player marker and the attract rival markers switch to their second photos.
            if (s.frame == kRepeatFrom) attract->m_playerPhotoSwap = attract->m_playerMarkerStyle = true;
            if (s.frame == kRivalStyleFrame) attract->m_rivalPhotoSwap = attract->m_rivalMarkerStyle = true;
        }
        // The objects are updated after all jumps; a pass that breaks out earlier leaves them as
        // they were.
        m_nitroBottle->Update();
        m_nitroWidget->Update();
        m_nitroCaution->Update();
        m_demoObject->Update();
        m_demoFont->Update();
        m_faceA->Update();
        m_faceB->Update();
        Yield();
    }
}
