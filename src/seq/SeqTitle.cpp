#include "seq/SeqTitle.h"

#include "common/SpriteManager.h"
#include "seq/PixcamCapture.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Emergency2d.h"
#include "system/Application.h"
#include "system/LampPack.h"

const int clSeqTitleThread::img_link_id[4] = {480, 481, 482, 483};
const int clSeqTitleThread::img_id[2] = {803, 384};
const int clSeqTitleThread::img_sn_id[kSerialPlaces] = {262, 263, 264, 265, 266, 267, 271,
                                                        268, 269, 270, 261, 385, 386};
const int clSeqTitleThread::sn_val_arr[10] = {261, 262, 263, 264, 265, 266, 267, 268, 269, 270};

struct clSeqTitleThread::stPimpl {
    int holdFrames = 0;
};

clSeqTitleThread::clSeqTitleThread() : m_pimpl(new stPimpl) {}
clSeqTitleThread::~clSeqTitleThread() = default;
void clSeqTitleThread::Run(void*) {}
void clSeqTitleThread::Yield() { clFiber::Yield(); }
void clSeqTitleThread::Draw() {}
void clSeqTitleThread::InitTitleAnime() {}
void clSeqTitleThread::InitLinkedAnime() {}
void clSeqTitleThread::UpdateLinkedAnime() {}
void clSeqTitleThread::LightInit(stLight*) {}
void clSeqTitleThread::SerialImages(const std::string&, int* images) {
    for (int i = 0; i < kSerialPlaces; ++i) images[i] = -1;
}
void clSeqTitleThread::ReadParam(int* holdFrames, float* fadeTime) {
    *holdFrames = 0;
    *fadeTime = 0;
}
int clSeqTitleThread::GetHoldFrames() const { return m_pimpl->holdFrames; }
int clSeqTitleThread::GetLinkImageIndex() const { return 0; }
bool clSeqTitleThread::BattleEntryCheck() { return m_challenger; }
void clSeqTitleThread::CopyIdleCabinetIds(bool*) {}
bool clSeqTitleThread::FadeWait(int*) { return true; }

int SeqTitle() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqTitleThread>();
}
