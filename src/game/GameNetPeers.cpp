// The game's side of the link's record transfer: the table the link calls
// into (merge intake, store-allowed flag, bundle checks, the own target list,
// stacked records), and the bundles built from a player's files.
#include <cstring>

#include "common/FileSaveSystem.h"
#include "common/FileSaveSystemASync.h"
#include "game/Game.h"
#include "game/MergeBundle.h"
#include "game/ghost/GhostIdNet.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "network/NetGamePeers.h"

namespace {

// Holds no state of its own: calls that need the game or the ghost store look it up afresh, and
// answer false, an empty list or nothing while it does not exist.
class clGameNetPeers : public clNetGamePeers {
public:
    bool SetMerge(bool pin, char* bundle, int size) override {
        clGame* game = clGame::getInstance();
        return game && game->SetMerge(pin, bundle, size);
    }
    void setMergeReceiving(bool on) override {
        if (clGame* game = clGame::getInstance()) game->m_mergeReceiving = on;
    }
    bool isStoreAllowed() const override {
        const clGame* game = clGame::getInstance();
        return game && game->m_mergeStoreAllowed;
    }
    bool checkBundle(bool pin, const char* bundle, int size) const override {
        return nsMergeBundle::Check(pin, bundle, size);
    }
    // Lists the PIN records first as kind 0, course 0, then the non-PIN records of each course as
    // kind 1.
    std::vector<stNetTargetEntry> targetList() override {
        std::vector<stNetTargetEntry> out;
        clGhostManager* store = clGhostManager::getInstance();
        if (!store) return out;
        auto add = [&](auto* record, int kind, int course) {
            stMergeJudgeData judge;
            record->GetMergeJudgeData(judge);
            judge.m_kind = kind;
            judge.m_course = course;
            stNetTargetEntry e;
            // A raw byte copy, which relies on both structs having the same layout; the
            // static_assert after the class compares only their sizes, so field order has to be
            // kept equal by hand.
            std::memcpy(static_cast<void*>(&e), &judge, sizeof e);
            out.push_back(e);
        };
        for (stGhostPinPlayerData* r : store->getPinPlayerDataNoSortList()) add(r, 0, 0);
        // The store counts courses 1..4 while an entry carries 0..3, so a record of course 3 is
        // listed with m_course 2.
        for (int course = 1; course <= 4; ++course)
            for (stGhostNonPinPlayerData* r : store->getNonPinPlayerDataNoSortList(enGameCourseId(course)))
                add(r, 1, course - 1);
        return out;
    }
    void addPinPlayerData(const char* recordFile) override {
        clGhostManager* store = clGhostManager::getInstance();
        if (!store) return;
        store->addPinPlayerData(recordFile);
        // Runs after the add, so the removal works on a store that already holds the new record.
        store->removeOldPinPlayerData();
    }
};

static_assert(sizeof(stNetTargetEntry) == sizeof(stMergeJudgeData), "one layout");

clGameNetPeers g_peers;

// Reads one save file whole; false when it is missing.
bool ReadSave(const std::string& name, std::vector<uint8_t>& out) {
    clFileSaveSystem f;
    if (name.empty() || !f.open(name, "rb")) return false;
    // The size comes from seeking to the end, so the position must go back to the start before the
    // read.
    f.seek(0, SEEK_END);
    const int size = f.tell();
    f.seek(0, SEEK_SET);
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    // Reads one element of the full size, so 1 means the whole file came in and a short read
    // fails. An empty file skips the read and succeeds with an empty buffer.
    if (size > 0 && f.read(out.data(), static_cast<unsigned>(size), 1) != 1) return false;
    return true;
}

// Header and files of one player; false when the record file cannot be read.
bool BuildBundle(const clGhostId& id, bool pin, int courseIndex, int onlyRunCourse, std::vector<uint8_t>& out) {
    stNetGhostMerge h;
    // 0xFF marks a PIN player's bundle; otherwise the kind is the course index 0..3.
    h.kind = pin ? 0xFF : static_cast<uint8_t>(courseIndex);
    uint8_t raw[12];
    std::memcpy(raw, &id, sizeof raw);
    std::vector<uint8_t> files[stNetGhostMerge::FILES];
    // Part 0 is the record, part 1 the photo, and for a PIN player parts 2..5 are the runs of
    // courses 1..4. With onlyRunCourse 3 only part 4 passes the filter below, as 4 - 1 = 3; with 0
    // all four runs pass.
    for (int part = 0; part < stNetGhostMerge::FILES; ++part) {
        char name[nsMergeBundle::NAME_SIZE] = {};  // whole: all 256 bytes travel
        nsMergeBundle::ExpectedName(raw, pin, courseIndex, part, name);
        if (!name[0]) continue;
        // Runs of other courses than the one asked for stay out.
        if (pin && part >= 2 && onlyRunCourse != 0 && part - 1 != onlyRunCourse) continue;
        std::memcpy(h.names[part], name, sizeof name);
        const bool found = ReadSave(name, files[part]);
        if (part == 0 && !found) return false;
        // A read that fails halfway leaves the buffer already resized. Clearing it makes a missing
        // photo or run travel as its name with size 0.
        if (!found) files[part].clear();
        h.sizes[part] = static_cast<int32_t>(files[part].size());
    }
    std::size_t total = sizeof h;
    for (const auto& f : files) total += f.size();
    // The whole bundle, header included, must stay below the area size; a total equal to it is
    // refused too.
    if (total >= static_cast<std::size_t>(nsNetTarget::AREA_SIZE)) return false;
    h.bundleSize = static_cast<int32_t>(total);
    out.resize(sizeof h);
    std::memcpy(out.data(), &h, sizeof h);
    // The files follow the header in part order without padding, so a part starts at the header
    // size plus the sizes of the parts before it.
    for (const auto& f : files) out.insert(out.end(), f.begin(), f.end());
    return true;
}

}  // namespace

// The link gets a pointer to the one static table, which lives as long as the program; off hands
// it null.
void nsGameNetPeers::Install(bool on) { clNetGamePeers::install(on ? &g_peers : nullptr); }

bool clNet::sendTarget(stGhostPinPlayerData& data, int destinationMask, bool gzip, bool toStack,
                       enGameCourseId course) {
    // With fewer than two cabinets connected there is nobody to send to, which counts as success.
    if (getConnectCount() < 2) return true;
    std::vector<uint8_t> bundle;
    // The course goes in as onlyRunCourse, so 0 sends the runs of all courses and 1..4 just that
    // one.
    if (!BuildBundle(data.GetId(), true, 0, course, bundle)) return false;
    return sendTargetBundle(ToNetGhostId(data.GetId()), bundle, destinationMask, gzip, toStack);
}

bool clNet::sendTarget(int courseIndex, stGhostNonPinPlayerData& data, int destinationMask, bool gzip) {
    if (getConnectCount() < 2) return true;
    // Checked before the build because the index becomes the header's kind byte and part of the
    // choice of file names.
    if (courseIndex < 0 || courseIndex > 3) return false;
    std::vector<uint8_t> bundle;
    if (!BuildBundle(data.GetId(), false, courseIndex, 0, bundle)) return false;
    return sendTargetBundle(ToNetGhostId(data.GetId()), bundle, destinationMask, gzip, false);
}

// --- the stepwise bundle ---------------------------------------------------------

namespace {

// Resets the whole header, so no name from an earlier bundle stays behind; SendParts takes a
// filled name as the sign that a part was opened.
void InitHeader(stNetGhostMerge* header, uint8_t kind) {
    *header = stNetGhostMerge();
    header->kind = kind;
}

// Puts the part's expected name into the header and opens it for reading.
bool OpenPart(const clGhostId& id, bool pin, int courseIndex, int part, stNetGhostMerge* header,
              clFileSaveSystemASync& file) {
    if (!header || part < 0 || part >= stNetGhostMerge::FILES) return false;
    uint8_t raw[12];
    std::memcpy(raw, &id, sizeof raw);
    char name[nsMergeBundle::NAME_SIZE] = {};  // whole: all 256 bytes travel
    nsMergeBundle::ExpectedName(raw, pin, courseIndex, part, name);
    if (!name[0]) return false;
    // The name is written before the open and stays if the open fails; SendParts then sends that
    // part with size 0, or drops the bundle if it is the record.
    std::memcpy(header->names[part], name, sizeof name);
    return file.open(name, "rb");
}

// The whole content of a file opened by OpenPart; empty when it was not found.
std::vector<uint8_t> TakePart(clFileSaveSystemASync* file) {
    std::vector<uint8_t> out;
    if (!file) return out;
    // Pending work on the file has to be finished before its open state and size can be asked for.
    file->Finish();
    if (!file->isOpen()) return out;
    file->seek(0, SEEK_END);
    const int size = file->tell();
    file->seek(0, SEEK_SET);
    if (size > 0) {
        out.resize(static_cast<std::size_t>(size));
        // A short read empties the buffer, so the size put in the header always matches the bytes
        // that follow it.
        if (file->read(out.data(), static_cast<unsigned>(size), 1) != 1) out.clear();
    }
    file->close();
    return out;
}

// Header and the files' bytes into one bundle, queued for the mask.
bool SendParts(clNet& net, const clGhostId& id, stNetGhostMerge* header, clFileSaveSystemASync* files[],
               int destinationMask, bool gzip) {
    if (!header || !files[0]) return false;
    std::vector<uint8_t> parts[stNetGhostMerge::FILES];
    for (int part = 0; part < stNetGhostMerge::FILES; ++part) {
        // A file never named in the header was never opened for this bundle.
        if (header->names[part][0]) parts[part] = TakePart(files[part]);
        // Parts without a name get size 0, including the null file slots that a non-PIN bundle
        // passes.
        header->sizes[part] = static_cast<int32_t>(parts[part].size());
    }
    // The record file decides: without it there is no bundle.
    if (!header->names[0][0] || parts[0].empty()) return false;
    std::size_t total = sizeof *header;
    for (const auto& p : parts) total += p.size();
    if (total >= static_cast<std::size_t>(nsNetTarget::AREA_SIZE)) return false;
    header->bundleSize = static_cast<int32_t>(total);
    std::vector<uint8_t> bundle(sizeof *header);
    // Copied only now, when all part sizes and the bundle size are filled in.
    std::memcpy(bundle.data(), header, sizeof *header);
    for (const auto& p : parts) bundle.insert(bundle.end(), p.begin(), p.end());
    return net.sendTargetBundle(ToNetGhostId(id), bundle, destinationMask, gzip, false);
}

}  // namespace

// First step of the stepwise send: this call, then the record, photo and run opens on the same
// header, then sendTargetPplSend. Unlike sendTarget it returns false when fewer than two cabinets
// are connected, so the caller knows not to go on.
bool clNet::sendTargetPplInit(stNetGhostMerge* header) {
    if (!header || getConnectCount() < 2) return false;
    InitHeader(header, 0xFF);
    return true;
}

// The non-PIN counterpart; the course index stored here as the kind is compared again in
// sendTargetNplSend.
bool clNet::sendTargetNplInit(int courseIndex, stNetGhostMerge* header) {
    if (!header || courseIndex < 0 || courseIndex > 3 || getConnectCount() < 2) return false;
    InitHeader(header, static_cast<uint8_t>(courseIndex));
    return true;
}

bool clNet::sendTargetPplGstOpen(stGhostPinPlayerData& data, stNetGhostMerge* header, clFileSaveSystemASync& file) {
    return OpenPart(data.GetId(), true, 0, 0, header, file);
}

bool clNet::sendTargetPplFaceOpen(stGhostPinPlayerData& data, stNetGhostMerge* header, clFileSaveSystemASync& file) {
    return OpenPart(data.GetId(), true, 0, 1, header, file);
}

bool clNet::sendTargetPplTrailOpen(stGhostPinPlayerData& data, enGameCourseId course, stNetGhostMerge* header,
                                   clFileSaveSystemASync& file) {
    const int c = static_cast<int>(course);
    if (c < 1 || c > 4) return false;
    // Runs sit behind the record and the photo, so course 1..4 maps to part 2..5; course 3 opens
    // part 4.
    return OpenPart(data.GetId(), true, 0, 1 + c, header, file);
}

bool clNet::sendTargetNplGstOpen(int courseIndex, stGhostNonPinPlayerData& data, stNetGhostMerge* header,
                                 clFileSaveSystemASync& file) {
    if (courseIndex < 0 || courseIndex > 3) return false;
    return OpenPart(data.GetId(), false, courseIndex, 0, header, file);
}

bool clNet::sendTargetNplFaceOpen(int courseIndex, stGhostNonPinPlayerData& data, stNetGhostMerge* header,
                                  clFileSaveSystemASync& file) {
    if (courseIndex < 0 || courseIndex > 3) return false;
    return OpenPart(data.GetId(), false, courseIndex, 1, header, file);
}

bool clNet::sendTargetNplTrailOpen(int courseIndex, stGhostNonPinPlayerData& data, stNetGhostMerge* header,
                                   clFileSaveSystemASync& file) {
    if (courseIndex < 0 || courseIndex > 3) return false;
    // A guest's one run file takes the first run slot whatever the course.
    return OpenPart(data.GetId(), false, courseIndex, 2, header, file);
}

// Files whose open step was skipped may still be passed, since their names in the header are empty
// and they are left untouched. The record is required.
bool clNet::sendTargetPplSend(stGhostPinPlayerData& data, stNetGhostMerge* header, clFileSaveSystemASync& record,
                              clFileSaveSystemASync& photo, clFileSaveSystemASync (&runs)[4], int destinationMask,
                              bool gzip) {
    // The position in this array is the part number, so runs[0] must be the file opened for course
    // 1 and runs[3] the one for course 4.
    clFileSaveSystemASync* files[stNetGhostMerge::FILES] = {&record, &photo, &runs[0], &runs[1], &runs[2], &runs[3]};
    return SendParts(*this, data.GetId(), header, files, destinationMask, gzip);
}

bool clNet::sendTargetNplSend(int courseIndex, stGhostNonPinPlayerData& data, stNetGhostMerge* header,
                              clFileSaveSystemASync& record, clFileSaveSystemASync& photo, clFileSaveSystemASync& run,
                              int destinationMask, bool gzip) {
    // The header must have been started for this same course; one started for a PIN player holds
    // 0xFF and matches no index 0..3.
    if (!header || header->kind != courseIndex) return false;
    clFileSaveSystemASync* files[stNetGhostMerge::FILES] = {&record, &photo, &run, nullptr, nullptr, nullptr};
    return SendParts(*this, data.GetId(), header, files, destinationMask, gzip);
}
