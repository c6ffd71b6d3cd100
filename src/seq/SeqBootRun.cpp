#include "seq/SeqBootRun.h"

#include "game/RaceCarParam.h"

namespace nsBoot {
namespace nsRun {
std::string RecordFile(int) { return {}; }
std::vector<stRecord> ReadRecords(const std::string&, std::string*) { return {}; }
ek::SInfoCarEffect MakeEffect(int, const clVector3f&, const clVector3f&) { return {}; }
int64_t ExpectedFrames(uint32_t, int, int) { return 1; }
clCarConstructParam GetCarParam(int) { return {}; }
int GetBootRunCourse() { return 5; }
void SetBootRunCourse(int) {}
}  // namespace nsRun
}  // namespace nsBoot

clSeqRaceRunBoot::clSeqRaceRunBoot() {}
clSeqRaceRunBoot::~clSeqRaceRunBoot() {}
void clSeqRaceRunBoot::Draw() {}
void clSeqRaceRunBoot::Run(void*) {}
void clSeqRaceRunBoot::Yield() { clFiber::Yield(); }
void clSeqRaceRunBoot::UpdateTexts() {}

clSeqBootRunThread::clSeqBootRunThread() {}
clSeqBootRunThread::~clSeqBootRunThread() {}
void clSeqBootRunThread::Draw() {}
void clSeqBootRunThread::Run(void*) {}
void clSeqBootRunThread::Start() {}
void clSeqBootRunThread::Stop() {}
void clSeqBootRunThread::EntryNextStage(int) {}
void clSeqBootRunThread::FreeStageKey() {}

bool IsFinishBootRun() { return true; }
clFiber* CreateSeqRaceRunBootThread(enGameCourseId) { return nullptr; }
clCarConstructParam GetSeqRaceRunBootCarParam(int entry) { return nsBoot::nsRun::GetCarParam(entry); }
void SetSeqRaceRunBootDrawFont(clFiber*, bool) {}
int SeqRaceRunBoot() { return 0; }
