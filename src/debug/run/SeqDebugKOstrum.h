// The K.Ostrum developer menu: 18 of the game's screens started one at a
// time, the course-select test and "Exit". The menu opens again on row 0
// after each screen, until "Exit".
#pragma once

#include "system/Fiber.h"

class clSeqDebugKOstrumThread : public clFiber {
public:
    struct stMenuRow {
        const char* name;
        int id;
        int (*start)();
    };
    static constexpr int kRowNum = 20;
    static constexpr int kExitId = 21;
    static constexpr int kDressUpId = 5;
    static const stMenuRow Menu[kRowNum];

    clSeqDebugKOstrumThread();
    ~clSeqDebugKOstrumThread() override;
    void Run(void*);
    void Draw() override;

    int Cursor() const { return m_cursor; }

private:
    int m_cursor = 0;
};

// The sequence id of the row chosen last.
extern int g_seq_id;

// The play count after "Seq Dress Up Parts" is chosen: 1..36, stepping on.
int NextDressUpCount(int count);

int SeqDebugKOstrum();
// The attract-flow entry of the module: nothing to run.
int SeqKOstrumAttractFlowRun();
