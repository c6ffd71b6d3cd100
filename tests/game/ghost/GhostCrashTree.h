// The player database the crash replays start from, kept on tmpfs when there
// is one, and the check every replayed crash state must pass.
#pragma once

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/FileSaveSystem.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace nsGhostTest {

class clCrashTreeTest : public clSaveTreeTest {
protected:
    static stGhostPinPlayerData Pin(int n, int star) {
        clDateTime t;
        t.addSecond(-60 * (1000 - n), 1);
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(n, 0, t, 100000000000LL + n);
        r.m_star = uint16_t(star);
        return r;
    }

    static std::set<std::string> Names(const std::string& dir, const std::string& pattern) {
        std::set<std::string> names;
        for (const std::string& p : clFileSaveSystem::getFileLists(dir, pattern))
            names.insert(p.substr(p.find(dir)));
        return names;
    }

    // A full PIN table (runs and photos for the first few) and a guest run on
    // each course, in the test's save tree.
    static void WriteTree() {
        const clDateTime now;
        nsPlayerDbTree::WriteFullTree(now, false, 1000, 0, 0);
        for (int n = 0; n < 3; ++n) nsPlayerDbTree::WritePinWithFiles(Pin(n, 0));
        for (int c = 1; c <= 4; ++c)
            nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(c, 0, Ago(60)), c);
    }

    // The test's save tree, written and replayed again and again, is on
    // tmpfs when there is one.
    clCrashTreeTest() : clSaveTreeTest(nsTest::clTempDir::IN_MEMORY) {}

    // Copies the test's save tree aside as the pristine one, and keeps its
    // files in memory for Restore.
    void KeepPristine(const std::string& prefix) {
        namespace fs = boost::filesystem;
        m_scratch = (fs::path(m_dir.path()) / fs::unique_path(prefix + "-%%%%-%%%%")).string();
        m_pristine = m_scratch + "/pristine";
        m_work = m_scratch + "/work";
        fs::create_directories(m_pristine);
        ASSERT_EQ(nsTest::Run({"/bin/cp", "-a", m_dir.file("save0"), m_dir.file("save1"), m_pristine}).status,
                  0);
        m_pristineFiles.clear();
        m_pristineDirs.clear();
        for (fs::recursive_directory_iterator it(m_pristine), end; it != end; ++it) {
            const std::string rel = it->path().string().substr(m_pristine.size() + 1);
            if (fs::is_directory(it->status())) {
                m_pristineDirs.insert(rel);
            } else if (fs::is_regular_file(it->status())) {
                m_pristineFiles[rel] = nsTest::ReadFile(it->path().string());
            }
        }
    }
    void TearDown() override {
        boost::system::error_code ec;
        boost::filesystem::remove_all(m_scratch, ec);
    }

    // Makes the working tree the pristine one again. Once it exists, only
    // what differs is mended in place (a file's bytes compared, not its
    // times, which a rewrite within a clock tick keeps): a copy of the
    // thousand-record tree per crash point was most of the replay's time.
    void Restore() {
        namespace fs = boost::filesystem;
        if (!fs::is_directory(m_work)) {
            ASSERT_EQ(nsTest::Run({"/bin/cp", "-a", m_pristine, m_work}).status, 0);
            return;
        }
        std::set<std::string> seen;
        std::vector<fs::path> strays;
        for (fs::recursive_directory_iterator it(m_work), end; it != end; ++it) {
            const std::string rel = it->path().string().substr(m_work.size() + 1);
            const fs::file_status st = it->symlink_status();
            if (fs::is_directory(st) && m_pristineDirs.count(rel)) continue;
            const auto file = m_pristineFiles.find(rel);
            if (file == m_pristineFiles.end() || !fs::is_regular_file(st)) {
                strays.push_back(it->path());
                if (fs::is_directory(st)) it.disable_recursion_pending();
                continue;
            }
            seen.insert(rel);
            if (nsTest::ReadFile(it->path().string()) != file->second)
                nsTest::WriteFile(it->path().string(), file->second);
        }
        for (const fs::path& p : strays) fs::remove_all(p);
        for (const std::string& rel : m_pristineDirs) fs::create_directories(m_work + "/" + rel);
        for (const auto& e : m_pristineFiles)
            if (!seen.count(e.first)) nsTest::WriteFile(m_work + "/" + e.first, e.second);
    }

    // In the working tree: every record whole, the limits held, no orphan run
    // or photo, then the test's own check.
    void CheckWhole(const std::function<void(clGhostManager&)>& extra) {
        nsTest::clScopedCwd cwd(m_work);
        const std::set<std::string> records = Names("ghost/player/pinplayer/", "gst$");
        clGhostManager db;
        db.loadPlayerData();
        // No stored record is torn in both copies. The record being added was
        // never reported saved: a crash while its file is created can leave
        // that file unreadable, and it reads as absent.
        std::set<std::string> loaded;
        for (const auto& e : db.pinTable()) loaded.insert(nsGhostData::GetGhostFileName(e.first, 0));
        for (const std::string& name : records) {
            if (!loaded.count(name)) {
                EXPECT_EQ(name, nsGhostData::GetGhostFileName(Pin(5000, 1).GetId(), 0));
            }
        }
        db.loadNonPlayerData();
        db.loadLastData();
        db.removeOldPinPlayerData();
        db.removeOldNonPinPlayerData();
        db.removeUnuseData();
        EXPECT_LE(db.getPinPlayerSize(), 1000u);
        for (const auto& e : db.pinTable()) EXPECT_EQ(e.second.m_header.m_version, 1);
        std::set<std::string> owned;
        for (const auto& e : db.pinTable()) {
            owned.insert(nsGhostData::GetPhotoFileName(e.first, 0));
            for (int c = 1; c <= 4; ++c) owned.insert(nsGhostData::GetTrailFileName(e.first, c));
        }
        for (int i = 0; i < 4; ++i)
            for (const auto& e : db.nonPinTable(i)) {
                owned.insert(nsGhostData::GetPhotoFileName(e.first, i + 1));
                owned.insert(nsGhostData::GetTrailFileName(e.first, i + 1));
            }
        for (const char* dir : {"ghost/trail/", "ghost/camera/"})
            for (const std::string& n : Names(dir, "bin$")) EXPECT_TRUE(owned.count(n)) << n;
        extra(db);
    }

    std::string m_scratch, m_pristine, m_work;
    std::map<std::string, std::string> m_pristineFiles;  // by the path below the tree
    std::set<std::string> m_pristineDirs;
};

}  // namespace nsGhostTest
