/*
 * Turns each reported I/O failure into one stamped text line, stores it in a ring in memory and
 * appends it to the run's log file. The constructor reads the clock offset, prunes old run
 * directories and opens the file; if that fails, the ring alone goes on working. Update refreshes
 * the clock offset that later stamps use. The mutex guards the ring, the sequence name and the
 * offset, which the reporting, updating and drawing calls share.
 */
#include "system/KXJVDeviceLogger.h"

#include <sys/time.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "common/ClockStore.h"
#include "common/DateTime.h"
#include "common/Locale.h"

namespace fs = boost::filesystem;

namespace {

// The operator's adjustment as the game clock uses it; zeros while no store exists.
void StoreClockOffset(int offset[7]) {
    clClockStore* store = clLocale::getClockStore();
    for (int i = 0; i < 7; ++i) offset[i] = store ? store->getClockOffset()[i] : 0;
}

// Seconds since the epoch as a calendar time, shifted by the operator's
// adjustment in the order seconds, minutes, hours, months, years, days.
clDateTime ShiftedTime(long long seconds, int microseconds, const int offset[7]) {
    int year, month, day, hour, minute, second;
    // Negative times are raised to 0 because the conversion takes an unsigned count, where -1
    // would become a huge value.
    clDateTime::setDate(static_cast<unsigned long long>(seconds < 0 ? 0 : seconds), &year, &month, &day,
                        &hour, &minute, &second);
    clDateTime t(year, month, day, hour, minute, second, microseconds / 1000, 0);
    // Months differ in length, so month and day steps do not commute: another order can give
    // another date.
    t.addSecond(offset[5], 0);
    t.addMinute(offset[4], false, 0);
    t.addHour(offset[3], false, 0);
    t.addMonth(offset[1], false, 0);
    t.addYear(offset[0], 0);
    t.addDay(offset[2], false, 0);
    return t;
}

bool IsRunDirectoryName(const std::string& name) {
    // "%04d-%02d-%02d-%02d-%02d-%03d-%03d-%03d"
    static const char PATTERN[] = "dddd-dd-dd-dd-dd-ddd-ddd-ddd";
    // The pattern's terminating zero is not counted, which leaves 28 characters to match.
    if (name.size() != sizeof PATTERN - 1) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (PATTERN[i] == 'd' ? !(name[i] >= '0' && name[i] <= '9') : name[i] != PATTERN[i]) return false;
    }
    return true;
}

// Removes the oldest run directories so that, with the one about to be made,
// no more than `keep` remain. Only directories named like a run are touched.
void PruneRunDirectories(const std::string& base, int keep) {
    boost::system::error_code ec;
    if (!fs::is_directory(base, ec)) return;
    std::vector<std::string> runs;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The status is taken without following links, so a symbolic link to a directory is
        // neither counted nor removed.
        if (IsRunDirectoryName(name) && fs::is_directory(it->symlink_status())) runs.push_back(name);
    }
    // The fields are zero-padded and run from year downwards, so sorting by text is sorting by
    // time.
    std::sort(runs.begin(), runs.end());
    const size_t allowed = keep > 0 ? static_cast<size_t>(keep - 1) : 0;
    // With keep 8 and ten runs found, allowed is 7 and indexes 0 to 2 go, leaving seven beside the
    // new one. Adding on the left avoids an unsigned subtraction that would wrap when there are
    // fewer runs than allowed.
    for (size_t i = 0; i + allowed < runs.size(); ++i) fs::remove_all(fs::path(base) / runs[i], ec);
}

}  // namespace

// Called without a null test, so a replacement must be a real function that fills all seven
// entries.
clKXJVDeviceLogger::tdClockOffsetSource clKXJVDeviceLogger::sm_clock_offset_source = StoreClockOffset;

struct clKXJVDeviceLogger::stPimpl {
    mutable std::mutex mutex;
    std::string seqName = "unknown";
    int clockOffset[7] = {};
    std::string lines[LINE_MAX];
    int lineIndex = 0;
    std::string logDir;
    int fileNumber = -1;
    int lineCount = 0;
    long bytes = 0;
    // Set once the size limit is reached; from then on lines go to the ring alone.
    bool full = false;
    std::ofstream file;
    std::string filePath;
};

std::string clKXJVDeviceLogger::FormatStamp(long long seconds, int microseconds, const int offset[7]) {
    const clDateTime t = ShiftedTime(seconds, microseconds, offset);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d/%d %02d:%02d:%02d.%03d", t.getMonth(), t.getDay(),
                  static_cast<int>(t.getHour()), static_cast<int>(t.getMinute()),
                  static_cast<int>(t.getSecond()), static_cast<int>(t.getMilliSecond()));
    return buf;
}

clKXJVDeviceLogger::clKXJVDeviceLogger(std::string baseDirectory) : m_pimpl(new stPimpl) {
    stPimpl& P = *m_pimpl;
    // Read here as well as in Update, so that lines logged before the first Update are already
    // shifted.
    sm_clock_offset_source(P.clockOffset);
    // The run's directory is named by the game clock.
    const std::string stamp = clDateTime().toString();
    // Later runs prune this directory only if its name fits the pattern in IsRunDirectoryName, so
    // the two formats must stay in step.
    P.logDir = baseDirectory + "/" + stamp;
    // Without a directory the ring still works; the log is a diagnosis aid only.
    boost::system::error_code ec;
    PruneRunDirectories(baseDirectory, RUN_DIRECTORIES_KEPT);
    if (!fs::exists(P.logDir, ec)) fs::create_directories(P.logDir, ec);
    // Returning here leaves the file closed, which AddR5JVIOError tests before it writes.
    if (!fs::is_directory(P.logDir, ec)) return;
    P.fileNumber = 0;
    char name[512];
    std::snprintf(name, sizeof name, "%s/kxjv-log-%02d.log", P.logDir.c_str(), P.fileNumber);
    P.filePath = name;
    P.file.open(name, std::ios::out | std::ios::trunc);
    P.fileNumber += 1;
    P.lineCount = 0;
}

clKXJVDeviceLogger::~clKXJVDeviceLogger() {
    if (m_pimpl->file.is_open()) m_pimpl->file.close();
}

void clKXJVDeviceLogger::AddR5JVIOError(const stR5JVIOError& error) {
    stPimpl& P = *m_pimpl;
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    std::string line;
    {
        // The lock covers the formatting too, because SetSeqName and Update change the name and
        // offset it reads.
        std::lock_guard<std::mutex> lock(P.mutex);
        line = FormatStamp(tv.tv_sec, static_cast<int>(tv.tv_usec), P.clockOffset);
        line += " [" + P.seqName + "] ";
        line += error.function ? error.function : "unknown_func";
        line += " : res " + std::to_string(error.result) + " : cnt " + std::to_string(error.count);
        P.lines[P.lineIndex] = line;
        // The index names the next slot to write, which is also the oldest line once the ring is
        // full.
        P.lineIndex = (P.lineIndex + 1) % LINE_MAX;
    }
    if (!P.file.is_open() || P.full) return;
    // The extra one counts the newline.
    const long need = static_cast<long>(line.size()) + 1;
    if (P.bytes + need > FILE_LIMIT) {
        P.file << "log size limit reached, further lines are not written\n";
        P.file.flush();
        P.full = true;
        return;
    }
    P.file << line << '\n';
    // Flushing after each line hands it to the system at once, so it is not lost in the stream's
    // buffer if the program dies.
    P.file.flush();
    P.bytes += need;
    P.lineCount += 1;
}

void clKXJVDeviceLogger::SetSeqName(const char* name) {
    std::lock_guard<std::mutex> lock(m_pimpl->mutex);
    m_pimpl->seqName = name ? name : "unknown";
}

void clKXJVDeviceLogger::Update() {
    int offset[7];
    // The source is called before the lock is taken, so a slow source does not hold up a failure
    // being logged.
    sm_clock_offset_source(offset);
    std::lock_guard<std::mutex> lock(m_pimpl->mutex);
    std::copy(offset, offset + 7, m_pimpl->clockOffset);
}

std::vector<clKXJVDeviceLogger::stDrawLine> clKXJVDeviceLogger::getDrawLines() const {
    std::vector<stDrawLine> out;
    std::lock_guard<std::mutex> lock(m_pimpl->mutex);
    for (int i = 0; i < LINE_MAX; ++i) {
        // Walks back from the newest line. With lineIndex 0 the first step is -1, whose remainder
        // is negative in C++; adding LINE_MAX brings it to slot 9.
        const std::string& line =
            m_pimpl->lines[((m_pimpl->lineIndex - 1 - i) % LINE_MAX + LINE_MAX) % LINE_MAX];
        if (line.empty()) continue;
        // The newest line is at y 200, the next at 180, and the tenth at 20.
        out.push_back({10.0f, 200.0f - 20.0f * static_cast<float>(i), line});
    }
    return out;
}

// Drawn through the sprite text of the graphics object; until that exists
// there is nothing to draw on.
void clKXJVDeviceLogger::Draw() {}

const std::string& clKXJVDeviceLogger::getLogDirectory() const { return m_pimpl->logDir; }
std::string clKXJVDeviceLogger::getLogFilePath() const { return m_pimpl->filePath; }
