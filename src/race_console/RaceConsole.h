// clRaceConsole: the head-up display over the race picture. It owns the
// display parts, reads the race's per-frame records from the game object,
// decides what shows and which voices play, and draws the parts in a fixed
// order. The race scene owns one for a race: Update once per frame after
// its own update, Draw at the end of its drawing, and the entry points at
// the race's events. With the game's attract-demo flag set it stays silent
// and draws only the attract markers. Update and Draw never overlap.
#pragma once

#include <memory>

#include "race_console/LastSpurt.h"
#include "race_console/Nitro.h"
#include "race_console/PixcamPos.h"
#include "race_console/PlayerPixcam.h"
#include "race_console/RaceFinish.h"
#include "race_console/RaceReady.h"
#include "race_console/RemainDistance.h"
#include "race_console/RivalMarkerBack.h"
#include "race_console/RivalMarkerFront.h"
#include "race_console/Sign2D.h"
#include "race_console/TachoMeter.h"
#include "race_console/TimeUpCount.h"

class clRaceConsole {
public:
    clRaceConsole();
    ~clRaceConsole();
    clRaceConsole(const clRaceConsole&) = delete;
    clRaceConsole& operator=(const clRaceConsole&) = delete;

    void StartReadySet();
    void SetTimeUp();
    void SetGoal();
    void SetGoalZ(float z) { finish->SetStereoVisualZ(z); }
    void SetGoalResultPosition() { finishPosition->Goal(); }
    void SetGoalResultPositionZ(float z) { finishPosition->SetStereoVisualZ(z); }
    void PreloadBGM() {}
    void SetRivalMarkerBackImageReplace(int entry, int image, int replacement) {
        rivalBack->SetImageReplace(entry, image, replacement);
    }
    bool IsDispNitroCaution() const { return nitroCautionShown; }
    static bool Check2DInfoParam(int value, int* last);
    void Update();
    void Draw();

    // Parts, destroyed in the reverse of this order.
    std::unique_ptr<clNitroManager> nitroManager;
    std::unique_ptr<clTachoMeter> tachoMeter;
    std::unique_ptr<clRaceReady> raceReady;
    std::unique_ptr<clSign2D> sign;
    std::unique_ptr<clRaceFinish> finish;
    std::unique_ptr<clRaceFinishPosition> finishPosition;
    std::unique_ptr<clPixcam_Pos> position;
    std::unique_ptr<clPlayerPixcam> playerPhoto;
    std::unique_ptr<clRemainFt> remainFt;
    std::unique_ptr<clRemainMile> remainMile;
    std::unique_ptr<clRemainKiloMeter> remainKm;
    std::unique_ptr<clTimeUpCount> timeCount;
    std::unique_ptr<clLastSpurtKeep> spurtKeep;
    std::unique_ptr<clLastSpurtPush> spurtPush;
    std::unique_ptr<clNitroCaution> nitroCaution;
    std::unique_ptr<clRivalMarkerFrontManager> rivalFront;
    std::unique_ptr<clAttractRivalMarkerFrontManager> attractRivalFront;
    std::unique_ptr<clRivalMarkerBackManager> rivalBack;

    bool hudVisible = true;
    bool goal = false;
    bool readyPhase = true;
    bool feetCountdown = false;
    bool timeUp = false;
    bool spurtTriggered = false;
    bool keepChosen = false;
    bool pushChosen = false;
    unsigned char nitroWasOn = 0;
    bool finishVoiceDone = false;
    bool bgmReadied = false;
    bool distanceShow = true;
    bool pushVoicePending = false;
    bool nitroCautionChecked = false;
    bool nitroCautionShown = false;
    bool keepVoiceDeferred = false;
    bool nitroVoiceDone = false;
    int timePrev = 0;
    int signPrev = 0;
    int rankPrev = 0;
    int gearPrev = 0;
    int feetDigitPrev = 0;
    int metresPrev = 0;
    int milesPrev = 0;
    int voiceReadyFrame = 0, voiceSetFrame = 0, voiceGoFrame = 0;
    int voicePlayedFrame = 0;
    int spurtFeet = 2000;
    float nitroCautionFeet = 2000.0f;

private:
    void StartBanner(bool push);
    void HideBanners();
    bool BannerRunning() const;
};
