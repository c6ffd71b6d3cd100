// Player record files and merge judge data from outside: the bytes go through
// the store's reader as a PIN, a guest and a last-play file, then through the
// searches, mates, judge data, pruning, clean-up and the dump; and the first
// 216 bytes through the judge-data decoder.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "common/FileSaveSystem.h"
#include "game/ghost/GhostManager.h"
#include "support/ScratchDir.h"
#include "system/ProgramEntry.h"

namespace {

bool EnterScratchTree() {
    char dir[] = "/tmp/racegame-fuzz-playerdb-XXXXXX";
    if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) abort();
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    return true;
}

void Write(const std::string& name, const uint8_t* data, size_t size) {
    clFileSaveSystem f(name, std::ios::out | std::ios::binary, true);
    if (size) f.write(data, unsigned(size), 1);
    f.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool entered = EnterScratchTree();
    (void)entered;

    stMergeJudgeData judge;
    std::memcpy(&judge, data, std::min(size, sizeof judge));
    stGhostPinPlayerData fromJudge(judge);
    stGhostNonPinPlayerData guestFromJudge(judge);
    fromJudge.GetMergeJudgeData(judge);
    guestFromJudge.GetMergeJudgeData(judge);

    Write("ghost/player/pinplayer/PPL-0-000001.gst", data, size);
    Write("ghost/player/nonpinplayer/NPL-0-000001_London.gst", data, size);
    Write("ghost/player/last/LST-0-000000_London.gst", data, size);
    clGhostManager db;
    db.load();
    db.removeUnuseData();
    for (stGhostPinPlayerData* r : db.getPinPlayerDataList()) {
        std::vector<clGhostId> ids = {r->m_dummy, r->m_mate[0], clGhostId(clGhostId::PPL, 2, 0)};
        r->AddMate(ids);
        for (int c = 0; c < 4; ++c) r->AddCourseMate(ids, c);
        r->UpdateMateSum();
        r->UpdateCourseMate();
        stMergeJudgeData j;
        r->GetMergeJudgeData(j);
    }
    for (stGhostNonPinPlayerData* r : db.getNonPinPlayerDataList(GAME_COURSE_LONDON)) {
        stMergeJudgeData j;
        r->GetMergeJudgeData(j);
    }
    stGhostSplitSearchTmp tmp;
    stGhostPinPlayerData out;
    db.splitSearchById(tmp, clGhostId(clGhostId::PPL, 1, 0), out, 100);
    stGhostLastPlayData last;
    db.searchByCourse(GAME_COURSE_LONDON, last);
    db.dump("save0/tmp/fuzz.xml");
    db.clear();
    return 0;
}
