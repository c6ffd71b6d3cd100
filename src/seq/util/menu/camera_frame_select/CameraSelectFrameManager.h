// The photo frame strip of the photo screen: a cursor strip animation that
// carries ten frame icons to their places, each icon opening when selected
// and closing when left. Slots are 0-9 here and frame numbers 1-10 (slot + 1)
// towards the game object. clCameraSelectFrameManager owns the strip and the
// icons and is the screen's one handle on them.
#pragma once

#include <memory>

#include "seq/util/menu/common/2DAnimeBase.h"

class clCameraSelectFrameIcon : public cl2DAnimeBase {
public:
    clCameraSelectFrameIcon(int frameNumber, int selectedNumber);
    ~clCameraSelectFrameIcon() override;

    void AppearFirst() override;
    void Change(int s) override;  // 1 open, 0 close
    void Decide(bool again) override;
    void Update() override;
    void Draw() override;

    int isSelected;
};

class clCameraSelectFrameDot : public cl2DAnimeBase {
public:
    explicit clCameraSelectFrameDot(int slot);
    ~clCameraSelectFrameDot() override;

    void Change(int n) override;  // n: the slot to move to, 0-9
    void Update() override;
    void Draw() override;
};

class clCameraSelectFrameManager {
public:
    enum { SLOT_COUNT = 10 };

    explicit clCameraSelectFrameManager(int selected);  // 0-9; negative is 0
    ~clCameraSelectFrameManager();
    clCameraSelectFrameManager(const clCameraSelectFrameManager&) = delete;
    clCameraSelectFrameManager& operator=(const clCameraSelectFrameManager&) = delete;

    void Change(int slot);  // 0-9; others are ignored
    void AppearFirst();
    void SetFirstLoop();
    bool CheckAppearFirstEnd() const;
    bool CheckAnimeEnd() const;
    void Decide(bool again);
    void Update();
    void Draw();

    std::unique_ptr<clCameraSelectFrameDot> dots;
    std::unique_ptr<clCameraSelectFrameIcon> icons[SLOT_COUNT];
    int selected = 0;
};
