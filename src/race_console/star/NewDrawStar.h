// clNewDrawStar: a player's stars as rows of star sprites (thousand-stars,
// hundred-stars and a 20 x 5 grid of single stars), and the animation of a
// star award: the won stars appear large in the middle of the screen and fly
// one after the other into the next free places of the grid. Filling the grid
// to a hundred fades the screen out, rebuilds the rows with one more
// hundred- or thousand-star, fades back in and flies the new star home.
//
// The owner calls setup, sets startRequested when its own intro has played,
// calls update and then draw once per frame and reads state (10: over). At
// most 10 stars per award; moveFrames is the frames of one flight.
#pragma once

#include <cstdint>
#include <memory>

#include "common/SpriteManager.h"

class clNewDrawStar {
public:
    struct stStarSlot {
        int16_t x = 0, y = 0;
        int32_t glow = 0;
    };
    struct stStarMove {
        float x = 0, y = 0, dx = 0, dy = 0;
        int32_t soundPlayed = 0;
        int32_t target = 0;
        int32_t frames = 0;
        int32_t image = 0;
        int32_t glow = 0;
        float scale = 0, scaleStep = 0;
        bool landed = true;
    };
    enum : uint32_t {
        FLAG_UNIT_MOVE = 0x2,
        FLAG_UNIT_DRAW = 0x4,
        FLAG_HUNDRED_MOVE = 0x8,
        FLAG_HUNDRED_DRAW = 0x10,
        FLAG_THOUSAND_MOVE = 0x20,
        FLAG_THOUSAND_DRAW = 0x40,
        FLAG_COUNTING = 0x100000,
        FLAGS_START = 0x100056,
    };
    static constexpr int kSpriteEntries = 140;

    clNewDrawStar();
    virtual ~clNewDrawStar();
    clNewDrawStar(const clNewDrawStar&) = delete;
    clNewDrawStar& operator=(const clNewDrawStar&) = delete;

    void setup(unsigned gained, unsigned held);
    void update();
    void draw();
    void drawSpriteManager();

    static int checkPattern(unsigned count);

    std::unique_ptr<clSpriteManager> spriteManager;
    bool resourcesLoaded = false;
    int32_t loadCount = 0;
    bool levelupReached = false;
    bool levelupExpected = false;
    int32_t drawLayer = 3;
    stStarSlot unitSlots[100];
    stStarSlot hundredSlots[9];
    stStarSlot thousandSlots[9];
    stStarMove flyingStars[10];
    stStarMove hundredEffect;
    stStarMove thousandEffect;
    int32_t pattern = 0;
    uint32_t state = 0;
    int32_t waitFrames = 60;
    bool startRequested = false;
    uint32_t gained = 0;
    uint32_t held = 0;
    uint32_t total = 0;
    int32_t unitCount = 0;
    int32_t hundredCount = 0;
    int32_t thousandCount = 0;
    int32_t prevHundredCount = 0;
    int32_t prevThousandCount = 0;
    int32_t moveFrames = 10;
    stStarMove* currentStar = nullptr;
    uint32_t flags = FLAGS_START;
    int32_t unitBaseX = 0, unitBaseY = 0;
    uint32_t arrivedCount = 0;
    uint32_t unitsHeld = 0;
    uint32_t remaining = 0;
    int32_t hundredBaseX = 0, hundredBaseY = 0;
    int32_t thousandBaseX = 0, thousandBaseY = 0;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;

    int frames() const { return moveFrames < 1 ? 1 : moveFrames; }
    // The steps of update and draw, one each.
    int init();
    void cleanup();
    void loadResource();
    void unloadResource();
    void updateStar();
    bool checkMoveFinish() const;
    static bool checkLevelupEffect(unsigned held, unsigned gained);
    // Sets the three group counts of a count; returns it down to a whole hundred.
    unsigned calcStarNum(unsigned count);
    void calcMove(stStarMove& s, float tx, float ty) const;
    void updateMove(stStarMove& s) const;
    void setupLevelupEffect(unsigned total);
    void createStar1();
    void createLevelupEffectStar1();
    void updateStar1();
    void drawStar1();
    void createStar100();
    void createLevelupEffectStar100();
    void updateStar100();
    void drawStar100();
    void createStar1000();
    void createLevelupEffectStar1000();
    void updateStar1000();
    void drawStar1000();
    void retargetStar1();
    void layoutUnits();
    void resetEffects();
    void countsFrom(unsigned count);
    // One frame of a level-up star's flight; true when it has landed.
    bool moveEffect(stStarMove& s, stStarSlot* slots, int landImage, int landGlow);
    void drawRow(int count, const stStarMove& effect, const stStarSlot* slots, int image);
    void entrySprite(int image, float x, float y, float scale, int blend, int layer);
};
