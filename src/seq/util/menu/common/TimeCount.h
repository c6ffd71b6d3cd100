// clTimeCount: the two-digit count-down of the selection screens. It only
// shows the number its owner passes once a second; the owner measures time.
// Units and tens sit in one pair of digit parts from 7 seconds up and in
// another below, so the last six seconds can look different.
#pragma once

#include <memory>

#include "seq/util/menu/common/2DAnimeBase.h"

class clTimeCount : public cl2DAnimeBase {
public:
    clTimeCount(int seconds, bool framed);
    ~clTimeCount() override;

    void Restart() override;
    void AppearFirst() override;
    void Decide() override;
    void Change(int seconds) override;
    void Update() override;
    void Draw() override;

    std::unique_ptr<clSpriteAnime> frameAnime;
    int seconds;
    bool framed;

private:
    void SetPart(int part, int digit);  // digit < 0 empties the part
    void InitialDigits();
};
