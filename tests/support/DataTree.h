// The generated data tree of a test that runs the game in a work folder.
// ./test.sh generates the whole tree once per run and names it in
// RG_DATA_TREE, and names a folder in RG_DATA_CACHE where every other tree a
// test asks for (the whole tree without some writers, or one writer's files)
// is generated once, by the first test that needs it: a test copies a tree
// in a fraction of a second instead of generating its own (seconds, many
// more under a sanitizer, and every test is a process of its own). Without
// them (a test program run by hand) the test generates the tree itself.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace nsTest {

namespace nsDataTreeDetail {

inline bool CopyTree(const std::string& from, const std::string& dir, std::string& error) {
    boost::system::error_code ec;
    boost::filesystem::create_directories(dir, ec);
    const stRunResult r = Run({"/bin/cp", "-a", from + "/.", dir});
    if (r.status == 0) return true;
    error = "cannot copy the data tree " + from + ": " + r.err;
    return false;
}

// Holds an exclusive lock on a file for its lifetime (released by the kernel
// if the test dies), so that one test generates a cached tree while the
// others that want it wait.
class clFileLock {
public:
    explicit clFileLock(const std::string& path)
        : m_fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~clFileLock() {
        if (m_fd >= 0) close(m_fd);
    }
    clFileLock(const clFileLock&) = delete;
    clFileLock& operator=(const clFileLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A file name for a cache key: long keys (a long skip list) by their hash.
inline std::string KeyName(const std::string& key) {
    if (key.size() <= 100) return key;
    uint64_t h = 1469598103934665603ull;  // FNV-1a: the same in every test program
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return key.substr(0, 60) + "-" + std::to_string(h);
}

}  // namespace nsDataTreeDetail

// The tree `write` makes, into `dir` (made if missing); false with a message.
// `key` names that tree among the cached ones (letters, digits, '-', '_'):
// one key, one writer, so a cached copy is what `write` would make here. The
// cached tree is never written to after it is complete.
inline bool WriteCachedTree(const std::string& dir, std::string& error, const std::string& key,
                            const std::function<bool(const std::string&, std::string&)>& write) {
    const char* cache = std::getenv("RG_DATA_CACHE");
    if (!cache || !*cache) return write(dir, error);
    const std::string tree = std::string(cache) + "/" + nsDataTreeDetail::KeyName(key);
    {
        nsDataTreeDetail::clFileLock lock(tree + ".lock");
        if (!lock.held()) return write(dir, error);
        boost::system::error_code ec;
        if (!boost::filesystem::is_directory(tree, ec)) {
            // Complete or absent: a test killed while generating leaves only
            // the partial folder, which the next one starts again.
            const std::string partial = tree + ".partial";
            boost::filesystem::remove_all(partial, ec);
            boost::filesystem::create_directories(partial, ec);
            if (!write(partial, error)) {
                boost::filesystem::remove_all(partial, ec);
                return false;
            }
            boost::filesystem::rename(partial, tree, ec);
            if (ec) {
                error = "cannot keep the data tree " + tree + ": " + ec.message();
                return false;
            }
        }
    }
    return nsDataTreeDetail::CopyTree(tree, dir, error);
}

// The whole sample tree into `dir` (made if missing); false with a message.
inline bool WriteDataTree(const std::string& dir, std::string& error) {
    const char* tree = std::getenv("RG_DATA_TREE");
    if (!tree || !*tree) return nsMkdata::WriteAll(dir, error);
    if (nsDataTreeDetail::CopyTree(tree, dir, error)) return true;
    error += " (RG_DATA_TREE)";
    return false;
}

// The sample tree without the writers named in `skip`, as
// nsMkdata::WriteAll(dir, error, skip) writes it.
inline bool WriteDataTree(const std::string& dir, std::string& error, const std::vector<std::string>& skip) {
    if (skip.empty()) return WriteDataTree(dir, error);
    std::string key = "all-but";
    for (const std::string& name : skip) {
        key += '-';
        for (char c : name) key += (c == '/' ? '_' : c);
    }
    return WriteCachedTree(dir, error, key, [&skip](const std::string& to, std::string& why) {
        return nsMkdata::WriteAll(to, why, skip);
    });
}

// The files of the writers `names`, as nsMkdata::Write writes them into an
// empty folder one after the other (a writer may read what the ones before
// it wrote).
inline bool WriteDataTreeOf(const std::vector<std::string>& names, const std::string& dir, std::string& error) {
    std::string key = "only";
    for (const std::string& name : names) {
        key += '-';
        for (char c : name) key += (c == '/' ? '_' : c);
    }
    return WriteCachedTree(dir, error, key, [&names](const std::string& to, std::string& why) {
        for (const std::string& name : names)
            if (!nsMkdata::Write(name, to, why)) {
                why = name + ": " + why;
                return false;
            }
        return true;
    });
}
inline bool WriteDataTreeOf(const std::string& name, const std::string& dir, std::string& error) {
    return WriteDataTreeOf(std::vector<std::string>{name}, dir, error);
}

}  // namespace nsTest
