// Stand-in of the race's effect hub (replaced by the effects issue). It keeps
// what the scene and the car objects hand it and draws no effects: fog is off,
// no view matrix is captured, and it has no smoke, spark or debris pools, so
// the users' guards skip those. Like the real hub it draws the frame into the
// race's scene target and composites it to the current viewport: the main
// screen buffer the frame goes to has no depth of its own.
#pragma once

#include <memory>

#include "common/Singleton.h"
#include "common/Vector.h"
#include "game/GameEnum.h"

class clCourseLight;
class clBlackMarkManager;
class clVaporManager;
class clCarLightDrawManager;
class clSmokeManager;
class clSparkManager;
class clFrameBufferObject;

class clEffectManager : public teSingleton<clEffectManager> {
public:
    explicit clEffectManager(enGameCourseId course);
    ~clEffectManager();
    clEffectManager(const clEffectManager&) = delete;
    clEffectManager& operator=(const clEffectManager&) = delete;

    void SetPostEffectEnable(bool on);
    bool GetPostEffectEnable() const { return m_post_effect; }
    void SetSunVector(const clVector3f& v);  // normalised
    const clVector3f& GetSunVector() const { return m_sun; }
    // The course's fog: always off here. A null pointer skips that value.
    void GetFogParameter(bool* on, float* start, float* end, clVector3f* colour) const;
    void Update(int coursePoint, const clVector3f& cameraPosition);
    int GetLastCoursePoint() const { return m_course_point; }

    // Binds and clears the scene target (render target 1); without the target
    // manager it clears colour and depth of the current target instead.
    void BeginScene();
    void EndScene();         // unbinds the scene target
    void DrawFrameBuffer();  // the scene target's picture over the current viewport
    void DrawParticle();

    void SetBlurParameter(float strength, float size);
    void SetNitroFlag(bool on);
    void EraseNitroEffect();  // zeroes the nitro camera offset

    clBlackMarkManager* GetBlackMarkManager() const { return m_black_mark.get(); }
    clVaporManager* GetVaporManager() const { return m_vapor.get(); }
    clCarLightDrawManager* GetCarLightDrawManager() const { return m_car_light.get(); }
    clSmokeManager* GetSmokeManager() const { return nullptr; }
    clSparkManager* GetSparkManager() const { return nullptr; }

    enGameCourseId m_course;
    const clCourseLight* m_course_light = nullptr;  // the race's course light, or null
    float m_near_clip = 1.0f;
    float m_far_clip = 1000000.0f;
    float m_nitro_offset[3] = {0, 0, 0};  // camera offset along its x, y, z
    bool m_nitro_dof = false;             // nitro depth-of-field flag
    // Read and written directly by the attract demo, which switches them off
    // for its showcase; nothing draws a lens flare or bloom here yet.
    bool m_lens_flare_enable = false;
    bool m_bloom_enable = false;

private:
    bool m_post_effect = false;
    clVector3f m_sun;
    int m_course_point = -1;
    clFrameBufferObject* m_scene_target = nullptr;  // bound from BeginScene to EndScene
    clFrameBufferObject* m_scene_frame = nullptr;   // holds a finished frame to composite
    int m_scene_view[4] = {0, 0, 0, 0};             // the part of it the frame covers
    std::unique_ptr<clBlackMarkManager> m_black_mark;
    std::unique_ptr<clVaporManager> m_vapor;
    std::unique_ptr<clCarLightDrawManager> m_car_light;
};
