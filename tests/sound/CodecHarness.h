// Drives one codec directly over its parameter area, as the mixing block does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/core/KlarCoreCodec.h"

namespace nsSoundFixture {

class clCodecHarness {
public:
    explicit clCodecHarness(const char (&id)[5]) : m_id(KlarFourCC(id)) {
        klarCoreCodecQuit();
        klarCoreCodecInit();
        klarCoreCodecRegisterDefault();
        m_info = klarCoreCodecFind(m_id);
        std::memset(m_area, 0, sizeof(m_area));
    }
    // As the core does on release: the codec gives back what its init took.
    ~clCodecHarness() { Quit(); }
    void Quit() {
        if (m_live && m_info->pQuitFunc) m_info->pQuitFunc(m_area);
        m_live = false;
    }
    clCodecHarness(const clCodecHarness&) = delete;
    clCodecHarness& operator=(const clCodecHarness&) = delete;

    // Keeps copies of the data: the codec reads it in place.
    int32_t Init(const std::string& header, const std::string* body = nullptr, bool stream = false) {
        m_header = header;
        if (body) m_body = *body;
        std::memset(&attr, 0, sizeof(attr));
        Quit();
        const int32_t r = m_info->pInitFunc(m_area, m_header.data(), uint32_t(m_header.size()),
                                            body ? m_body.data() : nullptr,
                                            uint32_t(body ? m_body.size() : 0), stream, &attr);
        m_live = r >= 0;
        return r;
    }
    int32_t InitStream(const std::string& header, uint32_t ringBytes) {
        std::string ring(ringBytes, '\0');
        return Init(header, &ring, true);
    }

    struct stDecoded {
        uint32_t frames;
        uint32_t flag;
        std::vector<float> data;  // need x 8, or need x the packed frame size
        uint32_t stride = 8;
        float at(uint32_t frame, int channel) const { return data[size_t(frame) * stride + channel]; }
    };
    // frameFloats 0: the mixing buffers' 8-slot frames; else packed frames.
    stDecoded Decode(uint32_t need, uint32_t frameFloats = 0) {
        const uint32_t stride = frameFloats ? frameFloats : 8;
        stDecoded d{0, 0, std::vector<float>(size_t(need) * stride, 99.0f), stride};
        KLAR_CODEC_RUNTIME_ATTR request = {d.data.data(), need, frameFloats};
        d.frames = m_info->pDecodeFunc(m_area, &request, &d.flag);
        return d;
    }
    uint32_t Writable() { return m_info->pGetWritableStreamDataSizeFunc(m_area); }
    uint32_t Add(const std::string& bytes, uint32_t flag = 0) {
        return m_info->pAddStreamDataFunc(m_area, bytes.data(), uint32_t(bytes.size()), flag);
    }
    void* area() { return m_area; }

    KLAR_CODEC_INITIAL_ATTR attr{};

private:
    uint32_t m_id;
    const KLAR_CODEC_INFO* m_info;
    alignas(16) uint8_t m_area[256];
    std::string m_header, m_body;
    bool m_live = false;  // the last init took buffers that a quit gives back
};

}  // namespace nsSoundFixture
