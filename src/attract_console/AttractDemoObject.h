// The attract demo's stand-alone 3D objects: the big title cone with its
// lettering, the two title-letter models, a driver face and the looping
// showcase background. Each offers start, slow motion, one frame's update
// and draw; the demo calls them once per frame, update before draw.
#pragma once

#include <memory>

#include "common/Matrix.h"
#include "common/SpriteAnime.h"
#include "common/SpriteManager.h"
#include "draw/DrawObject.h"

class clDrawMotion;

// The big cone; its lettering texture is swapped for the language's.
class clAttractDemoObject {
public:
    static constexpr const char* kModel = "data/model/attract/bo_big_cone_at.bin";
    static constexpr const char* kMotion = "data/model/attract/bo_big_cone_at_m.bin";
    static constexpr const char* kOwnLettering = "big_cone_moji.dds";
    static constexpr const char* kLettering = "data/model/attract/jp/big_cone_moji_jp.dds";

    clAttractDemoObject();
    ~clAttractDemoObject();
    clAttractDemoObject(const clAttractDemoObject&) = delete;
    clAttractDemoObject& operator=(const clAttractDemoObject&) = delete;

    void Start();
    void SetSlow(float interval);  // 0 or below keeps the interval in force
    void Update();
    // Drawn while its motion runs, also before Start.
    void Draw();

    const clDrawMotion* motion() const;
    bool started() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;

public:
    clDrawObject model;  // declared last: destroyed before the motion

private:
    void SwapLettering();
};

// The title letters: the first model plays and holds its last pose, the
// second replaces it and disappears when its motion ends.
class clAttractDemoFont {
public:
    static constexpr const char* kModel1 = "data/model/attract/jp/moji1_3dmax.bin";
    static constexpr const char* kMotion1 = "data/model/attract/jp/moji1_3dmax_m.bin";
    static constexpr const char* kModel2 = "data/model/attract/jp/moji2_3dMAX.bin";
    static constexpr const char* kMotion2 = "data/model/attract/jp/moji2_3dMAX_m.bin";

    clAttractDemoFont();
    ~clAttractDemoFont();
    clAttractDemoFont(const clAttractDemoFont&) = delete;
    clAttractDemoFont& operator=(const clAttractDemoFont&) = delete;

    void Start1();
    void Start2();
    void SetSlow(float interval);   // the second letters
    void SetSlow1(float interval);  // the first letters
    void SetMat(const clMatrix44f& m);
    void SetPos(float x, float y, float z);
    void Update();
    void Draw();

    const clDrawMotion* motion1() const;
    const clDrawMotion* motion2() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;

public:
    clDrawObject model1;
    clDrawObject model2;  // destroyed first
};

// A driver face: a model with its motion and a second, still model that the
// face change would show.
class clAttractDemoFace {
public:
    clAttractDemoFace(const char* model, const char* motion, const char* model2);
    ~clAttractDemoFace();
    clAttractDemoFace(const clAttractDemoFace&) = delete;
    clAttractDemoFace& operator=(const clAttractDemoFace&) = delete;

    void Start();
    void Stop();
    void Update();
    // Draws with m multiplied onto the model matrix; nothing unless started.
    void Draw(const clMatrix44f& m);
    void SetChangeFlag(bool on);
    void SetMat(const clMatrix44f& m);

    const clDrawMotion* motion() const;
    bool started() const;
    bool changed() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_pimpl;

public:
    clDrawObject model1;
    clDrawObject model2;  // destroyed first
};

// The showcase background: a looping clip drawn through its own sprite
// manager into the viewport in force. The sprite animation class is final,
// so the clip is a member rather than a base.
class clAttractDemoBG {
public:
    static constexpr int kFile = 2;
    static constexpr int kManagerEntries = 32;

    clAttractDemoBG();
    ~clAttractDemoBG();
    clAttractDemoBG(const clAttractDemoBG&) = delete;
    clAttractDemoBG& operator=(const clAttractDemoBG&) = delete;

    void Update();
    void Draw();

    std::unique_ptr<clSpriteManager> manager;
    clSpriteAnime anime;  // bound to `manager`, destroyed before it
};
