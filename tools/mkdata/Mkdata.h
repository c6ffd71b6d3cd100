// The sample data writers. Each file format the game reads has a writer that
// registers itself under a name ("csv/config"); WriteAll runs them in name
// order under <root>/data. Tests call single writers for their fixtures.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nsMkdata {

// A writer gets the tree's root (the game's working directory) and returns
// false with a message on failure.
using tdWriter = bool (*)(const std::string& root, std::string& error);

struct stWriterRegistrar {
    stWriterRegistrar(const char* name, tdWriter writer);
};

std::vector<std::string> WriterNames();
bool Write(const std::string& name, const std::string& root, std::string& error);
bool WriteAll(const std::string& root, std::string& error);
// As WriteAll, without the writers named in skip (for tests that need no slow writer's files).
bool WriteAll(const std::string& root, std::string& error, const std::vector<std::string>& skip);
// As WriteAll, telling `done` after each stage (the writers whose names
// share the part before the first '/') its name, writer count and seconds.
using tdStageDone = std::function<void(const std::string& stage, int writers, double seconds)>;
bool WriteAll(const std::string& root, std::string& error, const tdStageDone& done);

// The tree at root is complete and was written by this very mkdata binary
// (its stamp names this binary's size and checksum, and every file it lists
// is there); WriteStamp records that after a WriteAll. A tree another build
// wrote, or one that lost a file, is written anew.
bool TreeIsCurrent(const std::string& root);
bool WriteStamp(const std::string& root, std::string& error);
// Removed before a whole tree is written, so an interrupted write is never taken for current.
void RemoveStamp(const std::string& root);

// Paths (relative to the root) written since WriteAll began, and those
// written more than once; the placeholder step skips every written path.
bool WasWritten(const std::string& rel);
const std::vector<std::string>& RewrittenPaths();

// Creates the parent directories of root/rel and writes the bytes.
bool WriteDataFile(const std::string& root, const std::string& rel, const std::string& bytes,
                   std::string& error);

}  // namespace nsMkdata

#define MKDATA_CONCAT2(a, b) a##b
#define MKDATA_CONCAT(a, b) MKDATA_CONCAT2(a, b)
#define MKDATA_WRITER(name, fn) \
    static ::nsMkdata::stWriterRegistrar MKDATA_CONCAT(s_mkdataWriter_, __LINE__)(name, fn)
