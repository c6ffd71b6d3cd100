// Read-only views of the records of a "BIKE" motion container, checked once by
// OpenMotionContainer like the model views (see ModelFormat.h).
#pragma once

#include "draw/ModelFormat.h"

// One key track: keys of {time in frames, value, extra values...}, times
// ascending. A track without keys reads as absent.
class MTNTrack : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 12 };
    int valuesPerKey() const { return i32(0x00); }
    int keyCount() const { return i32(0x04); }
    // k must lie below keyCount.
    float keyTime(int k) const { return *this ? key(k)[0] : 0.0f; }
    float keyValue(int k) const { return *this ? key(k)[1] : 0.0f; }

private:
    const float* key(int k) const {
        return reinterpret_cast<const float*>(m_base + u32(0x08)) +
               static_cast<long>(k) * (1 + valuesPerKey());
    }
};

class MTNNode : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 72, TRACK_COUNT = 9 };
    MDLTransform base() const { return transform(0x00); }
    // Channel c in MDLTransform order; null when the channel is constant.
    MTNTrack track(int c) const;
};

class MTNNodeEntry : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 8 };
    const char* name() const { return clRecordView::name(0x00); }
    MTNNode node() const { return MTNNode(m_base, u32(0x04)); }
};

class MTNRoot : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 20 };
    // Motions longer than this many frames are refused as damaged.
    static constexpr float MAX_FRAME_RANGE = 100000.0f;
    float startFrame() const { return f32(0x00); }
    float endFrame() const { return f32(0x04); }
    float frameRate() const { return f32(0x08); }
    // 0 when the file gives no node table.
    int nodeCount() const {
        const int n = i32(0x0c);
        return (n > 0 && u32(0x10) != 0) ? n : 0;
    }
    MTNNodeEntry node(int i) const {
        if (i < 0 || i >= nodeCount()) return MTNNodeEntry();
        return MTNNodeEntry(m_base, u32(0x10) + static_cast<uint32_t>(i) * MTNNodeEntry::SIZE);
    }
};

// The root of a motion held in data[0, size), or a null view when the header
// or any record is damaged, or the frame range is reversed, not finite or
// longer than MAX_FRAME_RANGE.
MTNRoot OpenMotionContainer(const char* data, unsigned size);
