// The attract mode of one credit: the ghost-merge and attract-common
// background fibers, the game-over screen after a play, then the attract
// screens in turn until a credit starts a game (0), the test mode is asked
// for (5) or a screen returns a code of its own. Both background fibers are
// ended on every way out.
#pragma once

#include <memory>

#include "system/Fiber.h"

class clSpriteAnime;

// Watches the link for the attract screens: keeps the game's link-group
// agreement flag and shows a link marker while a merge runs or records move.
class clSeqAttractCommonThread : public clFiber {
public:
    enum { FLAG_MERGE, FLAG_SEND, FLAG_RECEIVE, FLAG_FEED, FLAG_NUM };

    clSeqAttractCommonThread();
    ~clSeqAttractCommonThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;
    // One pass of Run's body: the flags from the game and the link.
    void UpdateFlags();

    bool GetFlag(int i) const { return m_flag[i] != 0; }
    bool IsMarkerShown() const;

private:
    unsigned char m_flag[FLAG_NUM] = {};
    std::unique_ptr<clSpriteAnime> m_marker;
};

int SeqFlowAttract();

namespace nsSeqFlowAttract {
// The screens the attract loop starts, as one table so that tests can script
// their codes. Defaults: the real ones.
struct stScreens {
    int (*gameOver)();
    int (*notice)();
    int (*logo)();
    int (*makerLogo)();
    int (*demo)();
    int (*title)();
    int (*explanation3d)();
    int (*waitingChallengers)();
};
stScreens& Screens();
void ResetScreens();

// The waiting-challengers value the link is told for code 23: this cabinet's
// own, replaced by the first found cabinet's, then by the first found one in
// join state 7.
int ChooseWaitingChallengers();
}  // namespace nsSeqFlowAttract
