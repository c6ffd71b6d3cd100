// The three finish camera paths: 600 records at 60 Hz each, orbiting the car
// from its front to its rear, and the file bytes for any record list (tests
// write short, damaged and oversized-count files through it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nsMkdata {

struct stFinishCamRecord {
    float eye[3];
    float target[3];
    float roll;
};

constexpr int FINISH_CAM_RECORDS = 600;

// Path k = 0..2 of the sample data.
std::vector<stFinishCamRecord> FinishCamPath(int k);
// The file: i32 count, then the records (little-endian).
std::string FinishCamBytes(int32_t count, const std::vector<stFinishCamRecord>& records);
// Writes data/finish/camera/finish_cam1.bin .. finish_cam3.bin below root.
bool WriteFinishCameras(const std::string& root, std::string& error);

}  // namespace nsMkdata
