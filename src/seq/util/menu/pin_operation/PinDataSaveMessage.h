// clPinDataSaveMessage: the speech-balloon message of the PIN screens. An
// error (messages 3-7) plays once and then returns to the screen's prompt by
// itself: 9 on the PIN input screen, 8 on the registration screen.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clPinDataSaveMessage : public cl2DAnimeBase {
public:
    enum { MESSAGE_NUM = 12 };
    clPinDataSaveMessage();
    ~clPinDataSaveMessage() override;
    void AppearFirst() override {}
    void Decide() override;
    void Change(int index) override;  // an index outside 0-11 changes nothing
    void Update() override;
    void Draw() override { anime->draw(false); }

    int messageIndex = -1;
    bool backToPrompt = false;

private:
    void ShowMessage(int index);
};
