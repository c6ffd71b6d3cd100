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
bool clGame::GetSInfoCarHit(ek::SInfoCarHit*, int) const { return false; }
float clGame::GetSpeed() const { return 0; }
float clGame::GetTacho() const { return 0; }
