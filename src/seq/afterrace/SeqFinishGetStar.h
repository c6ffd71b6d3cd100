// The star reward after every race: the stars of the race fly into the star
// counter, and a stage banner with the stage's threshold and voice follows
// when the total reaches a star stage for the first time.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clLampPack;
class clNewDrawStar;
class clSpriteAnime;

class clSeqFinishGetStar : public clFiber {
public:
    static constexpr int kTitleAnime = 20;
    static constexpr int kStageAnime = 19;

    clSeqFinishGetStar();
    ~clSeqFinishGetStar() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    // Finds the stage of the new total and prepares the stage banner.
    void StarIncentive();

    // What the screen shows, for tests: the stage (-1 none), whether it is
    // reached now, and the picture of each of the four threshold digits
    // (thousands first; 1 is blank).
    int Stage() const { return m_stage; }
    bool StageReachedNow() const { return m_reachedNow; }
    int DigitImage(int place) const { return m_digits[place]; }
    bool TitleShown() const { return m_showTitle; }
    bool StageShown() const { return m_showStage; }
    const clNewDrawStar& Counter() const { return *m_counter; }

    // Stars gained in this play: total - held, 0 when the total is lower.
    static unsigned Gained(int total, int held);

private:
    std::unique_ptr<clNewDrawStar> m_counter;
    bool m_showTitle = true;
    bool m_reachedNow = false;
    bool m_showStage = false;
    std::unique_ptr<clSpriteAnime> m_title;
    std::unique_ptr<clSpriteAnime> m_stageAnime;
    std::unique_ptr<clLampPack> m_lamps;
    bool m_reached[8] = {};
    int m_stage = -1;
    int m_digits[4] = {1, 1, 1, 1};
};

// Created for the caller to suspend; null without a free fiber slot.
clFiber* CreateFinishGetStar();
int SeqFinishGetStar();
