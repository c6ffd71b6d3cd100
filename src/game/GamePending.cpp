// Do-nothing stand-ins of the race set-up and merge-intake steps until their code lands.
#include "game/Game.h"
#include "game/GameInput.h"

void clGame::SetSConfigPlay(bool) {}
void clGame::SetSConfigMyCar(ek::SConfigMyCar*, const stGamePlayer*, bool) {}
void clGame::SetSConfigCarType(ek::SConfigCarType*, enGameCarId) {}
void clGame::CSeqInit() {}
void clGame::CSeqInit(ek::SConfigPlay&) {}
void clGame::CSeqExec(const clGameInput&) {}
void clGame::CSeqEnd() {}
void clGame::UpdateInfo() {}
bool clGame::UpdateResult() { return false; }
// Answers false without writing to the struct, so a caller must not read it.
bool clGame::GetSInfoCarHit(ek::SInfoCarHit*, int) const { return false; }
float clGame::GetSpeed() const { return 0; }
float clGame::GetTacho() const { return 0; }
// The false goes back to the link through clGameNetPeers::SetMerge as the answer to an incoming
// bundle.
bool clGame::SetMerge(bool, char*, int) { return false; }
void clGame::UpdateMergeGhostGzip() {}
void clGame::UpdateMergeGhostManager(bool) {}
void clGame::UpdateNewPinCode() {}
void clGame::SetNewPinCode(const char*) {}
void clGame::ClearNewPinCode() {}
bool clGame::CheckPinCodeUse(char*) { return false; }
void clGame::UpdateClockSync() {}
void clGame::FeedMergeQueue(bool) {}
// clGame::Update copies this and the queued count into m_mergeSlotsBusy and m_mergeQueued on each
// step, so both members read 0.
int clGame::CountMergeSlotsBusy() { return 0; }
int clGame::CountMergeQueued() const { return 0; }
