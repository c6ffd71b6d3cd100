// A GL bed for the particle pools and effect managers: the effect pipeline's
// bed with the pools' sample models and textures, a game object for the
// course, and helpers that place the hub's camera as its composite would and
// read an instanced model's per-instance data back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/FastMath.h"
#include "common/MatrixBuilder.h"
#include "common/Random.h"
#include "draw/DrawPrimitiveVBO.h"
#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "race_draw/EffectGLFixture.h"
#include "stage_effect/EffectMath.h"

namespace nsTest {

class clEffectPoolTest : public clEffectGLTest {
protected:
    void SetUp() override {
        fastmath_init();
        clEffectGLTest::SetUp();
        if (!m_ready) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("model/effect_pools", m_dir.path(), error)) << error;
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        Rand::Seed(54);
    }
    void TearDown() override {
        m_hub.reset();
        m_game.reset();
        clEffectGLTest::TearDown();
    }

    clEffectManager& CourseHub(enGameCourseId course) {
        m_game->m_course = course;
        return Hub(course);
    }

    // The hub's view and camera for the next update, as DrawFrameBuffer copies them.
    void Camera(const clVector3f& eye, const clVector3f& target, const clVector3f& up = clVector3f(0, 1, 0)) {
        clMatrix44f v;
        CreateLookAtMatrix(&v, eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
        m_hub->m_view_matrix = v;
        m_hub->m_camera_matrix = nsEffectMath::InverseOrZero(v);
        m_ms->LoadMatrix(MATRIX_VIEW, v);
    }

    // The centre of instance k's vertices.
    static clVector3f InstanceCentre(clDrawPrimitiveVBO& m, int k) {
        std::vector<clVector3>& v = m.mesh.getVertexList();
        clVector3f c;
        const int n = m.vertsPerInstance;
        for (int i = 0; i < n; ++i) {
            const clVector3& p = v[static_cast<size_t>(k * n + i)];
            c += clVector3f(p.x, p.y, p.z) * (1.0f / static_cast<float>(n));
        }
        return c;
    }
    // Colour byte ch (0 red .. 3 alpha) of instance k's first vertex.
    static int InstanceColour(clDrawPrimitiveVBO& m, int k, int ch) {
        return m.mesh.getColorList()[static_cast<size_t>(4 * k * m.vertsPerInstance + ch)];
    }
    // Texture coordinates of instance k's first vertex.
    static clVector2f InstanceUV(clDrawPrimitiveVBO& m, int k) {
        const std::vector<float>& t = m.mesh.getTextureList(0);
        const size_t i = static_cast<size_t>(k * m.vertsPerInstance);
        return clVector2f(t[2 * i], t[2 * i + 1]);
    }

    std::unique_ptr<clGame> m_game;
};

}  // namespace nsTest
