// mkdtemp for the benchmark and fuzz programs, whose folder goes when the
// program exits: several of them write a sample data tree of a few hundred
// megabytes, and a CI run starts every one of them.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace nsTest {

namespace nsScratchDetail {
inline std::vector<std::string>& Dirs() {
    static std::vector<std::string> s_dirs;
    return s_dirs;
}
inline pid_t& Owner() {
    static pid_t s_owner = 0;
    return s_owner;
}
inline void RemoveAll() {
    // A forked child that exits leaves its parent's folders alone.
    if (getpid() != Owner()) return;
    for (const std::string& dir : Dirs()) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}
}  // namespace nsScratchDetail

inline char* ScratchDtemp(char* templ) {
    char* dir = mkdtemp(templ);
    if (!dir) return nullptr;
    std::vector<std::string>& dirs = nsScratchDetail::Dirs();
    if (nsScratchDetail::Owner() == 0) {
        nsScratchDetail::Owner() = getpid();
        std::atexit(nsScratchDetail::RemoveAll);
    }
    dirs.push_back(dir);
    return dir;
}

}  // namespace nsTest
