// The link test: brings the link up on its own, runs the link check between
// the cabinets of the group and logs every step on standard output.
#pragma once

#include "system/Fiber.h"

class clDebugNetThread : public clFiber {
public:
    enum emState { STATE_NONE = 0, STATE_CHECKING = 1, STATE_LINKED = 2, STATE_NOT_FOUND = 3 };

    void Draw() override;
    void Run(void*);
    int tryConnect(int i);
    bool isConflict();
    void setConnectEnd();

    int State(int i) const { return m_state[i]; }
    int Remaining() const { return m_remaining; }
    bool Conflict() const { return m_conflict; }
    bool ConnectEnd() const { return m_connect_end; }

private:
    bool m_conflict = false;
    int m_remaining = 0;  // frames
    bool m_connect_end = false;
    int m_state[4] = {};
};

int SeqDebugFMerowNet(int);
