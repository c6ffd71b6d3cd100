// The nitro gauge: a frame with one bottle per nitro of the race, a fire
// burst over the bottle in use, and the caution banner the console shows
// near the goal while a nitro is still unused.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "seq/util/menu/common/2DAnimeBase.h"

class clNitro : public cl2DAnimeBase {
public:
    explicit clNitro(float x);
    ~clNitro() override;
    void Change(int state) override;
    void Update() override;
    void Draw() override { anime->draw(false); }
};

class clNitroManager {
public:
    static constexpr int kBottleNum = 3;

    clNitroManager();
    ~clNitroManager();
    clNitroManager(const clNitroManager&) = delete;
    clNitroManager& operator=(const clNitroManager&) = delete;

    void StartNitro();
    void EndNitro();
    void Goal();
    void Update();
    void Draw();

    std::unique_ptr<clSpriteAnime> gauge;
    std::unique_ptr<clSpriteAnime> fire;
    clNitro* bottles[kBottleNum] = {nullptr, nullptr, nullptr};
    int count = 0;
    int remaining = 0;
    bool appeared = false;
    bool burningSeen = false;
    bool goal = false;
};

class clNitroCaution {
public:
    clNitroCaution();
    ~clNitroCaution();
    clNitroCaution(const clNitroCaution&) = delete;
    clNitroCaution& operator=(const clNitroCaution&) = delete;

    void Start();
    void Stop();
    bool IsStart() const { return started; }
    void Update();
    void Draw();

    bool started = false;
    clSpriteAnime anime;
};
