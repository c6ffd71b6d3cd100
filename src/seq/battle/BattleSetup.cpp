/*
 * Works out a battle's course, ghosts and partner entries from values handed in, and keeps no
 * state of its own. VoteCourse gives a number that RaceCourse accepts or replaces with the game's
 * own course. MergeBlocks puts each record through MemberRecordValid before it enters the ghost
 * chooser, and StorePartner and PartnerFrame bring a partner's values into range. GroupChanged is
 * a plain comparison that alters nothing.
 */
#include "seq/battle/BattleSetup.h"

#include <algorithm>

#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostIdNet.h"
#include "seq/entry/MenuCarDispCommon.h"

namespace nsBattleSetup {

// Each row from 1 on adds up to 8 less the humans: two humans leave 3 + 3 ghosts, three leave 2 +
// 2 + 1.
const int max_tbl[5][CABINET_NUM] = {
    {0, 0, 0, 0}, {7, 0, 0, 0}, {3, 3, 0, 0}, {2, 2, 1, 0}, {1, 1, 1, 1},
};

int VoteCourse(uint8_t members, const int votes[CABINET_NUM]) {
    int count[5] = {};
    int lowest = -1;
    for (int n = 0; n < CABINET_NUM; ++n) {
        if (!(members & (1u << n))) continue;
        if (lowest < 0) lowest = n;
        if (votes[n] >= 1 && votes[n] <= 4) ++count[votes[n]];
    }
    if (lowest < 0) return 0;
    int best = 0, most = 0, shared = 0;
    for (int c = 1; c <= 4; ++c) {
        if (count[c] > most) {
            best = c;
            most = count[c];
            shared = 1;
        } else if (count[c] == most && most > 0) {
            ++shared;
        }
    }
    // Votes of 2, 3, 3, 2 share the highest count, so the lowest member's 2 wins; 4, 3, 3, 1 gives
    // 3.
    return most == 0 || shared > 1 ? votes[lowest] : best;
}

enGameCourseId RaceCourse(uint8_t members, const int votes[CABINET_NUM], enGameCourseId own) {
    const int course = VoteCourse(members, votes);
    return course >= 1 && course <= 4 ? enGameCourseId(course) : own;
}

bool MemberRecordValid(const stGhostExtract& r, int owner) {
    return owner >= 0 && owner < CABINET_NUM && r.m_pcb == uint8_t(owner) && r.m_db >= GHOST_DB_PIN &&
           r.m_db <= GHOST_DB_DEFAULT && r.m_car >= 1 && r.m_car <= 8;
}

void MergeBlocks(clGhost& ghost, uint8_t members, int humans, int facePoint,
                 const stGhostExtract (*blocks)[BLOCK_RECORDS]) {
    // Bounded because it picks the row of `max_tbl`.
    humans = std::min(std::max(humans, 0), 4);
    ghost.ExtractClear(-1);
    ghost.SetDefaultFacePoint(facePoint);
    int slot = 0, j = 0;
    for (int n = 0; n < CABINET_NUM && slot < BLOCK_RECORDS; ++n) {
        if (!(members & (1u << n))) continue;
        // `j` counts members, not cabinets: with cabinets 1 and 3 and two humans, both get a share
        // of 3.
        const int share = j < CABINET_NUM ? max_tbl[humans][j] : 0;
        ++j;
        int given = 0;
        for (int k = 0; k < BLOCK_RECORDS && given < share && slot < BLOCK_RECORDS; ++k) {
            stGhostExtract r = blocks[n][k];
            if (r.IsFree() || !MemberRecordValid(r, n)) continue;
            // Default ghosts are told apart by skill and the others by id; the search sees what
            // earlier members already placed.
            const bool duplicate = r.m_db == GHOST_DB_DEFAULT ? ghost.SearchExtract(int(r.m_skill))
                                                              : ghost.SearchExtract(r.m_id);
            if (duplicate) continue;
            ghost.SetExtract(slot, &r);
            ghost.SetExtractDefaultFace(slot);
            ++slot;
            ++given;
        }
    }
    ghost.SetBattleCountExtract();
    ghost.ExtractDraw();
}

void StorePartner(stGamePlayer* entry, int n, const stPartner& v) {
    if (!entry || n < 0 || n >= CABINET_NUM) return;
    clGame::SetStGamePlayer(entry, enGamePlayer(2 + n));
    // Car 1 goes in first, so it remains if the published id is refused.
    clGame::SetStGamePlayerCarId(entry, enGameCarId(1));
    clGame::SetStGamePlayerCarId(entry, enGameCarId(v.car));
    stCarParts parts;
    parts.m_bodyColor = v.parts[0];
    parts.m_vinyl = v.parts[1];
    parts.m_aero = v.parts[2];
    parts.m_fin = v.parts[3];
    parts.m_wing = v.parts[4];
    parts.m_bonnet = v.parts[5];
    parts.m_wheel = v.parts[6];
    clGame::SetStGamePlayerParts(entry, nsMenuCarDisp::ClampParts(parts));
    clGame::SetStGamePlayerTransmission(entry, GAME_TRANSMISSION_AT);
    entry->m_carEntered = true;
    // A digit a cabinet cannot have entered reads as "no digit".
    int8_t pin[12];
    for (int d = 0; d < 12; ++d) {
        // The cast makes byte 0xFF read as -1 even where plain char is unsigned.
        const int digit = static_cast<int8_t>(v.pin[d]);
        pin[d] = digit >= -1 && digit <= 9 ? static_cast<int8_t>(digit) : int8_t(-1);
    }
    clGame::SetStGamePlayerPinCode(entry, pin);
    clGame::SetDummyGhostId(entry, FromNetGhostId(v.dummyId));
    entry->m_stars = std::min(std::max(v.star, 0), 9999);
}

int PartnerFrame(int frame) { return frame >= 0 && frame <= 10 ? frame : 0; }

bool GroupChanged(int self, uint8_t gameMask, const bool member[CABINET_NUM], const bool present[CABINET_NUM],
                  const int published[CABINET_NUM]) {
    for (int n = 0; n < CABINET_NUM; ++n) {
        if (n == self || !member[n]) continue;
        const unsigned bit = 1u << n;
        if (!present[n]) {
            if (gameMask & bit) return true;
            continue;
        }
        // With a `gameMask` of 3, cabinet 1 publishing 7 is a change. A present cabinet whose bit
        // is in neither mask is ignored.
        if (((unsigned(published[n]) & bit) || (gameMask & bit)) && published[n] != int(gameMask))
            return true;
    }
    return false;
}

}  // namespace nsBattleSetup
