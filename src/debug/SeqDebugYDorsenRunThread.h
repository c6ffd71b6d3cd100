// The engine test drive: the player's car on the race engine with a fixed
// time-attack set-up on San Francisco, driven from the input devices, drawn
// over two ground quads with the engine's road mesh and one light. It never
// ends by itself; when the framework kills it, its destructor ends the race.
// The car model is not drawn yet: the car display keeps the car's matrices
// (mBody, mTire) for it.
#pragma once

#include "draw/QVView.h"
#include "engine/ekSConfigPlay.h"
#include "engine/ekSInfo.h"
#include "game/GameInput.h"
#include "system/Fiber.h"

class clSeqDebugYDorsenRunThread : public clFiber {
public:
    clSeqDebugYDorsenRunThread();
    ~clSeqDebugYDorsenRunThread() override;

    void Run(void*);
    void Draw() override;

    // The fixed set-up the test drive races with.
    static ek::SConfigPlay TestConfig();

    bool InitOk() const { return m_initOk; }
    long Steps() const { return m_steps; }
    const ek::SInfoCarDisp& CarDisp() const { return m_carDisp; }

private:
    clGameInput m_input;
    ek::SInfoCarDisp m_carDisp;  // what the car display draws
    clQVVIEW m_view;
    bool m_ownLights = false;
    bool m_ownCamera = false;
    bool m_initOk = false;
    long m_steps = 0;
};
