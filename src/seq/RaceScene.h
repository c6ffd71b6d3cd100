// clRaceScene turns one race into pictures: it owns the course map and light,
// the traffic, the breakable objects, the cars (through its car manager), the
// HUD and its camera view, creates the scene-wide singletons those use, and
// blinks the view and nitro lamps of the steering drive during the race.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "engine/ekSConfigPlay.h"
#include "engine/ekSInfo.h"
#include "engine/ekSPlay.h"
#include "game/GameEnum.h"
#include "race_draw/CarManager.h"

class clBOManager;
class clCarDisp2;
class clMap;
class clOtherCarManager;
class clTestCarDisp;
class clCarConstructParam;

class clRaceScene {
public:
    struct stConstructParam {
        int m_kind;  // 4 races and test runs, 1 attract demo; not read here
        enGameCourseId m_course;
        bool m_use_console;
        bool m_use_post_effect;
        bool m_use_shadow;
        bool m_use_test_car;
        bool m_is_attract;
    };

    explicit clRaceScene(const stConstructParam& param);
    ~clRaceScene();
    clRaceScene(const clRaceScene&) = delete;
    clRaceScene& operator=(const clRaceScene&) = delete;

    void CreateCar(int entry, const clCarConstructParam& param, bool own);
    void CreateCar(int entry, clCarDisp2* disp, const clCarConstructParam& param, bool own);
    void SetCarParam(int entry, const ek::SInfoCarDisp& disp, const ek::SInfoCarEffect& effect);
    void SetCameraParam(float fovy, float far_clip, float near_clip);
    void SetViewMatrix(const clMatrix44f& m);
    void SetupFirst();
    void StartReady();
    void StartRace();
    void SetFinish(ek::EPlayState state);
    void SetFinishZ(float z);
    void SetFinishRanking(ek::EPlayState state);
    void SetFinishRankingZ(float z);
    void SetTimeUp();
    void SetDraw2D(bool on);
    bool GetDraw2D() const;
    void SetMapAnd2dDrawFlag(bool on);
    bool GetMapAnd2dDrawFlag() const;
    void SetBreakObjectDrawFlag(bool on);
    bool GetBreakObjectDrawFlag() const;
    void SetPreDraw(bool on);

    void Update();
    void Draw();
    void DrawFirst();

    clCarManager& GetCarManager();
    const clCarManager& GetCarManager() const;
    clMap* GetMap();
    clBOManager* GetBoManager();
    const clMatrix44f& GetViewMatrix() const;
    const clMatrix44f& GetProjectionMatrix() const;
    bool GetSConfigCarType(int entry, ek::SConfigCarType* out) const;
    void SetImageReplaceRivalMarkerBack(int entry, int image, int replacement);

    // Read by tests and the developer runs.
    clTestCarDisp& GetTestCarDisp();
    bool IsRaceRunning() const;
    bool IsOnlyOwnCar() const;

    void (*m_draw_hook)(void*) = nullptr;  // the attract demo's background drawing
    void* m_draw_hook_data = nullptr;

    // The showcase's stage: a square floor at the attract state's product
    // background place and turn, in its tint, drawn while the showcase runs.
    void UpdateProductBg();
    struct stProductBg {
        clMatrix44f world;
        float colour[4] = {1, 1, 1, 1};
        float halfSize = 0;  // 0: none
    };
    const stProductBg& GetProductBg() const { return m_product_bg; }

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;

    void DrawStartScene();
    void DrawMap();
    void DrawOtherCar();
    void DrawCar();
    void DrawDestroyObject();
    void DrawEffect();
    void DrawEndScene();
    void DrawProductBg();
    stProductBg m_product_bg;

    // The scene's background traffic (null in the attract demo), for tools and tests.
public:
    clOtherCarManager* GetOtherCarManager();
};
