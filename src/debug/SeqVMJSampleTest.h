// The stereoscopic sample test: shows the five-view interleaved test picture
// over the whole screen with the program's own stereoscopic output off, so
// that the monitor's optics separate the views woven into the picture.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "system/Fiber.h"

namespace nsVMJBitmap {
struct stBitmap {
    int width = 0;
    int height = 0;  // rows, always positive here
    int bpp = 0;     // 24 or 32
    // Bottom-up rows, each padded to four bytes, as GL's default unpack takes them.
    std::vector<uint8_t> pixels;
};
// Reads a Windows bitmap (core or info header, 24 or 32 bits). A top-down
// bitmap is turned bottom-up. False, with nothing read outside `file`, for a
// file cut short, a bad header size or bit depth, a zero or oversized side.
// The info header's sizes go to `log` as the loader has always printed them.
bool Parse(const std::vector<uint8_t>& file, stBitmap* out, std::ostream& log);
}  // namespace nsVMJBitmap

class clSeqVMJSampleTestThread : public clFiber {
public:
    static const char* const PATTERN_FILE;  // "data/other/vmj5view_test_pattern.bmp"

    clSeqVMJSampleTestThread();
    ~clSeqVMJSampleTestThread() override;
    void Draw() override;
    void Run(void*);
    bool LoadData();
    unsigned Texture() const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};

int SeqVMJSampleTest();
