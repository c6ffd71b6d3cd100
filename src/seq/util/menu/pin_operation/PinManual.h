// clPinManual: the button guide of the PIN screens; the registration screen
// and the input screen use different guide files.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clPinManual : public cl2DAnimeBase {
public:
    explicit clPinManual(bool registration);
    ~clPinManual() override;
    void AppearFirst() override;
    void Decide() override;
    void Change(int n) override;
    void Update() override;
    void Draw() override { anime->draw(false); }

    int digits = 0;

private:
    int file;
};
