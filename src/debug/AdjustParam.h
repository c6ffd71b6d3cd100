// The light and camera adjuster: a tool object a developer screen can own to
// tune its scene with a development joypad. Camera mode flies a free camera
// from the screen's own view and hands back a view matrix; light mode edits
// the direction and colours of a set of lights, shows them and feeds the
// first three into the shared light table. DumpLight prints the lights as
// text ready to be pasted into a data file.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "common/Matrix.h"
#include "common/Vector.h"
#include "race_draw/CourseLight.h"  // clLight: the lights edited are the scenes' own

class clViewerCamera {
public:
    clViewerCamera();
    // One frame of mouse control (left: pan, middle: orbit or dolly with
    // Control, right: zoom).
    void UpdateMouse();
    // One frame of the development joypad: axis 0 turns about the vertical,
    // axes 3, 2 and 1 move forward, sideways and up (signed squares, dead
    // below 0.3, 0x40 slows to 0.3); with decide held axis 1 changes the
    // height instead. Then the mouse when present, and m_view is rebuilt
    // (its up vector flips when the camera's up points down).
    void UpdateStick();

    clMatrix44f m_view;
    clMatrix44f m_basis;  // columns: right, up, forward
    clVector3f m_eye{0, 0, -50};
    float m_height = 0.0f;
    clVector3f m_target{0, 0, 0};
    float m_turn_speed = 0.05f;
    float m_move_speed = 15.0f;
    float m_shift_speed = 5.0f;
};

class clViewerLight {
public:
    // Below one light the editor still holds one entry, direction (0, 0, 0).
    explicit clViewerLight(int count);
    void Init(const clVector3f&) {}
    // One frame of editing with the editor on: the selected light's angles
    // and direction from axes 2 and 1, or a colour component from axis 0;
    // decide steps to the next item or light, up and down through the
    // colour items. A light's position is never changed here.
    void Update();
    // Inside a 3D pass: the axis lines and each light's direction marker
    // around m_position (the first light's direction turns with the camera),
    // and, while the display flag is on, the text panel.
    void Draw();
    // The panel: per light its angles, direction and colours, the edited
    // item marked with "->".
    std::string PanelText() const;

    bool m_display = false;
    int m_select = 0;  // light x 10 + item: 0 direction, 1-3 diffuse, 4-6 ambient, 7-9 specular
    int m_count;
    std::unique_ptr<clVector2f[]> m_angle;  // yaw, pitch in degrees
    std::unique_ptr<clVector3f[]> m_dir;
    std::unique_ptr<clLight[]> m_light;
    clVector3f m_position;

private:
    void DrawMarkers();
};

class clAdjustParam {
public:
    enum { MODE_OFF = 0, MODE_CAMERA = 1, MODE_LIGHT = 2 };

    explicit clAdjustParam(int lights);
    void Update();
    void Draw();
    // Ignored outside 0 .. count - 1.
    void SetLight(int index, const clLight& light);
    // A default light outside 0 .. count - 1.
    clLight GetLight(int index) const;
    bool DumpLight(std::ostream* out, const char* name) const;

    int m_count;
    bool m_active = false;
    int m_mode = MODE_OFF;
    clViewerCamera m_camera;
    clViewerLight m_viewer;
    clMatrix44f m_adjusted_view;
    clMatrix44f m_start_view;  // the owner's view, from which camera mode starts
    clVector3f m_focus;

private:
    void EnterCamera();
    void UpdateCamera();
    void UpdateLight();
};
