#include "mkdata/Mkdata.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <map>
#include <set>

namespace nsMkdata {
namespace {
std::map<std::string, tdWriter>& Registry() {
    static std::map<std::string, tdWriter> s_registry;
    return s_registry;
}
std::set<std::string> l_written;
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
    const auto finish = [&] {
        if (done && writers > 0) done(stage, writers, std::chrono::duration<double>(tdClock::now() - start).count());
    };
    for (const auto& kv : Registry()) {
        if (std::find(skip.begin(), skip.end(), kv.first) != skip.end()) continue;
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
    out.close();
    if (!out) {
        error = p.string() + ": write failed";
        return false;
    }
    return true;
}

}  // namespace nsMkdata
