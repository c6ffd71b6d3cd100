// The course-scenery stand-ins that show nothing: they only record.
#include "race_draw/standin/StandinLog.h"
#include "seq/standin/BOManager.h"
#include "seq/standin/ObjectSoundManager.h"
#include "seq/standin/OtherCarManager.h"

// The course is dropped, so the log entry does not tell which course was asked for.
clOtherCarManager::clOtherCarManager(enGameCourseId) { nsStandinLog::Add("clOtherCarManager::clOtherCarManager"); }
clOtherCarManager::~clOtherCarManager() { nsStandinLog::Add("clOtherCarManager::~clOtherCarManager"); }
void clOtherCarManager::Update() { nsStandinLog::Add("clOtherCarManager::Update"); }
void clOtherCarManager::Draw() { nsStandinLog::Add("clOtherCarManager::Draw"); }

clBOManager::clBOManager() { nsStandinLog::Add("clBOManager::clBOManager"); }
clBOManager::~clBOManager() { nsStandinLog::Add("clBOManager::~clBOManager"); }
// The light is neither read nor kept, so it need not outlive the call.
void clBOManager::setupStageLight(const clCourseLight&) { nsStandinLog::Add("clBOManager::setupStageLight"); }
void clBOManager::Update() { nsStandinLog::Add("clBOManager::Update"); }
// The pointer is not dereferenced, so null is accepted here.
void clBOManager::Draw(const clCourseLight*) { nsStandinLog::Add("clBOManager::Draw"); }
// The matrix is dropped, and so is the index in the next method; a test can see the calls and
// their order but not the values.
void clBOManager::setObjMat(const clMatrix44f&) { nsStandinLog::Add("clBOManager::setObjMat"); }
void clBOManager::setBreakObjLightIndex(int) { nsStandinLog::Add("clBOManager::setBreakObjLightIndex"); }

// Unlike the calls above, the argument is logged: an id of 12 is recorded as "Stop(12)".
void clObjectSoundManager::Stop(int id) { nsStandinLog::Add("clObjectSoundManager::Stop(" + std::to_string(id) + ")"); }
