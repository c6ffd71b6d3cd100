// clTachoMeter: the speed meter. A dial with the speed in three digits, the
// gear, the AT/MT and km/h or mph labels and the rev lamp, and a needle of
// its own turned by the engine revs; the dial hands the needle its place.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"

class clTachoMeter {
public:
    explicit clTachoMeter(int gear);
    ~clTachoMeter();
    clTachoMeter(const clTachoMeter&) = delete;
    clTachoMeter& operator=(const clTachoMeter&) = delete;

    void ChangeGear(int gear);
    void Goal();
    void SetAnime(ANM mode, int start, int count) { meterAnime->setAnime(mode, start, count, 1); }
    void Update();
    void Draw();

    // The needle first: the meter holds a pointer to it.
    std::unique_ptr<clSpriteAnime> needleAnime;
    std::unique_ptr<clSpriteAnime> meterAnime;
    unsigned char revLampOn = 0;
    bool goal = false;
};
