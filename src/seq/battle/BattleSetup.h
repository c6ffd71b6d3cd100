// The decisions of the battle set-up that every cabinet takes alike from the
// values the group published: the course vote, the checks on a member's
// ghost records, the merge of the members' ghost blocks into seven slots,
// the partners' entries and the group check before the merge. A linked
// cabinet can send any bytes, so each value is checked before it indexes,
// sizes or names anything; every honest cabinet applies the same checks to
// the same published data and so reaches the same result.
#pragma once

#include <cstdint>

#include "game/GameEnum.h"
#include "network/ProtocolGameData.h"

struct stGamePlayer;
struct stGhostExtract;
class clGhost;

namespace nsBattleSetup {

constexpr int CABINET_NUM = 4;
constexpr int BLOCK_RECORDS = 7;
constexpr int BLOCK_SIZE = 180 * BLOCK_RECORDS;  // 1260 bytes on the link

// Ghosts the j-th member (in cabinet order) gives, by the number of humans.
extern const int max_tbl[5][CABINET_NUM];

// The course with most votes among the members (votes outside 1..4 are not
// counted); on a shared highest count or no vote at all, the lowest member's
// vote, which may itself lie outside 1..4. 0 without members.
int VoteCourse(uint8_t members, const int votes[CABINET_NUM]);
// The course the group races: the vote's when it lies within 1..4, else
// `own` (the game's course) stays.
enGameCourseId RaceCourse(uint8_t members, const int votes[CABINET_NUM], enGameCourseId own);

// A record of member `owner`'s block: owned by that member, from a database
// 1..5, with a car 1..8. Any other counts as a free slot.
bool MemberRecordValid(const stGhostExtract& r, int owner);

// Fills the chooser's seven slots from the members' blocks (blocks[n] for
// cabinet n; only members are read), taking from the j-th member at most
// max_tbl[humans][j] records and skipping free, invalid and duplicate ones.
// facePoint: the default-photo cursor shared by the group.
void MergeBlocks(clGhost& ghost, uint8_t members, int humans, int facePoint,
                 const stGhostExtract (*blocks)[BLOCK_RECORDS]);

// What a partner cabinet published about its player.
struct stPartner {
    int car = 1;
    int parts[7] = {1, 1, 1, 1, 1, 1, 1};  // colour, vinyl, aero, fin, wing, bonnet, wheel
    char pin[12] = {};
    stNetGhostId dummyId{};
    int star = 0;
};

// Partner n's entry: player kind 2 + n, its car and parts (a value out of
// range leaves 1), automatic transmission, car entered, PIN, dummy id and
// stars bounded to 0..9999.
void StorePartner(stGamePlayer* entry, int n, const stPartner& partner);
// A photo frame from the link: 0..10, else 0.
int PartnerFrame(int frame);

// The members agreed before the merge are still the group: for each cabinet
// n other than `self` whose member flag is set, it has changed when it is
// not present while in `gameMask`, or when it is present, its published mask
// or `gameMask` holds bit n, and its published mask differs from `gameMask`.
bool GroupChanged(int self, uint8_t gameMask, const bool member[CABINET_NUM], const bool present[CABINET_NUM],
                  const int published[CABINET_NUM]);

}  // namespace nsBattleSetup
