// The save at the end of the continue screen: the player's record, the race's
// run and the photo go into the player store and to the linked cabinets.
// These are the player's own data, so a write that fails for lack of space
// makes bounded room and any other failure leaves everything as it was.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/FileSaveSystem.h"
#include "common/Gzip.h"
#include "common/ImageResourceManager.h"
#include "game/Game.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "seq/SeqFlowShared.h"
#include "seq/afterrace/SeqContinuePimpl.h"
#include "system/Application.h"
#include "system/PlatformSetting.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeFile.h"

namespace {

template <class T>
T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// An entry number out of range falls back to 0, so the result can index the per-player arrays
// without another check.
int OwnEntry(const clGame* game) {
    const int e = game ? game->m_pcbId : 0;
    return (e >= 0 && e < clGame::kPlayerNum) ? e : 0;
}

bool ValidCourse(int course) { return course >= 1 && course <= 4; }

tdPinCode PinOf(const stGamePlayer& player) {
    tdPinCode pin;
    const int8_t* code = clGame::GetStGamePlayerPinCode(&player);
    for (int i = 0; i < 12; ++i) pin[i] = code[i];  // the bound holds each digit to -1..9
    return pin;
}

bool IsUnset(const tdPinCode& pin) {
    for (const tdPinDigit& d : pin)
        if (int(d) != -1) return false;
    return true;
}

void PackDress(stGhostDress& dress, const stGamePlayer& player) {
    stGamePlayer& p = const_cast<stGamePlayer&>(player);
    const stCarParts* parts = clGame::GetStGamePlayerParts(&p);
    dress.set(clGame::GetStGamePlayerColor(&player), parts->m_aero, parts->m_fin, parts->m_wing, parts->m_bonnet,
              parts->m_vinyl, parts->m_wheel);
}

clDateTime Now() {
    const clApplication* app = clApplication::getInstance();
    return app ? app->GetDate() : clDateTime();
}

bool RoomFailure(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace

uint32_t nsContinueSave::CabinetNumber() {
    return nsSeqFlow::SerialCabinetNumber(nsPlatformSetting::Get().serial_number);
}

// Tries the write up to five times: rounds 0 to 3 may remove a record and try again, and a failure
// in round 4 gives up. A cause other than lack of space, or nothing left to remove, ends it on the
// spot.
bool clSeqContinueThread::WriteSaveFile(const std::string& name, const std::vector<char>& bytes) {
    clGhostManager* store = clGhostManager::getInstance();
    for (int round = 0;; ++round) {
        int error = 0;
        {
            // The inner block destroys the file object before records are removed and the next try
            // opens the same name.
            clFileSaveSystem file(name, std::ios::out | std::ios::binary, true);
            if (file.isOpen()) {
                file.write(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
                file.close();
            }
            // Asked after close(), so an error that shows up while closing also counts as a failed
            // write.
            if (!file.isError()) return true;
            error = file.getErrorNumber();
        }
        // Only a full store is pruned: a read-only medium or an I/O error
        // would otherwise cost every record of the cabinet.
        bool room = RoomFailure(error) && round < kPruneRounds && store;
        // Guest records go first; a PIN record is removed only when no guest record could be. The
        // id in keep is passed along to spare the record being saved.
        if (room) room = store->removeOldOneNonPinPlayerData() || store->removeOldOnePinPlayerData(m_pimpl->keep);
        if (!room) {
            std::cerr << "continue: " << name << " not saved (" << std::strerror(error ? error : EIO) << ")\n";
            return false;
        }
    }
}

bool clSeqContinueThread::SaveCameraData(const std::string& name) {
    const clImageResourceManager* images = clImageResourceManager::getInstance();
    std::vector<char> buffer(kPhotoBytes);
    // The picture is fetched before the file is opened, so without a photo an existing file of
    // that name stays as it is.
    if (!images || !images->getPixcamBuffer(kPhotoImage, reinterpret_cast<unsigned char*>(buffer.data()),
                                            kPhotoBytes)) {
        std::cerr << "continue: no photo to save as " << name << "\n";
        return false;
    }
    return WriteSaveFile(name, buffer);
}

bool clSeqContinueThread::SaveTrailData(const std::string& name) {
    clGame* game = clGame::getInstance();
    if (!game || game->m_runPath[0] == '\0' || name.empty()) return false;
    // The wait comes before the file is opened and measured, since a run still being written could
    // be read short.
    game->WaitRunSaved();
    std::ifstream in(game->m_runPath, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, which the first test also catches. The limit of 4194304 bytes
    // applies to the run before packing.
    if (size <= 0 || size > kRunBytesMax) return false;
    in.seekg(0, std::ios::beg);
    std::string raw(static_cast<size_t>(size), '\0');
    if (!in.read(&raw[0], size)) return false;
    std::istringstream plain(raw);
    std::ostringstream packed;
    if (!Gzip(plain, packed)) return false;
    const std::string bytes = packed.str();
    return WriteSaveFile(name, std::vector<char>(bytes.begin(), bytes.end()));
}

// Enters the finished race into a record. With store true the photo and the run are also written
// as files under the record's id; with store false, used for a guest who continues, only the
// record in memory changes.
void clSeqContinueThread::SetupPinGhost(stGhostPinPlayerData* record, bool store) {
    clGame* game = clGame::getInstance();
    if (!game || !record) return;
    stPimpl& p = *m_pimpl;
    const int entry = OwnEntry(game);
    const stGamePlayer& own = game->m_player[entry];
    const int car = int(clGame::GetStGamePlayerCarId(&own));
    const int course = int(game->m_course);

    record->m_history.m_car = int8_t(Clamp(car, 1, 12));
    // Added as int and then clamped, so 65535 stays 65535 instead of wrapping to 0.
    record->m_history.m_count = uint16_t(Clamp(int(record->m_history.m_count) + 1, 0, 65535));
    const clDateTime now = Now();
    if (p.registered || !p.pinPlay) record->m_history.m_date.set(now);
    clDateTime date = record->m_history.m_date.get();
    // Keeps the date from moving backwards: normally it becomes the current time, but a stored
    // 12:05 with the clock at 11:00 becomes 12:06.
    if (date < now) {
        date = now;
    } else {
        date.addMinute(1, false, 0);
    }
    record->m_history.m_date.set(date);

    if (store) {
        record->m_photo.m_active = p.photoUse;
        if (!record->m_photo.m_make) record->m_photo.m_make = p.photoTaken;
        // A refused photo is not stored (and the old one goes before the transfer).
        if (p.photoTaken && p.photoUse) SaveCameraData(nsGhostData::GetPhotoFileName(record->GetId(), 0));
    }
    record->m_photo.m_camera_frame = Clamp(game->m_photoFrame[entry], 0, 10);

    // The history above takes a clamped car number, but the per-car entry is updated only for a
    // number in range; with the clamped one, a different car's entry would be counted.
    if (car >= 1 && car <= stGhostPinPlayerData::CAR_NUM) {
        stGhostCustom& custom = record->m_custom[car - 1];
        custom.m_count = uint32_t(custom.m_count) + 1u;
        custom.m_progress = uint8_t(Clamp(game->m_carProgress, 0, 255));
        PackDress(custom.m_dress, own);
    }
    record->m_star = uint16_t(Clamp(int(game->m_stars), 0, 9999));

    if (store && ValidCourse(course)) {
        stGhostTrail& trail = record->m_trail[course - 1];
        // Running out of time marks the course's run as not valid. Otherwise the three values
        // change only after SaveTrailData reports success, so a run that was not stored does not
        // alter them.
        if (p.timeUp) {
            trail.m_valid = 0;
        } else if (SaveTrailData(nsGhostData::GetTrailFileName(record->GetId(), course))) {
            trail.m_skill = int8_t(Clamp(game->m_playResult.nSkillGrade, 0, 8));
            trail.m_valid = 1;
            trail.m_time = game->m_playResult.fGoalTime;
        }
    }

    if (!ValidCourse(course)) return;
    std::vector<tdPinCode> pins;
    std::vector<clGhostId> ids;
    const clGhostId& ownDummy = clGame::GetDummyGhostId(&own);
    for (int i = 0; i < 4; ++i) {
        // Bit i stands for player i: a value of 5 (binary 0101) takes players 0 and 2. The own
        // player is left out through IsSelfPin and ownDummy, and a player without a PIN can still
        // be recorded by dummy id.
        if (!(game->m_battlePcbBits & (1 << i))) continue;
        const tdPinCode pin = PinOf(game->m_player[i]);
        if (!IsUnset(pin) && !record->IsSelfPin(pin)) pins.push_back(pin);
        const clGhostId& dummy = clGame::GetDummyGhostId(&game->m_player[i]);
        if (dummy.m_type == clGhostId::DMY && dummy != ownDummy) ids.push_back(dummy);
    }
    if (!pins.empty()) record->AddCourseMate(pins, course - 1);
    if (!ids.empty()) {
        record->AddMate(ids);
        record->AddCourseMate(ids, course - 1);
    }
}

bool clSeqContinueThread::SaveGhostFiles() {
    clGame* game = clGame::getInstance();
    clGhostManager* store = clGhostManager::getInstance();
    if (!game || !store) return false;
    // A record under the guest's dummy id is stored only once the numbering
    // that gave it is on the disk (its save was handed on at the play start).
    nsTestModeFile::WaitSaves();
    stPimpl& p = *m_pimpl;
    p.photoUse = game->m_photoUse;
    p.pinPlay = game->m_pinPlayer;
    p.registered = game->m_pinRegistered;
    p.timeUp = game->m_timeUp;
    p.continued = game->m_continuePlay;
    p.photoTaken = game->m_photoTaken;
    const int course = int(game->m_course);
    const int entry = OwnEntry(game);
    stGamePlayer& own = game->m_player[entry];
    clGhostId saved;
    bool sent = false;

    if (p.pinPlay) {
        stGhostPinPlayerData& work = p.work;
        work.Init();
        const tdPinCode pin = PinOf(own);
        bool have = false, insert = p.registered;
        // For a PIN registered after this race the play's own copy becomes the record: it gets a
        // new id, the PIN and the dummy id, and is added to the store further down instead of
        // being saved over an existing entry.
        if (p.registered) {
            work = game->GetPinPlayerData();
            work.m_header.m_id = NewPinId();
            work.m_pin = pin;
            work.m_dummy = clGame::GetDummyGhostId(&own);
            have = true;
        } else if (store->searchByPin(pin, work)) {
            have = true;
        } else if (game->CheckPinPlayerData() && game->GetPinPlayerData().IsSelfPin(pin)) {
            // The store dropped the record during the play: the play's own copy
            // goes back in.
            work = game->GetPinPlayerData();
            have = insert = true;
        }
        if (have && work.GetId().m_type != clGhostId::PPL) have = false;  // never a file under an empty id
        if (!have) {
            std::cerr << "continue: the player's record is not in the store; not saved\n";
        } else {
            // Set before SetupPinGhost, because its photo and run writes may already remove
            // records to make room.
            p.keep = work.GetId();
            SetupPinGhost(&work, true);
            // The record is written after SetupPinGhost, as its run fields depend on whether the
            // run could be stored.
            work.Save("");
            if (insert) {
                store->addPinPlayerData(work);
            } else {
                store->Save(work);
            }
            if (!p.photoUse) clFileSaveSystem::remove(nsGhostData::GetPhotoFileName(work.GetId(), 0));
            if (clNet* net = clNet::getInstance()) {
                // Bit i is set for a cabinet that was found and is not in join state 21, 22 or 23:
                // with 0, 1 and 3 found and 1 in state 22, the mask is 9.
                int mask = 0;
                for (int i = 0; i < 4; ++i)
                    if (net->CheckFound(i) && !net->isJoinState(i, 21) && !net->isJoinState(i, 22) &&
                        !net->isJoinState(i, 23))
                        mask |= 1 << i;
                net->sendTarget(work, mask, true, true, game->m_course);
            }
            sent = true;
            saved = work.GetId();
        }
    } else if (p.continued) {
        // A guest who continues gets no files. The race is added to the play's record in clGame,
        // which the registered branch above copies if a PIN is registered later.
        SetupPinGhost(&game->GetPinPlayerData(), false);
    } else if (p.photoUse && !p.timeUp && p.photoTaken && ValidCourse(course)) {
        stGhostNonPinPlayerData record;
        record.Init();
        record.m_header.m_id = NewNonPinId(course);
        record.m_pcb = int8_t(Clamp(entry, 0, 3));
        record.m_history.m_car = int8_t(Clamp(int(clGame::GetStGamePlayerCarId(&own)), 1, 12));
        record.m_history.m_date.set(Now());
        record.m_photo.m_active = 1;
        record.m_photo.m_make = 1;
        record.m_photo.m_camera_frame = Clamp(game->m_photoFrame[entry], 0, 10);
        PackDress(record.m_custom.m_dress, own);
        record.m_star = uint16_t(Clamp(int(game->m_stars), 0, 9999));
        // The new guest record is not in the store yet, so there is no id to protect while its
        // files are written.
        p.keep = clGhostId();
        SaveCameraData(nsGhostData::GetPhotoFileName(record.GetId(), course));
        if (SaveTrailData(nsGhostData::GetTrailFileName(record.GetId(), course))) {
            record.m_trail.m_skill = int8_t(Clamp(game->m_playResult.nSkillGrade, 0, 8));
            record.m_trail.m_valid = 1;
            record.m_trail.m_time = game->m_playResult.fGoalTime;
        }
        record.Save(game->GetCourseName(game->m_course));
        store->addNonPinPlayerData(course - 1, record);
        saved = record.GetId();
    }

    // A guest who continues leaves no last-play entry. saved can still be a default id here, as
    // for a guest without a photo. The file name is built from the course and a fixed id, so a
    // later play on that course replaces the file.
    if (p.photoUse && !p.timeUp && (p.pinPlay || !p.continued) && ValidCourse(course)) {
        stGhostLastPlayData last;
        last.m_id = saved;
        last.m_is_player = saved.m_type == clGhostId::PPL;
        last.m_pcb = int8_t(Clamp(entry, 0, 3));
        last.m_date.set(Now());
        last.Save(nsGhostData::GetGhostFileName(clGhostId(clGhostId::LST, 0, 0), course));
        store->Save(last, course - 1);
    }
    return sent;
}

clGhostId clSeqContinueThread::NewPinId() {
    // The mask clears the top bit, so the cabinet number stays non-negative as an int.
    clGhostId id(clGhostId::PPL, 0, int(nsContinueSave::CabinetNumber() & 0x7fffffffu));
    clTestMode* counters = clTestMode::getInstance();
    const clGhostManager* store = clGhostManager::getInstance();
    uint32_t c = 0;
    if (counters) {
        counters->LoadDummyGhostId();
        c = counters->m_pinGhostSerial;
    }
    // The number is held to 999999 at most and the counter wraps to 0 after it. Numbers the store
    // already has are skipped, and the counter is left one past the last number tried, so the next
    // id starts there.
    for (int i = 0; i < 1000000; ++i) {
        id.m_number = c > 999999u ? 999999u : c;
        c = (c + 1) % 1000000u;
        if (!store || !store->has(id)) break;
    }
    if (counters) {
        counters->m_pinGhostSerial = c;
        counters->SaveDummyGhostId();
    }
    return id;
}

// Takes the lowest number that the course does not hold yet, so gaps left by removed records are
// filled again. With 0 to 999998 all in use it falls back to 999998.
clGhostId clSeqContinueThread::NewNonPinId(int course) {
    const clGhostManager* store = clGhostManager::getInstance();
    for (int n = 0; n < 999999; ++n) {
        const clGhostId id(clGhostId::NPL, n);
        if (!store || !store->has(id, enGameCourseId(course))) return id;
    }
    return clGhostId(clGhostId::NPL, 999998);
}
