// Do-nothing stand-ins of the merge-intake steps until their code lands.
#include "game/Game.h"
#include "game/GameInput.h"

bool clGame::SetMerge(bool, char*, int) { return false; }
void clGame::UpdateMergeGhostGzip() {}
void clGame::UpdateMergeGhostManager(bool) {}
void clGame::UpdateNewPinCode() {}
void clGame::SetNewPinCode(const char*) {}
void clGame::ClearNewPinCode() {}
bool clGame::CheckPinCodeUse(char*) { return false; }
void clGame::UpdateClockSync() {}
void clGame::FeedMergeQueue(bool) {}
int clGame::CountMergeSlotsBusy() { return 0; }
int clGame::CountMergeQueued() const { return 0; }
