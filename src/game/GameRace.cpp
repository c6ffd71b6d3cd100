// The bridge between the game state and the race engine: the engine's set-up
// from the credit's entries and the chosen opponents (their packed runs
// unpacked into temporary files first), and the engine's start, frame and end.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "common/FileSaveSystem.h"
#include "common/FrameRate.h"
#include "common/Gzip.h"
#include "engine/ekRunSaver.h"
#include "engine/ekSeq.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostDefaultData.h"

namespace {

struct stCarTypeRow {
    float front[3];
    float rear[3];
    int32_t tune;
};

// Wheel positions and tune per car id (row 0: no car).
const stCarTypeRow car_type_list[9] = {
    {{6.9f, 3.14f, 12.85f}, {6.9f, 3.14f, -10.652f}, 5},    {{6.9f, 3.14f, 12.85f}, {6.9f, 3.14f, -10.652f}, 5},
    {{6.9f, 3.14f, 12.85f}, {6.9f, 3.14f, -10.652f}, 5},    {{6.9f, 3.14f, 12.85f}, {6.9f, 3.14f, -10.652f}, 5},
    {{6.9f, 3.14f, 12.85f}, {6.9f, 3.14f, -10.652f}, 5},    {{7.32f, 3.14f, 12.2f}, {7.7f, 3.14f, -12.98f}, 5},
    {{7.256f, 3.14f, 13.395f}, {7.256f, 3.14f, -13.202f}, 6}, {{6.9f, 3.14f, 12.85f}, {6.9f, 3.14f, -10.652f}, 5},
    {{6.9f, 3.14f, 12.85f}, {6.9f, 3.14f, -10.652f}, 5},
};

const float car_tacho_list[9] = {10.0f, 8000.0f, 8000.0f, 8000.0f, 8000.0f, 8000.0f, 8000.0f, 8000.0f, 8000.0f};

// A recorded run is under 1 MiB; anything that inflates past this is not one.
constexpr std::size_t kRunUnpackLimit = std::size_t{4} << 20;

int FrameRate() {
    const clFrameRate* rate = clFrameRate::getInstance();
    return rate ? rate->getFrameRate() : 60;
}

// This cabinet's entry and link index; entry 0 while the cabinet has no number.
int OwnIndex(int pcbId) { return pcbId >= 0 && pcbId <= 3 ? pcbId : 0; }

// The built-in run name of one of the course's default players, so a path
// that came over the link cannot name another file.
bool IsDefaultRunOfCourse(const std::string& path, int course) {
    if (course < 1 || course > 4 || path.empty()) return false;
    for (int r = 0; r < 80; ++r) {
        const stGhostDefaultTableRow& row = g_default_data_list[course - 1][r];
        if (path == nsGhostData::GetTrailFileName(row.trail, course, row.level)) return true;
    }
    return false;
}

// Reads a packed run through the save system and unpacks it, bounded.
bool UnpackRun(const std::string& trail, std::string& run) {
    clFileSaveSystem in(trail, "rb", true);
    if (!in.isOpen()) return false;
    in.seek(0, 2);
    const int size = in.tell();
    if (size <= 0) return false;
    in.seek(0, 0);
    std::string packed(static_cast<std::size_t>(size), '\0');
    if (in.read(&packed[0], 1, static_cast<unsigned>(size)) != static_cast<unsigned>(size)) return false;
    in.close();
    std::istringstream src(packed);
    std::ostringstream dst;
    if (!Ungzip(src, dst, kRunUnpackLimit)) return false;
    run = dst.str();
    return true;
}

}  // namespace

void clGame::SetSConfigCarType(ek::SConfigCarType* out, enGameCarId car) {
    if (!out) return;
    const int row = car >= 0 && car <= 8 ? car : 0;
    const stCarTypeRow& t = car_type_list[row];
    out->eCarId = car;
    out->vFrontWheel = clVector3f(t.front[0], t.front[1], t.front[2]);
    out->vRearWheel = clVector3f(t.rear[0], t.rear[1], t.rear[2]);
    out->nSpork = t.tune;
}

void clGame::SetSConfigMyCar(ek::SConfigMyCar* out, const stGamePlayer* player, bool flag) {
    if (!out) return;
    out->CarType = ek::SConfigPlay::DefaultCarType();
    out->eAtMt = 0;
    out->eView = 2;
    out->nNitroSwitch = 3;
    out->bPin = 0;
    out->bAidOff = 0;
    if (player) {
        SetSConfigCarType(&out->CarType, player->m_car);
        out->eAtMt = player->m_transmission;
    }
    out->bPin = m_pinPlayer ? 1 : 0;
    out->bAidOff = flag ? 1 : 0;
    out->eView = 2;
    out->nNitroSwitch = 3;
}

void clGame::SetSConfigPlay(bool) {
    ek::SConfigPlay& c = m_configPlay;
    c.SetDefault();
    c.fFrameRate = static_cast<float>(FrameRate());
    c.eGameMode = m_mode;
    c.RaceField.eCourse = m_course;

    const int own = OwnIndex(m_pcbId);
    const stGamePlayer& self = m_player[own];
    SetSConfigCarType(&c.MyCar.CarType, self.m_car);
    c.MyCar.eAtMt = self.m_transmission;
    c.MyCar.eView = 2;
    c.MyCar.nNitroSwitch = 3;
    c.MyCar.bPin = m_pinPlayer ? 1 : 0;
    c.MyCar.bAidOff = 0;

    c.Friend.bNoBoost = 0;
    for (int j = 0; j < 4; ++j) {
        c.Friend.bPcbAry[j] = 0;
        c.Friend.CarType[j] = ek::SConfigPlay::DefaultCarType();
    }
    c.Friend.nMyPcbId = own;
    c.Friend.bPcbAry[own] = 1;

    int friends = 0;
    if (m_mode == GAME_MODE_BATTLE) {
        int bits = 0;
        for (int j = 0; j < 4; ++j) bits += (m_battlePcbBits >> j) & 1;
        friends = bits > 0 ? bits - 1 : 0;
        for (int j = 0; j < 4; ++j)
            if (m_player[j].m_kind != GAME_PLAYER_NONE) {
                c.Friend.bPcbAry[j] = 1;
                SetSConfigCarType(&c.Friend.CarType[j], m_player[j].m_car);
            }
    }
    c.Friend.nFriendNum = friends;

    const int ghosts = kGhostNum - friends;
    clGhost* chooser = clGhost::getInstance();
    for (int i = 0; i < kGhostNum; ++i) {
        stGamePlayer& entry = m_player[GAME_ENTRY_GHOST + i];
        m_ghostRunPaths[i][0] = '\0';
        c.Target.nOwnerPcbAry[i] = 4;
        c.Target.pTrailFileAry[i] = nullptr;
        const stGhostExtract* slot = chooser ? chooser->GetExtract(i) : nullptr;
        // A free slot (owner 0xFF) or one without a real car is left empty, as
        // the slots past the ghost count are.
        if (i >= ghosts || !slot || slot->m_pcb > 3 || slot->m_car < 1 || slot->m_car > 8) {
            entry.m_kind = GAME_PLAYER_NONE;
            continue;
        }
        if (!m_testRivalParts) chooser->GetExtractGameHeader(i, &entry);
        entry.m_kind = GAME_PLAYER_GHOST;
        entry.m_carEntered = true;
        SetSConfigCarType(&c.Target.CarType[i], static_cast<enGameCarId>(slot->m_car));
        c.Target.nOwnerPcbAry[i] = slot->m_pcb;
        // Slots of other cabinets are driven from their link packets.
        if (slot->m_pcb != own) continue;

        const std::string trail = slot->GetTrailPath();
        if (slot->m_db == GHOST_DB_DEFAULT) {
            // Equal to a built-in name, so the field holds its 0 byte.
            if (IsDefaultRunOfCourse(trail, m_course)) c.Target.pTrailFileAry[i] = slot->m_trail;
            continue;
        }
        std::string run;
        if (trail.empty() || !UnpackRun(trail, run)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "tmp/trail%02d.bin", i);
        // The save object only tells which copy is current; the plain write of
        // the run then replaces the empty framed file its close leaves.
        clFileSaveSystem tmp(name, "wb", true);
        if (!tmp.isOpen()) continue;
        const int copy = tmp.getBackupNo() == 1 ? 1 : 0;
        char path[256];
        std::snprintf(path, sizeof path, "save%d/%s", copy, name);
        tmp.close();
        FILE* fp = std::fopen(path, "wb");
        if (!fp) continue;
        const bool whole = std::fwrite(run.data(), 1, run.size(), fp) == run.size();
        if (std::fclose(fp) != 0 || !whole) continue;
        std::snprintf(m_ghostRunPaths[i], sizeof m_ghostRunPaths[i], "%s", path);
        c.Target.pTrailFileAry[i] = m_ghostRunPaths[i];
    }

    // The last race's run is in its file before its path is made again.
    WaitRunSaved();
    m_runPath[0] = '\0';
    c.Sampling.pFile = nullptr;
    if (m_recordRun) {
        // The open only finds the writable copy; the write (and its syncs)
        // goes to the save thread beside the next frames.
        FinishRunFile();
        clFileSaveSystemASync& out = m_runFileSave;
        if (out.open(m_runFile, "wb", true)) {
            std::snprintf(m_runPath, sizeof m_runPath, "save%d/%s", out.getBackupNo() == 1 ? 1 : 0,
                          m_runFile);
            c.Sampling.pFile = m_runPath;
            out.close();
        }
    }
}

void clGame::FinishRunFile() { m_runFileSave.Finish(); }

void clGame::CSeqInit() { CSeqInit(m_configPlay); }

void clGame::CSeqInit(ek::SConfigPlay& config) {
    m_initStatus.SetDefault();
    m_initStatus = ek::CSeq::Init(config);
    if (m_initStatus.bError) m_initStatus.Print();
}

void clGame::CSeqExec(const clGameInput& input) {
    m_execStatus.SetDefault();
    m_execStatus = ek::CSeq::Exec(input);
    if (m_execStatus.bError) m_execStatus.Print();
}

void clGame::CSeqEnd() {
    m_endStatus.SetDefault();
    // The run is written over the empty record, never under it.
    FinishRunFile();
    // The race's last frame does not wait for the run's file.
    m_endStatus = ek::CSeq::End(true);
    if (m_endStatus.bError) m_endStatus.Print();
}

bool clGame::WaitRunSaved() { return ek::RunSaver::Wait(); }

int clGame::CarsAhead(const ek::S2DInfoPlay& play) {
    const float mine = play.fMyDistance;
    if (!(mine < 3.0e38f)) return 0;
    int ahead = 0;
    for (int i = 0; i < ek::kVehicleSlotNum; ++i) {
        if (i == play.nMyPcbId || !play.bPresent[i]) continue;
        const float d = play.fDistance[i];
        if (d < 3.0e38f && d < mine) ++ahead;
    }
    return ahead;
}

void clGame::UpdateInfo() {
    if (!m_raceActive) return;
    ek::CSeq::GetPlayState(&m_playState);
    m_infoValid[0] = ek::CSeq::Get2DInfoPlay(&m_info2DPlay);
    m_infoValid[1] = ek::CSeq::Get2DInfoMeter(&m_info2DMeter);
    m_infoValid[2] = ek::CSeq::Get2DInfoSign(&m_info2DSign);
    m_infoValid[3] = ek::CSeq::Get2DInfoRival(&m_info2DRival);
    // The engine leaves the first word 0; the vapour and the battle's sent
    // rank read it as the number of cars ahead.
    m_info2DRival.nZero = CarsAhead(m_info2DPlay);
    m_infoValid[4] = ek::CSeq::GetReactiveParam(m_reactive);
    m_carParam.Update();
}

bool clGame::UpdateResult() { return m_raceActive && ek::CSeq::GetPlayResult(&m_playResult); }

bool clGame::GetSInfoCarHit(ek::SInfoCarHit* out, int entry) const {
    if (entry == -1) entry = OwnIndex(m_pcbId);
    return m_carParam.GetSInfoCarHit(static_cast<enGameEntry>(entry), out);
}

float clGame::GetSpeed() const { return m_info2DMeter.fKmh; }

float clGame::GetTacho() const {
    const int car = m_configPlay.MyCar.CarType.eCarId;
    return m_info2DMeter.fRev * car_tacho_list[car >= 1 && car <= 8 ? car : 0];
}
