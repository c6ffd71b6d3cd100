/*
 * Runs a probe script through the command runner and turns the MAC addresses it leaves in two
 * result files into one steady conflict flag. The constructor clears old results, writes the
 * control files through start() and only then launches the script; the destructor stops it through
 * its pid file. In between, update() polls the results through checkFile() and changes the flag
 * only after repeated equal readings. Control files go to both save0 and save1, and an answer in
 * either result file counts.
 */
#include "network/IPConflictChecker.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "common/CommandRunner.h"
#include "common/FileSystem.h"
#include "common/Log.h"

bool (*nsNetGameHooks::pGameExists)() = nullptr;

namespace {

const char* const RESULT[2] = {"./save0/tmp/arping.txt", "./save1/tmp/arping.txt"};
const char* const USE[2] = {"save0/tmp/arp_use.txt", "save1/tmp/arp_use.txt"};
const char* const IP[2] = {"save0/tmp/arp_ip.txt", "save1/tmp/arp_ip.txt"};
const char* const PID_FILE = "./save0/tmp/arping.pid";
const char* const SCRIPT = "./data/arping.sh";

// Replaces the whole file. A path that cannot be opened is passed over silently, since writes to a
// failed stream do nothing.
void WriteLine(const char* path, const std::string& line) {
    std::ofstream f(path, std::ios::trunc);
    f << line << '\n';
}

// A hexadecimal field, a leading '-' negating it; false when it is not one.
bool ParseHex(const std::string& text, long& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Refuses an empty field and a lone '-', so "1::2" or a trailing colon does not read as zero.
    if (i == text.size()) return false;
    long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * 16 + d;
        // Checked after each digit, so v stays far below the range of long however long the field
        // is. "1f" gives 1, then 1 * 16 + 15 = 31.
        if (v > 0xFFFFFF) return false;
    }
    out = negative ? -v : v;
    return true;
}

}  // namespace

// enabled comes from the constructor and reset(), running from start() and stop(); update() needs
// both. The last two members are callbacks, asked at each use because the address and MAC can
// change after construction.
struct clIPConflictChecker::stPimpl {
    bool enabled = false;
    bool running = false;
    bool conflict = false;
    bool lastAnswer = false;
    int updateCounter = 0;
    int repeatCounter = 0;
    tdIpText ipText;
    tdMac mac;
};

clIPConflictChecker::clIPConflictChecker(bool enabled, tdIpText ipText, tdMac mac) : m_pimpl(new stPimpl) {
    m_pimpl->enabled = enabled;
    m_pimpl->ipText = std::move(ipText);
    m_pimpl->mac = std::move(mac);
    for (const char* r : RESULT) FileSystem::Remove(r);
    clear();
    start();
    clCommandRunner& runner = clCommandRunner::getInstance();
    runner.stopRecorded(PID_FILE, "arping.sh");  // left by a run that did not end cleanly
    const clCommandRunner::tdArgv argv = {"sh", SCRIPT, RESULT[0], RESULT[1]};
    std::string line;
    for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
    nsLog::Info("net", "address-conflict probe %s: %s",
                runner.isRecord() ? "recorded, not run (ROOT_COMMAND_RECORD)" : "started as root",
                line.c_str());
    runner.startRecorded(argv, PID_FILE);
}

clIPConflictChecker::~clIPConflictChecker() {
    clCommandRunner::getInstance().stopRecorded(PID_FILE, "arping.sh");
}

// Disabling only drops the flag: the last verdict stays readable and the files keep their content.
// Enabling forgets the verdict and writes the current address to both IP files. The use files are
// left to start() and stop().
void clIPConflictChecker::reset(int, bool enabled) {
    m_pimpl->enabled = enabled;
    if (!enabled) return;
    clear();
    const std::string ip = m_pimpl->ipText ? m_pimpl->ipText() : std::string();
    for (const char* p : IP) {
        FileSystem::Remove(p);
        WriteLine(p, ip);
    }
}

void clIPConflictChecker::start() {
    clear();
    m_pimpl->running = true;
    for (const char* p : USE) WriteLine(p, m_pimpl->enabled ? "1" : "0");
}

void clIPConflictChecker::stop() {
    clear();
    m_pimpl->running = false;
    for (const char* p : USE) WriteLine(p, "0");
}

void clIPConflictChecker::clear() {
    m_pimpl->conflict = false;
    m_pimpl->lastAnswer = false;
    m_pimpl->updateCounter = 0;
    m_pimpl->repeatCounter = 0;
}

// A changed reading must be followed by three equal ones before the verdict moves. From a cleared
// state with a steady answer, update 120 sees the change, 240 and 360 count 1 and 2, and 480 sets
// conflict. Going back to no conflict takes as long. While a condition in the first line fails,
// the counters stand still and are not reset.
void clIPConflictChecker::update() {
    stPimpl& p = *m_pimpl;
    if (!p.enabled || !p.running || !nsNetGameHooks::pGameExists || !nsNetGameHooks::pGameExists()) return;
    if (++p.updateCounter < 120) return;
    p.updateCounter = 0;
    const bool answer = checkFile(RESULT[0]) || checkFile(RESULT[1]);
    if (answer == p.lastAnswer) {
        if (++p.repeatCounter >= 3) {
            p.conflict = answer;
            p.repeatCounter = 0;
        }
    } else {
        p.repeatCounter = 0;
    }
    p.lastAnswer = answer;
}

bool clIPConflictChecker::isConflict() const { return m_pimpl->conflict; }

bool clIPConflictChecker::checkFile(const std::string& path) const {
    struct stat st;
    // A missing file, or one holding at most a newline, is no answer.
    if (stat(path.c_str(), &st) != 0 || st.st_size <= 1) return false;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    const int* own = m_pimpl->mac ? m_pimpl->mac() : nullptr;
    char buf[128];
    bool answer = false;
    while (std::fgets(buf, sizeof buf, f)) {
        std::string line(buf);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        long v[6];
        int n = 0;
        std::size_t at = 0;
        bool ok = true;
        for (;;) {
            const std::size_t colon = line.find(':', at);
            const std::string field =
                line.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
            // The count is tested first, so a seventh field is refused before it could be stored
            // past the end of v.
            if (n == 6 || !ParseHex(field, v[n])) {
                ok = false;
                break;
            }
            ++n;
            if (colon == std::string::npos) break;
            at = colon + 1;
        }
        if (!ok || n != 6) break;  // not a MAC address: no answer
        // With no own MAC to compare, any well-formed address counts as another machine's.
        // Comparison is by number, so "0a" and "A" match.
        bool same = own != nullptr;
        for (int i = 0; same && i < 6; ++i) same = v[i] == own[i];
        if (!same) {
            answer = true;
            break;
        }
    }
    std::fclose(f);
    return answer;
}
