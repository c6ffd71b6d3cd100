#include "seq/SeqTestModeWait.h"

#include "system/Application.h"

clSeqTestModeWaitThread::clSeqTestModeWaitThread() : m_pimpl(new int(0)) {}
clSeqTestModeWaitThread::~clSeqTestModeWaitThread() = default;

// The frame loop handles the test switch before it steps the fibers: when it
// enters the test mode it kills this fiber first, so its 5 stays.
void clSeqTestModeWaitThread::Run(void*) {
    if (clApplication* app = clApplication::getInstance()) app->m_next_seq = 0;
}

int SeqTestModeWaitThread() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqTestModeWaitThread>();
}
