// Test helpers: a temporary directory that can be the working directory, and
// child processes run as argument vectors with their output captured.
#pragma once

#include <string>
#include <vector>

namespace nsTest {

// An AddressSanitizer or ThreadSanitizer build: its code runs several times
// slower, so a whole program or a forked cabinet needs more time there.
constexpr bool SanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#endif
#endif
    return false;
}

// A fresh directory under the system temp dir, removed with its contents.
// IN_MEMORY puts it on tmpfs when the machine has one: for the tests that
// rewrite files by the thousand (on ext4 a file truncated and written again
// is flushed when it is closed, a disk wait each time).
class clTempDir {
public:
    enum emPlace { ON_DISK, IN_MEMORY };
    explicit clTempDir(emPlace place = ON_DISK);
    ~clTempDir();
    clTempDir(const clTempDir&) = delete;
    clTempDir& operator=(const clTempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& rel) const { return m_path + "/" + rel; }

private:
    std::string m_path;
};

// Changes the working directory for its lifetime.
class clScopedCwd {
public:
    explicit clScopedCwd(const std::string& dir);
    ~clScopedCwd();

private:
    std::string m_old;
};

struct stRunResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Runs argv[0] (a path) with the arguments in `cwd`; no shell is involved.
stRunResult Run(const std::vector<std::string>& argv, const std::string& cwd = "",
                const std::vector<std::string>& extraEnv = {});

// Build-tree paths, from the environment CTest sets.
std::string BinDir();
std::string SourceDir();

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// A work folder's config.csv (`config`) with its screen targets reduced by
// `divisor` each way (the key RENDER_PIXEL_DIVISOR, which the sample tree and
// the cabinet leave out): for the runs that check the flow of screens, not
// their pixels. False when the file cannot be read.
bool SetPixelDivisor(const std::string& config, int divisor);

}  // namespace nsTest
