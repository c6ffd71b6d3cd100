// Stand-ins the input tests install: a cabinet link whose I/O values the test
// sets, a joystick port fed with js_event records, and a steering drive that
// logs the centring-force calls.
#pragma once

#include <linux/joystick.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "system/InputCabinetSource.h"
#include "system/InputSteeringDrive.h"
#include "system/JoyStickPort.h"

namespace nsTest {

// Installs itself as the cabinet source for as long as it lives. Keep one at a time, since the
// destructor sets the source to null whichever instance was installed.
class clFakeCabinet : public clInputCabinetSource {
public:
    clFakeCabinet() { set(this); }
    ~clFakeCabinet() override { set(nullptr); }
    bool isCabinet() const override { return cabinet; }
    bool isReady() const override { return ready; }
    bool isError() const override { return error; }
    // Hands out a copy, so a change the test makes to raw shows up at the next read.
    stCabinetRawInput read() const override { return raw; }
    // Rows outside 0 to 2 read as 0, and the freshness query below answers false for them.
    uint16_t getTenKeySW(int row) const override { return row >= 0 && row < 3 ? tenkey[row] : 0; }
    bool isTenKeyFresh(int row) const override { return row >= 0 && row < 3 && tenkeyFresh[row]; }

    bool cabinet = true;
    bool ready = true;
    bool error = false;
    stCabinetRawInput raw;
    uint16_t tenkey[3] = {};
    // Rows start as freshly scanned, so a test that sets only key words needs no further set-up.
    bool tenkeyFresh[3] = {true, true, true};
};

// Shared with the test through a pointer, so it outlives being handed over.
struct stFakeJoyState {
    bool present = true;
    // The queries still write their values but return false, so a caller has to go by the result.
    bool queriesFail = false;
    bool vanished = false;  // reads fail as on an unplugged device
    unsigned char axes = 2;
    unsigned char buttons = 12;
    std::deque<js_event> pending;
    bool nonBlocking = false;
    int closes = 0;

    // Queues one record for a later Read. The value is narrowed to 16 bits, so axis values belong
    // in -32768 to 32767; the time field stays 0.
    void Push(int type, int number, int value) {
        js_event e{};
        e.type = static_cast<unsigned char>(type);
        e.number = static_cast<unsigned char>(number);
        e.value = static_cast<short>(value);
        pending.push_back(e);
    }
};

// Works on a state it does not own, which must outlive the port. The test can therefore still
// change it, or read closes, once the port has been handed over.
class clFakeJoyStickPort : public clJoyStickPort {
public:
    explicit clFakeJoyStickPort(stFakeJoyState* s) : m_s(s) {}
    bool Open() override { return m_s->present; }
    bool QueryName(char* name, size_t size) override {
        std::strncpy(name, "test pad", size);
        return !m_s->queriesFail;
    }
    bool QueryAxes(unsigned char* n) override {
        *n = m_s->axes;
        return !m_s->queriesFail;
    }
    bool QueryButtons(unsigned char* n) override {
        *n = m_s->buttons;
        return !m_s->queriesFail;
    }
    void SetNonBlocking() override { m_s->nonBlocking = true; }
    long Read(void* buffer, size_t size) override {
        // An empty queue answers -1, like a non-blocking device with nothing to read. A vanished
        // device gives the same result even with records pending, and those stay queued.
        if (m_s->vanished || m_s->pending.empty() || size < sizeof(js_event)) return -1;
        std::memcpy(buffer, &m_s->pending.front(), sizeof(js_event));
        m_s->pending.pop_front();
        // One record is delivered per call however large the buffer is, so a reader must loop
        // until -1 to drain the queue.
        return sizeof(js_event);
    }
    void Close() override { ++m_s->closes; }

private:
    stFakeJoyState* m_s;
};

// Installs itself like the fake cabinet and logs calls in order, with the ramp argument visible in
// the text: onTrq(true) becomes "onTrq(ramp)".
class clFakeSteeringDrive : public clInputSteeringDrive {
public:
    clFakeSteeringDrive() { set(this); }
    ~clFakeSteeringDrive() override { set(nullptr); }
    float getTorqueRamp() const override { return ramp; }
    void onTrq(bool r) override { log.push_back(r ? "onTrq(ramp)" : "onTrq"); }
    void offTrq(bool r) override { log.push_back(r ? "offTrq(ramp)" : "offTrq"); }
    void onPower() override { log.push_back("onPower"); }

    float ramp = 1.0f;
    std::vector<std::string> log;
};

}  // namespace nsTest
