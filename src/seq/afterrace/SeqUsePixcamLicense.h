// The photo consent after the race: the player's photo in its frame as other
// players would see it, yes preselected, no when the 7-second countdown runs
// out. The answer is clGame's m_photoUse; only a yes here allows the photo.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSeqUsePixcamLicense : public clFiber {
public:
    static constexpr int kAnime = 113;
    static constexpr int kStartCount = 7;
    static constexpr int kJoinState = 27;

    clSeqUsePixcamLicense();
    ~clSeqUsePixcamLicense() override;
    void Draw() override;
    void Run(void*);
    void Yield();

    int Cursor() const;
    int SecondsLeft() const;

    struct stPimpl;

private:
    void ShowSide(int side);
    bool AnimeEnded() const;

    std::unique_ptr<stPimpl> m_pimpl;
};

// Created for the caller to suspend; null without a free fiber slot. Clears m_photoUse first,
// so a screen that is not created or not answered leaves the photo refused.
clFiber* CreateUsePixcamLicense();
int SeqUsePixcamLicense();
