// The records come from the race engine itself: the auto-pilot drives each
// city and every frame of driving (after the start) gives the engine's camera
// view matrix and the player car's display record, stored as they lie in memory.
#include "mkdata/BootRun.h"

#include <cstring>
#include <vector>

#include "engine/ekSInfo.h"
#include "engine/ekSPlay.h"
#include "engine/ekSeq.h"
#include "mkdata/Mkdata.h"
#include "racerun/RaceRun.h"

namespace nsMkdata {

namespace {

// The first 64 bytes are the sixteen floats of the view matrix, leaving 600 for the display
// record. Records are copied raw, so a change in either layout has to stop the build.
constexpr int kRecordSize = 64 + sizeof(ek::SInfoCarDisp);
static_assert(kRecordSize == 664, "a boot record is a view matrix and a display record");

// Low byte first on any host: 300 (0x12C) becomes 2C 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutRecord(std::string& out, const ek::SInfoCarCamera& cam, const ek::SInfoCarDisp& disp) {
    out.append(reinterpret_cast<const char*>(cam.mCamera.data()), 64);
    out.append(reinterpret_cast<const char*>(&disp), sizeof disp);
}

bool WriteBootRuns(const std::string& root, std::string& error) {
    static const char* const kCity[] = {"chicago", "london", "sanfrancisco", "newyork"};
    for (int course = 1; course <= 4; ++course) {
        std::string bytes;
        // The count goes in before any record exists; the check after the run makes it true. A
        // finished file has 4 + 300 * 664 = 199204 bytes.
        PutU32(bytes, kBootRunRecords);
        int taken = 0;
        nsRaceRun::stOptions o;
        o.course = course;
        o.maxFrames = 60 * 30;
        o.afterExec = [&]() {
            // The hook may still be called once the file is full; further records would contradict
            // the stored count.
            if (taken >= kBootRunRecords) return;
            ek::SPlayState state;
            ek::CSeq::GetPlayState(&state);
            if (state.eState != ek::EPlayState_Run) return;  // driving only, after the start
            ek::SInfoCarCamera cam{};
            ek::SInfoCarDisp disp{};
            ek::SInfoCarEffect effect{};
            // Both queries must succeed before anything is appended, so a record never holds only
            // one half.
            if (!ek::CSeq::GetInfoCarCamera(&cam) || !ek::CSeq::GetInfoMyCarDisp(&disp, &effect)) return;
            PutRecord(bytes, cam, disp);
            ++taken;
        };
        nsRaceRun::Run(o);
        if (taken < kBootRunRecords) {
            error = std::string("boot run on ") + kCity[course - 1] + ": only " + std::to_string(taken) +
                    " frames of driving";
            return false;
        }
        if (!WriteDataFile(root, std::string("data/boot/boot_run_") + kCity[course - 1] + ".bin", bytes,
                           error))
            return false;
    }
    return true;
}

}  // namespace

// The two arguments are independent, so the header can disagree with the records. In record k the
// car stands at z = k and the view matrix shifts by -k, which keeps the car at the view's origin.
std::string BootRunBytes(uint32_t announced, int count) {
    std::string out;
    PutU32(out, announced);
    for (int k = 0; k < count; ++k) {
        ek::SInfoCarCamera cam{};
        cam.mCamera.identity();
        cam.mCamera[14] = -static_cast<float>(k);
        ek::SInfoCarDisp disp{};
        disp.bVisible = 1;
        disp.mBody.identity();
        disp.mBody[14] = static_cast<float>(k);
        PutRecord(out, cam, disp);
    }
    return out;
}

MKDATA_WRITER(kBootRunWriter, WriteBootRuns);

}  // namespace nsMkdata
