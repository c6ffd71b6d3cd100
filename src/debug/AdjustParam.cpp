/*
 * Runs a small mode machine, off to camera to light and back to off, stepped by a button pair in
 * clAdjustParam::Update. Camera mode rebuilds a view matrix each frame from an eye, a target and a
 * basis that stick and mouse move. Light mode edits angles and colours, turns the angles into
 * directions and copies the result into the current set of the shared light table. The owner has
 * to set m_active, and should fill m_start_view before camera mode is entered.
 */
#include "debug/AdjustParam.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cmath>
#include <ostream>

#include "common/MatrixBuilder.h"
#include "debug/DebugScreen.h"
#include "draw/DrawPolygonInterface.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/InputDevice.h"
#include "system/InputDeviceKey.h"
#include "system/InputDeviceMouse.h"
#include "system/LightControl.h"

using namespace nsDebugScreen;

namespace {

constexpr double kDeg = 57.29577951308232;  // degrees per radian
constexpr float kDeadZone = 0.3f;
constexpr float kSlow = 0.3f;
constexpr int kModeHold = 0x10;
constexpr int kModeStep = 0x80;

// Without an input device every axis reads 0, so the tools simply stand still.
float Axis(int n) {
    const clInputDevice* in = clInputDevice::getInstance();
    return in ? in->getAxis(n, 255) : 0.0f;
}

// Matrices are stored column by column: column 2 is elements 8, 9 and 10. Element 4 * c + 3 is
// neither read nor written by this pair.
clVector3f Col(const clMatrix44f& m, int c) { return clVector3f(m[4 * c], m[4 * c + 1], m[4 * c + 2]); }
void SetCol(clMatrix44f& m, int c, const clVector3f& v) {
    m[4 * c] = v.x;
    m[4 * c + 1] = v.y;
    m[4 * c + 2] = v.z;
}
clVector3f Add(const clVector3f& a, const clVector3f& b) {
    return clVector3f(a.x + b.x, a.y + b.y, a.z + b.z);
}
clVector3f Sub(const clVector3f& a, const clVector3f& b) {
    return clVector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
clVector3f Mul(const clVector3f& a, float s) { return clVector3f(a.x * s, a.y * s, a.z * s); }
float Len(const clVector3f& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// Takes its argument by value, so the caller's vector keeps its length; a zero vector comes back
// as zero.
clVector3f Unit(clVector3f a) { return a.normalize(); }

// v about the unit axis by angle radians (Rodrigues).
clVector3f Rotate(const clVector3f& v, const clVector3f& axis, float angle) {
    // The axis has to have unit length, or the result is scaled as well. Turning (0, 0, 1) about
    // (0, 1, 0) by 90 degrees: c = 0, s = 1, kv = (1, 0, 0), d = 0, giving (1, 0, 0). A positive
    // turn about the vertical thus swings forward towards +x.
    const float c = std::cos(angle), s = std::sin(angle);
    clVector3f k = axis, kv;
    kv.cross(k, v);
    const float d = k.x * v.x + k.y * v.y + k.z * v.z;
    return Add(Add(Mul(v, c), Mul(kv, s)), Mul(k, d * (1 - c)));
}
// One rotation is applied to all three columns, so their lengths and the angles between them are
// kept, apart from rounding.
void TurnBasis(clMatrix44f& basis, const clVector3f& axis, float angle) {
    for (int c = 0; c < 3; ++c) SetCol(basis, c, Rotate(Col(basis, c), axis, angle));
}

// Item has to be 1..9: 5 gives ambient[1], 7 gives specular[0]. Item 0 is the direction and would
// index before the array, so Update handles it first. Alpha is never reached.
float* ColourOf(clLight& l, int item) {
    if (item <= 3) return &l.diffuse[item - 1];
    if (item <= 6) return &l.ambient[item - 4];
    return &l.specular[item - 7];
}

}  // namespace

clViewerCamera::clViewerCamera() {}

void clViewerCamera::UpdateMouse() {
    const clInputDevice* in = clInputDevice::getInstance();
    const clInputDeviceMouse* mouse = in ? in->m_mouse : nullptr;
    if (!mouse) return;
    const float dist = Len(Sub(m_target, m_eye));
    // Steps grow with the distance to the target but never fall below 1: a distance of 500 gives
    // 5, a distance of 50 gives 1.
    const float s = std::max(0.01f * dist, 1.0f);
    const bool fast = in->m_key && (in->m_key->getButtonKey(clInputDeviceKey::emKeyID(118)) ||
                                    in->m_key->getButtonKey(clInputDeviceKey::emKeyID(119)));
    // Taken before the loop, so with several buttons held the later moves still use the axes from
    // the start of the frame.
    const clVector3f right = Col(m_basis, 0), up = Col(m_basis, 1), forward = Col(m_basis, 2);
    for (int b = 0; b < 3; ++b) {
        const clInputDeviceMouse::stMouseData* d = mouse->getMouseData(clInputDeviceMouse::emMouseID(b));
        if (!d || !d->button) continue;
        const float dx = float(d->data[0]), dy = float(d->data[1]);
        if (b == 0) {
            // Eye and target shift together, which keeps the viewing direction and distance; at s
            // = 1 a movement of 30 is one unit.
            const clVector3f step = Add(Mul(right, dx / 30 * s), Mul(up, dy / 30 * s));
            m_eye = Add(m_eye, step);
            m_target = Add(m_target, step);
        } else if (b == 1 && fast) {
            // A fixed step for each frame the button is held, whatever the mouse movement; the
            // target goes along, so the distance stays.
            m_eye = Add(m_eye, Mul(forward, -2 * s));
            m_target = Add(m_target, Mul(forward, -2 * s));
        } else if (b == 1) {
            TurnBasis(m_basis, clVector3f(0, 1, 0), dx * 0.005f);
            const clVector3f f = Unit(Col(m_basis, 2));
            clVector3f side;
            // The pitch axis comes from the basis after its turn about the vertical, so pitching
            // follows the new heading.
            side.cross(f, Unit(Col(m_basis, 1)));
            TurnBasis(m_basis, Unit(side), dy * 0.005f);
            m_eye = Sub(m_target, Mul(f, dist));
        } else if (fast) {
            m_eye = Add(m_eye, Mul(forward, 2 * s));
            m_target = Add(m_target, Mul(forward, 2 * s));
        } else {
            // Only the eye moves, so this changes the distance: dx = 4, dy = 2 and s = 1 move it
            // by 3.
            m_eye = Add(m_eye, Mul(forward, (dx + dy) * 0.5f * s));
        }
    }
}

clViewerLight::clViewerLight(int count)
    : m_count(count > 0 ? count : 0),
      m_angle(new clVector2f[count > 0 ? count : 1]),
      m_dir(new clVector3f[count > 0 ? count : 1]),
      m_light(new clLight[count > 0 ? count : 1]) {
    // Matches the zero angles, for which Update's formula also yields (0, 0, 1).
    for (int i = 0; i < count; ++i) m_dir[i] = clVector3f(0, 0, 1);
    if (count <= 0) m_dir[0] = clVector3f(0, 0, 0);
}

void clViewerLight::Update() {
    if (!m_display) return;
    // A selection of 23 means light 2, item 3.
    const int light = m_select / 10, item = m_select % 10;
    if (item == 0) {
        clVector2f& a = m_angle[light];
        a.x += Axis(2) * 0.5f;
        a.y -= Axis(1) * 0.5f;
        // Yaw wraps, so 359.8 + 0.5 becomes 0.3, while pitch stops at -90 and 90. A single
        // correction is enough as long as one step stays below 360.
        if (a.x >= 360.0f) a.x -= 360.0f;
        if (a.x < 0.0f) a.x += 360.0f;
        a.y = a.y < -90.0f ? -90.0f : (a.y > 90.0f ? 90.0f : a.y);
        const float yaw = static_cast<float>(a.x * 0.017453292519943295);
        const float pitch = static_cast<float>(a.y * 0.017453292519943295);
        // Unit length by construction: yaw 90 with pitch 0 gives (1, 0, 0). SetLight holds the
        // inverse, so the two have to change together.
        m_dir[light] =
            clVector3f(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        if (Trigger(BUTTON_DECIDE)) m_select = light * 10 + 1;
        return;
    }
    float* c = ColourOf(m_light[light], item);
    *c += Axis(0) * 0.005f;
    *c = *c < 0.0f ? 0.0f : (*c > 1.0f ? 1.0f : *c);
    if (Trigger(BUTTON_DECIDE)) {
        // Any colour item leads to the next light's direction, and the last light leads back to
        // light 0: with three lights, 25 goes to 0 and 14 goes to 20.
        m_select = (light + 1 < m_count ? light + 1 : 0) * 10;
        return;
    }
    const bool up = Repeat(BUTTON_UP), down = Repeat(BUTTON_DOWN);
    int next = item;
    if (up && !down) --next;
    if (down && !up) ++next;
    // Stopping at 1 means up never gets back to the direction item; only decide, by way of the
    // lights, does.
    next = next < 1 ? 1 : (next > 9 ? 9 : next);
    m_select = light * 10 + next;
}

namespace {

// One line or point of the light markers, on its own pushed render state.
void MarkerPrimitive(DrawPolygon::emDrawType kind, const clVector4f& colour, const clVector3f& a,
                     const clVector3f* b) {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    glBegin(clDrawPolygonInterface::PreDraw(0, kind, colour, false));
    glVertex3f(a.x, a.y, a.z);
    if (b) glVertex3f(b->x, b->y, b->z);
    glEnd();
    // Pairs with the push made in PreDraw, so leaving early between the two would unbalance the
    // state stack.
    rs->Pop();
}

clVector3f NormalisedColumn(const clMatrix44f& m, int col) {
    const clVector3f c(m[col * 4], m[col * 4 + 1], m[col * 4 + 2]);
    const float len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    return len > 0 ? clVector3f(c.x / len, c.y / len, c.z / len) : c;
}

}  // namespace

void clViewerLight::DrawMarkers() {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms) return;
    const clMatrix44f* view = ms->GetMatrix(MATRIX_VIEW);
    // The inverse view turns camera space into world space; its first three columns are the
    // camera's axes in the world.
    const clMatrix44f v = view ? view->inverse() : clMatrix44f();
    stWriteState w = rs->GetWriteState();
    stColorState c = rs->GetColorState();
    stLightState l = rs->GetLightState();
    c.b.is_color_blend = 0;
    c.b.is_color_material = 0;
    w.b.is_cull = 0;
    w.b.is_alpha_test = 0;
    w.b.is_depth_mask = 0;
    l.b.is_lighting = 0;
    rs->Push();
    rs->SetWriteState(w);
    rs->SetColorState(c);
    rs->SetLightState(l);
    rs->Setup();
    ms->SetRenderMatrix();

    const clVector3f& o = m_position;
    const struct {
        clVector3f a, b;
        clVector4f colour;
    } axes[3] = {{{o.x - 15, o.y, o.z}, {o.x + 15, o.y, o.z}, {1, 0, 0, 1}},
                 {{o.x, o.y - 15, o.z}, {o.x, o.y + 15, o.z}, {0, 1, 0, 1}},
                 {{o.x, o.y, o.z - 15}, {o.x, o.y, o.z + 15}, {0, 0, 1, 1}}};
    for (const auto& axis : axes) MarkerPrimitive(DrawPolygon::LINES, axis.colour, axis.a, &axis.b);
    // The colours repeat after three lights, so light 3 looks like light 0.
    static const clVector4f kColours[3] = {{1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    for (int i = 0; i < m_count; ++i) {
        clVector3f d = m_dir[i];
        if (i == 0) {
            // The first light is read relative to the camera.
            const clVector3f x = NormalisedColumn(v, 0), y = NormalisedColumn(v, 1),
                             z = NormalisedColumn(v, 2);
            // Weights the camera's axes by the components of d: a direction of (0, 0, 1) becomes
            // the camera's own z axis.
            d = clVector3f(x.x * d.x + y.x * d.y + z.x * d.z, x.y * d.x + y.y * d.y + z.y * d.z,
                           x.z * d.x + y.z * d.y + z.z * d.z);
        }
        const clVector3f end(o.x + 15 * d.x, o.y + 15 * d.y, o.z + 15 * d.z);
        MarkerPrimitive(DrawPolygon::LINES, kColours[i % 3], o, &end);
        // Set before the call because GL does not accept a point size between glBegin and glEnd.
        glPointSize(5);
        MarkerPrimitive(DrawPolygon::POINTS, kColours[i % 3], end, nullptr);
    }
    rs->Pop();
    // Pop restores the saved state, and Setup then applies it for whatever is drawn next.
    rs->Setup();
}

std::string clViewerLight::PanelText() const {
    std::string text;
    // Both strings are two characters wide, so the rows do not shift as the mark moves.
    auto mark = [this](int i, int k) { return m_select == 10 * i + k ? "->" : "  "; };
    // The order has to match ColourOf, which picks the value printed beside each name.
    static const char* const kNames[9] = {"Diffuse R", "Diffuse G",  "Diffuse B",  "Ambient R", "Ambient G",
                                          "Ambient B", "Specular R", "Specular G", "Specular B"};
    for (int i = 0; i < m_count; ++i) {
        text += (boost::format("[Light %d]\n") % i).str();
        text += "  [Position]\n";
        text += (boost::format(" %s %.1f, %.1f\n") % mark(i, 0) % m_angle[i].x % m_angle[i].y).str();
        text += (boost::format("      (%.2f, %.2f, %.2f)\n") % m_dir[i].x % m_dir[i].y % m_dir[i].z).str();
        text += "  [Color]\n";
        for (int item = 1; item <= 9; ++item)
            text += (boost::format(" %s %s: %.2f\n") % mark(i, item) % kNames[item - 1] %
                     *ColourOf(m_light[i], item))
                        .str();
    }
    return text;
}

void clViewerLight::Draw() {
    // Markers do not depend on the display flag, so camera mode shows them without the panel.
    DrawMarkers();
    if (m_display) Text(1, 432, 20, 0, PanelText());
}

clAdjustParam::clAdjustParam(int lights) : m_count(lights > 0 ? lights : 0), m_viewer(lights) {}

void clAdjustParam::EnterCamera() {
    const clMatrix44f inv = m_start_view.inverse();
    const clVector3f p(inv[12], inv[13], inv[14]);
    const clVector3f d = Unit(Col(inv, 2));
    clViewerCamera& c = m_camera;
    c.m_eye = clVector3f(p.x, p.y - 50 * d.y, p.z);
    c.m_height = 50 * d.y;
    c.m_target = Sub(p, Mul(d, 50));
    const clVector3f f = Unit(Sub(c.m_target, c.m_eye));
    const float xz = std::sqrt(f.z * f.z + f.x * f.x);
    // Perpendicular to f in the horizontal plane: f = (0, 0, 1) gives (1, 0, 0). The fallback
    // avoids dividing by zero when the start view looks straight up or down.
    const clVector3f right = xz != 0 ? clVector3f(f.z / xz, 0, -f.x / xz) : clVector3f(1, 0, 0);
    c.m_basis.identity();
    SetCol(c.m_basis, 0, right);
    SetCol(c.m_basis, 1, clVector3f(0, 1, 0));
    SetCol(c.m_basis, 2, f);
    c.m_view.identity();
}

void clAdjustParam::Update() {
    if (!m_active) return;
    if (Button(kModeHold) && Trigger(kModeStep)) {
        if (m_mode == MODE_OFF) {
            m_mode = MODE_CAMERA;
            EnterCamera();
        } else if (m_mode == MODE_CAMERA) {
            // With no lights the light mode is left out, so m_select never addresses a light that
            // does not exist.
            m_mode = m_count > 0 ? MODE_LIGHT : MODE_OFF;
        } else {
            m_mode = MODE_OFF;
        }
        m_viewer.m_display = m_mode == MODE_LIGHT;
    }
    // Tested after the switch, so a newly entered mode already runs in the same frame.
    if (m_mode == MODE_CAMERA) UpdateCamera();
    if (m_mode == MODE_LIGHT) UpdateLight();
    if (m_mode != MODE_OFF) m_viewer.m_position = m_focus;
}

void clViewerCamera::UpdateStick() {
    clViewerCamera& c = *this;
    const float k = Button(0x40) ? kSlow : 1.0f;
    const float turn = Axis(0);
    if (std::fabs(turn) >= kDeadZone) {
        const float a = turn * k;
        const float dist = Len(Sub(c.m_target, c.m_eye));
        const clVector3f forward = Unit(Col(c.m_basis, 2));
        // Multiplying by the absolute value squares the input but keeps its sign: 0.5 gives 0.25 *
        // 0.05 = 0.0125 radians at the default speed.
        TurnBasis(c.m_basis, clVector3f(0, 1, 0), a * std::fabs(a) * c.m_turn_speed);
        c.m_target = Add(c.m_eye, Mul(forward, dist));
    }
    if (Button(BUTTON_DECIDE)) {
        const float v = -(Axis(1) * k);
        // Changes the height alone, and linearly; eye and target stay, so the view tilts as it
        // rises. The three moves below are suspended meanwhile.
        if (std::fabs(v) >= kDeadZone) c.m_height += v;
    } else {
        // Each row ties a joypad axis to the basis column it moves along and to its speed.
        const struct {
            int axis, column;
            float speed;
        } moves[3] = {{3, 2, c.m_move_speed}, {2, 0, c.m_shift_speed}, {1, 1, c.m_shift_speed}};
        for (const auto& mv : moves) {
            const float v = -(Axis(mv.axis) * k);
            if (std::fabs(v) < kDeadZone) continue;
            // At the default speed, v = 0.5 along forward moves 0.25 * 15 = 3.75 units.
            const clVector3f step = Mul(Col(c.m_basis, mv.column), v * std::fabs(v) * mv.speed);
            c.m_eye = Add(c.m_eye, step);
            c.m_target = Add(c.m_target, step);
        }
    }
    const clInputDevice* in = clInputDevice::getInstance();
    // Comes after the stick, so the mouse works from the eye and target already moved this frame.
    if (in && in->isDevice(clInputDevice::DEVICE_MOUSE)) c.UpdateMouse();
    // Element 5 is the y of the up column, negative once the camera has pitched past the vertical;
    // a fixed up vector would flip the picture there.
    const float upY = c.m_basis[5] > 0 ? 1.0f : -1.0f;
    CreateLookAtMatrix(&c.m_view, c.m_eye.x, c.m_eye.y + c.m_height, c.m_eye.z, c.m_target.x, c.m_target.y,
                       c.m_target.z, 0, upY, 0);
}

void clAdjustParam::UpdateCamera() {
    m_camera.UpdateStick();
    // Written only in camera mode, so the last view remains available after the mode is left.
    m_adjusted_view = m_camera.m_view;
}

void clAdjustParam::UpdateLight() {
    clViewerLight& v = m_viewer;
    // Has to come first, so that the directions copied below are this frame's.
    v.Update();
    // The editor leaves the positions alone: the edited directions become the lights'.
    for (int i = 0; i < m_count; ++i) {
        // The fourth position component is not touched and keeps what SetLight stored.
        v.m_light[i].position[0] = v.m_dir[i].x;
        v.m_light[i].position[1] = v.m_dir[i].y;
        v.m_light[i].position[2] = v.m_dir[i].z;
    }
    // Without the light table the values are edited and nothing is copied.
    clLightControl* table = clLightControl::getInstance();
    if (!table) return;
    clLightControl::stLightSet& set = table->getSet(table->getCurrent());
    const int n = m_count < clLightControl::LIGHT_COUNT ? m_count : clLightControl::LIGHT_COUNT;
    for (int i = 0; i < n; ++i) {
        const clLight& l = v.m_light[i];
        clLightControl::stLight& out = set.light[i];
        // The table's colour order is diffuse, ambient, specular, and alpha is copied too.
        for (int c = 0; c < 4; ++c) {
            out.color[0][c] = l.diffuse[c];
            out.color[1][c] = l.ambient[c];
            out.color[2][c] = l.specular[c];
            out.position[c] = l.position[c];
        }
        out.attenuation[0] = l.constantAttenuation;
        out.attenuation[1] = l.linearAttenuation;
        out.attenuation[2] = l.quadraticAttenuation;
    }
}

void clAdjustParam::Draw() {
    if (m_active && m_mode != MODE_OFF) m_viewer.Draw();
}

void clAdjustParam::SetLight(int index, const clLight& light) {
    if (index < 0 || index >= m_count) return;
    m_viewer.m_light[index] = light;
    // The light is stored with its position as given; only the direction is normalised. The
    // position is replaced by that direction once light mode runs.
    const clVector3f d = Unit(clVector3f(light.position[0], light.position[1], light.position[2]));
    m_viewer.m_dir[index] = d;
    // atan2 gives yaw in -180..180, so (-1, 0, 0) is shown as -90 until Update wraps it to 270. A
    // zero direction gives angles of 0.
    m_viewer.m_angle[index] = clVector2f(float(std::atan2(d.x, d.z) * kDeg),
                                         float(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDeg));
}

clLight clAdjustParam::GetLight(int index) const {
    if (index < 0 || index >= m_count) return clLight();
    return m_viewer.m_light[index];
}

// Returns false only for a null stream, and a null name prints as nothing. Three components are
// written per colour, without alpha.
bool clAdjustParam::DumpLight(std::ostream* out, const char* name) const {
    if (!out) return false;
    std::ostream& o = *out;
    o << (name ? name : "") << " = {\n";
    for (int i = 0; i < m_count; ++i) {
        const clLight& l = m_viewer.m_light[i];
        o << "  {\n";
        o << "    ambient = {" << l.ambient[0] << ", " << l.ambient[1] << ", " << l.ambient[2] << "},\n";
        o << "    diffuse = {" << l.diffuse[0] << ", " << l.diffuse[1] << ", " << l.diffuse[2] << "},\n";
        o << "    specular = {" << l.specular[0] << ", " << l.specular[1] << ", " << l.specular[2] << "},\n";
        // The direction is read from the position, which is where UpdateLight puts it.
        o << "    dir = {" << l.position[0] << ", " << l.position[1] << ", " << l.position[2] << "},\n";
        o << "  },\n";
    }
    o << "}\n";
    return true;
}
