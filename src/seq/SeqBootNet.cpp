#include "seq/SeqBootNet.h"

struct clSeqBootNetThread::stPimpl {
    clSeqGhostMergeThread* merge = nullptr;
};

clSeqBootNetThread::clSeqBootNetThread() : m_remainingTime(LINK_TIME), m_p(new stPimpl) {}
clSeqBootNetThread::~clSeqBootNetThread() {}
void clSeqBootNetThread::Draw() {}
void clSeqBootNetThread::Run(void*) {}
void clSeqBootNetThread::initMerge() {}
bool clSeqBootNetThread::tryConnect(int) { return false; }
void clSeqBootNetThread::setConnectEnd() {}
bool clSeqBootNetThread::isConflict() { return false; }
void clSeqBootNetThread::runMerge() {}
void clSeqBootNetThread::drawMerge() {}
clSeqGhostMergeThread* clSeqBootNetThread::GetMerge() const { return m_p->merge; }
bool clSeqBootNetThread::StartLink() { return false; }
void clSeqBootNetThread::EndAllNg() {}
