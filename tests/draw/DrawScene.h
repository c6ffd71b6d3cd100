// A GL scene for model drawing tests: a 64x64 context, the render state,
// matrix stacks, texture table, light control and draw manager, in a temp
// working directory where the test writes its models. The draw manager's
// permutations are built only when the test wrote the shader sources first.
#pragma once

#include <memory>
#include <string>

#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "graphics/mesh/MeshVBO.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "support/TestSupport.h"
#include "system/LightControl.h"

namespace nsTest {

class clDrawScene {
public:
    explicit clDrawScene(bool shaders = false) : cwd(dir.path()) {
        if (!gl.ok()) return;
        if (shaders) {
            std::string error;
            nsMkdata::Write("draw/shader", dir.path(), error);
        }
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        lights.reset(new clLightControl);
        dm.reset(new clDrawManager);
        view.reset(new clQVVIEW(0, 0, 64, 64, 60.0f, 1.0f, 100.0f));
        view->setClearColor(0, 0, 0, 1);
        clear();
    }
    ~clDrawScene() {
        dm.reset();
        lights.reset();
        qvDestoryTextureControler();
        clQVVIEW::active = nullptr;
        ms.reset();
        rs.reset();
    }
    bool ok() const { return gl.ok(); }

    // Clears the frame and makes the view active again.
    void clear() {
        view->setupView();
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    std::string write(const std::string& rel, const nsMkdata::stModelDesc& d) {
        std::string error;
        nsMkdata::WriteDataFile(dir.path(), rel, nsMkdata::WriteModelContainer(d), error);
        return rel;
    }
    std::string write(const std::string& rel, const nsMkdata::stMotionDesc& d) {
        std::string error;
        nsMkdata::WriteDataFile(dir.path(), rel, nsMkdata::WriteMotionContainer(d), error);
        return rel;
    }
    // What every drawing pass must leave behind.
    bool clean() const {
        return dm->currentMaterial == nullptr && dm->currentShader == nullptr &&
               GetGLUseProgramValue() == 0 && g_mesh_attribute == 0 && !glIsEnabled(GL_VERTEX_ARRAY) &&
               !glIsEnabled(GL_COLOR_ARRAY);
    }

    clGLTestContext gl{64, 64};
    clTempDir dir;
    clScopedCwd cwd;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clQVVIEW> view;

private:
    static unsigned GetGLUseProgramValue() {
        GLint p = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &p);
        return static_cast<unsigned>(p);
    }
};

// A box mesh with one vertex colour everywhere.
inline nsMkdata::stMeshDesc ColouredBox(float size, float r, float g, float b, float a, int material) {
    nsMkdata::stMeshDesc m = nsMkdata::BoxMesh(size, size, size, material);
    const size_t n = m.positions.size() / 3;
    for (size_t i = 0; i < n; ++i) m.colors.insert(m.colors.end(), {r, g, b, a});
    return m;
}

}  // namespace nsTest
