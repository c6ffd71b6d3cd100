// Pieces the selection screens share: the own player entry, the frame
// factor, the fader wait, one-shots by number and the end test of an
// animation that may be missing from the data.
#pragma once

#include "common/SpriteAnime.h"

struct stGamePlayer;
class clGame;
class clFader;

namespace nsSeqSelect {

// The own entry (entry 0 when the game's own index is outside 0..10); null
// without a game.
stGamePlayer* OwnEntry();
// Whether the own index may be written (0..10).
bool OwnEntryWritable();
float FramePer();
clFader* Fader();
// The fader has reached its target (true without a fader).
bool FadeSettled();
// Fades black over `seconds`: from 0 to 1 (in) or 1 to 0 (out).
void Fade(bool in, float seconds);
void Oneshot(int id);
void OneshotStop(int id);
bool OneshotPlaying(int id);
// Frees every loaded image of one scene group of the image table, highest id first.
void FreeImageGroup(int group);
// Game scene and link join state together.
void SetJoinState(int state);
void AnnounceJoinState();
// An animation that has ended, or that cannot play (missing file or range):
// waits on it never hold a screen.
inline bool Ended(const clSpriteAnime& a) { return a.isBound() || (a.getFlags() & 0xFFu) != 0; }
// Frames a screen waits at most on a widget it does not own.
constexpr int kWidgetWaitLimit = 600;

}  // namespace nsSeqSelect
