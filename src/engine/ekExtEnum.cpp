#include "engine/ekExtEnum.h"

#include "game/Game.h"

namespace ek {
namespace {

const stGamePlayer* Entry(int index) {
    const clGame* game = clGame::getInstance();
    if (!game) return nullptr;
    if (index == -1) index = game->m_pcbId;
    if (index < 0 || index >= clGame::kPlayerNum) index = 0;
    return &game->m_player[index];
}

}  // namespace

const char* GetECarTypeName(enGameCarId entry) {
    const stGamePlayer* p = Entry(entry);
    return p ? clGame::GetStGamePlayerCarIdName(p) : clGame::GetCarIdName(GAME_CAR_NONE);
}

const char* GetETransmissionName(enGameTransmission entry) {
    const stGamePlayer* p = Entry(entry);
    return p ? clGame::GetStGamePlayerTransmissionName(p)
             : clGame::GetTransmissionName(GAME_TRANSMISSION_NONE);
}

enGameCarId GetECarType_FromName(const char* name) { return clGame::GetCarId(name); }
enGameTransmission GetETransmission_FromName(const char* name) { return clGame::GetTransmission(name); }

const char* GetEGameModeName(enGameMode mode) {
    const clGame* game = clGame::getInstance();
    if (game) return game->GetModeName(mode);
    return "";
}

enGameMode GetEGameMode_FromName(const char* name) { return clGame::GetMode(name); }

}  // namespace ek
