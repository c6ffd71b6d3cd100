// The car and colour selection: one of the eight cars, then one of eight body
// colours, each against a countdown; the choice goes into the own player
// entry as it changes, so the stage behind follows it. A colour-only instance
// offers the colour alone (after a PIN entry once the car was decided).
#pragma once

#include <memory>

#include "seq/select/SelectTables.h"
#include "system/Fiber.h"

class clFiber;

// Built in a free slot, parked before its first step; null without a slot.
clFiber* CreateSeqCarSelect(bool colourOnly);
int SeqCarSelect();

class clSeqCarSelectThread : public clFiber {
public:
    clSeqCarSelectThread();
    ~clSeqCarSelectThread() override;
    void Run(void*);
    void Draw() override;

    void SetPinInit();
    void ReturningIntro();
    void InitGameSet(int position, int colourIndex);
    void ChangeColor(int from, int to);
    void DecideColor();
    void DecideTransmission();
    void ChangeTransmission(int) {}
    void Yield();
    // The number the countdown shows (99 before one runs), for tests and tools.
    int GetCountdown() const;

    struct stPimpl;
    float m_accumulator = 0.0f;
    int m_drawDelay = 0;
    bool m_colourOnly = false;
    std::unique_ptr<stPimpl> m_pimpl;

private:
    void CarStage();
    void ColourStage();
    void WriteCar(int car);
    void WriteColour(int colour);
    template <class tCond>
    void WaitWidget(tCond cond);
};
