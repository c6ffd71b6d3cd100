// A fixed-up effect image held by a test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "mkdata/XclbFile.h"
#include "particle/XclBinary.h"

namespace nsTestXcl {

// The constructor fixes up bytes in place and the accessors return pointers into it, so the image
// must outlive those pointers and bytes must not be resized.
struct stImage {
    explicit stImage(const nsMkdata::stXclbDesc& d) {
        const std::string b = nsMkdata::WriteXclb(d);
        bytes.assign(b.begin(), b.end());
        // Reports a refused image but goes on, as ASSERT cannot be used in a constructor.
        EXPECT_EQ(XCL_SetupBinaryFileData(bytes.data(), static_cast<unsigned>(bytes.size())), 0);
    }
    const stXCLBinaryData* h() const { return reinterpret_cast<const stXCLBinaryData*>(bytes.data()); }
    const stXCLEmitterLoadParam* emitters() const { return XclEmitters(h()); }
    const stXCLParticleLoadParam* particles() const { return XclParticles(h()); }

    std::vector<unsigned char> bytes;
};

}  // namespace nsTestXcl
