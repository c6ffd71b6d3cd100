// clSerialParam: settings of a serial port, copied whole into the port.
#pragma once

class clSerialParam {
public:
    int port = 0;       // 0-3: /dev/ttyS0 .. /dev/ttyS3
    int baud = 0;       // 0 = 9600, 1 = 19200, 2 = 38400
    int data_bit = 8;   // not used: the port always runs 8 data bits, 1 stop bit
    int reserved = 0;   // not used
    int parity = 0;     // 0 none, 1 odd, other even
    bool flow = false;  // RTS/CTS
};
