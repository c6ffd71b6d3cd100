// How far the player still has to go: the countdown of the last stretch in
// feet (metres with the kilometre setting), and the short announcements of
// the mile and kilometre marks.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clRemainFt {
public:
    clRemainFt();
    ~clRemainFt();
    clRemainFt(const clRemainFt&) = delete;
    clRemainFt& operator=(const clRemainFt&) = delete;

    void SetAnime(ANM mode, int start, int count) { anime->setAnime(mode, start, count, 1); }
    void SetLoopAnime(int d) { anime->setAnime(6, 30 + 60 * d, 60, 1); }
    int GetDigit() const { return digit; }
    void SetRestartFlag() { appearDone = false; }
    bool CheckAppearAnimeEnd();
    void Goal();
    void Update();
    void Draw() {
        if (!hidden) anime->draw(false);
    }

    std::unique_ptr<clSpriteAnime> anime;
    bool appearDone = false;
    bool hidden = false;
    int value = 0;  // 0..9999
    int digit = 0;  // 0 four digits, 1 three, 2 two, 3 one
};

class clRemainMile {
public:
    clRemainMile();
    ~clRemainMile();
    clRemainMile(const clRemainMile&) = delete;
    clRemainMile& operator=(const clRemainMile&) = delete;

    void SetAnime(ANM mode, int start, int count, int n);
    void CancelAnime();
    void Update();
    void Draw() { anime->draw(false); }

    std::unique_ptr<clSpriteAnime> anime;
    bool showing = false;
    float seconds = 0;
    int count = 0;
    int miles = 0;
};

class clRemainKiloMeter {
public:
    clRemainKiloMeter();
    ~clRemainKiloMeter();
    clRemainKiloMeter(const clRemainKiloMeter&) = delete;
    clRemainKiloMeter& operator=(const clRemainKiloMeter&) = delete;

    void UpdateReady();
    void UpdateKilo(bool show);
    void SetAnime(ANM, int, int, int v);
    void Update();
    void Draw() {
        if (visible) anime->draw(false);
    }

    std::unique_ptr<clSpriteAnime> anime;
    bool showing = false;
    float seconds = 0;
    int count = 0;
    int kilometres = 0;
    bool visible = true;
};
