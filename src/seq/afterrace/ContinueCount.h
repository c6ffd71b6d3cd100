// clContinueCount: the continue screen's "credits still needed" number, two
// digits in two picture sets; free play or enough credits show the continue
// prompt instead. Its animation's image 80 carries the countdown.
#pragma once

#include "seq/util/menu/common/2DAnimeBase.h"

class clContinueCount : public cl2DAnimeBase {
public:
    static constexpr int kAnime = 74;
    static constexpr int kCountdownSpot = 80;

    clContinueCount();
    ~clContinueCount() override;

    void Decide() override;
    void Update() override;
    void Draw() override;

    // Shows `needed` in both digit sets; the tens stay empty below 10.
    void ShowNeeded(int needed);
    // The picture ids shown for the ones and tens of the first set.
    int OnesImage() const { return m_ones; }
    int TensImage() const { return m_tens; }

private:
    int m_ones = 0, m_tens = 0;
};
