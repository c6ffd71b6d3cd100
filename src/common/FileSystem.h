// FileSystem: the few file operations the game needs beyond reading and writing
// files. The save copies use Copy/Rename/Remove, the file-size table lists the
// data tree with Find, the test mode exports with Copy. No state, no locks:
// callers keep two threads off the same path.
#pragma once

#include <boost/filesystem/path.hpp>
#include <string>
#include <utility>
#include <vector>

namespace FileSystem {

// Every non-directory entry under dir whose path text contains a match of the
// (Perl) pattern, in directory order; sub-directories too when recursive. A
// directory that cannot be listed prints one "error what ..." line on standard
// error and gives what was collected so far.
std::vector<boost::filesystem::path> Find(const std::string& dir, const std::string& pattern, bool recursive);

// (parent, last element): "a/b/c.txt" gives ("a/b", "c.txt"), "a/b/" gives ("a/b", ".").
std::pair<std::string, std::string> SplitPath(const std::string& path);

// Removes the file or empty directory; nothing there is not an error. False
// (with one line on standard error) when something is there and stays.
bool Remove(const std::string& path);

bool Rename(const std::string& from, const std::string& to);

// Byte-for-byte copy written with synchronous data writes, so it is on the disk
// when the call returns. Without overwrite an existing target is left alone
// (false). True only when every byte was read, written and the file closed.
bool Copy(const std::string& from, const std::string& to, bool overwrite);

// True when something exists at path or one directory level was created there.
bool Mkdir(const std::string& path);

}  // namespace FileSystem
