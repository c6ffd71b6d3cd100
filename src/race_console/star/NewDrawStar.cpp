/*
 * Runs the star award as a state machine over a held count and a gain of up to ten stars. setup
 * stores the counts and enters state 1; update builds the slots, waits in state 2 for
 * startRequested, and flies the stars in state 3. When the units reach a hundred, states 6 to 9
 * fade out, rebuild the rows for the new total, fade in and pause before state 3 resumes.
 * Thousand, hundred and unit stars move in separate phases chosen by flags, and drawing reads the
 * same slots and flying stars that update writes.
 */
#include "race_console/star/NewDrawStar.h"

#include <algorithm>

#include "common/Fader.h"
#include "common/ScreenSize.h"
#include "common/SpriteEntry.h"
#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleSound.h"
#include "system/Graphics.h"

struct clNewDrawStar::stPimpl {};

namespace {

const int kImages[12] = {663, 551, 400, 1030, 899, 664, 822, 1029, 1126, 1127, 1389, 1462};
const int kStar1 = 400, kStar100 = 551, kStar1000 = 663;
const int kGlow1 = 822, kGlow100 = 1029, kGlow1000 = 1126;
const int kFly1 = 664, kFly100 = 899, kFly1000 = 1030;
const int kFlyGlow1 = 1127, kFlyGlow100 = 1389, kFlyGlow1000 = 1462;
const int kStarSound = 28;

// Indexed by the pattern from checkPattern, then by row (thousands, hundreds, units), then x and
// y. {0, 0} stands for a row that has no stars in that pattern.
const int16_t g_StarPosTable[7][3][2] = {
    {{0, 0}, {0, 0}, {66, 194}},       {{0, 0}, {92, 194}, {66, 334}},   {{92, 194}, {0, 0}, {66, 334}},
    {{92, 194}, {92, 334}, {66, 450}}, {{0, 0}, {92, 194}, {66, 334}},   {{92, 194}, {92, 334}, {66, 450}},
    {{92, 194}, {0, 0}, {92, 334}},
};
// Maps gain - 1 to a formation. The entries for 6 to 9 stars are not used, because StartPoint
// handles those gains itself.
const int llPosIndexTable[10] = {0, 1, 2, 3, 4, 0, 0, 0, 0, 9};
const int16_t g_StarLLPosTable[10][10][2] = {
    {{680, 384}},
    {{552, 384}, {808, 384}},
    {{424, 384}, {680, 384}, {936, 384}},
    {{296, 384}, {552, 384}, {808, 384}, {1064, 384}},
    {{168, 384}, {424, 384}, {680, 384}, {936, 384}, {1192, 384}},
    {},
    {},
    {},
    {},
    {{168, 256}, {424, 256}, {680, 256}, {936, 256}, {1192, 256}, {168, 512}, {424, 512}, {680, 512}, {936, 512},
     {1192, 512}},
};

// Start place of star m of k flying stars. Gains of 6 to 9 take the five
// places of formation 4, then the second row of formation 9.
void StartPoint(int k, int m, float* x, float* y) {
    const int16_t* p;
    // With 7 stars, the first five stand at y 384 and the other two at (168, 512) and (424, 512).
    if (k >= 6 && k <= 9)
        p = m < 5 ? g_StarLLPosTable[4][m] : g_StarLLPosTable[9][m];
    else
        p = g_StarLLPosTable[llPosIndexTable[std::min(std::max(k, 1), 10) - 1]][m];
    *x = p[0], *y = p[1];
}

// May return null, so callers test it before fading.
clFader* Fader() {
    clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

}  // namespace

// Picks the row layout by which digits are present: 99 gives 0, 250 gives 1, 1050 gives 2, 1250
// gives 3, 300 gives 4, 1300 gives 5 and 2000 gives 6.
int clNewDrawStar::checkPattern(unsigned v) {
    if (v < 100) return 0;
    if (v < 1000) return v % 100 != 0 ? 1 : 4;
    const unsigned r = v % 1000;
    if (r == 0) return 6;
    if (r % 100 == 0) return 5;
    return r >= 100 ? 3 : 2;
}

clNewDrawStar::clNewDrawStar() : spriteManager(new clSpriteManager(kSpriteEntries)), m_p(new stPimpl) {
    loadResource();
}

clNewDrawStar::~clNewDrawStar() {
    unloadResource();
    spriteManager.reset();
    m_p.reset();
}

int clNewDrawStar::init() { return 1; }
void clNewDrawStar::cleanup() {}

void clNewDrawStar::loadResource() {
    // After one load the count is at least 2, so a repeated call does not load the images again
    // until unloadResource resets it.
    if (loadCount == 0 || loadCount == 1) {
        for (int id : kImages) nsRaceConsole::LoadImage(id);
        loadCount += 2;
    }
    resourcesLoaded = true;
}

void clNewDrawStar::unloadResource() {
    for (int id : kImages) nsRaceConsole::FreeImage(id);
    loadCount = 0;
    resourcesLoaded = false;
}

bool clNewDrawStar::checkLevelupEffect(unsigned heldStars, unsigned gain) {
    for (int i = 0; i < 99; ++i) {
        const uint32_t e = 100u * uint32_t(i + 1);
        // The subtraction is unsigned: hundreds already passed wrap to huge values and fail the
        // first test. Held 195 with a gain of 7 passes at 200, as 5 <= 10 and 7 >= 5. A held count
        // that is itself a hundred also passes, but updateStar reads the result only once the
        // units have filled up.
        if (e - heldStars <= 10 && gain >= e - heldStars) return true;
    }
    return false;
}

// Splits the count into the three row counts: 2345 sets 2, 3 and 45 and returns 2300.
unsigned clNewDrawStar::calcStarNum(unsigned count) {
    thousandCount = int32_t(count / 1000 % 10);
    hundredCount = int32_t(count % 1000 / 100);
    unitCount = int32_t(count % 100);
    return count - count % 100;
}

void clNewDrawStar::setup(unsigned gain, unsigned heldStars) {
    arrivedCount = 0;
    // At most ten flying stars; a count that wrapped below zero is none.
    gained = gain > 0x7FFFFFFFu ? 0 : std::min(gain, 10u);
    held = heldStars;
    remaining = gained;
    total = held + gained;
    // Uses the held count, not the total, so the rows start without the new stars, which are added
    // as they land.
    calcStarNum(held);
    unitsHeld = held % 100;
    pattern = checkPattern(held);
    levelupExpected = checkLevelupEffect(held, gained);
    state = 1;
    startRequested = false;
    // A glow of -1 means no glow sprite is drawn.
    for (stStarSlot& s : unitSlots) s.glow = -1;
    for (stStarSlot& s : hundredSlots) s.glow = -1;
    for (stStarSlot& s : thousandSlots) s.glow = -1;
    for (stStarMove& s : flyingStars) s.glow = -1;
}

// Divides the way into equal steps that arrive after frames() moves. It has to be called again
// whenever the position or the target changes.
void clNewDrawStar::calcMove(stStarMove& s, float tx, float ty) const {
    s.dx = (tx - s.x) / float(frames());
    s.dy = (ty - s.y) / float(frames());
}

void clNewDrawStar::updateMove(stStarMove& s) const {
    if (s.landed) return;
    s.x += s.dx, s.y += s.dy;
}

void clNewDrawStar::layoutUnits() {
    unitBaseX = g_StarPosTable[pattern][2][0], unitBaseY = g_StarPosTable[pattern][2][1];
    // Five rows of twenty, 64 pixels apart. Index 45 is column 5 of row 2, which in pattern 1
    // gives (386, 462).
    for (int i = 0; i < 100; ++i) {
        unitSlots[i].x = int16_t(unitBaseX + 64 * (i % 20));
        unitSlots[i].y = int16_t(unitBaseY + 64 * (i / 20));
    }
}

void clNewDrawStar::createStar100() {
    hundredBaseX = g_StarPosTable[pattern][1][0], hundredBaseY = g_StarPosTable[pattern][1][1];
    // Nine slots suffice, as the count is a single decimal digit.
    for (int k = 0; k < 9; ++k)
        hundredSlots[k].x = int16_t(hundredBaseX + 146 * k), hundredSlots[k].y = int16_t(hundredBaseY);
}

void clNewDrawStar::createStar1000() {
    thousandBaseX = g_StarPosTable[pattern][0][0], thousandBaseY = g_StarPosTable[pattern][0][1];
    for (int k = 0; k < 9; ++k)
        thousandSlots[k].x = int16_t(thousandBaseX + 146 * k), thousandSlots[k].y = int16_t(thousandBaseY);
}

void clNewDrawStar::resetEffects() {
    // Landed here means idle: checkMoveFinish does not wait for the effect and drawRow shows the
    // plain star. The createLevelupEffect calls must therefore come after this one, as they clear
    // the flag again.
    hundredEffect.landed = thousandEffect.landed = true;
    hundredEffect.soundPlayed = thousandEffect.soundPlayed = 0;
    hundredEffect.glow = kGlow100;
    thousandEffect.glow = kGlow1000;
}

void clNewDrawStar::countsFrom(unsigned count) {
    calcStarNum(count);
    // The slot layouts read pattern, so it has to follow the counts before any row is rebuilt.
    pattern = checkPattern(count);
}

void clNewDrawStar::createStar1() {
    layoutUnits();
    for (stStarSlot& s : unitSlots) s.glow = -1;
    const int k = int(std::min(remaining, 10u));
    for (int m = 0; m < k; ++m) {
        stStarMove& s = flyingStars[m];
        StartPoint(k, m, &s.x, &s.y);
        s.image = kFly1, s.glow = kFlyGlow1, s.scale = 1.0f;
        s.scaleStep = 0.75f / float(frames());
        s.frames = 0, s.soundPlayed = 0, s.landed = false;
        // Slots count from 0, so with 95 held the first star aims at slot 95 and the sixth gets
        // target 100, past the grid. From a count of 9999 on, the target stays at the last slot.
        s.target = held + unsigned(m) < 9999 ? int32_t(held % 100) + m : 99;
        // Targets past the grid are never flown (a level-up re-targets
        // them first); aim at the last place.
        const stStarSlot& t = unitSlots[std::min(s.target, 99)];
        calcMove(s, t.x, t.y);
    }
}

// After a level-up the stars still in the air fly into the emptied grid.
void clNewDrawStar::retargetStar1() {
    unitCount = 0;
    unitBaseX = g_StarPosTable[pattern][2][0], unitBaseY = g_StarPosTable[pattern][2][1];
    // One row is enough, since at most ten stars can still be in the air.
    for (int i = 0; i < 20; ++i) unitSlots[i].x = int16_t(unitBaseX + 64 * i), unitSlots[i].y = int16_t(unitBaseY);
    int next = 0;
    for (stStarMove& s : flyingStars) {
        if (s.landed) continue;
        s.target = next++;
        calcMove(s, unitSlots[s.target].x, unitSlots[s.target].y);
    }
}

void clNewDrawStar::createLevelupEffectStar1() {
    int inAir = 0;
    for (const stStarMove& s : flyingStars) inAir += !s.landed;
    // Width of the first row of waiting stars, at most five across. Three stars give 384, which
    // puts them at -128, 0 and 128 from the screen's centre.
    const int G = 128 * std::min(inAir, 5);
    arrivedCount = 0;
    unitCount = 0;
    retargetStar1();
    int c = 0;
    for (stStarMove& s : flyingStars) {
        if (s.landed) continue;
        s.x = float((SCREEN_W - G) / 2 + 64 + 128 * (c % 5));
        s.y = c < 5 ? 462.0f : 590.0f;
        s.scale = 0.4f;
        // retargetStar1 worked out its steps from the old positions, so they are computed anew
        // from the regrouped ones.
        calcMove(s, unitSlots[s.target].x, unitSlots[s.target].y);
        ++c;
    }
}

void clNewDrawStar::createLevelupEffectStar100() {
    // Flies a star only if the digit differs from the one noted in state 1. From 199 to 200 the
    // second hundred star flies to slot 1; from 999 to 1000 the digit is 0 and only the thousand
    // star flies.
    if (hundredCount == prevHundredCount || hundredCount == 0) return;
    stStarMove& s = hundredEffect;
    s.x = 680, s.y = 300, s.image = kFly100, s.glow = kFlyGlow100, s.scale = 1.0f;
    s.scaleStep = 0.6f / float(frames()), s.frames = 0, s.soundPlayed = 0, s.landed = false;
    s.target = hundredCount - 1;
    calcMove(s, hundredSlots[s.target].x, hundredSlots[s.target].y);
}

void clNewDrawStar::createLevelupEffectStar1000() {
    if (thousandCount == prevThousandCount || thousandCount == 0) return;
    stStarMove& s = thousandEffect;
    s.x = 684, s.y = 300, s.image = kFly1000, s.glow = kFlyGlow1000, s.scale = 1.0f;
    s.scaleStep = 0.6f / float(frames()), s.frames = 0, s.soundPlayed = 0, s.landed = false;
    s.target = thousandCount - 1;
    calcMove(s, thousandSlots[s.target].x, thousandSlots[s.target].y);
}

void clNewDrawStar::setupLevelupEffect(unsigned count) {
    // The order matters: counts and pattern first, then the slots that depend on them, then the
    // reset, and last the effects that aim at those slots.
    countsFrom(count);
    createStar1000();
    createStar100();
    resetEffects();
    createLevelupEffectStar1000();
    createLevelupEffectStar100();
    createLevelupEffectStar1();
    flags &= ~uint32_t(FLAG_UNIT_MOVE | FLAG_HUNDRED_MOVE);
    // The thousand test comes second so that it wins when both rows have stars. The phase may
    // start with nothing to fly: going from 1198 to 1203, the thousand effect is already landed,
    // so updateStar1000 passes straight on to the hundred star.
    if (hundredCount > 0) flags = (flags & ~uint32_t(FLAG_THOUSAND_MOVE | FLAG_UNIT_MOVE)) | FLAG_HUNDRED_MOVE;
    if (thousandCount > 0) flags = (flags & ~uint32_t(FLAG_HUNDRED_MOVE | FLAG_UNIT_MOVE)) | FLAG_THOUSAND_MOVE;
}

bool clNewDrawStar::moveEffect(stStarMove& s, stStarSlot* slots, int landImage, int landGlow) {
    // True tells the caller to move to the next phase, so an effect that was never started counts
    // as finished.
    if (s.landed) return true;
    if (s.target < 0 || s.target > 8) {
        s.landed = true;
        return false;  // the phase bits change in the next frame
    }
    if (!s.soundPlayed) nsRaceConsoleSound::OneshotPlay(kStarSound), s.soundPlayed = 1;
    updateMove(s);
    s.scale = std::max(0.4f, s.scale - s.scaleStep);
    if (++s.frames >= frames()) {
        // Snaps to the slot, as the summed float steps may end slightly off it.
        s.x = slots[s.target].x, s.y = slots[s.target].y;
        s.image = landImage, s.glow = landGlow;
        slots[s.target].glow = landGlow;
        s.landed = true;
        return true;
    }
    return false;
}

void clNewDrawStar::updateStar1000() {
    if (moveEffect(thousandEffect, thousandSlots, kStar1000, kGlow1000)) {
        flags &= ~uint32_t(FLAG_THOUSAND_MOVE);
        // Units wait until a hundred star still in flight has had its turn.
        flags |= hundredEffect.landed ? FLAG_UNIT_MOVE : FLAG_HUNDRED_MOVE;
    }
}

void clNewDrawStar::updateStar100() {
    if (moveEffect(hundredEffect, hundredSlots, kStar100, kGlow100)) {
        flags &= ~uint32_t(FLAG_HUNDRED_MOVE);
        flags |= FLAG_UNIT_MOVE;
    }
}

void clNewDrawStar::updateStar1() {
    // Takes the first star still in the air, so the stars fly one at a time and in slot order.
    for (stStarMove& s : flyingStars)
        if (!s.landed) {
            currentStar = &s;
            break;
        }
    if (!currentStar) return;
    stStarMove& s = *currentStar;
    if (!s.soundPlayed) nsRaceConsoleSound::OneshotPlay(kStarSound), s.soundPlayed = 1;
    updateMove(s);
    s.scale = std::max(0.25f, s.scale - s.scaleStep);
    if (++s.frames >= frames()) {
        const int t = std::min(std::max(s.target, 0), 99);
        s.x = unitSlots[t].x, s.y = unitSlots[t].y;
        s.image = kStar1, s.glow = kGlow1;
        nsRaceConsoleSound::OneshotPlay(kStarSound);
        unitSlots[t].glow = kGlow1;
        s.landed = true;
        ++arrivedCount;
    }
    uint32_t landed = 0;
    for (int i = 0; i < int(gained); ++i) landed += flyingStars[i].landed;
    // With 97 held, the third landing makes 3 + 97 = 100. Clearing unitsHeld keeps later landings
    // from triggering this again, and a total above 9999 gets no level-up.
    if (total <= 9999 && landed + unitsHeld >= 100) {
        remaining -= std::min(remaining, landed);
        levelupReached = true;
        unitsHeld = 0;
    }
}

void clNewDrawStar::updateStar() {
    levelupReached = false;
    currentStar = nullptr;
    if (flags & FLAG_THOUSAND_MOVE)
        updateStar1000();
    else if (flags & FLAG_HUNDRED_MOVE)
        updateStar100();
    else if (flags & FLAG_UNIT_MOVE)
        updateStar1();
    if (!levelupReached) return;
    if (levelupExpected) {
        // Clearing this flag keeps checkMoveFinish false until state 8 sets it again.
        flags &= ~uint32_t(FLAG_COUNTING);
        state = 6;
        return;
    }
    countsFrom(total);
    retargetStar1();
    createStar1000();
    createStar100();
    resetEffects();
    arrivedCount = 0;
    unitCount = 0;
}

bool clNewDrawStar::checkMoveFinish() const {
    // With a gain of 0 only the two effects are waited for.
    bool allLanded = thousandEffect.landed && hundredEffect.landed;
    for (int i = 0; i < int(gained); ++i) allLanded = allLanded && flyingStars[i].landed;
    return (flags & FLAG_COUNTING) && allLanded;
}

void clNewDrawStar::update() {
    switch (state) {
    case 1:
        state = 2;
        flags = FLAGS_START;
        createStar1();
        createStar1000();
        createStar100();
        resetEffects();
        // Notes the digits before any star lands; the level-up effects compare against them to see
        // which row gained a star.
        prevHundredCount = hundredCount;
        prevThousandCount = thousandCount;
        break;
    case 2:
        if (!startRequested) break;
        nsRaceConsoleSound::OneshotPlay(kStarSound);
        state = 3;
        [[fallthrough]];  // the first counting step runs in the same frame
    case 3:
        // Looks at the result of the previous update, so state 4 follows one update after the last
        // landing. If updateStar reaches a level-up, it sets state 6 itself.
        if (checkMoveFinish()) state = 4;
        updateStar();
        break;
    case 4: state = 10; break;
    case 6:
        if (clFader* f = Fader()) f->setFade(1.0f, 0.0f, 0.3f, false);
        state = 7;
        break;
    case 7: {
        const clFader* f = Fader();
        if (f && f->getFade() != 0.0f) break;  // covered when the level reaches 0
        // The rows jump to their new layout while the screen is covered; without a fader this
        // happens at once.
        setupLevelupEffect(total);
        state = 8;
        break;
    }
    case 8:
        if (clFader* f = Fader()) f->setFade(0.0f, 1.0f, 0.3f, false);
        nsRaceConsoleSound::OneshotPlay(kStarSound);
        flags |= FLAG_COUNTING;
        waitFrames = 60;
        state = 9;
        break;
    case 9:
        // Holds the regrouped stars still for 60 updates before they fly.
        if (--waitFrames <= 0) state = 3;
        break;
    default: break;
    }
}

void clNewDrawStar::entrySprite(int image, float x, float y, float scale, int blend, int layer) {
    // Layer 3 selects the default manager at full alpha with the caller's layer. Other values
    // record into the own manager at half alpha, all on drawLayer.
    const bool own = drawLayer != 3;
    clSpriteManager* m = own ? spriteManager.get() : clSpriteManager::getDefault();
    if (!m) return;
    clSpriteEntry e(image);
    e.setPosition(x, y);
    e.setScale(scale, scale);
    e.setCenter(nsSprite::CENTER_MC);
    e.modulateColor[3] = own ? 0.5f : 1.0f;
    e.blendMode = nsSprite::emBlendMode(blend);
    e.layer = nsSpriteLayer::em2DLayerId(own ? drawLayer : layer);
    m->entry(e);
}

void clNewDrawStar::drawRow(int count, const stStarMove& effect, const stStarSlot* slots, int image) {
    for (int k = 0; k < std::min(std::max(count, 0), 9); ++k) {
        // The count already includes the new star, so its slot shows the flying sprite until it
        // lands: with 3 hundreds and target 2, slots 0 and 1 are drawn in place. Otherwise the
        // star would appear twice.
        if (k == effect.target && !effect.landed) {
            entrySprite(effect.image, effect.x, effect.y, effect.scale, -1, 2);
            if (effect.glow != -1) entrySprite(effect.glow, effect.x, effect.y, effect.scale, 1, 2);
        } else {
            entrySprite(image, slots[k].x, slots[k].y, 1.0f, -1, 1);
            if (slots[k].glow != -1) entrySprite(slots[k].glow, slots[k].x, slots[k].y, 1.0f, 1, 1);
        }
    }
}

void clNewDrawStar::drawStar1000() {
    if (flags & FLAG_THOUSAND_DRAW) drawRow(thousandCount, thousandEffect, thousandSlots, kStar1000);
}

void clNewDrawStar::drawStar100() {
    if (flags & FLAG_HUNDRED_DRAW) drawRow(hundredCount, hundredEffect, hundredSlots, kStar100);
}

void clNewDrawStar::drawStar1() {
    if (!(flags & FLAG_UNIT_DRAW)) return;
    // Landings fill the grid in order, so 45 held and 2 arrived means the first 47 slots. A
    // level-up sets both counts to 0.
    const int n = std::min(unitCount + int(arrivedCount), 100);
    for (int i = 0; i < n; ++i) {
        entrySprite(kStar1, unitSlots[i].x, unitSlots[i].y, 1.0f, -1, 1);
        if (unitSlots[i].glow != -1) entrySprite(unitSlots[i].glow, unitSlots[i].x, unitSlots[i].y, 1.0f, 1, 1);
    }
    for (const stStarMove& s : flyingStars) {
        if (s.landed) continue;
        entrySprite(s.image, s.x, s.y, s.scale, -1, 2);
        if (s.glow != -1) entrySprite(s.glow, s.x, s.y, s.scale, 1, 2);
    }
}

void clNewDrawStar::draw() {
    const bool own = drawLayer != 3;
    if (own) spriteManager->begin();
    drawStar1000();
    drawStar100();
    drawStar1();
    if (own) spriteManager->end();
}

void clNewDrawStar::drawSpriteManager() {
    // Since 0 is not 3, later draw() calls record into the own manager for as long as this value
    // stands.
    drawLayer = 0;
    spriteManager->draw(0, 0, 0, 0);
}
