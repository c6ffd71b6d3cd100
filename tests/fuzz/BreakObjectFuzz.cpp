// Break-object placements and their parameter table are outside input: the
// placement file places what its count and records allow, every object is
// built from whatever the table holds, and hitting and stepping them keeps
// their matrices in memory they own (no GL is needed for either).
//
// Input: two bytes of table length (little-endian), that many bytes of the
// parameter table's text, then the placement file; after them, the car's
// speed and where it hits are taken from the table bytes' first floats.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/CSVObjectManager.h"
#include "common/GroundColl.h"
#include "race_draw/BOBase.h"
#include "race_draw/BOManager.h"
#include "support/ScratchDir.h"

namespace {

const char* const kPlacement = "data/editor/object_bin_file/ajust_game/chicago.bin";
const char* const kTable = "data/csv/break_object/break_object.csv";

bool InScratchDir() {
    char dir[] = "/tmp/rg-bofuzz-XXXXXX";
    if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) return false;
    for (const char* d : {"data", "data/editor", "data/editor/object_bin_file", "data/editor/object_bin_file/ajust_game",
                          "data/csv", "data/csv/break_object"})
        if (mkdir(d, 0755) != 0) return false;
    return true;
}

void Put(const char* path, const uint8_t* bytes, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(bytes, 1, size, f);
    std::fclose(f);
}

// Eight points around (x, z), clockwise seen from above.
ek::SInfoCarHit Outline(float x, float z, float half) {
    ek::SInfoCarHit h{};
    const float p[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    for (int i = 0; i < 8; ++i) h.vPoint[i] = clVector3f(x + p[i][0] * half, 0, z + p[i][1] * half);
    h.nCount = 8;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = InScratchDir();
    if (!ready) std::abort();
    if (size < 2) return 0;
    const size_t tableBytes = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    Put(kTable, data + 2, tableBytes);
    Put(kPlacement, data + 2 + tableBytes, size - 2 - tableBytes);

    clGroundColl::setGround(nullptr, nullptr);
    clCSVObjectManager cache(8u);
    clBOManager::Initialize();
    clBOManager m;
    m.readEditorObject("chicago", GAME_COURSE_CHICAGO);
    float speed = 300;
    if (tableBytes >= 4) std::memcpy(&speed, data + 2, 4);
    if (!(speed == speed)) speed = 0;  // NaN: standing still
    for (int i = 0; i < m.GetObjectSlots(); ++i) {
        clBO_Base* o = m.GetObject(i);
        if (!o) continue;
        const clVector3f at = o->m_pos;
        const ek::SInfoCarHit hit = Outline(at.x, at.z, 20);
        if (o->CheckCollision1(at, hit) || o->CheckCollision2(at, hit)) {
            clMatrix44f car;
            car[12] = at.x, car[13] = at.y, car[14] = at.z - 10;
            o->HitMoment(car, clVector3f(0, 0, -speed));
        }
        for (int frame = 0; frame < 40; ++frame) o->Update();
        (void)m.getObjMat(i);
        (void)m.getModelNum(i);
    }
    return 0;
}
