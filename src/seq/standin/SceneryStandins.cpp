// The course-scenery stand-ins that show nothing: they only record.
#include "race_draw/standin/StandinLog.h"
#include "seq/standin/OtherCarManager.h"

clOtherCarManager::clOtherCarManager(enGameCourseId) { nsStandinLog::Add("clOtherCarManager::clOtherCarManager"); }
clOtherCarManager::~clOtherCarManager() { nsStandinLog::Add("clOtherCarManager::~clOtherCarManager"); }
void clOtherCarManager::Update() { nsStandinLog::Add("clOtherCarManager::Update"); }
void clOtherCarManager::Draw() { nsStandinLog::Add("clOtherCarManager::Draw"); }

