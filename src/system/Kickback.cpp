/*
 * Controls the steering motor through a serial command stream and through power and lamp bits in
 * the JVS outputs. The setters store requests under one mutex; exec, the tick, turns them into
 * lamp bits, a slewed centre and scaled torque bytes, then sends the command and reads the
 * answers. Three-byte answers change the status, which the power and self-check calls watch. A new
 * command goes out only after an answer to the last one was accepted. Calls that wait for the
 * motor run ticks themselves, so they must not hold the mutex while doing so.
 */
#include "system/Kickback.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "system/KickbackPimpl.h"
#include "system/KickbackSetting.h"
#include "system/SerialR5.h"
#include "system/SignalService.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"

namespace nsKickback {
// Bytes 0 and 1 are the 0xFF lead, 2 and 3 the position with its low byte first, and 4, 6 and 8
// the spring, damper and kick. Bytes 5, 7 and 9 are cleared in openPort and not set by exec.
unsigned char l_send_cmd[10];
unsigned char l_pcbcmd_result[3];
// Number of answer bytes collected so far. It stays between calls, so an answer split over two
// ticks is still put together.
int l_pcbcmd_result_index = 0;
// Counts the send calls in a row that found the power bit on while the drive was not yet running.
int l_send_wait = 0;
}  // namespace nsKickback

using namespace nsKickback;

namespace {

double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Settling, tick pacing and the wait limits are all measured with this clock. A replacement has to
// move forward by itself, because the loops here spin until it does.
clKickback::tdClock l_clock = MonotonicSeconds;

}  // namespace

using namespace nsKickbackPrivate;

clKickback* clKickback::sm_instance = nullptr;
int clKickback::sm_default_center = 511;

void clKickback::setClock(tdClock clock) { l_clock = clock ? clock : MonotonicSeconds; }

void clKickback::create() {
    if (sm_instance) return;
    // Construction includes the settling wait, so this call blocks for about a second once the
    // port has opened.
    sm_instance = new clKickback();
    clInputSteeringDrive::set(sm_instance);
}

void clKickback::createUnsettled() {
    if (sm_instance) return;
    // Without the wait the caller goes on at once, and exec holds commands back until the settling
    // time is over.
    sm_instance = new clKickback(511, false);
    clInputSteeringDrive::set(sm_instance);
}

void clKickback::destroy() {
    clKickback* k = sm_instance;
    if (!k) return;
    if (k->m_p->serialPort) {
        // Power has to go off while the port still exists, since the ticks of this wait use it.
        // The wait takes the mutex itself, so it must come before the lock below.
        k->waitOffPower();
        std::lock_guard<std::mutex> lock(k->m_p->mutex);
        // With the port gone, the destructor skips its own power-off wait.
        k->m_p->serialPort.reset();
    }
    // Another drive may have been installed since; its registration is left alone.
    if (clInputSteeringDrive::get() == k) clInputSteeringDrive::set(nullptr);
    sm_instance = nullptr;
    delete k;
}

clKickback* clKickback::getInstance() { return sm_instance; }

void clKickback::setDefaultCenter(unsigned short center) { sm_default_center = center; }

clKickback::clKickback() : clKickback(511) {}

clKickback::clKickback(unsigned int center, bool settle) : m_p(new stPimpl) {
    // A port that failed to open has nothing to settle, but the object is still built and its
    // lamps are still set up.
    if (openPort(center) == 0 && settle)
        while (!settled()) {
        }
    initLamp();
}

clKickback::~clKickback() {
    // The background wait runs on this object, so it must end before the members are destroyed.
    joinOffPower();
    if (m_p->serialPort) waitOffPower();
    if (clInputSteeringDrive::get() == this) clInputSteeringDrive::set(nullptr);
}

int clKickback::init(unsigned int center) {
    joinOffPower();
    const int result = openPort(center);
    if (result != 0) return result;
    while (!settled()) {
    }
    return 0;
}

bool clKickback::settled() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // exec makes the same test, so the flag also clears when nobody polls here.
    if (m_p->settling && l_clock() >= m_p->settleUntil) m_p->settling = false;
    return !m_p->settling;
}

int clKickback::openPort(unsigned int center) {
    {
        std::lock_guard<std::mutex> lock(m_p->mutex);
        stPimpl& p = *m_p;
        p.trqPowerType = 1;
        p.trqScale = trq_level[1];
        // The centre is a 10-bit value: 1023 is kept, while 1024 would become 0.
        p.center = static_cast<int>(center & 0x3FF);
        p.position = p.reportedPosition = 511;
        p.centerOffset = 0;
        p.spring = p.damper = 0;
        p.kick = 0;
        p.commandTouched = false;
        p.outputFlags = p.lampBitsA = p.lampBitsB = 0;
        p.maySend = true;
        p.status = ST_STOPPED;
        p.errorLatched = p.powerError = false;
        p.jvsCommandBits = 0;
        p.powerStep = 0;
        p.fadeOnly = true;
        p.vibrateAmplitude = p.reflectAmplitude = 0;
        p.vibrateCount = p.vibratePeriod = p.reflectCount = 0;
        // Keeps the low five bits of each lamp word and puts 15 in the field above them: 0x0003
        // becomes 0x01E3.
        for (uint16_t& w : p.lampChannels) w = static_cast<uint16_t>((w & 0x1F) | (15 << 5));
        p.selfCheckPhase = p.selfCheckCounter = 0;
        p.selfCheckRequested = false;
        p.settling = false;
        std::memset(p.errorCode, 0, sizeof p.errorCode);
        powerLevel = 0;
        // Starting as reported lets the first active tick fill in the position bytes without
        // waiting for an answer from the drive.
        positionReported = true;
        positionRequest = false;
        l_pcbcmd_result_index = 0;
        l_send_wait = 0;
        std::memset(l_send_cmd, 0, sizeof l_send_cmd);
        l_send_cmd[0] = l_send_cmd[1] = 0xFF;
        // The starting position 511 is 0x1FF, so these two bytes become 0xFF and 0x01.
        l_send_cmd[2] = static_cast<unsigned char>(p.position & 0xFF);
        l_send_cmd[3] = static_cast<unsigned char>((p.position >> 8) & 0x3F);

        clSerialParam param;
        param.port = 1;
        param.baud = 0;
        param.data_bit = 8;
        param.parity = 0;
        param.flow = false;
        p.serialPort.reset(new clSerialR5(param, nsKickbackSetting::Get().device_path));
        // On failure settling stays false, so nothing later waits for a drive that is not there.
        if (!p.serialPort->open()) return -1;
        // Give the drive a second to come up after its port opens.
        p.settling = true;
        p.settleUntil = l_clock() + 60 * TICK_SECONDS;
    }
    return 0;
}

// --- torque and centre ---

void clKickback::setTRQPowerType(int type) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // The type indexes trq_level, so it is clamped first. Type 0 runs without the motor: exec
    // keeps the power bit off and reads no answers.
    type = std::clamp(type, 0, 2);
    m_p->trqPowerType = type;
    m_p->trqScale = trq_level[type];
}

int clKickback::getTRQPowerType() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->trqPowerType;
}

float clKickback::getTRQScale() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->trqScale;
}

void clKickback::setCenter(unsigned short center) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->center = center & 0x3FF;
    // send holds the command back until this flag is set, so setters that change a command value
    // raise it.
    m_p->commandTouched = true;
}

void clKickback::setCenterOffset(int offset) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // Stored as given; exec limits the sum of centre and offset to 0 through 1023.
    m_p->centerOffset = offset;
    m_p->commandTouched = true;
}

void clKickback::setSpring(unsigned char value) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->spring = value;
    m_p->commandTouched = true;
}

void clKickback::setViosity(unsigned char value) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->damper = value;
    m_p->commandTouched = true;
}

void clKickback::setReflect(char value) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->kick = static_cast<int8_t>(value);
    m_p->commandTouched = true;
}

void clKickback::setVibrate(float amplitude, int count, int period) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->vibrateCount = count;
    // The amplitude belongs in -1.0 to 1.0: 0.5 gives 63, but 1.01 gives 128, which the narrow
    // type turns into -128.
    m_p->vibrateAmplitude = static_cast<int8_t>(static_cast<int>(amplitude * 127));
    // A zero period would divide by zero in the tick.
    m_p->vibratePeriod = count > 0 ? std::max(period, 1) : period;
}

void clKickback::setReflect(float amplitude, int count) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // A vibration started before this count runs out cancels the rest of the kick.
    m_p->reflectCount = count;
    m_p->reflectAmplitude = static_cast<int8_t>(static_cast<int>(amplitude * 127));
}

void clKickback::initEffect() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->initEffect();
}

int clKickback::getVolume() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // This is the position from the drive's last "H" answer, not the commanded centre that exec
    // slews.
    return m_p->reportedPosition;
}

void clKickback::requestTrans() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->commandTouched = true;
}

void clKickback::setJVSCommand(unsigned char bits) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // Bit 7 is dropped; sendJVS merges the others into the first output byte with the power and
    // lamp bits.
    m_p->jvsCommandBits = bits & 0x7F;
}

int clKickback::setupGOUT() { return r5JvioTxPl(0, 0x14, 0xFE, R5JVIO_PL_FORCE); }

// --- motor power ---

namespace {

// One JVS tick run by a waiting caller, with the service's own ticks held off.
void RunTick(clKickback& k) {
    // The caller must not hold the drive's mutex, because exec locks it and std::mutex cannot be
    // locked twice by one thread.
    clSignalService* service = clSignalService::getInstance();
    if (service) service->lock();
    if (clSystemR5::sm_jamma_flag)
        clSystemR5::exec();
    else
        k.exec();  // no board link: the drive's own exchange still runs
    if (service) service->unlock();
}

void PaceTick(double tickStart) {
    // Measured from the start of the tick, so time spent in the exchange counts and a tick that
    // ran long adds no delay.
    while (l_clock() - tickStart < TICK_SECONDS) {
    }
}

}  // namespace

void clKickback::onPower() {
    // Joining comes before locking: the background wait needs the mutex to finish, so the other
    // order would deadlock. It also keeps a power-off in progress from undoing this request.
    joinOffPower();
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->onPower(*this);
}

void clKickback::offPower() {
    joinOffPower();
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->offPower();
}

int clKickback::waitOffPower() {
    joinOffPower();
    // The part without the join is separate because the background thread runs it, and a thread
    // cannot join itself.
    return waitOffPowerNow();
}

void clKickback::waitOffPowerBeside() {
    // Assigning to a std::thread that is still joinable ends the program, so an earlier wait is
    // finished first.
    joinOffPower();
    m_p->offPowerWait = std::thread([this] { waitOffPowerNow(); });
}

void clKickback::joinOffPower() {
    if (m_p->offPowerWait.joinable()) m_p->offPowerWait.join();
}

int clKickback::waitOffPowerNow() {
    if (clSystemR5::isError()) return 0;
    {
        std::lock_guard<std::mutex> lock(m_p->mutex);
        if (m_p->errorLatched) return 0;
        if (m_p->trqPowerType == 0) return 1;
        if (m_p->status == ST_ERROR) return 0;
        if (m_p->status == ST_STOPPED) return 1;
        m_p->offPower();
        // The request can take effect without a ramp, in which case there is no tick to wait for.
        if (m_p->status != ST_RUNNING) return 1;
    }
    const double start = l_clock();
    for (;;) {
        const double tick = l_clock();
        RunTick(*this);
        // Pacing happens without the mutex, which leaves other callers free to use the drive
        // between ticks.
        PaceTick(tick);
        std::lock_guard<std::mutex> lock(m_p->mutex);
        // The limit is tested before the status, so a stop seen only when the limit has been
        // reached counts as a failure. waitOnPower tests the status first.
        if (l_clock() - start >= WAIT_LIMIT_SECONDS) {
            m_p->latch();
            return 0;
        }
        if (m_p->status != ST_RUNNING) return 1;
    }
}

int clKickback::waitOnPower() {
    joinOffPower();
    {
        std::lock_guard<std::mutex> lock(m_p->mutex);
        if (m_p->trqPowerType == 0) return 1;
        if (m_p->status == ST_ERROR || m_p->errorLatched) return 0;
        m_p->onPower(*this);
        // A drive that is already running needs no tick.
        if (m_p->status == ST_RUNNING) return 1;
    }
    const double start = l_clock();
    for (;;) {
        const double tick = l_clock();
        RunTick(*this);
        PaceTick(tick);
        std::lock_guard<std::mutex> lock(m_p->mutex);
        if (m_p->status == ST_RUNNING) return 1;
        if (l_clock() - start >= WAIT_LIMIT_SECONDS) {
            m_p->latch();
            return 0;
        }
    }
}

void clKickback::onTrq(bool fade) {
    joinOffPower();
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->holdTorque(31);
    // Marks the ramp as one of torque alone: when a downward ramp reaches zero, exec then leaves
    // the motor power on.
    m_p->fadeOnly = true;
    if (fade) {
        powerLevel = 0;
        m_p->powerStep = POWER_STEP;
    }
}

void clKickback::offTrq(bool fade) {
    joinOffPower();
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->holdTorque(0);
    m_p->fadeOnly = true;
    if (fade) {
        // The ramp starts from full level whatever the level was, and exec lowers it by POWER_STEP
        // in each running tick.
        powerLevel = 1;
        m_p->powerStep = -POWER_STEP;
    }
}

bool clKickback::chkStatus(int stopped) {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // An argument of 1 asks whether the motor is not running and 0 whether it is; other values
    // give false.
    return (stopped == 1 && m_p->status != ST_RUNNING) || (stopped == 0 && m_p->status == ST_RUNNING);
}

// --- self check ---

void clKickback::requestSelfCheck() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    if (m_p->trqPowerType == 0) return;
    m_p->selfCheckPhase = 0;
    m_p->selfCheckCounter = SELF_CHECK_TICKS;
    m_p->selfCheckRequested = true;
    m_p->onPower(*this);
}

int clKickback::waitSelfCheck() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    stPimpl& p = *m_p;
    if (p.trqPowerType == 0) return 1;
    // Meant to be called once per tick, as it never blocks: 0 means still busy, 1 finished and 2
    // timed out. The value before the decrement is tested, so a phase gets SELF_CHECK_TICKS calls
    // before the next one fails.
    const int before = p.selfCheckCounter--;
    if (before <= 0) {
        p.latch();
        return 2;
    }
    const int m = p.selfCheckCounter % 60;
    if (p.selfCheckPhase == 0) {
        // The power-on request is repeated once in 60 calls until the drive reports that it runs.
        if (m == 1) {
            p.onPower(*this);
        } else if (p.status == ST_RUNNING) {
            p.selfCheckPhase = 1;
            // The stop phase gets a full time limit of its own, however long the start took.
            p.selfCheckCounter = SELF_CHECK_TICKS;
            p.offPower();
        }
        return 0;
    }
    if (m == 0 && p.status == ST_RUNNING) p.offPower();
    return p.status != ST_RUNNING ? 1 : 0;
}

void clKickback::finishSelfCheck() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->selfCheckRequested = false;
}

bool clKickback::chkSelf() {
    {
        std::lock_guard<std::mutex> lock(m_p->mutex);
        if (m_p->trqPowerType == 0) return true;
        if (m_p->status == ST_ERROR) return false;
        m_p->onPower(*this);
    }
    bool ran = false;
    // The blocking form of the check: first the motor must start, then it must stop, each within
    // SELF_CHECK_TICKS paced ticks.
    for (int left = SELF_CHECK_TICKS; left > 0 && !ran; --left) {
        const double tick = l_clock();
        {
            // This lock ends with its block, before RunTick needs the same mutex.
            std::lock_guard<std::mutex> lock(m_p->mutex);
            if (left % 60 == 0) m_p->onPower(*this);
        }
        RunTick(*this);
        PaceTick(tick);
        std::lock_guard<std::mutex> lock(m_p->mutex);
        ran = m_p->status == ST_RUNNING;
    }
    {
        std::lock_guard<std::mutex> lock(m_p->mutex);
        if (!ran) {
            m_p->status = ST_ERROR;
            return false;
        }
        m_p->offPower();
    }
    for (int left = SELF_CHECK_TICKS; left > 0; --left) {
        const double tick = l_clock();
        RunTick(*this);
        PaceTick(tick);
        std::lock_guard<std::mutex> lock(m_p->mutex);
        if (m_p->status != ST_RUNNING) return true;
    }
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->latch();
    return false;
}

// --- errors ---

bool clKickback::getPowerError() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->powerError;
}

void clKickback::clearPowerError() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    m_p->powerError = false;
}

bool clKickback::getPCBError() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    // "E00" is excluded because the decoder takes it as a report that the drive is running, not as
    // a fault.
    if (m_p->errorCode[0] == 'E' && std::strcmp(m_p->errorCode, "E00") != 0) return true;
    return m_p->errorLatched;
}

std::string clKickback::getErrorString() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    if (!m_p->errorLatched) return "";
    if (m_p->errorCode[0] == 'E') return m_p->errorCode;
    // Covers errors latched without a code from the drive, such as a wait that ran out of time.
    return "E20";
}

int clKickback::getStatus() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->status;
}

bool clKickback::getErrorLatched() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    return m_p->errorLatched;
}

// --- the tick ---

bool clKickback::decordResultCode(unsigned char const* a) {
    // Returns true when the three bytes form a known answer; false tells receive that they may be
    // out of step. The caller holds the mutex.
    stPimpl& p = *m_p;
    if (p.trqPowerType == 0 && !positionRequest) {
        p.reportedPosition = 511;
        return true;
    }
    switch (a[0]) {
        case 'C':
            if (a[1] != '0') return false;
            if (a[2] == '1') {
                p.status = ST_RUNNING;
                // The commanded position goes back to the middle, so the slew towards the wanted
                // centre starts from 511.
                p.position = 511;
                return true;
            }
            if (a[2] != '6') return false;
            if (p.selfCheckRequested) {
                // During a self check "C06" also ends the start phase, so waitSelfCheck goes on to
                // wait for the stop.
                if (p.selfCheckPhase == 0) {
                    p.selfCheckPhase = 1;
                    p.selfCheckCounter = SELF_CHECK_TICKS;
                    p.offPower();
                }
            } else if (p.status == ST_RUNNING && (p.outputFlags & POWER_BIT)) {
                // The drive stopped although power was commanded and it had been running, which is
                // recorded as a power error.
                p.offPower();
                p.powerError = true;
            } else if (p.powerOnPending()) {
                // The answer to a command sent while the drive was stopped: the
                // power-on request stands until the drive reports "C01".
                p.position = 511;
                return true;
            }
            p.status = ST_STOPPED;
            p.position = 511;
            return true;
        case 'E': {
            std::memcpy(p.errorCode, a, 3);
            p.errorCode[3] = 0;
            if (std::strcmp(p.errorCode, "E00") == 0) {
                p.status = ST_RUNNING;
                p.position = 511;
                // Holds the slew until the drive sends its next "H" position.
                positionReported = false;
                return true;
            }
            // A code outside this list is refused, so receive drops its first byte and looks for
            // an answer further on.
            static const char* const FAULTS[] = {"E02", "E03", "E04", "E05", "E07", "E08",
                                                 "E10", "E11", "E12", "E13", "E14", "E20"};
            for (const char* f : FAULTS)
                if (std::strcmp(p.errorCode, f) == 0) {
                    p.latch();
                    return true;
                }
            return false;
        }
        case 'H':
            // The high byte comes first: bytes 1 and 255 give 511.
            p.reportedPosition = a[1] * 256 + a[2];
            positionReported = true;
            return true;
        default:
            return false;
    }
}

void clKickback::sendJVS() {
    stPimpl& p = *m_p;
    // Tested at each output write, so an error or type 0 removes motor power even on ticks that
    // skip the torque steps.
    if (p.status == ST_ERROR || p.errorLatched || p.trqPowerType == 0)
        p.outputFlags &= static_cast<uint8_t>(~POWER_BIT);
    // Scales the level by range/15 and cuts off the fraction: level 10 with range 15 gives 10.
    auto value = [&p](int ch) {
        const uint16_t w = p.lampChannels[ch];
        const int v =
            static_cast<int>(static_cast<float>(Level(w)) * (static_cast<float>(Range(w)) * 0.06666667f));
        return static_cast<uint16_t>(v & 0x0F);
    };
    R5JVIO_IO& io = r5jvio[1];
    io.gout[0] = static_cast<uint8_t>(p.outputFlags | p.jvsCommandBits | p.lampBitsA);
    io.gout[1] = p.lampBitsB;
    io.aout[0] = static_cast<uint16_t>(0xFFF0 | value(CH_RING_TOP));
    // Packs four 4-bit values into one word: 15, 1, 2 and 3 give 0xF123.
    io.aout[1] = static_cast<uint16_t>(value(CH_RING_CENTER) * 4096 + value(CH_RING_BOTTOM) * 256 +
                                       value(CH_PINKEY) * 16 + value(CH_SHEETKEY));
}

bool clKickback::send() {
    stPimpl& p = *m_p;
    if (!positionRequest && p.status != ST_RUNNING && (p.outputFlags & POWER_BIT)) {
        // While power is on but the drive has not reported running, no command is sent; too many
        // such calls in a row latch "E20".
        if (++l_send_wait > SILENCE_LIMIT) {
            p.latch();
            std::memcpy(p.errorCode, "E20", 4);
            return false;
        }
        return true;
    }
    l_send_wait = 0;
    if (p.commandTouched && p.maySend) {
        const int r = p.serialPort ? p.serialPort->send(l_send_cmd, sizeof l_send_cmd) : -1;
        if (r < 0) {
            p.latch();
            return false;
        }
        // Stays false until receive accepts an answer, so at most one command is outstanding.
        p.maySend = false;
    }
    return true;
}

void clKickback::receive() {
    stPimpl& p = *m_p;
    unsigned char bytes[3];
    const int n = p.serialPort ? p.serialPort->receive(bytes, 3) : -1;
    if (n < 0) {
        p.latch();
        return;
    }
    // Accepting an answer empties the buffer, so the index stays below 3 when the next byte is
    // stored.
    for (int i = 0; i < n; ++i) {
        l_pcbcmd_result[l_pcbcmd_result_index++] = bytes[i];
        if (l_pcbcmd_result_index < 3) continue;
        if (decordResultCode(l_pcbcmd_result)) {
            p.maySend = true;
            l_pcbcmd_result_index = 0;
        } else {
            // Shifts by one byte to get back in step. If a stray byte comes before "C01", the
            // first three bytes are refused, "C0" moves to the front, and the following "1"
            // completes the answer.
            l_pcbcmd_result[0] = l_pcbcmd_result[1];
            l_pcbcmd_result[1] = l_pcbcmd_result[2];
            l_pcbcmd_result_index = 2;
        }
    }
}

void clKickback::manage() {
    // These are the steps that end exec, run with the command bytes as they stand; unlike exec,
    // this method does not take the mutex.
    sendJVS();
    send();
    if (m_p->trqPowerType != 0 && m_p->status != ST_ERROR) receive();
}

void clKickback::exec() {
    std::lock_guard<std::mutex> lock(m_p->mutex);
    stPimpl& p = *m_p;

    // 1. Lamp on-bits of this tick.
    bool lit[8];
    for (int ch = 0; ch < 8; ++ch) {
        const uint16_t w = p.lampChannels[ch];
        // A blinking lamp is lit while at least one masked counter bit is 0. With a mask of 16,
        // that is 16 ticks on and 16 off.
        lit[ch] = Level(w) != 0 && (!Blink(w) || ((~p.blinkCounter) & p.blinkMask) != 0);
    }
    p.lampBitsA = static_cast<uint8_t>((p.lampBitsA & 0xF8) | (lit[CH_SWITCH3D] ? 1 : 0) |
                                       (lit[CH_VIEW] ? 2 : 0) | (lit[CH_NITRO] ? 4 : 0));
    p.lampBitsB = static_cast<uint8_t>((p.lampBitsB & 0xE0) | (lit[CH_SHEETKEY] ? 1 : 0) |
                                       (lit[CH_PINKEY] ? 2 : 0) | (lit[CH_RING_BOTTOM] ? 4 : 0) |
                                       (lit[CH_RING_CENTER] ? 8 : 0) | (lit[CH_RING_TOP] ? 16 : 0));
    ++p.blinkCounter;

    // 2. A drive in error, or still coming up, only keeps the outputs fresh.
    if (p.settling && l_clock() >= p.settleUntil) p.settling = false;
    // Returning here also freezes the vibration and kick counts, so an effect requested while
    // settling is not used up unseen.
    if (p.status == ST_ERROR || p.errorLatched || p.settling) {
        sendJVS();
        return;
    }

    // 3. Slew the commanded centre, at most 96 units per report at full power.
    if (positionReported) {
        const int target = std::clamp(p.center + p.centerOffset, 0, 1023);
        // At full power a move from 511 to 700 goes to 607 and then 700. At half power the limit
        // is 48, and at zero power the position stays put.
        const int limit = static_cast<int>(96.0f * powerLevel.load());
        int step = std::clamp(target - p.position, -limit, limit);
        if (p.status == ST_STOPPED) step = 0;
        p.position += step;
        l_send_cmd[2] = static_cast<unsigned char>(p.position & 0xFF);
        l_send_cmd[3] = static_cast<unsigned char>((p.position >> 8) & 0x3F);
        // The next step waits for another "H" answer, which ties the slew to the drive's own
        // reports.
        positionReported = false;
    }

    // 4. Vibration and single kicks.
    if (p.vibrateCount > 0) {
        --p.vibrateCount;
        // With count 4, period 2 and amplitude a, the kicks are a, -a, -a and then 0.
        if (p.vibratePeriod > 0 && p.vibrateCount % p.vibratePeriod == 0)
            p.vibrateAmplitude = static_cast<int8_t>(-p.vibrateAmplitude);
        p.kick = p.vibrateAmplitude;
        p.commandTouched = true;
        p.reflectCount = 0;
        if (p.vibrateCount == 0) p.kick = 0;
    } else if (p.reflectCount > 0) {
        // The last tick sends zero to release the wheel, so a count of 3 gives two ticks of kick.
        --p.reflectCount;
        p.kick = p.reflectAmplitude;
        p.commandTouched = true;
        if (p.reflectCount == 0) p.kick = 0;
    }

    // 5. Power ramp and the torque bytes.
    float level = powerLevel.load();
    if (p.status == ST_RUNNING) {
        level += p.powerStep;
        // A ramp down to zero that is not torque-only completes a power-off: the power bit drops,
        // and the waiting calls see the motor as no longer running.
        if (p.powerStep < 0 && level <= 0 && !p.fadeOnly) {
            p.outputFlags &= static_cast<uint8_t>(~POWER_BIT);
            p.status = ST_CHANGE;
        }
    }
    if (p.status == ST_STOPPED) p.outputFlags &= static_cast<uint8_t>(~POWER_BIT);
    level = std::clamp(level, 0.0f, 1.0f);
    powerLevel = level;
    l_send_cmd[4] = static_cast<unsigned char>(static_cast<int>(level * p.trqScale * p.spring));
    // The torque scale does not weaken the damper; a scale of zero just switches it off.
    l_send_cmd[6] = p.trqScale <= 0 ? 0 : static_cast<unsigned char>(static_cast<int>(level * p.damper));
    // The kick is signed and sent as two's complement: -127 goes out as 0x81.
    l_send_cmd[8] =
        static_cast<unsigned char>(static_cast<int8_t>(static_cast<int>(level * p.trqScale * p.kick)));
    if (p.status == ST_ERROR || p.trqPowerType == 0) p.outputFlags &= static_cast<uint8_t>(~POWER_BIT);

    // 6-8. Outputs, command, answers.
    sendJVS();
    send();
    if (p.trqPowerType != 0 && p.status != ST_ERROR) receive();
}
