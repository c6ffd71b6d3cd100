#include "debug/SeqDebugYDorsen.h"

#include "debug/SeqDebugYDorsenMenuThread.h"
#include "debug/SeqDebugYDorsenRunThread.h"
#include "system/Application.h"

namespace {

constexpr int kNoSlot = -1;  // the result when no fiber could be started

// Starts T in a free slot (the fiber manager gives the device logger its
// "...::construct" name), registers it for drawing and runs the frame loop
// until it ends. Without a free slot nothing is built.
template <class T>
int Start() {
    clApplication* app = clApplication::getInstance();
    if (!app || app->SearchFiberControl() < 0) return kNoSlot;
    T* fiber = app->CreateFiber<T>();
    if (!fiber) return kNoSlot;
    if (!fiber->IsKilled()) app->RegisterDrawFiber(fiber);
    return app->Exec(fiber);
}

}  // namespace

int SeqDebugYDorsenMenu() {
    do {
        clSeqDebugYDorsenMenuThread::SetChosenSeq(1);
        const int r = Start<clSeqDebugYDorsenMenuThread>();
        if (r == kNoSlot) return 0;  // the menu never ran: leave as after "Exit"
        if (r != 0) return r;
        if (clSeqDebugYDorsenMenuThread::ChosenSeq() == 0) {
            const int run = Start<clSeqDebugYDorsenRunThread>();
            if (run == kNoSlot) return 0;
            if (run != 0) return run;
        }
    } while (clSeqDebugYDorsenMenuThread::ChosenSeq() != 1);
    return 0;
}

int SeqDebugYDorsen() { return SeqDebugYDorsenMenu(); }

int SeqDebugYDorsenRun() {
    const int r = Start<clSeqDebugYDorsenRunThread>();
    return r == kNoSlot ? 0 : r;
}
