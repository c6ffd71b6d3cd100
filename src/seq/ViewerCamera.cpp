/*
 * Moves a free camera held as an eye point, a target point and three axis rows, and turns it into
 * a look-at matrix. Reading the devices is split from the motion: the input calls fill plain
 * records, and the overloads taking those records shift eye, target and basis. The pad goes first,
 * so the mouse works on the position the pad has just left. The view matrix changes only in
 * Update, which therefore has to follow a frame's input. The text helpers at the end are
 * independent of the camera.
 */
#include "seq/ViewerCamera.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "common/MatrixBuilder.h"
#include "common/SpriteFont.h"
#include "common/SpriteManager.h"
#include "system/InputDevice.h"
#include "system/InputDeviceKey.h"
#include "system/InputDeviceMouse.h"

namespace nsKOstrum {

namespace {

constexpr float kByteScale = 0.003921569f;  // 1 / 255

clVector3f Row(const clMatrix44f& m, int r) { return clVector3f(m[r * 4], m[r * 4 + 1], m[r * 4 + 2]); }

// The row's fourth element is left as it was.
void SetRow(clMatrix44f* m, int r, const clVector3f& v) {
    (*m)[r * 4] = v.x;
    (*m)[r * 4 + 1] = v.y;
    (*m)[r * 4 + 2] = v.z;
}

clVector3f Normalised(clVector3f v) { return v.normalize(); }

// Each axis row a of the basis becomes a x R (R given by its rows).
void MultiplyRows(clMatrix44f* basis, const float r[3][3]) {
    // Each row is copied out before it is written back, so the product can be made in place.
    for (int row = 0; row < 3; ++row) {
        const clVector3f a = Row(*basis, row);
        SetRow(basis, row,
               clVector3f(a.x * r[0][0] + a.y * r[1][0] + a.z * r[2][0],
                          a.x * r[0][1] + a.y * r[1][1] + a.z * r[2][1],
                          a.x * r[0][2] + a.y * r[1][2] + a.z * r[2][2]));
    }
}

void DrawText(const clPoint2f& at, const char* text, int rgba, DATRUMS_ID datum, FONT_ID font) {
    clSpriteFont f(clSpriteManager::getDefault());
    f.setFontType(font);
    f.setPosition(at.x, at.y);
    f.setDatrums(datum);
    f.setString(text ? text : "", false);
    const unsigned c = unsigned(rgba);
    // 0xFF8000FF gives red 1, green about 0.502, blue 0 and alpha 1.
    f.setModulateColor(float((c >> 24) & 0xFF) * kByteScale, float((c >> 16) & 0xFF) * kByteScale,
                       float((c >> 8) & 0xFF) * kByteScale, float(c & 0xFF) * kByteScale);
    f.draw();
}

}  // namespace

clViewerCamera::clViewerCamera() : startEye(0, 0, -50), eye(0, 0, -50) {}

float clViewerCamera::Curve(float v) { return Counts(v) ? v * std::fabs(v) : 0.0f; }

// Turns about the world's y axis, so the y of each row is kept. A positive angle takes a forward
// of (0, 0, 1) to (-sin, 0, cos).
void clViewerCamera::TurnYaw(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float r[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
    MultiplyRows(&basis, r);
}

void clViewerCamera::UpdatePad(const stPadInput& in) {
    const float turn = in.axis[0];
    if (Counts(turn)) {
        const float d = (eye - target).calcLength();
        const clVector3f f = Normalised(Row(basis, 2));
        TurnYaw(turn * std::fabs(turn) * turnSpeed);
        target = eye + f * d;
    }
    // While lift is held, axis 1 changes the eye height in direct proportion, without the curve,
    // and the return keeps the same stick from also moving the camera.
    if (in.lift) {
        const float w = -in.axis[1];
        if (Counts(w)) eyeHeight += w;
        return;
    }
    // Eye and target take the same step here and below, which keeps the viewing direction and
    // distance.
    const clVector3f walk = Row(basis, 2) * (Curve(-in.axis[3]) * moveSpeed);
    eye += walk;
    target += walk;
    const clVector3f strafe = Row(basis, 0) * (Curve(-in.axis[2]) * sideSpeed);
    eye += strafe;
    target += strafe;
    const clVector3f rise = Row(basis, 1) * (Curve(-in.axis[1]) * sideSpeed);
    eye += rise;
    target += rise;
}

void clViewerCamera::UpdateMouse(const stMouseInput& in) {
    const float d = (eye - target).calcLength();
    // Speed grows with the distance but never falls below 1: a distance of 50 gives 1, one of 300
    // gives 3.
    const float speed = 0.01f * (d > 100.0f ? d : 100.0f);
    if (in.held[0]) {
        const clVector3f pan =
            Row(basis, 0) * (in.dx[0] / 30.0f * speed) + Row(basis, 1) * (in.dy[0] / 30.0f * speed);
        eye += pan;
        target += pan;
    }
    if (in.held[2]) {
        if (in.ctrl) {
            // This step does not depend on mouse movement; it repeats on each call while the
            // button and Control are held.
            const clVector3f back = Row(basis, 2) * (-2.0f * speed);
            eye += back;
            target += back;
        } else {
            const float yaw = in.dx[2] * 0.005f, pitch = in.dy[2] * 0.005f;
            TurnYaw(yaw);
            const clVector3f f = Normalised(Row(basis, 2));
            const clVector3f u = Normalised(Row(basis, 1));
            clVector3f r;
            r.cross(f, u);
            // The rotation of the unit quaternion (r sin(p/2), cos(p/2)).
            const float hs = std::sin(pitch / 2), x = r.x * hs, y = r.y * hs, z = r.z * hs,
                        w = std::cos(pitch / 2);
            const float q[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                                   {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                                   {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
            MultiplyRows(&basis, q);
            // The eye is placed around the unmoved target. The distance from the top still holds,
            // since the pan moved both points alike.
            eye = target - f * d;
        }
    }
    if (in.held[1]) {
        if (in.ctrl) {
            const clVector3f fwd = Row(basis, 2) * (2.0f * speed);
            eye += fwd;
            target += fwd;
        } else {
            // Only the eye moves, so the distance changes, and with it the speed of the next call.
            eye += Row(basis, 2) * ((in.dx[1] + in.dy[1]) * 0.5f * speed);
        }
    }
}

void clViewerCamera::UpdatePad() {
    const clInputDevice* input = clInputDevice::getInstance();
    if (!input) return;
    stPadInput in;
    for (int i = 0; i < 4; ++i) in.axis[i] = input->getAxis(i, 255);
    in.lift = input->getButton(0x40, 255);
    UpdatePad(in);
}

void clViewerCamera::UpdateInput() {
    UpdatePad();
    const clInputDevice* input = clInputDevice::getInstance();
    if (!input || !input->isDevice(clInputDevice::DEVICE_MOUSE) || !input->m_mouse) return;
    stMouseInput in;
    const clInputDeviceMouse::emMouseID ids[3] = {
        clInputDeviceMouse::MOUSE_LEFT, clInputDeviceMouse::MOUSE_MIDDLE, clInputDeviceMouse::MOUSE_RIGHT};
    for (int i = 0; i < 3; ++i)
        if (const clInputDeviceMouse::stMouseData* m = input->m_mouse->getMouseData(ids[i])) {
            in.held[i] = m->button != 0;
            in.dx[i] = float(m->data[0]);
            in.dy[i] = float(m->data[1]);
        }
    if (input->m_key)
        in.ctrl = input->m_key->getButtonKey(clInputDeviceKey::KEYID_CONTROL_R) ||
                  input->m_key->getButtonKey(clInputDeviceKey::KEYID_CONTROL_L);
    UpdateMouse(in);
}

void clViewerCamera::Update() {
    // The up vector turns over with the camera, so pitching over the top does
    // not flip the picture.
    const float up = basis[5] > 0.0f ? 1.0f : -1.0f;
    // The height is added to the eye alone, so raising it also tilts the view towards the target.
    CreateLookAtMatrix(&view, eye.x, eye.y + eyeHeight, eye.z, target.x, target.y, target.z, 0, up, 0);
}

// The buffer must hold 64 bytes. The result is the untruncated length: a text of 80 characters
// returns 80, though 63 are stored.
int FormatShowNum(char* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out, 64, format, args);
    va_end(args);
    return n;
}

void showNum(int rgba, const clPoint2f& position, DATRUMS_ID datum, const char* format, ...) {
    char text[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DrawText(position, text, rgba, datum, 5);
}

// The colour -1 has all bits set, which is opaque white.
void DrawPrint(const clPoint2f& position, const char* text, FONT_ID font) {
    DrawText(position, text, -1, 3, font);
}

void DrawPrintEx(const clPoint2f& position, const char* text, int rgba, DATRUMS_ID datum, FONT_ID font) {
    DrawText(position, text, rgba, datum, font);
}

}  // namespace nsKOstrum
