// A database player's packed run is outside input (saved by this cabinet or
// merged from a linked one): the race set-up unpacks it within its bound and
// writes the run beside the current save copy, and the engine's run loader
// takes that file or refuses it, and replays what it takes inside it.
//
// Input: the packed run file as the save folders hold it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/FileSaveSystem.h"
#include "engine/area/ekStageData.h"
#include "engine/ekCSampler.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "support/ScratchDir.h"

namespace {

bool InScratchDir() {
    char dir[] = "/tmp/rg-trailfuzz-XXXXXX";
    if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) return false;
    for (const char* d : {"save0", "save1", "save0/tmp", "save1/tmp", "save0/ghost", "save1/ghost",
                          "save0/ghost/trail", "save1/ghost/trail"})
        if (mkdir(d, 0755) != 0) return false;
    ek::Init_AllArea();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = InScratchDir();
    if (!ready) std::abort();
    static std::unique_ptr<clGame> game(new clGame);
    static std::unique_ptr<clGhost> ghost(new clGhost);
    {
        clFileSaveSystem f("ghost/trail/fuzz.bin", "wb", true);
        if (!f.isOpen()) std::abort();
        if (size) f.write(data, 1, static_cast<unsigned>(size));
        f.close();
    }
    for (const char* copy : {"save0/tmp/trail00.bin", "save1/tmp/trail00.bin"}) std::remove(copy);
    game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_LONDON);
    game->m_pcbId = 0;
    for (int k = 0; k < 7; ++k) ghost->ExtractClear(k);
    stGhostExtract& slot = *ghost->GetExtract(0);
    slot.m_pcb = 0;
    slot.m_car = 3;
    slot.m_db = GHOST_DB_PIN;
    slot.m_type = GHOST_TYPE_PIN_DB;
    stGhostExtract::SetPath(slot.m_trail, "ghost/trail/fuzz.bin");
    game->SetSConfigPlay(false);
    const char* run = game->m_configPlay.Target.pTrailFileAry[0];
    if (!run) return 0;
    FILE* fp = std::fopen(run, "rb");
    if (!fp) std::abort();  // named but not written
    ek::CSampler s;
    s.Reset("fuzz");
    const bool ok = s.LoadStream(fp, run);
    std::fclose(fp);
    if (!ok || s.nSampleNum < 3) return 0;
    const float end = s.GetEndSec();
    for (float t : {-1.0f, 0.0f, end * 0.5f, end, end + 1}) (void)(s.GetSample(t).fOdo + s.GetdOdo(t));
    return 0;
}
