// The entry list's racer widgets: a title band, a shutter over the list and
// one panel per racer. They collect their sprites into their own
// spriteManager; the owner draws that manager where the list belongs in its
// frame, so Draw alone shows nothing.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clRacerTitle : public cl2DAnimeBase {
public:
    clRacerTitle();
    ~clRacerTitle() override;
    void Decide() override;
    void Update() override { anime->update(); }
    void Draw() override;
};

class clRacerShutter : public cl2DAnimeBase {
public:
    clRacerShutter();
    ~clRacerShutter() override;
    void AppearFirst() override;
    void Update() override { anime->update(); }
    void Draw() override;
};

// The panel hands its car spot to dummyBox, where the owner places the
// racer's car and star count; the spot's shade is never shown.
class clRacerIcon : public cl2DAnimeBase {
public:
    explicit clRacerIcon(bool);
    ~clRacerIcon() override;
    void Update() override { anime->update(); }
    void Draw() override;
};
