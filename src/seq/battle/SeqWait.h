// A minimal wait for the developer menu: ten frames, then result 0.
#pragma once

#include "system/Fiber.h"

int SeqWait();

class clSeqWaitThread : public clFiber {
public:
    enum { FRAMES = 10 };
    void Run(void*);
    const char* SeqName() const override { return "WAIT"; }
};
