/*
 * Loads a recorded camera path and turns it into one record per displayed frame. Init decodes the
 * file into a local list, then moves it over unchanged at 60 frames per second or interpolates
 * between neighbours in steps of getFramePer. m_frameCount keeps the number of records read,
 * whatever the resampled length.
 */
#include "seq/ProductCamera.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "system/AppSystem.h"

namespace {

constexpr std::streamoff kCountSize = 4;
constexpr std::streamoff kRecordSize = sizeof(stCamData);

int32_t ReadI32(const unsigned char* b) {
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

float ReadF32(const unsigned char* b) {
    // The bytes are joined by value, so the host's byte order does not matter, and memcpy
    // reinterprets the bits without breaking the aliasing rules.
    const uint32_t bits = static_cast<uint32_t>(ReadI32(b));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

stCamData Decode(const unsigned char* b) {
    stCamData d;
    for (int k = 0; k < 3; ++k) {
        d.eye[k] = ReadF32(b + 4 * k);
        d.target[k] = ReadF32(b + 12 + 4 * k);
    }
    d.roll = ReadF32(b + 24);
    return d;
}

stCamData Lerp(const stCamData& a, const stCamData& b, float f) {
    stCamData d;
    for (int k = 0; k < 3; ++k) {
        d.eye[k] = a.eye[k] + (b.eye[k] - a.eye[k]) * f;
        d.target[k] = a.target[k] + (b.target[k] - a.target[k]) * f;
    }
    d.roll = a.roll + (b.roll - a.roll) * f;
    return d;
}

}  // namespace

void clProductCamera::Init(const char* path) {
    char name[256];
    std::snprintf(name, sizeof name, "%s", path ? path : "");
    m_frameCount = 0;
    m_readPos = 0;
    m_camData.clear();

    std::vector<stCamData> src;
    std::ifstream in(name, std::ios::binary);
    if (in.is_open() && in.good()) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0, std::ios::beg);
        unsigned char buf[kRecordSize];
        if (size >= kCountSize && in.read(reinterpret_cast<char*>(buf), kCountSize)) {
            const int32_t count = ReadI32(buf);
            m_readPos = static_cast<int32_t>(kCountSize);
            if (count > 0) {
                // The count comes from the file: never trust it past what the
                // file holds, or a damaged header allocates gigabytes of zeros.
                const std::streamoff whole = (size - kCountSize) / kRecordSize;
                // A 100-byte file with a count of 10 holds (100 - 4) / 28 = 3 whole records, so n
                // is 3 and the last 12 bytes are ignored.
                const int32_t n = static_cast<std::streamoff>(count) < whole ? count : static_cast<int32_t>(whole);
                src.reserve(static_cast<size_t>(n));
                for (int32_t k = 0; k < n && in.read(reinterpret_cast<char*>(buf), kRecordSize); ++k) {
                    src.push_back(Decode(buf));
                    m_readPos += static_cast<int32_t>(kRecordSize);
                }
                m_frameCount = static_cast<int32_t>(src.size());
            } else {
                m_readPos = 0;
            }
        }
    }
    if (m_frameCount < 1) return;

    const clAppSystem* sys = clAppSystem::getInstance();
    if (!sys || sys->getFrameRate() == 60) {
        m_camData = std::move(src);
        return;
    }
    const float s = sys->getFramePer();
    // A zero or NaN step would never move through the records; the path then stays empty although
    // m_frameCount is set.
    if (!(s > 0.0f)) return;
    const int n = m_frameCount;
    // Three records at a step of 0.5 give t = 0.5, 1 and 1.5; t = 2 stops, because record 3 would
    // be needed as its neighbour.
    for (float t = s;; t += s) {
        const int i = static_cast<int>(t);
        if (!(i < n && i + 1 < n)) break;
        m_camData.push_back(Lerp(src[i], src[i + 1], t - static_cast<float>(i)));
    }
}
