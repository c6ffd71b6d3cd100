// Plays bytes as an effect file: checked and fixed up as a copy of exactly
// the input, then built through the loader from a scratch file, started and
// stepped 120 times at 1/60 s, its particles rendered without a vertex
// buffer (so without GL). Shared by the fuzz target and the test that
// replays its seeds. Runs in the working directory it is given.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "file/FileManager.h"
#include "particle/Effect.h"
#include "particle/XclBinary.h"

namespace nsTestXcl {

// Returns the check's result for the bytes.
inline int ExerciseXclb(const std::string& dir, const uint8_t* data, size_t size) {
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size ? size : 1]);
    if (size) std::memcpy(copy.get(), data, size);
    const int code = XCL_SetupBinaryFileData(size ? copy.get() : nullptr, static_cast<unsigned>(size));
    const std::string path = dir + "/fuzz.xclb";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    clFileManager files;
    {
        clEffect effect(path.c_str());
        effect.setBaseRotate(0.3f);
        effect.setBaseTrans(1, 2, 3);
        effect.requestPlaying();
        clMatrix44f view;
        view.m[14] = -10;
        const clVector3f camera(0, 0, 10), origin(0, 0, 0);
        const clMatrix44f identity;
        for (int i = 0; i < 120; ++i) {
            effect.SetWorldMatrix(identity);
            effect.Exec(1.0f / 60);
            effect.Draw(camera, origin, view);
        }
    }
    std::remove(path.c_str());
    return code;
}

}  // namespace nsTestXcl
