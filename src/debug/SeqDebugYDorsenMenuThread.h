// The engine developer menu: two entries chosen with up, down and decide.
#pragma once

#include "system/Fiber.h"

class clSeqDebugYDorsenMenuThread : public clFiber {
public:
    struct stMenuEntry {
        const char* text;
        int seq;
    };
    static constexpr int kMenuNum = 2;
    static const stMenuEntry MenuList[kMenuNum];

    clSeqDebugYDorsenMenuThread();
    ~clSeqDebugYDorsenMenuThread() override;

    void Run(void*);
    void Draw() override;

    int Cursor() const { return *m_cursor; }
    // The sequence id chosen by the last menu that ended on decide.
    static int ChosenSeq();
    static void SetChosenSeq(int seq);

private:
    int* m_cursor;
};
