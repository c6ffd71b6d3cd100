/*
 * Lays out a star count in centred rows and flies newly won stars, one after another, to the
 * places they will take. The count and the gain must be set before Init, which fixes the start
 * places and targets; SetStart(true) then lets Update move the stars. Drawing and targets both go
 * through Layout, so a landed star sits exactly where the static row shows it. getStar falls by
 * one per landing and links the two halves: DrawLayout leaves that many stars out of the rows.
 */
#include "race_console/star/DrawStar.h"

#include <algorithm>
#include <cmath>

#include "common/Fader.h"
#include "common/ScreenSize.h"
#include "common/SpriteEntry.h"
#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleSound.h"
#include "system/Graphics.h"

namespace {

const int kImages[4] = {663, 551, 400, 664};
const int kStarSound = 28;

struct stLayout {
    int thousands, hundreds, singles;
    int rows;  // single rows, of 16 and 17 in turn
    int top;   // y of the first group
};

int RowCapacity(int r) { return r % 2 == 0 ? 16 : 17; }

// With singles present, F is half the distance from the first row to the last, which centres the
// block 20 pixels below the screen's middle. For 134 there are 3 single rows, so F = 38 * 3 - 38 +
// 45 = 121; the hundred row lies 121 above that centre and the last single row 121 below. A lone
// thousand or hundred row gets F = 0.
stLayout Layout(int count) {
    stLayout l{0, 0, 0, 0, 0};
    clDrawStar::MathNum(count, &l.thousands, &l.hundreds, &l.singles);
    l.rows = clDrawStar::MathStarColumns(l.singles);
    int F = l.thousands > 0 ? 38 * l.rows + 27 : 38 * l.rows - 38;
    if (l.hundreds > 0) F += 45;
    if (l.singles == 0 && ((l.thousands > 0) != (l.hundreds > 0))) F = 0;
    l.top = SCREEN_H / 2 + 20 - F;
    return l;
}

clFader* Fader() {
    clGraphics* g = clGraphics::getInstance();
    return g ? g->getFader() : nullptr;
}

void Entry(clSpriteManager* m, int image, float x, float y, float sx, float sy, float alpha, int layer,
           float depth = 0) {
    if (!m) return;
    clSpriteEntry e(image);
    e.setPosition(x, y);
    e.setScale(sx, sy);
    e.setCenter(nsSprite::CENTER_MC);
    e.modulateColor[3] = alpha;
    e.layer = nsSpriteLayer::em2DLayerId(layer);
    e.stereoDepth = depth;
    m->entry(e);
}

}  // namespace

clDrawStar::clDrawStar() : m_p(new stPimpl), spriteManager(new clSpriteManager(kSpriteEntries)) {
    for (int id : kImages) nsRaceConsole::LoadImage(id);
}

clDrawStar::~clDrawStar() {
    for (int id : kImages) nsRaceConsole::FreeImage(id);
    spriteManager.reset();
    m_p.reset();
}

void clDrawStar::MathNum(int count, int* thousands, int* hundreds, int* singles) {
    // The clamp keeps each digit in range: 12000 gives 9, 9 and 99.
    count = std::min(std::max(count, 0), 9999);
    *thousands = count / 1000;
    *hundreds = (count % 1000) / 100;
    *singles = count % 100;
}

int clDrawStar::MathStarColumns(int singles) {
    int rows = 0;
    // 40 singles fill 16, then 17, then 7 of a third row, so the result is 3; 99 fill exactly 6
    // rows.
    for (int left = singles; left > 0; ++rows) left -= RowCapacity(rows);
    return rows;
}

void clDrawStar::SetStart(bool on) {
    m_p->started = on;
    if (on) nsRaceConsoleSound::OneshotPlay(kStarSound);
}

void clDrawStar::SinglePlace(int count, int index, int* x, int* y) const {
    const stLayout l = Layout(count);
    int y0 = l.top;
    if (l.thousands > 0) y0 += 130;
    if (l.hundreds > 0) y0 += 90;
    int row = 0, first = 0;
    while (index >= first + RowCapacity(row)) first += RowCapacity(row), ++row;
    int inRow = 0;
    // Finds how many stars the target row holds, since that width decides its left edge. For count
    // 20, index 19 the row is 1, first is 16 and inRow is 4, so x is 114 right of the centre.
    for (int r = 0, left = l.singles; r <= row; ++r) inRow = std::min(left, RowCapacity(r)), left -= inRow;
    // Widens the row if the count does not reach the index, so the star still has a place.
    inRow = std::max(inRow, index - first + 1);
    *x = SCREEN_W / 2 + 38 - 38 * inRow + 76 * (index - first);
    *y = y0 + 76 * row;
}

void clDrawStar::Init() {
    stPimpl& p = *m_p;
    // Ten records: at most ten stars, in at most two rows of five.
    p.getStar = std::min(std::max(p.getStar, 0), kMoving);
    p.starTotal = p.getStar;
    const int rows = (p.starTotal + 4) / 5;
    // Seven stars make a row of five above a row of two, the latter 125 pixels left and right of
    // the centre.
    for (int i = 0; i < p.starTotal; ++i) {
        const int r = i / 5, inRow = std::min(5, p.starTotal - 5 * r);
        p.moving[i].x = SCREEN_W / 2 + 125 - 125 * inRow + 250 * (i % 5);
        p.moving[i].y = SCREEN_H / 2 + 125 - 125 * rows + 250 * r;
    }
    MathPos();
}

void clDrawStar::MathPos() {
    stPimpl& p = *m_p;
    // starCount already includes the won stars. With 203 and a gain of 5, shown is 198 and the
    // targets belong to counts 199 to 203; index 1, count 200, becomes the level-up star. Each
    // target uses the layout of its own count, because the rows shift as the count grows.
    const int shown = std::min(std::max(p.starCount - p.getStar, 0), 9999);
    p.levelupIndex = -1;
    p.targetCount = 0;
    for (int j = 0; j < p.starTotal; ++j) {
        const int count = shown + j + 1;
        p.targetIsLevelup[j] = false;
        if (count > 9999) {
            p.targetX[j] = SCREEN_W / 2, p.targetY[j] = SCREEN_H / 2;  // every star to one place
        } else if (count % 100 == 0) {
            p.targetX[j] = SCREEN_W / 2, p.targetY[j] = SCREEN_H / 2;
            p.targetIsLevelup[j] = true;
            if (p.levelupIndex < 0) p.levelupIndex = j;
        } else if (count >= 1000) {
            MathPos1000(count, &p.targetX[j], &p.targetY[j]);
        } else {
            MathNormal(count, &p.targetX[j], &p.targetY[j]);
        }
        ++p.targetCount;
    }
}

void clDrawStar::MathNormal(int count, int* x, int* y) const { SinglePlace(count, count % 100 - 1, x, y); }
// The thousand row stands above: SinglePlace's layout counts it in.
void clDrawStar::MathPos1000(int count, int* x, int* y) const { SinglePlace(count, count % 100 - 1, x, y); }

void clDrawStar::Move() {
    stPimpl& p = *m_p;
    if (!p.started || p.starTotal <= 0 || p.getStar <= 0) return;
    p.current = std::min(std::max(p.current, 0), p.starTotal - 1);
    stMoving& s = p.moving[p.current];
    // Covers a quarter of the remaining way per call. The integer division makes the step 0 once
    // less than 4 pixels remain on an axis, so the star may stop slightly short.
    const int sx = (p.targetX[p.current] - s.x) / 4, sy = (p.targetY[p.current] - s.y) / 4;
    s.x += sx, s.y += sy;
    const float d = std::sqrt(float(sx * sx + sy * sy));
    s.scaleX = std::max(0.3f, s.scaleX - 0.05f * d);
    s.scaleY = std::max(0.3f, s.scaleY - 0.05f * d);
    s.stereoDepth = std::min(0.0f, s.stereoDepth + 0.01f * d);
    if (d < 1.07f) ++p.nearFrames;
    // Scale 0 hides the star that has landed, while the lower getStar makes DrawLayout show it in
    // the rows instead.
    auto next = [&p] {
        p.moving[p.current].scaleX = p.moving[p.current].scaleY = 0;
        p.getStar -= 1;
        p.nearFrames = 0;
        p.current = std::min(p.current + 1, p.starTotal - 1);
    };
    // The level-up star ends by waiting 50 calls instead of by nearness, and the count changes
    // just before the fade back is requested.
    if (p.current == p.levelupIndex) {
        if (p.fadePending) {
            if (clFader* f = Fader()) f->setFade(1.0f, 0.0f, 0.3f, false);
            p.fadePending = false;
        }
        if (++p.levelupWait >= 50) {
            next();
            if (clFader* f = Fader()) f->setFade(0.0f, 1.0f, 0.7f, false);
            nsRaceConsoleSound::OneshotPlay(kStarSound);
        }
    } else if (p.nearFrames >= 2) {
        // Must be read before next() lowers getStar; the last star lands without a sound.
        const bool more = p.getStar > 1;
        next();
        if (more) nsRaceConsoleSound::OneshotPlay(kStarSound);
    }
}

void clDrawStar::Update() {
    Move();
    m_p->starCount = std::min(std::max(m_p->starCount, 0), 9999);
}

void clDrawStar::DrawStar(clSpriteManager* m, int image, int n, int spacing, int y, int layer, float alpha) {
    const int cx = SCREEN_W / 2, half = spacing / 2;
    for (int i = 0; i < n; ++i)
        Entry(m, image, float(cx + half - half * n + spacing * i), float(y), 1, 1, i % 2 ? alpha * 0.99f : alpha,
              layer);
}

void clDrawStar::DrawStarBattle(int image, int n, int spacing, int y, int layer) {
    DrawStar(spriteManager.get(), image, n, spacing, y, layer, 0.5f);
}

void clDrawStar::DrawLayout(bool battle) {
    const stPimpl& p = *m_p;
    clSpriteManager* m = battle ? spriteManager.get() : clSpriteManager::getDefault();
    const float alpha = battle ? 0.5f : 1.0f;
    auto row = [&](int image, int n, int spacing, int y) {
        if (battle)
            DrawStarBattle(image, n, spacing, y, 1);
        else
            DrawStar(m, image, n, spacing, y, 1);
    };
    // 25 stars with 3 still to land draw as 22.
    const int count = p.getStar > 0 ? p.starCount - p.getStar : p.starCount;
    const stLayout l = Layout(count);
    int y = l.top;
    if (l.thousands > 0) {
        row(663, l.thousands, 150, y);
        y += 130;
    }
    if (l.hundreds > 0) {
        row(551, l.hundreds, 156, y);
        y += 90;
    }
    for (int r = 0, left = l.singles; left > 0; ++r) {
        const int n = std::min(left, RowCapacity(r));
        row(400, n, 76, y + 76 * r);
        left -= n;
    }
    if (p.getStar >= 1)
        for (int i = 0; i < p.starTotal; ++i) {
            const stMoving& s = p.moving[i];
            Entry(m, 664, float(s.x), float(s.y), s.scaleX, s.scaleY, alpha, 3, s.stereoDepth);
        }
}

void clDrawStar::Draw() { DrawLayout(false); }

void clDrawStar::DrawBattleEntry() {
    // Only records the sprites; DrawSpriteManager is what draws them.
    spriteManager->begin();
    DrawLayout(true);
    spriteManager->end();
}

void clDrawStar::DrawSpriteManager() { spriteManager->draw(0, 0, 0, 0); }
