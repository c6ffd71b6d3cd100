// The developers' entry screens: the Merow menu (sound, link and ghost
// tests), the Quell screen that ends on its first frame, and the HPellar and
// DHalvik entries that show nothing. Only the developer entry reaches them.
#pragma once

#include "debug/DebugMenu.h"

namespace SeqDebugMerow {
constexpr int TEST_NUM = 13;
constexpr int EXIT_ID = 12;
extern const stDebugMenuRow DebugMerowTestList[TEST_NUM];
extern int l_seq_id;  // the id decided last
}  // namespace SeqDebugMerow

class clSeqDebugFMerowThread : public clDebugMenuThread {
public:
    clSeqDebugFMerowThread();
};

class clSeqDebugMQuellThread : public clFiber {
public:
    void Run(void*);
};

// The menu loop until "exit" (0), or the menu screen's own non-zero
// frame-loop result. Both entries behave the same.
int SeqDebugFMerow();
int SeqMerowMenuSelect();
// One frame, result 0.
int SeqDebugMQuell();
// 0 at once, no frame.
int SeqDebugHPellar();
int SeqDebugDHalvik();
