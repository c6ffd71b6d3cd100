// A simulated steering force-feedback drive on a pseudo-terminal. It takes the
// host's 10-byte commands (0xFF 0xFF, position, spring, damper, kick) and
// answers in 3-byte codes: "C01" when its motor power comes on, "C06" when
// it goes off or is lost, "H" with the wheel position for every command while
// running, "C06" for a command while stopped (or nothing, for a drive that
// keeps quiet while stopped). The motor power is the board's
// output bit, read through a source the caller gives (or set by hand).
// Faults: silence, power loss while running, an error code for every command,
// raw bytes injected once, and a gap between answer bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class clDriveSim {
public:
    struct stCommand {
        int position = 0;
        uint8_t spring = 0, damper = 0;
        int8_t kick = 0;
    };

    clDriveSim();
    ~clDriveSim();
    clDriveSim(const clDriveSim&) = delete;
    clDriveSim& operator=(const clDriveSim&) = delete;

    bool start();
    void stop();
    const std::string& devicePath() const;

    // Motor power: a source polled every millisecond, or the flag below.
    void setPowerSource(std::function<bool()> source);
    void setPowered(bool on);

    // Faults.
    void setSilent(bool silent);
    void losePower();                            // "C06" while running, until power cycles
    void setErrorCode(const std::string& code);  // answered for every command; "" ends it
    void inject(const std::vector<uint8_t>& bytes);
    void setByteGapMicros(int micros);
    void setAnswerWhileStopped(bool answer);  // "C06" to commands while stopped (default)

    // Observation.
    long commands() const;
    stCommand lastCommand() const;
    std::vector<stCommand> history() const;  // every command taken, in order
    bool running() const;
    bool seesPower() const;  // the motor power as the drive last polled it
    bool waitCommands(long count, int timeoutMillis) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
