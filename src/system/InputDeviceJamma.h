// clInputDeviceJamma: the cabinet's wheel, pedals and buttons as read over
// the JVS I/O board, normalised with the class-wide calibration.
#pragma once

#include "system/InputInterface.h"

class clInputDeviceJamma : public clInputInterface {
public:
    clInputDeviceJamma();  // active only when the cabinet I/O is up
    void update() override;
    float getHandle() const override { return getAxis(0); }
    float getAccel() const override { return m_accel; }
    float getBrake() const override { return m_brake; }

    // The normalisation steps, also used by the calibration screens.
    static float NormaliseHandle(unsigned raw, float margin);
    static float NormaliseAccel(unsigned raw, float margin);
    static float NormaliseBrake(unsigned raw);

    float m_accel = 0.0f;
    float m_brake = 0.0f;
    float m_steering_margin = 0.0f;
    float m_accel_margin = 0.0f;
    // The switches of the board's last answer with input data.
    uint32_t m_reported_button = 0;

    static long sm_handle_center;
    static long sm_handle_left_max;
    static long sm_handle_right_max;
    static long sm_accel_center;
    static long sm_accel_max;
    static long m_left_pedal_std;
    static long m_left_pedal_w;
};
