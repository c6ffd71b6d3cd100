/*
 * Turns a course's effect table, the nitro table and the player's course point into the values the
 * post effects draw with. Construction sizes the targets, loads both tables and assigns the
 * composites' texture units. Update then picks the tone row, derives the bloom from it and the
 * camera, steps the nitro effect, and only then advances the effect objects and particle pools.
 * SetNitroFlag merely starts or ends a boost; NitroStep plays it from m_nitro_counter and fades it
 * out. The Is...On tests combine into the index that selects one of sixteen composite programs.
 */
#include "race_draw/EffectManager.h"

#include <algorithm>
#include <cmath>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/FrameRate.h"
#include "draw/DrawObject.h"
#include "draw/Monitor3D.h"
#include "game/Game.h"
#include "graphics/RenderState.h"
#include "particle/XclManager.h"
#include "race_draw/Bloom.h"
#include "race_draw/Blur.h"
#include "race_draw/Dashline.h"
#include "race_draw/EffectFrameBufferObject.h"
#include "race_draw/EffectTable.h"
#include "race_draw/LensFlare.h"
#include "race_draw/MultiSampling.h"
#include "race_draw/ReductionBuffer.h"
#include "race_draw/ToneMapping.h"
#include "race_draw/BlackMarkManager.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/NitroFireManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/SparkManager.h"
#include "stage_effect/LeavesManager.h"
#include "stage_effect/SnowEffect3D.h"
#include "stage_effect/StageSteamer.h"
#include "stage_effect/VaporManager.h"
#include "system/Application.h"
#include "system/GameHooks.h"

namespace {

// Limits the course to 0..4, so a negative value becomes 0 and 7 becomes 4. Index 4 is the one
// that gets the depth model and loses the lens flare.
int CourseIndex(enGameCourseId course) { return std::min(std::max(static_cast<int>(course), 0), 4); }

// Without a game object the scene counts as day.
bool DayTime() {
    const clGame* game = clGame::getInstance();
    return !game || game->GetGameTime() != GAME_TIME_NIGHT;
}

// Null for every index but 4, and also without the render state. The caller takes ownership of the
// released pointer.
clDrawOtherDepth* NewYorkDepth(int courseIndex) {
    if (courseIndex != 4 || !clRenderState::getInstance()) return nullptr;
    std::unique_ptr<clDrawOtherDepth> d(new clDrawOtherDepth);
    d->object.reset(new clDrawObject(clEffectManager::NY_DEPTH_PATH, false, true, false, COURSE_NONE));
    // A missing or damaged model is no depth model.
    if (!d->object->root) return nullptr;
    return d.release();
}

float FramePer() {
    const clFrameRate* r = clFrameRate::getInstance();
    return r ? r->getFramePer() : 1.0f;
}

// A missing or zero frame rate reads as 60, which keeps the 1 / R fade steps in NitroStep finite.
float FrameRate() {
    const clFrameRate* r = clFrameRate::getInstance();
    return r && r->getFrameRate() > 0 ? static_cast<float>(r->getFrameRate()) : 60.0f;
}

// A zero vector comes back unchanged instead of being divided by its length of 0.
clVector3f Normalised(const clVector3f& v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0.0f ? clVector3f(v.x / l, v.y / l, v.z / l) : v;
}

// The composites by index 8 DOF + 4 bloom + 2 tone + blur.
const emShaderID kComposite[16] = {
    SHADER_COLOR_CONTROL_NB,
    SHADER_COLOR_CONTROL,
    SHADER_COLOR_TONE_NB,
    SHADER_COLOR_TONE,
    SHADER_BLOOM_COLOR_NB,
    SHADER_BLOOM_COLOR,
    SHADER_BLOOM_COLOR_TONE_NB,
    SHADER_BLOOM_COLOR_TONE,
    SHADER_COLOR_DOF_NB,
    SHADER_COLOR_DOF,
    SHADER_COLOR_TONE_DOF_NB,
    SHADER_COLOR_TONE_DOF,
    SHADER_BLOOM_COLOR_DOF_NB,
    SHADER_BLOOM_COLOR_DOF,
    SHADER_BLOOM_COLOR_TONE_DOF_NB,
    SHADER_BLOOM_COLOR_TONE_DOF,
};

// Finds the uniform slot by name because a sampler's position differs between the composite
// programs. Gives -1 when none of the ten slots has the name.
int SlotOf(emShaderID id, const char* name) {
    for (int i = 0; i < 10; ++i)
        if (ShaderData[id].uniform[i] && std::string(ShaderData[id].uniform[i]) == name) return i;
    return -1;
}

// One keyframe track: keys 1..3 with start, end and value (key 0 holds v0).
// t counts 60 Hz frames since the boost began.
float Track(float t, const int start[3], const int end[3], const float value[4]) {
    // Before a key starts, the previous value holds, which also covers the gap between two keys.
    // Inside a key the value moves in whole-frame steps: start 10, end 20, values 0 to 5 and t =
    // 13.7 give 5 * 3 / 10 = 1.5. A key whose start equals its end cannot divide by zero, since t
    // <= s or t > e then holds.
    for (int i = 1; i <= 3; ++i) {
        const float s = static_cast<float>(start[i - 1]), e = static_cast<float>(end[i - 1]);
        if (t <= s) return value[i - 1];
        if (t <= e) return value[i - 1] + (value[i] - value[i - 1]) * std::trunc(t - s) / (e - s);
    }
    // Past the last key the track is 0, whatever value[3] holds.
    return 0.0f;
}

}  // namespace

// m_lens_flare_enable is a reference into the lens flare object, so m_lens_flare must stay
// declared before it and must not be replaced while the hub lives.
clEffectManager::clEffectManager(enGameCourseId course)
    : m_tone(new clToneMapping),
      m_blur(new clBlur),
      m_bloom(new clBloom(course)),
      m_scene(new clEffectFrameBufferObject(FBO_RACE_RENDER)),
      m_composite(new clEffectFrameBufferObject(FBO_RACE_SUB)),
      m_dof_result(new clEffectFrameBufferObject(FBO_RACE_512_A)),
      m_dof_middle(new clEffectFrameBufferObject(FBO_RACE_512_B)),
      m_quad(clDrawScreen::POLY_DATA),
      m_reduction(new clReductionBuffer),
      m_dof_blur(new clMultiSampling(8)),
      m_lens_flare(new clLensFlare),
      m_smoke(new clSmokeManager(course == GAME_COURSE_SAN_FRANCISCO, course == GAME_COURSE_NEW_YORK)),
      m_spark(new clSparkManager),
      m_black_mark(new clBlackMarkManager),
      m_car_light(new clCarLightDrawManager(DayTime())),
      m_nitro_fire(new clNitroFireManager),
      m_destroy(new clDestroyEffectManager(course)),
      m_vapor(new clVaporManager),
      m_steamer(new clStageSteamer),
      m_leaves(new clLeavesManager),
      m_snow(new clSnowEffect3DManager),
      m_dashline(new clDashline),
      m_other_depth(NewYorkDepth(CourseIndex(course))),
      m_course(course),
      m_lens_flare_enable(m_lens_flare->m_enable) {
    // Filled in table order, so position i in m_composites is the program for composite index i.
    for (emShaderID id : kComposite) m_composites.emplace_back(new clShader(id));
    Construct();
    // Registered after Construct, so the matrices and managers that readers ask for are already
    // set up.
    clEnvironmentSource::set(this);
    clStageEffectHost::set(this);
}

void clEffectManager::Construct() {
    int w = 0, h = 0;
    nsEffectView::FirstViewSize(&w, &h);
    // One view target per set is enough here, because these sets are read through the shared rule,
    // which uses view target 0 only.
    for (clEffectFrameBufferObject* set :
         {m_scene.get(), m_composite.get(), m_dof_result.get(), m_dof_middle.get()})
        set->ResetViews(1, w, h);

    m_course_index = CourseIndex(m_course);
    if (const char* file = CourseEffectFile(m_course_index)) {
        const clCSVObjectManager* cache = clCSVObjectManager::getInstance();
        std::unique_ptr<clCSVObject> own;
        const clCSVObject* csv = nullptr;
        // A record from the cache manager is only borrowed; without the manager, own keeps the
        // local one alive until the values have been copied out.
        if (cache) {
            csv = cache->LoadObject(file);
        } else {
            own.reset(new clCSVObject(file));
            csv = own.get();
        }
        if (csv->isOpen()) {
            stCourseEffectParam p;
            ReadCourseEffectParam(*csv, file, &p);
            m_use_color_control = p.useColorControl;
            m_gamma = p.gamma;
            m_contrast = p.contrast;
            m_fog_enable = p.fogEnable;
            m_fog_near = p.fogNear;
            m_fog_far = p.fogFar;
            m_fog_color = p.fogColor;
            m_bloom_enable = p.bloomEnable;
            m_dispersion_rev = p.dispersionRev;
            m_dispersion_sun = p.dispersionSun;
            m_sky_min = p.skyMinRate;
            m_sky_max = p.skyMaxRate;
            m_sky_attenuation = p.skyAttenuation;
            m_bright_rate = p.brightRate;
            m_sky_color = p.skyColor;
            m_tone_map_enable = p.toneMapEnable;
            m_tone_rows = p.rows;
        } else {
            // An unreadable table is reported and the member defaults stay in force, so the scene
            // still runs.
            nsEffectTable::clReport report(file);
            report.Unreadable();
            report.Print();
        }
    }

    clEffectNitroData nitro;
    nitro.Load();
    clApplication::SetupMonitor3DSettingToEffectManager();
    const stDOFEffectParam& a = nitro.GetNitroDOFParam(true);
    const stDOFEffectParam& b = nitro.GetNitroDOFParam(false);
    // The resting depth of field starts from the nitro record of the same view, with some values
    // fixed: 0 and 20 in first person, 0, 30 and 6 in the other view. DOFParam blends from these
    // towards m_nitro_dof_param.
    m_dof[0] = stDOFEffectParam{a.NearMax, 0.0f, 20.0f, a.FocusFar, a.MaxNear, a.MaxFar};
    m_dof[1] = stDOFEffectParam{b.NearMax, 0.0f, 30.0f, b.FocusFar, 6.0f, b.MaxFar};

    SetupCompositeUniforms();
    m_view_matrix = clMatrix44f();
    m_camera_matrix = clMatrix44f();
    clApplication::SetupMonitor3DSettingToEffectManager();

    if (m_course_index == 4) m_lens_flare->m_enable = false;
    m_snow->SetVisibFlag(false);
    for (clEffectFfw& f : m_destroy->effectFfw) f.drawModel = true;
    const clGame* game = clGame::getInstance();
    // The attract demo has no depth of field outside a boost and loads no course effects here.
    if (game && game->m_attractDemo) {
        m_nitro_dof = false;
    } else {
        // The pointer from new is dropped because the object is reached through getInstance from
        // then on; the destructor deletes it the same way.
        if (!clXclManager::getInstance()) new clXclManager;
        clXclManager::getInstance()->loadResource(static_cast<unsigned>(m_course_index));
    }
}

// Sampler uniforms belong to the program and persist, so they are set once here, with each program
// bound while its own are written. Units are packed without gaps: index 13 (DOF, bloom, blur) puts
// depth on 1, dof1 on 2, bloom on 3 and blur on 4, while index 5 (bloom, blur) uses 1 and 2. The
// drawing code must bind its textures in the same order.
void clEffectManager::SetupCompositeUniforms() {
    for (int i = 0; i < 16; ++i) {
        clShader& s = *m_composites[i];
        if (!s.isOpen()) continue;
        const emShaderID id = kComposite[i];
        const bool dof = i & 8, bloom = i & 4, blur = i & 1;
        s.bind();
        s.setUniform1i(0, 0);
        int unit = 1;
        if (dof) {
            s.setUniform1i(3, 0);  // dof_type
            s.setUniform1i(SlotOf(id, "depth_tex"), 1);
            s.setUniform1i(SlotOf(id, "dof1_tex"), 2);
            unit = 3;
        }
        if (bloom) s.setUniform1i(SlotOf(id, "bloom_tex"), unit++);
        if (blur) s.setUniform1i(SlotOf(id, "blur_tex"), unit);
        s.unbind();
    }
}

clEffectManager::~clEffectManager() {
    // A scene that ends in the middle of a boost still owes the monitor a Pop; otherwise the
    // changed screen length would outlive the hub.
    if (m_monitor_pushed && GetGraphicsMonitor3D()) {
        if (clApplication* app = clApplication::getInstance()) app->UnlockMonitor3DSetting();
        PopMonitor();
    }
    delete clXclManager::getInstance();
    m_tone_rows.clear();
    m_other_depth.reset();
    clEnvironmentSource::release(this);
    clStageEffectHost::release(this);
}

// ---- parameters ----

void clEffectManager::SetSunVector(const clVector3f& v) {
    // UpdateBloom uses the plain dot product with this vector, so it has to be of unit length.
    m_sun = Normalised(v);
    m_bloom->SetSunVector(m_sun);
    m_lens_flare->SetSunVector(m_sun);
}

void clEffectManager::SetColorControl(float gamma, float contrast) {
    m_gamma = gamma;
    m_contrast = contrast;
    m_color_dirty = true;
}

void clEffectManager::SetUseColorControl(bool on) {
    if (on != m_use_color_control) m_color_dirty = true;
    m_use_color_control = on;
}

// Each output pointer may be null when the caller does not want that value.
void clEffectManager::GetColorControl(bool* use, float* gamma, float* contrast) const {
    if (use) *use = m_use_color_control;
    if (gamma) *gamma = m_gamma;
    if (contrast) *contrast = m_contrast;
}

void clEffectManager::SetFogParameter(bool on, float nearDistance, float farDistance,
                                      const clVector3f& colour) {
    m_fog_enable = on;
    m_fog_near = nearDistance;
    m_fog_far = farDistance;
    m_fog_color = colour;
}

void clEffectManager::GetFogParameter(bool* on, float* nearDistance, float* farDistance,
                                      clVector3f* colour) const {
    if (on) *on = m_fog_enable;
    if (nearDistance) *nearDistance = m_fog_near;
    if (farDistance) *farDistance = m_fog_far;
    if (colour) *colour = m_fog_color;
}

void clEffectManager::SetBloomParameter(bool enable, float dispersionRev, float dispersionSun, float skyMin,
                                        float skyMax, float skyAttenuation, float brightRate,
                                        const clVector3f& skyColor) {
    // These are only stored; the bloom object receives them at the next UpdateBloom.
    m_bloom_enable = enable;
    m_dispersion_rev = dispersionRev;
    m_dispersion_sun = dispersionSun;
    m_sky_min = skyMin;
    m_sky_max = skyMax;
    m_sky_attenuation = skyAttenuation;
    m_bright_rate = brightRate;
    m_sky_color = skyColor;
}

void clEffectManager::GetBloomParameter(bool* enable, float* dispersion, float* dispersionRev,
                                        float* dispersionSun, float* skyMin, float* skyMax,
                                        float* skyAttenuation, float* brightRate,
                                        clVector3f* skyColor) const {
    if (enable) *enable = m_bloom_enable;
    // The dispersion has no setter of its own: it is the value UpdateBloom last mixed from the rev
    // and sun dispersions.
    if (dispersion) *dispersion = m_dispersion;
    if (dispersionRev) *dispersionRev = m_dispersion_rev;
    if (dispersionSun) *dispersionSun = m_dispersion_sun;
    if (skyMin) *skyMin = m_sky_min;
    if (skyMax) *skyMax = m_sky_max;
    if (skyAttenuation) *skyAttenuation = m_sky_attenuation;
    if (brightRate) *brightRate = m_bright_rate;
    if (skyColor) *skyColor = m_sky_color;
}

void clEffectManager::SetToneMapParameter(bool on) { m_tone_map_enable = on; }

void clEffectManager::GetToneMapParameter(bool* on, float* rate) const {
    if (on) *on = m_tone_map_enable;
    m_tone->GetRate(rate);
}

void clEffectManager::SetDOFParameter(const stDOFEffectParam& p, bool firstPerson) {
    // Slot 0 is the first-person view and slot 1 the other, the same order Active and DOFParam
    // use.
    m_dof[firstPerson ? 0 : 1] = p;
}
const stDOFEffectParam* clEffectManager::GetDOFParameter(bool firstPerson) const {
    return &m_dof[firstPerson ? 0 : 1];
}
void clEffectManager::SetNitroDOFParameter(const stDOFEffectParam& p, bool firstPerson) {
    m_nitro_dof_param[firstPerson ? 0 : 1] = p;
}
const stDOFEffectParam* clEffectManager::GetNitroDOFParameter(bool firstPerson) const {
    return &m_nitro_dof_param[firstPerson ? 0 : 1];
}
void clEffectManager::SetNitroEffectParam(const stNitroEffectParam& p, bool firstPerson) {
    m_nitro[firstPerson ? 0 : 1] = p;
}
void clEffectManager::SetNitroEffectParam(const stNitroEffectParam* p, bool firstPerson) {
    if (p) SetNitroEffectParam(*p, firstPerson);
}
void clEffectManager::SetNitroDOFParameter(const stDOFEffectParam* p, bool firstPerson) {
    if (p) SetNitroDOFParameter(*p, firstPerson);
}
const stNitroEffectParam& clEffectManager::GetNitroEffectParam(bool firstPerson) const {
    return m_nitro[firstPerson ? 0 : 1];
}

void clEffectManager::SetNitroBlur(float strength) {
    const stNitroEffectParam& n = Active();
    // Under Pattern 1 the active view's BlurRate scales the request, so 0.5 at a BlurRate of 0.8
    // sets 0.4. GetNitroBlur reads the strength back from the blur object, not the caller's
    // figure.
    m_blur->SetNitroBlur(n.Pattern == 1 ? strength * n.BlurRate : strength);
}

void clEffectManager::SetBlurParameter(float strength, float size) {
    SetNitroBlur(strength);
    m_blur->SetSize(size, size);
}

void clEffectManager::GetNitroBlur(float* strength) const {
    if (strength) *strength = m_blur->GetStrength();
}

void clEffectManager::FinishBlur(bool keepTrail) { m_blur->Finish(keepTrail); }

void clEffectManager::SetSnow3dEnable(bool on) { m_snow->SetVisibFlag(on); }

// Reads the present file first and hands it to the writer as the base for the new text. The file
// is replaced only after that text was built, so a failed build leaves it as it was.
bool clEffectManager::SaveParam() const {
    const char* file = CourseEffectFile(m_course_index);
    if (!file) return false;
    const clCSVObject csv(file);
    if (!csv.isOpen()) return false;
    stCourseEffectParam p;
    p.useColorControl = m_use_color_control;
    p.gamma = m_gamma;
    p.contrast = m_contrast;
    p.fogEnable = m_fog_enable;
    p.fogNear = m_fog_near;
    p.fogFar = m_fog_far;
    p.fogColor = m_fog_color;
    p.bloomEnable = m_bloom_enable;
    p.dispersionRev = m_dispersion_rev;
    p.dispersionSun = m_dispersion_sun;
    p.skyMinRate = m_sky_min;
    p.skyMaxRate = m_sky_max;
    p.skyAttenuation = m_sky_attenuation;
    p.brightRate = m_bright_rate;
    p.skyColor = m_sky_color;
    p.toneMapEnable = m_tone_map_enable;
    std::string text;
    return WriteCourseEffectParam(csv, p, &text) && nsEffectTable::ReplaceFile(file, text);
}

// ---- the frame step ----

void clEffectManager::Update(int point, const clVector3f& cameraAxis) {
    ++m_frame;
    const clGame* game = clGame::getInstance();
    // Set before NitroStep, because Active picks the nitro record by this flag.
    m_first_person = game && game->m_info2DMeter.eView == 1;
    // The old point has to be kept before the new one is stored, since ToneRowStep compares the
    // two to see whether the player moved.
    m_previous_point = m_point;
    m_point = point;
    ToneRowStep(point);
    // Runs after the row step, so it sees the new row's bloom, but before m_tone->Update, so the
    // tone rate it reads is the one left by the last frame.
    UpdateBloom(cameraAxis);
    NitroStep();

    m_blur->Update();
    m_tone->Update();
    m_smoke->Update();
    m_spark->Update();
    m_black_mark->Update();
    m_nitro_fire->Update();
    m_car_light->Update();
    m_lens_flare->Update();
    m_snow->Update();
    m_vapor->Update();
    m_steamer->Update();
    m_leaves->Update();
    m_dashline->Update();
    // The model rests while the point is in 37..89 or 123..185, both ends included: point 50 skips
    // the update, point 100 runs it.
    if (m_other_depth && (point < 37 || point > 89) && (point < 123 || point > 185))
        m_other_depth->object->update();
    if (clXclManager* xcl = clXclManager::getInstance()) {
        clXclManager::RaceData data;
        data.m_CoursePoint = point;
        xcl->updateStageEffect(data);
        xcl->Update();
    }
    m_destroy->Update(point, cameraAxis);
}

// Moves the point and switches the tone row without advancing the frame counter or any effect. An
// Update with the same point afterwards finds no movement and leaves the row alone.
void clEffectManager::UpdateLineData(int point) {
    m_previous_point = m_point;
    m_point = point;
    ToneRowStep(point);
}

void clEffectManager::ToneRowStep(int point) {
    // With tone mapping off the row is forgotten and the rate is set straight to 1. After it is
    // switched on again, a row is picked at the next change of point.
    if (!m_tone_map_enable) {
        m_tone_row = -1;
        m_tone->SetRate(1.0f);
        return;
    }
    // Rows switch only when the point moves.
    if (point == m_previous_point) return;
    int found = -1;
    // Both ends of a row are included and the first match wins: with rows 10..20 and 20..30, point
    // 20 belongs to the first.
    for (size_t i = 0; i < m_tone_rows.size(); ++i)
        if (m_tone_rows[i].startPoint <= point && point <= m_tone_rows[i].endPoint) {
            found = static_cast<int>(i);
            break;
        }
    // Going straight from one row to another uses only the new row's inCounter; the old row's
    // outCounter counts only when no row follows.
    if (found >= 0 && found != m_tone_row) {
        const stToneMapData& r = m_tone_rows[found];
        m_row_bloom = r.bloom;
        m_tone->ChangeRate(r.rate, r.inCounter, r.focusOut, r.focusWait, r.focusReverse);
    } else if (found < 0 && m_tone_row >= 0) {
        // The row being left supplies the timing of the return to rate 1, so m_tone_row may be
        // overwritten only after this. m_row_bloom keeps its value, and the bloom boost goes on
        // following the tone rate.
        const stToneMapData& r = m_tone_rows[m_tone_row];
        m_tone->ChangeRate(1.0f, r.outCounter, r.focusOut, r.focusWait, r.focusReverse);
    }
    m_tone_row = found;
}

void clEffectManager::UpdateBloom(const clVector3f& cameraAxis) {
    const clVector3f a = Normalised(cameraAxis);
    // The camera looks along -a, so k is 1 when the view direction equals m_sun, 0 when opposite
    // and 0.5 at a right angle. With a rev dispersion of 6 and a sun dispersion of 10, the right
    // angle gives 8. The limit below catches rounding just outside 0..1.
    float k = 0.5f - 0.5f * (a.x * m_sun.x + a.y * m_sun.y + a.z * m_sun.z);
    k = std::min(std::max(k, 0.0f), 1.0f);
    float t = 0.0f;
    m_tone->GetToneRate(&t);
    m_dispersion = m_dispersion_rev + k * (m_dispersion_sun - m_dispersion_rev);
    if (m_bloom_enable) {
        // The row's boost acts fully on the dispersion and by half on the sky limits: r = 0.5
        // scales them by 1.5 and 1.25.
        const float r = t * m_row_bloom;
        m_bloom->SetParam(m_dispersion * (1 + r), m_sky_min * (1 + 0.5f * r), m_sky_max * (1 + 0.5f * r),
                          m_sky_attenuation, m_bright_rate, m_sky_color);
    } else {
        m_bloom->SetParam(m_dispersion, 0, 0, 1.0f, 0, clVector3f(0, 0, 0));
    }
}

void clEffectManager::PopMonitor() {
    if (clMonitor3D* m = GetGraphicsMonitor3D()) {
        // The switch is read before Pop and written back after it, so the monitor keeps its
        // present switch whatever Pop restores.
        const int sw = m->GetSwitch();
        m->Pop();
        m->SetSwitch(sw);
    }
    m_monitor_pushed = false;
}

// A counter above 0 means a boost is running; at 0 NitroStep fades out what is left. Switching off
// therefore only zeroes the counter, and the monitor stays pushed until the fade ends.
void clEffectManager::SetNitroFlag(bool on) {
    if (!on) {
        if (m_nitro_counter >= 0) m_nitro_counter = 0;
        return;
    }
    // Callers may repeat the on call during a boost without restarting its timeline.
    if (m_nitro_counter > 0) return;
    m_nitro_counter = 1;
    clMonitor3D* m = GetGraphicsMonitor3D();
    // A boost during the fade of the last one keeps the length saved before it.
    if (Active().Pattern == 1 && m && !m_monitor_pushed) {
        // Pushed before NitroStep first alters the screen length, and the length saved here is the
        // base that the track adds to and the fade returns to.
        m->Push();
        m_saved_screen_length = m->GetGameScreenLength(clMonitor3D::SWITCH_CURRENT);
        m_monitor_pushed = true;
    }
}

// Ends the effect at once, without the fade. The DOF weight and the dashline's rate are not
// touched here; the next NitroStep clears them, as it finds both rates at 0.
void clEffectManager::EraseNitroEffect() {
    m_nitro_dof_rate = 0.0f;
    m_speed_line_rate = 0.0f;
    if (GetGraphicsMonitor3D() && m_monitor_pushed) PopMonitor();
    m_nitro_offset[0] = m_nitro_offset[1] = m_nitro_offset[2] = 0.0f;
    m_nitro_counter = 0;
}

// Takes one of three paths: a view whose Pattern is not 1 clears everything, a counter of 0 fades
// the remains, and a running counter plays the keyframes of the active record.
void clEffectManager::NitroStep() {
    const stNitroEffectParam& n = Active();
    clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (n.Pattern != 1) {
        m_nitro_dof_weight = m_nitro_dof_rate = m_speed_line_rate = 0.0f;
        m_nitro_offset[0] = m_nitro_offset[1] = m_nitro_offset[2] = 0.0f;
        m_dashline->SetRate(0.0f);
        // A boost begun under another view's Pattern 1 leaves nothing pushed.
        if (m_monitor_pushed) PopMonitor();
        return;
    }
    const float f = FramePer(), R = FrameRate();
    if (m_nitro_counter <= 0) {
        // The DOF and line rates lose 1 / R per frame, so a full rate of 1 is gone after about a
        // second at any frame rate.
        if (m_nitro_dof_rate > 0.0f) m_nitro_dof_rate -= 1.0f / R;
        if (m_nitro_dof_rate <= 0.0f) m_nitro_dof_weight = m_nitro_dof_rate = 0.0f;
        if (m_speed_line_rate > 0.0f) m_speed_line_rate = std::max(0.0f, m_speed_line_rate - 1.0f / R);
        m_dashline->SetRate(m_speed_line_rate);
        if (m_monitor_pushed && monitor) {
            const float current = monitor->GetGameScreenLength(clMonitor3D::SWITCH_CURRENT);
            // Covers 3% of the remaining distance per 60 Hz frame: from 37 towards 40 the first
            // step is 0.09. Such an approach never arrives by itself, so once the step falls under
            // 0.01 * f, less than a third of a unit away, the Pop ends it.
            const float step = 0.03f * f * (m_saved_screen_length - current);
            if (std::fabs(step) < 0.01f * f)
                PopMonitor();
            else
                monitor->SetGameScreenLength(current + step, clMonitor3D::SWITCH_CURRENT);
        }
        for (float& v : m_nitro_offset) {
            if (v == 0.0f) continue;
            // Each axis loses 6% per 60 Hz frame, so 1.0 becomes 0.94, and it snaps to exactly 0
            // below 0.01 so that the fade ends.
            v += 0.06f * f * (0.0f - v);
            if (std::fabs(v) < 0.01f) v = 0.0f;
        }
        return;
    }
    // SetNitroFlag left the counter at 1, so the first step of a boost already runs with 2.
    ++m_nitro_counter;
    // Keeps IsDOFOn true for the whole boost, even while the DOF rate itself is still 0.
    m_nitro_dof_weight = 1.0f;
    // Frames since the boost began, counted at 60 Hz whatever the frame rate.
    const float t = static_cast<float>(m_nitro_counter) * f;
    if (monitor) {
        const int s[3] = {n.LengthStart1, n.LengthStart2, n.LengthRestoreStart};
        const int e[3] = {n.LengthEnd1, n.LengthEnd2, n.LengthRestoreEnd};
        // The lengths are offsets from the saved length and return to 0: with 40 saved and a
        // Length1 of 10, the screen length reaches 50 at LengthEnd1.
        const float v[4] = {0.0f, n.Length1, n.Length2, 0.0f};
        monitor->SetGameScreenLength(m_saved_screen_length + Track(t, s, e, v), clMonitor3D::SWITCH_CURRENT);
    }
    {
        const int s[3] = {n.DofStart1, n.DofStart2, n.DofRestoreStart};
        const int e[3] = {n.DofEnd1, n.DofEnd2, n.DofRestoreEnd};
        const float v[4] = {0.0f, n.DofRate1, n.DofRate2, 0.0f};
        m_nitro_dof_rate = Track(t, s, e, v);
    }
    {
        const int s[3] = {n.CameraStart1, n.CameraStart2, n.CameraRestoreStart};
        const int e[3] = {n.CameraEnd1, n.CameraEnd2, n.CameraRestoreEnd};
        for (int axis = 0; axis < 3; ++axis) {
            const float v[4] = {0.0f, n.Camera1[axis], n.Camera2[axis], 0.0f};
            m_nitro_offset[axis] = Track(t, s, e, v);
        }
    }
    float line = 0.0f;
    const float on0 = static_cast<float>(n.LineOnStart), on1 = static_cast<float>(n.LineOnEnd);
    const float off0 = static_cast<float>(n.LineOffStart), off1 = static_cast<float>(n.LineOffEnd);
    // The lines ramp up smoothly, hold at full, then ramp down in whole-frame steps. With on
    // 10..20 and off 60..80, t = 15 gives 0.5, t = 40 gives 1 and t = 65.5 gives 0.75; past 80 it
    // stays 0.
    if (t <= on0)
        line = 0.0f;
    else if (t <= on1)
        line = (t - on0) / (on1 - on0);
    else if (t <= off0)
        line = 1.0f;
    else if (t <= off1)
        line = 1.0f - std::trunc(t - off0) / (off1 - off0);
    const clConfig* cfg = clConfig::getInstance();
    // A positive setting overrides both timelines during a boost: full nitro DOF and full lines
    // from the first step. The fade above is not affected.
    if (cfg && cfg->NITRO_FIRE_RATE_PARM > 0.0f) {
        m_nitro_dof_rate = 1.0f;
        line = 1.0f;
    }
    m_speed_line_rate = n.LineMaxRate * line;
    m_dashline->SetRate(m_speed_line_rate);
}

// ---- targets and flags ----

clFrameBufferObject* clEffectManager::GetSceneTarget() const { return m_scene->GetShared(); }
clFrameBufferObject* clEffectManager::GetCompositeTarget() const { return m_composite->GetShared(); }

unsigned clEffectManager::getEnvironmentTexture() const {
    const clFrameBufferObject* r = m_reduction->GetBuffer();
    // Without a reduced buffer the result is 0, OpenGL's name for no texture.
    return r ? r->getColorTexture() : 0u;
}

// The hub's own sets take one view target whatever the screen count; only the reduction, bloom and
// blur objects are told how many screens there are.
void clEffectManager::ResetMultiBuffer(int screens, int width, int height) {
    for (clEffectFrameBufferObject* set :
         {m_scene.get(), m_composite.get(), m_dof_result.get(), m_dof_middle.get()})
        set->ResetViews(1, width, height);
    m_reduction->ResetMultiBuffer(screens, width, height);
    m_bloom->ResetMultiBuffer(screens, width, height);
    m_blur->ResetMultiBuffer(screens, width, height);
}

bool clEffectManager::IsDOFOn() const { return m_nitro_dof || m_nitro_dof_weight != 0.0f; }

bool clEffectManager::IsBlurOn() const {
    const clConfig* cfg = clConfig::getInstance();
    // A missing configuration counts as blur allowed; the blur object must still report itself in
    // use.
    return (!cfg || cfg->USE_EFFECT_BLUR) && !m_blur->IsOff();
}

bool clEffectManager::IsToneOn() const {
    const clConfig* cfg = clConfig::getInstance();
    if ((cfg && !cfg->USE_EFFECT_TONE_MAP) || !m_tone_map_enable) return false;
    float rate = 1.0f;
    m_tone->GetRate(&rate);
    // The tone pass is dropped only when the rate is within 0.01 of 1 and the tone within 0.01 of
    // 0.2. Either one being off keeps it: rate 1 with tone 0.25 still runs.
    return std::fabs(1.0f - rate) >= 0.01f || std::fabs(0.2f - m_tone->GetTone()) >= 0.01f;
}

int clEffectManager::GetCompositeIndex() const {
    // The flags act as 0 or 1, and the weights must match the order of kComposite: DOF and tone
    // alone give 10, SHADER_COLOR_TONE_DOF_NB.
    return 8 * IsDOFOn() + 4 * m_bloom_enable + 2 * IsToneOn() + IsBlurOn();
}

void clEffectManager::Luminance(float rate, float tone, float out[2]) {
    // A tone of 0 or below (a steep row) would divide by zero.
    const float x = std::min(std::max(tone, 0.01f), 0.3f);
    // Rate 1 at tone 0.18 gives k = 1 and the pair (1, 1); rate 2 at tone 0.09 gives k = 2 and
    // (16, 2). A tone of 0.5 is limited to 0.3, so k does not fall below 0.6.
    const float k = 0.18f / x;
    out[0] = (rate * k) * (rate * k);
    out[1] = k;
}

void clEffectManager::DOFParam(float out[8]) const {
    const stDOFEffectParam& a = m_dof[m_first_person ? 0 : 1];
    const stDOFEffectParam& b = m_nitro_dof_param[m_first_person ? 0 : 1];
    const float r = m_nitro_dof_rate;
    const float av[6] = {a.NearMax, a.FarMax, a.FocusNear, a.FocusFar, a.MaxNear, a.MaxFar};
    const float bv[6] = {b.NearMax, b.FarMax, b.FocusNear, b.FocusFar, b.MaxNear, b.MaxFar};
    // A nitro rate of 0 gives the resting values, 1 the nitro values, and anything between a
    // straight mix of the two.
    for (int k = 0; k < 6; ++k) out[k] = av[k] * (1.0f - r) + bv[k] * r;
    const float n = m_near_clip, f = m_far_clip;
    // These two describe the depth curve d = out[6] + out[7] / z, which is 0 at the near clip and
    // 1 at the far clip, so a shader can recover the distance as out[7] / (d - out[6]). The clips
    // must differ, or both divide by zero.
    out[6] = f / (f - n);
    out[7] = f * n / (n - f);
}

namespace nsEffectHooks {

void SetupMonitor3DSetting() {
    clEffectManager* hub = clEffectManager::getInstance();
    // Without a hub there is nobody to receive the records, so the table is not even loaded.
    if (!hub) return;
    clEffectNitroData data;
    data.Load();
    for (bool first : {true, false}) {
        hub->SetNitroEffectParam(data.GetNitroParam(first), first);
        hub->SetNitroDOFParameter(data.GetNitroDOFParam(first), first);
    }
}

void Install() {
    // The lower layers hold only this function pointer, so they can reach the hub without
    // depending on its class.
    nsGameHooks::pSetupMonitor3DSettingToEffectManager = &SetupMonitor3DSetting;
    InstallMonitor3DPeers();
}

}  // namespace nsEffectHooks
