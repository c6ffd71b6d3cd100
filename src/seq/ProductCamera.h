// clProductCamera: one recorded finish camera path, played back around the
// player's car after the goal. Paths are recorded at 60 Hz; Init resamples
// them so that one record is played per frame at the current frame rate.
#pragma once

#include <cstdint>
#include <vector>

// One camera record, also its 28-byte layout in the file (car space).
struct stCamData {
    float eye[3];
    float target[3];
    float roll;  // degrees
};
static_assert(sizeof(stCamData) == 28, "stCamData is the file's record");

class clProductCamera {
public:
    // Reads the path: an i32 count, then that many records (little-endian).
    // A missing or unreadable file leaves a count of 0 and no records; a
    // file shorter than its count gives the records it holds whole.
    void Init(const char* path);

    // Records read from the file (60 Hz frames); not changed by resampling.
    int32_t GetFrameCount() const { return m_frameCount; }
    int32_t GetReadPosition() const { return m_readPos; }
    // The path as played, one record per frame at the current frame rate.
    const std::vector<stCamData>& GetCamData() const { return m_camData; }

private:
    int32_t m_frameCount = 0;
    int32_t m_readPos = 0;
    std::vector<stCamData> m_camData;
};
