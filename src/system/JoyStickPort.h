// The joystick device under the development joystick: the Linux joystick
// interface's open, its three queries, non-blocking mode and 8-byte event
// reads. clJoyStickPortLinux is the real one; tests supply their own.
#pragma once

#include <cstddef>
#include <memory>

class clJoyStickPort {
public:
    virtual ~clJoyStickPort();
    virtual bool Open() = 0;  // false when the device is missing
    virtual bool QueryName(char* name, size_t size) = 0;
    virtual bool QueryAxes(unsigned char* count) = 0;
    virtual bool QueryButtons(unsigned char* count) = 0;
    virtual void SetNonBlocking() = 0;
    // Bytes read (as read(2)), never waiting; anything but 8 ends a drain.
    virtual long Read(void* buffer, size_t size) = 0;
    virtual void Close() = 0;
};

extern const char* const JOYSTICK_DEVICE_PATH;  // "/dev/input/js0"

class clJoyStickPortLinux : public clJoyStickPort {
public:
    explicit clJoyStickPortLinux(const char* path = JOYSTICK_DEVICE_PATH);
    ~clJoyStickPortLinux() override;
    bool Open() override;
    bool QueryName(char* name, size_t size) override;
    bool QueryAxes(unsigned char* count) override;
    bool QueryButtons(unsigned char* count) override;
    void SetNonBlocking() override;
    long Read(void* buffer, size_t size) override;
    void Close() override;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
