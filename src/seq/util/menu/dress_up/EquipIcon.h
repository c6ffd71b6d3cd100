// clEquipIcon: the label under one car of the dress-up carousel. Its
// carousel position 0-2 lives in index; position 1 is the selected one, and
// the label arriving there loops. Kind 0 is the car as it was, 1 the car with
// the new part (the only one with the new-part badge), 2 the default parts.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clEquipIcon : public cl2DAnimeBase {
public:
    explicit clEquipIcon(int kind);
    ~clEquipIcon() override;
    void AppearFirst() override;
    void Decide() override;
    void Change(int step) override;  // +1 or -1 turns the carousel
    void Update() override;
    void Draw() override { anime->draw(false); }

    bool loopPending = false;
};
