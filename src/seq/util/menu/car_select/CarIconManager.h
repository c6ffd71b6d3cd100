// The car strip of the car select screen: a dot strip animation that carries
// eight car icons to their places, each icon growing when selected and
// shrinking when left. clCarIconManager owns the strip and the icons and is
// the screen's one handle on them.
//
// Order of use: construct; ReplaceTuneIcon for each car owned tuned; wait
// for CheckAnimeEnd; AppearFirst; wait for CheckAppearFirstEnd;
// SetFirstLoop; then Change(slot) per steering step and Decide(false) on the
// decide button, with Update every frame and Draw in the screen's draw.
#pragma once

#include <memory>

#include "seq/util/menu/common/2DAnimeBase.h"

class clCarIcon : public cl2DAnimeBase {
public:
    explicit clCarIcon(int slot);
    ~clCarIcon() override;

    void AppearFirst() override;
    void Change(int s) override;  // 1 selected, 0 left
    void Decide(bool again) override;
    void Update() override;
    void Draw() override;

    int isSelected;
};

class clCarIconDot : public cl2DAnimeBase {
public:
    clCarIconDot();
    ~clCarIconDot() override;

    void Change(int n) override;  // n: the slot to move to, 0-7
    void Update() override;
    void Draw() override;
};

class clCarIconManager {
public:
    enum { SLOT_COUNT = 8 };

    clCarIconManager();
    ~clCarIconManager();
    clCarIconManager(const clCarIconManager&) = delete;
    clCarIconManager& operator=(const clCarIconManager&) = delete;

    void ReplaceTuneIcon(int slot);
    void Change(int slot);  // 0-7; others are ignored
    void AppearFirst();
    void SetFirstLoop();
    bool CheckAppearFirstEnd() const;
    bool CheckAnimeEnd() const;
    void Decide(bool again);
    void Update();
    void Draw();

    std::unique_ptr<clCarIconDot> dots;
    std::unique_ptr<clCarIcon> icons[SLOT_COUNT];
    int selected = 0;
};
