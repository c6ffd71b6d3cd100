/*
 * Runs the race display from countdown to finish. The constructor builds the widgets and takes the
 * present race values as a baseline; Update compares the game's state with the stored values and
 * turns differences into clips, voices and show flags, and Draw reads those flags to choose what
 * appears. StartReadySet opens the ready phase, Update closes it and goes over to racing, and
 * SetGoal or SetTimeUp ends the run. Spurt banner, nitro caution and distance readouts block one
 * another through flags, so the order of steps in Update matters. The first Draw prepares the
 * music that the go voice releases.
 */
#include "race_console/RaceConsole.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/Config.h"
#include "common/Random.h"
#include "game/Game.h"
#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleSound.h"

namespace {

const int finish_voice[4] = {256, 257, 258, 259};
// Music by 2 x (course - 1) + the course's alternation.
const int race_bgm[8] = {5, 6, 7, 8, 3, 4, 1, 2};
// Completes the parameter key: id 3 gives nitro_caution_sanfrancisco. The lookup has no range
// check, so the id must lie in 0..4.
const char* const StageName[5] = {"none", "chicago", "london", "sanfrancisco", "newyork"};

const int kVoiceReady = 234, kVoiceSet = 235, kVoiceGo = 236, kVoiceGoal = 237, kVoiceTimeUp = 238;
const int kVoicePushA = 264, kVoicePushB = 260, kVoiceKeep = 265, kVoiceNitro = 116, kDistanceSe = 38;
const int kFinishMusic = 9;
const float kFeetPerMetre = 3.28084f;
const float kFeetCountdownStart = 2296.588f;  // 700 m


bool Demo() {
    const clGame* g = clGame::getInstance();
    return g && g->m_attractDemo;
}

// Cuts off the fraction: 1610 m is 0.99981 and gives 0, 1611 m is 1.0004 and gives 1.
int WholeMiles(int wholeMetres) { return int(float(wholeMetres) * 0.000621f); }

}  // namespace

clRaceConsole::clRaceConsole() {
    const clGame* g = clGame::getInstance();
    const int gear = g ? g->m_info2DMeter.nGear : 1;
    const int rank = nsRaceConsole::RacePosition();
    nitroManager.reset(new clNitroManager);
    raceReady.reset(new clRaceReady);
    tachoMeter.reset(new clTachoMeter(gear));
    position.reset(new clPixcam_Pos(rank));
    playerPhoto.reset(new clPlayerPixcam(rank));
    remainFt.reset(new clRemainFt);
    finish.reset(new clRaceFinish);
    finishPosition.reset(new clRaceFinishPosition);
    sign.reset(new clSign2D);
    remainMile.reset(new clRemainMile);
    remainKm.reset(new clRemainKiloMeter);
    timeCount.reset(new clTimeUpCount);
    spurtKeep.reset(new clLastSpurtKeep);
    spurtPush.reset(new clLastSpurtPush);
    rivalFront.reset(new clRivalMarkerFrontManager);
    attractRivalFront.reset(new clAttractRivalMarkerFrontManager);
    rivalBack.reset(new clRivalMarkerBackManager);
    nitroCaution.reset(new clNitroCaution);

    // Starting from the present values keeps the first Update from reporting a change that did not
    // happen.
    rankPrev = rank;
    gearPrev = gear;
    metresPrev = nsRaceConsole::Trunc(nsRaceConsole::MetresLeft());
    milesPrev = WholeMiles(metresPrev);

    nsRaceConsole::ReadParamInt("RaceReadyVoice", "voice_ready_frame", &voiceReadyFrame);
    nsRaceConsole::ReadParamInt("RaceReadyVoice", "voice_set_frame", &voiceSetFrame);
    nsRaceConsole::ReadParamInt("RaceReadyVoice", "voice_go_frame", &voiceGoFrame);
    nsRaceConsole::ReadParamInt("race_console", "spurt_feet", &spurtFeet);
    // A course id outside 1..4 reads Chicago's distance, as the intro shows Chicago.
    const std::string key = std::string("nitro_caution_") + StageName[nsRaceConsole::CourseId()];
    nsRaceConsole::ReadParamFloat("race_console", key.c_str(), &nitroCautionFeet);
    spurtFeet = std::min(std::max(spurtFeet, 0), 4000);
    nitroCautionFeet = std::min(std::max(nitroCautionFeet, 0.0f), 4000.0f);
    std::srand(unsigned(std::time(nullptr)));
}

clRaceConsole::~clRaceConsole() {
    // The explicit resets fix the teardown order, markers first and the nitro manager last,
    // whatever order the members are declared in.
    rivalBack.reset();
    attractRivalFront.reset();
    rivalFront.reset();
    nitroCaution.reset();
    spurtPush.reset();
    spurtKeep.reset();
    timeCount.reset();
    remainKm.reset();
    remainMile.reset();
    remainFt.reset();
    playerPhoto.reset();
    position.reset();
    finishPosition.reset();
    finish.reset();
    sign.reset();
    raceReady.reset();
    tachoMeter.reset();
    nitroManager.reset();
}

void clRaceConsole::StartReadySet() {
    readyPhase = true;
    raceReady->SetAnime();
}

void clRaceConsole::SetTimeUp() {
    nsRaceConsoleSound::OneshotPlay(kVoiceTimeUp);
    hudVisible = false;
    timeUp = true;
    timeCount->TimeUp();
}

void clRaceConsole::SetGoal() {
    // Ready only prepares the stream, so the go follows at once. The goal flag then sends Update
    // into its finish branch, where gear, sign and nitro changes are no longer followed.
    nsRaceConsoleSound::StreamReady(kFinishMusic);
    nsRaceConsoleSound::StreamGo(0);
    nsRaceConsoleSound::OneshotPlay(kVoiceGoal);
    goal = true;
    finish->Goal();
    tachoMeter->Goal();
    position->Goal();
    playerPhoto->Goal();
    remainFt->Goal();
    nitroManager->Goal();
}

bool clRaceConsole::Check2DInfoParam(int value, int* last) {
    if (value == *last) return false;
    *last = value;
    return true;
}

void clRaceConsole::StartBanner(bool push) {
    (push ? static_cast<cl2DAnimeBase&>(*spurtPush) : *spurtKeep).anime->setAnime(4, 0, 180, 1);
}

void clRaceConsole::HideBanners() {
    spurtKeep->anime->setAnime(2, 0, 0, 1);
    spurtPush->anime->setAnime(2, 0, 0, 1);
}

bool clRaceConsole::BannerRunning() const {
    return (pushChosen && !spurtPush->anime->isBound()) || (keepChosen && !spurtKeep->anime->isBound());
}

void clRaceConsole::Update() {
    clGame* g = clGame::getInstance();
    if (!g) return;
    const bool demo = g->m_attractDemo;
    const bool km = nsRaceConsole::UseKilometres();
    const float metres = nsRaceConsole::MetresLeft();
    const float feet = metres * kFeetPerMetre;
    const int wholeMetres = nsRaceConsole::Trunc(metres);
    const int wholeMiles = WholeMiles(wholeMetres);
    const bool finishState = g->m_playState.eState == ek::EPlayState_Goal;
    const int rank = nsRaceConsole::RacePosition();

    // 1. Last spurt, once a race: a rival or the player within spurtFeet.
    if (!demo && !timeUp) {
        // The own slot is skipped, and the player's own distance is tested inside the loop, so a
        // spurt needs at least one other slot that passes the next line.
        for (int i = 0; i < clGame::kPlayerNum; ++i) {
            if (clGame::GetStGamePlayer(&g->m_player[i]) == 0 || i == g->m_pcbId) continue;
            const float slotFeet = nsRaceConsole::Finite(g->m_info2DPlay.fDistance[i]) * kFeetPerMetre;
            if (!(float(spurtFeet) > slotFeet || float(spurtFeet) > feet)) continue;
            if (spurtTriggered || nitroCautionShown) continue;
            spurtTriggered = true;
            // rank counts from 0, so 0 is the leader, who gets the keep banner. The push voice
            // comes in two parts, the second started by step 2.
            if (rank > 0) {
                pushChosen = pushVoicePending = true;
                if (!finishState) nsRaceConsoleSound::OneshotPlay(kVoicePushA);
                StartBanner(true);
            } else {
                keepChosen = true;
                if (finishState)
                    keepVoiceDeferred = true;
                else if (!nitroCautionChecked)
                    nsRaceConsoleSound::OneshotPlay(kVoiceKeep);
                StartBanner(false);
            }
            // Clears the distance for the banner; step 5 brings it back once the banner has ended.
            distanceShow = false;
            break;
        }
    }
    // 2. The push voice's second half.
    if (pushVoicePending && !nsRaceConsoleSound::OneshotIsPlaying(kVoicePushA)) {
        if (!finishState) nsRaceConsoleSound::OneshotPlay(kVoicePushB);
        pushVoicePending = false;
    }
    // 3. A keep voice held back.
    if (keepChosen && !distanceShow && !feetCountdown && keepVoiceDeferred &&
        !nsRaceConsoleSound::OneshotIsPlaying(kVoiceNitro)) {
        if (!finishState) nsRaceConsoleSound::OneshotPlay(kVoiceKeep);
        keepVoiceDeferred = false;
    }
    // 4. Time.
    const int t = nsRaceConsole::Trunc(g->m_info2DPlay.fRest);
    if (t != timePrev) {
        timePrev = std::max(t, 0);
        timeCount->SetTime(timePrev);
    }
    // 5. The feet countdown starts on a frame whose whole metres change.
    if (wholeMetres == std::max(metresPrev, 0)) {
        metresPrev = wholeMetres;
    } else {
        metresPrev = wholeMetres;
        const bool bannerEnded =
            pushChosen ? spurtPush->anime->isBound() : (keepChosen && spurtKeep->anime->isBound());
        // Distances return when the chosen banner is done and no caution, goal or time-up holds
        // the screen. Below 700 m the feet countdown starts too, once; above that distanceShow
        // alone is set.
        if (spurtTriggered && !nitroCautionShown && !goal && !timeUp && bannerEnded) {
            if (feet < kFeetCountdownStart && !feetCountdown) {
                feetCountdown = true;
                remainFt->SetAnime(6, 0, 30);
            }
            distanceShow = true;
        }
    }
    // 6.
    if (BannerRunning()) distanceShow = false;
    // 7. Mile marks.
    if (!km && !timeUp && !goal) {
        // A mark is the whole mile just left behind: going from 3221 m to 3220 m takes wholeMiles
        // from 2 to 1 and shows 2. Marks 1 to 5 are announced.
        const int p = std::max(milesPrev, 0);
        if (p >= 1 && p <= 5 && p > wholeMiles && distanceShow) {
            if (!demo) nsRaceConsoleSound::OneshotPlay(kDistanceSe);
            remainMile->SetAnime(4, 380, 10, p);
        }
        // Moves on even when no mark was shown, so one passed behind a banner is skipped, not
        // shown late.
        milesPrev = wholeMiles;
    }
    if (!goal) {
        // 9. Corner sign.
        if (g->m_info2DSign.nSign != signPrev) {
            // Also recorded during a nitro caution, so a sign that comes up then stays unshown
            // until nSign changes again.
            signPrev = g->m_info2DSign.nSign;
            if (!nitroCautionShown) sign->SetSign(signPrev);
        }
        // 10. Gear.
        if (g->m_info2DMeter.nGear != gearPrev) {
            gearPrev = g->m_info2DMeter.nGear;
            tachoMeter->ChangeGear(gearPrev);
        }
        if (readyPhase) {
            // 11. The start voices at their frames of ready/set/go.
            const int frames[3] = {voiceReadyFrame, voiceSetFrame, voiceGoFrame};
            const int voices[3] = {kVoiceReady, kVoiceSet, kVoiceGo};
            for (int v = 0; v < 3; ++v) {
                // Plays a voice when its frame is reached and lies after the last one played. With
                // frames 30, 90 and 150 and 30 already played, sound frame 95 passes over ready
                // and plays set, and the next frame plays neither. The three must rise, or a later
                // voice is left out.
                if (!(raceReady->GetSoundFrame() >= frames[v] && frames[v] > voicePlayedFrame)) continue;
                voicePlayedFrame = frames[v];
                if (!demo) nsRaceConsoleSound::OneshotPlay(voices[v]);
                const clConfig* config = clConfig::getInstance();
                if (v == 2 && config && config->USE_RACE_SOUND && !demo) nsRaceConsoleSound::StreamGo(0);
            }
            if (rank != rankPrev) {
                rankPrev = rank;
                position->ReadyReplaceImage(rankPrev);
                playerPhoto->ReadyReplaceImage(rankPrev);
            }
            // Tested before raceReady->Update, so the ready phase still finishes this frame and
            // racing starts on the next.
            if (raceReady->GetSoundFrame() > voiceGoFrame && raceReady->CheckAnimeEnd()) readyPhase = false;
            raceReady->Update();
            if (km) remainKm->UpdateReady();
        } else {
            // 12. Racing.
            if (km) remainKm->UpdateKilo(distanceShow);
            if (rank != rankPrev) {
                const bool lost = rank > rankPrev;
                rankPrev = rank;
                if (lost) {
                    position->DownRank(rank);
                    playerPhoto->DownRank(rank);
                } else {
                    position->UpRank(rank);
                    playerPhoto->UpRank(rank);
                }
            }
            // 13. Nitro caution.
            const bool burning = g->m_info2DMeter.bNitroOn != 0;
            // Passed once, at the first racing frame within the distance with a nitro left. If one
            // is burning already, neither banner nor voice follows.
            if (feet < nitroCautionFeet && !nitroCautionChecked && g->m_info2DMeter.nNitroNum > 0) {
                nitroCautionChecked = true;
                if (burning) {
                    nitroVoiceDone = true;
                } else {
                    nitroCautionShown = true;
                    nitroCaution->Start();
                    // The caution takes the screen from banners, distances and sign; the distance
                    // or the banner returns below when a nitro is burnt.
                    HideBanners();
                    remainFt->SetAnime(2, 0, 0);
                    remainMile->SetAnime(2, 0, 0, milesPrev);
                    sign->SetSign(0);
                    if (!keepChosen && !pushChosen) {
                        // The attract demo plays this voice itself.
                        if (!demo) nsRaceConsoleSound::OneshotPlay(kVoiceNitro);
                        nitroVoiceDone = true;
                    }
                }
            }
            // Waits for both halves of the push voice. Step 2 runs earlier in this Update, so the
            // second half is already started when the first ends, and the nitro voice does not
            // slip in between.
            if (nitroCautionChecked && pushChosen && !nsRaceConsoleSound::OneshotIsPlaying(kVoicePushA) &&
                !nitroVoiceDone && !nsRaceConsoleSound::OneshotIsPlaying(kVoicePushB)) {
                if (!demo) nsRaceConsoleSound::OneshotPlay(kVoiceNitro);
                nitroVoiceDone = true;
            }
            if (nitroCaution->IsStart() && burning) {
                nitroCaution->Stop();
                nitroCautionShown = false;
                // Puts back what the caution covered: the countdown, the mile readout or, with
                // neither in use, the spurt banner from its first frame.
                if (feetCountdown) {
                    remainFt->SetRestartFlag();
                    remainFt->SetAnime(6, 0, 30);
                }
                if (distanceShow) remainMile->SetAnime(4, 380, 10, milesPrev);
                if (!feetCountdown && !distanceShow && spurtTriggered) StartBanner(rank > 0);
            }
        }
        // 14. Both phases.
        if (!demo && !timeUp) sign->Update();
        if (km)
            remainKm->Update();
        else
            remainMile->Update();
        const unsigned char on = g->m_info2DMeter.bNitroOn;
        // Acts on edges: 0 to on starts a nitro, 1 to any other value ends it. After the goal this
        // branch is not entered, so no start or end arrives then.
        if (on != nitroWasOn) {
            if (nitroWasOn == 0)
                nitroManager->StartNitro();
            else if (nitroWasOn == 1)
                nitroManager->EndNitro();
            nitroWasOn = on;
        }
    } else {
        // 15. Finish.
        nsRaceConsoleSound::OneshotStop(kVoiceKeep);
        nsRaceConsoleSound::OneshotStop(kVoicePushA);
        nsRaceConsoleSound::OneshotStop(kVoicePushB);
        finish->Update();
        finishPosition->Update();
        if (!finishVoiceDone && !nsRaceConsoleSound::OneshotIsPlaying(kVoiceGoal)) {
            // Places above 0 draw from the upper half of the table, place 0 from the lower; the
            // clamp below keeps the index inside it.
            const int index = g->m_playResult.nPlace > 0 ? Rand::Get(2, 4) : Rand::Get(0, 2);
            if (!demo) nsRaceConsoleSound::OneshotPlay(finish_voice[std::min(std::max(index, 0), 3)]);
            finishVoiceDone = true;
        }
    }
    // 16. Feet countdown.
    if (feetCountdown) {
        if (!nitroCautionShown) {
            // Picks a new loop when GetDigit changes, and again when the appear clip ends; under a
            // caution both wait, though the Update below still runs.
            if (remainFt->GetDigit() != feetDigitPrev) {
                feetDigitPrev = remainFt->GetDigit();
                remainFt->SetLoopAnime(feetDigitPrev);
            }
            if (remainFt->CheckAppearAnimeEnd()) remainFt->SetLoopAnime(remainFt->GetDigit());
        }
        remainFt->Update();
    }
    // 17.
    nitroManager->Update();
    tachoMeter->Update();
    position->Update();
    playerPhoto->Update();
    timeCount->Update();
    spurtKeep->Update();
    spurtPush->Update();
    nitroCaution->Update();
    rivalFront->Update();
    attractRivalFront->Update();
    rivalBack->Update();
}

void clRaceConsole::Draw() {
    clGame* g = clGame::getInstance();
    const bool demo = Demo();
    if (!bgmReadied) {
        if (!demo && g) {
            const int c = std::min(std::max(int(g->m_course) - 1, 0), 3);
            // Course 2 with a count of 1 gives index 1 + 2 = 3, tune 8.
            nsRaceConsoleSound::StreamReady(race_bgm[std::min(std::max(g->GetRaceSound(c) + 2 * c, 0), 7)]);
            g->SetRaceSound(c, g->GetRaceSound(c) + 1);
        }
        // Set even if nothing was readied, so the choice is made on the first Draw alone.
        bgmReadied = true;
    }
    if (!demo) {
        if (hudVisible) {
            if (feetCountdown) remainFt->Draw();
            if (readyPhase) raceReady->Draw();
            if (goal) {
                finish->Draw();
                finishPosition->Draw();
            } else {
                sign->Draw();
                if (distanceShow) {
                    if (nsRaceConsole::UseKilometres())
                        remainKm->Draw();
                    else
                        remainMile->Draw();
                }
                spurtKeep->Draw();
                spurtPush->Draw();
                nitroCaution->Draw();
            }
            nitroManager->Draw();
            tachoMeter->Draw();
            position->Draw();
            playerPhoto->Draw();
        }
        // Outside hudVisible, so the counter stays up after SetTimeUp has hidden the rest.
        if (!goal) timeCount->Draw();
    }
    // The markers are the one part of the display that the demo draws too.
    if (hudVisible && !goal) {
        if (demo && g && g->m_attractMarker)
            attractRivalFront->Draw();
        else
            rivalFront->Draw();
        rivalBack->Draw();
    }
}
