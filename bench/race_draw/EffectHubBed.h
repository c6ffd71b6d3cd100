// The GL world of the car-effect and particle-pool benchmarks: the effect and
// shader sample data in a scratch folder, the render state, draw manager,
// targets and shaders, a game on New York in its race state and a real effect
// hub, with the camera copied into the hub as its composite does. With cars,
// also the lights, the car files, the car targets and the shadow manager.
#pragma once

#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/FastMath.h"
#include "common/MatrixBuilder.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/ShadowManager.h"
#include "stage_effect/EffectMath.h"
#include "support/ScratchDir.h"
#include "system/LightControl.h"
#include "system/ProgramEntry.h"

// Builds a complete effect hub for a benchmark and tears it down again. The constructor writes
// sample data into a scratch folder, makes that the working directory, then creates the managers
// one on another, with the hub and camera last. m_ok turns true only at the very end, so users
// must test it before touching a member. The destructor drops everything in reverse, then returns
// to the old directory and deletes the folder.
struct stEffectHubBed {
    struct stOptions {
        const char* prefix;
        bool cars;
        clVector3f eye, at;
    };

    explicit stEffectHubBed(const stOptions& o) : m_options(o) {
        fastmath_init();
        if (!clBenchContext::Get().ok()) return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + o.prefix + "_XXXXXX";
        char* dir = nsTest::ScratchDtemp(&pattern[0]);
        if (!dir) return;
        // Stored before the first write, so the destructor removes the folder even when one of the
        // writes below fails.
        m_dir = dir;
        std::string error;
        for (const char* w : {"shader/resource", "shader/resource/effect", "shader/resource/menu", "model/effect",
                              "csv/effect", "model/effect_pools"})
            if (!nsMkdata::Write(w, dir, error)) return;
        if (o.cars)
            for (const char* w : {"csv/car", "model/car", "csv/effect/car", "model/car_effects"})
                if (!nsMkdata::Write(w, dir, error)) return;
        // The managers below are given no path; their files are found through the working
        // directory, so this has to come after the writes and before the first manager.
        if (getcwd(m_cwd, sizeof m_cwd) == nullptr || chdir(dir) != 0) return;
        SCREEN_W = 1360, SCREEN_H = 768, SCREEN_RENDER_W = 1120, SCREEN_RENDER_H = 630;
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        m_config.reset(new clConfig);
        if (o.cars) m_config->USE_CAR_SHADER = false;
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        if (o.cars) m_lights.reset(new clLightControl);
        m_dm.reset(new clDrawManager);
        if (o.cars) m_csv.reset(new clCSVObjectManager(64u));
        m_targets.reset(new clFrameBufferObjectManager);
        m_shaders.reset(new clShaderManager);
        if (o.cars) {
            m_pool.reset(new clCarFBOManager);
            m_shadows.reset(new clShadowManager(SHADOW_TYPE_0, 512u, true));
        }
        m_game.reset(new clGame);
        m_game->m_pcbId = 0;
        m_game->m_course = GAME_COURSE_NEW_YORK;  // night: head lamps and tail glows
        m_game->m_playState.eState = 2;
        if (o.cars) m_game->m_info2DMeter.eView = 1;  // in-car: the own car's spark flash
        // Installed before the hub is constructed, as the other effect bench does too.
        nsEffectHooks::Install();
        m_hub.reset(new clEffectManager(GAME_COURSE_NEW_YORK));
        // Camera writes into m_hub as well as m_ms, so both must exist by now.
        Camera();
        m_ok = true;
    }
    // After an early return the resets of null pointers do nothing, and the test of
    // qv_control_texture guards the one object no unique_ptr owns. That object is made after m_ms
    // and before the lights, so it is destroyed at the matching place here, which plain member
    // destruction could not do.
    ~stEffectHubBed() {
        m_hub.reset();
        m_game.reset();
        m_shadows.reset();
        m_pool.reset();
        m_shaders.reset();
        m_targets.reset();
        m_csv.reset();
        m_dm.reset();
        m_lights.reset();
        if (qv_control_texture) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        if (!m_dir.empty()) {
            if (m_cwd[0] && chdir(m_cwd) != 0) m_cwd[0] = 0;
            boost::system::error_code ec;
            // The error_code overload reports a failure instead of throwing, since an exception
            // leaving a destructor would end the program.
            boost::filesystem::remove_all(m_dir, ec);
        }
    }
    // A copy would delete the same scratch folder a second time.
    stEffectHubBed(const stEffectHubBed&) = delete;
    stEffectHubBed& operator=(const stEffectHubBed&) = delete;

    void Camera() {
        clMatrix44f p, v;
        CreatePerspectiveMatrix(&p, 53.0f, 1120.0f / 630.0f, 5.0f, 100000.0f);
        const stOptions& o = m_options;
        // Up is +y, so eye and at must differ and must not lie on one vertical line, or the view
        // has no defined sideways axis.
        CreateLookAtMatrix(&v, o.eye.x, o.eye.y, o.eye.z, o.at.x, o.at.y, o.at.z, 0, 1, 0);
        m_ms->LoadMatrix(MATRIX_PROJECTION, p);
        m_ms->LoadMatrix(MATRIX_VIEW, v);
        m_ms->LoadIdentity(MATRIX_MODEL);
        m_ms->SetRenderMatrix();
        m_hub->m_view_matrix = v;
        // The inverse of the view takes camera space back to world space; both matrices are set
        // together so that they describe the same camera.
        m_hub->m_camera_matrix = nsEffectMath::InverseOrZero(v);
    }

    stOptions m_options;
    bool m_ok = false;
    std::string m_dir;
    char m_cwd[4096] = {};
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    // Stays null without cars, as do m_csv, m_pool and m_shadows.
    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clCarFBOManager> m_pool;
    std::unique_ptr<clShadowManager> m_shadows;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clEffectManager> m_hub;
};
