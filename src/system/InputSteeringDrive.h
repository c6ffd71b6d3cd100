// What the menu input asks of the steering force-feedback drive: whether one
// exists, its torque ramp and the centring force switches. The drive's own
// code installs its link; without one there is no drive.
#pragma once

class clInputSteeringDrive {
public:
    virtual ~clInputSteeringDrive();
    virtual float getTorqueRamp() const = 0;  // 0.0 .. 1.0
    virtual void onTrq(bool ramp) = 0;
    virtual void offTrq(bool ramp) = 0;
    virtual void onPower() = 0;

    // The installed drive, null when none exists. The caller keeps it alive.
    static clInputSteeringDrive* get();
    static void set(clInputSteeringDrive* drive);
};
