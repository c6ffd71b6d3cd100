// The select menu: for one credit, the 3D stage with the eight cars behind
// the car and course selections, the PIN entry on a ten-key press during
// those two, the profile of a registered player and the selections again,
// and at the end the chosen parts written into the own player entry.
// Sub-screens are built on the main thread in Draw, on requests the fiber
// sets before it yields.
#pragma once

#include <functional>
#include <memory>

#include "system/Fiber.h"

int SeqSelectMenu();

namespace nsSeqSelectMenu {

// The screens the select menu builds; each is built suspended and is null
// without a free fiber slot. By default the PIN entry is the player-entry
// screen and the profile the profile screen; tests bind scripted screens.
struct stSubScreens {
    std::function<clFiber*(bool colourOnly)> carSelect;
    std::function<clFiber*()> stageSelect;
    std::function<clFiber*()> pinInput;
    std::function<void(clFiber*, signed char)> setPinChar;  // the first key
    std::function<clFiber*()> profile;
    bool withGL = true;  // false: no stage cars and no blur (tests without GL)
};
stSubScreens& SubScreens();
void ResetSubScreens();

}  // namespace nsSeqSelectMenu

class clSeqSelectMenuThread : public clFiber {
public:
    class clBackGround;
    struct stPimpl;

    clSeqSelectMenuThread();
    ~clSeqSelectMenuThread() override;
    void Run(void*);
    void Yield();
    void Draw() override;
    const char* SeqName() const override { return "SELECT MENU"; }

    void SetupFileCache();
    void FiberUse();
    bool PinKey();
    // The 3D stage behind the screens, for tests and tools.
    clBackGround& GetStage();

    std::unique_ptr<stPimpl> m_pimpl;

private:
    void FollowCar();
    void RebuildCars();
    void StartSub(clFiber* fiber);
    void WaitSub(clFiber*& fiber, bool follow);
    void WaitFade();
    bool PinFound();
    void PinFromCar();
    void PinFromCourse();
    void Finish();
    void WriteSelection();
};
