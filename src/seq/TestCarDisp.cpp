/*
 * Adjusts the display and effect values of the race cars from configured test rates, and draws a
 * course's textures and map areas once ahead of their real use. SetupCarParam changes one car's
 * effects in place, while Update puts seven cars in formation around the stored posture and hands
 * their values to the scene. Both read the configuration afresh on each call. DrawFirstFrame cuts
 * the warm-up into pieces for the build queue, and each piece restores the render state it
 * changed.
 */
#include "race_draw/Map.h"
#include "seq/TestCarDisp.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Config.h"
#include "common/ScreenSize.h"
#include "draw/DrawManager.h"
#include "draw/DrawSwitch.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "engine/ekCState.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "seq/RaceScene.h"
#include "seq/WarmupCameras.h"
#include "system/BuildQueue.h"

namespace {

// The texture slot at which the warm-up begins.
int l_first_draw_count = 0;  // shared by every scene

}  // namespace

namespace nsMesaure {

struct stOffset {
    float side, forward;
};
// Used for cars 4 to 10 in this order. Car 4 is straight ahead, 5 to 7 stand on the negative side
// at 80, 40 and 0 forward, and 8 to 10 mirror them.
const stOffset car_disp_offsets[7] = {{0, 80}, {-20, 80}, {-22, 40}, {-24, 0}, {20, 80}, {22, 40}, {24, 0}};

}  // namespace nsMesaure

namespace {

struct stTestConfig {
    // A negative rate means the engine's value stays. 0 is a real setting and forces the strength
    // to zero.
    float smoke = -1, spark = -1, blackmark = -1, nitro = -1, burnout = -1;
    bool overWrite = false, rivalSmoke = false, rivalSpark = false, rivalBlackmark = false, rivalNitro = false,
         rivalBurnout = false;
    // How many entries of the burnout order take part, besides the own car.
    int burnoutMember = 3;
};

stTestConfig ReadConfig() {
    stTestConfig c;
    // Without a configuration the defaults remain, and these leave all strengths untouched.
    if (const clConfig* cfg = clConfig::getInstance()) {
        c.smoke = cfg->SMOKE_RATE_PARM;
        c.spark = cfg->SPARK_RATE_PARM;
        c.blackmark = cfg->BLACKMARK_RATE_PARM;
        c.nitro = cfg->NITRO_FIRE_RATE_PARM;
        c.burnout = cfg->BURNOUT_RATE_PARAM;
        c.overWrite = cfg->RIVAL_CAR_OVER_WRITE;
        c.rivalSmoke = cfg->RIVAL_SMOKE;
        c.rivalSpark = cfg->RIVAL_SPARK;
        c.rivalBlackmark = cfg->RIVAL_BLACKMARK;
        c.rivalNitro = cfg->RIVAL_NITRO_FIRE;
        c.rivalBurnout = cfg->RIVAL_BURNOUT;
        c.burnoutMember = cfg->RIVAL_BURNOUT_MEMBER;
    }
    return c;
}

int OwnEntry() {
    const clGame* game = clGame::getInstance();
    // -1 matches no car entry, so without a game every car is handled as a rival.
    return game ? game->m_pcbId : -1;
}

float Length(const clVector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Elements 12 to 14 hold the translation in GL order.
clVector3f Translation(const clMatrix44f& m) { return clVector3f(m[12], m[13], m[14]); }

// The rotation of m (GL order) applied to v.
clVector3f Rotate(const clMatrix44f& m, const clVector3f& v) {
    return clVector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                      m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

// Null when the entry has no car object or the car has no display, so callers must check.
const clCarDispInterface* DisplayOf(const clRaceScene& scene, int entry) {
    const clCarObject* o = scene.GetCarManager().GetCarObject(entry);
    return o ? o->m_display : nullptr;
}

}  // namespace

clTestCarDisp::clTestCarDisp() : m_player_speed(0, 0, 0) {}

// A value outside 0..1023 is ignored and the former base stays.
void clTestCarDisp::SetFirstDrawBase(int base) {
    if (base >= 0 && base < 1024) l_first_draw_count = base;
}

int clTestCarDisp::GetFirstDrawBase() { return l_first_draw_count; }

void clTestCarDisp::SetupCarParam(ek::SInfoCarDisp* disp, ek::SInfoCarEffect* effect, clCarObject::stNitroInfo*,
                                  int entry, const clRaceScene& scene) const {
    // The work is done on a copy that is written back at the end. disp is only read, for the body
    // matrix.
    if (!disp || !effect) return;
    const stTestConfig c = ReadConfig();
    const bool own = entry == OwnEntry();
    ek::SInfoCarEffect e = *effect;
    bool forced = false;
    const clMatrix44f& body = disp->mBody;
    // Places both sparks at the body's origin, pointing along its Z axis with 3% of the player's
    // speed as length: a speed of 100 gives 3.
    auto contactHit = [&]() {
        e.vWallSparkPos = e.vCarSparkPos = Translation(body);
        clVector3f axis(body[8], body[9], body[10]);
        const float l = Length(axis);
        // A zero axis is left as it is, which avoids a division by zero.
        if (l != 0.0f) axis = clVector3f(axis.x / l, axis.y / l, axis.z / l);
        const float s = Length(m_player_speed) * 0.03f;
        e.vWallSparkDir = e.vCarSparkDir = clVector3f(axis.x * s, axis.y * s, axis.z * s);
    };
    // 1. Contact hits and borrowed velocity.
    if (own) {
        // The limit is a squared distance, so it means 10 units from the origin in X and Y: (6, 7)
        // gives 85 and counts, (8, 7) gives 113 and does not.
        auto near = [](const clVector3f& p) { return p.x * p.x + p.y * p.y < 100.0f; };
        if (c.spark >= 0 && (near(e.vWallSparkPos) || near(e.vCarSparkPos))) contactHit();
    } else {
        // The rival switches borrow the player's velocity. They also set forced, which makes step
        // 2 recompute the wheels. The spark switch does neither.
        if (c.rivalSmoke) e.vVelocity = m_player_speed, forced = true;
        if (c.rivalSpark) contactHit();
        if (c.rivalBlackmark) e.vVelocity = m_player_speed, forced = true;
        if (c.rivalNitro) e.vVelocity = m_player_speed, forced = true;
        if (c.rivalBurnout) e.vVelocity = m_player_speed, forced = true;
    }
    // 2. Wheel positions the engine left empty.
    if (!c.overWrite) {
        // Only four wheels at zero count as empty. One real position keeps all four, unless a
        // switch above forced them. With overWrite on this step is skipped, since Update supplies
        // wheel positions of its own.
        bool empty = true;
        for (const clVector3f& w : e.vWheelPos) empty = empty && Length(w) <= 0.0001f;
        if (forced || empty) {
            const clCarDispInterface* d = DisplayOf(scene, entry);
            for (int k = 0; k < 4; ++k) {
                if (d) {
                    clVector3f local = d->GetLocalTirePos(static_cast<clCarDispInterface::emTireID>(k));
                    clVector3f r = Rotate(body, local);
                    // The wheel's local offset is turned into world space, added to the body's
                    // position and lowered by 2.5.
                    e.vWheelPos[k] = clVector3f(r.x + body[12], r.y + body[13] - 2.5f, r.z + body[14]);
                } else {
                    // Without a display there are no offsets, so all wheels share the body's
                    // origin.
                    e.vWheelPos[k] = Translation(body);
                }
            }
        }
    }
    // 3. Strengths.
    if (ek::CState::eState != ek::EPlayState_CountDown) {
        // Smoke goes to wheels 2 and 3, and wheels 0 and 1 are set to zero.
        if (c.smoke >= 0) e.fTireSmoke[0] = e.fTireSmoke[1] = 0, e.fTireSmoke[2] = e.fTireSmoke[3] = c.smoke;
        if (c.spark >= 0 && own) e.fWallSpark = e.fCarSpark = c.spark;
        if (c.blackmark >= 0)
            for (float& b : e.fBlackMark) b = c.blackmark;
        if (c.nitro >= 0) {
            if (own) e.fNitroVapour = c.nitro;
            e.bBackFireNitro = 1;
            e.fFireMark[0] = e.fFireMark[1] = 0;
            e.fFireMark[2] = e.fFireMark[3] = c.nitro;
            // Must follow the black mark setting, because it raises those values and never lowers
            // them. With black mark 0.2 and nitro 0.5, wheels 0 and 1 keep 0.2 while 2 and 3 go to
            // 0.5.
            for (int k = 0; k < 2; ++k) e.fBlackMark[k] = std::max(e.fBlackMark[k], 0.0f);
            for (int k = 2; k < 4; ++k) e.fBlackMark[k] = std::max(e.fBlackMark[k], c.nitro);
        }
    } else if (c.burnout >= 0) {
        // The order in which cars join the burnout. A member count of 3 picks entries 1, 2 and 5;
        // the own car takes part whatever the count.
        static const int kOrder[7] = {1, 2, 5, 3, 6, 4, 7};
        bool takes = own;
        // Keeps the loop inside the table of seven. A count of 0 or below leaves only the own car.
        const int members = std::min(c.burnoutMember, 7);
        for (int i = 0; i < members && !takes; ++i) takes = kOrder[i] == entry;
        if (takes) e.fStartSmoke = c.burnout;
    }
    *effect = e;
}

void clTestCarDisp::Update(clRaceScene& scene) {
    if (!ReadConfig().overWrite) return;
    for (int i = 0; i < 7; ++i) {
        const int entry = i + 4;
        const nsMesaure::stOffset& off = nsMesaure::car_disp_offsets[i];
        const clMatrix44f& p = m_posture;
        // Moves along the posture's own X and Z axes, so the formation turns with it. For an
        // unrotated posture at the origin, car 5 lands at (-20, 0, 80).
        const clVector3f pos(p[12] + off.side * p[0] + off.forward * p[8], p[13] + off.side * p[1] + off.forward * p[9],
                             p[14] + off.side * p[2] + off.forward * p[10]);
        clMatrix44f m = p;
        // Only the position differs from the posture, so all seven cars face the same way.
        m[12] = pos.x, m[13] = pos.y, m[14] = pos.z;
        ek::SInfoCarDisp d{};
        d.bVisible = 1;
        d.mBody = m;
        for (clMatrix44f& w : d.mWheel) w = m;
        d.bBrakeLamp = d.bLamp2 = d.bHeadLamp = 1;
        const clCarDispInterface* disp = DisplayOf(scene, entry);
        ek::SInfoCarEffect e{};
        for (int k = 0; k < 4; ++k) {
            const auto t = static_cast<clCarDispInterface::emTireID>(k);
            d.mTire[k] = clMatrix44f();
            if (disp) {
                const clVector3f& l = disp->GetLocalTirePos(t);
                // This offset stays relative to the car and has its Z sign turned. The effect
                // position below uses the same offset unturned and in world space.
                d.mTire[k][12] = l.x, d.mTire[k][13] = l.y, d.mTire[k][14] = -l.z;
                const clVector3f r = Rotate(p, l);
                e.vWheelPos[k] = clVector3f(pos.x + r.x, pos.y + r.y - 3.14f, pos.z + r.z);
            } else {
                // Without a display the effects start from the car's own position.
                e.vWheelPos[k] = pos;
            }
            d.fSpinAngle[k] = 0;
        }
        scene.SetCarParam(entry, d, e);
    }
}

void clTestCarDisp::DrawFirstFrame(enGameCourseId course, clMap* map) {
    if (!m_first_frame) return;
    // Cleared before anything is queued, so a second call adds no pieces.
    m_first_frame = false;
    // All of it at once is some 140 ms on a software renderer (half of it in
    // the swap that draws what was queued): a screen change's frame each
    // piece keeps presenting.
    clBuildQueue::Later(m_life, [this] {
        DrawFirstFrameTexture();
        // Wipes the quads, so they do not remain in the picture.
        glClear(GL_COLOR_BUFFER_BIT);
    });
    // The pieces run later and use the map through its pointer, so the map must outlive them. The
    // texture piece is queued ahead of the areas.
    const int n = WarmUpAreaCount(course, map);
    // The last piece may ask for more areas than there are. With 10 areas and a step of 4, for
    // instance, it would ask for 8 to 12, and DrawFirstFrameMap cuts that to 10.
    for (int a = 0; a < n; a += kWarmUpAreasPerPiece)
        clBuildQueue::Later(m_life, [this, course, map, a] {
            DrawFirstFrameMap(course, map, a, a + kWarmUpAreasPerPiece);
            glClear(GL_COLOR_BUFFER_BIT);
        });
}

int clTestCarDisp::WarmUpAreaCount(enGameCourseId course, const clMap* map) {
    if (course < 1 || course > 4 || !map) return 0;
    // The smaller of the map's and the camera table's counts, less one and never below 0: 12 and
    // 10 give 9. An index below this has a camera in the table.
    return std::max(0, std::min(map->GetAreaIndexMax(), AREA_DATA[course - 1].m_count) - 1);
}

void clTestCarDisp::DrawFirstFrameTexture() {
    // The quads use the fixed pipeline, so shaders are switched off. The former setting is kept
    // and put back at the end.
    const bool shader = SetUseShaderFlag(false);
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (rs) {
        rs->Push();
        stWriteState w = rs->GetWriteState();
        w.b.is_alpha_test = 1;
        w.b.is_depth_mask = 1;
        w.b.is_cull = 0;
        // Without a depth test each quad is drawn in full, although all of them lie at the same
        // depth.
        w.b.is_depth_test = 0;
        w.shade_model = GL_SMOOTH;
        rs->SetWriteState(w);
        stColorState c = rs->GetColorState();
        c.b.is_color_blend = 1;
        rs->SetColorState(c);
        rs->SetLighting(false);
        rs->Setup();
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (ms) {
        ms->PushAll();
        // Maps the unit square to the whole screen with Y pointing down: (0, 0) goes to (-1, 1)
        // and (1, 1) to (1, -1). Z 0 becomes about -0.998, just inside the clip range.
        clMatrix44f ortho(2, 0, 0, 0, 0, -2, 0, 0, 0, 0, -2.0f / 100.1f, 0, -1, 1, -(100.0f - 0.1f) / 100.1f, 1);
        ms->LoadMatrix(MATRIX_PROJECTION, ortho);
        ms->LoadIdentity(MATRIX_VIEW);
        ms->LoadIdentity(MATRIX_MODEL);
        ms->SetRenderMatrix();
    }
    static const char* const kStart[4] = {"cp_pack_start_chicago", "cp_pack_start_london", "cp_pack_start_NY",
                                          "cp_pack_start_SF"};
    // The null check on the table is part of the condition, so without a table no slot is read.
    for (int slot = l_first_draw_count; qv_control_texture && slot < clQVTEXCTRL::SLOT_COUNT; ++slot) {
        const clQVTEXCTRL& t = qv_control_texture[slot];
        // Slots without a GL texture or without a user are passed over.
        if (t.glTexture == 0 || t.refCount <= 0) continue;
        bool last = false;
        // The first texture whose name contains one of the start names is still drawn, and then
        // the loop ends. Slots after it are not warmed up.
        for (const char* s : kStart) last = last || std::strstr(t.name, s) != nullptr;
        const GLenum target = t.cubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glBindTexture(target, t.glTexture);
        if (t.alphaCutout)
            glBlendFunc(GL_ONE, GL_ZERO);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord3f(0, 1, 0), glVertex2f(0, 1);
        glTexCoord3f(0, 0, 3), glVertex2f(0, 0);
        glTexCoord3f(1, 1, 6), glVertex2f(1, 1);
        glTexCoord3f(1, 0, 9), glVertex2f(1, 0);
        glEnd();
        glBindTexture(target, 0);
        if (last) break;
    }
    glDisable(GL_TEXTURE_2D);
    if (ms) {
        // The matrices are popped and then sent to GL again, because popping the stack alone is
        // not relied on to do so.
        ms->PopAll();
        ms->SetRenderMatrix();
    }
    if (rs) {
        rs->Pop();
        rs->Setup();
    }
    SetUseShaderFlag(shader);
}

void clTestCarDisp::DrawFirstFrameMap(enGameCourseId course, clMap* map, int first, int last) {
    const int count = WarmUpAreaCount(course, map);
    // A negative last means all areas. Otherwise the range runs from first up to but not including
    // last, cut to the count.
    const int n = last < 0 ? count : std::min(last, count);
    // With first at 0 or above, a null map or a course outside 1..4 has a count of 0 and returns
    // here, before the camera table or the map is touched.
    if (first >= n) return;
    const bool shader = SetUseShaderFlag(false);
    const stAreaData& table = AREA_DATA[course - 1];
    clQVVIEW view(0, 0, SCREEN_W, SCREEN_H, 53.08f, 1.0f, 10000000.0f);
    view.setupView();
    view.setFrustum();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (ms) ms->PushMatrix(MATRIX_VIEW);
    for (int a = std::max(first, 0); a < n; ++a) {
        clMatrix44f m = table.m_cameras[a];
        // Moves the camera 15 units along its own Z axis. A GL camera looks down negative Z, so
        // this is a step back.
        m[12] += 15 * m[8], m[13] += 15 * m[9], m[14] += 15 * m[10];
        const clMatrix44f v = m.inverse();
        clMatrix44f r = v;
        r[12] = r[13] = r[14] = 0;
        clMatrix44f t;
        t[12] = -v[12], t[13] = -v[13], t[14] = -v[14];
        // Turns about Y at 0, 72, 144, 216 and 288 degrees, a full circle in five views for each
        // area.
        for (int h = 0; h < 5; ++h) {
            const float rad = h * 72.0f * 3.14159265f / 180.0f;
            const float c = std::cos(rad), s = std::sin(rad);
            const clMatrix44f y(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
            if (ms) {
                ms->LoadMatrix(MATRIX_VIEW, t * y * r);
                ms->SetRenderMatrix();
            }
            map->DrawArea(a);
            // Draws the alpha meshes for this heading before the view changes and the buffers are
            // cleared.
            if (clDrawManager* dm = clDrawManager::getInstance()) dm->drawAlphaMesh();
            // Depth is cleared too, or what one heading drew could hide parts of the next from the
            // depth test.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    if (ms) {
        // Matches the push before the loop, so the caller finds its view matrix unchanged.
        ms->PopMatrix(MATRIX_VIEW);
        ms->SetRenderMatrix();
    }
    SetUseShaderFlag(shader);
}
