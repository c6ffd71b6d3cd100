/*
 * Draws cars into the graphics object's frame buffer, either eight in a row or one at a chosen
 * distance and angle, and reads the picture back as a BMP file or a single pixel. ParseOptions
 * turns the command line into the options that DrawSingle takes. The scene's constructor builds
 * the managers that all drawing shares. Each draw creates its cars, then runs Begin, DrawCar for
 * each car, and End; Begin clears the buffer, so a new draw replaces the last picture. SaveBMP and
 * Pixel read whatever the latest draw left there, so they belong after one.
 */
#include "carview/CarView.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarFBOManager.h"
#include "system/Graphics.h"
#include "system/LightControl.h"
#include "system/ProgramEntry.h"

namespace nsCarView {

// Stops at the first problem with a message in error; fields parsed before it keep their new
// values. Reading starts at argv + 1, so argc must be at least 1.
bool ParseOptions(int argc, char** argv, stOptions* o, std::string* error) {
    std::vector<std::string> a(argv + 1, argv + argc);
    size_t i = 0;
    if (i < a.size() && a[i] == "showroom") {
        o->showroom = true;
        ++i;
    } else if (i + 1 < a.size() && a[i] == "car") {
        o->showroom = false;
        o->car = std::atoi(a[i + 1].c_str());
        i += 2;
        // atoi gives 0 for text that does not start with a number, so this check rejects that too.
        // The comma operator stores the message first and then yields the false that is returned.
        if (o->car < 1 || o->car > 8) return *error = "car id must be 1 to 8", false;
    } else {
        // A lone "car" also ends here, because the branch above wants an argument after it.
        return *error =
                   "usage: carview showroom [OUT] | car ID [--parts c,v,a,f,w,b,wh] [--distance D] [--turn "
                   "DEG] [OUT]",
               false;
    }
    for (; i < a.size(); ++i) {
        if (a[i] == "--parts" && i + 1 < a.size()) {
            int v[7];
            char c;
            std::istringstream in(a[++i]);
            // Six times a number and one separator character of any kind, then a seventh number
            // alone: 1,2,3,4,5,6,7 fills v[0] to v[6]. Text after the seventh is ignored.
            for (int k = 0; k < 7; ++k)
                if (!(in >> v[k]) || (k < 6 && !(in >> c))) return *error = "--parts wants seven ids", false;
            o->parts = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
        } else if (a[i] == "--distance" && i + 1 < a.size()) {
            o->distance = static_cast<float>(std::atof(a[++i].c_str()));
        } else if (a[i] == "--turn" && i + 1 < a.size()) {
            o->turn = static_cast<float>(std::atof(a[++i].c_str()));
        } else if (a[i].rfind("--", 0) == 0) {
            // An option that lacks its value, such as a final --turn, falls through to this
            // message as well.
            return *error = "unknown option " + a[i], false;
        } else {
            // With several plain arguments the last one wins.
            o->out = a[i];
        }
    }
    return true;
}

struct clScene::stPimpl {
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clCarFBOManager> pool;
    std::unique_ptr<clGraphics> graphics;
    std::unique_ptr<clQVVIEW> view;
    bool textures = false;

    void Begin(float fovy) {
        graphics->getBuffer()->bind(false);
        // The view is rebuilt for each draw because the field of view differs: 30 for the
        // showroom, 8 for a single car.
        view.reset(new clQVVIEW(0, 0, WIDTH, HEIGHT, fovy, 5.0f, 3000.0f));
        view->setClearColor(0.35f, 0.4f, 0.45f, 1.0f);
        view->setupView();
        // glClear leaves the depth buffer alone while depth writes are masked, so the mask has to
        // be opened first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lights->setup();
    }
    // Alpha meshes are drawn once, after the passes of every car and while the buffer is still
    // bound. glFinish then waits until GL has completed the picture.
    void End() {
        dm->drawAlphaMesh();
        glFinish();
        graphics->getBuffer()->unbind();
    }
    // The matrix is set before Update, and Update runs once before the four passes, which go in
    // ascending order.
    static void DrawCar(clCarDisp2& car, const clMatrix44f& m) {
        car.SetMatrix(m);
        car.Update();
        for (int pass : {0, 1, 2, 3}) car.Draw(clCarDispInterface::emDrawID(pass));
    }
};

clScene::clScene() : m_p(new stPimpl) {
    // The global screen sizes take the picture's size before any of the managers below is created.
    SCREEN_W = SCREEN_REAL_W = SCREEN_RENDER_W = WIDTH;
    SCREEN_H = SCREEN_REAL_H = SCREEN_RENDER_H = HEIGHT;
    m_p->config.reset(new clConfig);
    m_p->config->USE_CAR_SHADER = false;  // the fixed pipeline: the viewer loads no shader files
    ApplyFrameBufferObjectOverrides(WIDTH, HEIGHT, WIDTH, HEIGHT, false, 0);
    m_p->targets.reset(new clFrameBufferObjectManager);
    m_p->rs.reset(new clRenderState);
    m_p->ms.reset(new clMatrixStack);
    m_p->textures = qvCreateTextureControler() == 1;
    m_p->lights.reset(new clLightControl);
    clLightControl::stLightSet& set = m_p->lights->getSet(0);
    // A fourth position component of 0 is OpenGL's form of a directional light: the other three
    // give a direction, here mostly from above.
    const float dif[4] = {0.65f, 0.65f, 0.62f, 1}, amb[4] = {0.42f, 0.42f, 0.45f, 1},
                spe[4] = {0.5f, 0.5f, 0.5f, 1}, pos[4] = {0.3f, 1.0f, 0.6f, 0};
    for (int k = 0; k < 4; ++k) {
        set.light[0].color[0][k] = dif[k];
        set.light[0].color[1][k] = amb[k];
        set.light[0].color[2][k] = spe[k];
        set.light[0].position[k] = pos[k];
    }
    m_p->dm.reset(new clDrawManager);
    m_p->csv.reset(new clCSVObjectManager(16u));
    m_p->pool.reset(new clCarFBOManager);
    m_p->graphics.reset(new clGraphics);
}

// Tears everything down in the reverse of the constructor's order. Member destructors alone would
// not release the texture controller, which goes between the lights and the matrix stack, and only
// when its creation returned 1. Anything added to the constructor needs its mirrored place here.
clScene::~clScene() {
    m_p->view.reset();
    // This pointer is static and outlives the scene, so it is cleared to keep it from referring to
    // the destroyed view.
    clQVVIEW::active = nullptr;
    m_p->graphics.reset();
    m_p->pool.reset();
    m_p->csv.reset();
    m_p->dm.reset();
    m_p->lights.reset();
    if (m_p->textures) qvDestoryTextureControler();
    m_p->ms.reset();
    m_p->rs.reset();
    m_p->targets.reset();
    m_p->config.reset();
}

// The tables are read by column: car 6, at k = 5, gets colour 6, vinyl 16, aero 1, fin 2, wing 3,
// bonnet 1 and wheel 10.
void clScene::DrawShowroom() {
    // Car k in colour k; two aero bodies, all three wings, several wheel families.
    const int vinyl[8] = {2, 5, 12, 3, 1, 16, 8, 14}, aero[8] = {1, 2, 1, 1, 2, 1, 1, 1},
              fin[8] = {1, 1, 2, 1, 1, 2, 1, 1}, wing[8] = {1, 2, 3, 1, 2, 3, 1, 1},
              bonnet[8] = {1, 2, 3, 4, 5, 1, 2, 3}, wheel[8] = {1, 2, 5, 6, 8, 10, 12, 1};
    // Owns the cars until after End, so they all still exist when the alpha meshes are drawn.
    std::vector<std::unique_ptr<clCarDisp2>> cars;
    for (int k = 0; k < 8; ++k)
        cars.emplace_back(new clCarDisp2(
            clCarConstructParam(false, enGameCarId(k + 1), enCarPartsBodyColorId(k + 1),
                                enCarPartsVinylId(vinyl[k]), enCarPartsAeroId(aero[k]),
                                enCarPartsFinId(fin[k]), enCarPartsWingId(wing[k]),
                                enCarPartsBonnetId(bonnet[k]), enCarPartsWheelId(wheel[k]), false),
            true, -1));
    m_p->Begin(30.0f);
    clMatrix44f look;
    CreateLookAtMatrix(&look, -30.0f, 70.0f, 175.0f, 0.0f, 4.0f, 0.0f, 0, 1, 0);
    m_p->ms->LoadMatrix(MATRIX_VIEW, look);
    for (int k = 0; k < 8; ++k) {
        clMatrix44f m;
        // Centres the row on x = 0 with 26 units between neighbours: k = 0 stands at -91 and k = 7
        // at 91.
        m[12] = (k - 3.5f) * 26.0f;
        stPimpl::DrawCar(*cars[static_cast<size_t>(k)], m);
    }
    m_p->End();
}

// The view matrix stays the identity, so the car is moved instead of the camera: 8 units down and
// o.distance along negative z, the direction an OpenGL camera looks.
int clScene::DrawSingle(const stOptions& o) {
    clCarConstructParam p;
    p.SetCarId(enGameCarId(o.car));
    p.SetParts(o.parts);
    p.SetScreenEnv(true);
    clCarDisp2 car(p, false, 0);
    m_p->Begin(8.0f);
    m_p->ms->LoadIdentity(MATRIX_VIEW);
    const float a = o.turn * 3.14159265f / 180.0f;
    clMatrix44f m;
    // A rotation about the y axis, stored by columns. A turn of 90 gives m[2] = -1 and m[8] = 1,
    // so the car's x axis points away from the camera.
    m[0] = std::cos(a);
    m[2] = -std::sin(a);
    m[8] = std::sin(a);
    m[10] = std::cos(a);
    m[13] = -8.0f;
    m[14] = -o.distance;
    stPimpl::DrawCar(car, m);
    m_p->End();
    // Read after DrawCar, so the value comes from a car that has been updated and drawn at this
    // distance.
    return car.GetLodLv();
}

bool clScene::SaveBMP(const std::string& path) {
    m_p->graphics->getBuffer()->bind(false);
    m_p->graphics->saveBufferBMP(path.c_str(), nullptr, 0, 0, WIDTH, HEIGHT);
    m_p->graphics->getBuffer()->unbind();
    // The result is judged by the file itself: true means that something at this path can be
    // opened for reading.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

std::vector<int> clScene::Pixel(int x, int y) {
    // Starts at zero, so a read that GL rejects with an error returns four zeros.
    unsigned char p[4] = {0, 0, 0, 0};
    m_p->graphics->getBuffer()->bind(false);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts y from the bottom row upwards, so y = 0 is the lowest line of the picture.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    m_p->graphics->getBuffer()->unbind();
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace nsCarView
