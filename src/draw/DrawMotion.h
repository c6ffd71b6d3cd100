// clDrawMotion: plays one motion file on the animated nodes of a model
// instance. At construction every track of every node the motion shares with
// the instance is baked into one value per whole frame, so playback is an
// index and a blend. The frame is set directly or shifted toward a target by
// at most one frame interval per call; it never loops.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "draw/DrawNamedNode.h"
#include "draw/MotionFormat.h"

class clMotion;

class clDrawMotion {
public:
    struct stMotionData {
        MDLTransform base;  // the value of every channel without a track
        bool constant;      // no channel has a track
        // Per channel in MDLTransform order: a value per frame from the start
        // frame to one past the end frame; empty for a channel without a track.
        std::vector<float> samples[MTNNode::TRACK_COUNT];
    };

    // nodes: the instance's motion-node list (only names are read). An
    // interval of 0 or below plays at the motion's own frame rate.
    clDrawMotion(std::vector<clDrawNamedNode>& nodes, const char* path, float frame, float interval);
    ~clDrawMotion();
    clDrawMotion(const clDrawMotion&) = delete;
    clDrawMotion& operator=(const clDrawMotion&) = delete;

    void setFrameInterval(float interval);  // ignored unless above 0
    void setFrame(float frame);
    void setFrameToStart();
    void setFrameToEnd();
    void setFrameByRate(float rate);  // 0 the start, 1 the end
    void shiftFrame(float frame);
    void shiftFrameToStart();
    void shiftFrameToEnd();
    void shiftFrameByRate(float rate);

    // The local transform of node `index` of the list at the current frame;
    // false, out untouched, when the motion does not drive that node.
    bool getTransform(int index, MDLTransform* out) const;

    const MTNRoot* getRoot() const { return root; }
    float getStartFrame() const { return startFrame; }
    float getEndFrame() const { return endFrame; }
    float getFrameInterval() const { return frameInterval; }
    float getFrame() const { return frame; }
    int getFrameIndex() const { return frameIndex; }
    float getFrameFraction() const { return frameFraction; }
    int getMotionNodeCount() const { return static_cast<int>(motionData.size()); }

    // Rounding of targets to a tenth of a frame: trunc(10x + 0.6) / 10.
    static float round1(float x);

private:
    float clampFrame(float f) const;
    void storeFrame(float f);
    void shiftTo(float target);

    std::unique_ptr<clMotion> motion;
    const MTNRoot* root = nullptr;
    float startFrame = 0.0f;
    float endFrame = 0.0f;
    float frameInterval = 0.0f;
    float frame = 0.0f;
    int frameIndex = 0;
    float frameFraction = 0.0f;
    std::map<int, stMotionData> motionData;
};
