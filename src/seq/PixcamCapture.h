// clPixcamCapture: the camera capture of a screen that shows or shoots the
// player's picture. It re-initialises a failed camera when the operator wants
// the camera, starts the capture window once the camera is up, and stops and
// releases what it started.
#pragma once

class clPixcamCapture {
public:
    static constexpr int PIXCAM_CAP_W = 640;  // the capture window, pixels
    static constexpr int PIXCAM_CAP_H = 467;
    static constexpr int CAMERA_W = 640;  // the camera's frame
    static constexpr int CAMERA_H = 480;

    // Reads the operator's camera offsets; re-initialises a camera in error
    // when the configuration and the operator want it.
    clPixcamCapture();
    ~clPixcamCapture();
    clPixcamCapture(const clPixcamCapture&) = delete;
    clPixcamCapture& operator=(const clPixcamCapture&) = delete;

    // Asks for the capture: at once when the camera is up, else when its
    // initialisation ends.
    void Start();
    // Per frame: polls a running initialisation and starts a requested capture.
    void Update();
    // Stops the capture and clears the request and started flags.
    void Stop();

    // The capture window, moved by the operator's offsets.
    int GetLeft() const { return (CAMERA_W - PIXCAM_CAP_W) / 2 + m_horizontal; }
    int GetTop() const { return (CAMERA_H - PIXCAM_CAP_H) / 2 + m_vertical; }

    bool m_initialising = false;
    bool m_startRequest = false;
    bool m_started = false;
    int m_vertical = 0;
    int m_horizontal = 0;

private:
    bool StartCapture();
    bool m_reinitialised = false;  // this capture re-initialised the camera: release it
};
