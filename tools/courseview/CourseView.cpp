#include "courseview/CourseView.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ScreenSize.h"
#include "common/GroundColl.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "engine/ekCAreaProcessor.h"
#include "engine/ekCMachine.h"
#include "engine/ekSCamInfo.h"
#include "engine/ekSeq.h"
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
#include "race_draw/BOManager.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/EffectManager.h"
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
        "STEM] [--roadside] [--nitro F0:F1] [--view 1|3] [--no-post] [--effects] [--start-point N]";
    o->course = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            o->frames = std::atoi(argv[++i]);
        } else if (a == "--shot-every" && i + 1 < argc) {
            o->shotEvery = std::atoi(argv[++i]);
        } else if (a == "--out" && i + 1 < argc) {
            o->out = argv[++i];
        } else if (a == "--roadside") {
            o->roadside = true;
        } else if (a == "--nitro" && i + 1 < argc) {
            int f0 = 0, f1 = 0;
            char tail = 0;
            if (std::sscanf(argv[++i], "%d:%d%c", &f0, &f1, &tail) != 2 || f0 < 1 || f1 < f0)
                return *error = usage, false;
            o->nitroFrom = f0;
            o->nitroTo = f1;
        } else if (a == "--view" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v != "1" && v != "3") return *error = usage, false;
            o->view = v == "1" ? 1 : 3;
        } else if (a == "--no-post") {
            o->postEffects = false;
        } else if (a == "--effects") {
            o->effects = true;
        } else if (a == "--start-point" && i + 1 < argc) {
            o->startPoint = std::atoi(argv[++i]);
            if (o->startPoint < 1) return *error = usage, false;
        } else if (int c = nsGameRun::ParseCourse(a)) {
            o->course = c;
        } else {
            return *error = usage, false;
        }
    }
    if (o->course < 1 || o->course > 4 || o->frames < 1 || o->shotEvery < 0) return *error = usage, false;
    return true;
}

void FormationOffset(int k, float* behind, float* side) {
    // Two columns a lane apart, staggered: the first beside the player.
    *behind = 55.0f * static_cast<float>(k - 1);
    *side = (k % 2) ? -32.0f : 32.0f;
}

namespace {

// GL order: the point transformed by m.
clVector3f Transform(const clMatrix44f& m, const clVector3f& p) {
    return clVector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// The player's effect record carried onto a formation car: its points
// through `move` (the player's body to the car's), its velocities turned.
ek::SInfoCarEffect MovedEffect(const ek::SInfoCarEffect& e, const clMatrix44f& move) {
    ek::SInfoCarEffect out = e;
    const clVector3f o = Transform(move, clVector3f());
    auto turn = [&](const clVector3f& v) { return Transform(move, v) - o; };
    for (int w = 0; w < 4; ++w) out.vWheelPos[w] = Transform(move, e.vWheelPos[w]);
    out.vVelocity = turn(e.vVelocity);
    out.vWallSparkPos = Transform(move, e.vWallSparkPos);
    out.vWallSparkDir = turn(e.vWallSparkDir);
    out.vCarSparkPos = Transform(move, e.vCarSparkPos);
    out.vCarSparkDir = turn(e.vCarSparkDir);
    return out;
}

float GroundHeight(const clVector3f& p, float fallback) {
    stVector3 q{p.x, p.y + 50.0f, p.z}, n{0, 1, 0};
    unsigned long attr = 0;
    float y = 0;
    bool nearest = false;
    return clGroundColl::chkPointHeightDifference(0, &q, 100.0f, &y, &n, &attr, &nearest) && !nearest ? y
                                                                                                        : fallback;
}

// The formation's cars: each keeps its offset from the player along the
// course line, stands on the ground, faces along the line and turns its
// wheels as the player's do.
class clFormation {
public:
    // False without a course line or a player record.
    bool Place(const clLineManager& line, int playerPoint, const ek::SInfoCarDisp& player,
               const ek::SInfoCarHit* playerHit, int k, ek::SInfoCarDisp* disp, ek::SInfoCarHit* hit) const {
        const int n = static_cast<int>(line.m_pointCount);
        if (n < 2 || playerPoint < 0 || playerPoint >= n) return false;
        float behind = 0, side = 0;
        FormationOffset(k, &behind, &side);
        const clVector3f p0(player.mBody[12], player.mBody[13], player.mBody[14]);
        // Back along the line from the player, point by point.
        clVector3f at = p0, dir;
        int i = playerPoint;
        float left = behind;
        for (int guard = 0; guard < n; ++guard) {
            const clVector3f& prev = line.GetPos((i - 1 + n) % n);
            clVector3f seg(prev.x - at.x, 0, prev.z - at.z);
            const float len = seg.calcLength();
            if (len > 1e-3f) dir = clVector3f(-seg.x / len, 0, -seg.z / len);
            if (len >= left) {
                if (len > 1e-3f) at = clVector3f(at.x + seg.x * left / len, at.y, at.z + seg.z * left / len);
                break;
            }
            left -= len;
            at = prev;
            i = (i - 1 + n) % n;
        }
        if (dir.calcLength() < 0.5f) {
            const clVector3f& next = line.GetPos((playerPoint + 1) % n);
            dir = clVector3f(next.x - p0.x, 0, next.z - p0.z);
            if (dir.calcLength() < 1e-3f) return false;
            dir.normalize();
        }
        // The player's body axes tell which model axis points forward.
        const clVector3f fwdAxis(player.mBody[8], player.mBody[9], player.mBody[10]);
        const float sign = fwdAxis.x * dir.x + fwdAxis.z * dir.z >= 0 ? 1.0f : -1.0f;
        const clVector3f right(-dir.z, 0, dir.x);
        clVector3f pos(at.x + right.x * side, at.y, at.z + right.z * side);
        const float lift = p0.y - GroundHeight(p0, p0.y);
        pos.y = GroundHeight(pos, at.y) + lift;
        clMatrix44f body;
        // Columns: x to the side, y up, z along the line (or against it).
        const clVector3f z(dir.x * sign, 0, dir.z * sign), x(z.z, 0, -z.x);
        body[0] = x.x, body[1] = x.y, body[2] = x.z;
        body[4] = 0, body[5] = 1, body[6] = 0;
        body[8] = z.x, body[9] = z.y, body[10] = z.z;
        body[12] = pos.x, body[13] = pos.y, body[14] = pos.z;
        const clMatrix44f toBody = player.mBody.inverse();
        *disp = player;
        disp->bVisible = 1;
        disp->mBody = body;
        // The tyre matrices are the body's own (kept with the spin); the
        // wheel records are in the world and move with the body.
        for (int w = 0; w < 4; ++w) disp->mWheel[w] = player.mWheel[w] * toBody * body;
        if (playerHit && hit) {
            *hit = *playerHit;
            const clMatrix44f move = toBody * body;
            for (int v = 0; v < 8; ++v) {
                const clVector3f q = playerHit->vPoint[v];
                const clVector3f r = Transform(move, clVector3f(q.x, p0.y, q.z));
                hit->vPoint[v] = clVector3f(r.x, 0, r.z);
            }
        }
        return true;
    }
};

// The player's car put on the engine's road at course point `target`,
// standing, during the count-down, as if the grid stood there: the course
// line's length from the car's point to the target walked over the engine's
// areas, while its odometer keeps the grid's reading, so that the race's
// distance to the goal runs from there. The line then searches the whole
// course once, without counting a lap. A view tool's shortcut to a stretch
// the race may not reach; the game never moves a car so.
bool MoveToPoint(clLineManager& line, int entry, const clVector3f& car, int target) {
    const int n = static_cast<int>(line.m_pointCount);
    // The engine hands its player out for reading only; its own start step
    // places the car here.
    ek::CMachine* m = const_cast<ek::CMachine*>(ek::CSeq::GetMachine());
    if (!m || !m->Slit.pProc || n < 2 || target >= n) return false;
    int i = line.SearchPointAll(car);
    float length = 0;
    for (; i != target; i = (i + 1) % n) {
        const clVector3f d = line.GetPos((i + 1) % n) - line.GetPos(i);
        length += clVector3f(d.x, 0, d.z).calcLength();
    }
    // The engine's units are a hundredth of the game's.
    ek::SAreaProcessorInfo at = m->Slit.Info;
    const float az = m->Slit.pProc->GetFirstInfo(at, m->Slit.Info.pArea, m->GetAZ() + length * 100.0f);
    ek::SFirstPoint fp;
    fp.nIndex = at.nIndex;
    fp.pArea = at.pArea;
    fp.fAZ = az;
    fp.fOdoBase = m->Slit.fOdo - az;
    fp.fPX = m->Slit.fPX;
    m->SetFirstPos(fp, 0.0f);
    line.m_entry[entry].searchAll = 1;
    line.m_entry[entry].skipLapCheck = 1;
    return true;
}

// A camera standing at the right kerb ahead of the player, looking at the
// car; it moves on ahead once the player has passed it.
class clRoadsideCamera {
public:
    ek::SInfoCarCamera Get(const clLineManager& line, int playerPoint, const clVector3f& car) {
        const int n = static_cast<int>(line.m_pointCount);
        if (n < 2) return ek::SInfoCarCamera{};
        const int ahead = playerPoint < 0 ? 0 : (m_spot - playerPoint + n) % n;
        if (m_spot < 0 || ahead == 0 || ahead > n / 2) m_spot = ((playerPoint < 0 ? 0 : playerPoint) + 2) % n;
        const clVector3f a = line.GetPos(m_spot), b = line.GetPos((m_spot + 1) % n);
        clVector3f dir(b.x - a.x, 0, b.z - a.z);
        if (dir.calcLength() > 1e-3f) dir.normalize();
        const clVector3f eye(a.x - dir.z * 70.0f, a.y + 25.0f, a.z + dir.x * 70.0f);
        const ek::SCamInfo cam = ek::Camlet_FixedPos(geo::CVector3(eye.x * 100, eye.y * 100, eye.z * 100),
                                                     geo::CVector3(car.x * 100, (car.y + 8) * 100, car.z * 100),
                                                     35.0f);
        return cam.Get();
    }

private:
    int m_spot = -1;
};

// The drawing singletons the race scene and the cars expect of the program.
struct stPresentation {
    stPresentation() {
        SCREEN_W = SCREEN_REAL_W = SCREEN_RENDER_W = WIDTH;
        SCREEN_H = SCREEN_REAL_H = SCREEN_RENDER_H = HEIGHT;
        config.reset(new clConfig);
        config->USE_CAR_SHADER = false;  // the cars on the fixed pipeline
        ApplyFrameBufferObjectOverrides(WIDTH, HEIGHT, WIDTH, HEIGHT, false, 0);
        targets.reset(new clFrameBufferObjectManager);
        shaders.reset(new clShaderManager);  // the effect passes' programs
        nsEffectHooks::Install();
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
        shaders.reset();
        targets.reset();
        config.reset();
    }
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    std::unique_ptr<clShaderManager> shaders;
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
    // The placement files, read once at start-up as the program does.
    clBOManager::Initialize();
    clGame game;
    clGhost ghost;
    // Time Attack: the race runs a whole lap whatever the pilot's pace.
    game.ClearAll(GAME_MODE_TIME_ATTACK, static_cast<enGameCourseId>(o.course));
    if (!nsGameRun::FillDefaultSlots(o.course, 1)) return res.error = "no default players", res;
    game.SetSConfigPlay(false);
    game.m_configPlay.MyCar.eView = o.view == 1 ? ek::EPlayView_InCar : ek::EPlayView_Chase;
    ek::SConfigPlay config = game.m_configPlay;
    game.CSeqInit(config);
    if (game.m_initStatus.bSetUp || game.m_initStatus.bDoubleInitialize)
        return res.error = "race engine refused", res;
    game.m_raceActive = true;
    {
        if (o.effects) {
            // As the configuration's EFFECT_FULL switch: every effect at full rate, rivals included.
            if (clConfig* cfg = clConfig::getInstance()) {
                cfg->SMOKE_RATE_PARM = cfg->SPARK_RATE_PARM = cfg->BLACKMARK_RATE_PARM = cfg->NITRO_FIRE_RATE_PARM =
                    cfg->BURNOUT_RATE_PARAM = 1.0f;
                cfg->RIVAL_CAR_OVER_WRITE = cfg->RIVAL_SMOKE = cfg->RIVAL_SPARK = cfg->RIVAL_BLACKMARK =
                    cfg->RIVAL_NITRO_FIRE = cfg->RIVAL_BURNOUT = true;
            }
        }
        clRaceScene scene(
            {4, static_cast<enGameCourseId>(o.course), false, o.postEffects, true, o.effects, false});
        const int own = game.m_pcbId >= 0 && game.m_pcbId <= 3 ? game.m_pcbId : 0;
        game.m_pcbId = own;
        for (int e = 0; e <= FORMATION_CARS; ++e) {
            clCarConstructParam p;
            p.SetCarId(e == 0 ? enGameCarId(config.MyCar.CarType.eCarId) : enGameCarId(1 + e % 8));
            scene.CreateCar(e == 0 ? own : GAME_ENTRY_GHOST + e - 1, p, e == 0);
        }
        scene.SetupFirst();
        scene.StartRace();
        clFormation formation;
        clRoadsideCamera roadside;
        int moved = o.startPoint > 0 ? 0 : -1;  // the frame the car was moved on
        for (int frame = 1; frame <= o.frames; ++frame) {
            clRaceCarParam& cars = game.m_carParam;
            clLineManager* line = clLineManager::getInstance();
            if (moved == 0 && line && cars.m_dispValid[own]) {
                const ek::SInfoCarDisp& d = cars.m_disp[own];
                if (!MoveToPoint(*line, own, clVector3f(d.mBody[12], d.mBody[13], d.mBody[14]), o.startPoint)) {
                    res.error = "no course point " + std::to_string(o.startPoint);
                    break;
                }
                moved = frame;
            } else if (moved > 0 && frame == moved + 2) {
                line->m_entry[own].searchAll = 0;
            }
            nsGameRun::Frame(frame, 200);
            const clLineManager::stPoint* rec = line ? line->GetPointData(own) : nullptr;
            const int point = rec && rec->active ? rec->pointIndex : -1;
            if (cars.m_dispValid[own]) {
                // The formation cars take the player's records before the hook changes them.
                ek::SInfoCarDisp ownDisp = cars.m_disp[own];
                ek::SInfoCarEffect scripted = cars.m_effect[own];
                if (o.onCarParam) o.onCarParam(frame, own, ownDisp, scripted);
                scene.SetCarParam(own, ownDisp, scripted);
                for (int k = 1; k <= FORMATION_CARS && line; ++k) {
                    const int e = GAME_ENTRY_GHOST + k - 1;
                    if (!formation.Place(*line, point, cars.m_disp[own], cars.m_hitValid[own] ? &cars.m_hit[own] : nullptr,
                                         k, &cars.m_disp[e], &cars.m_hit[e]))
                        continue;
                    cars.m_dispValid[e] = true;
                    cars.m_hitValid[e] = cars.m_hitValid[own];
                    cars.m_effect[e] =
                        MovedEffect(cars.m_effect[own], cars.m_disp[own].mBody.inverse() * cars.m_disp[e].mBody);
                    cars.m_effectValid[e] = cars.m_effectValid[own];
                    if (o.onCarParam) o.onCarParam(frame, e, cars.m_disp[e], cars.m_effect[e]);
                    scene.SetCarParam(e, cars.m_disp[e], cars.m_effect[e]);
                }
            }
            ek::SInfoCarCamera cam = *cars.GetSInfoCarCamera();
            if (o.roadside && line && cars.m_dispValid[own]) {
                const ek::SInfoCarDisp& d = cars.m_disp[own];
                cam = roadside.Get(*line, point, clVector3f(d.mBody[12], d.mBody[13], d.mBody[14]));
            }
            // NITRO held over the chosen frames, passed on as the race fiber does.
            const bool nitro = frame >= o.nitroFrom && frame <= o.nitroTo;
            clMatrix44f view = cam.mCamera;
            if (clEffectManager* fx = clEffectManager::getInstance()) {
                fx->SetBlurParameter(nitro ? 1.0f : 0.0f, 0.6f);
                fx->SetNitroFlag(nitro);
                clMatrix44f world = view.inverse();
                for (int axis = 0; axis < 3; ++axis)
                    for (int k = 0; k < 3; ++k) world[12 + k] += world[4 * axis + k] * fx->m_nitro_offset[axis];
                view = world.inverse();
            }
            game.m_info2DMeter.eView = o.view == 1 ? ek::EPlayView_InCar : ek::EPlayView_Chase;
            const float fovy = cam.fFov * 57.29578f;
            scene.SetCameraParam(fovy, 1000000.0f, cam.fNear > 0 ? cam.fNear : 1.0f);
            scene.SetViewMatrix(view);
            scene.Update();
            const bool drawn = !o.drawFrame || o.drawFrame(frame);
            if (drawn) {
                scene.Draw();
                glFinish();
                if (o.onFrame) o.onFrame(frame, scene);
            }
            if (drawn && o.shotEvery > 0 && frame % o.shotEvery == 0) {
                char name[32];
                std::snprintf(name, sizeof name, "_%04d.bmp", frame);
                const std::string path = o.out + name;
                // Read from the window's frame, which the scene drew.
                pres.graphics->saveBufferBMP(path.c_str(), nullptr, 0, 0, WIDTH, HEIGHT);
                res.shots.push_back(path);
            }
            res.areas.push_back(scene.GetMap() ? scene.GetMap()->GetAreaIndex() : -1);
            res.points.push_back(point);
            res.frames = frame;
            const int state = game.m_playState.eState;
            if (state == ek::EPlayState_TimeUp || state == ek::EPlayState_Goal) break;
        }
    }
    game.m_raceFinished = true;
    game.m_raceActive = false;
    game.CSeqEnd();
    res.ok = res.error.empty();
    return res;
}

}  // namespace nsCourseView
