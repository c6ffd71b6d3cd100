// A simulated JVS I/O board on a pseudo-terminal. The driver opens the slave
// side as if it were the board's serial port; the simulator answers reset,
// addressing, identification, functions, the maker commands, switch, coin,
// analog and output commands, with inputs the caller scripts and faults on
// demand (silence, unplug, changed identification, bad sums, line noise,
// short or mismatched answers, slow answers).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class clJvsBoardSim {
public:
    struct stBoard {
        std::string id = "drelo ltd.;KX-JV;Ver1.00;JVS I/O board simulator";
        uint8_t cmd_rev = 0x13, jv_rev = 0x30, com_ver = 0x10;
        uint8_t players = 2, switches = 24, coins = 2, analogs = 8, analog_bits = 10;
        uint8_t gouts = 32, aouts = 4, hoppers = 0;
        uint16_t gsw = 64;
    };

    struct stNoise {
        unsigned seed = 1;
        int between_max = 0;        // noise bytes before and after an answer, 0..n each
        int bit_error_percent = 0;  // answers with one flipped bit
        int escape_percent = 0;     // answers with a dropped or doubled escape byte
        // Answers with one byte inserted inside and the length byte kept, the
        // byte chosen so that the sum still holds: the rest is read shifted.
        // Never two answers in a row (on a line only 1 in 256 passes the sum).
        int inserted_percent = 0;
    };

    clJvsBoardSim();
    explicit clJvsBoardSim(const stBoard& board);
    ~clJvsBoardSim();
    clJvsBoardSim(const clJvsBoardSim&) = delete;
    clJvsBoardSim& operator=(const clJvsBoardSim&) = delete;

    bool start();  // opens the pty and starts answering
    void stop();
    const std::string& devicePath() const;

    // Scripted inputs.
    void setTestSwitch(bool on);
    void setSwitchBytes(int player, const std::vector<uint8_t>& bytes);  // player 0-based
    // A cabinet switch of player 1 by name: enter, service, select-up,
    // select-down, view, nitro, 3d. False for an unknown name.
    bool setButton(const std::string& name, bool on);
    // Holds the named switches (as setButton names them) for the next `reads`
    // switch reads, then lets them go: a press exactly that long in the
    // host's polls however late the caller runs. False, and nothing held,
    // for an unknown name.
    bool pressFor(const std::vector<std::string>& names, int reads);
    void setAnalog(int channel, uint16_t value);
    void setGeneralSwitch(int byteIndex, uint8_t value);
    void setCoinCounter(int channel, uint16_t value);  // channel 0-based
    void insertCoins(int channel, int count);
    void setCoinCondition(int channel, uint8_t condition);
    void setTenKey(char key, bool down);  // '0'-'9', '*', '#'
    void setDipSwitch(uint8_t value);
    void setId(const std::string& id);

    // Faults.
    void setSilent(bool silent);
    void unplug();  // silent, and forgets its address like a board losing power
    void plug();
    void corruptSums(int answers);
    void shortAnswers(int answers);
    void mismatchedAnswers(int answers);
    void dropAcks(int answers);  // counter commands take effect, their answers are lost
    void refuseRequests(int answers, uint8_t status = 2);  // status alone: 2 unknown command, 3 sum error
    // The next answers get one byte inserted before data byte `offset` (0: the
    // status byte) with the length kept and a sum that still holds.
    void insertBytes(int answers, int offset);
    void setDelayMicros(int micros);
    void setNoise(const stNoise& noise);
    void setPaceByBaud(bool pace);

    // Observation.
    uint16_t coinCounter(int channel) const;
    std::vector<uint8_t> generalOutputs() const;
    std::vector<uint16_t> analogOutputs() const;
    std::string masterId() const;
    int address() const;
    long requests() const;  // frames addressed to the board or broadcast
    long answers() const;   // answers written
    long switchReads() const;
    long resets() const;
    long noiseBytes() const;
    long corruptedAnswers() const;
    long shiftedAnswers() const;  // answers sent with an inserted byte
    bool waitAnswers(long count, int timeoutMillis) const;

    // The raw bytes of a frame as the board would put it on the line.
    static std::vector<uint8_t> Encode(uint8_t node, const std::vector<uint8_t>& data);

private:
    struct clPimpl;
    std::unique_ptr<clPimpl> m_pimpl;
};
