// clDrawStar: the older star display. It shows a star count as centred groups
// of thousand-, hundred- and single stars and brings up to ten won stars onto
// the screen, easing each toward its place; reaching a hundred singles fades
// the screen for the level-up star.
#pragma once

#include <memory>

#include "common/SpriteManager.h"

class clDrawStar {
public:
    static constexpr int kSpriteEntries = 117;
    static constexpr int kMoving = 10;

    struct stMoving {
        int x = 0, y = 0;
        float scaleX = 0.9f, scaleY = 0.9f;
        float stereoDepth = -1.0f;
    };
    struct stPimpl {
        int starCount = 0;
        int getStar = 0;
        int targetX[kMoving] = {}, targetY[kMoving] = {};
        bool targetIsLevelup[kMoving] = {};
        stMoving moving[kMoving];
        int current = 0;
        int starTotal = 0;
        int nearFrames = 0;
        int targetCount = 0;
        int levelupIndex = -1;
        int levelupWait = 0;
        bool fadePending = true;
        bool started = false;
    };

    clDrawStar();
    ~clDrawStar();
    clDrawStar(const clDrawStar&) = delete;
    clDrawStar& operator=(const clDrawStar&) = delete;

    void SetStarCount(int n) { m_p->starCount = n; }
    void SetGetStar(int n) { m_p->getStar = n; }
    void SetStart(bool on);
    int GetShowRemaindStar() const { return m_p->getStar; }
    void Init();
    void Update();
    void Draw();
    void DrawBattleEntry();
    void DrawSpriteManager();

    const stPimpl& State() const { return *m_p; }
    const clSpriteManager* OwnManager() const { return spriteManager.get(); }

    // A count (0..9999) as its thousands, hundreds and the single stars left.
    static void MathNum(int count, int* thousands, int* hundreds, int* singles);
    // The rows the single stars take, 16 and 17 to a row in turn.
    static int MathStarColumns(int singles);

private:
    void MathPos();
    // The place of the next single star at a count below 1000, and from 1000 on.
    void MathNormal(int count, int* x, int* y) const;
    void MathPos1000(int count, int* x, int* y) const;
    void Move();
    void DrawLayout(bool battle);
    // One centred row of n stars `spacing` pixels apart, alternate ones a
    // little fainter; the battle-entry form into the own manager at half alpha.
    void DrawStar(clSpriteManager* manager, int image, int n, int spacing, int y, int layer, float alpha = 1.0f);
    void DrawStarBattle(int image, int n, int spacing, int y, int layer);
    // The centre of single star `index` (0..99) in the layout of `count`.
    void SinglePlace(int count, int index, int* x, int* y) const;

    std::unique_ptr<stPimpl> m_p;
    std::unique_ptr<clSpriteManager> spriteManager;
};
