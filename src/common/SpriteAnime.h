// clSpriteAnime: plays one animation file and hands the parts of its current
// frame to a sprite manager. update steps the clock once per game frame;
// draw shows the frame current when the last update began. Single pictures
// of the file can be replaced by another image, an atlas rectangle or an
// object, and re-layered or given their own stereoscopic depth.
#pragma once

#include <map>

#include "common/SpriteAnimeHeader.h"
#include "common/SpriteAnimeReplace.h"
#include "common/SpriteManager.h"

typedef int ANM;  // play mode; bit 7 (128) runs backwards

// final: owners delete it through its own type; the replace interface has no
// virtual destructor.
class clSpriteAnime final : public clSpriteAnimeReplace {
public:
    enum : unsigned {
        FLAG_NOT_LOADED = 1u << 0,
        FLAG_RANGE_ERROR = 1u << 1,
        FLAG_BOUND = 1u << 14,
        FLAG_HIDDEN = 1u << 15,
    };

    explicit clSpriteAnime(clSpriteManager* manager = nullptr);
    clSpriteAnime(const clSpriteAnime& other);
    clSpriteAnime& operator=(const clSpriteAnime&) = delete;
    ~clSpriteAnime();

    void setAnime(int index, ANM mode, int start, int count, int interval);
    void setAnime(ANM mode, int start, int count, int interval);
    void setAnime(const void* bytes, int size, ANM mode, int start, int count, int interval);
    void update();
    void anime();
    void stop();
    bool isBound() const { return (flags & FLAG_BOUND) != 0; }
    void clrBound() { flags &= ~FLAG_BOUND; }
    explicit operator bool() const { return (flags & 0xFFu) == 0; }
    int getFrames() const;
    int getFrame() const;
    void setAnimeSkipFrame(bool on) { skipFrame = on; }

    void setPosition(float x, float y) override;
    void setPosition(float x, float y, float z);
    void setZ(float z) override { position[2] = z; }
    void setScale(float x, float y) override;
    void setRotate(float radians) { rotate = radians; }
    void setColorTransform(int mulR, int mulG, int mulB, int mulA, int addR, int addG, int addB,
                           int addA) override;
    void setLayer(clSpriteManager::em2DLayerId l) { layer = l; }
    clSpriteManager::em2DLayerId getLayer() const { return layer; }
    void setStereoVisualZ(float z) { stereoVisualZ = z; }
    static void setDefaultStereoVisualZ(float z) { default_stereo_visual_z_ = z; }
    static float getDefaultStereoVisualZ() { return default_stereo_visual_z_; }

    void setImageReplace(int id, int imageId);
    void setImageReplaceUV(int id, int uvRow);
    void setImageReplace(int id, clSpriteAnimeReplace* object);
    void setImageLayer(int id, clSpriteManager::em2DLayerId l);
    void clearImageLayer(int id);
    void setImageStereoVisualZ(int id, float z);
    void clearImageStereoVisualZ(int id);

    void loadSprite();
    void freeSprite();
    void draw(bool after);

    unsigned getFlags() const { return flags; }
    ANM getMode() const { return mode; }

private:
    bool acquire(int index);
    bool start(int start, int count, int interval);
    const stSpriteAnimePart* parts(int frame, int* count) const;
    template <class Fn>
    void forEachPictureId(Fn fn) const;

    clSpriteManager* manager;
    int fileIndex = 0;
    bool ownsData = false;
    char* data = nullptr;
    const stSpriteAnimeHeader* header = nullptr;
    unsigned headerSize = 0;
    ANM mode = 2;
    unsigned flags = FLAG_NOT_LOADED;
    int runStart = 0;
    int runCount = 0;
    int rangeFirst = 0;  // lowest frame of the range, whichever way it runs
    int interval = 1;
    bool skipFrame = true;
    int drawFrame = 0;
    int frame = 0;
    int remaining = 0;
    float timer = 0.0f;
    float scale[2] = {1, 1};
    float rotate = 0.0f;
    float position[3] = {0, 0, 0};
    int colorTransform[8] = {256, 256, 256, 256, 0, 0, 0, 0};
    float stereoVisualZ;
    clSpriteManager::em2DLayerId layer = nsSpriteLayer::LAYER_BG;
    std::map<int, int> imageReplace;
    std::map<int, clSpriteAnimeReplace*> objectReplace;
    std::map<int, float> imageStereoVisualZ;
    std::map<int, clSpriteManager::em2DLayerId> imageLayer;

    static float default_stereo_visual_z_;
};
