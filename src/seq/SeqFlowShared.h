// Small steps the top-level, credit and race flows share.
#pragma once

#include "network/ProtocolGameData.h"

class clGhostId;

namespace nsSeqFlow {

stNetGhostId NetGhostId(const clGhostId& id);
// This cabinet's entry index, 0 when outside 0..10.
int OwnEntry();
// The test-mode entry's reset of the attract state: background 1, no return
// from the waiting-challengers screen.
void SetAttractTestModeEntry();
// Clears the attract-running flag (a credit that ends in the attract).
void ClearAttractRunning();
// Clears the waiting-challengers-return flag (a play starts).
void ClearAttractWaitReturn();

}  // namespace nsSeqFlow

#include <cstdint>
#include <string>

namespace nsSeqFlow {

// Drops one reference of every image of a scene group, from the last row of
// the image table to the first.
void FreeImageGroup(int group);

// Enters into the file cache under `key` the camera-frame picture of each
// entry's race marker (the race's first frame draws them all).
void EntryRivalFrameCache(int key);

// The cabinet number of a dummy ghost id: the serial number's digits read as
// one decimal number, its last nine digits; 0 without digits.
uint32_t SerialCabinetNumber(const std::string& serial);

// The dummy-number search of a play without PIN. `stored` is the last dummy
// number the store kept (outside base..base+9999 it starts at the base);
// `used` tells whether a stored player already holds a candidate. Returns the
// id to give the player and sets *next to the number to store. When every
// number is taken the last candidate is used again.
clGhostId NextDummyGhostId(uint32_t stored, uint32_t base, uint32_t cabinet, bool (*used)(const clGhostId&, void*),
                           void* context, uint32_t* next);

}  // namespace nsSeqFlow

struct stCarParts;

namespace nsSeqFlow {
// The dress-up step row (1..36) of a play: from the stored step's row on,
// the first row whose part is not yet fitted on the car.
int DressupStep(int step, const stCarParts& parts);
}  // namespace nsSeqFlow

namespace nsSeqFlow {
// What a play start does with this cabinet's battle entry.
enum emBattleOffer { OFFER_KEEP, OFFER_ON, OFFER_OFF };
// `lost`: either lost-link latch; `agree`: the link-group agreement flag;
// `found`: the cabinets found on the link. *miss counts the plays without
// agreement; the entry is withdrawn only once it exceeds 50.
emBattleOffer BattleEntryOffer(bool lost, bool agree, int found, int* miss);
// The continue screen may not offer a continue: a coin jam in slot 0 or a
// service error of the I/O board, with fewer credits than the game cost.
bool ContinueImpossible(int coinError, bool serviceError, int credits, int cost);
}  // namespace nsSeqFlow

namespace nsSeqFlow {
// Lets the frame loop read the attract state (installed for the flow's run).
void InstallAttractHooks(bool on);
}  // namespace nsSeqFlow
