// clCarLogo: the name logo of the selected car, sliding from the previous
// car's logo to the new one. `index` is the slot of the shown car; the
// screen may write it (and the leaving logo) directly when it restores a
// previous choice.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clCarLogo : public cl2DAnimeBase {
public:
    clCarLogo();
    ~clCarLogo() override;

    void Change(int n) override;  // n: slot 0-7; others are ignored
    void Decide() override;
    void Update() override;
    void Draw() override;
};
