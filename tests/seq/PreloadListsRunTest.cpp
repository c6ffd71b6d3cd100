// The preload lists of the screens, checked against what the screens read:
// every row names a file of the generated tree, and with its list (and what
// the flow enters beside it) loaded, a screen reads no file from disk but
// its cars' (which the car tables name), the models, motions and textures
// the boot preload keeps for the whole run, the default photos of the
// ghosts' faces (the rule screens load the faces before the entry list) and
// the entrants' photo frames (each follows its entrant's car and colour:
// more variants than the entry list's rows).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileCacheManager.h"
#include "common/SpriteTestSupport.h"
#include "common/SeqCache.h"
#include "game/Game.h"
#include "game/Preload.h"
#include "game/ghost/Ghost.h"
#include "seq/SeqFlowShared.h"
#include "support/DataTree.h"
#include "support/ScreenShots.h"

namespace {

class PreloadListsRunTest : public nsTest::clScreenRunTest {
protected:
    // The page run with the lists loaded; the paths it read from disk.
    std::vector<std::string> Missed(const std::string& page, int frames, const std::string& lists,
                                     const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {page, "--frames", std::to_string(frames), "--preload", lists};
        args.insert(args.end(), extra.begin(), extra.end());
        const nsTest::stRunResult r = Screen(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        std::vector<std::string> missed;
        bool reported = false;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("screenrun: preload misses ", 0) == 0) reported = true;
            if (line.rfind("screenrun: missed ", 0) == 0 && !Resident(line.substr(18)))
                missed.push_back(line.substr(18));
        }
        EXPECT_TRUE(reported) << r.out << r.err;
        return missed;
    }
    // Read outside the screens' lists in the game too.
    static bool Resident(const std::string& path) {
        // The cars come from the car tables through their own loads.
        if (path.find("data/model/car/") != std::string::npos) return true;
        if (path.find("/cp_pixcam_frame_image_") != std::string::npos) return true;
        const std::vector<std::string>& boot = Preload::Wakeup::TEXTURE_FILES;
        const std::vector<std::string>& motions = Preload::Wakeup::MOTION_FILES;
        if (std::find(boot.begin(), boot.end(), path) != boot.end() ||
            std::find(motions.begin(), motions.end(), path) != motions.end() || clGhost::IsDefaultFacePath(path))
            return true;
        // The boot's models, and the textures of those it registers with theirs
        // (the effect pools' models name textures in their own folder).
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        for (const Preload::Wakeup::stModelFile& m : Preload::Wakeup::MODEL_FILES) {
            if (m.path == path) return true;
            if (m.textures && m.path.compare(0, folder.size(), folder) == 0 &&
                m.path.find('/', folder.size()) == std::string::npos && path.size() > 4 &&
                path.compare(path.size() - 4, 4, ".dds") == 0)
                return true;
        }
        return false;
    }
    static std::string Lines(const std::vector<std::string>& v) {
        std::string s;
        for (const std::string& p : v) s += "\n  " + p;
        return s;
    }
};

// Each list enters one cache entry per row: every row is a file of the tree.
using PreloadLists = nsTest::clSpriteTest;

TEST_F(PreloadLists, EveryRowNamesAFileOfTheGeneratedTree) {
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error)) << error;
    struct stList {
        const char* name;
        void (*enter)(int key);
        int rows;
    } lists[] = {
        {"nitro reward", [](int k) { nsSeqCache::EntrySeqNitroGet(enGameCarId(1), k); },
         nsSeqCache::kNitroGetRows},
        {"dress-up", [](int k) { nsSeqCache::EntrySeqDressup(enGameCarId(1), k); }, nsSeqCache::kDressupRows},
        {"attract", nsSeqCache::EntrySeqAttruntCache, nsSeqCache::kAttractRows},
        {"car select", nsSeqCache::EntrySeqCarSelectCache, nsSeqCache::kCarSelectRows},
        {"PIN input", nsSeqCache::EntrySeqPinInputCache, nsSeqCache::kPinInputRows},
        {"entry list", nsSeqCache::EntrySeqEntryList2DCache, nsSeqCache::kEntryList2DRows},
    };
    for (const stList& l : lists) {
        SCOPED_TRACE(l.name);
        clFileCacheManager cache;
        EXPECT_GT(l.rows, 0);
        l.enter(1);
        EXPECT_EQ(cache.getEntryCount(), l.rows) << "a row names no file of the tree, or one twice";
    }
}

// The race's first frame draws each entrant's marker with its camera frame:
// the rule screen's preload enters those pictures (none for an entrant
// without a frame, nothing for an empty entry).
TEST_F(PreloadLists, TheRaceMarkersFramesAreEnteredAheadOfTheRace) {
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error)) << error;
    clGame game;
    struct stEntry {
        int entry, car, colour, frame;
    } entries[] = {{0, 3, 2, 4}, {4, 5, 1, 7}, {5, 2, 3, 0}};
    for (const stEntry& e : entries) {
        game.m_player[e.entry].m_kind = e.entry == 0 ? GAME_PLAYER_OWN : GAME_PLAYER_GHOST;
        game.m_player[e.entry].m_car = enGameCarId(e.car);
        game.m_player[e.entry].m_parts.m_bodyColor = e.colour;
        game.m_photoFrame[e.entry] = e.frame;
    }
    clFileCacheManager cache;
    nsSeqFlow::EntryRivalFrameCache(3);
    EXPECT_EQ(cache.getEntryCount(), 2);
    for (const stEntry& e : entries) {
        if (e.frame == 0) continue;
        const char* path = m_images->getFileName(game.GetCamFrameImageId(e.entry, e.frame, 1));
        ASSERT_NE(path, nullptr) << e.entry;
        EXPECT_TRUE(cache.isEntry(path)) << path;
    }
}

struct stScreen {
    const char* page;
    int frames;
    const char* lists;
};

void PrintTo(const stScreen& s, std::ostream* os) { *os << s.page << " with " << s.lists; }

class PreloadListsRunTestScreen : public PreloadListsRunTest, public ::testing::WithParamInterface<stScreen> {};

// What a screen reads does not depend on its targets' size: drawn small.
TEST_P(PreloadListsRunTestScreen, ReadsNothingOutsideItsLists) {
    FlowSize();
    const stScreen& c = GetParam();
    const std::vector<std::string> missed = Missed(c.page, c.frames, c.lists);
    EXPECT_TRUE(missed.empty()) << c.page << " read from disk:" << Lines(missed);
}

INSTANTIATE_TEST_SUITE_P(Screens, PreloadListsRunTestScreen,
                         ::testing::Values(stScreen{"dressup", 300, "dressup,car"},
                                           stScreen{"nitroinfo", 300, "nitro,car"},
                                           stScreen{"pinentry", 200, "pininput"},
                                           stScreen{"entrylist", 200, "entrylist"},
                                           stScreen{"select", 300, "carselect,pininput"},
                                           stScreen{"attract_logos", 300, "attract"},
                                           stScreen{"attract_demo", 200, "attract"}),
                         [](const ::testing::TestParamInfo<stScreen>& i) { return std::string(i.param.page); });

}  // namespace
