// clSerialInterface: the abstract serial port the steering drive talks through.
#pragma once

class clSerialInterface {
public:
    virtual ~clSerialInterface() {}
    virtual bool open() = 0;
    virtual bool close() = 0;
    virtual int send(unsigned char* data, int length) = 0;
    virtual int receive(unsigned char* buffer, int size) = 0;
};
