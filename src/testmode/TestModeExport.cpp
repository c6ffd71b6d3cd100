// The record export: mount the stick on a folder of a save folder, check it
// really is the stick, fill one export folder there, unmount and check that
// the CSV left with the stick. Root commands are argument vectors of the
// command layer. The staging CSV stays in the save folder's tmp/.
#include "testmode/TestModeExport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/CommandRunner.h"
#include "common/FileSaveSystem.h"
#include "common/FileSystem.h"

namespace nsTestModeExport {

long long SerialNumber(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.size() > 18) digits = digits.substr(digits.size() - 18);
    long long n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

std::string ExportName(const clTestMode::stExportSource& s) {
    char name[128];
    std::snprintf(name, sizeof name, "%lld_%d_%d_%d_%lld_%lld", SerialNumber(s.serial), s.year, s.month,
                  s.day, s.timeOfDay / 3600, (s.timeOfDay % 3600) / 60);
    return name;
}

namespace {
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

// The photo's rows are bottom first, as the texture upload of the photo slot
// takes them, which is the order a BMP of positive height stores: the rows go
// in file order and the picture stands as the cabinet shows it.
std::string PhotoBmp(const unsigned char* rgb) {
    std::string out = "BM";
    Put32(out, BMP_BYTES);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 26);
    Put32(out, 12);
    Put16(out, PHOTO_W);
    Put16(out, PHOTO_H);
    Put16(out, 1);
    Put16(out, 24);
    out.reserve(BMP_BYTES);
    for (int i = 0; i < PHOTO_BYTES; i += 3) {
        out += static_cast<char>(rgb[i + 2]);
        out += static_cast<char>(rgb[i + 1]);
        out += static_cast<char>(rgb[i]);
    }
    return out;
}

bool IsMountPoint(const std::string& folder) {
    struct stat self {
    }, parent{};
    if (::stat(folder.c_str(), &self) != 0 || ::stat((folder + "/..").c_str(), &parent) != 0) return false;
    return self.st_dev != parent.st_dev;
}

}  // namespace nsTestModeExport

namespace {

using nsTestModeExport::PHOTO_BYTES;

std::string Ratio(float value) {
    std::ostringstream s;
    s << value << "%";
    return s.str();
}

std::string Hms(long long seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%lld:%lld:%lld", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

// Every missing folder from `base` down to `rel`'s parent.
bool MakeParents(const std::string& base, const std::string& rel) {
    std::string at = base;
    size_t from = 0;
    for (size_t slash; (slash = rel.find('/', from)) != std::string::npos; from = slash + 1) {
        if (slash == from) continue;
        at += "/" + rel.substr(from, slash - from);
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        if (::mkdir(at.c_str(), 0777) != 0) return false;
    }
    return true;
}

// The path below the save folder of a listed file, "" when it is not under
// the listed folder or climbs out of it.
std::string Below(const std::string& folder, const std::string& listed, const std::string& path) {
    const std::string root = listed + "/";
    if (path.compare(0, root.size(), root) != 0) return "";
    const std::string rel = path.substr(folder.size());
    std::stringstream parts(rel);
    for (std::string part; std::getline(parts, part, '/');)
        if (part == "..") return "";
    return rel;
}

}  // namespace

int clTestMode::CsvFileType(const char* name, const char* folder, const stExportSource& src) const {
    const std::string path = std::string("./") + folder + "/tmp/" + name;
    std::ofstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out) return 0;
    const int plays = m_bookKeeping2[BK2_PLAY_COUNT];
    const float p = plays == 0 ? 1.0f : static_cast<float>(plays);
    auto share = [p](int count) { return Ratio(static_cast<float>(count) * (1.0f / p) * 100.0f); };
    const long long on = static_cast<long long>(m_powerOnSeconds);
    const long long play = static_cast<long long>(m_totalPlaySeconds);
    char date[64];
    std::snprintf(date, sizeof date, "%d/%d/%d", src.year, src.month, src.day);
    out << "DATE," << date << "\n";
    out << "SUN," << Hms(src.timeOfDay) << "\n";
    out << "S/N," << src.serial << "\n";
    out << "\n";
    out << "BOOKEKEEPING(1/3)\n";
    out << "POWER ON TIME," << Hms(on) << "\n";
    out << "TOTAL PLAY TIME," << Hms(play) << "\n";
    const float onRatio =
        (play == 0 || on == 0) ? 0.0f : static_cast<float>(play) / static_cast<float>(on) * 100.0f;
    out << "PLAY/ON RATIO," << Ratio(onRatio) << "\n";
    out << "PLAY COUNT," << plays << "\n";
    out << "CONTINUE COUNT," << m_bookKeeping1[BK1_CONTINUE_COUNT] << "\n";
    const int average =
        plays != 0 ? static_cast<int>(static_cast<float>(play) / static_cast<float>(plays)) : 0;
    char ave[64];
    std::snprintf(ave, sizeof ave, "%d:%d:%d", average / 3600, (average % 3600) / 60, average % 60);
    out << "AVE PLAY TIME," << ave << "\n";
    out << "TOTAL COIN," << m_bookKeeping1[BK1_TOTAL_COIN] << "\n";
    out << "TOTAL SERVICE," << m_bookKeeping1[BK1_TOTAL_SERVICE] << "\n";
    out << "MODE COUNT/RATIO\n";
    const struct {
        const char* label;
        int index;
    } modes[4] = {{"SINGLE", BK2_SINGLE}, {"2 VS", BK2_VS2}, {"3 VS", BK2_VS3}, {"4 VS", BK2_VS4}};
    for (const auto& m : modes)
        out << m.label << "," << m_bookKeeping2[m.index] << "," << share(m_bookKeeping2[m.index]) << "\n";
    out << "\n";
    out << "BOOKEKEEPING(2/3)\n";
    const int pinPlays = m_bookKeeping4[BK4_PIN_PLAY_COUNT];
    out << "PIN PLAY COUNT," << pinPlays << "\n";
    out << "PIN PLAY RATIO," << share(pinPlays) << "\n";
    out << "PIN ID COUNT," << m_bookKeeping2[BK2_PIN_ID_COUNT] << "\n";
    out << "PIN USE PLAYER," << src.pinPlayers << "/1000\n";
    out << "PIN UNUSE PLAYER\n";
    const struct {
        const char* label;
        int course;
    } courses[4] = {{"NY", 3}, {"CH", 0}, {"SF", 2}, {"LD", 1}};
    for (const auto& c : courses) out << c.label << "," << src.nonPinPlayers[c.course] << "/200\n";
    out << "REGISTERED PICTURES COUNT/RATIO\n";
    const int used = m_bookKeeping4[BK4_PIN_USE_PICTURE], unused = m_bookKeeping4[BK4_PIN_NONUSE_PICTURE];
    const int q = pinPlays > 0 ? pinPlays : 1, r = plays - pinPlays > 0 ? plays - pinPlays : 1;
    out << "PIN USE," << used << "," << Ratio(static_cast<float>(used) / static_cast<float>(q) * 100.0f)
        << "\n";
    out << "PIN UNUSE," << unused << "," << Ratio(static_cast<float>(unused) / static_cast<float>(r) * 100.0f)
        << "\n";
    out << "\n";
    out << "BOOKEKEEPING(3/3)\n";
    out << "CAR\n";
    // Group 3 positions of the cars by id, as the store counts them.
    static const int kPosition[9] = {-1, 10, 6, 12, 2, 14, 4, 0, 8};
    const struct {
        const char* label;
        int car;
    } cars[8] = {{"RX-7 FC3S", 2}, {"IMPREZA", 1}, {"ROADSTER", 4}, {"RX-8", 3},
                 {"RX-7", 7},      {"EVO X", 8},   {"370Z", 5},     {"GT-R", 6}};
    for (const auto& c : cars) out << c.label << "," << share(m_bookKeeping3[kPosition[c.car]]) << "\n";
    out << "TRANSMISSION\n";
    out << "AT," << share(m_bookKeeping4[BK4_AT]) << "\n";
    out << "MT," << share(m_bookKeeping4[BK4_MT]) << "\n";
    out << "COURSE\n";
    const struct {
        const char* label;
        int index;
    } places[4] = {{"NEW YORK", 16}, {"SAN FRANCISCO", 18}, {"CHICAGO", 17}, {"LONDON", 19}};
    for (const auto& c : places) out << c.label << "," << share(m_bookKeeping3[c.index]) << "\n";
    out << "\n";
    out.close();
    return out ? 1 : 0;
}

void clTestMode::UsbMount(const char* folder, int timeoutMs) {
    clCommandRunner& runner = clCommandRunner::getInstance();
    runner.runRoot({"umount", "/media/usbdisk"}, timeoutMs);
    runner.runRoot({"mount", "-t", "vfat", "/dev/sdb1", std::string("./") + folder + "/usb_csv"}, timeoutMs);
}

void clTestMode::UsbOutFile(const char*, const char* folder, int timeoutMs) {
    for (int i = 0; i < 3; ++i) ::sync();
    clCommandRunner::getInstance().runRoot({"umount", std::string("./") + folder + "/usb_csv/"}, timeoutMs);
}

int clTestMode::AdmissionDecision(const char* name, const char* folder, int timeoutMs) {
    clCommandRunner& runner = clCommandRunner::getInstance();
    for (int i = 0; i < 3; ++i) ::sync();
    const std::string save = std::string("./") + folder;
    runner.runRoot({"umount", save + "/usb_csv/"}, timeoutMs);
    // Still visible at the mount point: it went into the bare folder, not onto the stick.
    std::ifstream stayed(save + "/usb_csv/" + name);
    if (stayed.is_open()) return 2;
    // A copy in the save folder itself is taken as a failed export too. The
    // save folders are the program's own: it is removed without root (a
    // sudoers line for rm on such a path would have to be a wildcard).
    const std::string left = save + "/" + name;
    struct stat st {};
    if (::stat(left.c_str(), &st) == 0) {
        ::unlink(left.c_str());
        return 2;
    }
    return 1;
}

int clTestMode::OutCsvFile(const stExportSource& src) {
    const std::string name = nsTestModeExport::ExportName(src);
    const std::string csv = name + "/" + name + "_bookkeeping.csv";
    const std::string xml = name + "/" + name + "_ghost.xml";
    clCommandRunner& runner = clCommandRunner::getInstance();
    auto mounted = [&](const std::string& point) {
        return src.isMountPoint ? src.isMountPoint(point) : nsTestModeExport::IsMountPoint(point);
    };
    for (const char* folder : {"save0", "save1"}) {
        const std::string save = folder;
        const std::string point = save + "/usb_csv/";
        const std::string stagedCsv = save + "/tmp/" + csv;
        FileSystem::Mkdir(save + "/usb_csv");
        const int status = runner.runRoot(
            {"mount", "-t", "vfat", "-o", "defaults,uid=" + std::to_string(src.uid), src.device, point},
            src.commandTimeoutMs);
        auto unmount = [&] { return runner.runRoot({"umount", point}, src.commandTimeoutMs); };
        if (status != 0) {
            if (status < 0) unmount();  // cut off: it may have mounted after all
            continue;
        }
        // A mount that reported success without a stick there would put the
        // records into the save folder.
        if (!mounted(save + "/usb_csv")) {
            unmount();
            std::fprintf(stderr, "test mode: %s is not a mounted stick\n", point.c_str());
            continue;
        }
        bool ok = MakeParents(save + "/usb_csv", name + "/");
        ok = ok && FileSystem::Mkdir(save + "/tmp/" + name);
        ok = ok && CsvFileType(csv.c_str(), folder, src) == 1;
        ok = ok && FileSystem::Copy(stagedCsv, point + csv, true);
        if (ok && src.dump) ok = src.dump(point + xml);
        // Copies a listed file to the same path below the export folder.
        auto copyBelow = [&](const std::string& listed, const std::string& path) {
            const std::string rel = Below(save, listed, path);
            if (rel.empty()) return false;
            if (!MakeParents(point + name, rel)) return false;
            return FileSystem::Copy(path, point + name + rel, true);
        };
        if (ok)
            for (const auto& p : FileSystem::Find(save + "/ghost", "(gst)$|(bin)$", true))
                if (!(ok = copyBelow(save + "/ghost", p.string()))) break;
        if (ok) {
            const std::string bmp = point + name + "/camera_bmp/";
            ok = MakeParents(point + name, "/camera_bmp/");
            const std::string listed = save + "/ghost/camera";
            for (const auto& p :
                 ok ? FileSystem::Find(listed, "(bin)$", true) : std::vector<boost::filesystem::path>{}) {
                const std::string rel = Below(save, listed, p.string());
                if (rel.empty()) {
                    ok = false;
                    break;
                }
                clFileSaveSystem photo(rel.substr(1), std::ios::in | std::ios::binary, true);
                std::vector<unsigned char> pixels(PHOTO_BYTES);
                if (photo.isError() || !photo.isOpen() ||
                    photo.read(pixels.data(), 1, PHOTO_BYTES) != static_cast<unsigned>(PHOTO_BYTES)) {
                    ok = false;
                    break;
                }
                std::ofstream out(bmp + p.stem().string() + ".bmp",
                                  std::ios::out | std::ios::trunc | std::ios::binary);
                const std::string data = nsTestModeExport::PhotoBmp(pixels.data());
                out.write(data.data(), static_cast<std::streamsize>(data.size()));
                out.close();
                if (!out) {
                    ok = false;
                    break;
                }
            }
        }
        // A log that does not copy ends the logs only.
        if (ok)
            for (const auto& p : FileSystem::Find(save + "/tmp/kxjv", "(log)$", true))
                if (!copyBelow(save + "/tmp/kxjv", p.string())) break;
        if (!ok) {
            unmount();
            continue;
        }
        return AdmissionDecision(csv.c_str(), folder, src.commandTimeoutMs);
    }
    return 2;
}
