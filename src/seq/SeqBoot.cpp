#include "seq/SeqBoot.h"

#include "seq/SeqBootDevice.h"
#include "seq/SeqBootNet.h"
#include "seq/SeqBootRun.h"
#include "system/Application.h"

clSeqBootThread::clSeqBootThread() {}
clSeqBootThread::~clSeqBootThread() {}
void clSeqBootThread::Draw() {}
void clSeqBootThread::Run(void*) {}
void clSeqBootThread::SetNetConf() {}
void clSeqBootThread::SetAudioConf() {}
void clSeqBootThread::Yield() { clFiber::Yield(); }
bool clSeqBootThread::CheckFinished(const clFiber* fiber) const { return !fiber || fiber->IsKilled(); }
bool clSeqBootThread::SteeringStep() { return false; }
void clSeqBootThread::CameraStep() {}
bool clSeqBootThread::LinkStep() { return false; }
bool clSeqBootThread::PreloadStep() { return false; }

int SeqBoot() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqBootThread>() : 0;
}
