// The run-select screen: one text page that sets up a test race (mode,
// course, car and parts, transmission, view, music, run recording, rival
// cars, frame rate). The choices live in file-scope settings, so they
// survive from one visit to the next; the destructor writes them into the
// game and the link, also when the frame loop killed the screen.
#pragma once

#include "system/Fiber.h"

class clSeqRunSelectThread : public clFiber {
public:
    static constexpr int kRowNum = 30;

    clSeqRunSelectThread();
    ~clSeqRunSelectThread() override;
    void Run(void*);
    void Draw() override;

    // One frame of input; true when decide ended the screen (tests).
    bool Step();
    int DefaultTrail() const { return m_default_trail; }

private:
    void HandleRow(int row);

    int m_default_trail = 0;
};

// The file-scope settings, as a record (tests read and reset them).
struct stRunSelectSettings {
    int select = 2;
    int mode = 1;
    int course = 1;
    int car = 5;
    int tm = 1;
    int view = 1;
    unsigned char bgm = 1;
    unsigned char reverse = 0;
    unsigned char only = 0;
    int frame = 60;
    int color = 1, aero = 1, fin = 1, wing = 1, bonnet = 1, vinyl = 1, wheel = 1;
    unsigned char use_nitro = 0;
    unsigned char rival_car_parts = 0;
    int rival_car = 5;
    int rival_color = 1, rival_aero = 1, rival_fin = 1, rival_wing = 1, rival_bonnet = 1, rival_vinyl = 1,
        rival_wheel = 1;
    unsigned char rival_use_nitro = 0;
};
stRunSelectSettings& RunSelectSettings();

// Runs the screen; 0 when confirmed, else the frame loop's code (5 test
// switch, 1 quit), nsDebugScreen::NO_SLOT without a free fiber slot.
int SeqRunSelect();

// Whether the single test race plays itself: never.
bool IsRunSingleAutoRunPlay();
