// clCoinErrorProc: watches the three coin faults and raises the coin panel in
// the attract scenes and the scenes where a credit is being taken; when the
// faults clear in the attract loop the flow goes back to the title.
#pragma once

#include "common/Singleton.h"

class clFiber;

class clCoinErrorProc : public teSingleton<clCoinErrorProc> {
public:
    static void create();
    clCoinErrorProc() = default;

    // Once per frame with the running fiber (which a cleared fault may end).
    void update(clFiber* fiber);
    void draw();
    // Raises the coin panel for a number directly.
    void SetError(int number);
    // Hides the coin panel (the test-mode entry).
    void Clear();

    int m_error_no = 0;
    bool m_scope = false;
    bool m_error = false;  // a coin error is active
    bool m_enable = true;  // the attract sequences turn the handler off while they run

    // The attract one-shots silenced while a coin panel shows.
    static constexpr int VOICE_ATTRACT_STOP_ID[12] = {114, 115, 116, 24,  121, 122,
                                                      123, 125, 126, 127, 128, 112};

private:
    void raise(int number, bool attract);
};
