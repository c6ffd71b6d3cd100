// clFiber: the base of every sequence. A sequence derives from it, adds a
// non-virtual Run(void*) written as straight-line code that calls Yield() once
// per frame, and optionally a Draw() for the sprite pass. Its object lives in a
// fiber slot and runs on the slot's thread, one fiber at a time.
// A killed fiber's thread ends inside Yield or Kill by unwinding its stack, so
// the destructors of Run's locals still run; a catch (...) around them must
// rethrow.
#pragma once

struct stFiberControl;
class clFiberManager;

class clFiber {
public:
    clFiber() = default;
    virtual ~clFiber() {}
    virtual void Draw() {}
    // The name the frame loop logs for this sequence; null: its class name.
    // One class that stands for several screens gives each its own.
    virtual const char* SeqName() const { return nullptr; }

    // Gives control back to the frame loop until the next step. A fiber killed
    // meanwhile never returns from here: its thread ends.
    void Yield();
    // From the fiber's own thread the fiber ends at once; from another thread it
    // ends the next time it wakes. No effect unless running or suspended.
    void Kill();
    bool IsKilled() const;
    bool Suspend();
    bool Resume();

    stFiberControl* getFiberControl() const { return m_control; }

    clFiber(const clFiber&) = delete;
    clFiber& operator=(const clFiber&) = delete;

private:
    friend class clFiberManager;
    stFiberControl* m_control = nullptr;
};
