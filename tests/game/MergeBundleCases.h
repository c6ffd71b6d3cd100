// Honest merge bundles and a table of malformed and hostile ones, shared by
// the bundle-check tests and the intake tests.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "game/MergeBundle.h"
#include "game/ghost/GhostData.h"
#include "mkdata/MergeBundleWriter.h"
#include "mkdata/PlayerDbTree.h"

namespace nsMergeTest {

// A fixed date keeps records built in separate calls alike, so a case differs from its honest
// bundle only by its edit.
inline clDateTime RecordDate() { return clDateTime(2026, 6, 1, 11, 0, 0, 0, 0); }
inline stGhostPinPlayerData PinRecord(int n = 7, int pcb = 1) {
    // The last argument moves with n, so two players never share it.
    return nsPlayerDbTree::MakePin(n, pcb, RecordDate(), 111122223333LL + n);
}
inline stGhostNonPinPlayerData GuestRecord(int n = 8, int pcb = 1) {
    return nsPlayerDbTree::MakeNonPin(n, pcb, RecordDate());
}
// The flag adds the photo and the mask picks the runs, bit 0 for run 1: 0xF gives all four, 0xA
// runs 2 and 4.
inline std::vector<char> FullPin(int n = 7) { return nsMergeBundleWriter::Pin(PinRecord(n), true, 0xF); }
inline std::vector<char> RecordOnlyPin(int n = 7) { return nsMergeBundleWriter::Pin(PinRecord(n), false, 0); }
// The course counts from 1 here, while the byte stored at OFS_COURSE counts from 0.
inline std::vector<char> Guest(int course = 2, int n = 8) {
    return nsMergeBundleWriter::NonPin(GuestRecord(n), course);
}

// Stores the value low byte first whatever the host's byte order. The cast to unsigned makes the
// shifts well defined for negatives: -512 becomes 00 FE FF FF. The caller must leave four bytes
// after the offset, as nothing checks it.
inline void PutI32(std::vector<char>& b, int offset, int32_t v) {
    for (int i = 0; i < 4; ++i) b[offset + i] = char(uint32_t(v) >> (8 * i) & 0xFF);
}
// Clears the whole field first, so nothing of a longer old name remains. A name of exactly
// NAME_SIZE fills it without a closing 0, which one of the cases below needs.
inline void SetName(std::vector<char>& b, int part, const std::string& name) {
    char* p = &b[nsMergeBundle::OFS_NAMES + nsMergeBundle::NAME_SIZE * part];
    std::memset(p, 0, nsMergeBundle::NAME_SIZE);
    std::memcpy(p, name.data(), std::min<size_t>(name.size(), nsMergeBundle::NAME_SIZE));
}

// The pin member is what the caller claims to Check, and in some cases it disagrees with the bytes
// on purpose.
struct stBadBundle {
    const char* what;
    bool pin;
    std::vector<char> bytes;
    int size;  // bytes handed over; -1 = all
};

// Each case takes an honest bundle and damages it in one respect, so a check that stops working
// shows up under its own label. Add new cases here and every test that walks the table picks them
// up.
inline std::vector<stBadBundle> BadBundles() {
    using namespace nsMergeBundle;
    std::vector<stBadBundle> out;
    // The bundle is passed by value, so an edit changes its own copy and the honest originals stay
    // intact for the next case.
    auto add = [&](const char* what, bool pin, std::vector<char> b,
                   std::function<void(std::vector<char>&)> edit, int size = -1) {
        edit(b);
        out.push_back({what, pin, std::move(b), size});
    };
    const std::vector<char> pin = FullPin(), guest = Guest();
    const int ppl = int(pin.size());
    add(
        "shorter than the header", true, pin, [](std::vector<char>&) {}, HEADER_SIZE - 1);
    add("no marker", true, pin, [](std::vector<char>& b) { b[2] = 0; });
    add("PIN flag with a course byte", true, guest, [](std::vector<char>&) {});
    add("guest flag with the PIN byte", false, pin, [](std::vector<char>&) {});
    add("course index 4", false, guest, [](std::vector<char>& b) { b[OFS_COURSE] = 4; });
    add("header length not 1576", true, pin,
        [](std::vector<char>& b) { PutI32(b, OFS_HEADER, HEADER_SIZE - 4); });
    add("total below the header", true, pin,
        [](std::vector<char>& b) { PutI32(b, OFS_TOTAL, HEADER_SIZE - 1); });
    add("total above the bytes", true, pin, [ppl](std::vector<char>& b) { PutI32(b, OFS_TOTAL, ppl + 1); });
    add(
        "bytes handed over short of the total", true, pin, [](std::vector<char>&) {}, ppl - 1);
    // Part sizes are consecutive four-byte values, so part 3 is at OFS_SIZES + 12.
    add("negative part", true, pin, [](std::vector<char>& b) { PutI32(b, OFS_SIZES + 4 * 3, -512); });
    add("oversized part", true, pin, [](std::vector<char>& b) { PutI32(b, OFS_SIZES + 4 * 5, 513); });
    // The two sizes add up to 0xFFFFFFFE, which is -2 in a signed 32-bit sum; a check on the total
    // alone could take that for small.
    add("part sizes wrapping around", true, pin, [](std::vector<char>& b) {
        PutI32(b, OFS_SIZES + 4 * 4, 0x7FFFFFFF);
        PutI32(b, OFS_SIZES + 4 * 5, 0x7FFFFFFF);
    });
    add("empty part 0", true, pin, [](std::vector<char>& b) { PutI32(b, OFS_SIZES, 0); });
    add("part 0 shorter than a record's id", true, pin,
        [](std::vector<char>& b) { PutI32(b, OFS_SIZES, 15); });
    // A guest bundle holds a record, a photo and one run, parts 0 to 2, so any size in part 3 is
    // out of place.
    add("part 3 in a guest bundle", false, guest, [](std::vector<char>& b) {
        PutI32(b, OFS_SIZES + 4 * 3, 1);
        SetName(b, 3, "ghost/trail/x.bin");
    });
    add("name without its 0 byte", true, pin,
        [](std::vector<char>& b) { SetName(b, 2, std::string(NAME_SIZE, 'a')); });
    add("name ../../x", true, pin, [](std::vector<char>& b) { SetName(b, 1, "../../x"); });
    add("name /tmp/x", true, pin, [](std::vector<char>& b) { SetName(b, 0, "/tmp/x"); });
    // The name is well formed but belongs to number 8, while the record inside is number 7.
    add("another player's record name", true, pin, [](std::vector<char>& b) {
        SetName(b, 0, nsGhostData::GetGhostFileName(clGhostId(clGhostId::PPL, 8, 1), 0));
    });
    add("a name under testmode/", true, pin,
        [](std::vector<char>& b) { SetName(b, 3, "testmode/coin.bin"); });
    // The guest bundle is for course 2, and its run is named for course 3.
    add("a run of another course", false, guest, [](std::vector<char>& b) {
        SetName(b, 2, nsGhostData::GetTrailFileName(clGhostId(clGhostId::NPL, 8, 1), 3));
    });
    // The course byte is changed to the PIN value, so flag and byte agree and the refusal has to
    // come from the record or its names.
    add("a guest record in a PIN bundle", true, guest,
        [](std::vector<char>& b) { b[OFS_COURSE] = char(0xFF); });
    add("a PIN record in a guest bundle", false, RecordOnlyPin(),
        [](std::vector<char>& b) { b[OFS_COURSE] = 1; });
    return out;
}

}  // namespace nsMergeTest
