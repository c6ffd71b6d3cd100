/*
 * Plays the drive's side of the serial talk on a worker thread. Each pass of loop() reads the
 * master end of the pseudo-terminal, works out power changes and pending faults, cuts the input
 * into commands for onCommand(), and writes the collected answer with put(). The public setters
 * and getters never touch the terminal: they only change or read fields under the one mutex, so a
 * setting takes effect on the worker's next pass. start() opens the terminal before the thread
 * exists, and stop() joins the thread before closing it.
 */
#include "drivesim/DriveSim.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct clDriveSim::stPimpl {
    // -1 means closed. The slave end is held open too, so the master sees no hang-up when the host
    // closes the device.
    int master = -1, slave = -1;
    std::string path;
    std::atomic<bool> run{false};
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::function<bool()> powerSource;
    bool powered = false;
    bool silent = false;
    bool lost = false;
    bool losePending = false;
    std::string errorCode;
    std::vector<uint8_t> injected;
    int gapMicros = 0;
    bool answerStopped = true;
    long commandCount = 0;
    stCommand last;
    std::vector<stCommand> log;
    // Can be false while wasPowered is true: after losePower() only an off and on of the power
    // sets it again.
    bool isRunning = false;
    bool wasPowered = false;
    // Kept between passes, so a command split over several reads is still put together.
    std::vector<uint8_t> frame;

    void loop();
    void put(const std::string& bytes, int gap);
    void onCommand(const std::vector<uint8_t>& f, std::string& out);
};

// Writes byte by byte so that the gap falls between bytes: three bytes with a gap of 500 sleep
// twice, 1000 microseconds in all. Called without the mutex, so a slow answer doesn't hold up the
// setters.
void clDriveSim::stPimpl::put(const std::string& bytes, int gap) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (gap > 0 && i > 0) std::this_thread::sleep_for(std::chrono::microseconds(gap));
        const ssize_t n = write(master, &bytes[i], 1);
        (void)n;
    }
}

// The caller holds the mutex and passes exactly 10 bytes.
void clDriveSim::stPimpl::onCommand(const std::vector<uint8_t>& f, std::string& out) {
    stCommand c;
    // 14 bits, low byte first: 0x34 then 0x12 gives 0x1234, and the top two bits of the second
    // byte are dropped.
    c.position = f[2] | ((f[3] & 0x3F) << 8);
    c.spring = f[4];
    c.damper = f[6];
    c.kick = static_cast<int8_t>(f[8]);
    last = c;
    log.push_back(c);
    ++commandCount;
    changed.notify_all();
    // An error code wins over both other answers, but the command has already been counted and
    // logged.
    if (!errorCode.empty()) {
        out += errorCode;
    } else if (isRunning) {
        out += 'H';
        // High byte first, the reverse of the command: 0x1234 goes out as 'H', 0x12, 0x34.
        out += static_cast<char>((c.position >> 8) & 0xFF);
        out += static_cast<char>(c.position & 0xFF);
    } else if (answerStopped) {
        out += "C06";
    }
}

void clDriveSim::stPimpl::loop() {
    uint8_t buf[256];
    while (run) {
        struct pollfd p {
            master, POLLIN, 0
        };
        // The 1 ms limit keeps power, faults and stop() noticed while the host sends nothing.
        const int r = poll(&p, 1, 1);
        std::vector<uint8_t> in;
        if (r > 0) {
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) in.assign(buf, buf + n);
        }
        std::string out;
        int gap;
        {
            std::function<bool()> source;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Copied under the lock but called outside it, so a source that calls back into
                // this object doesn't deadlock.
                source = powerSource;
            }
            const bool sourced = source ? source() : false;
            std::lock_guard<std::mutex> lock(mutex);
            const bool power = source ? sourced : powered;
            gap = gapMicros;
            if (!injected.empty()) {
                out.assign(injected.begin(), injected.end());
                injected.clear();
            }
            // Power is settled before the input, so a command read in the pass that switches on
            // gets "C01" and then its 'H' answer.
            if (power && !wasPowered) {
                isRunning = true;
                lost = false;
                out += "C01";
            } else if (!power && wasPowered) {
                if (isRunning) out += "C06";
                isRunning = false;
            }
            wasPowered = power;
            if (losePending) {
                // Cleared even when stopped, so a loss asked for then doesn't strike after the
                // next power-on.
                losePending = false;
                if (isRunning) {
                    isRunning = false;
                    lost = true;
                    out += "C06";
                }
            }
            for (uint8_t b : in) {
                // A command starts with two 0xFF bytes; anything else resyncs.
                if (frame.size() < 2 && b != 0xFF) {
                    frame.clear();
                    continue;
                }
                frame.push_back(b);
                if (frame.size() == 10) {
                    onCommand(frame, out);
                    frame.clear();
                }
            }
            // Silence discards this pass's power codes and injected bytes for good; commands still
            // count.
            if (silent) out.clear();
        }
        if (!out.empty()) put(out, gap);
    }
}

clDriveSim::clDriveSim() : m_p(new stPimpl) {}
clDriveSim::~clDriveSim() { stop(); }

bool clDriveSim::start() {
    stPimpl& P = *m_p;
    if (P.run) return true;
    char name[256] = {};
    if (openpty(&P.master, &P.slave, name, nullptr, nullptr) != 0) return false;
    struct termios t;
    // Raw mode keeps the terminal layer from echoing bytes, waiting for a newline or changing
    // control characters in the binary data.
    if (tcgetattr(P.master, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(P.master, TCSANOW, &t);
    }
    P.path = name;
    // Set before the thread starts, or loop() could see false and return at once.
    P.run = true;
    P.thread = std::thread([&P] { P.loop(); });
    return true;
}

void clDriveSim::stop() {
    stPimpl& P = *m_p;
    if (P.run.exchange(false) && P.thread.joinable()) P.thread.join();
    if (P.master >= 0) close(P.master);
    if (P.slave >= 0) close(P.slave);
    P.master = P.slave = -1;
}

const std::string& clDriveSim::devicePath() const { return m_p->path; }

void clDriveSim::setPowerSource(std::function<bool()> source) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->powerSource = std::move(source);
}

void clDriveSim::setPowered(bool on) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->powered = on;
}

void clDriveSim::setSilent(bool silent) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->silent = silent;
}

void clDriveSim::losePower() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->losePending = true;
}

void clDriveSim::setErrorCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->errorCode = code;
}

void clDriveSim::inject(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->injected.insert(m_p->injected.end(), bytes.begin(), bytes.end());
}

void clDriveSim::setByteGapMicros(int micros) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->gapMicros = micros;
}

void clDriveSim::setAnswerWhileStopped(bool answer) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->answerStopped = answer;
}

long clDriveSim::commands() const {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->commandCount;
}

clDriveSim::stCommand clDriveSim::lastCommand() const {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->last;
}

std::vector<clDriveSim::stCommand> clDriveSim::history() const {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->log;
}

bool clDriveSim::running() const {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->isRunning;
}

bool clDriveSim::seesPower() const {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->wasPowered;
}

// count is a total since construction, not a number of new commands: to wait for the next one,
// pass commands() + 1. Returns at once if the total is already reached, false on timeout.
bool clDriveSim::waitCommands(long count, int timeoutMillis) const {
    std::unique_lock<std::mutex> lock(m_p->mutex);
    return m_p->changed.wait_for(lock, std::chrono::milliseconds(timeoutMillis),
                                 [&] { return m_p->commandCount >= count; });
}
