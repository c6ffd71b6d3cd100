// Loads bytes as London's course line, from the start-up cache and from the
// file, and tracks an entry along it. Shared by the fuzz target and the test
// that replays its seeds. Runs in the working directory it is given.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "game/LineManager.h"

namespace nsTestLine {

// Returns the point count of the line loaded from the file.
inline uint32_t Exercise(const std::string& dir, const uint8_t* data, size_t size) {
    mkdir((dir + "/data").c_str(), 0755);
    mkdir((dir + "/data/line").c_str(), 0755);
    const std::string path = dir + "/data/line/line_london.bin";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    uint32_t count = 0;
    for (bool cached : {true, false}) {
        if (cached) clLineManager::Initialize();
        clLineManager line(GAME_COURSE_LONDON);
        if (!cached) count = line.m_pointCount;
        line.EntryPoint(0, false);
        line.EntryPoint(1, true);
        for (int i = 0; i < 8; ++i) {
            const clVector3f p = line.GetPos(i * 3);
            line.SetPos(0, p);
            line.SetPos(1, p);
            line.Update();
            (void)line.SearchPoint(p, i - 2, i, 3);
            (void)line.GetAttribute(i * 7 - 3);
        }
        line.ResearchAll();
        // Leave the cache empty so the file path runs next.
        std::remove(path.c_str());
        clLineManager::Initialize();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    return count;
}

}  // namespace nsTestLine
