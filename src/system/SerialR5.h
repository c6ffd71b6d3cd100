// clSerialR5: a serial port over a Linux tty with termios, non-blocking.
// The device is /dev/ttyS<port>, unless a device path is given (a setting, or
// a simulator's pseudo-terminal).
#pragma once

#include <string>

#include "system/SerialInterface.h"
#include "system/SerialParam.h"

class clSerialR5 : public clSerialInterface {
public:
    explicit clSerialR5(const clSerialParam& param);
    clSerialR5(const clSerialParam& param, const std::string& devicePath);
    ~clSerialR5() override;

    bool open() override;
    bool close() override;
    int send(unsigned char* data, int length) override;
    int receive(unsigned char* buffer, int size) override;

    int getDescriptor() const { return m_fd; }

private:
    int m_fd;
    clSerialParam m_param;
    std::string m_device_path;
};
