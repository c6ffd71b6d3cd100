// clSpriteManager: collects the sprite entries of one 2D layer per frame into
// a fixed pool (begin, entry, end), sorts them by depth (stably: equal depths
// keep their order) and draws them in batches of up to eight quads that
// share picture, mask, colours, blend mode and depth flags. Nothing is
// allocated between construction and destruction.
#pragma once

#include <memory>

#include "common/ImageResourceManager.h"
#include "common/SpriteRootEntry.h"

class clSpriteManager {
public:
    using em2DLayerId = nsSpriteLayer::em2DLayerId;

    // The pooled copy of one entry; uv and maskUv already scaled by the
    // picture's normalised size, blendMode already resolved.
    struct stDrawEntry {
        int image = -1;
        int maskImage = -1;
        float corner[4][3] = {};
        float depth = 0.0f;
        float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        float maskUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        float modulateColor[4] = {1, 1, 1, 1};
        float offsetColor[4] = {0, 0, 0, 0};
        bool depthTest = false;
        bool depthWrite = false;
        int blendMode = 0;
        float stereoDepth = 0.0f;
        em2DLayerId layer = nsSpriteLayer::LAYER_BG;
    };
    enum { DRAW_BUFFER_COUNT = 16, BATCH_QUADS = 8 };

    explicit clSpriteManager(int count);  // count 0: refuses every entry
    ~clSpriteManager();

    bool begin();
    bool entry(clSpriteRootEntry& e);
    bool entryAfter(clSpriteRootEntry& e);  // at the front, also outside begin/end
    bool end();
    bool sort();
    bool sortStereoVisual();
    void freeDrawEntry();
    bool loadScene(nsImage::emSceneID scene);
    bool freeScene(nsImage::emSceneID scene);
    static float getLayer3DRatio(em2DLayerId layer);
    static bool setNegate(bool on);  // returns the previous mode

    // viewWidth x viewHeight: the viewport (below 1: the screen size);
    // width x height: the sprites' coordinate space (below 1: the viewport).
    void draw(int viewWidth, int viewHeight, int width, int height);
    void drawDepth(int viewWidth, int viewHeight, int width, int height);
    void drawInner(int viewWidth, int viewHeight, int width, int height, bool depthPass);

    int getDrawCount() const;                      // records in the draw list
    long getRefusedCount() const;                  // entries refused for a full pool, ever
    const stDrawEntry* getDrawEntry(int i) const;  // in list order; null past the end

    // The framework's default manager, used wherever a null manager is given.
    static clSpriteManager* getDefault();
    static void setDefault(clSpriteManager* manager);
    // Told of every list a manager draws (not the depth pass), before it is
    // drawn: the screen tool records what a screen's own managers show. None
    // by default.
    using tdDrawWatcher = void (*)(const clSpriteManager& manager);
    static void setDrawWatcher(tdDrawWatcher watcher);

    bool collecting = false;
    bool sortEntries = true;
    bool sortStereo = false;
    bool setViewport = true;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
