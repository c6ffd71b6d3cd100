// The course selection: one of the four cities against a seven-second
// countdown; the chosen course goes into the game.
#pragma once

#include <memory>

#include "system/Fiber.h"

clFiber* CreateSeqStageSelect();
int SeqStageSelect();

class clSeqStageSelectThread : public clFiber {
public:
    clSeqStageSelectThread();
    ~clSeqStageSelectThread() override;
    void Run(void*);
    void Draw() override;

    void InitStageAnime();
    void ChangeStage(int from, int to);
    void DecideStage();
    void UpdateStageAnime();
    void DrawStageAnime();
    void Yield();

    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
