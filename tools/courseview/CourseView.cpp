#include "courseview/CourseView.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ScreenSize.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "game/ghost/Ghost.h"
#include "gamerun/GameRun.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/Map.h"
#include "seq/RaceScene.h"
#include "system/CreateHitData.h"
#include "system/Graphics.h"
#include "system/LightControl.h"
#include "system/ProgramEntry.h"

namespace nsCourseView {

bool ParseOptions(int argc, char** argv, stOptions* o, std::string* error) {
    const char* usage =
        "usage: courseview 1..4|Chicago|London|SanFrancisco|NewYork [--frames N] [--shot-every N] [--out "
        "STEM]";
    o->course = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            o->frames = std::atoi(argv[++i]);
        } else if (a == "--shot-every" && i + 1 < argc) {
            o->shotEvery = std::atoi(argv[++i]);
        } else if (a == "--out" && i + 1 < argc) {
            o->out = argv[++i];
        } else if (int c = nsGameRun::ParseCourse(a)) {
            o->course = c;
        } else {
            return *error = usage, false;
        }
    }
    if (o->course < 1 || o->course > 4 || o->frames < 1 || o->shotEvery < 0) return *error = usage, false;
    return true;
}

namespace {

// The drawing singletons the race scene and the cars expect of the program.
struct stPresentation {
    stPresentation() {
        SCREEN_W = SCREEN_REAL_W = SCREEN_RENDER_W = WIDTH;
        SCREEN_H = SCREEN_REAL_H = SCREEN_RENDER_H = HEIGHT;
        config.reset(new clConfig);
        config->USE_CAR_SHADER = false;  // the fixed pipeline: no shader files needed
        ApplyFrameBufferObjectOverrides(WIDTH, HEIGHT, WIDTH, HEIGHT, false, 0);
        targets.reset(new clFrameBufferObjectManager);
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        textures = qvCreateTextureControler() == 1;
        lights.reset(new clLightControl);
        dm.reset(new clDrawManager);
        csv.reset(new clCSVObjectManager(64u));
        pool.reset(new clCarFBOManager);
        graphics.reset(new clGraphics);
    }
    ~stPresentation() {
        graphics.reset();
        pool.reset();
        csv.reset();
        dm.reset();
        lights.reset();
        if (textures) qvDestoryTextureControler();
        ms.reset();
        rs.reset();
        targets.reset();
        config.reset();
    }
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    bool textures = false;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clCarFBOManager> pool;
    std::unique_ptr<clGraphics> graphics;
};

}  // namespace

stResult Run(const stOptions& o) {
    stResult res;
    for (const char* d : {"save0", "save0/tmp", "save1", "save1/tmp"}) mkdir(d, 0755);
    stPresentation pres;
    clCreateHitData hit;
    std::string failed;
    if (!hit.load(failed)) return res.error = "missing hit data " + failed, res;
    clGame game;
    clGhost ghost;
    game.ClearAll(GAME_MODE_SINGLE, static_cast<enGameCourseId>(o.course));
    if (!nsGameRun::FillDefaultSlots(o.course, 1)) return res.error = "no default players", res;
    game.SetSConfigPlay(false);
    ek::SConfigPlay config = game.m_configPlay;
    game.CSeqInit(config);
    if (game.m_initStatus.bSetUp || game.m_initStatus.bDoubleInitialize)
        return res.error = "race engine refused", res;
    game.m_raceActive = true;
    {
        clRaceScene scene({4, static_cast<enGameCourseId>(o.course), false, false, false, false, false});
        const int own = game.m_pcbId >= 0 && game.m_pcbId <= 3 ? game.m_pcbId : 0;
        for (int e = 0; e < 8; ++e) {
            clCarConstructParam p;
            p.SetCarId(e == 0 ? enGameCarId(config.MyCar.CarType.eCarId) : enGameCarId(1 + e % 8));
            scene.CreateCar(e == 0 ? own : GAME_ENTRY_GHOST + e - 1, p, e == 0);
        }
        scene.SetupFirst();
        scene.StartRace();
        for (int frame = 1; frame <= o.frames; ++frame) {
            nsGameRun::Frame(frame, 200);
            for (int e = 0; e < clRaceCarParam::kEntryNum; ++e)
                if (game.m_carParam.m_dispValid[e])
                    scene.SetCarParam(e, game.m_carParam.m_disp[e], game.m_carParam.m_effect[e]);
            const ek::SInfoCarCamera* cam = game.m_carParam.GetSInfoCarCamera();
            scene.SetCameraParam(cam->fFov * 57.29578f, 1000000.0f, cam->fNear > 0 ? cam->fNear : 1.0f);
            scene.SetViewMatrix(cam->mCamera);
            scene.Update();
            scene.Draw();
            glFinish();
            if (o.shotEvery > 0 && frame % o.shotEvery == 0) {
                char name[32];
                std::snprintf(name, sizeof name, "_%04d.bmp", frame);
                const std::string path = o.out + name;
                // Read from the window's frame, which the scene drew.
                pres.graphics->saveBufferBMP(path.c_str(), nullptr, 0, 0, WIDTH, HEIGHT);
                res.shots.push_back(path);
            }
            res.areas.push_back(scene.GetMap() ? scene.GetMap()->GetAreaIndex() : -1);
            res.frames = frame;
            const int state = game.m_playState.eState;
            if (state == ek::EPlayState_TimeUp || state == ek::EPlayState_Goal) break;
        }
    }
    game.m_raceFinished = true;
    game.m_raceActive = false;
    game.CSeqEnd();
    res.ok = true;
    return res;
}

}  // namespace nsCourseView
