/*
 * Builds a race's drawing world, takes in the cars and camera of a frame, advances the parts and
 * draws them. SetCarParam and SetViewMatrix store the input, Update steps the parts from it, and
 * Draw renders map, shadows, cars, breakable objects and effects, then the 2D console over the
 * finished picture. The passes share the global shader flag, the fog switch and the matrix stack,
 * so Draw saves these and hands them back. The constructor and destructor also create and delete
 * the shared managers, in an order that follows who points at whom.
 */
#include "seq/RaceScene.h"

#include <algorithm>

#include "common/Config.h"
#include "common/GroundColl.h"
#include "common/StencilShadow.h"
#include "draw/DrawManager.h"
#include "draw/DrawShadowVolume.h"
#include "draw/DrawSwitch.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DMeshManager.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/PixelScale.h"
#include "graphics/RenderState.h"
#include "race_console/RaceConsole.h"
#include "race_draw/BOManager.h"
#include "race_draw/BlackMarkManager.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/CourseLight.h"
#include "race_draw/EffectManager.h"
#include "race_draw/Map.h"
#include "race_draw/OtherCarManager.h"
#include "race_draw/ShadowManager.h"
#include "seq/RaceSceneResourceManager.h"
#include "seq/SceneLightControl.h"
#include "seq/TestCarDisp.h"
#include "seq/util/menu/common/DepthCopy.h"
#include "seq/util/menu/common/MenuObjectManager.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "stage_effect/VaporManager.h"
#include "system/Graphics.h"
#include "system/Kickback.h"
#include "system/PerformanceMonitor.h"
#include "system/ProgramEntry.h"

namespace {

const unsigned STENCIL_SHADOW_SLOTS = 16;

const clConfig* Config() { return clConfig::getInstance(); }
// Reads one switch through a pointer to member; the call site chooses the value that holds while
// no configuration exists.
bool Cfg(bool clConfig::*field, bool fallback) { return Config() ? Config()->*field : fallback; }

void Finish() {
    // glFinish blocks until GL has carried out the commands so far, so with the switch on, the
    // performance timers around a pass cover its drawing too.
    if (Cfg(&clConfig::FINISH_CALL, false)) glFinish();
}

// Null stands for both no monitor and 3D not in use, so callers need test only the pointer.
clMonitor3D* Monitor3D() {
    clMonitor3D* m = GetGraphicsMonitor3D();
    return m && m->Use3D() ? m : nullptr;
}

// The draw manager's fog switch, and GL fog when the manager drives it.
void SetFog(bool on) {
    clDrawManager* dm = clDrawManager::getInstance();
    if (!dm) return;
    dm->fog = on;
    if (dm->fixedFog) {
        if (on)
            glEnable(GL_FOG);
        else
            glDisable(GL_FOG);
    }
}

bool GetFog() {
    const clDrawManager* dm = clDrawManager::getInstance();
    return dm && dm->fog;
}

}  // namespace

struct clRaceScene::stPimpl {
    explicit stPimpl(const stConstructParam& p) : m_param(p) {}

    stConstructParam m_param;
    clCarManager m_car_manager;
    // Stays null in an attract scene, which has no traffic; users test it first.
    std::unique_ptr<clOtherCarManager> m_other_car_manager;
    std::unique_ptr<clMap> m_map;
    std::unique_ptr<clQVVIEW> m_view;
    std::unique_ptr<clCourseLight> m_course_light;
    std::unique_ptr<clRaceConsole> m_race_console;
    std::unique_ptr<clBOManager> m_bo_manager;
    clMatrix44f m_view_matrix;
    clMatrix44f m_projection_matrix;
    bool m_draw_2d = true;
    bool m_only_own_car = false;
    // Stays -1 until CreateCar is called with own set; the own-car filter in SetCarParam matches
    // against it.
    int m_own_entry = -1;
    float m_map_far_clip = 38000.0f;
    bool m_first_draw = true;
    bool m_pre_draw = true;
    std::unique_ptr<clTestCarDisp> m_test_car_disp;
    bool m_map_and_2d_draw = true;
    bool m_break_object_draw = true;
    int m_nitro_lamp_count = 0;
    // The two lamp flags hold the state to apply at the next toggle, not the one showing now; the
    // counters beside them count updates.
    bool m_nitro_lamp_on = true;
    int m_view_lamp_count = 0;
    bool m_view_lamp_on = true;
    bool m_race_running = false;

    // These two remember what this scene created itself, so the destructor leaves a light control
    // or stencil shadow made elsewhere in place.
    bool m_made_light_control = false;
    bool m_made_stencil_shadow = false;
};

clRaceScene::clRaceScene(const stConstructParam& param) : m_p(new stPimpl(param)) {
    stPimpl& s = *m_p;
    const enGameCourseId course = param.m_course;
    if (Config()) s.m_map_far_clip = std::min(Config()->MAP_MESH_FAR_CLIP, 1000000.0f);
    s.m_pre_draw = !param.m_is_attract;

    s.m_made_light_control = nsSceneLight::CreateIfMissing();
    // The pointers from new are not kept here: later code reaches these managers through
    // getInstance, and the destructor deletes them that way, including ones that existed before
    // the scene.
    if (!clEffectManager::getInstance()) new clEffectManager(course);
    if (!clLineManager::getInstance()) new clLineManager(course);
    if (param.m_use_shadow && !clShadowManager::getInstance()) new clShadowManager(SHADOW_TYPE_0, 512, true);
    // Stencil shadow volumes need the stencil of the race's render target: both follow one switch.
    if (Cfg(&clConfig::USE_RENDER_STENCIL, false) && !clStencilShadow::getInstance()) {
        // The factory is set before the shadow object is created, and the destructor clears it
        // after deleting that object.
        clStencilShadow::setVolumeFactory(&clDrawShadowVolume::Make);
        new clStencilShadow(STENCIL_SHADOW_SLOTS);
        s.m_made_stencil_shadow = true;
    }

    // Traffic and map are built with the shader flag off; the caller's value is put back
    // afterwards.
    const bool shader = SetUseShaderFlag(false);
    if (!param.m_is_attract) s.m_other_car_manager.reset(new clOtherCarManager(course));
    s.m_map.reset(new clMap(course, param.m_is_attract));
    SetUseShaderFlag(shader);

    s.m_view.reset(new clQVVIEW(0, 0, SCREEN_RENDER_W, SCREEN_RENDER_H, 53.08f, 1.0f, 1000000.0f));
    s.m_course_light.reset(new clCourseLight(course));

    if (param.m_use_console) {
        clRaceSceneResourceManager* holder = clRaceSceneResourceManager::getInstance();
        // Whether taken from the resource holder or newly made, the console belongs to this
        // scene's unique_ptr from here on.
        clRaceConsole* taken = holder ? holder->GetRaceConsole(true) : nullptr;
        s.m_race_console.reset(taken ? taken : new clRaceConsole);
    }

    clEffectManager* effects = clEffectManager::getInstance();
    // The effect manager borrows this pointer, so it has to be deleted before the course light is,
    // as the destructor does.
    effects->m_course_light = s.m_course_light.get();
    effects->SetPostEffectEnable(param.m_use_post_effect);
    effects->SetSunVector(s.m_course_light->GetSunVector());

    bool fogOn = false;
    float fogStart = 0, fogEnd = 0;
    clVector3f fogColour;
    effects->GetFogParameter(&fogOn, &fogStart, &fogEnd, &fogColour);
    if (clDrawManager* dm = clDrawManager::getInstance()) {
        dm->fog = fogOn;
        dm->fogStart = fogStart;
        dm->fogEnd = fogEnd;
        dm->fogColor[0] = fogColour.x, dm->fogColor[1] = fogColour.y, dm->fogColor[2] = fogColour.z;
        dm->fogHalfColor = param.m_use_post_effect || !Cfg(&clConfig::USE_MAP_SHADER, false);
        if (dm->fixedFog) {
            // With the half colour in force a fog component of 0.8 reaches GL as 0.4; the draw
            // manager's own fogColor keeps 0.8.
            const float half = dm->fogHalfColor ? 0.5f : 1.0f;
            if (fogOn)
                glEnable(GL_FOG);
            else
                glDisable(GL_FOG);
            // Mode, range and colour are set even when fog starts off, because SetFog later only
            // enables or disables GL_FOG.
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogf(GL_FOG_START, fogStart);
            glFogf(GL_FOG_END, fogEnd);
            const float c[4] = {fogColour.x * half, fogColour.y * half, fogColour.z * half, 0.0f};
            glFogfv(GL_FOG_COLOR, c);
        }
    }

    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        const clVector3f sun = s.m_course_light->GetSunVector();
        // The light is raised and then scaled: a sun vector of (0, 0.7, 0.7) becomes (0, 200,
        // 140).
        shadows->SetLightVector(0, clVector3f(sun.x * 200, (sun.y + 0.3f) * 200, sun.z * 200));
    }
    s.m_car_manager.m_darkenByShadow = param.m_use_shadow;

    {
        clMapData data(course, param.m_is_attract);
        clGroundColl::setGround(data.GetGrdHeader(), data.GetShadowGrdHeader());
    }
    s.m_test_car_disp.reset(new clTestCarDisp);
    s.m_bo_manager.reset(new clBOManager);
    s.m_bo_manager->setupStageLight(*s.m_course_light);
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(false);
}

clRaceScene::~clRaceScene() {
    stPimpl& s = *m_p;
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(true);
    if (clKickback* k = clKickback::getInstance()) k->clrLamp(6);
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->fogHalfColor = false;
    // Cars, traffic and breakable objects hold slots of the hub's pools: they go first.
    s.m_car_manager.ReleaseCarObjects();
    s.m_other_car_manager.reset();
    s.m_bo_manager.reset();
    delete clLineManager::getInstance();
    delete clShadowManager::getInstance();
    if (s.m_made_stencil_shadow) {
        delete clStencilShadow::getInstance();
        clStencilShadow::setVolumeFactory(nullptr);
    }
    // This comes before the course light is reset below, since the manager holds a raw pointer to
    // it.
    delete clEffectManager::getInstance();
    nsSceneLight::Release(s.m_made_light_control);
    // Undoes the glDisable of the first Draw, under the same FSAA condition.
    if (Config() && Config()->FSAA != 0) glEnable(GL_MULTISAMPLE);
    clGroundColl::setGround(nullptr, nullptr);
    s.m_test_car_disp.reset();
    s.m_race_console.reset();
    s.m_course_light.reset();
    s.m_view.reset();
    s.m_map.reset();
}

void clRaceScene::CreateCar(int entry, const clCarConstructParam& param, bool own) {
    m_p->m_car_manager.ResetCarObject(entry, param, own);
    // The entry joins the course line here; SetCarParam then keeps its position up to date.
    if (clLineManager* line = clLineManager::getInstance()) line->EntryPoint(entry, false);
    if (own) m_p->m_own_entry = entry;
}

void clRaceScene::CreateCar(int entry, clCarDisp2* disp, const clCarConstructParam& param, bool own) {
    m_p->m_car_manager.ResetCarObject(entry, disp, param, own);
    if (clLineManager* line = clLineManager::getInstance()) line->EntryPoint(entry, false);
    if (own) m_p->m_own_entry = entry;
}

void clRaceScene::SetCarParam(int entry, const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect) {
    stPimpl& s = *m_p;
    // The test car and the own-car filter change these copies only; the course line below still
    // gets the position from the caller's record.
    ek::SInfoCarDisp d = disp;
    ek::SInfoCarEffect e = effect;
    clCarObject::stNitroInfo nitro{};
    if (s.m_param.m_use_test_car) {
        const clGame* game = clGame::getInstance();
        // The own car's posture and speed must reach the test display before SetupCarParam, which
        // fills the records of this and the other entries.
        if (game && entry == game->m_pcbId) {
            s.m_test_car_disp->SetPosture(disp.mBody);
            s.m_test_car_disp->SetPlayerSpeed(effect.vVelocity);
        }
        s.m_test_car_disp->SetupCarParam(&d, &e, &nitro, entry, *this);
    }
    // After SetFinish the other cars are hidden with lamps and effects cleared, while the own car
    // is forced visible even if the caller passed it as hidden.
    if (s.m_only_own_car) {
        if (entry == s.m_own_entry) {
            d.bVisible = 1;
        } else {
            d.bVisible = 0;
            d.bBrakeLamp = d.bLamp2 = d.bHeadLamp = 0;
            e = ek::SInfoCarEffect{};
        }
    }
    s.m_car_manager.SetupParam(entry, d, e, nitro);
    // Elements 12 to 14 are the translation of the column-major body matrix. A hidden car's
    // position is passed on as well.
    if (clLineManager* line = clLineManager::getInstance())
        line->SetPos(entry, clVector3f(disp.mBody[12], disp.mBody[13], disp.mBody[14]));
}

void clRaceScene::SetCameraParam(float fovy, float far_clip, float near_clip) {
    m_p->m_view->setProjection(fovy);
    m_p->m_view->setClip(far_clip, near_clip);
}

void clRaceScene::SetViewMatrix(const clMatrix44f& m) { m_p->m_view_matrix = m; }

void clRaceScene::SetupFirst() {
    if (m_p->m_race_console) m_p->m_race_console->PreloadBGM();
}

void clRaceScene::StartReady() {
    // Without a console the 3D display switch is not moved to scene 2 either.
    if (!m_p->m_race_console) return;
    m_p->m_race_console->StartReadySet();
    if (clSwitch3DDispObject* o = clMenuObjectManager::GetSwitch3DDispObject()) o->SetScene(2);
}

void clRaceScene::StartRace() { m_p->m_race_running = true; }

void clRaceScene::SetFinish(ek::EPlayState state) {
    if (clKickback* k = clKickback::getInstance()) k->clrLamp(6);
    m_p->m_race_running = false;
    // Nothing in this class sets the flag back, so the other cars stay hidden for the rest of the
    // scene. SetFinishRanking and SetTimeUp stop the race without it.
    m_p->m_only_own_car = true;
    if (state == ek::EPlayState_Goal && m_p->m_race_console) m_p->m_race_console->SetGoal();
}

void clRaceScene::SetFinishZ(float z) {
    if (m_p->m_race_console) m_p->m_race_console->SetGoalZ(z);
}

void clRaceScene::SetFinishRanking(ek::EPlayState state) {
    if (clKickback* k = clKickback::getInstance()) k->clrLamp(6);
    m_p->m_race_running = false;
    // States other than a goal still stop the race and the lamp, but leave the console as it is.
    if (state == ek::EPlayState_Goal && m_p->m_race_console) m_p->m_race_console->SetGoalResultPosition();
}

void clRaceScene::SetFinishRankingZ(float z) {
    if (m_p->m_race_console) m_p->m_race_console->SetGoalResultPositionZ(z);
}

void clRaceScene::SetTimeUp() {
    if (m_p->m_race_console) m_p->m_race_console->SetTimeUp();
    m_p->m_race_running = false;
}

void clRaceScene::SetDraw2D(bool on) { m_p->m_draw_2d = on; }
bool clRaceScene::GetDraw2D() const { return m_p->m_draw_2d; }
void clRaceScene::SetMapAnd2dDrawFlag(bool on) { m_p->m_map_and_2d_draw = on; }
bool clRaceScene::GetMapAnd2dDrawFlag() const { return m_p->m_map_and_2d_draw; }
void clRaceScene::SetBreakObjectDrawFlag(bool on) { m_p->m_break_object_draw = on; }
bool clRaceScene::GetBreakObjectDrawFlag() const { return m_p->m_break_object_draw; }
void clRaceScene::SetPreDraw(bool on) { m_p->m_pre_draw = on; }

void clRaceScene::Update() {
    stPimpl& s = *m_p;
    if (s.m_param.m_use_test_car) s.m_test_car_disp->Update(*this);
    s.m_car_manager.Update();
    if (s.m_other_car_manager) s.m_other_car_manager->Update();
    clLineManager* line = clLineManager::getInstance();
    // The course line moves on before its point is read below, so the effects get this frame's
    // point.
    if (line) line->Update();
    s.m_map->Update();

    // The inverse of the view matrix places the camera in the world; its elements 8 to 10 are the
    // camera's z axis.
    const clMatrix44f camera = s.m_view_matrix.inverse();
    const clGame* game = clGame::getInstance();
    int point = -1;
    if (line && game) {
        const clLineManager::stPoint* p = line->GetPointData(game->m_pcbId);
        // A point of -1 tells the effects that the own car has no place on the line.
        point = p ? p->pointIndex : -1;
    }
    // The hub takes the camera's z axis (its bloom and debris follow the view direction).
    if (clEffectManager* effects = clEffectManager::getInstance())
        effects->Update(point, clVector3f(camera[8], camera[9], camera[10]));

    s.m_course_light->Update();
    const float rate = s.m_course_light->GetPointLightRate();
    // With shadows in use and a point light rate of 0 the cars are darkened and not blended; a
    // rate of 0.5 in daytime turns both round. The light is updated first so that the rate is this
    // frame's.
    s.m_car_manager.m_darkenByShadow = s.m_param.m_use_shadow && rate <= 0;
    s.m_car_manager.m_blendCourseLight =
        !s.m_car_manager.m_darkenByShadow && game && game->GetGameTime() == GAME_TIME_DAYTIME;

    if (s.m_race_console) s.m_race_console->Update();
    s.m_bo_manager->Update();

    clKickback* k = clKickback::getInstance();
    // The rest drives cabinet lamps, which an attract scene leaves alone.
    if (s.m_param.m_is_attract || !k) return;
    k->clrLamp(1);
    if (s.m_race_running) {
        // The count starts at 0, so the first running update already toggles the lamp; after that
        // it changes every 60 updates, a full blink being 120.
        if (--s.m_view_lamp_count <= 0) {
            if (s.m_view_lamp_on)
                k->setLamp(2, false);
            else
                k->clrLamp(2);
            s.m_view_lamp_count = 60;
            s.m_view_lamp_on = !s.m_view_lamp_on;
        }
    }
    const bool caution = s.m_race_console && s.m_race_console->IsDispNitroCaution();
    if (game && game->m_info2DMeter.bNitroReady) {
        if (--s.m_nitro_lamp_count <= 0) {
            if (s.m_nitro_lamp_on)
                k->setLamp(4, false);
            else
                k->clrLamp(4);
            // A caution shortens the blink from 60 to 15 updates, but only from the next toggle
            // on: a count already running is finished first.
            s.m_nitro_lamp_count = caution ? 15 : 60;
            s.m_nitro_lamp_on = !s.m_nitro_lamp_on;
        }
    } else {
        if (s.m_race_running) {
            // While nitro is not ready its counter follows the view lamp's, so its blink starts in
            // step with that lamp. During a caution the wait for the first toggle is cut to 15
            // updates at most.
            s.m_nitro_lamp_count = s.m_view_lamp_count;
            s.m_nitro_lamp_on = s.m_view_lamp_on;
            if (caution) s.m_nitro_lamp_count = std::min(s.m_nitro_lamp_count, 15);
        }
        k->clrLamp(4);
    }
}

void clRaceScene::DrawFirst() {
    const clGame* game = clGame::getInstance();
    // The game's current course wins over the one this scene was built with, which serves only
    // when there is no game.
    m_p->m_test_car_disp->DrawFirstFrame(game ? game->m_course : m_p->m_param.m_course, m_p->m_map.get());
}

clCarManager& clRaceScene::GetCarManager() { return m_p->m_car_manager; }
const clCarManager& clRaceScene::GetCarManager() const { return m_p->m_car_manager; }
clMap* clRaceScene::GetMap() { return m_p->m_map.get(); }
clBOManager* clRaceScene::GetBoManager() { return m_p->m_bo_manager.get(); }
const clMatrix44f& clRaceScene::GetViewMatrix() const { return m_p->m_view_matrix; }
const clMatrix44f& clRaceScene::GetProjectionMatrix() const { return m_p->m_projection_matrix; }
clTestCarDisp& clRaceScene::GetTestCarDisp() { return *m_p->m_test_car_disp; }
bool clRaceScene::IsRaceRunning() const { return m_p->m_race_running; }
bool clRaceScene::IsOnlyOwnCar() const { return m_p->m_only_own_car; }

bool clRaceScene::GetSConfigCarType(int entry, ek::SConfigCarType* out) const {
    if (!out) return false;
    const clCarObject* o = m_p->m_car_manager.GetCarObject(entry);
    // False means the entry has no car or display object, and out is then left untouched.
    if (!o || !o->m_display) return false;
    const clCarDispInterface* d = o->m_display;
    const clVector3f& front = d->GetLocalTirePos(clCarDispInterface::TIRE_FL);
    const clVector3f& rear = d->GetLocalTirePos(clCarDispInterface::TIRE_RL);
    out->eCarId = 1;
    // The y of each wheel is the tyre's radius, not the local position's y; x and z come from the
    // left tyre of the axle.
    out->vFrontWheel = clVector3f(front.x, d->GetTireRadius(clCarDispInterface::TIRE_FL), front.z);
    out->vRearWheel = clVector3f(rear.x, d->GetTireRadius(clCarDispInterface::TIRE_RL), rear.z);
    out->nSpork = d->GetWheelSpork();
    return true;
}

void clRaceScene::SetImageReplaceRivalMarkerBack(int entry, int image, int replacement) {
    if (m_p->m_race_console) m_p->m_race_console->SetRivalMarkerBackImageReplace(entry, image, replacement);
}

// ---- the race frame ----

void clRaceScene::Draw() {
    stPimpl& s = *m_p;
    // Multisampling is switched off at the first frame and not in the constructor, so a scene that
    // is never drawn leaves it as it was.
    if (s.m_first_draw) {
        if (Config() && Config()->FSAA != 0) glDisable(GL_MULTISAMPLE);
        s.m_first_draw = false;
    }
    // P and F are the caller's shader flag and fog switch. The passes below choose their own
    // shader flag and return to P, and both values are restored at the end.
    const bool P = SetUseShaderFlag(true);
    const bool F = GetFog();
    clMatrixStack* ms = clMatrixStack::getInstance();
    // Paired with PopAll at the end, so the camera matrices loaded by DrawStartScene do not
    // outlast the frame.
    if (ms) ms->PushAll();

    DrawStartScene();
    SetFog(F);
    Finish();

    SetUseShaderFlag(Cfg(&clConfig::USE_MAP_SHADER, false));
    if (s.m_map_and_2d_draw) DrawMap();
    SetUseShaderFlag(P);

    // Fog stays off for the passes after the map and comes back only at the end of the frame.
    SetFog(false);
    if (clShadowManager* shadows = clShadowManager::getInstance()) {
        const clPerformanceScope timer(PERF_SHADOW);
        Finish();
        if (s.m_map_and_2d_draw) shadows->Draw();
        Finish();
    }

    SetUseShaderFlag(Cfg(&clConfig::USE_EFFECT_OBJECT_SHADER, false));
    // The hook draws after map and shadows but before the cars, with the effect objects' shader
    // setting; a null hook is skipped.
    if (m_draw_hook) m_draw_hook(m_draw_hook_data);
    SetUseShaderFlag(P);
    DrawProductBg();

    SetUseShaderFlag(Cfg(&clConfig::USE_CAR_SHADER, true));
    DrawCar();
    SetUseShaderFlag(P);

    // DrawCar left the player light set, so breakable objects need their own light here, and the
    // effects get the map light further down.
    s.m_course_light->SetupObjectLight();
    SetUseShaderFlag(Cfg(&clConfig::USE_EFFECT_OBJECT_SHADER, false));
    if (s.m_break_object_draw) DrawDestroyObject();
    SetUseShaderFlag(P);

    s.m_course_light->SetupMapLight();
    SetUseShaderFlag(Cfg(&clConfig::USE_EFFECT_OBJECT_SHADER, false));
    DrawEffect();
    SetUseShaderFlag(P);

    SetUseShaderFlag(false);
    Finish();
    DrawEndScene();
    Finish();

    // The 2D goes on after DrawEndScene has put the scene on the screen, so it lies over the
    // picture. Hiding the map hides it as well.
    if (s.m_race_console && s.m_draw_2d && s.m_map_and_2d_draw) {
        s.m_race_console->Draw();
        Finish();
    }

    if (ms) {
        ms->PopAll();
        ms->SetRenderMatrix();
    }
    SetFog(F);
    SetUseShaderFlag(P);
}

void clRaceScene::DrawStartScene() {
    stPimpl& s = *m_p;
    if (clRenderState* rs = clRenderState::getInstance()) {
        stWriteState w = rs->GetWriteState();
        w.b.is_depth_test = 1;
        w.b.is_depth_mask = 1;
        w.shade_model = GL_SMOOTH;
        rs->SetWriteState(w);
        stColorState c = rs->GetColorState();
        c.b.is_color_material = 1;
        rs->SetColorState(c);
        rs->Setup();
    }
    const bool shader = SetUseShaderFlag(true);
    const bool fog = GetFog();
    SetFog(false);
    float farClip = 0, nearClip = 0;
    s.m_view->getClip(&farClip, &nearClip);
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (clMonitor3D* mon = Monitor3D()) {
        s.m_view->setupView();
        int sw = mon->GetSwitch();
        // A switch value of 0 is replaced by 2 so that a definite configuration is read and
        // written back.
        if (sw == 0) sw = 2;
        clMonitor3D::stPerspectiveConf conf = *mon->GetPerspectiveConf(sw);
        // The scene's clip distances go into the monitor's configuration before the matrix is
        // fetched, so both eyes are projected with the range of m_view.
        conf.nearClip = nearClip;
        conf.farClip = farClip;
        mon->SetPerspectiveConf(conf, sw);
        clMatrix44f persp;
        if (mon->GetActivePerspectiveMatrix(&persp) && ms) ms->LoadMatrix(MATRIX_PROJECTION, persp);
        clMatrix44f eye;
        mon->SetupActiveViewMatrix(&eye, s.m_view_matrix);
        if (ms) ms->MultMatrix(MATRIX_VIEW, eye);
        // Element 8 of a column-major projection is its horizontal off-centre term. Handing it to
        // the view keeps the culling frustum in line with the shifted eye.
        s.m_view->setPerspectiveCenterX(-persp[8]);
        // Turns radians into degrees: 1.0472 becomes about 60.
        s.m_view->setProjection(mon->GetFovy(clMonitor3D::SWITCH_CURRENT) * 57.29577951308232f);
        s.m_view->setFrustum();
    } else {
        s.m_view->setPerspectiveCenterX(0);
        s.m_view->setupViewMonitor3D();
        if (ms) ms->MultMatrix(MATRIX_VIEW, s.m_view_matrix);
        s.m_view->setFrustum();
    }
    if (ms) ms->SetRenderMatrix();
    clEffectManager* effects = clEffectManager::getInstance();
    if (effects) {
        effects->m_near_clip = nearClip;
        effects->m_far_clip = farClip;
    }
    // The copy is taken once the projection is final, in 3D or not, and is what
    // GetProjectionMatrix returns until the next frame.
    if (ms) s.m_projection_matrix = *ms->GetMatrix(MATRIX_PROJECTION);
    Finish();
    SetUseShaderFlag(shader);
    SetFog(fog);
    // The scene begins only after the view is set up and the caller's shader flag and fog are
    // back.
    if (effects) effects->BeginScene();
}

void clRaceScene::DrawMap() {
    stPimpl& s = *m_p;
    if (!s.m_map) return;
    // The call hands back the former cull distance, which is restored at the end. The frustum is
    // rebuilt after either change so that culling follows it.
    const float cull = s.m_view->setCullFar(s.m_map_far_clip);
    const bool calcPosture = Cfg(&clConfig::CALC_MAP_POSTURE, true);
    const bool posture = SetCalcPostureMatrix(calcPosture);
    const bool fog = GetFog();
    // The configuration can only take fog away: a course without fog stays without it.
    SetFog(Cfg(&clConfig::USE_MAP_FOG, true) && fog);
    s.m_view->setFrustum();
    s.m_course_light->SetupMapLight();
    s.m_view->setFrustum();

    clPerformanceMonitor* perf = clPerformanceMonitor::getInstance();
    if (perf) perf->start(PERF_MAP_DRAW_ALL);
    const bool envMap = Cfg(&clConfig::USE_MAP_ENV_MAP, true);
    // Clears bits 11 and 12 of the material mask while the map is drawn; the full mask is back
    // before the sky dome.
    if (!envMap) SetMaterialMask(~0x1800ul);
    s.m_map->Draw();
    if (!envMap) SetMaterialMask(~0ul);
    s.m_map->DrawSkydoom();
    Finish();
    if (perf) perf->stop(PERF_MAP_DRAW_ALL);
    SetFog(false);

    clMonitor3D* mon = Monitor3D();
    if (mon && mon->UseSetting() &&
        (mon->GetMapRenderSideSpace() > 0 || mon->GetMapRenderTopSpace() > 0 ||
         mon->GetMapRenderBottomSpace() > 0)) {
        // The spaces become fractions of the render size to suit the unit-square projection below:
        // a side space of a tenth of the width gives 0.1.
        const float sx = mon->GetMapRenderSideSpace() / SCREEN_RENDER_W;
        const float t = mon->GetMapRenderTopSpace() / SCREEN_RENDER_H;
        const float b = mon->GetMapRenderBottomSpace() / SCREEN_RENDER_H;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 1, 0, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glShadeModel(GL_FLAT);
        // The frame is painted with all four components at zero, and with the depth test off it
        // covers whatever the map drew there.
        glColor4f(0, 0, 0, 0);
        // Inner and outer corners alternate around the screen, which makes a ring of 8 triangles
        // and leaves the middle untouched. The last two points repeat the first two to close it.
        const float v[10][2] = {{sx, 1 - t}, {0, 1},          {sx, b}, {0, 0},      {1 - sx, b},
                                {1, 0},      {1 - sx, 1 - t}, {1, 1},  {sx, 1 - t}, {0, 1}};
        glBegin(GL_TRIANGLE_STRIP);
        for (const auto& p : v) glVertex2f(p[0], p[1]);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        // The block above worked on GL's matrices directly, so the matrix stack's own are sent to
        // GL again.
        if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    }

    // Traffic comes after the opaque map and before the translucent meshes, which can then blend
    // over the cars.
    DrawOtherCar();

    GLint viewport[4];
    // Saved because the 3D layout below may change the viewport; the later passes need the old one
    // back.
    glGetIntegerv(GL_VIEWPORT, viewport);
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (ms) ms->PushAll();
    if (mon && mon->UseSetting()) {
        int vp[4] = {0, 0, SCREEN_RENDER_W, SCREEN_RENDER_H};
        clMatrix44f a, b;
        mon->GetMapRenderSpaceParam(vp, &a, &b, viewport[2], viewport[3]);
        LayoutViewport(vp[0], vp[1], vp[2], vp[3]);
        if (ms) {
            // Changes only the level added by PushAll, so the adapted projection ends with the
            // translucent pass.
            ms->LoadMatrix(MATRIX_PROJECTION, *ms->GetMatrix(MATRIX_PROJECTION) * b * a);
            ms->SetRenderMatrix();
        }
    }
    if (perf) perf->start(PERF_MAP_DRAW_ALP);
    // With map alpha switched off the queue is emptied, not just left, or the next drawAlphaMesh
    // would still draw these meshes.
    if (clDrawManager* dm = clDrawManager::getInstance()) {
        if (Cfg(&clConfig::USE_MAP_ALPHA, true))
            dm->drawAlphaMesh();
        else
            dm->clrAlphaMesh();
    }
    Finish();
    if (perf) perf->stop(PERF_MAP_DRAW_ALP);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (ms) {
        ms->PopAll();
        ms->SetRenderMatrix();
    }

    SetCalcPostureMatrix(posture);
    s.m_view->setCullFar(cull);
    SetFog(fog);
    s.m_view->setFrustum();
}

void clRaceScene::DrawOtherCar() {
    clPerformanceScope timer(PERF_OTHER_CAR);
    // Traffic needs the posture matrices even when the map is configured without them; the last
    // line returns to the value DrawMap set.
    SetCalcPostureMatrix(true);
    Finish();
    if (m_p->m_other_car_manager) m_p->m_other_car_manager->Draw();
    Finish();
    SetCalcPostureMatrix(Cfg(&clConfig::CALC_MAP_POSTURE, true));
}

void clRaceScene::DrawCar() {
    stPimpl& s = *m_p;
    clDrawManager* dm = clDrawManager::getInstance();
    clPerformanceMonitor* perf = clPerformanceMonitor::getInstance();
    // The cars' light is set before both their opaque and their alpha drawing, which share it.
    s.m_course_light->SetupPlayerLight();
    Finish();
    if (perf) perf->start(PERF_CAR_DRAW_OPA);
    s.m_car_manager.Draw();
    Finish();
    if (perf) perf->stop(PERF_CAR_DRAW_OPA);
    // Drops the meshes queued so far, so the pass below draws only what DrawAlpha and
    // DrawEffectFirst add.
    if (dm) dm->clrAlphaMesh();
    // The alpha pass: the cars' own and the effects drawn with it.
    const clPerformanceScope alpha(PERF_CAR_DRAW_ALP);
    // With FINISH_CALL on, the cars' alpha and their effects are drawn from the queue as two
    // separate steps; otherwise both are queued, effects first, and drawn in one go.
    if (Cfg(&clConfig::FINISH_CALL, false)) {
        s.m_car_manager.DrawAlpha();
        Finish();
        if (dm) dm->drawAlphaMesh();
        Finish();
        s.m_car_manager.DrawEffectFirst();
        if (dm) dm->drawAlphaMesh();
        Finish();
    } else {
        s.m_car_manager.DrawEffectFirst();
        s.m_car_manager.DrawAlpha();
        if (dm) dm->drawAlphaMesh();
    }
}

void clRaceScene::DrawDestroyObject() {
    if (m_p->m_bo_manager) m_p->m_bo_manager->Draw(m_p->m_course_light.get());
}

void clRaceScene::DrawEffect() {
    clEffectManager* effects = clEffectManager::getInstance();
    clDrawManager* dm = clDrawManager::getInstance();
    Finish();
    if (effects && effects->GetBlackMarkManager()) {
        clEffectManager::NotifyStep("clBlackMarkManager::Draw");
        effects->GetBlackMarkManager()->Draw();
    }
    if (effects && effects->GetVaporManager()) {
        clEffectManager::NotifyStep("clVaporManager::Draw");
        effects->GetVaporManager()->Draw();
    }
    // Translucent meshes queued up to here are drawn before the second car effects, which
    // therefore come on top; the particles follow last.
    if (dm) dm->drawAlphaMesh();
    Finish();
    Finish();
    m_p->m_car_manager.DrawEffectSecond();
    if (effects && effects->GetCarLightDrawManager()) {
        clEffectManager::NotifyStep("clCarLightDrawManager::DrawSecond");
        effects->GetCarLightDrawManager()->DrawSecond();
    }
    if (dm) dm->drawAlphaMesh();
    Finish();
    Finish();
    if (effects) effects->DrawParticle();
    Finish();
}

void clRaceScene::DrawEndScene() {
    clEffectManager* effects = clEffectManager::getInstance();
    if (effects) effects->EndScene();
    Finish();
    Finish();
    int w = SCREEN_W, h = SCREEN_H;
    clMonitor3D* mon = Monitor3D();
    float rate[2];
    // In 3D the picture may fill only part of the screen: a rate of 0.5 for the width halves w.
    // The rates are used only when the call succeeds.
    if (mon && mon->GetActiveViewSizeRate(rate)) {
        w = static_cast<int>(w * rate[0]);
        h = static_cast<int>(h * rate[1]);
    }
    LayoutViewport(0, 0, w, h);
    // Puts the finished scene into the viewport just set, so the viewport must come first.
    if (effects) effects->DrawFrameBuffer();
    Finish();
    if (mon && mon->UseDepthBuffer()) {
        if (clRenderState* rs = clRenderState::getInstance()) {
            stWriteState ws = rs->GetWriteState();
            // glClear leaves the depth buffer alone while the depth mask is off, so the mask is
            // switched on and applied before the clear.
            ws.b.is_depth_test = 1;
            ws.b.is_depth_mask = 1;
            rs->SetWriteState(ws);
            rs->Setup();
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        const clFrameBufferObject* scene = effects ? effects->GetSceneTarget() : nullptr;
        const unsigned texture = scene ? scene->getDepthTexture() : 0u;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 1, 0, 1, -1, 1);
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_CULL_FACE);
        // GL writes no depth while the depth test is disabled, so the test must be on even though
        // this step only copies depth.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // Only depth is to change here; the picture already on the screen must keep its colours.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_ALPHA_TEST);
        glShadeModel(GL_FLAT);
        clDepthCopy copy;
        // Without a scene target the texture is 0, and the depth buffer simply stays cleared.
        if (texture) copy.Draw(texture);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
        // The translucent meshes join the depth the lens picture is made from.
        if (clMonitor3DMeshManager* meshes = clMonitor3DMeshManager::getInstance()) {
            // Drawn after the copy so that they are tested against the scene's depth, then emptied
            // so that the next frame does not draw them again.
            meshes->DrawDepth();
            meshes->ClearAlphaMesh();
        }
    }
}

// Returns null in an attract scene; the scene keeps ownership.
clOtherCarManager* clRaceScene::GetOtherCarManager() { return m_p->m_other_car_manager.get(); }
