// clKickback: the steering wheel's force-feedback drive on its own serial line,
// and the owner of the eight cabinet lamps. exec() is one exchange step of the
// 60 Hz JVS tick: lamp blinking, centre slew, power ramp, the 10-byte command,
// the drive's 3-byte answers, and the motor-power and lamp outputs of the
// board's record. Setters run on the main thread or a fiber and take the
// driver's mutex, which the tick takes too. Null until create().
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "system/InputSteeringDrive.h"

class clKickback : public clInputSteeringDrive {
public:
    enum emLamp {
        LAMP_SWITCH3D = 0x01,
        LAMP_VIEW = 0x02,
        LAMP_NITRO = 0x04,
        LAMP_SHEETKEY = 0x08,
        LAMP_PINKEY = 0x10,
        LAMP_RING_BOTTOM = 0x20,
        LAMP_RING_CENTER = 0x40,
        LAMP_RING_TOP = 0x80,
        LAMP_ALL = 0xFF,
    };

    static void create();
    // As create, but the drive's second to come up after its port opens is
    // left to the caller, who waits for settled() frame by frame.
    static void createUnsettled();
    static void destroy();
    static clKickback* getInstance();
    static void setDefaultCenter(unsigned short center);

    clKickback();
    explicit clKickback(unsigned int center, bool settle = true);
    ~clKickback() override;
    clKickback(const clKickback&) = delete;
    clKickback& operator=(const clKickback&) = delete;

    int init(unsigned int center);  // opens the port; negative when it fails
    // True once the drive's second after the port opened has passed; until
    // then the tick keeps the lamps fresh but does not talk to the drive.
    bool settled();

    // Torque and centre.
    void setTRQPowerType(int type);
    int getTRQPowerType();
    float getTRQScale();
    void setCenter(unsigned short center);
    void setCenterOffset(int offset);
    void setSpring(unsigned char value);
    void setViosity(unsigned char value);
    void setReflect(char value);
    void setVibrate(float amplitude, int count, int period);
    void setReflect(float amplitude, int count);
    void initEffect();
    int getVolume();
    void requestTrans();
    void setJVSCommand(unsigned char bits);
    int setupGOUT();

    // Motor power.
    void onPower() override;
    void offPower();
    int waitOffPower();
    // waitOffPower on a thread of its own, so the frames go on while the
    // power ramps down; the next power or torque request, wait or init and
    // the drive's end wait for it first.
    void waitOffPowerBeside();
    int waitOnPower();
    void onTrq(bool fade) override;
    void offTrq(bool fade) override;
    bool chkStatus(int stopped);
    float getTorqueRamp() const override { return powerLevel.load(); }

    // Self check at boot.
    void requestSelfCheck();
    int waitSelfCheck();  // 0 pending, 1 passed, 2 failed
    void finishSelfCheck();
    bool chkSelf();

    // Errors.
    bool getPowerError();
    void clearPowerError();
    bool getPCBError();
    std::string getErrorString();  // "" when no error is latched

    // Tick steps. exec takes the mutex; the others expect the caller to hold it.
    void exec();
    void sendJVS();
    bool send();
    void receive();
    void manage();
    bool decordResultCode(unsigned char const* answer);

    // Lamps.
    void setLamp(unsigned char mask, bool blink);
    void setLampInt(unsigned char mask, unsigned char level, bool blink);
    void setLampFloat(unsigned char mask, float value, bool blink);
    float getLampFloat(unsigned char mask);
    void clrLamp(unsigned char mask);
    void setLampRange(unsigned char mask, unsigned char range);
    unsigned char getLampRange(unsigned char mask);
    void setSwitch3D(unsigned char level, bool blink);
    void setLampView(unsigned char level, bool blink);
    void setLampNitro(unsigned char level, bool blink);
    void setLampPinKey(unsigned char level, bool blink);
    void setLampSheetKey(unsigned char level, bool blink);
    void setLampRingTopKey(unsigned char level, bool blink);
    void setLampRingCenterKey(unsigned char level, bool blink);
    void setLampRingBottomKey(unsigned char level, bool blink);
    unsigned char getSwitch3D();
    unsigned char getLampView();
    unsigned char getLampNitro();
    unsigned char getLampPinKey();
    unsigned char getLampSheetKey();
    unsigned char getLampRingTopKey();
    unsigned char getLampRingCenterKey();
    unsigned char getLampRingBottomKey();
    void initLamp();

    // Read by the test mode and the status screens.
    int getStatus();
    bool getErrorLatched();

    // Read or written by other threads without the mutex.
    std::atomic<float> powerLevel{0.0f};
    std::atomic<bool> positionReported{false};
    std::atomic<bool> positionRequest{false};

    // The waits' clock in seconds, monotonic; replaced by tests.
    using tdClock = double (*)();
    static void setClock(tdClock clock);

private:
    int openPort(unsigned int center);     // init without the settling second
    int waitOffPowerNow();
    void joinOffPower();
    unsigned char lampLevel(int channel);  // the channel's current level, under the drive's lock

    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
    static clKickback* sm_instance;
    static int sm_default_center;
};
