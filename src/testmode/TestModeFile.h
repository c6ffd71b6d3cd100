// Little-endian payloads of the store's save files: a writer that packs the
// fields in layout order and a reader that unpacks them. A payload shorter
// than its layout reads its missing fields as 0.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nsTestModeFile {

class clWriter {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    void u32(uint32_t v) { Put(v, 4); }
    void i32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
    void u64(uint64_t v) { Put(v, 8); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Put(bits, 4);
    }
    void bytes(const unsigned char* p, size_t n) { m_bytes.insert(m_bytes.end(), p, p + n); }
    // Through the save system's writer that never removes the last good copies.
    // Inside a clSavesLater scope of this thread the payload is handed on and
    // true returned at once; a failure then prints its line when it happens.
    bool save(const std::string& name) const;

private:
    void Put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    std::vector<unsigned char> m_bytes;
};

// While one lives, the saves this thread makes are written on a thread of
// their own, one after the other in the order made, so the frames go on.
// Each is the save system's ordinary write: its power-loss guarantees hold.
// Every other save, every load and the end of the process wait for them
// first, so a file always ends with its latest record and a reader finds it.
class clSavesLater {
public:
    clSavesLater();
    ~clSavesLater();
    clSavesLater(const clSavesLater&) = delete;
    clSavesLater& operator=(const clSavesLater&) = delete;
};

// Waits until every save handed on is written; false when one of them failed
// since the last wait.
bool WaitSaves();

class clReader {
public:
    // False when no copy of the file passes its checks.
    bool load(const std::string& name, size_t layoutSize);
    uint8_t u8() { return static_cast<uint8_t>(Get(1)); }
    uint32_t u32() { return static_cast<uint32_t>(Get(4)); }
    int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(Get(4))); }
    uint64_t u64() { return Get(8); }
    float f32() {
        const uint32_t bits = static_cast<uint32_t>(Get(4));
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    const unsigned char* take(size_t n) {
        const unsigned char* p = m_bytes.data() + m_pos;
        m_pos += n;
        return p;
    }

private:
    uint64_t Get(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n && m_pos + i < m_bytes.size(); ++i)
            v |= static_cast<uint64_t>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += n;
        return v;
    }
    std::vector<unsigned char> m_bytes;  // always the whole layout, zero-filled
    size_t m_pos = 0;
};

}  // namespace nsTestModeFile
