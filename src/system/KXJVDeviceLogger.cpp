#include "system/KXJVDeviceLogger.h"

#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace fs = boost::filesystem;

namespace {

void NoClockOffset(int offset[7]) {
    for (int i = 0; i < 7; ++i) offset[i] = 0;
}

int DaysInMonth(int year, int month) {
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

struct stCalendar {
    int year, month, day, hour, minute, second;
};

stCalendar FromSeconds(long long s) {
    time_t t = static_cast<time_t>(s);
    struct tm tm;
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

long long ToSeconds(const stCalendar& c) {
    struct tm tm = {};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = c.second;
    return static_cast<long long>(timegm(&tm));
}

// Calendar months and years keep the day, cut to the length of the new month.
void AddMonths(stCalendar& c, int months) {
    int m = c.year * 12 + (c.month - 1) + months;
    c.year = m / 12;
    c.month = m % 12 + 1;
    c.day = std::min(c.day, DaysInMonth(c.year, c.month));
}

bool IsRunDirectoryName(const std::string& name) {
    // "%04d-%02d-%02d-%02d-%02d-%03d-%03d-%03d"
    static const char PATTERN[] = "dddd-dd-dd-dd-dd-ddd-ddd-ddd";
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
        if (IsRunDirectoryName(name) && fs::is_directory(it->symlink_status())) runs.push_back(name);
    }
    std::sort(runs.begin(), runs.end());
    const size_t allowed = keep > 0 ? static_cast<size_t>(keep - 1) : 0;
    for (size_t i = 0; i + allowed < runs.size(); ++i) fs::remove_all(fs::path(base) / runs[i], ec);
}

}  // namespace

clKXJVDeviceLogger::tdClockOffsetSource clKXJVDeviceLogger::sm_clock_offset_source = NoClockOffset;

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
    bool full = false;
    std::ofstream file;
    std::string filePath;
};

std::string clKXJVDeviceLogger::FormatStamp(long long seconds, int microseconds, const int offset[7]) {
    stCalendar c = FromSeconds(seconds);
    // Seconds, minutes, hours, months, years, days, in this order.
    long long s = ToSeconds(c) + offset[5] + 60LL * offset[4] + 3600LL * offset[3];
    c = FromSeconds(s);
    AddMonths(c, offset[1]);
    AddMonths(c, 12 * offset[0]);
    c = FromSeconds(ToSeconds(c) + 86400LL * offset[2]);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d/%d %02d:%02d:%02d.%03d", c.month, c.day, c.hour, c.minute, c.second,
                  microseconds / 1000);
    return buf;
}

clKXJVDeviceLogger::clKXJVDeviceLogger(std::string baseDirectory) : m_pimpl(new stPimpl) {
    stPimpl& P = *m_pimpl;
    sm_clock_offset_source(P.clockOffset);
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // The run's directory is named by the game clock.
    stCalendar c = FromSeconds(static_cast<long long>(tv.tv_sec) + P.clockOffset[5] +
                               60LL * P.clockOffset[4] + 3600LL * P.clockOffset[3]);
    AddMonths(c, P.clockOffset[1] + 12 * P.clockOffset[0]);
    c = FromSeconds(ToSeconds(c) + 86400LL * P.clockOffset[2]);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d-%02d-%03d-%03d-%03d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second, static_cast<int>(tv.tv_usec / 1000),
                  static_cast<int>(tv.tv_usec % 1000));
    P.logDir = baseDirectory + "/" + stamp;
    // Without a directory the ring still works; the log is a diagnosis aid only.
    boost::system::error_code ec;
    PruneRunDirectories(baseDirectory, RUN_DIRECTORIES_KEPT);
    if (!fs::exists(P.logDir, ec)) fs::create_directories(P.logDir, ec);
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
        std::lock_guard<std::mutex> lock(P.mutex);
        line = FormatStamp(tv.tv_sec, static_cast<int>(tv.tv_usec), P.clockOffset);
        line += " [" + P.seqName + "] ";
        line += error.function ? error.function : "unknown_func";
        line += " : res " + std::to_string(error.result) + " : cnt " + std::to_string(error.count);
        P.lines[P.lineIndex] = line;
        P.lineIndex = (P.lineIndex + 1) % LINE_MAX;
    }
    if (!P.file.is_open() || P.full) return;
    const long need = static_cast<long>(line.size()) + 1;
    if (P.bytes + need > FILE_LIMIT) {
        P.file << "log size limit reached, further lines are not written\n";
        P.file.flush();
        P.full = true;
        return;
    }
    P.file << line << '\n';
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
    sm_clock_offset_source(offset);
    std::lock_guard<std::mutex> lock(m_pimpl->mutex);
    std::copy(offset, offset + 7, m_pimpl->clockOffset);
}

std::vector<clKXJVDeviceLogger::stDrawLine> clKXJVDeviceLogger::getDrawLines() const {
    std::vector<stDrawLine> out;
    std::lock_guard<std::mutex> lock(m_pimpl->mutex);
    for (int i = 0; i < LINE_MAX; ++i) {
        const std::string& line =
            m_pimpl->lines[((m_pimpl->lineIndex - 1 - i) % LINE_MAX + LINE_MAX) % LINE_MAX];
        if (line.empty()) continue;
        out.push_back({10.0f, 200.0f - 20.0f * static_cast<float>(i), line});
    }
    return out;
}

// Drawn through the sprite text of the graphics object; until that exists
// there is nothing to draw on.
void clKXJVDeviceLogger::Draw() {}

const std::string& clKXJVDeviceLogger::getLogDirectory() const { return m_pimpl->logDir; }
std::string clKXJVDeviceLogger::getLogFilePath() const { return m_pimpl->filePath; }
