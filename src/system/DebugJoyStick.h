// clDebugJoyStick: a USB joypad on a developer's machine, read without ever
// blocking the frame. Keeps the last value of every axis and button; a pad
// that is missing reads as one with no axes and no buttons, and one pulled
// out keeps its last values.
#pragma once

#include <cstdint>
#include <memory>

#include "common/Singleton.h"
#include "system/JoyStickPort.h"

class clDebugJoyStick : public teSingleton<clDebugJoyStick> {
public:
    // Opens the port (null: the Linux device "/dev/input/js0").
    explicit clDebugJoyStick(std::unique_ptr<clJoyStickPort> port = nullptr);
    virtual ~clDebugJoyStick();

    void cleanup();  // closes the device and forgets the axes and buttons
    void update();   // applies every pending event

    int getAxisNum() const;
    int getButtonNum() const;
    int getAxis(int i) const;
    int getButton(int i) const;
    uint32_t getButtons() const;  // bit (i mod 32) per pressed button i
    const char* getName() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
