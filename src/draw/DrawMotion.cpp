/*
 * Plays a motion file on a model's named nodes. The constructor matches nodes to the file by name
 * and samples their tracks once per whole frame, so getTransform() only blends two neighbouring
 * samples. The set and shift methods move the current frame, and storeFrame() splits it into the
 * sample index and fraction that getTransform() reads. Each path keeps the frame between
 * startFrame and endFrame, and the sample lookup relies on that.
 */
#include "draw/DrawMotion.h"

#include <cmath>
#include <cstring>

#include "draw/Motion.h"
#include "common/FrameRate.h"

namespace {

// The track's value at frame y: held before the first key and after the
// last, linear between. Frames ascend, so the key cursor only moves forward.
class clTrackSampler {
public:
    // Keeps a reference, so the track must outlive the sampler.
    explicit clTrackSampler(const MTNTrack& t) : m_track(t), m_count(t.keyCount()) {}
    float at(float y) {
        while (m_key + 1 < m_count && m_track.keyTime(m_key + 1) <= y) ++m_key;
        if (y < m_track.keyTime(0)) return m_track.keyValue(0);
        if (m_key + 1 >= m_count) return m_track.keyValue(m_count - 1);
        const float t0 = m_track.keyTime(m_key), t1 = m_track.keyTime(m_key + 1);
        const float v0 = m_track.keyValue(m_key), v1 = m_track.keyValue(m_key + 1);
        // The cursor has stopped at a key at or before y whose successor lies after y, so t1 - t0
        // is above zero even when keys share a time. Keys of 1 at frame 0 and 3 at frame 10 give 2
        // at frame 5.
        return v0 + (v1 - v0) * (y - t0) / (t1 - t0);
    }

private:
    const MTNTrack& m_track;
    int m_count;
    int m_key = 0;
};

}  // namespace

// Snaps a positive frame to tenths: 2.33 gives trunc(23.9) and so 2.3, 2.36 gives trunc(24.2) and
// so 2.4.
float clDrawMotion::round1(float x) { return std::trunc(10.0f * x + 0.6f) * 0.1f; }

clDrawMotion::clDrawMotion(std::vector<clDrawNamedNode>& nodes, const char* path, float frame_,
                           float interval)
    : motion(new clMotion(path)) {
    root = motion->getRoot();
    // With no root, motionData stays empty and getTransform() returns false for every index.
    if (!root) return;
    startFrame = root->startFrame();
    endFrame = root->endFrame();

    const clFrameRate* app = clFrameRate::getInstance();
    if (interval > 0.0f) {
        const float per = app ? app->getFramePer() : 1.0f;
        frameInterval = std::trunc(interval * 10.0f * per + 0.6f) * 0.1f;
    } else {
        const float rate = app ? static_cast<float>(app->getFrameRate()) : 60.0f;
        // Motion frames per application frame, in tenths: a motion at 30 played at 60 gives
        // trunc(5.6) * 0.1 = 0.5.
        frameInterval = std::trunc(10.0f / rate * root->frameRate() + 0.6f) * 0.1f;
    }
    storeFrame(clampFrame(round1(frame_)));

    // One sample per whole frame, plus one past the end for the last blend.
    const int samples = static_cast<int>(endFrame - startFrame) + 2;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].name) continue;
        for (int n = 0; n < root->nodeCount(); ++n) {
            const MTNNodeEntry entry = root->node(n);
            if (std::strcmp(entry.name(), nodes[i].name) != 0) continue;
            const MTNNode node = entry.node();
            // Keyed by the position in nodes, the index getTransform() expects.
            stMotionData& d = motionData[static_cast<int>(i)];
            d.base = node.base();
            // Stays true when the node has no track; getTransform() then returns the base alone.
            d.constant = true;
            for (int c = 0; c < MTNNode::TRACK_COUNT; ++c) {
                const MTNTrack track = node.track(c);
                if (!track) continue;
                d.constant = false;
                clTrackSampler sampler(track);
                d.samples[c].resize(static_cast<size_t>(samples));
                for (int k = 0; k < samples; ++k)
                    d.samples[c][k] = sampler.at(startFrame + static_cast<float>(k));
            }
            break;  // the first entry of a name wins
        }
    }
}

clDrawMotion::~clDrawMotion() { motionData.clear(); }

float clDrawMotion::clampFrame(float f) const {
    // Applied after rounding by the callers, as rounding can pass the end: 10.36 becomes 10.4 and
    // is brought back to 10.36.
    if (f < startFrame) return startFrame;
    if (f > endFrame) return endFrame;
    return f;
}

void clDrawMotion::storeFrame(float f) {
    frame = f;
    const float offset = frame - startFrame;
    frameIndex = static_cast<int>(std::trunc(offset));
    frameFraction = offset - static_cast<float>(frameIndex);
}

void clDrawMotion::shiftTo(float target) {
    // Moves one interval at most and stops on the target: from 9.8 with interval 0.5, a target of
    // 10 gives 10, not 10.3.
    if (target > frame)
        storeFrame(std::fmin(target, frame + frameInterval));
    else if (target < frame)
        storeFrame(std::fmax(target, frame - frameInterval));
}

void clDrawMotion::setFrameInterval(float interval) {
    if (interval > 0.0f) frameInterval = interval;
}

void clDrawMotion::setFrame(float f) { storeFrame(clampFrame(round1(f))); }
void clDrawMotion::setFrameToStart() { storeFrame(startFrame); }
void clDrawMotion::setFrameToEnd() { storeFrame(endFrame); }
void clDrawMotion::setFrameByRate(float rate) {
    storeFrame(clampFrame(round1(startFrame + (endFrame - startFrame) * rate)));
}
void clDrawMotion::shiftFrame(float f) { shiftTo(clampFrame(round1(f))); }
void clDrawMotion::shiftFrameToStart() { shiftTo(clampFrame(round1(startFrame))); }
void clDrawMotion::shiftFrameToEnd() { shiftTo(clampFrame(round1(endFrame))); }
void clDrawMotion::shiftFrameByRate(float rate) {
    shiftTo(clampFrame(round1(startFrame + (endFrame - startFrame) * rate)));
}

bool clDrawMotion::getTransform(int index, MDLTransform* out) const {
    const auto it = motionData.find(index);
    if (it == motionData.end() || !out) return false;
    const stMotionData& d = it->second;
    *out = d.base;
    if (d.constant) return true;
    float channel[MTNNode::TRACK_COUNT];  // the nine floats in MDLTransform order
    std::memcpy(channel, out, sizeof channel);
    for (int c = 0; c < MTNNode::TRACK_COUNT; ++c) {
        const std::vector<float>& s = d.samples[c];
        // A channel without a track keeps its base value.
        if (s.empty()) continue;
        // At the last frame of a 0 to 30 motion this reads samples 30 and 31, the extra one made
        // by the constructor.
        const float a = s[static_cast<size_t>(frameIndex)], b = s[static_cast<size_t>(frameIndex) + 1];
        channel[c] = a + (b - a) * frameFraction;
    }
    std::memcpy(out, channel, sizeof channel);
    return true;
}
