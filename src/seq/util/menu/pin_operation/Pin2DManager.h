// The PIN pad's 2D parts, driven by the number of digits typed so far (0-12):
// Change(n) after each accepted digit or deletion, Change(-1) to clear after
// an error, Change(13) when a thirteenth digit is refused, Decide() when the
// PIN is accepted. clPin2DManager holds the panel, the asterisk window and the
// hint and passes every call on to them in that order.
#pragma once

#include <memory>

#include "seq/util/menu/common/2DAnimeBase.h"

// Panel behind the digits: a short loop below 4 digits, a long one from 4.
class clPinPanel : public cl2DAnimeBase {
public:
    clPinPanel();
    ~clPinPanel() override;
    void AppearFirst() override;
    void Decide() override {}
    void Change(int n) override;
    void Update() override;
    void Draw() override { anime->draw(false); }

    int digits = 0;
};

// One asterisk per typed digit and an underbar at the next position.
class clPinWindow : public cl2DAnimeBase {
public:
    clPinWindow();
    ~clPinWindow() override;
    void AppearFirst() override;
    void Decide() override;
    void Change(int n) override;
    void SetLayer(clSpriteManager::em2DLayerId layer);
    void Update() override;
    void Draw() override;

    int digits = 0;
    clSpriteAnime underbar;
};

// Hint that shows from 4 digits and follows the cursor.
class clPinMessage : public cl2DAnimeBase {
public:
    clPinMessage();
    ~clPinMessage() override;
    void AppearFirst() override {}
    void Decide() override;
    void Change(int n) override;
    void Update() override;
    void Draw() override { anime->draw(false); }

    int digits = 0;
    bool loopPending = false;
};

class clPin2DManager {
public:
    enum { PART_PANEL, PART_WINDOW, PART_MESSAGE, PART_NUM };

    clPin2DManager();
    ~clPin2DManager();
    clPin2DManager(const clPin2DManager&) = delete;
    clPin2DManager& operator=(const clPin2DManager&) = delete;

    static cl2DAnimeBase* Create(int kind);  // null for a kind outside 0-2
    void AppearFirst();
    void Change(int n);
    void Decide();
    void Update();
    void Draw();
    void SetLayer(clSpriteManager::em2DLayerId layer);

    std::unique_ptr<cl2DAnimeBase> pinParts[PART_NUM];  // a null slot is skipped
};
