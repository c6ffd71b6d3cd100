// nsKOstrum: the free viewer camera of the menus' car displays and three
// one-line text helpers. The camera moves and turns from the development pad
// and from mouse and keyboard and builds a look-at view matrix.
#pragma once

#include "common/Matrix.h"
#include "common/SpriteFontTable.h"
#include "common/Vector.h"

namespace nsKOstrum {

class clViewerCamera {
public:
    static constexpr float kDeadZone = 0.1f;

    clViewerCamera();

    void UpdateInput();  // pad, then mouse and keyboard
    void UpdatePad();
    void Update();  // builds view

    // A stick value after the dead zone and the response curve (v * |v|).
    static float Curve(float v);
    // Whether a stick value counts (outside the dead zone).
    static bool Counts(float v) { return v <= -kDeadZone || v >= kDeadZone; }

    clMatrix44f view;
    clMatrix44f basis;  // rows: right, up, forward (eye to target), (0,0,0,1)
    clVector3f startEye;
    clVector3f startTarget;
    clVector3f eye;
    clVector3f target;
    float ownerValue = 0.0f;
    float eyeHeight = 0.0f;
    float turnSpeed = 0.01f;  // radians per frame at full stick
    float moveSpeed = 0.5f;   // world units per frame at full stick
    float sideSpeed = 0.1f;
    bool inputOn = false;

    // The input as the two parts read it, so both can run on given values.
    struct stPadInput {
        float axis[4] = {0, 0, 0, 0};
        bool lift = false;  // button 0x40 held
    };
    struct stMouseInput {
        bool held[3] = {false, false, false};  // left, middle, right
        float dx[3] = {0, 0, 0};
        float dy[3] = {0, 0, 0};
        bool ctrl = false;  // either Control key held
    };
    void UpdatePad(const stPadInput& in);
    void UpdateMouse(const stMouseInput& in);

private:
    void TurnYaw(float angle);
};

// Colours are 0xRRGGBBAA.
void showNum(int rgba, const clPoint2f& position, DATRUMS_ID datum, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void DrawPrint(const clPoint2f& position, const char* text, FONT_ID font);
void DrawPrintEx(const clPoint2f& position, const char* text, int rgba, DATRUMS_ID datum, FONT_ID font);

// The text showNum draws: the format filled into 64 bytes, at most 63 characters.
int FormatShowNum(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace nsKOstrum
