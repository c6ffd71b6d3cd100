/*
 * Keeps a process-wide table of named writers, runs them in name order and remembers which paths
 * they produced. WriteStages is the core: it clears the record of paths and calls the writers one
 * by one, and those that send their bytes through WriteDataFile fill the record again. WriteStamp
 * turns that record and the binary's checksum into a stamp file, which TreeIsCurrent reads on a
 * later run. A full run therefore goes RemoveStamp, WriteAll, WriteStamp, in that order.
 */
#include "mkdata/Mkdata.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace nsMkdata {
namespace {
// Registrars are static objects in several source files, and their order of construction across
// files is unspecified. A function-local static is built on first use, so the map exists before
// the first of them adds to it.
std::map<std::string, tdWriter>& Registry() {
    static std::map<std::string, tdWriter> s_registry;
    return s_registry;
}
std::set<std::string> l_written;
// A path is added on each write after its first, so three writes of one path leave two entries.
std::vector<std::string> l_rewritten;
}  // namespace

bool WasWritten(const std::string& rel) { return l_written.count(rel) != 0; }
const std::vector<std::string>& RewrittenPaths() { return l_rewritten; }

stWriterRegistrar::stWriterRegistrar(const char* name, tdWriter writer) { Registry()[name] = writer; }

std::vector<std::string> WriterNames() {
    std::vector<std::string> names;
    for (const auto& kv : Registry()) names.push_back(kv.first);
    return names;
}

bool Write(const std::string& name, const std::string& root, std::string& error) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        error = "no writer named " + name;
        return false;
    }
    return it->second(root, error);
}

bool WriteAll(const std::string& root, std::string& error) {
    // The type is spelled out because a bare {} would fit both the skip list and the callback
    // overload.
    return WriteAll(root, error, std::vector<std::string>());
}

namespace {

bool WriteStages(const std::string& root, std::string& error, const std::vector<std::string>& skip,
                 const tdStageDone& done) {
    l_written.clear();
    l_rewritten.clear();
    using tdClock = std::chrono::steady_clock;
    std::string stage;
    int writers = 0;
    tdClock::time_point start = tdClock::now();
    // Reports the stage that has just ended. The writer count is 0 until the first writer runs,
    // which keeps the initial empty stage name from being reported.
    const auto finish = [&] {
        if (done && writers > 0)
            done(stage, writers, std::chrono::duration<double>(tdClock::now() - start).count());
    };
    for (const auto& kv : Registry()) {
        if (std::find(skip.begin(), skip.end(), kv.first) != skip.end()) continue;
        // "csv/config" gives "csv"; a name with no slash is its own stage, as substr then takes
        // the whole string. Names that share the part up to the slash are neighbours in the sorted
        // map, so a change of stage marks the end of the last one.
        const std::string name = kv.first.substr(0, kv.first.find('/'));
        if (name != stage) {
            finish();
            stage = name;
            writers = 0;
            start = tdClock::now();
        }
        ++writers;
        if (!kv.second(root, error)) {
            error = kv.first + ": " + error;
            return false;
        }
    }
    finish();
    return true;
}

}  // namespace

bool WriteAll(const std::string& root, std::string& error, const std::vector<std::string>& skip) {
    return WriteStages(root, error, skip, nullptr);
}

bool WriteAll(const std::string& root, std::string& error, const tdStageDone& done) {
    return WriteStages(root, error, {}, done);
}

bool WriteDataFile(const std::string& root, const std::string& rel, const std::string& bytes,
                   std::string& error) {
    namespace fs = boost::filesystem;
    // The path is recorded before the write is tried, so WasWritten is also true for one that
    // failed.
    if (!l_written.insert(rel).second) l_rewritten.push_back(rel);
    const fs::path p = fs::path(root) / rel;
    boost::system::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
        error = p.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::ofstream out(p.string(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so an error such as a full disk shows in the stream state tested
    // next.
    out.close();
    if (!out) {
        error = p.string() + ": write failed";
        return false;
    }
    return true;
}

namespace {

const char* const STAMP = ".mkdata-stamp";

// This binary's identity: its size and FNV-1a checksum (an empty string when it cannot be read).
std::string BinaryIdentity() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    if (!in) return std::string();
    uint64_t hash = 1469598103934665603ull, size = 0;
    std::vector<char> buf(1 << 20);
    // The last read comes up short and sets the fail state, yet gcount still tells how many bytes
    // arrived; they are hashed before the loop tests the stream again.
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            hash ^= static_cast<unsigned char>(buf[static_cast<size_t>(i)]);
            hash *= 1099511628211ull;
        }
        size += static_cast<uint64_t>(n);
    }
    char line[64];
    std::snprintf(line, sizeof line, "%llu %016llx", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(hash));
    return line;
}

}  // namespace

bool TreeIsCurrent(const std::string& root) {
    namespace fs = boost::filesystem;
    std::ifstream in((fs::path(root) / STAMP).string());
    std::string first, rel;
    if (!std::getline(in, first)) return false;
    const std::string identity = BinaryIdentity();
    if (identity.empty() || first != "mkdata " + identity) return false;
    int files = 0;
    boost::system::error_code ec;
    while (std::getline(in, rel)) {
        if (!fs::is_regular_file(fs::path(root) / rel, ec)) return false;
        ++files;
    }
    return files > 0;
}

bool WriteStamp(const std::string& root, std::string& error) {
    namespace fs = boost::filesystem;
    const std::string identity = BinaryIdentity();
    if (identity.empty()) {
        error = "/proc/self/exe: cannot be read";
        return false;
    }
    std::string text = "mkdata " + identity + "\n";
    // The set holds each path once, so the stamp gets one line per file, however often it was
    // rewritten.
    for (const std::string& rel : l_written) text += rel + "\n";
    const fs::path p = fs::path(root) / STAMP;
    std::ofstream out(p.string(), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = p.string() + ": write failed";
        return false;
    }
    return true;
}

void RemoveStamp(const std::string& root) {
    boost::system::error_code ec;
    boost::filesystem::remove(boost::filesystem::path(root) / STAMP, ec);
}

}  // namespace nsMkdata
