// 2D markers for the rivals behind the player, mostly along the bottom of the
// screen: one sprite per rival with its photo, chosen frame and, for linked
// players, its plate. Its x follows the rival's sideways place on the road,
// its y where the rival would appear on screen, its size and opacity how far
// behind it is; it fades once the rival comes into view.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "common/Vector.h"

// The signed sideways distance of `position` (x and z) from the course line
// at `linePoint`; 0 without a course line.
float getCenterLength(int linePoint, stVector3 position);

class clRivalMarkerBack {
public:
    clRivalMarkerBack(int entry, int photoImage, int frameImage);
    ~clRivalMarkerBack();
    clRivalMarkerBack(const clRivalMarkerBack&) = delete;
    clRivalMarkerBack& operator=(const clRivalMarkerBack&) = delete;

    void SetScale(float s) { scale = s; }
    float GetScale() const { return scale; }
    void SetPosX(float x) { posX = x; }
    float GetPosX() const { return posX; }
    void SetPosY(float y) { posY = y; }
    float GetPosY() const { return posY; }
    void SetPosOldY(float y) { shownY = y; }
    float GetPosOldY() const { return shownY; }
    void SetLineLen(float l) { lineLen = l; }
    float GetLineLen() const { return lineLen; }
    void SetLenZ(float z) { lenZ = z; }
    float GetLenZ() const { return lenZ; }
    void Set3DLength(float d) { depth3D = d; }
    float Get3DLength() const { return depth3D; }
    int GetAlpha() const { return alpha; }
    void SetAlpha(int a);
    void AddAlpha(float d);
    void SubAlpha(float d);
    void SetClip(bool c) { clip = c; }
    bool GetClip() const { return clip; }
    void SetImageReplace(int placeholderImage, int image) { anime->setImageReplace(placeholderImage, image); }
    void Update(float rateX, float rateY);
    void Draw() { anime->draw(false); }

    int entry;
    int alpha = 0;
    int photoImage;
    float posX = 0, posY;
    float shownX = 0, shownY;
    float scale = 1.0f, shownScale = 1.0f;
    float lineLen = 0, lenZ = 0, depth3D = 0;
    bool initialised = false;
    bool clip = true;
    std::unique_ptr<clSpriteAnime> anime;
};

class clRivalMarkerBackManager {
public:
    static constexpr int kEntryNum = 11;

    clRivalMarkerBackManager();
    ~clRivalMarkerBackManager();
    clRivalMarkerBackManager(const clRivalMarkerBackManager&) = delete;
    clRivalMarkerBackManager& operator=(const clRivalMarkerBackManager&) = delete;

    void SetImageReplace(int entry, int placeholderImage, int image);
    float CalcAdvantage(float rivalRemaining) const;
    float CalcMyCarVecZDist(const clVector3f& point) const;
    float CalcMyCarLineDist(const clVector3f& point) const;
    void Update();
    void Draw();

    clRivalMarkerBack* markers[kEntryNum] = {};
    int alphaStep = 32;
    float cameraBack = 1.0f;
    float scaleMax = 0, scaleMin = 0;
    float farLead = 0, nearLead = 0;
    float courseLength = 0;
    float xRate = 0, yRate = 0;
    float alphaFullLead = 0, alphaZeroLead = 0;
    float linkedAlphaFullLead = 0, linkedAlphaZeroLead = 0;
    float viewCone = 0;
    float linkedFarLead = 0, linkedNearLead = 0;
    float linkedScale = 1.0f;
    float depthFarLead = 0, depthNearLead = 0;
    float slowStartLead = 15, slowFullLead = 70, linkedSlowFullLead = 180;
    bool firstUpdate = true;
    bool lapCourse = false;
    float heading[3] = {0, 0, 1};
};
