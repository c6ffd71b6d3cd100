// clEffectManager: the effect hub of every scene that draws the race world
// (the race scene, the attract demo, the boot run, the course viewer). It is
// built for one course and lives as long as that scene. It owns the post
// effects (tone mapping, motion blur, depth of field, bloom, lens flare,
// speed lines, the reduced-size smoke buffer) with their render-target sets
// and sixteen composite programs, every per-scene particle pool, the course's
// authored effects, the course's effect settings and the nitro screen effect.
//
// Each frame the owner calls Update from its update step (no GL call: it runs
// in the race fiber) and BeginScene, its own world drawing, DrawParticle,
// EndScene and DrawFrameBuffer from its draw step. Code all over the race
// scene reads the instance pointer and treats null as "no effects"; the owner
// deletes the hub and then clears the pointer.
#pragma once

#include <memory>
#include <vector>

#include "common/Matrix.h"
#include "common/Shader.h"
#include "common/Singleton.h"
#include "common/Vector.h"
#include "game/GameEnum.h"
#include "graphics/DrawScreen.h"
#include "race_draw/CourseEffectParam.h"
#include "race_draw/EffectNitroData.h"
#include "stage_effect/StageEffectHost.h"
#include "system/EnvironmentSource.h"

class clBlackMarkManager;
class clBlur;
class clBloom;
class clCarLightDrawManager;
class clCourseLight;
class clDashline;
class clDestroyEffectManager;
class clDrawObject;
class clEffectFrameBufferObject;
class clFrameBufferObject;
class clLeavesManager;
class clLensFlare;
class clMultiSampling;
class clNitroFireManager;
class clReductionBuffer;
class clSmokeManager;
class clSnowEffect3DManager;
class clSparkManager;
class clStageSteamer;
class clToneMapping;
class clVaporManager;

// The New York depth model: drawn into the scene's depth only, so the depth
// of field sees the buildings the course model leaves out.
struct clDrawOtherDepth {
    std::unique_ptr<clDrawObject> object;
};

class clEffectManager : public teSingleton<clEffectManager>,
                        public clEnvironmentSource,
                        public clStageEffectHost {
public:
    using stToneMapData = ::stToneMapData;
    static constexpr const char* NY_DEPTH_PATH = "data/model/stage/newyork_other/ny_depth.bin";

    // course 0 is allowed and means no course (no settings, no sky).
    explicit clEffectManager(enGameCourseId course);
    ~clEffectManager() override;
    clEffectManager(const clEffectManager&) = delete;
    clEffectManager& operator=(const clEffectManager&) = delete;

    // ---- per frame ----
    // point: the player's course point (-1 none); cameraAxis: the camera's z
    // axis in world space (the camera looks along its negative z).
    void Update(int point, const clVector3f& cameraAxis);
    void BeginScene();
    void DrawParticle();
    void EndScene();
    void DrawFrameBuffer();
    void ResetMultiBuffer(int screens, int width, int height);
    // The drawing steps run only with the render-target manager and the shader table.
    bool IsReady() const;
    // Told the name of each drawing step as it begins ("clEffectManager::BeginScene"), for
    // the scenes' tests of their pass order; null for none.
    using tdStepObserver = void (*)(const char* step, void* data);
    static void SetStepObserver(tdStepObserver observer, void* data);
    // Tells the observer of a step the scene runs on the hub's managers.
    static void NotifyStep(const char* step);

    // ---- parameters ----
    void SetSunVector(const clVector3f& v);  // normalised
    const clVector3f& GetSunVector() const { return m_sun; }
    void SetColorControl(float gamma, float contrast);
    void SetUseColorControl(bool on);
    void GetColorControl(bool* use, float* gamma, float* contrast) const;
    void SetFogParameter(bool on, float nearDistance, float farDistance, const clVector3f& colour);
    void GetFogParameter(bool* on, float* nearDistance, float* farDistance, clVector3f* colour) const;
    void SetBloomParameter(bool enable, float dispersionRev, float dispersionSun, float skyMin, float skyMax,
                           float skyAttenuation, float brightRate, const clVector3f& skyColor);
    void GetBloomParameter(bool* enable, float* dispersion, float* dispersionRev, float* dispersionSun,
                           float* skyMin, float* skyMax, float* skyAttenuation, float* brightRate,
                           clVector3f* skyColor) const;
    void SetToneMapParameter(bool on);
    void GetToneMapParameter(bool* on, float* rate) const;
    void SetPostEffectEnable(bool on) { m_post_effect = on; }
    bool GetPostEffectEnable() const { return m_post_effect; }
    void SetDOFParameter(const stDOFEffectParam& p, bool firstPerson);
    const stDOFEffectParam* GetDOFParameter(bool firstPerson) const;
    void SetNitroDOFParameter(const stDOFEffectParam& p, bool firstPerson);
    const stDOFEffectParam* GetNitroDOFParameter(bool firstPerson) const;
    void SetNitroEffectParam(const stNitroEffectParam& p, bool firstPerson);
    // The stereoscopic menu's forms; a null record changes nothing.
    void SetNitroEffectParam(const stNitroEffectParam* p, bool firstPerson);
    void SetNitroDOFParameter(const stDOFEffectParam* p, bool firstPerson);
    const stNitroEffectParam& GetNitroEffectParam(bool firstPerson) const;
    void SetNitroBlur(float strength);
    void SetBlurParameter(float strength, float size);
    void GetNitroBlur(float* strength) const;
    void FinishBlur(bool keepTrail);
    void SetNitroFlag(bool on);
    void EraseNitroEffect();
    void SetSnow3dEnable(bool on);
    void SetSnowEnable(bool) {}
    void SetAddSnow(bool) {}
    void UpdateLineData(int point);
    void UpdateBloom(const clVector3f& cameraAxis);
    // Writes the colour-control, fog and bloom values and the tone-map
    // enable into the course's settings file; false when it cannot.
    bool SaveParam() const;

    // ---- what the scene and the effects read ----
    int GetLastCoursePoint() const { return m_point; }
    int GetFrameCounter() const { return m_frame; }
    int GetCourseIndex() const { return m_course_index; }
    int GetCurrentToneRow() const { return m_tone_row; }
    const std::vector<stToneMapData>& GetToneRows() const { return m_tone_rows; }
    float GetDispersion() const { return m_dispersion; }
    float GetRowBloom() const { return m_row_bloom; }
    int GetNitroCounter() const { return m_nitro_counter; }
    float GetNitroDOFWeight() const { return m_nitro_dof_weight; }
    float GetNitroDOFRate() const { return m_nitro_dof_rate; }
    float GetSpeedLineRate() const { return m_speed_line_rate; }
    bool IsMonitorPushed() const { return m_monitor_pushed; }
    bool IsFirstPersonView() const { return m_first_person; }
    int GetLastCompositeIndex() const { return m_last_composite; }
    // The four flags of the composite (index 8 DOF + 4 bloom + 2 tone + blur).
    bool IsDOFOn() const;
    bool IsBlurOn() const;
    bool IsToneOn() const;
    int GetCompositeIndex() const;
    // luminance = ((rate k)^2, k), k = 0.18 / x, x the tone limited to 0.01..0.3.
    static void Luminance(float rate, float tone, float out[2]);
    // The eight dof_param values of the active view at the nitro DOF rate.
    void DOFParam(float out[8]) const;

    // The scene target in force (the depth copy and the rival markers bind it).
    clFrameBufferObject* GetSceneTarget() const;
    clFrameBufferObject* GetCompositeTarget() const;
    clEffectFrameBufferObject* GetSceneSet() const { return m_scene.get(); }
    clEffectFrameBufferObject* GetCompositeSet() const { return m_composite.get(); }
    clEffectFrameBufferObject* GetDOFSet(int i) const {
        return i == 0 ? m_dof_result.get() : m_dof_middle.get();
    }
    unsigned getEnvironmentTexture() const override;  // the reduced-size buffer's colour
    // What the course effects below this library read of the hub.
    const clMatrix44f& GetHostViewMatrix() const override { return m_view_matrix; }
    const clMatrix44f& GetHostCameraMatrix() const override { return m_camera_matrix; }
    clVaporManager* GetHostVaporManager() const override { return m_vapor.get(); }

    clToneMapping* GetToneMapping() const { return m_tone.get(); }
    clBlur* GetBlur() const { return m_blur.get(); }
    clBloom* GetBloom() const { return m_bloom.get(); }
    clReductionBuffer* GetReductionBuffer() const { return m_reduction.get(); }
    clMultiSampling* GetMultiSampling() const { return m_dof_blur.get(); }
    clLensFlare* GetLensFlare() const { return m_lens_flare.get(); }
    clDashline* GetDashline() const { return m_dashline.get(); }
    const clDrawOtherDepth* GetOtherDepth() const { return m_other_depth.get(); }

    clSmokeManager* GetSmokeManager() const { return m_smoke.get(); }
    clSparkManager* GetSparkManager() const { return m_spark.get(); }
    clBlackMarkManager* GetBlackMarkManager() const { return m_black_mark.get(); }
    clCarLightDrawManager* GetCarLightDrawManager() const { return m_car_light.get(); }
    clNitroFireManager* GetNitroFireManager() const { return m_nitro_fire.get(); }
    clDestroyEffectManager* GetDestroyEffectManager() const { return m_destroy.get(); }
    clVaporManager* GetVaporManager() const { return m_vapor.get(); }
    clStageSteamer* GetStageSteamer() const { return m_steamer.get(); }
    clLeavesManager* GetLeavesManager() const { return m_leaves.get(); }
    clSnowEffect3DManager* GetSnowEffect3DManager() const { return m_snow.get(); }

private:
    void NitroStep();
    void ToneRowStep(int point);
    void PopMonitor();
    void Construct();
    void SetupCompositeUniforms();
    const stNitroEffectParam& Active() const { return m_nitro[m_first_person ? 0 : 1]; }

    // In construction order; destroyed in reverse.
    std::unique_ptr<clToneMapping> m_tone;
    std::unique_ptr<clBlur> m_blur;
    std::unique_ptr<clBloom> m_bloom;
    std::unique_ptr<clEffectFrameBufferObject> m_scene;
    std::unique_ptr<clEffectFrameBufferObject> m_composite;
    std::unique_ptr<clEffectFrameBufferObject> m_dof_result;
    std::unique_ptr<clEffectFrameBufferObject> m_dof_middle;
    std::vector<std::unique_ptr<clShader>> m_composites;  // index 0..15
    clDrawScreen m_quad;
    std::unique_ptr<clReductionBuffer> m_reduction;
    std::unique_ptr<clMultiSampling> m_dof_blur;
    std::unique_ptr<clLensFlare> m_lens_flare;
    std::unique_ptr<clSmokeManager> m_smoke;
    std::unique_ptr<clSparkManager> m_spark;
    std::unique_ptr<clBlackMarkManager> m_black_mark;
    std::unique_ptr<clCarLightDrawManager> m_car_light;
    std::unique_ptr<clNitroFireManager> m_nitro_fire;
    std::unique_ptr<clDestroyEffectManager> m_destroy;
    std::unique_ptr<clVaporManager> m_vapor;
    std::unique_ptr<clStageSteamer> m_steamer;
    std::unique_ptr<clLeavesManager> m_leaves;
    std::unique_ptr<clSnowEffect3DManager> m_snow;
    std::unique_ptr<clDashline> m_dashline;
    std::unique_ptr<clDrawOtherDepth> m_other_depth;

public:
    clMatrix44f m_view_matrix;    // the view the last composite ran with
    clMatrix44f m_camera_matrix;  // its inverse: camera position in 12..14, z axis in 8..10

    enGameCourseId m_course;
    const clCourseLight* m_course_light = nullptr;  // the race's course light, or null
    float m_near_clip = 5.0f;
    float m_far_clip = 1000000.0f;
    float m_nitro_offset[3] = {0, 0, 0};  // camera offset along its x, y, z
    bool m_nitro_dof = true;              // depth of field outside nitro (cleared after the finish)
    bool& m_lens_flare_enable;            // the lens flare's own enable flag
    bool m_bloom_enable = false;

private:
    int m_frame = 0;
    int m_point = -1;
    int m_previous_point = -1;
    int m_course_index = 1;
    bool m_post_effect = true;
    bool m_use_color_control = true;
    bool m_first_person = false;
    float m_gamma = 1.0f;
    float m_contrast = 0.0f;
    bool m_fog_enable = false;
    float m_fog_near = 10000.0f;
    float m_fog_far = 1000000.0f;
    clVector3f m_fog_color{1, 1, 1};
    float m_dispersion = 6.0f;
    float m_dispersion_rev = 6.0f;
    float m_dispersion_sun = 6.0f;
    float m_sky_min = 1.0f;
    float m_sky_max = 1.0f;
    float m_sky_attenuation = 1.0f;
    float m_bright_rate = 1.0f;
    clVector3f m_sky_color{1, 1, 1};
    stDOFEffectParam m_dof[2];
    int m_tone_row = -1;
    bool m_tone_map_enable = false;
    float m_row_bloom = 0.0f;
    clVector3f m_sun{0, 0, 1};
    std::vector<stToneMapData> m_tone_rows;
    int m_last_composite = -1;
    stDOFEffectParam m_nitro_dof_param[2];
    stNitroEffectParam m_nitro[2];
    int m_nitro_counter = 0;
    float m_nitro_dof_weight = 0.0f;
    float m_nitro_dof_rate = 0.0f;
    float m_speed_line_rate = 0.0f;
    float m_saved_screen_length = 40.0f;
    bool m_monitor_pushed = false;
    bool m_color_dirty = true;
    float m_last_tone_rate = -1.0f;
    float m_last_tone_x = -1.0f;
};

namespace nsEffectHooks {
// Without an application (the tools): loads nitro.csv and hands both views'
// nitro and nitro DOF sets to the hub, as the stereo setting menu would.
void SetupMonitor3DSetting();
// The stereoscopic display's peers over the hub and the nitro table.
void InstallMonitor3DPeers();
// Installs the hooks through which the lower layers reach the hub, the
// stereoscopic display's peers among them.
void Install();
}  // namespace nsEffectHooks
